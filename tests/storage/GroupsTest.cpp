// Groups, group paths, tree views and the group-path index.

#include "StorageTestSupport.h"

#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "storage/GroupPathDictionary.h"

#include <QLocale>

namespace {

using GroupsTest = ContainerTest;

// Group and Item are separate kinds with their own codes: a Group's parent is another Group, and
// an Item's group ID also names a Group. Calls below that take a code and a group ID always mean a
// parent of the Group kind.
constexpr qint16 Group = ItemCode::RoomGroup;
constexpr qint16 Item = ItemCode::Room;

// The tree as text, one line per node: indentation, text and data.
QStringList Dump(const MemoryTreeView &view)
{
    QStringList lines;
    // The walk is held in a std::function so that the lambda can call itself through the captured
    // name. Depth doubles into spaces: a node two levels below a top node is printed with four of
    // them, as in "    P=1".
    std::function<void(TreeNodeHandle, int)> walk = [&](TreeNodeHandle n, int depth) {
        lines << QString(depth * 2, QLatin1Char(' ')) + view.Text(n) + QLatin1Char('=') + QString::number(view.Data(n));
        for (int i = 0; i < view.ChildCount(n); ++i)
            walk(view.Child(n, i), depth + 1);
    };
    for (int i = 0; i < view.TopLevelCount(); ++i)
        walk(view.TopLevel(i), 0);
    return lines;
}

// GetOrCreateGroupPath goes down the path from the top level, reuses the groups it finds and
// creates those it misses. The table size is compared before and after, because a right ID alone
// would not show that a duplicate had been made.
TEST_F(GroupsTest, GroupPathsAreFoundOrCreatedPartByPart)
{
    auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    const qint32 a = c->CreateItem(Group, 0, QStringLiteral("A"));
    const size_t entries = c->Table().size();
    // An empty path stands for the top level: the result is 0, and no nameless group is created
    // for it.
    EXPECT_EQ(c->GetOrCreateGroupPath(Group, QString(), QLatin1Char('\\')), 0);
    EXPECT_EQ(c->Table().size(), entries);

    const qint32 b = c->GetOrCreateGroupPath(Group, QStringLiteral("A\\B"), QLatin1Char('\\'));
    // A exists already, so "A\B" adds a single entry, B.
    EXPECT_EQ(c->Table().size(), entries + 1);
    // FindItem makes the item it finds the current one, and the next line reads that item's ID, so
    // going on after a failed search would compare some other item.
    ASSERT_TRUE(c->FindItem(Group, a, QStringLiteral("B")));
    EXPECT_EQ(c->CurrentItemID(), b);
    // The separator belongs to the call, not to the stored names: the same two groups are found
    // again through a newline, and nothing is added.
    EXPECT_EQ(c->GetOrCreateGroupPath(Group, QStringLiteral("A\nB"), QLatin1Char('\n')), b);
    EXPECT_EQ(c->Table().size(), entries + 1);

    // Two separators in a row name a group without a name.
    const qint32 d = c->GetOrCreateGroupPath(Group, QStringLiteral("A\\\\D"), QLatin1Char('\\'));
    // The order of these two lines matters: finding the nameless group under A makes it current,
    // and its ID is then the parent in which D is looked up.
    EXPECT_TRUE(c->FindItem(Group, a, QString()));
    EXPECT_TRUE(c->FindItem(Group, c->CurrentItemID(), QStringLiteral("D")));
    EXPECT_EQ(c->CurrentItemID(), d);

    // GetGroupPath puts the separator after every part, the last one included, so a caller can
    // append an item's name directly.
    EXPECT_EQ(c->GetGroupPath(Group, b, QStringLiteral("\\"), false), QStringLiteral("A\\B\\"));
    EXPECT_EQ(c->GetGroupPath(Group, b, QStringLiteral(" / "), true), QStringLiteral("A / B / "));
    // Neither 0, the top level, nor NoID names a group, so both give an empty path without even a
    // separator.
    EXPECT_EQ(c->GetGroupPath(Group, 0, QStringLiteral("\\"), false), QString());
    EXPECT_EQ(c->GetGroupPath(Group, NoID, QStringLiteral("\\"), false), QString());
    QString whole, upper;
    // The parts are joined without a separator: for B the whole is "AB" and the upper part, which
    // leaves out the group itself, is "A". For the top-level group A the upper part is therefore
    // empty.
    c->GetGroupPathParts(Group, b, whole, upper);
    EXPECT_EQ(whole, QStringLiteral("AB"));
    EXPECT_EQ(upper, QStringLiteral("A"));
    c->GetGroupPathParts(Group, a, whole, upper);
    EXPECT_EQ(whole, QStringLiteral("A"));
    EXPECT_EQ(upper, QString());

    // A deleted ancestor breaks the chain: the path from the break down.
    c->BeginSession(QStringLiteral("s"));
    c->DeleteItem(Group, 0, QStringLiteral("A"));
    // B still carries the ID of the deleted A as its parent. The walk up from B finds no such
    // group and returns what it has gathered so far.
    EXPECT_EQ(c->GetGroupPath(Group, b, QStringLiteral("\\"), false), QStringLiteral("B\\"));
    c->EndSession();
}

TEST_F(GroupsTest, SplitFirstPathPart)
{
    QString path = QStringLiteral("A\\B\\C");
    // The path is passed by reference and loses the returned part together with its separator:
    // "A\B\C" gives "A" and leaves "B\C".
    EXPECT_EQ(SplitFirstPathPart(path, QLatin1Char('\\')), QStringLiteral("A"));
    EXPECT_EQ(path, QStringLiteral("B\\C"));
    path = QStringLiteral("last");
    EXPECT_EQ(SplitFirstPathPart(path, QLatin1Char('\\')), QStringLiteral("last"));
    // Without a separator the whole text is the first part and nothing remains, so a loop that
    // runs while the path is not empty comes to an end.
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(SplitFirstPathPart(path, QLatin1Char('\\')), QString());
}

TEST_F(GroupsTest, FillGroupTreeAddsGroupsListedBeforeTheirParentsInLaterPasses)
{
    auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    const qint32 p = c->CreateItem(Group, 0, QStringLiteral("P"));
    const qint32 q = c->CreateItem(Group, 0, QStringLiteral("Q"));
    // The move gives P the parent q, which sorts it behind its own child C. A single pass over the
    // table would reach C while P has no node yet, so C can only be placed once P is in the tree.
    ASSERT_TRUE(c->MoveItem(Group, 0, QStringLiteral("P"), q));
    const qint32 ch = c->CreateItem(Group, p, QStringLiteral("C"));
    // Table order: Q (group 0), C (group p), P (group q): C before its parent,
    // P after its own.
    c->CreateItem(Item, ch, QStringLiteral("room1"));
    c->CreateItem(Item, ch, QStringLiteral("room2"));
    c->CreateItem(Item, 0, QStringLiteral("top room"));
    c->CreateItem(Item, 999, QStringLiteral("lost room")); // no such group
    // Neither 998 nor 999 is the ID of a group. The expected tree holds neither of the two lost
    // entries: they are left out, not hung under the root.
    c->CreateItem(Group, 998, QStringLiteral("lost group"));

    MemoryTreeView view;
    // This node is here so that the clearing asked for by the last argument of FillGroupTree can
    // be seen: the new root gets index 0 and "old" is missing from the dump.
    view.AddNode(nullptr, QStringLiteral("old"), 5);
    const int root = c->FillGroupTree(QStringLiteral("Rooms"), Group, view, true);
    EXPECT_EQ(root, 0);
    // The index returned by FillGroupTree tells AddItemsToTree under which root to look for the
    // groups, so the groups have to be filled in first.
    c->AddItemsToTree(Item, view, root);
    // The number after each name is the node's data: 0 for the root, the group's ID for a group
    // and -1 for an item. Items in group 0 hang directly under the root, after its groups.
    EXPECT_EQ(Dump(view), QStringList({QStringLiteral("Rooms=0"), QStringLiteral("  Q=%1").arg(q),
                                       QStringLiteral("    P=%1").arg(p), QStringLiteral("      C=%1").arg(ch),
                                       QStringLiteral("        room1=-1"), QStringLiteral("        room2=-1"),
                                       QStringLiteral("  top room=-1")}));
    EXPECT_TRUE(view.IsExpanded(view.TopLevel(0)));
    EXPECT_EQ(view.Selected(), view.TopLevel(0));

    // Without clearing, a second root comes after what is there.
    const int second = c->FillGroupTree(QStringLiteral("Again"), Group, view, false);
    // The index counts the nodes of the whole view, not just the top-level ones. The first tree
    // has seven (the root, three groups and three rooms), so the next root is number 7, and a
    // second equal tree brings the count to 14.
    EXPECT_EQ(second, 7);
    EXPECT_EQ(view.NodeAt(second), view.TopLevel(1));
    c->AddItemsToTree(Item, view, second);
    EXPECT_EQ(view.NodeCount(), 14);

    // Item nodes carry -1 and are never taken for groups.
    EXPECT_EQ(TDataModuleForm::FindTreeNode(view, view.TopLevel(0), ch, nullptr),
              view.Child(view.Child(view.Child(view.TopLevel(0), 0), 0), 0));
    EXPECT_EQ(TDataModuleForm::FindTreeNode(view, view.TopLevel(0), 12345, nullptr), nullptr);
}

TEST_F(GroupsTest, GroupTreesListSiblingsInTheLanguagesOrder)
{
    // A default-constructed QLocale takes over the default of the moment, so this has to come
    // before setDefault. The default holds for the whole process: without the restoring call at
    // the end, later tests would run with Hungarian rules.
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("hu_HU")));
    auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    for (const char *name : {"Vakolatok", "Üveg", "Ágy", "Ablak", "Csempe", "Cukor"})
        c->CreateItem(Group, 0, QString::fromUtf8(name));
    const qint32 g = c->CreateItem(Group, 0, QStringLiteral("Öntvény"));
    for (const char *name : {"Zárt", "Ólom", "Oszlop"})
        c->CreateItem(Item, g, QString::fromUtf8(name));
    MemoryTreeView view;
    c->AddItemsToTree(Item, view, c->FillGroupTree(QStringLiteral("Anyagok"), Group, view, true));
    QStringList texts = Dump(view);
    // The IDs play no part in the order, so each line is cut at its first '=': "  Ágy=3" becomes "
    // Ágy".
    for (QString &t : texts)
        t = t.section(QLatin1Char('='), 0, 0);
    // In Hungarian "cs" is a letter of its own after "c", so Cukor precedes Csempe, the reverse of
    // a comparison by character. The accent on Á or Ó only decides between otherwise equal words
    // (Ablak before Ágy, Ólom before Oszlop), while Ö and Ü are letters that follow O and U.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Anyagok"), QStringLiteral("  Ablak"), QStringLiteral("  Ágy"),
                                  QStringLiteral("  Cukor"), QStringLiteral("  Csempe"), QStringLiteral("  Öntvény"),
                                  QStringLiteral("    Ólom"), QStringLiteral("    Oszlop"), QStringLiteral("    Zárt"),
                                  QStringLiteral("  Üveg"), QStringLiteral("  Vakolatok")}));
    QLocale::setDefault(previous);
}

