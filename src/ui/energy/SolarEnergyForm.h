#pragma once

#include "app/dialogs/KVDialog.h"
#include "energy/systems/EnergyItem.h"

#include <functional>
#include <memory>

class EnergyBuilding;
class TPVGIS;
class TSolarEnergyItem;
namespace Ui {
class TSolarEnergyForm;
}

// The energy-production dialog: a gain or a loss under the 2006 rules; a
// photovoltaic (simplified, by PVGIS or given), wind, other gain or loss under
// the 2023 rules. It edits the copy it is given and recalculates it after
// every change.
class TSolarEnergyForm : public TKVDialog {
    Q_OBJECT
public:
    static constexpr qint32 HelpContext = 284;

    TSolarEnergyForm(QWidget *owner, const EnergyBuilding &building, float defaultArea, TSolarEnergyItem &item,
                     int position, const ProjectContext &context);
    ~TSolarEnergyForm() override;

    void ValueChanged();
    void UpdateControls();
    void ShowResults();
    void EnergySourceTypeChange(bool fromControl);
    void PVGISCalcButtonClick();
    void OKButtonClick();
    void reject() override;

private:
    void Read();
    std::unique_ptr<Ui::TSolarEnergyForm> m_ui;
    const EnergyBuilding &m_building;
    float m_defaultArea;
    TSolarEnergyItem &m_item;
    ProjectContext m_context;
    bool m_ready = false;
};

// Runs the PVGIS dialog on a record; true on OK. The energy-production
// dialog opens the PVGIS dialog through it, so that tests can answer it.
using PVGISDialogRunner = std::function<bool(QWidget *owner, TPVGIS &record)>;
PVGISDialogRunner &PVGISDialogHook();
