#pragma once

#include <QString>

#include <functional>

class TClipboardStream;
class THydraulic;

// The rows of a calculated network's result views on the clipboard: an RTF
// table under its own document head and spreadsheet cells under a title row.
// The named layout (the network table: consumers and valve sections) starts
// with the element's name; the section layout (a circuit table) has the
// pipe, its length, speed and loss in its place. Every number is that of
// the calculation's mode, written as the window it is copied from shows it:
// `shown` gives the text of a value of a hydraulic list column (its ID);
// without it a number has its general form with the language's separator.
// The workbook takes the same rounded number with ".".
using NetworkExportNumberText = std::function<QString(qint16 column, float value)>;
void ExportNetworkTables(THydraulic &hydraulic, TClipboardStream &stream, bool namedLayout, const QString &name,
                         int mode, const NetworkExportNumberText &shown = {});

// The hydraulic list columns the export's numbers stand for.
enum NetworkExportColumn : qint16 {
    NetworkExportPower = 1,
    NetworkExportVolume = 2,
    NetworkExportLength = 6,
    NetworkExportGradient = 7,
    NetworkExportTubeLoss = 8,
    NetworkExportDynamicPressure = 9,
    NetworkExportFormLoss = 10,
    NetworkExportTotalLoss = 11,
    NetworkExportReserve = 12,
    NetworkExportThrottle = 14,
    NetworkExportSpeed = 17,
};

// The valve whose throttle the RTF table shows: the last one with a type in
// a calculated (throttling) use mode; -1 for none.
int NetworkExportThrottlingValve(const THydraulic &hydraulic);
// The valve the spreadsheet shows: the first one with a type in a
// calculated use mode or in a mode whose position the user picks; -1.
int NetworkExportRegulatingValve(const THydraulic &hydraulic);
