#pragma once

#include "BuildingNameTable.h"
#include "ClipboardFormats.h"
#include "Languages.h"
#include "PrintfStringStream.h"
#include "Stream.h"

#include "platform/Xml.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// One cell of the spreadsheet part.
struct TClipboardExcelCell {
    qint16 Row = 0;
    qint16 Column = 0;
    // 1 for a numeric cell, 0 for a text cell.
    qint16 IsNumber = 0;
    // For a numeric cell the number already formatted, with ".".
    QString Text;
    // The text part's form of a numeric cell, as a window shows it (the
    // language's separator, the window's rounding); empty: Text.
    QString Shown{};
};

// Collects what one copy, cut or export command puts on the clipboard, in all
// formats at once, and hands it over in one go (Flush); it also reads native
// data back for paste and import. While a writer exists the texts come from
// the document language.
//
// Native export blocks: the item's group path and name (stream strings), the
// int32 end position of the block, the item's native bytes; the sequence ends
// with two empty strings and -1.
class TClipboardStream {
public:
    explicit TClipboardStream(bool listExport = false, bool makeBuildingsTable = false);
    ~TClipboardStream();
    TClipboardStream(const TClipboardStream &) = delete;
    TClipboardStream &operator=(const TClipboardStream &) = delete;

private:
    // First, so that document output is on while the parts are made.
    DocumentOutputScope m_documentOutput;

public:
    bool ListExport;
    bool WithDiagrams = true;
    bool Detailed = false;
    // First and second native parts.
    MyMemoryStream Native;
    MyMemoryStream Native2;
    qint16 Native2Format = 0;
    // Plain text (CF_TEXT) and the RTF document.
    TPrintfStringStream TextPart;
    TPrintfStringStream RtfPart;
    // The XML part; item writers add their elements under XmlParent.
    ::XmlDocument XmlDocument;
    XmlNode XmlParent;
    QString XmlFormatName = QStringLiteral("XML");
    std::vector<TClipboardExcelCell> Cells;
    // PNG image and SVG drawing.
    QByteArray Bitmap;
    QByteArray Metafile;
    bool HasBitmap = false;
    bool HasMetafile = false;
    qint32 BlockStart = -1;
    qint32 BlockStart2 = -1;
    // No RTF template written yet: item writers write their document header
    // only while this is set.
    bool RtfHeaderPending = true;
    qint16 Row = 0;
    qint16 Column = 0;
    // Group path of the item being written.
    QString GroupPath;
    std::unique_ptr<BuildingNameTable> Buildings;

    // Puts every filled part on the clipboard (format 0: no native part).
    void Flush(qint16 format);
    // What Flush puts, without putting it. Like Flush it closes the RTF
    // document and drops the XML document, so it is made once per writer.
    ClipboardData Render(qint16 format);

    void BeginBlock(bool second);
    void EndBlock(bool second);
    // The two empty strings and -1 that end a sequence of export blocks.
    void WriteBlockTerminator(bool second);
    // -1 at the end of Native (nothing read) or for the terminator; otherwise
    // reads a block's header and returns its end position. position receives
    // the position of the item's own bytes.
    qint32 ReadItemHeader(QString &groupPath, QString &name, qint32 &position);
    void SeekNative(qint32 offset);
    bool ReadFromClipboard(qint16 format);
    bool ReadFormat(qint16 format, TMemoryStream &stream);
    void SaveXmlToStream(TMemoryStream &stream);
    void TakeClipboardBitmap();
    void TakeClipboardMetafile();

    void WriteRtfTemplate(const QString &name, const QString &substitutions);
    void WriteCellBorder(qint32 n);
    // A user's text as one table cell: escaped and encoded.
    void WriteCell(const QString &text);
    void WriteOptionalCell(bool flag, const QString &text);
    void EndRow();
    // Appends the pending room writers of a list export and frees them.
    void MergePending();

    // The spreadsheet part (ClipboardExcel.cpp).
    void ClearExcelCells();
    void AddExcelText(const QString &text);
    void AddExcelTextOrSkip(bool flag, const QString &text);
    void AddExcelNumber(float value);
    // A number as a window shows it ("36,5"): the text part takes the shown
    // text, the workbook the same rounded number with ".". A shown text that
    // is no number (a "-") goes as that text.
    void AddExcelShownNumber(float value, const QString &shown);
    void AddExcelNumberOrSkip(bool flag, float value);
    void NextExcelRow();
    void NextExcelColumn();
    void SetExcelRow(qint16 row);
    void SetExcelColumn(qint16 column);
    void AppendExcelCells(TClipboardStream &other);
    // The CF_UNICODETEXT and "XML Spreadsheet" parts of the cells, with the
    // zero byte the clipboard adds; nothing when there are no cells. The
    // text part writes numbers with the user's decimal separator (a cell's
    // shown text where it has one), the workbook with ".".
    void RenderExcelCells(ClipboardData &data);

private:
    void ResetXml();
    MyMemoryStream &Part(bool second) { return second ? Native2 : Native; }
};

// The cell text of a number: general format, 7 significant digits, at least
// 3 exponent digits, "." as separator.
QString ExcelNumberText(float value);

// A picture into the writer's RTF part; clears RtfHeaderPending.
void WriteRtfPicture(const QByteArray &picture, const QString &name, TClipboardStream &writer,
                     const QString &substitutions);

// The room writer's two program-wide slots for its secondary tables during a
// list export; MergePending consumes them. Held by the program state.
std::array<std::unique_ptr<TClipboardStream>, 2> &RoomExportPendingWriters();
