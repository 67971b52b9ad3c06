#include "ClimateTestSupport.h"

#include "climate/MetArchiveBuilder.h"
#include "core/DebugFlags.h"
#include "core/ProgramState.h"
#include "storage/ProjektOptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString MetHour(const QString &date, int hour, float temp, float global, float direct, float diffuse)
{
    return QStringLiteral("<MetHour Date=\"%1\" Time=\"%2:00:00\" Temp=\"%3\" IGlobalHor=\"%4\" IDir=\"%5\" "
                          "IDiffHor=\"%6\"/>")
        .arg(date)
        .arg(hour)
        .arg(QString::number(temp).replace(QLatin1Char('.'), QLatin1Char(',')))
        .arg(global)
        .arg(direct)
        .arg(diffuse);
}

const QString BerlinAttributes = QStringLiteral("Latitude=\"52,496\" Longitude=\"13,414\" TimeZone=\"1\"");

// One June day whose noon hour has the given radiation; every other hour is dark.
ENISO52010 OneJuneDay(float global, float direct, float diffuse)
{
    QString hours;
    for (int h = 0; h < 24; ++h)
        hours += h == 12 ? MetHour(QStringLiteral("15/06/2011"), h, 20, global, direct, diffuse)
                         : MetHour(QStringLiteral("15/06/2011"), h, 15, 0, 0, 0);
    return ENISO52010::FromXml(ClimateDocument(BerlinAttributes, hours));
}

TEST(ENISO52010Calculator, AnHourWithoutGlobalIrradianceGivesNothingEvenWithTheSunUp)
{
    QString hours;
    for (int h = 0; h < 24; ++h)
        hours += MetHour(QStringLiteral("15/06/2011"), h, 20, 0, h == 12 ? 500.0f : 0.0f, 0);
    ENISO52010 sun = ENISO52010::FromXml(ClimateDocument(BerlinAttributes, hours));
    ASSERT_TRUE(sun.LoadError().isEmpty()) << qPrintable(sun.LoadError());
    EXPECT_FLOAT_EQ(sun.Days[0].Hours[12].Zenith, 90);
    const qint16 p = sun.GetPlaneIndex(180, 90);
    EXPECT_FLOAT_EQ(sun.GetPlaneIrradiation(p, -1).Series1[5], 0);
}

TEST(ENISO52010Calculator, WithoutDirectIrradianceOnlyTheDiffusePartCounts)
{
    ENISO52010 sun = OneJuneDay(200, 0, 200);
    const qint16 p = sun.GetPlaneIndex(180, 90);
    const ENISO52010PlaneResult &r = sun.PlaneHours(p)[12];
    EXPECT_GT(r.Direct, 0); // the circumsolar part is there ...
    const ENISO52010YearResult year = sun.GetPlaneIrradiation(p, -1);
    EXPECT_FLOAT_EQ(year.Series1[5], r.Diffuse); // ... but is dropped with the direct part
    EXPECT_FLOAT_EQ(year.Series2[5], r.Diffuse);
}

TEST(ENISO52010Calculator, GroundReflectionReachesVerticalPlanesByHalfAndHorizontalNot)
{
    ENISO52010 sun = OneJuneDay(700, 600, 200);
    const ENISO52010Hour &hour = sun.Days[0].Hours[12];
    const qint16 flat = sun.GetPlaneIndex(0, 0);
    const qint16 wall = sun.GetPlaneIndex(0, 90); // north wall: no beam, no circumsolar part
    const ENISO52010PlaneResult &f = sun.PlaneHours(flat)[12];
    const ENISO52010PlaneResult &w = sun.PlaneHours(wall)[12];
    // Horizontal: the beam and the sky give back the measured global value.
    EXPECT_NEAR(f.Direct + f.Diffuse, 600 * hour.CosZenith + 200, 1e-3);
    // North wall: the sky terms of the Perez model plus G / 2.
    const double sky = 200 * ((1 - hour.F1) / 2 + hour.F2);
    EXPECT_NEAR(w.Diffuse, sky + hour.GroundBase / 2, 1e-3);
    EXPECT_FLOAT_EQ(w.Direct, 0);
}

