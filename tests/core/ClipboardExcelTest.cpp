/*
 * Fills a clipboard writer with spreadsheet cells and compares both rendered forms, UTF-16 text
 * and an XML workbook, byte for byte. The cells go in at a current row and column that the calls
 * move along, and rendering turns them into a full grid. The helpers at the top build the expected
 * bytes around the few characters or rows a test cares about. Where the exact bytes are not proof
 * enough, the XML is also parsed to show that it is well formed.
 */
#include "HungarianLocale.h"
#include "core/ClipboardStream.h"
#include "platform/Xml.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes the low byte first whatever the machine's own byte order: "ő", U+0151, becomes 51 01.
QByteArray Utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

struct Parts {
    QByteArray text;
    QByteArray xml;
};

// Expects both formats, in this order, so it suits only a writer that holds cells; the case
// without cells calls RenderExcelCells directly. A missing part comes back as an empty array,
// which makes the caller's comparison fail instead of reading an empty optional.
Parts Render(TClipboardStream &clip)
{
    ClipboardData data;
    clip.RenderExcelCells(data);
    EXPECT_EQ(data.Formats(), (QStringList{QStringLiteral("CF_UNICODETEXT"), QStringLiteral("XML Spreadsheet")}));
    return {data.Get(QStringLiteral("CF_UNICODETEXT")).value_or(QByteArray()),
            data.Get(QStringLiteral("XML Spreadsheet")).value_or(QByteArray())};
}

// The text as the clipboard holds it: UTF-16, its zero character and the
// clipboard's zero byte.
QByteArray TextPart(const QString &text)
{
    // The length is given because a literal taken as a plain C string would end at its first zero
    // and add nothing.
    return Utf16(text) + QByteArray("\0\0\0", 3);
}

// Compared as raw bytes, so even the order of the namespace attributes and the line break after
// the declaration count.
const char *const Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""
                         " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
                         " xmlns:x=\"urn:schemas-microsoft-com:office:excel\""
                         " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\""
                         " xmlns:html=\"http://www.w3.org/TR/REC-html40\">"
                         "<Worksheet ss:Name=\"Export\"><Table>";
const char *const Tail = "</Table></Worksheet></Workbook>\n";

QByteArray Workbook(const char *rows)
{
    // The last character is the clipboard's zero byte, not part of the XML; tests that parse the
    // workbook cut it off first.
    return QByteArray(Head) + rows + Tail + '\0';
}

} // namespace

TEST(ClipboardExcelTest, CellsAreSortedAndGapsFilled)
{
    TClipboardStream clip;
    clip.SetExcelRow(1);
    clip.AddExcelText(QStringLiteral("A"));
    clip.SetExcelRow(0);
    clip.SetExcelColumn(1);
    clip.AddExcelText(QStringLiteral("B"));
    const Parts parts = Render(clip);
    // Each cell is followed by a tab, the last of a row too, while CR LF stands only between rows.
    // The gap at row 0, column 0 therefore shows as a leading tab in the text and as an empty Cell
    // in the workbook.
    EXPECT_EQ(parts.text, TextPart(QStringLiteral("\tB\t\r\nA\t")));
    EXPECT_EQ(parts.xml, Workbook("<Row><Cell/><Cell><Data ss:Type=\"String\">B</Data></Cell></Row>"
                                  "<Row><Cell><Data ss:Type=\"String\">A</Data></Cell></Row>"));
}

TEST(ClipboardExcelTest, EmptyRowsBetweenFilledOnes)
{
    TClipboardStream clip;
    clip.AddExcelText(QStringLiteral("fej"));
    clip.SetExcelRow(2);
    clip.SetExcelColumn(0);
    clip.AddExcelNumber(2.0f);
    const Parts parts = Render(clip);
    // Row 1 has no cells, so it leaves just its CR LF in the text and an empty Row in the XML.
    // Without them the 2 would move up a row when pasted.
    EXPECT_EQ(parts.text, TextPart(QStringLiteral("fej\t\r\n\r\n2\t")));
    EXPECT_EQ(parts.xml, Workbook("<Row><Cell><Data ss:Type=\"String\">fej</Data></Cell></Row><Row/>"
                                  "<Row><Cell><Data ss:Type=\"Number\">2</Data></Cell></Row>"));

    // Without cells in row 0 the workbook still starts with row 0.
    TClipboardStream late;
    late.SetExcelRow(1);
    late.AddExcelText(QStringLiteral("x"));
    const Parts lateParts = Render(late);
    EXPECT_EQ(lateParts.text, TextPart(QStringLiteral("\r\nx\t")));
    EXPECT_EQ(lateParts.xml, Workbook("<Row/><Row><Cell><Data ss:Type=\"String\">x</Data></Cell></Row>"));
}

