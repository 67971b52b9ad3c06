// A boundary's rows in the three boundary tables of the room report.
// Numbers in the general form with four significant digits, heat powers
// rounded; a cell whose condition fails stays empty.

#include "Boundary.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"

#include <algorithm>

#include <cmath>

namespace {

QString BoundaryRowNumber(float value)
{
    return UserFloatToStrF(value, ffGeneral, 4, 0);
}

QString BoundaryRowPower(float value)
{
    // Rounds halves upwards, for negative values too: 2.5 becomes 3 and -2.5 becomes -2.
    return UserFloatToStrF(std::floor(double(value) + 0.5), ffGeneral, 5, 0);
}

// A row of the table: its definition with the cells' right edges (twips,
// the same as the template's head), then the paragraph of its cells.
void BoundaryRowOpen(TClipboardStream &target, bool first, const char *table, std::initializer_list<int> edges)
{
    // The template brings the table's head, so it is written only ahead of the first row.
    if (first)
        target.WriteRtfTemplate(QString::fromLatin1(table), QString());
    // The row definition must come before its cells. Each \cellx is a right edge measured from the
    // left margin and not a width, so 2338 followed by 2938 makes the second cell 600 twips wide.
    // A row needs as many edges as cells.
    QString row = QStringLiteral("\\trowd\\trgaph71\\trleft-71\\trkeep ");
    for (int edge : edges)
        row += QStringLiteral("\\cellx%1").arg(edge);
    target.RtfPart.WriteText(row + QStringLiteral("\r\n\\pard\\plain \\intbl\\f4\\fs20\\lang1038 "));
}

} // namespace

// The caller passes continued as false for the table's first row, which then gets the head. The
// eleven edges match the eleven cells below, so a new cell needs a new edge and a matching change
// in the template.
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
    // The value is computed before the call even when the condition is false, so the methods used
    // as arguments in these rows must cope with any kind of boundary.
    target.WriteOptionalCell(!lengthBased, BoundaryRowNumber(y));
    target.WriteCell(BoundaryRowNumber(A));
    target.WriteOptionalCell(!lengthBased && MinA != 0, BoundaryRowNumber(MinA));
    // U has two neighbouring cells, one for area-based kinds and one for length-based ones, and
    // just one of them is filled.
    target.WriteOptionalCell(!lengthBased, UValueText(U));
    target.WriteOptionalCell(lengthBased, UValueText(U));
    target.WriteOptionalCell(Type.IsOriented() && Gradient != 0, GetCompassColumnText());
    target.WriteCell(BoundaryRowNumber(OverSideTemp.OverTempWinter));
    target.WriteCell(BoundaryRowPower(HeatingPower));
    target.EndRow();
}

// Here the index decides about the head: 0 opens the table. The first cell shows it counted from
// 1.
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
    target.WriteOptionalCell(!lengthBased, UValueText(U));
    target.WriteOptionalCell(lengthBased, UValueText(U));
    target.WriteOptionalCell(Type.IsOriented() && Gradient != 0, GetCompassColumnText());
    target.WriteOptionalCell(Type.IsOriented(), GetGradientText());
    target.EndRow();
}

// Bit 1 of flags turns on the winter cells and bit 2 the summer cells, so 3 fills both and 0
// leaves both groups empty. The row carries no name; its number in the first cell ties it to the
// row with the same index in the second table.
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
    // Type 33 gets no damping value even when it is massive; the list column and the sheet row
    // make the same exception.
    target.WriteOptionalCell(massive && Type.GetType() != 33, BoundaryRowNumber(DampFactor));
    target.WriteOptionalCell(massive && oriented, BoundaryRowNumber(Absorption));
    target.WriteOptionalCell(massive && oriented, BoundaryRowNumber(Emission));
    target.WriteOptionalCell(glazed, BoundaryRowNumber(GetGlassFactor()));
    target.WriteOptionalCell(glazed, BoundaryRowNumber(ShadowFactor));
    target.WriteOptionalCell(winter, BoundaryRowNumber(OverSideTemp.OverTempWinter));
    target.WriteOptionalCell(winter, BoundaryRowPower(HeatingPower));
    target.WriteOptionalCell(summer && Type.IsInternal(), BoundaryRowNumber(OverSideTemp.OverTempSummer));
    // An hour outside the day prints 0 in a summer row and keeps the index within CoolingPower.
    const bool hourOk = hour >= 0 && hour < Hours;
    target.WriteOptionalCell(summer, BoundaryRowPower(hourOk ? CoolingPower[size_t(hour)] : 0));
    target.EndRow();
}

