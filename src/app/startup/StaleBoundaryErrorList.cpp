/*
 * Turns the stale boundaries found in a project into error list entries, and hooks that conversion
 * into the global messages as a callback.
 */
#include "StaleBoundaryErrorList.h"

#include "core/ItemKinds.h"
#include "model/rooms/StaleBoundaries.h"
#include "storage/ProjectContext.h"

std::vector<TGlobalErrorItem> StaleBoundaryErrorEntries(const ProjectContext &context)
{
    std::vector<TGlobalErrorItem> entries;
    // Without an open project the list is empty.
    if (!context.Project)
        return entries;
    for (const StaleBoundary &b : FindAllStaleBoundaries(*context.Project, context.ProjektOptions)) {
        TGlobalErrorItem e;
        e.Kind = TGlobalMessages::StaleBoundaryKind;
        e.ItemType = ItemCode::Room;
        e.GroupID = b.Room.GroupID;
        e.Name = b.Room.Name;
        e.Path = b.RoomPath;
        // Index counts from 0: a boundary "Wall" with Index 0 reads "Wall [1]: " and then the
        // difference.
        e.Text = b.Name + QStringLiteral(" [") + QString::number(b.Index + 1) + QStringLiteral("]: ") + b.Difference;
        entries.push_back(std::move(e));
    }
    return entries;
}

void InstallStaleBoundaryErrorList()
{
    // The context is fetched at each call, not at installation.
    GlobalMessages().StaleBoundaries = [] { return StaleBoundaryErrorEntries(CurrentProjectContext()); };
}
