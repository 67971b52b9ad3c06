#include "SpreadsheetRoomList.h"

#include "CADImport.h"
#include "CADImportState.h"

#include "core/Languages.h"
#include "core/FieldRanges.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "platform/Spreadsheet.h"

#include <cmath>

namespace {

const QString SheetsDefault = QStringLiteral("Rooms=Locations,Openings=Openings,Walls=Walls");
const QString RoomColsDefault = QStringLiteral("Name=C,Type=A,Height=D,Area=G,Volume=M,Floor=-,Flat=-");
const QString OpeningColsDefault =
    QStringLiteral("Type=A,SubType=B,Location1=D,Location2=E,Height=G,Width=H,Compass=I");
const QString WallColsDefault = QStringLiteral("Type=N,Location1=B,Location2=C,Height=D,Length=E,Compass=G,Surface=K");

bool OpenOptionsKey(TRegistry &registry)
{
    return OpenProductRegistryKey(registry) && registry.OpenKey(QStringLiteral("ProgramOptions"), true);
}

bool ReadColumns(const QString &list, const QStringList &keys, SpreadsheetColumns &columns)
{
    for (int i = 0; i < 7; ++i) {
        const QString value = OptionListValue(list, keys[i]);
        if (value.isEmpty())
            return false;
        columns[size_t(i)] = ExcelColumnIndex(value);
    }
    return true;
}

// An unset column is an error of the row.
struct RowError {};

QString Cell(const TExcelSheet &sheet, int row, int column)
{
    if (column < 0)
        throw RowError{};
    return sheet.CellText(row, column);
}

float Number(const TExcelSheet &sheet, int row, int column)
{
    const QString text = Cell(sheet, row, column).trimmed();
    if (text.isEmpty())
        throw RowError{};
    return ParseValue(text, PV_ANY);
}

// A number checked against the range of the field it becomes (class
// "Import", see core/FieldRanges.h): one outside is a row that cannot be
// read.
float Number(const TExcelSheet &sheet, int row, int column, const char *field)
{
    const float value = Number(sheet, row, column);
    if (!CheckStoredFieldValue(u"Import", QString::fromLatin1(field), double(value)).isEmpty())
        throw RowError{};
    return value;
}

qint16 WholeDegrees(const TExcelSheet &sheet, int row, int column)
{
    const double value = std::trunc(double(Number(sheet, row, column)));
    return qint16(std::clamp(value, double(INT16_MIN), double(INT16_MAX)));
}

template <class F> bool RowRead(F f)
{
    try {
        f();
        return true;
    } catch (const RowError &) {
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

// Location1 and Location2: a surface of a room that the rooms list names
// goes to that room, the other side being the second room or the outside.
void PlaceSurface(TArchLineBoundary &surface, const QString &location1, const QString &location2,
                  std::vector<TArchLineRoom> &rooms)
{
    const int room = FindRoomIndexByID(rooms, location1);
    if (room < 0)
        return;
    surface.OtherSideRoomID = FindRoomIndexByID(rooms, location2) >= 0 ? location2
                                                                      : QLatin1String(CadSurfaceRecord::OuterSurface);
    rooms[size_t(room)].AddBoundary(surface);
}

} // namespace

const QStringList &SpreadsheetRoomKeys()
{
    static const QStringList keys{"Name", "Type", "Height", "Area", "Volume", "Floor", "Flat"};
    return keys;
}

const QStringList &SpreadsheetOpeningKeys()
{
    static const QStringList keys{"Type", "SubType", "Location1", "Location2", "Height", "Width", "Compass"};
    return keys;
}

const QStringList &SpreadsheetWallKeys()
{
    static const QStringList keys{"Type", "Location1", "Location2", "Height", "Length", "Compass", "Surface"};
    return keys;
}

SpreadsheetRoomListSettings::SpreadsheetRoomListSettings()
    : Sheets(SheetsDefault), RoomCols(RoomColsDefault), OpeningCols(OpeningColsDefault), WallCols(WallColsDefault)
{
    ReadRoomColumns();
    ReadOpeningColumns();
    ReadWallColumns();
}

bool SpreadsheetRoomListSettings::Load()
{
    TRegistry registry;
    if (!OpenOptionsKey(registry))
        return false;
    Sheets = registry.ReadString(QStringLiteral("OrthoGraphSheets")).value_or(SheetsDefault);
    RoomCols = registry.ReadString(QStringLiteral("OrthoGraphRoomCols")).value_or(RoomColsDefault);
    OpeningCols = registry.ReadString(QStringLiteral("OrthoGraphOpeningCols")).value_or(OpeningColsDefault);
    WallCols = registry.ReadString(QStringLiteral("OrthoGraphWallCols")).value_or(WallColsDefault);
    return true;
}

bool SpreadsheetRoomListSettings::Save() const
{
    TRegistry registry;
    if (!OpenOptionsKey(registry))
        return false;
    return registry.WriteString(QStringLiteral("OrthoGraphSheets"), Sheets)
        && registry.WriteString(QStringLiteral("OrthoGraphRoomCols"), RoomCols)
        && registry.WriteString(QStringLiteral("OrthoGraphOpeningCols"), OpeningCols)
        && registry.WriteString(QStringLiteral("OrthoGraphWallCols"), WallCols) && registry.CloseKey();
}

bool SpreadsheetRoomListSettings::ReadRoomColumns()
{
    return ReadColumns(RoomCols, SpreadsheetRoomKeys(), RoomColumns);
}

bool SpreadsheetRoomListSettings::ReadOpeningColumns()
{
    return ReadColumns(OpeningCols, SpreadsheetOpeningKeys(), OpeningColumns);
}

bool SpreadsheetRoomListSettings::ReadWallColumns()
{
    return ReadColumns(WallCols, SpreadsheetWallKeys(), WallColumns);
}

SpreadsheetRoomListSettings &CurrentSpreadsheetRoomListSettings()
{
    return Program().Slot<SpreadsheetRoomListSettings>();
}

QString OptionListValue(const QString &list, const QString &key)
{
    for (const QString &item : list.split(QLatin1Char(','))) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0 && item.left(eq) == key)
            return item.mid(eq + 1);
    }
    return {};
}

