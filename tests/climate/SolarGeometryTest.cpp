#include "ClimateTestSupport.h"

#include "climate/PerezCoefficients.h"
#include "climate/SolarGeometry.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// One hour worked through by hand after EN ISO 52010-1 (6.4.1 to 6.4.3 and
// Table 8), the angle of incidence from the standard's scalar form
// cos th = cos tz cos b + sin tz sin b cos(gs - gp): day of year, clock
// hour beginning, measured values, plane; then every term.
struct WorkedHour {
    int Month, Day, Hour;
    float IGlobal, IDir, IDiff;
    float Azimuth, Tilt;
    double Declination, EquationOfTime, Extraterrestrial, Zenith, Compass, AirMass, Clearness, Brightness;
    int Bin;
    double F1, F2, Ground, Theta, Direct, Diffuse;
};

const WorkedHour WorkedHours[] = {
    // 15 June, 12:00-13:00 CET, clear: south 45 degrees.
    {5, 14, 12, 700, 600, 200, 180, 45, 23.29114, 0.51028, 1326.601, 29.53772, 190.82677, 1.149384, 2.368875,
     0.173282, 4, 0.618451, 0.146459, 144.4038, 16.74412, 710.7004, 106.9943},
    // 20 January, 9:00-10:00, hazy: east wall.
    {0, 19, 9, 120, 60, 90, 90, 90, -20.28388, 11.40000, 1412.557, 81.38526, 140.65345, 6.405176, 1.664377,
     0.408101, 3, 0.225285, 0.027082, 19.7975, 51.18142, 122.4631, 47.1983},
    // 27 October, 15:00-16:00, very clear: west, 30 degrees.
    {9, 26, 15, 150, 300, 40, 270, 30, -12.76705, -16.06763, 1389.741, 80.45374, 234.04064, 5.826409, 8.464989,
     0.167698, 7, 0.272117, 0.277530, 17.9506, 57.12982, 198.4422, 33.9180},
};

ENISO52010Site BerlinSite()
{
    ENISO52010Site site;
    site.Set(52.496f, 13.414f, 1, 0);
    return site;
}

TEST(ENISO52010Sun, EveryTermOfAnHourFollowsTheStandard)
{
    const ENISO52010Site site = BerlinSite();
    for (const WorkedHour &w : WorkedHours) {
        SCOPED_TRACE(w.Month * 100 + w.Day);
        const ENISO52010Day day(w.Month, w.Day);
        EXPECT_NEAR(day.Declination, w.Declination, 1e-4);
        EXPECT_NEAR(day.EquationOfTime, w.EquationOfTime, 1e-4);
        EXPECT_NEAR(day.ExtraterrestrialIrradiance, w.Extraterrestrial, 1e-2);
        ENISO52010Hour hour;
        hour.Time = float(w.Hour);
        hour.IGlobalHor = w.IGlobal;
        hour.IDir = w.IDir;
        hour.IDiffHor = w.IDiff;
        hour.ComputeSolarPosition(site, day);
        EXPECT_NEAR(hour.Zenith, w.Zenith, 2e-3);
        EXPECT_NEAR(180 - hour.SolarAzimuth, w.Compass, 2e-3);
        // The clearness bin and the sky terms.
        const double clearness =
            ((w.IDiff + w.IDir) / w.IDiff + 1.014 * std::pow((90 - hour.Zenith) * std::numbers::pi / 180, 3)) /
            (1 + 1.014 * std::pow((90 - hour.Zenith) * std::numbers::pi / 180, 3));
        EXPECT_NEAR(clearness, w.Clearness, 1e-4);
        EXPECT_EQ(PerezBinOf(float(clearness)), w.Bin);
        EXPECT_NEAR(hour.F1, w.F1, 1e-4);
        EXPECT_NEAR(hour.F2, w.F2, 1e-4);
        EXPECT_NEAR(hour.GroundBase, w.Ground, 1e-2);
        const ENISO52010PlaneResult r = ComputePlaneIrradiance(hour, ENISO52010Plane(w.Azimuth, w.Tilt), 0);
        EXPECT_NEAR(r.Theta, w.Theta, 3e-3);
        EXPECT_NEAR(r.Direct, w.Direct, 0.05);
        EXPECT_NEAR(r.Diffuse, w.Diffuse, 0.05);
    }
}

