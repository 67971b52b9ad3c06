/*
 * Reads a year of hourly climate from a zipped XML file and turns it into temperature statistics
 * and monthly irradiation on tilted, shaded planes. Load fills Days and the statistics, and
 * optionally the simple monthly tables. Callers then register planes and coverings, get an index
 * for each, and pass these to GetPlaneIrradiation, which computes a result once and caches it. Bit
 * 0 of the project's EPBDSimpleCalcFlags chooses between the hourly and the simple data. Planes,
 * hourly plane results and cached year results refer to each other by index, so Clear drops them
 * together.
 */
#include "ENISO52010.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/XmlNodeHelpers.h"
#include "storage/ProjektOptions.h"

#include <QFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cmath>

namespace {

float RoundToTenth(double v)
{
    // In the default rounding mode ties go to the even digit: 0.25 becomes 2.5, then 2, and so
    // 0.2.
    return float(std::nearbyint(v * 10.0) / 10.0);
}

float RoundToHundredth(double v)
{
    return float(std::nearbyint(v * 100.0) / 100.0);
}

// The remarks on the hours of a day whose measured values do not fit the
// computed sun (debug flag "ENISO52010error").
void LogHourDiagnostics(const ENISO52010Day &day)
{
    for (const ENISO52010Hour &h : day.Hours) {
        // Written as a negation so that a zenith angle that is not a number is skipped too, along
        // with the hours after sunset.
        if (!(h.Zenith < 90))
            continue;
        QString remarks;
        if (h.Zenith == 89.9f)
            remarks += QStringLiteral(" +nap+");
        if (h.IDir > 0) {
            // Direct radiation on the horizontal is IDir times the cosine of the zenith angle, so
            // the measured values imply an angle of their own: (500 - 100) / 800 = 0.5 means 60
            // degrees. The clamp keeps acos in its domain when measurements disagree.
            const double implied =
                std::acos(std::clamp((double(h.IGlobalHor) - h.IDiffHor) / h.IDir, -1.0, 1.0)) * 180 / 3.141592653589793;
            const double difference = implied - h.Zenith;
            if (std::abs(difference) > 0.5)
                remarks += QStringLiteral(" /nap/ ") + QString::number(difference, 'f', 1);
        }
        if (remarks.isEmpty())
            continue;
        WriteDebugLog(QStringLiteral(" %1: h:%2 A:%3 Iglob:%4 IDir:%5")
                              .arg(int(h.Time))
                              .arg(90.0 - h.Zenith, 0, 'f', 1)
                              .arg(180.0 - h.SolarAzimuth, 0, 'f', 1)
                              .arg(double(h.IGlobalHor), 0, 'f', 1)
                              .arg(double(h.IDir), 0, 'f', 1) +
                          remarks,
                      QStringLiteral("ENISO52010"));
    }
}

// Running sums for one month, divided only when the month is closed: the temperature sums by Days,
// ColdSum by ColdCount, since cold hours are counted singly and not by day.
struct MonthAccumulator {
    double MeanSum = 0;
    double NightSum = 0;
    int Days = 0;
    std::array<double, 24> HourSums{};
    int ColdCount = 0;
    double ColdSum = 0;
};

} // namespace

