#pragma once

#include <QString>
#include <Qt>

class QComboBox;
class QTreeWidget;

// The item data role that holds a tree node's entry index (-1 for a group).
constexpr int KeyedTreeDataRole = Qt::UserRole;

// Appends the translated texts of the list entries 0, 1, 2 ... to the box,
// stopping at the first empty one; existing items stay.
void FillItemsFromTexts(QComboBox *box, const QString &stem);

// Adds the list's entries to the tree. Each translated text is a path of
// group parts and a leaf separated by ';'; entries with the same group path
// share the group nodes. Leaves hold their entry index, groups -1. Selects the
// first node holding the selected index, or nothing when it is negative.
void FillTreeFromTexts(QTreeWidget *tree, const QString &stem, int selected);
