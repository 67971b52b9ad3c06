/*
 * Checks the design-day sun against fixed numbers: declination by date, the sunrise hour that
 * follows from it, and the compass sense of the azimuth.
 */
#include "climate/Sun.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignDaySun, DeclinationAndSunriseAtTheSolsticesAndTheEquinox)
{
    const TSun sun;
    const struct {
        int Month, Day;
        double Declination, Sunrise;
    } cases[] = {{12, 23, -23.50, 7.88}, {3, 21, -0.06, 6.00}, {6, 21, 23.45, 4.12}};
    for (const auto &c : cases) {
        const double d = TSun::CalcDeclination(c.Month, c.Day);
        EXPECT_NEAR(d, c.Declination, 0.01) << c.Month;
        // Sunrise is worked out from the computed declination, so an error in the first step shows
        // in both checks.
        EXPECT_NEAR(sun.GetSunriseHour(d), c.Sunrise, 0.01) << c.Month;
    }
}

TEST(DesignDaySun, AzimuthCountsFromNorthThroughEast)
{
    TSun sun(47.43);
    sun.CalcAltitudeAzimuth(0, -45); // morning
    EXPECT_LT(sun.Azimuth, 180);
    EXPECT_GT(sun.Azimuth, 90);
    sun.CalcAltitudeAzimuth(0, 45);
    EXPECT_GT(sun.Azimuth, 180);
    sun.CalcAltitudeAzimuth(0, 0);
    // With declination and hour angle both 0 the altitude is 90 minus 47.43.
    EXPECT_NEAR(sun.Altitude, 90 - 47.43, 1e-9);
    EXPECT_NEAR(sun.Azimuth, 180, 1e-5);
    sun.CalcAltitudeAzimuth(-20, 180); // below the horizon
    EXPECT_DOUBLE_EQ(sun.Azimuth, 0);
}

} // namespace
