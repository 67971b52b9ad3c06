#pragma once

#include "Covering.h"
#include "SimpleMetData.h"
#include "SolarGeometry.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class TProjektOptions;

// Monthly irradiation of one plane under one covering, Wh/m2. Series 1 is
// for the heating season, series 2 for the cooling season; the hourly path
// fills both alike. Not computable when the climate data it needs are
// missing: the callers then say so instead of counting no sun.
struct ENISO52010YearResult {
    qint16 PlaneIndex = -1;
    qint16 CoveringIndex = -1;
    std::array<float, 12> Series1{};
    std::array<float, 12> Series2{};
    bool Computable = true;

    void ComputeHourly(qint16 planeIndex, qint16 coveringIndex, const ENISO52010Plane &plane,
                       const ENISO52010Covering *covering, const std::vector<ENISO52010Day> &days,
                       const std::vector<ENISO52010PlaneResult> &planeHours);
    void ComputeSimple(qint16 planeIndex, qint16 coveringIndex, const ENISO52010Plane &plane,
                       const ENISO52010Covering *covering, const TSimpleMetData &simple);
};

// Hourly sun and irradiance on any plane after EN ISO 52010-1 from a climate
// year (the built-in TNM_Met archive), with the monthly temperature
// statistics of the year and the simple monthly data beside it.
class ENISO52010 {
public:
    enum Slot {
        MonthlyMean = 0,
        MonthlyNight = 12,
        HourOfMonth = 24,
        HeatingSeasonMean = 312,
        SummerMean = 313,
        AnnualMean = 314,
        HeatingSeasonHours = 315,
        SummerHours = 316,
        YearHours = 317,
        ColdHourCount = 318,
        ColdHourMean = 330,
        SlotCount = 342,
    };

    ENISO52010() = default;
    // Loads the entry of a ZIP archive file. Never throws: a failure leaves
    // what was read until then and its message in LoadError().
    ENISO52010(const QString &archiveFile, const QString &entryName);
    // The same from the XML text itself.
    static ENISO52010 FromXml(const QByteArray &xml);

    // Empty when everything loaded.
    const QString &LoadError() const { return m_loadError; }
    bool HasHourlyData() const { return !Days.empty(); }
    bool HasSimpleData() const { return m_hasSimple; }

    qint16 GetPlaneIndex(float azimuth, float tilt);
    qint16 GetCoveringIndex(const ENISO52010Covering &covering);
    // The monthly sums of a plane under a covering (-1 none), by value.
    // Simple data when bit 0 of the options' EPBDSimpleCalcFlags is set.
    ENISO52010YearResult GetPlaneIrradiation(qint16 planeIndex, qint16 coveringIndex,
                                             const TProjektOptions *options = nullptr);

    // Empty when the climate data are missing.
    std::optional<float> GetMonthlyOutdoorTemperature(int month, const TProjektOptions *options = nullptr) const;
    std::optional<float> GetAnnualMeanTemperature(const TProjektOptions *options = nullptr) const;
    std::optional<float> GetMonthlyNightTemperature(int month) const;
    std::optional<int> GetColdHours(int month) const;
    std::optional<float> GetColdHoursMeanTemperature(int month) const;
    // False when the climate data are missing.
    bool GetOperatingHoursTemperatureRatios(float indoor, int firstHour, int hours, float out[12]) const;

    // Drops planes, coverings and cached results; days and statistics stay.
    void Clear();

    // The plane results of plane index p, one per hour of the year in file
    // order; hours without IGlobalHor > 0 have plane index -1.
    const std::vector<ENISO52010PlaneResult> &PlaneHours(qint16 planeIndex) const
    {
        return m_planeHours[size_t(planeIndex)];
    }
    float StatisticsValue(int slot) const { return m_statistics[size_t(slot)]; }
    int StatisticsCount(int slot) const { return int(m_statistics[size_t(slot)]); }

    ENISO52010Site Site;
    std::vector<ENISO52010Covering> Coverings;
    std::vector<ENISO52010Plane> Planes;
    std::vector<ENISO52010Day> Days;
    TSimpleMetData SimpleData;

private:
    void Load(const QByteArray &xml);
    void ReadHourlyMetData(const XmlNode &element);
    void ComputeMonthlyStatistics();
    static bool UsesSimpleData(const TProjektOptions *options);

    std::vector<std::vector<ENISO52010PlaneResult>> m_planeHours;
    std::vector<ENISO52010YearResult> m_hourlyResults;
    std::vector<ENISO52010YearResult> m_simpleResults;
    // Counts are kept as exact small whole numbers in the float slots.
    std::array<float, SlotCount> m_statistics{};
    bool m_hasSimple = false;
    QString m_loadError;
};

// Writes the monthly means of series 1 (W/m2) to the debug log.
void LogMonthlyMeanIrradiance(const ENISO52010YearResult &result, const QString &prefix);

// Reads one entry of a ZIP archive file; raises Exception when the archive or
// the entry cannot be read.
QByteArray ReadArchiveEntry(const QString &archiveFile, const QString &entryName);
// Writes a ZIP archive file of one deflated entry; raises Exception on failure.
void WriteArchive(const QString &archiveFile, const QString &entryName, const QByteArray &bytes);
