/*
 * Carries out the tree operations directly on the widget's items. A node handle is the item
 * pointer itself, so there is no table to keep in step, and the handles become invalid once Clear
 * deletes the items.
 */
#include "TreeWidgetView.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

void TTreeWidgetView::Clear()
{
    m_tree->clear();
}

TreeNodeHandle TTreeWidgetView::AddNode(TreeNodeHandle parent, const QString &text, qint32 data)
{
    // A null parent makes a top-level node. Either constructor appends the item and gives the tree
    // its ownership.
    auto *item = parent ? new QTreeWidgetItem(Item(parent)) : new QTreeWidgetItem(m_tree);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, data);
    return item;
}

int TTreeWidgetView::TopLevelCount() const
{
    return m_tree->topLevelItemCount();
}

TreeNodeHandle TTreeWidgetView::TopLevel(int index) const
{
    return m_tree->topLevelItem(index);
}

int TTreeWidgetView::ChildCount(TreeNodeHandle node) const
{
    return Item(node)->childCount();
}

TreeNodeHandle TTreeWidgetView::Child(TreeNodeHandle node, int index) const
{
    return Item(node)->child(index);
}

TreeNodeHandle TTreeWidgetView::Parent(TreeNodeHandle node) const
{
    // Null for a top-level node.
    return Item(node)->parent();
}

QString TTreeWidgetView::Text(TreeNodeHandle node) const
{
    return Item(node)->text(0);
}

qint32 TTreeWidgetView::Data(TreeNodeHandle node) const
{
    return Item(node)->data(0, Qt::UserRole).toInt();
}

void TTreeWidgetView::Expand(TreeNodeHandle node)
{
    Item(node)->setExpanded(true);
}

void TTreeWidgetView::Select(TreeNodeHandle node)
{
    m_tree->setCurrentItem(Item(node));
}

void TTreeWidgetView::SetStateIndex(TreeNodeHandle node, int state)
{
    Item(node)->setData(0, Qt::UserRole + 1, state);
}

int TTreeWidgetView::StateIndex(TreeNodeHandle node) const
{
    const QVariant v = Item(node)->data(0, Qt::UserRole + 1);
    // Tells a node without a state (-1) from one in state 0; toInt alone gives 0 for both.
    return v.isValid() ? v.toInt() : -1;
}
