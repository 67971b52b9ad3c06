#pragma once

#include "app/dialogs/KVDialog.h"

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
class TPressureLimiterModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 185;

    TPressureLimiterModifyForm(QWidget *owner, TPressureLimiter *limiter);
    ~TPressureLimiterModifyForm() override;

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
    QLineEdit *OpenPressure = nullptr;
    QLabel *OpenPressureInterval = nullptr;
    QLineEdit *Volume = nullptr;
    QLineEdit *Pressure = nullptr;
    QComboBox *CalculationMode = nullptr;
    QComboBox *Type = nullptr;
    QComboBox *Size = nullptr;
    QToolButton *HTMLButton = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *StatusBar = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *SetSelection = nullptr;

    void reject() override;

private:
    void FillTypes();
    void Calculate();

    std::unique_ptr<Ui::TPressureLimiterModifyForm> m_ui;
    TPressureLimiter *m_limiter;
    bool m_ready = false;
};

// The limiter's dialog on the item (the caller's copy); true after OK.
bool RunPressureLimiterModifyForm(QWidget *owner, TPressureLimiter &limiter);
