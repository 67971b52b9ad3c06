#include "model/rooms/sun/StorageReduction.h"
#include "model/rooms/sun/SunPower.h"

#include "core/Exception.h"
#include "core/ProgramState.h"
#include "climate/Covering.h"
#include "climate/SolarGeometry.h"
#include "climate/Sun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double TestRad = 3.141592653589793 / 180.0;

class SunPowerTest : public ::testing::Test {
protected:
    ScopedProgramState m_programState;
};

TEST_F(SunPowerTest, NoonOfTheStandardDayOnFourSurfaces)
{
    // Hour 12 of the standard table: azimuth 165, zenith 25, Dir 786, Dif0 188,
    // Dif1 22, Dif2 168, Dif3 0. Expected values worked out by hand.
    const double cos25 = std::cos(25 * TestRad);
    const double southK = std::cos(15 * TestRad) * std::cos(65 * TestRad);                       // 0.408218
    const double roofK = std::sqrt(0.5) * (southK + std::sin(65 * TestRad));                     // 0.929523
    const struct {
        qint16 Compass, Gradient;
        double IDir, IDiff0, IDiffi, DeltaDegrees;
    } cases[] = {
        {0, 90, 0, 188, 0, std::acos(std::cos(165 * TestRad) * std::cos(65 * TestRad)) / TestRad}, // north wall
        {0, 0, 786 * cos25, 168, 22 * cos25, 25},                                               // horizontal
        {180, 90, 786 * southK, 188, 22 * southK, std::acos(southK) / TestRad},                  // south wall
        {180, 45, 786 * roofK, 188 * (1 - std::sqrt(0.5)) + 168 * std::sqrt(0.5), 22 * roofK,
         std::acos(roofK) / TestRad}, // south roof
    };
    for (const auto &c : cases) {
        const SunPower sun(c.Compass, c.Gradient, 0);
        EXPECT_NEAR(sun.IDir[12], c.IDir, 0.01) << c.Compass << "/" << c.Gradient;
        EXPECT_NEAR(sun.IDiff0[12], c.IDiff0, 0.01) << c.Compass << "/" << c.Gradient;
        EXPECT_NEAR(sun.IDiffi[12], c.IDiffi, 0.01) << c.Compass << "/" << c.Gradient;
        EXPECT_NEAR(sun.delta[12] / TestRad, c.DeltaDegrees, 1e-3) << c.Compass << "/" << c.Gradient;
    }
    EXPECT_NEAR(SunPower(180, 90, 0).dAzimuth[12] / TestRad, -15, 1e-4);
    EXPECT_NEAR(SunPower(180, 90, 0).Zenith[12] / TestRad, 25, 1e-4);
    EXPECT_NEAR(786 * southK, 320.86, 0.01); // the hand value itself
}

TEST_F(SunPowerTest, NightHoursStayZeroOnEverySurface)
{
    for (qint16 compass : {0, 90, 180, 270})
        for (qint16 gradient : {0, 30, 90}) {
            const SunPower sun(compass, gradient, 1);
            for (int h : {0, 1, 2, 3, 4, 21, 22, 23}) {
                EXPECT_EQ(sun.IDir[h], 0) << compass << "/" << gradient << " h" << h;
                EXPECT_EQ(sun.IDiff0[h], 0) << compass << "/" << gradient << " h" << h;
                EXPECT_EQ(sun.IDiffi[h], 0) << compass << "/" << gradient << " h" << h;
            }
        }
}

TEST_F(SunPowerTest, PollutionFactorsAndTheRefusedIndex)
{
    const SunPower clean(0, 0, 0);
    const struct {
        qint16 Index;
        double Direct, Diffuse;
    } cases[] = {{0, 1.0, 1.0}, {1, 1.15, 0.7}, {2, 1.3, 0.4}};
    for (const auto &c : cases) {
        const SunPower sun(0, 0, c.Index);
        for (int h : {8, 12, 17}) {
            EXPECT_NEAR(sun.IDir[h], clean.IDir[h] * c.Direct, 1e-3) << c.Index;
            EXPECT_NEAR(sun.IDiff0[h], clean.IDiff0[h] * c.Diffuse, 1e-3) << c.Index;
            EXPECT_NEAR(sun.IDiffi[h], clean.IDiffi[h] * c.Diffuse, 1e-3) << c.Index;
        }
    }
    for (qint16 bad : {-1, 3, 100})
        EXPECT_THROW(SunPower(180, 90, bad), Exception) << bad;
}

