#include "BuildingModifyForm.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "model/buildings/Building.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

#include <QPainter>
#include <QWidget>

namespace {

// Edits a working copy of the building; the building takes it over only
// after OK, and only while the project the dialog was opened on is still
// the open one: the cost-optimal search can save a variation as a new
// project and open it, and the caller stores the building into the project
// it holds.
bool ModifyBuildingItem(DBItem &item, QObject *owner)
{
    auto *building = dynamic_cast<Building *>(&item);
    if (!building)
        return false;
    const ProjectContext context = CurrentProjectContext();
    TDataModuleForm *const opened = context.Project;
    Building copy(*building);
    // The rooms are read once for the opening: the copy collects from them,
    // and the dialog calculates and fills its pages from them.
    std::optional<ProjectRoomIndex> rooms;
    if (opened) {
        rooms = ProjectRoomIndex::Load(*opened, true);
        copy.CollectRooms(*opened, &*rooms);
    }
    copy.EnsureDefaultZones(context.ProjektOptions);
    TBuildingModifyForm form(copy, context, qobject_cast<QWidget *>(owner), std::move(rooms));
    if (form.RunPlaced() != QDialog::Accepted)
        return false;
    if (Program().Project != opened) {
        ShowMessageBox(qobject_cast<QWidget *>(owner),
                       Languages().TextOrKey(QStringLiteral("IDS_BUILDINGPROJECTCHANGED")),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    building->Assign(copy);
    return true;
}

// The chart of a building for its printouts: the dialog made for the
// building without being shown, translated into the document language.
void PaintBuildingChart(Building &building, const std::function<void(TBuildingModifyForm &)> &draw)
{
    Building copy(building);
    TBuildingModifyForm form(copy, CurrentProjectContext(), nullptr);
    draw(form);
}

} // namespace

void RegisterBuildingDialogs()
{
    RegisterItemDialog(ItemCode::Building, ModifyBuildingItem);
    BuildingDiagramServices &diagrams = BuildingDiagramHooks();
    diagrams.Paint = [](Building &building, QPainter &painter, const QRect &rect) {
        PaintBuildingChart(building, [&](TBuildingModifyForm &form) { form.DrawChartMetafile(painter, rect); });
    };
    diagrams.PaintPage = [](Building &building, TBPage &page, const QRect &rect) {
        PaintBuildingChart(building, [&](TBuildingModifyForm &form) { form.DrawChartOnPdfPage(page, rect); });
    };
    diagrams.WriteRTF = [](Building &building, TPrintfStringStream &stream) {
        PaintBuildingChart(building, [&](TBuildingModifyForm &form) { form.WriteChartRTF(stream); });
    };
}
