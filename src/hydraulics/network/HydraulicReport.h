#pragma once

#include "HydraulicCalc.h"

class TClipboardStream;
class TPrintfStringStream;

// The string-table entries of the hydraulic block: row r is 2800 + r in
// plain text and 2864 + r in RTF.
enum HydraulicReportEntries { HydraulicReportPlain = 2800, HydraulicReportRtf = 2864 };
// The row of the heading of the local-resistance table (RTF only).
constexpr int HydraulicResistTitleRow = 22;

// The hydraulic block of a report or clipboard copy: connections, pipe,
// insulation, losses, valves, pressures and the total.
void WriteHydraulicRTFReport(THydraulic &h, TPrintfStringStream &stream, bool rtf, bool withTitle,
                             const HydraulicCalcContext &context);
// Name and size rows of each named connection point.
void WriteConnectionRows(THydraulic &h, TPrintfStringStream &stream, bool rtf);
// The resist table rows, the table's header first.
void WriteResistRTFRows(const THydraulic &h, TClipboardStream &stream);
// The two spreadsheet title rows from column s.
void WriteHydraulicBiffHeader(TClipboardStream &stream, qint16 s);
// The four connection cells from column s.
void WriteBiffConnections(THydraulic &h, TClipboardStream &stream, qint16 s);
// The element's cells from column s and, unless the stream is an export, its
// resists from column s + 43, one row each; the number of resist rows, or 1.
int WriteHydraulicBiffRow(THydraulic &h, TClipboardStream &stream, qint16 s);

void RegisterHydraulicReportTexts();
