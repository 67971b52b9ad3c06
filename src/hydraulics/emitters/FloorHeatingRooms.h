#pragma once

#include "model/rooms/FloorHeatingField.h"

#include <QString>

#include <functional>
#include <memory>

class TDataModuleForm;
class TProjektOptions;

// What a floor-heating circuit reads and asks of the rooms whose fields it
// feeds. A circuit refers to rooms only by room and field identifier; the
// program installs a source on the open project, tests their own rooms.
class FloorHeatingRoomSource {
public:
    virtual ~FloorHeatingRoomSource() = default;
    // A copy of the room's field (its used area filled in) and the room's
    // name; false when the room or the field is missing.
    virtual bool FieldOfRoom(qint32 roomID, qint16 fieldID, FloorHeatingField &field, QString &roomName) = 0;
    // The room's heating and cooling design temperatures; false when missing.
    virtual bool RoomTemperatures(qint32 roomID, float &heating, float &cooling) = 0;
    // The room provides a field of exactly that area out of the field (it
    // splits it when needed) and gives the identifier of that field; false
    // when the room is missing. A refused split keeps the field's identifier
    // and names its reason in refusal.
    virtual bool ProvideField(qint32 roomID, qint16 fieldID, float area, qint16 &providedID, QString &refusal) = 0;
    // The room's field takes the circuit field's medium temperatures.
    virtual bool PushTemperatures(qint32 roomID, qint16 fieldID, float tfHeating, float tbHeating,
                                  float tfCooling, float tbCooling) = 0;
};

// The program's source; null when none is installed (every room is then
// missing).
FloorHeatingRoomSource *FloorHeatingRooms();
// Installs a source (null removes it) and returns the previous one.
FloorHeatingRoomSource *SetFloorHeatingRooms(FloorHeatingRoomSource *source);

// The rooms of a project container, loaded by identifier each time they are
// asked for; changed rooms are recalculated and stored in the project.
class ProjectFloorHeatingRooms : public FloorHeatingRoomSource {
public:
    // The project and options are looked up on every call (they change
    // while the program runs).
    ProjectFloorHeatingRooms(std::function<TDataModuleForm *()> project,
                             std::function<const TProjektOptions *()> options);

    bool FieldOfRoom(qint32 roomID, qint16 fieldID, FloorHeatingField &field, QString &roomName) override;
    bool RoomTemperatures(qint32 roomID, float &heating, float &cooling) override;
    bool ProvideField(qint32 roomID, qint16 fieldID, float area, qint16 &providedID, QString &refusal) override;
    bool PushTemperatures(qint32 roomID, qint16 fieldID, float tfHeating, float tbHeating, float tfCooling,
                          float tbCooling) override;

private:
    std::function<TDataModuleForm *()> m_project;
    std::function<const TProjektOptions *()> m_options;
};

// Installs ProjectFloorHeatingRooms on the program's current project.
void UseProjectRoomsForFloorHeatingRounds();
