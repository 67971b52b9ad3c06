#include "core/ProgramState.h"
#pragma once

#include <functional>

class TDataModuleForm;

// The conversions of older projects belong to the kinds they touch; each
// kind's module installs its step. A step that is not installed does nothing.
// found tells whether the stored version was one the program knows. The
// structures are stored again by the fabric's own resave.
struct ProjectConversionSteps {
    std::function<void(bool found)> RecalculateAllBuildings;
    std::function<void(bool found)> UpdateAllRooms;
    std::function<void()> RenameAllSections;
    std::function<void()> RenameAllPressureDifferences;
    std::function<void()> RenameAllPressureLimiters;
    std::function<void()> RenameAllNormalPoints;
};
ProjectConversionSteps SetProjectConversionSteps(ProjectConversionSteps steps);

// Compares the name of the project's data item (the version text of the
// program that last brought the project up to date) with the running
// program's. An older project is converted inside one change session, after
// asking when its version wants that; the data item then carries the current
// version text and the project has unsaved changes. False when the project
// must not be opened: no data item, or the user declined the conversion.
// Program().Project must already be the container.
bool CheckProjectVersion(TDataModuleForm &container);
