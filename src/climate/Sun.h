#pragma once

// The sun of the design-day model: declination, altitude, azimuth (from
// north, clockwise) and sunrise at one latitude. The rooms' summer load uses
// the same small object.
class TSun {
public:
    static constexpr double DefaultLatitude = 47.43;

    double Altitude = 0;
    double Azimuth = 0;
    double Latitude = DefaultLatitude;

    TSun() = default;
    explicit TSun(double latitude) : Latitude(latitude) {}

    static double CalcDeclination(int month, int day);
    double CalcAltitude(double declination, double hourAngle) const;
    double CalcAzimuth(double declination, double hourAngle, double altitude) const;
    void CalcAltitudeAzimuth(double declination, double hourAngle);
    // Solar time of sunrise, hours; sunset is 24 minus it.
    double GetSunriseHour(double declination) const;
};
