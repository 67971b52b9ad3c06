#include "PVGIS.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlPullParser.h"

#include <cmath>
#include <optional>

namespace {

const char *const PVGISTechnologies[4] = {"crystSi", "CIS", "CdTe", "Unknown"};
const int PVGISDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

QString Fixed6(double v)
{
    return QString::number(v, 'f', 6);
}

// The number of a reply field; raises with the line's number (and the
// field's name, where it has one) when it is none.
float ReplyNumber(const QString &text, int line, const QString &field = QString())
{
    const QString t = text.trimmed();
    const QString where = QStringLiteral("PVGIS reply, line %1: ").arg(line + 1) +
                          (field.isEmpty() ? QString() : field + QStringLiteral(": "));
    if (t.isEmpty())
        throw Exception(where + QStringLiteral("no number"));
    float value = 0;
    try {
        value = ParseValue(t, PV_ANY, false);
    } catch (const Exception &) {
        throw Exception(where + QStringLiteral("not a number: %1").arg(t.left(80)));
    }
    if (!std::isfinite(value))
        throw Exception(where + QStringLiteral("not a number: %1").arg(t.left(80)));
    return value;
}

const QString &ReplyLine(const QStringList &lines, int n)
{
    if (n >= lines.size())
        throw Exception(QStringLiteral("PVGIS reply: line %1 is missing").arg(n + 1));
    return lines[n];
}

// The tab-separated fields of a line after its first one.
QStringList FieldsAfterFirst(const QStringList &lines, int n, int count)
{
    const QString &line = ReplyLine(lines, n);
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        throw Exception(QStringLiteral("PVGIS reply, line %1: no fields").arg(n + 1));
    const QStringList f = line.mid(tab + 1).split(QLatin1Char('\t'));
    if (f.size() < count)
        throw Exception(QStringLiteral("PVGIS reply, line %1: %2 fields instead of %3").arg(n + 1).arg(f.size()).arg(count));
    return f;
}

// The bounds of a reply's figures. No system gives more in a period than its
// rated (peak) power through every hour of the period, nights included: the
// rating is its output under 1 kW/m², and the irradiance on a plane at the
// ground, averaged over a month, stays far below that. February is counted
// with its leap day, the year with 366 days. The irradiation on the plane is
// bounded the same way by the solar constant, 1.361 kW/m² (the IAU 2015
// nominal value), through every hour. Percentages lie in 0 .. 100.
constexpr int PVGISBoundDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double SolarConstant = 1.361; // kW/m²

// The hours of a reply row: a month (0 .. 11) or the year (12).
double RowHours(int row)
{
    return 24.0 * (row < 12 ? PVGISBoundDays[row] : 366);
}

// A reply figure within [0, bound]; raises naming the field, the line, the
// value and the bound.
void CheckReplyFigure(float value, double bound, const QString &field, const char *unit, int line, const QString &why)
{
    if (std::isfinite(value) && value >= 0 && double(value) <= bound)
        return;
    const QString u = QString::fromUtf8(unit);
    throw Exception(QStringLiteral("PVGIS reply, line %1: ").arg(line + 1) + field + QStringLiteral(" = ") +
                    QString::number(double(value)) + QLatin1Char(' ') + u + QStringLiteral(" is outside 0 .. ") +
                    QString::number(bound, 'g', 6) + QLatin1Char(' ') + u + QStringLiteral(" (") + why +
                    QLatin1Char(')'));
}

// A reply that does not agree with itself or with what was asked: the line,
// the field and why, in the user's words (the key's text with its values).
[[noreturn]] void RefuseReply(int line, const QString &field, const char *key, const QList<FormatArg> &args)
{
    throw Exception(QStringLiteral("PVGIS reply, line %1: ").arg(line + 1) + field + QStringLiteral(": ") +
                    SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), args));
}

QString Figure(double value)
{
    return QString::number(value, 'g', 7);
}

