/*
 * Holds a site's hourly plane irradiance and temperature, taken from a shared cache or from one
 * web request. Load compares the site with the cached series first; on a miss it sends QueryText
 * and lets ParseReply sort the answer into days. The object and the cache change only once a long
 * enough series has arrived.
 */
#include "CollectorMetData.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"

#include <QStringList>

void TCollectorMetHour::ParseLine(const QString &text)
{
    // Fields go by position, and a field missing from a short line leaves its member as it was,
    // which is zero after Clear.
    const QStringList f = text.split(QLatin1Char(','));
    if (f.size() > 0)
        Gi = ParseValue(f[0].trimmed(), PV_ANY);
    if (f.size() > 2)
        T2m = ParseValue(f[2].trimmed(), PV_ANY);
}

void TCollectorMetDay::SumDay()
{
    double s = 0;
    for (const TCollectorMetHour &h : Hours)
        s += h.Gi;
    DaySum = float(s);
}

qint16 TCollectorMetDay::MonthIndex() const
{
    // "20190715" gives "07" and so 6: months count from 0.
    return qint16(Date.mid(4, 2).toInt() - 1);
}

QString TCollectorMetData::QueryText() const
{
    return QStringLiteral("lat=%1&lon=%2&raddatabase=%3&usehorizon=1&peakpower=1&pvtechchoice=crystSi&angle=%4&aspect=%5")
        .arg(QString::number(Latitude, 'f', 6), QString::number(Longitude, 'f', 6), PVGISDatabaseName(DatabaseIndex),
             QString::number(Angle, 'f', 6), QString::number(Aspect, 'f', 6));
}

void TCollectorMetData::ParseReply(const QStringList &lines)
{
    Days.clear();
    TCollectorMetDay day;
    bool filling = false;
    bool full = false;
    for (qsizetype i = 11; i < lines.size() && !full; ++i) {
        const QString &line = lines[i];
        // A data line has a colon right after the eight date digits, as in "20190715:1310,". The
        // length test comes first so that line[8] exists.
        if (line.size() <= 10 || line[8] != QLatin1Char(':'))
            continue;
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        const QString time = line.left(comma);
        const QString rest = line.mid(comma + 1);
        const qsizetype colon = time.indexOf(QLatin1Char(':'));
        const QString date = time.left(colon);
        const QString hhmm = time.mid(colon + 1);
        if (!filling || date != day.Date) {
            if (filling) {
                day.SumDay();
                Days.push_back(day);
                // Reaching the limit leaves day holding what was just stored; full then keeps the
                // step after the loop from storing it twice.
                if (int(Days.size()) >= MaxDays) {
                    full = true;
                    break;
                }
            }
            day.Clear();
            day.Date = date;
            filling = true;
        }
        bool ok = false;
        const int hour = hhmm.left(2).toInt(&ok);
        if (ok && hour >= 0 && hour <= 23)
            day.Hours[size_t(hour)].ParseLine(rest);
    }
    // No change of date follows the last day, so it is closed here.
    if (filling && !full) {
        day.SumDay();
        Days.push_back(day);
    }
    double sum = 0;
    for (const TCollectorMetDay &d : Days)
        sum += d.DaySum;
    // Scales the total to a 365-day year: 730 days summing to 2,920,000 give 1,460,000.
    IrradiationSum = Days.empty() ? 0.0f : float(365.0 / double(Days.size()) * sum);
}

bool TCollectorMetData::Load(CollectorSeriesCache &cache, const PVGISServiceSettings &service,
                             const HttpProxySettings &proxy)
{
    for (const TCollectorMetData &entry : cache) {
        if (entry.SameSite(*this)) {
            Days = entry.Days;
            IrradiationSum = entry.IrradiationSum;
            return true;
        }
    }
    // The reply is parsed into a copy, so a failure leaves this object's own Days and sum
    // untouched.
    TCollectorMetData series = *this;
    const bool got = QueryPVGIS(service, proxy, Latitude, service.SeriesPath, QueryText(), 20,
                                [&series](const QStringList &lines) {
                                    series.ParseReply(lines);
                                    // A year is what the simulation runs on: less is no series.
                                    if (int(series.Days.size()) < MinDays)
                                        return QStringLiteral("%1 days of data, at least %2 needed")
                                            .arg(series.Days.size())
                                            .arg(MinDays);
                                    return QString();
                                });
    if (!got)
        return false;
    Days = std::move(series.Days);
    IrradiationSum = series.IrradiationSum;
    cache.push_back(*this);
    return true;
}
