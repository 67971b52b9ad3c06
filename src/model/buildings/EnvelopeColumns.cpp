/*
 * Turns envelope rows into list texts, for single rows, for merged runs and as area sums per
 * surface group. MergeEnergeticRows cuts the table into runs by asking the last run whether it
 * accepts the next row, and the run then works out each column from its rows as a sum, a range or
 * the first row's text. Both the merging and the group sums look at neighbouring rows only, so the
 * order of the table decides what comes together. The helpers at the top decide whether a row
 * counts by length or by area.
 */
#include "EnvelopeColumns.h"

#include "core/Languages.h"
#include "model/rooms/Boundary.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnRows.h"

#include <algorithm>

namespace {

// Also true for kind 26, which EnvelopePsiRow leaves out: such a row shows its length in column 10
// and "-" in column 11, yet its U value stands in column 3 and not in column 9.
bool EnvelopeLengthRow(const EnergeticTableItem &row)
{
    return row.Type.IsLengthBased();
}

// Length-based kinds but the ISO floor give a psi value rather than a U.
bool EnvelopePsiRow(const EnergeticTableItem &row)
{
    return row.Type.IsLengthBased() && row.Type.GetType() != 26;
}

bool EnvelopeOrientedGlazed(const EnergeticTableItem &row)
{
    return row.Type.IsOriented() && row.Type.IsGlazed();
}

double EnvelopeLossFactor(const EnergeticTableItem &row)
{
    // A psi row counts by length, any other by area: 10 m at 0.05 give 0.5, 20 m2 at 0.25 give 5.
    // Kind 26 has a length but takes the area branch.
    return EnvelopePsiRow(row) ? double(row.Length) * row.UWithBridge : double(row.Area) * row.UEnergetic;
}

QString EnvelopeTypeText(const EnergeticTableItem &row)
{
    return Languages().TextOrKey(QStringLiteral("IDS_PANELTYPES+%1").arg(row.Type.GetType()));
}

// Gives one value when all rows agree, else "low ... high", with both ends in the column's format.
// The comparison uses the raw values, not the formatted texts.
template <class F>
QString EnvelopeRange(const std::vector<const EnergeticTableItem *> &rows, const TListHeaderFormatCol &column, F value)
{
    if (rows.empty())
        return QString();
    float low = value(*rows.front()), high = low;
    for (const EnergeticTableItem *r : rows) {
        low = std::min(low, value(*r));
        high = std::max(high, value(*r));
    }
    if (low == high)
        return FormatValue(column, low);
    return FormatValue(column, low) + QStringLiteral(" ... ") + FormatValue(column, high);
}

template <class F>
float EnvelopeSum(const std::vector<const EnergeticTableItem *> &rows, F value)
{
    // Added up in double and narrowed once at the end, so that rounding errors don't build up over
    // many rows.
    double sum = 0;
    for (const EnergeticTableItem *r : rows)
        sum += value(*r);
    return float(sum);
}

} // namespace

// The single rows are the table rows' own cells; this file adds what the list
// makes of several rows.
QString EnergeticColumnText(const EnergeticTableItem &row, const TListHeaderFormatCol &column)
{
    return row.GetColumnText(column);
}

void FillEnergeticListItem(const EnergeticTableItem &row, TListItem &item, const TListHeaderFormat &format)
{
    FillColumnRow(item, &format, [&](const TListHeaderFormatCol &c) { return EnergeticColumnText(row, c); });
}

QString EnergeticSurfaceGroupText(const EnergeticTableItem &row)
{
    if (!row.Type.IsOriented())
        return EnvelopeTypeText(row);
    // At tilt 0 the compass point is left out, so horizontal rows facing different directions
    // still share one caption.
    if (row.Gradient == 0)
        return row.GradientText;
    return GetCompassText(row.Direction) + QStringLiteral(", ") + row.GradientText;
}

bool MergedEnergeticTableItem::Accepts(const EnergeticTableItem &row) const
{
    // An empty run takes any row; that row then sets what the later ones must match.
    if (Rows.empty())
        return true;
    // Comparing with the first row is enough, because every row added through this test equals it
    // in these four fields. The tilt is compared by its text, not by its number.
    const EnergeticTableItem &f = *Rows.front();
    return f.Type.GetType() == row.Type.GetType() && f.Name == row.Name && f.Direction == row.Direction &&
           f.GradientText == row.GradientText;
}

