/*
 * Checks the import wizard's structure library, a plain list of panels that each carry a group
 * path and a name. Groups are not stored separately: the tree is built from the paths, and
 * renaming, moving or deleting a group works on the paths of its panels. The first fixture edits a
 * small library in memory and fills it from an XML file. The second writes structures into a
 * temporary project, where one of the same name is replaced only with consent, and reads the
 * project back as a library.
 */
#include "import/wizard/ImportStructureLibrary.h"
#include "import/wizard/StructureDefaults.h"

#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The panel carries NoID, as it belongs to no stored record yet. The tests use k as a marker: a
// different value under the same path and name shows which panel ended up in the library or
// project.
Panel WizardLibraryPanel(const QString &path, const QString &name, float k = 0.5f)
{
    Panel p;
    p.SetName(name);
    p.SetPath(path, NoID);
    p.Type.Set(0);
    p.simple = 1;
    p.k = k;
    return p;
}

// Lists the library in its own order as path and name joined by a backslash; a panel without a
// path appears by its name alone.
QStringList PathsAndNames(const MappingLibrary &library)
{
    QStringList out;
    for (const Panel &p : library)
        out << StructureReference(p.GetPath(), p.GetName());
    return out;
}

// Every test gets a fresh copy of this library, and some rely on the positions: Brick is 0, Block
// 1 and Window 4. Walls2 begins with the same letters as Walls without being inside it, while
// Walls\Inner is a true subgroup.
class ImportStructureLibraryTest : public ::testing::Test {
protected:
    ScopedProgramState m_state;
    QTemporaryDir dir;
    MappingLibrary library{WizardLibraryPanel(QStringLiteral("Walls"), QStringLiteral("Brick")),
                           WizardLibraryPanel(QStringLiteral("Walls\\Inner"), QStringLiteral("Block")),
                           WizardLibraryPanel(QStringLiteral("Walls2"), QStringLiteral("Stone")),
                           WizardLibraryPanel(QStringLiteral("B"), QStringLiteral("Slab")),
                           WizardLibraryPanel(QString(), QStringLiteral("Window"))};
};

} // namespace

TEST_F(ImportStructureLibraryTest, TreeHoldsEveryGroupPathOnce)
{
    const LibraryGroupNode root = BuildLibraryGroupTree(library);
    // Five panels give three top groups: Inner hangs below Walls, and Window has no path and so
    // makes no group. The groups stand in the order of their first appearance, not sorted, which
    // is why B comes last.
    ASSERT_EQ(root.Children.size(), 3u);
    EXPECT_EQ(root.Children[0].Text, QStringLiteral("Walls"));
    ASSERT_NE(root.Children[0].Child(QStringLiteral("Inner")), nullptr);
    EXPECT_EQ(root.Children[1].Text, QStringLiteral("Walls2"));
    EXPECT_EQ(root.Children[2].Text, QStringLiteral("B"));
    // The result holds positions in the library. The empty path stands for the root, and a group
    // lists only its direct panels, so Walls does not include Block at position 1.
    EXPECT_EQ(GroupStructures(library, QString()), std::vector<int>{4});
    EXPECT_EQ(GroupStructures(library, QStringLiteral("Walls")), std::vector<int>{0});
}

TEST_F(ImportStructureLibraryTest, RenamingAGroupLeavesASiblingOfTheSamePrefixAlone)
{
    // A path belongs to the group if it is equal to it or goes on with a backslash. Walls\Inner
    // becomes Outer walls\Inner, while Walls2 must not become Outer walls2.
    RepathGroup(library, QStringLiteral("Walls"), QStringLiteral("Outer walls"));
    EXPECT_EQ(PathsAndNames(library),
              (QStringList{QStringLiteral("Outer walls\\Brick"), QStringLiteral("Outer walls\\Inner\\Block"),
                           QStringLiteral("Walls2\\Stone"), QStringLiteral("B\\Slab"), QStringLiteral("Window")}));
}

