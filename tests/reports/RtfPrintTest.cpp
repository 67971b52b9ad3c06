// The RTF renderer's tokens and layout on a page of fixed metrics, and the
// escaping of user texts.

#include "reports/ReportPage.h"
#include "reports/RtfPrint.h"

#include "core/PrintfStringStream.h"
#include "core/Stream.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Every character 10 units wide, every line 12 high, 72 units per inch; what
// is drawn is recorded with its place and font.
class FixedPage : public TBPage {
public:
    struct Drawn {
        int X, Y;
        QString Text;
        int Face;
        bool Symbol;
        double Points;
    };
    int OutputMode() const override { return PdfOutput; }
    int PixelsPerInch() const override { return 72; }
    void SelectFont(int face, bool symbol, double points) override
    {
        m_face = face;
        m_symbol = symbol;
        m_points = points;
    }
    int TextWidth(const QString &text) override { return 10 * int(text.size()); }
    int LineHeight() override { return 12; }
    void DrawText(int x, int y, const QString &text) override { Items.push_back({x, y, text, m_face, m_symbol, m_points}); }
    void DrawPicture(const QRect &, const QImage &, const QByteArray &) override {}
    void DrawLine(int, int, int, int) override {}
    std::vector<Drawn> Items;

private:
    int m_face = 0;
    bool m_symbol = false;
    double m_points = 0;
};

TMemoryStream StreamOf(const QByteArray &bytes)
{
    return TMemoryStream(bytes);
}

