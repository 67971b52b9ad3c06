/*
 * Checks a buried pipe that warms or cools air month by month. Calculate takes an air flow and
 * climate data, fills the ground temperature at pipe depth for the twelve months and then the
 * outlet temperature for the months in use, and the tests rebuild both from formulas written out
 * here. One climate object is loaded for the whole suite, and its monthly means serve as input and
 * as expected values. The remaining tests cover refused input, the stream and XML forms, the
 * result list and the text report.
 */
#include "energy/systems/SoilCollector.h"

#include "core/BuiltinLanguage.h"
#include "core/FloatFormat.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "climate/ENISO52010.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// A year of 365 days, matching the period used in the ground temperature formula.
constexpr int SoilTestMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The middle of month m in days from the start of the year.
double MidMonthDay(int m)
{
    // Months count from 0. January gives 31 / 2 = 15.5, and February gives 31 + 28 / 2 = 45.
    double day = 0;
    for (int i = 0; i < m; ++i)
        day += SoilTestMonthDays[i];
    return day + SoilTestMonthDays[m] / 2.0;
}

// The undisturbed ground temperature of Kusuda and Achenbach (1965), the
// periodic solution of the heat equation in a half-space (Carslaw and Jaeger,
// Conduction of Heat in Solids, 2.6), with time in days:
//   T(z, t) = Tm - As exp(-z sqrt(pi / (365 a))) cos(2 pi / 365 (t - t0 - z/2 sqrt(365 / (pi a))))
// a the soil's diffusivity in m2/day, As the surface amplitude, t0 the day
// of the coldest surface.
double Kusuda(double z, double day, double mean, double amplitude, double coldestDay, double diffusivityPerDay)
{
    // Depth acts twice: the exponential shrinks the yearly swing and the z term delays it. At z =
    // 0 both effects vanish, so on the coldest day the result is exactly mean - amplitude.
    constexpr double pi = std::numbers::pi;
    return mean - amplitude * std::exp(-z * std::sqrt(pi / (365 * diffusivityPerDay))) *
                      std::cos(2 * pi / 365 * (day - coldestDay - z / 2 * std::sqrt(365 / (pi * diffusivityPerDay))));
}

// Loads the climate once for all tests of the suite and copies its monthly and annual means into
// members before each test. The tests pass the shared object on to Calculate and must leave it
// unchanged, since later tests use the same one.
class SoilCollectorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_climate = new ENISO52010(QStringLiteral(KV_CLIMATE_ARCHIVE), QStringLiteral("TNM_Met.xml"));
    }
    static void TearDownTestSuite()
    {
        delete s_climate;
        // Cleared after the delete so that no dangling pointer remains if the suite is set up
        // again.
        s_climate = nullptr;
    }
    void SetUp() override
    {
        EnsureBuiltinLanguage(Languages());
        // A fatal failure in SetUp keeps the test body from running, so no test works on means
        // that could not be loaded. It also comes before the dereferences below, which need the
        // data to be present.
        ASSERT_TRUE(s_climate->LoadError().isEmpty()) << qPrintable(s_climate->LoadError());
        for (int m = 0; m < 12; ++m)
            m_outdoor[size_t(m)] = *s_climate->GetMonthlyOutdoorTemperature(m);
        m_mean = *s_climate->GetAnnualMeanTemperature();
    }

    static ENISO52010 *s_climate;
    ScopedProgramState m_programState;
    std::array<float, 12> m_outdoor{};
    float m_mean = 0;
};
// A static data member that is not inline needs this one definition outside the class.
ENISO52010 *SoilCollectorTest::s_climate = nullptr;

