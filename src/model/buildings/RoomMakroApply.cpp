/*
 * Applies room templates, either one already loaded to many rooms through ChangeRooms, or one
 * looked up by name to a single room, which is left for the caller to store.
 */
#include "RoomMakroApply.h"

#include "core/ItemKinds.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomMakro.h"
#include "storage/DataModuleForm.h"

RoomBulkResult ApplyRoomMakro(TRoomMakro &makro, const QList<Reference> &rooms, const ProjectContext &context,
                              const QString &sessionName)
{
    return ChangeRooms(context, rooms, sessionName, [&makro](Room &room) {
        room.TakeMakro(makro);
        // Reports a change every time, so each room that loads is calculated.
        return true;
    });
}

bool ApplyProjectRoomMakro(Room &room, const QString &templateName, const ProjectContext &context)
{
    TDataModuleForm *project = context.Project;
    if (!project || templateName.isEmpty())
        return false;
    QList<Reference> makros;
    project->ListItems(ItemCode::RoomMakro, makros);
    for (const Reference &ref : makros) {
        // The lookup precedes LoadFromRecord, which is given no reference of its own.
        if (ref.Name != templateName || !project->FindItem(ItemCode::RoomMakro, ref.GroupID, ref.Name))
            continue;
        TRoomMakro makro;
        makro.SetNameAndID(ref.Name, ref.ID);
        makro.Reset();
        // A failed load ends the search; a later template of the same name is not tried.
        if (!makro.LoadFromRecord(*project))
            return false;
        return room.ApplyMakro(makro, context.ProjektOptions);
    }
    return false;
}