// Half a unit of the last digit a number is written with: how far the true
// figure may lie from the one written ("52.10" 0.005, "1240" 0.5). A number
// written with an exponent or as an expression counts as written whole.
double RoundingOf(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype separator = qMax(t.indexOf(QLatin1Char('.')), t.indexOf(QLatin1Char(',')));
    if (separator < 0)
        return 0.5;
    int decimals = 0;
    for (qsizetype i = separator + 1; i < t.size() && t[i].isDigit(); ++i)
        ++decimals;
    if (separator + 1 + decimals != t.size())
        return 0.5;
    return 0.5 * std::pow(10.0, -decimals);
}

// The reply's angle within its range and, where the request gave it, the
// angle asked (within the half degree a reply may round it to).
constexpr double AngleRounding = 0.5;
void CheckReplyAngle(float value, double low, double high, const std::optional<float> &asked, const QString &field,
                     int line)
{
    if (!(double(value) >= low && double(value) <= high))
        RefuseReply(line, field, "IDS_PVGISANGLEOUTOFRANGE", {Figure(value), Figure(low), Figure(high)});
    if (asked && std::fabs(double(value) - double(*asked)) > AngleRounding)
        RefuseReply(line, field, "IDS_PVGISANGLENOTASKED", {Figure(value), Figure(*asked)});
}

// The month number a reply line starts with (the text before its first
// tab), 0 .. 11; -1 when it is none.
int LineMonth(const QString &line)
{
    bool ok = false;
    const int month = line.section(QLatin1Char('\t'), 0, 0).trimmed().toInt(&ok);
    return ok && month >= 1 && month <= 12 ? month - 1 : -1;
}

// The month of a reply's month line. The lines are read by their numbers, so
// months written out of order go to their place; a line without a month
// number, and a month given a second time (which leaves another missing),
// make the reply unreadable: no month is made up, and of two figures for
// one month neither is known to be the right one.
int ReplyMonth(const QStringList &lines, int n, std::array<bool, 12> &seen)
{
    const QString &line = ReplyLine(lines, n);
    const int month = LineMonth(line);
    if (month < 0)
        RefuseReply(n, QStringLiteral("the month number"), "IDS_PVGISNOMONTH",
                    {line.section(QLatin1Char('\t'), 0, 0).trimmed().left(40)});
    if (seen[size_t(month)])
        RefuseReply(n, QStringLiteral("month %1").arg(month + 1), "IDS_PVGISMONTHREPEATED", {month + 1});
    seen[size_t(month)] = true;
    return month;
}

// The peak power an off-grid reply states in its head ("Nominal power
// 200 Wp"), in Wp, and the line; none when its head states none.
std::optional<std::pair<double, int>> StatedPeakPower(const QStringList &lines, int head, double &rounding)
{
    static const QString label = QStringLiteral("Nominal power");
    for (int n = 0; n < head && n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (!line.startsWith(label))
            continue;
        QString figure = line.mid(label.size()).trimmed();
        double unit = 1;
        if (figure.endsWith(QLatin1String("kWp"))) {
            unit = 1000;
            figure.chop(3);
        } else if (figure.endsWith(QLatin1String("Wp"))) {
            figure.chop(2);
        }
        const float value = ReplyNumber(figure, n, QStringLiteral("the nominal power"));
        rounding = RoundingOf(figure) * unit;
        return std::pair{double(value) * unit, n};
    }
    return std::nullopt;
}

template <size_t R, size_t C>
void WriteRows(TStream &s, const std::array<std::array<float, C>, R> &rows)
{
    for (const auto &row : rows)
        for (float v : row)
            StreamWriteFloat(s, v);
}

template <size_t R, size_t C>
void ReadRows(TStream &s, std::array<std::array<float, C>, R> &rows)
{
    for (auto &row : rows)
        for (float &v : row)
            StreamReadFloat(s, v);
}

void WritePosition(XmlNode e, const QString &name, float v)
{
    WriteXmlAttrFloat(e, name, v, ffGeneral, 7);
}

} // namespace

void TPVGIS::ClearResults()
{
    EnergyProduction = Variability = TotalLoss = Irradiation = CalcedSlop = CalcedAzimut = 0;
    Monthly = {};
    NotCapturedEnergy = EnergyDeficit = 0;
    OffGridMonthly = {};
    Histogram = {};
}

void TPVGIS::SetPosition(double latitude, double longitude)
{
    Latitude = float(latitude);
    Longitude = float(longitude);
}

