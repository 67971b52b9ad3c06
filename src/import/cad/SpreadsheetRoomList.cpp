/*
 * Turns the worksheets of a workbook into rooms with their openings and walls, steered by
 * key=value lists that say which sheet and column holds what. ReadSpreadsheetRoomList takes the
 * rooms first, then the openings, then the walls, because a surface is attached to a room already
 * read. Each row is read inside RowRead, which turns a thrown ListEnd or RowError into an outcome,
 * so a bad cell costs its row and not the import. The settings hold both the list texts and the
 * column indexes parsed from them.
 */
#include "SpreadsheetRoomList.h"

#include "CADImport.h"
#include "CADImportState.h"

#include "core/Languages.h"
#include "core/FieldRanges.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Exception.h"
#include "platform/Registry.h"
#include "platform/Spreadsheet.h"

#include <cmath>

namespace {

// Keys are compared exactly, so these lists carry no blanks around ',' or '='. They are built
// during static initialisation, so no settings object may be built by another file's static
// initialiser.
const QString SheetsDefault = QStringLiteral("Rooms=Locations,Openings=Openings,Walls=Walls");
const QString RoomColsDefault = QStringLiteral("Name=C,Type=A,Height=D,Area=G,Volume=M,Floor=-,Flat=-");
const QString OpeningColsDefault =
    QStringLiteral("Type=A,SubType=B,Location1=D,Location2=E,Height=G,Width=H,Compass=I");
const QString WallColsDefault = QStringLiteral("Type=N,Location1=B,Location2=C,Height=D,Length=E,Compass=G,Surface=K");

bool OpenOptionsKey(TRegistry &registry)
{
    return OpenProductRegistryKey(registry) && registry.OpenKey(QStringLiteral("ProgramOptions"), true);
}

// The indexes follow the order of keys, not that of the list text. Reading stops at the first key
// that is absent or has an empty value; the columns before it are then already replaced, the
// others keep their old index.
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

// Why a row cannot be read: the cell, its key and text, and why.
struct RowError {
    int Column = -1;
    QString Key;
    QString Text;
    QString Why;
};

QString Tr(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Refuses the row when the column is not in use, so a reader with an optional column has to test
// the index itself first.
QString Cell(const TExcelSheet &sheet, int row, int column, const char *key)
{
    if (column < 0)
        throw RowError{column, QString::fromLatin1(key), QString(), Tr("IDS_SHEETCOLUMNUNSET")};
    return sheet.CellText(row, column);
}

// A number checked against the range of the field it becomes (class
// "Import", see core/FieldRanges.h).
float Number(const TExcelSheet &sheet, int row, int column, const char *key, const char *field = nullptr)
{
    const QString text = Cell(sheet, row, column, key).trimmed();
    if (text.isEmpty())
        throw RowError{column, QString::fromLatin1(key), text, Tr("IDS_SHEETEMPTYCELL")};
    float value = 0;
    // A parse failure becomes a RowError here so that the message can name the cell; RowRead's
    // last handler knows just the sheet and row.
    try {
        value = ParseImportedValue(text);
    } catch (const std::exception &e) {
        const auto *own = dynamic_cast<const Exception *>(&e);
        throw RowError{column, QString::fromLatin1(key), text, own ? own->Message() : QString::fromUtf8(e.what())};
    }
    if (field) {
        const QString problem = CheckStoredFieldValue(u"Import", QString::fromLatin1(field), double(value));
        if (!problem.isEmpty())
            throw RowError{column, QString::fromLatin1(key), text, problem};
    }
    return value;
}

// An angle within a full turn, toward whole degrees.
qint16 WholeDegrees(const TExcelSheet &sheet, int row, int column, const char *key)
{
    // Number checks the range before the value is narrowed to 16 bits. Truncation drops the
    // fraction without rounding: 359.7 becomes 359, not 360.
    return qint16(std::trunc(double(Number(sheet, row, column, key, "Compass"))));
}

// The list ends at a row whose name or type is empty.
struct ListEnd {};

// Runs the row's reader: Read, or Skipped with the problem naming the cell
// ("Locations!D3 (Area) “1e30”: why"), or End.
template <class F>
SpreadsheetRowOutcome RowRead(const TExcelSheet &sheet, int row, QString &problem, F f)
{
    // ListEnd and RowError do not derive from std::exception and need handlers of their own. f may
    // have filled part of its target before it threw, so the caller has to drop that target unless
    // the outcome is Read.
    try {
        f();
        return SpreadsheetRowOutcome::Read;
    } catch (const ListEnd &) {
        return SpreadsheetRowOutcome::End;
    } catch (const RowError &e) {
        // Rows count from 0 in the code and from 1 in the message: an error in column D of row 2
        // is shown as D3. A negative column leaves the letter out.
        problem = sheet.SheetName + QLatin1Char('!') + (e.Column >= 0 ? ExcelColumnText(e.Column) : QString()) +
                  QString::number(row + 1) + QStringLiteral(" (") + e.Key + QStringLiteral(") ") +
                  QString::fromUtf8("“") + e.Text.left(64) + QString::fromUtf8("”: ") + e.Why;
        return SpreadsheetRowOutcome::Skipped;
    } catch (const std::exception &e) {
        // Anything else that goes wrong in a row is that row's.
        const auto *own = dynamic_cast<const Exception *>(&e);
        problem = sheet.SheetName + QLatin1Char('!') + QString::number(row + 1) + QStringLiteral(": ") +
                  (own ? own->Message() : QString::fromUtf8(e.what()));
        return SpreadsheetRowOutcome::Skipped;
    }
}

// The cell that names the row's item (the room's name, the surface's type).
// A row whose every column in use is empty ends the list; a row that holds
// values but not this one is named, not taken for the list's end.
QString KeyCell(const TExcelSheet &sheet, int row, const SpreadsheetColumns &columns, const char *key)
{
    // This has to come before the row's numbers are read. Number refuses an empty cell, so an
    // empty row would otherwise come out as Skipped, and the row loop would go on past the end of
    // the list.
    const int column = columns[0];
    const QString text = column < 0 ? QString() : sheet.CellText(row, column);
    if (!text.trimmed().isEmpty())
        return text;
    for (const int other : columns)
        if (other >= 0 && !sheet.CellText(row, other).trimmed().isEmpty())
            throw RowError{column, QString::fromLatin1(key), text, Tr("IDS_SHEETKEYEMPTY")};
    throw ListEnd{};
}

// Location1 and Location2: a surface of a room that the rooms list names
// goes to that room, the other side being the second room or the outside.
// A surface of a room the list does not hold is a row that cannot be read.
void PlaceSurface(TArchLineBoundary &surface, const QString &location1, const QString &location2,
                  std::vector<TArchLineRoom> &rooms, int column)
{
    // The row readers call this as their last step, after the cells that can throw, so a refused
    // row adds nothing to a room.
    const int room = FindRoomIndexByID(rooms, location1);
    if (room < 0)
        throw RowError{column, QStringLiteral("Location1"), location1, Tr("IDS_SHEETNOROOM")};
    // A second location the list does not hold becomes the outside without a message; an unknown
    // Location1 refuses the row.
    surface.OtherSideRoomID = FindRoomIndexByID(rooms, location2) >= 0 ? location2
                                                                      : QLatin1String(CadSurfaceRecord::OuterSurface);
    rooms[size_t(room)].AddBoundary(surface);
}

} // namespace

const QStringList &SpreadsheetRoomKeys()
{
    // An entry's position is the index the row reader uses: Name is c[0], Height c[2], Flat c[6].
    // Moving an entry here, or in the two lists below, means changing its reader too. ReadColumns
    // needs seven entries, and KeyCell takes the first as the row's key.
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
    // Stops at the first write that fails; the values written before it stay in the registry.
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

// The first item with the key wins: in "Name=C,Type=A" the key Type gives A. A missing key and an
// item such as "Flat=" both give an empty text, so callers cannot tell them apart.
QString OptionListValue(const QString &list, const QString &key)
{
    for (const QString &item : list.split(QLatin1Char(','))) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq >= 0 && item.left(eq) == key)
            return item.mid(eq + 1);
    }
    return {};
}