// The example of NREL's Solar Position Algorithm (Reda and Andreas 2004):
// 17 October 2003 12:30:30 local time, UTC-7, 39.742476 N, 105.1786 W:
// topocentric zenith 50.11162, azimuth 194.34024. The standard's method
// (no refraction, approximate declination and equation of time) comes within
// a tenth of a degree.
TEST(ENISO52010Sun, AgreesWithTheSolarPositionAlgorithmExample)
{
    ENISO52010Site site;
    site.Set(39.742476f, -105.1786f, -7, 0);
    const ENISO52010Day day(QStringLiteral("17/10/2003"));
    EXPECT_EQ(day.DayOfYear, 290);
    ENISO52010Hour hour;
    hour.IGlobalHor = 500;
    hour.ComputeSolarPositionAt(site, day, 12 + 30 / 60.0 + 30 / 3600.0);
    EXPECT_NEAR(hour.Zenith, 50.11162, 0.1);
    EXPECT_NEAR(180 - hour.SolarAzimuth, 194.34024, 0.1);
    // SPA's declination -9.31423 and equation of time 14.641503 min.
    EXPECT_NEAR(day.Declination, -9.31423, 0.1);
    EXPECT_NEAR(-day.EquationOfTime, 14.641503, 0.1);
}

// Local solar noon after an independent equation of time (Spencer 1971, as
// NOAA gives it), minutes after midnight of local standard time.
double SolarNoonMinutes(int n, double longitude, double zone)
{
    const double b = 2 * std::numbers::pi * (n - 1) / 365;
    const double eot = 229.18 * (0.000075 + 0.001868 * std::cos(b) - 0.032077 * std::sin(b) -
                                 0.014615 * std::cos(2 * b) - 0.040849 * std::sin(2 * b));
    return 720 - 4 * (longitude - 15 * zone) - eot;
}

TEST(ENISO52010Sun, TheSunStandsDueSouthAtLocalSolarNoonOfTheBuiltinSite)
{
    const ENISO52010 sun = BuiltinClimate();
    ASSERT_TRUE(sun.LoadError().isEmpty()) << qPrintable(sun.LoadError());
    EXPECT_FLOAT_EQ(sun.Site.TimeZone, 1);
    for (const ENISO52010Day &day : sun.Days) {
        auto compass = [&](double minutes) {
            ENISO52010Hour h;
            h.IGlobalHor = 1;
            h.ComputeSolarPositionAt(sun.Site, day, minutes / 60);
            return 180 - h.SolarAzimuth;
        };
        double lo = 600, hi = 840;
        ASSERT_LT(compass(lo), 180);
        ASSERT_GT(compass(hi), 180);
        while (hi - lo > 0.01) {
            const double mid = (lo + hi) / 2;
            (compass(mid) < 180 ? lo : hi) = mid;
        }
        EXPECT_NEAR(lo, SolarNoonMinutes(day.DayOfYear, sun.Site.Longitude, 1), 2.0) << day.DayOfYear;
    }
    // The hour 12:00-13:00 of 1 June holds noon (about 12:04 CET): its middle
    // lies west of south, the middle of the hour before east of it.
    const ENISO52010Day &june = sun.Days[151];
    EXPECT_EQ(june.Month, 5);
    EXPECT_GT(180 - june.Hours[12].SolarAzimuth, 180);
    EXPECT_LT(180 - june.Hours[11].SolarAzimuth, 180);
}

TEST(ENISO52010Sun, AnglesRoundToFiveDegreesAndTheNorthStaysTwoPlanes)
{
    const struct {
        float Value;
        qint16 Rounded;
    } cases[] = {{181, 180}, {179.6f, 180}, {-7.4f, 0}, {358, 360}, {2.4f, 0}, {2.5f, 5}, {92.5f, 95}};
    for (const auto &c : cases)
        EXPECT_EQ(ENISO52010Plane::RoundAngle(c.Value), c.Rounded) << c.Value;
    EXPECT_FALSE(ENISO52010Plane(360, 90) == ENISO52010Plane(0, 90));
    const ENISO52010Plane south(180, 90);
    EXPECT_NEAR(south.N[0], 1, 1e-6);
    EXPECT_NEAR(south.N[1], 0, 1e-6);
    const ENISO52010Plane east(90, 90);
    EXPECT_NEAR(east.N[1], 1, 1e-6);
}

TEST(ENISO52010Sun, PerezTableMatchesTheReferenceData)
{
    QFile file(QStringLiteral(KV_RESOURCES "/solar/perez1990_allsitescomposite.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int bin = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith("bin"))
            continue;
        const QList<QByteArray> f = line.split(',');
        ASSERT_EQ(f.size(), 9);
        const PerezBin &p = PerezCoefficients[size_t(bin)];
        const float row[6] = {p.f11, p.f12, p.f13, p.f21, p.f22, p.f23};
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(row[i], f[3 + i].toFloat()) << bin << " " << i;
        if (bin < 7) {
            EXPECT_FLOAT_EQ(PerezClearnessBounds[size_t(bin)], f[2].toFloat());
        }
        ++bin;
    }
    EXPECT_EQ(bin, 8);
}

} // namespace
