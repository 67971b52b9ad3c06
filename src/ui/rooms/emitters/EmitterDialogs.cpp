#include "EmitterDialogs.h"

#include "FloorHeatingModifyForm.h"
#include "RadiatorModifyForm.h"
#include "EmitterFormHelpers.h"

#include "model/rooms/EmitterDialogHooks.h"
#include "ui/network/hydraulic/HydraulicDialogPage.h"

#include <QWidget>

void RegisterEmitterDialogs()
{
    // The element dialogs' hydraulic pages offer from the selection set the
    // choosers share, and edit it with their "Választék..." button.
    HydraulicPageCatalogue catalogue;
    catalogue.Names = [](qint16 deviceType, bool byUsage, quint16 usageMask) {
        return emitterforms::SelectionSetNames(deviceType, byUsage, usageMask);
    };
    catalogue.EditSelectionSet = [](QWidget *owner) { return emitterforms::EditChooserDeviceSet(owner); };
    SetHydraulicPageCatalogue(std::move(catalogue));
    EmitterDialogServices &hooks = EmitterDialogHooks();
    hooks.ModifyRadiator = [](Radiator &radiator, float roomTemperature, QObject *owner) {
        return ModifyRadiator(radiator, roomTemperature, qobject_cast<QWidget *>(owner));
    };
    hooks.ModifyField = [](FloorHeatingField &field, float heating, float cooling, QObject *owner) {
        return ModifyFloorHeatingField(field, heating, cooling, qobject_cast<QWidget *>(owner));
    };
}
