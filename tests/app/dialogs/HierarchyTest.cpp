// Tick states of the check trees: propagation down and up, the existence
// check against a container, moving nodes and reading the choice back.

#include "DialogsTestSupport.h"

#include "app/dialogs/Hierarchy.h"
#include "core/ItemKinds.h"

#include <QTreeWidgetItemIterator>

namespace {

using HierarchyTest = DialogsTest;

constexpr int C = THierarchy::Checked;
constexpr int P = THierarchy::PartlyChecked;
constexpr int U = THierarchy::Unchecked;

int S(const QTreeWidgetItem *n)
{
    return THierarchy::NodeState(n);
}

// What a dialog's caller reads after OK: every checked item with its group
// path (line feeds) and its parent's data.
QStringList CheckedItems(QTreeWidget &tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (!THierarchy::IsGroupNode(*it) && S(*it) == C)
            out << THierarchy::GroupPath(*it, QLatin1Char('\n')) + QLatin1Char('|') + (*it)->text(0)
                       + QLatin1Char('|') + QString::number(THierarchy::NodeData((*it)->parent()));
    return out;
}

// root(0): Heating(5): [a, b, Upper(6): [c]], Empty(7), top
struct Tree {
    QTreeWidget view;
    QTreeWidgetItem *root, *heating, *a, *b, *upper, *c, *empty, *top;
    Tree()
    {
        root = Node(view, nullptr, QStringLiteral("Rooms"), 0);
        heating = Node(view, root, QStringLiteral("Heating"), 5);
        a = Node(view, heating, QStringLiteral("a"), -1);
        b = Node(view, heating, QStringLiteral("b"), -1);
        upper = Node(view, heating, QStringLiteral("Upper"), 6);
        c = Node(view, upper, QStringLiteral("c"), -1);
        empty = Node(view, root, QStringLiteral("Empty"), 7);
        top = Node(view, root, QStringLiteral("top"), -1);
        THierarchy::SetAllStates(&view, U);
    }
};

TEST_F(HierarchyTest, TogglingPassesStatesDownAndGroupsAboveFollow)
{
    Tree t;
    THierarchy h(&t.view);

    EXPECT_FALSE(h.ToggleNode(t.a));
    EXPECT_EQ(S(t.a), C);
    EXPECT_EQ(S(t.heating), P);
    EXPECT_EQ(S(t.root), P);

    // A partly checked group becomes checked with everything below it.
    h.ToggleNode(t.heating);
    for (auto *n : {t.heating, t.a, t.b, t.upper, t.c})
        EXPECT_EQ(S(n), C) << n->text(0).toStdString();
    EXPECT_EQ(S(t.root), P);
    EXPECT_EQ(S(t.empty), U);

    // Unchecking the deepest item makes both groups above it follow.
    h.ToggleNode(t.c);
    EXPECT_EQ(S(t.upper), U);
    EXPECT_EQ(S(t.heating), P);

    // Once more on the group: everything below it unchecked.
    h.ToggleNode(t.heating);
    h.ToggleNode(t.heating);
    for (auto *n : {t.heating, t.a, t.b, t.upper, t.c})
        EXPECT_EQ(S(n), U);

    // The root checks the whole tree, the empty group included.
    h.ToggleNode(t.root);
    for (QTreeWidgetItemIterator it(&t.view); *it; ++it)
        EXPECT_EQ(S(*it), C);
    EXPECT_EQ(h.ToggleNode(t.root), false);
    for (QTreeWidgetItemIterator it(&t.view); *it; ++it)
        EXPECT_EQ(S(*it), U);
}

TEST_F(HierarchyTest, CheckedItemsAreReadBackWithTheirGroupPaths)
{
    Tree t;
    THierarchy h(&t.view);
    h.ToggleNode(t.c);
    h.ToggleNode(t.top);
    h.ToggleNode(t.b);
    EXPECT_EQ(CheckedItems(t.view), (QStringList{QStringLiteral("Heating|b|5"), QStringLiteral("Heating\nUpper|c|6"),
                                                 QStringLiteral("|top|0")}));
    EXPECT_EQ(THierarchy::GroupPath(t.upper, QLatin1Char('\\')), QStringLiteral("Heating"));
    EXPECT_EQ(THierarchy::GroupPath(t.heating, QLatin1Char('\\')), QString());
    EXPECT_EQ(THierarchy::GroupPath(t.root, QLatin1Char('\\')), QString());
}

TEST_F(HierarchyTest, ComputeStateAfterTheCallerSetItemsItself)
{
    Tree t;
    THierarchy h(&t.view);
    THierarchy::SetNodeState(t.c, C);
    EXPECT_EQ(h.ComputeState(t.root), P);
    EXPECT_EQ(S(t.upper), C);
    EXPECT_EQ(S(t.heating), P);
    // A group without children: unchecked here, while the state from children
    // (used by toggling) counts it as checked.
    EXPECT_EQ(S(t.empty), U);
    THierarchy::SetNodeState(t.a, C);
    THierarchy::SetNodeState(t.b, C);
    EXPECT_EQ(h.ComputeState(t.heating), C);
    THierarchy::SetNodeState(t.top, C);
    EXPECT_EQ(h.ComputeState(t.root), P); // the empty group counts as unchecked

    // Nodes without a box count as unchecked; an item answers its own state.
    t.c->setData(0, Qt::CheckStateRole, QVariant());
    EXPECT_EQ(h.ComputeState(t.upper), U);
    EXPECT_EQ(h.ComputeState(t.a), C);
}

TEST_F(HierarchyTest, FindNodeByDataSearchesDepthFirstFromTheStart)
{
    Tree t;
    THierarchy h(&t.view);
    EXPECT_EQ(h.FindNodeByData(6, nullptr), t.upper);
    EXPECT_EQ(h.FindNodeByData(-1, nullptr), t.a);
    EXPECT_EQ(h.FindNodeByData(-1, t.upper), t.c);
    EXPECT_EQ(h.FindNodeByData(7, t.heating), nullptr);
    EXPECT_EQ(h.FindNodeByData(0, t.root), t.root);
}

// The container of the existence check: group "Heating" holds "a" and
// "Upper", which holds "c"; "x" stands at the top level.
class ExistenceTest : public HierarchyTest {
protected:
    void SetUp() override
    {
        TDataModuleForm &p = Project();
        const qint32 heating = p.CreateItem(ItemCode::RoomGroup, 0, QStringLiteral("Heating"));
        p.CreateItem(ItemCode::Room, heating, QStringLiteral("a"));
        const qint32 upper = p.CreateItem(ItemCode::RoomGroup, heating, QStringLiteral("Upper"));
        p.CreateItem(ItemCode::Room, upper, QStringLiteral("c"));
        p.CreateItem(ItemCode::Room, 0, QStringLiteral("x"));
    }
};

TEST_F(ExistenceTest, ExistingItemsCannotBeChecked)
{
    Tree t;
    THierarchy h(&t.view, &Project(), ItemCode::RoomGroup, ItemCode::Room);

    // An existing item stays unchecked; a new one is checked.
    EXPECT_TRUE(h.ToggleNode(t.a));
    EXPECT_EQ(S(t.a), U);
    EXPECT_FALSE(h.ToggleNode(t.b));
    EXPECT_EQ(S(t.b), C);
    EXPECT_FALSE(h.ExistingItemFound);

    // The group: a and c stay unchecked, so the group is partly checked and
    // Upper, all of whose items exist, unchecked.
    h.ToggleNode(t.b);
    EXPECT_TRUE(h.ToggleNode(t.heating));
    EXPECT_EQ(S(t.a), U);
    EXPECT_EQ(S(t.b), C);
    EXPECT_EQ(S(t.c), U);
    EXPECT_EQ(S(t.upper), U);
    EXPECT_EQ(S(t.heating), P);
    EXPECT_EQ(S(t.root), P);

    // Only one ancestor's name missing from the container is enough: "x"
    // exists at the top level but not in group "Other".
    QTreeWidgetItem *other = Node(t.view, t.root, QStringLiteral("Other"), 1);
    QTreeWidgetItem *x = Node(t.view, other, QStringLiteral("x"), -2);
    QTreeWidgetItem *topX = Node(t.view, t.root, QStringLiteral("x"), -3);
    THierarchy::SetNodeState(other, U);
    THierarchy::SetNodeState(x, U);
    THierarchy::SetNodeState(topX, U);
    EXPECT_FALSE(h.ItemExists(x));
    EXPECT_TRUE(h.ItemExists(topX));
    EXPECT_FALSE(h.ToggleNode(x));
    EXPECT_EQ(S(other), C);
    EXPECT_TRUE(h.ToggleNode(topX));
    EXPECT_EQ(S(topX), U);
}

TEST_F(ExistenceTest, AGroupWhoseItemsAllExistStaysUncheckedAndAnEmptySubgroupCountsAsChecked)
{
    Tree t;
    THierarchy h(&t.view, &Project(), ItemCode::RoomGroup, ItemCode::Room);
    EXPECT_TRUE(h.ToggleNode(t.upper));
    EXPECT_EQ(S(t.upper), U);
    EXPECT_EQ(S(t.c), U);

    // Heating gets an empty subgroup and loses b: its remaining items exist.
    delete t.b;
    QTreeWidgetItem *sub = Node(t.view, t.heating, QStringLiteral("Sub"), 1);
    THierarchy::SetNodeState(sub, U);
    EXPECT_TRUE(h.ToggleNode(t.heating));
    EXPECT_EQ(S(sub), C);
    EXPECT_EQ(S(t.heating), P);
}

TEST_F(ExistenceTest, RecheckAndMoveApplyTheCheckAtTheNewPlace)
{
    Tree t;
    THierarchy h(&t.view, &Project(), ItemCode::RoomGroup, ItemCode::Room);
    h.ToggleNode(t.b);
    h.ToggleNode(t.top);
    ASSERT_EQ(S(t.heating), P);

    // Renamed to an existing name, b is unchecked by the recheck.
    t.b->setText(0, QStringLiteral("a"));
    EXPECT_TRUE(h.RecheckNode(t.b));
    EXPECT_EQ(S(t.b), U);
    EXPECT_EQ(S(t.heating), U);
    EXPECT_FALSE(h.RecheckNode(t.heating));

    // "top" moved into Upper is new there and stays checked; moved into
    // the top level as "x" it exists.
    t.top->setText(0, QStringLiteral("x"));
    EXPECT_FALSE(h.MoveNodeAndRecheck(t.upper, t.top));
    QTreeWidgetItem *moved = t.upper->child(t.upper->childCount() - 1);
    EXPECT_EQ(moved->text(0), QStringLiteral("x"));
    EXPECT_EQ(S(moved), C);
    EXPECT_EQ(S(t.upper), P);
    EXPECT_EQ(S(t.root), P);
    EXPECT_TRUE(h.MoveNodeAndRecheck(t.root, moved));
    EXPECT_EQ(S(t.upper), U);
    EXPECT_EQ(S(t.root), U);
}

TEST_F(HierarchyTest, MovingAGroupKeepsItsSubtreeAndTheOldParentFollows)
{
    Tree t;
    THierarchy h(&t.view);
    h.ToggleNode(t.upper);
    ASSERT_EQ(S(t.heating), P);
    t.upper->setExpanded(true);

    EXPECT_FALSE(h.MoveNodeAndRecheck(t.empty, t.upper));
    ASSERT_EQ(t.empty->childCount(), 1);
    QTreeWidgetItem *moved = t.empty->child(0);
    EXPECT_EQ(moved->text(0), QStringLiteral("Upper"));
    EXPECT_EQ(THierarchy::NodeData(moved), 6);
    EXPECT_EQ(S(moved), C);
    ASSERT_EQ(moved->childCount(), 1);
    EXPECT_EQ(moved->child(0)->text(0), QStringLiteral("c"));
    EXPECT_EQ(THierarchy::NodeData(moved->child(0)), -1);
    EXPECT_EQ(S(moved->child(0)), C);
    EXPECT_TRUE(moved->isExpanded());
    EXPECT_EQ(S(t.empty), C);
    // Heating keeps a and b, both unchecked.
    EXPECT_EQ(t.heating->childCount(), 2);
    EXPECT_EQ(S(t.heating), U);
    EXPECT_EQ(S(t.root), P);

    // Nothing moves into its own subtree.
    EXPECT_EQ(h.MoveNode(moved->child(0), moved), nullptr);
    EXPECT_FALSE(h.MoveNodeAndRecheck(moved, moved));
    EXPECT_EQ(t.empty->child(0), moved);

    // Children come back in reverse order of a plain move, unless sorted.
    QTreeWidgetItem *h2 = h.MoveNode(t.empty, t.heating);
    EXPECT_EQ(h2->child(0)->text(0), QStringLiteral("b"));
    EXPECT_EQ(h2->child(1)->text(0), QStringLiteral("a"));
}

} // namespace
