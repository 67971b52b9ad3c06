/*
 * Turns an inside temperature and a balance temperature difference into yearly heating degree
 * hours and heating hours, and builds the tables this needs. CalcHeatingDegreeHours settles the
 * difference by the building's mode, then CalcDegreeHours picks the source: the project's own
 * climate days, the daily table below norm 2, or a limit table from norm 2 on. Both table methods
 * heat up to the limit ti - dt and need rows in ascending temperature. The Fill and Stretch
 * functions complete given decree rows, while the Derive functions count a table from an hourly
 * year. Table building works in whole tenths or hundredths of a degree where values are counted or
 * compared, so float noise cannot split equal temperatures.
 */
#include "DegreeHours.h"

#include "storage/ProjektOptions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Half up to whole numbers, applied once at the end of each calculation so that intermediate sums
// keep their fractions.
DegreeHours RoundedDegreeHours(double h, double z)
{
    return {float(std::floor(h + 0.5)), float(std::floor(z + 0.5))};
}

// Floor division of whole numbers, also for negative numerators.
qint64 FloorDiv(qint64 a, qint64 b)
{
    // C++ division cuts toward zero, so a negative quotient with a remainder is one too high: -7 /
    // 2 gives -3 and is lowered to -4.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::vector<qint64> InHundredths(const std::vector<float> &temperatures)
{
    std::vector<qint64> out;
    out.reserve(temperatures.size());
    // A value such as 12.34 has no exact float; rounding to the nearest integer recovers 1234, and
    // later sums are exact.
    for (float t : temperatures)
        out.push_back(qint64(std::llround(double(t) * 100.0)));
    return out;
}

double DegreeHoursRoundedTo(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::floor(v * scale + 0.5) / scale;
}

qint64 DegreeHoursInTenths(float t)
{
    return qint64(std::llround(double(t) * 10.0));
}

} // namespace

const std::array<std::array<float, 4>, 12> &DegreeHourCorrectionTable()
{
    static const std::array<std::array<float, 4>, 12> table{{
        {0.9756f, 0.9450f, 0.9787f, 0.9241f},
        {0.9856f, 0.9650f, 0.9812f, 0.9450f},
        {0.9962f, 0.9858f, 0.9865f, 0.9730f},
        {1.0146f, 1.0160f, 0.9844f, 0.9722f},
        {1.0204f, 1.0236f, 0.9910f, 0.9865f},
        {1.0043f, 1.0021f, 0.9934f, 0.9918f},
        {0.9896f, 0.9852f, 0.9963f, 0.9976f},
        {0.9585f, 0.9488f, 1.0092f, 1.0171f},
        {0.9954f, 0.9974f, 1.0109f, 1.0187f},
        {0.9803f, 0.9821f, 0.9968f, 0.9982f},
        {1.0134f, 1.0192f, 0.9932f, 0.9905f},
        {0.9863f, 0.9792f, 0.9827f, 0.9728f},
    }};
    return table;
}

DegreeHours CalcDegreeHoursFromDailyTable(float ti, float dt, std::span<const DailyTemperatureRow> rows)
{
    // Days at exactly the limit still count as heating days; the first warmer row ends the loop,
    // which is why the rows must ascend.
    const double limit = double(ti) - double(dt);
    double h = 0;
    double z = 0;
    for (const DailyTemperatureRow &row : rows) {
        if (double(row.Temperature) > limit)
            break;
        // The gap is taken to the full inside temperature ti, not to the limit; the limit only
        // decides which days count.
        h += (double(ti) - double(row.Temperature)) * row.Days * 24.0;
        z += row.Days * 24.0;
    }

    // The correction for the balance temperature difference, eased in
    // between two rows.
    const auto &table = DegreeHourCorrectionTable();
    std::array<double, 4> factor{};
    const double r = std::floor(double(dt) - 8.0);
    // Outside 8 to 19 K the nearest end row applies unchanged. This also keeps table[i + 1] below
    // within the 12 rows.
    if (r < 0 || r >= 11) {
        const auto &row = table[r < 0 ? 0 : 11];
        for (size_t k = 0; k < 4; ++k)
            factor[k] = row[k];
    } else {
        const size_t i = size_t(r);
        const double f = double(dt) - 8.0 - r;
        // An S-shaped weight, flat at both rows and 0.5 midway. For dt = 10.25, r = 2 and f = 0.25
        // give w = 0.125, so factor[0] is 0.875 * 0.9962 + 0.125 * 1.0146 = 0.9985.
        const double w = f < 0.5 ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f);
        for (size_t k = 0; k < 4; ++k)
            factor[k] = (1 - w) * table[i][k] + w * table[i + 1][k];
    }
    if (ti <= 20) {
        h *= factor[0];
        z *= factor[1];
    } else if (ti >= 24) {
        h *= factor[2];
        z *= factor[3];
    } else {
        // Between 20 and 24 C inside, the two factor pairs are mixed linearly; at 22 C each has
        // half the weight.
        const double g = (double(ti) - 20.0) / 4.0;
        h *= (1 - g) * factor[0] + g * factor[2];
        z *= (1 - g) * factor[1] + g * factor[3];
    }
    return RoundedDegreeHours(h, z);
}

