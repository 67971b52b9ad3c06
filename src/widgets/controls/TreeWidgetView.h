#pragma once

#include "storage/TreeView.h"

class QTreeWidget;
class QTreeWidgetItem;

// A container's group tree shown in a tree widget: each node is an item of
// the widget, its text in column 0 and its integer under Qt::UserRole.
class TTreeWidgetView : public TreeView {
public:
    explicit TTreeWidgetView(QTreeWidget *tree) : m_tree(tree) {}

    void Clear() override;
    TreeNodeHandle AddNode(TreeNodeHandle parent, const QString &text, qint32 data) override;
    int TopLevelCount() const override;
    TreeNodeHandle TopLevel(int index) const override;
    int ChildCount(TreeNodeHandle node) const override;
    TreeNodeHandle Child(TreeNodeHandle node, int index) const override;
    TreeNodeHandle Parent(TreeNodeHandle node) const override;
    QString Text(TreeNodeHandle node) const override;
    qint32 Data(TreeNodeHandle node) const override;
    void Expand(TreeNodeHandle node) override;
    void Select(TreeNodeHandle node) override;
    // Kept under the role after the data; the dialogs draw it.
    void SetStateIndex(TreeNodeHandle node, int state) override;
    int StateIndex(TreeNodeHandle node) const override;

    static QTreeWidgetItem *Item(TreeNodeHandle node) { return static_cast<QTreeWidgetItem *>(node); }
    static TreeNodeHandle Handle(QTreeWidgetItem *item) { return item; }

private:
    QTreeWidget *m_tree;
};
