#pragma once

class QObject;
class Room;
class TClipboardStream;

// A room on the clipboard: the plain and RTF descriptions, the XML element,
// the RTF tables of its boundaries and gains, its spreadsheet row (with the
// title rows in front of the first room) and the native record (name, body,
// building name). The room is calculated first; when that fails the user is
// told why and nothing is copied.
bool CopyRoomToClipboard(Room &room, TClipboardStream &clip, QObject *owner);
// The native record back; a building name links the room to the target
// project's building of that name, created from the room when missing. A
// room copied without a building stays without one.
bool PasteRoomFromClipboard(Room &room, TClipboardStream &clip);
// Installs both as the room's clipboard operations.
void InstallRoomClipboard();
