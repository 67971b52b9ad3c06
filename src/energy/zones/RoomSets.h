#pragma once

#include <QList>
#include <QString>

// A room set: room item IDs in ascending order, as the zone links collect
// them. An ID stands twice when its source listed it twice; the operations
// treat such copies as separate elements.
using RoomSet = QList<qint32>;

// What the last intersection left over: A - B and B - A, ascending. The
// calculation that intersects keeps one (its context), so two calculations
// never see each other's rest.
struct TRoomSetDifferences {
    RoomSet OnlyInA;
    RoomSet OnlyInB;
};

// C = A & B; rest.OnlyInA = A - B, rest.OnlyInB = B - A (both emptied first).
// Returns the count of C. With the debug flag "ETZoneSetCalc" the five sets
// go to the log.
int IntersectRoomSets(const RoomSet &a, const RoomSet &b, RoomSet &c, TRoomSetDifferences &rest);
// A becomes A + B, ascending when both were; an ID of both stays once.
// Returns the new count of A.
int UniteRoomSets(RoomSet &a, const RoomSet &b);
// The positions in A of the elements that B holds too, ascending.
void FindCommonRoomPositions(const RoomSet &a, const RoomSet &b, QList<int> &positions);
// "12, 7"; empty for an empty set.
QString RoomSetText(const RoomSet &set);