TEST_F(GroupsTest, DeleteGroupStopsAtABuildingThatHoldsRooms)
{
    auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    const qint32 g = c->CreateItem(ItemCode::BuildingGroup, 0, QStringLiteral("Site"));
    for (const char *n : {"A", "B", "C"})
        c->CreateItem(ItemCode::Building, g, QString::fromLatin1(n));
    // The check is installed for the whole program and not per container. It answers true for a
    // building that has contents, here only B, and so makes DeleteGroup refuse that one.
    SetBuildingContentsCheck(
        [](TDataModuleForm &, const QString &name, qint32) { return name == QStringLiteral("B"); });
    const qsizetype undo = c->UndoList().size();
    EXPECT_FALSE(c->DeleteGroup(ItemCode::BuildingGroup, ItemCode::Building, g, QStringLiteral("Site"), 0));
    // The buildings are deleted one after another until one refuses. A is gone by then and is not
    // brought back, while C after B and the group itself are untouched.
    EXPECT_FALSE(c->FindItem(ItemCode::Building, g, QStringLiteral("A")));
    EXPECT_TRUE(c->FindItem(ItemCode::Building, g, QStringLiteral("B")));
    EXPECT_TRUE(c->FindItem(ItemCode::Building, g, QStringLiteral("C")));
    EXPECT_TRUE(c->FindItem(ItemCode::BuildingGroup, 0, QStringLiteral("Site")));
    // A deletion that stops part-way still forms one undo step, found at the front of the list.
    // The assertion also keeps first() from being called on an empty list.
    ASSERT_EQ(c->UndoList().size(), undo + 1);
    EXPECT_EQ(c->UndoList().first().Name, QStringLiteral("Delete group Site"));

    // Once nothing refuses, the group goes with its items; subgroups stay.
    SetBuildingContentsCheck({});
    const qint32 sub = c->CreateItem(ItemCode::BuildingGroup, g, QStringLiteral("Sub"));
    MemoryTreeView view;
    c->FillGroupTree(QStringLiteral("root"), ItemCode::BuildingGroup, view, true);
    TreeNodeHandle site = view.Child(view.TopLevel(0), 0);
    ASSERT_EQ(view.Text(site), QStringLiteral("Site"));
    // This overload takes the group from a tree node instead of an ID and a name, so the tree has
    // to be filled after Sub was created and while Site still exists.
    EXPECT_TRUE(c->DeleteGroup(ItemCode::BuildingGroup, ItemCode::Building, view, site));
    QList<Reference> left;
    c->ListItems(ItemCode::Building, left);
    EXPECT_TRUE(left.isEmpty());
    EXPECT_FALSE(c->FindItem(ItemCode::BuildingGroup, 0, QStringLiteral("Site")));
    // Sub is not moved up: it is still found under g, although no group has that ID any more.
    EXPECT_TRUE(c->FindItem(ItemCode::BuildingGroup, g, QStringLiteral("Sub")));
    EXPECT_EQ(c->CurrentItemID(), sub);
}

