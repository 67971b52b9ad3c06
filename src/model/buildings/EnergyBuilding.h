#pragma once

#include <QString>

class Building;

// What the energy systems read of a building. The building implements it;
// the systems never see more of it, and tests hand them a small fake.
class EnergyBuilding {
public:
    virtual ~EnergyBuilding();

    // Reference flags of the 2023 rules among the building's flags.
    enum ReferenceFlag : int {
        HeatingStokerIn2023 = 2, // the heat generator stands in the heated space
        HeatingTubesIn2023 = 4,  // the distribution pipes run in the heated space
        MoreAs10Rad = 256,       // more than 10 heat emitters
    };

    // The floor area for energy systems: the given value when positive, else
    // the calculated one (m2).
    virtual float GetHeatedArea() const = 0;
    // The building's specific heat need (kWh/m2a); 0 without area.
    virtual float GetSpecificValue() const = 0;
    // The yearly hot-water heat need (kWh/a).
    virtual float QHMV() const = 0;
    virtual float CoolingDays() const = 0;
    // The estimated yearly net cooling energy (kWh/a).
    virtual float CoolingNettoEnergy() const = 0;
    // The lowest admissible lighting correction factor of the category.
    virtual float GetCategoryLimitValue() const = 0;
    virtual float LightingPower() const = 0;
    virtual bool HasReferenceFlag(ReferenceFlag flag) const = 0;
    // The reference SEER class of the 2023 rules (index of the building's
    // list of reference coolers).
    virtual qint16 CoolingRefSEER() const = 0;

    // Ventilation: the building's own volume (m3), its mean inside
    // temperature (°C) and the hours of its heating season (h/a), as its
    // last calculation left them; the building's air balance hands the same
    // values to its ventilation systems.
    virtual float GetVolume() const = 0;
    virtual float GetRoomTemperature() const = 0;
    virtual float GetHeatingSeasonHours() const = 0;
    // The floor area a system of the kind at a position of the building's
    // list (-1 a new one) may still serve: the heated area less what the
    // other systems of the kind and those taken over from the parts serve.
    // The building whose zones and rooms a system's area picker offers;
    // null where a dialog is handed no real building.
    virtual Building *ZoneSource() const { return nullptr; }
    virtual float SumPartSystemArea(qint16 kind, int position) const
    {
        (void)kind;
        (void)position;
        return GetHeatedArea();
    }

    // The floor area and volume of a zone of the building or of one of its
    // parts (by building identifier and zone name); false when not found.
    virtual bool FindZone(qint32 buildingID, const QString &name, float &area, float &volume) const = 0;
    // The same for a room by its identifier.
    virtual bool FindRoom(qint32 roomID, float &area, float &volume) const = 0;
    // Whether a zone that is not marked as removed holds the room.
    virtual bool ZoneContainsRoom(qint32 buildingID, const QString &name, qint32 roomID) const = 0;
    // Whether the air-change rates of a ventilation system (in and outside
    // the time of use, 1/h) reach the minimum of the building's category;
    // otherwise false with each rate below its minimum in text ("0.3 < 0.5",
    // joined by "; "). A building without such limits accepts every rate.
    virtual bool CheckSystemLimit(float airChangeLT, float airChangeInf, QString &text) const
    {
        (void)airChangeLT;
        (void)airChangeInf;
        text.clear();
        return true;
    }
    // Hot water and energy production. Whether the hot-water pipes of the
    // 2023 reference system run in the heated space: the building's
    // reference flag 8 (WaterHeatingTubesIn).
    virtual bool WaterHeatingTubesIn() const { return HasReferenceFlag(ReferenceFlag(8)); }
    // The heating system's bivalence: the mean inside temperature, the
    // heating limit temperature (inside less the winter temperature
    // difference) and the heating loads at that limit and at design (kW);
    // false when the building gives none.
    virtual bool GetBivalenceInput(float &insideTemp, float &startTemp, float &minPower, float &maxPower) const
    {
        (void)insideTemp;
        (void)startTemp;
        (void)minPower;
        (void)maxPower;
        return false;
    }
};