QString SetOptionListValue(const QString &list, const QString &key, const QString &value)
{
    QStringList items = list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
    for (QString &item : items)
        if (item.section(QLatin1Char('='), 0, 0) == key && item.contains(QLatin1Char('='))) {
            item = key + QLatin1Char('=') + value;
            return items.join(QLatin1Char(','));
        }
    items.append(key + QLatin1Char('=') + value);
    return items.join(QLatin1Char(','));
}

bool ReadSpreadsheetRoomRow(TArchLineRoom &room, const TExcelSheet &sheet, int row, const SpreadsheetColumns &c)
{
    return RowRead([&] {
        room.ItemName = Cell(sheet, row, c[0]).trimmed();
        if (room.ItemName.isEmpty())
            throw RowError{};
        room.ID = room.ItemName;
        room.RoomFunction = Cell(sheet, row, c[1]);
        room.RoomArea = Number(sheet, row, c[3], "Area");
        room.RoomVolume = Number(sheet, row, c[4], "Volume");
        room.RoomHeight = Number(sheet, row, c[2], "Height");
        if (c[5] >= 0)
            room.LevelName = Cell(sheet, row, c[5]);
        if (c[6] >= 0)
            room.FlatName = Cell(sheet, row, c[6]);
    });
}

bool ReadSpreadsheetOpeningRow(TArchLineBoundary &opening, const TExcelSheet &sheet, int row,
                               const SpreadsheetColumns &c, std::vector<TArchLineRoom> &rooms)
{
    return RowRead([&] {
        const QString type = Cell(sheet, row, c[0]);
        if (type == QLatin1String("Door"))
            opening.Kind = ArchLineDoor;
        else if (type == QLatin1String("Window"))
            opening.Kind = ArchLineWindow;
        else
            throw RowError{};
        opening.Name = Cell(sheet, row, c[1]).trimmed();
        opening.x = Number(sheet, row, c[5], "x");
        opening.y = Number(sheet, row, c[4], "y");
        opening.Area = opening.x * opening.y;
        opening.Compass = WholeDegrees(sheet, row, c[6]);
        opening.Gradient = 90;
        const QString location1 = Cell(sheet, row, c[2]);
        const QString location2 = Cell(sheet, row, c[3]);
        PlaceSurface(opening, location1, location2, rooms);
    });
}