QString MergedEnergeticTableItem::ColumnText(const TListHeaderFormatCol &column) const
{
    if (Rows.empty())
        return QString();
    const EnergeticTableItem &f = *Rows.front();
    // The first row can decide this for the whole run, since all its rows have the same kind
    // number.
    const bool psi = EnvelopePsiRow(f);
    switch (column.ID) {
    // Columns 3 and 9 show the same field, UWithBridge, and exclude each other: for any run one of
    // them is "-".
    case 3:
        return psi ? QStringLiteral("-")
                   : EnvelopeRange(Rows, column, [](const EnergeticTableItem &r) { return r.UWithBridge; });
    case 4:
        return FormatValue(column, EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.Area; }));
    case 5:
        return FormatValue(column, EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.GlassArea; }));
    case 10:
        return EnvelopeLengthRow(f)
                   ? FormatValue(column, EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.Length; }))
                   : QStringLiteral("-");
    // Each row is scaled before it is added: FISRG values of 240 and 480 give 10 + 20 = 30.
    case 6:
        return FormatValue(column, EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.FISRG / 24; }));
    case 7:
        return FormatValue(column, EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.FISRGSum / 1000; }));
    case 8:
        return FormatValue(column,
                           EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.FISRGSummer / 24; }));
    case 16:
        return FormatValue(column,
                           EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.FISRGSumNoCover / 1000; }));
    case 9:
        return psi ? EnvelopeRange(Rows, column, [](const EnergeticTableItem &r) { return r.UWithBridge; })
                   : QStringLiteral("-");
    case 11:
        return EnvelopeLengthRow(f)
                   ? QStringLiteral("-")
                   : EnvelopeRange(Rows, column, [](const EnergeticTableItem &r) { return r.UEnergetic; });
    case 12:
        return FormatValue(column,
                           EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return float(EnvelopeLossFactor(r)); }));
    // Columns 13, 14 and 17 weight a value with the row's area before summing: 50 m2 with a Mass
    // of 400 add 50 * 400 * 0.001 = 20.
    case 13:
        return FormatValue(column,
                           EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.Area * r.Mass * 0.001f; }));
    case 14:
        return FormatValue(column,
                           EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.Area * r.HeatMass * 0.001f; }));
    case 17:
        return FormatValue(
            column, EnvelopeSum(Rows, [](const EnergeticTableItem &r) { return r.Area * r.HeatCapacity * 0.001f; }));
    // Where glazing values don't apply, columns 18 and 19 stay empty instead of showing "-".
    case 18:
        return EnvelopeOrientedGlazed(f) ? EnvelopeRange(Rows, column, [](const EnergeticTableItem &r) { return r.gValue; })
                                         : QString();
    case 19:
        return EnvelopeOrientedGlazed(f)
                   ? EnvelopeRange(Rows, column, [](const EnergeticTableItem &r) { return r.ShadowFactor; })
                   : QString();
    // The remaining columns show the first row's text for the whole run.
    default:
        return EnergeticColumnText(f, column);
    }
}

void MergedEnergeticTableItem::FillListItem(TListItem &item, const TListHeaderFormat &format) const
{
    FillColumnRow(item, &format, [&](const TListHeaderFormatCol &c) { return ColumnText(c); });
}

std::vector<MergedEnergeticTableItem> MergeEnergeticRows(const std::vector<EnergeticTableItem> &table)
{
    // The runs keep pointers to the rows of table, so table must outlive them and must not be
    // resized or reordered while they are in use.
    std::vector<MergedEnergeticTableItem> merged;
    for (const EnergeticTableItem &row : table) {
        // Only the last run is asked. Rows A, A, B, A therefore give three runs, and the last A
        // does not join the first two.
        if (merged.empty() || !merged.back().Accepts(row))
            merged.emplace_back();
        merged.back().Rows.push_back(&row);
    }
    return merged;
}

std::vector<SurfaceSum> SumSurfaceGroups(const std::vector<EnergeticTableItem> &table)
{
    std::vector<SurfaceSum> sums;
    QString group;
    double sum = 0;
    // Tells "no row yet" apart from a group whose caption happens to be empty.
    bool open = false;
    for (const EnergeticTableItem &row : table) {
        const QString text = EnergeticSurfaceGroupText(row);
        if (open && text != group) {
            // A change of caption closes the group before it. Areas N 10, N 5, E 0, N 3 give {N,
            // 15} and {N, 3}: E sums to 0 and is dropped, but it still separates the two N groups.
            if (sum != 0)
                sums.push_back({group, sum});
            sum = 0;
        }
        group = text;
        open = true;
        sum += row.Area;
    }
    // The last group has no following row to close it, so it is added here.
    if (open && sum != 0)
        sums.push_back({group, sum});
    return sums;
}
