// The Lists menu: a list window per kind of the project, the two databases'
// lists and the error list; the project's own undo and redo for the windows
// in front that have none.

#include "MainCommands.h"
#include "MainForm.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "storage/DataModuleForm.h"

#include <QAction>

namespace {

// One project list: the command's name, its menu texts, its icon and the kind whose catalogue it
// opens. The loop in RegisterListCommands gives each row of ProjectLists the same action and the
// same visibility rule.
struct ListRow {
    const char *Name;
    const char *Caption;
    const char *Hint;
    int Icon;
    qint16 Kind;
};

// clang-format off
constexpr ListRow ProjectLists[] = {
    {"ListPanel", "&Szerkezetek", "A projekt szerkezetei", 11, FactoryType::Panel},
    {"ListRoom", "&Helyiségek", "A projekt helyiségei", 12, FactoryType::Room},
    {"ListBuilding", "É&pületek", "A projekt épületei", 13, FactoryType::Building},
    {"ListOneTube", "Egycsöves körök", "A projekt egycsöves körei", 14, FactoryType::OneTubeRound},
    {"ListFloorHeatRound", "Padlófűtési körök", "A projekt padlófűtési körei", 15, FactoryType::FloorHeatingRound},
    {"ListConsumer", "Fogyasztók", "A hálózat fogyasztói", 17, FactoryType::Consumer},
    {"ListHeatChanger", "Hőcserélők", "A hálózat hőcserélői", 18, FactoryType::HeatChanger},
    {"ListSection", "Csőszakaszok", "A hálózat csőszakaszai", 19, FactoryType::NormalSection},
    {"ListPressureLimiter", "Nyomáskorlátozók", "A hálózat nyomáskorlátozói", 21, FactoryType::PressureLimiter},
    {"ListPressureDifference", "Nyomáskülönbség-szabályozók", "A hálózat nyomáskülönbség-szabályozói", 22,
     FactoryType::PressureDifference},
    {"ListPoint", "Csomópontok", "A hálózat csomópontjai", 20, FactoryType::NormalPoint},
};
// clang-format on

void HiddenInNetworkMode(QAction &action, const CommandState &state)
{
    // Visibility is the only thing set: unlike the project lists, the two database lists are not
    // disabled when no project is open.
    action.setVisible(!state.NetworkMode);
}

} // namespace

// Builds the commands one after another in the same variable. Each CommandRow assignment replaces
// the whole row, so no Execute, Update or shortcut carries over from the one before. A row must be
// complete before RegisterCommand takes it by move.
void RegisterListCommands()
{
    MainCommand row = CommandRow("ListMaterial", "&Anyagok", "Az anyagadatbázis", 10);
    row.Execute = [](TMainForm &m) { m.OpenCatalogueWindow(FactoryType::Material, -1, nullptr, QString()); };
    row.Update = HiddenInNetworkMode;
    RegisterCommand(std::move(row));

    row = CommandRow("ListCommonPanel", "&Közös szerkezetek", "A közös szerkezetadatbázis", 43);
    row.Execute = [](TMainForm &m) {
        // Without a panel database the command does nothing; the pointer is tested when the
        // command runs, not at registration.
        if (m.PanelDatabase)
            m.OpenCatalogueWindow(FactoryType::Panel, 43, m.PanelDatabase.get(),
                                  Tr(QStringLiteral("IDS_GLOBALEPANELTITLE")));
    };
    row.Update = HiddenInNetworkMode;
    RegisterCommand(std::move(row));

    for (const ListRow &list : ProjectLists) {
        row = CommandRow(list.Name, list.Caption, list.Hint, list.Icon);
        // The kind is captured by value, so each command keeps its own after the loop has gone on.
        row.Execute = [kind = list.Kind](TMainForm &m) { m.OpenCatalogueWindow(kind, -1, nullptr, QString()); };
        // Outside network mode the entry shows but is greyed until a project is open; in network
        // mode it is both hidden and disabled.
        row.Update = [](QAction &a, const CommandState &s) {
            a.setVisible(!s.NetworkMode);
            a.setEnabled(s.ProjectOpen && !s.NetworkMode);
        };
        RegisterCommand(std::move(row));
    }

    RegisterCommand(SilentCommandRow("ListGasMeter", "Gázmérők"));
    RegisterCommand(SilentCommandRow("ListGasPresDec", "Gáznyomás-szabályozók"));

    // The project's undo and redo in front of a window without its own (the
    // error list, or none): the main window shows and hides them
    // (UpdateProjectEditMenu) and names them by the step.
    row = CommandRow("ProjectUndoAction", "Visszavonás");
    row.Shortcut = QKeySequence(Qt::CTRL | Qt::Key_Z);
    // Hidden until the main window shows it. No Update is given, since visibility is decided in
    // UpdateProjectEditMenu.
    row.InitiallyVisible = false;
    // The argument tells the direction: false steps back, true in the redo row steps forward.
    row.Execute = [](TMainForm &m) { m.StepProjectUndo(false); };
    RegisterCommand(std::move(row));
    row = CommandRow("ProjectRedoAction", "Mégis");
    row.Shortcut = QKeySequence(Qt::CTRL | Qt::Key_Y);
    row.InitiallyVisible = false;
    row.Execute = [](TMainForm &m) { m.StepProjectUndo(true); };
    RegisterCommand(std::move(row));

    row = CommandRow("ErrorAction", "Hibalista", "A projekt hibái", 23);
    row.Execute = [](TMainForm &m) { m.ErrorActionExecute(); };
    // Depends on the project alone, so network mode does not hide the error list.
    row.Update = [](QAction &a, const CommandState &s) { a.setEnabled(s.ProjectOpen); };
    RegisterCommand(std::move(row));
}
