// The CAD project import commands and the start-up import: the wizard runs
// inside one change session, which closes also when the wizard fails.

#include "ShellTestSupport.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/startup/CADImportCommands.h"
#include "app/startup/MainForm.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "import/cad/CADImport.h"
#include "import/cad/SpreadsheetRoomList.h"
#include "platform/Spreadsheet.h"
#include "storage/ProjectContext.h"

#include <QAction>
#include <QTreeWidget>

namespace {

// Triggers the import actions of a real main form and watches the change session from inside a
// test wizard. A test calls Start(), installs a wizard, queues the file dialog's answer in
// FileAnswers and triggers the action. The wizard runs within that trigger and leaves its findings
// in the fixture's fields, which the test then compares with the project's session, undo list and
// stored items. The start-up hook is called directly with a file name, and the room list has a
// wizard type of its own, which also receives an opened workbook.
QString CADCommandFixture()
{
    return QStringLiteral(KV_TEST_DATA "/cad/archline-house.xml");
}

class CADImportCommandTest : public ShellTest {
protected:
    // The form goes while the fields a wizard writes to still exist. Left to the members' own
    // order it would go after them, as m_form is declared first.
    ~CADImportCommandTest() override { m_form.reset(); }

    // Brings up databases, form, commands and an open project, in that order. The reference stays
    // good only as long as m_form holds the form. A project that fails to open is an EXPECT, since
    // ASSERT cannot be used in a function that returns a value.
    TMainForm &Start()
    {
        PrepareDatabases();
        m_form = std::make_unique<TMainForm>();
        m_form->FormCreate({});
        InstallCADImportCommands();
        EXPECT_TRUE(m_form->OpenProjectFile(MakeProject(QStringLiteral("CAD.kxp")), false));
        return *m_form;
    }

    // A wizard that reads the file as the real one does and notes what it saw.
    void InstallReadingWizard()
    {
        // The lambda keeps a pointer to the fixture and reads the two flags when it runs, so a
        // test may set them after installing it.
        SetCADImportWizard([this](QObject *, const QString &fileName) {
            Files << fileName;
            // Taken here because the session is closed again by the time trigger() returns. The
            // null check lets a run without a project record false.
            SessionWasOpen = Program().Project && Program().Project->SessionOpen();
            CADImportServices services;
            services.Context = CurrentProjectContext();
            TArchLineSource source;
            Accepted = ImportCADProject(source, fileName, services);
            Rooms = int(source.Rooms.size());
            // Thrown only after the import has run, so the command meets the failure with the
            // session open and the file already read.
            if (FailAfterReading)
                throw Exception(QStringLiteral("wizard failed"));
            // True tells the command that the user cancelled, false that the import is to be kept.
            return CancelAfterReading;
        });
    }

    // Looks for the wall structure of the fixture file in its group. The look-up creates a missing
    // group and so can change the project itself: compare the undo list and the modified flag
    // before calling it. A project must be open.
    bool StructureStored()
    {
        TDataModuleForm &project = *Program().Project;
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, QStringLiteral("Falak"), '\\');
        return project.FindItem(ItemCode::Panel, group, QStringLiteral("Külső fal 38"));
    }

    std::unique_ptr<TMainForm> m_form;
    QStringList Files;
    bool SessionWasOpen = false;
    bool Accepted = false;
    bool FailAfterReading = false;
    bool CancelAfterReading = false;
    int Rooms = 0;
};

TEST_F(CADImportCommandTest, EachCommandRunsTheWizardInOneUndoStep)
{
    TMainForm &form = Start();
    InstallReadingWizard();
    // Pairs each action with the text identifier of the session name its undo step must carry.
    const struct {
        const char *action;
        const char *session;
    } commands[] = {{"ArchLineAction", "IDS_SSREADARCHLINEPROJEKT"},
                    {"PelsiroAction", "IDS_SSREADPELSIROPROJEKT"},
                    {"ARCADAction", "IDS_SSREADARCADPROJEKT"}};
    const qsizetype before = Program().Project->UndoList().size();
    bool first = true;
    for (const auto &c : commands) {
        // Queued before the trigger, because the action asks for its file while it runs.
        FileAnswers << CADCommandFixture();
        form.Action(QString::fromLatin1(c.action))->trigger();
        // value() gives an empty string when the wizard never ran, so the check fails without
        // reading outside the list.
        EXPECT_EQ(Files.value(Files.size() - 1), CADCommandFixture()) << c.action;
        EXPECT_TRUE(SessionWasOpen) << c.action;
        EXPECT_TRUE(Accepted) << c.action;
        EXPECT_EQ(Rooms, 3) << c.action;
        EXPECT_FALSE(Program().Project->SessionOpen()) << c.action;
        if (first) {
            // The first import stored the file's structure: one undo step.
            ASSERT_EQ(Program().Project->UndoList().size(), before + 1) << c.action;
            // The import's step is looked for at the front of the list, under the translated
            // session name of the command.
            EXPECT_EQ(Program().Project->UndoList().first().Name, Tr(QString::fromLatin1(c.session)));
            first = false;
        }
    }
    // This wizard gives no overwrite question, so the later imports leave the
    // stored structure alone: nothing more to undo.
    EXPECT_EQ(Program().Project->UndoList().size(), before + 1);
    EXPECT_TRUE(StructureStored());
    // A single Undo must be enough, as the whole import is one step. The check before it shows
    // that there was something to take back.
    ASSERT_TRUE(Program().Project->Undo());
    EXPECT_FALSE(StructureStored()) << "undo takes the whole import back";

    // A cancelled file dialog runs nothing.
    Files.clear();
    FileAnswers << QString();
    form.Action(QStringLiteral("ArchLineAction"))->trigger();
    EXPECT_TRUE(Files.isEmpty());
}

