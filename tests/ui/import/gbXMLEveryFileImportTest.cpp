// Every shipped gbXML export through the wizard, as a user does it: into the
// bundled sample (whose structures all sit in a group of its structure tree)
// and into a new, empty project. Each rule takes a structure of the project
// that fits its kind, chosen in the structure list and assigned by the
// button; where the project has none, a new structure is made from the type.
// The import ends with the rooms in the project and the building calculated.

#include "ui/certificate/SampleProjectFixture.h"

#include "ui/import/gbXMLReadForm.h"

#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewAnsiStringForm.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "import/gbxml/gbXMLProjectItems.h"
#include "import/gbxml/gbXMLWizardItems.h"
#include "import/wizard/ImportStructureLibrary.h"
#include "model/rooms/Room.h"

#include <QStackedWidget>
#include <QTableWidget>

#include <cmath>

namespace {

class gbXMLEveryFileImportTest : public SampleProjectFixture {
protected:
    gbXMLEveryFileImportTest() : SampleProjectFixture(false)
    {
        InstallgbXMLWizardItems();
        database = folder.path() + QStringLiteral("/db/");
        QDir().mkpath(database);
    }

    bool OpenNewProject()
    {
        project = std::make_unique<TDataModuleForm>(folder.path() + QLatin1Char('/'), QStringLiteral("Uj.kxp"), true,
                                                    ContainerKind::Project);
        Program().Project = project.get();
        return true;
    }

    static QString Page(QWidget &wizard)
    {
        return wizard.findChild<QStackedWidget *>(QStringLiteral("PageControl"))->currentWidget()->objectName();
    }

    // Every rule row takes the first library structure of any group that
    // fits its kind; without one a structure is made from the type. Rows of
    // openings may stay empty when nothing fits.
    void AssignEveryRule(TgbXMLReadForm &wizard)
    {
        auto *rules = wizard.findChild<QTreeWidget *>(QStringLiteral("gbXMLRulesListView"));
        auto *tree = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsTreeView"));
        auto *list = wizard.findChild<QTreeWidget *>(QStringLiteral("PanelsListView"));
        auto *assign = wizard.findChild<QPushButton *>(QStringLiteral("AssignPanelButton"));
        const gbXMLProjectItems *items = CurrentgbXMLProjectItems();
        const auto nodeOf = [&](const QString &path) {
            QTreeWidgetItem *node = tree->topLevelItem(0);
            for (const QString &part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
                for (int i = 0; i < node->childCount(); ++i)
                    if (node->child(i)->text(0) == part) {
                        node = node->child(i);
                        break;
                    }
            return node;
        };
        for (int r = 0; r < rules->topLevelItemCount(); ++r) {
            QTreeWidgetItem *row = rules->topLevelItem(r);
            if (!row->text(2).isEmpty())
                continue;
            const int kind = row->data(0, TImportWizardForm::RowDataRole).toInt();
            const auto fitting = [&]() -> const Panel * {
                for (const Panel &p : wizard.Library)
                    if (items->IsPanelTypeAllowedForSurfaceType(kind, p.Type.GetType()))
                        return &p;
                return nullptr;
            };
            const Panel *chosen = fitting();
            if (!chosen && kind < gbXMLKindInteriorOpening) {
                tree->setCurrentItem(tree->topLevelItem(0));
                rules->setCurrentItem(row);
                wizard.CreatePanelButtonClick();
                chosen = fitting();
            }
            if (!chosen)
                continue;
            const QString path = chosen->GetPath();
            const QString name = chosen->GetName();
            tree->setCurrentItem(nodeOf(path));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(0) == name)
                    list->setCurrentItem(list->topLevelItem(i));
            rules->clearSelection();
            row->setSelected(true);
            ASSERT_TRUE(assign->isEnabled()) << name.toStdString();
            assign->click();
            EXPECT_EQ(row->text(2), StructureReference(path, name)) << row->text(0).toStdString();
        }
    }

