#pragma once

#include "platform/Xml.h"

#include <QtGlobal>

#include <functional>
#include <vector>

class ENISO52010;
class TStream;
class XmlPullParser;

// Degree hours (K h, against the inside temperature) and hours of the
// outdoor temperatures at or below inside - limitDifference; false when the
// climate data are missing.
using DegreeHoursSource = std::function<bool(float inside, float limitDifference, float &degreeHours, float &hours)>;
// The same from the hourly year of the calculator.
DegreeHoursSource HourlyDegreeHours(const ENISO52010 &sun);

struct BivalencePoint {
    double X = 0;
    double Y = 0;
};

// The two charts of a bivalence: the power lines over the outdoor
// temperature, and the load-duration areas of the two generators.
struct BivalenceCharts {
    std::vector<BivalencePoint> Load;
    std::vector<BivalencePoint> PrimaryPower;
    std::vector<BivalencePoint> PrimaryArea;
    std::vector<BivalencePoint> SecondaryArea;
};

// A primary heat generator beside a secondary one: where the building's
// load line crosses the primary output line, and the primary share of the
// season's heat.
class TBivalence {
public:
    enum : qint16 { HasData = 1, TwoPoints = 2, StopsAtBivalence = 4, HasStop = 8, Print = 16 };

    qint16 Flags = 0;
    float InsideTemp = 0;
    float HeatingStartTemp = 0;
    float MinHeatingPower = 0;
    float MaxHeatingPower = 0;
    float MaxHeatingPowerTemp = 0;
    float HeaterMaxPower = 0;
    float HeaterMaxPowerTemp = 0;
    float HeaterMinPowerTemp = 0;
    float HeaterMinPower = 0;
    float StopPrimaryHeaterTemp = 0;
    float BivalenceTemp = 0;
    float FirstHeaterRate = 0;

    void WriteStream(TStream &stream) const;
    void ReadStream(TStream &stream);
    void WriteXML(XmlNode parent) const;
    bool ReadXMLNode(const XmlNode &node);
    void ReadXML(XmlPullParser &parser);

    friend bool operator==(const TBivalence &, const TBivalence &) = default;
};

// The lines of one calculation.
struct BivalenceLines {
    double a = 0, b = 0; // load P_d(T) = a T + b
    double c = 0, d = 0; // primary P_g(T) = c T + d
    double PrimaryShare(double t, double stopTemp) const;
};

// Fills BivalenceTemp and FirstHeaterRate and the charts; false (and
// nothing changed) when the lines cannot be formed.
bool CalculateBivalence(TBivalence &record, BivalenceCharts &charts, const DegreeHoursSource &degreeHours);