TEST(ENISO52010Calculator, PlanesThatRoundAlikeShareTheirIndexAndClearStartsAgain)
{
    ENISO52010 sun = OneJuneDay(700, 600, 200);
    const qint16 a = sun.GetPlaneIndex(181, 90);
    EXPECT_EQ(sun.GetPlaneIndex(179.6f, 88), a);
    EXPECT_EQ(sun.Planes.size(), 1u);
    const qint16 b = sun.GetPlaneIndex(270, 30);
    EXPECT_EQ(b, 1);
    const float west = sun.GetPlaneIrradiation(b, -1).Series1[5];
    sun.Clear();
    EXPECT_TRUE(sun.Planes.empty());
    const qint16 c = sun.GetPlaneIndex(270, 30);
    EXPECT_EQ(c, 0);
    EXPECT_FLOAT_EQ(sun.GetPlaneIrradiation(c, -1).Series1[5], west);
    EXPECT_EQ(sun.Days.size(), 1u);
}

TEST(ENISO52010Calculator, AShadedHourLosesItsDirectPart)
{
    ENISO52010 sun = OneJuneDay(700, 600, 200);
    const qint16 p = sun.GetPlaneIndex(180, 90);
    CoveringSource source;
    source.Azimuth = 180;
    source.Mask.fill(0xFF); // every sky cell blocked
    const qint16 c = sun.GetCoveringIndex(ENISO52010Covering(source));
    const ENISO52010PlaneResult &r = sun.PlaneHours(p)[12];
    EXPECT_FLOAT_EQ(sun.GetPlaneIrradiation(p, c).Series1[5], r.Diffuse);
    EXPECT_FLOAT_EQ(sun.GetPlaneIrradiation(p, -1).Series1[5], r.Direct + r.Diffuse);
}

// A year of hours whose temperature is a known function of month, day and
// hour, made into the archive's layout by the build step itself.
ClimateYearSource SyntheticYear()
{
    ClimateYearSource y;
    y.Latitude = 47.5f;
    y.Longitude = 19;
    y.MonthYear.fill(2010);
    for (int m = 0; m < 12; ++m)
        for (int d = 1; d <= DaysInMonth[m]; ++d)
            for (int h = 0; h < 24; ++h) {
                ClimateYearRow r;
                r.Month = m + 1;
                r.Day = d;
                r.Hour = h;
                // January is cold at night: 3 hours at -6, the rest at +2.
                r.T2m = m == 0 ? (h < 3 ? -6.0f : 2.0f) : float(m) + (h == 5 ? 1.0f : 0.0f);
                y.Rows.push_back(r);
            }
    return y;
}

TEST(ENISO52010Calculator, StatisticsOfTheYear)
{
    // In UTC+0 the rows stay where they are.
    const ENISO52010 sun = ENISO52010::FromXml(BuildHourlyMetXml(SyntheticYear(), 0));
    ASSERT_TRUE(sun.LoadError().isEmpty()) << qPrintable(sun.LoadError());
    ASSERT_EQ(sun.Days.size(), 365u);
    // January: (3 * -6 + 21 * 2) / 24 = 1.
    EXPECT_FLOAT_EQ(*sun.GetMonthlyOutdoorTemperature(0), 1.0f);
    // Night hours 0..5 and 23: (3 * -6 + 4 * 2) / 7 = -1.43 -> -1.4.
    EXPECT_FLOAT_EQ(*sun.GetMonthlyNightTemperature(0), -1.4f);
    EXPECT_EQ(*sun.GetColdHours(0), 3 * 31);
    EXPECT_FLOAT_EQ(*sun.GetColdHoursMeanTemperature(0), -6.0f);
    EXPECT_EQ(*sun.GetColdHours(1), 0);
    EXPECT_FALSE(sun.GetColdHoursMeanTemperature(1).has_value());
    // March: 2 + 1/24.
    EXPECT_FLOAT_EQ(*sun.GetMonthlyOutdoorTemperature(2), 2.0f);
    EXPECT_FLOAT_EQ(sun.StatisticsValue(ENISO52010::HourOfMonth + 24 * 2 + 5), 3.0f);
    // 15 October to 15 April: 183 days; 15 May to 15 September: 124 days.
    EXPECT_EQ(sun.StatisticsCount(ENISO52010::HeatingSeasonHours), 183 * 24);
    EXPECT_EQ(sun.StatisticsCount(ENISO52010::SummerHours), 124 * 24);
    EXPECT_EQ(sun.StatisticsCount(ENISO52010::YearHours), 8760);
    // Operating hours 5:00 for 1 hour in March at 20 C: (20 - 3) / (20 - 2).
    float ratios[12];
    ASSERT_TRUE(sun.GetOperatingHoursTemperatureRatios(20, 5, 1, ratios));
    EXPECT_NEAR(ratios[2], 17.0 / 18.0, 1e-5);
    // Within half a kelvin of the month's mean the ratio is exactly 1.
    ASSERT_TRUE(sun.GetOperatingHoursTemperatureRatios(2.3f, 5, 1, ratios));
    EXPECT_FLOAT_EQ(ratios[2], 1.0f);
}