// Walks the archive's directory until an entry matches the full name, case included, and returns
// its unpacked bytes. Each failure ends in an Exception, so a returned array is complete.
QByteArray ReadArchiveEntry(const QString &archiveFile, const QString &entryName)
{
    const QByteArray path = QFile::encodeName(archiveFile);
    unzFile zip = unzOpen64(path.constData());
    if (!zip)
        throw Exception(QStringLiteral("cannot open the archive ") + archiveFile);
    // Closes the archive on each way out, the throws included.
    struct Closer {
        unzFile z;
        ~Closer() { unzClose(z); }
    } closer{zip};
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(zip, &info) != UNZ_OK)
        throw Exception(QStringLiteral("not a ZIP archive: ") + archiveFile);
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        unz_file_info64 file{};
        char name[512];
        if (unzGetCurrentFileInfo64(zip, &file, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        const QString entry = QString::fromUtf8(name);
        if (entry.endsWith(QLatin1Char('/')) || entry != entryName)
            continue;
        // The size is read from the archive itself, so it is limited before memory is reserved for
        // it.
        if (file.uncompressed_size > 256u * 1024u * 1024u)
            throw Exception(QStringLiteral("archive entry too large: ") + entryName);
        QByteArray bytes(qsizetype(file.uncompressed_size), '\0');
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        qint64 done = 0;
        while (done < bytes.size()) {
            // Reads at most 1 MiB a call. Zero means the data ended early and a negative number is
            // an error; both leave done short of the size, which the check below catches.
            const int n = unzReadCurrentFile(zip, bytes.data() + done, unsigned(qMin<qint64>(bytes.size() - done, 1 << 20)));
            if (n <= 0)
                break;
            done += n;
        }
        // minizip compares the checksum when a fully read entry is closed, so the result of
        // closing counts as much as the byte count.
        const int closed = unzCloseCurrentFile(zip);
        if (done != bytes.size() || closed != UNZ_OK)
            throw Exception(QStringLiteral("damaged archive entry ") + entryName + QStringLiteral(" in ") + archiveFile);
        return bytes;
    }
    throw Exception(QStringLiteral("the archive ") + archiveFile + QStringLiteral(" has no entry ") + entryName);
}

void WriteArchive(const QString &archiveFile, const QString &entryName, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(archiveFile);
    // Starts a new archive, so whatever the file held before is replaced by this single entry.
    zipFile zip = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    if (!zip)
        throw Exception(QStringLiteral("cannot write ") + archiveFile);
    zip_fileinfo info{};
    const QByteArray name = entryName.toUtf8();
    bool ok = zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_BEST_COMPRESSION, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
    // The close calls stand left of && so that they run even after a failed write; otherwise the
    // handle would stay open.
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        throw Exception(QStringLiteral("cannot write ") + archiveFile);
}

ENISO52010::ENISO52010(const QString &archiveFile, const QString &entryName)
{
    // A failed load does not escape the constructor: the text is kept in m_loadError and the
    // object exists without hourly data. Exceptions of other types still pass through.
    try {
        Load(ReadArchiveEntry(archiveFile, entryName));
    } catch (const Exception &e) {
        m_loadError = e.Text();
    }
}

ENISO52010 ENISO52010::FromXml(const QByteArray &xml)
{
    ENISO52010 sun;
    try {
        sun.Load(xml);
    } catch (const Exception &e) {
        sun.m_loadError = e.Text();
    }
    return sun;
}

// Takes the two known child elements in whatever order they come and ignores others. The simple
// tables are optional, the hourly year is not; simple data already read stays in place even when
// the hourly part fails.
void ENISO52010::Load(const QByteArray &xml)
{
    XmlDocument document;
    QString error;
    if (!document.Parse(xml, &error))
        throw Exception(QStringLiteral("climate data: ") + error);
    const XmlNode root = document.DocumentElement();
    bool hourly = false;
    for (XmlNode child = root.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("KalvendMetDB")) {
            try {
                ReadHourlyMetData(child);
                hourly = true;
            } catch (...) {
                // Part of a year is no climate: nothing of it is used.
                Days.clear();
                m_statistics.fill(0);
                throw;
            }
        } else if (name == QLatin1String("KalvendSimpleMetDB")) {
            // Read into a local first, so an exception in the middle leaves SimpleData as it was.
            TSimpleMetData simple;
            simple.ReadXML(child);
            SimpleData = simple;
            m_hasSimple = true;
        }
    }
    if (!hourly || Days.empty())
        throw Exception(QStringLiteral("climate data: no hourly year (KalvendMetDB)"));
}

