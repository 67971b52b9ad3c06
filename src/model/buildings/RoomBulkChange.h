#pragma once

#include "core/DBItem.h"
#include "storage/ProjectContext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Room;

// What a bulk change over rooms did.
struct RoomBulkResult {
    int Changed = 0;
    // "name: reason" of every room whose calculation failed after the
    // change: it keeps its stored record.
    QStringList Failed;
    // Buildings whose recalculation failed (the checker lists them).
    int BuildingFailures = 0;
};

// The change of one loaded room; false when it changed nothing.
using RoomChange = std::function<bool(Room &room)>;

// One bulk change, in one change session of that name (one undo step): each
// listed room is loaded, changed, calculated, its building collected, and
// stored; then the collected buildings are recalculated and stored. Rooms no
// longer in the project are skipped.
RoomBulkResult ChangeRooms(const ProjectContext &context, const QList<Reference> &rooms, const QString &sessionName,
                           const RoomChange &change);