TEST_F(ImportStructureLibraryTest, DeletingAGroupRemovesItsSubGroupsButNotASibling)
{
    RemoveGroup(library, QStringLiteral("Walls"));
    EXPECT_EQ(PathsAndNames(library),
              (QStringList{QStringLiteral("Walls2\\Stone"), QStringLiteral("B\\Slab"), QStringLiteral("Window")}));
}

TEST_F(ImportStructureLibraryTest, MovingAGroupTakesItsSubGroupsAlong)
{
    // Returns the group's new path, which a caller needs to find the group again: Walls moved into
    // B is B\Walls.
    EXPECT_EQ(MoveGroup(library, QStringLiteral("Walls"), QStringLiteral("B")), QStringLiteral("B\\Walls"));
    EXPECT_EQ(PathsAndNames(library).mid(0, 2),
              (QStringList{QStringLiteral("B\\Walls\\Brick"), QStringLiteral("B\\Walls\\Inner\\Block")}));
    // The tree is a snapshot of the paths, so it is built again after the move. The pointers taken
    // below point into it and are valid only as long as root.
    const LibraryGroupNode root = BuildLibraryGroupTree(library);
    const LibraryGroupNode *b = root.Child(QStringLiteral("B"));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->Child(QStringLiteral("Walls")), nullptr);
    EXPECT_NE(b->Child(QStringLiteral("Walls"))->Child(QStringLiteral("Inner")), nullptr);

    // To the root: the group's own name alone.
    EXPECT_EQ(MoveGroup(library, QStringLiteral("B\\Walls\\Inner"), QString()), QStringLiteral("Inner"));
    // Block, still at position 1, had the path B\Walls\Inner. Moving changes paths and leaves the
    // order of the library alone.
    EXPECT_EQ(library[1].GetPath(), QStringLiteral("Inner"));
}

TEST_F(ImportStructureLibraryTest, StructuresMoveRenameAndDeleteWithinTheirGroup)
{
    EXPECT_TRUE(MoveStructure(library, QStringLiteral("Walls"), QStringLiteral("Brick"), QStringLiteral("B")));
    EXPECT_TRUE(GroupHasStructure(library, QStringLiteral("B"), QStringLiteral("Brick")));
    EXPECT_FALSE(GroupHasStructure(library, QStringLiteral("Walls"), QStringLiteral("Brick")));
    // The same move again finds no Brick left in Walls and reports false.
    EXPECT_FALSE(MoveStructure(library, QStringLiteral("Walls"), QStringLiteral("Brick"), QStringLiteral("B")));
    RenameStructure(library, QStringLiteral("B"), QStringLiteral("Brick"), QStringLiteral("Clinker"));
    EXPECT_TRUE(GroupHasStructure(library, QStringLiteral("B"), QStringLiteral("Clinker")));
    EXPECT_TRUE(DeleteStructure(library, QStringLiteral("B"), QStringLiteral("Clinker")));
    EXPECT_EQ(library.size(), 4u);
}

