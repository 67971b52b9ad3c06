/*
 * Judges a calculated unit against its requirement and presents the outcome. The small predicates
 * decide whether a variant was calculated, has complete figures and can be classed, and the ratio,
 * limit, text and grading methods build on them. Variant 0 is the present state; its gaps also
 * decide whether a non-residential unit has a requirement at all. GetIndicatorText makes single
 * cells that FillIndicatorRow collects into a list row, while SystemsQualification sums primary
 * energy per kind of system. The methods read results stored in the unit, so the unit's
 * calculation has to come first.
 */
#include "ETZone.h"

#include "EnergyClass.h"
#include "UnitSystems.h"

#include "core/DebugFlags.h"
#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "energy/systems/EnergyItem.h"
#include "model/buildings/Building.h"
#include "reports/columns/CellFormat.h"

namespace {

// Totals of a per-area consumption record.
constexpr int UnitResultsPrimary = 0;   // non-renewable primary energy, kWh/m2a
constexpr int UnitResultsRenewable = 1; // renewable primary energy, kWh/m2a
constexpr int UnitResultsCO2 = 2;       // kgCO2/m2a

// With a scaled limit of 80, a value of 60 gives 0.75. A limit of zero or less gives 100, far
// beyond the requirement, instead of a division by zero.
float UnitResultsRatio(float value, float limit)
{
    return limit > 0 ? value / (RequirementLevelFactor * limit) : 100.0f;
}

// The whole-building envelope test applies to a new building's calculation
// with a known envelope.
bool UnitResultsEnvelopeApplies(const TETZone &unit)
{
    return unit.Doc.SubjectOfCalculation == 0 && (unit.Flags & TETZone::TotalBuilding) && unit.AperV > 0;
}

QString UnitResultsNumber(float value)
{
    return FloatToStrF(value, ffGeneral, 5, 0);
}

} // namespace

// Indexes Variants without a range check and does not ask whether the figures are complete;
// callers test HasClass first, which covers both.
float TETZone::GetRequirementRatio(int variant, bool primary) const
{
    const TEnergyConsumption &c = Variants[size_t(variant)].Consumption;
    return primary ? UnitResultsRatio(c.GetTotal(UnitResultsPrimary), PrimerEnergyLimit)
                   : UnitResultsRatio(c.GetTotal(UnitResultsCO2), CO2EmissionLimit);
}

// For a residential unit the flag alone is enough, and gaps in its systems do not take the
// requirement away.
bool TETZone::HasRequirement() const
{
    // A non-residential requirement sums the reference systems of the
    // present state's systems: without a system's part it is not computed.
    return (Flags & ResidentialFlag) ||
           (Variants[0].RequirementGaps.empty() && Variants[0].IncompleteSystems.empty());
}

// A non-residential variant 1 with complete systems still has no class when variant 0 has a gap,
// because the requirement depends on variant 0.
bool TETZone::HasClass(int variant) const
{
    return HasRequirement() && HasFigures(variant);
}

// An index out of range answers false before Variants is touched, so this can guard an access by
// the same index.
bool TETZone::HasFigures(int variant) const
{
    return variant >= 0 && variant < int(Variants.size()) && Variants[size_t(variant)].IncompleteSystems.empty();
}

// Variants that were not calculated are passed over; their gaps do not count.
bool TETZone::HasAllFigures() const
{
    for (int v = 0; v < int(Variants.size()); ++v)
        if (IsVariantCalculated(v) && !HasFigures(v))
            return false;
    return true;
}

bool TETZone::IsVariantCalculated(int variant) const
{
    return variant == 0 || (variant == 1 && (Flags & GoodLevel)) || (variant == 2 && (Flags & ExcellentLevel));
}

// Lines of variant 0 stand without a title; a later variant adds just what is not listed yet,
// under its title. If variant 0 yields A and variant 1 yields A and B, the result is A and "title:
// B".
QStringList TETZone::VariantLines(const std::function<QStringList(const TETZoneVariant &)> &linesOf) const
{
    QStringList lines = linesOf(Variants[0]);
    lines.removeDuplicates();
    for (int v = 1; v < int(Variants.size()); ++v) {
        if (!IsVariantCalculated(v))
            continue;
        const QString title = Languages().TextOrKey(QStringLiteral("IDS_ETZONAVARITITLE+%1").arg(v));
        for (const QString &line : linesOf(Variants[size_t(v)]))
            if (!lines.contains(line))
                if (const QString named = title + QStringLiteral(": ") + line; !lines.contains(named))
                    lines << named;
    }
    return lines;
}

// System gaps are gathered over the calculated variants, reference gaps from variant 0 alone,
// since the requirement rests on it. The caller's formatter is used for the reference gaps only.
QStringList TETZone::GapLines(const std::function<QString(const QString &, const QList<FormatArg> &)> &format) const
{
    QStringList lines = VariantLines([](const TETZoneVariant &variant) {
        QStringList own;
        for (const TETZoneVariant::SystemGap &gap : variant.IncompleteSystems)
            own << SystemSumGapLine(gap);
        return own;
    });
    for (const TETZoneVariant::ReferenceGap &gap : Variants[0].RequirementGaps)
        lines << format(Languages().TextOrKey(QStringLiteral("IDS_REQUIREMENTTABLEMISSING")), {gap.System, gap.Tables});
    lines.removeDuplicates();
    return lines;
}

