// The main window driven offscreen: start-up with its command line and
// databases, the project commands, the recent projects, the caption and the
// action states, and closing with the save questions.

#include "ShellTestSupport.h"

#include "app/QtPromptService.h"
#include "app/automation/AutomationInstall.h"
#include "app/catalogue/ChildWinForm.h"
#include "app/startup/DebugForm.h"
#include "app/startup/MainForm.h"
#include "core/ProductConstants.h"
#include "app/startup/ProjectObjects.h"
#include "core/Exception.h"
#include "core/ItemDictionary.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "storage/ContainerFileIO.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "widgets/FormTranslation.h"
#include "core/Languages.h"

#include <QAction>
#include <QKeySequence>
#include <QShortcutEvent>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

// Holds the window by pointer, so that one test can destroy it and start another over the same
// settings, databases and project files. What a start leaves behind for the next one can be
// checked this way.
class MainFormTest : public ShellTest {
protected:
    // The window goes first, while the base fixture's members, such as the recorded prompts and
    // the data directory, still exist.
    ~MainFormTest() override { m_form.reset(); }

    // The main window after its start-up with the arguments.
    TMainForm &Start(const QStringList &arguments = {}, bool prepare = true)
    {
        // A test passes false when it has laid out the databases itself, or when a second start is
        // to find those of the first.
        if (prepare)
            PrepareDatabases();
        // The assignment builds the new window before it destroys an old one. A test that starts
        // twice therefore resets m_form first, or two main windows would exist together for a
        // moment.
        m_form = std::make_unique<TMainForm>();
        // A failed start returns false but leaves the window in place, so a test can still look at
        // how far the start came.
        m_started = m_form->FormCreate(arguments);
        return *m_form;
    }
    TMainForm &Form() { return *m_form; }
    // Looks the action up by its object name and uses the result at once, so the name given has to
    // be that of an existing action.
    bool Visible(const char *name) { return Form().findChild<QAction *>(QString::fromLatin1(name))->isVisible(); }
    bool Enabled(const char *name) { return Form().findChild<QAction *>(QString::fromLatin1(name))->isEnabled(); }
    // Reads the slots 1 to 9 in order and skips those without a value. Entry k of the list is slot
    // k + 1 as long as no slot before it is empty.
    QStringList Recent()
    {
        QStringList list;
        for (int i = 1; i <= 9; ++i)
            if (auto v = ReadSetting(QStringLiteral("LastProjekts"), QString::number(i)))
                list << *v;
        return list;
    }
    // Makes the open project hold an unsaved change.
    void ChangeProject()
    {
        // The tests that close or save look for this very name in the reopened file to tell a
        // saved change from a dropped one. The ASSERT below ends this helper alone, not the test
        // that called it.
        Program().Project->CreateItem(ItemCode::BuildingGroup, 0, QStringLiteral("Új csoport"));
        ASSERT_TRUE(Program().Project->IsModified());
    }

    std::unique_ptr<TMainForm> m_form;
    bool m_started = false;
};

// ---------------------------------------------------------------------------
// Start-up

TEST_F(MainFormTest, StartsWithTheProjectOfTheCommandLine)
{
    const QString project = MakeProject(QStringLiteral("Ház.kxp"));
    // The project's path stands among the switches; the start has to tell the two apart and open
    // the path as a project.
    Start({project, QStringLiteral("/N")});
    ASSERT_TRUE(m_started);
    EXPECT_TRUE(Form().ProjectOpen);
    ASSERT_NE(Program().Project, nullptr);
    // The file's name, then the program's; "[*]" stands where the unsaved
    // mark shows; the whole path is the window's file.
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("Ház.kxp[*] – ") + ProductTitle());
    EXPECT_EQ(Form().windowFilePath(), project);
    EXPECT_FALSE(Form().isWindowModified());
    EXPECT_NE(CurrentProjektData(), nullptr);
    EXPECT_NE(Program().ProjektOptions, nullptr);
    EXPECT_FALSE(Program().Project->IsModified()) << "a project just opened has no unsaved changes";
    EXPECT_NE(Form().MaterialDatabase, nullptr);
    EXPECT_NE(Form().PanelDatabase, nullptr);
    EXPECT_NE(Form().DeviceDatabase, nullptr);
    // The global pointer and the window's own object are one and the same, so options changed
    // through either are seen by both.
    EXPECT_EQ(Program().ProgramOptions, Form().TheProgramOptions.get());
    EXPECT_TRUE(QFile::exists(Form().DatabaseDir + PanelDatabaseFileName())) << "the structure database is created";
    EXPECT_TRUE(Visible("AdaptRadiatorsAction"));
    EXPECT_FALSE(Form().findChild<QAction *>(QStringLiteral("TestMenuItem"))->isVisible());
    EXPECT_FALSE(Form().Debug.DebugWindow);
}

TEST_F(MainFormTest, AMissingMaterialDatabaseEndsTheStart)
{
    // With false no material database is put at its default place, so the first database step of
    // the start has to fail.
    PrepareDatabases(false);
    Start({}, false);
    EXPECT_FALSE(m_started);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Caption, Tr(QStringLiteral("IDS_DATABASEOPENERROR")));
    EXPECT_EQ(m_prompts.Messages[0].Flags, MB_ICONSTOP | MB_OK);
    // The message starts with the full path that was tried; what follows the path is left open
    // here.
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(m_data.path() + QStringLiteral("/db/Kalvend32.kxm")));
    EXPECT_EQ(Form().DeviceDatabase, nullptr) << "the later steps do not run";
}

TEST_F(MainFormTest, TheConfigurationFileMovesADatabase)
{
    const QString other = DataPath(QStringLiteral("elsewhere/"));
    QDir().mkpath(other);
    // The temporary creates the container on disk and is destroyed at the end of the statement, so
    // the window's start finds a closed file there.
    TDataModuleForm(other, QStringLiteral("Anyagok.kxm"), true, ContainerKind::MaterialDB);
    QFile cfg(ProgramSiblingFile(QStringLiteral("cfg")));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    // The start reads this file, so it has to be written and closed before Start. It has a section
    // for the material database alone, which is why the structure database is still expected in
    // the default directory.
    cfg.write("[MaterialDatabase]\nPath=" + other.toUtf8() + "\nFilename=Anyagok.kxm\n");
    cfg.close();
    PrepareDatabases(false);
    Start({}, false);
    ASSERT_TRUE(m_started);
    EXPECT_EQ(Form().MaterialDatabase->GetFileName(false), other + QStringLiteral("Anyagok.kxm"));
    EXPECT_EQ(Form().PanelDatabase->GetFileName(false), Form().DatabaseDir + PanelDatabaseFileName());
}

TEST_F(MainFormTest, CommandLineSwitchesReachTheirServices)
{
    // The service functions below record into these locals by reference. They stay in use through
    // both starts, so the second round of checks compares with the totals of the first.
    QList<quint16> servers;
    int online = 0;
    int dde = 0;
    ShellServices services;
    services.StartTcpServer = [&](TMainForm &, quint16 port) { servers << port; };
    services.RunOnlineServices = [&](TMainForm &) { ++online; };
    services.CreateDdeEngine = [&](TMainForm &) { ++dde; };
    // The services are called during FormCreate, so they have to be in place before the window
    // starts.
    SetShellServices(services);

    Start({QStringLiteral("/S4000")});
    EXPECT_EQ(servers, QList<quint16>{4000});
    EXPECT_EQ(online, 1);
    EXPECT_EQ(dde, 1);
    m_form.reset();
    // The switch is given here with a dash and a small letter, and still has to act as /N does.
    // The online count stays at the 1 of the first start.
    Start({QStringLiteral("-n")});
    EXPECT_EQ(servers, QList<quint16>{4000}) << "the server only with /S";
    EXPECT_EQ(online, 1) << "/N skips the online services";
}

