/*
 * Gives each room item of a building its usage-condition zone, fills the item's result rows and
 * reports zone and glazing problems. Zone assignment first refreshes the zone links, then lets the
 * items choose through a small adapter over ZoneTypes. The calculations walk the loaded rooms and
 * hand each room its item: as built first, then renovated, then the reference building, which
 * needs the glazing summed over the first walk. The zone information is created on first use and
 * shared by the steps that need it.
 */
#include "Building.h"

#include "BuildingsTable.h"
#include "core/CalculationPump.h"
#include "core/DebugFlags.h"
#include "core/Stream.h"
#include "model/tables/EnvelopeRows.h"
#include "model/rooms/BoundarySun.h"
#include "model/rooms/BoundaryTables.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <algorithm>

namespace {

// The building's usage-condition zones as its room items ask them.
class BuildingZoneItemSource : public EPBD2023ZoneSource {
public:
    BuildingZoneItemSource(Building &building, TDataModuleForm *project) : m_building(building), m_project(project) {}

    void EnsureZoneInformation() override
    {
        // Keeps the pointer after the first success. While no zone information can be created it
        // stays null and the next call tries again.
        if (!m_info)
            m_info = m_building.EnsureZoneInfo(m_project);
    }
    int ZoneCount() const override { return int(m_building.ZoneTypes.size()); }
    bool ZoneContainsRoom(int zone, qint32 roomId) const override
    {
        // Without zone information no zone contains the room. The index is not checked here, so it
        // must lie in 0 to ZoneCount() - 1.
        return m_info && m_building.ZoneTypes[zone].ServesRoom(roomId, *m_info);
    }
    float ZoneHeatingTemp(int zone) const override { return m_building.ZoneTypes[zone].HeatingTemp(); }
    float ZoneCoolingTemp(int zone) const override { return m_building.ZoneTypes[zone].CoolingTemp(); }

private:
    Building &m_building;
    TDataModuleForm *m_project;
    const BuildingZoneInfo *m_info = nullptr;
};

// Every room of the building that loads and has an item, own rooms first.
template <class Body>
void ForEachItemRoom(Building &building, TDataModuleForm &project, const Body &body)
{
    building.ForEachLoadedRoom(project, [&](Room &room) {
        // A long certification calculation keeps the window alive room by
        // room; its caller decides what a cancel stops.
        PumpEvents();
        // Looked up after the events have run, so no item pointer is held across them. A room
        // without an item is skipped. The body must not add or remove room items while it uses the
        // reference.
        if (EPBD2023RoomItem *item = building.FindEPBD2023RoomItem(room.GetID()))
            body(room, *item);
    });
}

} // namespace

void Building::EnsureDefaultZones()
{
    EnsureDefaultZones(CurrentProjectContext().ProjektOptions);
}

void Building::EnsureDefaultZones(const TProjektOptions *options)
{
    // Each list is filled only while it is empty, so repeated calls add no second set. A list
    // whose hook is not installed stays empty.
    const BuildingZoneServices &hooks = BuildingZoneHooks();
    // Types 0, 1 and 2 are tried in order and a null record is left out. If type 1 gave null, type
    // 2 would stand at index 1, so an index equals its type only when all three were created.
    if (ThermicZones.isEmpty() && hooks.CreateThermicZone)
        for (qint16 type = 0; type <= 2; ++type)
            if (std::unique_ptr<BuildingZoneRecord> zone = hooks.CreateThermicZone(type))
                ThermicZones.append(std::move(zone));
    if (ZoneTypes.isEmpty() && hooks.CreateDefaultZoneType)
        if (std::unique_ptr<BuildingZoneRecord> zone = hooks.CreateDefaultZoneType())
            ZoneTypes.append(std::move(zone));
    if (ETZones.isEmpty() && hooks.CreateETZone)
        if (std::unique_ptr<BuildingZoneRecord> unit = hooks.CreateETZone())
            ETZones.append(std::move(unit));
    // Under the 2023 rules the cover photo is an album entry: the older
    // single picture moves there.
    if (!PictureFileName.isEmpty() && options && options->IsNewEPBDNorm()) {
        // Matching by file name prevents a second entry for the same picture. An entry already
        // there keeps its category.
        const bool inAlbum = std::any_of(PhotoAlbum.cbegin(), PhotoAlbum.cend(), [&](const TPhotoAlbumItem &photo) {
            return photo.FileName == PictureFileName;
        });
        if (!inAlbum) {
            TPhotoAlbumItem cover;
            cover.FileName = PictureFileName;
            cover.Category = TPhotoAlbumItem::CoverPhoto;
            PhotoAlbum.append(cover);
        }
        // Cleared in both cases, which also makes the next call pass over this block.
        PictureFileName.clear();
    }
}

