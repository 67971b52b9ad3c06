// The structure library and the structure-defaults page of the import
// wizards, driven through their named controls.

#include "core/ColorTags.h"
#include "widgets/ControlHelpers.h"
#include "ui/import/gbXMLReadForm.h"

#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewAnsiStringForm.h"
#include "core/ProgramState.h"
#include "import/wizard/ImportStructureLibrary.h"
#include "ui/fabric/OthersideTempFrame.h"
#include "platform/Registry.h"
#include "reports/columns/ColumnFormat.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds a structure that exists only in memory. It has a group path but NoID for the group, so it
// refers to no stored group of the project. The U value 0.5 is what the column test reads back as
// 0.500.
Panel PagesTestStructure(const QString &path, const QString &name)
{
    Panel p;
    p.SetName(name);
    p.SetPath(path, NoID);
    p.Type.Set(0);
    p.simple = 1;
    p.k = 0.5f;
    return p;
}

// Looks at the direct children only, so a nested group has to be searched from its own parent:
// Inner is found from Walls, not from the root. Returns null when no child bears the name.
QTreeWidgetItem *ChildNamed(QTreeWidgetItem *node, const QString &text)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}

// The members are built in the order they are declared and destroyed in reverse. The project file
// lies in dir, so dir has to stay declared before project, and m_state, being first, goes last.
class ImportWizardPagesTest : public ::testing::Test {
protected:
    ImportWizardPagesTest()
        : project(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project)
    {
        // The tests compare messages and the root's caption with these exact texts, so a change
        // here needs the same change in the expectations. The last entry is what the tree's root
        // shows.
        langs.Add("Magyar", true, true,
                  {{"IDS_GROUPNAMEEXIST", "Van már ilyen csoport"},
                   {"IDS_ROOTNAMECANNOTCHANGE", "A gyökér neve nem változhat"},
                   {"IDS_ITEMNAMEEXIST", "Van már ilyen elem"},
                   {"IDS_PRINTCATEGORY+2", "Szerkezetek"}});
        langs.Install();
    }

    // Hands out pointers to the fixture's members, so a wizard made from it has to be a local of
    // the test and end before the fixture does.
    ProjectContext Context() { return {&project, &options, nullptr}; }

    ScopedProgramState m_state;
    TestLanguages langs;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    TProjektOptions options;
    TDataModuleForm project;
};

} // namespace

