/*
 * Sorts surface areas into cells by orientation and tilt, works out how far each cell's glazed
 * share must be cut, and ties rooms to zones. Add has to fill the cells before ApplyLimits sets
 * their factors; until then GetFactor gives 1. GetTotal sums the glazed areas uncut, so a caller
 * applies the factors itself.
 */
#include "EPBD2023Zone.h"

#include <limits>

void EPBD2023GlassRate::Clear()
{
    for (auto &sector : Cells)
        for (Cell &c : sector)
            c = Cell();
}

bool EPBD2023GlassRate::GetCell(int azimuth, int tilt, int &sector, int &tiltClass)
{
    tiltClass = tilt / 15;
    // The sign test is needed because -5 / 15 truncates to class 0.
    if (tilt < 0 || tiltClass > 6)
        return false;
    if (tiltClass == 0) {
        sector = 0;
        return true;
    }
    // Adding 22 centres the sectors on their directions: 337 gives 359 / 45 = 7, while 338 gives
    // 360, wraps to 0 and lands in sector 0.
    int a = azimuth + 22;
    if (a < 0)
        a = (a % 360 + 360) % 360;
    else if (a >= 360)
        a %= 360;
    sector = a / 45;
    return true;
}

void EPBD2023GlassRate::Add(int azimuth, int tilt, float area, float summerValue, bool glazed, float glazedFraction)
{
    int s, c;
    if (!GetCell(azimuth, tilt, s, c))
        return;
    Cell &cell = Cells[size_t(s)][size_t(c)];
    if (glazed) {
        // Only the glazed part counts here, but the whole area goes into Total; summerValue is
        // added unscaled.
        cell.Glazed += area * glazedFraction;
        cell.Summer += summerValue;
    }
    cell.Total += area;
}

bool EPBD2023GlassRate::ApplyLimits()
{
    bool exceeded = false;
    for (auto &sector : Cells) {
        for (size_t c = 0; c < sector.size(); ++c) {
            Cell &cell = sector[c];
            const float limit = Limit(c);
            if (cell.Total > 0 && cell.Glazed / cell.Total > limit) {
                // With Total 100, Glazed 80 and limit 0.5, Excess is 30 and Factor 0.625. Glazed
                // itself stays, so a second call gives the same result.
                cell.Excess = cell.Glazed - cell.Total * limit;
                cell.Factor = cell.Total * limit / cell.Glazed;
                exceeded = true;
            }
        }
    }
    return exceeded;
}

float EPBD2023GlassRate::GetTotal(float &summerTotal) const
{
    float glazed = 0;
    summerTotal = 0;
    for (size_t s = 0; s < Cells.size(); ++s) {
        for (size_t c = 0; c < Cells[s].size(); ++c) {
            // Leaves out sector 0 from a tilt of 45 up; flatter surfaces there still count.
            if (s == 0 && c > 2)
                continue;
            glazed += Cells[s][c].Glazed;
            summerTotal += Cells[s][c].Summer;
        }
    }
    return glazed;
}

float EPBD2023GlassRate::GetFactor(int azimuth, int tilt) const
{
    int s, c;
    if (!GetCell(azimuth, tilt, s, c))
        return 1;
    return Cells[size_t(s)][size_t(c)].Factor;
}

EPBD2023RoomItem::EPBD2023RoomItem(qint32 roomId, qint32 buildingRef, const QString &referenceName,
                                   qint32 referenceGroup, const QString &zoneName, float floorArea, float volume,
                                   float heatingTemp, float coolingTemp, const QString &function)
    : RoomID(roomId), BuildingRef(buildingRef), ReferenceGroup(referenceGroup), ReferenceName(referenceName),
      ZoneName(zoneName), FloorArea(floorArea), Volume(volume), Function(function), HeatingTemp(heatingTemp),
      CoolingTemp(coolingTemp)
{
    ExternalArea = 0;
    Clear();
}

void EPBD2023RoomItem::Clear()
{
    HeatCapacity = 0;
    for (EPBD2023RoomItemResult &r : Results)
        r.Clear();
    ZoneIndex = -1;
}

bool EPBD2023RoomItem::AssignZone(EPBD2023ZoneSource &building)
{
    building.EnsureZoneInformation();
    for (int z = 0; z < building.ZoneCount(); ++z) {
        if (building.ZoneContainsRoom(z, RoomID)) {
            ZoneIndex = qint16(z);
            HeatingTemp = building.ZoneHeatingTemp(z);
            CoolingTemp = building.ZoneCoolingTemp(z);
            return true;
        }
    }
    ZoneIndex = -1;
    // Not-a-number spreads through later arithmetic, so a room without a zone can't pass for one
    // at 0 degrees.
    HeatingTemp = CoolingTemp = std::numeric_limits<float>::quiet_NaN();
    return false;
}
