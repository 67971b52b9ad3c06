/*
 * Builds the building's tables by walking its loaded rooms through ForEachLoadedRoom and letting
 * each room add its rows; the building then sorts, prunes or merges what came in. From the 2023
 * rules on, the optimiser panels come from the first ETZone instead. The renovation rows run
 * through a fixed chain: fresh results from the rooms, values from the project's own panels, sort,
 * merge and proposal, and UpdateRenovationItems stores the outcome. The sorts are stable, so rows
 * that compare equal keep the order in which they were collected.
 */
#include "Building.h"

#include "core/Languages.h"
#include "model/tables/RowTables.h"
#include "model/rooms/BoundarySun.h"
#include "model/rooms/Room.h"
#include "storage/ProjektOptions.h"
#include "core/ItemKinds.h"
#include "model/fabric/Panel.h"
#include "storage/DataModuleForm.h"

#include <algorithm>

namespace {

constexpr qint16 TablesRules2023 = 8;

bool TablesSimplified(const Building &building)
{
    // Bit 2 cleared means simplified: flags 0 or 1 give true, 2 or 3 give false.
    return (building.ETFlags & 2) == 0;
}

} // namespace

void Building::FillEnergeticTable(TDataModuleForm &project, std::vector<EnergeticTableItem> &table, bool includeAll,
                                  bool orientAll, const TProjektOptions *options)
{
    EnergeticRows rows(table);
    const bool simplified = TablesSimplified(*this);
    ForEachLoadedRoom(project,
                      [&](Room &room) { room.AddEnergeticItems(rows, includeAll, simplified, orientAll, options); });
    std::stable_sort(table.begin(), table.end(), EnergeticTableItem::SortsBefore);
}

std::vector<EnvelopeGap> Building::EnvelopeGaps(TDataModuleForm &project, const TProjektOptions *options) const
{
    std::vector<EnvelopeGap> gaps;
    ForEachLoadedRoom(project, [&](Room &room) {
        const std::vector<EnvelopeGap> own = room.EnvelopeGaps(options);
        gaps.insert(gaps.end(), own.begin(), own.end());
    });
    return gaps;
}

void Building::FillHeatMassTable(TDataModuleForm &project, std::vector<HeatMassTableItem> &table)
{
    HeatMassRows rows(table);
    ForEachLoadedRoom(project, [&](Room &room) { room.AddHeatMassItems(rows); });
    FinishHeatMassTable(table, Languages().TextOrKey(QStringLiteral("IDS_SUMCAPTION")));
}

void Building::FillRenovationItems(TDataModuleForm &project, std::vector<PanelRenovationItem> &rows)
{
    for (PanelRenovationItem &row : rows)
        row.ResetResults();
    RenovationRows table(rows);
    ForEachLoadedRoom(project, [&](Room &room) { room.AddBoundaryDataItems(table); });
    // Goes from the back so that an erase does not shift the rows still to be tested.
    for (size_t i = rows.size(); i-- > 0;)
        if (rows[i].HasNoTargetValue())
            rows.erase(rows.begin() + qsizetype(i));
}

void Building::CollectOptimiserPanels(TDataModuleForm &project, std::vector<OptimiserPanelItem> &table,
                                      const TProjektOptions *options, bool mergedByName)
{
    // Without options the norm of a default-built TProjektOptions decides between the room path
    // and the zone path.
    const qint16 norm =
        options ? options->Energetic.EPBDCalculationNorm : TProjektOptions().Energetic.EPBDCalculationNorm;
    if (norm < TablesRules2023) {
        OptimiserRows rows(table);
        const bool simplified = TablesSimplified(*this);
        ForEachLoadedRoom(project, [&](Room &room) { room.AddOptimiserItems(rows, simplified, options); });
    } else if (!ETZones.isEmpty()) {
        // Without zone info no rows are added, yet the merge and sort below still run on what the
        // table holds.
        if (const BuildingZoneInfo *info = EnsureZoneInfo(&project))
            ETZones[0].CollectOptimiserPanels(*this, project, *info, table, options);
    }
    if (mergedByName)
        MergeOptimiserRowsByName(table);
    std::stable_sort(table.begin(), table.end(), OptimiserPanelItem::Less);
}

void Building::CalcOptimiserPanelVariation(TDataModuleForm &project, OptimiserPanelItem &row, int index,
                                           const BoundaryCalcContext &context)
{
    // Only this variation is cleared; the rooms then add their shares to the row one after the
    // other.
    row.ClearVariation(index);
    const bool simplified = TablesSimplified(*this);
    ForEachLoadedRoom(project, [&](Room &room) { room.AddOptimiserVariation(row, simplified, index, context); });
}

void ApplyProjectPanelsToRenovationItems(std::vector<PanelRenovationItem> &rows, TDataModuleForm &project,
                                         const TProjektOptions *options)
{
    QList<Reference> structures;
    project.ListItems(ItemCode::Panel, structures);
    for (PanelRenovationItem &row : rows) {
        for (const Reference &ref : structures) {
            // FindItem also makes the panel the project's current item, which the name, the ID and
            // LoadFromRecord below rely on.
            if (ref.Name != row.Name || !project.FindItem(ItemCode::Panel, ref.GroupID, ref.Name))
                continue;
            Panel panel(options);
            panel.SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
            // A panel of the same name but another type is passed over, and the search goes on to
            // the next one.
            if (!panel.LoadFromRecord(project) || panel.Type.GetType() != row.Type.GetType())
                continue;
            row.LayerU = panel.k;
            row.Modifier = panel.IsLayered() ? panel.LayeredkModifier : panel.kModifier;
            row.ModifierMode = panel.IsLayered() ? panel.LayeredkModifierMode : panel.kModifierMode;
            break;
        }
    }
}


std::vector<PanelRenovationItem> Building::WorkOutRenovationRows(TDataModuleForm &project, const TProjektOptions *options)
{
    std::vector<PanelRenovationItem> rows = GetRenovationRows();
    // Must come before the project's panel values are applied, since it resets every row first.
    FillRenovationItems(project, rows);
    ApplyProjectPanelsToRenovationItems(rows, project, options);
    std::stable_sort(rows.begin(), rows.end(), RenovationRowLess);
    MergePanelRenovationItems(rows);
    for (PanelRenovationItem &row : rows)
        row.CalculateProposal(RefBuilding2023.WallType, RefBuilding2023.CeilType);
    return rows;
}

void Building::UpdateRenovationItems(TDataModuleForm &project, const TProjektOptions *options)
{
    SetRenovationRows(WorkOutRenovationRows(project, options));
}