void ENISO52010::ReadHourlyMetData(const XmlNode &element)
{
    float latitude = 0, longitude = 0, timeZone = 0;
    qint16 correction = 0;
    ReadXmlAttrFloat(element, QStringLiteral("Latitude"), latitude);
    ReadXmlAttrFloat(element, QStringLiteral("Longitude"), longitude);
    ReadXmlAttrFloat(element, QStringLiteral("TimeZone"), timeZone);
    ReadXmlAttrShort(element, QStringLiteral("TimeCorrection"), correction);
    // Must be set before the first day is finished, because finish computes the sun's positions
    // from Site.
    Site.Set(latitude, longitude, timeZone, correction);

    Days.clear();
    QString previous;
    ENISO52010Day current;
    bool open = false;
    const bool diagnostics = IsDebugFlagSet(QStringLiteral("ENISO52010error"));
    // Closes the day being filled. The solar positions are computed once all its hours are in, and
    // the remarks need those positions. The move leaves current unusable until a new day is
    // assigned to it, which is why open is reset.
    auto finish = [&] {
        if (open) {
            current.ComputeSolarPositions(Site);
            if (diagnostics)
                LogHourDiagnostics(current);
            Days.push_back(std::move(current));
            open = false;
        }
    };
    int row = 0;
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement(), ++row) {
        try {
            QString date;
            ReadXmlAttrText(child, QStringLiteral("Date"), date);
            // A day is a run of neighbouring rows with the same Date. Testing open as well starts
            // a day at the first row even if its date equals the initial empty text.
            if (date != previous || !open) {
                previous = date;
                finish();
                current = ENISO52010Day(date);
                open = true;
            }
            ENISO52010Hour hour;
            hour.ReadXML(child);
            current.Hours.push_back(hour);
        } catch (Exception &e) {
            // Names the failing row, counted from 1, and passes the same exception on.
            e.AddRecord(QStringLiteral("MetHour ") + QString::number(row + 1));
            throw;
        }
    }
    // The last day has no following date to close it, and the statistics need it in Days.
    finish();
    ComputeMonthlyStatistics();
}

// Condenses Days into the flat m_statistics array, where each kind of figure has a base index and
// the month is added to it. Expects the days in calendar order from January with no month left
// out, since current moves on by one at each change of month.
void ENISO52010::ComputeMonthlyStatistics()
{
    m_statistics.fill(0);
    std::vector<MonthAccumulator> months(12);
    int current = 0;
    double heating = 0, summer = 0, year = 0;
    int heatingDays = 0, summerDays = 0, yearDays = 0;
    // Writes one month's figures. An index outside 0 to 11 is ignored, which the last call relies
    // on after a full year.
    auto close = [&](int m) {
        if (m < 0 || m >= 12)
            return;
        const MonthAccumulator &a = months[size_t(m)];
        if (a.Days > 0) {
            m_statistics[size_t(MonthlyMean + m)] = RoundToTenth(a.MeanSum / a.Days);
            m_statistics[size_t(MonthlyNight + m)] = RoundToTenth(a.NightSum / a.Days);
            for (int h = 0; h < 24; ++h)
                m_statistics[size_t(HourOfMonth + 24 * m + h)] = float(a.HourSums[size_t(h)] / a.Days);
        }
        m_statistics[size_t(ColdHourCount + m)] = float(a.ColdCount);
        if (a.ColdCount > 0)
            m_statistics[size_t(ColdHourMean + m)] = RoundToHundredth(a.ColdSum / a.ColdCount);
    };
    for (const ENISO52010Day &day : Days) {
        if (day.Month != current) {
            close(current);
            ++current;
        }
        // A January after December raises current to 12: only the first year counts, and December
        // has been closed already.
        if (current >= 12)
            break;
        MonthAccumulator &a = months[size_t(current)];
        const double mean = day.GetMeanTemperature();
        a.MeanSum += mean;
        a.NightSum += day.GetNightTemperature();
        ++a.Days;
        for (size_t h = 0; h < day.Hours.size() && h < 24; ++h)
            a.HourSums[h] += day.Hours[h].Temp;
        int cold = 0;
        a.ColdSum += day.SumColdHours(cold);
        a.ColdCount += cold;

        const int mi = day.Month;
        const int d = day.Day + 1;
        // Months count from 0 here and d from 1, so this is 15 October to 15 April, both included:
        // 183 days in a common year.
        if ((mi >= 9 && d >= 15) || mi > 9 || (mi <= 3 && d <= 15) || mi < 3) {
            heating += mean;
            ++heatingDays;
        }
        // 15 May to 15 September, both included: 17 + 30 + 31 + 31 + 15 = 124 days.
        if (((mi >= 4 && d >= 15) || mi > 4) && ((mi <= 8 && d <= 15) || mi < 8)) {
            summer += mean;
            ++summerDays;
        }
        year += mean;
        ++yearDays;
    }
    close(current);
    if (heatingDays > 0)
        m_statistics[HeatingSeasonMean] = RoundToTenth(heating / heatingDays);
    if (summerDays > 0)
        m_statistics[SummerMean] = RoundToTenth(summer / summerDays);
    if (yearDays > 0)
        m_statistics[AnnualMean] = RoundToTenth(year / yearDays);
    // Season lengths follow from the number of days, not of hour rows: 183 days give 4392 hours.
    m_statistics[HeatingSeasonHours] = float(heatingDays * 24);
    m_statistics[SummerHours] = float(summerDays * 24);
    m_statistics[YearHours] = float(yearDays * 24);
}