TEST_F(GroupsTest, CyclicGroupParentsCannotHangAndMoveRefusesToMakeThem)
{
    auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    const qint32 a = c->CreateItem(Group, 0, QStringLiteral("A"));
    const qint32 b = c->CreateItem(Group, a, QStringLiteral("B"));
    const qint32 d = c->CreateItem(Group, b, QStringLiteral("D"));
    const qsizetype undo = c->UndoList().size();
    // The three targets are A itself, its child and its grandchild. Each would close a ring, so
    // MoveItem has to look at all the ancestors of the target and not just at its direct parent.
    EXPECT_FALSE(c->MoveItem(Group, 0, QStringLiteral("A"), a));
    EXPECT_FALSE(c->MoveItem(Group, 0, QStringLiteral("A"), b));
    EXPECT_FALSE(c->MoveItem(Group, 0, QStringLiteral("A"), d));
    // A refused move leaves no undo step behind.
    EXPECT_EQ(c->UndoList().size(), undo);
    EXPECT_TRUE(c->MoveItem(Group, b, QStringLiteral("D"), 0)); // moving up is fine
    // From here on D lies beside B under A, which decides the path expected for D at the end of
    // the test.
    EXPECT_TRUE(c->MoveItem(Group, 0, QStringLiteral("D"), a));
    // An item may go into any group: its groups are of another code.
    c->CreateItem(Item, 0, QStringLiteral("room"));
    EXPECT_TRUE(c->MoveItem(Item, 0, QStringLiteral("room"), b));

    // A file can still hold a cycle (written by hand or by an older version):
    // A under B, B under A.
    c->BeginSession(QStringLiteral("raw"));
    ASSERT_TRUE(c->FindItem(Group, 0, QStringLiteral("A")));
    // SetCurrentItemGroup writes the parent without the check that MoveItem makes, which is how
    // the ring gets in. It acts on the current item, so the search for A must come directly before
    // it.
    c->SetCurrentItemGroup(b);
    c->EndSession();
    // The walk up from B reaches A, whose parent is B again. It stops at the group already
    // visited, so each name appears once.
    EXPECT_EQ(c->GetGroupPath(Group, b, QStringLiteral("\\"), false), QStringLiteral("A\\B\\"));
    QString whole, upper;
    c->GetGroupPathParts(Group, b, whole, upper);
    EXPECT_EQ(whole, QStringLiteral("AB"));
    MemoryTreeView view;
    c->FillGroupTree(QStringLiteral("root"), Group, view, true);
    // A and B each wait for a parent that never gets a node, and D waits for A. The filling must
    // end when a pass adds nothing, or it would run forever.
    EXPECT_EQ(view.NodeCount(), 1); // neither A nor B reaches the top level
    c->AddItemsToTree(Item, view, 0);
    // The room lies in B, which has no node, so it is left out as well.
    EXPECT_EQ(view.NodeCount(), 1);

    TGroupPathDictionary index(c.get(), Group);
    ASSERT_EQ(index.Items().size(), 3u);
    // Resolved means that the chain of parents ends at the top level. D is not part of the ring,
    // but its chain leads into it, so it is unresolved too.
    for (const TPathDictionaryItem &item : index.Items())
        EXPECT_FALSE(item.Resolved) << item.Ref.Name.toStdString();
    EXPECT_EQ(index.PathOf(b, QLatin1Char('\\')), QStringLiteral("A\\B"));
    // The chain from D goes to A, then to B, and stops because A comes next again. Read from the
    // top that gives "B\A\D".
    EXPECT_EQ(index.PathOf(d, QLatin1Char('\\')), QStringLiteral("B\\A\\D"));
}

