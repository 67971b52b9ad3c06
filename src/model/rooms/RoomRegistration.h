#pragma once

// Registers the room (factory type 35) with the item factory. The application
// and the tests call it at start-up.
void RegisterRoomItems();

#include <QString>

class Room;
// An imported room's values against what the room dialog takes: the first
// one out of range as a message naming the room and the field, else empty.
QString CheckImportedRoomValues(const Room &room);
