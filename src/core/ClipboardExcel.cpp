// The spreadsheet part of the clipboard writer: cells become tab-separated
// UTF-16 text and a SpreadsheetML 2003 workbook, so that a spreadsheet program
// pastes numbers as numbers.
#include "ClipboardStream.h"

#include "FloatFormat.h"
#include "XmlNodeHelpers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const char *const SubSupTags[] = {"Sub", "Sup"};

// Turns the escaped <Sub>, </Sub>, <Sup> and </Sup> of one cell's serialised
// text back into elements, but only as properly nested pairs; anything else
// stays escaped text, so a cell's text can never make the document
// ill-formed.
QByteArray RestoreSubSup(const QByteArray &segment)
{
    // One escaped tag found in the segment: its byte offset and length, its index into SubSupTags,
    // and whether it closes.
    struct Token {
        qsizetype at;
        qsizetype length;
        int tag;
        bool close;
    };
    std::vector<Token> tokens;
    for (qsizetype i = segment.indexOf("&lt;"); i >= 0; i = segment.indexOf("&lt;", i + 1)) {
        for (int tag = 0; tag < 2; ++tag) {
            const QByteArray open = QByteArray("&lt;") + SubSupTags[tag] + "&gt;";
            const QByteArray close = QByteArray("&lt;/") + SubSupTags[tag] + "&gt;";
            if (segment.mid(i, open.size()) == open)
                tokens.push_back({i, open.size(), tag, false});
            else if (segment.mid(i, close.size()) == close)
                tokens.push_back({i, close.size(), tag, true});
        }
    }
    if (tokens.empty())
        return segment;
    std::vector<bool> paired(tokens.size(), false);
    std::vector<size_t> stack;
    // A closing tag pairs only with the innermost opener still waiting. In "<Sub>a<Sup>b</Sub>"
    // the waiting Sup blocks the closing Sub, so nothing is paired and all three tags stay text.
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (!tokens[k].close) {
            stack.push_back(k);
        } else if (!stack.empty() && tokens[stack.back()].tag == tokens[k].tag) {
            paired[stack.back()] = true;
            paired[k] = true;
            stack.pop_back();
        }
    }
    // Copies the bytes between paired tags unchanged; an unpaired tag is skipped here and so goes
    // out, still escaped, with the next stretch copied.
    QByteArray out;
    qsizetype from = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (!paired[k])
            continue;
        out += segment.mid(from, tokens[k].at - from);
        out += tokens[k].close ? "</" : "<";
        out += SubSupTags[tokens[k].tag];
        out += '>';
        from = tokens[k].at + tokens[k].length;
    }
    out += segment.mid(from);
    return out;
}

QByteArray SpreadsheetMarkup(QByteArray text)
{
    // An empty xmlns takes an element out of the default namespace, and the workbook's elements
    // must stay in the spreadsheet namespace.
    text.replace("xmlns=\"\"", "");
    // Cell by cell: a pair never spans two cells.
    QByteArray out;
    const QByteArray end("</Data>");
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(end); at >= 0; at = text.indexOf(end, from)) {
        out += RestoreSubSup(text.mid(from, at - from));
        out += end;
        from = at + end.size();
    }
    out += text.mid(from);
    return out;
}

QByteArray WithTrailingZero(QByteArray bytes)
{
    bytes.append('\0');
    return bytes;
}

// Appends each UTF-16 unit low byte first, whatever the machine's byte order; a character outside
// the basic plane goes out as its two surrogates.
void AppendUtf16(QByteArray &bytes, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
}

} // namespace

