#pragma once

#include "EnergySystemForm.h"

#include <memory>

class THeatingEnergyItem;
namespace Ui {
class THeatingEnergyForm;
}

// The heating system's dialog: the served part, the heat generators, the
// distribution, circulation, regulation and storage terms of the rule set,
// the bivalence record.
class THeatingEnergyForm : public TEnergySystemForm {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 252;

    THeatingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, float qf,
                       THeatingEnergyItem &item, int position, const ProjectContext &context);
    ~THeatingEnergyForm() override;

    void UpdateControls(bool checks = true) override;
    void UpdateResults() override;
    void FillRegulationPages(bool fromItem);
    void OKButtonClick() override;

protected:
    TEnergyItem &System() override;
    void Read() override;

private:
    std::unique_ptr<Ui::THeatingEnergyForm> m_ui;
    float m_qf;
    THeatingEnergyItem &m_item;
    std::unique_ptr<TStokerEditor> m_stokers;
    TLossChoice m_qfh, m_qfv, m_qft, m_efsz;
};
