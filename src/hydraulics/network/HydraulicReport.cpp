/*
 * Writes the hydraulic data of an element in two shapes: rows of a text report, plain or RTF, and
 * cells of a spreadsheet. A report row is a number added to the base of the chosen form, which
 * selects a template stored beforehand by RegisterHydraulicReportTexts; that registration
 * therefore has to come first. Many RTF templates fill only half a line and rely on the next row
 * to finish it, so the order of the rows is part of the layout. The spreadsheet header and the row
 * writer each hold the same column layout and have to be changed together.
 */
#include "HydraulicReport.h"

#include "HydraulicColumns.h"

#include "core/ClipboardStream.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/StringResources.h"
#include "devicedb/items/ValveDBItem.h"
#include "reports/columns/CellFormat.h"

namespace {

// The block's numbers (general or fixed form) with the user's decimal
// separator, as the network tables show their numbers.
QString G4(double v)
{
    return FormatUserFloat(v, 0, 4, 0);
}

QString Fixed(double v, int precision, int digits)
{
    return FormatUserFloat(v, 2, precision, digits);
}

// Heating and cooling of one quantity without marks.
template <class F>
QString Both(const THydraulic &h, const F &text, const HydraulicCalcContext &context)
{
    // Both texts are made even when a mode is inactive; GetTwoModeText then decides which of them
    // is shown.
    return GetTwoModeText(h, text(h.Modes[0]), text(h.Modes[1]), false, false, context);
}

// For templates without a %s, such as titles and bare line ends; the overload below fills in a
// text.
void Row(TPrintfStringStream &stream, int base, int row)
{
    stream.WriteResource(base + row);
}

void Row(TPrintfStringStream &stream, int base, int row, const QString &text)
{
    stream.WriteResourceText(base + row, text);
}

int Base(bool rtf)
{
    return rtf ? HydraulicReportRtf : HydraulicReportPlain;
}

} // namespace

// An end without a name is left out entirely. The two rows belong together: in RTF row 1 opens a
// line and leaves it open, and row 3 fills its right half and ends it.
void WriteConnectionRows(THydraulic &h, TPrintfStringStream &stream, bool rtf)
{
    const int base = Base(rtf);
    for (int i = 0; i < 2; ++i) {
        TConnectionPoint &point = h.ConnectionPoint[size_t(i)];
        if (point.GetName().isEmpty())
            continue;
        Row(stream, base, 1, h.GetFormedConnectionName(i));
        Row(stream, base, 3, point.GetSizeText(h.Kind == KindNormalSection ? 3 : 7));
    }
}

