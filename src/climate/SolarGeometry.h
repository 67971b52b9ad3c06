#pragma once

#include "platform/Xml.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The sun and the planes of EN ISO 52010-1. Angles are degrees unless a name
// says otherwise. Compass azimuths count clockwise from north; the solar
// azimuth counts from south, positive toward east (compass = 180 - solar).

inline constexpr int DaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The site of an hourly climate year. TimeZone counts hours east of UTC
// (CET is +1), as EN ISO 52010-1 counts it; the time shift is
// TimeZone - Longitude / 15 + TimeCorrection / 60 hours.
struct ENISO52010Site {
    float Latitude = 0;
    float Longitude = 0;
    float TimeZone = 0;
    float TimeShift = 0;
    qint16 TimeCorrection = 0;
    float SinLatitude = 0;
    float CosLatitude = 1;

    void Set(float latitude, float longitude, float timeZone, qint16 timeCorrection);
};

class ENISO52010Day;

// One hour: the measured values of a MetHour record and the sun's position
// with the sky-model terms of the hour.
class ENISO52010Hour {
public:
    // Measured. Time is the clock time (local standard time) at which the
    // hour begins; the irradiance values are the means over the hour.
    float Time = 0;
    float Temp = 0;
    float RelHum = 0;
    float IGlobalHor = 0;
    float IDir = 0;
    float IDiffHor = 0;
    float IInfrared = 0;
    float WindSpeed = 0;
    float WindDir = 0;
    float AirPressure = 0;

    // Computed.
    float SolarTime = 0;
    float HourAngle = 0;
    float Zenith = 90;
    float SolarAzimuth = 0;
    float S[3] = {0, 0, 1};
    float F1 = 0;
    float F2 = 0;
    float GroundBase = 0;
    float SinOmega = 0;
    float CosOmega = 1;
    float SinZenith = 1;
    float CosZenith = 0;

    ENISO52010Hour() = default;
    // An hour that holds only a sun position (a sun model of the caller's).
    ENISO52010Hour(float solarAzimuth, float zenith);

    void ReadXML(const XmlNode &element);
    // The sun in the middle of the hour.
    void ComputeSolarPosition(const ENISO52010Site &site, const ENISO52010Day &day);
    // The sun at a clock time in hours (local standard time of the site).
    void ComputeSolarPositionAt(const ENISO52010Site &site, const ENISO52010Day &day, double clockTime);
};

// A plane by compass azimuth and tilt, both rounded to 5 degrees.
class ENISO52010Plane {
public:
    qint16 Azimuth = 0;
    qint16 Tilt = 0;
    float N[3] = {0, 0, 1};
    float SinTilt = 0;
    float CosTilt = 1;
    float SinSolarAzimuth = 0; // sin(180 - azimuth)
    float CosSolarAzimuth = -1;

    ENISO52010Plane() : ENISO52010Plane(0, 0) {}
    ENISO52010Plane(float azimuth, float tilt);
    // (value + 2.5) truncated, then truncated to a multiple of 5.
    static qint16 RoundAngle(float value);
    bool operator==(const ENISO52010Plane &o) const { return Azimuth == o.Azimuth && Tilt == o.Tilt; }
};

// The irradiance of one hour on one plane.
struct ENISO52010PlaneResult {
    qint16 PlaneIndex = -1;
    float Theta = 90;   // angle of incidence
    float Direct = 0;   // beam with the circumsolar part
    float Diffuse = 0;  // sky diffuse without it, plus the ground-reflected part
};

// The plane result of an hour (IGlobalHor > 0) after the Perez model.
ENISO52010PlaneResult ComputePlaneIrradiance(const ENISO52010Hour &hour, const ENISO52010Plane &plane,
                                             qint16 planeIndex);

// One calendar day of the climate year.
class ENISO52010Day {
public:
    qint16 Month = 0; // 0..11
    qint16 Day = 0;   // day of the month - 1
    qint16 DayOfYear = 1;
    float Declination = 0;
    float EquationOfTime = 0; // minutes, mean minus apparent solar time
    float ExtraterrestrialIrradiance = 1370;
    float SinDeclination = 0;
    float CosDeclination = 1;
    std::vector<ENISO52010Hour> Hours;

    ENISO52010Day() = default;
    // From a Date text "dd/mm/yyyy"; the year is ignored.
    explicit ENISO52010Day(const QString &date);
    ENISO52010Day(int month, int day);

    static float SolarDeclination(int n);
    static float EquationOfTimeOf(int n);

    void ComputeSolarPositions(const ENISO52010Site &site);
    float GetMeanTemperature() const;
    float GetNightTemperature() const;
    // The hours at -4 C or colder: their count and their temperature sum.
    float SumColdHours(int &count) const;
};
