/*
 * Turns a typical year of hourly weather into the climate documents the program loads.
 * ReadPvgisTmyCsv() checks the text strictly, so the builders can index its 8760 rows by calendar
 * position. BuildMetXml() writes the hours, loads them back into an ENISO52010 model and derives
 * the monthly and shading tables from that model. BuildDesignDaysXml() starts from such a loaded
 * model and condenses each month into one mean day in solar time.
 */
#include "MetArchiveBuilder.h"

#include "ENISO52010.h"
#include "Sun.h"

#include "core/Exception.h"

#include <QList>

#include <cmath>
#include <numbers>

namespace {

// Formats with a decimal comma. With two decimals -0.004 scales to 0.4, below one half, and is
// written as 0,00.
QString Comma(double value, int decimals)
{
    // No "-0,00" for values that round to nothing.
    if (std::abs(value) * std::pow(10.0, decimals) < 0.5)
        value = 0;
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// An empty or malformed field raises an exception with its line number, so a gap in the data
// cannot pass as a zero.
float CsvFloat(const QByteArray &field, int line)
{
    bool ok = false;
    const float v = QString::fromLatin1(field.trimmed()).toFloat(&ok);
    if (!ok)
        throw Exception(QStringLiteral("climate year, line %1: not a number: %2").arg(line).arg(QString::fromLatin1(field)));
    return v;
}

// Takes what follows the first colon, so a unit in the label does no harm: "Latitude (decimal
// degrees): 46.050" gives 46.05.
float HeadValue(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    return QString::fromLatin1(line.mid(colon + 1).trimmed()).toFloat();
}

// Entry i belongs to the azimuth i * 45 used for the columns in AppendSimpleBlock(), so the order
// must not change.
const char *const ShadowColumnNames[5] = {"North", "NorthEast", "East", "SouthEast", "South"};

} // namespace

// Runs through the text in three states: head lines, the month table, then the hour rows up to the
// first blank line. What follows that blank line is ignored.
ClimateYearSource ReadPvgisTmyCsv(const QByteArray &text)
{
    ClimateYearSource year;
    const QList<QByteArray> lines = text.split('\n');
    bool inMonths = false, inHours = false, haveLat = false, haveLon = false;
    int monthsSeen = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int number = i + 1;
        if (inHours) {
            if (line.isEmpty())
                break;
            // The time stamp has the form 20070214:0600: month at 4, day at 6, the colon at 8 and
            // the hour at 9. The length checks come first because the fixed positions below rely
            // on them. The year digits are not used; years come from the month table.
            const QList<QByteArray> f = line.split(',');
            if (f.size() < 10 || f[0].size() < 13 || f[0][8] != ':')
                throw Exception(QStringLiteral("climate year, line %1: not an hour row").arg(number));
            ClimateYearRow r;
            r.Month = f[0].mid(4, 2).toInt();
            r.Day = f[0].mid(6, 2).toInt();
            r.Hour = f[0].mid(9, 2).toInt();
            r.T2m = CsvFloat(f[1], number);
            r.RH = CsvFloat(f[2], number);
            r.Gh = CsvFloat(f[3], number);
            r.Gbn = CsvFloat(f[4], number);
            r.Gdh = CsvFloat(f[5], number);
            r.IRh = CsvFloat(f[6], number);
            r.WS10m = CsvFloat(f[7], number);
            r.WD10m = CsvFloat(f[8], number);
            r.SP = CsvFloat(f[9], number);
            year.Rows.push_back(r);
            continue;
        }
        if (line.startsWith("Latitude")) {
            year.Latitude = HeadValue(line);
            haveLat = true;
        } else if (line.startsWith("Longitude")) {
            year.Longitude = HeadValue(line);
            haveLon = true;
        } else if (line.startsWith("Elevation")) {
            year.Elevation = HeadValue(line);
        } else if (line == "month,year") {
            // The month table names the year each month was taken from, which differs from month
            // to month in a typical year.
            inMonths = true;
        } else if (line.startsWith("time(UTC),T2m,RH,G(h),Gb(n),Gd(h),IR(h),WS10m,WD10m,SP")) {
            // The full column header is matched because the hour rows are read by position, f[1]
            // to f[9]; columns added behind them do no harm.
            inMonths = false;
            inHours = true;
        } else if (inMonths) {
            const QList<QByteArray> f = line.split(',');
            const int m = f.value(0).toInt();
            if (f.size() == 2 && m >= 1 && m <= 12) {
                year.MonthYear[size_t(m - 1)] = f[1].toInt();
                ++monthsSeen;
            }
        }
    }
    // Elevation may be missing and then stays 0; the position may not.
    if (!haveLat || !haveLon)
        throw Exception(QStringLiteral("climate year: no Latitude and Longitude in the head"));
    if (monthsSeen != 12)
        throw Exception(QStringLiteral("climate year: the month,year table does not list 12 months"));
    // This check has to stand before the calendar loop, which reads Rows[k] without a bound of its
    // own.
    if (year.Rows.size() != 8760)
        throw Exception(QStringLiteral("climate year: %1 hours instead of 8760").arg(year.Rows.size()));
    // The rows must be the fixed 365-day calendar in order, hour by hour.
    size_t k = 0;
    for (int m = 0; m < 12; ++m)
        for (int d = 1; d <= DaysInMonth[m]; ++d)
            for (int h = 0; h < 24; ++h, ++k) {
                const ClimateYearRow &r = year.Rows[k];
                if (r.Month != m + 1 || r.Day != d || r.Hour != h)
                    throw Exception(QStringLiteral("climate year: hour %1 is not %2/%3 %4:00").arg(k + 1).arg(d).arg(m + 1).arg(h));
            }
    return year;
}

