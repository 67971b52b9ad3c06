/*
 * Walks the rooms of a certification unit and turns them into energetic table rows, lists of
 * envelope gaps or a warning report in RTF. The methods start from CollectUnitRooms, which gives
 * room IDs that are then resolved to positions in the building and loaded from the project.
 * CheckStructures goes furthest: it sorts the rows, finds a project structure for each, writes the
 * structure warnings group by group and ends with the rooms' own summaries.
 */
#include "ETZone.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"
#include "model/tables/RowTables.h"
#include "energy/zones/ZoneInfo.h"
#include "model/buildings/Building.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "storage/GroupPathDictionary.h"

#include <algorithm>
#include <memory>

namespace {

// The floor kinds that the 2023 rules no longer take for a floor on the
// ground or an earth-contact wall.
bool UnitStructuresIsOldEarthKind(qint16 type)
{
    return type == 2 || type == 9;
}

constexpr qint16 UnitStructuresFloorOnGround = 26;

// The first structure of the project with the row's name that loads and is
// of the row's kind; null when there is none.
std::unique_ptr<Panel> UnitStructuresFind(const EnergeticTableItem &row, const QList<Reference> &structures,
                                          TDataModuleForm &project, const TGroupPathDictionary &paths,
                                          const TProjektOptions *options)
{
    // A name can occur in several groups, so a structure that fails to load or is of another kind
    // does not end the search; the next reference with that name is tried.
    for (const Reference &ref : structures) {
        // The name is compared first, so the project is searched only for candidates. The calls
        // below work on the project's current item, so FindItem has to succeed before them.
        if (ref.Name != row.Name || !project.FindItem(ItemCode::Panel, ref.GroupID, ref.Name))
            continue;
        auto panel = std::make_unique<Panel>(options);
        panel->SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
        // The group path: each group's name from the root down followed by
        // "/" (the dictionary's own paths join the names without one).
        const QString path = paths.PathOf(ref.GroupID, QLatin1Char('/'));
        // An empty path stays empty instead of turning into a lone "/". With the path "A/B" and
        // the name "W1", the warnings can simply join the two parts to "A/B/W1".
        panel->SetPath(path.isEmpty() ? QString() : path + QLatin1Char('/'), ref.GroupID);
        if (!panel->LoadFromRecord(project))
            continue;
        if (panel->Type.GetType() == row.Type.GetType())
            return panel;
    }
    return nullptr;
}

// The text goes into the RTF as it stands, so callers pass user text through RtfUserText first.
QString UnitStructuresLine(const QString &text)
{
    return QStringLiteral("\\pard\\tx300\\tab ") + text + QStringLiteral("\\par ");
}

} // namespace

// Without zone information for the building the list is empty, and the methods built on it then
// find no rooms instead of failing.
QList<qint32> TETZone::CollectUnitRooms(Building &building, TDataModuleForm *project)
{
    QList<qint32> rooms;
    if (const ZoneInfoClass *info = ZoneInfoOf(building, project))
        CollectRooms(rooms, *info, building.GetID());
    return rooms;
}

// IDs that the building does not hold, or whose room does not load, are skipped silently. Each
// room is destroyed as soon as the body returns, so the body must not keep references or pointers
// to it.
void TETZone::ForEachUnitRoom(Building &building, TDataModuleForm &project, const std::function<void(Room &)> &body)
{
    for (qint32 id : CollectUnitRooms(building, &project)) {
        const int position = building.IndexOfRoom(id);
        if (position < 0)
            continue;
        if (std::unique_ptr<Room> room = building.GetRoom(project, qint16(position)))
            body(*room);
    }
}

void TETZone::FillEnergeticTable(Building &building, TDataModuleForm &project, std::vector<EnergeticTableItem> &table,
                                 bool includeAll, bool orientAll, const TProjektOptions *options)
{
    EnergeticRows rows(table);
    ForEachUnitRoom(building, project,
                    [&](Room &room) { room.AddEnergeticItems(rows, includeAll, false, orientAll, options); });
    // The sort covers the whole table, including rows the caller may have passed in. Being stable,
    // it keeps rows that compare equal in the order in which the rooms added them.
    std::stable_sort(table.begin(), table.end(), EnergeticTableItem::SortsBefore);
}

std::vector<EnvelopeGap> TETZone::EnvelopeGaps(Building &building, TDataModuleForm &project,
                                               const TProjektOptions *options)
{
    std::vector<EnvelopeGap> gaps;
    ForEachUnitRoom(building, project, [&](Room &room) {
        const std::vector<EnvelopeGap> own = room.EnvelopeGaps(options);
        // The gaps are copied out here because the room they come from is gone after this
        // callback.
        gaps.insert(gaps.end(), own.begin(), own.end());
    });
    return gaps;
}

