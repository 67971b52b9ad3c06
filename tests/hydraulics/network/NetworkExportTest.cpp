// The rows of the network tables' export: the RTF table under its document
// head and the spreadsheet cells under their title row, in the named and the
// section layout, with the valve each part shows.

#include "NetworkTestSupport.h"

#include "hydraulics/network/HydraulicColumns.h"
#include "hydraulics/network/NetworkTablesExport.h"

#include "core/ClipboardStream.h"
#include "platform/CodePage.h"

#include <map>

using namespace networktest;

namespace {

class NetworkExportTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // The shipped texts: the titles and the head's captions.
        ASSERT_TRUE(SelectEnglishUserInterface(true));
        Languages().SelectSecondLanguage(QStringLiteral("English"));
    }

    // 12.5 m of pipe between A and B; every value of the export distinct,
    // the cooling ones a tenth of the heating ones.
    static THydraulic Element()
    {
        THydraulic h;
        h.Kind = KindConsumer;
        h.ConnectionPoint[0].Name = QStringLiteral("A");
        h.ConnectionPoint[1].Name = QStringLiteral("B");
        h.Tube.Type = QStringLiteral("Cső");
        h.Tube.Size = QStringLiteral("DN20");
        h.Tube.Length = 12.5f;
        for (int m = 0; m < 2; ++m) {
            ModeData &d = h.Modes[size_t(m)];
            const float f = m == 0 ? 1.0f : 0.1f;
            d.Active = 1;
            d.Power = 5000 * f;
            d.Volume = 214.3f * f;
            d.Speed = 0.456f * f;
            d.dpProMeter = 100 * f;
            d.TubePressureLoss = 1250 * f;
            d.Pdin = 80 * f;
            d.ResistsPressureLoss = 300 * f;
            d.PressureLossFromPoint = 40 * f;
            d.TotalPressureLoss = 12345 * f;
            d.AvailablePressure = 20000 * f;
            d.ValvePosition = {QStringLiteral("p0"), QStringLiteral("p1")};
            d.TrottlePressure = {500 * f, 2000 * f};
        }
        return h;
    }
    static void SetValve(THydraulic &h, int v, const QString &type, qint16 mode)
    {
        h.Valve[size_t(v)].Type = type;
        h.Valve[size_t(v)].Mode = mode;
        h.Valve[size_t(v)].Size = QStringLiteral("DN15");
        h.Valve[size_t(v)].PositionName = QStringLiteral("kézi %1").arg(v);
    }
    static QString Rtf(TClipboardStream &stream) { return CodePage::Decode(CodePage::Ansi, stream.RtfPart.Data()); }
    static QString Cell(const QString &text) { return RtfUserText(text) + QStringLiteral("\\cell "); }
    // The cells of one spreadsheet row by column.
    static std::map<int, TClipboardExcelCell> Row(const TClipboardStream &stream, int row)
    {
        std::map<int, TClipboardExcelCell> cells;
        for (const TClipboardExcelCell &c : stream.Cells)
            if (c.Row == row)
                cells[c.Column] = c;
        return cells;
    }
};