QString ExcelNumberText(float value)
{
    // The cell's stored text uses a dot, as the workbook's Number type needs; RenderExcelCells
    // puts the user's separator back for the text part.
    QString text = FloatToStrF(double(value), ffGeneral, 7, 3);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

void TClipboardStream::ClearExcelCells()
{
    Cells.clear();
}

void TClipboardStream::AddExcelText(const QString &text)
{
    Cells.push_back({Row, Column, 0, text});
    ++Column;
}

void TClipboardStream::AddExcelTextOrSkip(bool flag, const QString &text)
{
    if (flag)
        AddExcelText(text);
    else
        ++Column;
}

void TClipboardStream::AddExcelNumber(float value)
{
    Cells.push_back({Row, Column, 1, ExcelNumberText(value)});
    ++Column;
}

// Stores a number as the user sees it, rounding included. With a decimal comma, "21,50" gives the
// workbook 21.50 and the text part "21,50". A shown text that is no finite number becomes a text
// cell, and an empty one falls back to the plain value.
void TClipboardStream::AddExcelShownNumber(float value, const QString &shown)
{
    QString dotted = shown.trimmed();
    const QChar separator = UserDecimalSeparator();
    if (separator != QLatin1Char('.'))
        dotted.replace(separator, QLatin1Char('.'));
    bool number = false;
    const double rounded = QLocale::c().toDouble(dotted, &number);
    if (!number || !std::isfinite(rounded)) {
        if (shown.isEmpty())
            AddExcelNumber(value);
        else
            AddExcelText(shown);
        return;
    }
    Cells.push_back({Row, Column, 1, dotted, shown});
    ++Column;
}

void TClipboardStream::AddExcelNumberOrSkip(bool flag, float value)
{
    if (flag)
        AddExcelNumber(value);
    else
        ++Column;
}

void TClipboardStream::NextExcelRow()
{
    ++Row;
    Column = 0;
}

void TClipboardStream::NextExcelColumn()
{
    ++Column;
}

void TClipboardStream::SetExcelRow(qint16 row)
{
    Row = row;
}

void TClipboardStream::SetExcelColumn(qint16 column)
{
    Column = column;
}

void TClipboardStream::AppendExcelCells(TClipboardStream &other)
{
    // The other stream's rows go below the current row. With Row 4 here and 2 there, the offset is
    // 5, its rows 0 to 2 become 5 to 7, and Row ends at 7. The offset must be taken before Row
    // changes.
    const qint16 offset = qint16(Row + 1);
    Row = qint16(Row + other.Row + 1);
    // The cells are renumbered in the other stream itself before being copied, so it does not keep
    // its own row numbers.
    for (TClipboardExcelCell &cell : other.Cells) {
        cell.Row = qint16(cell.Row + offset);
        Cells.push_back(cell);
    }
}

void TClipboardStream::RenderExcelCells(ClipboardData &data)
{
    if (Cells.empty())
        return;
    // The loop below only moves forward, so it needs the cells by row, then column; the stable
    // sort keeps cells at the same place in the order they were added.
    std::stable_sort(Cells.begin(), Cells.end(), [](const TClipboardExcelCell &a, const TClipboardExcelCell &b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    });

    QByteArray text;
    const QChar separator = UserDecimalSeparator();
    ::XmlDocument document;
    document.Create(QStringLiteral("Workbook"));
    XmlNode workbook = document.DocumentElement();
    workbook.SetAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    workbook.SetAttribute(QStringLiteral("xmlns:o"), QStringLiteral("urn:schemas-microsoft-com:office:office"));
    workbook.SetAttribute(QStringLiteral("xmlns:x"), QStringLiteral("urn:schemas-microsoft-com:office:excel"));
    workbook.SetAttribute(QStringLiteral("xmlns:ss"), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    workbook.SetAttribute(QStringLiteral("xmlns:html"), QStringLiteral("http://www.w3.org/TR/REC-html40"));
    XmlNode worksheet = workbook.AddChild(QStringLiteral("Worksheet"));
    worksheet.SetAttribute(QStringLiteral("ss:Name"), QStringLiteral("Export"));
    XmlNode table = worksheet.AddChild(QStringLiteral("Table"));

    XmlNode row;
    int r = 0;
    int c = 0;
    size_t i = 0;
    // Each pass takes one step: open a row, add an empty cell, or write a cell; only the last
    // consumes an entry. A first cell at row 2, column 1 takes two row steps and one filler step
    // before it is written. A second cell at an occupied place lands in the next column, since c
    // has already passed it.
    while (i < Cells.size()) {
        const TClipboardExcelCell &cell = Cells[i];
        if (r < cell.Row) {
            // The first row element stands for row 0 even when that row has
            // no cells, so the workbook's rows match the text's lines.
            if (row.IsNull())
                table.AddChild(QStringLiteral("Row"));
            row = table.AddChild(QStringLiteral("Row"));
            ++r;
            c = 0;
            AppendUtf16(text, u"\r\n");
        } else if (c < cell.Column) {
            if (row.IsNull())
                row = table.AddChild(QStringLiteral("Row"));
            row.AddChild(QStringLiteral("Cell"));
            ++c;
            AppendUtf16(text, u"\t");
        } else {
            if (row.IsNull())
                row = table.AddChild(QStringLiteral("Row"));
            XmlNode cellElement = row.AddChild(QStringLiteral("Cell"));
            // Sub and Sup markup in a cell goes in as plain text, which the serialiser escapes;
            // SpreadsheetMarkup turns it back into elements after saving.
            XmlNode value = AddXmlTextChild(cellElement, QStringLiteral("Data"), XmlSafeText(cell.Text), true);
            value.SetAttribute(QStringLiteral("ss:Type"),
                               cell.IsNumber ? QStringLiteral("Number") : QStringLiteral("String"));
            // A number reads in the text part as the user's language writes it.
            if (!cell.Shown.isEmpty())
                AppendUtf16(text, cell.Shown);
            else if (cell.IsNumber && separator != QLatin1Char('.'))
                AppendUtf16(text, QString(cell.Text).replace(QLatin1Char('.'), separator));
            else
                AppendUtf16(text, cell.Text);
            AppendUtf16(text, u"\t");
            ++c;
            ++i;
        }
    }
    // The explicit length of 1 makes the view hold the NUL itself, which ends the UTF-16 text with
    // two zero bytes.
    AppendUtf16(text, QStringView(u"\0", 1));
    data.Put(ClipboardFormatName(CF_UNICODETEXT), WithTrailingZero(text));

    QByteArray xml = document.Save("UTF-8", false);
    document.Clear();
    // Cuts the saved bytes at the first NUL, so that the declaration check and the markup work on
    // the document alone; one terminator is added again at the end.
    const qsizetype zero = xml.indexOf('\0');
    if (zero >= 0)
        xml.truncate(zero);
    xml = SpreadsheetMarkup(xml);
    if (!xml.contains("<?xml"))
        xml.prepend("<?xml version=\"1.0\"?>");
    xml.append('\0');
    data.Put(QStringLiteral("XML Spreadsheet"), xml);
}
