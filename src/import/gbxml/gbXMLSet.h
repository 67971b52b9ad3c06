#pragma once

#include "model/rooms/RoomMakro.h"
#include "platform/Xml.h"

#include <QString>

// The room defaults of one space type, as the automation server's defaults
// file gives them: whether rooms of that type are heated and cooled, and the
// room template they take.
struct gbXMLSet {
    QString Name; // compared with a space's TypeCode
    qint16 Heated = 1;
    qint16 Cooled = 0;
    TRoomMakro RoomTemplate;
    qint16 Loaded = 0;

    // Reads a "Kalvend32RoomMakro" element; false, with the set not loaded,
    // when any part of it does not read.
    bool ReadXML(const XmlNode &element);
};
