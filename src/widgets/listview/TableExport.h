#pragma once

#include "core/Languages.h"
#include "core/ListHeaderFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The table of a list on the clipboard at once as RTF, UTF-16 text and XML
// Spreadsheet (numbers as Number cells, superscripts and subscripts of the
// titles kept as rich text).
class TTableClipboardStream {
public:
    QByteArray RtfStream;
    // UTF-16 little-endian code units.
    QByteArray TextStream;

    void BeginRTF();
    void BeginWorkbook();
    void AddColumnEdge(int x);
    void BeginRTFCells();
    // The text is escaped for RTF, then written as RTF Unicode.
    void AddRTFCell(const QString &text);
    // A cell title already in RTF (the column titles).
    void AddRTFTitleCell(const QByteArray &rtf);
    void AddTextCell(const QString &text, const QString &tagged);
    // A Number cell when the text reads as a number ("," taken as "."),
    // else a String cell; texts with "/", "..." or a blank stay texts.
    void AddNumberCell(const QString &text);
    void EndRTFRow();
    void EndRow();
    void EndRTF();
    // The spreadsheet as it goes on the clipboard.
    QByteArray SpreadsheetXml() const;
    // Closes the parts and puts them on the clipboard (through the clipboard
    // sink): "Rich Text Format", the Unicode text and "XML Spreadsheet".
    void CopyToClipboard();

private:
    struct Cell {
        QString Type; // "String" or "Number"
        QString Content;
        bool Rich = false;
    };
    void AppendText(const QString &text);
    // The table is a document: its titles and texts are in the document
    // language for as long as it is being written.
    DocumentOutputScope m_documentOutput;
    std::vector<std::vector<Cell>> m_rows;
    bool m_workbook = false;
};

// One row of the list as the window shows it: caption and sub-items.
struct TTableExportRow {
    QString Caption;
    QStringList SubItems;
};

// Exports the visible columns of the layout in display order: the title rows,
// then the rows; a "-" cell (a zero) becomes empty, colour markers go.
void ExportTable(const TListHeaderFormat &format, const std::vector<TTableExportRow> &rows);
// Builds the export without putting it on the clipboard.
void WriteTable(TTableClipboardStream &stream, const TListHeaderFormat &format, const std::vector<TTableExportRow> &rows);
