#pragma once

#include "EnergyFormSupport.h"

#include "app/dialogs/KVDialog.h"
#include "energy/systems/EnergyItem.h"

#include <memory>

class EnergyBuilding;
class THeatingEnergyItem;
namespace Ui {
class THeatingEnergyForm;
}

// The heating system's dialog: the served part, the heat generators, the
// distribution, circulation, regulation and storage terms of the rule set,
// the bivalence record. It edits the copy it is given and recalculates it
// after every change; OK refuses what the status line names.
class THeatingEnergyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 252;

    THeatingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, float qf,
                       THeatingEnergyItem &item, int position, const ProjectContext &context);
    ~THeatingEnergyForm() override;

    void ValueChanged();
    void UpdateControls();
    // checks false: after a refused value, OK stays disabled.
    void UpdateControls(bool checks);
    void UpdateResults();
    void FillRegulationPages(bool fromItem);
    void OKButtonClick();
    void reject() override;

private:
    void Read();
    double LookupArea() const;
    std::unique_ptr<Ui::THeatingEnergyForm> m_ui;
    const EnergyBuilding &m_building;
    float m_defaultArea, m_qf;
    THeatingEnergyItem &m_item;
    ProjectContext m_context;
    std::unique_ptr<TStokerEditor> m_stokers;
    TLossChoice m_qfh, m_qfv, m_qft, m_efsz;
    bool m_ready = false;
};
