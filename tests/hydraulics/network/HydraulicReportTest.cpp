/*
 * Checks the report block of a hydraulic element and its spreadsheet cells against literal strings
 * and cell positions. The report tests fill a THydraulic by hand, pass it to
 * WriteHydraulicRTFReport in plain form, RTF form or both, and search the result for row
 * fragments. The tests run no hydraulic calculation themselves, so lengths and pressures in the
 * output go back to values stored on the object. The spreadsheet test writes the header and then
 * the element into one clipboard stream, and finds cells by their index in writing order.
 */
#include "NetworkTestSupport.h"

#include "core/ClipboardStream.h"
#include "core/HungarianLocale.h"
#include "core/PrintfStringStream.h"
#include "hydraulics/network/HydraulicReport.h"

using namespace networktest;

namespace {

class HydraulicReportTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        RegisterHydraulicReportTexts();
    }
    // The PlainText flag and the third argument go together: here the flag is set and the argument
    // is false, while Rtf() leaves the flag alone and passes true.
    QString Plain(THydraulic &h)
    {
        TPrintfStringStream stream;
        stream.PlainText = true;
        WriteHydraulicRTFReport(h, stream, false, true, context);
        return stream.Text();
    }
    QString Rtf(THydraulic &h)
    {
        TPrintfStringStream stream;
        WriteHydraulicRTFReport(h, stream, true, true, context);
        return stream.Text();
    }
    HydraulicCalcContext context;
};

} // namespace

