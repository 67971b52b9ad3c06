/*
 * Checks the collector and solar panel tables: loading, lookups by name and by choice index, the
 * orientation factor, interpolated yields and range checks. The tests on built-in data create a
 * ScopedProgramState first and then read the tables through BuiltinCollectorTables. The last test
 * parses a small XML text of its own and needs no program state. Expected numbers are tied to the
 * table contents, so a change to the built-in data changes them too.
 */
#include "energy/systems/SimpleCollector.h"

#include "core/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Throws instead of asserting because gtest's ASSERT macros cannot be used in a function that
// returns a value. gtest reports the exception as a failure of the calling test, and no null
// pointer is dereferenced.
const TSimpleCollector &BuiltinCollectorTables()
{
    const TSimpleCollector *tables = SimpleCollectorTables();
    if (!tables)
        throw std::runtime_error("the built-in collector tables are missing");
    return *tables;
}

} // namespace

TEST(SimpleCollector, BuiltinTablesLoad)
{
    ScopedProgramState state;
    const TSimpleCollector &t = BuiltinCollectorTables();
    ASSERT_EQ(t.GetCollectorTypeCount(), 2);
    EXPECT_EQ(t.FindCollectorType(QStringLiteral("síkkolektor")), 0);
    EXPECT_EQ(t.FindCollectorType(QStringLiteral("vákumcsöves")), 1);
    // Names match exactly: a trailing space or a missing accent already gives -1.
    EXPECT_EQ(t.FindCollectorType(QStringLiteral("vákumcsöves ")), -1);
    EXPECT_EQ(t.FindCollectorType(QStringLiteral("vakumcsöves")), -1);
    EXPECT_EQ(t.CollectorTypes[0].Areas.size(), 15u);
    EXPECT_EQ(t.CollectorTypes[1].Values.size(), 10u);
    EXPECT_FLOAT_EQ(t.CollectorTypes[0].Values[0].ColSurface, 1.5f);
    EXPECT_FLOAT_EQ(t.CollectorTypes[1].Values[9].Values[14], 6048);
    EXPECT_FLOAT_EQ(t.Efficiency.F[0][0], 9.88e-9f);
    EXPECT_FLOAT_EQ(t.Efficiency.F[2][2], 0.821f);
    EXPECT_EQ(t.Panel.Directions, (std::vector<qint16>{90, 45, 0}));
    EXPECT_EQ(t.Panel.Values.size(), 10u);
    EXPECT_EQ(t.CollectorTypeTexts().size(), 2);
    EXPECT_EQ(t.CollectorTypeChoice(QStringLiteral("vákumcsöves")), 1);
    // An unknown name selects choice 0 here, while FindCollectorType reports it as -1.
    EXPECT_EQ(t.CollectorTypeChoice(QStringLiteral("ismeretlen")), 0);
    EXPECT_EQ(t.GetCollectorTypeFromChoice(1), QStringLiteral("vákumcsöves"));
    EXPECT_EQ(t.GetCollectorTypeFromChoice(-1), QString());
    EXPECT_EQ(t.GetCollectorTypeText(QStringLiteral("ismeretlen")), QString());
}

TEST(SimpleCollector, OrientationFactorsInSinglePrecision)
{
    ScopedProgramState state;
    const TCollectorEfficiency &e = BuiltinCollectorTables().Efficiency;
    struct Case {
        float Azimuth, Tilt, Factor;
    } cases[] = {{180, 45, 0.99402f}, {180, 0, 0.821f}, {180, 90, 0.6932f},
                 {90, 45, 0.6976f},   {270, 45, 0.75434f}, {135, 30, 0.92485f}};
    // The expected factors carry five decimals, so the tolerance is just over half a unit of the
    // last one.
    for (const Case &c : cases)
        EXPECT_NEAR(e.GetFactor(c.Azimuth, c.Tilt), c.Factor, 0.000006f) << c.Azimuth << " " << c.Tilt;
}

