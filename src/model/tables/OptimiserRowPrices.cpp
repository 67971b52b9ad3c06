// The prices of the cost-optimal search's structure variants and the cells
// of its structure and variant lists.

#include "EnvelopeRows.h"

#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnRows.h"

namespace {

// A floor on the ground is measured by its length yet has a U of its own.
constexpr qint16 OptimiserFloorOnGround = 26;

// Stands in cells whose value has no meaning for the row, so that they differ from a value of 0.
QString OptimiserDash()
{
    return QStringLiteral("-");
}

} // namespace

// Htr must already hold the variant's loss, because the efficiency is worked out here once and
// does not follow a later change of Htr.
void PanelVariation::SetPrice(float rowH, float totalH, float price, qint16 priceType, bool changesAirChange,
                              const std::array<float, 3> &factors, float area, float length,
                              const QString &groupMark)
{
    UnitPrice = price;
    PriceType = priceType;
    GroupMark = groupMark;
    ChangesAirChange = changesAirChange;
    AirChangeFactors = factors;
    switch (priceType) {
    case PricePerArea: Investment = price * area; break;
    case PricePerLength: Investment = price * length; break;
    default:
        // The dialog offers only the three types; anything else is taken as
        // the sum itself rather than keeping a cost of another price.
        Investment = price;
        break;
    }
    // The factor joins 100 for percent and 1000000 for a million Ft. With rowH 50, Htr 20, totalH
    // 300 and an investment of 2000000, 30 / 300 is 10 percent saved, which gives 5. A variant
    // that loses more than the row comes out negative; a zero investment or total loss gives 0
    // instead of a division by zero.
    Efficiency = Investment > 0 && totalH > 0 ? (rowH - Htr) / totalH / Investment * 100000000.0f : 0.0f;
}

QString PanelVariation::GetColumnText(const TListHeaderFormatCol &column) const
{
    switch (column.ID) {
    case 0: return TranslateFreeText(Structure.GetName());
    case 1: return PriceType == LumpSum ? OptimiserDash() : FormatValue(column, UnitPrice);
    // Investment is held in Ft and shown in thousands.
    case 2: return FormatValue(column, Investment * 0.001f);
    case 6: return FormatValue(column, Htr);
    case 7: return FormatValue(column, Efficiency);
    case 8: return GroupMark;
    default: return {};
    }
}

PanelVariation *OptimiserPanelItem::GetVariation(int n)
{
    // The sign is tested before the cast, since a negative n would become a huge size_t. The
    // pointer goes into Variations, so a later AddVariation or AppendVariationCopy can leave it
    // dangling.
    return n >= 0 && size_t(n) < Variations.size() ? &Variations[size_t(n)] : nullptr;
}

const PanelVariation *OptimiserPanelItem::GetVariation(int n) const
{
    return n >= 0 && size_t(n) < Variations.size() ? &Variations[size_t(n)] : nullptr;
}

PanelVariation &OptimiserPanelItem::AddVariation(const Panel &panel)
{
    PanelVariation v;
    v.Structure = panel;
    Variations.push_back(std::move(v));
    return Variations.back();
}

PanelVariation &OptimiserPanelItem::AppendVariationCopy(const PanelVariation &variation)
{
    // The copy keeps the structure, the group mark and the air change settings, while the price
    // and the collected sums start again from zero.
    PanelVariation v = variation;
    v.UnitPrice = 0;
    v.PriceType = PanelVariation::PricePerArea;
    v.Investment = 0;
    v.Htr = 0;
    v.FISRG = 0;
    v.FISRGSum = 0;
    v.FISRGSummer = 0;
    Variations.push_back(std::move(v));
    return Variations.back();
}

QString OptimiserPanelItem::GetColumnText(const TListHeaderFormatCol &column) const
{
    const bool byLength = Type.IsLengthBased();
    // A kind measured by area shows U with dashes for psi and length, one measured by length shows
    // psi and length, and kind 26 shows U and length.
    const bool psi = byLength && Type.GetType() != OptimiserFloorOnGround;
    switch (column.ID) {
    case 0: return TranslateFreeText(Name);
    case 1: return Languages().GetLanguageText(QStringLiteral("IDS_PANELTYPES+%1").arg(Type.GetType()));
    case 2: return psi ? OptimiserDash() : FormatValue(column, UArea);
    case 3: return FormatValue(column, Area);
    case 4: return psi ? FormatValue(column, Psi) : OptimiserDash();
    case 5: return byLength ? FormatValue(column, Length) : OptimiserDash();
    case 6: return FormatValue(column, Htr);
    case 7: return FormatValue(column, Share);
    case 8: return FormatInteger(column, qint16(Variations.size()));
    default: return {};
    }
}
