#include "RoomModifyForm.h"
#include "RoomBoundariesPage.h"

#include "app/checker/GlobalMessages.h"
#include "core/ItemKinds.h"
#include "model/rooms/Room.h"

#include <QWidget>

bool ModifyRoomItem(DBItem &item, QObject *owner)
{
    auto *room = dynamic_cast<Room *>(&item);
    if (!room)
        return false;
    // The dialog recalculates a working copy as the user types; the room
    // takes it over only on OK, so Cancel leaves the room as it came.
    Room copy(*room);
    bool ok = false;
    {
        TRoomModifyForm form(copy, CurrentProjectContext(), qobject_cast<QWidget *>(owner));
        ok = form.RunPlaced() == QDialog::Accepted;
    }
    GlobalMessages().InvalidateType(FactoryType::Room);
    if (ok)
        *room = copy;
    return ok;
}

void RegisterRoomDialogs()
{
    RegisterItemDialog(ItemCode::Room, ModifyRoomItem);
    RegisterRoomBoundariesSection();
}
