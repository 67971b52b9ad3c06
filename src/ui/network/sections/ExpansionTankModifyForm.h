#pragma once

#include "app/dialogs/KVDialog.h"

#include "hydraulics/network/ExpansionTank.h"
#include "storage/HydraulicOptions.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace Ui {
class ExpansionTankModifyForm;
}

// One network's expansion vessel as the dialog edits it: a copy of the
// vessel, the name of its network and a copy of the network's medium, with
// which the vessel is sized.
struct ExpansionTankEntry {
    QString NetworkName;
    TExpansionTank Tank;
    TMedium Medium;
};

// The expansion vessels of a calculated network and of its secondary
// networks, one at a time: the design type, the vessel type and size, the
// water contents, temperatures or expansion coefficient, heights and
// pressures, with the sizing shown at once. It works on the caller's copies;
// the caller takes them back into the networks on OK.
class TExpansionTankModifyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 196;

    TExpansionTankModifyForm(std::vector<ExpansionTankEntry> &vessels, QWidget *owner);
    ~TExpansionTankModifyForm() override;

    ExpansionTankEntry *GetTank(int i);
    ExpansionTankEntry *CurrentTank() const { return m_current; }
    void ShowNetwork();
    void NetworkNameChange() { ShowNetwork(); }
    // The page into the current vessel: every value that reads is taken; the
    // first that does not is named in the error line and gives false.
    bool ReadDialogPage();
    // Sizes the current vessel and shows it.
    void FillDialogPage();
    void PageValueChanged();
    void TankTypeChange();
    void OKClick();
    void reject() override;

    QComboBox *NetworkName = nullptr;
    QLabel *NetworkVolume = nullptr;
    QLineEdit *PlusVolume = nullptr;
    QLabel *SumVolume = nullptr;
    QLineEdit *ExpansionCoeffitient = nullptr;
    QLabel *ExpansionVolume = nullptr;
    QComboBox *BuildType = nullptr;
    QComboBox *TankType = nullptr;
    QComboBox *TankSize = nullptr;
    QLabel *TankRecommendedSize = nullptr;
    QLineEdit *NetworkHeightMax = nullptr;
    QLineEdit *InitialPressure = nullptr;
    QLineEdit *InitialFilling = nullptr;
    QLineEdit *PressureMax = nullptr;
    QLabel *CalculatedInitialPressure = nullptr;
    QLabel *CalculatedTankVolume = nullptr;
    QLabel *TankErrorMessage = nullptr;
    QCheckBox *CalculateExpansionCoeffitient = nullptr;
    QLineEdit *TemperatureMax = nullptr;
    QLineEdit *TemperatureMin = nullptr;
    QLineEdit *SafetyFactor = nullptr;
    QToolButton *SpeedButton1 = nullptr;

private:
    void Calculate();
    void FillTankSizes();

    std::unique_ptr<Ui::ExpansionTankModifyForm> m_ui;
    std::vector<ExpansionTankEntry> &m_vessels;
    ExpansionTankEntry *m_current = nullptr;
    bool m_filling = false;
};
