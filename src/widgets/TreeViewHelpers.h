#pragma once

#include "core/TreeSnapshot.h"

#include <QString>

class QDragMoveEvent;
class QTreeWidget;
class QTreeWidgetItem;

// The node of a group path ("Radiators\\Steel") in a tree whose item nodes
// hold data under `role` and whose group nodes hold none; the missing groups
// are made on the way. Null for an empty path (the tree's top level).
QTreeWidgetItem *GroupNodeOfPath(QTreeWidget *tree, const QString &path, int role);

// Widens each column narrower than its title, so that no title is cut off
// at the list's default size (the last one too unless it stretches).
void FitColumnsToTitles(QTreeWidget *tree);

// Answers a drag entering or moving over a tree: the drop is offered where
// it may land; on entering the drag is taken even where it may not, so that
// it goes on being reported while it moves to a place where it may.
void AnswerTreeDrag(QDragMoveEvent *drag, bool mayDrop);

// The data of a tree node is what its first column holds under Qt::UserRole:
// the object it shows, as a pointer, or a plain value such as an index.
void *TreeNodeData(const QTreeWidgetItem *item);
void SetTreeNodeData(QTreeWidgetItem *item, void *data);

// A tree widget as a snapshot sees it. Its nodes' form holds, in document
// order, each node's level, column texts, flags, check state and a node data
// that is no pointer; the pointers go to the snapshot's data stream. Nodes are
// restored collapsed.
class TreeWidgetSnapshotView : public TreeSnapshotView {
public:
    explicit TreeWidgetSnapshotView(QTreeWidget *tree) : m_tree(tree) {}

    void SaveNodes(TMemoryStream &stream) const override;
    void LoadNodes(TMemoryStream &stream) override;
    QList<void *> NodeData() const override;
    void SetNodeData(const QList<void *> &data) override;
    void ExpandFirstNode() override;

private:
    QTreeWidget *m_tree;
};

// TStreamSave::Save and Restore on a tree widget; the dialogs use the
// program's StreamSave.
int SaveTreeSnapshot(QTreeWidget *tree, int slot, TStreamSave &store = StreamSave());
bool RestoreTreeSnapshot(QTreeWidget *tree, int slot, TStreamSave &store = StreamSave());
