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
    // takes it over only on OK, so Cancel leaves the room as it came. An OK
    // that changed no input leaves it as it came too: what the opening's
    // calculation gave beyond its stored results is no change of the user's
    // and no undo step.
    Room copy(*room);
    bool ok = false;
    bool changed = false;
    {
        TRoomModifyForm form(copy, CurrentProjectContext(), qobject_cast<QWidget *>(owner));
        ok = form.RunPlaced() == QDialog::Accepted;
        changed = ok && form.RoomChanged();
    }
    GlobalMessages().InvalidateType(FactoryType::Room);
    if (changed)
        *room = copy;
    return ok;
}

void RegisterRoomDialogs()
{
    RegisterItemDialog(ItemCode::Room, ModifyRoomItem);
    RegisterRoomBoundariesSection();
}
