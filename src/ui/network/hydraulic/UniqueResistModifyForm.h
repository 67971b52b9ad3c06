#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TResist;
namespace Ui {
class TUniqueResistModifyForm;
}

// A resistance the user enters with its own name, size, value mode and
// value (and a separate one for cooling), with a small kv calculator from a
// pressure loss, a flow and a density. Opening it marks the resistance
// unique; OK writes the fields back.
class TUniqueResistModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 198;

    TUniqueResistModifyForm(QWidget *owner, TResist &resist);
    ~TUniqueResistModifyForm() override;

    void OKClick();
    void CalcButtonClick();
    void WriteButtonClick();
    void HasCoolingValueClick();
    void done(int result) override;

    QLineEdit *Name = nullptr;
    QLineEdit *NumOf = nullptr;
    QLineEdit *SizeName = nullptr;
    QComboBox *Mode = nullptr;
    QLineEdit *Value = nullptr;
    QCheckBox *HasCoolingValue = nullptr;
    QLineEdit *ValueForCooling = nullptr;
    QCheckBox *List = nullptr;
    QCheckBox *DinPressureFromDN = nullptr;
    QLineEdit *PressureLoss = nullptr;
    QLineEdit *Volume = nullptr;
    QComboBox *VolumeDim = nullptr;
    QLineEdit *Density = nullptr;
    QLabel *kvValue = nullptr;
    QPushButton *CalcButton = nullptr;
    QPushButton *WriteButton = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

private:
    std::unique_ptr<Ui::TUniqueResistModifyForm> m_ui;
    TResist &m_resist;
};