TEST_F(ImportStructureLibraryTest, ImportingAFileTwiceAsksForEachStructure)
{
    // The mixed case of the ending is deliberate, as the file must still be accepted. The first
    // panel goes into the existing group Walls, the second has an empty path and no k.
    const QString file = WriteTestFile(dir.path() + QStringLiteral("/panels.Xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvend32Project>
  <Kalvend32Panel Type="Outer wall" Layered="No">
    <k>0.25</k>
    <ItemHeader><ItemName>Imported</ItemName><ItemPath>Walls</ItemPath><ID>-1</ID></ItemHeader>
  </Kalvend32Panel>
  <Kalvend32Panel Layered="No">
    <ItemHeader><ItemName>Other</ItemName><ItemPath></ItemPath><ID>-1</ID></ItemHeader>
  </Kalvend32Panel>
</Kalvend32Project>)");
    EXPECT_TRUE(IsStructureXmlFileName(file));
    EXPECT_FALSE(IsStructureXmlFileName(QStringLiteral("a.xm")));
    // Without a dot the text is a bare name, not an ending.
    EXPECT_FALSE(IsStructureXmlFileName(QStringLiteral("xml")));
    QStringList asked;
    QStringList errors;
    // Answers yes every time and records what was asked, so the list shows exactly which
    // structures met one of the same path and name.
    const auto ask = [&](const QString &path, const QString &name) {
        asked << StructureReference(path, name);
        return true;
    };
    const auto report = [&](const QString &text) { errors << text; };
    // Both structures are new to the library, so the count is 2 and nothing is asked.
    EXPECT_EQ(ImportStructuresFromFile(library, file, nullptr, ask, report), 2);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(GroupHasStructure(library, QStringLiteral("Walls"), QStringLiteral("Imported")));
    EXPECT_TRUE(GroupHasStructure(library, QString(), QStringLiteral("Other")));
    const size_t size = library.size();

    // Marks the imported panel with a k that is not in the file, so that the second import can be
    // told from one that kept the old panel.
    library[size_t(FindLibraryStructure(library, QStringLiteral("Walls"), QStringLiteral("Imported")))].k = 9;
    // Replaced structures count as well, so the result is 2 again, but the library must not grow.
    EXPECT_EQ(ImportStructuresFromFile(library, file, nullptr, ask, report), 2);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Walls\\Imported"), QStringLiteral("Other")}));
    EXPECT_EQ(library.size(), size);
    const Panel &replaced = library[size_t(FindLibraryStructure(library, QStringLiteral("Walls"), QStringLiteral("Imported")))];
    EXPECT_NE(replaced.k, 9.0f);

    // A name with another ending reads nothing.
    EXPECT_EQ(ImportStructuresFromFile(library, dir.path() + QStringLiteral("/panels.txt"), nullptr, ask, report), 0);
}

TEST_F(ImportStructureLibraryTest, StructureDefaultsStartWithTheFirstValuesOfARun)
{
    // The call returns a reference to a lasting record and not a copy, which is what lets the
    // assignment further down change the CAD values.
    const StructureDefaults &d = WizardStructureDefaults(WizardKind::gbXML);
    EXPECT_FLOAT_EQ(d.Template.Absorption, 0.7f);
    EXPECT_FLOAT_EQ(d.Template.Emission, 0.9f);
    // Roofs have an absorption of their own, 0.4 against the general 0.7.
    EXPECT_FLOAT_EQ(d.RoofAbsorption, 0.4f);
    EXPECT_FLOAT_EQ(d.RoofEmission, 0.9f);
    EXPECT_FLOAT_EQ(d.Template.U, 0.0f);
    EXPECT_FLOAT_EQ(d.Template.GlassRatio, 100.0f);
    EXPECT_EQ(d.Template.SunFactor, 0);
    EXPECT_FLOAT_EQ(d.Template.FNightPlusR, 0.0f);
    EXPECT_FLOAT_EQ(d.Template.FShadowFactorWinter, 1.0f);
    EXPECT_EQ(d.Template.GlassMode, 0);
    EXPECT_FLOAT_EQ(d.Template.GlassFactor, 1.0f);
    EXPECT_EQ(d.Template.ShadowMode, 0);
    EXPECT_FLOAT_EQ(d.Template.ShadowFactor, 1.0f);
    // One record per wizard kind.
    WizardStructureDefaults(WizardKind::CAD).RoofAbsorption = 0.6f;
    // The change to the CAD record must not show in the gbXML one.
    EXPECT_FLOAT_EQ(WizardStructureDefaults(WizardKind::gbXML).RoofAbsorption, 0.4f);
}

namespace {

class WizardStructureWriteTest : public ::testing::Test {
protected:
    WizardStructureWriteTest()
        : project(dir.path() + QLatin1Char('/'), QStringLiteral("w.kxp"), true, ContainerKind::Project)
    {
    }
    // The context only points at the fixture's members, so it can be made anew for each call and
    // holds nothing itself.
    ProjectContext Context() { return {&project, &options, nullptr}; }

    // Reads k back from the project instead of from memory. It gives -1 if there is no such
    // structure and -2 if the item exists but its record cannot be loaded, so the two failures can
    // be told apart. Looking up the path creates the group if it is missing, so a query may itself
    // add a group.
    float StoredK(const QString &path, const QString &name)
    {
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, path, QLatin1Char('\\'));
        if (!project.FindItem(ItemCode::Panel, group, name))
            return -1;
        Panel p(&options);
        // The ID is that of the item FindItem has just made current, so no other lookup may come
        // in between.
        p.SetNameAndID(name, project.CurrentItemID());
        return p.LoadFromRecord(project) ? p.k : -2;
    }

    ScopedProgramState m_state;
    ScriptedPrompts prompts;
    // The project is opened in this folder, so the folder has to be declared before it: members
    // are constructed in this order and destroyed in reverse, which closes the project before the
    // folder is deleted.
    QTemporaryDir dir;
    TProjektOptions options;
    TDataModuleForm project;
};

} // namespace

