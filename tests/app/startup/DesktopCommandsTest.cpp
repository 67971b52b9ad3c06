// The main window's everyday commands: the desktop's keys in the menus and
// in a focused list, the unsaved mark of the title, the recent projects with
// a project open, a project file dropped on the window, Printing without a
// window to print, the error list's title and the new project's dialog.

#include "ShellTestSupport.h"

#include "app/automation/AutomationInstall.h"
#include "app/catalogue/CatalogueKinds.h"
#include "app/catalogue/ChildWinForm.h"
#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/ModalRunner.h"
#include "core/ClipboardFormats.h"
#include "core/SafeFormat.h"
#include "app/checker/ErrorMDIForm.h"
#include "app/checker/GlobalMessages.h"
#include "app/startup/MainForm.h"
#include "core/ItemKinds.h"
#include "core/ProductConstants.h"
#include "support/SampleKinds.h"
#include "model/fabric/Panel.h"

#include <QAction>
#include <QHeaderView>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QFile>
#include <QRadioButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

// Qt's own entry for a key typed on the keyboard: the focused widget may
// claim the key (ShortcutOverride), else the shortcut map runs the command
// whose key it is. True when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

class DesktopCommandsTest : public ShellTest {
    // The item kinds of a project, for this test only.
    ScopedSampleKinds m_kinds;

protected:
    ~DesktopCommandsTest() override { m_form.reset(); }
    TMainForm &Start()
    {
        PrepareDatabases();
        m_form = std::make_unique<TMainForm>();
        EXPECT_TRUE(m_form->FormCreate({}));
        return *m_form;
    }
    TMainForm &Form() { return *m_form; }
    QAction *Main(const char *name) { return Form().Action(QString::fromLatin1(name)); }
    // A structure stored in the open project, in one step of undo.
    void StoreWall(const QString &name)
    {
        SessionScope session(*Program().Project, QStringLiteral("fal"));
        Panel wall;
        wall.SetName(name);
        wall.SetType(0);
        Layer layer;
        layer.Type = mtThick;
        layer.SetName(QStringLiteral("Beton"));
        layer.Thickness = 20;
        layer.ThermalCond = 1.5f;
        wall.Layers = {layer};
        Program().Project->CreateItem(ItemCode::Panel, 0, wall.GetName());
        ASSERT_TRUE(wall.SaveToDB(*Program().Project));
    }
    bool WallStored(const QString &name) { return Program().Project->FindItem(ItemCode::Panel, 0, name); }
    // A project of two walls, each stored in its own step, and the error
    // list opened in front of the shown main window.
    void OpenErrorListOverTwoWalls()
    {
        Start();
        Form().OpenProjectFile(MakeProject(QStringLiteral("Hibalista.kxp")), false);
        StoreWall(QStringLiteral("Első fal"));
        StoreWall(QStringLiteral("Második fal"));
        Form().show();
        QApplication::setActiveWindow(&Form());
        Main("ErrorAction")->trigger();
    }
    // The structures' list, shown with the main window and holding the focus
    // in its item list.
    TChildWinForm &FocusedList()
    {
        Form().show();
        QApplication::setActiveWindow(&Form());
        Main("ListPanel")->trigger();
        auto *list = Form().findChild<TChildWinForm *>();
        EXPECT_TRUE(list);
        list->SelectRoot();
        list->SetShowSubgroupItems(true);
        list->RefreshList();
        list->ItemsView->setFocus();
        if (list->ItemsView->topLevelItemCount() > 0)
            list->ItemsView->setCurrentItem(list->ItemsView->topLevelItem(0));
        return *list;
    }
    // A key typed with the focus in w, as the keyboard delivers it.
    static void Press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        ASSERT_EQ(QApplication::focusWidget(), w);
        if (qt_sendShortcutOverrideEvent(w, 0, key, modifiers))
            return;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(w, &release);
    }

    std::unique_ptr<TMainForm> m_form;
    // The clipboard of the test, empty at its start.
    MemoryClipboard m_clipboard;
    ScopedClipboardSink m_clipboardSink{&m_clipboard};
};

