/*
 * Computes where the sun stands for each hour of a climate year and how much of the measured
 * irradiance falls on a tilted plane. A day derives its declination and equation of time from its
 * date, and a site its time shift; ComputeSolarPositions combines both with each hour's measured
 * values into a sun vector and the sky-model terms. ComputePlaneIrradiance then needs only that
 * hour and a plane. So the site must be set and the hours read before the positions are computed,
 * and the positions computed before any plane is evaluated.
 */
#include "SolarGeometry.h"

#include "PerezCoefficients.h"

#include "core/ParseValue.h"
#include "core/XmlNodeHelpers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double SunDegree = std::numbers::pi / 180.0;
// 2 pi / 365.
constexpr double SunYearRadians = 0.01721420632103996;

int SunDayOfYear(int month, int day)
{
    // Month and day both count from 0 and the result from 1: 1 March is month 2, day 0, giving 1 +
    // 31 + 28 = 60. February has 28 days, so leap years are not modelled.
    int n = day + 1;
    for (int m = 0; m < month && m < 12; ++m)
        n += DaysInMonth[m];
    return n;
}

} // namespace

void ENISO52010Site::Set(float latitude, float longitude, float timeZone, qint16 timeCorrection)
{
    Latitude = latitude;
    Longitude = longitude;
    TimeZone = timeZone;
    TimeCorrection = timeCorrection;
    // Hours by which the zone's clock runs ahead of local mean solar time. At longitude 13.5 in
    // zone +1 without correction it is 1 - 0.9 = 0.1 hours, which is later subtracted from clock
    // time.
    TimeShift = float(double(timeZone) - double(longitude) / 15.0 + double(timeCorrection) / 60.0);
    SinLatitude = float(std::sin(latitude * SunDegree));
    CosLatitude = float(std::cos(latitude * SunDegree));
}

ENISO52010Hour::ENISO52010Hour(float solarAzimuth, float zenith)
{
    SolarAzimuth = solarAzimuth;
    Zenith = zenith;
    SinZenith = float(std::sin(zenith * SunDegree));
    CosZenith = float(std::cos(zenith * SunDegree));
    // The same axes as in ComputeSolarPositionAt: x south, y east, z up. F1, F2 and GroundBase
    // stay 0, so such an hour carries a direction but no sky model.
    S[0] = float(std::cos(solarAzimuth * SunDegree)) * SinZenith;
    S[1] = float(std::sin(solarAzimuth * SunDegree)) * SinZenith;
    S[2] = CosZenith;
}

void ENISO52010Hour::ReadXML(const XmlNode &element)
{
    QString time;
    if (ReadXmlAttrText(element, QStringLiteral("Time"), time)) {
        // Missing minutes or seconds count as 0: "07:30" becomes 7.5.
        const QStringList parts = time.split(QLatin1Char(':'));
        const int h = parts.size() > 0 ? StrToInt(parts[0]) : 0;
        const int m = parts.size() > 1 ? StrToInt(parts[1]) : 0;
        const int s = parts.size() > 2 ? StrToInt(parts[2]) : 0;
        Time = float(h + m / 60.0 + s / 3600.0);
    }
    ReadXmlAttrFloat(element, QStringLiteral("Temp"), Temp);
    ReadXmlAttrFloat(element, QStringLiteral("RelHum"), RelHum);
    ReadXmlAttrFloat(element, QStringLiteral("IGlobalHor"), IGlobalHor);
    ReadXmlAttrFloat(element, QStringLiteral("IDir"), IDir);
    ReadXmlAttrFloat(element, QStringLiteral("IDiffHor"), IDiffHor);
    ReadXmlAttrFloat(element, QStringLiteral("IInfrared"), IInfrared);
    ReadXmlAttrFloat(element, QStringLiteral("WindSpeed"), WindSpeed);
    ReadXmlAttrFloat(element, QStringLiteral("WindDir"), WindDir);
    ReadXmlAttrFloat(element, QStringLiteral("AirPressure"), AirPressure);
}