void WriteHydraulicRTFReport(THydraulic &h, TPrintfStringStream &stream, bool rtf, bool withTitle,
                             const HydraulicCalcContext &context)
{
    const int base = Base(rtf);
    if (withTitle)
        Row(stream, base, 0);
    WriteConnectionRows(h, stream, rtf);
    const TubeData &t = h.Tube;
    if (!t.Type.isEmpty()) {
        Row(stream, base, 4, GetTubeText(h));
        // For a floor heating round with an addition the text shows the sum. An origin of 80 and
        // an addition of 5 in metres with a length of 85 give "80 + 5m = 85"; an addition of 10 in
        // percent with a length of 88 gives "80 + 10% = 88". The total is the stored length, not
        // worked out here, and the template adds the final unit.
        QString length = G4(t.Length);
        if (h.Kind == KindFloorHeatingRound && t.LengthPlus != 0)
            length = G4(t.LengthOrigin) + QStringLiteral(" + ") + G4(t.LengthPlus) +
                     (t.LengthPlusMode != 0 ? QStringLiteral("m = ") : QStringLiteral("% = ")) + G4(t.Length);
        Row(stream, base, 5, length);
        Row(stream, base, 6, Both(h, [](const ModeData &d) { return Fixed(d.Speed, 5, 2); }, context));
        Row(stream, base, 7, Both(h, [](const ModeData &d) { return G4(d.dpProMeter); }, context));
        Row(stream, base, 8, Both(h, [](const ModeData &d) { return Fixed(d.TubePressureLoss, 5, 0); }, context));
        Row(stream, base, 9, Both(h, [](const ModeData &d) { return G4(d.Pdin); }, context));
    }
    if (!h.Isolation.Type.isEmpty())
        Row(stream, base, 25, GetIsolationText(h));
    if (!h.Resists.empty())
        Row(stream, base, 10, Both(h, [](const ModeData &d) { return Fixed(d.ResistsPressureLoss, 5, 0); }, context));
    else if (!t.Type.isEmpty() && rtf)
        Row(stream, base, 19);
    // Rows 23 and 28 have the same layout and differ only in their label.
    if (h.Modes[0].PressureLossFromkv > 0)
        Row(stream, base, h.Kind == KindFloorHeatingRound ? 28 : 23,
            Both(h, [](const ModeData &d) { return Fixed(d.PressureLossFromkv, 5, 0); }, context));
    if (h.Modes[0].PressureLossFromPoint > 0)
        Row(stream, base, 24, Both(h, [](const ModeData &d) { return Fixed(d.PressureLossFromPoint, 5, 0); }, context));
    for (int v = 0; v < 2; ++v) {
        const ValveSelection &valve = h.Valve[size_t(v)];
        if (valve.Type.isEmpty())
            continue;
        Row(stream, base, 11, GetValveText(h, v, false));
        const auto throttle = [v](const ModeData &d) { return Fixed(d.TrottlePressure[size_t(v)], 5, 0); };
        // For a using mode in the set only the throttle pressure is written, on a line of its own.
        // Otherwise the valve position opens the line and the throttle pressure completes it, so
        // rows 15 and 16 have to stay adjacent.
        if (ValveUsingModeInSet(valve.Mode))
            Row(stream, base, 14, Both(h, throttle, context));
        else {
            Row(stream, base, 15,
                Both(h, [v](const ModeData &d) { return TranslateText(d.ValvePosition[size_t(v)]); }, context));
            Row(stream, base, 16, Both(h, throttle, context));
        }
    }
    // Zero in both modes means that no known pressure is given. One value other than zero is
    // enough for the row, which then shows both modes as GetTwoModeText allows.
    const bool known = h.Modes[0].KnowedPressure != 0 || h.Modes[1].KnowedPressure != 0;
    const auto knownText = [](const ModeData &d) { return Fixed(d.KnowedPressure, 6, 0); };
    // A normal section shows no available or remaining pressure, so the total loss of row 21 needs
    // another left half: row 26 with the known pressure, or row 27, which is blank but sets the
    // tab stops that row 21 uses.
    if (h.Kind == KindNormalSection) {
        if (known)
            Row(stream, base, 26, Both(h, knownText, context));
        else if (rtf)
            Row(stream, base, 27);
    } else {
        // Row 17 leaves its RTF line open. Row 18 ends it with the known pressure, and without one
        // row 19 supplies just the line end; plain text needs neither, since its rows end
        // themselves.
        Row(stream, base, 17, Both(h, [](const ModeData &d) { return Fixed(d.AvailablePressure, 6, 0); }, context));
        if (known)
            Row(stream, base, 18, Both(h, knownText, context));
        else if (rtf)
            Row(stream, base, 19);
        // What is left of the available pressure: 12000 Pa available and 9500 Pa lost give 2500. A
        // negative result means that the losses exceed the available pressure.
        Row(stream, base, 20,
            Both(h, [](const ModeData &d) { return Fixed(d.AvailablePressure - d.TotalPressureLoss, 6, 0); }, context));
    }
    Row(stream, base, 21, Both(h, [](const ModeData &d) { return Fixed(d.TotalPressureLoss, 6, 0); }, context));
}