TEST_F(NetworkExportTest, TheFirstRowWritesTheHeadAndTitlesAndLaterRowsNeither)
{
    for (const bool named : {true, false}) {
        TClipboardStream stream(true);
        THydraulic h = Element();
        ExportNetworkTables(h, stream, named, QStringLiteral("K1"), 0);
        ExportNetworkTables(h, stream, named, QStringLiteral("K2"), 0);
        const QString rtf = Rtf(stream);
        EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1"))) << named;
        EXPECT_FALSE(stream.RtfHeaderPending);
        EXPECT_EQ(rtf.count(QStringLiteral("\\paperw11906\\paperh16838\\margl720\\margr360\\margt720\\margb720")), 1);
        EXPECT_EQ(rtf.count(QStringLiteral("\\trowd")), 1);
        // The head's captions are translated; none stays a key.
        EXPECT_FALSE(rtf.contains(QStringLiteral("CID_"))) << rtf.toStdString();
        EXPECT_EQ(rtf.contains(QStringLiteral("\\cellx1518")), named);
        EXPECT_EQ(rtf.contains(QStringLiteral("\\cellx8071")), !named);
        EXPECT_TRUE(rtf.contains(named ? QStringLiteral("{\\b Name}") : QStringLiteral("{\\b Pipe}")));
        // Two header rows and the two elements.
        EXPECT_EQ(rtf.count(QStringLiteral("\\row")), 4);
        // One title row, then one row per element, of 16 or 15 cells.
        const auto titles = Row(stream, 0);
        ASSERT_EQ(titles.size(), named ? 16u : 15u);
        EXPECT_EQ(titles.at(0).Text, named ? QStringLiteral("Name") : QStringLiteral("Section"));
        EXPECT_EQ(titles.rbegin()->second.Text, QStringLiteral("Pressure reserve [Pa]"));
        for (const auto &[column, cell] : titles)
            EXPECT_FALSE(cell.Text.startsWith(QStringLiteral("IDS_"))) << column;
        // Without a valve its three cells stay empty; the required
        // throttling is still the last column.
        for (const int row : {1, 2}) {
            const auto cells = Row(stream, row);
            ASSERT_EQ(cells.size(), named ? 13u : 12u) << row;
            EXPECT_EQ(cells.rbegin()->first, named ? 15 : 14) << row;
        }
        EXPECT_EQ(Row(stream, 3).size(), 0u);
        EXPECT_EQ(stream.Row, 3);
        if (named) {
            EXPECT_EQ(Row(stream, 2).at(0).Text, QStringLiteral("K2"));
        }
    }
}

TEST_F(NetworkExportTest, RowsCarryTheValveEachPartShows)
{
    const QString section = QString::fromUtf16(u"A\u2014B");
    const struct {
        const char *What;
        qint32 Kind;
        std::vector<std::pair<const char *, qint16>> Valves;
        int Throttling;  // the RTF table's valve
        int Regulating;  // the spreadsheet's valve
        QString RtfPosition, RtfThrottle, SheetPosition, SheetThrottle;
        float FormLosses;
    } cases[] = {
        {"no valve", KindConsumer, {}, -1, -1, {}, {}, {}, {}, 340},
        // A fixed valve counts in the form losses; the calculated one is
        // shown in both parts.
        {"fixed and calculated", KindConsumer, {{"V0", 1}, {"V1", 0}}, 1, 1, "p1", "2000", "p1", "2000", 840},
        // Two calculated valves: the RTF shows the last, the sheet the first.
        {"two calculated", KindConsumer, {{"V0", 2}, {"V1", 3}}, 1, 0, "p1", "2000", "p0", "500", 340},
        // A valve the user sets: in the sheet with its position name only.
        {"picked position", KindConsumer, {{"V0", 6}}, -1, 0, {}, {}, "kézi 0", "500", 840},
        // A regulator's controller: the valve text alone.
        {"regulator", KindPressureDifference, {{"V0", 0}}, 0, 0, {}, {}, {}, {}, 340},
    };
    for (const auto &c : cases) {
        THydraulic h = Element();
        h.Kind = c.Kind;
        for (size_t v = 0; v < c.Valves.size(); ++v)
            SetValve(h, int(v), QString::fromLatin1(c.Valves[v].first), c.Valves[v].second);
        EXPECT_EQ(NetworkExportThrottlingValve(h), c.Throttling) << c.What;
        EXPECT_EQ(NetworkExportRegulatingValve(h), c.Regulating) << c.What;
        TClipboardStream stream(true);
        ExportNetworkTables(h, stream, false, QStringLiteral("unused"), 0);
        const QString rtf = Rtf(stream);
        const QString rtfValve = c.Throttling < 0 ? QString() : GetValveText(h, c.Throttling, false);
        ASSERT_FALSE(c.Throttling >= 0 && rtfValve.isEmpty()) << c.What;
        const QString expected = QStringLiteral("\\ql ") + Cell(section) + QStringLiteral("\\qr ") +
                                 Cell(QStringLiteral("5000")) + Cell(QStringLiteral("214.3")) +
                                 QStringLiteral("\\ql ") + Cell(GetTubeText(h)) + QStringLiteral("\\qr ") +
                                 Cell(QStringLiteral("12.5")) + Cell(QStringLiteral("0.456")) +
                                 Cell(QStringLiteral("12345")) + QStringLiteral("\\ql ") + Cell(rtfValve) +
                                 Cell(c.RtfPosition) + QStringLiteral("\\qr ") + Cell(c.RtfThrottle) +
                                 QStringLiteral("\\row");
        EXPECT_TRUE(rtf.contains(expected)) << c.What << "\n" << expected.toStdString() << "\n" << rtf.toStdString();
        EXPECT_FALSE(rtf.contains(QStringLiteral("unused")));

        const auto row = Row(stream, 1);
        const auto text = [&](int column) { return row.count(column) ? row.at(column).Text : QString(); };
        const auto number = [&](int column) {
            return row.count(column) && row.at(column).IsNumber ? row.at(column).Text.toDouble() : -1.0;
        };
        // The section layout has no name: its columns start at the section.
        EXPECT_EQ(text(0), section) << c.What;
        EXPECT_DOUBLE_EQ(number(1), 5000);
        EXPECT_NEAR(number(2), 214.3, 1e-3);
        EXPECT_EQ(text(3), GetTubeText(h));
        EXPECT_NEAR(number(4), 12.5, 1e-4);
        EXPECT_NEAR(number(5), 0.456, 1e-5);
        EXPECT_DOUBLE_EQ(number(6), 100);
        EXPECT_DOUBLE_EQ(number(7), 1250);
        EXPECT_DOUBLE_EQ(number(8), 80);
        EXPECT_NEAR(number(9), c.FormLosses, 1e-3) << c.What;
        EXPECT_DOUBLE_EQ(number(10), 12345);
        EXPECT_EQ(text(11), c.Regulating < 0 ? QString() : GetValveText(h, c.Regulating, false)) << c.What;
        EXPECT_EQ(text(12), c.SheetPosition) << c.What;
        if (c.SheetThrottle.isEmpty())
            EXPECT_EQ(row.count(13), 0u) << c.What;
        else
            EXPECT_DOUBLE_EQ(number(13), c.SheetThrottle.toDouble()) << c.What;
        // The required throttling stays in the last column.
        EXPECT_DOUBLE_EQ(number(14), 20000 - 12345) << c.What;
        EXPECT_EQ(row.rbegin()->first, 14) << c.What;
    }
}