void ENISO52010Hour::ComputeSolarPosition(const ENISO52010Site &site, const ENISO52010Day &day)
{
    // EN ISO 52010-1 numbers an hour by its end (t_sol = n_hour - ...,
    // omega = 15 (12.5 - t_sol)); an hour that begins at Time ends at
    // Time + 1, and its middle is Time + 0.5.
    ComputeSolarPositionAt(site, day, double(Time) + 0.5);
}

void ENISO52010Hour::ComputeSolarPositionAt(const ENISO52010Site &site, const ENISO52010Day &day, double clockTime)
{
    // The equation of time is in minutes, the shift in hours. With clock time 12.5, an equation of
    // 6 and a shift of 0.1, solar time is 12.3.
    const double tsol = clockTime - day.EquationOfTime / 60.0 - site.TimeShift;
    SolarTime = float(tsol);
    // Positive in the morning, 0 at solar noon: solar time 9 gives 45 degrees, 15 gives -45. The
    // loops below bring it into -180 to 180 when the shifts push solar time past midnight.
    double omega = 15.0 * (12.0 - tsol);
    while (omega > 180)
        omega -= 360;
    while (omega < -180)
        omega += 360;
    HourAngle = float(omega);
    SinOmega = float(std::sin(omega * SunDegree));
    CosOmega = float(std::cos(omega * SunDegree));

    const double sinDelta = day.SinDeclination;
    const double cosDelta = day.CosDeclination;
    const double sinPhi = site.SinLatitude;
    const double cosPhi = site.CosLatitude;
    // The sines and cosines are stored as floats, so their sum can slip just past 1, where asin
    // would return NaN.
    const double alpha = std::asin(std::clamp(sinDelta * sinPhi + cosDelta * cosPhi * CosOmega, -1.0, 1.0));
    const double alphaDeg = alpha / SunDegree;
    double zenith;
    // The measurement overrules the geometry. With the sun at or below the horizon but global
    // irradiance measured, the zenith becomes 89.9 so that the sky model still runs; with the sun
    // up but nothing measured it becomes 90 and the hour is treated as night. IGlobalHor must
    // therefore be set before this call.
    if (alphaDeg < 0.000001)
        zenith = IGlobalHor > 0 ? 89.9 : 90.0;
    else
        zenith = IGlobalHor <= 0 ? 90.0 : 90.0 - alphaDeg;
    Zenith = float(zenith);
    SinZenith = float(std::sin(zenith * SunDegree));
    CosZenith = float(std::cos(zenith * SunDegree));

    // Night ends here with every sky term at 0. This clears values left by an earlier call on the
    // same hour and keeps the divisions by CosZenith below away from zero.
    if (zenith >= 90) {
        SolarAzimuth = 0;
        F1 = 0;
        F2 = 0;
        S[0] = 0;
        S[1] = 0;
        S[2] = CosZenith;
        GroundBase = 0;
        return;
    }
    // sin(180 - omega) = sin omega, cos(180 - omega) = -cos omega.
    const double s = SinOmega * cosDelta;
    // The northward component of the sun's direction. It is needed because asin alone only returns
    // -90 to 90, the southern half of the sky.
    const double c = -CosOmega * sinPhi * cosDelta + cosPhi * sinDelta;
    const double phiPrime = std::asin(std::clamp(s / std::cos(alpha), -1.0, 1.0)) / SunDegree;
    double phi;
    // A sun north of the east-west line is mirrored across it: a phiPrime of 60 becomes 120
    // (compass 60), and -60 becomes -120 (compass 300).
    if (c > 0 && s >= 0)
        phi = 180 - phiPrime;
    else if (c > 0 && s < 0)
        phi = -180 - phiPrime;
    else
        phi = phiPrime;
    SolarAzimuth = float(phi);
    S[0] = float(std::cos(phi * SunDegree)) * SinZenith;
    S[1] = float(std::sin(phi * SunDegree)) * SinZenith;
    S[2] = CosZenith;

    // The plain 1 / cos grows without limit toward the horizon, so a corrected form takes over
    // above 80 degrees. At the 89.9 set above it gives about 35 instead of about 573.
    const double airMass = zenith <= 80 ? 1.0 / CosZenith
                                        : 1.0 / (CosZenith + 0.15 * std::pow(93.885 - zenith, -1.253));
    double clearness;
    // The two fixed values select the end bins: 1 lies below the first bound (bin 0, overcast), 10
    // above the last (bin 7, very clear). The second also avoids dividing by a diffuse irradiance
    // of 0.
    if (IDir <= 0)
        clearness = 1;
    else if (IDiffHor <= 0)
        clearness = 10;
    else {
        // The cubic term takes the solar altitude in radians. At 30 degrees altitude with 100
        // diffuse and 300 direct, a is about 0.146 and the clearness (4 + 0.146) / 1.146, about
        // 3.62, which falls into bin 5.
        const double a = 1.014 * std::pow((90.0 - zenith) * SunDegree, 3);
        clearness = ((double(IDiffHor) + IDir) / IDiffHor + a) / (1 + a);
    }
    const double brightness = airMass * IDiffHor / day.ExtraterrestrialIrradiance;
    const PerezBin &f = PerezCoefficients[size_t(PerezBinOf(float(clearness)))];
    const double zenithRad = zenith * SunDegree;
    // The circumsolar share is held at 0 or above. F2, the horizon term, may be negative, which
    // darkens the horizon band.
    F1 = float(std::max(0.0, f.f11 + f.f12 * brightness + f.f13 * zenithRad));
    F2 = float(f.f21 + f.f22 * brightness + f.f23 * zenithRad);
    GroundBase = float(0.2 * (double(IDir) * CosZenith + IDiffHor));
}

