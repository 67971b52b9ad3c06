/*
 * Keeps the one installed source of rooms for floor-heating circuits and implements such a source
 * on a project. Circuits fetch the source through FloorHeatingRooms() and ask it by room and field
 * identifier. Each method of the project source loads the room into a local object, so the methods
 * that change a field also pass on the project and its options to the function doing the work.
 */
#include "FloorHeatingRooms.h"

#include "core/ItemKinds.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "core/ProgramState.h"

namespace {

struct FloorHeatingRoomSourceSlot {
    FloorHeatingRoomSource *Value = nullptr;
};

// Gives a reference to the stored pointer, so the setter can assign through it.
FloorHeatingRoomSource *&FhRoomsInstalled()
{
    return Program().Slot<FloorHeatingRoomSourceSlot>().Value;
}

// The project's room of that identifier, loaded; false when there is none.
bool FhLoadRoom(TDataModuleForm *project, qint32 roomID, Room &room)
{
    // Answers a closed project before the pointer is used, and a field without a room before the
    // list is built.
    if (!project || roomID == NoID)
        return false;
    QList<Reference> refs;
    project->ListItems(ItemCode::Room, refs);
    for (const Reference &ref : refs)
        if (ref.ID == roomID)
            return LoadProjectRoom(*project, ref, room);
    return false;
}

} // namespace

FloorHeatingRoomSource *FloorHeatingRooms()
{
    return FhRoomsInstalled();
}

FloorHeatingRoomSource *SetFloorHeatingRooms(FloorHeatingRoomSource *source)
{
    FloorHeatingRoomSource *previous = FhRoomsInstalled();
    // Only the pointer is kept: the source must live until it is replaced, and its owner can put
    // the previous one back.
    FhRoomsInstalled() = source;
    return previous;
}

ProjectFloorHeatingRooms::ProjectFloorHeatingRooms(std::function<TDataModuleForm *()> project,
                                                   std::function<const TProjektOptions *()> options)
    : m_project(std::move(project)), m_options(std::move(options))
{
}

bool ProjectFloorHeatingRooms::FieldOfRoom(qint32 roomID, qint16 fieldID, FloorHeatingField &field,
                                           QString &roomName)
{
    Room room(m_options());
    if (!FhLoadRoom(m_project(), roomID, room))
        return false;
    // Set before the field is looked for, so the name may be filled in although the result is
    // false.
    roomName = room.GetName();
    const FloorHeatingField *own = FindFloorHeatingField(room, fieldID);
    if (!own)
        return false;
    field = *own;
    return true;
}

bool ProjectFloorHeatingRooms::RoomTemperatures(qint32 roomID, float &heating, float &cooling)
{
    Room room(m_options());
    if (!FhLoadRoom(m_project(), roomID, room))
        return false;
    heating = room.Heating.Temp;
    cooling = room.CoolingTemp;
    return true;
}

bool ProjectFloorHeatingRooms::ProvideField(qint32 roomID, qint16 fieldID, float area, qint16 &providedID,
                                            QString &refusal)
{
    Room room(m_options());
    if (!FhLoadRoom(m_project(), roomID, room))
        return false;
    // The result true says only that the room was found; whether the split was refused shows in
    // refusal.
    providedID = ResizeFloorHeatingField(room, fieldID, area, true, m_project(), m_options(), &refusal);
    return true;
}

bool ProjectFloorHeatingRooms::PushTemperatures(qint32 roomID, qint16 fieldID, float tfHeating, float tbHeating,
                                                float tfCooling, float tbCooling)
{
    Room room(m_options());
    if (!FhLoadRoom(m_project(), roomID, room))
        return false;
    return SetFloorHeatingFieldData(room, fieldID, tfHeating, tbHeating, tfCooling, tbCooling, m_project(),
                                    m_options());
}

void UseProjectRoomsForFloorHeatingRounds()
{
    // Static, because the installed pointer must stay valid after this function returns.
    static ProjectFloorHeatingRooms rooms([] { return CurrentProjectContext().Project; },
                                          [] { return CurrentProjectContext().ProjektOptions; });
    SetFloorHeatingRooms(&rooms);
}