TEST_F(MainFormTest, DebugFlagsOfTheCommandLineReplaceTheStoredOnesAndOpenTheWindow)
{
    // The stored flags turn Start off and the command line turns it on, so the start-up lines
    // found in the log below show which of the two was followed.
    WriteSetting(QString(), QStringLiteral("DebugFlags"), QStringLiteral("Start=0"));
    // A developer's run.
    qputenv(TMainForm::DeveloperEnvironment, "1");
    Start({QStringLiteral("/DStart=1;TestMenuItem=1;Server=1"), QStringLiteral("/S")});
    // The variable belongs to the whole process, not to the fixture. It is taken away right after
    // the start, before an ASSERT could end the test and leave the tests after it in a developer's
    // run.
    qunsetenv(TMainForm::DeveloperEnvironment);
    ASSERT_TRUE(Form().Debug.DebugWindow);
    EXPECT_TRUE(Form().findChild<QAction *>(QStringLiteral("TestMenuItem"))->isVisible());
    const QString log = Form().Debug.DebugWindow->Messages->toPlainText();
    // The /S carries no number here, so the log shows the port the program takes by itself, 23232,
    // where /S4000 in the test above gave 4000.
    EXPECT_TRUE(log.contains(QStringLiteral("Server started [23232]")));
    EXPECT_TRUE(log.contains(QStringLiteral("Befor MaterialDB open")));
    EXPECT_TRUE(log.contains(QStringLiteral("After DeviceDB open")));
}

// The developer's test menu stays out of a user's program, whatever flags
// its settings or its command line give.
TEST_F(MainFormTest, TheTestMenuIsNotInAUsersProgram)
{
    // The variable may be set in the shell that runs the tests, so it is removed rather than taken
    // to be absent.
    qunsetenv(TMainForm::DeveloperEnvironment);
    // The flag comes from both sources, the settings here and the command line below, so neither
    // of them alone or together may bring the menu out.
    WriteSetting(QString(), QStringLiteral("DebugFlags"), QStringLiteral("TestMenuItem=1"));
    Start({QStringLiteral("/DTestMenuItem=1")});
    EXPECT_FALSE(Form().findChild<QAction *>(QStringLiteral("TestMenuItem"))->isVisible());
}

TEST_F(MainFormTest, TheItemDictionaryIsLoadedOnlyUnderItsFlag)
{
    const QString db = PrepareDatabases();
    // PrepareDatabases returns the databases' directory; the dictionary is read from there, beside
    // the databases.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_RESOURCES "/dictionary/DBDict.xml"), db + QStringLiteral("DBDict.xml")));
    // The dictionary is shared by the whole process and outlives a window. It is emptied first so
    // that entries of an earlier test cannot pass for loaded ones, and emptied again at the end
    // for the tests that follow.
    ItemDictionary().clear();
    // Some debug flag is given here, but not DBDict: the file lies ready and still must not be
    // loaded.
    Start({QStringLiteral("/DStart=1")}, false);
    EXPECT_TRUE(ItemDictionary().empty());
    m_form.reset();
    Start({QStringLiteral("/DDBDict=1")}, false);
    EXPECT_FALSE(ItemDictionary().empty());
    ItemDictionary().clear();
}

TEST_F(MainFormTest, MessageBoxesTakeTheMainWindowsCaption)
{
    Start();
    // The title is set by hand to a text the program would not compose for this state, so a match
    // below can come only from the window's title at the moment the box is prepared.
    Form().setWindowTitle(QStringLiteral("Kalvend rúvel - x.kxp"));
    QtPromptService::Prepared plain = QtPromptService::Prepare(nullptr, QStringLiteral("?"), 292, QString());
    EXPECT_EQ(plain.Box->windowTitle(), QStringLiteral("Kalvend rúvel - x.kxp"));
    EXPECT_EQ(static_cast<QAbstractButton *>(plain.Box->defaultButton()), plain.Box->button(QMessageBox::No)) << "style 292 preselects No";
    EXPECT_EQ(plain.AnswerOf(QMessageBox::Yes), IDYES);
    // The value -1 is none of the box's buttons, and still gets a definite answer: IDNO for style
    // 292, which offers no cancelling, and IDCANCEL for style 51 below.
    EXPECT_EQ(plain.AnswerOf(-1), IDNO);
    // A caption given by the caller goes before the main window's title.
    QtPromptService::Prepared captioned = QtPromptService::Prepare(&Form(), QStringLiteral("!"), 51, QStringLiteral("C"));
    EXPECT_EQ(captioned.Box->windowTitle(), QStringLiteral("C"));
    EXPECT_EQ(static_cast<QAbstractButton *>(captioned.Box->defaultButton()), captioned.Box->button(QMessageBox::Yes));
    EXPECT_EQ(captioned.AnswerOf(-1), IDCANCEL);
}

// The question after an ended session lists the working copies by their
// paths, words with no space a line could break at: the box stays within
// the screen and its buttons inside the box.
TEST_F(MainFormTest, AMessageBoxWithLongPathsStaysOnTheScreen)
{
    Start();
    const QString path = QStringLiteral("/home/felhasznalo/Dokumentumok/Tervezes/Projektek/2026/Csaladi_haz_felujitas/"
                                        "Minta.kxp.munkapeldany-20261231-031500-12345.kxw");
    const QString text = QStringLiteral("Váratlanul véget ért munkamenetek munkapéldányai. Folytatja?\n") + path
                         + QLatin1Char('\n') + path;
    QtPromptService::Prepared box = QtPromptService::Prepare(nullptr, text, MB_YESNOCANCEL | MB_ICONQUESTION, QString());
    box.Box->show();
    // The box is laid out through posted events. Without delivering them here the measurements
    // below could be taken before the layout has settled.
    QCoreApplication::sendPostedEvents();
    const QRect screen = box.Box->screen()->availableGeometry();
    EXPECT_LE(box.Box->frameGeometry().width(), screen.width());
    // The button's right edge is mapped into the box's own coordinates, so a button pushed out by
    // a line that is too wide gives an x beyond the box's width.
    for (QAbstractButton *button : box.Box->buttons())
        EXPECT_LE(button->mapTo(box.Box.get(), QPoint(button->width(), 0)).x(), box.Box->width()) << qPrintable(button->text());
    // What the box says is still the text, whole.
    QString shown = box.Box->text();
    // The zero-width space U+200B lets a line break inside a long path without being seen. It is
    // taken out before comparing, so whatever remains has to match the text character for
    // character.
    shown.remove(QChar(0x200B));
    EXPECT_EQ(shown, text);
    box.Box->hide();
}

// A list of problems longer than the screen (an import's, one line for each
// surface) keeps its first lines and says how many more there were: the
// box's buttons stay on the screen.
TEST_F(MainFormTest, AMessageBoxOfMoreLinesThanTheScreenHoldsKeepsItsButtonsOnIt)
{
    Start();
    QStringList lines;
    // Each line bears its own number, so the comparison of the kept lines would notice one
    // dropped, repeated or out of order.
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("A(z) aim%1 felület ugyanazt a teret többször nevezi meg; egyszer vesszük figyelembe").arg(i);
    // The lines are joined with CR LF but compared below after splitting at LF alone. A CR left at
    // the end of a line would make the comparison fail.
    QtPromptService::Prepared box =
        QtPromptService::Prepare(nullptr, lines.join(QStringLiteral("\r\n")), MB_OK | MB_ICONEXCLAMATION, QString());
    box.Box->show();
    QCoreApplication::sendPostedEvents();
    const QRect screen = box.Box->screen()->availableGeometry();
    EXPECT_LE(box.Box->frameGeometry().height(), screen.height());
    for (QAbstractButton *button : box.Box->buttons())
        EXPECT_LE(button->mapTo(box.Box.get(), QPoint(0, button->height())).y(), box.Box->height());
    QString shown = box.Box->text();
    shown.remove(QChar(0x200B));
    const QStringList shownLines = shown.split(QLatin1Char('\n'));
    // At least two kept lines and the closing note are needed for the checks below to say
    // anything.
    ASSERT_GT(shownLines.size(), 2);
    // The last line shown is the note on what was left out, the rest are lines of the list. With
    // 41 lines shown, 40 were kept and the note has to contain 160.
    const qsizetype kept = shownLines.size() - 1;
    EXPECT_LT(kept, lines.size());
    EXPECT_EQ(shownLines.mid(0, kept), lines.mid(0, kept));
    EXPECT_TRUE(shownLines.last().contains(QString::number(lines.size() - kept))) << qPrintable(shownLines.last());
    box.Box->hide();

    // A text the screen holds is shown whole.
    QtPromptService::Prepared small =
        QtPromptService::Prepare(nullptr, lines.mid(0, 3).join(QLatin1Char('\n')), MB_OK, QString());
    // Three lines are far below the limit, so the same preparation must add no note and cut
    // nothing.
    QString smallText = small.Box->text();
    smallText.remove(QChar(0x200B));
    EXPECT_EQ(smallText, lines.mid(0, 3).join(QLatin1Char('\n')));
}