// The main window's commands carry the desktop's keys, each key one
// command's, and a list's editing commands carry theirs in the menu.
TEST_F(DesktopCommandsTest, TheStandardKeysStandOnTheirCommands)
{
    Start();
    struct Row {
        const char *name;
        const char *key;
    };
    for (const Row &r : {Row{"NewProjekt", "Ctrl+N"}, Row{"OpenProjekt", "Ctrl+O"}, Row{"SaveProjekt", "Ctrl+S"},
                         Row{"Printing", "Ctrl+P"}, Row{"WindowClose", "Ctrl+W"}, Row{"ExitApplication", "Ctrl+Q"}})
        EXPECT_EQ(Main(r.name)->shortcut(), QKeySequence(QString::fromLatin1(r.key))) << r.name;
    EXPECT_TRUE(Main("WindowClose")->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+F4"))));
    EXPECT_TRUE(Main("CloseProjekt")->shortcuts().isEmpty()) << "the project closes only from the menu";
    QMap<QString, QString> owners;
    // (The network's own undo and redo take the same keys, but stand only in
    // network mode, where the lists' undo is off; the project's stand only
    // while no list window is in front, whose own take the keys then.)
    const QList<const QAction *> undoKeys = {Main("NetworkUndoAction"), Main("NetworkRedoAction"),
                                             Main("ProjectUndoAction"), Main("ProjectRedoAction")};
    for (const QAction *a : undoKeys) {
        ASSERT_TRUE(a);
        ASSERT_FALSE(a->isVisible()) << a->objectName().toStdString();
    }
    for (QAction *a : Form().findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        for (const QKeySequence &k : undoKeys.contains(a) ? QList<QKeySequence>{} : a->shortcuts()) {
            EXPECT_FALSE(owners.contains(k.toString())) << k.toString().toStdString() << " twice";
            owners[k.toString()] = a->objectName();
        }

    Form().OpenProjectFile(MakeProject(QStringLiteral("Kulcsok.kxp")), false);
    Main("ListPanel")->trigger();
    auto *list = Form().findChild<TChildWinForm *>();
    ASSERT_TRUE(list);
    for (const Row &r : {Row{"UndoAction", "Ctrl+Z"}, Row{"EditCopy", "Ctrl+C"}, Row{"EditCut", "Ctrl+X"},
                         Row{"EditPaste", "Ctrl+V"}, Row{"DeleteItem", "Del"}, Row{"RenameItem", "F2"}}) {
        EXPECT_TRUE(list->Action(QString::fromLatin1(r.name))->shortcuts().contains(QKeySequence(QString::fromLatin1(r.key))))
            << r.name;
        EXPECT_FALSE(owners.contains(QKeySequence(QString::fromLatin1(r.key)).toString()))
            << r.key << " is the list's, not the main window's";
    }
    EXPECT_FALSE(Main("ProjectUndoAction")->isVisible()) << "the list in front undoes with its own";
    EXPECT_EQ(list->Action(QStringLiteral("RedoAction"))->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    // The Szerkesztés menu holds them, so it shows their keys.
    const QList<QAction *> edit = list->EditGroup->actions();
    for (const char *name : {"UndoAction", "RedoAction", "EditCut", "EditCopy", "EditPaste"})
        EXPECT_TRUE(edit.contains(list->Action(QString::fromLatin1(name)))) << name;
}

// In a focused list the keys act on that list's items: the views do not take
// them for themselves, and a menu shown and closed leaves them live.
TEST_F(DesktopCommandsTest, KeysInAFocusedListActOnIt)
{
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Lista.kxp")), false);
    StoreWall(QStringLiteral("Első fal"));
    TChildWinForm &list = FocusedList();
    ASSERT_EQ(list.ItemsView->topLevelItemCount(), 1);
    QWidget *view = list.ItemsView;

    // A menu shown with nothing to redo greys Mégis; closed, the key works.
    list.EditGroup->aboutToShow();
    EXPECT_FALSE(list.Action(QStringLiteral("RedoAction"))->isEnabled());
    list.EditGroup->aboutToHide();

    Press(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(WallStored(QStringLiteral("Első fal"))) << "Ctrl+Z undoes";
    Press(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(WallStored(QStringLiteral("Első fal"))) << "Ctrl+Y redoes";
    Press(view, Qt::Key_Z, Qt::ControlModifier);
    Press(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(WallStored(QStringLiteral("Első fal"))) << "Ctrl+Shift+Z redoes";

    list.RefreshList();
    ASSERT_EQ(list.ItemsView->topLevelItemCount(), 1);
    list.ItemsView->setCurrentItem(list.ItemsView->topLevelItem(0));
    list.ItemsView->setFocus();
    Form().statusBar()->clearMessage();
    Press(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Form().statusBar()->currentMessage().contains(QStringLiteral("Első fal")))
        << "Ctrl+C copies the row and says so: " << Form().statusBar()->currentMessage().toStdString();
    Press(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(WallStored(QStringLiteral("Első fal"))) << "Ctrl+X cuts";
    list.SelectRoot();
    list.ItemsView->setFocus();
    Press(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(WallStored(QStringLiteral("Első fal"))) << "Ctrl+V pastes what was cut";
}

// The window keys of a desktop program, typed in a focused list: F2 renames
// the selected row (in the group tree, the group), Ctrl+W and Ctrl+F4 close
// the list window and leave the project open, and Ctrl+Q quits, asking about
// the changes first.
TEST_F(DesktopCommandsTest, TheWindowKeysRenameCloseTheListAndQuit)
{
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Ablakok.kxp")), false);
    StoreWall(QStringLiteral("Első fal"));
    TChildWinForm &list = FocusedList();
    ASSERT_EQ(list.ItemsView->topLevelItemCount(), 1);

    Press(list.ItemsView, Qt::Key_F2, Qt::NoModifier);
    auto *editor = list.ItemsView->findChild<QLineEdit *>(QStringLiteral("CaptionEditor"));
    ASSERT_TRUE(editor && editor->isVisible()) << "F2 opens the row's name for editing";
    EXPECT_EQ(editor->text(), QStringLiteral("Első fal"));
    editor->setText(QStringLiteral("Északi fal"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // The editor hands its text over once the key has been handled.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WallStored(QStringLiteral("Északi fal")));
    EXPECT_FALSE(WallStored(QStringLiteral("Első fal")));

    // In the tree F2 edits the group's name, not the row's.
    QTreeWidgetItem *root = list.TreeView->topLevelItem(0);
    ASSERT_TRUE(root);
    list.TreeView->setCurrentItem(root);
    list.TreeView->setFocus();
    Press(list.TreeView, Qt::Key_F2, Qt::NoModifier);
    auto *groupEditor = list.TreeView->findChild<QLineEdit *>(QStringLiteral("CaptionEditor"));
    ASSERT_TRUE(groupEditor && groupEditor->isVisible());
    EXPECT_EQ(groupEditor->text(), root->text(0));
    for (const QLineEdit *open : list.ItemsView->findChildren<QLineEdit *>(QStringLiteral("CaptionEditor")))
        EXPECT_FALSE(open->isVisible()) << "the row's name is not being edited";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(groupEditor, &escape);
    QCoreApplication::processEvents();

    // Ctrl+W closes the list window; the project stays open, nothing asked.
    struct Case {
        Qt::Key Key;
        const char *Name;
    };
    for (const Case c : {Case{Qt::Key_W, "Ctrl+W"}, Case{Qt::Key_F4, "Ctrl+F4"}}) {
        SCOPED_TRACE(c.Name);
        TChildWinForm &shown = FocusedList();
        const QPointer<TChildWinForm> window(&shown);
        m_prompts.Messages.clear();
        Press(shown.ItemsView, c.Key, Qt::ControlModifier);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "the list window is closed";
        EXPECT_TRUE(Form().MDIClient->subWindowList().isEmpty());
        EXPECT_TRUE(Form().ProjectOpen) << "the project stays open";
        EXPECT_TRUE(m_prompts.Messages.isEmpty());
    }

    // Ctrl+Q quits with the usual question: Mégse keeps all, No closes.
    TChildWinForm &last = FocusedList();
    ASSERT_TRUE(Form().isWindowModified());
    m_prompts.Answer(IDCANCEL);
    Press(last.ItemsView, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(Form().ProjectOpen);
    EXPECT_TRUE(Form().isVisible()) << "Mégse keeps the program running";
    m_prompts.Messages.clear();
    m_prompts.Answer(IDNO);
    Press(last.ItemsView, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_FALSE(Form().ProjectOpen);
    EXPECT_FALSE(Form().isVisible()) << "Ctrl+Q closes the main window";
}

// The title carries the unsaved mark while Mentés has something to write,
// and message boxes take the title without it.
TEST_F(DesktopCommandsTest, TheTitleShowsTheUnsavedMark)
{
    Start();
    const QString file = MakeProject(QStringLiteral("Jel.kxp"));
    Form().OpenProjectFile(file, false);
    EXPECT_FALSE(Form().isWindowModified());
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("Jel.kxp[*] – ") + ProductTitle());
    StoreWall(QStringLiteral("Változás"));
    EXPECT_TRUE(Main("SaveProjekt")->isEnabled());
    EXPECT_TRUE(Form().isWindowModified()) << "a change is marked in the title";
    Main("SaveProjekt")->trigger();
    EXPECT_FALSE(Main("SaveProjekt")->isEnabled());
    EXPECT_FALSE(Form().isWindowModified()) << "saved, the mark goes";
    StoreWall(QStringLiteral("Még egy"));
    ASSERT_TRUE(Form().isWindowModified());
    Program().Project->Undo();
    EXPECT_EQ(Form().isWindowModified(), Program().Project->IsModified()) << "undo back to the saved state";
    m_prompts.Answer(IDNO);
    Form().CloseProjektExecute();
    EXPECT_FALSE(Form().isWindowModified());
    EXPECT_EQ(Form().windowTitle(), ProductTitle());
    EXPECT_TRUE(Form().windowFilePath().isEmpty()) << "no project, no file";
}

// The unsaved mark follows the project, not the windows: a list window
// closed, plain or maximized, or opened again leaves it as the project's
// changes say.
TEST_F(DesktopCommandsTest, TheUnsavedMarkStaysWhileListWindowsOpenAndClose)
{
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Lista.kxp")), false);
    for (const bool maximized : {false, true}) {
        SCOPED_TRACE(maximized ? "maximized" : "plain");
        TChildWinForm &list = FocusedList();
        auto *sub = qobject_cast<QMdiSubWindow *>(list.parentWidget());
        ASSERT_TRUE(sub);
        if (maximized)
            sub->showMaximized();
        StoreWall(maximized ? QStringLiteral("Második") : QStringLiteral("Első"));
        ASSERT_TRUE(Program().Project->IsModified());
        ASSERT_TRUE(Form().isWindowModified());
        sub->close();
        QApplication::processEvents();
        EXPECT_TRUE(Form().findChildren<TChildWinForm *>().isEmpty());
        EXPECT_TRUE(Program().Project->IsModified()) << "the list closed, nothing saved";
        EXPECT_TRUE(Form().isWindowModified()) << "the list closed, nothing saved";
        FocusedList();
        QApplication::processEvents();
        EXPECT_TRUE(Form().isWindowModified()) << "the list opened again";
        Form().findChild<TChildWinForm *>()->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_TRUE(Form().isWindowModified());
    }
    Main("SaveProjekt")->trigger();
    EXPECT_FALSE(Form().isWindowModified());
}

// Recent projects are offered while a project is open (the open one in
// front, ticked and not to be chosen); one chosen asks about the open
// project's changes first.
TEST_F(DesktopCommandsTest, RecentProjectsAreListedWithAProjectOpen)
{
    Start();
    const QString first = MakeProject(QStringLiteral("Első.kxp"));
    const QString second = MakeProject(QStringLiteral("Második.kxp"));
    Form().OpenProjectFile(first, false);
    Form().OpenProjectFile(second, false);
    // The open project stands in front, ticked, not to be opened again.
    QAction *open = Main("LastProjektAction1");
    EXPECT_EQ(open->text(), QStringLiteral("&1 ") + second);
    EXPECT_TRUE(open->isChecked());
    EXPECT_FALSE(open->isEnabled());
    QAction *recent = Main("LastProjektAction2");
    EXPECT_TRUE(recent->isVisible());
    EXPECT_EQ(recent->text(), QStringLiteral("&2 ") + first);
    EXPECT_TRUE(recent->isEnabled());
    EXPECT_FALSE(recent->isChecked());
    EXPECT_FALSE(Main("LastProjektAction3")->isVisible());

    StoreWall(QStringLiteral("Változás"));
    m_prompts.Answer(IDCANCEL);
    recent->trigger();
    ASSERT_EQ(m_prompts.Messages.size(), 1) << "asked about the changes";
    EXPECT_EQ(Program().Project->GetFileName(false), second) << "cancelled, the open project stays";
    m_prompts.Answer(IDNO);
    recent->trigger();
    EXPECT_EQ(Program().Project->GetFileName(false), first);
}

// A project file dropped on the window opens, as Megnyitás opens it.
TEST_F(DesktopCommandsTest, AProjectDroppedOnTheWindowOpens)
{
    Start();
    const QString open = MakeProject(QStringLiteral("Nyitott.kxp"));
    const QString dropped = MakeProject(QStringLiteral("Ejtett.kxp"));
    Form().OpenProjectFile(open, false);
    StoreWall(QStringLiteral("Változás"));

    const auto drop = [&](const QList<QUrl> &urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form(), &enter);
        const bool accepted = enter.isAccepted();
        if (accepted) {
            QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&Form(), &event);
        }
        return accepted;
    };
    EXPECT_FALSE(drop({QUrl::fromLocalFile(DataPath(QStringLiteral("kép.png")))})) << "only project files";
    EXPECT_EQ(Form().DroppedProjectFile(nullptr), QString());

    m_prompts.Answer(IDCANCEL);
    EXPECT_TRUE(drop({QUrl::fromLocalFile(dropped)}));
    ASSERT_EQ(m_prompts.Messages.size(), 1) << "the changed project is asked about first";
    EXPECT_EQ(Program().Project->GetFileName(false), open);
    EXPECT_TRUE(Program().Project->IsModified());

    m_prompts.Answer(IDNO);
    EXPECT_TRUE(drop({QUrl::fromLocalFile(dropped)}));
    ASSERT_TRUE(Form().ProjectOpen);
    EXPECT_EQ(Program().Project->GetFileName(false), dropped);
}

// Printing with nothing to print is greyed and says why; with a list open
// it is live again.
TEST_F(DesktopCommandsTest, PrintingWithoutAWindowIsGreyedAndSaysWhy)
{
    Start();
    QAction *print = Main("Printing");
    EXPECT_TRUE(print->isVisible());
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(print->toolTip(), Tr(QStringLiteral("IDS_PRINTNEEDSWINDOW")));
    EXPECT_FALSE(print->toolTip().startsWith(QStringLiteral("IDS_")));
    Form().PrintingExecute();
    ASSERT_EQ(m_prompts.Messages.size(), 1) << "run anyway, it says why it prints nothing";
    EXPECT_EQ(m_prompts.Messages[0].Text, Tr(QStringLiteral("IDS_PRINTNEEDSWINDOW")));

    Form().OpenProjectFile(MakeProject(QStringLiteral("Nyomtat.kxp")), false);
    EXPECT_FALSE(print->isEnabled()) << "a project without a window has nothing to print";
    Main("ListPanel")->trigger();
    EXPECT_TRUE(print->isEnabled());
    EXPECT_NE(print->toolTip(), Tr(QStringLiteral("IDS_PRINTNEEDSWINDOW")));
    Form().FileGroupClick();
    EXPECT_TRUE(print->isVisible());
    Form().CloseChildWindows();
    Form().UpdateActions();
    EXPECT_FALSE(print->isEnabled());
}

// Új projekt names the file to be made in a save dialog that starts empty.
TEST_F(DesktopCommandsTest, ANewProjectIsNamedInASaveDialog)
{
    Start();
    const QString open = MakeProject(QStringLiteral("Nyitott.kxp"));
    Form().OpenProjectFile(open, false);
    // The project data are not asked for here.
    Form().TheProgramOptions->ViewProjektData = false;
    QList<TFileDialog> seen;
    SetFileDialogRunner([&](QWidget *, const TFileDialog &dialog) -> std::optional<QString> {
        seen.append(dialog);
        return DataPath(QStringLiteral("Új.kxp"));
    });
    Form().NewProjektExecute();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].DialogKind, TFileDialog::Save);
    EXPECT_TRUE(seen[0].FileName.isEmpty()) << "not the open project's name";
    EXPECT_EQ(seen[0].Title, Tr(QStringLiteral("IDS_NEWPROJEKTTITLE")));
    EXPECT_EQ(Program().Project->GetFileName(false), DataPath(QStringLiteral("Új.kxp")));
    // The new project enters the recent list at its front, where the File
    // menu shows it ticked, the one open before below it.
    Form().FileGroupClick();
    QAction *made = Main("LastProjektAction1");
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->text(), QStringLiteral("&1 ") + DataPath(QStringLiteral("Új.kxp")));
    EXPECT_TRUE(made->isChecked());
    EXPECT_FALSE(made->isEnabled()) << "it is open: nothing to open";
    EXPECT_EQ(Main("LastProjektAction2")->text(), QStringLiteral("&2 ") + open);
    EXPECT_TRUE(Main("LastProjektAction2")->isEnabled());
}

// The error list is titled as the error list, whichever category is chosen.
TEST_F(DesktopCommandsTest, TheErrorListIsTitledAsTheErrorList)
{
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Hibák.kxp")), false);
    Main("ErrorAction")->trigger();
    auto *errors = Form().findChild<TErrorMDIForm *>();
    ASSERT_TRUE(errors);
    const QString title = Languages().GetLanguageText(QStringLiteral("IDS_PRINTCATEGORY+7"));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_TRUE(errors->windowTitle().startsWith(title)) << errors->windowTitle().toStdString();
    // Each column, the remark's too, is widened by dragging its edge.
    QHeaderView *header = errors->ItemsView->header();
    ASSERT_GT(header->count(), 2);
    for (int section = 0; section < header->count(); ++section)
        EXPECT_EQ(header->sectionResizeMode(section), QHeaderView::Interactive) << section;
    const int remark = header->sectionSize(2);
    header->resizeSection(2, remark + 200);
    EXPECT_EQ(header->sectionSize(2), remark + 200);
    if (errors->TreeView->topLevelItemCount() > 0) {
        errors->TreeView->setCurrentItem(errors->TreeView->topLevelItem(0));
        EXPECT_TRUE(errors->windowTitle().startsWith(title + QStringLiteral(" - ")))
            << errors->windowTitle().toStdString();
    }
}

// With the error list in front the keys and the menu's Visszavonás and
// Mégis act on the project, as a list's do; a list in front takes them back
// for its own.
TEST_F(DesktopCommandsTest, CtrlZUndoesTheProjectWithTheErrorListInFront)
{
    OpenErrorListOverTwoWalls();
    auto *errors = Form().findChild<TErrorMDIForm *>();
    ASSERT_TRUE(errors);
    errors->ItemsView->setFocus();
    Press(errors->ItemsView, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(WallStored(QStringLiteral("Második fal"))) << "Ctrl+Z undoes";

    // The step's refresh builds the error list anew: it stands in front
    // again, with the focus, on the entries of the state stepped to.
    ASSERT_TRUE(Form().MDIClient->currentSubWindow());
    errors = qobject_cast<TErrorMDIForm *>(Form().MDIClient->currentSubWindow()->widget());
    ASSERT_TRUE(errors);
    ASSERT_TRUE(errors->isAncestorOf(QApplication::focusWidget()));
    QAction *undo = Main("ProjectUndoAction");
    QAction *redo = Main("ProjectRedoAction");
    ASSERT_TRUE(undo && redo) << "the main window's own Visszavonás and Mégis";
    QMenu *edit = Form().findChild<QMenu *>(QStringLiteral("ProjectEditGroup"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->menuAction()->isVisible());
    EXPECT_TRUE(edit->actions().contains(undo));
    EXPECT_EQ(edit->title(), Languages().GetLanguageText(QStringLiteral("IDS_MENUEDIT")));
    EXPECT_TRUE(undo->isVisible());
    EXPECT_TRUE(undo->text().endsWith(QStringLiteral("fal"))) << undo->text().toStdString();
    EXPECT_TRUE(redo->isEnabled());
    Press(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(WallStored(QStringLiteral("Második fal"))) << "Ctrl+Y redoes";
    EXPECT_FALSE(redo->isEnabled());
    undo->trigger();
    EXPECT_FALSE(WallStored(QStringLiteral("Második fal"))) << "the menu's Visszavonás undoes";

    TChildWinForm &list = FocusedList();
    Form().MDIClient->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(list.parentWidget()));
    list.ItemsView->setFocus();
    EXPECT_FALSE(undo->isVisible());
    EXPECT_FALSE(edit->menuAction()->isVisible());
    Press(list.ItemsView, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(WallStored(QStringLiteral("Második fal"))) << "the list's own Ctrl+Y";
}

// A maximised error list in front comes back maximised and in front after
// Ctrl+Z and Ctrl+Y, on the entries of the state stepped to.
TEST_F(DesktopCommandsTest, CtrlZKeepsAMaximisedErrorListInFront)
{
    OpenErrorListOverTwoWalls();
    QMdiSubWindow *frame = Form().ErrorWindowFrame();
    ASSERT_TRUE(frame);
    frame->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMaximized());
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Y}) {
        SCOPED_TRACE(key == Qt::Key_Z ? "Ctrl+Z" : "Ctrl+Y");
        auto *errors = qobject_cast<TErrorMDIForm *>(Form().MDIClient->currentSubWindow()->widget());
        ASSERT_TRUE(errors);
        errors->ItemsView->setFocus();
        Press(errors->ItemsView, key, Qt::ControlModifier);
        EXPECT_EQ(WallStored(QStringLiteral("Második fal")), key == Qt::Key_Y);
        QApplication::processEvents();
        frame = Form().ErrorWindowFrame();
        ASSERT_TRUE(frame) << "the error list is open again";
        EXPECT_EQ(Form().MDIClient->currentSubWindow(), frame);
        EXPECT_TRUE(frame->isMaximized());
    }
}

// Ctrl+Z and Ctrl+Y in a list window in front, its own undo and redo, build
// the error list open behind it anew where it stood, as the project's undo
// does; the list stays in front with the focus.
TEST_F(DesktopCommandsTest, TheListsCtrlZKeepsTheErrorListOpenBehindIt)
{
    OpenErrorListOverTwoWalls();
    TChildWinForm &list = FocusedList();
    // Where the error list stands once the list has opened beside it.
    const QRect place = Form().ErrorWindowPlace();
    ASSERT_TRUE(place.isValid());
    auto *listFrame = qobject_cast<QMdiSubWindow *>(list.parentWidget());
    ASSERT_TRUE(listFrame);
    Form().MDIClient->setActiveSubWindow(listFrame);
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Y}) {
        SCOPED_TRACE(key == Qt::Key_Z ? "Ctrl+Z" : "Ctrl+Y");
        list.ItemsView->setFocus();
        Press(list.ItemsView, key, Qt::ControlModifier);
        EXPECT_EQ(WallStored(QStringLiteral("Második fal")), key == Qt::Key_Y);
        QApplication::processEvents();
        const QMdiSubWindow *errors = Form().ErrorWindowFrame();
        ASSERT_TRUE(errors) << "the error list is open again";
        EXPECT_EQ(errors->geometry(), place);
        EXPECT_EQ(Form().MDIClient->currentSubWindow(), listFrame) << "the list stays in front";
    }
}

// Entering network mode with the error list open raises the open one,
// counted again, rather than opening a second.
TEST_F(DesktopCommandsTest, NetworkModeReusesTheOpenErrorList)
{
    struct CheckedNetwork : NetworkCalculation {
        bool Prepare() override
        {
            GlobalMessages().AddError(11, ItemCode::NormalPoint, 0, QStringLiteral("P-1"), QString(), QString());
            return true;
        }
        bool Calculate() override { return false; }
        bool StoreResults() override { return true; }
        void OpenViews(TMainForm &) override {}
        void ClearGraph() override {}
    };
    ShellServices services = CurrentShellServices();
    services.SetupNetwork = [](QWidget *) { return std::make_unique<CheckedNetwork>(); };
    SetShellServices(services);
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Hálózat.kxp")), false);
    Main("ErrorAction")->trigger();
    const QList<TErrorMDIForm *> before = Form().findChildren<TErrorMDIForm *>();
    ASSERT_EQ(before.size(), 1);
    Form().CalculateActionExecute();
    ASSERT_TRUE(Form().NetworkMode);
    ASSERT_TRUE(GlobalMessages().HasErrors());
    EXPECT_EQ(Form().findChildren<TErrorMDIForm *>(), before);
    bool counted = false;
    for (QTreeWidgetItemIterator it(before.first()->TreeView); *it; ++it)
        counted = counted || (*it)->text(0) == QStringLiteral("Be nem kötött csomópont [1]");
    EXPECT_TRUE(counted) << "the open list shows what the network's check found";
    Form().CalculateActionExecute();
    EXPECT_FALSE(Form().NetworkMode);
}

// Import a vágólapról with nothing importable says so.
TEST_F(DesktopCommandsTest, AClipboardImportWithNothingToImportSaysSo)
{
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Import.kxp")), false);
    Main("ListPanel")->trigger();
    auto *list = Form().findChild<TChildWinForm *>();
    ASSERT_TRUE(list);
    list->SelectRoot();
    list->EditGroup->aboutToShow();
    QAction *import = list->Action(QStringLiteral("Import"));
    EXPECT_TRUE(import->isEnabled()) << "the import says itself why it takes nothing";
    QAction *paste = list->Action(QStringLiteral("EditPaste"));
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_EQ(paste->toolTip(), Tr(QStringLiteral("IDS_CLIPBOARDNOPASTE"))) << "greyed, it says why";
    list->EditGroup->aboutToHide();
    import->trigger();
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, Tr(QStringLiteral("IDS_CLIPBOARDNOIMPORT")));
}

// A command that writes the clipboard or a file says in the status bar what
// it wrote.
TEST_F(DesktopCommandsTest, ExportsSayWhatTheyWrote)
{
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Export.kxp")), false);
    StoreWall(QStringLiteral("Kifelé"));
    StoreWall(QStringLiteral("Befelé"));
    Main("ListPanel")->trigger();
    auto *list = Form().findChild<TChildWinForm *>();
    ASSERT_TRUE(list);
    {
        ScopedModalRunner runner([](QDialog &dialog) -> int {
            auto *chooser = qobject_cast<TExportForm *>(&dialog);
            if (!chooser)
                return int(IDCANCEL);
            chooser->AllButton->setChecked(true);
            chooser->OKClick();
            return chooser->result();
        });
        list->Action(QStringLiteral("Export"))->trigger();
    }
    EXPECT_FALSE(m_clipboard.Content.Formats().isEmpty()) << "the set is on the clipboard";
    EXPECT_EQ(Form().statusBar()->currentMessage(),
              SafeFormat(Tr(QStringLiteral("IDS_STATUSEXPORTEDCLIPBOARD")), {2, CategoryName(FactoryType::Panel)}));

    // The XML exchange is the automation's.
    InstallAutomation();
    const QString xml = DataPath(QStringLiteral("projekt.xml"));
    FileAnswers << xml;
    Main("XMLExportAction")->trigger();
    ASSERT_TRUE(QFile::exists(xml)) << Shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Form().statusBar()->currentMessage(), SafeFormat(Tr(QStringLiteral("IDS_STATUSWROTEFILE")), {xml}));
    EXPECT_FALSE(Form().statusBar()->currentMessage().startsWith(QStringLiteral("IDS_")));
}

} // namespace

// Ctrl+S saves the project as Fájl › Mentés does, whichever window stands in
// front: each list window and the error list, and after a dialog opened from
// the window has closed (the keys then still reach the window's list, so the
// program's own keys must too).
TEST_F(DesktopCommandsTest, CtrlSSavesTheProjectWhicheverWindowIsInFront)
{
    Start();
    Form().OpenProjectFile(MakeProject(QStringLiteral("Mentes.kxp")), false);
    Form().show();
    QApplication::setActiveWindow(&Form());
    // The key as the keyboard gives it to the window's focused widget.
    const auto ctrlS = [](QWidget *w) {
        if (qt_sendShortcutOverrideEvent(w, 0, Qt::Key_S, Qt::ControlModifier))
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
        QApplication::sendEvent(w, &press);
    };
    int change = 0;
    for (const char *command : {"ListMaterial", "ListCommonPanel", "ListPanel", "ListRoom", "ListBuilding",
                                "ListOneTube", "ListFloorHeatRound", "ListConsumer", "ListHeatChanger", "ListSection",
                                "ListPressureLimiter", "ListPressureDifference", "ListPoint", "ErrorAction"}) {
        for (const bool afterDialog : {false, true}) {
            SCOPED_TRACE(std::string(command) + (afterDialog ? ", after a dialog" : ""));
            QApplication::setActiveWindow(&Form());
            Main(command)->trigger();
            QMdiSubWindow *front = Form().MDIClient->currentSubWindow();
            ASSERT_TRUE(front);
            auto *view = front->widget()->findChild<QTreeWidget *>();
            ASSERT_TRUE(view);
            view->setFocus();
            StoreWall(QStringLiteral("Fal %1").arg(++change));
            ASSERT_TRUE(Program().Project->IsModified());
            if (afterDialog) {
                QDialog dialog(front->widget());
                // Shown, the desktop makes it the active window; then OK.
                QTimer::singleShot(0, &dialog, [&dialog] {
                    QApplication::setActiveWindow(&dialog);
                    dialog.accept();
                });
                dialog.exec();
                // As the program's loop goes on after the dialog.
                QApplication::processEvents();
            }
            ctrlS(front->widget()->focusWidget());
            EXPECT_FALSE(Program().Project->IsModified()) << "Ctrl+S saved the project";
            EXPECT_EQ(QApplication::activeWindow(), &Form());
        }
    }
}
