// A building's clipboard copy (plain text, XML, RTF, spreadsheet cells and
// the native record) and its paste.

#include "Building.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

namespace {

QString BuildingSheetTitle(int n)
{
    return Tr(QStringLiteral("IDS_BUILDINGBIFFTITLE+") + QString::number(n));
}

// The two title rows of the copied buildings' spreadsheet.
void WriteBuildingSheetTitles(TClipboardStream &clip)
{
    clip.ClearExcelCells();
    const std::pair<qint16, int> groups[] = {{0, 0}, {11, 1}, {13, 2}, {37, 3}, {44, 4}};
    for (const auto &[column, title] : groups) {
        clip.SetExcelColumn(column);
        clip.AddExcelText(BuildingSheetTitle(title));
    }
    clip.NextExcelRow();
    for (int n = 6; n <= 18; ++n)
        clip.AddExcelText(BuildingSheetTitle(n));
    for (int h = 0; h < 24; ++h)
        clip.AddExcelText(QString::number(h));
    for (int n = 19; n <= 25; ++n)
        clip.AddExcelText(BuildingSheetTitle(n));
    for (int h = 0; h < 24; ++h)
        clip.AddExcelText(QString::number(h));
    clip.NextExcelRow();
}

// The identifier of the target project's building of that name (the last
// one listed); -1 when none.
qint32 PastedParentID(const TClipboardStream &clip, TDataModuleForm *project, const QString &name)
{
    if (name.isEmpty())
        return NoID;
    if (clip.Buildings)
        return clip.Buildings->FindByName(name);
    if (!project)
        return NoID;
    QList<Reference> buildings;
    project->ListItems(ItemCode::Building, buildings);
    qint32 id = NoID;
    for (const Reference &r : buildings)
        if (r.Name == name)
            id = r.ID;
    return id;
}

} // namespace

bool Building::CopyToClipboard(TClipboardStream &clip, QObject *owner)
{
    (void)owner;
    const ProjectContext context = CurrentProjectContext();
    // The parent goes by name: identifiers mean nothing in another project.
    QString parentName;
    if (ParentBuildingID != NoID) {
        if (clip.Buildings) {
            parentName = clip.Buildings->NameOf(ParentBuildingID);
        } else if (context.Project) {
            QList<Reference> buildings;
            context.Project->ListItems(ItemCode::Building, buildings);
            for (const Reference &r : buildings)
                if (r.ID == ParentBuildingID)
                    parentName = r.Name;
        }
    }

    WriteDescription(clip.TextPart, false, 7, parentName, context.ProjektOptions);
    WriteXML(clip.XmlParent, clip.GroupPath);
    if (clip.RtfHeaderPending)
        clip.WriteRtfTemplate(QStringLiteral("BuildingRTFHeader"), QString());
    WriteDescription(clip.RtfPart, true, 7, parentName, context.ProjektOptions);

    if (clip.Row == 0)
        WriteBuildingSheetTitles(clip);
    const TProjektOptions defaults;
    const TProjektOptions &options = context.ProjektOptions ? *context.ProjektOptions : defaults;
    // A figure not calculated leaves its cell empty, as the description
    // gives none.
    const SpecificLossAgainstLimit q = GetSpecificLossAgainstLimit(options);
    clip.AddExcelText(TranslateFreeText(GetName()));
    clip.AddExcelText(Tr(QStringLiteral("IDS_WALLMASSTYPES+") + QString::number(WallMassMode)));
    clip.AddExcelNumber(SpecificHeatingMass);
    clip.AddExcelText(Tr(QStringLiteral("IDS_BUILDINGUSINGTYPES+") + QString::number(UsingMode)));
    clip.AddExcelText(Tr(QStringLiteral("IDS_POLLUTIONTYPES+") + QString::number(Pollution)));
    clip.AddExcelNumber(Compass);
    clip.AddExcelNumber(TotalOutsideSurface());
    clip.AddExcelNumber(TotalVolume());
    for (const std::optional<float> &v : {q.Loss, q.Limit}) {
        if (v)
            clip.AddExcelNumber(*v);
        else
            clip.NextExcelColumn();
    }
    clip.AddExcelNumber(HeatingPower);
    clip.AddExcelNumber(GetPeakCoolingLoad());
    clip.AddExcelNumber(float(GetPeakCoolingHour()));
    for (const auto &hour : Cooling)
        clip.AddExcelNumber(hour[CoolingTotal]);
    clip.NextExcelRow();

    WriteNativeForm(clip.Native);
    clip.Native.WriteString(parentName);
    return true;
}

bool Building::PasteFromClipboard(TClipboardStream &clip)
{
    return PasteBuilding(clip, CurrentProjectContext().Project);
}

bool Building::PasteBuilding(TClipboardStream &clip, TDataModuleForm *project)
{
    if (!DBItem::PasteFromClipboard(clip))
        return false;
    QString parentName;
    clip.Native.ReadString(parentName);
    if (ParentBuildingID == NoID)
        return true;
    // The stored identifier belongs to the source project: only the name
    // finds the parent here, and a name the project does not hold leaves the
    // building on its own rather than under whichever building has that ID.
    ParentBuildingID = PastedParentID(clip, project, parentName);
    if (ParentBuildingID != NoID && project &&
        WouldCreateParentCycle(LoadBuildingTree(*project), GetID(), ParentBuildingID)) {
        ShowMessageBox(nullptr, Tr(QStringLiteral("IDS_BUILDINGPASTEPARENTCYCLE")).arg(GetName(), parentName),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}
