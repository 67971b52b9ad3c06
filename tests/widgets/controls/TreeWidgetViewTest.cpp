// Group trees filled into a tree widget.

#include "core/ItemKinds.h"
#include "storage/DataModuleForm.h"
#include "widgets/controls/TreeWidgetView.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds a small store of nested groups, shows it in a widget, then deletes a group through its
// tree node and fills the widget again.
TEST(TreeWidgetView, ShowsTheGroupTreeWithItsItems)
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TDataModuleForm c(dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), true, 0);
    // The second argument is the parent's id, 0 meaning the top level, so each returned id places
    // the next item beneath it.
    const qint32 walls = c.CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Falazat"));
    const qint32 bricks = c.CreateItem(ItemCode::MaterialGroup, walls, QString::fromUtf8("Tégla"));
    c.CreateItem(ItemCode::Material, bricks, QStringLiteral("B30"));
    c.CreateItem(ItemCode::Material, 0, QStringLiteral("Beton"));

    QTreeWidget tree;
    // A node present before the fill shows that passing false appends: the new root gets index 1.
    new QTreeWidgetItem(&tree, QStringList(QStringLiteral("kept")));
    TTreeWidgetView view(&tree);
    const int root = c.FillGroupTree(QString::fromUtf8("Anyagok"), ItemCode::MaterialGroup, view, false);
    EXPECT_EQ(root, 1);
    c.AddItemsToTree(ItemCode::Material, view, root);

    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem *top = tree.topLevelItem(1);
    EXPECT_EQ(top->text(0), QString::fromUtf8("Anyagok"));
    // Node data tells the kinds apart: the root holds 0, a group its own id, and an item -1.
    EXPECT_EQ(top->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_TRUE(top->isExpanded());
    EXPECT_EQ(tree.currentItem(), top);
    ASSERT_EQ(top->childCount(), 2);
    QTreeWidgetItem *wallNode = top->child(0);
    EXPECT_EQ(wallNode->text(0), QStringLiteral("Falazat"));
    EXPECT_EQ(wallNode->data(0, Qt::UserRole).toInt(), walls);
    EXPECT_EQ(top->child(1)->text(0), QStringLiteral("Beton"));
    EXPECT_EQ(top->child(1)->data(0, Qt::UserRole).toInt(), -1);
    ASSERT_EQ(wallNode->childCount(), 1);
    QTreeWidgetItem *brickNode = wallNode->child(0);
    EXPECT_EQ(brickNode->data(0, Qt::UserRole).toInt(), bricks);
    ASSERT_EQ(brickNode->childCount(), 1);
    EXPECT_EQ(brickNode->child(0)->text(0), QStringLiteral("B30"));
    // Absolute indexes count all nodes from 0 in document order: kept 0, Anyagok 1, Falazat 2,
    // Tégla 3, B30 4, Beton 5.
    EXPECT_EQ(view.AbsoluteIndex(TTreeWidgetView::Handle(brickNode)), 3);
    EXPECT_EQ(view.NodeAt(5), TTreeWidgetView::Handle(top->child(1)));

    // Deleting the innermost group through its node.
    EXPECT_TRUE(c.DeleteGroup(ItemCode::MaterialGroup, ItemCode::Material, view, TTreeWidgetView::Handle(brickNode)));
    // Both the group and the material inside it are gone from the store, while Beton at the top
    // level stays.
    EXPECT_FALSE(c.FindItem(ItemCode::MaterialGroup, walls, QString::fromUtf8("Tégla")));
    EXPECT_FALSE(c.FindItem(ItemCode::Material, bricks, QStringLiteral("B30")));
    EXPECT_TRUE(c.FindItem(ItemCode::Material, 0, QStringLiteral("Beton")));

    // Passing true clears the widget first, so "kept" and the old root disappear. Falazat is
    // childless now that its only subgroup is deleted.
    c.FillGroupTree(QString::fromUtf8("Anyagok"), ItemCode::MaterialGroup, view, true);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->childCount(), 0);
}

} // namespace
