/*
 * Checks how a column description turns numbers and titles into the text of report tables.
 * ParseFormat gives a column its number format, ResolveMeasurement and SetUnit give it a unit, and
 * FormatValue applies both to the value. Titles take a separate path, on which one markup becomes
 * plain text, tagged text, RTF or drawing calls. The header tests then add columns to a list
 * format, whose character width and line height place the cells. The fixture keeps the default
 * locale Hungarian while a test runs, because the expected texts have decimal commas.
 */
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"
#include "reports/columns/ColumnRows.h"
#include "reports/columns/Measurements.h"

#include "core/ProgramState.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class CellFormatTest : public ::testing::Test {
protected:
    // The default locale belongs to the whole process, so the destructor has to set it again. It
    // sets the C locale, not whichever one was in force before.
    CellFormatTest() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }
    ~CellFormatTest() override { QLocale::setDefault(QLocale::c()); }
    ScopedProgramState m_programState;
};

// The measurement is only named here. A test that needs units must still call ResolveMeasurement
// on Lines[1] before SetUnit.
TListHeaderFormatCol Column(const char *format, const char *title = "", const char *measurement = "")
{
    TListHeaderFormatCol column;
    ParseFormat(column, QString::fromLatin1(format));
    column.Lines[0].Text = QString::fromUtf8(title);
    column.Lines[1].MeasurementID = QString::fromLatin1(measurement);
    return column;
}

} // namespace