TEST_F(NetworkExportTest, TheNamedLayoutLeadsWithTheNameAndAnOpenCoolingCalculationExportsCooling)
{
    THydraulic h = Element();
    SetValve(h, 0, QStringLiteral("V0"), 0);
    TClipboardStream stream(true);
    ExportNetworkTables(h, stream, true, QStringLiteral("Fan{coil}"), 1);
    const QString rtf = Rtf(stream);
    const QString expected = QStringLiteral("\\ql ") + Cell(QStringLiteral("Fan{coil}")) +
                             Cell(QString::fromUtf16(u"A\u2014B")) + QStringLiteral("\\qr ") +
                             Cell(QStringLiteral("500")) + Cell(QStringLiteral("21.43")) + QStringLiteral("\\ql ") +
                             Cell(GetValveText(h, 0, false)) + Cell(QStringLiteral("p0")) + QStringLiteral("\\qr ") +
                             Cell(QStringLiteral("50")) + QStringLiteral("\\row");
    EXPECT_TRUE(rtf.contains(expected)) << expected.toStdString() << "\n" << rtf.toStdString();
    const auto row = Row(stream, 1);
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(row.at(0).Text, QStringLiteral("Fan{coil}"));
    EXPECT_DOUBLE_EQ(row.at(2).Text.toDouble(), 500);
    EXPECT_NEAR(row.at(3).Text.toDouble(), 21.43, 1e-4);
    EXPECT_NEAR(row.at(6).Text.toDouble(), 0.0456, 1e-6);
    EXPECT_NEAR(row.at(11).Text.toDouble(), 1234.5, 1e-2);
    EXPECT_NEAR(row.at(14).Text.toDouble(), 50, 1e-4);
    EXPECT_NEAR(row.at(15).Text.toDouble(), 2000 - 1234.5, 1e-2);
}

} // namespace
