#pragma once

#include <QString>

// The stored kinds: each has a factory type number and, in a container, the
// code of its items and, one lower, the code of the groups that hold them.
namespace ItemCode {
constexpr qint16 ProjektData = 0;
constexpr qint16 MaterialGroup = 1;
constexpr qint16 Material = 2;
constexpr qint16 PanelGroup = 32;
constexpr qint16 Panel = 33;
constexpr qint16 RoomGroup = 34;
constexpr qint16 Room = 35;
constexpr qint16 BuildingGroup = 36;
constexpr qint16 Building = 37;
constexpr qint16 FloorHeatingRoundGroup = 42;
constexpr qint16 FloorHeatingRound = 43;
constexpr qint16 OneTubeRoundGroup = 44;
constexpr qint16 OneTubeRound = 45;
constexpr qint16 ConsumerGroup = 46;
constexpr qint16 Consumer = 47;
constexpr qint16 HeatChangerGroup = 48;
constexpr qint16 HeatChanger = 49;
constexpr qint16 NormalSectionGroup = 50;
constexpr qint16 NormalSection = 51;
constexpr qint16 NormalPointGroup = 52;
constexpr qint16 NormalPoint = 53;
constexpr qint16 PressureLimiterGroup = 54;
constexpr qint16 PressureLimiter = 55;
constexpr qint16 PressureDifferenceGroup = 56;
constexpr qint16 PressureDifference = 57;
constexpr qint16 HydraulicMakroGroup = 100;
constexpr qint16 HydraulicMakro = 101;
constexpr qint16 ConnectionMakroGroup = 102;
constexpr qint16 ConnectionMakro = 103;
constexpr qint16 TubeCoolingMakroGroup = 104;
constexpr qint16 TubeCoolingMakro = 105;
constexpr qint16 RoomMakroGroup = 106;
constexpr qint16 RoomMakro = 107;
} // namespace ItemCode

namespace FactoryType {
constexpr qint16 Material = 1;
constexpr qint16 Panel = 2;
constexpr qint16 Room = 3;
constexpr qint16 Building = 4;
constexpr qint16 OneTubeRound = 5;
constexpr qint16 FloorHeatingRound = 6;
constexpr qint16 Consumer = 8;
constexpr qint16 HeatChanger = 9;
constexpr qint16 NormalSection = 10;
constexpr qint16 NormalPoint = 11;
constexpr qint16 PressureLimiter = 12;
constexpr qint16 PressureDifference = 13;
constexpr qint16 None = 0; // the macros are made by their own constructors
} // namespace FactoryType

struct DBItemKind {
    qint16 FactoryType;
    const char *ClassName;
    qint16 ItemCode;
    qint16 GroupCode;
    const char *XmlElement;
};

// The table of stored kinds, in factory order.
const DBItemKind *DBItemKinds(int *count);
const DBItemKind *FindKindByFactoryType(qint16 factoryType);
const DBItemKind *FindKindByItemCode(qint16 itemCode);
// The name a user reads for a record of the stored class ("Building" gives
// "Épület" / "Building", "ValveDBItem" "Szelep" / "Valve"), in the
// interface's language: what tells of a record names it so, never by class.
QString RecordKindName(const QString &className);
// Whether items of the code are a network's elements (floor-heating and
// one-pipe rounds, consumers, heat changers, pipe sections, points and
// pressure regulators): a project gives each new one, of whatever kind, the
// next identifier of one counter.
bool IsNetworkElementCode(qint16 itemCode);