TEST_F(MainFormTest, TheMainWindowIsNotActiveWhileAModalDialogIs)
{
    Start();
    EXPECT_TRUE(Form().IsMainWindowActive());
    QDialog dialog(&Form());
    // The dialog has to be modal before it is shown; Qt lets a change of the modality take effect
    // at the next show.
    dialog.setModal(true);
    dialog.show();
    EXPECT_FALSE(Form().IsMainWindowActive());
    // The dialog object still exists after hiding, and the main window counts as active again.
    // What matters is a modal dialog being shown, not its being there.
    dialog.hide();
    EXPECT_TRUE(Form().IsMainWindowActive());
}

// ---------------------------------------------------------------------------
// Project commands

TEST_F(MainFormTest, NewProjectsRefuseTheDatabasesNamesAndExistingFiles)
{
    Start();
    // The names are spelled in mixed letter cases on purpose: a database's name is refused however
    // it is written, even on a file system that tells the cases apart.
    for (const char *name : {"kalvend32.KXD", "Kalvend32.kxm", "KALVEND32PANELS.kxm"}) {
        FileAnswers << DataPath(QString::fromLatin1(name));
        Form().NewProjektExecute();
        EXPECT_FALSE(Form().ProjectOpen) << name;
        ASSERT_FALSE(m_prompts.Messages.isEmpty());
        EXPECT_EQ(m_prompts.Messages.last().Text, Tr(FileDialogKeyPrefix() + QStringLiteral("PROHIBITEDPROJEKTNAMES")));
    }
    // MakeProject leaves a real project file on disk and returns its path. Choosing it for a new
    // project must not write over it.
    const QString existing = MakeProject(QStringLiteral("Megvan.kxp"));
    FileAnswers << existing;
    Form().NewProjektExecute();
    EXPECT_FALSE(Form().ProjectOpen);
    EXPECT_EQ(m_prompts.Messages.last().Text, Tr(QStringLiteral("IDS_PROJEKTEXISTERROR")));
    EXPECT_EQ(DialogTitles.last(), Tr(QStringLiteral("IDS_NEWPROJEKTTITLE")));

    // Opening is refused too.
    FileAnswers << DataPath(QStringLiteral("Kalvend32.kxm"));
    // Puts a real container at the chosen path, so the refusal does not come from a file that
    // cannot be found.
    TDataModuleForm(m_data.path() + QLatin1Char('/'), QStringLiteral("Kalvend32.kxm"), true, ContainerKind::MaterialDB);
    Form().OpenProjektExecute();
    EXPECT_FALSE(Form().ProjectOpen);
}

// A new or another project is asked for before the open one is closed: a
// cancelled dialog, a refused name or a cancelled save question keep it.
TEST_F(MainFormTest, ANewOrOpenedProjectCancelledKeepsTheOpenOne)
{
    Start();
    const QString file = MakeProject(QStringLiteral("Nyitott.kxp"));
    const QString other = MakeProject(QStringLiteral("Másik.kxp"));
    ASSERT_TRUE(Form().OpenProjectFile(file, false));
    const QString fresh = DataPath(QStringLiteral("Friss.kxp"));
    // An empty answer means that the dialog is cancelled. With changed set, the project first gets
    // an unsaved change and the save question is answered with Cancel.
    struct Case {
        const char *what;
        bool create;
        QString answer;
        bool changed;
    };
    // The cases without changes come first. The fourth leaves its change in the open project, so a
    // case after it that expects no changes would find the project modified.
    for (const Case &c : {Case{"new, dialog cancelled", true, QString(), false},
                          Case{"new, an existing name", true, other, false},
                          Case{"open, dialog cancelled", false, QString(), false},
                          Case{"new, save question cancelled", true, fresh, true},
                          Case{"open, save question cancelled", false, other, true}}) {
        if (c.changed) {
            ChangeProject();
            m_prompts.Answer(IDCANCEL);
        }
        FileAnswers << c.answer;
        if (c.create)
            Form().NewProjektExecute();
        else
            Form().OpenProjektExecute();
        // These two stop the test at once, because the checks after them use the open project.
        ASSERT_TRUE(Form().ProjectOpen) << c.what;
        ASSERT_TRUE(Program().Project) << c.what;
        EXPECT_EQ(Program().Project->GetFileName(false), file) << c.what;
        EXPECT_EQ(Form().windowTitle(), QFileInfo(file).fileName() + QStringLiteral("[*] – ") + ProductTitle()) << c.what;
        EXPECT_EQ(Form().windowFilePath(), file) << c.what;
        EXPECT_EQ(Form().isWindowModified(), c.changed) << c.what << ": the title marks unsaved changes";
        EXPECT_EQ(Program().Project->IsModified(), c.changed) << c.what;
        // Only a new project asks this way round. Opening asks for the file first and then about
        // the changes, so its answer has been taken from the queue by now.
        if (c.create && c.changed) {
            // Mégse to the question about the open project ends the command
            // before the name is asked for.
            EXPECT_EQ(FileAnswers, QStringList{c.answer}) << c.what << ": no dialog after Mégse";
            // The answer was not used, and if it stayed in the queue the next case's dialog would
            // take it instead of its own.
            FileAnswers.clear();
        }
    }
    EXPECT_FALSE(QFile::exists(fresh));

    // Given a name, the open project is closed and the new one opens.
    m_prompts.Answer(IDNO);
    FileAnswers << fresh;
    Form().NewProjektExecute();
    ASSERT_TRUE(Form().ProjectOpen);
    EXPECT_EQ(Program().Project->GetFileName(false), fresh);
}

// Új projekt asks about the open project's changes before the new one's
// name: Mégse ends it, Igen saves before the dialog, and a dialog cancelled
// after either answer leaves the open project open.
TEST_F(MainFormTest, ANewProjectAsksAboutTheOpenOneBeforeItsName)
{
    Start();
    const QString file = MakeProject(QStringLiteral("Régi.kxp"));
    ASSERT_TRUE(Form().OpenProjectFile(file, false));
    int asked = -1;
    // This runner notes how many questions had been shown when the dialog came up. That number
    // gives the order of the two: 1 means the question came first, and -1 that no dialog appeared.
    SetFileDialogRunner([&](QWidget *, const TFileDialog &) -> std::optional<QString> {
        asked = int(m_prompts.Messages.size());
        // An empty answer stands for a cancelled dialog, as does an empty queue. The queue is
        // cleared so that nothing is left for the next case.
        if (FileAnswers.isEmpty() || FileAnswers.first().isEmpty()) {
            FileAnswers.clear();
            return std::nullopt;
        }
        return FileAnswers.takeFirst();
    });
    struct Case {
        const char *what;
        int answer;
        QString name;
        bool dialog;      // the name was asked for
        bool stillOpen;   // the old project is still the open one
        bool stillChanged;
    };
    const QString fresh = DataPath(QStringLiteral("Új.kxp"));
    int n = 0;
    // The cases build on one another. The first three keep the old project open, so the groups
    // Csoport 1 to 3 gather in it; the third saves them together, and Csoport 4 is made after that
    // save and goes with the No of the last case.
    for (const Case &c : {Case{"cancelled", IDCANCEL, fresh, false, true, true},
                          Case{"not saved, dialog cancelled", IDNO, QString(), true, true, true},
                          Case{"saved, dialog cancelled", IDYES, QString(), true, true, false},
                          Case{"not saved, named", IDNO, fresh, true, false, false}}) {
        SCOPED_TRACE(c.what);
        Program().Project->CreateItem(ItemCode::BuildingGroup, 0, QStringLiteral("Csoport %1").arg(++n));
        ASSERT_TRUE(Program().Project->IsModified());
        // Cleared for each case, so that the one message expected below is this case's own and the
        // count noted by the dialog starts from zero.
        m_prompts.Messages.clear();
        m_prompts.Answer(c.answer);
        asked = -1;
        FileAnswers = {c.name};
        Form().NewProjektExecute();
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages.first().Text, Tr(QStringLiteral("IDS_SAVEQUERY")));
        EXPECT_EQ(asked, c.dialog ? 1 : -1) << "the question comes before the dialog";
        ASSERT_TRUE(Form().ProjectOpen);
        // The name on its own shows which project is open, since a project is open after each of
        // the four cases.
        EXPECT_EQ(Program().Project->GetFileName(false), c.stillOpen ? file : fresh);
        EXPECT_EQ(Program().Project->IsModified(), c.stillChanged);
        EXPECT_EQ(Form().isWindowModified(), c.stillChanged);
    }
    // The changes not saved went with the old project: it holds the group
    // saved with the Igen and none after it.
    TDataModuleForm old(m_data.path() + QLatin1Char('/'), QStringLiteral("Régi.kxp"), false, ContainerKind::Project);
    EXPECT_TRUE(old.FindItem(ItemCode::BuildingGroup, 0, QStringLiteral("Csoport 3")));
    EXPECT_FALSE(old.FindItem(ItemCode::BuildingGroup, 0, QStringLiteral("Csoport 4")));
}

