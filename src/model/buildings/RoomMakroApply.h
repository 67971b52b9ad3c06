#pragma once

#include "RoomBulkChange.h"

class TRoomMakro;

// Applies a template to each listed room of the project as one bulk change
// of that session name (one undo step): each room takes the template for its
// own floor area and is calculated; a room that calculated is stored and its
// building collected, one that did not keeps its stored record. The
// collected buildings are recalculated at the end.
RoomBulkResult ApplyRoomMakro(TRoomMakro &makro, const QList<Reference> &rooms, const ProjectContext &context,
                              const QString &sessionName);

// The project's room template of that name (any group) applied to a room:
// what an imported gbXML space takes from its space type. False when the
// project holds no such template or it does not load.
bool ApplyProjectRoomMakro(Room &room, const QString &templateName, const ProjectContext &context);
