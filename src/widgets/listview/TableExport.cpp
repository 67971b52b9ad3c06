/*
 * Writes a list's titles and rows into three clipboard forms at the same time and publishes them
 * together. WriteTable drives the stream: it begins the RTF and the workbook, declares the column
 * edges, then adds each cell once to the RTF and once to the text and workbook. RTF and text are
 * built up as bytes, while workbook cells are kept in m_rows and become XML only in
 * SpreadsheetXml. The order of calls matters, since the stream appends and does not check it.
 * CopyToClipboard closes what is still open and comes last.
 */
#include "TableExport.h"

#include "reports/columns/CellFormat.h"

#include "core/ClipboardFormats.h"
#include "core/ColorTags.h"
#include "core/Exception.h"
#include "core/PrintfStringStream.h"

#include "platform/XmlChars.h"

#include <QLocale>

#include <cmath>

namespace {

// Opens the outer RTF group, whose closing brace is added in CopyToClipboard. It ends inside a row
// definition, so the \cellx entries of AddColumnEdge have to follow directly.
const char *const RtfHead =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil Microsoft Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss\\fcharset1 Microsoft Sans Serif;}{\\f3\\froman\\fprq2\\fcharset238{\\*\\fname Times New Roman;}"
    "Times New Roman CE;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;}\\deflang1038\\pard\\plain\\f3\\fs20 \\lang1038 \\trowd \\trgaph71\\trleft-71 \r\n";

const char *const CellFormatting = "\\pard\\plain \\f3\\fs20\\lang1038 ";

// Low byte first: U+0151 is stored as 51 01.
void AppendUnit(QByteArray &stream, char16_t unit)
{
    stream.append(char(unit & 0xFF));
    stream.append(char(unit >> 8));
}

} // namespace

void TTableClipboardStream::BeginRTF()
{
    RtfStream += RtfHead;
}

void TTableClipboardStream::BeginWorkbook()
{
    m_workbook = true;
    m_rows.clear();
    // Cells are added to m_rows.back(), so one open row must exist before the first cell arrives.
    m_rows.emplace_back();
}

void TTableClipboardStream::AddColumnEdge(int x)
{
    RtfStream += "\\cellx" + QByteArray::number(x);
}

void TTableClipboardStream::BeginRTFCells()
{
    RtfStream += QByteArray(CellFormatting) + "\\intbl ";
}

void TTableClipboardStream::AddRTFCell(const QString &text)
{
    AddRTFTitleCell(ToRTFUnicode(EscapeRTF(text)));
}

void TTableClipboardStream::AddRTFTitleCell(const QByteArray &rtf)
{
    RtfStream += rtf + "\\cell ";
}

void TTableClipboardStream::AppendText(const QString &text)
{
    for (const QChar c : text)
        AppendUnit(TextStream, c.unicode());
    // A tab follows every cell, the last one of a row included.
    AppendUnit(TextStream, u'\t');
}

// The plain text goes to the text form. The workbook takes the tagged text when it differs, marked
// Rich so that SpreadsheetXml writes it as ss:Data.
void TTableClipboardStream::AddTextCell(const QString &text, const QString &tagged)
{
    AppendText(text);
    if (!m_workbook)
        return;
    if (tagged.isEmpty() || tagged == text)
        m_rows.back().push_back({QStringLiteral("String"), text, false});
    else
        m_rows.back().push_back({QStringLiteral("String"), tagged, true});
}

void TTableClipboardStream::AddNumberCell(const QString &text)
{
    // Such texts are left as they were typed: "3/4", "1 200" or a lone "-" becomes a String cell.
    if (text.contains(QLatin1Char('/')) || text.contains(QLatin1String("...")) || text.contains(QLatin1Char(' ')) ||
        text == QLatin1String("-")) {
        AddTextCell(text, QString());
        return;
    }
    AppendText(text);
    if (!m_workbook)
        return;
    // Only the workbook gets the dotted form: "12,5" stays "12,5" in the text form and becomes the
    // Number 12.5 in the sheet.
    QString dotted = text;
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    // The whole text must be one number in C notation (whatever the
    // program's locale).
    bool number = dotted.isEmpty();
    if (!number) {
        const double value = QLocale::c().toDouble(dotted, &number);
        // Words such as "inf" and "nan" convert successfully too; the finite check keeps them as
        // String cells.
        number = number && std::isfinite(value);
    }
    if (number)
        m_rows.back().push_back({QStringLiteral("Number"), dotted, false});
    else
        m_rows.back().push_back({QStringLiteral("String"), text, false});
}

void TTableClipboardStream::EndRTFRow()
{
    RtfStream += "\\row\r\n";
}

void TTableClipboardStream::EndRow()
{
    AppendUnit(TextStream, u'\r');
    AppendUnit(TextStream, u'\n');
    // Opens the next row at once, so m_rows ends with an empty row after the last EndRow.
    if (m_workbook)
        m_rows.emplace_back();
}

void TTableClipboardStream::EndRTF()
{
    RtfStream += QByteArray(CellFormatting) + "\\par ";
}