bool ReadSpreadsheetWallRow(TArchLineBoundary &wall, const TExcelSheet &sheet, int row, const SpreadsheetColumns &c,
                            std::vector<TArchLineRoom> &rooms)
{
    return RowRead([&] {
        wall.Name = Cell(sheet, row, c[0]);
        if (wall.Name.isEmpty())
            throw RowError{};
        wall.Kind = ArchLineWall;
        wall.x = Number(sheet, row, c[4], "x");
        wall.y = Number(sheet, row, c[3], "y");
        wall.Area = Number(sheet, row, c[6], "Area");
        wall.Compass = WholeDegrees(sheet, row, c[5]);
        wall.Gradient = 90;
        const QString location1 = Cell(sheet, row, c[1]);
        const QString location2 = Cell(sheet, row, c[2]);
        PlaceSurface(wall, location1, location2, rooms);
    });
}

bool ReadSpreadsheetRoomList(TArchLineSource &source, TExcelApp &app, const QString &fileName, int workbook,
                             SpreadsheetRoomListSettings &settings, const std::function<TArchLineRoom()> &newRoom)
{
    SetImportSource(ImportFromSpreadsheet);
    const int count = app.WorksheetCount(workbook);
    // Every worksheet of the kind's name, one after the other; a row that
    // cannot be read ends its worksheet.
    const auto readSheets = [&](const QString &kind, const std::function<bool(const TExcelSheet &, int)> &readRow) {
        const QString name = OptionListValue(settings.Sheets, kind);
        for (int n = 1; n <= count; ++n) {
            TExcelSheet sheet;
            if (!sheet.Open(app, fileName, workbook, n) || sheet.SheetName != name)
                continue;
            for (int row = 1; readRow(sheet, row); ++row) {
            }
        }
    };
    if (!settings.ReadRoomColumns())
        return false;
    readSheets(QStringLiteral("Rooms"), [&](const TExcelSheet &sheet, int row) {
        TArchLineRoom room = newRoom ? newRoom() : TArchLineRoom();
        if (!ReadSpreadsheetRoomRow(room, sheet, row, settings.RoomColumns))
            return false;
        source.Rooms.push_back(std::move(room));
        return true;
    });
    if (!settings.ReadOpeningColumns())
        return false;
    readSheets(QStringLiteral("Openings"), [&](const TExcelSheet &sheet, int row) {
        TArchLineBoundary opening;
        return ReadSpreadsheetOpeningRow(opening, sheet, row, settings.OpeningColumns, source.Rooms);
    });
    if (!settings.ReadWallColumns())
        return false;
    readSheets(QStringLiteral("Walls"), [&](const TExcelSheet &sheet, int row) {
        TArchLineBoundary wall;
        return ReadSpreadsheetWallRow(wall, sheet, row, settings.WallColumns, source.Rooms);
    });
    for (TArchLineRoom &room : source.Rooms)
        room.NumberBoundariesByName(source.StructureNames);
    return true;
}

QString SpreadsheetRefusalText(const QString &fileName, const SpreadsheetError &error)
{
    static const char *const keys[] = {
        "IDS_SHEETCANNOTREAD", "IDS_SHEETCANNOTREAD", "IDS_SHEETUNKNOWNFORMAT", "IDS_SHEETDAMAGED",
        "IDS_SHEETFOREIGN",    "IDS_SHEETENCRYPTED",  "IDS_SHEETTOOLARGE",
    };
    const int code = qBound(0, int(error.Code), int(std::size(keys)) - 1);
    const QString pattern = Languages().TextOrKey(QStringLiteral("IDS_SHEETREFUSED"));
    const QString fault = Languages().TextOrKey(QString::fromLatin1(keys[code]));
    // The file is named also when the language lacks the text.
    QString text = pattern.contains(QLatin1String("%1")) && pattern.contains(QLatin1String("%2"))
                       ? pattern.arg(fileName, fault)
                       : fileName + QStringLiteral(": ") + fault;
    if (!error.Detail.isEmpty())
        text += QStringLiteral(" (") + error.Detail + QLatin1Char(')');
    return text;
}
