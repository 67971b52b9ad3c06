#pragma once

#include "EnergySystemForm.h"

#include <memory>

class TWaterHeatingEnergyItem;
namespace Ui {
class TWaterHeatingEnergyForm;
}

// The hot-water system's dialog: the served part, the consumption items of
// the 2023 rules, the water heaters, the distribution, circulation and
// storage terms and the solar collector.
class TWaterHeatingEnergyForm : public TEnergySystemForm {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 251;

    TWaterHeatingEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, float q0,
                            TWaterHeatingEnergyItem &item, int position, const ProjectContext &context);
    ~TWaterHeatingEnergyForm() override;

    void UpdateControls(bool checks = true) override;
    void UpdateResults() override;
    // The detailed collector's dialog on a copy of the collector placed at
    // the project's position; OK takes the copy.
    void CollectorCalcButtonClick();
    // The standard usages in a picker at the item's name: the chosen one
    // gives the name, the daily value and the unit.
    void InsideSpeedButtonClick();
    // A consumption item of the list into the editor.
    void LoadUsing(int row);
    void OKButtonClick() override;

protected:
    TEnergyItem &System() override;
    void Read() override;

private:
    void CheckSimpleCollector();
    void FillUsingsList();
    std::unique_ptr<Ui::TWaterHeatingEnergyForm> m_ui;
    float m_q0;
    TWaterHeatingEnergyItem &m_item;
    std::unique_ptr<TStokerEditor> m_heaters;
    TLossChoice m_qfv, m_qft, m_ec;
};