TEST_F(SoilCollectorTest, ANewRecordStartsFromTheOutdoorMeans)
{
    const TSoilCollector c(*s_climate);
    EXPECT_EQ(c.SoilType, 0);
    EXPECT_FLOAT_EQ(c.z, 2);
    EXPECT_FLOAT_EQ(c.TubeL, 50);
    EXPECT_FLOAT_EQ(c.TubeD, 0.2f);
    EXPECT_FLOAT_EQ(c.Tubev, 0.02f);
    EXPECT_FLOAT_EQ(c.TubeThermalCond, 0.43f);
    // The mask has one bit per month, bit 0 for January. 3079 is 0xC07, so bits 0, 1, 2, 10 and 11
    // are set: January to March, November and December.
    EXPECT_EQ(c.UsedMonths, 3079);
    EXPECT_EQ(c.SoilTemp, m_outdoor);
    EXPECT_EQ(c.OutTemp, m_outdoor);
    // Without climate data the start values are 0.
    const TSoilCollector none{ENISO52010()};
    EXPECT_EQ(none.SoilTemp, (std::array<float, 12>{}));
}

TEST_F(SoilCollectorTest, SoilTemperatureIsTheDampedPeriodicSolution)
{
    // The yearly swing is measured from the July mean, index 6, to the annual mean.
    const double amplitude = double(m_outdoor[6]) - m_mean;
    ASSERT_GT(amplitude, 5); // a real year: July well above the mean
    // Two soils with their own material data, so the damping and the delay are checked for more
    // than one diffusivity.
    for (qint16 soil : {qint16(0), qint16(3)}) {
        const SoilProperties &p = TSoilCollector::Soil(soil);
        // Conductivity over density times specific heat gives m2/s, and the 86400 seconds of a day
        // turn it into the m2/day that the formula expects.
        const double diffusivityPerDay = double(p.Conductivity) / (double(p.Density) * p.SpecificHeat) * 86400;
        for (float depth : {0.0f, 1.0f, 2.0f}) {
            TSoilCollector c(*s_climate);
            c.SoilType = soil;
            c.z = depth;
            ASSERT_TRUE(c.Calculate(300, *s_climate));
            for (int m = 0; m < 12; ++m)
                EXPECT_NEAR(c.SoilTemp[size_t(m)], Kusuda(depth, MidMonthDay(m), m_mean, amplitude, 15.5, diffusivityPerDay),
                            2e-4)
                    << "soil " << soil << " depth " << depth << " month " << m;
        }
    }
    // At the surface the coldest month is January, at the full amplitude.
    TSoilCollector surface(*s_climate);
    surface.z = 0;
    ASSERT_TRUE(surface.Calculate(300, *s_climate));
    // January's middle is day 15.5, the coldest day itself, so the cosine is 1 and nothing is
    // damped at depth 0.
    EXPECT_NEAR(surface.SoilTemp[0], m_mean - amplitude, 1e-4);
    EXPECT_EQ(std::min_element(surface.SoilTemp.begin(), surface.SoilTemp.end()) - surface.SoilTemp.begin(), 0);
}