namespace {

// Writes local dates and hours but takes the values from the matching UTC row. The year must have
// rows, since their number is the divisor of the wrap.
void AppendHourlyBlock(QString &out, const ClimateYearSource &year, int timeZone)
{
    const QString crlf = QStringLiteral("\r\n");
    out += QStringLiteral("<KalvendMetDB Latitude=\"%1\" Longitude=\"%2\" TimeZone=\"%3\" TimeCorrection=\"0\">")
               .arg(Comma(year.Latitude, 3), Comma(year.Longitude, 3), QString::number(timeZone)) +
           crlf;
    const int n = int(year.Rows.size());
    int j = 0;
    for (int m = 0; m < 12; ++m) {
        for (int d = 1; d <= DaysInMonth[m]; ++d) {
            // The year is that of the local month, even for hours whose values come from the other
            // end of the circle.
            const QString date = QStringLiteral("%1/%2/%3")
                                     .arg(d, 2, 10, QLatin1Char('0'))
                                     .arg(m + 1, 2, 10, QLatin1Char('0'))
                                     .arg(year.MonthYear[size_t(m)]);
            // The remainder can be negative in C++, hence the second + n. For zone 1, j = 0 gives
            // -1 % 8760 = -1 and then row 8759, 31 December 23:00 UTC; j = 1 gives row 0.
            for (int h = 0; h < 24; ++h, ++j) {
                // Local hour j began at UTC hour j - timeZone.
                const ClimateYearRow &r = year.Rows[size_t(((j - timeZone) % n + n) % n)];
                // A negative beam value is written as 0. The second arg() call fills %10 and %11,
                // the two places left after the first nine.
                out += QStringLiteral("<MetHour Date=\"%1\" Time=\"%2:00:00\" Temp=\"%3\" RelHum=\"%4\" "
                                      "IGlobalHor=\"%5\" IDir=\"%6\" IDiffHor=\"%7\" IInfrared=\"%8\" "
                                      "WindSpeed=\"%9\" WindDir=\"%10\" AirPressure=\"%11\"/>")
                           .arg(date, QString::number(h), Comma(r.T2m, 2), Comma(r.RH, 2), Comma(r.Gh, 2),
                                Comma(std::max(0.0f, r.Gbn), 2), Comma(r.Gdh, 2), Comma(r.IRh, 2), Comma(r.WS10m, 2))
                           .arg(Comma(r.WD10m, 1), Comma(r.SP, 0)) +
                       crlf;
            }
        }
    }
    out += QStringLiteral("</KalvendMetDB>") + crlf;
}

// Wraps finished blocks in the root element. The byte-order mark must be the very first bytes, so
// it is put in before any text.
QByteArray Document(const QString &body)
{
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KalvendDB>\r\n").toUtf8();
    bytes += body.toUtf8();
    bytes += QByteArrayLiteral("</KalvendDB>\r\n");
    return bytes;
}

// The covering of one obstacle of a table, see ShadowTableGeometry.
ENISO52010Covering ShadowCovering(int type, int side, int angle, int tilt)
{
    using G = ShadowTableGeometry;
    CoveringSource source;
    source.Tilt = float(tilt);
    const double rad = angle * std::numbers::pi / 180.0;
    CoveringSide &s = source.Sides[size_t(side)];
    // The height follows from the angle at a fixed distance: 10 * tan(45) = 10 and 10 * tan(10) =
    // 1.76. The angles stop at 70 for this type, well short of where the tangent runs away.
    if (type == TSimpleMetShadow::Horizon) {
        s.h = G::GlazingHeight;
        s.d = G::HorizonDistance;
        s.s = float(G::HorizonDistance * std::tan(rad));
    } else {
        // Fins cast their shade across the width of the glazing, 1.2, and overhangs down its
        // height, 1.5.
        s.h = type == TSimpleMetShadow::Fin ? G::GlazingWidth : G::GlazingHeight;
        // With a depth of 0.5 an angle of 30 gives 0.5 / tan(30) = 0.87 and 45 gives 0.5. At 90
        // the offset is set to exactly 0, because the tangent of a rounded right angle is a huge
        // number and would leave a tiny remainder.
        s.d = G::FinDepth;
        // The obstacle angle atan(d / g) of the table: its edge lies g off.
        s.s = angle >= 90 ? 0.0f : float(G::FinDepth / std::tan(rad));
    }
    return ENISO52010Covering(source);
}

// Works out the monthly temperatures and plane irradiances first, then a reduction factor for each
// shading type, tilt, angle, month and direction. The model is not const because planes and
// coverings are registered in it on the way.
void AppendSimpleBlock(QString &out, ENISO52010 &sun)
{
    const QString crlf = QStringLiteral("\r\n");
    out += QStringLiteral("<KalvendSimpleMetDB>") + crlf;
    std::array<double, 12> temp{};
    std::array<int, 12> hours{};
    for (const ENISO52010Day &day : sun.Days)
        for (const ENISO52010Hour &h : day.Hours) {
            // Month counts from 0 in the model's days, unlike ClimateYearRow::Month, so it serves
            // directly as an index.
            temp[size_t(day.Month)] += h.Temp;
            ++hours[size_t(day.Month)];
        }
    // Spreads the monthly sum over all hours, nights included: a January sum of 74400 gives 74400
    // / 24 / 31 = 100. The covering index -1 stands for the unshaded plane.
    auto meanIrradiance = [&](int compass, int tilt, int m) {
        const qint16 p = sun.GetPlaneIndex(float(compass), float(tilt));
        return sun.GetPlaneIrradiation(p, -1).Series1[size_t(m)] / 24.0 / DaysInMonth[m];
    };
    for (int m = 0; m < 12; ++m) {
        out += QStringLiteral("<KalvendMonthMet Month=\"%1\" Temp=\"%2\">").arg(m + 1).arg(Comma(temp[size_t(m)] / std::max(1, hours[size_t(m)]), 2)) + crlf;
        // A horizontal plane has no direction, so it is written once; eight directions with four
        // tilts bring the month to 33 planes.
        out += QStringLiteral("<IGlobal Compass=\"0\" Gradient=\"0\">%1</IGlobal>").arg(Comma(meanIrradiance(0, 0, m), 1)) + crlf;
        for (int o = 0; o < 8; ++o)
            for (int tilt : {30, 45, 60, 90})
                out += QStringLiteral("<IGlobal Compass=\"%1\" Gradient=\"%2\">%3</IGlobal>")
                           .arg(o * 45)
                           .arg(tilt)
                           .arg(Comma(meanIrradiance(o * 45, tilt, m), 1)) +
                       crlf;
        out += QStringLiteral("</KalvendMonthMet>") + crlf;
    }
    // Indexed by the same number that is compared with the TSimpleMetShadow values, so the names
    // must keep that order.
    static const char *const typeNames[3] = {"Fh", "Fv", "Ff"};
    for (int type = 0; type < 3; ++type) {
        for (int tilt : SimpleMetTilts) {
            // Each type gets seven angles: 10 to 70 for the horizon, 30 to 90 for overhangs and
            // fins.
            const int first = type == TSimpleMetShadow::Horizon ? 10 : 30;
            for (int angle = first; angle < first + 70; angle += 10) {
                // factors[m][column]
                std::array<std::array<double, 5>, 12> factors{};
                for (int column = 0; column < 5; ++column) {
                    const qint16 p = sun.GetPlaneIndex(float(column * 45), float(tilt));
                    // The unshaded sum is the divisor for all sides of this column, so it is
                    // fetched once before the loop over them.
                    const ENISO52010YearResult open = sun.GetPlaneIrradiation(p, -1);
                    // Fins are calculated one side at a time and averaged: factors of 0.8 and 0.6
                    // add 0.4 and 0.3 to give 0.7. The other types have a single side.
                    std::vector<int> sides;
                    if (type == TSimpleMetShadow::Fin)
                        sides = {0, 1};
                    else
                        sides = {type == TSimpleMetShadow::Overhang ? 2 : 3};
                    for (int side : sides) {
                        const ENISO52010Covering covering = ShadowCovering(type, side, angle, tilt);
                        // A covering without flags is not registered; the unshaded result is used
                        // and the factor comes out as 1.
                        const qint16 c = covering.Flags ? sun.GetCoveringIndex(covering) : qint16(-1);
                        const ENISO52010YearResult shaded = sun.GetPlaneIrradiation(p, c);
                        for (int m = 0; m < 12; ++m) {
                            // A month in which the open plane receives nothing gets the factor 1,
                            // which avoids dividing by zero.
                            const double f = open.Series1[size_t(m)] > 0
                                                 ? shaded.Series1[size_t(m)] / open.Series1[size_t(m)]
                                                 : 1.0;
                            factors[size_t(m)][size_t(column)] += f / double(sides.size());
                        }
                    }
                }
                out += QStringLiteral("<KalvendShadow Type=\"%1\" Gamma=\"%2\" Gradient=\"%3\">")
                           .arg(QString::fromLatin1(typeNames[type]))
                           .arg(angle)
                           .arg(tilt) +
                       crlf;
                for (int m = 0; m < 12; ++m) {
                    QString row = QStringLiteral("<MonthValues Month=\"%1\"").arg(m + 1);
                    for (int column = 0; column < 5; ++column)
                        row += QStringLiteral(" %1=\"%2\"")
                                   .arg(QString::fromLatin1(ShadowColumnNames[column]),
                                        Comma(factors[size_t(m)][size_t(column)], 3));
                    out += row + QStringLiteral("/>") + crlf;
                }
                out += QStringLiteral("</KalvendShadow>") + crlf;
            }
        }
    }
    out += QStringLiteral("</KalvendSimpleMetDB>") + crlf;
}

} // namespace