TEST_F(CellFormatTest, FloatFormsWithTheHungarianSeparator)
{
    struct Case {
        const char *format;
        float value;
        const char *text;
    };
    // A capital letter turns zero, negative zero included, into a dash, while a small one prints
    // 0. The value itself decides, not its rounded text: 0.0001 under 5.0F prints 0. The general
    // forms drop trailing zeros, so 99.996 at two decimals becomes 100.
    const Case cases[] = {
        {"5.0f", 1234.4f, "1234"},   {"5.1F", 0.0f, "-"},          {"5.3G", 12.5f, "12,5"},
        {"5.2f", 3.14159f, "3,14"},  {"5.1F", -0.0f, "-"},         {"5.0F", 0.0001f, "0"},
        {"5.3g", 0.0f, "0"},         {"5.3G", -2.25f, "-2,25"},    {"5.3g", 123456.0f, "1,2346E005"},
        {"5.2g", 0.00001f, "0,00001"}, {"5.2g", 0.000001f, "1E-06"}, {"4.2e", 1234.6f, "1,235E+03"},
        {"3.f", 12.7f, "13"},        {"5.3f", 1.5e9f, "1,5E9"},
        // A general column's decimals are its digits: a U value at three.
        {"5.3g", 0.21793f, "0,218"}, {"5.3G", 12.3456f, "12,346"},  {"5.3g", 1234.56f, "1234,6"},
        {"5.3g", 0.00060606f, "0,000606"}, {"3.1G", 0.349f, "0,3"}, {"5.2g", 99.996f, "100"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatValue(Column(c.format), c.value), QString::fromLatin1(c.text)) << c.format << " " << c.value;
    // NaN must not pass for zero and come out as the dash of an empty cell.
    EXPECT_NE(FormatValue(Column("5.1F"), std::numeric_limits<float>::quiet_NaN()), "-");
    EXPECT_EQ(FormatInteger(Column("I"), 0), "-");
    EXPECT_EQ(FormatInteger(Column("i"), 0), "0");
    // An integer ignores the decimals of a float format: -12, not -12,0.
    EXPECT_EQ(FormatInteger(Column("5.1F"), -12), "-12");
}

TEST_F(CellFormatTest, ATextColumnShowsItsNumberWithTheHungarianSeparatorToo)
{
    const TListHeaderFormatCol text = Column("S");
    ASSERT_EQ(text.Kind, 0);
    const struct {
        double value;
        // Without a float format the size of the number decides its decimals: 1234.56 loses them,
        // 0.0375 keeps all four. Zero is a dash here too.
        const char *text;
    } cases[] = {{12.5, "12,5"}, {0.0375, "0,0375"}, {1234.56, "1235"}, {0, "-"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatColumnValue(text, c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(CellFormatTest, UnitsAndTheUsersOwnFactor)
{
    TListHeaderFormatCol power = Column("5.0f", "P", "Power");
    power.Lines[1].Text = "[W]";
    ResolveMeasurement(power.Lines[1]);
    EXPECT_EQ(FormatValue(power, 2500), "2500");
    SetUnit(power.Lines[1], 1);
    // In kilowatts 2500 is 2.5, which the earlier format without decimals could not show. Parsing
    // a new format leaves the chosen unit in place, as the next two checks prove.
    ParseFormat(power, "5.1f");
    EXPECT_EQ(power.Lines[1].Text, "[kW]");
    EXPECT_EQ(FormatValue(power, 2500), "2,5");

    TListHeaderFormatCol temperature = Column("5.0f", "t", "Temperature");
    temperature.Lines[1].Text = QString::fromUtf8("[°C]");
    ResolveMeasurement(temperature.Lines[1]);
    // This unit needs an offset besides its factor: 0 gives 32, and 100 gives 100 * 1.8 + 32 =
    // 212.
    SetUnit(temperature.Lines[1], 2);
    EXPECT_EQ(temperature.Lines[1].Text, QString::fromUtf8("[°F]"));
    EXPECT_EQ(FormatValue(temperature, 0), "32");
    EXPECT_EQ(FormatValue(temperature, 100), "212");

    // The user's factor wins over the row's unit.
    power.UserDefined = true;
    power.Factor = 0.001f;
    power.Offset = 0;
    // The unit is switched after the factor is set, yet 2500 * 0.001 still gives 2,5.
    SetUnit(power.Lines[1], 2);
    EXPECT_EQ(FormatValue(power, 2500), "2,5");
}

TEST_F(CellFormatTest, TitleMarkupGivesPlainTaggedAndRtfForms)
{
    struct Case {
        const char *title, *plain, *tagged, *rtf;
    };
    const Case cases[] = {
        {"[m\\u2\\p]", "[m2]", "[m<Sup>2</Sup>]", "[m{\\super 2}]"},
        {"A\\; (alapter\xc3\xbclet)", "A", "A", "A"},
        {"Q\\dt\\p\\; (f\xc5\xb1t\xc3\xa9si)", "Qt", "Q<Sub>t</Sub>", "Q{\\sub t}"},
        {"\\fh\\p", "h", "h", "{\\f1 h}"},
        {"a\\\\b", "a\\b", "a\\b", "a\\b"},
        {"ab\\", "ab", "ab", "ab"},
        {"x\\uy\\dz", "xyz", "x<Sup>y</Sup>z", "x{\\super y}{\\sub z}"},
        {"\xc3\xa9", "\xc3\xa9", "\xc3\xa9", "\\u233?"},
    };
    for (const Case &c : cases) {
        TListHeaderFormatCol column;
        column.Lines[0].Text = QString::fromUtf8(c.title);
        QString tagged;
        EXPECT_EQ(GetTitleText(column, 0, tagged), QString::fromUtf8(c.plain)) << c.title;
        EXPECT_EQ(tagged, QString::fromUtf8(c.tagged)) << c.title;
        EXPECT_EQ(GetRTFTitle(column, 0, 1), QByteArray(c.rtf)) << c.title;
    }
    // The user's own lines stand in for the title rows.
    TListHeaderFormatCol own;
    own.Lines[0].Text = "A";
    own.UserDefined = true;
    own.FirstLine = "B";
    QString tagged;
    EXPECT_EQ(GetTitleText(own, 0, tagged), "B");
}

TEST_F(CellFormatTest, RtfUnicodeIsWrittenAsSignedSixteenBitNumbers)
{
    // Codes above 32767 wrap to negative: 40000 - 65536 = -25536. The question mark is what a
    // reader without Unicode support shows instead. ASCII passes unchanged, braces and backslashes
    // too, so RTF markup survives the call.
    EXPECT_EQ(ToRTFUnicode(QString(QChar(233))), "\\u233?");
    EXPECT_EQ(ToRTFUnicode(QString(QChar(40000))), "\\u-25536?");
    EXPECT_EQ(ToRTFUnicode(QString(QChar(32767))), "\\u32767?");
    EXPECT_EQ(ToRTFUnicode("a\\{b}"), "a\\{b}");
}

TEST_F(CellFormatTest, RtfTableHeaderAndCellRectangles)
{
    TListHeaderFormat format;
    EXPECT_TRUE(WriteRTFTableHeader(format, "\\f4\\fs20\\lang1038 ", 1).isEmpty());
    TListHeaderFormatCol group;
    group.Width = 20;
    group.Lines[0].Text = "Csoport";
    TListHeaderFormatCol area;
    area.Width = 8;
    area.TitleAlignment = 2;
    area.Lines[0].Text = QString::fromUtf8("A\\; (alapterület)");
    TListHeaderFormatCol hidden;
    hidden.Visible = false;
    hidden.Lines[0].Text = "X";
    format.AddColumn(group);
    format.AddColumn(hidden);
    format.AddColumn(area);
    // Each cellx is the right edge of its cell, summed from the left at 100 per width unit: 20
    // gives 2000, 8 more gives 2800. The hidden column adds neither an edge nor a cell.
    EXPECT_EQ(WriteRTFTableHeader(format, "\\f4\\fs20\\lang1038 ", 1),
              QByteArray("\\trowd\\trgaph71\\trleft-71\\cellx2000\\cellx2800\\pard\\plain \\f4\\fs20\\lang1038 \\intbl "
                         "\\ql Csoport\\cell \\qc A\\cell \\row "));

    format.CharWidth = 7;
    format.LineHeight = 12;
    int x = 0;
    QRect first(QPoint(10, 5), QPoint(500, 40));
    QRect second = first;
    // x carries the widths from call to call, so columns must be passed in order: 20 * 7 = 140,
    // then 8 * 7 more makes 196. The rectangle is narrowed in place, hence the copy taken
    // beforehand. A cell starts 2 after its column's left edge and ends 3 before the next: 10 +
    // 140 + 2 = 152 and 10 + 196 - 3 = 203.
    ColumnRect(format, group, first, x);
    ColumnRect(format, area, second, x);
    EXPECT_EQ(first.left(), 12);
    EXPECT_EQ(first.right(), 147);
    EXPECT_EQ(second.left(), 152);
    EXPECT_EQ(second.right(), 203);
    EXPECT_EQ(second.bottom(), 17);
    EXPECT_EQ(x, 196);
}

namespace {

// Records what the scaled drawing asks for; every character is 5 wide, 3 in
// a raised or lowered script.
class RecordingTarget : public TTitleDrawTarget {
public:
    int Measure(int, int, int script, const QString &text) override { return int(text.size()) * (script ? 3 : 5); }
    void Draw(int fontKind, int, int script, const QRect &rect, int xOffset, int yOffset, const QString &text) override
    {
        // The recorded height is the offset alone, without the top of the rectangle, so pieces of
        // both title rows show 0.
        Pieces.append(QStringLiteral("%1@%2,%3 f%4 s%5").arg(text).arg(rect.left() + xOffset).arg(yOffset).arg(fontKind).arg(script));
    }
    QStringList Pieces;
};

} // namespace

TEST_F(CellFormatTest, ScaledTitlesPlaceThePiecesThroughTheTarget)
{
    TListHeaderFormat format;
    TListHeaderFormatCol column;
    column.Width = 10;
    column.TitleAlignment = 2;
    column.Lines[0].Text = "[m\\u2\\p]\\; (terület)";
    column.Lines[1].Text = "\\fl";
    format.TitleRows = 2;
    format.AddColumn(column);
    RecordingTarget target;
    QRect rect(QPoint(0, 100), QPoint(400, 300));
    // The call fills in the format's metrics and moves the top of the rectangle below the titles,
    // so both are checked after it.
    DrawTitlesScaled(format, 10, target, rect);
    EXPECT_EQ(format.LineHeight, 12);
    EXPECT_EQ(format.CharWidth, 4);
    EXPECT_EQ(format.Leading, 0);
    EXPECT_EQ(rect.top(), 100 + 12 * 2 + 0 + 4);
    // Cell 2 .. 37: width 35, text 10 + 3 + 5 = 18 wide, centred at 2 + 8.
    EXPECT_EQ(target.Pieces, (QStringList{"[m@10,0 f0 s0", "2@20,0 f0 s1", "]@23,0 f0 s0", "l@17,0 f4 s0"}));
    // The last argument adds a line to the two title rows, giving three lines of 12 and the same 4
    // units as above.
    EXPECT_EQ(GetTitleHeightScaled(format, 10, 1), 12 * 3 + 4);
}
