#pragma once

#include "RoomBulkChangeForm.h"

class Panel;
class QWidget;

// After OK on a structure of the open project: when boundaries of its rooms
// still carry other values than the structure now has, says how many in
// which rooms and offers "Szerkezetek cseréje..." opened on the structure,
// in a change session of its own (one undo step). Nothing is changed unless
// the user says Yes and then confirms the tool. The outcome is the tool's;
// not Ok when nothing was stale or the user declined.
TRoomBulkChangeForm::Outcome OfferStructureReplacement(QWidget *owner, const Panel &panel);
