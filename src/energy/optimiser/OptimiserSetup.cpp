// What the optimiser window builds from the building, and the write-back of
// a chosen variant.

#include "OptimiserSetup.h"

#include "energy/systems/BuildingSystemBridge.h"
#include "energy/zones/ZoneRecords.h"
#include "energy/zones/ZoneTypes.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "model/rooms/BoundarySun.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomCalculate.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektOptions.h"

namespace {

// Turns a building into the optimiser's envelope and system rows, and later writes a chosen
// variant back into the open project. The variant's code is resolved to row and variant indexes,
// so write-back needs the row vectors in the order the code was formed with. It changes rooms and
// systems first, then the parts' corrections and the zones, and calculates and saves the building
// last. All writes run in one session, which is ended on success and aborted on a refused write or
// a caught Exception.
constexpr qint16 SetupZoneRules = 8;

// Simplified means bit 2 of ETFlags is clear: flags 0 or 1 give true, 2 or 3 give false.
bool SetupSimplified(const Building &building)
{
    return (building.ETFlags & 2) == 0;
}

} // namespace

std::vector<OptimiserPanelItem> CollectStructureRows(Building &building, TDataModuleForm &project,
                                                     const TProjektOptions *options, float &total,
                                                     bool mergedByName)
{
    std::vector<OptimiserPanelItem> rows;
    building.CollectOptimiserPanels(project, rows, options, mergedByName);
    total = 0;
    for (const OptimiserPanelItem &row : rows)
        total += row.Htr;
    // The shares need the finished sum, hence the second pass: losses of 30 and 10 give 75 and 25.
    // A zero total skips the division and leaves Share as collected.
    if (total > 0)
        for (OptimiserPanelItem &row : rows)
            row.Share = row.Htr / total * 100;
    return rows;
}

const TEnergyItem *EnergyItemOf(const BuildingSystem *system)
{
    // A null system also ends as null, because dynamic_cast passes null through. The caller
    // borrows the item and must not delete it.
    const auto *energy = dynamic_cast<const EnergyBuildingSystem *>(system);
    return energy ? &energy->Item() : nullptr;
}

