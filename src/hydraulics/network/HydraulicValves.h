#pragma once

#include "HydraulicCalc.h"

#include <QString>

#include <array>

class TStringOptionsClass;

// Automatic (true) or fixed pipe size; true when the element changed.
bool SwitchTubeSize(THydraulic &h, bool automatic);
// Fixes calculated valves at the position of the mode (0 and 8 become 6, 2
// becomes 7) or releases fixed ones (6 to 0, 7 to 2); a section only its
// valve 0. True when a valve changed.
bool ResetValveModes(THydraulic &h, bool fix, int mode);
// Which valve catalogue items the element's kind may offer.
quint16 GetValveUsageMask(const THydraulic &h, bool enabledAllValves);
// A valve with a type whose use mode is not a fixed one.
bool HasRegulatingValve(const THydraulic &h);
float GetRegulatingValveThrottle(const THydraulic &h, int mode);
// What the regulating valve has left to throttle when it is fully open.
float GetPressureReserve(const THydraulic &h, int mode, const HydraulicCalcContext &context);

// One row of the regulating-valves table: caption, the two connection
// names, valve, flow, pressure to throttle, and the settings of the sizes on
// either side of the one in use (column 5 smaller, 6 in use, 7 bigger).
using ValveGridRow = std::array<QString, 8>;
void FillValveGridRow(THydraulic &h, ValveGridRow &row, const QString &caption, int mode);
// The regulating valve one catalogue size smaller or bigger, recalculated and
// its row refilled; nothing at the end of the list.
void StepValveSize(THydraulic &h, ValveGridRow &row, bool smaller, int mode, HydraulicCalcContext &context);

void GetConnectionNames(THydraulic &h, QString names[2]);
void NormalizeConnectionNames(THydraulic &h);
bool HasConnectionNames(const THydraulic &h);
// The nominal size at the end of that (formed) name.
qint16 GetConnectionDN(THydraulic &h, const QString &name);
QString GetConnectionTubeType(THydraulic &h, const QString &name);
// The same by the end: 0 when the first formed name is the name given as
// NormalizeName(name, false) makes it, else 1. A pass over many elements of
// one point forms and compares each name once.
int GetConnectionEnd(THydraulic &h, const QString &normalizedName);
int GetConnectionEnd(THydraulic &h, const QString &normalizedName, const NameMacroTexts &macros);
qint16 GetConnectionDNAt(THydraulic &h, int end);
QString GetConnectionTubeTypeAt(const THydraulic &h, int end);
// Copies both connection points from the source when the options ask for
// connections ("SetConnections" or "SetRadiatorConnections").
bool SetConnections(THydraulic &h, const THydraulic &source, const TStringOptionsClass &options);
