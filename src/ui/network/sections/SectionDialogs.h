#pragma once

#include <vector>

class DBItem;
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