// No correction factors apply on this path. A limit at or below the first row's x gives zero hours
// and degree hours, even though that row itself holds some.
DegreeHours CalcDegreeHoursFromLimitTable(float ti, float dt, std::span<const LimitTemperatureRow> rows)
{
    const double limit = double(ti) - double(dt);
    if (rows.empty() || limit <= double(rows.front().x))
        return {};
    // The table's z counts toward 20 C. Each of the y hours adds ti - 20 more, so the degree hours
    // toward ti are z - c * y. With the norm 2 table, ti = 21 and dt = 10 hit the row x = 11 with
    // c = -1: 69383.5 + 4361.3 gives H = 73745, and Z = 4361.
    const double c = 20.0 - double(ti);
    const LimitTemperatureRow &last = rows.back();
    if (limit > double(last.x))
        return RoundedDegreeHours(double(last.z) - c * double(last.y), last.y);
    // The two returns above leave a limit past the first row and not past the last, so the search
    // ends on a valid row, and a one-row table never gets here.
    size_t i = 1;
    while (i < rows.size() && double(rows[i].x) < limit)
        ++i;
    const LimitTemperatureRow &hi = rows[i];
    const LimitTemperatureRow &lo = rows[i - 1];
    const double f = (double(hi.x) - limit) / (double(hi.x) - double(lo.x));
    const double h = (1 - f) * (double(hi.z) - c * double(hi.y)) + f * (double(lo.z) - c * double(lo.y));
    const double z = (1 - f) * double(hi.y) + f * double(lo.y);
    return RoundedDegreeHours(h, z);
}

DegreeHours CalcDegreeHours(float ti, float dt, qint16 norm)
{
    if (norm < 2)
        return CalcDegreeHoursFromDailyTable(ti, dt, DailyTemperatureTable());
    return CalcDegreeHoursFromLimitTable(ti, dt, LimitTemperatureTable(norm));
}

DegreeHours CalcDegreeHours(float ti, float dt, const TProjektOptions &options)
{
    // The project's own days take precedence over the norm; their results are rounded here like
    // the table results.
    if (options.Energetic.UserDefined != 0) {
        float h = 0;
        float z = 0;
        options.GetClimateDegreeHours(ti, dt, h, z);
        return RoundedDegreeHours(h, z);
    }
    return CalcDegreeHours(ti, dt, options.Energetic.EPBDCalculationNorm);
}

DegreeHours CalcHeatingDegreeHours(qint16 hCalcMode, float ti, float dt, const TProjektOptions &options)
{
    // The fixed pair is returned before the options are looked at, so neither the norm nor the
    // project's own climate days affect this mode.
    if (hCalcMode == 0)
        return {72000.0f, 4400.0f};
    if (hCalcMode == 2)
        return CalcDegreeHours(ti, dt, options);
    // With the built-in tables, ti = 20 and dt = 5 are looked up with dt = 8, a limit of 12 C
    // instead of 15 C.
    return CalcDegreeHours(ti, dt < 8 ? 8.0f : dt, options);
}

