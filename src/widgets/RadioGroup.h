#pragma once

#include <QList>

#include <functional>

class QGroupBox;
class QRadioButton;

// A radio group is a group box whose direct radio buttons are its items, in
// their order (the form translation gives them their texts the same way).
QList<QRadioButton *> RadioGroupItems(const QGroupBox *group);
// The checked item's index; -1 when none is checked.
int RadioGroupIndex(const QGroupBox *group);
// Checks the item; an index outside the items checks none.
void SetRadioGroupIndex(QGroupBox *group, int index);
void SetRadioGroupItemEnabled(QGroupBox *group, int index, bool enabled);
// Calls f with the item's index whenever the user clicks an item.
void OnRadioGroupClick(QGroupBox *group, const std::function<void(int index)> &f);
