#pragma once

#include <QChar>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Shift + double click ticks a group of a checklist tree without folding or
// unfolding it: shiftDown follows the Shift key of every press on the tree's
// viewport, and while it is held an expansion or collapse is undone. The
// flag belongs to the caller and must live as long as the tree.
void FollowShiftTicks(QTreeWidget *view, bool &shiftDown);
class TDataModuleForm;

// Tick states of a checklist tree of groups and items. A node's data (its
// first column under Qt::UserRole) is a container group identifier when it is
// 0 or more and marks an item node when it is negative. Its state, shown as
// the node's check box, is 1 checked, 2 partly checked (a group whose members
// are mixed) or 3 unchecked. Callers fill the tree, set every node to 3 and
// read the result back from the tree; this class only changes states (and,
// when moving, nodes).
//
// With a container and type codes given, an item that already exists in the
// container under the same group path cannot be checked: the import of
// items relies on it.
class THierarchy {
public:
    enum State : int { Checked = 1, PartlyChecked = 2, Unchecked = 3 };

    THierarchy(QTreeWidget *view, TDataModuleForm *container = nullptr, qint16 groupTypeCode = 0,
               qint16 itemTypeCode = 0);

    QTreeWidget *View;
    TDataModuleForm *Container;
    qint16 GroupTypeCode;
    qint16 ItemTypeCode;
    // Set by the last toggle, recheck or move when an item was left
    // unchecked because it exists in the container.
    bool ExistingItemFound = false;

    // A group passes its new state to everything below it (a partly checked
    // group becomes checked); an item flips; the groups above follow.
    // Returns ExistingItemFound.
    bool ToggleNode(QTreeWidgetItem *node);
    // The existence check on a node and its subtree without toggling.
    bool RecheckNode(QTreeWidgetItem *node);
    // The states of a node's subtree from its items upward, after the caller
    // changed item states itself; a group without children comes out unchecked.
    int ComputeState(QTreeWidgetItem *node);
    // Moves a node with its subtree under another node; returns the node
    // that replaces it, or null (nothing moved) when the new parent is the
    // node itself or lies below it.
    QTreeWidgetItem *MoveNode(QTreeWidgetItem *newParent, QTreeWidgetItem *node);
    // Moves, rechecks the moved subtree and updates the groups above both the
    // old and the new place. Returns ExistingItemFound.
    bool MoveNodeAndRecheck(QTreeWidgetItem *newParent, QTreeWidgetItem *node);
    // The first node, depth-first from start itself (null: the tree's first
    // node), whose data is the value; null when none.
    QTreeWidgetItem *FindNodeByData(qint32 data, QTreeWidgetItem *start = nullptr) const;
    // Whether the container holds the item under the node's group path.
    bool ItemExists(const QTreeWidgetItem *item) const;

    static bool IsGroupNode(const QTreeWidgetItem *node);
    // The texts of the node's ancestors below the top node, top first, joined
    // by the separator; empty for a node directly below the top node.
    static QString GroupPath(const QTreeWidgetItem *node, QChar separator);

    // Node data and state. A node without a check box has state 0.
    static qint32 NodeData(const QTreeWidgetItem *node);
    static void SetNodeData(QTreeWidgetItem *node, qint32 data);
    static int NodeState(const QTreeWidgetItem *node);
    static void SetNodeState(QTreeWidgetItem *node, int state);
    // Gives every node of the tree the state, as callers do after filling.
    static void SetAllStates(QTreeWidget *view, int state);

private:
    int StateFromChildren(QTreeWidgetItem *group);
    void UpdateAncestors(QTreeWidgetItem *node);
    void SetSubtreeState(QTreeWidgetItem *node, int state);
    void UncheckExistingItems(QTreeWidgetItem *node);
    void MoveInto(QTreeWidgetItem *newParent, QTreeWidgetItem *node, QTreeWidgetItem *&replacement);
};