TEST_F(SunPowerTest, GlazingGainWithoutAndWithAnEmptyCovering)
{
    SunPower south(180, 90, 0);
    const SunPower::Hours direct = south.IDir;
    const ENISO52010Plane plane(180, 90);
    ENISO52010Covering none; // no shading element
    south.CalcISRG(plane, &none, 0.5f);
    EXPECT_EQ(south.IDir, direct);
    // Noon by hand: 188 x 0.8109 x 0.5 + (320.86 + 8.98) x P(65.9 degrees).
    const double t = std::acos(std::cos(15 * TestRad) * std::cos(65 * TestRad));
    const double p = -0.37074 * std::pow(t, 5) + 0.71445 * std::pow(t, 4) - 0.49546 * std::pow(t, 3) +
                     0.1023 * t * t - 0.01053 * t + 0.88604;
    EXPECT_NEAR(south.ISRG[12], 188 * 0.8109 * 0.5 + (786 + 22) * std::cos(t) * p, 0.01);
    EXPECT_NEAR(SunPower::GlassAngleFactor(0), 0.88604, 1e-12);
    EXPECT_EQ(south.ISRG[2], 0);

    SunPower again(180, 90, 0);
    again.CalcISRG(plane, nullptr, 0.5f);
    EXPECT_EQ(again.ISRG, south.ISRG);
}

TEST_F(SunPowerTest, AnOverhangShadesTheDirectPartsOnly)
{
    CoveringSource source;
    source.Azimuth = 180;
    source.Tilt = 90;
    source.Sides[2] = {1.5f, 0, 0.1f, 1.0f}; // 1 m deep, 0.1 m above 1.5 m of glass
    const ENISO52010Covering overhang(source);
    ASSERT_NE(overhang.Flags, 0);
    const ENISO52010Plane plane(180, 90);

    const SunPower open(180, 90, 0);
    SunPower shaded(180, 90, 0);
    shaded.CalcISRG(plane, &overhang, 1);
    int shadedHours = 0;
    for (int h = 0; h < 24; ++h) {
        const SunPower::SunRow r = shaded.GetSunRow(h);
        const float factor =
            open.IDir[h] > 0.01f ? overhang.GetShadingFactor(plane, ENISO52010Hour(180 - r.Azimut, r.z)) : 1.0f;
        EXPECT_FLOAT_EQ(shaded.IDir[h], open.IDir[h] * factor) << h;
        EXPECT_FLOAT_EQ(shaded.IDiffi[h], open.IDiffi[h] * factor) << h;
        EXPECT_EQ(shaded.IDiff0[h], open.IDiff0[h]) << h;
        shadedHours += factor < 1;
    }
    // The high noon sun is shaded by the overhang.
    EXPECT_LT(shaded.IDir[12], open.IDir[12]);
    EXPECT_GT(shadedHours, 0);
}

