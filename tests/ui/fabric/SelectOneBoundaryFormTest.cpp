// Picking one structure of a project: the picker opens on a group with
// structures in view (the current structure's, else the one picked from
// last, else the first with any), OK is disabled until a structure is
// chosen, a structure removed meanwhile is not taken, and OK loads the
// chosen one.

#include "FabricFormsTestSupport.h"

#include "ui/fabric/SelectOneBoundaryForm.h"

#include "model/fabric/Panel.h"

#include "core/ItemKinds.h"
#include "widgets/listview/ListHeader.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QTreeWidget>

namespace {

// Opens the structure picker on a project of three groups, one of them empty, and checks where it
// starts, when OK can be used and what it hands back. The fixture saves the structures to the
// project first; a test then picks a group, which fills the list, selects a row and clicks OK,
// after which SelectedPanel holds the structure loaded from the project. The group of a confirmed
// pick is remembered beyond the life of the form, so the order of the pickers within a test
// matters.
class SelectOneBoundaryFormTest : public FabricFormsTest {
protected:
    SelectOneBoundaryFormTest()
    {
        Project = std::make_unique<TDataModuleForm>(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                    ContainerKind::Project);
        // An empty group stands first in the tree.
        Empty = Project->CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Ablakok"));
        // These ids serve as the group when structures are created, found and deleted, and as the
        // picker's optional starting group.
        Walls = Project->CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Falak"));
        Roofs = Project->CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Tetők"));
        // Created in the opposite of alphabetical order, so a list that merely kept the order of
        // creation would fail the check of the rows.
        for (const char *name : {"Külső fal", "Belső fal"}) {
            Panel panel;
            panel.Type.Set(0);
            panel.simple = 1;
            panel.k = 0.24f;
            const QString n = QString::fromUtf8(name);
            panel.SetNameAndID(n, Project->CreateItem(ItemCode::Panel, Walls, n));
            // FindItem makes the new record current before SaveToDB writes to it. EXPECT is used
            // because the ASSERT macros return from their function, which a constructor does not
            // allow.
            EXPECT_TRUE(Project->FindItem(ItemCode::Panel, Walls, n));
            EXPECT_TRUE(panel.SaveToDB(*Project));
        }
        Panel roof;
        roof.Type.Set(0);
        roof.simple = 1;
        roof.k = 0.2f;
        roof.SetNameAndID(QStringLiteral("Lapostető"), Project->CreateItem(ItemCode::Panel, Roofs, QStringLiteral("Lapostető")));
        EXPECT_TRUE(Project->FindItem(ItemCode::Panel, Roofs, QStringLiteral("Lapostető")));
        EXPECT_TRUE(roof.SaveToDB(*Project));
    }
    // Reads the names in the order shown, without the spaces around them, so that only names and
    // order are compared.
    static QStringList Rows(const TSelectOneBoundaryForm &form)
    {
        QStringList rows;
        for (int i = 0; i < form.PanelsList->topLevelItemCount(); ++i)
            rows << form.PanelsList->topLevelItem(i)->text(0).trimmed();
        return rows;
    }
    // Making a group current fills the structure list. An unknown name changes nothing, so callers
    // check the list or the picked structure afterwards.
    static void OpenGroup(TSelectOneBoundaryForm &form, const QString &group)
    {
        QTreeWidgetItem *root = form.PanelGroups->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == group)
                form.PanelGroups->setCurrentItem(root->child(i));
    }
    // Sets both the current and the selected row, which are separate states in Qt. The text is
    // compared untrimmed here, unlike in Rows.
    static void SelectRow(TSelectOneBoundaryForm &form, const QString &name)
    {
        for (int i = 0; i < form.PanelsList->topLevelItemCount(); ++i)
            if (form.PanelsList->topLevelItem(i)->text(0) == name) {
                form.PanelsList->setCurrentItem(form.PanelsList->topLevelItem(i));
                form.PanelsList->topLevelItem(i)->setSelected(true);
            }
    }

    std::unique_ptr<TDataModuleForm> Project;
    qint32 Walls = 0;
    qint32 Empty = 0;
    qint32 Roofs = 0;
};

