#pragma once

#include "PVGISService.h"

#include "platform/Xml.h"
#include "storage/GPSPos.h"

#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

class TStream;
class XmlPullParser;
class TPVGIS;

// The results fetched since the program started; only grows.
using PVGISResultCache = std::vector<TPVGIS>;

// A photovoltaic system's yearly and monthly yield from PVGIS: a
// grid-connected system (kind 0, "/api/pvcalc") or an off-grid one with a
// battery (kind 1, "/api/SHScalc").
class TPVGIS {
public:
    enum Kind : qint16 { Grid = 0, OffGrid = 1 };
    enum Mounting : qint32 {
        Fixed = 1,
        BuildingIntegrated = 2,
        InclinedAxis = 4,
        TwoAxis = 8,
        OptimiseSlope = 16,
        OptimiseAngles = 32,
    };

    qint16 SystemMode = Grid;
    float Latitude = 0;
    float Longitude = 0;
    qint16 DatabaseIndex = 1;
    qint16 PVTechnologyIndex = 0;
    float PeakPower = 0;
    float SystemLoss = 14;
    float Slop = 35;
    float Azimut = 0;
    qint32 Flags = 3;
    float EnergyProduction = 0;
    float Variability = 0;
    float TotalLoss = 0;
    float Irradiation = 0;
    float CalcedSlop = 0;
    float CalcedAzimut = 0;
    std::array<std::array<float, 3>, 13> Monthly{};
    float OffGridPeakPower = 0;
    float BatterySize = 0;
    float CutOff = 40;
    float ConsumptionDay = 0;
    float OffGridSlop = 35;
    float OffGridAzimut = 0;
    float NotCapturedEnergy = 0;
    float EnergyDeficit = 0;
    std::array<std::array<float, 4>, 12> OffGridMonthly{};
    std::array<std::array<float, 3>, 10> Histogram{};

    void ClearResults();
    void SetPosition(double latitude, double longitude);
    // The project's position (TProjektData::GetGPSPos) in decimal degrees.
    void SetPosition(const TGPSPos &position) { SetPosition(position.Latitude.ToDegrees(), position.Longitude.ToDegrees()); }

    // The request's path key and query text (the Part of the service's
    // address after "?").
    QString QueryText() const;
    bool SameInputs(const TPVGIS &o) const;

    // Answers from the cache or from one request. A request that fails, or a
    // reply that does not read, is reported (IDS_GETPVGISDATAERROR), keeps
    // the former results and caches nothing.
    bool Query(PVGISResultCache &cache, const PVGISServiceSettings &service, const HttpProxySettings &proxy);
    // Reads a reply into the results; raises Exception naming the line that
    // does not read.
    void ParseReply(const QStringList &lines);

    void WriteStream(TStream &stream) const;
    void ReadStream(TStream &stream, qint32 version);
    void WriteXML(XmlNode parent) const;
    bool ReadXML(XmlPullParser &parser);
    void ReadXMLNode(const XmlNode &element);

    friend bool operator==(const TPVGIS &, const TPVGIS &) = default;
};
