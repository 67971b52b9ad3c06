/*
 * Turns the stored size gaps found in a project into error list entries, field by field, and hooks
 * that conversion into the global messages as a callback.
 */
#include "StoredSizeErrorList.h"

#include "hydraulics/network/StoredSizes.h"
#include "storage/ProjectContext.h"

std::vector<TGlobalErrorItem> StoredSizeErrorEntries(const ProjectContext &context)
{
    std::vector<TGlobalErrorItem> entries;
    // No open project gives an empty list.
    if (!context.Project)
        return entries;
    for (const StoredSizeGap &gap : FindStoredSizeGaps(*context.Project, context.ProjektOptions)) {
        TGlobalErrorItem e;
        e.Kind = TGlobalMessages::StoredSizeGapKind;
        e.ItemType = gap.ItemType;
        e.GroupID = gap.GroupID;
        e.Name = gap.Name;
        e.Path = gap.Path;
        e.Text = gap.Text;
        entries.push_back(std::move(e));
    }
    return entries;
}

void InstallStoredSizeErrorList()
{
    // The lambda asks for the current context whenever it runs, so it holds no project of its own.
    GlobalMessages().StoredSizeGaps = [] { return StoredSizeErrorEntries(CurrentProjectContext()); };
}