// Returns the index of an equal plane or registers a new one and computes its irradiance for the
// whole year at once. Planes and m_planeHours grow together, so one index serves both.
qint16 ENISO52010::GetPlaneIndex(float azimuth, float tilt)
{
    const ENISO52010Plane plane(azimuth, tilt);
    for (size_t i = 0; i < Planes.size(); ++i)
        if (Planes[i] == plane)
            return qint16(i);
    const qint16 index = qint16(Planes.size());
    Planes.push_back(plane);
    size_t hourCount = 0;
    for (const ENISO52010Day &day : Days)
        hourCount += day.Hours.size();
    std::vector<ENISO52010PlaneResult> results(hourCount);
    size_t k = 0;
    for (const ENISO52010Day &day : Days) {
        for (const ENISO52010Hour &hour : day.Hours) {
            if (hour.IGlobalHor > 0)
                results[k] = ComputePlaneIrradiance(hour, plane, index);
            // Counts dark hours too, so that entry k belongs to the k-th hour of Days;
            // ComputeHourly walks both with the same counter.
            ++k;
        }
    }
    m_planeHours.push_back(std::move(results));
    return index;
}

qint16 ENISO52010::GetCoveringIndex(const ENISO52010Covering &covering)
{
    // Equal coverings share an index, and with it the cached year results.
    for (size_t i = 0; i < Coverings.size(); ++i)
        if (Coverings[i].Equals(covering))
            return qint16(i);
    Coverings.push_back(covering);
    return qint16(Coverings.size() - 1);
}

bool ENISO52010::UsesSimpleData(const TProjektOptions *options)
{
    // Without options the hourly data is used.
    return options && (options->Energetic.EPBDSimpleCalcFlags & 1) != 0;
}