QString TPVGIS::QueryText() const
{
    const QString db = PVGISDatabaseName(DatabaseIndex);
    if (SystemMode == OffGrid)
        return QStringLiteral("lat=%1&lon=%2&raddatabase=%3&usehorizon=1&peakpower=%4&batterysize=%5&cutoff=%6"
                              "&consumptionday=%7&angle=%8&aspect=%9&outputformat=basic")
            .arg(Fixed6(Latitude), Fixed6(Longitude), db, Fixed6(OffGridPeakPower), Fixed6(BatterySize), Fixed6(CutOff),
                 Fixed6(ConsumptionDay), Fixed6(OffGridSlop), Fixed6(OffGridAzimut));
    const QString tech = QString::fromLatin1(PVGISTechnologies[PVTechnologyIndex >= 0 && PVTechnologyIndex < 4 ? PVTechnologyIndex : 0]);
    QString q = QStringLiteral("lat=%1&lon=%2&raddatabase=%3&usehorizon=1&peakpower=%4&pvtechchoice=%5"
                               "&mountingplace=%6&loss=%7&fixed=%8&outputformat=basic")
                    .arg(Fixed6(Latitude), Fixed6(Longitude), db, Fixed6(PeakPower), tech,
                         (Flags & BuildingIntegrated) ? QStringLiteral("building") : QStringLiteral("free"),
                         Fixed6(SystemLoss), QString::number((Flags & Fixed) ? 1 : 0));
    if (Flags & Fixed) {
        if (Flags & OptimiseAngles)
            q += QStringLiteral("&optimalangles=1");
        else if (Flags & OptimiseSlope)
            q += QStringLiteral("&optimalinclination=1&aspect=") + Fixed6(Azimut);
        else
            q += QStringLiteral("&angle=%1&aspect=%2").arg(Fixed6(Slop), Fixed6(Azimut));
    } else if (Flags & InclinedAxis) {
        q += (Flags & OptimiseSlope) ? QStringLiteral("&inclined_axis=1&inclined_optimum=1")
                                     : QStringLiteral("&inclined_axis=1&inclinedaxisangle=") + Fixed6(Slop);
    } else if (Flags & TwoAxis) {
        q += QStringLiteral("&twoaxis=1");
    } else {
        q += (Flags & OptimiseSlope) ? QStringLiteral("&vertical_axis=1&vertical_optimum=1")
                                     : QStringLiteral("&vertical_axis=1&verticalaxisangle=") + Fixed6(Slop);
    }
    return q;
}

bool TPVGIS::SameInputs(const TPVGIS &o) const
{
    if (Latitude != o.Latitude || Longitude != o.Longitude || DatabaseIndex != o.DatabaseIndex ||
        SystemMode != o.SystemMode)
        return false;
    if (SystemMode == Grid)
        return PVTechnologyIndex == o.PVTechnologyIndex && PeakPower == o.PeakPower && SystemLoss == o.SystemLoss &&
               Flags == o.Flags && Slop == o.Slop && Azimut == o.Azimut;
    if (SystemMode == OffGrid)
        return OffGridPeakPower == o.OffGridPeakPower && ConsumptionDay == o.ConsumptionDay &&
               BatterySize == o.BatterySize && CutOff == o.CutOff && OffGridSlop == o.OffGridSlop &&
               OffGridAzimut == o.OffGridAzimut;
    return true;
}

bool TPVGIS::Query(PVGISResultCache &cache, const PVGISServiceSettings &service, const HttpProxySettings &proxy)
{
    for (const TPVGIS &entry : cache) {
        if (entry.SameInputs(*this)) {
            ClearResults();
            *this = entry;
            return true;
        }
    }
    const QString path = SystemMode == OffGrid ? service.OffGridPath : service.GridPath;
    TPVGIS answered = *this;
    const bool got = QueryPVGIS(service, proxy, Latitude, path, QueryText(), -1, [&answered](const QStringList &lines) {
        answered.ClearResults();
        answered.ParseReply(lines);
        return QString();
    });
    if (!got)
        return false;
    *this = answered;
    cache.push_back(*this);
    return true;
}