TEST_F(ImportWizardPagesTest, LibraryGroupsAndStructuresAreEditedInTheTreeAndTheList)
{
    TgbXMLReadForm wizard(nullptr, Context(), dir.path() + QLatin1Char('/'));
    // Walls2 begins with the letters of Walls but is not below it. Renaming Walls must carry
    // Walls\Inner along and leave Walls2 alone, which a plain comparison of beginnings would get
    // wrong.
    wizard.Library = {PagesTestStructure(QStringLiteral("Walls"), QStringLiteral("Brick")),
                      PagesTestStructure(QStringLiteral("Walls\\Inner"), QStringLiteral("Block")),
                      PagesTestStructure(QStringLiteral("Walls2"), QStringLiteral("Stone"))};
    // The library was replaced directly, so the tree has to be rebuilt before its items are looked
    // up.
    wizard.BuildStructureTree();
    auto *tree = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsTreeView"));
    auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsListView"));
    QTreeWidgetItem *root = tree->topLevelItem(0);
    ASSERT_EQ(root->text(0), QStringLiteral("Szerkezetek"));
    QTreeWidgetItem *walls = ChildNamed(root, QStringLiteral("Walls"));
    ASSERT_NE(walls, nullptr);

    // A sibling's name is refused; a new one re-paths the group only.
    walls->setText(0, QStringLiteral("Walls2"));
    // Changing the item's text stands for an edit in place. The wizard answers within that call,
    // so the old name is already back here.
    EXPECT_EQ(walls->text(0), QStringLiteral("Walls"));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Van már ilyen csoport"));
    // The two blanks at the end are cut, and the sub-group's path follows the new name:
    // Walls\Inner becomes Outer walls\Inner.
    walls->setText(0, QStringLiteral("Outer walls  "));
    EXPECT_EQ(walls->text(0), QStringLiteral("Outer walls"));
    EXPECT_TRUE(GroupHasStructure(wizard.Library, QStringLiteral("Outer walls\\Inner"), QStringLiteral("Block")));
    EXPECT_TRUE(GroupHasStructure(wizard.Library, QStringLiteral("Walls2"), QStringLiteral("Stone")));
    root->setText(0, QStringLiteral("Other"));
    EXPECT_EQ(root->text(0), QStringLiteral("Szerkezetek"));
    EXPECT_EQ(prompts.Messages.last().Text, QStringLiteral("A gyökér neve nem változhat"));

    // A group cannot go into its own sub-group.
    QTreeWidgetItem *inner = ChildNamed(walls, QStringLiteral("Inner"));
    ASSERT_NE(inner, nullptr);
    wizard.PanelsTreeViewMouseDown(walls); // the renames disarmed the drag: this press re-arms it
    wizard.PanelsTreeViewMouseDown(walls);
    EXPECT_FALSE(wizard.PanelsTreeViewDragOver(inner));
    EXPECT_TRUE(wizard.PanelsTreeViewDragOver(ChildNamed(root, QStringLiteral("Walls2"))));
    // Ends the group's drag without a drop, before the presses on a structure row below.
    wizard.EndDrag();

    // A structure row: renaming to its own name and blanks changes nothing,
    // a drop on its own group does nothing, a drop on another moves it.
    tree->setCurrentItem(walls);
    // The list shows the structures standing directly in the chosen group: Brick counts, Block in
    // the sub-group Inner does not.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem *brick = list->topLevelItem(0);
    brick->setText(0, QStringLiteral("Brick   "));
    EXPECT_EQ(brick->text(0), QStringLiteral("Brick"));
    EXPECT_TRUE(GroupHasStructure(wizard.Library, QStringLiteral("Outer walls"), QStringLiteral("Brick")));
    wizard.PanelsListViewMouseDown(brick); // the rename disarmed the drag: this press only arms it
    EXPECT_TRUE(wizard.DraggedStructureName().isEmpty());
    wizard.PanelsListViewMouseDown(brick);
    ASSERT_EQ(wizard.DraggedStructureName(), QStringLiteral("Brick"));
    EXPECT_EQ(wizard.DraggedStructureType(), 0);
    // A drop does not end the drag: the drop on Walls2 below works without another press, and
    // EndDrag closes it afterwards.
    wizard.PanelsTreeViewDragDrop(walls);
    EXPECT_EQ(list->topLevelItemCount(), 1);
    wizard.PanelsTreeViewDragDrop(ChildNamed(root, QStringLiteral("Walls2")));
    wizard.EndDrag();
    // Outer walls is still the chosen group, so its list is empty once Brick has gone to Walls2.
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(GroupHasStructure(wizard.Library, QStringLiteral("Walls2"), QStringLiteral("Brick")));

    // A new structure whose name prompt is cancelled adds nothing.
    int prompted = 0;
    // The runner answers dialogs in place of a user. It counts the name prompts and cancels
    // whatever opens, so a second prompt would show in the count.
    ScopedModalRunner runner([&](QDialog &dialog) {
        if (qobject_cast<TNewAnsiStringForm *>(&dialog))
            ++prompted;
        return int(IDCANCEL);
    });
    const size_t size = wizard.Library.size();
    wizard.CreateItemActionExecute();
    EXPECT_EQ(prompted, 1);
    EXPECT_EQ(wizard.Library.size(), size);
}