TEST_F(SoilCollectorTest, OutletApproachesTheSoilWithTheTransferUnits)
{
    constexpr double pi = std::numbers::pi;
    TSoilCollector c(*s_climate);
    // Sets all twelve bits. July is outside the default mask and would otherwise just keep the
    // outdoor mean, which would defeat the summer check below.
    c.UsedMonths = 0xFFF;
    const float flow = 400;
    ASSERT_TRUE(c.Calculate(flow, *s_climate));
    // January by the stated exchanger: the convective coefficient at the
    // pipe's air speed, the wall, and the transfer units of air at
    // 1.204 kg/m3 and 0.279 Wh/kgK.
    const double di = 0.2 - 2 * 0.02;
    // The flow is in m3/h and the free bore is 0.16 m, so 400 / 0.0201 m2 / 3600 gives about 5.5
    // m/s.
    const double w = flow / (pi * di * di / 4) / 3600;
    const double te = m_outdoor[0];
    const double alpha = std::pow(w, 0.75) * ((-0.0077 * te / 100 + 0.23) * te / 100 + 4.13) / std::pow(di, 0.25);
    // The wall and the inner air film are resistances in series, both referred to the inner
    // surface. The wall contributes ln(0.2 / 0.16) * 0.16 / 2 / 0.43, about 0.0415 m2K/W.
    const double k = 1 / (std::log(0.2 / di) * di / 2 / 0.43 + 1 / alpha);
    // Heat passed per kelvin over the 50 m pipe, divided by the heat capacity of the air stream.
    // With outdoor air near 0 °C this is about 2.2, so the air covers 1 - exp(-2.2), roughly 89 %,
    // of the way to the soil temperature.
    const double units = k * pi * di * 50 / (flow * 1.204 * 0.279);
    EXPECT_NEAR(c.OutTemp[0], te + (1 - std::exp(-units)) * (c.SoilTemp[0] - te), 1e-4);
    EXPECT_FLOAT_EQ(c.GetOutletTemperature(0), c.OutTemp[0]);
    // In winter the soil warms the air, in summer it cools it.
    EXPECT_GT(c.OutTemp[0], m_outdoor[0]);
    EXPECT_LT(c.OutTemp[6], m_outdoor[6]);

    // The two limits of the exchanger. A very large flow leaves the air almost no time to change,
    // and a very small one lets it reach the soil temperature.
    TSoilCollector huge = c;
    ASSERT_TRUE(huge.Calculate(1e7f, *s_climate));
    TSoilCollector tiny = c;
    ASSERT_TRUE(tiny.Calculate(0.5f, *s_climate));
    for (size_t m = 0; m < 12; ++m) {
        EXPECT_NEAR(huge.OutTemp[m], m_outdoor[m], 0.05) << m;
        EXPECT_NEAR(tiny.OutTemp[m], tiny.SoilTemp[m], 0.05) << m;
    }
    // Valid months are 0 to 11, and the values just outside on either side are refused.
    EXPECT_THROW(c.GetOutletTemperature(12), Exception);
    EXPECT_THROW(c.GetOutletTemperature(-1), Exception);
}

TEST_F(SoilCollectorTest, MonthsOutOfUseKeepTheOutdoorMean)
{
    TSoilCollector c(*s_climate);
    ASSERT_TRUE(c.Calculate(300, *s_climate));
    std::vector<TListItem> rows(12);
    // One row gets a caption and another an old cell beforehand, to show that filling keeps
    // captions but replaces the cells.
    rows[0].Caption = QStringLiteral("I");
    rows[5].SubItems << QStringLiteral("old");
    c.FillResultList(rows, *s_climate);
    ASSERT_EQ(rows.size(), 12u);
    // One decimal, with the language's separator, as the window shows it.
    const auto one = [](double v) { return DisplayFixed(v, 1); };
    for (int m = 0; m < 12; ++m) {
        const bool used = c.MonthUsed(m);
        // The condition restates the default mask in month numbers: 0 to 2 and 10 to 11.
        EXPECT_EQ(used, m < 3 || m > 9) << m;
        if (!used) {
            EXPECT_FLOAT_EQ(c.OutTemp[size_t(m)], m_outdoor[size_t(m)]) << m;
        }
        const QStringList &cells = rows[size_t(m)].SubItems;
        // A used month has four cells: outdoor, soil, change through the pipe and outlet. A month
        // out of use shows only the first two, and for June this also proves that the old cell is
        // gone.
        ASSERT_EQ(cells.size(), used ? 4 : 2) << m;
        EXPECT_EQ(cells[0], one(m_outdoor[size_t(m)]));
        EXPECT_EQ(cells[1], one(c.SoilTemp[size_t(m)]));
        if (used) {
            // The difference is formed from the unrounded temperatures and rounded once. It can
            // therefore differ in the last digit from the difference of the displayed cells.
            EXPECT_EQ(cells[2], one(double(c.OutTemp[size_t(m)]) - m_outdoor[size_t(m)]));
            EXPECT_EQ(cells[3], one(c.OutTemp[size_t(m)]));
        }
    }
    EXPECT_EQ(rows[0].Caption, QStringLiteral("I"));
    // Without climate data the rows stay as they are.
    std::vector<TListItem> untouched(12);
    untouched[3].SubItems << QStringLiteral("x");
    c.FillResultList(untouched, ENISO52010());
    EXPECT_EQ(untouched[3].SubItems, QStringList{QStringLiteral("x")});
}