ENISO52010YearResult ENISO52010::GetPlaneIrradiation(qint16 planeIndex, qint16 coveringIndex,
                                                     const TProjektOptions *options)
{
    if (planeIndex < 0 || size_t(planeIndex) >= Planes.size())
        throw Exception(QStringLiteral("no such plane: ") + QString::number(planeIndex));
    if (coveringIndex >= 0 && size_t(coveringIndex) >= Coverings.size())
        throw Exception(QStringLiteral("no such covering: ") + QString::number(coveringIndex));
    // All negative indexes mean "no covering" and become -1, so they share one cache entry.
    const qint16 key = coveringIndex < 0 ? qint16(-1) : coveringIndex;
    const bool simple = UsesSimpleData(options);
    // Simple and hourly results have the same keys but different values, hence two caches;
    // switching the option needs no clearing.
    std::vector<ENISO52010YearResult> &cache = simple ? m_simpleResults : m_hourlyResults;
    for (const ENISO52010YearResult &r : cache)
        if (r.PlaneIndex == planeIndex && r.CoveringIndex == key)
            return r;
    const ENISO52010Covering *covering = key < 0 ? nullptr : &Coverings[size_t(key)];
    ENISO52010YearResult r;
    if (simple) {
        r.ComputeSimple(planeIndex, key, Planes[size_t(planeIndex)], covering, SimpleData);
        r.Computable = m_hasSimple;
    } else {
        r.ComputeHourly(planeIndex, key, Planes[size_t(planeIndex)], covering, Days, m_planeHours[size_t(planeIndex)]);
        r.Computable = HasHourlyData();
    }
    cache.push_back(r);
    return r;
}

void ENISO52010YearResult::ComputeHourly(qint16 planeIndex, qint16 coveringIndex, const ENISO52010Plane &plane,
                                         const ENISO52010Covering *covering, const std::vector<ENISO52010Day> &days,
                                         const std::vector<ENISO52010PlaneResult> &planeHours)
{
    PlaneIndex = planeIndex;
    CoveringIndex = coveringIndex;
    Series1.fill(0);
    Series2.fill(0);
    size_t k = 0;
    for (const ENISO52010Day &day : days) {
        double direct = 0, diffuse = 0;
        for (const ENISO52010Hour &hour : day.Hours) {
            // k advances before the test, since skipping an hour without advancing would shift all
            // later ones. Results not marked with this plane's index are passed over.
            const ENISO52010PlaneResult &r = planeHours[k++];
            if (r.PlaneIndex != planeIndex)
                continue;
            diffuse += r.Diffuse;
            if (hour.IDir > 0)
                direct += covering ? r.Direct * covering->GetShadingFactor(plane, hour) : r.Direct;
        }
        if (day.Month >= 0 && day.Month < 12) {
            Series1[size_t(day.Month)] += float(direct + diffuse);
            Series2[size_t(day.Month)] += float(direct + diffuse);
        }
    }
}

void ENISO52010YearResult::ComputeSimple(qint16 planeIndex, qint16 coveringIndex, const ENISO52010Plane &plane,
                                         const ENISO52010Covering *covering, const TSimpleMetData &simple)
{
    PlaneIndex = planeIndex;
    CoveringIndex = coveringIndex;
    // Takes the first listed tilt that is not below the plane's, so a plane between two steps is
    // treated as the steeper one; beyond the list the last column serves.
    int column = int(SimpleMetTilts.size()) - 1;
    for (int i = 0; i < int(SimpleMetTilts.size()); ++i) {
        if (SimpleMetTilts[size_t(i)] >= plane.Tilt) {
            column = i;
            break;
        }
    }
    // Rounds the azimuth to one of eight 45-degree sectors: 180 gives 202 / 45 = 4, and so does
    // 158, while 157 gives 3. The loops below bring the number into 0 to 7.
    int o = (plane.Azimuth + 22) / 45;
    if (column == 0)
        o = 0;
    while (o < 0)
        o += 8;
    while (o > 7)
        o -= 8;
    // Turns a mean irradiance into a monthly sum: 100 W/m2 over 31 days is 100 * 24 * 31 = 74,400
    // Wh/m2.
    for (int m = 0; m < 12; ++m)
        Series1[size_t(m)] = Series2[size_t(m)] =
            simple.IGlobal[size_t(m)][size_t(o)][size_t(column)] * 24.0f * float(DaysInMonth[m]);
    if (covering) {
        float product[12], minimum[12];
        covering->GetSimpleShadingFactors(qint16(o), SimpleMetTilts[size_t(column)], simple, product, minimum);
        for (int m = 0; m < 12; ++m) {
            // Series1 takes all obstacles as acting together, Series2 only the strongest single
            // one.
            Series1[size_t(m)] *= product[m];
            Series2[size_t(m)] *= minimum[m];
        }
    }
}

