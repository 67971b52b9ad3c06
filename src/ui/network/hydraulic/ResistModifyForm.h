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
class TResistModifyForm;
}

// One catalogue resistance of an element: how many pieces, which size of
// the catalogue item, whether it goes into the bill of materials and whether
// a zeta value's dynamic pressure is taken at its own size. The name, the
// value mode and the catalogue values are shown. The dialog writes into the
// resistance it is given, on OK and on every size change; the modal result
// only tells whether the user confirmed.
class TResistModifyForm : public TKVDialog {
    Q_OBJECT
public:
    TResistModifyForm(QWidget *owner, TResist &resist);
    ~TResistModifyForm() override;

    // The edited values into the resistance; false when the count does not
    // read as a whole number.
    bool ReadForm();
    void OKClick();
    void SizeNameChange();
    // Opens the catalogue item's home page; false when nothing opened.
    bool NameClick();

    QLabel *Name = nullptr;
    QLineEdit *NumOf = nullptr;
    QComboBox *SizeName = nullptr;
    QLabel *Mode = nullptr;
    QLabel *Value = nullptr;
    QCheckBox *List = nullptr;
    QCheckBox *DinPressureFromDN = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowValue();

    std::unique_ptr<Ui::TResistModifyForm> m_ui;
    TResist &m_resist;
};

// Runs the resistance's own dialog, placed as stored: a unique one's when it
// is unique, else the catalogue one's. True after OK.
bool ModifyResist(QWidget *owner, TResist &resist);