TEST_F(SoilCollectorTest, WhatCannotBeComputedLeavesTheResults)
{
    struct Case {
        const char *Name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each one spoils a single aspect of an otherwise valid record.
        void (*Change)(TSoilCollector &);
    };
    // The wall cases follow from the free bore, TubeD - 2 * Tubev. With the default 0.2 m pipe a
    // wall of 0.1 leaves 0 and a wall of 0.15 leaves -0.1.
    const Case cases[] = {
        {"wall of half the diameter", [](TSoilCollector &c) { c.Tubev = 0.1f; }},
        {"wall beyond half the diameter", [](TSoilCollector &c) { c.Tubev = 0.15f; }},
        {"tiny cross-section", [](TSoilCollector &c) { c.TubeD = 0.0011f, c.Tubev = 0.0f; }},
        {"no conductivity", [](TSoilCollector &c) { c.TubeThermalCond = 0; }},
        {"no length", [](TSoilCollector &c) { c.TubeL = 0; }},
        {"soil type 5", [](TSoilCollector &c) { c.SoilType = 5; }},
        {"soil type -1", [](TSoilCollector &c) { c.SoilType = -1; }},
        {"negative depth", [](TSoilCollector &c) { c.z = -1; }},
        {"negative wall", [](TSoilCollector &c) { c.Tubev = -0.01f; }},
    };
    for (const Case &k : cases) {
        TSoilCollector c(*s_climate);
        // Two different marks, 99 and 98, show that a refused calculation writes to neither array.
        // The inputs must therefore be checked before the first month is stored.
        c.SoilTemp.fill(99);
        c.OutTemp.fill(98);
        k.Change(c);
        EXPECT_FALSE(c.Calculate(300, *s_climate)) << k.Name;
        EXPECT_FLOAT_EQ(c.SoilTemp[4], 99) << k.Name;
        EXPECT_FLOAT_EQ(c.OutTemp[4], 98) << k.Name;
    }
    TSoilCollector c(*s_climate);
    c.OutTemp.fill(98);
    EXPECT_FALSE(c.Calculate(300, ENISO52010())); // no climate data
    // No air flow would divide by zero.
    EXPECT_FALSE(c.Calculate(0, *s_climate));
    EXPECT_FALSE(c.Calculate(-50, *s_climate));
    EXPECT_FLOAT_EQ(c.OutTemp[0], 98);
    // The direct lookup throws for an unknown soil, while Calculate answers the same soil type
    // with false.
    EXPECT_THROW(TSoilCollector::Soil(5), Exception);
}

TSoilCollector FilledCollector()
{
    TSoilCollector c;
    c.SoilType = 3;
    c.z = 1.75f;
    c.TubeL = 42.5f;
    c.TubeD = 0.25f;
    c.Tubev = 0.0125f;
    c.TubeThermalCond = 0.35f;
    c.UsedMonths = 0x0C07;
    // Each month gets its own pair, from 5.25 and -2.5 in January to 16.25 and 3 in December, so
    // mixed-up months or arrays are noticed. These steps are exact in binary and survive the
    // conversion to text.
    for (size_t m = 0; m < 12; ++m) {
        c.SoilTemp[m] = 5.25f + float(m);
        c.OutTemp[m] = -2.5f + 0.5f * float(m);
    }
    return c;
}

TEST_F(SoilCollectorTest, StreamRoundTrips)
{
    const TSoilCollector c = FilledCollector();
    MyMemoryStream stream;
    c.WriteStream(stream);
    // The soil type, five floats, the month mask and two floats for each of twelve months: 2 + 20
    // + 2 + 96 = 120 bytes.
    ASSERT_EQ(stream.Size(), 2 + 5 * 4 + 2 + 24 * 4);
    const QByteArray bytes = stream.Data();
    EXPECT_EQ(bytes.left(2), QByteArray::fromHex("0300"));
    // The mask follows the type and the five floats, at offset 2 + 20 = 22. Its low byte comes
    // first, so 0x0C07 is stored as 07 0c.
    EXPECT_EQ(bytes.mid(22, 2), QByteArray::fromHex("070c"));
    float soil0 = 0, out0 = 0;
    std::memcpy(&soil0, bytes.constData() + 24, 4);
    std::memcpy(&out0, bytes.constData() + 28, 4);
    EXPECT_FLOAT_EQ(soil0, 5.25f); // interleaved by month
    EXPECT_FLOAT_EQ(out0, -2.5f);
    stream.SetPosition(0);
    TSoilCollector back;
    back.ReadStream(stream);
    EXPECT_EQ(back, c);
    // After the 24 bytes of the head, 36 remain. That is four whole months and only the soil
    // temperature of the fifth, so the read fails in the middle of a pair.
    MyMemoryStream cut(bytes.left(60));
    TSoilCollector broken;
    EXPECT_THROW(broken.ReadStream(cut), Exception);
}

