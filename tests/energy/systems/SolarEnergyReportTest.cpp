/*
 * Checks the text report of the solar item under both rule sets, by searching for text identifiers
 * and numbers in the output. Items are calculated first, since the report prints results as well
 * as inputs. SolarReport passes a section number that selects one part, or -1 for the whole
 * report.
 */
#include "energy/systems/SolarEnergyItem.h"

#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"

#include <gtest/gtest.h>

namespace {

// The section argument is changed by the call: it comes back one higher, so -1 returns as 0 and
// part 0 as 1. Callers must set it again before each report.
QString SolarReport(const TSolarEnergyItem &s, qint16 &section, bool renewable = true)
{
    TPrintfStringStream stream;
    s.WriteReport(stream, QString(), section, TEnergyReportOptions{renewable, s.Options()});
    return stream.Text();
}

} // namespace

TEST(SolarEnergyReport, SectionsByRulesAndCase)
{
    ScopedProgramState state;
    RegisterEnergySystemKinds();
    TProjektOptions options;
    options.Energetic.EPBDCalculationNorm = 7;
    ProjectContext context{nullptr, &options, nullptr};

    TSolarEnergyItem value(context);
    value.Flags = 0;
    value.Energy = 1000;
    value.CalculateWithAreas(100, 100, &options);
    qint16 section = -1;
    QString text = SolarReport(value, section);
    EXPECT_EQ(section, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("ID_SOLARENERGY0")));
    // 1000 / 100 is printed as 10.00 without a minus sign, although the item is a gain.
    EXPECT_TRUE(text.contains(QStringLiteral("{\\b 10.00}"))) << text.toStdString();

    TSolarEnergyItem gain(context);
    gain.Flags = TSolarEnergyItem::Calculated | TSolarEnergyItem::Photovoltaic;
    gain.OriginalEnergy = 2000;
    gain.EnergySourceType = 0;
    gain.CalculateWithAreas(100, 100, &options);
    section = -1;
    const QString whole = SolarReport(gain, section);
    QString parts;
    // The three sections joined in order must equal the whole report, so nothing is missing or
    // printed twice. A copy of the counter is passed because the call changes it.
    for (qint16 n = 0; n < 3; ++n) {
        qint16 part = n;
        parts += SolarReport(gain, part);
        EXPECT_EQ(part, n + 1);
    }
    EXPECT_EQ(parts, whole);
    EXPECT_TRUE(whole.contains(QStringLiteral("ID_SOLARENERGY4")));
    EXPECT_TRUE(whole.contains(QStringLiteral("2000 * ")));
    EXPECT_TRUE(whole.contains(QStringLiteral(" / 100 = ")));

    // The context points at these options, so items created from here on follow the new rules.
    options.Energetic.EPBDCalculationNorm = 8;
    TSolarEnergyItem pv(context);
    ASSERT_EQ(pv.Mode, 1);
    pv.SimplePV.PeakPower = 5;
    pv.OriginalEnergy = 5400;
    pv.CalculateWithAreas(100, 100, &options);
    section = -1;
    text = SolarReport(pv, section);
    EXPECT_TRUE(text.contains(QStringLiteral("ID_PVGIS20")));
    EXPECT_TRUE(text.contains(QStringLiteral("5.000")));
    EXPECT_FALSE(text.contains(QStringLiteral("ID_SOLARENERGY4")));
    // Only the flags change, with no new calculation: the report picks its text from the flags at
    // the time of writing.
    pv.Flags = TSolarEnergyItem::Photovoltaic | TSolarEnergyItem::GivenYield;
    section = 1;
    EXPECT_TRUE(SolarReport(pv, section).contains(QStringLiteral("5400")));
    pv.Flags = TSolarEnergyItem::Wind;
    section = 0;
    const QString windHead = SolarReport(pv, section);
    EXPECT_FALSE(windHead.contains(QStringLiteral("ID_SOLARENERGY")));
    // Guards the check above, which an empty report would also pass.
    EXPECT_FALSE(windHead.isEmpty());
}
