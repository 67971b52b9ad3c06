#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The spreadsheet files users keep their tables in: Office Open XML
// workbooks (.xlsx), OpenDocument spreadsheets (.ods) and comma or
// semicolon separated text (.csv). A workbook is read whole into memory and
// never changed on disk unless it is saved. Rows and columns are 0-based
// here; worksheets and workbooks of TExcelApp count from 1, as spreadsheet
// programs do.
//
// Reading is bounded: every file is read only up to the program's file cap,
// every archive entry and the whole unpacked archive only up to the caps
// below, and the XML parts never reach the network, load a DTD or expand an
// entity.

// One cell: what it shows, and its number when it holds one.
struct SpreadsheetCell {
    QString Text;
    std::optional<double> Number;
};

class SpreadsheetSheet {
public:
    QString Name;

    // The cell's text: empty for an empty cell or one outside the sheet; a
    // number as the user's locale writes it (no group separators).
    QString CellText(int row, int column) const;
    std::optional<double> CellNumber(int row, int column) const;
    void SetText(int row, int column, const QString &text);
    void SetNumber(int row, int column, double value);

    // One past the last row and column that hold a cell.
    int RowCount() const;
    int ColumnCount() const;
    const std::map<std::pair<int, int>, SpreadsheetCell> &Cells() const { return m_cells; }

private:
    std::map<std::pair<int, int>, SpreadsheetCell> m_cells;
};

enum class SpreadsheetFormat { Unknown, Xlsx, Ods, Csv };

// The format of a file name's extension (case ignored).
SpreadsheetFormat SpreadsheetFormatOfName(const QString &fileName);

// Why a file was refused. Detail is a plain English text of what was found
// (the parser's message, the part that is missing); the caller's message
// names the file and the kind.
struct SpreadsheetError {
    enum Kind {
        None,
        CannotRead,    // the file cannot be opened or read, or written
        UnknownFormat, // the name has none of the three extensions
        Damaged,       // not a sound archive or a part is not well-formed
        Foreign,       // a sound file of another kind (a text document, an old binary workbook)
        Encrypted,     // protected by a password
        TooLarge,      // an entry, the unpacked archive or the cells over the caps
    };
    Kind Code = None;
    QString Detail;
};

class SpreadsheetWorkbook {
public:
    // The caps of reading: a part of the archive, the whole unpacked archive,
    // and the cells of all sheets.
    static constexpr qint64 MaxEntrySize = qint64(64) << 20;
    static constexpr qint64 MaxUnpackedSize = qint64(256) << 20;
    static constexpr qint64 MaxCells = 4000000;

    QString FileName;
    // A deque, so that a sheet AddSheet gave stays where it is.
    std::deque<SpreadsheetSheet> Sheets;

    // Reads the file by its extension; on failure the workbook is empty and
    // error says why.
    bool Load(const QString &fileName, SpreadsheetError *error = nullptr);
    // Writes the file by its extension, replacing an existing file only once
    // the new one is complete. A .csv file holds the first sheet.
    bool Save(const QString &fileName, SpreadsheetError *error = nullptr) const;

    // The same over bytes already read.
    bool ReadBytes(SpreadsheetFormat format, const QByteArray &bytes, SpreadsheetError *error = nullptr);

    SpreadsheetSheet &AddSheet(const QString &name);
    // The first sheet of that exact name, or none.
    const SpreadsheetSheet *SheetByName(const QString &name) const;
};

// The workbooks the user opened, in the order they were opened, standing in
// for the spreadsheet program whose open workbooks the imports read.
class TExcelApp {
public:
    // Set when a call of this wrapper failed: a file that could not be
    // opened, an index beyond the counts.
    bool Failed = false;

    // Opens a workbook file; false (and Failed) when it is refused.
    bool OpenWorkbook(const QString &fileName, SpreadsheetError *error = nullptr);
    // Appends the full names of the open workbooks; returns the list's count.
    int ListWorkbooks(QStringList &names) const;
    // The worksheets of a 1-based workbook; 0 and Failed beyond the count.
    int WorksheetCount(int workbook);
    // A 1-based worksheet of a 1-based workbook; none and Failed beyond the
    // counts.
    const SpreadsheetSheet *GetWorksheet(int workbook, int worksheet);
    int WorkbookCount() const { return int(m_books.size()); }

private:
    std::vector<std::unique_ptr<SpreadsheetWorkbook>> m_books;
};

// One worksheet of an open workbook, as the imports read it.
class TExcelSheet {
public:
    QString FileName;
    QString SheetName;

    // Opens worksheet n of workbook m (both 1-based); false, with no sheet
    // and an empty sheet name, when the indexes are beyond the counts.
    bool Open(TExcelApp &app, const QString &fileName, int workbook, int worksheet);
    bool IsOpen() const { return m_sheet != nullptr; }
    // The text of the cell at a 0-based row and column; empty for an empty
    // cell and when no sheet is open.
    QString CellText(int row, int column) const;

private:
    const SpreadsheetSheet *m_sheet = nullptr;
};

// Column letters to a 0-based index: "-" is -1, A is 0, Z 25, AA 26, ZZ 701;
// case is ignored and letters after the second are ignored. Raises
// std::out_of_range for an empty text.
int ExcelColumnIndex(const QString &letters);
// A 0-based column index to its letters; "-" for a negative index. Indexes
// above 701 (ZZ) give characters past Z.
QString ExcelColumnText(int index);