// The exception must not come out of trigger(): the test runs on after it, finds the session
// closed and finds the exception's text among the messages shown.
TEST_F(CADImportCommandTest, AFailingWizardStillClosesTheSession)
{
    TMainForm &form = Start();
    InstallReadingWizard();
    FailAfterReading = true;
    FileAnswers << CADCommandFixture();
    form.Action(QStringLiteral("ArchLineAction"))->trigger();
    EXPECT_TRUE(SessionWasOpen);
    EXPECT_FALSE(Program().Project->SessionOpen());
    EXPECT_TRUE(Shown().contains(QStringLiteral("wizard failed")));
}

// The user's Cancel takes back what the wizard wrote before it: the project
// is as it was, with nothing to undo and nothing to save.
TEST_F(CADImportCommandTest, ACancelledWizardLeavesTheProjectAsItWas)
{
    TMainForm &form = Start();
    InstallReadingWizard();
    CancelAfterReading = true;
    // Count and modified flag are compared with their values before the import, not with zero and
    // false, so the test does not depend on what opening the project leaves behind.
    const qsizetype before = Program().Project->UndoList().size();
    const bool modified = Program().Project->IsModified();
    FileAnswers << CADCommandFixture();
    form.Action(QStringLiteral("ArchLineAction"))->trigger();
    // Shows that the import had really run before the cancel. Without this an unchanged project
    // would prove nothing.
    ASSERT_TRUE(Accepted);
    EXPECT_FALSE(Program().Project->SessionOpen());
    EXPECT_EQ(Program().Project->UndoList().size(), before);
    EXPECT_EQ(Program().Project->IsModified(), modified);
    EXPECT_FALSE(StructureStored()); // (its look-up makes the group)

    // Not cancelled, the same import stays.
    CancelAfterReading = false;
    FileAnswers << CADCommandFixture();
    form.Action(QStringLiteral("ArchLineAction"))->trigger();
    EXPECT_TRUE(StructureStored());
    EXPECT_TRUE(Program().Project->IsModified());
}

TEST_F(CADImportCommandTest, TheStartUpImportRunsInASessionOfItsOwn)
{
    TMainForm &form = Start();
    InstallReadingWizard();
    // An unset hook ends the test here instead of being called in the next step.
    ASSERT_TRUE(CurrentShellServices().ImportCadProject);
    // Neither a file dialog nor a session comes from the test, so the open session the wizard sees
    // was opened by the hook.
    CurrentShellServices().ImportCadProject(form, CADCommandFixture());
    EXPECT_TRUE(SessionWasOpen);
    EXPECT_TRUE(Accepted);
    EXPECT_FALSE(Program().Project->SessionOpen());
    EXPECT_TRUE(StructureStored());
}

TEST_F(CADImportCommandTest, WithoutTheWizardTheCommandsAreNotAvailable)
{
    TMainForm &form = Start();
    // An empty function takes the place of any wizard set earlier.
    SetCADImportWizard({});
    FileAnswers << CADCommandFixture();
    form.Action(QStringLiteral("ARCADAction"))->trigger();
    EXPECT_TRUE(Shown().contains(Tr(QStringLiteral("IDS_NOTAVAILABLE"))));
    // The queued answer is still there, so the command gave up before it came to the file dialog.
    EXPECT_EQ(FileAnswers.size(), 1) << "no file is asked for";
    // The start-up hook meets the same lack of a wizard and must return with no session open and
    // nothing stored.
    CurrentShellServices().ImportCadProject(form, CADCommandFixture());
    EXPECT_FALSE(Program().Project->SessionOpen());
    EXPECT_FALSE(StructureStored());
}