ENISO52010Plane::ENISO52010Plane(float azimuth, float tilt)
{
    // Rounding comes before the trigonometry, so planes that compare equal also have identical
    // normals.
    Azimuth = RoundAngle(azimuth);
    Tilt = RoundAngle(tilt);
    const double beta = Tilt * SunDegree;
    const double gamma = (180.0 - Azimuth) * SunDegree;
    SinTilt = float(std::sin(beta));
    CosTilt = float(std::cos(beta));
    SinSolarAzimuth = float(std::sin(gamma));
    CosSolarAzimuth = float(std::cos(gamma));
    // The outward normal in the axes of the hour's S, so their dot product is the cosine of the
    // angle of incidence.
    N[0] = SinTilt * CosSolarAzimuth;
    N[1] = SinTilt * SinSolarAzimuth;
    N[2] = CosTilt;
}

qint16 ENISO52010Plane::RoundAngle(float value)
{
    // Ties go up: 12.4 becomes 14 and then 10, while 12.5 becomes 15.
    const int whole = int(value + 2.5f);
    return qint16(whole / 5 * 5);
}

ENISO52010PlaneResult ComputePlaneIrradiance(const ENISO52010Hour &hour, const ENISO52010Plane &plane,
                                             qint16 planeIndex)
{
    ENISO52010PlaneResult r;
    r.PlaneIndex = planeIndex;
    // Float rounding could push the product beyond 1, and acos would then give NaN.
    const float cosTheta =
        std::clamp(plane.N[0] * hour.S[0] + plane.N[1] * hour.S[1] + plane.N[2] * hour.S[2], -1.0f, 1.0f);
    r.Theta = float(std::acos(cosTheta) / SunDegree);
    // A negative cosine means the sun is behind the plane, which then gets no beam and no
    // circumsolar part.
    const float direct = std::max(0.0f, hour.IDir * cosTheta);
    const float a = std::max(0.0f, cosTheta);
    // cos 85 degrees keeps the circumsolar term finite near the horizon.
    const float b = hour.Zenith > 85 ? 0.0871557427f : hour.CosZenith;
    const float circumsolar = hour.IDiffHor * hour.F1 * a / b;
    // (1 + cos tilt) / 2 is the share of the sky dome the plane sees: all of it when flat, half
    // when vertical. The ground term below takes the remaining share.
    const float sky = hour.IDiffHor * ((1 - hour.F1) * (1 + plane.CosTilt) / 2 + hour.F2 * plane.SinTilt) + circumsolar;
    r.Direct = direct + circumsolar;
    // The circumsolar part has moved into Direct, so it is taken out here; otherwise Direct plus
    // Diffuse would count it twice.
    r.Diffuse = sky - circumsolar + hour.GroundBase * (1 - plane.CosTilt) / 2;
    return r;
}

