#pragma once

#include "HydraulicCalc.h"

#include <QString>

struct TListHeaderFormatCol;

// The heating and cooling texts of one quantity as one cell: while a network
// calculation is open only its mode's; otherwise "heating/cooling" with "-"
// for an inactive mode (radiators and one-pipe rounds: heating alone); "\red"
// in front when a mark of a shown mode is set.
QString GetTwoModeText(const THydraulic &h, QString heating, QString cooling, bool heatingMark, bool coolingMark,
                       const HydraulicCalcContext &context);
// The full catalogue names with the size in use (the type and size when the
// catalogue lacks the item); empty without a type.
QString GetTubeText(const THydraulic &h);
QString GetIsolationText(const THydraulic &h);
QString GetValveText(const THydraulic &h, int valve, bool withMark);
// The cell of a hydraulic list column; numbers in the column's own form. False
// for a column ID that shows no hydraulic value.
bool GetColumnText(THydraulic &h, const TListHeaderFormatCol &column, QString &text,
                   const HydraulicCalcContext &context);
