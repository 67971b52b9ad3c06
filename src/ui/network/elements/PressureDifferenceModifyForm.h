#pragma once

#include "app/dialogs/KVDialog.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TPressureDifference;
namespace Ui {
class TPressureDifferenceModifyForm;
}

// A differential-pressure regulator: its controller type and size from the
// catalogue, the reference point, the set value, the control valve's
// minimal loss and the mode, with what the regulator's formula gives shown
// after every change. The dialog writes into the regulator it is given.
// While a network calculation is open the reference point is locked, the
// mode follows the calculated network and the formula starts from the inlet
// pressure the calculation set.
class TPressureDifferenceModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 184;

    TPressureDifferenceModifyForm(QWidget *owner, TPressureDifference *regulator);
    ~TPressureDifferenceModifyForm() override;

    void OKClick();
    void TypeChange();
    void ValueChanged();
    void SetSelectionClick();
    void SpeedButton1Click();

    bool ReadControls();
    void ShowResults();
    void FillSizes(bool takeSize);

    QLabel *PointName = nullptr;
    QLabel *PointName2 = nullptr;
    QLabel *CreatedPointName = nullptr;
    QLabel *CreatedPointName2 = nullptr;
    QComboBox *ConnectionSize = nullptr;
    QComboBox *ConnectionSize2 = nullptr;
    QLineEdit *ReferencePointName = nullptr;
    QLabel *CreatedReferencePointName = nullptr;
    QLineEdit *ReferencePressure = nullptr;
    QLabel *ReferencePressureInterval = nullptr;
    QLabel *OutPressure = nullptr;
    QLabel *ProportionBand = nullptr;
    QLineEdit *MinimalPressureLoss = nullptr;
    QLabel *PressureLoss = nullptr;
    QComboBox *Type = nullptr;
    QComboBox *Size = nullptr;
    QLabel *RecommendedSize = nullptr;
    QLabel *Volume = nullptr;
    QLabel *InPressure = nullptr;
    QLabel *PointsPressureLoss = nullptr;
    QRadioButton *ByHeating = nullptr;
    QRadioButton *ByCooling = nullptr;
    QToolButton *HTMLButton = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *SetSelection = nullptr;

    void reject() override;

private:
    // 11 inside a network calculation (from the inlet pressure it set),
    // 15 outside one (the design point from the set value first).
    int Flags() const;
    void FillTypes();
    void Calculate();

    std::unique_ptr<Ui::TPressureDifferenceModifyForm> m_ui;
    TPressureDifference *m_regulator;
    bool m_ready = false;
};

// The regulator's dialog on the item (the caller's copy); true after OK.
bool RunPressureDifferenceModifyForm(QWidget *owner, TPressureDifference &regulator);
