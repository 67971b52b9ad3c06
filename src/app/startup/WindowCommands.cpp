// The menu bar's other entries: the device database, the options, the child
// windows' arrangement, the help and the partner's web site.

#include "MainCommands.h"
#include "MainForm.h"

#include "core/Languages.h"
#include "widgets/FormPlacement.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// After an arrangement every window shown stands within the work area: one
// whose least size exceeds the place the arrangement gave it is moved in
// (and, larger than the area, made as large as the area) rather than left
// past the edge.
void KeepWindowsInside(QMdiArea &area)
{
    const QRect inside = area.viewport()->rect();
    if (inside.isEmpty())
        return;
    for (QMdiSubWindow *window : area.subWindowList()) {
        if (window->isHidden() || window->isMinimized() || window->isMaximized())
            continue;
        QRect frame = window->geometry();
        if (inside.contains(frame))
            continue;
        if (frame.width() > inside.width() || frame.height() > inside.height()) {
            // Smaller than its contents would have it: they scroll or clip.
            window->setMinimumSize(window->minimumSize().boundedTo(inside.size()));
            frame.setSize(frame.size().boundedTo(inside.size()));
        }
        window->setGeometry(MovedInside(frame, inside));
    }
}

// An arrangement with no window to arrange does nothing: it is greyed and
// says why.
void ArrangesWindows(MainCommand &row)
{
    row.Update = [](QAction &a, const CommandState &s) {
        a.setEnabled(s.WindowsShown);
        const QString why = Tr(QStringLiteral("IDS_ARRANGENEEDSWINDOW"));
        if (a.toolTip() != why)
            a.setProperty("kvHint", a.toolTip());
        const QString tip = s.WindowsShown ? a.property("kvHint").toString() : why;
        a.setToolTip(tip);
        a.setStatusTip(s.WindowsShown ? QString() : why);
    };
}

} // namespace

void TileWindowsInside(QMdiArea &area)
{
    area.tileSubWindows();
    KeepWindowsInside(area);
}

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

    // Ctrl+W and Ctrl+F4 close the window in front (a list, the error list,
    // a network view), as a desktop program's document windows do; the
    // project closes only through Fájl > Bezárás.
    row = CommandRow("WindowClose", "Ablak &bezárása", "Az aktív ablak bezárása");
    row.Shortcut = QKeySequence(QStringLiteral("Ctrl+W"));
    row.Execute = [](TMainForm &m) {
        if (QMdiSubWindow *window = m.MDIClient->currentSubWindow(); window && window->isVisible())
            window->close();
    };
    ArrangesWindows(row);
    RegisterCommand(std::move(row));

    row = CommandRow("WindowCascade", "&Lépcsőzetes elrendezés");
    row.Shortcut = QKeySequence(QStringLiteral("Shift+F5"));
    row.Execute = [](TMainForm &m) {
        m.MDIClient->cascadeSubWindows();
        KeepWindowsInside(*m.MDIClient);
    };
    ArrangesWindows(row);
    RegisterCommand(std::move(row));

    row = CommandRow("WindowTileVertical", "Egymás &mellé");
    row.Execute = [](TMainForm &m) { TileWindowsInside(*m.MDIClient); };
    ArrangesWindows(row);
    RegisterCommand(std::move(row));

    row = CommandRow("WindowTileHorizontal", "Egymás &alá");
    row.Execute = [](TMainForm &m) {
        // One above the other, each the full width.
        // The hidden windows (the lists while network mode is on) take no
        // place.
        QMdiArea *area = m.MDIClient;
        QList<QMdiSubWindow *> windows;
        for (QMdiSubWindow *window : area->subWindowList())
            if (!window->isHidden())
                windows << window;
        if (windows.isEmpty())
            return;
        const int h = area->viewport()->height() / int(windows.size());
        for (int i = 0; i < windows.size(); ++i) {
            windows[i]->showNormal();
            windows[i]->setGeometry(0, i * h, area->viewport()->width(), h);
        }
        KeepWindowsInside(*area);
    };
    ArrangesWindows(row);
    RegisterCommand(std::move(row));

    row = CommandRow("WindowArrangeAll", "&Ikonok elrendezése");
    row.Execute = [](TMainForm &m) { TileWindowsInside(*m.MDIClient); };
    ArrangesWindows(row);
    RegisterCommand(std::move(row));

    row = CommandRow("WindowMinimizeAll", "Mind &kis méretre");
    row.Execute = [](TMainForm &m) {
        for (QMdiSubWindow *w : m.MDIClient->subWindowList())
            w->showMinimized();
    };
    ArrangesWindows(row);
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