TEST_F(WizardStructureWriteTest, AProjectStructureOfTheSameNameIsReplacedOnlyOnYes)
{
    SessionScope session(project, QStringLiteral("t"));
    QStringList asked;
    bool answer = false;
    StructureWriteServices services;
    // The answer is read through a reference at the time of the question, so the test can change
    // its mind between two writes.
    services.AskOverwrite = [&](const QString &path, const QString &name) {
        asked << StructureReference(path, name);
        return answer;
    };
    // The accented letters also check that path and name survive being stored and looked up.
    const Panel first = WizardLibraryPanel(QStringLiteral("Falak\\Külső"), QStringLiteral("Tégla"), 0.3f);
    EXPECT_TRUE(WriteLibraryStructure(first, Context(), services));
    EXPECT_FLOAT_EQ(StoredK(QStringLiteral("Falak\\Külső"), QStringLiteral("Tégla")), 0.3f);
    // The same again: nothing to ask.
    EXPECT_TRUE(WriteLibraryStructure(first, Context(), services));
    EXPECT_TRUE(asked.isEmpty());

    // Same path and name, but k is 0.8 instead of 0.3, so this is a real conflict. On no, the call
    // returns false and the stored 0.3 stays.
    const Panel other = WizardLibraryPanel(QStringLiteral("Falak\\Külső"), QStringLiteral("Tégla"), 0.8f);
    EXPECT_FALSE(WriteLibraryStructure(other, Context(), services));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Falak\\Külső\\Tégla")});
    EXPECT_FLOAT_EQ(StoredK(QStringLiteral("Falak\\Külső"), QStringLiteral("Tégla")), 0.3f);
    answer = true;
    EXPECT_TRUE(WriteLibraryStructure(other, Context(), services));
    EXPECT_FLOAT_EQ(StoredK(QStringLiteral("Falak\\Külső"), QStringLiteral("Tégla")), 0.8f);

    // Without a question nothing is overwritten.
    const Panel third = WizardLibraryPanel(QStringLiteral("Falak\\Külső"), QStringLiteral("Tégla"), 1.5f);
    // Services made without a callback count as a no: the call returns false and 0.8 stays in the
    // project.
    EXPECT_FALSE(WriteLibraryStructure(third, Context(), StructureWriteServices{}));
    EXPECT_FLOAT_EQ(StoredK(QStringLiteral("Falak\\Külső"), QStringLiteral("Tégla")), 0.8f);
}

TEST_F(WizardStructureWriteTest, CompletionWritesUsedOrRuleStructures)
{
    SessionScope session(project, QStringLiteral("t"));
    const MappingLibrary lib{WizardLibraryPanel(QStringLiteral("A"), QStringLiteral("One"), 0.1f),
                             WizardLibraryPanel(QString(), QStringLiteral("Two"), 0.2f),
                             WizardLibraryPanel(QStringLiteral("A"), QStringLiteral("Three"), 0.3f)};
    // The numbers are positions in the library, in no particular order: 2 is Three and 1 is Two.
    // One, at 0, is not listed and must not reach the project.
    WriteUsedStructures(lib, {2, 1}, Context(), {});
    EXPECT_FLOAT_EQ(StoredK(QStringLiteral("A"), QStringLiteral("Three")), 0.3f);
    EXPECT_FLOAT_EQ(StoredK(QString(), QStringLiteral("Two")), 0.2f);
    EXPECT_EQ(StoredK(QStringLiteral("A"), QStringLiteral("One")), -1);

    MappingRules rules;
    // A rule names its target as path and name in one text, here A\One. The rule below has an
    // empty target, which names no structure and must not disturb the other.
    rules.insert(QStringLiteral("X"), QStringLiteral("A\\One"));
    rules.insert(QStringLiteral("Y"), QString());
    WriteRuleStructures(lib, rules, Context(), {});
    // This gave -1 before the rules were written, so 0.1 can only come from the rule.
    EXPECT_FLOAT_EQ(StoredK(QStringLiteral("A"), QStringLiteral("One")), 0.1f);
}

