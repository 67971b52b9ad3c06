#include "ClimateTestSupport.h"

#include "climate/EnergyProfit.h"
#include "storage/ProjektOptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TMeteorologyData Flat(int month, int day, float direct, float diffuse, float correction = 0.5f)
{
    TMeteorologyData d;
    d.Month = qint16(month);
    d.Day = qint16(day);
    for (auto &h : d.Hours)
        h = {direct, diffuse};
    d.CompassCorrection.fill(correction);
    return d;
}

TEST(DesignDay, ValueAtAClockTime)
{
    TMeteorologyData d;
    for (int k = 0; k < 24; ++k)
        d.Hours[size_t(k)] = {float(10 * k), float(k)};
    EXPECT_NEAR(DirectAt(d, 0, 24, 10.3), 0.2 * 90 + 0.8 * 100, 1e-9);
    EXPECT_DOUBLE_EQ(DirectAt(d, 0, 24, 10.5), 100);
    EXPECT_DOUBLE_EQ(DiffuseAt(d, 0, 24, 10.5), 10);
    // Ramps from 0 at sunrise 7.2 to the value at 7.5, and down to 0 at sunset 16.8.
    EXPECT_NEAR(DirectAt(d, 7.2, 16.8, 7.35), 70 * 0.15 / 0.3, 1e-9);
    EXPECT_NEAR(DirectAt(d, 7.2, 16.8, 16.65), 160 * 0.15 / 0.3, 1e-9);
}

TEST(DesignDay, CompassCorrectionsWrapAround)
{
    TMeteorologyData d;
    for (int i = 0; i < 12; ++i)
        d.CompassCorrection[size_t(i)] = float(i) / 10;
    EXPECT_DOUBLE_EQ(CompassFactor(d, 360), CompassFactor(d, 0));
    EXPECT_DOUBLE_EQ(CompassFactor(d, -30), CompassFactor(d, 330));
    EXPECT_NEAR(CompassFactor(d, 345), (1.1 + 0.0) / 2, 1e-6);
    EXPECT_NEAR(CompassFactor(d, 45), 0.15, 1e-6);
}

TEST(DesignDay, InterpolationWeightsByDaysAndStretchesByDayLength)
{
    const TSun sun(47.43);
    // 14 February and 15 March, equal values: daylight hours of all three take them.
    TMeteorologyData out;
    InterpolateDesignDay(out, 3, 1, Flat(2, 14, 100, 50), Flat(3, 15, 100, 50, 0.7f), sun);
    EXPECT_EQ(out.Month, 3);
    EXPECT_EQ(out.Day, 1);
    EXPECT_FLOAT_EQ(out.Hours[12].IDir, 100);
    EXPECT_FLOAT_EQ(out.Hours[0].IDir, 0); // before sunrise
    EXPECT_FLOAT_EQ(out.Hours[23].IDiff, 0);
    // r = 15 / 29 on the corrections.
    EXPECT_NEAR(out.CompassCorrection[3], 0.5 + (0.7 - 0.5) * 15.0 / 29.0, 1e-6);
    // Across the year end: 5 January between 15 December and 15 January, r = 21/31.
    InterpolateDesignDay(out, 1, 5, Flat(12, 15, 0, 0, 0.2f), Flat(1, 15, 0, 0, 0.5f), sun);
    EXPECT_NEAR(out.CompassCorrection[0], 0.2 + 0.3 * 21.0 / 31.0, 1e-6);
    // No daylight at all (polar night): nothing, corrections 1.
    InterpolateDesignDay(out, 12, 20, Flat(12, 15, 100, 100), Flat(1, 15, 100, 100), TSun(80));
    EXPECT_FLOAT_EQ(out.Hours[12].IDir, 0);
    EXPECT_FLOAT_EQ(out.CompassCorrection[5], 1);
}

TEST(DesignDay, AngularTransmittanceOfTheReferenceGlazing)
{
    EXPECT_NEAR(AngularTransmittance(0), 0.886, 5e-4);
    EXPECT_NEAR(AngularTransmittance(float(std::numbers::pi / 3)), 0.81, 5e-3);
    EXPECT_NEAR(AngularTransmittance(float(std::numbers::pi / 2)), 0.006, 5e-4);
}