TEST_F(GroupsTest, GroupPathIndexLabelsGroupsOfTheOpenProject)
{
    auto c = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    const qint32 a = c->CreateItem(Group, 0, QStringLiteral("A"));
    const qint32 b = c->CreateItem(Group, a, QStringLiteral("B"));
    const qint32 cc = c->CreateItem(Group, b, QStringLiteral("C"));
    const qint32 orphan = c->CreateItem(Group, 4242, QStringLiteral("O"));

    {
        // Program() has not been given a project at this point. The index is then empty and its
        // lookups answer with nullptr or an empty path.
        TGroupPathDictionary none(Program().Project, Group);
        EXPECT_TRUE(none.Items().empty());
        EXPECT_EQ(none.FindByObject(a), nullptr);
        EXPECT_EQ(none.PathOf(cc, QLatin1Char('\\')), QString());
    }
    Program().Project = c.get();
    TGroupPathDictionary index(Program().Project, Group);
    ASSERT_EQ(index.Items().size(), 4u);
    const TPathDictionaryItem *ia = index.FindByObject(a);
    const TPathDictionaryItem *ib = index.FindByObject(b);
    const TPathDictionaryItem *ic = index.FindByObject(cc);
    const TPathDictionaryItem *io = index.FindByObject(orphan);
    // The pointers are dereferenced below, so a missing entry has to end the test here.
    ASSERT_TRUE(ia && ib && ic && io);
    EXPECT_EQ(ia->Path, QString());
    EXPECT_EQ(ib->Path, QStringLiteral("A"));
    // Path holds only the names above the group, joined without a separator, and GetFullPath adds
    // the group's own name: "AB" and "C" make "ABC".
    EXPECT_EQ(ic->Path, QStringLiteral("AB"));
    EXPECT_EQ(ia->GetFullPath(), QStringLiteral("A"));
    EXPECT_EQ(ic->GetFullPath(), QStringLiteral("ABC"));
    EXPECT_TRUE(ic->Resolved);
    // The orphan's Path is empty just like that of the top-level group A. Only Resolved tells the
    // two apart.
    EXPECT_FALSE(io->Resolved);
    EXPECT_EQ(io->Path, QString());
    EXPECT_EQ(ic->Ref.GroupID, b);
    EXPECT_EQ(ic->Ref.TypeCode, Group);
    // Unlike GetGroupPath, PathOf puts separators only between the parts and none at the end.
    EXPECT_EQ(index.PathOf(cc, QLatin1Char('\\')), QStringLiteral("A\\B\\C"));
    EXPECT_EQ(index.PathOf(0, QLatin1Char('\\')), QString());
    EXPECT_EQ(index.PathOf(777, QLatin1Char('\\')), QString());
    EXPECT_EQ(index.FindByObject(NoID), nullptr);
}

} // namespace
