#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class Building;
class TDataModuleForm;
class TETZone;
class TListHeaderFormat;
class TTermicZone;
class TZoneType;
class ZoneInfoClass;
struct TListHeaderFormatCol;
struct TListItem;

// One row of the certification unit's zoning overview: a room of the unit
// with the zones that hold it and the floor area each kind of system covers
// in it, and which of those areas do not fit the room. Built after every
// calculation of the unit from its present state; the zone pointers name the
// building's own zones and stay valid while the building is unchanged.
class TZoneStatistic {
public:
    qint32 RoomID = 0;
    QString RoomName;
    QString GroupPath;
    QString Function;
    QString RoomZone;
    float Area = 0;   // m2
    float Volume = 0; // m3
    QString HeatingZone;
    QString CoolingZone;
    QList<const TTermicZone *> ThermalZones;
    QList<const TZoneType *> UsageZones;
    QList<qint16> Systems;
    // By system kind - 5: heating, hot water, ventilation, cooling,
    // lighting, production.
    std::array<float, 6> SystemAreas{};
    // Bit k: SystemAreas[k] does not fit the room.
    quint16 Mismatch = 0;

    // The cell of a column of the "ZoneStatistic" layout by its ID; an
    // inconsistent cell begins with "\red ".
    QString GetCellText(const TListHeaderFormatCol &column, const Building &building,
                        const ZoneInfoClass *info) const;
    // The row over the format's visible columns in its order: the first
    // column's text is the caption (a hidden first column leaves it empty),
    // the later ones are sub-items.
    void FillListItem(TListItem &item, const TListHeaderFormat &format, const Building &building,
                      const ZoneInfoClass *info) const;
    // The details of the room as the overview's memo shows them.
    QStringList WriteInfo(const Building &building, const ZoneInfoClass *info) const;
};

// The rooms of the unit (as its links give them, ascending) that the
// building holds and that load, each with the calculation zones of the
// present state that hold it and the systems attached to them.
QList<TZoneStatistic> BuildZoneStatistics(TETZone &unit, Building &building, TDataModuleForm &project);