void TPVGIS::ParseReply(const QStringList &lines)
{
    if (SystemMode == OffGrid) {
        EnergyProduction = NotCapturedEnergy = EnergyDeficit = 0;
        // The reply is for the system asked about.
        double statedRounding = 0;
        if (const auto stated = StatedPeakPower(lines, 5, statedRounding);
            stated && std::fabs(stated->first - double(OffGridPeakPower)) > statedRounding)
            RefuseReply(stated->second, QStringLiteral("the nominal power"), "IDS_PVGISPEAKNOTASKED",
                        {Figure(stated->first), Figure(OffGridPeakPower)});
        // The month's daily energy (Wh/day) and the energy not captured,
        // within the peak power (W) through 24 hours; the days with a full
        // and with an empty battery in per cent.
        const double daily = double(OffGridPeakPower) * 24;
        const QString dailyWhy = QStringLiteral("the peak power %1 W through 24 hours").arg(double(OffGridPeakPower));
        static const char *const fields[4] = {"E_d", "E_lost_d", "f_f", "f_e"};
        std::array<bool, 12> seen{};
        for (int line = 0; line < 12; ++line) {
            const int n = 5 + line;
            const int m = ReplyMonth(lines, n, seen);
            const QStringList f = FieldsAfterFirst(lines, n, 4);
            std::array<double, 4> rounding{};
            for (int c = 0; c < 4; ++c) {
                const QString field = QStringLiteral("%1 of month %2").arg(QString::fromLatin1(fields[c])).arg(m + 1);
                const float v = ReplyNumber(f[c], n, field);
                if (c < 2)
                    CheckReplyFigure(v, daily, field, "Wh/day", n, dailyWhy);
                else
                    CheckReplyFigure(v, 100, field, "%", n, QStringLiteral("a share of the days"));
                OffGridMonthly[size_t(m)][size_t(c)] = v;
                rounding[size_t(c)] = RoundingOf(f[c]);
            }
            const auto &r = OffGridMonthly[size_t(m)];
            // The energy used a day is at most the consumption asked for.
            if (double(r[0]) > double(ConsumptionDay) + rounding[0])
                RefuseReply(n, QStringLiteral("E_d of month %1").arg(m + 1), "IDS_PVGISUSEDABOVEDEMAND",
                            {Figure(r[0]), Figure(ConsumptionDay)});
            // Energy is lost only on the days the battery is full, and on
            // such a day at most what the panel gives through 24 hours.
            const double lostBound = (double(r[2]) + rounding[2]) / 100 * daily + rounding[1];
            if (double(r[1]) > lostBound)
                RefuseReply(n, QStringLiteral("E_lost_d of month %1").arg(m + 1), "IDS_PVGISLOSTBEYONDFULLDAYS",
                            {Figure(r[1]), Figure(r[2]), Figure(OffGridPeakPower), Figure(lostBound)});
        }
        for (int m = 0; m < 12; ++m) {
            const double days = PVGISDaysInMonth[m];
            const auto &r = OffGridMonthly[size_t(m)];
            EnergyProduction += float(days * r[0] * 0.001);
            NotCapturedEnergy += float(days * r[1] * 0.001);
            EnergyDeficit += float(days * (double(ConsumptionDay) - r[0]) * 0.001);
        }
        double shares = 0;
        double sharesRounding = 0;
        for (int k = 0; k < 10; ++k) {
            const int n = 17 + k;
            const QStringList f = ReplyLine(lines, n).split(QLatin1Char('\t'));
            if (f.size() < 3)
                throw Exception(QStringLiteral("PVGIS reply, line %1: %2 fields instead of 3").arg(n + 1).arg(f.size()));
            static const char *const fields[3] = {"the charge from", "the charge to", "the share of days"};
            for (int c = 0; c < 3; ++c) {
                const QString field = QStringLiteral("%1 in histogram row %2").arg(QString::fromLatin1(fields[c])).arg(k + 1);
                const float v = ReplyNumber(f[c], n, field);
                CheckReplyFigure(v, 100, field, "%", n, QStringLiteral("a percentage"));
                Histogram[size_t(k)][size_t(c)] = v;
            }
            shares += double(Histogram[size_t(k)][2]);
            sharesRounding += RoundingOf(f[2]);
        }
        // Every day falls in one class of the battery's charge.
        if (std::fabs(shares - 100) > sharesRounding)
            RefuseReply(26, QStringLiteral("the shares of days of the histogram"), "IDS_PVGISSHARESNOT100",
                        {Figure(shares)});
        return;
    }
    int n = 0;
    const bool fixed = Flags & Fixed;
    const bool twoAxis = (Flags & TwoAxis) && !fixed;
    // The angles the request gave (the others the service chooses).
    const bool slopeAsked = fixed ? !(Flags & (OptimiseSlope | OptimiseAngles)) : !(Flags & OptimiseSlope);
    const bool azimuthAsked = !(Flags & OptimiseAngles);
    if (!twoAxis) {
        CalcedSlop = ReplyNumber(ReplyLine(lines, n), n);
        CheckReplyAngle(CalcedSlop, 0, 90, slopeAsked ? std::optional<float>(Slop) : std::nullopt,
                        QStringLiteral("the slope"), n);
        ++n;
    }
    if (fixed) {
        CalcedAzimut = ReplyNumber(ReplyLine(lines, n), n);
        CheckReplyAngle(CalcedAzimut, -180, 180, azimuthAsked ? std::optional<float>(Azimut) : std::nullopt,
                        QStringLiteral("the azimuth"), n);
        ++n;
    }
    // Each month's and the year's energy (kWh) and its spread between the
    // years within the peak power (kW) through the period's hours, the
    // irradiation on the plane (kWh/m²) within the solar constant's.
    std::array<double, 2> sum{};
    std::array<double, 2> rounding{};
    std::array<bool, 12> seen{};
    for (int line = 0; line < 13; ++line, ++n) {
        // Twelve month lines by their numbers, then the year, which a
        // month's number does not stand before.
        int r = 12;
        if (line < 12)
            r = ReplyMonth(lines, n, seen);
        else if (const int month = LineMonth(ReplyLine(lines, n)); month >= 0)
            RefuseReply(n, QStringLiteral("month %1").arg(month + 1), "IDS_PVGISMONTHREPEATED", {month + 1});
        const QStringList f = FieldsAfterFirst(lines, n, 3);
        const double hours = RowHours(r);
        const QString period = r < 12 ? QStringLiteral("_m of month %1").arg(r + 1) : QStringLiteral("_y of the year");
        const QString energyWhy = QStringLiteral("the peak power %1 kW through %2 hours").arg(double(PeakPower)).arg(hours);
        const QString sunWhy = QStringLiteral("the solar constant %1 kW/m² through %2 hours").arg(SolarConstant).arg(hours);
        const double energy = double(PeakPower) * hours;
        const QString eField = QStringLiteral("E") + period;
        const QString hField = QStringLiteral("H(i)") + period;
        const QString sdField = QStringLiteral("SD") + period;
        const float e = ReplyNumber(f[0], n, eField);
        const float h = ReplyNumber(f[1], n, hField);
        const float sd = ReplyNumber(f[2], n, sdField);
        CheckReplyFigure(e, energy, eField, "kWh", n, energyWhy);
        CheckReplyFigure(h, SolarConstant * hours, hField, "kWh/m²", n, sunWhy);
        CheckReplyFigure(sd, energy, sdField, "kWh", n, energyWhy);
        // A module rated P kWp gives P kW under 1 kW/m²: a month's energy is
        // at most its irradiation on the plane times the peak power asked
        // (a performance ratio of 1), within the rounding of both figures.
        if (r < 12 && double(e) - RoundingOf(f[0]) > (double(h) + RoundingOf(f[1])) * double(PeakPower))
            RefuseReply(n, eField, "IDS_PVGISRATIOABOVEONE",
                        {Figure(e), Figure(h), Figure(PeakPower),
                         QString::number(double(e) / (double(h) * double(PeakPower)), 'f', 2)});
        Monthly[size_t(r)] = {e, h, sd};
        for (size_t c = 0; c < 2; ++c) {
            rounding[c] += RoundingOf(f[int(c)]);
            if (r < 12)
                sum[c] += double(Monthly[size_t(r)][c]);
        }
    }
    // The year's energy and irradiation are the sums of the months', within
    // the rounding of the thirteen figures.
    for (size_t c = 0; c < 2; ++c) {
        const double year = double(Monthly[12][c]);
        if (std::fabs(year - sum[c]) > rounding[c] + 1e-6 * std::fabs(year))
            RefuseReply(n - 1, QString::fromLatin1(c == 0 ? "E_y" : "H(i)_y"), "IDS_PVGISYEARNOTSUM",
                        {Figure(year), Figure(sum[c])});
    }
    n += 3;
    const QString &loss = ReplyLine(lines, n);
    const qsizetype tab = loss.indexOf(QLatin1Char('\t'));
    const QString rest = tab < 0 ? QString() : loss.mid(tab + 1);
    const qsizetype percent = rest.indexOf(QLatin1Char('%'));
    if (tab < 0 || percent < 0)
        throw Exception(QStringLiteral("PVGIS reply, line %1: no total loss").arg(n + 1));
    TotalLoss = ReplyNumber(rest.left(percent), n, QStringLiteral("the total loss"));
    // The service writes a loss as a negative share; either way no more than
    // the whole yield can be lost or gained.
    if (!(std::fabs(double(TotalLoss)) <= 100))
        RefuseReply(n, QStringLiteral("the total loss"), "IDS_PVGISLOSSOUTOFRANGE", {Figure(TotalLoss)});
    EnergyProduction = Monthly[12][0];
    Irradiation = Monthly[12][1];
    Variability = Monthly[12][2];
}