ENISO52010Day::ENISO52010Day(const QString &date)
{
    const QStringList parts = date.split(QLatin1Char('/'));
    const int day = parts.size() > 0 ? StrToInt(parts[0]) : 1;
    // The text counts days and months from 1, the members from 0. A missing part counts as 1.
    const int month = parts.size() > 1 ? StrToInt(parts[1]) : 1;
    *this = ENISO52010Day(month - 1, day - 1);
}

ENISO52010Day::ENISO52010Day(int month, int day)
{
    Month = qint16(month);
    Day = qint16(day);
    // Has to come first, since declination, equation of time and extraterrestrial irradiance all
    // derive from it.
    DayOfYear = qint16(SunDayOfYear(month, day));
    Declination = SolarDeclination(DayOfYear);
    EquationOfTime = EquationOfTimeOf(DayOfYear);
    // Follows the changing distance to the sun: about 1415 around New Year, about 1325 at midyear.
    ExtraterrestrialIrradiance = float(1370.0 * (1 + 0.033 * std::cos(SunYearRadians * DayOfYear)));
    SinDeclination = float(std::sin(Declination * SunDegree));
    CosDeclination = float(std::cos(Declination * SunDegree));
}

float ENISO52010Day::SolarDeclination(int n)
{
    const double r = SunYearRadians * n;
    return float(0.33281 - 22.984 * std::cos(r) - 0.3499 * std::cos(2 * r) - 0.1398 * std::cos(3 * r) +
                 3.7872 * std::sin(r) + 0.03205 * std::sin(2 * r) + 0.07187 * std::sin(3 * r));
}

float ENISO52010Day::EquationOfTimeOf(int n)
{
    // A piecewise fit over the year in minutes: day 10 gives 2.6 + 4.4 = 7.0, and day 359 gives 0
    // in the last branch.
    if (n < 21)
        return float(2.6 + 0.44 * n);
    if (n < 136)
        return float(5.2 + 9.0 * std::cos((n - 43) * 0.0357));
    if (n < 241)
        return float(1.4 - 5.0 * std::cos((n - 135) * 0.0449));
    if (n < 336)
        return float(-6.3 - 10.0 * std::cos((n - 306) * 0.036));
    return float(0.45 * (n - 359));
}

void ENISO52010Day::ComputeSolarPositions(const ENISO52010Site &site)
{
    for (ENISO52010Hour &h : Hours)
        h.ComputeSolarPosition(site, *this);
}

float ENISO52010Day::GetMeanTemperature() const
{
    if (Hours.empty())
        return 0;
    double sum = 0;
    for (const ENISO52010Hour &h : Hours)
        sum += h.Temp;
    return float(sum / double(Hours.size()));
}

float ENISO52010Day::GetNightTemperature() const
{
    if (Hours.empty())
        return 0;
    double sum = 0;
    int count = 0;
    // The night is the first six records plus the last one: hours 0 to 5 and 23 of a full day,
    // averaged over seven values. This relies on Hours being in time order.
    for (size_t i = 0; i < Hours.size() && i < 6; ++i, ++count)
        sum += Hours[i].Temp;
    // With six records or fewer the last one is already in the sum and must not count twice.
    if (Hours.size() > 6) {
        sum += Hours.back().Temp;
        ++count;
    }
    return float(sum / count);
}

float ENISO52010Day::SumColdHours(int &count) const
{
    double sum = 0;
    // Reset here, so the caller need not initialise it. It stays 0 on a day without cold hours, so
    // test it before dividing the sum by it.
    count = 0;
    for (const ENISO52010Hour &h : Hours) {
        if (h.Temp <= -4.0f) {
            sum += h.Temp;
            ++count;
        }
    }
    return float(sum);
}
