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

// The copy holds the sub-rows of the room's parts unless it is an export
// without detail.
bool WithSubRows(const TClipboardStream &clip)
{
    return !clip.ListExport || clip.Detailed;
}

// The first and hourly columns of the sub-rows: boundaries, gains (occupants,
// lighting, ventilation, transport, other sources), radiators and fields.
enum RoomSheetColumns : qint16 {
    BoundaryColumn = 44,
    HourlyColumn = 72,
    ManColumn = 96,
    LightingColumn = 98,
    AirColumn = 101,
    TransportColumn = 103,
    OtherColumn = 105,
    RadiatorColumn = 107,
    FieldColumn = 116
};

// The radiators' and fields' column titles, the same as in the pending
// tables of an export (9 and 17 columns after their section titles 69 and
// 79).
constexpr int RadiatorTitles = 70;
constexpr int FieldTitles = 80;
constexpr int RadiatorCells = 9;
constexpr int FieldCells = 17;

void AddSheetTitles(TClipboardStream &clip, int from, int to)
{
    for (int n = from; n <= to; ++n)
        clip.AddExcelText(RoomSheetTitle(n));
}

// The two title rows over the rooms' own cells (columns 0 to 43), and over
// the sub-rows when the copy holds them.
void WriteRoomSheetTitles(TClipboardStream &clip)
{
    clip.ClearExcelCells();
    const bool parts = WithSubRows(clip);
    std::vector<std::pair<qint16, int>> groups = {{0, 0}, {9, 1}, {17, 2}, {20, 3}};
    if (parts)
        groups.insert(groups.end(), {{BoundaryColumn, 4},
                                     {HourlyColumn, 5},
                                     {ManColumn, 6},
                                     {LightingColumn, 7},
                                     {AirColumn, 8},
                                     {TransportColumn, 9},
                                     {OtherColumn, 10},
                                     {RadiatorColumn, 69},
                                     {FieldColumn, 79}});
    for (const auto &[column, title] : groups) {
        clip.SetExcelColumn(column);
        clip.AddExcelText(RoomSheetTitle(title));
    }
    clip.NextExcelRow();
    AddSheetTitles(clip, 11, 30);
    for (int h = 0; h < Room::Hours; ++h)
        clip.AddExcelText(QString::number(h));
    if (parts) {
        AddSheetTitles(clip, 31, 58);
        for (int h = 0; h < Room::Hours; ++h)
            clip.AddExcelText(QString::number(h));
        // The other sources' load stands under a title of its own, so that
        // 69 stays the radiators' section title.
        AddSheetTitles(clip, 59, 68);
        clip.AddExcelText(RoomSheetTitle(97));
        AddSheetTitles(clip, RadiatorTitles, RadiatorTitles + RadiatorCells - 1);
        AddSheetTitles(clip, FieldTitles, FieldTitles + FieldCells - 1);
    }
    clip.NextExcelRow();
}

// Each gain item on a row of its own: items of one kind, and the hourly
// loads of different kinds, would otherwise fall into the same cells.
template <typename G>
void WriteGainSheetRows(TClipboardStream &clip, const std::vector<G> &gains, qint16 column, const QString &room)
{
    for (const G &gain : gains) {
        gain.WriteSheetRow(clip, column, HourlyColumn, room);
        clip.NextExcelRow();
    }
}

void WriteRoomSheetSubRows(const Room &room, TClipboardStream &clip)
{
    const QString name = room.GetName();
    const bool cooled = (room.CalcFlags & Room::CalcCooling) != 0;
    for (const Boundary &b : room.Boundaries)
        b.WriteSheetRow(clip, BoundaryColumn, HourlyColumn, room.CalcFlags, name);
    if (cooled) {
        WriteGainSheetRows(clip, room.Occupants, ManColumn, name);
        WriteGainSheetRows(clip, room.Lighting, LightingColumn, name);
        WriteGainSheetRows(clip, room.Air, AirColumn, name);
        WriteGainSheetRows(clip, room.Goods, TransportColumn, name);
        WriteGainSheetRows(clip, room.Other, OtherColumn, name);
    }
    const RoomClipboardServices &rows = RoomClipboardHooks();
    if (rows.RadiatorSheetRow)
        for (const Radiator &r : room.Radiators)
            rows.RadiatorSheetRow(r, clip, RadiatorColumn, TranslateFreeText(name));
    for (const FloorHeatingField &f : room.Fields)
        f.WriteBiffRow(clip, FieldColumn, name);
}

// The program-wide tables of an export that gather the radiators (slot 0)
// and the fields (slot 1) of all its rooms; made with their title rows on
// first use.
TClipboardStream &PendingTable(int slot)
{
    std::unique_ptr<TClipboardStream> &pending = RoomExportPendingWriters()[size_t(slot)];
    if (!pending) {
        pending = std::make_unique<TClipboardStream>(true, false);
        const int title = slot == 0 ? 69 : 79;
        const int first = slot == 0 ? RadiatorTitles : FieldTitles;
        const int count = slot == 0 ? RadiatorCells : FieldCells;
        pending->ClearExcelCells();
        pending->AddExcelText(RoomSheetTitle(title));
        pending->NextExcelRow();
        pending->AddExcelText(RoomSheetTitle(11));
        AddSheetTitles(*pending, first, first + count - 1);
        pending->NextExcelRow();
    }
    return *pending;
}

void AddPendingRows(const Room &room)
{
    const QString name = TranslateFreeText(room.GetName());
    const RoomClipboardServices &rows = RoomClipboardHooks();
    if (rows.RadiatorRTFRow2 && rows.RadiatorSheetRow)
        for (const Radiator &r : room.Radiators) {
            TClipboardStream &table = PendingTable(0);
            rows.RadiatorRTFRow2(r, table, name);
            table.SetExcelColumn(0);
            table.AddExcelText(name);
            rows.RadiatorSheetRow(r, table, 1, name);
        }
    for (const FloorHeatingField &f : room.Fields) {
        TClipboardStream &table = PendingTable(1);
        f.WriteRTFRow2(table, room.GetName());
        table.SetExcelColumn(0);
        table.AddExcelText(name);
        f.WriteBiffRow(table, 1, room.GetName());
    }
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
    // stream starts a row of its own; its parts follow on the rows below.
    clip.NextExcelRow();
    if (WithSubRows(clip))
        WriteRoomSheetSubRows(room, clip);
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
    if (room.CalcFlags & Room::CalcHeating) {
        if (hooks.RadiatorRTFRow)
            for (size_t i = 0; i < room.Radiators.size(); ++i)
                hooks.RadiatorRTFRow(room.Radiators[i], clip, int(i));
        for (size_t i = 0; i < room.Fields.size(); ++i)
            room.Fields[i].WriteRTFRow(clip, int(i));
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
    if (clip.ListExport || clip.Detailed)
        AddPendingRows(room);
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