TEST_F(SoilCollectorTest, XmlRoundTripsThroughBothReaders)
{
    const TSoilCollector c = FilledCollector();
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    c.WriteXML(doc.DocumentElement());
    const XmlNode element = doc.DocumentElement().ChildElement(QStringLiteral("SoilCollector"));
    ASSERT_TRUE(element);
    // The scalar fields are attributes of the element, and the months are its children, each with
    // its index.
    EXPECT_EQ(element.Attribute(QStringLiteral("SoilType")), QStringLiteral("3"));
    EXPECT_EQ(element.Attribute(QStringLiteral("z")), QStringLiteral("1.75"));
    EXPECT_EQ(element.Attribute(QStringLiteral("UsedMonths")), QStringLiteral("3079"));
    const QList<XmlNode> months = element.ChildElements();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months[11].Attribute(QStringLiteral("Index")), QStringLiteral("11"));
    // December's value is -2.5 + 0.5 * 11 = 3, written without decimals.
    EXPECT_EQ(months[11].Attribute(QStringLiteral("OutTemp")), QStringLiteral("3"));

    TSoilCollector fromNode;
    fromNode.ReadXMLNode(element);
    EXPECT_EQ(fromNode, c);

    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    while (parser.Scan() && parser.CurName() != QLatin1String("SoilCollector")) {
    }
    TSoilCollector fromPull;
    EXPECT_TRUE(fromPull.ReadXML(parser));
    EXPECT_EQ(fromPull, c);
}

TEST_F(SoilCollectorTest, XmlMonthsOutOfRangeAreIgnored)
{
    // Mixes usable and unusable input: a product, a decimal comma, indices just outside 0 to 11, a
    // month without an index, stray text, and a Month element after the collector has ended.
    const QByteArray xml = "<Root><SoilCollector SoilType=\"2\" TubeL=\"2*30\" Tubev=\"0,015\">"
                           "<Month Index=\"12\" SoilTemp=\"50\" OutTemp=\"50\"/>"
                           "<Month Index=\"-1\" SoilTemp=\"51\"/>"
                           "<Month SoilTemp=\"7.5\"></Month>"
                           "<Month Index=\"4\" OutTemp=\"11\">text</Month>"
                           "</SoilCollector><Month Index=\"5\" SoilTemp=\"60\"/></Root>";
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(xml));
    TSoilCollector fromNode;
    fromNode.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("SoilCollector")));
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(xml));
    while (parser.Scan() && parser.CurName() != QLatin1String("SoilCollector")) {
    }
    TSoilCollector fromPull;
    EXPECT_TRUE(fromPull.ReadXML(parser));
    // Both readers have to agree on each of these rules, so one set of checks runs over both
    // results.
    for (const TSoilCollector *c : {&fromNode, &fromPull}) {
        EXPECT_EQ(c->SoilType, 2);
        EXPECT_FLOAT_EQ(c->TubeL, 60);
        EXPECT_FLOAT_EQ(c->Tubev, 0.015f);
        EXPECT_FLOAT_EQ(c->z, 2); // absent: the default
        EXPECT_EQ(c->UsedMonths, 3079);
        EXPECT_FLOAT_EQ(c->SoilTemp[0], 7.5f); // no index: month 0
        EXPECT_FLOAT_EQ(c->OutTemp[0], 0);
        EXPECT_FLOAT_EQ(c->OutTemp[4], 11);
        // A month that carries only one of its two temperatures leaves the other at the 0 of the
        // new record.
        EXPECT_FLOAT_EQ(c->SoilTemp[4], 0);
        EXPECT_FLOAT_EQ(c->SoilTemp[5], 0); // after the element
        // The months with index 12 and -1 carry 50 and 51, and the one behind the element 60. A
        // value of 50 or more anywhere would mean that one of them was stored.
        for (float t : c->SoilTemp)
            EXPECT_LT(t, 50);
    }
    XmlPullParser unfinished;
    // The closing tag is missing, so the input ends inside the element and ReadXML reports false.
    ASSERT_TRUE(unfinished.LoadFromBuffer("<SoilCollector SoilType=\"1\"><Month Index=\"1\" SoilTemp=\"3\"/>"));
    unfinished.Scan();
    TSoilCollector partial;
    EXPECT_FALSE(partial.ReadXML(unfinished));
}

