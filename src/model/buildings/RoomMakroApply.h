#pragma once

#include "core/DBItem.h"
#include "storage/ProjectContext.h"

#include <QList>
#include <QString>

class TRoomMakro;

// What applying a template to chosen rooms did.
struct RoomMakroApplyResult {
    int Changed = 0;      // rooms applied, calculated and stored
    int NotCalculated = 0; // rooms whose calculation failed: kept as stored
    int Missing = 0;      // references the project does not hold
};

// Applies a template to each listed room of the project inside one change
// session of that name, so that one undo takes the whole change back: the
// room is loaded, takes the template and is calculated; a room that
// calculated is stored and its building collected, one that did not keeps
// its stored record (the checker lists it). The collected buildings are
// recalculated and stored at the end, in the same session.
RoomMakroApplyResult ApplyRoomMakro(TRoomMakro &makro, const QList<Reference> &rooms, const ProjectContext &context,
                                    const QString &sessionName);