void TPVGIS::WriteStream(TStream &s) const
{
    StreamWriteShort(s, SystemMode);
    StreamWriteFloat(s, Latitude);
    StreamWriteFloat(s, Longitude);
    StreamWriteShort(s, DatabaseIndex);
    if (SystemMode == Grid) {
        StreamWriteShort(s, PVTechnologyIndex);
        for (float v : {PeakPower, SystemLoss, Slop, Azimut})
            StreamWriteFloat(s, v);
        StreamWriteInt(s, Flags);
        for (float v : {EnergyProduction, Variability, TotalLoss, Irradiation, CalcedSlop, CalcedAzimut})
            StreamWriteFloat(s, v);
        WriteRows(s, Monthly);
    } else if (SystemMode == OffGrid) {
        for (float v : {OffGridPeakPower, BatterySize, CutOff, ConsumptionDay, OffGridSlop, OffGridAzimut,
                        EnergyProduction, NotCapturedEnergy, EnergyDeficit})
            StreamWriteFloat(s, v);
        WriteRows(s, OffGridMonthly);
        WriteRows(s, Histogram);
    }
}

void TPVGIS::ReadStream(TStream &s, qint32 version)
{
    if (version > 66)
        StreamReadShort(s, SystemMode);
    StreamReadFloat(s, Latitude);
    StreamReadFloat(s, Longitude);
    StreamReadShort(s, DatabaseIndex);
    if (SystemMode == Grid) {
        StreamReadShort(s, PVTechnologyIndex);
        for (float *v : {&PeakPower, &SystemLoss, &Slop, &Azimut})
            StreamReadFloat(s, *v);
        StreamReadInt(s, Flags);
        for (float *v : {&EnergyProduction, &Variability, &TotalLoss, &Irradiation, &CalcedSlop, &CalcedAzimut})
            StreamReadFloat(s, *v);
        ReadRows(s, Monthly);
    } else if (SystemMode == OffGrid) {
        for (float *v : {&OffGridPeakPower, &BatterySize, &CutOff, &ConsumptionDay, &OffGridSlop, &OffGridAzimut,
                         &EnergyProduction, &NotCapturedEnergy, &EnergyDeficit})
            StreamReadFloat(s, *v);
        ReadRows(s, OffGridMonthly);
        ReadRows(s, Histogram);
    }
}