TEST_F(ImportStructureLibraryTest, AFreeNameIsOfferedForANewStructure)
{
    // With Brick and Brick (2) both taken, the next free name in Walls is Brick (3).
    library.push_back(WizardLibraryPanel(QStringLiteral("Walls"), QStringLiteral("Brick (2)")));
    // This name has 30 characters, and adding " (2)" would make 34. With a limit of 32 the name
    // itself is cut to 28, so that the number still fits: 28 + 4 = 32.
    library.push_back(WizardLibraryPanel(QString(), QString(30, QLatin1Char('x'))));
    const struct {
        const char *group, *wanted;
        int limit;
        QString offered;
    } cases[] = {
        {"Walls", "Stone", 32, QStringLiteral("Stone")},          // free in this group
        {"Walls2", "Brick", 32, QStringLiteral("Brick")},         // taken in another group only
        {"Walls", "Brick", 32, QStringLiteral("Brick (3)")},      // the first free number
        {"", "Window", 0, QStringLiteral("Window (2)")},          // no length limit
        {"", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 32, QString(28, QLatin1Char('x')) + QStringLiteral(" (2)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wanted);
        const QString name = FreeStructureName(library, QString::fromUtf8(c.group), QString::fromUtf8(c.wanted), c.limit);
        EXPECT_EQ(name, c.offered);
        // A limit of 0 means no limit, and the name is then compared with its own length, which
        // always holds.
        EXPECT_LE(name.size(), c.limit > 0 ? c.limit : name.size());
    }
}

// The wizard's library is the open project's structures, of every group
// with its path.
TEST_F(WizardStructureWriteTest, TheProjectsStructuresOfEveryGroupMakeTheLibrary)
{
    SessionScope session(project, QStringLiteral("t"));
    const MappingLibrary lib{WizardLibraryPanel(QStringLiteral("Családi ház"), QStringLiteral("Fal"), 0.1f),
                             WizardLibraryPanel(QStringLiteral("Családi ház\\Födémek"), QStringLiteral("Padlás"), 0.2f),
                             WizardLibraryPanel(QString(), QStringLiteral("Ablak"), 0.3f)};
    // All three are written first, so the library read below comes from the project's records and
    // not from lib.
    WriteUsedStructures(lib, {0, 1, 2}, Context(), {});
    const MappingLibrary read = ProjectStructureLibrary(Context());
    QStringList names = PathsAndNames(read);
    // Sorted because the order in which the project lists its groups is not part of what is
    // checked.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ablak"), QStringLiteral("Családi ház\\Fal"),
                                  QStringLiteral("Családi ház\\Födémek\\Padlás")}));
    // The panels are detached from their records: they carry NoID, like those the wizard creates
    // itself.
    for (const Panel &p : read)
        EXPECT_EQ(p.GetID(), NoID);
    const int index = FindLibraryStructure(read, QStringLiteral("Családi ház\\Födémek"), QStringLiteral("Padlás"));
    // Has to stop the test on a negative result, which would become a huge index when converted to
    // size_t below.
    ASSERT_GE(index, 0);
    EXPECT_FLOAT_EQ(read[size_t(index)].k, 0.2f);
    // A context without a project gives an empty library instead of an error.
    EXPECT_TRUE(ProjectStructureLibrary(ProjectContext{}).empty());
}
