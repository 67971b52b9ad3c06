#pragma once

#include <QtGlobal>

#include <functional>

class Boundary;
class Panel;
class QObject;

// The size dialogs that a structure picked for a room opens, which the room
// dialogs install: the floor dialog of a ground-contact boundary (length and
// area) and the wall dialog of every other (compass, tilt, surcharge and
// sizes), which also gets the structure and the room's compass. Each edits
// the boundary in place and answers true when closed with OK.
struct BoundarySizeDialogs {
    std::function<bool(QObject *owner, Boundary &boundary)> Floor;
    std::function<bool(QObject *owner, Boundary &boundary, const Panel &panel, qint16 roomCompass)> Wall;
};

// Installs the dialogs (empty members: none is shown) and returns the
// previous ones.
BoundarySizeDialogs RegisterBoundarySizeDialogs(BoundarySizeDialogs dialogs);
