#include "RoomMakroApply.h"

#include "Building.h"

#include "core/ItemKinds.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomMakro.h"
#include "storage/DataModuleForm.h"

RoomMakroApplyResult ApplyRoomMakro(TRoomMakro &makro, const QList<Reference> &rooms, const ProjectContext &context,
                                    const QString &sessionName)
{
    RoomMakroApplyResult result;
    TDataModuleForm *project = context.Project;
    if (!project)
        return result;
    SessionScope session(*project, sessionName);
    QList<Reference> buildings;
    project->ListItems(ItemCode::Building, buildings);
    QList<Reference> collected;
    const auto collect = [&](qint32 buildingID) {
        if (buildingID == NoID)
            return;
        for (const Reference &r : collected)
            if (r.ID == buildingID)
                return;
        for (const Reference &r : buildings)
            if (r.ID == buildingID) {
                collected.append(r);
                return;
            }
    };
    for (const Reference &ref : rooms) {
        if (!project->FindItem(ItemCode::Room, ref.GroupID, ref.Name)) {
            ++result.Missing;
            continue;
        }
        Room room(context.ProjektOptions);
        room.SetNameAndID(project->CurrentItemName(), project->CurrentItemID());
        if (!room.LoadFromRecord(*project)) {
            ++result.NotCalculated;
            continue;
        }
        room.SetPath(project->GetGroupPath(ItemCode::RoomGroup, ref.GroupID, QStringLiteral("\\"), false), ref.GroupID);
        if (!room.ApplyMakro(makro, context.ProjektOptions)) {
            ++result.NotCalculated;
            continue;
        }
        collect(room.BuildingRefID);
        // The calculation may have moved the project's current item.
        if (!project->FindItem(ItemCode::Room, ref.GroupID, ref.Name)) {
            ++result.Missing;
            continue;
        }
        room.SaveToDB(*project);
        ++result.Changed;
    }
    if (!collected.isEmpty())
        RecalculateBuildings(context, collected);
    return result;
}
