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

QString General(double value, int digits)
{
    return FloatToStrF(value, ffGeneral, digits, 0);
}

bool PositionPicked(int mode)
{
    return mode == 6 || mode == 7;
}

QString ConnectionText(THydraulic &h)
{
    return h.GetFormedConnectionName(0) + QChar(0x2014) + h.GetFormedConnectionName(1);
}

void WriteRtfRow(THydraulic &h, TClipboardStream &stream, bool named, const QString &name, const ModeData &d)
{
    TPrintfStringStream &rtf = stream.RtfPart;
    const QString left = QStringLiteral("\\ql ");
    const QString right = QStringLiteral("\\qr ");
    rtf.WriteText(left);
    if (named)
        stream.WriteCell(name);
    stream.WriteCell(ConnectionText(h));
    rtf.WriteText(right);
    stream.WriteCell(General(d.Power, 5));
    stream.WriteCell(General(d.Volume, 4));
    if (!named) {
        rtf.WriteText(left);
        stream.WriteCell(GetTubeText(h));
        rtf.WriteText(right);
        stream.WriteCell(General(h.Tube.Length, 4));
        stream.WriteCell(General(d.Speed, 3));
        stream.WriteCell(General(d.TotalPressureLoss, 5));
    }
    rtf.WriteText(left);
    const int v = NetworkExportThrottlingValve(h);
    // A differential-pressure regulator's controller has no position or
    // throttle of its own in the table.
    const bool settings = v >= 0 && h.Kind != KindPressureDifference;
    stream.WriteCell(v >= 0 ? GetValveText(h, v, false) : QString());
    stream.WriteCell(settings ? d.ValvePosition[size_t(v)] : QString());
    rtf.WriteText(right);
    stream.WriteCell(settings ? General(d.TrottlePressure[size_t(v)], 5) : QString());
    stream.EndRow();
}

void WriteSpreadsheetRow(THydraulic &h, TClipboardStream &stream, bool named, const QString &name,
                         const ModeData &d)
{
    if (named)
        stream.AddExcelText(name);
    stream.AddExcelText(ConnectionText(h));
    stream.AddExcelNumber(d.Power);
    stream.AddExcelNumber(d.Volume);
    stream.AddExcelText(GetTubeText(h));
    stream.AddExcelNumber(h.Tube.Length);
    stream.AddExcelNumber(d.Speed);
    stream.AddExcelNumber(d.dpProMeter);
    stream.AddExcelNumber(d.TubePressureLoss);
    stream.AddExcelNumber(d.Pdin);
    // The form losses: resistances, the fitting at the point and the fixed
    // valves, whose losses count in the total.
    float form = d.ResistsPressureLoss + d.PressureLossFromPoint;
    for (size_t v = 0; v < h.Valve.size(); ++v)
        if (!h.Valve[v].Type.isEmpty() && ValveUsingModeInSet(h.Valve[v].Mode))
            form += d.TrottlePressure[v];
    stream.AddExcelNumber(form);
    stream.AddExcelNumber(d.TotalPressureLoss);
    const int v = NetworkExportRegulatingValve(h);
    if (v < 0) {
        stream.AddExcelTextOrSkip(false, QString());
        stream.AddExcelTextOrSkip(false, QString());
        stream.AddExcelTextOrSkip(false, QString());
    } else {
        const ValveSelection &valve = h.Valve[size_t(v)];
        const bool settings = h.Kind != KindPressureDifference;
        stream.AddExcelText(GetValveText(h, v, false));
        stream.AddExcelTextOrSkip(settings, PositionPicked(valve.Mode) ? valve.PositionName : d.ValvePosition[size_t(v)]);
        stream.AddExcelNumberOrSkip(settings, d.TrottlePressure[size_t(v)]);
    }
    stream.AddExcelNumber(d.AvailablePressure - d.TotalPressureLoss);
    stream.NextExcelRow();
}

} // namespace

int NetworkExportThrottlingValve(const THydraulic &hydraulic)
{
    int found = -1;
    for (int v = 0; v < int(hydraulic.Valve.size()); ++v) {
        const ValveSelection &valve = hydraulic.Valve[size_t(v)];
        if (!valve.Type.isEmpty() && !ValveUsingModeInSet(valve.Mode))
            found = v;
    }
    return found;
}

int NetworkExportRegulatingValve(const THydraulic &hydraulic)
{
    for (int v = 0; v < int(hydraulic.Valve.size()); ++v) {
        const ValveSelection &valve = hydraulic.Valve[size_t(v)];
        if (!valve.Type.isEmpty() && (!ValveUsingModeInSet(valve.Mode) || PositionPicked(valve.Mode)))
            return v;
    }
    return -1;
}

void ExportNetworkTables(THydraulic &hydraulic, TClipboardStream &stream, bool namedLayout, const QString &name,
                         int mode)
{
    const ModeData &d = hydraulic.Modes[size_t(mode == 1 ? 1 : 0)];
    if (stream.RtfHeaderPending)
        stream.WriteRtfTemplate(namedLayout ? QStringLiteral("NetworkConsumersRTFHeader")
                                            : QStringLiteral("NetworkSectionsRTFHeader"),
                                QString());
    WriteRtfRow(hydraulic, stream, namedLayout, name, d);
    if (stream.Row == 0) {
        stream.ClearExcelCells();
        for (int n = namedLayout ? 0 : 1; n <= LastTitle; ++n)
            stream.AddExcelText(Languages().TextOrKey(QStringLiteral("IDS_NETWORKBIFFTITLE+") + QString::number(n)));
        stream.NextExcelRow();
    }
    WriteSpreadsheetRow(hydraulic, stream, namedLayout, name, d);
}
