#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The glazed and total surface areas of a building by orientation sector
// (8, from north clockwise; every near-horizontal surface in sector 0) and
// tilt class (tilt / 15), with the reduction of glazed shares above the
// limits of the reference case.
class EPBD2023GlassRate {
public:
    struct Cell {
        float Glazed = 0;
        float Total = 0;
        float Summer = 0;
        float Factor = 1;
        float Excess = 0;
    };
    std::array<std::array<Cell, 7>, 8> Cells;

    EPBD2023GlassRate() { Clear(); }
    void Clear();
    // False for tilts without a class (below 0, 105 and above).
    static bool GetCell(int azimuth, int tilt, int &sector, int &tiltClass);
    void Add(int azimuth, int tilt, float area, float summerValue, bool glazed, float glazedFraction);
    // The glazed share allowed: 0.5 for vertical surfaces, 0.3 for the others.
    static float Limit(size_t tiltClass) { return tiltClass == 6 ? 0.5f : 0.3f; }
    // True when a cell went over its limit.
    bool ApplyLimits();
    float GetTotal(float &summerTotal) const;
    float GetFactor(int azimuth, int tilt) const;
};

// Two monthly series of solar gains (Wh): heating case and cooling case.
struct EPBD2023ZoneSolarWinning {
    std::array<std::array<float, 12>, 2> Gains{};
    void Clear() { Gains = {}; }
};

struct EPBD2023RoomItemResult {
    // [heating, cooling][outdoor air, neighbouring spaces, ground], W/K.
    std::array<std::array<float, 3>, 2> Transmission{};
    EPBD2023ZoneSolarWinning Solar;
    void Clear()
    {
        Transmission = {};
        Solar.Clear();
    }
};

// What a room item asks of its building's zones (the building supplies it).
class EPBD2023ZoneSource {
public:
    virtual ~EPBD2023ZoneSource() = default;
    virtual void EnsureZoneInformation() = 0;
    virtual int ZoneCount() const = 0;
    virtual bool ZoneContainsRoom(int zone, qint32 roomId) const = 0;
    virtual float ZoneHeatingTemp(int zone) const = 0;
    virtual float ZoneCoolingTemp(int zone) const = 0;
};

// One room of a building under the 2023 rules, with its four results: as
// designed, two renovation levels, and the reference case.
class EPBD2023RoomItem {
public:
    qint32 RoomID = 0;
    qint32 BuildingRef = 0;
    qint32 ReferenceGroup = 0;
    QString ReferenceName;
    QString ZoneName;
    float FloorArea = 0;
    float Volume = 0;
    float ExternalArea = 0;
    QString Function;
    float HeatCapacity = 0;
    std::array<EPBD2023RoomItemResult, 4> Results;
    float HeatingTemp = 0;
    float CoolingTemp = 0;
    qint16 ZoneIndex = -1;

    EPBD2023RoomItem() { Clear(); }
    EPBD2023RoomItem(qint32 roomId, qint32 buildingRef, const QString &referenceName, qint32 referenceGroup,
                     const QString &zoneName, float floorArea, float volume, float heatingTemp, float coolingTemp,
                     const QString &function);
    void Clear();
    // The first zone that holds the room gives its index and temperatures;
    // none gives -1 and not-a-number temperatures, and false.
    bool AssignZone(EPBD2023ZoneSource &building);
};
