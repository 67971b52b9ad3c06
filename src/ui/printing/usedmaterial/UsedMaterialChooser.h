#pragma once

#include <QObject>

class QAction;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TUsedMaterial;

// The chooser tree of a bill of materials, shared by its export and print
// dialogs: product-type groups, catalogue items below them, the lines as
// leaves (their data the line's index). Every node carries a state: 1
// chosen, 2 partly chosen (groups), 3 not chosen.
void FillUsedMaterialTree(const TUsedMaterial &bill, QTreeWidget *tree);
// The lines' Selected flags from the leaves chosen (every line with all).
void ApplyUsedMaterialSelection(TUsedMaterial &bill, QTreeWidget *tree, bool all);
int UsedMaterialNodeState(const QTreeWidgetItem *node);
// Sets the state of the node and of everything below it.
void SetUsedMaterialNodeState(QTreeWidgetItem *node, int state);
// A group's state from its children (recomputed below it first); a leaf's
// own state.
int UpdateUsedMaterialGroupState(QTreeWidgetItem *node);

// The tree's mouse and menu behaviour in one dialog: a double click on a
// line (or with Shift on a group) turns "Csak a kijelöltek" on and swaps
// the marks; without Shift a group only folds or unfolds; the pop-up menu
// swaps every mark.
class TUsedMaterialChooser : public QObject {
public:
    TUsedMaterialChooser(QWidget *dialog, QTreeWidget *tree, QRadioButton *selectedButton, QAction *reverse);

    // Whether Shift was down at the last mouse press in the tree.
    bool ShiftHeld = false;

    void ItemDblClick(QTreeWidgetItem *node);
    void ReverseSelectionItemClick();
    // Folding is left to the user only without Shift.
    void CollapsAndExpandGroup(QTreeWidgetItem *node, bool expanded);

private:
    QTreeWidget *m_tree;
    QRadioButton *m_selectedButton;
    bool m_restoring = false;
};