TEST(SimpleCollector, CollectorYieldsAndRanges)
{
    ScopedProgramState state;
    const TSimpleCollector &t = BuiltinCollectorTables();
    // The table value 1888 times the orientation factor 0.99402 gives about 1876.7.
    EXPECT_NEAR(t.GetCollectorYield(0, 4, 100, 180, 45), 1876.7f, 0.05f);
    EXPECT_FLOAT_EQ(t.GetCollectorYield(0, 4, 100, 180, 45), 1888 * t.Efficiency.GetFactor(180, 45));
    const TSimpleCollectorType &flat = t.CollectorTypes[0];
    EXPECT_FLOAT_EQ(flat.GetTableValue(4.5f, 105), 2037.75f);
    // Inputs outside the table are held at its edges: surface 12 drops to 10 and area 30 rises to
    // 40.
    EXPECT_FLOAT_EQ(flat.GetTableValue(12, 30), flat.GetTableValue(10, 40));
    EXPECT_FLOAT_EQ(flat.GetTableValue(12, 30), 1291);
    // Two types are loaded, so 2 is the first index past the end; it yields 0, as -1 does.
    EXPECT_FLOAT_EQ(t.GetCollectorYield(2, 4, 100, 180, 45), 0);
    EXPECT_FLOAT_EQ(t.GetCollectorYield(-1, 4, 100, 180, 45), 0);

    // The range checks change their argument to the nearest limit and return the allowed range as
    // text, written with the given decimal sign. The limits themselves are valid: 10 returns an
    // empty text.
    float area = 30;
    EXPECT_EQ(flat.CheckAreaRange(area, QLatin1Char('.')), QStringLiteral("[40;300]"));
    EXPECT_FLOAT_EQ(area, 40);
    float surface = 1;
    EXPECT_EQ(flat.CheckSurfaceRange(surface, QLatin1Char(',')), QStringLiteral("[1,5;10]"));
    EXPECT_FLOAT_EQ(surface, 1.5f);
    surface = 10;
    EXPECT_EQ(flat.CheckSurfaceRange(surface, QLatin1Char(',')), QString());
    area = 301;
    EXPECT_FALSE(flat.CheckAreaRange(area, QLatin1Char('.')).isEmpty());
    EXPECT_FLOAT_EQ(area, 300);
}

TEST(SimpleCollector, PanelYieldsAndChoices)
{
    ScopedProgramState state;
    const TSimpleSolarPanel &p = BuiltinCollectorTables().Panel;
    EXPECT_FLOAT_EQ(p.GetPanelYield(200, 35), 1080);
    EXPECT_FLOAT_EQ(p.GetPanelYield(90, 90), 527);
    EXPECT_FLOAT_EQ(p.GetPanelYield(180, 0), 942);
    // The five choices are 180 plus and minus the table's three directions 90, 45 and 0.
    EXPECT_EQ(p.PanelCompassChoices(), (std::vector<qint16>{90, 135, 180, 225, 270}));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(p.GetPanelCompassFromChoice(k), 90 + 45 * k);
    EXPECT_EQ(p.GetPanelCompassFromChoice(-1), 180);
    EXPECT_EQ(p.PanelCompassChoice(225), 3);
    // A compass value that is not among the choices gives index 0, although choice index -1 gives
    // 180.
    EXPECT_EQ(p.PanelCompassChoice(200), 0);
    EXPECT_EQ(p.GetPanelGradientFromChoice(-1), 0);
    EXPECT_EQ(p.GetPanelGradientFromChoice(4), 40);
    EXPECT_EQ(p.PanelGradientChoice(30), 3);
    EXPECT_EQ(TSimpleSolarPanel::GetPanelCompassText(200), QStringLiteral("200°"));
    EXPECT_EQ(TSimpleSolarPanel::GetPanelGradientText(35), QStringLiteral("35°"));
}

TEST(SimpleCollector, BrokenTablesAreRefusedRowByRow)
{
    // Only the first row fits its two areas. The second has three values, the third has three with
    // one not a number, and a collector left without rows is dropped as a whole.
    const TSimpleCollector t = TSimpleCollector::FromXml(
        "<KalvendDB><!-- x --><Collector Type=\"a\"><Areas>40;50</Areas>"
        "<Values ColSurface=\"1,5\">1;2</Values><Values ColSurface=\"2\">1;2;3</Values>"
        "<Values ColSurface=\"3\">4;x;5</Values></Collector>"
        "<Collector Type=\"empty\"><Areas>40</Areas></Collector>"
        "<SolarPanel><Directions>0</Directions><Values Gradient=\"30\">1000</Values></SolarPanel></KalvendDB>");
    ASSERT_EQ(t.GetCollectorTypeCount(), 1);
    EXPECT_EQ(t.CollectorTypes[0].Values.size(), 1u);
    // Area 45 lies halfway between 40 and 50, so the result is halfway between 1 and 2.
    EXPECT_FLOAT_EQ(t.GetCollectorType(0)->GetTableValue(1.5f, 45), 1.5f);
    EXPECT_FLOAT_EQ(t.Panel.GetPanelYield(90, 90), 1000);
    EXPECT_FLOAT_EQ(TSimpleCollector().GetCollectorYield(0, 4, 100, 180, 45), 0);
    EXPECT_FLOAT_EQ(TSimpleSolarPanel().GetPanelYield(180, 30), 0);
}
