/*
 * Gives the sun's declination, altitude, compass azimuth and sunrise from date, hour angle and the
 * object's latitude, in degrees. CalcAltitudeAzimuth chains the altitude into the azimuth and
 * stores both in the object; the other methods only return their result. Hour angles are negative
 * before noon, the opposite of ENISO52010Hour.
 */
#include "Sun.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double SunPi = 3.141592653589793;
constexpr double SunRad = SunPi / 180.0;
const int SunMonthOffsets[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

} // namespace

double TSun::CalcDeclination(int month, int day)
{
    // Month and day count from 1: 1 March is 59 + 1 = 60. An out-of-range month is clamped to keep
    // the table index valid.
    const int n = SunMonthOffsets[std::clamp(month, 1, 12) - 1] + day;
    const double g = (n - 0.5) * 2 * SunPi / 365;
    return 0.322003 - 22.984 * std::cos(g) - 0.357898 * std::cos(2 * g) - 0.14398 * std::cos(3 * g) +
           3.94638 * std::sin(g) + 0.019334 * std::sin(2 * g) + 0.05928 * std::sin(3 * g);
}

double TSun::CalcAltitude(double declination, double hourAngle) const
{
    const double p = Latitude * SunRad, d = declination * SunRad, w = hourAngle * SunRad;
    return std::asin(std::clamp(std::cos(p) * std::cos(d) * std::cos(w) + std::sin(p) * std::sin(d), -1.0, 1.0)) /
           SunRad;
}

double TSun::CalcAzimuth(double declination, double hourAngle, double altitude) const
{
    // Below the horizon no azimuth is given, and near the zenith it is undefined because
    // cos(altitude) approaches 0.
    if (altitude < -0.001 || altitude >= 89.999)
        return 0;
    const double p = Latitude * SunRad, d = declination * SunRad, w = hourAngle * SunRad;
    const double x = (std::sin(p) * std::cos(d) * std::cos(w) - std::sin(d) * std::cos(p)) / std::cos(altitude * SunRad);
    // The angle from south, without its side; the sign of the hour angle then puts it east or
    // west. At 60 degrees, morning gives 120 and afternoon 240.
    const double a = x >= 1 ? 0.0 : x <= -1 ? 180.0 : std::acos(x) / SunRad;
    return hourAngle < 0 ? 180 - a : 180 + a;
}

void TSun::CalcAltitudeAzimuth(double declination, double hourAngle)
{
    Altitude = CalcAltitude(declination, hourAngle);
    Azimuth = CalcAzimuth(declination, hourAngle, Altitude);
}

double TSun::GetSunriseHour(double declination) const
{
    if (std::abs(declination) < 0.01)
        return 6;
    const double p = Latitude * SunRad, d = declination * SunRad;
    // This is tan(latitude) * tan(declination). At latitude 50 and declination 23.45 it is about
    // 0.517, so the sun rises near 3.9 hours solar time.
    const double x = std::sin(p) * std::sin(d) / std::cos(p) / std::cos(d);
    // Polar day and night: the sun never sets (0) or never rises (12).
    return std::acos(std::clamp(x, -1.0, 1.0)) * 12 / SunPi;
}
