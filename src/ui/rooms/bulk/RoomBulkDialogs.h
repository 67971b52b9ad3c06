#pragma once

#include "RoomBulkChangeForm.h"

#include <QList>

#include <functional>

class QWidget;

// The bulk-change dialogs over rooms by the main-window action that opens
// each; the shell registers them as its tool dialogs and holds the change
// session around each run.
struct RoomBulkDialog {
    const char *Action;
    std::function<TRoomBulkChangeForm::Outcome(QWidget *owner)> Run;
};
const QList<RoomBulkDialog> &RoomBulkDialogs();