    // The whole wizard on one file; the messages shown on the way.
    void Import(const QString &file, int spaces)
    {
        ScriptedPrompts prompts;
        ScopedModalRunner runner([](QDialog &dialog) {
            // The name prompt takes the name offered.
            return qobject_cast<TNewAnsiStringForm *>(&dialog) ? int(IDOK) : int(IDCANCEL);
        });
        // The structure editor is left with OK as the type filled it.
        RegisterItemDialog(ItemCode::Panel, [](DBItem &, QObject *) { return true; });
        struct EditorBack {
            ~EditorBack() { RegisterItemDialog(ItemCode::Panel, nullptr); }
        } editorBack;
        QList<Reference> before;
        project->ListItems(ItemCode::Room, before);
        SessionScope session(*project, QStringLiteral("gbXML"));
        TgbXMLReadForm wizard(nullptr, Context(), database);
        ASSERT_TRUE(wizard.LoadFile(file));
        // What the reading skipped or adjusted (a negative area or volume of
        // a real export) is shown once, on loading; nothing else is.
        const QStringList readProblems = wizard.Model.Errors;
        auto *next = wizard.findChild<QPushButton *>(QStringLiteral("Next"));
        const QString building = QFileInfo(file).baseName().left(31);
        wizard.findChild<QLineEdit *>(QStringLiteral("NewBuildingName"))->setText(building);
        next->click();
        ASSERT_EQ(Page(wizard), QStringLiteral("RoomsPage"));
        next->click();
        ASSERT_EQ(Page(wizard), QStringLiteral("RulesPage"));
        AssignEveryRule(wizard);
        next->click();
        QStringList shown;
        for (const ScriptedPrompts::Shown &m : prompts.Messages)
            shown << m.Text;
        ASSERT_EQ(Page(wizard), QStringLiteral("DefaultsPage")) << shown.join(QLatin1Char('\n')).toStdString();
        next->click();
        if (wizard.result() != QDialog::Accepted && Page(wizard) == QStringLiteral("LineLengthPage")) {
            auto *grid = wizard.findChild<QTableWidget *>(QStringLiteral("LineLengths"));
            for (int row = 1; row < grid->rowCount(); ++row)
                if (QTableWidgetItem *cell = grid->item(row, 4))
                    cell->setText(QStringLiteral("4"));
            next->click();
        }
        shown.clear();
        for (const ScriptedPrompts::Shown &m : prompts.Messages)
            shown << m.Text;
        ASSERT_EQ(wizard.result(), QDialog::Accepted) << Page(wizard).toStdString() << "\n"
                                                      << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(shown, readProblems.isEmpty() ? QStringList() : QStringList{readProblems.join(QStringLiteral("\r\n"))})
            << shown.join(QLatin1Char('\n')).toStdString();

        QList<Reference> after;
        project->ListItems(ItemCode::Room, after);
        EXPECT_EQ(after.size() - before.size(), spaces);
        ASSERT_TRUE(project->FindItem(ItemCode::Building, NoID, building));
        Building b(&options);
        b.SetNameAndID(building, project->CurrentItemID());
        ASSERT_TRUE(b.LoadFromRecord(*project));
        // The building holds the sums of its rooms at once; a space whose
        // area the file gives with a sign is a room of its size.
        double area = 0;
        for (const Reference &r : after) {
            ASSERT_TRUE(project->FindItem(ItemCode::Room, r.GroupID, r.Name));
            Room room(&options);
            room.SetNameAndID(r.Name, r.ID);
            ASSERT_TRUE(room.LoadFromRecord(*project));
            EXPECT_GE(room.Area, 0.0f) << r.Name.toStdString();
            if (room.BuildingRefID == b.GetID())
                area += room.Area;
        }
        EXPECT_NE(area, 0.0);
        EXPECT_NEAR(b.GetHeatedArea(), area, 0.01 + std::abs(area) * 1e-5);
        EXPECT_NE(b.HeatingPower, 0.0f);
    }

    QString database;
};

// The shipped exports that read; the damaged one is the test below.
const char *const gbXMLShippedExports[] = {
    "OneRoom.xml", "TestCube.xml", "A00.xml", "3951_Geometry_bug.xml", "3997_WindowScaling_bug.xml",
    "simpleBox_vasari.xml", "box-shape-8000area-3flr-0deg.xml", "bristol-clifton-downs-fixed.xml",
    "gbXMLStandard_Single_Family_Residential_2016.xml", "seb.xml",
};

} // namespace

TEST_F(gbXMLEveryFileImportTest, EveryShippedExportImportsIntoTheSampleAndIntoANewProject)
{
    for (const bool sample : {true, false}) {
        for (const char *name : gbXMLShippedExports) {
            SCOPED_TRACE(std::string(sample ? "sample: " : "new project: ") + name);
            ASSERT_TRUE(sample ? OpenSample() : OpenNewProject());
            const QString file = QStringLiteral(KV_TEST_DATA "/gbxml/") + QString::fromLatin1(name);
            gbXMLMain count;
            count.ReadFile(file);
            int spaces = 0;
            for (const gbXMLBuilding &b : count.Campus.Buildings)
                spaces += b.GetSpaceCount();
            ASSERT_GT(spaces, 0);
            // One export declares three spaces' areas and volumes negative:
            // the reader says so once for the areas and once for the
            // volumes, each with the count of the others.
            const bool negative = std::string(name) == "box-shape-8000area-3flr-0deg.xml";
            count.FinishProblems();
            EXPECT_EQ(count.Errors.filter(QStringLiteral("negatív")).size(), negative ? 2 : 0)
                << count.Errors.join(QLatin1Char('\n')).toStdString();
            Import(file, spaces);
            Program().Project = nullptr;
            project.reset();
        }
    }
}

// A damaged export is refused with a message and leaves the project alone.
TEST_F(gbXMLEveryFileImportTest, TheBrokenExportIsRefusedWithAMessage)
{
    ASSERT_TRUE(OpenSample());
    ScriptedPrompts prompts;
    const qint32 next = project->NextID();
    TgbXMLReadForm wizard(nullptr, Context(), database);
    EXPECT_FALSE(wizard.LoadFile(QStringLiteral(KV_TEST_DATA "/gbxml/bristol-clifton-downs-broken.xml")));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_FALSE(prompts.Messages[0].Text.isEmpty());
    EXPECT_EQ(project->NextID(), next);
}
