#pragma once

#include "ValveElementForm.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TPressureLimiter;
namespace Ui {
class TPressureLimiterModifyForm;
}

// An overflow valve: its type and size from the catalogue, which of the
// opening pressure, the volume to pass and the pressure at that volume is
// computed, and the other two as inputs; the computed one is shown at once.
// The dialog writes into the limiter it is given.
class TPressureLimiterModifyForm : public TValveElementForm {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 185;

    TPressureLimiterModifyForm(QWidget *owner, TPressureLimiter *limiter);
    ~TPressureLimiterModifyForm() override;

    void OKClick();

    bool ReadControls() override;
    void ShowResults() override;
    void FillSizes(bool takeSize) override;

    QLineEdit *OpenPressure = nullptr;
    QLabel *OpenPressureInterval = nullptr;
    QLineEdit *Volume = nullptr;
    QLineEdit *Pressure = nullptr;
    QComboBox *CalculationMode = nullptr;

private:
    void FillTypes() override;
    void Calculate() override;
    bool HasElement() const override;
    QString ValveType() const override;

    std::unique_ptr<Ui::TPressureLimiterModifyForm> m_ui;
    TPressureLimiter *m_limiter;
};

// The limiter's dialog on the item (the caller's copy); true after OK.
bool RunPressureLimiterModifyForm(QWidget *owner, TPressureLimiter &limiter);
