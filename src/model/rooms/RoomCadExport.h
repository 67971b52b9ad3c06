#pragma once

#include <QStringList>

class XmlDocument;
struct ProjectContext;

// The rooms' results for the CAD program the rooms came from: a new UTF-8
// document with the root "ARCHXPProjectVisualisation", one "Room" element per
// room of the project in the order of its item list, and, when there was a
// room, the seven characteristic definitions that tell the CAD program how
// to colour each value. The stored results are written; nothing is
// recalculated and the project is not changed.
struct RoomCadExport {
    int Rooms = 0;
    // The names of the rooms whose records could not be read: left out.
    QStringList Unreadable;
};
RoomCadExport WriteRoomResultsForCad(const ProjectContext &context, XmlDocument &document);