TEST(ENISO52010Calculator, TheTimeZoneShiftsTheYearAsACircle)
{
    const ENISO52010 sun = ENISO52010::FromXml(BuildHourlyMetXml(SyntheticYear(), 1));
    ASSERT_EQ(sun.Days.size(), 365u);
    // 1 January 0:00 CET is 31 December 23:00 UTC (month 11: 11 C).
    EXPECT_FLOAT_EQ(sun.Days[0].Hours[0].Temp, 11);
    EXPECT_FLOAT_EQ(sun.Days[0].Hours[1].Temp, -6);
    EXPECT_FLOAT_EQ(sun.Days[0].Hours[4].Temp, 2);
    EXPECT_FLOAT_EQ(sun.Site.TimeZone, 1);
}

TEST(ENISO52010Calculator, SimpleDataAnswerWhenTheOptionSaysSo)
{
    QString simple = QStringLiteral("<KalvendMonthMet Month=\"6\" Temp=\"20\">"
                                    "<IGlobal Compass=\"0\" Gradient=\"0\">300</IGlobal>"
                                    "<IGlobal Compass=\"90\" Gradient=\"30\">250</IGlobal>"
                                    "<IGlobal Compass=\"180\" Gradient=\"30\">280</IGlobal></KalvendMonthMet>");
    QString hours;
    for (int h = 0; h < 24; ++h)
        hours += MetHour(QStringLiteral("15/01/2011"), h, 10, 0, 0, 0);
    ENISO52010 sun = ENISO52010::FromXml(ClimateDocument(BerlinAttributes, hours, simple));
    TProjektOptions options;
    options.Energetic.EPBDSimpleCalcFlags = 1;
    // A horizontal plane of any azimuth reads orientation 0, tilt 0.
    const qint16 flat = sun.GetPlaneIndex(180, 0);
    EXPECT_FLOAT_EQ(sun.GetPlaneIrradiation(flat, -1, &options).Series1[5], 300.0f * 24 * 30);
    // Tilt 10 reads the 30 column; azimuth 100 is orientation 2 (east).
    const qint16 east = sun.GetPlaneIndex(100, 10);
    EXPECT_FLOAT_EQ(sun.GetPlaneIrradiation(east, -1, &options).Series2[5], 250.0f * 24 * 30);
    EXPECT_FLOAT_EQ(sun.GetPlaneIrradiation(sun.GetPlaneIndex(200, 30), -1, &options).Series1[5], 280.0f * 24 * 30);
    EXPECT_FLOAT_EQ(*sun.GetMonthlyOutdoorTemperature(5, &options), 20.0f);
    EXPECT_FLOAT_EQ(*sun.GetAnnualMeanTemperature(&options), 20.0f * 30 / 365);
    // Without the option the hourly year answers.
    EXPECT_FLOAT_EQ(*sun.GetMonthlyOutdoorTemperature(0), 10.0f);
}

