/*
 * Turns one boundary's data into the text of a list row. FillListItem passes FillColumnRow a
 * callback to GetColumnText, which switches on the column's ID and returns a field, a derived
 * number or a looked-up text. Where a quantity doesn't apply to the boundary's kind, it returns a
 * dash or a formatted zero. The compass and gradient texts come from their own methods, which the
 * report rows call too, so a change to them shows in both places. SnapGradient stands apart from
 * this path.
 */
#include "Boundary.h"

#include "core/FloatFormat.h"
#include "core/ListHeaderFormat.h"
#include "core/Languages.h"
#include "climate/Covering.h"
#include "reports/columns/ColumnRows.h"

#include <cmath>
#include <cstdlib>

namespace {

// The steps lie 15 apart, so a whole-number tilt is never equally far from two of them and their
// order doesn't affect SnapGradient.
constexpr int GradientSteps[7] = {90, 75, 60, 45, 30, 15, 0};

QString BoundaryText(const QString &key)
{
    return Languages().TextOrKey(key);
}

} // namespace

QString GetCompassText(int index)
{
    // One translated text holds the names, separated by semicolons. A list with too few entries
    // gives an empty name instead of an index out of range.
    const QStringList names = BoundaryText(QStringLiteral("IDS_COMPASSLIST")).split(QLatin1Char(';'));
    return index >= 0 && index < names.size() ? names[index] : QString();
}

QString Boundary::GetCompassColumnText() const
{
    // Adding 22 centres each 45-degree sector on its direction, and the second modulo brings
    // negative angles into 0 to 359. So 350 becomes 12 and sector 0, 23 becomes 45 and sector 1,
    // and -30 becomes 352 and sector 7.
    const int sector = (((Compass + 22) % 360 + 360) % 360) / 45;
    return FloatToStrF(Compass, ffGeneral, 3, 0) + QStringLiteral("° (") + GetCompassText(sector) + QLatin1Char(')');
}

QString Boundary::GetGradientText() const
{
    if (Gradient == 90)
        return BoundaryText(QStringLiteral("IDS_GRADIENT+0"));
    if (Gradient == 0)
        return BoundaryText(QStringLiteral("IDS_GRADIENT+6"));
    return QString::number(Gradient) + QStringLiteral("°");
}

// Picks the nearest step: 52 is 7 from 45 and 8 from 60, so it gives 45, while 53 gives 60. A tilt
// just outside the range lands on the end step, 100 on 90 and -10 on 0.
int Boundary::SnapGradient(int tilt)
{
    if (tilt == 0 || tilt == 90)
        return tilt;
    int best = 90;
    int bestDistance = 360;
    for (int step : GradientSteps) {
        const int distance = std::abs(tilt - step);
        if (distance < bestDistance) {
            best = step;
            bestDistance = distance;
        }
    }
    return best;
}

QString Boundary::GetColumnText(const TListHeaderFormatCol &column) const
{
    const auto number = [&](float v) { return FormatColumnValue(column, double(v)); };
    const QString dash = QStringLiteral("-");
    const bool lengthBased = Type.IsLengthBased();
    const bool floorOnGround = Type.GetType() == 26;
    const bool oriented = Type.IsOriented();
    const bool orientedGlazed = oriented && Type.IsGlazed();
    const bool massive = Type.IsMassive();
    const bool opaqueOutside = oriented && !Type.IsGlazed() && !Type.IsLinearBridge();
    switch (column.ID) {
    case 0:
        return Name;
    case 1:
        return BoundaryText(QStringLiteral("IDS_PANELTYPES+") + QString::number(Type.GetType()));
    case 2:
        return number(x);
    case 3:
        return lengthBased ? dash : number(y);
    case 4:
        return number(A);
    case 5:
        return number(MinA);
    case 6:
        // U appears in just one of columns 6 and 39. Length-based kinds go to 39, the others to 6,
        // and type 26 stays in 6 even if it is length-based.
        return lengthBased && !floorOnGround ? dash : number(U);
    case 7:
        return number(massive ? Mass : 0);
    case 8:
        return number(massive && Type.GetType() != 33 ? DampFactor : 0);
    case 9:
        // A horizontal surface faces no direction, so a gradient of 0 gets a dash here whatever
        // Compass holds.
        return oriented && Gradient != 0 ? GetCompassColumnText() : dash;
    case 10:
        return orientedGlazed ? BoundaryText(QStringLiteral("IDS_SUNFACTOR+") + QString::number(SunFactor)) : dash;
    case 11:
        return oriented ? GetGradientText() : dash;
    case 12:
        return number(opaqueOutside ? Absorption : 0);
    case 13:
        return number(opaqueOutside ? Emission : 0);
    case 14:
        return number(orientedGlazed ? GetGlassFactor() : 0);
    case 15:
        return number(orientedGlazed ? ShadowFactor : 0);
    case 16:
        return OverSideTemp.GetDescription(column);
    case 17:
    case 40:
    case 41:
        return Type.IsInternal() ? OverSideTemp.GetDescription(column) : dash;
    case 18:
        return number(HeatingPower);
    case 19:
        return number(NumOf);
    case 20:
        // The range test comes before the index, so an hour outside the day shows 0 instead of
        // reading past CoolingPower.
        return number(ShownHour >= 0 && ShownHour < Hours ? CoolingPower[size_t(ShownHour)] : 0);
    case 21:
        return number(massive ? HeatMass : 0);
    case 22:
        return number(Type.IsGlazed() || Type.IsLinearBridge() ? 0 : Delay);
    case 24: {
        if (!orientedGlazed)
            return dash;
        const ENISO52010Covering covering(GetCoveringSource());
        return covering.Flags != 0 ? BoundaryText(QStringLiteral("IDS_COVERINGYES")) : dash;
    }
    case 25:
        return number(InfiltrationFactor);
    case 26:
        return number(NumOf * InfiltrationLength);
    case 33:
        return number(FISRG / 24);
    case 34:
        return number(FISRGSum / 1000);
    case 35:
        return number(FISRGSummer / 24);
    case 36:
        return number(floorOnGround ? FPszi : 0);
    case 37:
        return number(FISRGMin / 24);
    case 38:
        return number(FISRGSumMin / 1000);
    case 39:
        return lengthBased && !floorOnGround ? number(U) : dash;
    case 42:
        return lengthBased && !floorOnGround ? dash : number(dUtb);
    case 43:
        // The dash condition matches columns 6 and 42, so U, its supplement and their sum appear
        // or vanish together.
        return lengthBased && !floorOnGround ? dash : number(U + dUtb);
    case 45:
        return number(orientedGlazed && Gradient == 90 ? IDiffFactor : 0);
    case 46:
        return number(orientedGlazed ? GlassRatio : 0);
    default:
        return {};
    }
}

void Boundary::FillListItem(TListItem &row, const TListHeaderFormat *format) const
{
    FillColumnRow(row, format, [this](const TListHeaderFormatCol &column) { return GetColumnText(column); });
}