// Ctrl+S is the save command's own key and no other command's.
TEST_F(MainFormTest, CtrlSSavesTheProject)
{
    Start();
    ASSERT_TRUE(Form().OpenProjectFile(MakeProject(QStringLiteral("Gyors.kxp")), false));
    ChangeProject();
    QAction *save = Form().findChild<QAction *>(QStringLiteral("SaveProjekt"));
    ASSERT_TRUE(save);
    const QKeySequence ctrlS(QStringLiteral("Ctrl+S"));
    EXPECT_EQ(save->shortcut(), ctrlS);
    // Goes through all actions below the main window. Two actions with one key make it ambiguous
    // in Qt, and then neither would be triggered by it.
    for (QAction *a : Form().findChildren<QAction *>())
        if (a != save) {
            EXPECT_NE(a->shortcut(), ctrlS) << a->objectName().toStdString();
        }
    // The event goes straight to the action, so it needs neither focus nor an active window. Its
    // key has to be the action's own shortcut, and as it is not marked ambiguous, the action
    // triggers.
    QShortcutEvent key(ctrlS, 0);
    QApplication::sendEvent(save, &key);
    EXPECT_FALSE(Program().Project->IsModified());
    // With the change saved the close has no reason to ask, so an empty list of messages is a
    // second proof of the save.
    Form().CloseProjektExecute();
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << "nothing left to ask about";
    TDataModuleForm p(m_data.path() + QLatin1Char('/'), QStringLiteral("Gyors.kxp"), false, ContainerKind::Project);
    EXPECT_TRUE(p.FindItem(ItemCode::BuildingGroup, 0, QStringLiteral("Új csoport")));
}

// After an import the open lists show the groups and items it brought.
TEST_F(MainFormTest, AnImportRefreshesTheOpenListsTrees)
{
    Start();
    ASSERT_TRUE(Form().OpenProjectFile(MakeProject(QStringLiteral("Import.kxp")), false));
    Form().OpenCatalogueWindow(4, -1, nullptr, QString());
    auto *list = Form().findChild<TChildWinForm *>();
    ASSERT_TRUE(list);
    // The list starts without groups, so the one counted after the call is the one created below.
    ASSERT_EQ(list->TreeView->topLevelItem(0)->childCount(), 0);
    // The items go straight into the project, as an import would put them. ProjectItemsChanged is
    // then the call that has to bring the open list up to date.
    Program().Project->CreateItem(ItemCode::BuildingGroup, 0, QStringLiteral("Behozott"));
    Program().Project->CreateItem(ItemCode::Building, 0, QStringLiteral("Új ház"));
    MainFormAutomationHost(Form()).ProjectItemsChanged();
    ASSERT_EQ(list->TreeView->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(list->TreeView->topLevelItem(0)->child(0)->text(0), QStringLiteral("Behozott"));
    EXPECT_EQ(list->CurrentGroupID, 0) << "the root stays selected";
    // The building was created under parent 0, which is the root, so it appears among the items
    // while the root is selected.
    ASSERT_EQ(list->ItemsView->topLevelItemCount(), 1);
    EXPECT_EQ(TChildWinForm::RowName(list->ItemsView->topLevelItem(0)), QStringLiteral("Új ház"));
}

TEST_F(MainFormTest, ANewProjectImportsItsMacroFilesAndHasNoUnsavedChanges)
{
    // The setting has blanks around the names and ends with a separator. The names must come out
    // trimmed and the empty last part dropped: three parts, two imports.
    WriteSetting(QStringLiteral("ProgramOptions"), QStringLiteral("MakroFile"),
                 QStringLiteral(" egy.xml ;  ketto.txt ; "));
    QStringList imported;
    ShellServices services;
    // The import makes an item, so each file does change the project. It also needs the new
    // project to be in Program() already when the macros are imported.
    services.ImportMacros = [&](const QString &file) {
        imported << file;
        Program().Project->CreateItem(ItemCode::HydraulicMakro, 0, file);
    };
    SetShellServices(services);
    Start();
    const QString file = DataPath(QStringLiteral("Új projekt.kxp"));
    FileAnswers << file;
    Form().NewProjektExecute();
    ASSERT_TRUE(Form().ProjectOpen);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(imported, (QStringList{QStringLiteral("egy.xml"), QStringLiteral("ketto.txt")}));
    // The imported items are part of a new project's first state, so the user is not asked to save
    // them; the FindItem below shows that they are there nonetheless.
    EXPECT_FALSE(Program().Project->IsModified());
    EXPECT_FALSE(Enabled("SaveProjekt"));
    EXPECT_TRUE(Program().Project->FindItem(ItemCode::HydraulicMakro, 0, QStringLiteral("egy.xml")));
}

TEST_F(MainFormTest, AProjectWhoseConversionIsDeclinedIsNotOpened)
{
    Start();
    const QString file = MakeProject(QStringLiteral("Régi.kxp"));
    {
        // The block closes this second module before the window opens the same file.
        TDataModuleForm p(m_data.path() + QLatin1Char('/'), QStringLiteral("Régi.kxp"), false, ContainerKind::Project);
        // Renames the item that holds the current version to an older one, so the file looks like
        // an old program's and opening it asks about the conversion.
        ASSERT_TRUE(p.RenameItem(ItemCode::ProjektData, NoID, CurrentVersionText(), QStringLiteral("Kalvend 6.0")));
        p.Save();
    }
    FileAnswers << file;
    m_prompts.Answer(IDNO);
    Form().OpenProjektExecute();
    EXPECT_EQ(DialogTitles.last(), Tr(QStringLiteral("IDS_OPENPROJEKTTITLE")));
    // Declining has to undo all of the opening. A project or options pointer left set would have
    // the commands work on a project that is not open.
    EXPECT_FALSE(Form().ProjectOpen);
    EXPECT_EQ(Program().Project, nullptr);
    EXPECT_EQ(Program().ProjektOptions, nullptr);
    EXPECT_EQ(Form().windowTitle(), ProductTitle());

    // Accepted, it opens converted and with unsaved changes.
    FileAnswers << file;
    m_prompts.Answer(IDYES);
    m_prompts.Answer(IDNO);
    Form().OpenProjektExecute();
    ASSERT_TRUE(Form().ProjectOpen);
    // The converted content differs from the file, so the project opens modified, unlike one
    // opened without conversion, and the save command is offered at once.
    EXPECT_TRUE(Program().Project->IsModified());
    EXPECT_TRUE(Enabled("SaveProjekt"));
}

TEST_F(MainFormTest, ClosingAskedOnlyWithChangesAndAnsweredEachWay)
{
    Start();
    const QString file = MakeProject(QStringLiteral("Zárás.kxp"));
    ASSERT_TRUE(Form().OpenProjectFile(file, false));
    Form().CloseProjektExecute();
    EXPECT_FALSE(Form().ProjectOpen);
    EXPECT_TRUE(m_prompts.Messages.isEmpty()) << "no changes, no question";

    // Cancel keeps the project and its windows open.
    ASSERT_TRUE(Form().OpenProjectFile(file, false));
    // A list window is opened so that cancelling can be seen to leave it alone: the windows must
    // not be closed before the question is answered.
    Form().OpenCatalogueWindow(4, -1, nullptr, QString());
    ChangeProject();
    m_prompts.Answer(IDCANCEL);
    Form().CloseProjektExecute();
    EXPECT_TRUE(Form().ProjectOpen);
    EXPECT_EQ(Form().MDIClient->subWindowList().size(), 1);
    EXPECT_EQ(m_prompts.Messages.last().Text, Tr(QStringLiteral("IDS_SAVEQUERY")));
    EXPECT_EQ(m_prompts.Messages.last().Flags, MB_YESNOCANCEL | MB_ICONEXCLAMATION);

    // No drops the change.
    m_prompts.Answer(IDNO);
    Form().CloseProjektExecute();
    EXPECT_FALSE(Form().ProjectOpen);
    EXPECT_TRUE(Form().MDIClient->subWindowList().isEmpty());
    {
        // The file is read through a module of its own to see what is on disk. The block ends it
        // before the window opens the same project again.
        TDataModuleForm p(m_data.path() + QLatin1Char('/'), QStringLiteral("Zárás.kxp"), false, ContainerKind::Project);
        EXPECT_FALSE(p.FindItem(ItemCode::BuildingGroup, 0, QStringLiteral("Új csoport")));
    }

    // Yes saves it.
    ASSERT_TRUE(Form().OpenProjectFile(file, false));
    ChangeProject();
    // The answer is queued before the close because the question is answered from the queue at the
    // moment it is asked.
    m_prompts.Answer(IDYES);
    Form().CloseProjektExecute();
    EXPECT_FALSE(Form().ProjectOpen);
    TDataModuleForm p(m_data.path() + QLatin1Char('/'), QStringLiteral("Zárás.kxp"), false, ContainerKind::Project);
    EXPECT_TRUE(p.FindItem(ItemCode::BuildingGroup, 0, QStringLiteral("Új csoport")));
}

TEST_F(MainFormTest, SaveAndSaveAsKeepTheOpenFileSafe)
{
    Start();
    const QString file = MakeProject(QStringLiteral("Eredeti.kxp"));
    ASSERT_TRUE(Form().OpenProjectFile(file, false));
    ChangeProject();
    EXPECT_TRUE(Enabled("SaveProjekt"));
    // Saving clears the modified mark and has to tell the save action as well, or it would stay
    // enabled with nothing to save.
    Form().SaveProjektExecute();
    EXPECT_FALSE(Program().Project->IsModified());
    EXPECT_FALSE(Enabled("SaveProjekt"));

    // The same file by another spelling or through a link is refused.
    const QString sub = DataPath(QStringLiteral("sub"));
    // The directory has to exist, since the system resolves sub/../Eredeti.kxp by going through
    // sub.
    QDir().mkpath(sub);
    const QString link = DataPath(QStringLiteral("link.kxp"));
    std::filesystem::create_symlink(file.toStdString(), link.toStdString());
    // Three spellings of one file: the path itself, a detour through another directory and a
    // symbolic link. Comparing the texts would catch the first one alone; the other two need the
    // paths resolved.
    for (const QString &same : {file, sub + QStringLiteral("/../Eredeti.kxp"), link}) {
        FileAnswers << same;
        // The number is taken for each spelling, so each of them must bring exactly one message of
        // its own; the text of the last message alone could be left from the spelling before.
        const int before = int(m_prompts.Messages.size());
        Form().SaveAsProjektExecute();
        ASSERT_EQ(m_prompts.Messages.size(), before + 1) << same.toStdString();
        EXPECT_EQ(m_prompts.Messages.last().Text, Tr(QStringLiteral("IDS_PROJEKTNAMEERROR")));
        EXPECT_EQ(Program().Project->GetFileName(false), file);
    }
    // Saving to the link's path could have put a plain file in its place, or have written through
    // it into the open project.
    EXPECT_TRUE(std::filesystem::is_symlink(link.toStdString())) << "the link was not written over";
    FileAnswers << DataPath(QStringLiteral("kalvend32panels.KXM"));
    Form().SaveAsProjektExecute();
    EXPECT_EQ(m_prompts.Messages.last().Text, Tr(FileDialogKeyPrefix() + QStringLiteral("PROHIBITEDPROJEKTNAMES")));

    // Another letter case is another file here.
    const QString copy = DataPath(QStringLiteral("EREDETI.kxp"));
    FileAnswers << copy;
    Form().SaveAsProjektExecute();
    EXPECT_EQ(Program().Project->GetFileName(false), copy);
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("EREDETI.kxp[*] – ") + ProductTitle());
    EXPECT_EQ(Form().windowFilePath(), copy);
    // After the save the window works on the copy in all respects: the caption, the window's file,
    // the dialog's file name and the recent list name the new path, while the original stays on
    // disk.
    EXPECT_EQ(Form().OpenDialog.FileName, copy);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(Recent().first(), copy);
}

