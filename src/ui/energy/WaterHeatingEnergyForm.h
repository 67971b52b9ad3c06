#pragma once

#include "EnergyFormSupport.h"

#include "app/dialogs/KVDialog.h"
#include "energy/systems/EnergyItem.h"

#include <memory>

class EnergyBuilding;
class TWaterHeatingEnergyItem;
namespace Ui {
class TWaterHeatingEnergyForm;
}

// The hot-water system's dialog: the served part, the consumption items of
// the 2023 rules, the water heaters, the distribution, circulation and
// storage terms and the solar collector. It edits the copy it is given and
// recalculates it after every change.
class TWaterHeatingEnergyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 251;

    TWaterHeatingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, float q0,
                            TWaterHeatingEnergyItem &item, int position, const ProjectContext &context);
    ~TWaterHeatingEnergyForm() override;

    void ValueChanged();
    void UpdateControls(bool checks = true);
    void ShowResults();
    // The detailed collector's dialog on a copy of the collector placed at
    // the project's position; OK takes the copy.
    void CollectorCalcButtonClick();
    // The standard usages in a picker at the item's name: the chosen one
    // gives the name, the daily value and the unit.
    void InsideSpeedButtonClick();
    // A consumption item of the list into the editor.
    void LoadUsing(int row);
    void OKButtonClick();
    void reject() override;

private:
    void Read();
    void CheckSimpleCollector();
    double LookupArea() const;
    void FillUsingsList();
    std::unique_ptr<Ui::TWaterHeatingEnergyForm> m_ui;
    const EnergyBuilding &m_building;
    float m_defaultArea, m_q0;
    TWaterHeatingEnergyItem &m_item;
    ProjectContext m_context;
    std::unique_ptr<TStokerEditor> m_heaters;
    TLossChoice m_qfv, m_qft, m_ec;
    bool m_ready = false;
};
