#pragma once

#include "CollectorMetData.h"
#include "HMVUsingProfile.h"

#include "platform/Xml.h"
#include "storage/GPSPos.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class TCollector;
class TClipboardStream;
class MyMemoryStream;
class XmlPullParser;

// One storage tank of nine zones (zone 0 at the bottom).
struct TCollectorBuffer {
    float dt = 10;
    float TMax = 70;
    float Volume = 300;
    qint16 SolarCoilStart = -1;
    qint16 SolarCoilZones = 0;
    qint16 HeaterCoilStart = -1;
    qint16 HeaterCoilZones = 0;
    std::array<float, 9> Zones{};
};

// The storage-tank system of a solar hot-water system and its hourly
// simulation in steps of six minutes.
class TCollectorSystem {
public:
    // The draw-off of one step stops when the hot end is no warmer than the
    // cold water by this much, and after this many pieces at most: the
    // remaining draw-off is then unsatisfied.
    static constexpr float DrawOffEpsilon = 0.01f;
    static constexpr int DrawOffPieceLimit = 1000;
    static constexpr float HotEndLimit = 45;

    qint16 Type = 0;
    float WaterInTemp = 10;
    qint16 NumOfBuffers = 1;
    std::array<TCollectorBuffer, 3> Buffers{};
    float HeatingTempStartLimit = 50;
    float HeatingTempStopLimit = 65;
    float HeatingPower = 10;
    float HeaterForwardTemp = 80;
    float HeaterBackwardTemp = 60;
    float MinZoneVolume = 300.0f / 9;
    float SystemLoss = 10;
    qint16 PumpType = 0;
    float BufferLoss = 0;
    THMVUsingProfile Profile;
    std::array<qint16, 12> MonthDays{};
    std::array<float, 12> Results{};
    float UnsatisfiedRequests = 0;
    // Day indexes of the detailed buffer log (registry value "DebugDays").
    std::vector<qint32> DebugDays;

    TCollectorSystem();

    void SetType(qint16 type);
    void ClearResults();
    void UpdateMinZoneVolume();
    // Empty when the system can be simulated; else why not (a cold water of
    // 45 C or more, a tank without volume).
    QString CheckInputs() const;

    // The yearly mean of the daily solar fraction over the series.
    float Simulate(const TCollectorMetData &series, const TCollector &owner);
    bool SameInput(const TCollectorSystem &o) const;
    void CopyResults(const TCollectorSystem &o);
    double PumpEnergy(double surface) const;

    // Working steps, open for the tests.
    float SimulateStep(float irradiance, float airTemp, float draw, float loss, bool stepLog = false, double time = 0);
    bool HeatCoil(int tank, qint16 firstZone, float totalRise, float inlet, float outlet, qint16 zones);
    void DrawOff(float litres);
    void Mix(int tank);

private:
    void SimulateDay(int day);

    void LogZones();

    // Only while a simulation runs.
    const TCollectorMetData *m_series = nullptr;
    const TCollector *m_owner = nullptr;
    TClipboardStream *m_log = nullptr;
    int m_logRows = 0;
};

// The caches a collector calculation uses for the whole run.
struct CollectorCaches {
    CollectorSeriesCache &Series;
    std::vector<TCollector> &Results;
};

// A solar collector of a hot-water system: site, collector, tank system and
// the yearly results of the simulation over PVGIS weather.
class TCollector {
public:
    float Latitude = 0;
    float Longitude = 0;
    qint16 DatabaseIndex = 0;
    qint16 TechnologyIndex = 0;
    float Surface = 4;
    float Request = 0;
    float Slop = 35;
    float Azimut = 0;
    float IrradiationSum = 0;
    float EnergyProduction = 0;
    float CoverRatio = 0;
    float ElectricRequest = 0;
    TCollectorSystem System;

    TCollector() { ClearResults(); }

    void ClearResults();
    void SetPosition(double latitude, double longitude);
    // The project's position (TProjektData::GetGPSPos) in decimal degrees.
    void SetPosition(const TGPSPos &position) { SetPosition(position.Latitude.ToDegrees(), position.Longitude.ToDegrees()); }
    // False when no series was had or the inputs cannot be simulated (said
    // through the prompt service); the results then stay as they were.
    bool Calculate(CollectorCaches caches, const PVGISServiceSettings &service, const HttpProxySettings &proxy,
                   bool force);
    // Runs the simulation over a series that is at hand.
    void CalculateWith(const TCollectorMetData &series);
    float CollectorPower(float irradiance, float meanFluidTemp, float airTemp, float &efficiency) const;
    bool SameInput(const TCollector &o) const;
    bool FindCachedResult(const std::vector<TCollector> &cache);
    void StoreResult(std::vector<TCollector> &cache) const;

    // The stored forms (zone temperatures, month days and the coil layout are
    // not stored; the coils follow the type). The readers raise Exception
    // for a tank system the simulation cannot run.
    void WriteStream(MyMemoryStream &stream) const;
    bool ReadStream(MyMemoryStream &stream, qint32 version);
    void WriteXML(XmlNode parent) const;
    bool ReadXML(XmlPullParser &parser);
    bool ReadXMLNode(const XmlNode &node);
};
