#pragma once

#include "Covering.h"
#include "Sun.h"

#include "storage/MeteorologyData.h"

#include <QString>

#include <optional>
#include <vector>

class TProjektOptions;

// The design-day model: one day per month of hourly direct (normal) and
// diffuse (horizontal) irradiance with compass corrections, interpolated for
// any date and summed into the solar irradiation of a surface.

// The value of the day's direct or diffuse series at clock time t (solar
// hours), ramped to 0 at sunrise and sunset.
double DirectAt(const TMeteorologyData &day, double sunrise, double sunset, double t);
double DiffuseAt(const TMeteorologyData &day, double sunrise, double sunset, double t);
// The compass correction of the diffuse irradiance for a surface azimuth.
double CompassFactor(const TMeteorologyData &day, double azimuth);
// The design day of a date between two stored days: the hours are stretched
// about solar noon by the day lengths, then weighted by the days between.
void InterpolateDesignDay(TMeteorologyData &out, int month, int day, const TMeteorologyData &before,
                          const TMeteorologyData &after, const TSun &sun);
// The four debug lines of a day (flag "Sun").
void LogDay(const TMeteorologyData &day);

// The angular transmittance of the reference glazing for the beam.
float AngularTransmittance(float theta);

enum class SolarGainType { Direct = 0, Diffuse = 1, Global = 2, Transmitted = 3 };

// The irradiance on a surface (compass azimuth, tilt) at one sun position
// (compass azimuth, altitude), W/m2.
float IrradianceOnPlane(const TMeteorologyData &day, double azimuth, double tilt, double sunAzimuth, double sunAltitude,
                        double direct, double diffuse, int type, const ENISO52010Covering *covering, double g, double h);
// The 24 hourly sums of a day on the surface, Wh/m2.
void HourlyIrradiation(const TMeteorologyData &day, const TSun &sun, double azimuth, double tilt, int type,
                       double hourlySums[24], const ENISO52010Covering *covering, double g, double h);

// The built-in design days, read once from the program's climate data.
class TEnergyProfit {
public:
    std::vector<TMeteorologyData> Days;
    // The latitude of the design days' site (the data file's root).
    double Latitude = TSun::DefaultLatitude;
    QString Name;

    TEnergyProfit() = default;
    // Reads a climate data file (root MeteorologyDatas). A day that does not
    // read is dropped; a file that cannot be read leaves the list empty, and
    // LoadError() says why.
    void LoadFile(const QString &fileName);
    const QString &LoadError() const { return m_loadError; }
    bool HasData() const { return !Days.empty(); }

    // The design day of a date; from the project's own days when the options
    // switch them on and useProjectData allows it. The record stays as given
    // when there is no data.
    void GetDayData(int month, int day, TMeteorologyData &record, bool useProjectData,
                    const TProjektOptions *options = nullptr) const;
    // The sun of the date's model: the project's latitude with its own data.
    TSun SunFor(const TProjektOptions *options) const;

    // The irradiation sum over the days month1/day1 to month2/day2 (across the
    // year end when the second lies before the first), Wh/m2; none when there
    // are no design days to sum.
    std::optional<double> SolarGain(double azimuth, double tilt, int type, int month1, int day1, int month2, int day2,
                     const ENISO52010Covering *covering, double g, double h,
                     const TProjektOptions *options = nullptr) const;

private:
    QString m_loadError;
};