TEST_F(SoilCollectorTest, ReportNamesTheSoilThePipeAndTheMonths)
{
    TSoilCollector c;
    // The set bits of the default mask become Roman month numbers, joined by commas without
    // spaces.
    EXPECT_EQ(c.UsedMonthsText(), QStringLiteral("I,II,III,XI,XII"));
    TPrintfStringStream stream;
    c.WriteReport(stream);
    const QString text = stream.Text();
    // The month line of the default record.
    EXPECT_TRUE(text.contains(QStringLiteral(": I,II,III,XI,XII\\par"))) << qPrintable(text);
    // The soil by its language text, the keys translated.
    EXPECT_TRUE(text.contains(QStringLiteral("Nedves talaj"))) << qPrintable(text);
    // A leftover key in the output would mean that a placeholder had not been translated.
    EXPECT_FALSE(text.contains(QStringLiteral("#ID_SOILCOLLECTOR"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Talajkollektor:"))) << qPrintable(text);
    // One tabbed line per value in its format, the wall in millimetres.
    for (const char *line : {"z{\\sub koll}\\tab 2.00\\tab m\\tab (", "L{\\sub koll}\\tab 50.0\\tab m\\tab (",
                             "D{\\sub koll}\\tab 0.20\\tab m\\tab (", "v{\\sub koll}\\tab 20.0\\tab mm\\tab (",
                             "{\\f1 l}{\\sub koll}\\tab 0.43\\tab W/mK\\tab ("})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\\tqr\\tx3412\\tx3484\\tx4500")));

    TSoilCollector clay;
    clay.SoilType = 4;
    // An empty mask gives an empty list, so the month line ends right after its colon and space.
    clay.UsedMonths = 0;
    TPrintfStringStream other;
    clay.WriteReport(other);
    EXPECT_TRUE(other.Text().contains(QStringLiteral("Vizes agyag")));
    EXPECT_TRUE(other.Text().contains(QStringLiteral(": \\par"))) << qPrintable(other.Text());
}

TEST_F(SoilCollectorTest, ReportInTheDocumentLanguage)
{
    XmlDocument file;
    ASSERT_TRUE(file.LoadFile(QStringLiteral(KV_RESOURCES "/languages/English.xml")));
    TLanguage english;
    ASSERT_TRUE(english.ReadXML(file.DocumentElement()));
    // The order matters: the language must be registered before it can be selected, and both
    // selections are made before the document output begins.
    Languages().AddLanguage(english);
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    Languages().SelectSecondLanguage(QStringLiteral("English"));
    Languages().BeginDocumentOutput();
    TSoilCollector c;
    c.SoilType = 1;
    TPrintfStringStream stream;
    c.WriteReport(stream);
    // The report has to be written between Begin and End, as that is when the second language
    // applies: the text comes out in English although Magyar is the selected main language. Output
    // mode is closed before the checks.
    Languages().EndDocumentOutput();
    const QString text = stream.Text();
    for (const char *part : {"Soil collector:", "Soil: Dry sand", "(depth of the pipe)", "Months in use: I,II,III,XI,XII"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << "\n" << qPrintable(text);
}

} // namespace
