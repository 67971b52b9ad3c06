/*
 * Collects boundary rows into tables by adding each new row to the first one that counts as the
 * same, or appending it. What counts as the same differs per table, and fields outside that test
 * keep the first row's values. Amounts are summed on a merge, while values per area or per length
 * stay as they are. The sort orders are separate from the merging, and the heat-mass table is
 * closed with a totals row once collecting is done.
 */
#include "EnvelopeRows.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint16 EnvelopeRowsFloorOnGround = 26;

} // namespace

// The U values are compared exactly, so the slightest difference keeps two rows apart. Fields such
// as gValue, ShadowFactor and Mass are not compared; after a merge the first row's values stand
// for both.
bool EnergeticTableItem::IsSameRow(const EnergeticTableItem &other) const
{
    return Type.GetType() == other.Type.GetType() && Name == other.Name && Direction == other.Direction &&
           GradientText == other.GradientText && UWithBridge == other.UWithBridge && UEnergetic == other.UEnergetic;
}

// Each key decides only when the ones before it tie, and equal rows return false both ways, as
// std::sort requires of its comparison.
bool EnergeticTableItem::SortsBefore(const EnergeticTableItem &a, const EnergeticTableItem &b)
{
    const bool ao = a.Type.IsOriented(), bo = b.Type.IsOriented();
    if (ao != bo)
        return ao;
    if (a.Gradient != b.Gradient)
        return a.Gradient > b.Gradient;
    if (a.Direction != b.Direction)
        return a.Direction < b.Direction;
    if (a.Type.GetType() != b.Type.GetType())
        return a.Type.GetType() < b.Type.GetType();
    if (a.Name != b.Name)
        return a.Name < b.Name;
    if (a.UWithBridge != b.UWithBridge)
        return a.UWithBridge < b.UWithBridge;
    return a.UEnergetic < b.UEnergetic;
}

bool EnergeticTableItem::DiffersFrom(const Panel &panel) const
{
    // Written as a negated "within" test so that a NaN in any of the three differences counts as a
    // change.
    if (Type.GetType() == EnvelopeRowsFloorOnGround)
        // The ground's conductivity to 0.1 W/mK, the edge insulation's
        // correction (a few hundredths) to 0.02.
        return !(std::fabs(Fdt - panel.FloorISOdt) <= 0.1f && std::fabs(FEarthLambda - panel.EarthLambda) <= 0.1f &&
                 std::fabs(FPszi - panel.FloorISOPszi) <= 0.02f);
    // Here a NaN difference fails the comparison and the row counts as unchanged, the reverse of
    // the floor's test.
    if (!(std::fabs(U - panel.k) > 0.001f))
        return false;
    // Reached only when U has moved; glazing with an equal window calculation still counts as
    // unchanged.
    return !(Type.IsGlazed() && WindowCalc.Equals(panel.WindowCalc));
}

void AddToEnergeticTable(const EnergeticTableItem &row, std::vector<EnergeticTableItem> &table)
{
    for (EnergeticTableItem &r : table) {
        if (!r.IsSameRow(row))
            continue;
        r.Area += row.Area;
        r.Length += row.Length;
        r.GlassArea += row.GlassArea;
        r.FISRG += row.FISRG;
        r.FISRGSum += row.FISRGSum;
        r.FISRGSummer += row.FISRGSummer;
        r.FISRGSumNoCover += row.FISRGSumNoCover;
        // The largest single piece is kept, not the sum: pieces of 2 and 3 m2 leave 3.
        r.PieceArea = std::max(r.PieceArea, row.PieceArea);
        return;
    }
    table.push_back(row);
}

// Comparing Tag keeps a totals row from merging with an ordinary one, whose values are per m2.
bool HeatMassTableItem::IsSameRow(const HeatMassTableItem &other) const
{
    return Type.GetType() == other.Type.GetType() && Name == other.Name && Mass == other.Mass &&
           HeatMass == other.HeatMass && HeatCapacity == other.HeatCapacity && Tag == other.Tag;
}

bool HeatMassTableItem::SortsBefore(const HeatMassTableItem &a, const HeatMassTableItem &b)
{
    if (a.Type.GetType() != b.Type.GetType())
        return a.Type.GetType() < b.Type.GetType();
    if (a.Name != b.Name)
        return a.Name < b.Name;
    if (a.Mass != b.Mass)
        return a.Mass < b.Mass;
    if (a.HeatMass != b.HeatMass)
        return a.HeatMass < b.HeatMass;
    return a.HeatCapacity < b.HeatCapacity;
}

