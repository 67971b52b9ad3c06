#pragma once

#include "ValveElementForm.h"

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
class TPressureDifferenceModifyForm : public TValveElementForm {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 184;

    TPressureDifferenceModifyForm(QWidget *owner, TPressureDifference *regulator);
    ~TPressureDifferenceModifyForm() override;

    void OKClick();

    bool ReadControls() override;
    void ShowResults() override;
    void FillSizes(bool takeSize) override;

    QLineEdit *ReferencePointName = nullptr;
    QLabel *CreatedReferencePointName = nullptr;
    QLineEdit *ReferencePressure = nullptr;
    QLabel *ReferencePressureInterval = nullptr;
    QLabel *OutPressure = nullptr;
    QLabel *ProportionBand = nullptr;
    QLineEdit *MinimalPressureLoss = nullptr;
    QLabel *PressureLoss = nullptr;
    QLabel *RecommendedSize = nullptr;
    QLabel *Volume = nullptr;
    QLabel *InPressure = nullptr;
    QLabel *PointsPressureLoss = nullptr;
    QRadioButton *ByHeating = nullptr;
    QRadioButton *ByCooling = nullptr;

private:
    // 11 inside a network calculation (from the inlet pressure it set),
    // 15 outside one (the design point from the set value first).
    int Flags() const;
    void FillTypes() override;
    void Calculate() override;
    bool HasElement() const override;
    QString ValveType() const override;

    std::unique_ptr<Ui::TPressureDifferenceModifyForm> m_ui;
    TPressureDifference *m_regulator;
};

// The regulator's dialog on the item (the caller's copy); true after OK.
bool RunPressureDifferenceModifyForm(QWidget *owner, TPressureDifference &regulator);
