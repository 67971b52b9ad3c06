#pragma once

#include <QString>

#include <functional>

class TDataModuleForm;

// What the item containers need of layers above them. Each layer installs its
// answer at start-up; until then the defaults below stand, so the containers
// work on their own (tests, tools, a program whose layer is not there yet).

// The main window.
struct ContainerShell {
    // True while a calculated hydraulic network is on show; undo and redo are
    // refused then. Default: false.
    std::function<bool()> NetworkMode;
    // Refreshes the catalogue, error and child windows after an undo or redo
    // (and reloads the project data and options). Default: nothing.
    std::function<void()> RefreshWindows;
    // Enables or disables the save-project command after every commit.
    // Default: nothing.
    std::function<void(bool modified)> SetSaveEnabled;
};
ContainerShell SetContainerShell(ContainerShell shell);
const ContainerShell &CurrentContainerShell();

// The buildings module: true when the building of the container's current
// entry (of the given name and ID) still holds rooms or parts, so that it may
// not be deleted. Default: no building holds anything.
using BuildingContentsCheck = std::function<bool(TDataModuleForm &container, const QString &name, qint32 id)>;
BuildingContentsCheck SetBuildingContentsCheck(BuildingContentsCheck check);
const BuildingContentsCheck &CurrentBuildingContentsCheck();

// The project data and project options. A new project's constructor makes
// their two entries current in turn and calls the matching writer, which
// stores a new object into the current entry. Default: the entries keep no
// data. Before SaveAs the options get a new identifier and are stored again.
struct ProjectRecordWriters {
    std::function<void(TDataModuleForm &project)> StoreNewProjektData;
    std::function<void(TDataModuleForm &project)> StoreNewProjektOptions;
    std::function<void(TDataModuleForm &project)> RenewOptionsBeforeSaveAs;
};
ProjectRecordWriters SetProjectRecordWriters(ProjectRecordWriters writers);
const ProjectRecordWriters &CurrentProjectRecordWriters();

// The running program's version text: the name of a project's data entry.
QString CurrentVersionText();
