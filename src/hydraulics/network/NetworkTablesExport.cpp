/*
 * Writes one hydraulic element as a row of two tables, RTF and spreadsheet, into the same
 * clipboard stream. ExportNetworkTables picks the mode's data, puts out the headers that are still
 * due and passes the element to both row writers, which share one ExportNumbers for their number
 * texts. Each call handles a single element, so what has to last between rows, RtfHeaderPending
 * and Row, lives in the stream. The tables choose their valve by different rules and can name
 * different valves for the same element.
 */
#include "NetworkTablesExport.h"

#include "Hydraulic.h"
#include "HydraulicColumns.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "devicedb/items/ValveDBItem.h"

namespace {

// The spreadsheet's columns: the name, then 15 of the element.
constexpr int LastTitle = 15;

// The numbers of one export: as the window shows its columns, or in their
// general form with the language's separator.
struct ExportNumbers {
    // Held by reference, so an ExportNumbers must not outlive the callback it was made with.
    const NetworkExportNumberText &Shown;

    // The window's text of the column, or the general form with `digits`
    // significant digits where the window has no such column.
    QString Text(qint16 column, float value, int digits) const
    {
        const QString shown = Shown ? Shown(column, value) : QString();
        return shown.isEmpty() ? DisplayNumber(double(value), digits) : shown;
    }
    // A spreadsheet cell: the number as the window shows it, or, copied from
    // no window, the full number.
    void Cell(TClipboardStream &stream, qint16 column, float value, int digits) const
    {
        if (Shown)
            stream.AddExcelShownNumber(value, Text(column, value, digits));
        else
            stream.AddExcelNumber(value);
    }
};

// In these modes the spreadsheet shows the valve's own PositionName instead of the mode's
// ValvePosition.
bool PositionPicked(int mode)
{
    return mode == 6 || mode == 7;
}

QString ConnectionText(THydraulic &h)
{
    return h.GetFormedConnectionName(0) + QChar(0x2014) + h.GetFormedConnectionName(1);
}

// A named row has 7 cells and an unnamed one 10. The header template is chosen by the same flag,
// so a change of cells here concerns that template too.
void WriteRtfRow(THydraulic &h, TClipboardStream &stream, bool named, const QString &name, const ModeData &d,
                 const ExportNumbers &numbers)
{
    TPrintfStringStream &rtf = stream.RtfPart;
    const QString left = QStringLiteral("\\ql ");
    const QString right = QStringLiteral("\\qr ");
    // Alignment carries on to the cells that follow, so it is written only where the side changes.
    rtf.WriteText(left);
    if (named)
        stream.WriteCell(name);
    stream.WriteCell(ConnectionText(h));
    rtf.WriteText(right);
    stream.WriteCell(numbers.Text(NetworkExportPower, d.Power, 5));
    stream.WriteCell(numbers.Text(NetworkExportVolume, d.Volume, 4));
    if (!named) {
        rtf.WriteText(left);
        stream.WriteCell(GetTubeText(h));
        rtf.WriteText(right);
        stream.WriteCell(numbers.Text(NetworkExportLength, h.Tube.Length, 4));
        stream.WriteCell(numbers.Text(NetworkExportSpeed, d.Speed, 3));
        stream.WriteCell(numbers.Text(NetworkExportTotalLoss, d.TotalPressureLoss, 5));
    }
    rtf.WriteText(left);
    const int v = NetworkExportThrottlingValve(h);
    // A differential-pressure regulator's controller has no position or
    // throttle of its own in the table.
    const bool settings = v >= 0 && h.Kind != KindPressureDifference;
    // Without a valve v is -1 and must not be used as an index; the three cells are still written,
    // empty, to keep the row's cell count.
    stream.WriteCell(v >= 0 ? GetValveText(h, v, false) : QString());
    stream.WriteCell(settings ? d.ValvePosition[size_t(v)] : QString());
    rtf.WriteText(right);
    stream.WriteCell(settings ? numbers.Text(NetworkExportThrottle, d.TrottlePressure[size_t(v)], 5) : QString());
    stream.EndRow();
}

// After the optional name come 15 cells in the order of titles 1 to 15, so a new cell needs a
// title at the same place and a higher LastTitle.
void WriteSpreadsheetRow(THydraulic &h, TClipboardStream &stream, bool named, const QString &name,
                         const ModeData &d, const ExportNumbers &numbers)
{
    if (named)
        stream.AddExcelText(name);
    stream.AddExcelText(ConnectionText(h));
    numbers.Cell(stream, NetworkExportPower, d.Power, 5);
    numbers.Cell(stream, NetworkExportVolume, d.Volume, 4);
    stream.AddExcelText(GetTubeText(h));
    numbers.Cell(stream, NetworkExportLength, h.Tube.Length, 4);
    numbers.Cell(stream, NetworkExportSpeed, d.Speed, 3);
    numbers.Cell(stream, NetworkExportGradient, d.dpProMeter, 4);
    numbers.Cell(stream, NetworkExportTubeLoss, d.TubePressureLoss, 5);
    numbers.Cell(stream, NetworkExportDynamicPressure, d.Pdin, 5);
    // The form losses: resistances, the fitting at the point and the fixed
    // valves, whose losses count in the total.
    float form = d.ResistsPressureLoss + d.PressureLossFromPoint;
    // With 1200 from resistances, 300 at the point, a valve of a mode in the set at 500 and one
    // outside it at 2500, form becomes 2000; the 2500 stays out.
    for (size_t v = 0; v < h.Valve.size(); ++v)
        if (!h.Valve[v].Type.isEmpty() && ValveUsingModeInSet(h.Valve[v].Mode))
            form += d.TrottlePressure[v];
    numbers.Cell(stream, NetworkExportFormLoss, form, 5);
    numbers.Cell(stream, NetworkExportTotalLoss, d.TotalPressureLoss, 5);
    const int v = NetworkExportRegulatingValve(h);
    if (v < 0) {
        // Valve, position and throttle are passed over one by one so that the reserve still lands
        // under its own title.
        stream.AddExcelTextOrSkip(false, QString());
        stream.AddExcelTextOrSkip(false, QString());
        stream.AddExcelTextOrSkip(false, QString());
    } else {
        const ValveSelection &valve = h.Valve[size_t(v)];
        const bool settings = h.Kind != KindPressureDifference;
        stream.AddExcelText(GetValveText(h, v, false));
        stream.AddExcelTextOrSkip(settings, PositionPicked(valve.Mode) ? valve.PositionName : d.ValvePosition[size_t(v)]);
        if (settings)
            numbers.Cell(stream, NetworkExportThrottle, d.TrottlePressure[size_t(v)], 5);
        else
            stream.NextExcelColumn();
    }
    // Negative when the losses exceed the pressure at hand: 10000 available and 12500 lost give
    // -2500.
    numbers.Cell(stream, NetworkExportReserve, d.AvailablePressure - d.TotalPressureLoss, 5);
    stream.NextExcelRow();
}

} // namespace

