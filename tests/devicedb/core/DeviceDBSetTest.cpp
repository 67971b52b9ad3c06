// Selection sets: set files both ways, sections of unknown kinds, the
// iteration over the selected items and the last set file in the registry.

#include "devicedb/core/DeviceDBSet.h"
#include "devicedb/core/DeviceDBTypes.h"

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Registry.h"
#include "storage/DeviceDBStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets up a store with four items in group "G": "Acél" and "Réz" of type 3, "Szelep" of type 4 and
// "Lap" of type 1. The tests select by index, so the order of insertion counts: "Acél" is 0 and
// "Réz" is 1.
class DeviceDBSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        languages.Add(QStringLiteral("Magyar"), true, true, {{"IDS_SETFILEERROR", "not a set"}});
        languages.Install();
        // Keeps the registry in the temporary folder, so that remembering the last set file
        // doesn't touch the user's settings. TearDown resets it.
        TRegistry::SetBaseFolder(dir.path() + QStringLiteral("/registry"));
        store = std::make_unique<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("t.kxd"));
        for (const auto &[type, name] : {std::pair{3, "Acél"}, std::pair{3, "Réz"}, std::pair{4, "Szelep"},
                                         std::pair{1, "Lap"}}) {
            DeviceDBHierarchy h;
            h.SetType(qint16(type));
            // The list is loaded before it is extended. Without this, saving "Réz" would replace
            // the list that holds "Acél".
            h.Load(*store);
            h.AddOrUpdate(QString::fromUtf8(name), QStringLiteral("G"), type == 4, 1, 0);
            h.Save(*store);
            store->CreateItem(qint16(type), QString::fromUtf8(name));
        }
    }
    void TearDown() override { TRegistry::SetBaseFolder(QString()); }
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    ScopedProgramState state;
    TestLanguages languages;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    std::unique_ptr<TDeviceDataModuleForm> store;
};