// An existing item keeps its place: setting Floor to F in "Floor=-,Flat=-" gives "Floor=F,Flat=-".
// A new key goes to the end. The value must hold no comma, or it would be read back as two items.
QString SetOptionListValue(const QString &list, const QString &key, const QString &value)
{
    // Splitting an empty text gives one empty item, which would put a comma at the start of the
    // result.
    QStringList items = list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
    for (QString &item : items)
        if (item.section(QLatin1Char('='), 0, 0) == key && item.contains(QLatin1Char('='))) {
            item = key + QLatin1Char('=') + value;
            return items.join(QLatin1Char(','));
        }
    items.append(key + QLatin1Char('=') + value);
    return items.join(QLatin1Char(','));
}

SpreadsheetRowOutcome ReadSpreadsheetRoomRow(TArchLineRoom &room, const TExcelSheet &sheet, int row,
                                             const SpreadsheetColumns &c, const std::vector<TArchLineRoom> &rooms,
                                             QString &problem)
{
    return RowRead(sheet, row, problem, [&] {
        room.ItemName = KeyCell(sheet, row, c, "Name").trimmed();
        // The name doubles as the ID. The check below sees the rooms read so far, so of two rooms
        // with one name the first stands and the second is skipped.
        room.ID = room.ItemName;
        // Openings and walls find their room by its name.
        if (FindRoomIndexByID(rooms, room.ID) >= 0)
            throw RowError{c[0], QStringLiteral("Name"), room.ID, Tr("IDS_SHEETROOMREPEATED")};
        room.RoomFunction = Cell(sheet, row, c[1], "Type");
        room.RoomArea = Number(sheet, row, c[3], "Area", "Area");
        room.RoomVolume = Number(sheet, row, c[4], "Volume", "Volume");
        room.RoomHeight = Number(sheet, row, c[2], "Height", "Height");
        // The sizes agree by the rule of the CAD files.
        const TArchLineRoom::SizeProblem sizes = room.CheckSizes(true);
        if (sizes.Which == TArchLineRoom::SizeProblem::Height)
            throw RowError{c[2], QStringLiteral("Height"), Cell(sheet, row, c[2], "Height").trimmed(), sizes.Why};
        if (sizes.Which == TArchLineRoom::SizeProblem::Volume)
            throw RowError{c[4], QStringLiteral("Volume"), Cell(sheet, row, c[4], "Volume").trimmed(), sizes.Why};
        // Floor and Flat may be without a column; Cell would refuse the row for that, hence the
        // tests.
        if (c[5] >= 0)
            room.LevelName = Cell(sheet, row, c[5], "Floor");
        if (c[6] >= 0)
            room.FlatName = Cell(sheet, row, c[6], "Flat");
    });
}