// The groups a tree of the list window shows, at any depth.
bool TreeShows(const TChildWinForm *window, const QString &text)
{
    // A null window counts as not showing the text, which would also satisfy an EXPECT_FALSE. The
    // test therefore asserts that its windows exist first.
    return window && !window->TreeView->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
}

TEST_F(CADImportCommandTest, TheOpenListWindowsShowTheGroupsTheImportMade)
{
    TMainForm &form = Start();
    // The lists are opened before the import, so what they show afterwards can only come from a
    // refresh of open windows.
    for (const char *action : {"ListPanel", "ListRoom", "ListBuilding"})
        form.Action(QString::fromLatin1(action))->trigger();
    TChildWinForm *structures = form.FindCatalogueWindow(FactoryType::Panel, Program().Project);
    TChildWinForm *rooms = form.FindCatalogueWindow(FactoryType::Room, Program().Project);
    ASSERT_NE(structures, nullptr);
    ASSERT_NE(rooms, nullptr);
    ASSERT_NE(form.FindCatalogueWindow(FactoryType::Building, Program().Project), nullptr);
    // Both groups must be absent at first, or finding them after the import would say nothing
    // about the refresh.
    EXPECT_FALSE(TreeShows(structures, QStringLiteral("Falak")));
    EXPECT_FALSE(TreeShows(rooms, QStringLiteral("Földszint")));

    // A wizard that stores the file's structure in its group and makes a
    // room group, as an import of the rooms does.
    SetCADImportWizard([this](QObject *, const QString &fileName) {
        CADImportServices services;
        services.Context = CurrentProjectContext();
        TArchLineSource source;
        Accepted = ImportCADProject(source, fileName, services);
        Program().Project->GetOrCreateGroupPath(ItemCode::RoomGroup, QStringLiteral("Földszint"), QLatin1Char('\\'));
        // Not cancelled, so the structure and the room group stay in the project for the lists to
        // show.
        return false;
    });
    FileAnswers << CADCommandFixture();
    form.Action(QStringLiteral("ARCADAction"))->trigger();
    ASSERT_TRUE(Accepted);
    ASSERT_TRUE(StructureStored());
    EXPECT_TRUE(TreeShows(structures, QStringLiteral("Falak")));
    EXPECT_TRUE(TreeShows(rooms, QStringLiteral("Földszint")));
}

TEST_F(CADImportCommandTest, TheRoomListCommandReadsAWorkbookFileOrNamesWhyNot)
{
    TMainForm &form = Start();
    int calls = 0;
    // Captures the test's local counter by reference, so this wizard may run only while the test
    // does. It is handed the spreadsheet application and the number of the workbook to read.
    SetSpreadsheetImportWizard([&](QObject *, TExcelApp &app, const QString &fullName, int workbook) {
        ++calls;
        SessionWasOpen = Program().Project && Program().Project->SessionOpen();
        TArchLineSource source;
        SpreadsheetRoomListSettings settings;
        Accepted = ReadSpreadsheetRoomList(source, app, fullName, workbook, settings, {});
        Rooms = int(source.Rooms.size());
        return false;
    });
    const qsizetype before = Program().Project->UndoList().size();
    FileAnswers << QStringLiteral(KV_TEST_DATA "/spreadsheet/rooms.ods");
    form.Action(QStringLiteral("OrthographAction"))->trigger();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(SessionWasOpen);
    EXPECT_TRUE(Accepted);
    EXPECT_EQ(Rooms, 2);
    EXPECT_FALSE(Program().Project->SessionOpen());
    // Reading the rooms fills only the local source, so the session closes without adding an undo
    // step.
    EXPECT_EQ(Program().Project->UndoList().size(), before) << "the wizard wrote nothing";

    // A refused file is named with its fault, and no session is opened.
    for (const char *file : {"encrypted.xlsx", "bomb.ods"}) {
        const QString path = QStringLiteral(KV_TEST_DATA "/spreadsheet/") + QLatin1String(file);
        FileAnswers << path;
        form.Action(QStringLiteral("OrthographAction"))->trigger();
        // The count stays at the one good run: a refused file never reaches the wizard.
        EXPECT_EQ(calls, 1) << file;
        EXPECT_TRUE(Shown().join(QLatin1Char('\n')).contains(path)) << file;
    }
    // Checked after the loop, since the messages of both refused files are gathered in the same
    // list.
    EXPECT_TRUE(Shown().join(QLatin1Char('\n')).contains(Tr(QStringLiteral("IDS_SHEETENCRYPTED"))));
    EXPECT_TRUE(Shown().join(QLatin1Char('\n')).contains(Tr(QStringLiteral("IDS_SHEETTOOLARGE"))));
    // A cancelled file dialog runs nothing.
    FileAnswers << QString();
    form.Action(QStringLiteral("OrthographAction"))->trigger();
    EXPECT_EQ(calls, 1);
}

} // namespace
