/*
 * Keeps the callbacks that upper layers install for the containers in slots of the program state.
 * Each setter swaps in a whole new value and hands back the old one, so a caller can restore it.
 * The getters return references into the slots, so a later set shows through them.
 */
#include "ContainerHooks.h"

#include "core/ProgramState.h"

namespace {

// Slots are picked by type alone; this wrapper gives the plain std::function alias a type of its
// own.
struct BuildingContentsCheckSlot {
    BuildingContentsCheck Value;
};

ContainerShell &Shell()
{
    return Program().Slot<ContainerShell>();
}

BuildingContentsCheck &BuildingCheck()
{
    return Program().Slot<BuildingContentsCheckSlot>().Value;
}

ProjectRecordWriters &Writers()
{
    return Program().Slot<ProjectRecordWriters>();
}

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

// Replaces all three writers together: one left empty in the argument ends up empty, not kept.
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

// CreateNewFile passes this to PutEntry uncut, so keep it within MaxEntryName (11 of 32 characters
// now).
QString CurrentVersionText()
{
    return QStringLiteral("Kalvend 8.1");
}
