/*
 * Checks two climate calculations: a week of hourly hot water shares scaled to mean days, and the
 * temperature at which a primary heater's output meets the building's load line. A profile takes
 * its type first, then Normalize works out the day factors that Demand is read with. For the
 * heater, WorkedRecord supplies the input and a callback supplies degree hours; CalculateBivalence
 * writes its results back into the record and fills the charts. Both kinds are also written to a
 * stream and to XML, and must come back equal from the stream, the node reader and the pull
 * parser.
 */
#include "ClimateTestSupport.h"

#include "core/Stream.h"
#include "climate/Bivalence.h"
#include "climate/HMVUsingProfile.h"
#include "platform/XmlPullParser.h"

#include <gtest/gtest.h>

namespace {

TEST(HotWaterProfile, BuiltinProfilesNormaliseToSevenMeanDays)
{
    THMVUsingProfile home;
    EXPECT_EQ(home.DaySum(0), 40);
    EXPECT_EQ(home.DaySum(6), 40);
    ASSERT_TRUE(home.Normalize());
    // The home week sums to 7 x 40 = 280, so the factor is 7 / 280; the share of 7 at 19 h becomes
    // 0.175 of a mean day.
    EXPECT_FLOAT_EQ(home.Demand(0, 19), 7 * 7.0f / 280);
    THMVUsingProfile work;
    work.SetType(THMVUsingProfile::Workplace);
    ASSERT_TRUE(work.Normalize());
    // The workplace draws on five days only, 5 x 40 = 200. The larger factor 7 / 200 makes up for
    // the empty weekend, so the week still sums to 7.
    EXPECT_FLOAT_EQ(work.DayFactors[0], 7.0f / 200);
    for (int h = 0; h < 24; ++h) {
        EXPECT_EQ(work.Value(5, h), 0);
        EXPECT_EQ(work.Value(6, h), 0);
    }
    float week = 0;
    for (int d = 0; d < 7; ++d)
        for (int h = 0; h < 24; ++h)
            week += work.Demand(d, h);
    EXPECT_NEAR(week, 7, 1e-5);
    THMVUsingProfile user;
    user.SetType(THMVUsingProfile::User);
    EXPECT_FALSE(user.Normalize()); // draws nothing
}

TEST(HotWaterProfile, TheUserSharesSurviveASwitchAndEveryStoredForm)
{
    THMVUsingProfile p;
    p.SetType(THMVUsingProfile::User);
    for (int d = 0; d < 7; ++d)
        for (int h = 0; h < 24; ++h)
            p.ProfileItems[size_t(d)][size_t(h)] = qint16((d * 24 + h) % 21);
    p.SetType(THMVUsingProfile::Home);
    // The built-in table has 0 at this hour where the user share is 1, so the two checks tell
    // which of them Value reads and that the switch leaves ProfileItems alone.
    EXPECT_EQ(p.Value(0, 1), 0);
    p.SetType(THMVUsingProfile::User);
    EXPECT_EQ(p.Value(0, 1), 1);

    MyMemoryStream s;
    p.WriteStream(s);
    // Two bytes followed by 168 two-byte shares, 338 in all; a change of this size breaks streams
    // already stored.
    EXPECT_EQ(s.Size(), 2 + 168 * 2);
    s.SetPosition(0);
    THMVUsingProfile fromStream;
    fromStream.ReadStream(s);
    EXPECT_TRUE(fromStream == p);
    EXPECT_EQ(fromStream.ProfileItems, p.ProfileItems);

    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    p.WriteXML(doc.DocumentElement());
    THMVUsingProfile fromNode;
    fromNode.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("HMVUsingProfile")));
    EXPECT_EQ(fromNode.ProfileItems, p.ProfileItems);

    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    THMVUsingProfile fromParser;
    while (parser.Scan())
        if (parser.CurPartType() == XmlPullParser::ptStartTag && parser.CurName() == QLatin1String("HMVUsingProfile")) {
            ASSERT_TRUE(fromParser.ReadXML(parser));
        }
    EXPECT_EQ(fromParser.ProfileType, THMVUsingProfile::User);
    EXPECT_EQ(fromParser.ProfileItems, p.ProfileItems);

    // A built-in profile has no days.
    XmlDocument builtin;
    builtin.Create(QStringLiteral("Root"));
    THMVUsingProfile work;
    work.SetType(THMVUsingProfile::Workplace);
    work.WriteXML(builtin.DocumentElement());
    const XmlNode e = builtin.DocumentElement().ChildElement(QStringLiteral("HMVUsingProfile"));
    EXPECT_TRUE(e.ChildElements().isEmpty());
    THMVUsingProfile back;
    back.ReadXMLNode(e);
    EXPECT_EQ(back.ProfileType, THMVUsingProfile::Workplace);
    EXPECT_TRUE(back == work);
}

