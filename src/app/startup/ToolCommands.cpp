// The Tools menu: the bulk-change tools, each in a session of its own, and
// the imports of other programs' projects.

#include "MainCommands.h"
#include "MainForm.h"

#include <QAction>

namespace {

// One tool of the menu. The texts are plain character pointers so that the table can be constexpr;
// they become strings when the row is registered.
struct ToolRow {
    const char *Name;
    const char *Caption;
    // Converted with fromLatin1 in RegisterTool, so it must stay plain Latin-1, unlike the
    // captions with their accented letters.
    const char *SessionKey;
    // Whether the lists are refreshed when the dialog was left without OK
    // after its apply button stored changes.
    bool RefreshWithoutOk;
};

// The menu's order; the tools of other subsystems register their dialogs
// with RegisterToolDialog.
constexpr ToolRow ToolRows[] = {
    {"ChangeBoundaris", "S&zerkezetek cseréje...", "IDS_SSCHANGEBOUNDARIES", true},
    {"ChangeCeiling", "Fö&démek törlése, létrehozása", "IDS_SSCHANGECEILING", true},
    {"ChangeTemp", "&Hőmérsékletek cseréje...", "IDS_SSCHANGETEMPERATURES", true},
    {"ChangeFiltrationAction", "Téli filtráció cseréje...", "IDS_SSCHANGEFILTRATION", true},
    {"RoomInitByMakro", "Helyiségek kitöltése makróval...", "IDS_SSCHANGEROOMBYMAKRO", true},
    {"RotateRooms", "Helyiségek &forgatása, tükrözése...", "IDS_SSROOMROTATE", true},
    {"ChangeBuildingReference", "Átsorolás &más épületbe...", "IDS_SSCHANGEBUILDINGREFERENCE", true},
    {"ChangeRadiators", "Kétcsöves &radiátorok módosítása...", "IDS_SSCHANGERADIATORS", true},
    {"AdaptRadiatorsAction", "Radiátorok illesztése...", "IDS_SSADAPTRADIATORS", true},
    {"AdaptFloorHeatingRoundsAction", "Padlófűtési körök beszabályozása...", "IDS_SSADAPTFLOORHEATINGROUNDS",
     true},
};

// Update handler that greys the entry while no project is open and leaves its visibility alone.
void EnabledWithProject(QAction &action, const CommandState &state)
{
    action.setEnabled(state.ProjectOpen);
}

// As EnabledWithProject, but it also makes the entry visible at every update, whatever hid it
// before.
void ShownEnabledWithProject(QAction &action, const CommandState &state)
{
    action.setVisible(true);
    action.setEnabled(state.ProjectOpen);
}

// Builds a row whose Execute opens the tool's dialog through RunToolDialog. Update is left as
// CommandRow made it.
void RegisterTool(const char *name, const char *caption, const char *sessionKey, bool refreshWithoutOk)
{
    MainCommand row = CommandRow(name, caption);
    // Name, key and flag are captured by value: the row is moved away below and the parameters end
    // with this call, while the handler runs much later.
    row.Execute = [name = row.Name, key = QString::fromLatin1(sessionKey), refreshWithoutOk](TMainForm &m) {
        m.RunToolDialog(name, key, refreshWithoutOk);
    };
    RegisterCommand(std::move(row));
}

// Builds a row that runs a shell command rather than a tool dialog; the caller chooses the update
// handler.
void RegisterImport(const char *name, const char *caption, const char *hint,
                    void (*update)(QAction &, const CommandState &))
{
    MainCommand row = CommandRow(name, caption, hint);
    // The handler is looked up by the row's name, so the name must match the one the command is
    // registered under: "gbXMLAction" is used both here and in InstallgbXMLImportCommands.
    row.Execute = ShellCommandHandler(row.Name);
    row.Update = update;
    RegisterCommand(std::move(row));
}

} // namespace

// Registers the table's tools first, then the single entries in the order written here.
void RegisterToolCommands()
{
    for (const ToolRow &tool : ToolRows)
        RegisterTool(tool.Name, tool.Caption, tool.SessionKey, tool.RefreshWithoutOk);
    // The silent rows are registered as SilentCommandRow returns them, with no handler set here.
    RegisterCommand(SilentCommandRow("ChangeLevelsAction", "Szintek módosítása..."));
    RegisterCommand(SilentCommandRow("CopyColdSections", "Hidegvizes szakaszok másolása"));
    RegisterCommand(SilentCommandRow("CopyHotSections", "Melegvizes szakaszok másolása"));
    RegisterCommand(SilentCommandRow("CopyColdPoints", "Hidegvizes csomópontok másolása"));
    RegisterCommand(SilentCommandRow("CopyHotPoints", "Melegvizes csomópontok másolása"));
    RegisterCommand(SilentCommandRow("ChangeIsolationAction", "Csőszigetelés cseréje..."));
    // The one tool registered with false: leaving its dialog without OK does not ask for the lists
    // to be refreshed, even after its apply button was used.
    RegisterTool("ChangeHydraulicElements", "&Típusmódosítások, méretek...", "IDS_SSCHANGEHYDRAULIC", false);
    RegisterTool("GeneraleChange", "Általános módosítás...", "IDS_SSGENERALECHANGE", true);

    RegisterImport("ConvertSaldrin", "SALDRIN projekt átvétele...", "", EnabledWithProject);
    RegisterImport("ArchLineAction", "ARCHLine.XP projekt átvétele...", "", EnabledWithProject);
    RegisterImport("ExportForArchLineAction", "Eredmények az ARCHLine.XP-nek...", "", EnabledWithProject);
    RegisterImport("ARCADAction", "ARCAD projekt átvétele...", "", EnabledWithProject);
    RegisterCommand(SilentCommandRow("CADHydraulicAction", "CAD hidraulika átvétele..."));
    RegisterImport("PelsiroAction", "Pelsiro projekt átvétele...", "", EnabledWithProject);
    // This entry and the next use the handler that also shows them; the imports above only have
    // their enabled state set.
    RegisterImport("gbXMLAction", "gbXML import...", "gbXML épületmodell átvétele", ShownEnabledWithProject);
    RegisterImport("OrthographAction", "Táblázatos helyiséglista átvétele...", "", ShownEnabledWithProject);
}
