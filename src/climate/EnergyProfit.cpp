/*
 * Turns design days read from XML into solar energy on a tilted plane over a range of dates.
 * SolarGain walks the days, GetDayData fetches or interpolates each one, and HourlyIrradiation
 * integrates what IrradianceOnPlane gives at half-hour points. Times are solar hours with noon at
 * 12, so sunset is 24 minus sunrise. LoadFile must run before the file's own days can be used, and
 * their order by date matters to the search.
 */
#include "EnergyProfit.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/ParseValue.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double ProfitRad = std::numbers::pi / 180.0;
const int ProfitMonthEnds[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Reads a series at any time t. The value of hour k stands for its middle, k + 0.5, and times
// between are interpolated: t = 10.25 gives j = 9 and f = 0.75, so a quarter of hour 9 and three
// quarters of hour 10.
double SeriesAt(const TMeteorologyData &day, bool direct, double s, double e, double t)
{
    auto v = [&](int k) { return double(direct ? day.Hours[size_t(k)].IDir : day.Hours[size_t(k)].IDiff); };
    int j = int(std::floor(t + 0.5)) - 1;
    if (j < 0)
        j += 24;
    int n = j + 1;
    if (n > 23)
        n -= 24;
    double f = t - j - 0.5;
    // Before 0:30 the earlier neighbour is hour 23 of the same record: t = 0.25 gives -23.25,
    // which becomes 0.75.
    if (f < 0)
        f += 24;
    if (f < 0.001)
        return v(j);
    if (f > 0.999)
        return v(n);
    // Near sunrise and sunset the neighbouring hour middle is dark, so the line runs to 0 at s or
    // e instead. With s = 6.7 and t = 7 the result is 0.3 / 0.8 of hour 7. When s is 0 there is no
    // such edge and the values are joined across midnight.
    if (s > 0) {
        if (t - f < s)
            return v(n) * (t - s) / (n + 0.5 - s);
        if (t + 1 - f > e)
            return v(j) * (e - t) / (e - j - 0.5);
    }
    return v(j) * (1 - f) + v(n) * f;
}

} // namespace

double DirectAt(const TMeteorologyData &day, double sunrise, double sunset, double t)
{
    return SeriesAt(day, true, sunrise, sunset, t);
}

double DiffuseAt(const TMeteorologyData &day, double sunrise, double sunset, double t)
{
    return SeriesAt(day, false, sunrise, sunset, t);
}

double CompassFactor(const TMeteorologyData &day, double azimuth)
{
    while (azimuth < 0)
        azimuth += 360;
    while (azimuth >= 360)
        azimuth -= 360;
    // The factors stand 30 degrees apart and close in a circle: 345 gives the mean of the last and
    // the first. The min keeps the index in range should the division round up to 12.
    const int i = std::min(11, int(std::floor(azimuth / 30)));
    const int n = i + 1 == 12 ? 0 : i + 1;
    const double f = (azimuth - 30 * i) / 30;
    return (1 - f) * day.CompassCorrection[size_t(i)] + f * day.CompassCorrection[size_t(n)];
}

// Blends two design days by their distance in time, after stretching each to the day length of the
// wanted date so that sunrise falls on sunrise.
void InterpolateDesignDay(TMeteorologyData &out, int month, int day, const TMeteorologyData &before,
                          const TMeteorologyData &after, const TSun &sun)
{
    out.Month = qint16(month);
    out.Day = qint16(day);
    const int n = TMeteorologyData::DayOfYear(month, day);
    const int na = before.DayOfYear();
    const int nb = after.DayOfYear();
    // Adding 365 carries the distance over the turn of the year: from 15 December to 1 January is
    // 17 days of the 31 to 15 January, so r is about 0.55. A span of 0 arises when both neighbours
    // are the same date; r = 0 then avoids the division.
    const int d = (n - na + 365) % 365;
    const int span = (nb - na + 365) % 365;
    const double r = span == 0 ? 0.0 : double(d) / span;
    const double h = sun.GetSunriseHour(TSun::CalcDeclination(month, day));
    const double ha = sun.GetSunriseHour(TSun::CalcDeclination(before.Month, before.Day));
    const double hb = sun.GetSunriseHour(TSun::CalcDeclination(after.Month, after.Day));
    // The sun does not rise, and the divisions by 12 - h below would fail.
    if (h >= 12) {
        for (auto &hour : out.Hours)
            hour = {};
        out.CompassCorrection.fill(1);
        return;
    }
    // Ratios of the half-day lengths. With h = 8 and ha = 6, sa is 1.5, and the hour middle 9.5
    // reads the earlier day at 12 - 2.5 * 1.5 = 8.25.
    const double sa = (12 - ha) / (12 - h);
    const double sb = (12 - hb) / (12 - h);
    for (int k = 0; k < 24; ++k) {
        const double c = k + 0.5;
        TMeteorologyData::Radiation &o = out.Hours[size_t(k)];
        // An hour whose middle lies outside daylight is dark as a whole, even if the sun is up for
        // part of it.
        if (c <= h || c >= 24 - h) {
            o = {};
            continue;
        }
        const double ta = 12 - (12 - c) * sa;
        const double tb = 12 - (12 - c) * sb;
        o.IDir = float((1 - r) * DirectAt(before, ha, 24 - ha, ta) + r * DirectAt(after, hb, 24 - hb, tb));
        o.IDiff = float((1 - r) * DiffuseAt(before, ha, 24 - ha, ta) + r * DiffuseAt(after, hb, 24 - hb, tb));
    }
    for (size_t i = 0; i < 12; ++i)
        out.CompassCorrection[i] =
            float((1 - r) * before.CompassCorrection[i] + r * after.CompassCorrection[i]);
}