// With LimitLevel1 both limits are scaled by RequirementLevelFactor. Without it there is no CO2
// limit to show, which the 0 stands for, and the primary limit is the unscaled one.
float TETZone::GetShownLimit(bool primary) const
{
    if (Flags & LimitLevel1)
        return RequirementLevelFactor * (primary ? PrimerEnergyLimit : CO2EmissionLimit);
    if (!primary)
        return 0;
    return (Flags & ResidentialFlag) ? ResidentialPrimaryLimit(AperV) : PrimerEnergyLimit;
}

// Unlike GetShownLimit, this ignores LimitLevel1, so the level 2 test does not change with the
// level chosen for display.
float TETZone::GetPrimaryLimit() const
{
    return (Flags & ResidentialFlag) ? ResidentialPrimaryLimit(AperV) : PrimerEnergyLimit;
}

bool TETZone::MeetsSummerProtection() const
{
    return SummerGlazingRatio <= 0.08f || SummerGlazingShare <= 0.3f;
}

// Compares primary energy and, where the envelope test applies, the specific loss; CO2 plays no
// part at this level. A value equal to its limit passes.
bool TETZone::MeetsRequirementLevel2() const
{
    if (Variants[0].Consumption.GetTotal(UnitResultsPrimary) > GetPrimaryLimit())
        return false;
    if (UnitResultsEnvelopeApplies(*this))
        return SpecificLoss <= SpecificLossLimitFor(AperV, 2);
    return true;
}

// Both primary energy and CO2 must stay within their scaled limits. Summer protection is asked for
// only together with the envelope test, so a unit outside that test passes on the two totals
// alone.
bool TETZone::MeetsRequirementLevel1() const
{
    const TEnergyConsumption &c = Variants[0].Consumption;
    if (c.GetTotal(UnitResultsPrimary) > RequirementLevelFactor * PrimerEnergyLimit ||
        c.GetTotal(UnitResultsCO2) > RequirementLevelFactor * CO2EmissionLimit)
        return false;
    if (UnitResultsEnvelopeApplies(*this))
        return SpecificLoss <= SpecificLossLimitFor(AperV, 1) && MeetsSummerProtection();
    return true;
}

// Rows 0 to 2 are the variants, row 3 the scaled requirement and row 4 the limit shown for the
// chosen level. A false return means that the column or row is not handled here and text was left
// as it was.
bool TETZone::GetIndicatorText(const TListHeaderFormatCol &column, QString &text, int row) const
{
    if (row < 0)
        return false;
    const bool variantRow = row <= 2;
    const TEnergyConsumption *c = variantRow ? &Variants[size_t(row)].Consumption : nullptr;
    // A variant with a system that lacks a choice has no figures: its sums
    // would lack that system.
    if (variantRow && !HasFigures(row) && column.ID >= 10 && column.ID <= 13) {
        // Covers the number columns only; the class columns 1 and 2 stay empty for such a variant,
        // because classCell asks HasClass.
        text = QStringLiteral("-");
        return true;
    }
    const auto classCell = [&](float value, float limit) {
        if (!(limit > 0) || !HasClass(row))
            return QString();
        // A ratio of 0.75 is written as the class text followed by 75 in brackets with a percent
        // sign, the number in the column's own format.
        const float ratio = UnitResultsRatio(value, limit);
        return GetEnergyClassText(ratio) + QStringLiteral(" (") + FormatValue(column, ratio * 100) +
               QStringLiteral("%)");
    };
    switch (column.ID) {
    case 0:
        text = Tr(ListEntryKey(QStringLiteral("IDS_ETZONAVARITITLE+"), row));
        return true;
    case 1:
        text = c ? classCell(c->GetTotal(UnitResultsPrimary), PrimerEnergyLimit) : QString();
        return true;
    case 2:
        text = c ? classCell(c->GetTotal(UnitResultsCO2), CO2EmissionLimit) : QString();
        return true;
    case 10:
        if (c)
            text = FormatValue(column, c->GetTotal(UnitResultsPrimary));
        else if ((row == 3 || row == 4) && !HasRequirement())
            text = QStringLiteral("-");
        else if (row == 3)
            text = FormatValue(column, RequirementLevelFactor * PrimerEnergyLimit);
        else if (row == 4)
            text = FormatValue(column, GetShownLimit(true));
        else
            return false;
        return true;
    case 11:
        text = c ? FormatValue(column, c->GetTotal(UnitResultsRenewable)) : QString();
        return true;
    case 12:
        text = c ? FormatValue(column, c->GetTotal(UnitResultsPrimary) + c->GetTotal(UnitResultsRenewable))
                 : QString();
        return true;
    case 13:
        if (c) {
            text = FormatValue(column, c->GetTotal(UnitResultsCO2));
        } else if ((row == 3 || row == 4) && !HasRequirement()) {
            text = QStringLiteral("-");
        } else if (row == 3) {
            text = FormatValue(column, RequirementLevelFactor * CO2EmissionLimit);
        } else if (row == 4) {
            const float shown = GetShownLimit(false);
            // GetShownLimit returns 0 for CO2 without LimitLevel1, and a dash keeps that from
            // reading as a limit of zero.
            text = shown > 0 ? FormatValue(column, shown) : QStringLiteral("-");
        } else {
            return false;
        }
        return true;
    default:
        return false;
    }
}