TEST_F(MainFormTest, TheNineMostRecentProjects)
{
    Start();
    QStringList files;
    // One more project than the list has places, so the first one opened has to fall out.
    for (int i = 1; i <= 10; ++i)
        files << MakeProject(QStringLiteral("p%1.kxp").arg(i));
    // With a project open the menu shows it first, ticked, and offers the
    // others after it, the one before second.
    for (qsizetype k = 0; k < files.size(); ++k) {
        ASSERT_TRUE(Form().OpenProjectFile(files[k], false));
        EXPECT_TRUE(Visible("LastProjektAction1")) << k;
        EXPECT_EQ(Form().Action(QStringLiteral("LastProjektAction1"))->text(), QStringLiteral("&1 ") + files[k]);
        EXPECT_TRUE(Form().Action(QStringLiteral("LastProjektAction1"))->isChecked()) << k;
        EXPECT_EQ(Visible("LastProjektAction2"), k > 0) << k;
        if (k > 0) {
            EXPECT_EQ(Form().Action(QStringLiteral("LastProjektAction2"))->text(), QStringLiteral("&2 ") + files[k - 1]);
        }
    }
    Form().CloseProjektExecute();
    QStringList expected;
    // The newest comes first: expected runs from files[9], p10, down to files[1], p2, and p1 has
    // dropped out.
    for (int i = 10; i >= 2; --i)
        expected << files[i - 1];
    EXPECT_EQ(Recent(), expected);
    for (int i = 1; i <= 9; ++i) {
        QAction *a = Form().Action(QStringLiteral("LastProjektAction%1").arg(i));
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->text(), QStringLiteral("&%1 ").arg(i) + expected[i - 1]);
    }

    // A recent entry opens its project and moves to the front, once, even
    // when the list spells it in another letter case.
    WriteSetting(QStringLiteral("LastProjekts"), QStringLiteral("5"), files[5].toUpper());
    // The setting was changed behind the window's back, so the menu has to read the list again
    // before an entry is used.
    Form().UpdateRecentProjects();
    // Entry 3 stands for files[7], p8.kxp, by the same count. Opening it moves it to the front,
    // where p6 then pushes it to second place.
    Form().LastProjektActionExecute(Form().Action(QStringLiteral("LastProjektAction3")));
    EXPECT_TRUE(Form().ProjectOpen);
    EXPECT_EQ(Program().Project->GetFileName(false), files[7]);
    Form().CloseProjektExecute();
    Form().OpenProjectFile(files[5], false);
    Form().CloseProjektExecute();
    const QStringList after = Recent();
    EXPECT_EQ(after.size(), 9);
    EXPECT_EQ(after[0], files[5]);
    EXPECT_EQ(after[1], files[7]);
    // The two spellings are counted together: had the capital one been kept beside the new one,
    // the sum would be 2.
    EXPECT_EQ(after.count(files[5]) + after.count(files[5].toUpper()), 1);
}

TEST_F(MainFormTest, ASettingsLockThatAKilledProgramLeftHoldsNoOpeningUp)
{
    Start();
    const QString first = MakeProject(QStringLiteral("first.kxp"));
    const QString second = MakeProject(QStringLiteral("second.kxp"));
    // The lock stands beside the settings file and has its name with .lock added. If the path
    // differed from the program's, the test would put its lock where nobody looks.
    const QString lock = TRegistry::ProductFileName(MakerKeyName(), ProductKeyName()) + QStringLiteral(".lock");
    // Killed between the lock's creation and its first bytes, or after them.
    const QList<QPair<QString, QByteArray>> cases = {
        {first, QByteArray()},
        {second, QByteArray("2147483640\n") + QCoreApplication::applicationName().toUtf8() + '\n'
                     + QSysInfo::machineHostName().toUtf8() + '\n'},
    };
    for (const auto &[project, bytes] : cases) {
        SCOPED_TRACE(bytes.isEmpty() ? "empty lock" : "lock of a process that ended");
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The clock covers the opening and the closing together, which have to finish within a
        // second: waiting for the holder of a stale lock would show here.
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(Form().OpenProjectFile(project, false));
        Form().CloseProjektExecute();
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_FALSE(Form().ProjectOpen);
        ASSERT_FALSE(Recent().isEmpty());
        EXPECT_EQ(Recent().first(), project);
        // The stale lock is gone afterwards, and so is any lock taken during the opening and the
        // closing.
        EXPECT_FALSE(QFile::exists(lock));
    }
}