TEST_F(DeviceDBSetTest, ASetFileRoundTripsAndSkipsSectionsOfUnknownKinds)
{
    DeviceDBSet set(*store, true);
    set.GetHierarchy(3)->SetSelected(1, true);
    set.GetHierarchy(4)->SetSelected(0, true);
    set.SaveToFile(Path("a.set"));

    // By hand: the header, an unknown section with two names, then tubes.
    MyMemoryStream bytes;
    // A section is its title, the number of names and then the names. The first name in the
    // unknown section looks like a section title itself, so a reader has to skip by the count; one
    // that searched for the next bracket would start at the wrong place.
    bytes.WriteString(DeviceDBSet::FileHeader());
    bytes.WriteString(QStringLiteral("[FUTURE]"));
    StreamWriteInt(bytes, 2);
    bytes.WriteString(QStringLiteral("[TUBES]"));
    bytes.WriteString(QStringLiteral("x"));
    bytes.WriteString(QStringLiteral("[TUBES]"));
    StreamWriteInt(bytes, 2);
    bytes.WriteString(QString::fromUtf8("Acél"));
    // The store has no such item. The name is passed over and doesn't stop the loading.
    bytes.WriteString(QStringLiteral("gone"));
    QFile file(Path("b.set"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.Data());
    file.close();

    DeviceDBSet read(*store, true);
    read.GetHierarchy(4)->SetSelected(0, true);
    read.LoadFromFile(Path("b.set"));
    // A section replaces the selection of its type, so "Acél" is now the selected one. Loading
    // a.set further down turns this round again.
    EXPECT_TRUE(read.GetHierarchy(3)->IsSelected(0));
    EXPECT_FALSE(read.GetHierarchy(3)->IsSelected(1));
    // A type without a section keeps its selection.
    EXPECT_TRUE(read.GetHierarchy(4)->IsSelected(0));
    read.LoadFromFile(Path("a.set"));
    EXPECT_FALSE(read.GetHierarchy(3)->IsSelected(0));
    EXPECT_TRUE(read.GetHierarchy(3)->IsSelected(1));

    int type = 0;
    QString name, path;
    QStringList walked;
    while (read.NextSelected(type, name, path))
        walked << QString::number(type) + name;
    EXPECT_EQ(walked, (QStringList{QString::fromUtf8("3Réz"), QStringLiteral("4Szelep")}));
    // After the last item the walk returns false and is back at its start, so the next call gives
    // the first selected item again.
    EXPECT_TRUE(read.NextSelected(type, name, path));
    EXPECT_EQ(name, QString::fromUtf8("Réz"));

    QFile other(Path("c.set"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // A well-formed string, 2 bytes of length 5 and then "nope" with its zero byte, so it is
    // refused for its text and not for its structure.
    other.write(QByteArray("\x05\x00nope\x00", 7));
    other.close();
    read.LoadFromFile(Path("c.set"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("not a set [") + Path("c.set") + QLatin1Char(']'));
    // A refused file leaves the current selection as it was.
    EXPECT_TRUE(read.GetHierarchy(3)->IsSelected(1));
}

TEST_F(DeviceDBSetTest, TheLastSetFileIsRememberedUnlessAllItemsAreOffered)
{
    DeviceDBSet set(*store, true);
    set.GetHierarchy(1)->SelectAll();
    set.SaveToFile(Path("last.set"));
    set.SaveLastSetFile();
    DeviceDBSet all(*store, true);
    all.LoadLastSetFile();
    EXPECT_TRUE(all.IsEnabled());

    // A disabled set still remembers its file: the selection comes back but isn't applied, so the
    // two states have to be restored separately.
    set.SetEnabled(false);
    set.SaveLastSetFile();
    DeviceDBSet global(*store, true);
    global.LoadLastSetFile();
    EXPECT_FALSE(global.IsEnabled());
    EXPECT_TRUE(global.GetHierarchy(1)->IsSelected(0));
    EXPECT_EQ(global.GetHierarchy(1)->ComboNames(global.IsEnabled(), false), QStringList{QStringLiteral("Lap")});

    // The remembered file is gone by now. The new set ends up enabled, although the last one saved
    // was disabled.
    QFile::remove(Path("last.set"));
    DeviceDBSet missing(*store, true);
    missing.LoadLastSetFile();
    EXPECT_TRUE(missing.IsEnabled());

    // Built without a store, this set has no lists to select in. It collects items by type and
    // name, and the saved file then selects them in a set that has a store.
    DeviceDBSet used;
    used.AddItem(3, QStringLiteral("Acél"));
    used.SaveAllToFile(Path("used.set"));
    DeviceDBSet back(*store, true);
    back.LoadFromFile(Path("used.set"));
    EXPECT_TRUE(back.GetHierarchy(3)->IsSelected(0));
    EXPECT_EQ(back.GetHierarchy(3)->SelectedCount(), 1);
}

} // namespace

#include "storage/TreeView.h"

namespace {

TEST_F(DeviceDBSetTest, TheSelectionTreeShowsAndTakesTheCheckStates)
{
    DeviceDBSet set(*store, true);
    // Two pipes in one group, one of them selected: the group is partly
    // checked.
    set.GetHierarchy(3)->SetSelected(0, true);
    MemoryTreeView tree;
    TreeCheckStates states;
    set.FillTreeView(tree, AllDeviceDBTypes(), false, true, false, false, states);
    // The tree has a top node for more than one type, so the pipes are found by their type's name
    // and not by position.
    TreeNodeHandle pipes = nullptr;
    for (int i = 0; i < tree.TopLevelCount(); ++i)
        if (tree.Text(tree.TopLevel(i)) == GetDeviceDBTypeName(3))
            pipes = tree.TopLevel(i);
    ASSERT_NE(pipes, nullptr);
    TreeNodeHandle group = tree.Child(pipes, 0);
    EXPECT_EQ(tree.Text(group), QStringLiteral("G"));
    EXPECT_EQ(states.value(group), TreePartly);
    EXPECT_EQ(states.value(pipes), TreePartly);
    EXPECT_EQ(states.value(tree.Child(group, 0)), TreeChecked);
    EXPECT_TRUE(DeviceDBSet::IsGroupNode(tree, group));
    // Groups and items are both plain nodes; an item node must not be taken for a group.
    EXPECT_FALSE(DeviceDBSet::IsGroupNode(tree, tree.Child(group, 0)));
    // Toggling a partly checked group checks it and all below it.
    DeviceDBSet::ToggleNode(tree, group, states);
    EXPECT_EQ(states.value(tree.Child(group, 1)), TreeChecked);
    EXPECT_EQ(states.value(pipes), TreeChecked);
    // Unchecking the first pipe leaves its type partly checked.
    DeviceDBSet::ToggleNode(tree, tree.Child(group, 0), states);
    EXPECT_EQ(states.value(group), TreePartly);
    // The set takes over the states only here. "Acél" was selected at the start and loses that,
    // "Réz" gains it, and "Szelep" was never checked and stays unselected.
    set.ReadSelectionFromTree(tree, states);
    EXPECT_FALSE(set.GetHierarchy(3)->IsSelected(0));
    EXPECT_TRUE(set.GetHierarchy(3)->IsSelected(1));
    EXPECT_FALSE(set.GetHierarchy(4)->IsSelected(0));
}

} // namespace