SpreadsheetRowOutcome ReadSpreadsheetOpeningRow(TArchLineBoundary &opening, const TExcelSheet &sheet, int row,
                                                const SpreadsheetColumns &c, std::vector<TArchLineRoom> &rooms,
                                                QString &problem)
{
    return RowRead(sheet, row, problem, [&] {
        const QString type = KeyCell(sheet, row, c, "Type");
        if (type == QLatin1String("Door"))
            opening.Kind = ArchLineDoor;
        else if (type == QLatin1String("Window"))
            opening.Kind = ArchLineWindow;
        else
            throw RowError{c[0], QStringLiteral("Type"), type, Tr("IDS_SHEETOPENINGTYPE")};
        opening.Name = Cell(sheet, row, c[1], "SubType").trimmed();
        opening.x = Number(sheet, row, c[5], "Width", "x");
        opening.y = Number(sheet, row, c[4], "Height", "y");
        // Openings have no area column, so the area is worked out: a width of 0.9 and a height of
        // 2.1 give 1.89.
        opening.Area = opening.x * opening.y;
        opening.Compass = WholeDegrees(sheet, row, c[6], "Compass");
        opening.Gradient = 90;
        const QString location1 = Cell(sheet, row, c[2], "Location1");
        const QString location2 = Cell(sheet, row, c[3], "Location2");
        PlaceSurface(opening, location1, location2, rooms, c[2]);
    });
}

SpreadsheetRowOutcome ReadSpreadsheetWallRow(TArchLineBoundary &wall, const TExcelSheet &sheet, int row,
                                             const SpreadsheetColumns &c, std::vector<TArchLineRoom> &rooms,
                                             QString &problem)
{
    return RowRead(sheet, row, problem, [&] {
        wall.Name = KeyCell(sheet, row, c, "Type");
        wall.Kind = ArchLineWall;
        wall.x = Number(sheet, row, c[4], "Length", "x");
        wall.y = Number(sheet, row, c[3], "Height", "y");
        // A wall's area comes from its own column, not from length times height, so the two may
        // differ.
        wall.Area = Number(sheet, row, c[6], "Surface", "Area");
        wall.Compass = WholeDegrees(sheet, row, c[5], "Compass");
        wall.Gradient = 90;
        const QString location1 = Cell(sheet, row, c[1], "Location1");
        const QString location2 = Cell(sheet, row, c[2], "Location2");
        PlaceSurface(wall, location1, location2, rooms, c[1]);
    });
}