TEST_F(HydraulicReportTest, ARoundPrintsItsLengthAdditionAndItsKvLoss)
{
    THydraulic h;
    h.Kind = KindFloorHeatingRound;
    h.Tube.Type = QStringLiteral("PE-X");
    h.Tube.LengthOrigin = 80;
    h.Tube.LengthPlus = 10;
    h.Tube.LengthPlusMode = 0;
    // Mode 0 prints the addition as a percentage, and 80 plus 10% of 80 gives 88. Mode 1, used in
    // the decimal separator test below, prints the addition in metres.
    h.Tube.Length = 88;
    h.Modes[0].PressureLossFromkv = 1200;
    const QString text = Plain(h);
    EXPECT_TRUE(text.contains(QStringLiteral(": 80 + 10% = 88 m\r\n"))) << qPrintable(text);
    // The figure after the slash belongs to Modes[1]. It is a dash here because that mode was not
    // made active.
    EXPECT_TRUE(text.contains(QStringLiteral("kv28: 1200/- Pa\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("kv23")));
    const QString rtf = Rtf(h);
    EXPECT_TRUE(rtf.contains(QStringLiteral("kv28:\\tab 1200/-\\tab Pa\\par "))) << qPrintable(rtf);
    // Kind alone changes between the two reports, so the switch from kv28 to kv23 must come from
    // it.
    h.Kind = KindConsumer;
    EXPECT_TRUE(Plain(h).contains(QStringLiteral("kv23: 1200/- Pa\r\n")));
}

TEST_F(HydraulicReportTest, ASectionWithoutKnownPressureHasAnEmptyLeftHalf)
{
    THydraulic h;
    h.Kind = KindNormalSection;
    h.Modes[0].TotalPressureLoss = 1500;
    const QString rtf = Rtf(h);
    const QString empty = QStringLiteral("\\pard\\plain \\s32\\f4\\fs20\\sb72\\lang1038\\tx4464\\tqr\\tx7776\\tx7848 \\tab ");
    // This prefix ends in the first tab with no text before it. The bold group has to start right
    // behind it, at the match position plus the prefix length; any text in the left half would
    // move it. A failed search gives -1, so the assertion stops the test before that sum is used.
    const qsizetype at = rtf.indexOf(empty);
    ASSERT_GE(at, 0) << qPrintable(rtf);
    EXPECT_EQ(rtf.indexOf(QStringLiteral("{\\b ")), at + empty.size());
    EXPECT_TRUE(rtf.contains(QStringLiteral("1500/-\\tab Pa}\\par \r\n")));
    // No pipe: neither pipe rows nor the closing row 19.
    EXPECT_FALSE(rtf.contains(QStringLiteral("m/s")));
    const QString plain = Plain(h);
    EXPECT_FALSE(plain.contains(QStringLiteral("\\tab")));
    EXPECT_TRUE(plain.endsWith(QStringLiteral(": 1500/- Pa\r\n\r\n"))) << qPrintable(plain);
}

TEST_F(HydraulicReportTest, ARadiatorLeavesOutAZeroHeatingKvLoss)
{
    THydraulic h;
    h.Kind = KindRadiator;
    // Modes[0] keeps its zero loss, and a loss in the other mode must not bring the row back.
    h.Modes[1].PressureLossFromkv = 500;
    h.ConnectionPoint[0].Name = QStringLiteral("E");
    const QString text = Plain(h);
    EXPECT_FALSE(text.contains(QStringLiteral("500")));
    EXPECT_TRUE(text.contains(QStringLiteral(": E\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(": tube\r\n"))) << "the size text of the connection";
}

// Under a decimal comma every number of the block, in both sets, shows the
// user's separator with the digits of its field.
TEST_F(HydraulicReportTest, TheBlockWritesTheUsersDecimalSeparator)
{
    // Declared before the reports are written and alive until the test ends, so Plain() and Rtf()
    // both run within its lifetime.
    const HungarianLocale hungarian;
    THydraulic h;
    h.Kind = KindFloorHeatingRound;
    h.Tube.Type = QStringLiteral("PE-X");
    h.Tube.LengthOrigin = 50.5f;
    h.Tube.LengthPlus = 1.5f;
    h.Tube.LengthPlusMode = 1;
    h.Tube.Length = 52;
    h.Modes[0].Speed = 0.1f;
    h.Modes[0].dpProMeter = 12.98f;
    h.Modes[0].Pdin = 4.8066f;
    // An active second mode prints its unset values as 0 instead of a dash, hence "12,98/0".
    h.Modes[1].Active = 1;
    h.Modes[1].Speed = 0.256f;
    h.Modes[0].TotalPressureLoss = 1875.5f;
    // The rows also fix the rounding: speed 0.1 is padded to 0,10 and 0.256 becomes 0,26, 4.8066
    // becomes 4,807, and the total loss 1875.5 loses its decimals and becomes 1876.
    const struct {
        const char *plain;
        const char *rtf;
    } rows[] = {
        {": 50,5 + 1,5m = 52 m\r\n", ":\\tab 50,5 + 1,5m = 52\\tab m"},
        {": 0,10/0,26 m/s\r\n", ":\\tab 0,10/0,26\\tab m/s"},
        {": 12,98/0 Pa/m\r\n", ":\\tab 12,98/0\\tab Pa/m"},
        {": 4,807/0 Pa\r\n", ":\\tab 4,807/0\\tab Pa"},
        {": 1876/0 Pa\r\n\r\n", "1876/0\\tab Pa}"},
    };
    const QString plain = Plain(h);
    const QString rtf = Rtf(h);
    for (const auto &r : rows) {
        EXPECT_TRUE(plain.contains(QString::fromUtf8(r.plain))) << r.plain << "\n" << qPrintable(plain);
        EXPECT_TRUE(rtf.contains(QString::fromUtf8(r.rtf))) << r.rtf << "\n" << qPrintable(rtf);
    }
}

TEST_F(HydraulicReportTest, SpreadsheetRowsCarryResistsUnlessExported)
{
    THydraulic h;
    h.Kind = KindConsumer;
    h.Resists.resize(3);
    for (int k = 0; k < 3; ++k)
        h.Resists[size_t(k)].Name = QStringLiteral("R%1").arg(k);
    h.Valve[1].Type = QStringLiteral("V");
    h.Valve[1].Mode = 4;
    TClipboardStream clip;
    WriteHydraulicBiffHeader(clip, 17);
    // Five cells come before the 50 column titles. The last of the five stands at 17 + 43 = 60,
    // where the seven resist columns begin after the 43 columns of the element.
    ASSERT_EQ(clip.Cells.size(), 5u + 50u);
    EXPECT_EQ(clip.Cells[4].Column, 17 + 43);
    EXPECT_EQ(clip.Cells.back().Column, 17 + 49);
    clip.SetExcelRow(2);
    // The return value is the number of sheet rows used, one per resist here, so a caller can tell
    // where the next element may start.
    EXPECT_EQ(WriteHydraulicBiffRow(h, clip, 17), 3);
    // Skips the 5 + 50 header cells, so the indexes below count from the first cell of the
    // element.
    std::vector<TClipboardExcelCell> rows(clip.Cells.begin() + 55, clip.Cells.end());
    ASSERT_EQ(rows.size(), 43u + 3 * 7u);
    EXPECT_EQ(rows[28].Text, QStringLiteral("V"));
    EXPECT_EQ(rows[30].Text, QStringLiteral("mode 4"));
    EXPECT_TRUE(rows[31].Text.isEmpty()) << "no position for an open valve";
    // Resist k starts at index 43 + 7k, that is 43, 50 and 57, in sheet rows 2, 3 and 4. The first
    // resist shares its row with the element's own cells.
    EXPECT_EQ(rows[43].Column, 17 + 43);
    EXPECT_EQ(rows[43].Row, 2);
    EXPECT_EQ(rows[44].Text, QStringLiteral("R0"));
    EXPECT_EQ(rows[50].Row, 3);
    EXPECT_EQ(rows[51].Text, QStringLiteral("R1"));
    EXPECT_EQ(rows[57].Row, 4);

    TClipboardStream rtf;
    WriteResistRTFRows(h, rtf);
    const QString table = rtf.RtfPart.Text();
    EXPECT_EQ(table.count(QStringLiteral("\\trhdr")), 1) << "one table header";
    EXPECT_EQ(table.count(QStringLiteral("\\ql\\fs20 1\\cell ")), 3);

    // With the constructor flag set, the resist caption, titles and cells drop out, and the
    // element takes one row despite its three resists.
    TClipboardStream exported(true);
    WriteHydraulicBiffHeader(exported, 0);
    EXPECT_EQ(exported.Cells.size(), 4u + 43u);
    exported.SetExcelRow(2);
    EXPECT_EQ(WriteHydraulicBiffRow(h, exported, 0), 1);
    EXPECT_EQ(exported.Cells.size(), 4u + 43u + 43u);
}