std::vector<OptimiserSystemItem> CollectSystemRows(const Building &building)
{
    std::vector<OptimiserSystemItem> rows;
    const int count = building.GetSystemCount(0);
    for (int i = 0; i < count; ++i) {
        qint32 owner = NoID, index = -1;
        OptimiserSystemItem row;
        // A row is pushed even when the system has no energy item. Skipping it would shift the
        // later rows, and write-back uses the row index as the system number.
        row.SetSystem(EnergyItemOf(building.GetSystem(qint16(i), 0, &owner, &index)));
        if (owner != NoID) {
            for (qsizetype p = 0; p < building.PartRefs.size(); ++p) {
                if (building.PartRefs[p].ID != owner)
                    continue;
                // AreaVector runs one ahead of PartRefs: part 0 reads entry 1. A missing entry
                // gives an area of 0.
                const float area =
                    p + 1 < building.AreaVector.size() ? building.AreaVector[p + 1].Area : 0.0f;
                row.SetOwner(building.PartRefs[p], qint16(index), area);
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void ApplyStructureVariation(Building &building, TDataModuleForm &project, OptimiserPanelItem &row, int index,
                             const TProjektOptions *options)
{
    const RoomSunPower sun(options);
    // The context points to the local sun object, so it must not be kept beyond this call.
    const BoundaryCalcContext context{options, &sun, nullptr};
    building.CalcOptimiserPanelVariation(project, row, index, context);
}

int StructurePriceMask(const OptimiserPanelItem &row)
{
    // Bits add up: a kind that is not length-based gives 4 + 1 = 5, a length-based row without
    // area 4 + 2 = 6, and one with area 7.
    int mask = 4;
    if (row.Type.IsLengthBased())
        mask |= 2;
    if (!row.Type.IsLengthBased() || row.Area > 0)
        mask |= 1;
    return mask;
}

qint16 PreselectedPriceType(int mask)
{
    // Area wins when offered: masks 5 and 7 preselect it, 6 gives length. The lump sum is never
    // preselected.
    return (mask & 1) ? PanelVariation::PricePerArea : PanelVariation::PricePerLength;
}

namespace {

bool WriteRoomChanges(const Building &building, TDataModuleForm &project, const OptimiserPanelItem &row,
                      const Panel &variant, const TProjektOptions *options, QString *failure)
{
    const bool simplified = SetupSimplified(building);
    for (const QList<Reference> *list : {&building.RoomRefs, &building.PartRoomRefs})
        for (const Reference &ref : *list) {
            if (!project.FindItem(ItemCode::Room, ref.GroupID, ref.Name))
                continue;
            Room room(options);
            room.SetNameAndID(ref.Name, ref.ID);
            if (!room.LoadFromRecord(project))
                continue;
            // A room that does not take the variant is left unsaved.
            if (!room.ApplyOptimiserItem(row, variant, simplified, options))
                continue;
            room.Calculate(options);
            // SaveToDB gets no key, so the room's record is looked up again first. Failing here
            // counts as a refused write, whereas a room not found at the start is merely skipped.
            if (!project.FindItem(ItemCode::Room, ref.GroupID, ref.Name) || !room.SaveToDB(project)) {
                if (failure)
                    *failure = ref.Name;
                return false;
            }
        }
    return true;
}

} // namespace

namespace {

bool WriteVariation(const TBuildingVariation &variation, const std::vector<OptimiserPanelItem> &rows,
                    const std::vector<OptimiserSystemItem> &systems, Building &building, TDataModuleForm &project,
                    const TProjektOptions *options, QString *failure)
{
    const ProjectContext context{&project, options, nullptr};
    for (const VariationCodeToken &t : ParseVariationCode(variation.Code, &rows, &systems)) {
        // Valid must be checked before Row and Variant serve as vector indexes below.
        if (!t.Valid)
            continue;
        if (t.Structure) {
            const OptimiserPanelItem &row = rows[size_t(t.Row)];
            if (!WriteRoomChanges(building, project, row, row.Variations[size_t(t.Variant)].Structure, options,
                                  failure))
                return false;
            continue;
        }
        const OptimiserSystemItem &row = systems[size_t(t.Row)];
        const TEnergyItem *variant = row.GetVariation(t.Variant);
        if (!variant)
            continue;
        // The settings get a clone, so the row keeps its own variant item.
        const EnergyBuildingSystem settings(CloneEnergyItem(*variant, context), context);
        // Own systems come first in the numbering, so the row index is also the system number. The
        // change stays in memory until the building is saved at the end.
        if (row.OwnerIndex < 0) {
            if (BuildingSystem *own = building.GetSystem(qint16(t.Row), 0))
                own->AssignSystemData(settings);
            continue;
        }
        // A system taken over from a part is changed in the part.
        if (!project.FindItem(ItemCode::Building, row.OwnerRef.GroupID, row.OwnerRef.Name))
            continue;
        // The part is loaded afresh for each token, so a second system of the same part builds on
        // the change saved for the first.
        Building owner(options);
        owner.SetNameAndID(row.OwnerRef.Name, project.CurrentItemID());
        if (!owner.LoadFromRecord(project))
            continue;
        if (BuildingSystem *target = owner.GetSystem(row.OwnerIndex, 0))
            target->AssignSystemData(settings);
        if (!project.FindItem(ItemCode::Building, row.OwnerRef.GroupID, row.OwnerRef.Name) ||
            !owner.SaveToDB(project)) {
            if (failure)
                *failure = row.OwnerRef.Name;
            return false;
        }
    }
    // The parts take the corrections the variant made to their sums; a part
    // that cannot be written stops the variant, which is then dropped whole.
    if (!variation.Corrections.empty()) {
        // Corrections are matched to parts by position, and the shorter list ends the loop. This
        // must follow the system changes, because each part is reloaded from its record and
        // recalculated with them.
        for (qsizetype i = 0; i < building.PartRefs.size() && size_t(i) < variation.Corrections.size(); ++i) {
            const Reference &ref = building.PartRefs[i];
            if (!project.FindItem(ItemCode::Building, ref.GroupID, ref.Name))
                continue;
            Building part(options);
            part.SetNameAndID(ref.Name, project.CurrentItemID());
            if (!part.LoadFromRecord(project))
                continue;
            part.ClearResults();
            part.ApplyVariationCorrection(variation.Corrections[size_t(i)]);
            part.Calculate(context, true, true);
            if (!project.FindItem(ItemCode::Building, ref.GroupID, ref.Name))
                continue;
            if (!part.SaveToDB(project)) {
                if (failure)
                    *failure = ref.Name;
                return false;
            }
        }
    }
    if (options && options->Energetic.EPBDCalculationNorm >= SetupZoneRules && !building.ETZones.isEmpty()) {
        for (qsizetype i = 0; i < building.ThermicZones.size(); ++i) {
            TTermicZone *zone = ThermicZoneAt(building, i);
            if (!zone)
                continue;
            // A negative air change means the variant sets none; 0 is a real value and is written.
            if (variation.ZoneValues.AirChange >= 0)
                zone->Infiltration = variation.ZoneValues.AirChange;
            // Bits are only added: options 4 with regulated 1 become 5.
            zone->Options |= variation.ZoneValues.Regulated;
        }
    }
    // Calculated after the system and zone changes, so the saved results include them.
    building.Calculate(context, true, false);
    if (!project.FindItem(ItemCode::Building, building.GetGroup(), building.GetName()) ||
        !building.SaveToDB(project)) {
        if (failure)
            *failure = building.GetName();
        return false;
    }
    return true;
}

} // namespace

bool ApplyVariationToProject(const TBuildingVariation &variation, const std::vector<OptimiserPanelItem> &rows,
                             const std::vector<OptimiserSystemItem> &systems, Building &building,
                             TDataModuleForm &project, const TProjektOptions *options, QString *failure)
{
    // Checked before any session is opened, so a read-only project leaves the caller's session
    // untouched.
    if (project.IsReadOnly()) {
        if (failure)
            *failure = project.GetFileName(true);
        return false;
    }
    // Inside the caller's session (the building dialog's) the variant still
    // becomes a step of its own; the caller's session goes on after it.
    const bool outer = project.SessionOpen();
    // Read before BeginSession makes the variant's session the current one.
    const QString outerName = project.CurrentSession().Name;
    project.BeginSession(Languages().TextOrKey(QStringLiteral("IDS_OPTIMISERAPPLYSESSION")) + QLatin1Char(' ') +
                         (variation.Name.isEmpty() ? variation.Code : variation.Name));
    bool written = false;
    try {
        written = WriteVariation(variation, rows, systems, building, project, options, failure);
    } catch (const Exception &e) {
        // Turning the exception into a false result lets the code below still abort the session
        // and reopen the caller's.
        if (failure)
            *failure = e.Text();
        written = false;
    }
    if (written)
        project.EndSession();
    else
        project.AbortSession();
    // Reopened after success and failure alike, so the caller finds a session open under the same
    // name.
    if (outer)
        project.BeginSession(outerName);
    return written;
}