TEST_F(MainFormTest, AProjectThatCannotBeWrittenOpensReadOnlyAndSaysSo)
{
    Start();
    const QString file = MakeProject(QStringLiteral("readonly.kxp"));
    // The file's bytes and the names beside it are taken before the opening. Both are compared at
    // the end, so a write into the project or a working copy left behind would be found.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Hidden files are listed too, since a leftover could otherwise go unseen, and the names are
    // sorted so that the two lists can be compared directly.
    const auto beside = [&] { return QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    const QStringList files = beside();
    // The superuser may write anywhere: the system's answer is stood in for.
    SetWritableCheck([file](const QString &path) { return path != file; });
    m_prompts.Messages.clear();
    ASSERT_TRUE(Form().OpenProjectFile(file, false));
    ASSERT_TRUE(Form().ProjectOpen);
    EXPECT_TRUE(Program().Project->IsReadOnly());
    EXPECT_TRUE(Shown().contains(Tr(QStringLiteral("IDS_CONTAINERNOTWRITABLE")) + file))
        << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Form().windowTitle(), QFileInfo(file).fileName() + Tr(QStringLiteral("IDS_READONLYCAPTION"))
                                        + QStringLiteral("[*] – ") + ProductTitle());
    // The exception comes from the creation of the item, before the helper gets to its own check
    // of the modified state.
    EXPECT_THROW(ChangeProject(), Exception);
    Form().CloseProjektExecute();
    EXPECT_FALSE(Form().ProjectOpen);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(beside(), files);
    SetWritableCheck({});
}

TEST_F(MainFormTest, DeletingAProjectFileAsksWithNoAsDefault)
{
    Start();
    const QString file = MakeProject(QStringLiteral("Törlendő.kxp"));
    FileAnswers << file;
    m_prompts.Answer(IDNO);
    Form().DeleteProjektExecute();
    EXPECT_TRUE(QFile::exists(file));
    // 292 is the style shown above to preselect No, so pressing Enter without reading does not
    // delete the project.
    EXPECT_EQ(m_prompts.Messages.last().Flags, 292);
    FileAnswers << file;
    m_prompts.Answer(IDYES);
    Form().DeleteProjektExecute();
    EXPECT_FALSE(QFile::exists(file));
    // The file is gone by now. The command is answered with Yes once more and has to end without
    // raising.
    FileAnswers << file;
    m_prompts.Answer(IDYES);
    EXPECT_NO_THROW(Form().DeleteProjektExecute());
}

TEST_F(MainFormTest, ProjectDataAndOptionsDialogsStoreOnOkAndDropOtherwise)
{
    // The dialogs below capture these by reference, so the test changes their answers later
    // without registering the services again.
    bool accept = true;
    bool design = false;
    int recalculated = 0;
    ShellServices services;
    // The dialog writes into the object it is given even when it then reports a cancel. Dropping
    // the entry is therefore the command's task, not the dialog's.
    services.ProjektDataDialog = [&](QWidget *, TProjektData &data) {
        data.OrderName = QStringLiteral("Megrendelő");
        return accept;
    };
    services.ProjektOptionsDialog = [&](QWidget *, TProjektOptions &options, bool &changed) {
        options.Heating.InSideTemp = 21.5f;
        // This output tells the command whether the rooms have to be calculated again. It is set
        // in the accepted run, and the count of 1 below shows that the cancelled run calculated
        // nothing.
        changed = design;
        return accept;
    };
    services.RecalculateAllRooms = [&] { ++recalculated; };
    SetShellServices(services);
    // The services are in place before this start, and the new project below already uses the data
    // dialog.
    Start();
    const QString file = DataPath(QStringLiteral("Adatok.kxp"));
    FileAnswers << file;
    Form().NewProjektExecute();
    ASSERT_TRUE(Form().ProjectOpen);
    EXPECT_EQ(CurrentProjektData()->OrderName, QStringLiteral("Megrendelő")) << "a new project asks for its data";

    accept = false;
    Form().ProjektDataExecute();
    EXPECT_EQ(CurrentProjektData()->OrderName, QStringLiteral("Megrendelő")) << "cancel reloads the stored data";

    Form().ProjektOptionsExecute();
    // The dialog had set 21.5 before it was cancelled, so another value here means that the change
    // was thrown away. 21.5 has an exact binary form, so comparing the floats directly is sound.
    EXPECT_NE(Program().ProjektOptions->Heating.InSideTemp, 21.5f);
    accept = true;
    design = true;
    // Counted beforehand, because the steps made so far are not the subject: the accepted dialog
    // must add exactly one, and a recalculation with a step of its own would add two.
    const int steps = int(Program().Project->UndoList().size());
    Form().ProjektOptionsExecute();
    EXPECT_EQ(Program().ProjektOptions->Heating.InSideTemp, 21.5f);
    EXPECT_EQ(recalculated, 1);
    EXPECT_EQ(Program().Project->UndoList().size(), steps + 1) << "options and recalculation are one step";
    // A session left open would draw the user's next changes into the same undo step.
    EXPECT_FALSE(Program().Project->SessionOpen());
    // A fresh object is loaded from the project, which shows that the options were stored there
    // and not merely changed in the program's memory.
    TProjektOptions stored;
    stored.LoadFromProject(*Program().Project);
    EXPECT_EQ(stored.Heating.InSideTemp, 21.5f);
}

TEST_F(MainFormTest, TheMenuBarsAcceleratorsAreDistinctInBothLanguages)
{
    // Hungarian has to come first, as nothing in the loop switches back to it. English is chosen
    // before the start here, so the window is built in it from the beginning.
    for (const char *language : {"Magyar", "English"}) {
        if (QString::fromLatin1(language) == QLatin1String("English")) {
            ASSERT_TRUE(SelectEnglishUserInterface());
        }
        m_form.reset();
        Start();
        Form().OpenProjectFile(MakeProject(QStringLiteral("Gyorsbillentyűk %1.kxp").arg(language)), false);
        // Alone, and with an active list window's menus joined to the bar.
        for (const bool list : {false, true}) {
            if (list)
                Form().Action(QStringLiteral("ListMaterial"))->trigger();
            QMap<QKeySequence, QString> seen;
            for (QAction *action : Form().menuBar()->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                // The mnemonic is the key made of Alt and the letter after the ampersand. It is
                // empty for a title without one, which is a failure in the menu bar.
                const QKeySequence key = QKeySequence::mnemonic(action->text());
                EXPECT_FALSE(key.isEmpty()) << language << ": " << action->text().toStdString();
                if (key.isEmpty())
                    continue;
                EXPECT_FALSE(seen.contains(key)) << language << ": " << action->text().toStdString() << " and "
                                                 << seen.value(key).toStdString();
                seen.insert(key, action->text());
            }
            // The lower bounds keep the loop from passing with little to check: at least seven
            // titles alone, and ten with the list window's menus joined.
            EXPECT_GE(seen.size(), list ? 10 : 7) << language;
        }
    }
}

// In the English interface every title of the menu bar (and of its submenus)
// is the English one, the list window's joined menus and the network mode's
// hidden ones included.
TEST_F(MainFormTest, InEnglishEveryMenuTitleIsTheEnglishOne)
{
    // The titles are kept by the menus' object names, which do not change with the language, so
    // the two runs can be laid side by side. Menus sharing one name would take a single entry.
    const auto titles = [&] {
        QMap<QString, QString> found; // the menu's name, its title
        // The function calls itself for the submenus, which a lambda held by auto could not do
        // through its own name; it writes into the map by reference.
        std::function<void(QMenu *)> walk = [&](QMenu *menu) {
            found.insert(menu->objectName(), menu->title());
            for (QAction *action : menu->actions())
                if (action->menu())
                    walk(action->menu());
        };
        for (QAction *action : Form().menuBar()->actions())
            if (action->menu())
                walk(action->menu());
        return found;
    };
    QMap<QString, QString> hungarian;
    for (const char *language : {"Magyar", "English"}) {
        const bool english = QString::fromLatin1(language) == QLatin1String("English");
        m_form.reset();
        Start();
        if (english) {
            // As the options dialog leaves it when English is chosen.
            ASSERT_TRUE(SelectEnglishUserInterface());
            // The window was built in Hungarian, so its texts are changed on the spot. The list
            // window opened after this has to come out in English by itself.
            TranslateForm(Languages(), &Form());
        }
        Form().OpenProjectFile(MakeProject(QStringLiteral("Menük %1.kxp").arg(language)), false);
        Form().Action(QStringLiteral("ListMaterial"))->trigger();
        const QMap<QString, QString> shown = titles();
        // The first round merely stores what it finds; the comparison takes place in the second.
        if (!english) {
            hungarian = shown;
            continue;
        }
        // The same menus have to be found in both languages. Without this a menu present in one
        // run alone would blur the comparison by name.
        EXPECT_EQ(shown.keys(), hungarian.keys());
        // A title equal in both languages counts as untranslated. A new menu whose name happens to
        // be the same word in both would fail here and need an exception.
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            EXPECT_NE(it.value().toStdString(), hungarian.value(it.key()).toStdString()) << it.key().toStdString();
        EXPECT_EQ(shown.value(QStringLiteral("FileGroup")).toStdString(), "&File");
        EXPECT_EQ(shown.value(QStringLiteral("ToolsMenuGroup")).toStdString(), "&Tools");
        EXPECT_EQ(shown.value(QStringLiteral("EditGroup")).toStdString(), "&Edit");
        EXPECT_EQ(shown.value(QStringLiteral("NetworkEditGroup")).toStdString(), "&Edit");
        EXPECT_EQ(shown.value(QStringLiteral("ProjectEditGroup")).toStdString(), "&Edit");
        EXPECT_EQ(shown.value(QStringLiteral("UsedMaterialsMenu")).toStdString(), "Bill of materials");
        EXPECT_GE(shown.size(), 12);
    }
}

