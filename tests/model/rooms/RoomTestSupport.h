#pragma once

#include "model/fabric/FabricTestSupport.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"

#include "core/Stream.h"

// The written bytes of a boundary or a room: two objects with the same bytes
// hold the same stored values.
inline QByteArray BoundaryBytes(const Boundary &b)
{
    MyMemoryStream s;
    b.WriteStream(s);
    return s.Data();
}

inline QByteArray RoomBytes(Room &room)
{
    MyMemoryStream s;
    room.Save(s, false);
    return s.Data();
}

// Every stored field of a boundary set to a value of its own.
Boundary SampleBoundary(qint16 type);
// A room with every kind of list element and distinct stored values.
Room SampleRoom();

// The tags of a boundary record in their order.
QList<qint16> BoundaryTags(const QByteArray &record);

class RoomTest : public FabricTest {};