void TETZone::FillIndicatorRow(TListItem &item, const TListHeaderFormat &format, int row) const
{
    QString text;
    bool first = true;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        GetIndicatorText(*column, text, row);
        if (first)
            item.Caption = text;
        else
            item.SubItems.append(text);
        // Cleared only after a visible column, so a hidden leading column does not use up the
        // caption.
        first = false;
    }
}

// Slots of actual and base are numbered Kind - 5, but the returned bits are numbered by Kind
// itself: a system of kind 7 adds to slot 2 and sets bit 7, value 128. The mask holds the kinds
// that occur in the variant and have no gap. The variant must be a valid index, as it is not
// checked.
qint32 TETZone::SystemsQualification(const Building &building, int variant, std::array<float, 6> &actual,
                                     std::array<float, 6> &base) const
{
    actual.fill(0);
    base.fill(0);
    qint32 mask = 0;
    const bool residential = (Flags & ResidentialFlag) != 0;
    const auto systems = [&](const std::function<void(const TEnergyItem &)> &body) {
        for (qint32 index : Variants[size_t(variant)].SystemIndices)
            if (const TEnergyItem *system = UnitSystemAt(building, index, variant))
                body(*system);
    };
    systems([&](const TEnergyItem &system) {
        const int k = system.Kind - 5;
        // Kinds outside 5 to 10 have no slot and set no bit.
        if (k < 0 || k >= int(actual.size()))
            return;
        const float area = system.Area;
        WriteDebugLog(QStringLiteral("SystemsQualification ") + system.Name + QStringLiteral(" VariantIndex: ") +
                          QString::number(variant) + QStringLiteral(" FConsumptions: ") +
                          UnitResultsNumber(system.EnergyConsumptions.GetTotal(UnitResultsPrimary) * area) +
                          QStringLiteral(" FBaseConsumptions: ") +
                          UnitResultsNumber(system.BaseEnergyConsumptions.GetTotal(UnitResultsPrimary) * area) +
                          QStringLiteral(" FRefConsumptions: ") +
                          UnitResultsNumber(system.RefEnergyConsumptions.GetTotal(UnitResultsPrimary) * area),
                      QStringLiteral("SystemsQualification"));
        mask |= 1 << system.Kind;
        // The totals are per area, so each is multiplied by its system's own area before adding;
        // systems of one kind may serve different areas.
        actual[size_t(k)] += system.EnergyConsumptions.GetTotal(UnitResultsPrimary) * area;
        // In a dwelling both bases are held back here. The second pass adds the heating base,
        // which would otherwise count twice, and the ventilation slot of base stays 0.
        if (!(residential && (system.Kind == EnergyKind::Heating || system.Kind == EnergyKind::Airing)))
            base[size_t(k)] += system.BaseEnergyConsumptions.GetTotal(UnitResultsPrimary) * area;
    });
    // A dwelling's ventilation is graded together with its heating against
    // the heating systems' base alone.
    if (residential)
        systems([&](const TEnergyItem &system) {
            // Slot 0 is heating's slot under the Kind - 5 numbering, so this index must follow if
            // that numbering changes.
            if (system.Kind == EnergyKind::Heating)
                base[0] += system.BaseEnergyConsumptions.GetTotal(UnitResultsPrimary) * system.Area;
        });
    // A kind with a system that lacks a choice is not graded: its sum would
    // lack that system. Heating and ventilation are graded together, so
    // either leaves out both.
    qint32 incomplete = 0;
    for (const TETZoneVariant::SystemGap &gap : Variants[size_t(variant)].IncompleteSystems)
        incomplete |= 1 << gap.Kind;
    // A gap in ventilation alone sets the heating bit as well, and the other way round; the loop
    // below then clears both slots.
    if (incomplete & ((1 << EnergyKind::Heating) | (1 << EnergyKind::Airing)))
        incomplete |= (1 << EnergyKind::Heating) | (1 << EnergyKind::Airing);
    for (size_t k = 0; k < actual.size(); ++k)
        if (incomplete & (1 << (k + 5))) {
            actual[k] = 0;
            base[k] = 0;
        }
    // A cleared kind also loses its bit, so a caller can tell an ungraded kind from one whose sum
    // is really 0.
    return mask & ~incomplete;
}
