// Every command a user sees in the main window's menus and toolbar, and in
// a list window's menus joined to the bar, with no project, with the sample
// open and with a list open: it is greyed with a tooltip that says why, or
// choosing it does something the user can see (a dialog, a message, a file
// chooser, a window, a status-bar text, the help, a change of the project,
// the title or the command's own check mark).

#include "SampleWindowTest.h"

#include "app/catalogue/ChildWinForm.h"
#include "widgets/Help.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <set>

namespace {

class CommandWalkTest : public SampleWindowTest {
protected:
    // A command as the user meets it: in its open menu (which greys what
    // cannot be done there and then) or on the toolbar.
    struct Command {
        QPointer<QAction> Action;
        bool Enabled = false;
        QString Tip;
    };
    // The commands shown: the menus' entries (submenus walked, not counted)
    // and the toolbar's buttons, once each.
    QList<Command> ShownCommands() const
    {
        QList<Command> found;
        const auto add = [&](QAction *a) {
            for (const Command &f : std::as_const(found))
                if (f.Action == a)
                    return;
            found << Command{a, a->isEnabled(), a->toolTip()};
        };
        std::function<void(QMenu *)> walk = [&](QMenu *menu) {
            emit menu->aboutToShow(); // the menu updates its entries as it opens
            for (QAction *a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                if (a->menu())
                    walk(a->menu());
                else
                    add(a);
            }
            emit menu->aboutToHide();
        };
        for (QAction *a : m_form->menuBar()->actions()) {
            if (!a->isVisible())
                continue;
            if (a->menu())
                walk(a->menu());
            else
                add(a);
        }
        for (QToolBar *bar : m_form->findChildren<QToolBar *>())
            for (QAction *a : bar->actions())
                if (!a->isSeparator() && a->isVisible())
                    add(a);
        return found;
    }

    struct Seen {
        int Dialogs = 0, Messages = 0, FileChoosers = 0, Helps = 0;
        QList<QMdiSubWindow *> Windows;
        QList<QRect> Places;
        QMdiSubWindow *Active = nullptr;
        int Editors = 0;
        TDataModuleForm *Project = nullptr;
        qsizetype Steps = 0;
        bool Modified = false, Checked = false;
        QString Title, Status;
        std::set<QWidget *> TopLevels;
    };
    Seen Look(const QAction *action) const
    {
        Seen s;
        s.Dialogs = m_dialogs;
        s.Messages = int(Shown().size());
        s.FileChoosers = int(DialogTitles.size());
        s.Helps = m_helps;
        s.Windows = m_form->MDIClient->subWindowList();
        s.Active = m_form->MDIClient->activeSubWindow();
        for (const QMdiSubWindow *w : s.Windows)
            s.Places << (w->isMinimized() ? QRect() : w->geometry());
        // An item's or a group's name opened for editing in place.
        for (const QLineEdit *e : m_form->MDIClient->findChildren<QLineEdit *>())
            s.Editors += e->isVisible() && qobject_cast<QAbstractItemView *>(e->parentWidget() ? e->parentWidget()->parentWidget() : nullptr) ? 1 : 0;
        s.Project = Program().Project;
        if (s.Project) {
            s.Steps = s.Project->UndoList().size();
            s.Modified = s.Project->IsModified();
        }
        s.Checked = action->isChecked();
        s.Title = m_form->windowTitle();
        s.Status = m_form->statusBar()->currentMessage();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                s.TopLevels.insert(w);
        return s;
    }
    static QString Difference(const Seen &a, const Seen &b)
    {
        if (a.Dialogs != b.Dialogs)
            return QStringLiteral("a dialog");
        if (a.Messages != b.Messages)
            return QStringLiteral("a message");
        if (a.FileChoosers != b.FileChoosers)
            return QStringLiteral("a file chooser");
        if (a.Helps != b.Helps)
            return QStringLiteral("the help");
        if (a.Windows != b.Windows || a.Active != b.Active)
            return QStringLiteral("a window");
        if (a.Places != b.Places)
            return QStringLiteral("the windows' places");
        if (a.Editors != b.Editors)
            return QStringLiteral("a name to edit");
        if (a.Project != b.Project || a.Steps != b.Steps || a.Modified != b.Modified)
            return QStringLiteral("the project");
        if (a.Checked != b.Checked)
            return QStringLiteral("its check mark");
        if (a.Title != b.Title)
            return QStringLiteral("the title");
        if (a.Status != b.Status)
            return QStringLiteral("the status bar");
        if (a.TopLevels != b.TopLevels)
            return QStringLiteral("a window");
        return QString();
    }