std::vector<DailyTemperatureRow> DeriveDailyTemperatureTable(const std::vector<float> &hourlyTemperatures)
{
    const std::vector<qint64> t = InHundredths(hourlyTemperatures);
    std::map<qint64, qint32> days; // mean in tenths -> days
    // Hours left over after the last full 24 are dropped. The map keeps the means ascending, as
    // CalcDegreeHoursFromDailyTable needs.
    for (size_t d = 0; d + 24 <= t.size(); d += 24) {
        qint64 sum = 0;
        for (size_t h = d; h < d + 24; ++h)
            sum += t[h];
        // sum / 24 hundredths = sum / 240 tenths, rounded half up.
        ++days[FloorDiv(sum + 120, 240)];
    }
    std::vector<DailyTemperatureRow> rows;
    for (const auto &[tenths, count] : days)
        rows.push_back({float(double(tenths) / 10.0), count});
    return rows;
}

std::vector<LimitTemperatureRow> DeriveLimitTemperatureTable(const std::vector<float> &hourlyTemperatures,
                                                             int zDecimals)
{
    const std::vector<qint64> t = InHundredths(hourlyTemperatures);
    const qint64 unit = zDecimals >= 2 ? 1 : zDecimals == 1 ? 10 : 100; // hundredths per step
    std::vector<LimitTemperatureRow> rows;
    for (int x = -19; x <= 31; ++x) {
        qint64 hours = 0;
        qint64 degreeHundredths = 0;
        for (qint64 v : t) {
            if (v <= qint64(x) * 100) {
                ++hours;
                // Hours above 20 C contribute negative amounts, so z falls again in the rows above
                // x = 20 while y keeps rising.
                degreeHundredths += 2000 - v;
            }
        }
        const qint64 steps = FloorDiv(degreeHundredths + unit / 2, unit);
        rows.push_back({float(x), float(hours), float(double(steps * unit) / 100.0)});
    }
    return rows;
}

std::vector<LimitTemperatureRow> FillLimitTemperatureTable(std::span<const LimitTemperatureRow> given, int decimals)
{
    std::vector<LimitTemperatureRow> rows;
    if (given.empty())
        return rows;
    rows.push_back(given.front());
    for (size_t g = 1; g < given.size(); ++g) {
        const LimitTemperatureRow &a = given[g - 1];
        const LimitTemperatureRow &b = given[g];
        const int steps = int(std::lround(double(b.x) - double(a.x)));
        const double hours = double(b.y) - double(a.y);
        // Without added hours the mean below would divide by zero. The negated test also catches a
        // NaN difference.
        if (steps < 1 || !(hours > 0)) {
            // No hours between the two rows: the filled rows keep a's.
            for (int k = 1; k < steps; ++k)
                rows.push_back({float(double(a.x) + k), a.y, a.z});
            rows.push_back(b);
            continue;
        }
        // The mean of (20 - x + 0.5) over the interval's hours.
        const double target = (double(b.z) - double(a.z)) / hours;
        // Step k (1 .. steps) covers x_a + k - 1 < T <= x_a + k; its hours
        // are proportional to exp(lambda (k - mid)).
        const double mid = (steps + 1) / 2.0;
        const auto weights = [&](double lambda) {
            std::vector<double> w(static_cast<size_t>(steps));
            for (int k = 1; k <= steps; ++k)
                w[size_t(k - 1)] = std::exp(lambda * (k - mid));
            return w;
        };
        const auto meanWeight = [&](double lambda) {
            const std::vector<double> w = weights(lambda);
            double sum = 0;
            double weighted = 0;
            for (int k = 1; k <= steps; ++k) {
                sum += w[size_t(k - 1)];
                weighted += w[size_t(k - 1)] * (20.5 - (double(a.x) + k));
            }
            return weighted / sum;
        };
        // The mean falls as lambda grows (warmer steps weigh more).
        double lo = -50;
        double hi = 50;
        // Bisection on a falling function: a mean still above the target calls for a larger
        // lambda. 200 halvings exhaust double precision, and a target out of reach ends at one of
        // the bounds.
        for (int i = 0; i < 200; ++i) {
            const double m = (lo + hi) / 2;
            if (meanWeight(m) > target)
                lo = m;
            else
                hi = m;
        }
        const std::vector<double> w = weights((lo + hi) / 2);
        double sum = 0;
        for (double v : w)
            sum += v;
        // y and z run on unrounded and only the stored copies are rounded, so errors do not build
        // up from row to row. The last step is not written, because row b, pushed as given,
        // already holds its total.
        double y = a.y;
        double z = a.z;
        for (int k = 1; k < steps; ++k) {
            const double x = double(a.x) + k;
            const double dy = hours * w[size_t(k - 1)] / sum;
            y += dy;
            z += (20.5 - x) * dy;
            rows.push_back({float(x), float(DegreeHoursRoundedTo(y, decimals)), float(DegreeHoursRoundedTo(z, decimals))});
        }
        rows.push_back(b);
    }
    return rows;
}

