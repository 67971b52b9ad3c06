/*
 * Connects each kind of energy system to the dialog that edits it, and the report diagrams to the
 * chart drawing. Every registered function has the same path: it casts the item to its concrete
 * class, builds the form on the stack with the figures that form needs, runs it modally and
 * returns whether it was accepted. Registration has to happen before an item's dialog or a report
 * diagram is asked for.
 */
#include "EnergyDialogs.h"

#include "AiringEnergyForm.h"
#include "CoolingEnergyForm.h"
#include "HeatingEnergyForm.h"
#include "LightingEnergyForm.h"
#include "SolarEnergyForm.h"
#include "WaterHeatingEnergyForm.h"

#include "app/dialogs/ModalRunner.h"
#include "climate/ChartData.h"
#include "ui/charts/ChartDataView.h"
#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
#include "energy/systems/SolarEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"

#include <QWidget>

namespace {

// Gives null for a null owner and for an object that is not a widget; the dialog then opens
// without a parent.
QWidget *EnergyDialogOwner(QObject *owner)
{
    return qobject_cast<QWidget *>(owner);
}

} // namespace

// The functions capture nothing, so they stay valid after this one returns.
void RegisterEnergyDialogs()
{
    // The reports' diagrams are drawn by the charts the dialogs show.
    RegisterEnergyChartPainter([](const ChartData &chart, int width, int height) {
        return ChartDataPng(chart, QSize(width, height));
    });
    RegisterEnergyItemDialog(EnergyKind::Heating, [](TEnergyItem &copy, QObject *owner, const EnergyBuilding &building,
                                                     const TEnergyDialogValues &values, int position) {
        // The pointer form of dynamic_cast gives null when the item is of another class. The
        // answer is then false, the same as for a cancelled dialog, and no window opens.
        auto *item = dynamic_cast<THeatingEnergyItem *>(&copy);
        if (!item)
            return false;
        THeatingEnergyForm form(EnergyDialogOwner(owner), building, values.HeatedArea, values.SpecificValue, *item,
                                position, CurrentProjectContext());
        // False does not mean that the item is unchanged, since a form can write into it while it
        // is open, as the cooling form does. The caller has to drop the copy in that case.
        return RunModalPlaced(form) == QDialog::Accepted;
    });
    RegisterEnergyItemDialog(EnergyKind::WaterHeating, [](TEnergyItem &copy, QObject *owner,
                                                          const EnergyBuilding &building,
                                                          const TEnergyDialogValues &values, int position) {
        auto *item = dynamic_cast<TWaterHeatingEnergyItem *>(&copy);
        if (!item)
            return false;
        // The project context is asked for at each opening and not at registration, so a dialog
        // gets the project that is current then.
        TWaterHeatingEnergyForm form(EnergyDialogOwner(owner), building, values.HeatedArea, values.SpecificValue,
                                     *item, position, CurrentProjectContext());
        return RunModalPlaced(form) == QDialog::Accepted;
    });
    RegisterEnergyItemDialog(EnergyKind::Airing, [](TEnergyItem &copy, QObject *owner, const EnergyBuilding &building,
                                                    const TEnergyDialogValues &values, int position) {
        auto *item = dynamic_cast<TAiringEnergyItem *>(&copy);
        if (!item)
            return false;
        TAiringEnergyForm form(EnergyDialogOwner(owner), building, values.HeatedArea, *item, position,
                               CurrentProjectContext());
        return RunModalPlaced(form) == QDialog::Accepted;
    });
    RegisterEnergyItemDialog(EnergyKind::Cooling, [](TEnergyItem &copy, QObject *owner, const EnergyBuilding &building,
                                                     const TEnergyDialogValues &values, int position) {
        auto *item = dynamic_cast<TCoolingEnergyItem *>(&copy);
        if (!item)
            return false;
        // The days and the net need are neighbouring floats, so swapping them would still compile;
        // the order must follow the constructor, days first.
        TCoolingEnergyForm form(EnergyDialogOwner(owner), building, values.HeatedArea, values.CoolingDays,
                                values.CoolingNettoEnergy, *item, position, CurrentProjectContext());
        return RunModalPlaced(form) == QDialog::Accepted;
    });
    RegisterEnergyItemDialog(EnergyKind::Lighting, [](TEnergyItem &copy, QObject *owner,
                                                      const EnergyBuilding &building, const TEnergyDialogValues &values,
                                                      int position) {
        auto *item = dynamic_cast<TLightingEnergyItem *>(&copy);
        if (!item)
            return false;
        // The 2006 rules' specific lighting energy is the building's lighting
        // power value, as the building calculation hands it in.
        TLightingEnergyForm form(EnergyDialogOwner(owner), building, values.HeatedArea, values.CategoryLimitValue,
                                 values.LightingPower, *item, position, CurrentProjectContext());
        return RunModalPlaced(form) == QDialog::Accepted;
    });
    RegisterEnergyItemDialog(EnergyKind::Solar, [](TEnergyItem &copy, QObject *owner, const EnergyBuilding &building,
                                                   const TEnergyDialogValues &values, int position) {
        auto *item = dynamic_cast<TSolarEnergyItem *>(&copy);
        if (!item)
            return false;
        // Like the ventilation form, this one takes no figure of the building besides the heated
        // area.
        TSolarEnergyForm form(EnergyDialogOwner(owner), building, values.HeatedArea, *item, position,
                              CurrentProjectContext());
        return RunModalPlaced(form) == QDialog::Accepted;
    });
}