TEST(DesignDay, IrradianceOnPlaneByType)
{
    const TMeteorologyData d = Flat(6, 15, 0, 0, 0.6f);
    // Sun due south at 30 degrees; a south wall.
    const double cosTheta = std::cos(30 * std::numbers::pi / 180);
    EXPECT_NEAR(IrradianceOnPlane(d, 180, 90, 180, 30, 500, 100, 0, nullptr, 1, 0), 500 * cosTheta, 1e-3);
    EXPECT_NEAR(IrradianceOnPlane(d, 180, 90, 180, 30, 500, 100, 1, nullptr, 1, 0), 60, 1e-4);
    EXPECT_NEAR(IrradianceOnPlane(d, 180, 0, 180, 30, 500, 100, 1, nullptr, 1, 0), 100, 1e-4); // horizontal: factor 1
    EXPECT_NEAR(IrradianceOnPlane(d, 180, 45, 180, 30, 500, 100, 1, nullptr, 1, 0), 80, 1e-4); // mean of 1 and 0.6
    EXPECT_NEAR(IrradianceOnPlane(d, 180, 90, 180, 30, 500, 100, 2, nullptr, 0, 1), 500 * cosTheta, 1e-3); // J = 0
    // Normal incidence, type 3: tau(0).
    EXPECT_NEAR(IrradianceOnPlane(d, 180, 60, 180, 30, 500, 0, 3, nullptr, 1, 0), 500 * AngularTransmittance(0), 0.01);
    // North wall at noon in winter: no beam.
    EXPECT_FLOAT_EQ(IrradianceOnPlane(d, 0, 90, 180, 15, 500, 0, 0, nullptr, 1, 0), 0);
    // A covering without obstruction leaves the beam as it is.
    const ENISO52010Covering none;
    EXPECT_NEAR(IrradianceOnPlane(d, 180, 90, 180, 30, 500, 0, 0, &none, 1, 0), 500 * cosTheta, 1e-3);
    CoveringSource blocked;
    blocked.Azimuth = 180;
    blocked.Mask.fill(0xFF);
    const ENISO52010Covering mask(blocked);
    EXPECT_FLOAT_EQ(IrradianceOnPlane(d, 180, 90, 180, 30, 500, 0, 0, &mask, 1, 0), 0);
}

TEST(DesignDay, HalfHourTrapezoidsAndSunriseTriangles)
{
    // A horizontal plane and a sun that rises at 6 and sets at 18 (equinox,
    // declination near 0) with a constant diffuse 100 W/m2: each full
    // daylight hour adds 100 Wh/m2.
    TMeteorologyData d = Flat(3, 21, 0, 100);
    double sums[24];
    HourlyIrradiation(d, TSun(47.43), 0, 0, 1, sums, nullptr, 1, 0);
    EXPECT_NEAR(sums[12], 100, 1e-6);
    EXPECT_DOUBLE_EQ(sums[3], 0);
    EXPECT_GT(sums[6], 0);
    EXPECT_LT(sums[6], 100);
}

ENISO52010 &Year()
{
    static ENISO52010 sun = BuiltinClimate();
    return sun;
}

TEST(EnergyProfit, TheBuiltinDesignDaysAreTwelveFifteenthsOfTheClimateYear)
{
    TEnergyProfit profit;
    profit.LoadFile(BuiltinDesignDays());
    ASSERT_TRUE(profit.LoadError().isEmpty()) << qPrintable(profit.LoadError());
    ASSERT_EQ(profit.Days.size(), 12u);
    EXPECT_NEAR(profit.Latitude, 52.496, 1e-3);
    for (int m = 0; m < 12; ++m) {
        const TMeteorologyData &d = profit.Days[size_t(m)];
        EXPECT_EQ(d.Month, m + 1);
        EXPECT_EQ(d.Day, m == 1 ? 14 : 15);
        // Night hours hold nothing, noon holds sun.
        EXPECT_FLOAT_EQ(d.Hours[0].IDiff, 0);
        EXPECT_GT(d.Hours[11].IDiff + d.Hours[11].IDir, 0);
        // Vertical walls see less diffuse light than the horizontal; the
        // south more than the north.
        EXPECT_LT(d.CompassCorrection[0], 1);
        EXPECT_GT(d.CompassCorrection[6], d.CompassCorrection[0]);
    }
    // The design day of June, summed over its daylight, against the June mean
    // of the hourly year on the horizontal (global = beam sin h + diffuse).
    ENISO52010 &sun = Year();
    const double hourly = sun.GetPlaneIrradiation(sun.GetPlaneIndex(0, 0), -1).Series1[5] / 30;
    const double design = *profit.SolarGain(0, 0, 2, 6, 15, 6, 15, nullptr, 1, 0);
    EXPECT_NEAR(design, hourly, 0.1 * hourly);
    // The same 15 June is the stored day itself.
    TMeteorologyData june;
    profit.GetDayData(6, 15, june, false);
    EXPECT_EQ(june, profit.Days[5]);
}