TEST_F(ImportWizardPagesTest, DefaultsPageStoresWhatWasReadBeforeABadNumber)
{
    {
        // The block ends the first wizard before the second is opened. The defaults it stored are
        // kept per wizard kind and outlive it.
        TgbXMLReadForm wizard(nullptr, Context(), dir.path() + QLatin1Char('/'));
        EXPECT_EQ(wizard.findChild<QLineEdit *>(QStringLiteral("WallAbsorption"))->text(), QStringLiteral("0.7"));
        EXPECT_EQ(wizard.findChild<QLineEdit *>(QStringLiteral("RoofAbsorption"))->text(), QStringLiteral("0.4"));
        EXPECT_EQ(wizard.findChild<QLineEdit *>(QStringLiteral("GlassRatio"))->text(), QStringLiteral("100"));
        EXPECT_NE(wizard.findChild<TOthersideTempFrame *>(QStringLiteral("TOthersideTempFrame1")), nullptr);
        wizard.findChild<QLineEdit *>(QStringLiteral("WallAbsorption"))->setText(QStringLiteral("0.55"));
        wizard.findChild<QLineEdit *>(QStringLiteral("k"))->setText(QStringLiteral("1.4"));
        wizard.findChild<QLineEdit *>(QStringLiteral("GlassRatio"))->setText(QStringLiteral("80"));
        wizard.findChild<QComboBox *>(QStringLiteral("SunFactor"))->setCurrentIndex(2);
        // The value -1 is refused here and the reading stops at it. What is read earlier is
        // stored, such as 0.55 and 1.4, while the 0.5 typed into ShadowFactor below is not reached
        // and 1.0 stays.
        wizard.findChild<QLineEdit *>(QStringLiteral("NightPlusR"))->setText(QStringLiteral("-1"));
        wizard.findChild<QLineEdit *>(QStringLiteral("ShadowFactor"))->setText(QStringLiteral("0.5"));
        // The page is read as Next on it reads it.
        wizard.PageControl->setCurrentWidget(wizard.DefaultsPage);
        // The bad number keeps the page open, yet the values read before it are stored, and no
        // message is shown.
        wizard.NextClick();
        EXPECT_EQ(wizard.PageControl->currentWidget(), wizard.DefaultsPage);
        const StructureDefaults &d = WizardStructureDefaults(WizardKind::gbXML);
        EXPECT_FLOAT_EQ(d.Template.Absorption, 0.55f);
        EXPECT_FLOAT_EQ(d.Template.U, 1.4f);
        EXPECT_FLOAT_EQ(d.Template.GlassRatio, 80.0f);
        EXPECT_EQ(d.Template.SunFactor, 2);
        EXPECT_FLOAT_EQ(d.Template.ShadowFactor, 1.0f); // after the bad number: not read
        EXPECT_TRUE(prompts.Messages.isEmpty());
    }
    // The next wizard of the run opens with them, but the sun factor list at
    // its first entry; in g mode only the g value is read.
    TgbXMLReadForm again(nullptr, Context(), dir.path() + QLatin1Char('/'));
    EXPECT_EQ(again.findChild<QLineEdit *>(QStringLiteral("WallAbsorption"))->text(), QStringLiteral("0.55"));
    EXPECT_EQ(again.findChild<QLineEdit *>(QStringLiteral("k"))->text(), QStringLiteral("1.4"));
    EXPECT_EQ(again.findChild<QComboBox *>(QStringLiteral("SunFactor"))->currentIndex(), 0);
    again.findChild<QRadioButton *>(QStringLiteral("GlassModeg"))->setChecked(true);
    EXPECT_TRUE(again.findChild<QLineEdit *>(QStringLiteral("Nu"))->isReadOnly());
    EXPECT_FALSE(again.findChild<QLineEdit *>(QStringLiteral("g"))->isReadOnly());
    // Read-only stops typing, not setText, so the field really holds 0.2 when the page is read.
    // GlassFactor staying at 1.0 shows that it was passed over.
    again.findChild<QLineEdit *>(QStringLiteral("Nu"))->setText(QStringLiteral("0.2"));
    again.findChild<QLineEdit *>(QStringLiteral("g"))->setText(QStringLiteral("0.6"));
    again.PageControl->setCurrentWidget(again.DefaultsPage);
    again.NextClick();
    const StructureDefaults &d = WizardStructureDefaults(WizardKind::gbXML);
    EXPECT_EQ(d.Template.GlassMode, 1);
    EXPECT_FLOAT_EQ(d.Template.GlassgValue, 0.6f);
    EXPECT_FLOAT_EQ(d.Template.GlassFactor, 1.0f);
}

