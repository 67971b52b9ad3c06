/*
 * Routes a room's copy and paste through functions kept in a program-wide slot, falling back to
 * DBItem for a function that is not set, and opens the room's dialog for editing.
 */
#include "Room.h"

#include "core/ItemKinds.h"
#include "core/ProgramState.h"

RoomClipboardServices &RoomClipboardHooks()
{
    return Program().Slot<RoomClipboardServices>();
}

bool Room::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    const RoomClipboardServices &hooks = RoomClipboardHooks();
    return hooks.Copy ? hooks.Copy(*this, clip, owner) : DBItem::CopyToClipboard(clip, owner);
}

bool Room::PasteFromClipboard(TClipboardStream &clip)
{
    const RoomClipboardServices &hooks = RoomClipboardHooks();
    return hooks.Paste ? hooks.Paste(*this, clip) : DBItem::PasteFromClipboard(clip);
}

bool Room::Modify(QObject *owner)
{
    return RunItemDialog(ItemCode::Room, *this, owner);
}