std::optional<float> ENISO52010::GetMonthlyOutdoorTemperature(int month, const TProjektOptions *options) const
{
    if (month < 0 || month >= 12)
        return std::nullopt;
    // The chosen data set alone answers: if it is absent there is no value, and the other is not
    // used in its place.
    if (UsesSimpleData(options))
        return m_hasSimple ? std::optional<float>(SimpleData.Temp[size_t(month)]) : std::nullopt;
    return HasHourlyData() ? std::optional<float>(m_statistics[size_t(MonthlyMean + month)]) : std::nullopt;
}

std::optional<float> ENISO52010::GetAnnualMeanTemperature(const TProjektOptions *options) const
{
    if (UsesSimpleData(options))
        return m_hasSimple ? std::optional<float>(SimpleData.AnnualMeanTemp) : std::nullopt;
    return HasHourlyData() ? std::optional<float>(m_statistics[AnnualMean]) : std::nullopt;
}

std::optional<float> ENISO52010::GetMonthlyNightTemperature(int month) const
{
    if (month < 0 || month >= 12 || !HasHourlyData())
        return std::nullopt;
    return m_statistics[size_t(MonthlyNight + month)];
}

std::optional<int> ENISO52010::GetColdHours(int month) const
{
    if (month < 0 || month >= 12 || !HasHourlyData())
        return std::nullopt;
    return int(m_statistics[size_t(ColdHourCount + month)]);
}

std::optional<float> ENISO52010::GetColdHoursMeanTemperature(int month) const
{
    const std::optional<int> count = GetColdHours(month);
    // A month without cold hours has 0 in the statistics, which would read as a real temperature
    // of 0 degrees.
    if (!count || *count <= 0)
        return std::nullopt;
    return m_statistics[size_t(ColdHourMean + month)];
}

bool ENISO52010::GetOperatingHoursTemperatureRatios(float indoor, int firstHour, int hours, float out[12]) const
{
    if (!HasHourlyData())
        return false;
    for (int m = 0; m < 12; ++m) {
        double mean = 0;
        if (hours > 0) {
            for (int i = 0; i < hours; ++i)
                mean += m_statistics[size_t(HourOfMonth + 24 * m + (((firstHour + i) % 24) + 24) % 24)];
            mean /= hours;
        }
        const float tm = m_statistics[size_t(MonthlyMean + m)];
        // Compares the temperature difference in operating hours with that of the whole month:
        // indoor 20, mean 8 and tm 5 give 12 / 15 = 0.8. Below half a degree the divisor is too
        // small, and 1 is used.
        out[m] = std::abs(indoor - tm) < 0.5f ? 1.0f : float((indoor - mean) / (indoor - tm));
    }
    return true;
}

// Keeps the climate itself, Days, statistics and simple tables, but makes each plane and covering
// index handed out earlier invalid; callers must register theirs again.
void ENISO52010::Clear()
{
    Coverings.clear();
    Planes.clear();
    m_planeHours.clear();
    m_hourlyResults.clear();
    m_simpleResults.clear();
}

void LogMonthlyMeanIrradiance(const ENISO52010YearResult &result, const QString &prefix)
{
    QString line = prefix;
    // Turns the monthly sums back into mean irradiance: 74,400 in a month of 31 days is logged as
    // 100.0.
    for (int m = 0; m < 12; ++m)
        line += QLatin1Char('\t') + QString::number(double(result.Series1[size_t(m)]) / 24.0 / DaysInMonth[m], 'f', 1);
    WriteDebugLog(line, QStringLiteral("ENISO52010"));
}