TEST(ClipboardExcelTest, NumbersWithPointWhateverTheLocale)
{
    HungarianLocale hungarian;
    struct Case {
        float value;
        const char *text;
    };
    // Seven significant digits are kept, so 12345678 rounds to 1.234568E007. The exponent has
    // three digits and a sign only when it is negative.
    for (const Case &c : std::initializer_list<Case>{{1234.5f, "1234.5"},
                                                      {0.000001234f, "1.234E-006"},
                                                      {-0.5f, "-0.5"},
                                                      {12345678.0f, "1.234568E007"},
                                                      {0.0f, "0"}})
        EXPECT_EQ(ExcelNumberText(c.value), QString::fromLatin1(c.text)) << c.text;

    TClipboardStream clip;
    clip.AddExcelNumber(1234.5f);
    EXPECT_EQ(Render(clip).xml, Workbook("<Row><Cell><Data ss:Type=\"Number\">1234.5</Data></Cell></Row>"));
}

// The text part is what a text editor or a Hungarian spreadsheet pastes: its
// numbers carry the language's separator, a shown number the window's own
// rounding; the workbook keeps the point.
TEST(ClipboardExcelTest, TheTextPartWritesNumbersAsTheLanguageDoes)
{
    {
        // The block ends the Hungarian locale before the second half, which expects a point in the
        // shown number.
        HungarianLocale hungarian;
        TClipboardStream clip;
        clip.AddExcelNumber(1234.5f);
        // The workbook takes its number from the shown text, not from the value: 36.454 shown as
        // "36,5" is stored as 36.5. A shown text that is no number, such as "-", becomes a String
        // cell although the value is 0.
        clip.AddExcelShownNumber(36.454f, QStringLiteral("36,5"));
        clip.AddExcelShownNumber(0.0f, QStringLiteral("-"));
        const Parts parts = Render(clip);
        EXPECT_EQ(parts.text, TextPart(QStringLiteral("1234,5\t36,5\t-\t")));
        EXPECT_EQ(parts.xml, Workbook("<Row><Cell><Data ss:Type=\"Number\">1234.5</Data></Cell>"
                                      "<Cell><Data ss:Type=\"Number\">36.5</Data></Cell>"
                                      "<Cell><Data ss:Type=\"String\">-</Data></Cell></Row>"));
    }
    TClipboardStream clip;
    clip.AddExcelShownNumber(0.0910551f, QStringLiteral("0.0911"));
    const Parts parts = Render(clip);
    EXPECT_EQ(parts.text, TextPart(QStringLiteral("0.0911\t")));
    EXPECT_EQ(parts.xml, Workbook("<Row><Cell><Data ss:Type=\"Number\">0.0911</Data></Cell></Row>"));
}

TEST(ClipboardExcelTest, OnlyBalancedSubAndSupBecomeMarkup)
{
    struct Case {
        const char *cell;
        const char *data;
    };
    // A closing tag pairs only with the innermost tag still open. In the crossed case </Sub> meets
    // an open <Sup> and is escaped, </Sup> then closes its own, and <Sub> is left without a
    // partner and is escaped too. With two openings and one closing, the second opening wins the
    // pair.
    for (const Case &c : std::initializer_list<Case>{
             {"m<Sup>2</Sup>", "m<Sup>2</Sup>"},
             {"H<Sub>2</Sub>O m<Sup>3</Sup>", "H<Sub>2</Sub>O m<Sup>3</Sup>"},
             {"<Sub>x", "&lt;Sub&gt;x"},
             {"x</Sup>", "x&lt;/Sup&gt;"},
             {"<Sub><Sup></Sub></Sup>", "&lt;Sub&gt;<Sup>&lt;/Sub&gt;</Sup>"},
             {"<Sup><Sup>a</Sup>", "&lt;Sup&gt;<Sup>a</Sup>"},
             {"<b>x</b> & \"y\"", "&lt;b&gt;x&lt;/b&gt; &amp; \"y\""},
         }) {
        TClipboardStream clip;
        clip.AddExcelText(QString::fromUtf8(c.cell));
        // A pair never spans two cells.
        clip.AddExcelText(QStringLiteral("</Sup>"));
        const Parts parts = Render(clip);
        EXPECT_EQ(parts.xml, Workbook((QByteArray("<Row><Cell><Data ss:Type=\"String\">") + c.data
                                       + "</Data></Cell><Cell><Data ss:Type=\"String\">&lt;/Sup&gt;</Data></Cell></Row>")
                                          .constData()))
            << c.cell;
        XmlDocument document;
        // Parsing fails if a lone or crossed tag gets through unescaped, whatever the expected
        // string above says. The zero byte is cut off because it is not allowed in XML.
        EXPECT_TRUE(document.Parse(parts.xml.left(parts.xml.size() - 1))) << c.cell;
        // The text part keeps the cell's text as it is.
        EXPECT_EQ(parts.text, TextPart(QString::fromUtf8(c.cell) + QStringLiteral("\t</Sup>\t")));
    }

    TClipboardStream clip;
    clip.AddExcelText(QStringLiteral("m<Sup>2</Sup>"));
    const Parts parts = Render(clip);
    XmlDocument document;
    ASSERT_TRUE(document.Parse(parts.xml.left(parts.xml.size() - 1)));
    const XmlNode data = document.DocumentElement()
                             .ChildElement(QStringLiteral("Worksheet"))
                             .ChildElement(QStringLiteral("Table"))
                             .ChildElement(QStringLiteral("Row"))
                             .ChildElement(QStringLiteral("Cell"))
                             .ChildElement(QStringLiteral("Data"));
    // Only "m" is the text of Data itself; the 2 sits in a child element, which shows that the tag
    // arrived as markup and not as escaped characters.
    EXPECT_EQ(data.Text(), QStringLiteral("m"));
    EXPECT_EQ(data.ChildElement(QStringLiteral("Sup")).Text(), QStringLiteral("2"));
}