// Within one menu (and each submenu) no two entries the user sees share an
// underlined letter, in either language, with or without a list window's
// menus joined to the bar and with or without a project.
TEST_F(MainFormTest, NoMenuShowsOneMnemonicTwice)
{
    // Checks one menu and then its submenus, each with a fresh set of letters, because the same
    // letter may serve again in another menu. The path in where grows with each level and names
    // the place in the failure's text.
    std::function<void(QMenu *, const std::string &, int &)> check = [&](QMenu *menu, const std::string &where,
                                                                          int &menus) {
        ++menus;
        QMap<QKeySequence, QString> seen;
        for (QAction *action : menu->actions()) {
            // A hidden entry has no key the user could press, so it may share its letter with a
            // visible one; its submenu is passed over as well.
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            // An entry without an underlined letter is accepted here, unlike in the menu bar.
            if (!key.isEmpty()) {
                EXPECT_FALSE(seen.contains(key)) << where << ": " << action->text().toStdString() << " and "
                                                 << seen.value(key).toStdString();
                seen.insert(key, action->text());
            }
            if (action->menu())
                check(action->menu(), where + " > " + action->text().toStdString(), menus);
        }
    };
    for (const char *language : {"Magyar", "English"}) {
        m_form.reset();
        Start();
        if (QString::fromLatin1(language) == QLatin1String("English")) {
            // As the options dialog leaves it when English is chosen.
            ASSERT_TRUE(SelectEnglishUserInterface());
            TranslateForm(Languages(), &Form());
            // Makes sure that the translation took place; otherwise the second round would go
            // through the Hungarian menus again.
            ASSERT_EQ(Form().Action(QStringLiteral("WindowCascade"))->text(), QStringLiteral("&Cascade"));
        }
        // The states add up: 0 is without a project, 1 opens one, and 2 opens a list window over
        // it. They have to run in this order within one window.
        for (const int state : {0, 1, 2}) {
            if (state == 1)
                Form().OpenProjectFile(MakeProject(QStringLiteral("Betűk %1.kxp").arg(language)), false);
            if (state == 2)
                Form().Action(QStringLiteral("ListMaterial"))->trigger();
            int menus = 0;
            for (QAction *action : Form().menuBar()->actions())
                if (action->menu() && action->isVisible())
                    check(action->menu(), std::string(language) + " " + std::to_string(state) + " " +
                                              action->text().toStdString(),
                          menus);
            // The count includes submenus and shows that the walk did reach them: at least five
            // menus without a project, seven with one.
            EXPECT_GE(menus, state == 0 ? 5 : 7) << language << " " << state;
        }
    }
}

TEST_F(MainFormTest, ActionStatesFollowTheProjectAndTheNetworkMode)
{
    Start();
    // A row holds the command's own enabled state, whether or not it is visible. SaveAsProjekt
    // without a project is {false, true} and is therefore expected greyed, since it is hidden.
    struct Row {
        const char *name;
        bool visible, enabled;
    };
    const auto check = [&](const char *state, std::initializer_list<Row> rows) {
        for (const Row &r : rows) {
            EXPECT_EQ(Visible(r.name), r.visible) << state << ": " << r.name;
            // A hidden action cannot be triggered: Qt greys it as well.
            EXPECT_EQ(Enabled(r.name), r.visible && r.enabled) << state << ": " << r.name;
        }
    };
    check("no project", {{"ProjektData", false, false},  {"SaveAsProjekt", false, true},  {"DeleteProjekt", true, true},
                         {"DatabaseAction", true, true},  {"CloseProjekt", true, false},  {"SaveProjekt", true, false},
                         {"ListMaterial", true, true},    {"ListRoom", true, false},      {"NetworkGraf", false, false},
                         {"ProjektOptions", false, false}, {"gbXMLAction", true, false},  {"EQXMLImport", false, true},
                         {"ListGasMeter", false, true},   {"ErrorAction", true, false}});

    Form().OpenProjectFile(MakeProject(QStringLiteral("Állapot.kxp")), false);
    check("project", {{"ProjektData", true, true},    {"SaveAsProjekt", true, true}, {"DeleteProjekt", false, true},
                      {"DatabaseAction", true, true}, {"CloseProjekt", true, true}, {"SaveProjekt", true, false},
                      {"ListRoom", true, true},        {"ListSection", true, true},  {"NetworkGraf", false, false},
                      {"ProjektOptions", true, true},  {"gbXMLAction", true, true},  {"ArchLineAction", true, true}});
    EXPECT_TRUE(Form().findChild<QAction *>(QStringLiteral("ToolsMenuGroupItem"))->isVisible());
    EXPECT_FALSE(Form().findChild<QAction *>(QStringLiteral("NetworkToolsMenuGroupItem"))->isVisible());
    // SaveProjekt was greyed in the table above with the project just opened. The change alone has
    // to enable it, without a call that refreshes the actions.
    ChangeProject();
    EXPECT_TRUE(Enabled("SaveProjekt")) << "every commit tells the save command";

    // A network whose preparation fails still turns the mode on.
    struct FailingNetwork : NetworkCalculation {
        bool Prepare() override { return false; }
        bool Calculate() override { return false; }
        bool StoreResults() override { return true; }
        void OpenViews(TMainForm &) override {}
        void ClearGraph() override {}
    };
    ShellServices services;
    services.SetupNetwork = [](QWidget *) { return std::make_unique<FailingNetwork>(); };
    SetShellServices(services);
    Form().CalculateActionExecute();
    ASSERT_TRUE(Form().NetworkMode);
    check("network", {{"ListRoom", false, false},    {"ListMaterial", false, true}, {"NetworkGraf", true, true},
                      {"Tanks", true, true},         {"ProjektOptions", true, false}, {"ProjektData", true, false},
                      {"CalculateAction", true, true}, {"DatabaseAction", true, true}});
    EXPECT_TRUE(Form().Action(QStringLiteral("CalculateAction"))->isChecked());
    EXPECT_FALSE(Form().findChild<QAction *>(QStringLiteral("ToolsMenuGroupItem"))->isVisible());
    EXPECT_TRUE(Form().findChild<QAction *>(QStringLiteral("NetworkToolsMenuGroupItem"))->isVisible());
    QString undo;
    // The project is told about the mode too: it offers no undo step while the network is in use.
    EXPECT_FALSE(Program().Project->UndoCaption(undo)) << "no undo in network mode";

    // The same command leaves the mode when it is on. The states must then return to those of an
    // open project, not of an empty window.
    Form().CalculateActionExecute();
    EXPECT_FALSE(Form().NetworkMode);
    EXPECT_FALSE(Form().Action(QStringLiteral("CalculateAction"))->isChecked());
    check("left", {{"ListRoom", true, true}, {"NetworkGraf", false, false}});
}

