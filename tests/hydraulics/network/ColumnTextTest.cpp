/*
 * Checks the text that GetColumnText builds for a list cell from a THydraulic, picked by a numeric
 * column ID. The tests fill in a hydraulic record by hand, without running a calculation, and read
 * cells through the fixture's helper. What a cell shows also depends on the shared context: its
 * open network picks the mode, and its options supply the limits that turn a value red, seen as a
 * leading "\red".
 */
#include "NetworkTestSupport.h"

#include "core/ListHeaderFormat.h"
#include "devicedb/core/DeviceDBItem.h"
#include "hydraulics/network/HydraulicColumns.h"
#include "storage/ProjektOptions.h"

using namespace networktest;

namespace {

class ColumnTextTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        // The context holds a pointer, so a limit changed in options halfway through a test
        // already counts for the next Cell call.
        context.Options = &options;
    }
    // Drops GetColumnText's return value, so a test that needs the answer for an unknown column
    // has to call that function directly.
    QString Cell(THydraulic &h, qint16 id)
    {
        TListHeaderFormatCol column;
        column.ID = id;
        column.ShowZero = true;
        QString text;
        GetColumnText(h, column, text, context);
        return text;
    }
    TProjektOptions options;
    HydraulicCalcContext context;
};

} // namespace

TEST_F(ColumnTextTest, TwoModesJoinWithADashForAnInactiveOne)
{
    THydraulic section;
    section.Kind = KindNormalSection;
    section.Modes[0].TotalPressureLoss = 1200;
    section.Modes[1].TotalPressureLoss = 800;
    section.CalcErrors = 1 << 9; // cooling's "not enough pressure"
    section.Valve[0].Type = QStringLiteral("V");
    section.Valve[0].Mode = 2;
    EXPECT_EQ(Cell(section, 11), QStringLiteral("1200/-"));
    EXPECT_EQ(Cell(section, 12), QStringLiteral("-1200/-"))
        << "the cooling mark of an inactive mode is dropped";

    THydraulic radiator;
    radiator.Kind = KindRadiator;
    radiator.Modes[0].TotalPressureLoss = 1200;
    EXPECT_EQ(Cell(radiator, 11), QStringLiteral("1200"));

    // With a network open the cell holds only the mode at StreamIndex, so the joined "1200/-"
    // becomes the single figure 800.
    context.NetworkOpen = true;
    context.StreamIndex = 1;
    section.Modes[1].Active = 1;
    // Bit 8 is heating's mark, while the mode shown is cooling.
    section.CalcErrors = 1 << 8;
    EXPECT_EQ(Cell(section, 11), QStringLiteral("800"));
    EXPECT_EQ(Cell(section, 12), QStringLiteral("\\red-800")) << "red when either mode is marked";
}

TEST_F(ColumnTextTest, NamesSizesAndTheListedValve)
{
    THydraulic h;
    h.Kind = KindConsumer;
    h.ConnectionPoint[0].Name = QStringLiteral("A");
    h.ConnectionPoint[1].Name = QStringLiteral("B");
    EXPECT_EQ(Cell(h, 22), QString::fromUtf8("A\u2014B"));
    // Size stays empty: column 4 then reads "Auto" and column 27 gives the recommended size.
    h.Tube.RecommendedSize = QStringLiteral("DN20");
    EXPECT_EQ(Cell(h, 4), QStringLiteral("Auto"));
    EXPECT_EQ(Cell(h, 27), QStringLiteral("DN20"));
    h.Tube.Type = QStringLiteral("Acél");
    h.CalcErrors = 1 << ErrTubeType;
    EXPECT_EQ(Cell(h, 3), QStringLiteral("\\redAcél"));
    // Not in the catalogue: the name built from the type and the size.
    EXPECT_EQ(Cell(h, 18), DeviceDBItem::GetFullNameFromBase(QStringLiteral("Acél"), QStringLiteral("DN20")));

    struct Case {
        qint16 Mode0, Mode1;
        const char *Listed;
    };
    // Mode 6 gives way to mode 2 in either slot, mode 0 goes before mode 2, and a tie keeps slot
    // 0.
    for (const Case &c : {Case{6, 2, "W1"}, Case{2, 6, "W0"}, Case{6, 6, "W0"}, Case{2, 0, "W1"}}) {
        THydraulic v;
        v.Kind = KindConsumer;
        v.Valve[0] = {QStringLiteral("W0"), c.Mode0, QString(), QString(), QString()};
        v.Valve[1] = {QStringLiteral("W1"), c.Mode1, QString(), QString(), QString()};
        EXPECT_EQ(Cell(v, 15), QString::fromLatin1(c.Listed)) << c.Mode0 << c.Mode1;
    }
    THydraulic none;
    EXPECT_TRUE(Cell(none, 15).isEmpty());
    EXPECT_TRUE(Cell(none, 18).isEmpty());
}

TEST_F(ColumnTextTest, FlowsLimitsAndTemperatures)
{
    THydraulic h;
    h.Kind = KindNormalSection;
    // 360 kg/h at 1000 kg/m3 is 0.36 m3/h, that is 6 l/min.
    h.Modes[0].Volume = 360;
    h.Modes[0].Medium.Ro = 1000;
    h.Modes[0].Medium.ForwardTemperature = 70;
    h.Modes[0].Medium.BackwardTemperature = 50;
    EXPECT_EQ(Cell(h, 46), QStringLiteral("6/-"));
    EXPECT_EQ(Cell(h, 69), QStringLiteral("70/50/-"));

    // A speed above the kind's limit is red; without a limit it is not.
    h.Modes[0].Speed = 0.8f;
    options.NormalSection.Hydraulic.SpeedMax = 0.5f;
    EXPECT_EQ(Cell(h, 17), QStringLiteral("\\red0.8/-"));
    options.NormalSection.Hydraulic.SpeedMax = 0;
    EXPECT_EQ(Cell(h, 17), QStringLiteral("0.8/-"));
    h.Kind = KindPressureLimiter;
    // The limit is set again so that the missing red comes from the kind, not from the 0 above.
    options.NormalSection.Hydraulic.SpeedMax = 0.5f;
    EXPECT_EQ(Cell(h, 17), QStringLiteral("0.8/-")) << "a limiter has no limits";

    TListHeaderFormatCol unknown;
    unknown.ID = 99;
    // Filled beforehand to show that an unknown ID clears the text.
    QString text = QStringLiteral("x");
    EXPECT_FALSE(GetColumnText(h, unknown, text, context));
    EXPECT_TRUE(text.isEmpty());
}
