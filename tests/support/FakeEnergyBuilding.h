/*
 * Answers the queries of EnergyBuilding from public fields that a test sets directly, with no
 * calculation behind them. Plain values are returned as they stand, while zones and rooms are
 * looked up in maps. The fields are independent of each other, so a test has to keep them
 * consistent itself.
 */
#pragma once

#include "model/buildings/EnergyBuilding.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <utility>

// A building for the energy systems' tests: the values they read, zones and
// rooms by key.
class FakeEnergyBuilding : public EnergyBuilding {
public:
    float HeatedArea = 0;
    float SpecificValue = 0;
    float HotWaterNeed = 0;
    float Days = 0;
    float CoolingNetto = 0;
    float CategoryLimit = 0;
    float Lighting = 0;
    // A bit mask: ReferenceFlag values joined with OR, which HasReferenceFlag tests one at a time.
    int Flags = 0;
    qint16 RefSEERClass = 0;
    float Volume = 0;
    float RoomTemperature = 20;
    float SeasonHours = 0;
    float RemainingArea = -1; // below 0: the heated area
    // (building, zone name) -> (area, volume)
    QMap<std::pair<qint32, QString>, std::pair<float, float>> ZoneAreas;
    // room ID -> (area, volume)
    QMap<qint32, std::pair<float, float>> RoomAreas;
    // (building, zone name) -> rooms of the zone
    QMap<std::pair<qint32, QString>, QSet<qint32>> ZoneRooms;

    float GetHeatedArea() const override { return HeatedArea; }
    float GetSpecificValue() const override { return SpecificValue; }
    float QHMV() const override { return HotWaterNeed; }
    float CoolingDays() const override { return Days; }
    float CoolingNettoEnergy() const override { return CoolingNetto; }
    float GetCategoryLimitValue() const override { return CategoryLimit; }
    float LightingPower() const override { return Lighting; }
    bool HasReferenceFlag(ReferenceFlag flag) const override { return (Flags & flag) != 0; }
    qint16 CoolingRefSEER() const override { return RefSEERClass; }
    float GetVolume() const override { return Volume; }
    float GetRoomTemperature() const override { return RoomTemperature; }
    float GetHeatingSeasonHours() const override { return SeasonHours; }
    // Both arguments are ignored. With a heated area of 120, a RemainingArea of -1 gives 120,
    // while 0 is a real value and gives 0.
    float SumPartSystemArea(qint16, int) const override { return RemainingArea < 0 ? HeatedArea : RemainingArea; }
    // Building and name must both match exactly. When nothing is found, area and volume keep what
    // the caller put in them.
    bool FindZone(qint32 buildingID, const QString &name, float &area, float &volume) const override
    {
        const auto found = ZoneAreas.find({buildingID, name});
        if (found == ZoneAreas.end())
            return false;
        area = found->first;
        volume = found->second;
        return true;
    }
    bool FindRoom(qint32 roomID, float &area, float &volume) const override
    {
        const auto found = RoomAreas.find(roomID);
        if (found == RoomAreas.end())
            return false;
        area = found->first;
        volume = found->second;
        return true;
    }
    // Looks in ZoneRooms alone, so a zone entered just in ZoneAreas contains no room; an unknown
    // zone gives an empty set and so false.
    bool ZoneContainsRoom(qint32 buildingID, const QString &name, qint32 roomID) const override
    {
        return ZoneRooms.value({buildingID, name}).contains(roomID);
    }
};