const BuildingZoneInfo *Building::EnsureZoneInfo(TDataModuleForm *project, const BuildingTree *buildings)
{
    // The arguments count only for the call that creates the information; later calls return the
    // existing object whatever project or buildings they pass. The result is null when no creator
    // is installed or it returns null.
    if (!ZoneInfo)
        if (const auto &create = BuildingZoneHooks().CreateZoneInfo)
            ZoneInfo = create(*this, project, buildings);
    return ZoneInfo.get();
}

void Building::UpdateZoneLinks(TDataModuleForm *project)
{
    const BuildingZoneInfo *info = EnsureZoneInfo(project);
    if (!info)
        return;
    for (BuildingZoneList *list : {&ThermicZones, &ZoneTypes, &ETZones})
        for (const auto &record : *list)
            record->UpdateZoneItems(*info);
}

EPBD2023RoomItem *Building::FindEPBD2023RoomItem(qint32 roomID)
{
    // The first item with the ID wins. The pointer leads into the building's own list and holds
    // only until that list changes.
    for (EPBD2023RoomItem &item : EPBD2023RoomItems)
        if (item.RoomID == roomID)
            return &item;
    return nullptr;
}

const EPBD2023RoomItem *Building::FindEPBD2023RoomItem(qint32 roomID) const
{
    return const_cast<Building *>(this)->FindEPBD2023RoomItem(roomID);
}

qint16 Building::GetRoomItemZone(qint32 roomID) const
{
    const EPBD2023RoomItem *item = FindEPBD2023RoomItem(roomID);
    // A room without an item gives -1, and CheckZones likewise takes a negative index in an item
    // as no zone.
    return item ? item->ZoneIndex : qint16(-1);
}

void Building::UpdateEPBD2023RoomItems(TDataModuleForm *project)
{
    // The zones' links must know their zones before they are asked for rooms.
    UpdateZoneLinks(project);
    // One source serves all items, so they share the zone information it fetched.
    BuildingZoneItemSource source(*this, project);
    for (EPBD2023RoomItem &item : EPBD2023RoomItems)
        item.AssignZone(source);
}

bool Building::CalcEPBD2023RoomItems(TDataModuleForm &project, const TProjektOptions *options)
{
    // The renovated variants take the target values of the proposals.
    const std::vector<PanelRenovationItem> rows = WorkOutRenovationRows(project, options);
    const RenovationRowList renovation(rows);
    // One irradiation object serves all the walks below. Without the hook it stays null, and the
    // rooms are passed a null pointer.
    std::unique_ptr<BoundaryMonthlyIrradiation> irradiation;
    if (const auto &make = RoomCalculationHooks().MonthlyIrradiation)
        irradiation = make(options);
    bool computed = true;
    // The rooms as built, now with their monthly solar gains, and the glazing
    // of the envelope that the reference building limits.
    GlassRate.Clear();
    ForEachItemRoom(*this, project, [&](Room &room, EPBD2023RoomItem &item) {
        item.Results[0].Clear();
        // Reset together with the as-built row, so a repeated calculation starts from zero.
        item.HeatCapacity = 0;
        EPBD2023GlassRate glass;
        // The call stands left of the &&, so a room is calculated even after an earlier one
        // failed; one failure still makes the final result false.
        computed = room.CalcEPBD2023Items(item, &glass, nullptr, 0, irradiation.get()) && computed;
        AddGlassRate(GlassRate, glass);
    });
    // Must come after the walk that sums all rooms and before the reference rows, which read the
    // rates.
    GlassRate.ApplyLimits();
    ForEachItemRoom(*this, project, [&](Room &room, EPBD2023RoomItem &item) {
        item.Results[1].Clear();
        item.Results[2].Clear();
        for (int level = 0; level <= 1; ++level)
            computed = room.CalcEPBD2023Items(item, nullptr, &renovation, level, irradiation.get()) && computed;
    });
    // Also called first, so the reference rows are filled even when computed is already false.
    return CalcEPBD2023ReferenceRows(project, &GlassRate, options, irradiation.get()) && computed;
}

