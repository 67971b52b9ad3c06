#pragma once

#include <QStringList>

struct ProjectContext;

// What a pass over all rooms did.
struct RoomRecalculation {
    int Calculated = 0;
    // "name: message" of every room whose calculation failed; each keeps its
    // stored results and stands in the checker's list.
    QStringList Failed;
};

// Loads, calculates and stores every room of the project in the context. A
// room that fails does not end the pass.
RoomRecalculation RecalculateAllRooms(const ProjectContext &context);
