#pragma once

#include <QtGlobal>

class Boundary;
class Room;
class QWidget;

// Opens the boundary dialog for one boundary of a room. The dialog works on
// a copy; the boundary takes the copy over only when the dialog closes with
// OK, and stays as it was on Cancel. The room gives the direction list its
// angles (its own compass). True on OK; the caller recalculates the room.
bool RunBoundaryModifyForm(QWidget *owner, const Room &room, Boundary &boundary);

// The same with the room's compass given directly.
bool RunBoundaryModifyForm(QWidget *owner, qint16 roomCompass, Boundary &boundary);

// Installs the room boundary dialogs into the program: the boundary dialog
// as the boundary's Modify, the absorption and surcharge pickers of the
// boundary dialogs, and the floor dialog of a ground-contact boundary made
// from a structure. Call after RegisterBoundaryDialogs().
void RegisterRoomBoundaryDialogs();
