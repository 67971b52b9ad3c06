// The gbXML import command: the wizard runs inside one change session,
// which closes also when the wizard fails.

#include "ShellTestSupport.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/startup/MainForm.h"
#include "core/ItemKinds.h"
#include "app/startup/gbXMLImportCommands.h"
#include "core/Exception.h"
#include "core/ProgramState.h"
#include "import/wizard/WizardHooks.h"
#include "storage/DataModuleForm.h"
#include "ui/import/ImportWizards.h"

#include <QAction>
#include <QTreeWidget>

namespace {

// Triggers the gbXML import command in a real main window and checks what it leaves in the
// project. Start() builds the window and opens a new project; a test then usually puts its own
// function in the wizard's place, queues a file name in FileAnswers and triggers the action. The
// wizard's result decides the outcome: after false the changes stay, after true the command takes
// them back. Whether the wizard throws, refuses the file or is cancelled, the change session must
// be closed afterwards.
QString gbXMLCommandFixture()
{
    return QStringLiteral(KV_TEST_DATA "/gbxml/A00.xml");
}

class gbXMLImportCommandTest : public ShellTest {
protected:
    // The window is destroyed here, while the ShellTest base and what it set up still exist.
    ~gbXMLImportCommandTest() override { m_form.reset(); }

    // The order matters: the databases are prepared before the window is made, and the project is
    // opened last, when the import command is in place. The opening is checked with EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    TMainForm &Start()
    {
        PrepareDatabases();
        m_form = std::make_unique<TMainForm>();
        m_form->FormCreate({});
        InstallgbXMLImportCommands();
        EXPECT_TRUE(m_form->OpenProjectFile(MakeProject(QStringLiteral("gbXML.kxp")), false));
        return *m_form;
    }

    std::unique_ptr<TMainForm> m_form;
};

} // namespace

TEST_F(gbXMLImportCommandTest, AFailingWizardStillClosesTheSession)
{
    TMainForm &form = Start();
    QStringList files;
    bool sessionWasOpen = false;
    QString sessionName;
    // The session is looked at from inside the wizard, the one moment when it should be open;
    // after the trigger it can only be seen closed.
    SetgbXMLImportWizard([&](QObject *, const QString &fileName) {
        files << fileName;
        sessionWasOpen = Program().Project->SessionOpen();
        sessionName = Program().Project->CurrentSession().Name;
        throw Exception(QStringLiteral("wizard failed"));
        // Never reached, but it gives the lambda its bool result; without it the return type would
        // be void.
        return false;
    });
    FileAnswers << gbXMLCommandFixture();
    form.Action(QStringLiteral("gbXMLAction"))->trigger();
    // Comparing the whole list also shows that the wizard ran exactly once.
    EXPECT_EQ(files, QStringList{gbXMLCommandFixture()});
    EXPECT_TRUE(sessionWasOpen);
    EXPECT_EQ(sessionName, Tr(QStringLiteral("IDS_SSREADGBXMLPROJEKT")));
    EXPECT_FALSE(Program().Project->SessionOpen());
    EXPECT_TRUE(Shown().contains(QStringLiteral("wizard failed")));

    // A cancelled file dialog runs nothing.
    files.clear();
    // The empty answer is the cancelled dialog. The list was cleared before, so an entry in it
    // could come only from a second run.
    FileAnswers << QString();
    form.Action(QStringLiteral("gbXMLAction"))->trigger();
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(gbXMLImportCommandTest, TheInstalledWizardSaysWhenItCannotCreateItems)
{
    TMainForm &form = Start();
    // The program's own wizard takes part here, not a function of the test.
    InstallImportWizards([](QObject *) { return QString(); });
    FileAnswers << gbXMLCommandFixture();
    form.Action(QStringLiteral("gbXMLAction"))->trigger();
    // Without the item creation the file is not taken: said, and nothing
    // stays open.
    EXPECT_TRUE(Shown().contains(Tr(QStringLiteral("IDS_NOTAVAILABLE"))));
    EXPECT_FALSE(Program().Project->SessionOpen());
}

TEST_F(gbXMLImportCommandTest, TheOpenListWindowsShowTheGroupsTheImportMade)
{
    TMainForm &form = Start();
    // Both windows are open before the import, so they have to pick up the new groups by
    // themselves.
    form.Action(QStringLiteral("ListPanel"))->trigger();
    form.Action(QStringLiteral("ListRoom"))->trigger();
    TChildWinForm *structures = form.FindCatalogueWindow(FactoryType::Panel, Program().Project);
    TChildWinForm *rooms = form.FindCatalogueWindow(FactoryType::Room, Program().Project);
    ASSERT_NE(structures, nullptr);
    ASSERT_NE(rooms, nullptr);
    // The search is recursive because a group may sit below other nodes of the tree, and exact so
    // that a similar name does not count.
    const auto shows = [](const TChildWinForm *window, const QString &text) {
        return !window->TreeView->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    };
    // A wizard that makes a structure group and a room group.
    SetgbXMLImportWizard([](QObject *, const QString &) {
        // The backslash separates the levels of a path; a name without one makes a single group.
        Program().Project->GetOrCreateGroupPath(ItemCode::PanelGroup, QStringLiteral("gbXML szerkezetek"),
                                                QLatin1Char('\\'));
        Program().Project->GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("1. emelet"), QLatin1Char('\\'));
        return false;
    });
    // Without this check, a group that was there from the start would pass for one the import
    // made.
    EXPECT_FALSE(shows(structures, QStringLiteral("gbXML szerkezetek")));
    FileAnswers << gbXMLCommandFixture();
    form.Action(QStringLiteral("gbXMLAction"))->trigger();
    EXPECT_TRUE(shows(structures, QStringLiteral("gbXML szerkezetek")));
    EXPECT_TRUE(shows(rooms, QStringLiteral("1. emelet")));
}

TEST_F(gbXMLImportCommandTest, ACancelledWizardLeavesTheProjectAsItWas)
{
    TMainForm &form = Start();
    TDataModuleForm &project = *Program().Project;
    // Noted after Start(), so that opening the project does not count as a change made by the
    // import.
    const auto undo = project.UndoList().size();
    const bool modified = project.IsModified();
    // A wizard whose pages made a structure group before the user cancelled.
    SetgbXMLImportWizard([](QObject *, const QString &) {
        Program().Project->GetOrCreateGroupPath(ItemCode::PanelGroup, QStringLiteral("gbXML szerkezetek"),
                                                QLatin1Char('\\'));
        // True reports the cancel, although the group has already been made by then.
        return true;
    });
    FileAnswers << gbXMLCommandFixture();
    form.Action(QStringLiteral("gbXMLAction"))->trigger();
    EXPECT_FALSE(project.SessionOpen());
    EXPECT_EQ(project.UndoList().size(), undo);
    EXPECT_EQ(project.IsModified(), modified);
    QList<Reference> groups;
    project.ListItemsInGroup(ItemCode::PanelGroup, NoID, groups);
    // The undo list and the modified flag could look untouched while the group remained, so the
    // groups themselves are searched by name.
    for (const Reference &group : groups)
        EXPECT_NE(group.Name, QStringLiteral("gbXML szerkezetek"));
}