TEST(EnergyProfit, AHeatingSeasonIs183DaysAndOneDayIsOne)
{
    TEnergyProfit profit;
    for (int m = 1; m <= 12; ++m)
        profit.Days.push_back(Flat(m, 15, 0, 100, 1));
    profit.Latitude = 47.43;
    // Horizontal diffuse only: a day's sum is the same for any day of equal length
    // only at the equinox, so count days through a range of equal-length days.
    const double one = *profit.SolarGain(0, 0, 1, 10, 15, 10, 15, nullptr, 1, 0);
    double expected = 0;
    for (int m = 1; m <= 12; ++m) {
        const int first = m == 10 ? 15 : 1;
        const int last = m == 4 ? 15 : DaysInMonth[m - 1];
        if (m > 4 && m < 10)
            continue;
        for (int d = first; d <= last; ++d)
            expected += *profit.SolarGain(0, 0, 1, m, d, m, d, nullptr, 1, 0);
    }
    int days = 0;
    for (int m = 1; m <= 12; ++m)
        if (m <= 4 || m >= 10)
            days += (m == 10 ? DaysInMonth[9] - 14 : m == 4 ? 15 : DaysInMonth[m - 1]);
    EXPECT_EQ(days, 183);
    EXPECT_NEAR(*profit.SolarGain(0, 0, 1, 10, 15, 4, 15, nullptr, 1, 0), expected, 1e-6 * expected);
    EXPECT_GT(one, 0);
}

TEST(EnergyProfit, WithoutDesignDaysTheGainIsNotComputable)
{
    TEnergyProfit profit;
    profit.LoadFile(QStringLiteral("/nonexistent/Budapest.xml"));
    EXPECT_FALSE(profit.LoadError().isEmpty());
    EXPECT_FALSE(profit.SolarGain(180, 90, 3, 10, 15, 4, 15, nullptr, 1, 0).has_value());
    TMeteorologyData record = Flat(1, 1, 7, 7);
    const TMeteorologyData before = record;
    profit.GetDayData(3, 3, record, true);
    EXPECT_EQ(record, before);
}

TEST(EnergyProfit, ADayThatDoesNotReadIsDroppedAndSaid)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("days.xml"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><MeteorologyDatas Name=\"X\" Latitude=\"46\">"
            "<MeteorologyDayData Month=\"1\" Day=\"15\"><Radiation Time=\"8:30 \" IDir=\"101,2\" IDiff=\"3\"/></MeteorologyDayData>"
            "<MeteorologyDayData Month=\"2\" Day=\"14\"><Radiation Time=\"9:30\" IDir=\"abc\" IDiff=\"3\"/></MeteorologyDayData>"
            "</MeteorologyDatas>");
    f.close();
    TEnergyProfit profit;
    profit.LoadFile(file);
    ASSERT_EQ(profit.Days.size(), 1u);
    EXPECT_FLOAT_EQ(profit.Days[0].Hours[8].IDir, 101.2f);
    EXPECT_FLOAT_EQ(profit.Days[0].Hours[7].IDir, 0);
    EXPECT_TRUE(profit.LoadError().contains(QStringLiteral("1 design days")));
    EXPECT_DOUBLE_EQ(profit.Latitude, 46);
}

} // namespace
