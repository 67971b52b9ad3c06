#pragma once

#include "ArchLineRoom.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class TExcelApp;
class TExcelSheet;
struct SpreadsheetError;
struct TArchLineSource;

// The room list of a survey program kept in a workbook: one worksheet each
// for rooms, openings and walls, one row per item below a row of column
// titles. Which worksheet and which columns hold what is set by the user and
// kept in the settings (ProgramOptions).

// The keys of the three column lists, in the order of their index arrays.
const QStringList &SpreadsheetRoomKeys();    // Name Type Height Area Volume Floor Flat
const QStringList &SpreadsheetOpeningKeys(); // Type SubType Location1 Location2 Height Width Compass
const QStringList &SpreadsheetWallKeys();    // Type Location1 Location2 Height Length Compass Surface

using SpreadsheetColumns = std::array<int, 7>;

// The four option lists ("name=value,name=value") and the column indexes
// read from them; one for the program run.
struct SpreadsheetRoomListSettings {
    QString Sheets;
    QString RoomCols;
    QString OpeningCols;
    QString WallCols;
    SpreadsheetColumns RoomColumns{};
    SpreadsheetColumns OpeningColumns{};
    SpreadsheetColumns WallColumns{};

    SpreadsheetRoomListSettings();
    // Reads the four lists from the settings, a missing one taking its
    // default; false, leaving the lists, when the settings cannot be opened.
    bool Load();
    // Writes the four lists; false when the settings cannot be opened.
    bool Save() const;

    // Each fills its indexes in key order and returns false at the first key
    // whose value is empty (the later indexes keep theirs).
    bool ReadRoomColumns();
    bool ReadOpeningColumns();
    bool ReadWallColumns();
};

SpreadsheetRoomListSettings &CurrentSpreadsheetRoomListSettings();

// The value of a key in an option list; empty when the key is missing.
QString OptionListValue(const QString &list, const QString &key);
// The list with the key set to the value, replaced or appended.
QString SetOptionListValue(const QString &list, const QString &key, const QString &value);

// What became of one row of a worksheet.
enum class SpreadsheetRowOutcome { Read, Skipped, End };

// One row of each worksheet (row 0 holds the titles). End: every cell of
// the row's columns in use is empty: the list ends. Skipped, with the
// problem naming the cell ("Locations!D3 (Area) “1e30”: why"): a row that
// holds values but no name (rooms) or type (openings, walls), a number that
// does not parse or lies outside its field's range, a room whose sizes do
// not hold together (TArchLineRoom::CheckSizes: a height below the least a
// room has, a volume its area and height contradict), a room whose name an
// earlier room of rooms has, an empty cell or an unset column where a value
// is due, an opening type other than exactly "Door" or "Window", a surface
// of a room the list does not hold. The rows after a skipped one are read.
SpreadsheetRowOutcome ReadSpreadsheetRoomRow(TArchLineRoom &room, const TExcelSheet &sheet, int row,
                                             const SpreadsheetColumns &columns, const std::vector<TArchLineRoom> &rooms,
                                             QString &problem);
SpreadsheetRowOutcome ReadSpreadsheetOpeningRow(TArchLineBoundary &opening, const TExcelSheet &sheet, int row,
                                                const SpreadsheetColumns &columns, std::vector<TArchLineRoom> &rooms,
                                                QString &problem);
SpreadsheetRowOutcome ReadSpreadsheetWallRow(TArchLineBoundary &wall, const TExcelSheet &sheet, int row,
                                             const SpreadsheetColumns &columns, std::vector<TArchLineRoom> &rooms,
                                             QString &problem);

// Reads the rooms, then the openings and walls, of a 1-based workbook into
// the source, and numbers the surfaces by their structure names. Each row
// skipped goes to source.Problems ("IDS_SHEETROWSKIPPED" and the row's
// problem). False when a kind's column list is incomplete (the kinds read
// before stay), and when every room row was skipped: then nothing is read,
// and the first problem says so ("IDS_IMPORTNOTHINGREAD"). newRoom gives
// each room record its defaults.
bool ReadSpreadsheetRoomList(TArchLineSource &source, TExcelApp &app, const QString &fileName, int workbook,
                             SpreadsheetRoomListSettings &settings,
                             const std::function<TArchLineRoom()> &newRoom);

// The message of a refused workbook: the file's name and what is wrong.
QString SpreadsheetRefusalText(const QString &fileName, const SpreadsheetError &error);
