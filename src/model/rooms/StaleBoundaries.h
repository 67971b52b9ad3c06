#pragma once

#include "core/DBItem.h"

#include <QList>
#include <QString>
#include <QStringList>

class Boundary;
class Panel;
class TDataModuleForm;
class TProjektOptions;

// A room boundary keeps its own copy of its structure's values (it takes
// them over when the structure is chosen), so a structure changed later
// leaves the rooms as they were until its values are brought into them
// again ("Szerkezetek cseréje..."). These find the boundaries whose copy
// no longer agrees with the structure.

// The first value the boundary carries other than the structure has, as
// "U: 0,262 / 0,162" (the boundary's, then the structure's); empty when it
// carries the structure's values. Only what taking the structure over
// writes and the replacement tool brings along counts: U (not for a floor
// on the ground, nor a window whose U comes from its window calculation),
// the masses and the inside resistance of massive kinds, the outer surface
// of opaque outside kinds when the structure gives it, the glazing of
// glazed outside kinds, the window calculation, the ground values. A value
// agrees when both read the same to the significant digits the replacement
// tool writes it with (4, or 3 for the glazed ratio and the ground values),
// so a boundary the tool brought along agrees.
QString BoundaryPanelDifference(const Boundary &boundary, const Panel &panel);

// A boundary whose copy of its structure's values is out of date.
struct StaleBoundary {
    // The room (type code 35, name, group, ID).
    Reference Room;
    // The room's group path, each group name followed by "\".
    QString RoomPath;
    // The boundary's position in the room's list.
    int Index = 0;
    // The boundary's name (its structure's) and kind.
    QString Name;
    qint16 Type = 0;
    // BoundaryPanelDifference.
    QString Difference;
};

// The boundaries of the project's rooms that carry the structure's name and
// kind but other values than it has, in room order and, inside a room, in
// list order. Nothing is changed.
QList<StaleBoundary> FindStaleBoundaries(TDataModuleForm &project, const TProjektOptions *options,
                                         const Panel &panel);

// The same over every structure of the project. A boundary named after two
// structures of its kind (in different groups) counts only when it agrees
// with neither.
QList<StaleBoundary> FindAllStaleBoundaries(TDataModuleForm &project, const TProjektOptions *options);

// The rooms of the list, each once, in the order of the list.
QStringList StaleBoundaryRoomNames(const QList<StaleBoundary> &boundaries);