QByteArray TTableClipboardStream::SpreadsheetXml() const
{
    if (!m_workbook)
        return {};
    QByteArray bytes;
    XmlCleanWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Workbook"));
    xml.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    xml.writeAttribute(QStringLiteral("xmlns:o"), QStringLiteral("urn:schemas-microsoft-com:office:office"));
    xml.writeAttribute(QStringLiteral("xmlns:x"), QStringLiteral("urn:schemas-microsoft-com:office:excel"));
    xml.writeAttribute(QStringLiteral("xmlns:ss"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    xml.writeAttribute(QStringLiteral("xmlns:html"), QStringLiteral("http://www.w3.org/TR/REC-html40"));
    xml.writeStartElement(QStringLiteral("Worksheet"));
    xml.writeAttribute(QStringLiteral("ss:Name"), QStringLiteral("Export"));
    xml.writeStartElement(QStringLiteral("Table"));
    for (const std::vector<Cell> &row : m_rows) {
        xml.writeStartElement(QStringLiteral("Row"));
        for (const Cell &cell : row) {
            xml.writeStartElement(QStringLiteral("Cell"));
            xml.writeStartElement(cell.Rich ? QStringLiteral("ss:Data") : QStringLiteral("Data"));
            xml.writeAttribute(QStringLiteral("ss:Type"), cell.Type);
            // Makes HTML the default namespace inside this cell, so that the unprefixed Sub and
            // Sup elements belong to it.
            if (cell.Rich)
                xml.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/TR/REC-html40"));
            xml.writeCharacters(cell.Content);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    // The rich-text tags were escaped as text; they go out as markup.
    bytes.replace("xmlns=\"\"", "");
    // For "Sub>" the escaped form "&lt;Sub&gt;" is searched for and replaced by "<Sub>"; the four
    // entries cover the opening and closing tags.
    for (const char *tag : {"Sub>", "/Sub>", "Sup>", "/Sup>"}) {
        const QByteArray name(tag);
        bytes.replace("&lt;" + name.left(name.size() - 1) + "&gt;", "<" + name);
    }
    if (!bytes.contains("<?xml"))
        bytes.prepend("<?xml version=\"1.0\"?>");
    return bytes;
}

// Changes the streams while closing them, so it is meant to run once per stream. A form that has
// received nothing is left out.
void TTableClipboardStream::CopyToClipboard()
{
    ClipboardData data;
    if (!RtfStream.isEmpty()) {
        RtfStream += '}';
        data.Put(QStringLiteral("Rich Text Format"), RtfStream + '\0');
    }
    if (!TextStream.isEmpty()) {
        // A zero code unit ends the UTF-16 text.
        AppendUnit(TextStream, 0);
        data.Put(ClipboardFormatName(CF_UNICODETEXT), TextStream + '\0');
    }
    if (m_workbook) {
        data.Put(QStringLiteral("XML Spreadsheet"), SpreadsheetXml() + '\0');
        // Cleared only after SpreadsheetXml has run, because that returns nothing while the flag
        // is off.
        m_workbook = false;
    }
    CurrentClipboardSink().Put(data);
}

void WriteTable(TTableClipboardStream &stream, const TListHeaderFormat &format, const std::vector<TTableExportRow> &rows)
{
    stream.BeginRTF();
    stream.BeginWorkbook();
    std::vector<const TListHeaderFormatCol *> visible;
    int x = 0;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        visible.push_back(column);
        // \cellx takes the position of a cell's right edge, not its width, so widths add up:
        // columns of Width 10 and 5 give edges at 1000 and 1500. The edges are declared once and
        // hold for all rows that follow.
        x += column->Width * 100;
        stream.AddColumnEdge(x);
    }
    stream.BeginRTFCells();
    for (int r = 0; r < format.TitleRows && r < 2; ++r) {
        for (const TListHeaderFormatCol *column : visible) {
            stream.AddRTFTitleCell(GetRTFTitle(*column, r, 1));
            QString tagged;
            const QString plain = GetTitleText(*column, r, tagged);
            stream.AddTextCell(plain, tagged);
        }
        stream.EndRTFRow();
        stream.EndRow();
    }
    // The RTF cell is the same for both kinds; a nonzero Kind only decides whether the workbook
    // cell may become a number.
    const auto cell = [&](const TListHeaderFormatCol *column, const QString &text) {
        stream.AddRTFCell(text);
        if (column && column->Kind != 0)
            stream.AddNumberCell(text);
        else
            stream.AddTextCell(text, QString());
    };
    for (const TTableExportRow &row : rows) {
        if (visible.empty())
            break;
        cell(visible[0], StripColorPrefix(row.Caption));
        // A row with fewer sub-items than columns ends where they end.
        for (size_t k = 1; k < visible.size() && k - 1 < size_t(row.SubItems.size()); ++k) {
            // Sub-item k - 1 belongs to visible column k, as the caption fills column 0. The
            // colour marker is removed first, so that a coloured "-" is recognised as well.
            QString text = StripColorPrefix(row.SubItems[qsizetype(k - 1)]);
            if (text == QLatin1String("-"))
                text.clear();
            cell(visible[k], text);
        }
        stream.EndRTFRow();
        stream.EndRow();
    }
    stream.EndRTF();
}

// The local stream lives until the copy is done, and its document language scope with it. An
// Exception ends the writing early, but CopyToClipboard still closes the RTF group; exceptions of
// other types pass through to the caller.
void ExportTable(const TListHeaderFormat &format, const std::vector<TTableExportRow> &rows)
{
    TTableClipboardStream stream;
    try {
        WriteTable(stream, format, rows);
    } catch (const Exception &) {
        // What was written so far still goes out.
    }
    stream.CopyToClipboard();
}