bool Building::CalcEPBD2023ReferenceRows(TDataModuleForm &project, const EPBD2023GlassRate *glassRate,
                                         const TProjektOptions *options, BoundaryMonthlyIrradiation *irradiation)
{
    std::unique_ptr<BoundaryMonthlyIrradiation> own;
    // A caller without irradiation data gets an object made here, which lives until the method
    // returns.
    if (!irradiation) {
        if (const auto &make = RoomCalculationHooks().MonthlyIrradiation)
            own = make(options);
        irradiation = own.get();
    }
    // Clears the reference row of every item before the walk, so an item whose room is not visited
    // keeps no old values.
    for (EPBD2023RoomItem &item : EPBD2023RoomItems)
        item.Results[3].Clear();
    bool computed = true;
    ForEachItemRoom(*this, project, [&](Room &room, EPBD2023RoomItem &item) {
        computed = room.CalcEPBD2023ReferenceItems(item, glassRate, RefBuilding2023.WallType, RefBuilding2023.CeilType,
                                                   irradiation) &&
                   computed;
    });
    return computed;
}

bool Building::CalcEPBD2023RoomItemsForOptimiser(TDataModuleForm &project,
                                                 const std::vector<OptimiserPanelItem> &optimiser,
                                                 const std::vector<std::pair<int, int>> &choices,
                                                 const TProjektOptions *options)
{
    std::unique_ptr<BoundaryMonthlyIrradiation> irradiation;
    if (const auto &make = RoomCalculationHooks().MonthlyIrradiation)
        irradiation = make(options);
    bool computed = true;
    ForEachItemRoom(*this, project, [&](Room &room, EPBD2023RoomItem &item) {
        // This is the same row that holds the as-built results, so those are gone after an
        // optimiser run until CalcEPBD2023RoomItems is called again.
        item.Results[0].Clear();
        item.ExternalArea = 0;
        computed = room.CalcZoneItems(item, optimiser, choices, irradiation.get()) && computed;
    });
    return computed;
}

std::vector<PanelRenovationItem> Building::GetRenovationRows() const
{
    std::vector<PanelRenovationItem> rows;
    rows.reserve(size_t(RenovationItems.size()));
    for (const BuildingStoredChunk &chunk : RenovationItems) {
        // Each chunk gets its own stream, so a row is read from the start of its data and the rows
        // keep the order of the stored items.
        MyMemoryStream stream(chunk.Data);
        PanelRenovationItem row;
        row.ReadFromStream(stream);
        rows.push_back(row);
    }
    return rows;
}

QStringList Building::CheckZones(const BuildingsTable &table, const EPBD2023GlassRate *glazing) const
{
    QStringList problems;
    for (const EPBD2023RoomItem &item : EPBD2023RoomItems) {
        if (item.ZoneIndex >= 0)
            continue;
        QString where = table.GetName(item.BuildingRef);
        if (where.isEmpty())
            where = GetName();
        // Both texts go into one arg call, so a "%2" inside a building name is not taken for a
        // placeholder.
        problems << QStringLiteral("%1 / %2: no usage-condition zone").arg(where, item.ReferenceName);
    }
    if (glazing) {
        for (size_t s = 0; s < glazing->Cells.size(); ++s)
            for (size_t c = 0; c < glazing->Cells[s].size(); ++c) {
                const EPBD2023GlassRate::Cell &cell = glazing->Cells[s][c];
                const float limit = EPBD2023GlassRate::Limit(c);
                // The test on Total keeps empty cells out of the division. The limit itself is
                // still allowed: with a limit of 0.5, 5 of 10 m² passes and 6 of 10 m² is
                // reported. The tilt is printed as index times 15, so c = 2 shows as 30.
                if (cell.Total > 0 && cell.Glazed / cell.Total > limit)
                    problems << QStringLiteral("sector %1, tilt %2: glazing %3 of %4 m² over %5")
                                    .arg(s)
                                    .arg(c * 15)
                                    .arg(double(cell.Glazed), 0, 'f', 2)
                                    .arg(double(cell.Total), 0, 'f', 2)
                                    .arg(double(limit), 0, 'f', 1);
            }
    }
    // The heading is logged only when there are lines to follow it.
    if (!problems.isEmpty()) {
        WriteDebugLog(QStringLiteral("*** UseBuWarning ***"), QStringLiteral("Warning"));
        for (const QString &line : problems)
            WriteDebugLog(line, QStringLiteral("Warning"));
    }
    return problems;
}
