// A radiator's list row, its rows in the room report's radiator tables and
// its spreadsheet row.

#include "Radiator.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/ItemDictionary.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "reports/columns/ColumnRows.h"
#include "storage/ProgramOptions.h"

namespace {

// digits counts significant digits, not decimals, because the format is the general one.
QString RadiatorRowNumber(float value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// The row's definition with the cells' right edges (twips, those of the
// table's head), then its cells: mark and type left, the numbers right.
void WriteRadiatorRow(TClipboardStream &target, const Radiator &radiator, const QString &first, int firstEdge)
{
    // The row definition has to precede the cells. It names nine right edges for the nine cells
    // written below; a cell added or removed needs its edge changed too, and the edges must keep
    // rising from firstEdge on.
    QString row = QStringLiteral("\\trowd\\trgaph71\\trleft-71\\trkeep ");
    for (int edge : {firstEdge, 4321, 5001, 5827, 6352, 6877, 7659, 8414, 9142})
        row += QStringLiteral("\\cellx%1").arg(edge);
    target.RtfPart.WriteText(row + QStringLiteral("\r\n\\pard\\plain \\intbl\\f4\\lang1038 "));
    const ModeData &d = radiator.GetHydraulic().Modes[0];
    target.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    target.WriteCell(first);
    target.WriteCell(TranslateText(radiator.Type));
    // The alignment holds until it is changed, so this one switch serves all seven numbers.
    target.RtfPart.WriteText(QStringLiteral("\\qr\\fs20 "));
    target.WriteCell(RadiatorRowNumber(radiator.CorrectionFactor, 3));
    target.WriteCell(RadiatorRowNumber(d.Power, 5));
    target.WriteCell(RadiatorRowNumber(d.Medium.ForwardTemperature, 3));
    target.WriteCell(RadiatorRowNumber(d.Medium.BackwardTemperature, 3));
    target.WriteCell(RadiatorRowNumber(radiator.Length, 5));
    target.WriteCell(RadiatorRowNumber(radiator.Height, 4));
    target.WriteCell(RadiatorRowNumber(radiator.Width, 4));
    target.EndRow();
}

} // namespace

void Radiator::FillListItem(TListItem &row, const TListHeaderFormat *format,
                            const HydraulicCalcContext &context) const
{
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) { return GetColumnText(column, context); });
}

void Radiator::WriteRTFRow(TClipboardStream &target, int index) const
{
    // The table head comes with the first row only, so the caller must number the rows from 0 and
    // write them in order.
    if (index == 0)
        target.WriteRtfTemplate(QStringLiteral("RadiatorTable"), QString());
    // The first edge is the only difference between the two tables: 491 leaves room for a short
    // mark, 1891 for the mark with its prefix.
    WriteRadiatorRow(target, *this, Name, 491);
}

void Radiator::WriteRTFRow2(TClipboardStream &target, const QString &prefix) const
{
    // Here the target remembers whether the head is still due, as there is no row index to tell
    // the first row.
    if (target.RtfHeaderPending)
        target.WriteRtfTemplate(QStringLiteral("Radiator2Table"), QString());
    WriteRadiatorRow(target, *this, prefix + QLatin1Char('/') + Name, 1891);
}

void Radiator::WriteBiffRow(TClipboardStream &target, qint16 column, const QString &roomText) const
{
    const TProgramOptions *options = Program().ProgramOptions;
    // The room text goes to column 0 only when the program option asks for it; without program
    // options it is left out.
    if (options && options->RoomExcelFirstCol) {
        target.SetExcelColumn(0);
        target.AddExcelText(roomText);
    }
    // Set explicitly, so the radiator's cells start in the same column with or without the room
    // text. The order of the calls below is the order of the columns.
    target.SetExcelColumn(column);
    const ModeData &d = GetHydraulic().Modes[0];
    target.AddExcelText(Name);
    target.AddExcelText(TranslateText(Type));
    target.AddExcelNumber(CorrectionFactor);
    target.AddExcelNumber(d.Power);
    target.AddExcelNumber(d.Medium.ForwardTemperature);
    target.AddExcelNumber(d.Medium.BackwardTemperature);
    target.AddExcelNumber(Length);
    target.AddExcelNumber(Height);
    target.AddExcelNumber(Width);
    target.NextExcelRow();
}