    // Chooses each command shown; the dialogs it opens are closed with Esc
    // (or by their runner), and what it opened is closed again so that the
    // next command meets the same state.
    void WalkCommands(const std::string &state)
    {
        int walked = 0;
        QList<QMdiSubWindow *> windows = m_form->MDIClient->subWindowList();
        const QString sample = Program().Project ? Program().Project->GetFileName(false) : QString();
        // The commands that close or replace the project come last: the
        // list's own commands go with its window.
        QList<Command> commands;
        QList<Command> closing;
        for (const Command &c : ShownCommands()) {
            const QString n = c.Action->objectName();
            const bool closes = n == QLatin1String("CloseProjekt") || n == QLatin1String("DeleteProjekt") ||
                                n == QLatin1String("NewProjekt") || n == QLatin1String("OpenProjekt") ||
                                n.startsWith(QLatin1String("LastProjektAction"));
            (closes ? closing : commands) << c;
        }
        commands << closing;
        for (const Command &shown : std::as_const(commands)) {
            QAction *action = shown.Action;
            if (!action)
                continue; // it went with a window an earlier command closed
            const QString name = action->objectName();
            SCOPED_TRACE(state + ": " + name.toStdString() + " \"" + action->text().toStdString() + "\"");
            if (!shown.Enabled) {
                // Greyed: the tooltip says why, not only what the command is.
                EXPECT_FALSE(shown.Tip.isEmpty() || shown.Tip == QString(action->text()).remove(QLatin1Char('&')))
                    << "greyed without a reason";
                continue;
            }
            if (!action->isEnabled())
                continue; // greyed by what an earlier command did
            // Leaving the program is tested where the program closes.
            if (name == QLatin1String("ExitApplication"))
                continue;
            ++walked;
            // An arrangement finds the windows out of order, so that it shows.
            if (name.startsWith(QLatin1String("Window")))
                for (QMdiSubWindow *w : m_form->MDIClient->subWindowList()) {
                    w->showNormal();
                    w->setGeometry(7, 7, 300, 200);
                }
            m_form->statusBar()->showMessage(QStringLiteral("–"));
            const Seen before = Look(action);
            const bool network = m_form->NetworkMode;
            const QPointer<QAction> alive(action);
            action->trigger();
            QCoreApplication::processEvents();
            if (!alive)
                continue; // it closed the window it belongs to: it did something
            const Seen after = Look(action);
            // A list's command whose list is in front already keeps it there.
            const bool listInFront = name.startsWith(QLatin1String("List")) && after.Active &&
                                     qobject_cast<TChildWinForm *>(after.Active->widget());
            EXPECT_TRUE(listInFront || !Difference(before, after).isEmpty()) << "nothing to be seen";
            // A name opened for editing is left as it was.
            if (after.Editors != before.Editors)
                for (QLineEdit *e : m_form->MDIClient->findChildren<QLineEdit *>())
                    if (e->isVisible()) {
                        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                        QCoreApplication::sendEvent(e, &escape);
                    }
            // Back to the state the walk is in.
            if (action->isCheckable() && after.Checked != before.Checked && action->isEnabled())
                action->trigger();
            if (m_form->NetworkMode && !network)
                m_form->Action(QStringLiteral("CalculateAction"))->trigger();
            for (QMdiSubWindow *w : m_form->MDIClient->subWindowList())
                if (!windows.contains(w))
                    w->close();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.TopLevels.contains(w))
                    w->close();
            if (!sample.isEmpty() && !Program().Project) {
                m_form->OpenProjectFile(sample, false);
                if (!windows.isEmpty()) {
                    m_form->Action(QStringLiteral("ListRoom"))->trigger();
                    windows = m_form->MDIClient->subWindowList();
                }
            }
            QCoreApplication::processEvents();
        }
        EXPECT_GE(walked, 8) << state;
    }

    int m_dialogs = 0;
    int m_helps = 0;
};

TEST_F(CommandWalkTest, EveryVisibleCommandDoesSomethingOrSaysWhyNot)
{
    // Every dialog, shown by the shell's runner or running its own loop, is
    // counted and closed with Esc.
    QTimer escaper;
    escaper.setInterval(0);
    QPointer<QWidget> pressed;
    int presses = 0;
    QObject::connect(&escaper, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != pressed) {
            pressed = modal;
            presses = 0;
            ++m_dialogs;
        }
        if (++presses > 3) {
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->done(QDialog::Rejected);
            else
                modal->close();
            return;
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(modal, &escape);
    });
    escaper.start();
    const ScopedModalRunner runner([&](QDialog &) -> int {
        ++m_dialogs;
        return IDCANCEL;
    });
    const HelpLauncher previousHelp = SetHelpLauncher([&](const THelpRequest &) { ++m_helps; });

    const QString sample = PrepareSample();
    ASSERT_FALSE(sample.isEmpty());
    m_form = std::make_unique<TMainForm>();
    ASSERT_TRUE(m_form->FormCreate({}));
    m_form->show();
    WalkCommands("no project");

    m_form->OpenProjectFile(sample, false);
    ASSERT_NE(Program().Project, nullptr);
    WalkCommands("the sample");

    m_form->Action(QStringLiteral("ListRoom"))->trigger();
    ASSERT_NE(m_form->findChild<TChildWinForm *>(), nullptr);
    WalkCommands("a list");

    SetHelpLauncher(previousHelp);
}

} // namespace
