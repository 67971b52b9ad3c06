#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

// The build step of the built-in climate: a PVGIS typical meteorological
// year (CSV, hours in UTC) becomes the TNM_Met document, whose hourly block
// holds the year in local standard time and whose simple block holds the
// monthly temperatures, the monthly mean irradiance on 33 planes and the
// shading tables, all worked out from the same year.

struct ClimateYearRow {
    int Month = 0; // 1..12
    int Day = 0;   // 1..31
    int Hour = 0;  // 0..23, UTC
    float T2m = 0, RH = 0, Gh = 0, Gbn = 0, Gdh = 0, IRh = 0, WS10m = 0, WD10m = 0, SP = 0;
};

struct ClimateYearSource {
    float Latitude = 0;
    float Longitude = 0;
    float Elevation = 0;
    std::array<int, 12> MonthYear{};
    std::vector<ClimateYearRow> Rows; // 8760, in calendar order
};

// Raises Exception naming the line when the text is not such a year.
ClimateYearSource ReadPvgisTmyCsv(const QByteArray &text);

// The hourly block alone (KalvendDB / KalvendMetDB) in local standard time
// of the zone (hours east of UTC); the year is read as a circle, so the
// hours that the shift moves past 31 December begin 1 January.
QByteArray BuildHourlyMetXml(const ClimateYearSource &year, int timeZone);
// The whole document: the simple block worked out from the hourly year, then
// the hourly block. UTF-8 with a byte-order mark, CRLF, decimal commas.
QByteArray BuildMetXml(const ClimateYearSource &year, int timeZone);

class ENISO52010;
// The twelve design days (root MeteorologyDatas) worked out from a loaded
// hourly year: per month the mean day in solar time, dated the 15th (14
// February), its daylight hours, and the compass corrections of the diffuse
// irradiance on vertical planes (see docs/climate.md).
QByteArray BuildDesignDaysXml(ENISO52010 &sun, const QString &name);

// The geometry behind the shading tables (documented in docs/climate.md).
struct ShadowTableGeometry {
    static constexpr float GlazingHeight = 1.5f; // overhang and obstacle below
    static constexpr float GlazingWidth = 1.2f;  // fins
    static constexpr float FinDepth = 0.5f;      // overhang and fins
    static constexpr float HorizonDistance = 10.0f;
};