QByteArray BuildHourlyMetXml(const ClimateYearSource &year, int timeZone)
{
    QString body;
    AppendHourlyBlock(body, year, timeZone);
    return Document(body);
}

// The hourly block is written first although it stands last in the document. The model is loaded
// from that very text, so the tables rest on the same rounded, zone-shifted values that are stored
// beside them.
QByteArray BuildMetXml(const ClimateYearSource &year, int timeZone)
{
    QString hourly;
    AppendHourlyBlock(hourly, year, timeZone);
    ENISO52010 sun = ENISO52010::FromXml(Document(hourly));
    // A failed load is reported through LoadError(), so it is turned into an exception here before
    // tables are built from an unusable model.
    if (!sun.LoadError().isEmpty())
        throw Exception(sun.LoadError());
    QString body;
    AppendSimpleBlock(body, sun);
    body += hourly;
    return Document(body);
}

// Decimals are written with a point here, not with the comma of the hourly document.
QByteArray BuildDesignDaysXml(ENISO52010 &sun, const QString &name)
{
    const QString crlf = QStringLiteral("\r\n");
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>") + crlf;
    out += QStringLiteral("<MeteorologyDatas Name=\"%1\" Latitude=\"%2\">").arg(name).arg(double(sun.Site.Latitude), 0, 'f', 3) + crlf;
    // Vertical planes facing 0, 30, ... 330 for the compass corrections.
    qint16 planes[12];
    // The indices are kept because PlaneHours() is asked for the same twelve planes in every hour
    // below.
    for (int i = 0; i < 12; ++i)
        planes[i] = sun.GetPlaneIndex(float(30 * i), 90);
    const TSun designSun(sun.Site.Latitude);
    size_t flat = 0;
    std::vector<size_t> firstHour;
    // PlaneHours() numbers the hours straight through all days, so each day needs the count of
    // hours before it: with 24 hours a day, the third day starts at 48.
    for (const ENISO52010Day &day : sun.Days) {
        firstHour.push_back(flat);
        flat += day.Hours.size();
    }
    for (int m = 0; m < 12; ++m) {
        // The direct and diffuse sums are divided by weight, not by the number of days, since
        // clock hours are split unevenly between solar hours.
        std::array<double, 24> direct{}, diffuse{}, weight{};
        double temp = 0;
        int hours = 0, days = 0;
        std::array<double, 12> skyOnWall{};
        double skyOnGround = 0;
        for (size_t di = 0; di < sun.Days.size(); ++di) {
            const ENISO52010Day &day = sun.Days[di];
            if (day.Month != m)
                continue;
            ++days;
            for (size_t hi = 0; hi < day.Hours.size(); ++hi) {
                const ENISO52010Hour &hour = day.Hours[hi];
                temp += hour.Temp;
                ++hours;
                // The hour spans solar time [mid - 0.5, mid + 0.5]: share it
                // between the solar hours it overlaps.
                const double start = hour.SolarTime - 0.5;
                const int k = int(std::floor(start));
                // A solar time of 12.3 gives a start of 11.8, so k = 11 and part = 0.8: hour 11
                // gets 0.2 of the values and hour 12 gets 0.8.
                const double part = start - k; // in hour k + 1
                for (int side = 0; side < 2; ++side) {
                    // Wraps around midnight: a solar time of 0.2 starts at -0.3, k is -1 and its
                    // share of 0.3 goes to hour 23.
                    const int bin = ((k + side) % 24 + 24) % 24;
                    const double w = side == 0 ? 1 - part : part;
                    direct[size_t(bin)] += w * hour.IDir;
                    diffuse[size_t(bin)] += w * hour.IDiffHor;
                    weight[size_t(bin)] += w;
                }
                // Skips dark hours for the compass sums only. It must stay behind the split above,
                // where hours of zero irradiance still count towards the mean.
                if (hour.IGlobalHor <= 0 || hour.IDiffHor <= 0)
                    continue;
                skyOnGround += hour.IDiffHor;
                for (int i = 0; i < 12; ++i) {
                    const ENISO52010PlaneResult &r = sun.PlaneHours(planes[i])[firstHour[di] + hi];
                    // The beam is limited to 0 when the sun is behind the plane. With IDir 500 at
                    // 60 degrees it is 250; if Direct is 280 and Diffuse 120, the wall receives
                    // 280 - 250 + 120 = 150 besides the beam.
                    const double beam = std::max(0.0, double(hour.IDir) * std::cos(r.Theta * std::numbers::pi / 180));
                    // Everything but the beam itself: sky, circumsolar part, ground.
                    skyOnWall[size_t(i)] += r.Direct - beam + r.Diffuse;
                }
            }
        }
        // Month index 1 is February, dated one day earlier than the others.
        const int dayOfMonth = m == 1 ? 14 : 15;
        const double sunrise = designSun.GetSunriseHour(TSun::CalcDeclination(m + 1, dayOfMonth));
        out += QStringLiteral("<MeteorologyDayData Month=\"%1\" Day=\"%2\" AvarageTemp=\"%3\">")
                   .arg(m + 1)
                   .arg(dayOfMonth)
                   .arg(temp / std::max(1, hours), 0, 'f', 2) +
               crlf;
        for (int k = 0; k < 24; ++k) {
            const double centre = k + 0.5;
            // Sunset mirrors sunrise about solar noon. For a sunrise at 7.6 hour 7 is dropped, its
            // centre 7.5 being too early, as is hour 16, whose centre 16.5 lies after 16.4. The
            // weight test guards the divisions below.
            if (centre <= sunrise || centre >= 24 - sunrise || weight[size_t(k)] <= 0)
                continue;
            out += QStringLiteral("<Radiation Time=\"%1:30\" IDir=\"%2\" IDiff=\"%3\"/>")
                       .arg(k)
                       .arg(direct[size_t(k)] / weight[size_t(k)], 0, 'f', 1)
                       .arg(diffuse[size_t(k)] / weight[size_t(k)], 0, 'f', 1) +
                   crlf;
        }
        // The correction is what a wall receives besides the beam, divided by the diffuse sum on
        // the ground over the same hours: 30000 / 50000 = 0.6. Without any daylight it is 0.5, the
        // share of a uniform sky that a vertical plane sees.
        for (int i = 0; i < 12; ++i)
            out += QStringLiteral("<CompassCorrection Direction=\"%1\" Value=\"%2\"/>")
                       .arg(30 * i)
                       .arg(skyOnGround > 0 ? skyOnWall[size_t(i)] / skyOnGround : 0.5, 0, 'f', 3) +
                   crlf;
        out += QStringLiteral("</MeteorologyDayData>") + crlf;
        (void)days;
    }
    out += QStringLiteral("</MeteorologyDatas>") + crlf;
    return out.toLatin1();
}
