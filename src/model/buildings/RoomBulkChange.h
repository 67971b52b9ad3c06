#pragma once

#include "core/DBItem.h"
#include "storage/ProjectContext.h"
#include "model/rooms/RoomBulkChangeRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Boundary;
class Room;

// What a bulk change over rooms did.
struct RoomBulkResult {
    int Changed = 0;
    // The names of the rooms stored with the change, in the order handled.
    QStringList ChangedRooms;
    // "name: reason" of every room whose calculation failed after the
    // change: it keeps its stored record.
    QStringList Failed;
    // The rooms the change left as they were: gone from the project, not
    // readable, or nothing to change.
    QStringList Unchanged;
    // The message of the error that stopped the run, and the rooms it did
    // not reach (the room it stopped on first). The rooms stored before it
    // stay stored in the session; their buildings are still recalculated.
    QString StoppedBy;
    QStringList NotReached;
    // Buildings whose recalculation failed (the checker lists them).
    int BuildingFailures = 0;

    bool Complete() const { return Failed.isEmpty() && StoppedBy.isEmpty(); }
};

// The change of one loaded room; false when it changed nothing.
using RoomChange = std::function<bool(Room &room)>;

// One bulk change, in one change session of that name (one undo step): each
// listed room is loaded, changed, calculated, its building collected, and
// stored; then the collected buildings are recalculated and stored. Rooms no
// longer in the project are skipped. When the caller holds a session open
// already (a dialog whose every apply is one undo step), the change joins it.
// An error raised while a room is handled stops the run; the result says
// which rooms were stored and which not.
RoomBulkResult ChangeRooms(const ProjectContext &context, const QList<Reference> &rooms, const QString &sessionName,
                           const RoomChange &change);
// The same with the list the buildings are collected in: a change may add
// the building a room leaves, so that it is recalculated as well.
RoomBulkResult ChangeRooms(const ProjectContext &context, const QList<Reference> &rooms, const QString &sessionName,
                           const RoomChange &change, QList<Reference> &buildings);

// The boundaries of the listed rooms that match the search (its type; with
// flags bit 0 also its name, bit 1 its U value), in room order and, inside a
// room, in list order. Nothing is changed or stored.
QList<ReferenceAndIndex> FindBoundaryMatches(const ProjectContext &context, const QList<Reference> &rooms,
                                             const Boundary &search, int flags);

// The change of one loaded room at the boundary positions matched in it, in
// the order found.
using MatchedRoomChange = std::function<bool(Room &room, const QList<int> &indices)>;

// One bulk change over the rooms of the matches, as ChangeRooms does it:
// matches of type code 0 (left out by the user) are skipped, and a room none
// of whose matches is included is neither changed nor stored.
RoomBulkResult ChangeMatchedRooms(const ProjectContext &context, const QList<ReferenceAndIndex> &matches,
                                  const QString &sessionName, const MatchedRoomChange &change);
