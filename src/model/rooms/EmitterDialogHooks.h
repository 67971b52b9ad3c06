#pragma once

#include <functional>

class FloorHeatingField;
class QObject;
class Radiator;

// The radiator and field dialogs belong to the windows layer, which installs
// them at start-up; each edits a copy and gives it back only after OK.
// Without them nothing opens.
struct EmitterDialogServices {
    std::function<bool(Radiator &radiator, float roomTemperature, QObject *owner)> ModifyRadiator;
    std::function<bool(FloorHeatingField &field, float heatingTemperature, float coolingTemperature, QObject *owner)>
        ModifyField;
};
EmitterDialogServices &EmitterDialogHooks();