void LogDay(const TMeteorologyData &day)
{
    if (!IsDebugFlagSet(QStringLiteral("Sun")))
        return;
    const QString category = QStringLiteral("Sun");
    WriteDebugLog(QStringLiteral("%1.%2.").arg(day.Month).arg(day.Day), category);
    QString direct = QStringLiteral("IDir: "), diffuse = QStringLiteral("IDif: "), fact = QStringLiteral("Fact: ");
    for (const TMeteorologyData::Radiation &h : day.Hours) {
        // Both series are filtered by the diffuse value, so their columns stay aligned even where
        // the direct value is 0.
        if (h.IDiff > 0) {
            direct += QString::number(double(h.IDir), 'f', 0) + QLatin1Char(' ');
            diffuse += QString::number(double(h.IDiff), 'f', 0) + QLatin1Char(' ');
        }
    }
    for (float c : day.CompassCorrection)
        fact += QString::number(double(c), 'f', 3) + QLatin1Char(' ');
    WriteDebugLog(direct, category);
    WriteDebugLog(diffuse, category);
    WriteDebugLog(fact, category);
}

// A polynomial in the angle of incidence, in radians, evaluated from the highest power down. It
// gives 0.886 at 0 and falls to about 0.006 at a right angle.
float AngularTransmittance(float theta)
{
    float t = -0.37074f;
    for (float c : {0.71445f, -0.49546f, 0.1023f, -0.01053f, 0.88604f})
        t = t * theta + c;
    return t;
}

float IrradianceOnPlane(const TMeteorologyData &day, double azimuth, double tilt, double sunAzimuth, double sunAltitude,
                        double direct, double diffuse, int type, const ENISO52010Covering *covering, double g, double h)
{
    // Share of the diffuse radiation that remains: g = 0.8 and h = 0.5 give 0.9, while h = 0
    // leaves it whole.
    const double j = g + (1 - g) * (1 - h);
    const float cosTheta = float(std::sin(sunAltitude * ProfitRad) * std::cos(tilt * ProfitRad) +
                                 std::cos(sunAltitude * ProfitRad) * std::sin(tilt * ProfitRad) *
                                     std::cos((sunAzimuth - azimuth) * ProfitRad));
    // A negative cosine means the sun is behind the plane, which then gets no direct radiation.
    double id = std::max(0.0, direct * cosTheta);
    if (covering && covering->Flags != 0 && id > 0.01) {
        const ENISO52010Plane plane{float(azimuth), float(tilt)};
        // The covering takes the sun's position as 180 minus the azimuth and as the angle from the
        // zenith, not the altitude. Only the direct part is shaded.
        id *= covering->GetShadingFactor(plane, ENISO52010Hour(float(180 - sunAzimuth), float(90 - sunAltitude)));
    }
    double f = 1;
    if (tilt > 0) {
        f = CompassFactor(day, azimuth);
        // The compass factor counts in full from 90 degrees up and fades out towards the
        // horizontal: a factor of 0.6 at tilt 45 gives 0.5 + 0.3 = 0.8.
        if (tilt < 90)
            f = (90 - tilt) / 90 + tilt * f / 90;
    }
    const double ik = diffuse * f;
    double result;
    switch (type) {
    case 0: result = id; break;
    case 1: result = ik * j; break;
    case 2: result = id + ik * j; break;
    // Through glazing, the diffuse part takes a fixed factor and the direct part one that depends
    // on the angle.
    case 3: {
        result = 0.8109 * ik * j;
        if (id > 0) {
            // Rounding can lift the cosine just above 1, where acos gives not-a-number.
            const float theta = cosTheta >= 1 ? 0.0f : float(std::acos(double(cosTheta)));
            result += id * AngularTransmittance(theta);
        }
        break;
    }
    default: result = 0; break;
    }
    if (type == 3 && day.Day == 15 && IsDebugFlagSet(QStringLiteral("Sun")))
        WriteDebugLog(QStringLiteral("Azimut: %1 h0: %2 IDir0: %3 IDiff0: %4 IDir: %5 IDiff: %6 ISRG: %7")
                          .arg(sunAzimuth, 0, 'f', 2)
                          .arg(sunAltitude, 0, 'f', 2)
                          .arg(direct, 0, 'f', 0)
                          .arg(diffuse, 0, 'f', 0)
                          .arg(id, 0, 'f', 0)
                          .arg(ik, 0, 'f', 0)
                          .arg(result, 0, 'f', 0),
                      QStringLiteral("Sun"));
    return float(result);
}