namespace {

struct PVGISAttr {
    const char *Name;
    float TPVGIS::*Member;
};

const PVGISAttr PVGISGridAttrs[] = {
    {"PeakPower", &TPVGIS::PeakPower},         {"SystemLoss", &TPVGIS::SystemLoss},
    {"Slop", &TPVGIS::Slop},                   {"Azimut", &TPVGIS::Azimut},
    {"EnergyProduction", &TPVGIS::EnergyProduction}, {"Variability", &TPVGIS::Variability},
    {"TotalLoss", &TPVGIS::TotalLoss},         {"Irradiation", &TPVGIS::Irradiation},
    {"CalcedSlop", &TPVGIS::CalcedSlop},       {"CalcedAzimut", &TPVGIS::CalcedAzimut},
};
const PVGISAttr PVGISOffGridAttrs[] = {
    {"PeakPower", &TPVGIS::OffGridPeakPower},  {"BatterySize", &TPVGIS::BatterySize},
    {"CutOff", &TPVGIS::CutOff},               {"ConsumptionDay", &TPVGIS::ConsumptionDay},
    {"Slop", &TPVGIS::OffGridSlop},            {"Azimut", &TPVGIS::OffGridAzimut},
    {"EnergyProduction", &TPVGIS::EnergyProduction}, {"NotCapturedEnergy", &TPVGIS::NotCapturedEnergy},
    {"EnergyDeficit", &TPVGIS::EnergyDeficit},
};
const char *const PVGISMonthNames[3] = {"EnergyProduction", "Irradiation", "Variability"};
const char *const PVGISOffGridMonthNames[4] = {"UsedEnergy", "LostEnergy", "FullBatteryDays", "EmptyBatteryDays"};
const char *const PVGISHistogramNames[3] = {"From", "To", "Percent"};

// A row child (PVGISMonth, OffGridMonth, OffGridHistogram) into its table.
template <size_t R, size_t C, class Get>
void ReadRowChild(std::array<std::array<float, C>, R> &rows, const char *const (&names)[C], Get attribute)
{
    const std::optional<QString> index = attribute(QStringLiteral("Index"));
    if (!index)
        return;
    const int i = StrToInt(*index);
    if (i < 0 || i >= int(R))
        return;
    for (size_t c = 0; c < C; ++c)
        if (const std::optional<QString> v = attribute(QString::fromLatin1(names[c])))
            rows[size_t(i)][c] = ParseValue(*v, PV_ANY);
}

} // namespace

