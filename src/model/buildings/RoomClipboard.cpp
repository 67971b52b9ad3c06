#include "RoomClipboard.h"

#include "Building.h"
#include "BuildingsTable.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "core/KeyedTexts.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

namespace {

QString RoomSheetTitle(int n)
{
    return Languages().TextOrKey(QStringLiteral("IDS_ROOMBIFFTITLE+") + QString::number(n));
}

// The two title rows over the rooms' own cells (columns 0 to 43).
void WriteRoomSheetTitles(TClipboardStream &clip)
{
    clip.ClearExcelCells();
    const std::pair<qint16, int> groups[] = {{0, 0}, {9, 1}, {17, 2}, {20, 3}};
    for (const auto &[column, title] : groups) {
        clip.SetExcelColumn(column);
        clip.AddExcelText(RoomSheetTitle(title));
    }
    clip.NextExcelRow();
    for (int n = 11; n <= 30; ++n)
        clip.AddExcelText(RoomSheetTitle(n));
    for (int h = 0; h < Room::Hours; ++h)
        clip.AddExcelText(QString::number(h));
    clip.NextExcelRow();
}

void WriteRoomSheetRow(const Room &room, TClipboardStream &clip, const QString &building,
                       const TProjektOptions *options)
{
    const bool heated = (room.CalcFlags & Room::CalcHeating) != 0;
    const bool cooled = (room.CalcFlags & Room::CalcCooling) != 0;
    const RoomHeatingData &h = room.Heating;
    clip.SetExcelColumn(0);
    clip.AddExcelText(TranslateFreeText(room.GetName()));
    clip.AddExcelText(TranslateByKey(room.Function, QStringLiteral("IDS_ROOMFUNCTION+"), 0));
    clip.AddExcelText(TranslateFreeText(building));
    clip.AddExcelText(TranslateFreeText(room.Zone));
    clip.AddExcelNumber(room.Area);
    clip.AddExcelNumber(room.Height);
    clip.AddExcelNumber(room.GetAirVolume());
    clip.AddExcelNumber(room.TotalMass);
    clip.AddExcelNumber(room.TotalHeatMass);
    if (heated) {
        clip.AddExcelNumber(h.Temp);
        clip.AddExcelNumber(room.GetOutsideDesignTemp(options));
        clip.AddExcelNumber(h.TransFactor);
        clip.AddExcelNumber(h.TransPower);
        clip.AddExcelNumber(h.FiltPower);
        clip.AddExcelNumberOrSkip(h.SunShineFlag != 0, h.SunShinePower);
        clip.AddExcelNumberOrSkip(h.InternalSource != 0, h.InternalSource);
        clip.AddExcelNumber(h.Power);
    }
    if (cooled) {
        clip.SetExcelColumn(17);
        clip.AddExcelNumber(room.CoolingTemp);
        clip.AddExcelNumber(room.GetPeakCoolingLoad());
        clip.AddExcelNumber(float(room.GetPeakCoolingHour()));
        for (const auto &hour : room.SumValues)
            clip.AddExcelNumber(hour[Room::TotalColumn]);
    }
    // Every room ends its own row, so that the next room copied into the same
    // stream starts a row of its own.
    clip.NextExcelRow();
}

template <typename G>
void WriteGainTables(TClipboardStream &clip, const std::vector<G> &gains)
{
    for (size_t i = 0; i < gains.size(); ++i)
        gains[i].WriteReportTable(clip, int(i));
}

QString CopiedBuildingName(const Room &room, const TClipboardStream &clip, const ProjectContext &context)
{
    if (room.BuildingRefID == NoID)
        return {};
    if (clip.Buildings)
        return clip.Buildings->NameOf(room.BuildingRefID);
    return context.Project ? context.Project->NameOfID(ItemCode::Building, room.BuildingRefID) : QString();
}

} // namespace

bool CopyRoomToClipboard(Room &room, TClipboardStream &clip, QObject *owner)
{
    const ProjectContext context = CurrentProjectContext();
    const TProjektOptions *options = context.ProjektOptions;
    // Identifiers mean nothing in another project: the building goes by name.
    const QString building = CopiedBuildingName(room, clip, context);
    if (!room.Calculate(options)) {
        ShowMessageBox(owner, room.GetName() + QStringLiteral(": ") + room.CalcFailure, MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    const bool cooled = (room.CalcFlags & Room::CalcCooling) != 0;
    room.WriteDescription(clip.TextPart, false, 6, building, options);
    room.WriteXML(clip.XmlParent, clip.GroupPath);
    if (clip.RtfHeaderPending)
        clip.WriteRtfTemplate(QStringLiteral("RoomRTFHeader"), QString());
    room.WriteDescription(clip.RtfPart, true, 6, building, options);
    const RoomClipboardServices &hooks = RoomClipboardHooks();
    const QByteArray chart = cooled && hooks.CoolingChartPng ? hooks.CoolingChartPng(room) : QByteArray();
    if (clip.WithDiagrams && !chart.isEmpty())
        WriteRtfPicture(chart, QStringLiteral("RoomDiagram"), clip, QString());
    if (cooled) {
        for (size_t i = 0; i < room.Boundaries.size(); ++i)
            room.Boundaries[i].WriteReportRow2(clip, int(i));
        const qint16 peak = room.GetPeakCoolingHour();
        for (size_t i = 0; i < room.Boundaries.size(); ++i)
            room.Boundaries[i].WriteReportRow3(clip, int(i), room.CalcFlags, peak);
    } else {
        for (size_t i = 0; i < room.Boundaries.size(); ++i)
            room.Boundaries[i].WriteReportRow1(clip, i > 0);
    }
    if (cooled) {
        WriteGainTables(clip, room.Occupants);
        WriteGainTables(clip, room.Lighting);
        WriteGainTables(clip, room.Air);
        WriteGainTables(clip, room.Goods);
        WriteGainTables(clip, room.Other);
    }
    if (clip.Row == 0)
        WriteRoomSheetTitles(clip);
    WriteRoomSheetRow(room, clip, building, options);
    // A single copy also carries the chart as a picture of its own.
    if (!clip.ListExport && !chart.isEmpty()) {
        clip.Bitmap = chart;
        clip.HasBitmap = true;
    }
    clip.Native.WriteString(room.GetName());
    room.Save(clip.Native, false);
    clip.Native.WriteString(building);
    return true;
}

bool PasteRoomFromClipboard(Room &room, TClipboardStream &clip)
{
    if (!room.DBItem::PasteFromClipboard(clip))
        return false;
    QString building;
    clip.Native.ReadString(building);
    // The stored identifier belongs to the source project; only the name
    // links the room here. A room copied without a building gets none, rather
    // than a building without a name.
    room.BuildingRefID = NoID;
    room.BuildingName.clear();
    const ProjectContext context = CurrentProjectContext();
    if (building.isEmpty() || !context.Project)
        return true;
    BuildingsTable table(context);
    BuildingsTableItem *row = table.FindOrAdd(building, &room);
    if (!row || row->id == NoID)
        return true;
    room.SetBuilding(*row);
    room.BuildingName = row->name;
    return true;
}

void InstallRoomClipboard()
{
    RoomClipboardServices &hooks = RoomClipboardHooks();
    hooks.Copy = CopyRoomToClipboard;
    hooks.Paste = PasteRoomFromClipboard;
}
