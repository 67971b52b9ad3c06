/*
 * Finds the temperature at which a primary heater's power line crosses the building's load line,
 * and the share of the season's degree hours the primary covers. CalculateBivalence takes its
 * inputs from a TBivalence, writes the two results back into it and fills the charts. The hours
 * come through a DegreeHoursSource callback, which HourlyDegreeHours builds from hourly climate
 * data. The stream and XML methods all go through one ordered list of the twelve values.
 */
#include "Bivalence.h"

#include "ENISO52010.h"

#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Attribute names for the XML, matched by index with BivalenceValues: both lists must keep the
// same order and length, or values are stored under the wrong names.
const char *const BivalenceValueNames[12] = {"InsideTemp",         "HeatingStartTemp", "MinHeatingPower",
                                              "MaxHeatingPower",    "MaxHeatingPowerTemp", "HeaterMaxPower",
                                              "HeaterMaxPowerTemp", "HeaterMinPowerTemp", "HeaterMinPower",
                                              "StopPrimaryHeaterTemp", "BivalenceTemp", "FirstHeaterRate"};

// A template so that one list serves both the const writers and the readers. The pointers lead
// into r and are valid only as long as it is. The order is also the stream's layout, so changing
// it makes stored data unreadable.
template <class R>
auto BivalenceValues(R &r)
{
    return std::array{&r.InsideTemp,         &r.HeatingStartTemp,   &r.MinHeatingPower, &r.MaxHeatingPower,
                      &r.MaxHeatingPowerTemp, &r.HeaterMaxPower,     &r.HeaterMaxPowerTemp,
                      &r.HeaterMinPowerTemp,  &r.HeaterMinPower,     &r.StopPrimaryHeaterTemp,
                      &r.BivalenceTemp,       &r.FirstHeaterRate};
}

} // namespace

// The returned function keeps a reference to sun, which must outlive it.
DegreeHoursSource HourlyDegreeHours(const ENISO52010 &sun)
{
    return [&sun](float inside, float limitDifference, float &degreeHours, float &hours) {
        degreeHours = hours = 0;
        if (!sun.HasHourlyData())
            return false;
        // The limit only selects the hours; the degrees are counted from the inside temperature.
        // With inside 20 and a difference of 8 the limit is 12, and an hour at 10 adds 10 degree
        // hours, not 2.
        const float limit = inside - limitDifference;
        // Summed in double, since thousands of small additions in float would lose precision.
        double dh = 0;
        int h = 0;
        for (const ENISO52010Day &day : sun.Days)
            for (const ENISO52010Hour &hour : day.Hours)
                if (hour.Temp <= limit) {
                    dh += inside - hour.Temp;
                    ++h;
                }
        degreeHours = float(dh);
        hours = float(h);
        return true;
    };
}

void TBivalence::WriteStream(TStream &stream) const
{
    StreamWriteShort(stream, Flags);
    for (const float *v : BivalenceValues(*this))
        StreamWriteFloat(stream, *v);
}

void TBivalence::ReadStream(TStream &stream)
{
    // Must read in the order WriteStream writes: the flags, then the twelve floats.
    StreamReadShort(stream, Flags);
    for (float *v : BivalenceValues(*this))
        StreamReadFloat(stream, *v);
}

void TBivalence::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("BivalenceCalc"));
    WriteXmlAttrInt(e, QStringLiteral("Flags"), Flags);
    const auto values = BivalenceValues(*this);
    for (size_t i = 0; i < values.size(); ++i)
        WriteXmlAttrFloat(e, QString::fromLatin1(BivalenceValueNames[i]), *values[i]);
}

bool TBivalence::ReadXMLNode(const XmlNode &node)
{
    ReadXmlAttrShort(node, QStringLiteral("Flags"), Flags);
    const auto values = BivalenceValues(*this);
    for (size_t i = 0; i < values.size(); ++i)
        ReadXmlAttrFloat(node, QString::fromLatin1(BivalenceValueNames[i]), *values[i]);
    return true;
}

void TBivalence::ReadXML(XmlPullParser &parser)
{
    Flags = qint16(StrToInt(parser.Attribute(QStringLiteral("Flags")), INT16_MIN, INT16_MAX));
    const auto values = BivalenceValues(*this);
    for (size_t i = 0; i < values.size(); ++i)
        *values[i] = ParseValue(parser.Attribute(QString::fromLatin1(BivalenceValueNames[i])), PV_ANY);
}

// The part of the load the primary carries at temperature t, with load a*t+b and primary power
// c*t+d. With a=-0.5, b=10, c=0 and d=12, the load at -10 is 15 and the share 12/15 = 0.8; at 0
// the load is 10 and the share is capped at 1.
double BivalenceLines::PrimaryShare(double t, double stopTemp) const
{
    if (t < stopTemp)
        return 0;
    const double load = a * t + b;
    // No load left to carry: counted as fully covered, which also keeps the division below away
    // from zero.
    if (load <= 0)
        return 1;
    return std::min(1.0, (c * t + d) / load);
}

