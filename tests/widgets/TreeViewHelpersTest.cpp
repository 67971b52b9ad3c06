/*
 * Saves a tree widget into a store, rebuilds it in another widget and compares the two. Build
 * makes the sample tree, while Shape and DataOf flatten any tree into lists, so a whole tree is
 * compared with one EXPECT_EQ. The slot returned by the save must be handed back with the same
 * store, and it stops being usable once the store is invalidated.
 */
#include "widgets/TreeViewHelpers.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

// Only the addresses matter: four distinct pointers to recognise the items by.
int g_group, g_a, g_b, g_c;

// Group (A, B (C)), Other; the items carry pointers, B is checkable.
void Build(QTreeWidget &tree)
{
    tree.setColumnCount(2);
    auto *group = new QTreeWidgetItem(&tree, QStringList({"Group", "g"}));
    SetTreeNodeData(group, &g_group);
    auto *a = new QTreeWidgetItem(group, QStringList({"Item A", "1"}));
    SetTreeNodeData(a, &g_a);
    auto *b = new QTreeWidgetItem(group, QStringList({"Item B", "2"}));
    SetTreeNodeData(b, &g_b);
    // B alone gets a check state, so the test can also see that a restore gives no check box to
    // the others.
    b->setFlags(b->flags() | Qt::ItemIsUserCheckable);
    b->setCheckState(0, Qt::Checked);
    auto *c = new QTreeWidgetItem(b, QStringList({"Item C", "3"}));
    SetTreeNodeData(c, &g_c);
    auto *other = new QTreeWidgetItem(&tree, QStringList({"Other", ""}));
    other->setData(0, Qt::UserRole, 42); // an index rather than a pointer
}

// Each node as "level caption/second column" in document order.
QStringList Shape(QTreeWidget &tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        // Depth is the number of ancestors: Item C sits under Item B and Group, giving "2 Item
        // C/3".
        int level = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++level;
        out << QString::number(level) + " " + (*it)->text(0) + "/" + (*it)->text(1);
    }
    return out;
}

QList<void *> DataOf(QTreeWidget &tree)
{
    QList<void *> out;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        out << TreeNodeData(*it);
    return out;
}

} // namespace

TEST(TreeViewHelpers, SnapshotRestoresNodesDataAndChecks)
{
    TStreamSave store;
    QTreeWidget source;
    Build(source);
    const int slot = SaveTreeSnapshot(&source, -1, store);
    ASSERT_EQ(slot, 0);

    QTreeWidget target;
    target.setColumnCount(2);
    // A restore replaces the content, so this node must be gone afterwards.
    new QTreeWidgetItem(&target, QStringList({"stale"}));
    ASSERT_TRUE(RestoreTreeSnapshot(&target, slot, store));
    EXPECT_EQ(Shape(target), Shape(source));
    // The node holding 42 reads as a null pointer here. Its number is checked separately below.
    EXPECT_EQ(DataOf(target), QList<void *>({&g_group, &g_a, &g_b, &g_c, nullptr}));
    QTreeWidgetItem *group = target.topLevelItem(0);
    EXPECT_TRUE(group->isExpanded()); // the first node, one level
    EXPECT_FALSE(group->child(1)->isExpanded());
    EXPECT_FALSE(target.topLevelItem(1)->isExpanded());
    EXPECT_EQ(group->child(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(group->child(1)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(group->child(0)->data(0, Qt::CheckStateRole).isValid());
    EXPECT_EQ(target.topLevelItem(1)->data(0, Qt::UserRole), QVariant(42));
}

TEST(TreeViewHelpers, InvalidSnapshotLeavesTheTree)
{
    TStreamSave store;
    QTreeWidget source;
    Build(source);
    QTreeWidget target;
    EXPECT_FALSE(RestoreTreeSnapshot(&target, 0, store)); // never saved
    const int slot = SaveTreeSnapshot(&source, -1, store);
    // The slot was good until now, and the refused restore must leave "kept" in place.
    store.Invalidate();
    new QTreeWidgetItem(&target, QStringList({"kept"}));
    EXPECT_FALSE(RestoreTreeSnapshot(&target, slot, store));
    EXPECT_EQ(Shape(target), QStringList({"0 kept/"}));

    // An empty tree saves and restores as empty.
    QTreeWidget empty;
    const int e = SaveTreeSnapshot(&empty, -1, store);
    // Saving works again after the invalidation. The target still holds "kept", so an empty
    // snapshot really clears the tree, unlike a refused one.
    EXPECT_TRUE(RestoreTreeSnapshot(&target, e, store));
    EXPECT_EQ(target.topLevelItemCount(), 0);
}
