#pragma once

// Rooms for the floor-heating circuit tests, held in memory.

#include "hydraulics/emitters/FloorHeatingRooms.h"

#include <map>
#include <vector>

namespace fhtest {

// Rooms held in memory: each with its temperatures and fields.
class FakeRooms : public FloorHeatingRoomSource {
public:
    struct Entry {
        QString Name;
        float Heating = 20;
        float Cooling = 26;
        std::vector<FloorHeatingField> Fields;
        qint16 NextFieldID = 10;
        int Pushes = 0;
    };
    std::map<qint32, Entry> Rooms;
    // Room 1's heating temperature alternates between 20 and 10 °C with
    // every look (0: steady).
    int Swing = 0;
    // Pushed temperatures are not taken.
    bool Stubborn = false;

    FloorHeatingField *Find(qint32 roomID, qint16 fieldID)
    {
        auto it = Rooms.find(roomID);
        if (it == Rooms.end())
            return nullptr;
        for (FloorHeatingField &f : it->second.Fields)
            if (f.FieldID == fieldID)
                return &f;
        return nullptr;
    }
    bool FieldOfRoom(qint32 roomID, qint16 fieldID, FloorHeatingField &field, QString &roomName) override
    {
        const FloorHeatingField *f = Find(roomID, fieldID);
        if (!f)
            return false;
        field = *f;
        roomName = Rooms[roomID].Name;
        return true;
    }
    bool RoomTemperatures(qint32 roomID, float &heating, float &cooling) override
    {
        auto it = Rooms.find(roomID);
        if (it == Rooms.end())
            return false;
        heating = it->second.Heating;
        cooling = it->second.Cooling;
        if (Swing && roomID == 1)
            heating = (Swing++ % 2) ? 10.0f : 20.0f;
        return true;
    }
    bool ProvideField(qint32 roomID, qint16 fieldID, float area, qint16 &providedID, QString &) override
    {
        FloorHeatingField *f = Find(roomID, fieldID);
        if (!f)
            return false;
        (void)area;
        providedID = fieldID;
        return true;
    }
    // The room field takes the mean of its temperatures and the circuit's,
    // and its output follows its mean water temperature.
    bool PushTemperatures(qint32 roomID, qint16 fieldID, float tfH, float tbH, float tfC, float tbC) override
    {
        FloorHeatingField *f = Find(roomID, fieldID);
        if (!f)
            return false;
        ++Rooms[roomID].Pushes;
        if (Stubborn)
            return true;
        f->AverageTemperatures(tfH, tbH, tfC, tbC);
        f->Heating.Power = 25 * f->A * ((f->Heating.ForwardTemperature + f->Heating.BackwardTemperature) / 2 - 20);
        return true;
    }
};


} // namespace fhtest