// Returns true when a structure warning was written or when either chain of room summaries ends
// with true, so the caller can tell whether there is something to show.
bool TETZone::CheckStructures(Building &building, TDataModuleForm &project, TPrintfStringStream &rtf,
                              const TProjektOptions *options, const TProgramOptions *programOptions)
{
    // The rooms stay loaded for their own warnings at the end.
    std::vector<std::unique_ptr<Room>> rooms;
    std::vector<EnergeticTableItem> table;
    EnergeticRows rows(table);
    // The same walk as in ForEachUnitRoom, written out because that method would free each room
    // before its summary is due.
    for (qint32 id : CollectUnitRooms(building, &project)) {
        const int position = building.IndexOfRoom(id);
        if (position < 0)
            continue;
        std::unique_ptr<Room> room = building.GetRoom(project, qint16(position));
        if (!room)
            continue;
        room->AddEnergeticItems(rows, false, false, false, options);
        rooms.push_back(std::move(room));
    }
    // The order must be final before the structures are looked up, since found and table are
    // matched by index from then on.
    std::stable_sort(table.begin(), table.end(), EnergeticTableItem::SortsBefore);
    const bool linear = std::any_of(table.begin(), table.end(),
                                    [](const EnergeticTableItem &row) { return row.Type.IsLinearBridge(); });

    QList<Reference> structures;
    project.ListItems(ItemCode::Panel, structures);
    const TGroupPathDictionary paths(&project, ItemCode::PanelGroup);
    // Holds exactly one entry per table row. A row without a matching structure keeps its place as
    // null; leaving it out would shift the later entries and compare structures with the wrong
    // rows.
    std::vector<std::unique_ptr<Panel>> found;
    found.reserve(table.size());
    for (const EnergeticTableItem &row : table)
        found.push_back(UnitStructuresFind(row, structures, project, paths, options));

    bool any = false;
    // Writes one group of warnings. The heading comes with the first hit, so a group without hits
    // leaves no trace. With found holding null, P1 and P2, and only P2 meeting the condition, the
    // output is the heading and one line. The index is handed on so that a condition or line can
    // reach table[k] as well as the structure.
    auto group = [&](const QString &heading, const std::function<bool(size_t, const Panel &)> &condition,
                     const std::function<QString(size_t, const Panel &)> &line) {
        bool headed = false;
        for (size_t k = 0; k < found.size(); ++k) {
            const Panel *panel = found[k].get();
            if (!panel || !condition(k, *panel))
                continue;
            if (!headed)
                rtf.WriteRtfTextAlways(Tr(heading));
            headed = true;
            rtf.WriteRtfTextAlways(UnitStructuresLine(line(k, *panel)));
        }
        any = any || headed;
    };
    const auto pathAndName = [](size_t, const Panel &panel) { return RtfUserText(panel.GetPath() + panel.GetName()); };

    group(linear ? QStringLiteral("IDS_PANELNEEDDUCORRECTIONWARNING2") : QStringLiteral("IDS_PANELNEEDDUCORRECTIONWARNING"),
          [](size_t, const Panel &panel) { return !panel.HasUCorrection(); }, pathAndName);
    group(QStringLiteral("IDS_DONTUSEFLOORWARNING"),
          [](size_t, const Panel &panel) { return UnitStructuresIsOldEarthKind(panel.Type.GetType()); }, pathAndName);
    group(QStringLiteral("IDS_ISOFLOORNOTCOMPLETWARNING"),
          [](size_t, const Panel &panel) {
              // Both values must be above zero for the floor to count as complete: a FloorISOdt of
              // 0.1 with an EarthLambda of 0 is still listed.
              return panel.Type.GetType() == UnitStructuresFloorOnGround &&
                     !(panel.FloorISOdt > 0 && panel.EarthLambda > 0);
          },
          pathAndName);
    group(QStringLiteral("IDS_PANELUDIFFERSWARNING"),
          [&](size_t k, const Panel &panel) { return table[k].DiffersFrom(panel); },
          [&](size_t k, const Panel &panel) {
              // The language text is a pattern: filled through the checked
              // formatter, with the name escaped for the document.
              return DisplayFormat(Tr(QStringLiteral("IDS_PANELUDIFFERSITEMWARNING")),
                                {RtfUserText(panel.GetPath() + panel.GetName()), double(panel.k), double(table[k].U)});
          });

    // Each call receives the result of the room before it, and the last room's result is what
    // counts in the return value. The second pass starts again from false, so the two kinds of
    // summary do not influence each other.
    bool rooms0 = false;
    for (const std::unique_ptr<Room> &room : rooms)
        rooms0 = room->WriteSummaryRTF(rtf, 0, rooms0, programOptions);
    bool rooms1 = false;
    for (const std::unique_ptr<Room> &room : rooms)
        rooms1 = room->WriteSummaryRTF(rtf, 1, rooms1, programOptions);
    return any || rooms0 || rooms1;
}