TEST(ClipboardExcelTest, ControlCharactersCannotBreakTheWorkbook)
{
    TClipboardStream clip;
    // XML 1.0 allows neither U+0001 nor U+000B, not even as character references, so they have to
    // be dropped; a tab is allowed and stays.
    clip.AddExcelText(QStringLiteral("a") + QChar(0x01) + QChar(0x0B) + QStringLiteral("b\tc"));
    const Parts parts = Render(clip);
    XmlDocument document;
    EXPECT_TRUE(document.Parse(parts.xml.left(parts.xml.size() - 1)));
    EXPECT_TRUE(parts.xml.contains("<Data ss:Type=\"String\">ab\tc</Data>"));
}

TEST(ClipboardExcelTest, PositionOperations)
{
    TClipboardStream clip;
    // A skipped cell still uses up its column. The skip takes column 0, "a" 1, the second skip 2,
    // 2.5 goes to 3, NextExcelColumn passes 4, "z" lands in 5 and the position ends at 6.
    clip.AddExcelTextOrSkip(false, QStringLiteral("no"));
    clip.AddExcelTextOrSkip(true, QStringLiteral("a"));
    clip.AddExcelNumberOrSkip(false, 1.0f);
    clip.AddExcelNumberOrSkip(true, 2.5f);
    clip.NextExcelColumn();
    clip.AddExcelText(QStringLiteral("z"));
    ASSERT_EQ(clip.Cells.size(), 3u);
    EXPECT_EQ(clip.Cells[0].Column, 1);
    EXPECT_EQ(clip.Cells[1].Column, 3);
    EXPECT_EQ(clip.Cells[1].IsNumber, 1);
    EXPECT_EQ(clip.Cells[1].Text, QStringLiteral("2.5"));
    EXPECT_EQ(clip.Cells[2].Column, 5);
    EXPECT_EQ(clip.Column, 6);
    clip.NextExcelRow();
    EXPECT_EQ(clip.Row, 1);
    EXPECT_EQ(clip.Column, 0);
    clip.SetExcelColumn(4);
    // Clearing drops the cells but keeps the position, so later cells continue at row 1, column 4.
    clip.ClearExcelCells();
    EXPECT_TRUE(clip.Cells.empty());
    EXPECT_EQ(clip.Row, 1);
    EXPECT_EQ(clip.Column, 4);

    ClipboardData data;
    // Without cells neither format is put, not even an empty workbook.
    clip.RenderExcelCells(data);
    EXPECT_TRUE(data.Parts.isEmpty());
}

TEST(ClipboardExcelTest, AppendedCellsGoBelow)
{
    TClipboardStream clip;
    clip.SetExcelRow(5);
    clip.AddExcelText(QStringLiteral("own"));
    TClipboardStream other;
    other.AddExcelText(QStringLiteral("r0"));
    other.SetExcelRow(2);
    other.SetExcelColumn(1);
    other.AddExcelText(QStringLiteral("r2"));
    // The writer stands in row 5, so the other's rows move down by 6: row 0 becomes 6 and row 2
    // becomes 8. Columns stay as they were, and the writer ends in the last appended row.
    clip.AppendExcelCells(other);
    EXPECT_EQ(clip.Row, 8);
    ASSERT_EQ(clip.Cells.size(), 3u);
    EXPECT_EQ(clip.Cells[1].Row, 6);
    EXPECT_EQ(clip.Cells[2].Row, 8);
    EXPECT_EQ(clip.Cells[2].Column, 1);
    // The other writer's cells were moved too.
    EXPECT_EQ(other.Cells[0].Row, 6);
}
