#pragma once

#include "ui/rooms/bulk/RoomBulkDialogs.h"

// The bulk changes by rules and the radiator adaptation, by the main-window
// action that opens each; the shell holds the change session around each
// run, so that one undo takes back all a run stored.
const QList<RoomBulkDialog> &RuleBulkDialogs();
