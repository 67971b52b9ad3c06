#pragma once

#include <QString>

#include <vector>

class DBItem;
class FloorHeatingRound;
class FloorHeatingRoundField;
class QObject;
class QWidget;
class TMainForm;
class TPointTypeRuleItem;

// The dialogs of pipe sections and consumers (edited on a copy through
// their items' Modify), the two-part name prompt of the elements between two
// nodes, the node-element rules of the project options, and the calculated
// network's pressure-difference and expansion-vessel commands.
void RegisterSectionDialogs();

bool ModifySectionItem(DBItem &item, QObject *owner);
bool ModifyConsumerItem(DBItem &item, QObject *owner);
bool EditPointRules(QWidget *owner, std::vector<TPointTypeRuleItem> &rules);
// "dpAction" and "Tanks" of the main window.
void OpenPressureDifferenceCommand(TMainForm &mainForm);
void OpenExpansionTanksCommand(TMainForm &mainForm);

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