// The index handed over is the resist's place in the list, counted from 0.
void WriteResistRTFRows(const THydraulic &h, TClipboardStream &stream)
{
    const QString pipeSize = h.Tube.SizeInUse();
    for (size_t k = 0; k < h.Resists.size(); ++k)
        h.Resists[k].WriteRTFRow(stream, pipeSize, int(k));
}

// Writes two header rows, starting at row 0 of the sheet: group titles at fixed offsets from
// column s, then one title for each column. A list export has no resist columns, so their group
// title and their last two ranges are left out, as WriteHydraulicBiffRow leaves out the cells.
void WriteHydraulicBiffHeader(TClipboardStream &stream, qint16 s)
{
    const auto title = [](int n) { return Tr(QStringLiteral("IDS_HYDRAULICBIFFTITLE+") + QString::number(n)); };
    const bool resists = !stream.ListExport;
    stream.SetExcelRow(0);
    const struct {
        int Title;
        int Offset;
    } top[] = {{0, 0}, {1, 4}, {2, 21}, {3, 28}, {4, 43}};
    for (const auto &t : top) {
        if (t.Title == 4 && !resists)
            continue;
        stream.SetExcelColumn(qint16(s + t.Offset));
        stream.AddExcelText(title(t.Title));
    }
    stream.NextExcelRow();
    stream.SetExcelColumn(s);
    // Title numbers from From up to but not including To. Overlapping ranges repeat titles for the
    // second mode: 5 to 18 fill 14 cells and 12 to 18 another 7, which makes 21, the offset of the
    // third group title. The first eight ranges fill 43 cells, where the resists begin.
    const struct {
        int From, To;
    } ranges[] = {{5, 19}, {12, 19}, {19, 24}, {22, 24}, {24, 29}, {27, 29}, {29, 33}, {29, 33}, {33, 39}, {38, 39}};
    for (size_t r = 0; r < std::size(ranges); ++r) {
        if (r >= 8 && !resists)
            break;
        for (int n = ranges[r].From; n < ranges[r].To; ++n)
            stream.AddExcelText(title(n));
    }
}

// Writes four cells even for an end without a name, unlike WriteConnectionRows, because a missing
// cell would shift all that follow.
void WriteBiffConnections(THydraulic &h, TClipboardStream &stream, qint16 s)
{
    stream.SetExcelColumn(s);
    const int flags = h.Kind == KindNormalSection ? 3 : 7;
    for (int i = 0; i < 2; ++i) {
        stream.AddExcelText(h.GetFormedConnectionName(i));
        stream.AddExcelText(h.ConnectionPoint[size_t(i)].GetSizeText(flags));
    }
}

// Returns how many sheet rows the element takes: 1 for a list export or without resists, otherwise
// the number of resists, so three resists give 3 and not 4.
int WriteHydraulicBiffRow(THydraulic &h, TClipboardStream &stream, qint16 s)
{
    WriteBiffConnections(h, stream, s);
    stream.AddExcelText(TranslateText(h.Tube.Type));
    stream.AddExcelText(TranslateText(h.Tube.SizeInUse()));
    stream.AddExcelNumber(h.Tube.Length);
    // Seven numbers for heating, then the same seven for cooling. An inactive mode is written too,
    // because the columns are fixed.
    for (const ModeData &d : h.Modes)
        for (float v : {d.Speed, d.dpProMeter, d.TubePressureLoss, d.Pdin, d.ResistsPressureLoss,
                        d.PressureLossFromPoint, d.PressureLossFromkv})
            stream.AddExcelNumber(v);
    for (int k = 0; k < 2; ++k) {
        const ValveSelection &valve = h.Valve[size_t(k)];
        // An unused valve still takes its seven cells: type, size and using mode, then position
        // and throttle pressure for each of the two modes.
        if (valve.Type.isEmpty()) {
            for (int c = 0; c < 7; ++c)
                stream.AddExcelText(QString());
            continue;
        }
        const bool open = ValveUsingModeInSet(valve.Mode);
        stream.AddExcelText(TranslateText(valve.Type));
        stream.AddExcelText(TranslateText(valve.SizeInUse()));
        stream.AddExcelText(Tr(QStringLiteral("IDS_VALVEUSINGMODES+") + QString::number(valve.Mode)));
        for (const ModeData &d : h.Modes) {
            // The position cell stays blank for the same using modes for which the text report
            // leaves the position out.
            stream.AddExcelText(open ? QString() : TranslateText(d.ValvePosition[size_t(k)]));
            stream.AddExcelNumber(d.TrottlePressure[size_t(k)]);
        }
    }
    for (const ModeData &d : h.Modes) {
        stream.AddExcelNumber(d.AvailablePressure);
        stream.AddExcelNumber(d.KnowedPressure);
        stream.AddExcelNumber(d.AvailablePressure - d.TotalPressureLoss);
        stream.AddExcelNumber(d.TotalPressureLoss);
    }
    if (stream.ListExport || h.Resists.empty())
        return 1;
    // Column 43 follows from the cells above: 4 for connections, 3 for the tube, 14 for its
    // losses, 14 for valves and 8 for pressures. It has to equal the offset of the last group
    // title in the header.
    for (const TResist &resist : h.Resists)
        resist.WriteBiffRow(stream, qint16(s + 43));
    return int(h.Resists.size());
}

