/*
 * Exports a small table through the list header and reads the result back from the clipboard as
 * Unicode text, RTF and an XML spreadsheet. The fixture builds the table once per test, with a
 * hidden column, markup in the titles and cells that are awkward to convert. Other tests drive the
 * clipboard stream directly, to see how it sorts numbers from text, switches document output and
 * replaces characters that XML cannot hold.
 */
#include "widgets/listview/ListHeader.h"
#include "widgets/listview/TableExport.h"

#include "app/ClipboardSink.h"
#include "core/ClipboardFormats.h"
#include "core/ProgramState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

class TableExportTest : public ::testing::Test {
protected:
    TableExportTest()
    {
        TListHeaderFormat &format = m_list.Header()->Format;
        format.TitleRows = 2;
        TListHeaderFormatCol name;
        name.Width = 20;
        name.Lines[0].Text = QString::fromUtf8("Név");
        TListHeaderFormatCol area;
        area.Width = 8;
        area.Kind = 2;
        // The export shows this title as a bare "A": what follows the backslash and semicolon is
        // left out.
        area.Lines[0].Text = QString::fromUtf8("A\\; (alapterület)");
        // The raised 2 takes a different form in each format: a plain "m2" in text, a \super group
        // in RTF and a Sup element in the spreadsheet.
        area.Lines[1].Text = "[m\\u2\\p]";
        // Placed between two visible columns, so an export that counted it would shift the cells
        // after it. The rows below give three texts, one for each visible column.
        TListHeaderFormatCol hidden;
        hidden.Visible = false;
        TListHeaderFormatCol note;
        note.Width = 10;
        note.Lines[0].Text = "Megj.";
        format.AddColumn(name);
        format.AddColumn(hidden);
        format.AddColumn(area);
        format.AddColumn(note);
        m_list.Header()->SetListColumns();
        const auto row = [&](const QStringList &texts) { m_list.SetRowTexts(new QTreeWidgetItem(&m_list), texts); };
        // The colour tag has to vanish while the braces, which are special in RTF, stay as text.
        // U+9C40 is 40000, more than a signed 16-bit number holds, so RTF writes it as 40000 -
        // 65536 = -25536.
        row({"\\red Fal {1}", "12,5", QString::fromUtf8("é\u9c40")});
        row({"Ajtó", "-", "2/3"});
        // The blank between the digit groups keeps "1 234,5" from being taken as a number, so the
        // spreadsheet gets it as text.
        row({"Ablak", "1 234,5", "-"});
    }

    // Two bytes make one UTF-16 unit, hence the halved size. The closing zero is counted too and
    // shows up as a last QChar(0).
    static QString Utf16(const QByteArray &bytes)
    {
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    }

    ScopedProgramState m_programState;
    QtClipboardSink m_sink;
    // Declared after the sink whose address it takes, so it is destroyed first and the sink
    // outlives its installation.
    ScopedClipboardSink m_installed{&m_sink};
    TListViewWithHeader m_list;
};

} // namespace

