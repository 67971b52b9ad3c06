#include "ContainerHooks.h"

namespace {

ContainerShell &Shell()
{
    static ContainerShell shell;
    return shell;
}

BuildingContentsCheck &BuildingCheck()
{
    static BuildingContentsCheck check;
    return check;
}

ProjectRecordWriters &Writers()
{
    static ProjectRecordWriters writers;
    return writers;
}

TDataModuleForm *g_currentProject = nullptr;

} // namespace

ContainerShell SetContainerShell(ContainerShell shell)
{
    ContainerShell previous = std::move(Shell());
    Shell() = std::move(shell);
    return previous;
}

const ContainerShell &CurrentContainerShell()
{
    return Shell();
}

BuildingContentsCheck SetBuildingContentsCheck(BuildingContentsCheck check)
{
    BuildingContentsCheck previous = std::move(BuildingCheck());
    BuildingCheck() = std::move(check);
    return previous;
}

const BuildingContentsCheck &CurrentBuildingContentsCheck()
{
    return BuildingCheck();
}

ProjectRecordWriters SetProjectRecordWriters(ProjectRecordWriters writers)
{
    ProjectRecordWriters previous = std::move(Writers());
    Writers() = std::move(writers);
    return previous;
}

const ProjectRecordWriters &CurrentProjectRecordWriters()
{
    return Writers();
}

TDataModuleForm *CurrentProject()
{
    return g_currentProject;
}

void SetCurrentProject(TDataModuleForm *project)
{
    g_currentProject = project;
}

QString CurrentVersionText()
{
    return QStringLiteral("Kalvend 8.1");
}