TEST_F(SelectOneBoundaryFormTest, ChoosesOneStructure)
{
    TSelectOneBoundaryForm form(nullptr, Project.get());
    EXPECT_EQ(form.PanelGroups->currentItem()->text(0), QStringLiteral("Falak")) << "the first group with structures";
    EXPECT_EQ(Rows(form), (QStringList{QStringLiteral("Belső fal"), QStringLiteral("Külső fal")}))
        << "its structures in view, in Hungarian order";
    EXPECT_FALSE(form.OK->isEnabled());
    // Called directly because click() does nothing on a disabled button; the handler itself has to
    // cope with an empty selection.
    form.OKClick();
    EXPECT_EQ(form.result(), QDialog::Rejected) << "nothing selected: nothing happens";

    OpenGroup(form, QStringLiteral("Ablakok"));
    EXPECT_EQ(form.PanelsList->topLevelItemCount(), 0);
    EXPECT_FALSE(form.OK->isEnabled());

    OpenGroup(form, QStringLiteral("Falak"));
    // Coming back from the empty group must fill the list again, and the row selected next depends
    // on it.
    ASSERT_EQ(form.PanelsList->topLevelItemCount(), 2);
    SelectRow(form, QStringLiteral("Külső fal"));
    EXPECT_TRUE(form.OK->isEnabled());
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.SelectedPanel->GetName(), QStringLiteral("Külső fal"));
    EXPECT_EQ(form.SelectedPanel->GetPath(), QStringLiteral("Falak"));
    // The list was only asked for names; the 0.24 shows that OK loaded the structure's data from
    // the project.
    EXPECT_FLOAT_EQ(form.SelectedPanel->k, 0.24f);
}

// The picker opens on the current structure's group; without one on the
// group picked from last; a group with nothing to pick is passed over.
TEST_F(SelectOneBoundaryFormTest, OpensOnTheGroupOfTheCurrentStructureOrTheLastPicked)
{
    {
        // Tetők is neither the first group nor the first with structures, so opening there can
        // only come from the id passed in.
        TSelectOneBoundaryForm form(nullptr, Project.get(), Roofs);
        EXPECT_EQ(form.PanelGroups->currentItem()->text(0), QStringLiteral("Tetők"));
        EXPECT_EQ(Rows(form), QStringList{QStringLiteral("Lapostető")});
        SelectRow(form, QStringLiteral("Lapostető"));
        form.OK->click();
        // The checks that follow depend on this pick, because accepting it is what makes Tetők the
        // group picked from last.
        ASSERT_EQ(form.result(), QDialog::Accepted);
    }
    {
        TSelectOneBoundaryForm form(nullptr, Project.get());
        EXPECT_EQ(form.PanelGroups->currentItem()->text(0), QStringLiteral("Tetők")) << "picked from last";
    }
    TSelectOneBoundaryForm form(nullptr, Project.get(), Empty);
    EXPECT_EQ(form.PanelGroups->currentItem()->text(0), QStringLiteral("Tetők"))
        << "an empty current group: the last one picked from";
    // "Lapostető" is the only structure in Tetők, so deleting it leaves the remembered group with
    // nothing to pick.
    ASSERT_TRUE(Project->DeleteItem(ItemCode::Panel, Roofs, QStringLiteral("Lapostető")));
    TSelectOneBoundaryForm emptied(nullptr, Project.get());
    EXPECT_EQ(emptied.PanelGroups->currentItem()->text(0), QStringLiteral("Falak"))
        << "the last group is empty now: the first with structures";
}

TEST_F(SelectOneBoundaryFormTest, ARemovedStructureIsNotTaken)
{
    TSelectOneBoundaryForm form(nullptr, Project.get());
    // Opened by name, so the test does not depend on the group the picker starts with.
    OpenGroup(form, QStringLiteral("Falak"));
    SelectRow(form, QStringLiteral("Belső fal"));
    // Deleted after its row was selected, so the list still offers a structure that the project no
    // longer has when OK is clicked.
    ASSERT_TRUE(Project->DeleteItem(ItemCode::Panel, Walls, QStringLiteral("Belső fal")));
    form.OK->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // SelectedPanel can still be read after the refused pick, and its empty name shows that
    // nothing was loaded into it.
    EXPECT_TRUE(form.SelectedPanel->GetName().isEmpty());
}

} // namespace
