#pragma once

#include <QString>

#include <vector>

class DBItem;
class FloorHeatingRound;
class FloorHeatingRoundField;
class QObject;
class QWidget;
class TNetwork;
class GraphItemList;
struct HydraulicCalcContext;
class TPointTypeRuleItem;

// The dialogs of pipe sections and consumers (edited on a copy through
// their items' Modify), the two-part name prompt of the elements between two
// nodes, the node-element rules of the project options, and the calculated
// network's pressure-difference and expansion-vessel dialogs.
void RegisterSectionDialogs();

bool ModifySectionItem(DBItem &item, QObject *owner);
bool ModifyConsumerItem(DBItem &item, QObject *owner);
bool EditPointRules(QWidget *owner, std::vector<TPointTypeRuleItem> &rules);
// The calculated network's dialogs of the main window's "dpAction" and
// "Tanks": the pressure difference between two points, and the expansion
// vessels of the network and of its secondary networks, edited on copies;
// true when the vessels were taken back into the networks after OK (the
// caller then stores the results). Without a vessel the user is told so.
void RunPressureDifferenceDialog(QWidget *owner, TNetwork &network, HydraulicCalcContext &context);
bool RunExpansionTanksDialog(QWidget *owner, TNetwork &network, const GraphItemList &items);

// The dialogs the floor-heating and one-pipe circuit dialogs open, each on a
// copy that the caller's object takes over only after OK: the built-in area
// of a circuit field (at most maxArea m²), its panels (at most maxTables),
// a radiator family and type, and the circuit chart, which answers the
// return temperature of the mode at which the circuit reaches the target
// pressure loss (its sweep leaves the caller's circuit as it was).
bool ModifyFieldArea(QWidget *owner, double maxArea, FloorHeatingRoundField &field);
bool ModifyFieldPanels(QWidget *owner, qint16 maxTables, FloorHeatingRoundField &field);
bool SelectRadiatorType(QWidget *owner, bool flag, QString &type, QString &family);
bool FindCircuitReturnTemperature(QWidget *owner, int mode, const FloorHeatingRound &circuit, float &returnTemperature);