TEST(ENISO52010Calculator, AMissingArchiveIsReportedAndNothingCountsAsComputed)
{
    ENISO52010 sun(QStringLiteral("/nonexistent/TNM_Met.zip"), QStringLiteral("TNM_Met.xml"));
    EXPECT_TRUE(sun.LoadError().contains(QStringLiteral("/nonexistent/TNM_Met.zip")));
    EXPECT_FALSE(sun.HasHourlyData());
    const qint16 p = sun.GetPlaneIndex(180, 90);
    EXPECT_FALSE(sun.GetPlaneIrradiation(p, -1).Computable);
    EXPECT_FALSE(sun.GetMonthlyOutdoorTemperature(0).has_value());
    EXPECT_FALSE(sun.GetColdHours(0).has_value());
    float ratios[12];
    EXPECT_FALSE(sun.GetOperatingHoursTemperatureRatios(20, 8, 10, ratios));
}

TEST(ENISO52010Calculator, ADamagedHourNamesItsRecordAndLeavesNoPartialYear)
{
    QString hours = MetHour(QStringLiteral("01/01/2011"), 0, 1, 0, 0, 0) +
                    QStringLiteral("<MetHour Date=\"01/01/2011\" Time=\"1:00:00\" Temp=\"x1\"/>");
    const ENISO52010 sun = ENISO52010::FromXml(ClimateDocument(BerlinAttributes, hours));
    EXPECT_TRUE(sun.LoadError().contains(QStringLiteral("MetHour 2"))) << qPrintable(sun.LoadError());
    EXPECT_FALSE(sun.HasHourlyData());
}

TEST(ENISO52010Calculator, AnArchiveOfAnotherEntryIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.zip"));
    WriteArchive(file, QStringLiteral("Other.xml"), QByteArrayLiteral("<KalvendDB/>"));
    const ENISO52010 sun(file, QStringLiteral("TNM_Met.xml"));
    EXPECT_TRUE(sun.LoadError().contains(QStringLiteral("TNM_Met.xml")));
}

// The built-in year: Berlin's PVGIS typical year (see docs/climate.md).
class BuiltinClimateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_sun = new ENISO52010(BuiltinClimate()); }
    static void TearDownTestSuite()
    {
        delete s_sun;
        s_sun = nullptr;
    }
    static ENISO52010 *s_sun;
};
ENISO52010 *BuiltinClimateTest::s_sun = nullptr;

TEST_F(BuiltinClimateTest, LoadsTheWholeYearWithItsOwnSite)
{
    ENISO52010 &sun = *s_sun;
    ASSERT_TRUE(sun.LoadError().isEmpty()) << qPrintable(sun.LoadError());
    ASSERT_EQ(sun.Days.size(), 365u);
    size_t hours = 0;
    for (const ENISO52010Day &d : sun.Days)
        hours += d.Hours.size();
    EXPECT_EQ(hours, 8760u);
    EXPECT_NEAR(sun.Site.Latitude, 52.496, 1e-4);
    EXPECT_NEAR(sun.Site.Longitude, 13.414, 1e-4);
    EXPECT_FLOAT_EQ(sun.Site.TimeZone, 1);
    EXPECT_TRUE(sun.HasSimpleData());
    EXPECT_EQ(sun.SimpleData.Shadows.size(), 105u);
    // The data set's README: mean 11.2 C, minimum -8.8 C.
    EXPECT_NEAR(*sun.GetAnnualMeanTemperature(), 11.2, 0.1);
    float coldest = 100;
    for (const ENISO52010Day &d : sun.Days)
        for (const ENISO52010Hour &h : d.Hours)
            coldest = std::min(coldest, h.Temp);
    EXPECT_NEAR(coldest, -8.8, 0.05);
}

TEST_F(BuiltinClimateTest, HorizontalIrradiationIsTheMeasuredGlobalIrradiation)
{
    ENISO52010 &sun = *s_sun;
    const ENISO52010YearResult flat = sun.GetPlaneIrradiation(sun.GetPlaneIndex(0, 0), -1);
    double year = 0;
    for (float m : flat.Series1)
        year += m;
    // The data set's README: 1,180 kWh/m2a global horizontal.
    EXPECT_NEAR(year / 1000, 1180, 12);
}

