#pragma once

#include "PVGISService.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

struct TCollectorMetHour {
    float Gi = 0;  // global irradiance on the plane, W/m2
    float T2m = 0; // air temperature, C
    // The values after the time of a seriescalc line: Gi, (skipped), T2m.
    void ParseLine(const QString &text);
};

struct TCollectorMetDay {
    QString Date; // YYYYMMDD
    std::array<TCollectorMetHour, 24> Hours{};
    float DaySum = 0;

    void Clear()
    {
        Date.clear();
        Hours = {};
        DaySum = 0;
    }
    void SumDay();
    qint16 MonthIndex() const;
};

class TCollectorMetData;
// The series fetched since the program started; only grows.
using CollectorSeriesCache = std::vector<TCollectorMetData>;

// The hourly weather of a site and a collector plane from PVGIS's
// seriescalc: up to four years of days of plane irradiance and temperature.
class TCollectorMetData {
public:
    static constexpr int MaxDays = 1461;
    static constexpr int MinDays = 365;

    float Latitude = 0;
    float Longitude = 0;
    qint16 DatabaseIndex = 1;
    float Angle = 0;
    float Aspect = 0; // 0 south, 90 west
    std::vector<TCollectorMetDay> Days;
    float IrradiationSum = 0;

    bool SameSite(const TCollectorMetData &o) const
    {
        return Latitude == o.Latitude && Longitude == o.Longitude && DatabaseIndex == o.DatabaseIndex &&
               Angle == o.Angle && Aspect == o.Aspect;
    }
    QString QueryText() const;
    // From the cache or from one request; a failed request, or a series of
    // fewer than 365 days, is reported and caches nothing.
    bool Load(CollectorSeriesCache &cache, const PVGISServiceSettings &service, const HttpProxySettings &proxy);
    // Reads the lines of a reply (the first eleven are the head).
    void ParseReply(const QStringList &lines);
};