// Writes the boundary as one row of a sheet, with numbers as numbers instead of formatted text.
// The order of the calls is the order of the columns, so a value added in the middle shifts the
// ones after it and the headings must follow. The bits of roomFlags mean the same as flags in
// WriteReportRow3.
void Boundary::WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly, int roomFlags,
                             const QString &roomName) const
{
    const TProgramOptions *options = Program().ProgramOptions;
    // With this option the room name also goes into column 0, in addition to its place at the
    // start of the block. Without program options the extra column is left out.
    if (options && options->RoomExcelFirstCol) {
        target.SetExcelColumn(0);
        target.AddExcelText(TranslateFreeText(roomName));
    }
    const bool lengthBased = Type.IsLengthBased();
    const bool massive = Type.IsMassive();
    const bool oriented = Type.IsOriented();
    const bool glazed = oriented && Type.IsGlazed();
    const bool winter = (roomFlags & 1) != 0;
    const bool summer = (roomFlags & 2) != 0;
    target.SetExcelColumn(first);
    target.AddExcelText(TranslateFreeText(roomName));
    target.AddExcelText(TranslateFreeText(Name));
    target.AddExcelText(Languages().TextOrKey(QStringLiteral("IDS_PANELTYPES+") + QString::number(Type.GetType())));
    target.AddExcelNumber(NumOf);
    target.AddExcelNumber(x);
    target.AddExcelNumberOrSkip(!lengthBased, y);
    target.AddExcelNumber(A);
    target.AddExcelNumberOrSkip(!lengthBased && MinA != 0, MinA);
    target.AddExcelNumber(U);
    // Unlike the report rows, the sheet keeps the compass value of a horizontal surface, since
    // only the orientation test applies here.
    target.AddExcelNumberOrSkip(oriented, Compass);
    target.AddExcelNumberOrSkip(oriented, Gradient);
    target.AddExcelNumberOrSkip(winter, OverSideTemp.OverTempWinter);
    // The same rounding as BoundaryRowPower, but the result stays a number.
    target.AddExcelNumberOrSkip(winter, float(std::floor(double(HeatingPower) + 0.5)));
    target.AddExcelNumberOrSkip(massive && Type.GetType() != 33, DampFactor);
    target.AddExcelNumberOrSkip(massive && oriented, Absorption);
    target.AddExcelNumberOrSkip(massive && oriented, Emission);
    target.AddExcelNumberOrSkip(glazed, GetGlassFactor());
    target.AddExcelNumberOrSkip(glazed, ShadowFactor);
    target.AddExcelNumberOrSkip(massive, Delay);
    target.AddExcelNumberOrSkip(massive, Mass);
    target.AddExcelNumberOrSkip(massive, HeatMass);
    target.AddExcelNumberOrSkip(massive, HeatCapacity);
    target.AddExcelNumber(Rsi);
    target.AddExcelNumberOrSkip(glazed, GlassRatio);
    target.AddExcelNumberOrSkip(glazed, GetGlassgValue());
    target.AddExcelNumberOrSkip(summer && Type.IsInternal(), OverSideTemp.OverTempSummer);
    // The boundary's own peak over the day, and its hour (the first of equal
    // ones).
    const auto peak = std::max_element(CoolingPower.begin(), CoolingPower.end());
    // The peak is read even when summer is off, because arguments are evaluated first, so
    // CoolingPower must not be empty.
    target.AddExcelNumberOrSkip(summer, *peak);
    // The distance from the start is the hour counted from 0: a peak in the fifteenth value gives
    // 14, and a day of equal loads gives 0.
    target.AddExcelNumberOrSkip(summer, float(peak - CoolingPower.begin()));
    if (summer) {
        // The hourly loads start at a column set by the caller, whatever the number of cells
        // before them. It must lie beyond the summary block, or the loads would land on its cells.
        target.SetExcelColumn(hourly);
        for (float load : CoolingPower)
            target.AddExcelNumber(load);
    }
    // Moves on only after the hourly block, so the summary and the loads of a boundary share one
    // row.
    target.NextExcelRow();
}