TEST_F(BuiltinClimateTest, WallsWindowsAndRoofsGetTheirSun)
{
    ENISO52010 &sun = *s_sun;
    auto annual = [&](float azimuth, float tilt) {
        const ENISO52010YearResult r = sun.GetPlaneIrradiation(sun.GetPlaneIndex(azimuth, tilt), -1);
        EXPECT_TRUE(r.Computable);
        double s = 0;
        for (float m : r.Series1)
            s += m;
        return s / 1000;
    };
    const double south = annual(180, 90), west = annual(270, 90), roof = annual(180, 30), north = annual(0, 90);
    // At 52.5 N a south wall gets somewhat less than the horizontal, a
    // south roof of 30 degrees about a tenth more.
    EXPECT_GT(south, 1180 * 0.75);
    EXPECT_LT(south, 1180 * 0.95);
    EXPECT_GT(roof, 1180 * 1.05);
    EXPECT_LT(roof, 1180 * 1.2);
    EXPECT_LT(west, south);
    EXPECT_GT(west, north);
    // The west wall gets far more in June than in December.
    const ENISO52010YearResult w = sun.GetPlaneIrradiation(sun.GetPlaneIndex(270, 90), -1);
    EXPECT_GT(w.Series1[5], 3 * w.Series1[11]);
}

TEST_F(BuiltinClimateTest, TheSimpleBlockAgreesWithTheHourlyYear)
{
    ENISO52010 &sun = *s_sun;
    TProjektOptions options;
    options.Energetic.EPBDSimpleCalcFlags = 1;
    const qint16 p = sun.GetPlaneIndex(180, 90);
    const ENISO52010YearResult hourly = sun.GetPlaneIrradiation(p, -1);
    const ENISO52010YearResult simple = sun.GetPlaneIrradiation(p, -1, &options);
    for (int m = 0; m < 12; ++m)
        EXPECT_NEAR(simple.Series1[size_t(m)], hourly.Series1[size_t(m)], 0.05 * 24 * DaysInMonth[m] + 1) << m;
    // Deeper overhangs shade more, and a south wall more in June than in December.
    float f30[12], f70[12];
    sun.SimpleData.GetShadowFactors(2, 30, 90, 4, f30);
    sun.SimpleData.GetShadowFactors(2, 70, 90, 4, f70);
    EXPECT_LT(f70[5], f30[5]);
    EXPECT_LT(f70[5], f70[11]);
    EXPECT_GT(f70[5], 0);
}

} // namespace

namespace {

TEST(ENISO52010Diagnostics, HoursWhoseMeasuredValuesDoNotFitTheSunAreLogged)
{
    ScopedProgramState state;
    QStringList log;
    DebugHooks hooks;
    hooks.IsFlagSet = [](const QString &flag) { return flag == QLatin1String("ENISO52010error"); };
    hooks.WriteLog = [&](const QString &line, const QString &category) {
        if (category == QLatin1String("ENISO52010"))
            log << line;
    };
    SetDebugHooks(hooks);
    QString hours;
    for (int h = 0; h < 24; ++h) {
        // 2:00 with light (the sun is down: "+nap+"); noon with a beam that
        // implies another zenith ("/nap/"); 13:00 consistent.
        const float global = h == 2 ? 5.0f : h == 12 ? 700.0f : 0.0f;
        const float direct = h == 12 ? 400.0f : 0.0f;
        hours += MetHour(QStringLiteral("15/06/2011"), h, 15, global, direct, h == 2 ? 5.0f : 100.0f);
    }
    const ENISO52010 sun = ENISO52010::FromXml(ClimateDocument(BerlinAttributes, hours));
    ASSERT_EQ(log.size(), 2) << qPrintable(log.join(QLatin1Char('\n')));
    EXPECT_TRUE(log[0].startsWith(QStringLiteral(" 2: h:0.1")));
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" +nap+")));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral(" 12: h:")));
    EXPECT_TRUE(log[1].contains(QStringLiteral(" /nap/ ")));
}

} // namespace