// Samples the irradiance at 48 half-hour points and integrates between them into hourly sums.
// Samples outside daylight stay 0.
void HourlyIrradiation(const TMeteorologyData &day, const TSun &sunAtSite, double azimuth, double tilt, int type,
                       double hourlySums[24], const ENISO52010Covering *covering, double g, double h)
{
    // CalcAltitudeAzimuth leaves its result in the object, so a copy is used.
    TSun sun = sunAtSite;
    const double declination = TSun::CalcDeclination(day.Month, day.Day);
    const double s = sun.GetSunriseHour(declination);
    const double e = 24 - s;
    double v[49];
    for (int p = 0; p <= 48; ++p) {
        const double t = p / 2.0;
        v[p] = 0;
        if (p == 48) {
            // Midnight at the end of the day equals midnight at its start, which matters where the
            // sun doesn't set.
            v[p] = v[0];
            break;
        }
        if (t < s || t > e)
            continue;
        sun.CalcAltitudeAzimuth(declination, (t - 12) * 15);
        double direct, diffuse;
        // Odd points are hour middles and take the stored value directly: p = 19 is 9.5, hour 9.
        // Even points fall between two hours and are interpolated.
        if (p % 2 == 1) {
            direct = day.Hours[size_t(p / 2)].IDir;
            diffuse = day.Hours[size_t(p / 2)].IDiff;
        } else {
            direct = DirectAt(day, s, e, t);
            diffuse = DiffuseAt(day, s, e, t);
        }
        v[p] = IrradianceOnPlane(day, azimuth, tilt, sun.Azimuth, sun.Altitude, direct, diffuse, type, covering, g, h);
    }
    for (int k = 0; k < 24; ++k)
        hourlySums[k] = 0;
    for (int p = 0; p < 48; ++p) {
        const double a = p / 2.0, b = (p + 1) / 2.0;
        // Skips half hours wholly in the dark; with sunrise at 12 none remain.
        if (!(b > s && a < e))
            continue;
        double add;
        // The half hour holding sunrise counts as a triangle that starts at 0: with s = 6.2 it
        // adds v[13] / 2 * 0.3. The one holding sunset mirrors it. If both fall into the same half
        // hour, it adds nothing.
        if (a < s)
            add = b > e ? 0.0 : v[p + 1] / 2 * (b - s);
        else if (b > e)
            add = (e - a) * v[p] / 2;
        else
            add = (v[p] + v[p + 1]) / 4;
        // The full case is a trapezoid, the mean of two values times half an hour, hence the
        // division by 4.
        hourlySums[p / 2] += add;
    }
}

