#pragma once

#include "app/dialogs/KVDialog.h"
#include "energy/systems/EnergyItem.h"

#include <memory>

class EnergyBuilding;
class TLightingEnergyItem;
namespace Ui {
class TLightingEnergyForm;
}

// The lighting system's dialog: the correction factor under the 2006 rules,
// the illuminance and the eight factors under the 2023 rules, each typed or
// chosen from its list. It edits the copy it is given and recalculates it
// after every change; OK refuses a factor outside its range, naming it.
class TLightingEnergyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 254;
    static constexpr qint32 LightingFactorHelpContext = 259;

    TLightingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, float lowestFactor,
                        float specificEnergy, TLightingEnergyItem &item, int position, const ProjectContext &context);
    ~TLightingEnergyForm() override;

    void ValueChanged();
    void TypeChange();
    void UpdateControls();
    void ShowResults();
    void OKButtonClick();
    void reject() override;

private:
    // The values from the controls; raises naming the field.
    void Read(bool checkRange);
    void ShowValues();
    std::unique_ptr<Ui::TLightingEnergyForm> m_ui;
    const EnergyBuilding &m_building;
    float m_defaultArea, m_lowestFactor, m_specificEnergy;
    TLightingEnergyItem &m_item;
    ProjectContext m_context;
    bool m_ready = false;
};