// Degree hours of a climate whose temperatures spread evenly: one hour at
// each tenth of a degree from -20 to +20.
bool EvenClimate(float inside, float limitDifference, float &dh, float &h)
{
    // Both sums restart here because the caller's variables may hold anything. The limit is
    // inclusive and only selects hours, while the degrees count from the inside temperature: with
    // 20 inside and a difference of 8, the 321 hours from -20 to 12 give 321 x 24 = 7704 degree
    // hours.
    dh = h = 0;
    for (int i = -200; i <= 200; ++i) {
        const float t = i / 10.0f;
        if (t <= inside - limitDifference) {
            dh += inside - t;
            h += 1;
        }
    }
    return true;
}

// The load line runs from 10 at -15 °C to 2 at 15 °C, falling 8 / 30 per degree. It meets the
// constant output of 5 at 15 - 3 x 30 / 8 = 3.75 °C. Other tests change single fields of this
// record and rely on that figure.
TBivalence WorkedRecord()
{
    TBivalence r;
    r.Flags = TBivalence::HasData | TBivalence::Print;
    r.InsideTemp = 20;
    r.HeatingStartTemp = 15;
    r.MinHeatingPower = 2;
    r.MaxHeatingPower = 10;
    r.MaxHeatingPowerTemp = -15;
    r.HeaterMaxPower = 5;
    return r;
}

TEST(Bivalence, TheWorkedExampleCrossesAt375)
{
    TBivalence r = WorkedRecord();
    BivalenceCharts charts;
    ASSERT_TRUE(CalculateBivalence(r, charts, EvenClimate));
    EXPECT_NEAR(r.BivalenceTemp, 3.75, 1e-5);
    EXPECT_GT(r.FirstHeaterRate, 0.5);
    // Below the crossing the primary still runs but falls short: at 0 °C the load is 6 and it
    // gives 5, so its share stays under 1.
    EXPECT_LT(r.FirstHeaterRate, 1);
    ASSERT_EQ(charts.Load.size(), 2u);
    EXPECT_DOUBLE_EQ(charts.PrimaryPower[0].Y, 5);
    EXPECT_EQ(charts.PrimaryArea.size(), charts.SecondaryArea.size());
    // Above the bivalence point the primary carries it all.
    EXPECT_DOUBLE_EQ(charts.SecondaryArea.back().Y, 0);
}

TEST(Bivalence, LinesThatCannotBeFormedChangeNothing)
{
    TBivalence r = WorkedRecord();
    // A marker no calculation here would give; finding it afterwards proves that a failed call
    // leaves the former result in place.
    r.BivalenceTemp = 99;
    // Only 0.05 degrees from the heating start at 15, too close together to form a load line.
    r.MaxHeatingPowerTemp = 15.05f;
    BivalenceCharts charts;
    EXPECT_FALSE(CalculateBivalence(r, charts, EvenClimate));
    EXPECT_FLOAT_EQ(r.BivalenceTemp, 99);
    // Parallel: a two-point primary with the load line's slope.
    r = WorkedRecord();
    r.Flags |= TBivalence::TwoPoints;
    // From 11 at -15 to 3 at 15 the output also falls 8 / 30 per degree. It stays 1 above the load
    // throughout, so there is no crossing to report.
    r.HeaterMaxPowerTemp = -15;
    r.HeaterMaxPower = 11;
    r.HeaterMinPowerTemp = 15;
    r.HeaterMinPower = 3;
    EXPECT_FALSE(CalculateBivalence(r, charts, EvenClimate));
    // Equal two-point temperatures fall back to the constant output.
    r = WorkedRecord();
    r.Flags |= TBivalence::TwoPoints;
    r.HeaterMaxPowerTemp = r.HeaterMinPowerTemp = 0;
    // This value must be ignored: with equal temperatures only HeaterMaxPower, still 5, counts,
    // which brings back 3.75.
    r.HeaterMinPower = 1;
    ASSERT_TRUE(CalculateBivalence(r, charts, EvenClimate));
    EXPECT_NEAR(r.BivalenceTemp, 3.75, 1e-5);
}