std::vector<DailyTemperatureRow> StretchDailyTemperatureTable(std::span<const DailyTemperatureRow> shape,
                                                              std::span<const DailyTemperatureRow> coldest,
                                                              std::span<const DailyTemperatureRow> warmest,
                                                              size_t rowCount)
{
    // One entry per day lets the given rows replace days by position: as many entries are skipped
    // at each end as the given rows have days. The shape must already ascend.
    std::vector<qint64> days; // the shape's days in tenths, ascending
    for (const DailyTemperatureRow &row : shape)
        for (qint32 d = 0; d < row.Days; ++d)
            days.push_back(DegreeHoursInTenths(row.Temperature));
    size_t coldDays = 0;
    size_t warmDays = 0;
    for (const DailyTemperatureRow &row : coldest)
        coldDays += size_t(row.Days);
    for (const DailyTemperatureRow &row : warmest)
        warmDays += size_t(row.Days);
    if (coldest.empty() || warmest.empty() || days.size() < coldDays + warmDays + 2 ||
        rowCount < coldest.size() + warmest.size())
        return {};
    const qint64 lo = DegreeHoursInTenths(coldest.back().Temperature);
    const qint64 hi = DegreeHoursInTenths(warmest.front().Temperature);
    const qint64 from = days[coldDays - 1];
    const qint64 to = days[days.size() - warmDays];
    // Equal ends would make the scaling divide by zero, and the gap must hold at least one free
    // tenth.
    if (to <= from || hi - lo < 2)
        return {};
    std::map<qint64, qint32> counts;
    for (size_t i = coldDays; i < days.size() - warmDays; ++i) {
        // Adding half the divisor rounds half up. With the built-in tables from = -27, to = 236,
        // lo = -61 and hi = 249, so a 10.0 C day becomes -61 + 150 = 89, or 8.9 C.
        qint64 v = lo + FloorDiv(2 * (days[i] - from) * (hi - lo) + (to - from), 2 * (to - from));
        // Keeps the moved days strictly between the given rows, so none repeats a given
        // temperature.
        v = std::clamp(v, lo + 1, hi - 1);
        ++counts[v];
    }
    const size_t wanted = rowCount - coldest.size() - warmest.size();
    // Splitting also stops when each tenth in the gap is taken or no mean has two days to share;
    // the table then has fewer rows than asked. Days only move, so their total stays the same.
    while (counts.size() < wanted && qint64(counts.size()) < hi - lo - 1) {
        auto most = counts.begin();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it->second > most->second)
                most = it;
        if (most->second < 2)
            break;
        // Ends without a bound of its own, since the outer condition guarantees a free tenth
        // between lo and hi.
        for (qint64 d = 1;; ++d) {
            const qint64 below = most->first - d;
            const qint64 above = most->first + d;
            if (below > lo && !counts.count(below)) {
                --most->second;
                counts[below] = 1;
                break;
            }
            if (above < hi && !counts.count(above)) {
                --most->second;
                counts[above] = 1;
                break;
            }
        }
    }
    while (counts.size() > wanted && counts.size() > 1) {
        auto fewest = counts.begin();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it->second < fewest->second)
                fewest = it;
        // The coldest mean has only a warmer neighbour; otherwise the colder one is the default,
        // and the warmer one wins only when strictly nearer.
        auto target = fewest == counts.begin() ? std::next(fewest) : std::prev(fewest);
        if (fewest != counts.begin() && std::next(fewest) != counts.end() &&
            std::next(fewest)->first - fewest->first < fewest->first - std::prev(fewest)->first)
            target = std::next(fewest);
        target->second += fewest->second;
        counts.erase(fewest);
    }
    std::vector<DailyTemperatureRow> rows(coldest.begin(), coldest.end());
    for (const auto &[tenths, count] : counts)
        rows.push_back({float(double(tenths) / 10.0), count});
    rows.insert(rows.end(), warmest.begin(), warmest.end());
    return rows;
}