void AddToHeatMassTable(const HeatMassTableItem &row, std::vector<HeatMassTableItem> &table)
{
    for (HeatMassTableItem &r : table) {
        if (!r.IsSameRow(row))
            continue;
        if (r.Tag & HeatMassTableItem::TotalsFlag) {
            // A totals row carries its amounts in its values, not in an
            // area: two equal ones (two rooms of one name with the same
            // additional mass) are both counted.
            r.HeatMass += row.HeatMass;
            r.HeatCapacity += row.HeatCapacity;
        } else {
            // The values per m2 are equal in both rows, so only the area grows: 10 and 15 m2 at
            // 200 kg/m2 become 25 m2, which the getter turns into 5000 kg.
            r.Area += row.Area;
        }
        return;
    }
    table.push_back(row);
}

// One flagged row is enough to ignore the U or psi value, so a row merged by name also takes in
// unflagged ones.
bool OptimiserPanelItem::Matches(const OptimiserPanelItem &other) const
{
    if (Type.GetType() != other.Type.GetType() || Name != other.Name)
        return false;
    if (MergedByName || other.MergedByName || Type.GetType() == EnvelopeRowsFloorOnGround)
        return true;
    if (Type.IsLengthBased())
        return Psi == other.Psi;
    return UArea == other.UArea;
}

void MergeOptimiserRowsByName(std::vector<OptimiserPanelItem> &rows)
{
    std::vector<OptimiserPanelItem> merged;
    merged.reserve(rows.size());
    for (OptimiserPanelItem &row : rows) {
        // The flag is set before adding, so the copy in the merged list carries it. Rows keep the
        // order in which their name and kind first appeared.
        row.MergedByName = true;
        row.AddToList(merged);
    }
    rows = std::move(merged);
}

bool OptimiserPanelItem::Less(const OptimiserPanelItem &a, const OptimiserPanelItem &b)
{
    if (a.Name != b.Name)
        return a.Name < b.Name;
    if (a.Type.GetType() != b.Type.GetType())
        return a.Type.GetType() < b.Type.GetType();
    if (a.Type.IsLengthBased())
        return a.Psi < b.Psi;
    return a.UArea < b.UArea;
}

// Only the amounts are added. On a match the target keeps its own UArea, Psi, Share and
// Variations, and those of this row are not carried over.
void OptimiserPanelItem::AddToList(std::vector<OptimiserPanelItem> &rows) const
{
    for (OptimiserPanelItem &r : rows) {
        if (!r.Matches(*this))
            continue;
        r.Area += Area;
        r.Length += Length;
        r.Htr += Htr;
        r.FISRG += FISRG;
        r.FISRGSum += FISRGSum;
        r.FISRGSummer += FISRGSummer;
        return;
    }
    rows.push_back(*this);
}

// Resets the four sums only; the variation stays in the list with its other fields, so the indexes
// of the others don't shift.
void OptimiserPanelItem::ClearVariation(int index)
{
    if (index < 0 || size_t(index) >= Variations.size())
        return;
    PanelVariation &v = Variations[size_t(index)];
    v.Htr = 0;
    v.FISRG = 0;
    v.FISRGSum = 0;
    v.FISRGSummer = 0;
}

// Call once, after the last row is collected: a second call would count the first call's totals
// row in the new sum.
void FinishHeatMassTable(std::vector<HeatMassTableItem> &table, const QString &sumCaption)
{
    // Sorting comes before the sum is added, which leaves the new totals row at the end. The
    // stable sort keeps tied rows in the order they were collected, as the comparison ignores Area
    // and Tag.
    std::stable_sort(table.begin(), table.end(), HeatMassTableItem::SortsBefore);
    if (table.empty())
        return;
    HeatMassTableItem sum;
    sum.Name = sumCaption;
    sum.Tag = HeatMassTableItem::TotalsFlag;
    for (const HeatMassTableItem &row : table) {
        // The getters allow ordinary and totals rows to be mixed: 10 m2 at 200 kg/m2 plus a totals
        // row of 500 kg gives 2500 kg.
        sum.HeatMass += row.GetHeatMass();
        sum.HeatCapacity += row.GetHeatCapacity();
    }
    AddToHeatMassTable(sum, table);
}
