#pragma once

#include <QString>

#include <array>
#include <vector>

class ENISO52010;
class MyMemoryStream;
class TPrintfStringStream;
class TProjektOptions;
class XmlNode;
class XmlPullParser;
struct TListItem;

// The soil the pipe of a soil collector lies in: conductivity W/mK, density
// kg/m3, specific heat J/kgK.
struct SoilProperties {
    float Conductivity;
    float Density;
    float SpecificHeat;
};

// The ground heat exchanger (earth-to-air pipe) a ventilation system can
// draw its outdoor air through. Month by month it gives the undisturbed soil
// temperature at the pipe's depth (the yearly wave of the surface
// temperature, damped and delayed with depth) and the temperature of the air
// leaving the pipe (an exponential approach of the air to the soil
// temperature). The monthly and annual mean outdoor temperatures come from
// the EN ISO 52010-1 climate data.
class TSoilCollector {
public:
    static constexpr int SoilTypeCount = 5;
    // The soil table by SoilType.
    static const SoilProperties &Soil(int soilType);

    // The defaults; the monthly results start at 0 (no climate data yet).
    TSoilCollector() = default;
    // The defaults with the monthly mean outdoor temperatures of the climate
    // data as soil and outlet temperatures (0 where they are missing).
    explicit TSoilCollector(const ENISO52010 &climate, const TProjektOptions *options = nullptr);

    qint16 SoilType = 0; // row of the soil table, 0 to 4
    float z = 2; // depth of the pipe, m
    float TubeL = 50; // length of the pipe, m
    float TubeD = 0.2f; // outer diameter, m
    float Tubev = 0.02f; // wall thickness, m
    float TubeThermalCond = 0.43f; // pipe wall, W/mK
    // Bit m for month m (0 January): January to March, November, December.
    qint16 UsedMonths = 3079;
    std::array<float, 12> SoilTemp{}; // °C at the pipe's depth
    std::array<float, 12> OutTemp{}; // outlet air, °C

    bool MonthUsed(int month) const { return month >= 0 && month < 12 && (UsedMonths & (1 << month)) != 0; }

    // Fills SoilTemp and OutTemp for an air flow in m3/h. False, the results
    // left as they were, when the climate data are missing, the air flow is
    // not above 0, the pipe's sizes, depth or wall conductivity cannot be
    // computed with, or the soil type is out of range.
    bool Calculate(float airFlow, const ENISO52010 &climate, const TProjektOptions *options = nullptr);
    // OutTemp of a month; a month outside 0 to 11 raises Exception.
    float GetOutletTemperature(int month) const;

    // The stored form (its own chunk of the ventilation item).
    void WriteStream(MyMemoryStream &stream) const;
    void ReadStream(MyMemoryStream &stream);
    // Element "SoilCollector" with attributes and twelve "Month" children.
    void WriteXML(XmlNode parent) const;
    // Called at the start tag "SoilCollector"; true at its end tag, false
    // when the document ends first.
    bool ReadXML(XmlPullParser &parser);
    void ReadXMLNode(const XmlNode &element);

    // The monthly result rows: row m gets the mean outdoor temperature, the
    // soil temperature and, for months in use, the rise and the outlet
    // temperature. Nothing without climate data; missing rows are added.
    void FillResultList(std::vector<TListItem> &rows, const ENISO52010 &climate,
                        const TProjektOptions *options = nullptr) const;
    // The collector's data as report lines.
    void WriteReport(TPrintfStringStream &stream) const;
    // The months in use as Roman numerals, separated by ",".
    QString UsedMonthsText() const;

    friend bool operator==(const TSoilCollector &, const TSoilCollector &) = default;
};

// The report templates of the collector in the program's string table.
void RegisterSoilCollectorTexts();