TEST_F(TableExportTest, TheTableGoesOnTheClipboardAsRtfTextAndSpreadsheet)
{
    // Puts something else on the clipboard, so an export that did nothing could not pass on
    // leftover contents.
    QGuiApplication::clipboard()->setText("earlier");
    m_list.Header()->ExportTableAction();

    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    // The Unicode text: every cell followed by a tab, rows by CR LF.
    EXPECT_EQ(mime->text(), QString::fromUtf8("Név\tA\tMegj.\t\r\n"
                                              "\t[m2]\t\t\r\n"
                                              "Fal {1}\t12,5\té\u9c40\t\r\n"
                                              "Ajtó\t\t2/3\t\r\n"
                                              "Ablak\t1 234,5\t\t\r\n"));
    const std::optional<QByteArray> unicode = m_sink.Read(ClipboardFormatName(CF_UNICODETEXT));
    ASSERT_TRUE(unicode);
    EXPECT_TRUE(Utf16(*unicode).endsWith(QStringLiteral("\t\r\n") + QChar(0)));

    std::optional<QByteArray> rtf = m_sink.Read("Rich Text Format");
    ASSERT_TRUE(rtf);
    // The clipboard part ends with the zero byte the clipboard adds.
    ASSERT_TRUE(rtf->endsWith('\0'));
    rtf->chop(1);
    EXPECT_TRUE(rtf->startsWith("{\\rtf1\\ansi\\deff0"));
    // Each right edge is the running sum of the visible widths times 100: 20, 20 + 8 and 20 + 8 +
    // 10 give 2000, 2800 and 3800. The hidden column adds nothing.
    EXPECT_TRUE(rtf->contains("\\cellx2000\\cellx2800\\cellx3800\\pard\\plain \\f3\\fs20\\lang1038 \\intbl "));
    EXPECT_TRUE(rtf->contains("N\\u233?v\\cell A\\cell Megj.\\cell \\row\r\n\\cell [m{\\super 2}]\\cell \\cell \\row"));
    // Cell texts are escaped before they become RTF Unicode, written signed.
    EXPECT_TRUE(rtf->contains("\nFal \\{1\\}\\cell 12,5\\cell \\u233?\\u-25536?\\cell \\row")) << rtf->toStdString();
    EXPECT_TRUE(rtf->contains("Ajt\\u243?\\cell \\cell 2/3\\cell \\row"));
    EXPECT_TRUE(rtf->endsWith("\\pard\\plain \\f3\\fs20\\lang1038 \\par }")) << rtf->right(60).toStdString();

    // The spreadsheet, checked for its structure (no spreadsheet program
    // runs in the tests): namespaces, one Row per line and a last empty Row,
    // numbers as Number cells, the unit's superscript as rich text.
    std::optional<QByteArray> xml = m_sink.Read("XML Spreadsheet");
    ASSERT_TRUE(xml);
    ASSERT_TRUE(xml->endsWith('\0'));
    xml->chop(1);
    EXPECT_TRUE(xml->startsWith("<?xml")) << xml->left(40).toStdString();
    EXPECT_TRUE(xml->contains("<ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\">[m<Sup>2</Sup>]</ss:Data>"))
        << xml->toStdString();
    QXmlStreamReader reader(*xml);
    // Each Row is boiled down to one string, with the first letter of a cell's type, a colon, its
    // text and a bar, so the whole sheet can be compared at once.
    QStringList cells;
    int rows = 0;
    QString currentRow;
    bool sawWorkbook = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Workbook")) {
            sawWorkbook = true;
            // Elements and attributes are matched by namespace address rather than by prefix, as
            // the document mixes prefixed and unprefixed names.
            EXPECT_EQ(reader.namespaceUri().toString(), QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
            bool html = false;
            for (const QXmlStreamNamespaceDeclaration &ns : reader.namespaceDeclarations())
                html = html || (ns.prefix() == QLatin1String("html") && ns.namespaceUri() == QLatin1String("http://www.w3.org/TR/REC-html40"));
            EXPECT_TRUE(html);
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("Worksheet")) {
            EXPECT_EQ(reader.attributes().value("urn:schemas-microsoft-com:office:spreadsheet", "Name"), QLatin1String("Export"));
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("Row")) {
            ++rows;
            // Cleared at every start, so a Row without cells yields an empty string and not the
            // previous row's text.
            currentRow.clear();
        }
        if (reader.isEndElement() && reader.name() == QLatin1String("Row"))
            cells << currentRow;
        if (reader.isStartElement() && reader.name() == QLatin1String("Data")) {
            const QString type = reader.attributes().value("urn:schemas-microsoft-com:office:spreadsheet", "Type").toString();
            // A unit's superscript is a child element, which readElementText would treat as an
            // error by default. The call also moves the reader on to the end of the Data element.
            currentRow += type.left(1) + QLatin1Char(':') + reader.readElementText(QXmlStreamReader::IncludeChildElements) + QLatin1Char('|');
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_TRUE(sawWorkbook);
    // Two title rows, three items and the empty last Row.
    EXPECT_EQ(rows, 6);
    // The decimal comma becomes a point in Number cells, and a "-" is exported as an empty cell
    // that keeps its column's type.
    EXPECT_EQ(cells, (QStringList{QString::fromUtf8("S:Név|S:A|S:Megj.|"), "S:|S:[m2]|S:|",
                                  QString::fromUtf8("S:Fal {1}|N:12.5|S:é\u9c40|"), QString::fromUtf8("S:Ajtó|N:|S:2/3|"),
                                  QString::fromUtf8("S:Ablak|S:1 234,5|S:|"), ""}));
}

// With no list attached there are no items to go through, so the export consists of the two title
// rows alone.
TEST_F(TableExportTest, AHeaderWithoutAListExportsItsTitles)
{
    TListHeader header;
    header.Format.Assign(m_list.Header()->Format);
    header.ExportTableAction();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Név\tA\tMegj.\t\r\n\t[m2]\t\t\r\n"));
    // Here the stream is used without a header. A workbook is begun before cells are added.
    TTableClipboardStream stream;
    stream.BeginWorkbook();
    for (const char *number : {"12,5", "-3e2", ""})
        stream.AddNumberCell(number);
    // Each of these is written as a String although it came in as a number: a blank, a slash,
    // repeated points, a lone minus, trailing letters or a word is enough. The lone "-" stays text
    // here, whereas the table export above had already emptied it.
    for (const char *text : {"1 2", "2/3", "1...2", "-", "12a", "inf"})
        stream.AddNumberCell(text);
    const QByteArray xml = stream.SpreadsheetXml();
    // The empty text counts as a number as well, which makes three with "12,5" and "-3e2".
    EXPECT_EQ(xml.count("ss:Type=\"Number\""), 3);
    EXPECT_EQ(xml.count("ss:Type=\"String\""), 6);
    EXPECT_TRUE(xml.contains("<Data ss:Type=\"Number\">-3e2</Data>"));
}

// Document output is switched on by the stream's existence and off by its destructor; the inner
// block ends the stream before the last check.
TEST_F(TableExportTest, TheTableIsWrittenAsADocument)
{
    EXPECT_FALSE(Languages().DocumentOutput());
    {
        TTableClipboardStream stream;
        EXPECT_TRUE(Languages().DocumentOutput());
    }
    EXPECT_FALSE(Languages().DocumentOutput());
}

// The spreadsheet of a table whose cells hold characters XML 1.0 cannot carry
// is still a well-formed document, with U+FFFD where such a character stood.
TEST_F(TableExportTest, CellsWithCharactersXmlCannotHoldGiveWellFormedSpreadsheet)
{
    struct Case {
        const char *Name;
        QChar Bad;
    };
    const Case cases[] = {
        {"start of heading", QChar(0x01)}, {"escape", QChar(0x1B)},     {"U+FFFE", QChar(0xFFFE)},
        {"U+FFFF", QChar(0xFFFF)},         {"lone high surrogate", QChar(0xD83D)}, {"lone low surrogate", QChar(0xDE00)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The letters on both sides leave either surrogate without its partner, as a proper pair
        // would be a valid character.
        const QString text = QStringLiteral("x") + c.Bad + QStringLiteral("y");
        TTableClipboardStream stream;
        stream.BeginWorkbook();
        stream.AddTextCell(text, QString());
        // The plain text and its marked-up form both carry the character, and the Sup tags must
        // come through the replacement intact.
        stream.AddTextCell(QStringLiteral("m2") + c.Bad, QStringLiteral("m<Sup>2</Sup>") + c.Bad);
        // The text is no number, so this covers the way a number cell falls back to text.
        stream.AddNumberCell(text);
        stream.EndRow();
        const QByteArray xml = stream.SpreadsheetXml();
        QXmlStreamReader reader(xml);
        QStringList data;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("Data"))
                data << reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        // The reader also reaches its end when it meets an error, so leaving the loop proves
        // nothing without this check.
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << "\n" << xml.toStdString();
        const QString kept = QStringLiteral("x") + QChar(0xFFFD) + QStringLiteral("y");
        EXPECT_EQ(data, QStringList({kept, QStringLiteral("m2") + QChar(0xFFFD), kept}));
    }
}