TEST(RtfPrint, TokensOfTheReportTexts)
{
    struct Case {
        QByteArray Rtf;
        QStringList Tokens; // kind:param:text
    };
    const Case cases[] = {
        {"a\\{b\\}c\\\\d", {"0:1:a{b}c\\d"}},
        {"\\fs16 x", {"12:16:", "0:1:x"}},
        {"\\li-200\\tx", {"5:-200:", "8:1:"}},
        // Signed and unsigned forms of a character above 32767.
        {"\\u-3?\\u65533?", {"0:1:\xEF\xBF\xBD\xEF\xBF\xBD"}},
        {"\\u337?x", {"0:1:\xC5\x91x"}},
        // A NUL byte is consumed and carries nothing.
        {QByteArray("ab\0cd\\par", 9), {"0:1:abcd", "3:1:"}},
        {QByteArray("\0\0", 2), {}},
        {"\\'e9\\*x", {"19:1:", "0:1:'e9", "19:1:", "0:1:*x"}},
        {"{\\b1 y}\t\r\n", {"1:1:", "10:1:", "0:1:y", "2:1:", "9:1:", "19:1:", "19:1:"}},
    };
    for (const Case &c : cases) {
        TMemoryStream stream = StreamOf(c.Rtf);
        RTFPrint scanner;
        QStringList tokens;
        while (scanner.NextToken(stream))
            tokens << QStringLiteral("%1:%2:%3").arg(scanner.TokenKind).arg(scanner.TokenParam).arg(scanner.TokenText);
        EXPECT_EQ(tokens, c.Tokens) << c.Rtf.constData();
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST(RtfPrint, PlainTextOfATitleAndALine)
{
    EXPECT_EQ(RTFToPlainText(QByteArray("{\\b Title}\\par Line\\tab 2\\par ")), QStringLiteral("Title\nLine2\n"));
    EXPECT_EQ(RTFToPlainText(QByteArray("A\\u-3?B\0C", 10)), QString::fromUtf8("A\xEF\xBF\xBD" "BC"));
}

TEST(RtfPrint, EscapingProtectsBracesAndDropsNul)
{
    EXPECT_EQ(EscapeRTF(QStringLiteral("{x}\\")), QStringLiteral("\\{x\\}\\\\"));
    EXPECT_EQ(EscapeRTF(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(EscapeRTF(QString::fromUtf16(u"a\0b", 3)), QStringLiteral("ab"));
}

TEST(RtfPrint, LayoutMovesDownByLinesAndSpacing)
{
    struct Case {
        QByteArray Rtf;
        int Advance;
    };
    // 240 twips are 12 units at 72 units per inch.
    const Case cases[] = {
        {"abc\\par", 12}, {"abc", 0}, {"\\par\\par", 24}, {"\\sa240 abc\\par", 24}, {"\\sb240 abc\\par", 24},
    };
    for (const Case &c : cases) {
        FixedPage page;
        TRect rect{0, 100, 500, 800};
        TMemoryStream stream = StreamOf(c.Rtf);
        RTFPrint renderer;
        renderer.Render(page, rect, stream, false);
        EXPECT_EQ(rect.Top - 100, c.Advance) << c.Rtf.constData();
    }
}

TEST(RtfPrint, RightTabBoldGroupsWrapAndSizes)
{
    FixedPage page;
    TRect rect{0, 0, 100, 800};
    // 2000 twips = 100 units: "12" ends there.
    TMemoryStream stream = StreamOf("\\tqr\\tx2000 Left\\tab 12\\par {\\b bold} plain\\par \\fs16 aaaa bbbb cccc\\par ");
    RTFPrint renderer;
    renderer.Render(page, rect, stream, false);
    ASSERT_GE(page.Items.size(), 6u);
    EXPECT_EQ(page.Items[1].Text, QStringLiteral("12"));
    EXPECT_EQ(page.Items[1].X, 80);
    EXPECT_EQ(page.Items[2].Text, QStringLiteral("bold"));
    EXPECT_EQ(page.Items[2].Face, 1);
    EXPECT_EQ(page.Items[3].Text, QStringLiteral(" "));
    EXPECT_EQ(page.Items[3].Face, 0);
    // Words wrap at the right edge and start again at the left indent.
    const auto &last = page.Items.back();
    EXPECT_EQ(last.Text, QStringLiteral("cccc"));
    EXPECT_EQ(last.X, 0);
    EXPECT_GT(last.Y, page.Items[4].Y);
    EXPECT_EQ(last.Points, 8);
}

// Exponents and indices of the detail texts ("m²K/W", "kg/m³") are smaller
// than their text but never under 5.5 points.
TEST(RtfPrint, SuperscriptsAndSubscriptsAreNeverUnderFiveAndAHalfPoints)
{
    struct Case {
        QByteArray Size;
        double Text, Script;
    };
    for (const Case &c : {Case{"\\fs12 ", 6, 5.5}, Case{"\\fs14 ", 7, 5.6}, Case{"\\fs20 ", 10, 8}, Case{"", 10, 8}}) {
        FixedPage page;
        TRect rect{0, 0, 400, 800};
        TMemoryStream stream = StreamOf(c.Size + "m{\\super 2}K/W kg/m{\\super 3} d{\\sub x}\\par ");
        RTFPrint renderer;
        renderer.Render(page, rect, stream, false);
        int scripts = 0;
        for (const FixedPage::Drawn &d : page.Items) {
            if (d.Text == QStringLiteral("2") || d.Text == QStringLiteral("3") || d.Text == QStringLiteral("x")) {
                ++scripts;
                EXPECT_NEAR(d.Points, c.Script, 1e-9) << c.Size.constData() << d.Text.toStdString();
            } else if (!d.Text.trimmed().isEmpty()) {
                EXPECT_NEAR(d.Points, c.Text, 1e-9) << c.Size.constData() << d.Text.toStdString();
            }
        }
        EXPECT_EQ(scripts, 3) << c.Size.constData();
    }
}

// The description lines: label, right-aligned value, unit, second value
// and its unit on the stops of the structure's data block. A label that
// reaches the value's stop, or passes every stop, pushes what follows after
// it with a gap; nothing touches or overlaps.
TEST(RtfPrint, TabsNeverLetTextRunTogether)
{
    // The stops at 180, 183, 216 and 219 units (20 twips a unit).
    const QByteArray stops = "\\tqr\\tx3600\\tx3672\\tqr\\tx4320\\tx4392 ";
    const char *const labels[] = {"Rovid:", "Egy hosszabb cim:", "Egy nagyon hosszu cim, tul minden tabulatoron:"};
    for (const char *label : labels) {
        FixedPage page;
        TRect rect{0, 0, 2000, 800};
        TMemoryStream stream = StreamOf(stops + label + QByteArray("\\tab 18.9\\tab \xB0" "C\\tab 53\\tab %\\par "));
        RTFPrint renderer;
        renderer.Render(page, rect, stream, false);
        ASSERT_GE(page.Items.size(), 5u) << label;
        const size_t first = page.Items.size() - 4;
        EXPECT_EQ(page.Items[first].Text, QStringLiteral("18.9"));
        EXPECT_EQ(page.Items[first + 1].Text, QStringLiteral("°C"));
        EXPECT_EQ(page.Items[first + 3].Text, QStringLiteral("%"));
        for (size_t i = 1; i < page.Items.size(); ++i) {
            const auto &before = page.Items[i - 1];
            const int end = before.X + 10 * int(before.Text.size());
            EXPECT_EQ(page.Items[i].Y, before.Y) << label;
            if (i >= first) {
                EXPECT_GT(page.Items[i].X, end) << label << " " << page.Items[i].Text.toStdString();
            } else {
                EXPECT_GE(page.Items[i].X, end) << label;
            }
        }
        // A short label leaves the value on its stop.
        if (QByteArray(label).size() * 10 < 140) {
            EXPECT_EQ(page.Items[first].X + 40, 180);
        }
    }
}

} // namespace

// A value a little wider than its column passes the unit's stop by less than
// two spaces: the unit still takes that stop (after a space), and what
// follows keeps its own stops.
TEST(RtfPrint, AUnitStaysOnItsStopAfterAValueSlightlyTooWide)
{
    // Stops at 180 (right), 183, 216, 300 (right) and 303 units; a tab
    // leaves a space (10) after the text before it.
    const QByteArray stops = "\\tqr\\tx3600\\tx3672\\tx4320\\tqr\\tx6000\\tx6072 ";
    FixedPage page;
    TRect rect{0, 0, 2000, 800};
    TMemoryStream stream = StreamOf(stops + "Hosszu cimke:\\tab 100/0\\tab C\\tab Masik:\\tab 7\\tab l\\par ");
    RTFPrint renderer;
    renderer.Render(page, rect, stream, false);
    // "Hosszu ", "cimke:", "100/0", "C", "Masik:", "7", "l".
    ASSERT_EQ(page.Items.size(), 7u);
    // The label ends at 130, its value follows a space later and ends at 190.
    EXPECT_EQ(page.Items[2].X, 140);
    EXPECT_EQ(page.Items[3].Text, QStringLiteral("C"));
    EXPECT_EQ(page.Items[3].X, 200);
    EXPECT_EQ(page.Items[4].X, 220);
    EXPECT_EQ(page.Items[5].X, 290);
    EXPECT_EQ(page.Items[6].X, 310);
}

TEST(RtfPrint, AnEmptyValueAtARightStopLeavesWhatFollowsOnItsOwnStops)
{
    // Stops at 180 (right), 216, 320 (right) and 323 units: a label, its
    // value (empty here), the next label, its value and its unit.
    const QByteArray stops = "\\tqr\\tx3600\\tx4320\\tqr\\tx6400\\tx6472 ";
    FixedPage page;
    TRect rect{0, 0, 2000, 800};
    TMemoryStream stream = StreamOf(stops + "Kozeg:\\tab \\tab Suru:\\tab 971\\tab kg\\par ");
    RTFPrint renderer;
    renderer.Render(page, rect, stream, false);
    ASSERT_EQ(page.Items.size(), 4u);
    EXPECT_EQ(page.Items[1].Text, QStringLiteral("Suru:"));
    EXPECT_EQ(page.Items[1].X, 216);
    // "971" ends at its right stop; its unit follows a space later.
    EXPECT_EQ(page.Items[2].X, 290);
    EXPECT_EQ(page.Items[3].X, 330);
}
