// A subsystem's command row: the main window makes its action with the row's
// texts, runs the row's handler and lets the row set the action's state;
// registered again, a row is replaced in its place.

#include "ShellTestSupport.h"

#include "app/startup/MainCommands.h"
#include "app/startup/MainForm.h"

#include <QAction>

namespace {

using MainCommandsTest = ShellTest;

// Gives the row's index in the command table, or -1 when no row bears the name. The test takes the
// index before and after the second registration, so a row moved to the end would show.
qsizetype PlaceOf(const QString &name)
{
    const std::vector<MainCommand> &rows = MainCommands();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Name == name)
            return qsizetype(i);
    return -1;
}

TEST_F(MainCommandsTest, ARegisteredRowBecomesAnActionOfTheMainWindow)
{
    int runs = 0;
    std::optional<CommandState> seen;
    MainCommand row = CommandRow("ProbeAction", "Pró&ba...", "Próba parancs");
    row.Checkable = true;
    row.Execute = [&runs](TMainForm &) { ++runs; };
    // The optional stays empty until the handler runs, so the later ASSERT_TRUE(seen) proves that
    // UpdateActions reached this row.
    row.Update = [&seen](QAction &action, const CommandState &state) {
        seen = state;
        action.setEnabled(state.ProjectOpen);
    };
    RegisterCommand(row);
    // The table outlives the window, so the guard's destructor takes the row out even when an
    // ASSERT leaves the test early. Declared before the form, it runs after the form is gone.
    struct Unregister {
        ~Unregister() { UnregisterCommand(QStringLiteral("ProbeAction")); }
    } unregister;

    TMainForm form;
    QAction *action = form.Action(QStringLiteral("ProbeAction"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral("Pró&ba..."));
    EXPECT_EQ(action->statusTip(), QStringLiteral("Próba parancs"));
    EXPECT_EQ(action->toolTip(), QStringLiteral("Próba parancs"));
    EXPECT_TRUE(action->isCheckable());
    action->trigger();
    EXPECT_EQ(runs, 1);

    form.UpdateActions();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(seen->ProjectOpen);
    EXPECT_FALSE(seen->NetworkMode);
    EXPECT_FALSE(action->isEnabled());

    const qsizetype place = PlaceOf(QStringLiteral("ProbeAction"));
    // This alters the test's own row; the caption found in the table changes by the second
    // registration.
    row.Caption = QStringLiteral("Másik");
    RegisterCommand(row);
    EXPECT_EQ(PlaceOf(QStringLiteral("ProbeAction")), place);
    EXPECT_EQ(FindMainCommand(QStringLiteral("ProbeAction"))->Caption, QStringLiteral("Másik"));
}

} // namespace
