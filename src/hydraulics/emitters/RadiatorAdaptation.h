#pragma once

#include "model/rooms/RoomEmitters.h"

#include <QString>

#include <vector>

// One point of a radiator's adaptation curve: its output at one forward
// temperature and the return temperature found for it.
struct AdaptRadPointStruct {
    float Power = 0;
    float BackwardTemperature = 0;
};

// The adaptation curve of one radiator of a room.
struct AdaptRadStruct {
    qint32 RoomGroup = -1;
    QString RoomName;
    QString RadiatorName;
    QString FamilyText;
    QString TypeText;
    // The radiator's share of the room's uncovered load, without the reserve.
    float RequiredPower = 0;
    // One point per whole forward temperature of the range, in order.
    std::vector<AdaptRadPointStruct> Points;

    bool SameRadiator(const AdaptRadStruct &other) const
    {
        return RoomGroup == other.RoomGroup && RoomName == other.RoomName && RadiatorName == other.RadiatorName;
    }
};

// What the radiator adaptation asks: the temperature drops tied to the output
// or the best-fitting one, the forward temperatures examined, the tolerated
// shortfall and excess, the planned reserve and the flow limits.
struct RadiatorAdaptationSettings {
    float dtMin = 5;
    float dtMax = 15;
    float PMin = 300;
    float PMax = 1500;
    int ForwardTempMin = 50;
    int ForwardTempMax = 90;
    float PDiffMin = 5;
    float PDiffMax = 10;
    float PowerPlus = 0;
    // l/min; 0 means no limit.
    float VolumeMin = 0;
    float VolumeMax = 0;
    // The drop that fits best instead of the one tied to the output.
    bool Optimal = false;
    // The wizard's flows use these, not the radiators' media.
    static constexpr double SpecificHeat = 4185;
    static constexpr double Density = 980;

    // dtMin up to PMin, dtMax from PMax, linear between.
    float DesignedDrop(float power) const;
    // l/min through a radiator of that output between tf and tb.
    static double Flow(double power, double tf, double tb);
};

// One run of the adaptation over the chosen rooms: each room hands its
// radiators (Room::AdaptRadiators), each radiator gets its curve.
class RadiatorAdaptationRun : public RadiatorAdaptation {
public:
    RadiatorAdaptationSettings Settings;
    // In the order computed; a radiator met again replaces its record.
    std::vector<AdaptRadStruct> Records;

    // Radiator::ComputeAdaptCurve; raises for a type the family does not
    // hold and for present temperatures that give no output.
    void AdaptRadiator(const Radiator &radiator, qint32 roomGroup, const QString &roomName, float roomTemperature,
                       float load, float radiatorsPower) override;
    // What Room::ApplyRadiatorAdaptation writes for the record at the point
    // of that index (forward temperature ForwardTempMin + index).
    RadiatorAdaptationResult ResultFor(const AdaptRadStruct &record, int index) const;
};