TEST(Bivalence, SharesAtTheEnds)
{
    TBivalence r = WorkedRecord();
    // Even at -20 °C, the coldest hour of the even climate, the load line reaches only about 11.3.
    r.HeaterMaxPower = 20; // covers everything, no stop
    BivalenceCharts charts;
    ASSERT_TRUE(CalculateBivalence(r, charts, EvenClimate));
    EXPECT_FLOAT_EQ(r.FirstHeaterRate, 1);
    // No cold hours at all: 0.
    r = WorkedRecord();
    // The callback succeeds but reports no degree hours, so the share has no total to be divided
    // by and must come out as 0, not as NaN.
    ASSERT_TRUE(CalculateBivalence(r, charts, [](float, float, float &dh, float &h) {
        dh = h = 0;
        return true;
    }));
    EXPECT_FLOAT_EQ(r.FirstHeaterRate, 0);
    // Stopping at the bivalence point lowers the share; no extra points.
    TBivalence stops = WorkedRecord();
    stops.Flags |= TBivalence::HasStop | TBivalence::StopsAtBivalence;
    TBivalence runs = WorkedRecord();
    BivalenceCharts c1, c2;
    ASSERT_TRUE(CalculateBivalence(stops, c1, EvenClimate));
    ASSERT_TRUE(CalculateBivalence(runs, c2, EvenClimate));
    // The two records differ only in the stop flags, so the lower share can come from nothing
    // else.
    EXPECT_LT(stops.FirstHeaterRate, runs.FirstHeaterRate);
    EXPECT_EQ(c1.PrimaryArea.size(), c2.PrimaryArea.size());
}

TEST(Bivalence, TheBuiltinClimateGivesTheDegreeHours)
{
    const ENISO52010 sun = BuiltinClimate();
    TBivalence r = WorkedRecord();
    BivalenceCharts charts;
    // HourlyDegreeHours turns the climate into a callback with the same signature as EvenClimate.
    ASSERT_TRUE(CalculateBivalence(r, charts, HourlyDegreeHours(sun)));
    EXPECT_GT(r.FirstHeaterRate, 0.8); // Berlin's year is rarely below 3.75 C ... for long
    EXPECT_LT(r.FirstHeaterRate, 1);
    float dh, h;
    // An empty climate makes the callback return false, so its outputs must not be read; dh and h
    // are left uninitialised here for that reason.
    EXPECT_FALSE(HourlyDegreeHours(ENISO52010())(20, 8, dh, h));
}

TEST(Bivalence, StoredFormsRoundTrip)
{
    TBivalence r = WorkedRecord();
    r.BivalenceTemp = 3.75f;
    r.FirstHeaterRate = 0.9f;
    MyMemoryStream s;
    r.WriteStream(s);
    // Two bytes and twelve four-byte values, 50 in all; a field added to the stream has to be
    // counted here too.
    EXPECT_EQ(s.Size(), 2 + 12 * 4);
    s.SetPosition(0);
    TBivalence back;
    back.ReadStream(s);
    EXPECT_EQ(back, r);
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    r.WriteXML(doc.DocumentElement());
    TBivalence fromNode;
    EXPECT_TRUE(fromNode.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("BivalenceCalc"))));
    EXPECT_EQ(fromNode, r);
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    TBivalence fromParser;
    // The record is written as an element without children, so the parser reports it as an empty
    // tag; waiting for a start tag, as the user profile test does, would never read it.
    while (parser.Scan())
        if (parser.CurName() == QLatin1String("BivalenceCalc") && parser.CurPartType() == XmlPullParser::ptEmptyTag)
            fromParser.ReadXML(parser);
    EXPECT_EQ(fromParser, r);
}

} // namespace