// Replaces the days with those of the file. Name and Latitude keep their former values if the file
// lacks them, and after a failure midway the days read so far remain.
void TEnergyProfit::LoadFile(const QString &fileName)
{
    Days.clear();
    m_loadError.clear();
    XmlPullParser parser;
    parser.Normalize = true;
    if (!parser.LoadFromFile(fileName)) {
        m_loadError = fileName + QStringLiteral(": ") + parser.Error();
        return;
    }
    int dropped = 0;
    try {
        while (parser.Scan()) {
            const XmlPullParser::PartType type = parser.CurPartType();
            if (type != XmlPullParser::ptStartTag && type != XmlPullParser::ptEmptyTag)
                continue;
            if (parser.CurName() == QLatin1String("MeteorologyDatas")) {
                if (parser.HasAttribute(QStringLiteral("Name")))
                    Name = parser.Attribute(QStringLiteral("Name"));
                if (parser.HasAttribute(QStringLiteral("Latitude")))
                    Latitude = ParseValue(parser.Attribute(QStringLiteral("Latitude")), PV_ANY);
            } else if (parser.CurName() == QLatin1String("MeteorologyDayData")) {
                TMeteorologyData day;
                try {
                    if (day.ReadXML(parser))
                        Days.push_back(day);
                } catch (const Exception &e) {
                    // One unreadable day doesn't stop the loading, but it is reported at the end.
                    ++dropped;
                    WriteDebugLog(fileName + QStringLiteral(": day dropped: ") + e.Message(), QStringLiteral("Sun"));
                }
            }
        }
    } catch (const Exception &e) {
        m_loadError = fileName + QStringLiteral(": ") + e.Text();
    }
    // Each check runs only while no error is set, so the first cause is the one kept.
    if (m_loadError.isEmpty() && parser.HasError())
        m_loadError = fileName + QStringLiteral(": ") + parser.Error();
    if (m_loadError.isEmpty() && Days.empty())
        m_loadError = fileName + QStringLiteral(": no design days");
    if (m_loadError.isEmpty() && dropped > 0)
        m_loadError = fileName + QStringLiteral(": %1 design days do not read").arg(dropped);
}

TSun TEnergyProfit::SunFor(const TProjektOptions *options) const
{
    // The latitude must come from the same source as the days, or sunrise would not fit their
    // hours.
    if (options && options->Energetic.UserDefined)
        return TSun(options->Energetic.Latitude);
    return TSun(Latitude);
}

void TEnergyProfit::GetDayData(int month, int day, TMeteorologyData &record, bool useProjectData,
                               const TProjektOptions *options) const
{
    if (useProjectData && options && options->Energetic.UserDefined) {
        options->GetClimateDay(month, day, record);
        return;
    }
    // Leaves the record as the caller passed it.
    if (Days.empty())
        return;
    const TSun sun(Latitude);
    for (size_t i = 0; i < Days.size(); ++i) {
        const TMeteorologyData &d = Days[i];
        if (d.Month == month && d.Day == day) {
            record = d;
            return;
        }
        // The first later day closes the gap, which works only with Days in ascending order.
        // Before the first entry the gap opens at the last one, from the year before.
        if (d.Month > month || (d.Month == month && d.Day > day)) {
            InterpolateDesignDay(record, month, day, i == 0 ? Days.back() : Days[i - 1], d, sun);
            return;
        }
    }
    // Past the last entry the gap closes with the first one of the next year.
    InterpolateDesignDay(record, month, day, Days.back(), Days.front(), sun);
}

std::optional<double> TEnergyProfit::SolarGain(double azimuth, double tilt, int type, int month1, int day1, int month2, int day2,
                                const ENISO52010Covering *covering, double g, double h,
                                const TProjektOptions *options) const
{
    const int b = TMeteorologyData::DayOfYear(month1, day1);
    int c = TMeteorologyData::DayOfYear(month2, day2);
    // An end before the start runs into the next year. Both end days count, so equal dates give
    // one day.
    if (c < b)
        c += 365;
    const bool projectData = options && options->Energetic.UserDefined;
    // No days means an unknown sum, which must stay distinct from a true 0.
    if (projectData ? options->Energetic.Days.empty() : Days.empty())
        return std::nullopt;
    const TSun sun = SunFor(options);
    double sum = 0;
    for (int i = b; i <= c; ++i) {
        // Folds the running number back into 1 to 365, so 366 becomes 1 and the month search stays
        // inside its table. Day 45 gives m = 1 and 45 - 31 = 14, the 14th of February; a 29th
        // never occurs.
        const int d = (i - 1) % 365 + 1;
        int m = 0;
        while (ProfitMonthEnds[m] < d)
            ++m;
        const int dayOfMonth = d - (m == 0 ? 0 : ProfitMonthEnds[m - 1]);
        TMeteorologyData record;
        GetDayData(m + 1, dayOfMonth, record, true, options);
        // Logs one day a month, the same day for which IrradianceOnPlane writes its details.
        if (dayOfMonth == 15)
            LogDay(record);
        double sums[24];
        HourlyIrradiation(record, sun, azimuth, tilt, type, sums, covering, g, h);
        for (double s : sums)
            sum += s;
    }
    return sum;
}
