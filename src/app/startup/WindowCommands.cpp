// The menu bar's other entries: the device database, the options, the child
// windows' arrangement, the help and the partner's web site.

#include "MainCommands.h"
#include "MainForm.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

void RegisterWindowCommands()
{
    MainCommand row = CommandRow("DatabaseAction", "Eszköza&datbázis...", "A gyártói eszközadatbázis");
    row.Execute = ShellCommandHandler(row.Name);
    // Offered with a project open too: a designer looks up and loads the
    // catalogue while choosing its products. The window is modal and the
    // caches are emptied when it closes, so no open view keeps an old item.
    row.Update = [](QAction &a, const CommandState &) { a.setVisible(true); };
    RegisterCommand(std::move(row));

    row = CommandRow("ProgramOptions", "&Program beállítások...");
    row.Execute = [](TMainForm &m) { m.ProgramOptionsExecute(); };
    RegisterCommand(std::move(row));

    row = CommandRow("ProjektOptions", "Pro&jekt beállítások...");
    row.Execute = [](TMainForm &m) { m.ProjektOptionsExecute(); };
    row.Update = [](QAction &a, const CommandState &s) {
        a.setVisible(s.ProjectOpen);
        a.setEnabled(s.ProjectOpen && !s.NetworkMode);
    };
    RegisterCommand(std::move(row));

    row = CommandRow("WindowCascade", "&Lépcsőzetes elrendezés");
    row.Shortcut = QKeySequence(QStringLiteral("Shift+F5"));
    row.Execute = [](TMainForm &m) { m.MDIClient->cascadeSubWindows(); };
    RegisterCommand(std::move(row));

    row = CommandRow("WindowTileVertical", "Egymás &mellé");
    row.Execute = [](TMainForm &m) { m.MDIClient->tileSubWindows(); };
    RegisterCommand(std::move(row));

    row = CommandRow("WindowTileHorizontal", "Egymás &alá");
    row.Execute = [](TMainForm &m) {
        // One above the other, each the full width.
        QMdiArea *area = m.MDIClient;
        const QList<QMdiSubWindow *> windows = area->subWindowList();
        if (windows.isEmpty())
            return;
        const int h = area->viewport()->height() / int(windows.size());
        for (int i = 0; i < windows.size(); ++i) {
            windows[i]->showNormal();
            windows[i]->setGeometry(0, i * h, area->viewport()->width(), h);
        }
    };
    RegisterCommand(std::move(row));

    row = CommandRow("WindowArrangeAll", "&Ikonok elrendezése");
    row.Execute = [](TMainForm &m) { m.MDIClient->tileSubWindows(); };
    RegisterCommand(std::move(row));

    row = CommandRow("WindowMinimizeAll", "Mind &kis méretre");
    row.Execute = [](TMainForm &m) {
        for (QMdiSubWindow *w : m.MDIClient->subWindowList())
            w->showMinimized();
    };
    RegisterCommand(std::move(row));

    row = CommandRow("HelpContent", "&Tartalom");
    row.Execute = [](TMainForm &m) { m.HelpContentExecute(); };
    RegisterCommand(std::move(row));

    row = CommandRow("HelpAbout", "&Névjegy...");
    row.Execute = ShellCommandHandler(row.Name);
    RegisterCommand(std::move(row));

    // Its caption is the partner's web host, a setting read at start-up.
    row = CommandRow("PartnerSiteAction", "");
    row.Execute = [](TMainForm &m) { m.PartnerSiteActionExecute(); };
    row.Update = [](QAction &a, const CommandState &) { a.setVisible(!a.text().isEmpty()); };
    RegisterCommand(std::move(row));
}
