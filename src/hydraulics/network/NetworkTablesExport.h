#pragma once

#include <QString>

class TClipboardStream;
class THydraulic;

// The rows of a calculated network's result views on the clipboard: an RTF
// table under its own document head and spreadsheet cells under a title row.
// The named layout (the network table: consumers and valve sections) starts
// with the element's name; the section layout (a circuit table) has the
// pipe, its length, speed and loss in its place. Every number is that of
// the calculation's mode.
void ExportNetworkTables(THydraulic &hydraulic, TClipboardStream &stream, bool namedLayout, const QString &name,
                         int mode);

// The valve whose throttle the RTF table shows: the last one with a type in
// a calculated (throttling) use mode; -1 for none.
int NetworkExportThrottlingValve(const THydraulic &hydraulic);
// The valve the spreadsheet shows: the first one with a type in a
// calculated use mode or in a mode whose position the user picks; -1.
int NetworkExportRegulatingValve(const THydraulic &hydraulic);
