// The cells of the envelope and heat-mass tables, as the building dialog,
// the building report and the certificates show them.

#include "EnvelopeRows.h"

#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "reports/columns/ColumnRows.h"

#include <QStringList>

namespace {

// The names come as one semicolon-separated text, indexed by sector. A sector beyond the list
// gives an empty cell, so a direction without a name shows nothing.
QString EnvelopeCompassText(int sector)
{
    const QStringList names = Languages().TextOrKey(QStringLiteral("IDS_COMPASSLIST")).split(QLatin1Char(';'));
    return sector >= 0 && sector < names.size() ? names[sector] : QString();
}

QString EnvelopeDash()
{
    return QStringLiteral("-");
}

} // namespace

// Picks the cell by column ID and formats numbers through the column. A dash marks a quantity that
// does not apply to a kind measured the other way; an empty text marks a missing orientation, a
// property of glazing or an unknown ID.
QString EnergeticTableItem::GetColumnText(const TListHeaderFormatCol &column) const
{
    // A floor on the ground is measured by length, yet shows its U and not
    // a psi value.
    const bool byLength = Type.IsLengthBased();
    // Kind 26 thus shows a U value in column 3 and a dash in column 9, yet still its length in
    // column 10.
    const bool psi = byLength && Type.GetType() != 26;
    const bool oriented = Type.IsOriented();
    const auto value = [&](double v) { return FormatColumnValue(column, v); };
    switch (column.ID) {
    case 0:
        return TranslateFreeText(Name);
    case 1:
        // A horizontal surface faces no compass direction, so its cell is empty even when
        // Direction holds a value.
        return oriented && Gradient != 0 ? EnvelopeCompassText(Direction) : QString();
    case 2:
        return oriented ? GradientText : QString();
    case 3:
        return psi ? EnvelopeDash() : value(UWithBridge);
    case 4:
        return value(Area);
    case 5:
        return value(GlassArea);
    case 6:
        return value(FISRG / 24);
    case 7:
        return value(FISRGSum / 1000);
    case 8:
        return value(FISRGSummer / 24);
    case 9:
        // For psi kinds UWithBridge holds the value per length, so columns 3 and 9 show the same
        // field and exactly one of them is a dash.
        return psi ? value(UWithBridge) : EnvelopeDash();
    case 10:
        return byLength ? value(Length) : EnvelopeDash();
    case 11:
        return byLength ? EnvelopeDash() : value(UEnergetic);
    case 12:
        // Loss per degree: 10 m at psi 0.2 gives 2, 50 m2 at U 0.3 gives 15. The floor on the
        // ground goes by area although it is length-based.
        return value(psi ? Length * UWithBridge : Area * UEnergetic);
    case 13:
        return value(Area * Mass * 0.001);
    case 14:
        return value(Area * HeatMass * 0.001);
    case 15:
        return Languages().GetLanguageText(QStringLiteral("IDS_PANELTYPES+%1").arg(Type.GetType()));
    case 16:
        return value(FISRGSumNoCover / 1000);
    case 17:
        return value(Area * HeatCapacity * 0.001);
    case 18:
        // gValue and ShadowFactor default to 1, so opaque kinds are left blank here to keep that
        // default from showing as a real value.
        return oriented && Type.IsGlazed() ? value(gValue) : QString();
    case 19:
        return oriented && Type.IsGlazed() ? value(ShadowFactor) : QString();
    default:
        return {};
    }
}

// The IDs are this table's own: 15 is the row's mass here but the kind's name in the envelope
// table.
QString HeatMassTableItem::GetColumnText(const TListHeaderFormatCol &column) const
{
    const bool totals = (Tag & TotalsFlag) != 0;
    const auto value = [&](double v) { return FormatColumnValue(column, v); };
    switch (column.ID) {
    case 0:
        // The name of a totals row is shown as stored, without the free-text translation.
        return totals ? Name : TranslateFreeText(Name);
    case 4:
        return totals ? EnvelopeDash() : value(Area);
    case 13:
        return totals ? EnvelopeDash() : value(Mass);
    case 14:
        return totals ? EnvelopeDash() : value(HeatMass);
    case 15:
        return totals ? EnvelopeDash() : value(Area * Mass * 0.001);
    case 16:
        // The getter lets both row kinds share this cell: it multiplies by the area for an
        // ordinary row and returns the stored total for a totals row. Column 18 works the same
        // way.
        return value(GetHeatMass() * 0.001);
    case 17:
        return totals ? EnvelopeDash() : value(HeatCapacity);
    case 18:
        return value(GetHeatCapacity() * 0.001);
    default:
        return {};
    }
}
