// A one-pipe radiator's row of its round's radiator table and its
// spreadsheet row.

#include "OneTubeRadiator.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/ItemDictionary.h"
#include "core/KeyedTexts.h"
#include "core/ProgramState.h"
#include "core/ListHeaderFormat.h"
#include "reports/columns/ColumnRows.h"

namespace {

QString OneTubeRowNumber(float value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 0);
}

// The right edges (twips) of the table's ten cells across the text width.
constexpr int OneTubeRowEdges[] = {1891, 2617, 4321, 5001, 5605, 6209, 6813, 7539, 8265, 9142};

// Holds the installed room name lookup as program state. The function stays empty until
// SetOneTubeRoomNames runs, so readers test it before calling it.
struct OneTubeRoomNameSlot {
    OneTubeRoomNames Lookup;
};

} // namespace

// Answers the columns special to a one-pipe radiator and leaves other IDs to
// Radiator::GetColumnText. The caller supplies the room text, so a list can show a name other than
// the stored RoomName.
QString OneTubeRadiator::GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context,
                                       const QString &roomText) const
{
    switch (column.ID) {
    case 0: return roomText;
    case 1: return TranslateText(Family);
    case 7: return TranslateText(RecommendedType);
    case 11: return Connection.GetValveText();
    // StreamFactor is a fraction of the loop's flow and is shown as a percentage: 0.35 gives 35.
    case 12: return FormatColumnValue(column, Connection.StreamFactor * 100);
    case 13: return FormatColumnValue(column, Connection.kv);
    // The pipe cooling's lengths, as the radiator's dialog shows them; the
    // round's built-in column layouts do not list this column.
    case 14: return TubeCooling.GetLengthText();
    case 15: return FormatColumnValue(column, UsefulPower);
    case 16: return FormatColumnValue(column, UnusefulPower);
    case 17: return FormatColumnValue(column, PowerRequest);
    // The part of the request still uncovered after the radiator's output and the useful pipe
    // heat: 1000 requested, 850 output and 100 useful leave 50. A surplus shows as a negative
    // number.
    case 18: return FormatColumnValue(column, PowerRequest - GetOutput() - UsefulPower);
    default: return Radiator::GetColumnText(column, context);
    }
}

void OneTubeRadiator::FillListItem(TListItem &row, const TListHeaderFormat *format,
                                   const HydraulicCalcContext &context, const QString &roomText) const
{
    FillColumnRow(row, format, [&](const TListHeaderFormatCol &column) {
        return GetColumnText(column, context, roomText);
    });
}

void SetOneTubeRoomNames(OneTubeRoomNames lookup)
{
    Program().Slot<OneTubeRoomNameSlot>().Lookup = std::move(lookup);
}

QString OneTubeRadiator::GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context) const
{
    // Without an installed lookup the radiator's own RoomName is shown. With one, the name is
    // asked for by RoomID at each call, so a renamed room needs no change here.
    const OneTubeRoomNames &names = Program().Slot<OneTubeRoomNameSlot>().Lookup;
    return GetColumnText(column, context, names ? names(RoomID) : RoomName);
}

void OneTubeRadiator::WriteRTFRow(TClipboardStream &target, int position) const
{
    if (position == 0)
        target.WriteRtfTemplate(QStringLiteral("OneTubeRoundRadiatorTable"), QString());
    // Each edge defines one cell, so the ten edges must match the ten WriteCell calls below in
    // number and order. Edges are absolute positions: the second cell is 2617 - 1891 = 726 twips
    // wide.
    QString row = QStringLiteral("\\trowd\\trgaph71\\trleft-71\\trkeep ");
    for (int edge : OneTubeRowEdges)
        row += QStringLiteral("\\cellx%1").arg(edge);
    target.RtfPart.WriteText(row + QStringLiteral("\r\n\\pard\\plain \\intbl\\f4\\lang1038 "));
    const ModeData &d = GetHydraulic().Modes[0];
    // An alignment stays in force until the next one. Texts are set left and numbers right, and
    // the last switch covers the seven numbers from d.Power to UsefulPower.
    target.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    target.WriteCell(TranslateFreeText(RoomName));
    target.RtfPart.WriteText(QStringLiteral("\\qr\\fs20 "));
    target.WriteCell(OneTubeRowNumber(PowerRequest, 5));
    target.RtfPart.WriteText(QStringLiteral("\\ql\\fs20 "));
    target.WriteCell(TranslateText(Type));
    target.RtfPart.WriteText(QStringLiteral("\\qr\\fs20 "));
    target.WriteCell(OneTubeRowNumber(d.Power, 5));
    target.WriteCell(OneTubeRowNumber(d.Medium.ForwardTemperature, 3));
    target.WriteCell(OneTubeRowNumber(d.Medium.BackwardTemperature, 3));
    target.WriteCell(OneTubeRowNumber(CorrectionFactor, 3));
    target.WriteCell(OneTubeRowNumber(Connection.StreamFactor * 100, 3));
    target.WriteCell(OneTubeRowNumber(Connection.kv, 3));
    target.WriteCell(OneTubeRowNumber(UsefulPower, 3));
    target.EndRow();
}

// Fills 16 cells, four here and twelve in the loop. OneTubeRound::CopyToClipboard counts on this:
// from column 9 they end at column 24, and its hydraulic cells start at 25.
void OneTubeRadiator::WriteBiffRow(TClipboardStream &target, qint16 column) const
{
    const ModeData &d = GetHydraulic().Modes[0];
    target.SetExcelColumn(column);
    target.AddExcelText(RoomName);
    target.AddExcelNumber(PowerRequest);
    target.AddExcelNumber(RoomTemperature);
    target.AddExcelText(TranslateText(Type));
    // The braced list needs a single element type, hence the casts of the three dimensions to
    // float.
    for (float v : {d.Power, d.Medium.ForwardTemperature, d.Medium.BackwardTemperature, CorrectionFactor,
                    Connection.StreamFactor * 100, Connection.kv, Connection.Pressure, UsefulPower, UnusefulPower,
                    float(Length), float(Height), float(Width)})
        target.AddExcelNumber(v);
    target.NextExcelRow();
}