TEST_F(MainFormTest, ANetworkThatRaisesIsDroppedAndAToolRunIsOneUndoStep)
{
    // Preparation succeeds here and the calculation throws, so the error comes when the window
    // already holds the network and has something to drop.
    struct RaisingNetwork : NetworkCalculation {
        bool Prepare() override { return true; }
        bool Calculate() override { throw Exception(QStringLiteral("broken network")); }
        bool StoreResults() override { return true; }
        void OpenViews(TMainForm &) override {}
        void ClearGraph() override { ++*Cleared; }
        // The count lives outside the network, because the window destroys the object before the
        // test can ask it.
        int *Cleared = nullptr;
    };
    int cleared = 0;
    ShellServices services;
    services.SetupNetwork = [&](QWidget *) {
        auto n = std::make_unique<RaisingNetwork>();
        n->Cleared = &cleared;
        return n;
    };
    SetShellServices(services);
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Hálózat.kxp")), false);
    // The exception must be dealt with inside the command. If it came out here, the test would end
    // before the checks.
    Form().CalculateActionExecute();
    EXPECT_FALSE(Form().NetworkMode);
    EXPECT_EQ(Form().Network, nullptr);
    EXPECT_EQ(cleared, 1);

    // A bulk-change tool: its changes and the refresh in one session.
    RegisterToolDialog(QStringLiteral("ChangeTemp"), [](QWidget *) {
        Program().Project->CreateItem(ItemCode::RoomGroup, 0, QStringLiteral("A"));
        Program().Project->CreateItem(ItemCode::RoomGroup, 0, QStringLiteral("B"));
        return ToolDialogResult{false, true};
    });
    Form().Action(QStringLiteral("ChangeTemp"))->trigger();
    // An empty function takes the tool out again, since the registration is not the window's and
    // would last beyond this test.
    RegisterToolDialog(QStringLiteral("ChangeTemp"), {});
    ASSERT_EQ(Program().Project->UndoList().size(), 1);
    EXPECT_EQ(Program().Project->UndoList().first().Name, Tr(QStringLiteral("IDS_SSCHANGETEMPERATURES")));

    // A tool whose part is not there says so.
    Form().Action(QStringLiteral("RotateRooms"))->trigger();
    EXPECT_EQ(m_prompts.Messages.last().Text, Tr(QStringLiteral("IDS_NOTAVAILABLE")));
}

TEST_F(MainFormTest, ListWindowsOpenOncePerKindAndContainer)
{
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Listák.kxp")), false);
    Form().Action(QStringLiteral("ListRoom"))->trigger();
    // The second trigger has to bring up the window opened by the first, so the count stays at
    // one.
    Form().Action(QStringLiteral("ListRoom"))->trigger();
    EXPECT_EQ(Form().MDIClient->subWindowList().size(), 1);
    // Both commands open kind 2, once over the project and once over the structure database. The
    // container is part of what identifies a window, so these are two.
    Form().Action(QStringLiteral("ListPanel"))->trigger();
    Form().Action(QStringLiteral("ListCommonPanel"))->trigger();
    ASSERT_EQ(Form().MDIClient->subWindowList().size(), 3);
    TChildWinForm *common = Form().FindCatalogueWindow(2, Form().PanelDatabase.get());
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->windowTitle(), Tr(QStringLiteral("IDS_GLOBALEPANELTITLE")));
    EXPECT_NE(Form().FindCatalogueWindow(2, Program().Project), nullptr);
    // The active list window's menus join the menu bar.
    Form().MDIClient->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(common->parentWidget()));
    EXPECT_TRUE(Form().menuBar()->actions().contains(common->EditGroup->menuAction()));
    Form().CloseProjektExecute();
    // Closing the project closes the list over the common structure database too, though that
    // database stays open.
    EXPECT_TRUE(Form().MDIClient->subWindowList().isEmpty());
}

TEST_F(MainFormTest, ChildWindowsOpenInsideTheWorkArea)
{
    Start();
    Form().resize(900, 600);
    // The work area gets its real size with the showing of the window; measured earlier, the
    // rectangle would not be the one the children are placed in.
    Form().show();
    const QRect area = Form().MDIClient->viewport()->rect();
    ASSERT_FALSE(area.isEmpty());
    // Each new window is placed beside the ones open already; none may reach
    // past the area's edge.
    for (int i = 0; i < 4; ++i) {
        auto *window = new QWidget;
        window->setObjectName(QStringLiteral("Window%1").arg(i));
        Form().AddChildWindow(window);
        // The list is in order of creation by default, so the last entry is the window just added.
        const QMdiSubWindow *sub = Form().MDIClient->subWindowList().last();
        // The whole frame of the subwindow has to lie in the viewport, not just its corner, so a
        // window too large for its place fails as well.
        EXPECT_TRUE(area.contains(sub->geometry())) << i << ": " << sub->geometry().x() << "," << sub->geometry().y()
                                                    << " " << sub->width() << "x" << sub->height() << " in "
                                                    << area.width() << "x" << area.height();
    }
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(MainFormTest, CancelInTheDatabaseQuestionKeepsTheProgramWithoutAProject)
{
    // With 0 the program asks before it saves the material database. By default it saves without
    // asking, as the next test shows, and there would be no question to cancel.
    WriteSetting(QStringLiteral("ProgramOptions"), QStringLiteral("MaterialAutoSave"), 0);
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Vége.kxp")), false);
    ChangeProject();
    Form().MaterialDatabase->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Új anyagcsoport"));
    // The answers are used in the order of the questions: Yes to saving the project, then Cancel
    // for the material database.
    m_prompts.Answer(IDYES);
    m_prompts.Answer(IDCANCEL);
    EXPECT_FALSE(Form().FormCloseQuery());
    // The later Cancel does not bring the project back: its step was finished before the
    // database's question was asked, and closing stops where it has got to.
    EXPECT_FALSE(Form().ProjectOpen) << "the project was saved and closed";
    EXPECT_EQ(m_prompts.Messages.last().Text, Tr(QStringLiteral("IDS_MATERIALSAVEQUERY")));
    EXPECT_TRUE(Form().MaterialDatabase->IsModified());

    // On the second try the project is closed already, so the database's question is the only one
    // and takes this answer. No gives up the change, which clears the modified mark.
    m_prompts.Answer(IDNO);
    EXPECT_TRUE(Form().FormCloseQuery());
    EXPECT_FALSE(Form().MaterialDatabase->IsModified());
}

TEST_F(MainFormTest, ChangedDatabasesAreSavedWithoutAQuestionByDefault)
{
    Start();
    Form().MaterialDatabase->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Saját"));
    EXPECT_TRUE(Form().FormCloseQuery());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    // A second module reads the file to show that the group reached the disk, and not just the
    // window's own copy.
    TDataModuleForm m(Form().DatabaseDir, MaterialDatabaseFileName(), false, ContainerKind::MaterialDB);
    EXPECT_TRUE(m.FindItem(ItemCode::MaterialGroup, 0, QStringLiteral("Saját")));
}

// On a laptop's screen the main window starts maximised, the first time
// too; on a larger one as it was closed.
TEST_F(MainFormTest, TheWindowStartsMaximisedOnALaptopsScreen)
{
    // The tests' screen is no wider than a laptop's.
    Start();
    const QSize area = Form().screen()->availableGeometry().size();
    // The checks below rest on the test platform's screen being this small. On a larger one this
    // stops the test with a clear reason.
    ASSERT_LE(area.width(), 1366);
    EXPECT_TRUE(Form().windowState() & Qt::WindowMaximized) << "a first start, nothing stored";
    EXPECT_EQ(Form().normalGeometry().size(), area) << "without a window manager to maximise it, as large all the same";
    // Area is the screen's free space, Stored how the window was last closed, empty at a first
    // start. On a small screen the stored false is overruled. Being narrow is enough, as 1280 x
    // 984 shows, and so is being low, as 1920 x 728 shows. At 1920 x 1040 the stored value
    // decides, and with none the window is not maximised.
    const struct {
        QSize Area;
        std::optional<bool> Stored;
        bool Maximized;
    } cases[] = {{QSize(1366, 728), std::nullopt, true}, {QSize(1366, 768), false, true},
                 {QSize(1280, 680), false, true},        {QSize(1920, 1040), std::nullopt, false},
                 {QSize(1920, 1040), true, true},        {QSize(1600, 860), false, false},
                 {QSize(1280, 984), false, true},        {QSize(1920, 728), false, true}};
    // The rule is a static function of the size and the stored value, so screens of other sizes
    // can be tried without having them.
    for (const auto &c : cases)
        EXPECT_EQ(TMainForm::StartsMaximized(c.Area, c.Stored), c.Maximized)
            << c.Area.width() << " x " << c.Area.height() << ", stored " << (c.Stored ? int(*c.Stored) : -1);
}

TEST_F(MainFormTest, TheWindowStateAndProjectRemainForTheNextStart)
{
    Start();
    Form().setWindowState(Qt::WindowMaximized);
    // Destroying the window is what writes its state, so the settings are read after this and not
    // while it still exists.
    m_form.reset();
    TRegistry reg;
    ASSERT_TRUE(OpenProductRegistryKey(reg));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Maximized")));
    // Starts over the databases of the first window, as the program's next run would.
    Start({}, false);
    EXPECT_TRUE(Form().windowState() & Qt::WindowMaximized);
}

} // namespace