void TPVGIS::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("PVGIS"));
    WriteXmlAttrInt(e, QStringLiteral("SystemMode"), SystemMode);
    WritePosition(e, QStringLiteral("Latitude"), Latitude);
    WritePosition(e, QStringLiteral("Longitude"), Longitude);
    WriteXmlAttrInt(e, QStringLiteral("DatabaseIndex"), DatabaseIndex);
    if (SystemMode == Grid) {
        WriteXmlAttrInt(e, QStringLiteral("PVTechnologyIndex"), PVTechnologyIndex);
        WriteXmlAttrInt(e, QStringLiteral("Flags"), Flags);
        for (const PVGISAttr &a : PVGISGridAttrs)
            WriteXmlAttrFloat(e, QString::fromLatin1(a.Name), this->*a.Member);
        for (int r = 0; r < 13; ++r) {
            XmlNode m = e.AddChild(QStringLiteral("PVGISMonth"));
            WriteXmlAttrInt(m, QStringLiteral("Index"), r);
            for (int c = 0; c < 3; ++c)
                WriteXmlAttrFloat(m, QString::fromLatin1(PVGISMonthNames[c]), Monthly[size_t(r)][size_t(c)]);
        }
    } else if (SystemMode == OffGrid) {
        for (const PVGISAttr &a : PVGISOffGridAttrs)
            WriteXmlAttrFloat(e, QString::fromLatin1(a.Name), this->*a.Member);
        for (int r = 0; r < 12; ++r) {
            XmlNode m = e.AddChild(QStringLiteral("OffGridMonth"));
            WriteXmlAttrInt(m, QStringLiteral("Index"), r);
            for (int c = 0; c < 4; ++c)
                WriteXmlAttrFloat(m, QString::fromLatin1(PVGISOffGridMonthNames[c]), OffGridMonthly[size_t(r)][size_t(c)]);
        }
        for (int r = 0; r < 10; ++r) {
            XmlNode m = e.AddChild(QStringLiteral("OffGridHistogram"));
            WriteXmlAttrInt(m, QStringLiteral("Index"), r);
            for (int c = 0; c < 3; ++c)
                WriteXmlAttrFloat(m, QString::fromLatin1(PVGISHistogramNames[c]), Histogram[size_t(r)][size_t(c)]);
        }
    }
}

