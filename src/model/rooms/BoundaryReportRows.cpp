// A boundary's rows in the three boundary tables of the room report.
// Numbers in the general form with four significant digits, heat powers
// rounded; a cell whose condition fails stays empty.

#include "Boundary.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"

#include <cmath>

namespace {

QString BoundaryRowNumber(float value)
{
    return FloatToStrF(value, ffGeneral, 4, 0);
}

QString BoundaryRowPower(float value)
{
    return FloatToStrF(std::floor(double(value) + 0.5), ffGeneral, 5, 0);
}

// A row of the table: its definition with the cells' right edges (twips,
// the same as the template's head), then the paragraph of its cells.
void BoundaryRowOpen(TClipboardStream &target, bool first, const char *table, std::initializer_list<int> edges)
{
    if (first)
        target.WriteRtfTemplate(QString::fromLatin1(table), QString());
    QString row = QStringLiteral("\\trowd\\trgaph71\\trleft-71\\trkeep ");
    for (int edge : edges)
        row += QStringLiteral("\\cellx%1").arg(edge);
    target.RtfPart.WriteText(row + QStringLiteral("\r\n\\pard\\plain \\intbl\\f4\\fs20\\lang1038 "));
}

} // namespace

void Boundary::WriteReportRow1(TClipboardStream &target, bool continued) const
{
    BoundaryRowOpen(target, !continued, "BoundaryTable1",
                    {2338, 2938, 3638, 4338, 5038, 5738, 6438, 7138, 8038, 8838, 9638});
    const bool lengthBased = Type.IsLengthBased();
    target.RtfPart.WriteText(QStringLiteral("\\ql "));
    target.WriteCell(TranslateFreeText(Name));
    target.RtfPart.WriteText(QStringLiteral("\\qr "));
    target.WriteCell(QString::number(NumOf));
    target.WriteCell(BoundaryRowNumber(x));
    target.WriteOptionalCell(!lengthBased, BoundaryRowNumber(y));
    target.WriteCell(BoundaryRowNumber(A));
    target.WriteOptionalCell(!lengthBased && MinA != 0, BoundaryRowNumber(MinA));
    target.WriteOptionalCell(!lengthBased, BoundaryRowNumber(U));
    target.WriteOptionalCell(lengthBased, BoundaryRowNumber(U));
    target.WriteOptionalCell(Type.IsOriented() && Gradient != 0, GetCompassColumnText());
    target.WriteCell(BoundaryRowNumber(OverSideTemp.OverTempWinter));
    target.WriteCell(BoundaryRowPower(HeatingPower));
    target.EndRow();
}

void Boundary::WriteReportRow2(TClipboardStream &target, int index) const
{
    BoundaryRowOpen(target, index == 0, "BoundaryTable2",
                    {538, 2538, 3138, 3838, 4538, 5238, 5938, 6638, 7338, 8538, 9638});
    const bool lengthBased = Type.IsLengthBased();
    target.RtfPart.WriteText(QStringLiteral("\\ql "));
    target.WriteCell(QString::number(index + 1));
    target.WriteCell(TranslateFreeText(Name));
    target.RtfPart.WriteText(QStringLiteral("\\qr "));
    target.WriteCell(QString::number(NumOf));
    target.WriteCell(BoundaryRowNumber(x));
    target.WriteOptionalCell(!lengthBased, BoundaryRowNumber(y));
    target.WriteCell(BoundaryRowNumber(A));
    target.WriteOptionalCell(!lengthBased && MinA != 0, BoundaryRowNumber(MinA));
    target.WriteOptionalCell(!lengthBased, BoundaryRowNumber(U));
    target.WriteOptionalCell(lengthBased, BoundaryRowNumber(U));
    target.WriteOptionalCell(Type.IsOriented() && Gradient != 0, GetCompassColumnText());
    target.WriteOptionalCell(Type.IsOriented(), GetGradientText());
    target.EndRow();
}

void Boundary::WriteReportRow3(TClipboardStream &target, int index, int flags, int hour) const
{
    BoundaryRowOpen(target, index == 0, "BoundaryTable3",
                    {538, 1438, 2338, 3238, 4138, 5038, 6038, 7238, 8338, 9638});
    const bool massive = Type.IsMassive();
    const bool oriented = Type.IsOriented();
    const bool glazed = oriented && Type.IsGlazed();
    const bool winter = (flags & 1) != 0;
    const bool summer = (flags & 2) != 0;
    target.RtfPart.WriteText(QStringLiteral("\\ql "));
    target.WriteCell(QString::number(index + 1));
    target.RtfPart.WriteText(QStringLiteral("\\qr "));
    target.WriteOptionalCell(massive && Type.GetType() != 33, BoundaryRowNumber(DampFactor));
    target.WriteOptionalCell(massive && oriented, BoundaryRowNumber(Absorption));
    target.WriteOptionalCell(massive && oriented, BoundaryRowNumber(Emission));
    target.WriteOptionalCell(glazed, BoundaryRowNumber(GetGlassFactor()));
    target.WriteOptionalCell(glazed, BoundaryRowNumber(ShadowFactor));
    target.WriteOptionalCell(winter, BoundaryRowNumber(OverSideTemp.OverTempWinter));
    target.WriteOptionalCell(winter, BoundaryRowPower(HeatingPower));
    target.WriteOptionalCell(summer && Type.IsInternal(), BoundaryRowNumber(OverSideTemp.OverTempSummer));
    const bool hourOk = hour >= 0 && hour < Hours;
    target.WriteOptionalCell(summer, BoundaryRowPower(hourOk ? CoolingPower[size_t(hour)] : 0));
    target.EndRow();
}
