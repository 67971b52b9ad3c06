#include "EmitterDialogs.h"

#include "FloorHeatingModifyForm.h"
#include "RadiatorModifyForm.h"

#include "model/rooms/EmitterDialogHooks.h"

#include <QWidget>

void RegisterEmitterDialogs()
{
    EmitterDialogServices &hooks = EmitterDialogHooks();
    hooks.ModifyRadiator = [](Radiator &radiator, float roomTemperature, QObject *owner) {
        return ModifyRadiator(radiator, roomTemperature, qobject_cast<QWidget *>(owner));
    };
    hooks.ModifyField = [](FloorHeatingField &field, float heating, float cooling, QObject *owner) {
        return ModifyFloorHeatingField(field, heating, cooling, qobject_cast<QWidget *>(owner));
    };
}