// Fills the templates for both forms under base plus row number. Rows run up to 28, so the two
// bases have to lie more than 28 apart or one form would overwrite texts of the other. The row
// number need not match the text ID: row 3 uses text 2, and row 26 uses text 18 with another
// layout.
void RegisterHydraulicReportTexts()
{
    const QString crlf = QStringLiteral("\r\n");
    // Line starts for the RTF rows. \\pard clears the earlier paragraph settings, then the tab
    // stops are set: values end at 3312 and 7776, with units beginning at 3384 and 7848. The
    // second start adds space above, the third has the left half only. A template without any of
    // them continues the line, or at least the settings, of the row before.
    const QString left = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776\\tx7848 ");
    const QString leftSb = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038\\tqr\\tx3312\\tx3384\\tx4464\\tqr\\tx7776\\tx7848 ");
    const QString single = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384 ");
    const struct {
        int Row;
        QString Plain;
        QString Rtf;
    } rows[] = {
        {0, QStringLiteral("#ID_HYDRAULIC0#:"), QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038 #ID_HYDRAULIC0#:\\par ")},
        {1, QStringLiteral("#ID_HYDRAULIC1#: %s"), left + QStringLiteral("#ID_HYDRAULIC1#:\\tab %s\\tab\\tab ")},
        {3, QStringLiteral("#ID_HYDRAULIC2#: %s"), QStringLiteral("#ID_HYDRAULIC2#:\\tab %s\\par ")},
        {4, QStringLiteral("#ID_HYDRAULIC4#: %s"),
         QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038\\tqr\\tx3312 #ID_HYDRAULIC4#:\\tab %s\\par ")},
        {5, QStringLiteral("#ID_HYDRAULIC5#: %s m"), left + QStringLiteral("#ID_HYDRAULIC5#:\\tab %s\\tab m\\tab ")},
        {6, QStringLiteral("#ID_HYDRAULIC6#: %s m/s"), QStringLiteral("#ID_HYDRAULIC6#:\\tab %s\\tab m/s\\par ")},
        {7, QStringLiteral("#ID_HYDRAULIC7#: %s Pa/m"), left + QStringLiteral("#ID_HYDRAULIC7#:\\tab %s\\tab Pa/m\\tab ")},
        {8, QStringLiteral("#ID_HYDRAULIC8#: %s Pa"), QStringLiteral("#ID_HYDRAULIC8#:\\tab %s\\tab Pa\\par ")},
        {9, QStringLiteral("#ID_HYDRAULIC9#: %s Pa"), left + QStringLiteral("#ID_HYDRAULIC9#:\\tab %s\\tab Pa\\tab ")},
        {10, QStringLiteral("#ID_HYDRAULIC10#: %s Pa"), QStringLiteral("#ID_HYDRAULIC10#:\\tab %s\\tab Pa\\par ")},
        {11, QStringLiteral(" %s"), QStringLiteral(" %s\\par ")},
        {14, QStringLiteral("#ID_HYDRAULIC14#: %s Pa"),
         QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx3384 #ID_HYDRAULIC14#:\\tab %s\\tab Pa\\par ")},
        {15, QStringLiteral("#ID_HYDRAULIC15#: %s"),
         QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\lang1038\\tqr\\tx3312\\tx4464\\tqr\\tx7776\\tx7848 #ID_HYDRAULIC15#:\\tab %s\\tab ")},
        {16, QStringLiteral("#ID_HYDRAULIC16#: %s Pa"), QStringLiteral("#ID_HYDRAULIC16#:\\tab %s\\tab Pa\\par ")},
        {17, QStringLiteral("#ID_HYDRAULIC17#: %s Pa"), leftSb + QStringLiteral("#ID_HYDRAULIC17#:\\tab %s\\tab Pa\\tab ")},
        {18, QStringLiteral("#ID_HYDRAULIC18#: %s Pa"), QStringLiteral("#ID_HYDRAULIC18#:\\tab %s\\tab Pa\\par ")},
        {19, QString(), QStringLiteral("\\par ")},
        {20, QStringLiteral("#ID_HYDRAULIC20#: %s Pa"), left + QStringLiteral("#ID_HYDRAULIC20#:\\tab %s\\tab Pa\\tab ")},
        {21, QStringLiteral("#ID_HYDRAULIC21#: %s Pa"), QStringLiteral("{\\b #ID_HYDRAULIC21#:\\tab %s\\tab Pa}\\par ")},
        {HydraulicResistTitleRow, QString(),
         QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038 #ID_HYDRAULIC22#:\\par ")},
        {23, QStringLiteral("#ID_HYDRAULIC23#: %s Pa"), single + QStringLiteral("#ID_HYDRAULIC23#:\\tab %s\\tab Pa\\par ")},
        {24, QStringLiteral("#ID_HYDRAULIC24#: %s Pa"), single + QStringLiteral("#ID_HYDRAULIC24#:\\tab %s\\tab Pa\\par ")},
        {25, QStringLiteral("#ID_HYDRAULIC25#: %s"),
         QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038\\tqr\\tx3312 #ID_HYDRAULIC25#:\\tab %s\\par ")},
        {26, QStringLiteral("#ID_HYDRAULIC18#: %s Pa"), leftSb + QStringLiteral("#ID_HYDRAULIC18#:\\tab %s\\tab Pa\\tab ")},
        {27, QString(), QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038\\tx4464\\tqr\\tx7776\\tx7848 \\tab ")},
        {28, QStringLiteral("#ID_HYDRAULIC28#: %s Pa"), single + QStringLiteral("#ID_HYDRAULIC28#:\\tab %s\\tab Pa\\par ")},
    };
    for (const auto &r : rows) {
        // Rows without a plain text get no plain resource, which is why the report writes rows 19
        // and 27 only for RTF. Row 21 is the last of the block and gets an extra line break,
        // leaving an empty line after it.
        if (!r.Plain.isEmpty())
            RegisterStringResource(HydraulicReportPlain + r.Row, r.Plain + crlf + (r.Row == 21 ? crlf : QString()));
        // The line break added here only divides the RTF source; the visible paragraph ends with
        // \\par. Rows that leave their line open do not end in \\par and so get none, and the five
        // rows named are excepted.
        const bool closes = r.Rtf.endsWith(QStringLiteral("\\par ")) && r.Row != 11 && r.Row != 14 && r.Row != 23 &&
                            r.Row != 24 && r.Row != 28;
        RegisterStringResource(HydraulicReportRtf + r.Row, r.Rtf + (closes ? crlf : QString()));
    }
}