TEST_F(SunPowerTest, ReductionSkipsMorningZerosAndKeepsTheFirstTwoAfternoonZeros)
{
    SetStorageReduction({StorageReductionRow{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
    SunPower sun(180, 90, 0);
    sun.ISRG.fill(0);
    for (int h = 6; h < 12; ++h)
        sun.ISRG[h] = 100;
    sun.CalcISRGReduction(0);
    for (int h = 0; h < 6; ++h)
        EXPECT_EQ(sun.ISRGbyZ[h], 0) << h;
    // Noon (zero itself): 100 x (w18 + ... + w23).
    EXPECT_NEAR(sun.ISRGbyZ[12], 100 * (0.008 + 0.01875 + 0.038 + 0.059 + 0.088 + 0.149), 1e-3);
    EXPECT_NE(sun.ISRGbyZ[13], 0);
    EXPECT_NE(sun.ISRGbyZ[14], 0);
    for (int h = 15; h < 24; ++h)
        EXPECT_EQ(sun.ISRGbyZ[h], 0) << h;
    // Hour 6: 100 x (w0 + ... + w5).
    EXPECT_NEAR(sun.ISRGbyZ[6], 100 * (0.49125 - 0.0845 - 0.081 - 0.078 - 0.075 - 0.07), 1e-3);

    sun.CalcISRGReduction(1); // the hour's own gain only
    EXPECT_FLOAT_EQ(sun.ISRGbyZ[8], 100);
    sun.CalcISRGReduction(2); // the day's sum only
    EXPECT_FLOAT_EQ(sun.ISRGbyZ[8], 600);
    EXPECT_FLOAT_EQ(sun.ISRGbyZ[13], 600);
    EXPECT_THROW(sun.CalcISRGReduction(4), Exception);
}

TEST_F(SunPowerTest, BuiltinStorageTableKeepsTheDailyGain)
{
    const StorageReductionTable &table = BuiltinStorageReduction();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(table[i].c2 + 24 * table[i].c3, 1.0, 1e-5) << i;
    // Heavier rooms pass less of the swing on.
    EXPECT_LT(table[2].c1, table[0].c1);
    EXPECT_LT(table[3].c1, table[1].c1);

    // A constant gain over the day comes out unchanged (the weights sum to
    // 0.0015, not exactly 0).
    SunPower sun(180, 90, 0);
    sun.ISRG.fill(200);
    for (int i = 0; i < 4; ++i) {
        sun.CalcISRGReduction(i);
        for (int h = 0; h < 24; ++h)
            EXPECT_NEAR(sun.ISRGbyZ[h], 200, 0.3) << i << " h" << h;
    }
}

TEST_F(SunPowerTest, StorageTableFilesAreCheckedRowByRow)
{
    const StorageReductionTable t = ReadStorageReduction(
        "<StorageReduction><Row Index='3' c1='1' c2='2' c3='3'/><Row Index='0' c1='0,5' c2='0' c3='0'/>"
        "<Row Index='1' c1='0' c2='0' c3='0'/><Row Index='2' c1='0' c2='0' c3='0'/></StorageReduction>",
        QStringLiteral("t.xml"));
    EXPECT_DOUBLE_EQ(t[3].c3, 3);
    EXPECT_DOUBLE_EQ(t[0].c1, 0.5);
    const char *bad[] = {
        "<StorageReduction><Row Index='0' c1='1' c2='0' c3='0'/></StorageReduction>", // rows missing
        "<StorageReduction><Row Index='0' c1='1' c2='0' c3='0'/><Row Index='0' c1='1' c2='0' c3='0'/>"
        "<Row Index='1' c1='0' c2='0' c3='0'/><Row Index='2' c1='0' c2='0' c3='0'/></StorageReduction>", // twice
        "<StorageReduction><Row Index='0' c1='x' c2='0' c3='0'/><Row Index='1' c1='0' c2='0' c3='0'/>"
        "<Row Index='2' c1='0' c2='0' c3='0'/><Row Index='3' c1='0' c2='0' c3='0'/></StorageReduction>", // text
        "<Other/>",
        "<StorageReduction>",
    };
    for (const char *b : bad)
        EXPECT_THROW(ReadStorageReduction(QByteArray(b), QStringLiteral("b.xml")), Exception) << b;
    EXPECT_THROW(LoadStorageReductionFile(QStringLiteral("/nonexistent/StorageReduction.xml")), Exception);
}

TEST_F(SunPowerTest, TheProjectsOwnSunTableReplacesTheStandardOne)
{
    TProjektOptions options;
    options.Meteorology.Sun = TProjektOptions::StandardSunHours();
    options.Meteorology.Sun[12] = {180, 30, 500, 100, 10, 90, 5};
    const SunPower standard(180, 90, 0, &options);
    EXPECT_NEAR(standard.IDir[12], 786 * std::cos(15 * TestRad) * std::cos(65 * TestRad), 0.01);
    options.Meteorology.UserDefined = 1;
    const SunPower own(180, 90, 0, &options);
    EXPECT_NEAR(own.IDir[12], 500 * std::cos(60 * TestRad), 0.01);
    EXPECT_NEAR(own.IDiff0[12], 105, 1e-4); // Dif0 + Dif3
    float azimuth = 0, zenith = 0;
    own.GetSunPosition(12, azimuth, zenith);
    EXPECT_EQ(azimuth, 180);
    EXPECT_EQ(zenith, 30);
    EXPECT_FALSE(SunPower::SettingsEqual(own.GetSunRow(12), TProjektOptions::StandardSunHours()[12]));
    EXPECT_TRUE(SunPower::SettingsEqual(own.GetSunRow(11), TProjektOptions::StandardSunHours()[11]));
}

// The design-day sun at the project's site, with the worked values of the
// method at the default latitude.
TEST_F(SunPowerTest, ProjectSunTakesTheEnergeticLatitude)
{
    TProjektOptions options;
    EXPECT_DOUBLE_EQ(ProjectSun(&options).Latitude, 47.43);
    EXPECT_DOUBLE_EQ(ProjectSun(nullptr).Latitude, 47.43);
    options.Energetic.Latitude = 60;
    EXPECT_DOUBLE_EQ(ProjectSun(&options).Latitude, 47.43); // not user defined
    options.Energetic.UserDefined = 1;
    EXPECT_FLOAT_EQ(float(ProjectSun(&options).Latitude), 60);

    const struct {
        int Month, Day;
        double Declination, Sunrise;
    } cases[] = {{12, 23, -23.50, 7.88}, {3, 21, -0.06, 6.00}, {6, 21, 23.45, 4.12}};
    const TSun sun = ProjectSun(nullptr);
    for (const auto &c : cases) {
        const double d = TSun::CalcDeclination(c.Month, c.Day);
        EXPECT_NEAR(d, c.Declination, 0.005) << c.Month;
        EXPECT_NEAR(sun.GetSunriseHour(d), c.Sunrise, 0.005) << c.Month;
    }
}

// Against NREL's solar position algorithm (Reda and Andreas 2004, its worked
// example): 17 October 2003, 12:30:30 local standard time at UTC-7,
// 39.742476 N, 105.1786 W; topocentric zenith 50.11162, azimuth 194.34024.
// The design-day method takes one declination per day from its series (about
// 0.12 degrees off at that hour; in October it moves 0.4 degrees a day) and
// knows neither refraction nor parallax; the solar time comes from the
// equation of time of the climate calculator. That gives the sun within
// 0.15 degrees in zenith and azimuth.
TEST_F(SunPowerTest, SunPositionAgreesWithTheNrelExampleWithinTheMethodsAccuracy)
{
    TSun sun(39.742476);
    const int dayOfYear = 273 + 17;
    const double utc = 19 + 30 / 60.0 + 30 / 3600.0;
    const double meanSolarTime = utc - 105.1786 / 15.0;
    const double apparentSolarTime = meanSolarTime - ENISO52010Day::EquationOfTimeOf(dayOfYear) / 60.0;
    const double hourAngle = (apparentSolarTime - 12) * 15;
    sun.CalcAltitudeAzimuth(TSun::CalcDeclination(10, 17), hourAngle);
    EXPECT_NEAR(90 - sun.Altitude, 50.11162, 0.15);
    EXPECT_NEAR(sun.Azimuth, 194.34024, 0.15);
    // Without the equation of time the hour angle is 3.7 degrees off.
    TSun clock(39.742476);
    clock.CalcAltitudeAzimuth(TSun::CalcDeclination(10, 17), (meanSolarTime - 12) * 15);
    EXPECT_GT(std::abs(clock.Azimuth - 194.34024), 2.0);
}

} // namespace