bool CalculateBivalence(TBivalence &r, BivalenceCharts &charts, const DegreeHoursSource &degreeHours)
{
    // The load line needs two distinct temperatures, or its slope would divide by almost nothing.
    // Both early returns come before anything is written to r or the charts.
    if (std::abs(r.HeatingStartTemp - r.MaxHeatingPowerTemp) < 0.1f)
        return false;
    BivalenceLines l;
    // A load of 0 at 20 degrees and 17.5 at -15 gives a = -17.5/35 = -0.5 and b = 17.5-7.5 = 10.
    l.a = (double(r.MinHeatingPower) - r.MaxHeatingPower) / (double(r.HeatingStartTemp) - r.MaxHeatingPowerTemp);
    l.b = r.MaxHeatingPower - l.a * r.MaxHeatingPowerTemp;
    l.c = 0;
    l.d = r.HeaterMaxPower;
    // Without the flag, or with the two temperatures too close together, the primary's power is
    // taken as constant at HeaterMaxPower.
    const bool twoPoints = (r.Flags & TBivalence::TwoPoints) && std::abs(r.HeaterMinPowerTemp - r.HeaterMaxPowerTemp) > 0.1f;
    if (twoPoints) {
        l.c = (double(r.HeaterMinPower) - r.HeaterMaxPower) / (double(r.HeaterMinPowerTemp) - r.HeaterMaxPowerTemp);
        l.d = r.HeaterMaxPower - l.c * r.HeaterMaxPowerTemp;
    }
    // Parallel lines have no single crossing point.
    if (std::abs(l.a - l.c) < 0.000001)
        return false;
    // Where a*t+b equals c*t+d: with a=-0.5, b=10, c=0 and d=12 this is 2/-0.5 = -4, where both
    // powers are 12.
    r.BivalenceTemp = float((l.d - l.b) / (l.a - l.c));

    charts.Load = {{r.HeatingStartTemp, r.MinHeatingPower}, {r.MaxHeatingPowerTemp, r.MaxHeatingPower}};
    if (l.c != 0)
        charts.PrimaryPower = {{r.HeaterMinPowerTemp, r.HeaterMinPower}, {r.HeaterMaxPowerTemp, r.HeaterMaxPower}};
    else
        charts.PrimaryPower = {{r.HeatingStartTemp, r.HeaterMaxPower}, {r.MaxHeatingPowerTemp, r.HeaterMaxPower}};

    // Without a stop temperature the primary never stops: a sentinel of
    // -31 C would switch it off for list points below -31 (a bivalence point
    // far below the coldest hour) and lose their share.
    double stop = -std::numeric_limits<double>::infinity();
    if (r.Flags & TBivalence::HasStop)
        stop = (r.Flags & TBivalence::StopsAtBivalence) ? r.BivalenceTemp : r.StopPrimaryHeaterTemp;

    // Hours and degree hours of all the time at or below t. The source expects a distance below
    // the inside temperature, hence the subtraction. Without a source both stay 0.
    auto hoursAt = [&](double t, float &dh, float &h) {
        dh = h = 0;
        if (degreeHours)
            degreeHours(r.InsideTemp, float(r.InsideTemp - t), dh, h);
    };
    std::vector<double> temps;
    double reference = 0;
    bool first = true;
    for (double t = -30; t < r.HeatingStartTemp; t += 1) {
        // Skips the whole degrees colder than any hour. The first one with hours sets the load
        // that counts as 100 percent: if the coldest hour is -12.4, that is the load at -12.
        if (first) {
            float dh, h;
            hoursAt(t, dh, h);
            if (!(h > 0))
                continue;
            reference = l.a * t + l.b;
            first = false;
        }
        temps.push_back(t);
    }
    temps.push_back(r.HeatingStartTemp);
    // A point close to each side of the crossing keeps the bend sharp in the chart and in the sum.
    temps.push_back(r.BivalenceTemp - 0.001);
    temps.push_back(r.BivalenceTemp + 0.001);
    // The share drops to 0 at the stop, so it gets its own pair of points, unless the crossing's
    // pair is already there. The infinite default fails the first test.
    if (stop > -30 && std::abs(stop - r.BivalenceTemp) > 0.1) {
        temps.push_back(stop - 0.001);
        temps.push_back(stop + 0.001);
    }
    // The added points are out of order, and the loop below needs rising temperatures to take
    // differences of cumulative degree hours.
    std::sort(temps.begin(), temps.end());

    charts.PrimaryArea.clear();
    charts.SecondaryArea.clear();
    double previousDh = 0, share = 0, previousT = temps.front();
    for (double t : temps) {
        float dh, h;
        hoursAt(t, dh, h);
        const double s = l.PrimaryShare(t, stop);
        // Without a load base (no cold hours at any whole degree) the chart has
        // nothing to be a share of.
        const double load = reference > 0 ? (l.a * t + l.b) / reference * 100 : 0;
        // Plotted over the cumulative hours; the two areas add up to the load in percent of the
        // reference.
        charts.PrimaryArea.push_back({h, load * s});
        charts.SecondaryArea.push_back({h, (1 - s) * load});
        // Each step's new degree hours are weighted with the share at the middle of the step. From
        // -6 to -5, with the lines above, the load at -5.5 is 12.75 and the share 0.941, so 200
        // new degree hours add about 188.
        share += l.PrimaryShare((previousT + t) / 2, stop) * (dh - previousDh);
        previousDh = dh;
        previousT = t;
    }
    float seasonDh, seasonH;
    hoursAt(r.HeatingStartTemp, seasonDh, seasonH);
    // A season without degree hours gives a rate of 0 instead of a division by zero.
    r.FirstHeaterRate = seasonDh > 0 ? float(share / seasonDh) : 0.0f;
    return true;
}