TEST_F(ImportWizardPagesTest, TheStructureListShowsTheStoredColumnsInTheListFont)
{
    QTemporaryDir settings;
    // Sends the settings to a temporary folder. This has to come before the first registry access,
    // or the test would read and write the settings of whoever runs it.
    TRegistry::SetBaseFolder(settings.path());
    // Puts the base folder back even when an ASSERT leaves the test early. Declared after the
    // temporary folder, it runs before that folder is deleted.
    const struct Restore {
        ~Restore() { TRegistry::SetBaseFolder(QString()); }
    } restore;
    {
        // The block closes this registry object before the wizard reads the fonts.
        TRegistry registry;
        ASSERT_TRUE(OpenProductRegistryKey(registry));
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Fonts"), true));
        registry.WriteString(QStringLiteral("ListName"), QStringLiteral("DejaVu Sans"));
        registry.WriteInteger(QStringLiteral("ListSize"), 13);
    }
    // The user has hidden the type column of the structure list.
    TListHeader layout;
    layout.SetFormatName(QStringLiteral("PanelItemsTitle"));
    ASSERT_GT(layout.Format.ColumnCount(), 3);
    // The column is found by its ID, 1, since its place may differ from its ID. The check below
    // keeps a negative place from reaching GetColumn.
    const int type = layout.Format.PositionOf(1);
    ASSERT_GE(type, 0);
    layout.Format.GetColumn(type)->Visible = false;
    // The layout is stored under PanelItemsTitle3, while the format itself is called
    // PanelItemsTitle. The wizard's header has to carry both names, or it would not find what is
    // stored here.
    ASSERT_TRUE(WriteColumnOrder(layout.Format, ProductKeyName(), QStringLiteral("PanelItemsTitle3")));
    // A hidden column gets no section in the list, so the list's column count has to match the
    // visible columns and not the size of the format.
    int visible = 0;
    for (int i = 0; i < layout.Format.ColumnCount(); ++i)
        visible += layout.Format.GetColumn(i)->Visible ? 1 : 0;

    TgbXMLReadForm wizard(nullptr, Context(), dir.path() + QLatin1Char('/'));
    auto *list = dynamic_cast<TListViewWithHeader *>(wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsListView")));
    ASSERT_NE(list, nullptr);
    TListHeader *header = list->Header();
    EXPECT_EQ(header->FormatName(), QStringLiteral("PanelItemsTitle"));
    EXPECT_EQ(header->RegistryName, QStringLiteral("PanelItemsTitle3"));
    EXPECT_EQ(list->columnCount(), visible);
    // The section of the column with ID 4. It is searched for because a hidden column shifts the
    // sections after it.
    int uSection = -1;
    for (int section = 0; section < list->columnCount(); ++section) {
        ASSERT_NE(header->ColumnOfSection(section), nullptr);
        EXPECT_NE(header->ColumnOfSection(section)->ID, 1) << "the hidden type column is shown";
        if (header->ColumnOfSection(section)->ID == 4)
            uSection = section;
    }
    ASSERT_GE(uSection, 0);
    EXPECT_EQ(list->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(header->font().family(), QStringLiteral("DejaVu Sans"));

    // A structure's row fills the columns of the layout: its name first, its
    // U value under the U column.
    wizard.Library = {PagesTestStructure(QString(), QStringLiteral("Tégla"))};
    // No group is chosen afterwards: the list shows the root's structures right after a rebuild,
    // and the empty path puts this one there.
    wizard.BuildStructureTree();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Tégla"));
    // The U cell keeps its colour tag for the list's delegate, which draws
    // it without the tag.
    EXPECT_EQ(StripColorPrefix(list->topLevelItem(0)->text(uSection)).trimmed(), QStringLiteral("0.500"));
    EXPECT_NE(dynamic_cast<TColoredSubItemDelegate *>(list->itemDelegate()), nullptr);
}
