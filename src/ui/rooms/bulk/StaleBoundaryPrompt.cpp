/*
 * Looks for boundaries that no longer match the given structure, asks the user about them and runs
 * the replacement form. The checks go in order, and the first that fails returns a default
 * outcome: no project, nothing stale, or an answer other than Yes. The session and the form exist
 * only after a Yes.
 */
#include "StaleBoundaryPrompt.h"

#include "ChangeBoundarisForm.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "model/fabric/Panel.h"
#include "model/rooms/StaleBoundaries.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

namespace {

// The rooms named in the question; the rest are counted.
constexpr int NamedRooms = 10;

QString RoomList(const QStringList &rooms)
{
    if (rooms.size() <= NamedRooms)
        return rooms.join(QStringLiteral(", "));
    // With 12 rooms, the first ten names are followed by ", … (+2)".
    return rooms.mid(0, NamedRooms).join(QStringLiteral(", ")) + QStringLiteral(", … (+")
           + QString::number(rooms.size() - NamedRooms) + QLatin1Char(')');
}

} // namespace

TRoomBulkChangeForm::Outcome OfferStructureReplacement(QWidget *owner, const Panel &panel)
{
    const ProjectContext context = CurrentProjectContext();
    if (!context.Project)
        return {};
    const QList<StaleBoundary> stale = FindStaleBoundaries(*context.Project, context.ProjektOptions, panel);
    if (stale.isEmpty())
        return {};
    const QString question =
        SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_STALEBOUNDARIESPROMPT")),
                   {panel.GetName(), int(stale.size()), RoomList(StaleBoundaryRoomNames(stale))});
    if (ShowMessageBox(owner, question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return {};
    // Declared before the form, so it outlives the form and covers all of Execute.
    SessionScope session(*context.Project, Languages().TextOrKey(QStringLiteral("IDS_SSCHANGEBOUNDARIES")));
    TChangeBoundarisForm form(owner);
    form.OpenOnStructure(panel);
    return form.Execute();
}