int NetworkExportThrottlingValve(const THydraulic &hydraulic)
{
    int found = -1;
    for (int v = 0; v < int(hydraulic.Valve.size()); ++v) {
        const ValveSelection &valve = hydraulic.Valve[size_t(v)];
        // No early exit, so the last match wins: if valves 0 and 2 both qualify, this gives 2
        // while NetworkExportRegulatingValve gives 0.
        if (!valve.Type.isEmpty() && !ValveUsingModeInSet(valve.Mode))
            found = v;
    }
    return found;
}

int NetworkExportRegulatingValve(const THydraulic &hydraulic)
{
    for (int v = 0; v < int(hydraulic.Valve.size()); ++v) {
        const ValveSelection &valve = hydraulic.Valve[size_t(v)];
        // Modes 6 and 7 qualify here even if they are in the set, which
        // NetworkExportThrottlingValve does not allow.
        if (!valve.Type.isEmpty() && (!ValveUsingModeInSet(valve.Mode) || PositionPicked(valve.Mode)))
            return v;
    }
    return -1;
}

void ExportNetworkTables(THydraulic &hydraulic, TClipboardStream &stream, bool namedLayout, const QString &name,
                         int mode, const NetworkExportNumberText &shown)
{
    const ExportNumbers numbers{shown};
    // Any mode other than 1 reads the data of mode 0, so the index stays within the two modes.
    const ModeData &d = hydraulic.Modes[size_t(mode == 1 ? 1 : 0)];
    if (stream.RtfHeaderPending)
        stream.WriteRtfTemplate(namedLayout ? QStringLiteral("NetworkConsumersRTFHeader")
                                            : QStringLiteral("NetworkSectionsRTFHeader"),
                                QString());
    WriteRtfRow(hydraulic, stream, namedLayout, name, d, numbers);
    // Row 0 means that the titles are still due; NextExcelRow then moves on, and later elements
    // add only their rows.
    if (stream.Row == 0) {
        stream.ClearExcelCells();
        // Title 0 belongs to the name column, so the unnamed layout starts at 1 and its titles
        // stay above the right cells.
        for (int n = namedLayout ? 0 : 1; n <= LastTitle; ++n)
            stream.AddExcelText(Languages().TextOrKey(QStringLiteral("IDS_NETWORKBIFFTITLE+") + QString::number(n)));
        stream.NextExcelRow();
    }
    WriteSpreadsheetRow(hydraulic, stream, namedLayout, name, d, numbers);
}