void TPVGIS::ReadXMLNode(const XmlNode &e)
{
    ClearResults();
    ReadXmlAttrShort(e, QStringLiteral("SystemMode"), SystemMode);
    ReadXmlAttrFloat(e, QStringLiteral("Latitude"), Latitude);
    ReadXmlAttrFloat(e, QStringLiteral("Longitude"), Longitude);
    ReadXmlAttrShort(e, QStringLiteral("DatabaseIndex"), DatabaseIndex);
    auto attrOf = [](const XmlNode &n) { return [&n](const QString &name) { return n.AttributeValue(name); }; };
    if (SystemMode == Grid) {
        ReadXmlAttrShort(e, QStringLiteral("PVTechnologyIndex"), PVTechnologyIndex);
        ReadXmlAttrInt(e, QStringLiteral("Flags"), Flags);
        for (const PVGISAttr &a : PVGISGridAttrs)
            ReadXmlAttrFloat(e, QString::fromLatin1(a.Name), this->*a.Member);
    } else if (SystemMode == OffGrid) {
        for (const PVGISAttr &a : PVGISOffGridAttrs)
            ReadXmlAttrFloat(e, QString::fromLatin1(a.Name), this->*a.Member);
    }
    for (XmlNode c = e.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (name == QLatin1String("PVGISMonth"))
            ReadRowChild(Monthly, PVGISMonthNames, attrOf(c));
        else if (name == QLatin1String("OffGridMonth"))
            ReadRowChild(OffGridMonthly, PVGISOffGridMonthNames, attrOf(c));
        else if (name == QLatin1String("OffGridHistogram"))
            ReadRowChild(Histogram, PVGISHistogramNames, attrOf(c));
    }
}

bool TPVGIS::ReadXML(XmlPullParser &parser)
{
    ClearResults();
    auto attr = [&parser](const QString &name) -> std::optional<QString> {
        if (!parser.HasAttribute(name))
            return std::nullopt;
        return parser.Attribute(name);
    };
    SystemMode = parser.Attribute(QStringLiteral("SystemMode")).trimmed() == QLatin1String("1") ? OffGrid : Grid;
    auto readFloat = [&](const char *name, float &target) {
        if (const auto v = attr(QString::fromLatin1(name)))
            target = ParseValue(*v, PV_ANY);
    };
    readFloat("Latitude", Latitude);
    readFloat("Longitude", Longitude);
    if (const auto v = attr(QStringLiteral("DatabaseIndex")))
        DatabaseIndex = qint16(StrToInt(*v, INT16_MIN, INT16_MAX));
    if (SystemMode == Grid) {
        if (const auto v = attr(QStringLiteral("PVTechnologyIndex")))
            PVTechnologyIndex = qint16(StrToInt(*v, INT16_MIN, INT16_MAX));
        if (const auto v = attr(QStringLiteral("Flags")))
            Flags = StrToInt(*v);
        for (const PVGISAttr &a : PVGISGridAttrs)
            readFloat(a.Name, this->*a.Member);
    } else {
        for (const PVGISAttr &a : PVGISOffGridAttrs)
            readFloat(a.Name, this->*a.Member);
    }
    if (parser.CurPartType() == XmlPullParser::ptEmptyTag)
        return true;
    while (parser.Scan()) {
        const XmlPullParser::PartType type = parser.CurPartType();
        const QString &name = parser.CurName();
        if (type == XmlPullParser::ptEndTag && name == QLatin1String("PVGIS"))
            return true;
        if (type != XmlPullParser::ptStartTag && type != XmlPullParser::ptEmptyTag)
            continue;
        if (name == QLatin1String("PVGISMonth"))
            ReadRowChild(Monthly, PVGISMonthNames, attr);
        else if (name == QLatin1String("OffGridMonth"))
            ReadRowChild(OffGridMonthly, PVGISOffGridMonthNames, attr);
        else if (name == QLatin1String("OffGridHistogram"))
            ReadRowChild(Histogram, PVGISHistogramNames, attr);
    }
    return false;
}
