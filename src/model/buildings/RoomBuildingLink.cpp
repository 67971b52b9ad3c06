// The room's link to its building, the project-wide pass over the rooms after
// a conversion, and the step every bulk change of rooms takes.

#include "Building.h"
#include "BuildingsTable.h"
#include "RoomBulkChange.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/DataModuleForm.h"

#include <QHash>

#include <optional>

void Room::SetBuilding(const BuildingsTableItem &row)
{
    BuildingRefID = row.id;
    // A row without a loaded building still sets the link; the room then keeps the building data
    // it had.
    if (row.building)
        TakeBuildingData(*this, *row.building);
}

void Room::UpdateBuildingName(const BuildingsTable &table)
{
    if (BuildingRefID == NoID)
        return;
    // When no row has the identifier, the room keeps the name it carries.
    for (const BuildingsTableItem &row : table.items)
        if (row.id == BuildingRefID) {
            BuildingName = row.name;
            return;
        }
}

void Room::AddReferenceOnce(TDataModuleForm &project, QList<Reference> &buildings) const
{
    if (BuildingRefID == NoID)
        return;
    // The collected list is searched first, so a building shared by many rooms is added once and
    // the project is listed only for a new one. A building no longer in the project adds nothing.
    for (const Reference &known : buildings)
        if (known.ID == BuildingRefID)
            return;
    QList<Reference> all;
    project.ListItems(ItemCode::Building, all);
    for (const Reference &r : all)
        if (r.ID == BuildingRefID) {
            buildings.append(r);
            return;
        }
}

namespace {

bool StoreListedRoom(TDataModuleForm &project, const Reference &ref, Room &room)
{
    // The lookup uses the group and name the room was listed under, and its failure ends the
    // expression: a room that is gone is not saved again.
    return project.FindItem(ItemCode::Room, ref.GroupID, ref.Name) && room.SaveToDB(project);
}

QString RoomFailureLine(const Room &room)
{
    return room.GetName() + QStringLiteral(": ") + room.CalcFailure;
}

} // namespace

// Runs in two ways: with recalculate each room is calculated and stored with its new results;
// without it, the room only takes over the data of its building's row and is stored uncalculated.
// A room whose building is not among the rows is stored all the same.
RoomUpdateResult BuildingsTable::UpdateAllRooms(bool recalculate)
{
    RoomUpdateResult result;
    TDataModuleForm *project = m_context.Project;
    if (!project)
        return result;
    QList<Reference> rooms;
    project->ListItems(ItemCode::Room, rooms);
    for (const Reference &ref : rooms) {
        Room room(m_context.ProjektOptions);
        if (!LoadProjectRoom(*project, ref, room))
            continue;
        if (recalculate) {
            if (!room.Calculate(m_context.ProjektOptions)) {
                result.Failed << RoomFailureLine(room);
                // Skips the store, so the record keeps its former inputs and results.
                continue;
            }
        } else {
            for (const BuildingsTableItem &row : items)
                if (row.id == room.BuildingRefID) {
                    room.SetBuilding(row);
                    break;
                }
        }
        if (StoreListedRoom(*project, ref, room))
            ++result.Stored;
    }
    return result;
}

RoomBulkResult ChangeRooms(const ProjectContext &context, const QList<Reference> &rooms, const QString &sessionName,
                           const RoomChange &change)
{
    QList<Reference> buildings;
    return ChangeRooms(context, rooms, sessionName, change, buildings);
}

RoomBulkResult ChangeRooms(const ProjectContext &context, const QList<Reference> &rooms, const QString &sessionName,
                           const RoomChange &change, QList<Reference> &buildings)
{
    RoomBulkResult result;
    TDataModuleForm *project = context.Project;
    if (!project || !change)
        return result;
    // Holds a session only when the caller has none open. It lives until the function returns, so
    // the recalculation of the buildings at the end falls into the same session as the rooms.
    std::optional<SessionScope> session;
    if (!project->SessionOpen())
        session.emplace(*project, sessionName);
    // Declared outside the try block because the handler needs the position at which the run
    // stopped.
    qsizetype next = 0;
    try {
        for (; next < rooms.size(); ++next) {
            const Reference &ref = rooms[next];
            Room room(context.ProjektOptions);
            // The change runs only on a room that loaded; when it returns false, neither
            // calculation nor store follows.
            if (!LoadProjectRoom(*project, ref, room) || !change(room)) {
                result.Unchanged << ref.Name;
                continue;
            }
            // A room whose calculation fails is not stored with the change:
            // its record keeps inputs and results that belong together.
            if (!room.Calculate(context.ProjektOptions)) {
                result.Failed << RoomFailureLine(room);
                continue;
            }
            // Collected after the change, so this is the building the room links to now. A
            // building it left is in the list only if the change added it.
            room.AddReferenceOnce(*project, buildings);
            if (StoreListedRoom(*project, ref, room)) {
                ++result.Changed;
                result.ChangedRooms << ref.Name;
            } else {
                result.Unchanged << ref.Name;
            }
        }
    } catch (const Exception &e) {
        result.StoppedBy = e.Text();
        // Starts at the room that raised the error: with five rooms and an error at index 2, the
        // rooms at 2, 3 and 4 are listed.
        for (; next < rooms.size(); ++next)
            result.NotReached << rooms[next].Name;
    }
    if (!buildings.isEmpty())
        result.BuildingFailures = RecalculateBuildings(context, buildings);
    return result;
}

QList<ReferenceAndIndex> FindBoundaryMatches(const ProjectContext &context, const QList<Reference> &rooms,
                                             const Boundary &search, int flags)
{
    QList<ReferenceAndIndex> found;
    if (!context.Project)
        return found;
    for (const Reference &ref : rooms) {
        Room room(context.ProjektOptions);
        if (LoadProjectRoom(*context.Project, ref, room))
            room.FindMatchingBoundaries(search, flags, found);
    }
    return found;
}

RoomBulkResult ChangeMatchedRooms(const ProjectContext &context, const QList<ReferenceAndIndex> &matches,
                                  const QString &sessionName, const MatchedRoomChange &change)
{
    QList<Reference> rooms;
    QHash<qint32, QList<int>> indices;
    for (const ReferenceAndIndex &match : matches) {
        if (match.Ref.TypeCode == 0)
            continue;
        // Must come before the append below, since operator[] creates the entry and the room would
        // then never be listed. Matches (room 7, index 0), (room 8, index 2), (room 7, index 3)
        // give the rooms 7, 8 and for room 7 the indices 0, 3.
        if (!indices.contains(match.Ref.ID))
            rooms.append(match.Ref);
        indices[match.Ref.ID].append(match.Index);
    }
    // An empty change function makes the lambda return false, so the rooms end up as unchanged.
    return ChangeRooms(context, rooms, sessionName,
                       [&](Room &room) { return change && change(room, indices.value(room.GetID())); });
}