bool ReadSpreadsheetRoomList(TArchLineSource &source, TExcelApp &app, const QString &fileName, int workbook,
                             SpreadsheetRoomListSettings &settings, const std::function<TArchLineRoom()> &newRoom)
{
    // Set before anything can fail, so the import source stays changed even when the list is
    // refused.
    SetImportSource(ImportFromSpreadsheet);
    const int count = app.WorksheetCount(workbook);
    // Every worksheet of the kind's name, one after the other, up to the
    // first row without a name or type; a row that cannot be read is
    // reported and skipped, and the rows after it are read.
    int read = 0;
    int skipped = 0;
    // Shared by the three passes. It goes on after a matching worksheet, so several with the same
    // name are all read; one that does not open is passed over without a message.
    const auto readSheets = [&](const QString &kind,
                                const std::function<SpreadsheetRowOutcome(const TExcelSheet &, int, QString &)> &readRow) {
        const QString name = OptionListValue(settings.Sheets, kind);
        for (int n = 1; n <= count; ++n) {
            TExcelSheet sheet;
            if (!sheet.Open(app, fileName, workbook, n) || sheet.SheetName != name)
                continue;
            // Starting at index 1 leaves the sheet's first row unread, so the first row a message
            // can name is 2. The loop has no upper bound: it runs until a reader reports End.
            for (int row = 1;; ++row) {
                QString problem;
                const SpreadsheetRowOutcome outcome = readRow(sheet, row, problem);
                if (outcome == SpreadsheetRowOutcome::End)
                    break;
                if (outcome == SpreadsheetRowOutcome::Skipped)
                    source.Problems << Tr("IDS_SHEETROWSKIPPED") + QLatin1Char(' ') + problem;
            }
        }
    };
    if (!settings.ReadRoomColumns())
        return false;
    readSheets(QStringLiteral("Rooms"), [&](const TExcelSheet &sheet, int row, QString &problem) {
        TArchLineRoom room = newRoom ? newRoom() : TArchLineRoom();
        const SpreadsheetRowOutcome outcome =
            ReadSpreadsheetRoomRow(room, sheet, row, settings.RoomColumns, source.Rooms, problem);
        if (outcome == SpreadsheetRowOutcome::Read) {
            source.Rooms.push_back(std::move(room));
            ++read;
        } else if (outcome == SpreadsheetRowOutcome::Skipped) {
            ++skipped;
        }
        return outcome;
    });
    // A list of which every room was skipped holds nothing to import.
    if (read == 0 && skipped > 0) {
        // The summary quotes the first problem and is then put ahead of it. A list without any
        // room rows has skipped at 0, so it does not come here and is not refused.
        source.Problems.prepend(SafeFormat(Tr("IDS_IMPORTNOTHINGREAD"), {skipped, source.Problems.value(0)}));
        return false;
    }
    // A false return from here on leaves the rooms already read in source.
    if (!settings.ReadOpeningColumns())
        return false;
    readSheets(QStringLiteral("Openings"), [&](const TExcelSheet &sheet, int row, QString &problem) {
        // Surfaces are not counted as read or skipped: a refused one is reported but cannot make
        // the import fail.
        TArchLineBoundary opening;
        return ReadSpreadsheetOpeningRow(opening, sheet, row, settings.OpeningColumns, source.Rooms, problem);
    });
    if (!settings.ReadWallColumns())
        return false;
    readSheets(QStringLiteral("Walls"), [&](const TExcelSheet &sheet, int row, QString &problem) {
        TArchLineBoundary wall;
        return ReadSpreadsheetWallRow(wall, sheet, row, settings.WallColumns, source.Rooms, problem);
    });
    // Runs after both surface passes, so that openings and walls are numbered alike, with one list
    // of names shared by the rooms.
    for (TArchLineRoom &room : source.Rooms)
        room.NumberBoundariesByName(source.StructureNames);
    return true;
}

QString SpreadsheetRefusalText(const QString &fileName, const SpreadsheetError &error)
{
    // Indexed by the error code, so the order here has to follow the code's values.
    static const char *const keys[] = {
        "IDS_SHEETCANNOTREAD", "IDS_SHEETCANNOTREAD", "IDS_SHEETUNKNOWNFORMAT", "IDS_SHEETDAMAGED",
        "IDS_SHEETFOREIGN",    "IDS_SHEETENCRYPTED",  "IDS_SHEETTOOLARGE",
    };
    // Keeps the index inside the table: a code below 0 takes the first entry, one above 6 the
    // last.
    const int code = qBound(0, int(error.Code), int(std::size(keys)) - 1);
    // Both values go into one arg call, which fills the two places in a single pass; a "%2" inside
    // the file name is therefore left as it is, where chained calls would replace it.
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
