/*
 * Checks how hydraulic elements get their pipe and valve sizes, from the catalogue lookup and the
 * recommended size to size steps, smaller candidates for the optimiser and the setting of a
 * regulating valve. The fixture stores a small pipe series and valve families, and each test
 * builds an element that refers to them by name. A size chosen by the user and a recommended one
 * are separate fields, and many checks turn on which of the two is read or written. Several
 * functions read results left in the element by CalculatePressureLoss, so those tests calculate
 * first.
 */
#include "NetworkTestSupport.h"

#include "devicedb/items/ItemCaches.h"

#include <array>
#include "hydraulics/network/HydraulicSizing.h"
#include "hydraulics/network/HydraulicValves.h"
#include "core/StringOptions.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace networktest;

namespace {

// DN is the nominal size used in limits and connections, while d is the inner diameter in
// millimetres that water content and losses need. The two differ, as with DN 20 and 21.7 mm.
struct SizeRow {
    const char *Name;
    qint16 DN;
    float d;
};

// A steel-like pipe series of the "Csövek" group with the given sizes.
TubeDBItem PipeSeries(const QString &name, std::initializer_list<SizeRow> rows)
{
    TubeDBItem tube(name, QStringLiteral("Csövek"));
    for (const SizeRow &row : rows) {
        TubeSubType size;
        size.SizeName.SetText(QStringLiteral("hun"), QString::fromLatin1(row.Name));
        size.DN = row.DN;
        size.d = row.d;
        size.dk = row.d + 5;
        size.dsz = row.DN;
        size.v = 1.5f;
        size.e = 0.045f;
        tube.Sizes.push_back(size);
    }
    return tube;
}

// The context holds a pointer to the options member, so a test can change a limit in options and
// the next call sees it without setting up the context again.
class SizingTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below already write to the store.
        NetworkFixture::SetUp();
        context.Options = &options;
        TubeDBItem tube = PipeSeries(QStringLiteral("Cső"), {{"DN10", 10, 12.5f},
                                                             {"DN15", 15, 16.0f},
                                                             {"DN20", 20, 21.7f},
                                                             {"DN25", 25, 27.3f},
                                                             {"DN32", 32, 36.0f}});
        Store().CreateItem(tube.Type, tube.Name());
        tube.Save(Store());

        OverflowValveDBItem overflow(QStringLiteral("Átfolyó"), QStringLiteral("Szelepek"));
        // Two sizes are enough to test one step down and the refusal of the next.
        for (qint16 dn : {qint16(15), qint16(20)}) {
            OverflowValveSubType s;
            s.SizeName.SetText(QStringLiteral("hun"), QStringLiteral("DN%1").arg(dn));
            s.DN = dn;
            s.PressureLineSteep = 1000; // a test line, any slope above 0
            overflow.Sizes.push_back(s);
        }
        Store().CreateItem(overflow.Type, overflow.Name());
        overflow.Save(Store());

        StorePresettableValve(Store());
    }
    // The volume is in litres per hour and is set for heating only. The pipe's chosen and
    // recommended sizes stay empty, so a test decides which of them is filled.
    THydraulic Section(float volume)
    {
        THydraulic h;
        h.Kind = KindNormalSection;
        h.Tube.Type = QStringLiteral("Cső");
        h.Tube.Length = 10;
        h.Modes[0].Medium.Ro = 1000;
        h.Modes[0].Medium.Nu = 4e-7f;
        h.Modes[0].Volume = volume;
        return h;
    }
    TProjektOptions options;
    HydraulicCalcContext context;
};

} // namespace

// Diameter in millimetres and length in metres give litres: 10 * 16² * π / 4000 = 2.01. A length
// of 0 or a pipe type the catalogue lacks gives 0, not an error.
TEST_F(SizingTest, TheWaterContentOfTenMetresOfSixteenMillimetres)
{
    THydraulic h = Section(0);
    h.Tube.Size = QStringLiteral("DN15");
    EXPECT_NEAR(GetWaterContent(h), 10 * 16.0 * 16.0 * std::numbers::pi / 4000, 1e-6);
    EXPECT_NEAR(GetWaterContent(h), 2.01, 0.005);
    EXPECT_FLOAT_EQ(GetInnerDiameter(h), 16.0f);
    h.Tube.Length = 0;
    EXPECT_EQ(GetWaterContent(h), 0);
    h.Tube.Type = QStringLiteral("nincs");
    h.Tube.Length = 10;
    EXPECT_EQ(GetWaterContent(h), 0);
    EXPECT_EQ(GetInnerDiameter(h), 0);
}

// The size an element found in a pipe item is not taken from that item for
// another size name, nor for another item, nor for a copy whose sizes differ.
TEST_F(SizingTest, TheSizeInUseIsFoundAgainForAnotherNameOrPipeItem)
{
    TubeDBItem tube(QStringLiteral("A"), QString());
    for (qint16 dn : {qint16(15), qint16(20), qint16(25)}) {
        TubeSubType size;
        size.SizeName.SetText(QStringLiteral("hun"), QStringLiteral("DN%1").arg(dn));
        size.DN = dn;
        tube.Sizes.push_back(size);
    }
    // The copy has the same name and the same sizes in other places: DN 25 is at index 2 in the
    // original and at index 0 here. An index remembered from one list would pick DN 15 in the
    // other.
    TubeDBItem reversed = tube;
    std::reverse(reversed.Sizes.begin(), reversed.Sizes.end());
    THydraulic h = Section(0);
    // The lambda holds the element by reference, so it sees each size name set later. -1 stands
    // for a null result.
    const auto dnOf = [&](const TubeDBItem &item) {
        const TubeSubType *s = TubeSizeInUse(h, item);
        return s ? s->DN : qint16(-1);
    };
    // A chosen size wins over the recommended one even when the item lacks it, so DN99 finds
    // nothing although DN15 is recommended. The closing DN25 row checks that a failed lookup does
    // not spoil the next one.
    const struct {
        const char *Size;
        const char *Recommended;
        qint16 DN;
    } cases[] = {{"DN25", "", 25}, {"DN20", "", 20}, {"", "DN15", 15}, {"", "", -1}, {"DN99", "DN15", -1}, {"DN25", "", 25}};
    for (const auto &c : cases) {
        h.Tube.Size = QString::fromLatin1(c.Size);
        h.Tube.RecommendedSize = QString::fromLatin1(c.Recommended);
        EXPECT_EQ(dnOf(tube), c.DN) << c.Size << "/" << c.Recommended;
        EXPECT_EQ(dnOf(reversed), c.DN) << c.Size << "/" << c.Recommended;
        EXPECT_EQ(dnOf(tube), c.DN) << c.Size << "/" << c.Recommended;
    }
    // A size taken out of the list in place is noticed without a new item.
    h.Tube.Size = QStringLiteral("DN25");
    // This call finds DN 25 at index 2. Erasing the first size moves it to index 1, where it must
    // still be found, and removing the last size takes DN 25 itself away.
    EXPECT_EQ(dnOf(tube), 25);
    tube.Sizes.erase(tube.Sizes.begin());
    EXPECT_EQ(dnOf(tube), 25);
    tube.Sizes.pop_back();
    EXPECT_EQ(dnOf(tube), -1);
    // The pipe's connection DN comes from the same size.
    h.Tube.Size = QStringLiteral("DN20");
    h.ConnectionPoint[0].Size = TConnectionPoint::SizeWithTube;
    EXPECT_EQ(GetConnectionDNAt(h, 0), 20);
}

TEST_F(SizingTest, ARecommendedSizeWhoseNameRepeatsIsTheFirstOfThatName)
{
    TubeDBItem tube = PipeSeries(QStringLiteral("Ismétlő"), {{"DN15", 15, 16.0f}, {"DN20", 20, 21.7f}, {"DN15", 40, 41.0f}});
    // Each entry gives the index of the first size with the same name, so the third size, also
    // called DN15, points back to 0.
    EXPECT_EQ(tube.FirstSizeIndices(), (std::vector<int>{0, 1, 0}));
    Store().CreateItem(tube.Type, tube.Name());
    tube.Save(Store());

    // Only the third size lies in the DN range: it is chosen, and its name
    // stands for the first size of that name, as everywhere else.
    THydraulic h = Section(500);
    h.Tube.Type = tube.Name();
    h.Modes[0].Active = 1;
    // Of the DNs 15, 20 and 40 only 40 lies between 30 and 50. The recommendation is kept as a
    // name, so looking it up again gives DN 15 and 16 mm, not DN 40 and 41 mm.
    h.Tube.SizeLimitMin = 30;
    h.Tube.SizeLimitMax = 50;
    ASSERT_TRUE(CalculatePressureLoss(h, StepReset | StepSizing | StepLosses, context));
    EXPECT_EQ(h.Tube.RecommendedSize, QStringLiteral("DN15"));
    EXPECT_EQ(h.Tube.DN, 15);
    EXPECT_FLOAT_EQ(GetInnerDiameter(h), 16.0f);
}

// A step starts from the size in use, chosen or recommended, and writes the neighbour into the
// chosen size. At the end of the list it returns false and keeps the size. An element without a
// pipe type has nothing to step and counts as success.
TEST_F(SizingTest, SizeStepsFollowTheCatalogueList)
{
    THydraulic none;
    none.Kind = KindConsumer;
    EXPECT_TRUE(IncreaseSize(none));
    EXPECT_TRUE(none.Tube.Size.isEmpty());

    THydraulic h = Section(0);
    h.Tube.RecommendedSize = QStringLiteral("DN25");
    EXPECT_TRUE(IncreaseSize(h));
    EXPECT_EQ(h.Tube.Size, QStringLiteral("DN32"));
    EXPECT_FALSE(IncreaseSize(h));
    EXPECT_EQ(h.Tube.Size, QStringLiteral("DN32"));
    EXPECT_TRUE(DecreaseSize(h));
    EXPECT_EQ(h.Tube.Size, QStringLiteral("DN25"));

    // For a pressure limiter the step moves the valve's size, not the pipe's. The valve family
    // starts at DN 15, so the second step down fails although the pipe series still has DN 10.
    THydraulic limiter;
    limiter.Kind = KindPressureLimiter;
    limiter.Tube.Type = QStringLiteral("Cső");
    limiter.Tube.Size = QStringLiteral("DN20");
    limiter.Valve[0].Type = QStringLiteral("Átfolyó");
    limiter.Valve[0].Size = QStringLiteral("DN20");
    EXPECT_TRUE(DecreaseSize(limiter));
    EXPECT_EQ(limiter.Valve[0].Size, QStringLiteral("DN15"));
    EXPECT_EQ(limiter.Tube.Size, QStringLiteral("DN20"));
    EXPECT_FALSE(DecreaseSize(limiter));

    // A type the catalogue lacks: unchanged.
    limiter.Valve[0].Type = QStringLiteral("nincs");
    EXPECT_FALSE(IncreaseSize(limiter));
    EXPECT_EQ(limiter.Valve[0].Size, QStringLiteral("DN15"));
}

TEST_F(SizingTest, FixedSizesAndRequiredPressure)
{
    struct Case {
        qint32 Kind;
        bool WithSize;
        bool Fixed;
    };
    // A radiator is fixed only once it has a chosen size. The floor heating round and the pressure
    // limiter are fixed even without one.
    for (const Case &c : {Case{KindRadiator, false, false}, Case{KindRadiator, true, true},
                          Case{KindConsumer, false, false}, Case{KindNormalSection, false, false},
                          Case{KindFloorHeatingRound, false, true}, Case{KindPressureLimiter, false, true}}) {
        THydraulic h;
        h.Kind = c.Kind;
        if (c.WithSize)
            h.Tube.Size = QStringLiteral("DN15");
        EXPECT_EQ(IsSizeFixed(h), c.Fixed) << c.Kind;
    }
    THydraulic h;
    h.Kind = KindConsumer;
    // The consumer needs its own 1000 Pa plus the 300 Pa throttled by valve 0 in mode 2. The 50 Pa
    // of valve 1 in mode 4 are left out, and a pressure difference element adds no throttling at
    // all.
    h.Modes[0].TotalPressureLoss = 1000;
    h.Modes[0].TrottlePressure = {300, 50};
    h.Valve[0] = {QStringLiteral("V"), 2, {}, {}, {}};
    h.Valve[1] = {QStringLiteral("W"), 4, {}, {}, {}};
    EXPECT_FLOAT_EQ(GetRequiredPressure(h, 0), 1300);
    h.Kind = KindPressureDifference;
    EXPECT_FLOAT_EQ(GetRequiredPressure(h, 0), 1000);
}

TEST_F(SizingTest, SmallerCandidatesStopAtTheFirstBrokenLimit)
{
    // 200 l/h flow at about 0.45 m/s in the DN 10 pipe and 0.28 m/s in DN 15. Both are below 0.5
    // m/s, so the speed limit alone would not rule out DN 10.
    options.NormalSection.Hydraulic.SpeedMax = 0.5f;
    options.NormalSection.Hydraulic.PressureProMeterMax = 100;
    THydraulic h = Section(200);
    HydraulicCalcContext &ctx = context;
    EXPECT_EQ(RecommendTubeSize(h, ctx), 15);
    EXPECT_EQ(h.Tube.RecommendedSize, QStringLiteral("DN15"));
    // Raising the recommendation to the largest size makes room below it: DN 25, 20 and 15 become
    // candidates, and the search ends at DN 10.
    h.Tube.RecommendedSize = QStringLiteral("DN32");
    // The losses have to be current before candidates are collected, because each increase is
    // measured against the present pipe loss.
    CalculatePressureLoss(h, StepLosses, ctx);
    TSectionOpt record;
    CollectSmallerSizes(h, record, 0, ctx, OptimiserFactors());
    // Both sizes are asserted because the checks below index into the candidates.
    ASSERT_EQ(record.CandidateCount(), 3);
    ASSERT_EQ(record.Increases.size(), 3u);
    EXPECT_EQ(record.GetSizeName(0), QStringLiteral("DN25"));
    EXPECT_EQ(record.GetSizeName(2), QStringLiteral("DN15"));
    // Beyond the list the last candidate stands for every further one.
    EXPECT_EQ(record.GetSizeName(5), QStringLiteral("DN15"));
    EXPECT_EQ(record.GetPressureIncrease(5), record.GetPressureIncrease(2));
    // Each candidate costs its own pipe loss less the present one.
    const TubeDBItem &tube = *TubeCache().Get(QStringLiteral("Cső"), Store());
    // Litres per hour become m³/s, the unit the gradient call takes. The gradient is per metre, so
    // the 10 m pipe multiplies it by 10.
    const double q = 200.0 / 1000 / 3600;
    const float r25 = float(tube.GetPressureGradient(QStringLiteral("DN25"), q, 1000, 4e-7));
    EXPECT_NEAR(record.GetPressureIncrease(0), 10 * r25 - h.Modes[0].TubePressureLoss, 0.5);
    EXPECT_LT(record.GetPressureIncrease(0), record.GetPressureIncrease(1));

    // A gradient limit of 0 stops at once; a chosen size gives none.
    options.NormalSection.Hydraulic.PressureProMeterMax = 0;
    TSectionOpt none;
    CollectSmallerSizes(h, none, 0, ctx, OptimiserFactors());
    EXPECT_FALSE(none.HasCandidates());
    // The limit is restored so that the next empty result can only come from the chosen size. For
    // the same reason that size is cleared before the resist is added.
    options.NormalSection.Hydraulic.PressureProMeterMax = 100;
    h.Tube.Size = QStringLiteral("DN32");
    CollectSmallerSizes(h, none, 0, ctx, OptimiserFactors());
    EXPECT_FALSE(none.HasCandidates());

    // A resist without its catalogue item stops before any size.
    h.Tube.Size.clear();
    h.Resists.resize(1);
    h.Resists[0].Name = QStringLiteral("nincs");
    CollectSmallerSizes(h, none, 0, ctx, OptimiserFactors());
    EXPECT_FALSE(none.HasCandidates());

    QStringList log;
    ctx.DebugLog = [&](const QString &text, const QString &category) { log << category + QLatin1Char('|') + text; };
    h.ConnectionPoint[0].Name = QStringLiteral("A");
    h.ConnectionPoint[1].Name = QStringLiteral("B");
    // The log names the size in use before the change. The chosen size is empty at this point, so
    // DN32 comes from the recommendation.
    SetOptimisedSize(h, QStringLiteral("DN20"), ctx);
    EXPECT_EQ(h.Tube.Size, QStringLiteral("DN20"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], QString::fromUtf8("Morvesk|A\u2014B:DN32 -> DN20"));
}

// At 180 l/h a kv of 1.0 gives 0.18² = 0.0324 bar, or 3240 Pa, well below the 20000 Pa available
// later. The valve therefore has pressure left to throttle and gets a position.
TEST_F(SizingTest, TheRegulatingValveOpenAndItsSetting)
{
    THydraulic h = Section(180);
    h.Kind = KindConsumer;
    h.Tube.Size = QStringLiteral("DN20");
    h.Valve[0].Type = QStringLiteral("Beszabályozó");
    h.Valve[0].Mode = 2;
    const double q = 180.0 / 1000 / 3600;
    // Fully open: the last position, kv 1.0, in the valve size that fits DN20.
    EXPECT_FLOAT_EQ(GetOpenValvePressureLoss(h, 0, 0, context),
                    float(ValveLossFromResistance(1.0, ResistKv, q, 1000, 20)));
    h.Valve[0].Mode = 4;
    EXPECT_EQ(GetOpenValvePressureLoss(h, 0, 0, context), 0) << "a fixed valve does not regulate";

    // The setting throttles what the element leaves of the available pressure.
    h.Valve[0].Mode = 2;
    h.Modes[0].AvailablePressure = 20000;
    CalculatePressureLoss(h, StepAll, context);
    EXPECT_EQ(h.CalcErrors, 0) << qPrintable(GetErrorText(h));
    EXPECT_EQ(h.Valve[0].RecommendedSize, QStringLiteral("DN20"));
    EXPECT_FALSE(h.Modes[0].ValvePosition[0].isEmpty());
    EXPECT_GT(h.Modes[0].TrottlePressure[0], 0);
    // Less available than the pipe itself needs: no setting can help.
    h.Modes[0].AvailablePressure = 1;
    // CalcErrors is a bit mask whose constants are bit numbers, hence the shifts. With 1 Pa
    // available the shortage must be reported, and at least one of the two setting bits has to be
    // set as well.
    CalculatePressureLoss(h, StepAll, context);
    EXPECT_TRUE(h.CalcErrors & (1 << ErrNotEnoughPressure));
    EXPECT_NE(h.CalcErrors & ((1 << ErrSettingStatus1) | (1 << ErrSettingStatus2)), 0);
}

// SwitchTubeSize with false copies the recommended size into the chosen one, and with true it
// clears the chosen size. It returns whether anything changed, so having nothing to fix or to
// clear gives false.
TEST_F(SizingTest, TubeSizeAndValveModeSwitches)
{
    THydraulic h = Section(100);
    EXPECT_FALSE(SwitchTubeSize(h, false)) << "no recommendation to fix";
    EXPECT_TRUE(h.Tube.Size.isEmpty());
    h.Tube.RecommendedSize = QStringLiteral("DN20");
    EXPECT_TRUE(SwitchTubeSize(h, false));
    EXPECT_EQ(h.Tube.Size, QStringLiteral("DN20"));
    EXPECT_TRUE(SwitchTubeSize(h, true));
    EXPECT_TRUE(h.Tube.Size.isEmpty());
    EXPECT_FALSE(SwitchTubeSize(h, true));

    // A section switches only valve 0.
    h.Valve[0] = {QStringLiteral("V"), 8, {}, {}, {}};
    h.Valve[1] = {QStringLiteral("W"), 2, {}, {}, {}};
    h.Modes[0].ValvePosition = {QStringLiteral("2.5"), QStringLiteral("3")};
    EXPECT_FALSE(ResetValveModes(h, true, 1)) << "cooling is not active";
    // Fixing turns mode 8 into 6 and stores the position calculated for heating as the valve's
    // own. Valve 1 keeps mode 2 although a position exists for it too.
    EXPECT_TRUE(ResetValveModes(h, true, 0));
    EXPECT_EQ(h.Valve[0].Mode, 6);
    EXPECT_EQ(h.Valve[0].PositionName, QStringLiteral("2.5"));
    EXPECT_EQ(h.Valve[1].Mode, 2);
    // Releasing also works with index 1, where fixing was refused. The earlier mode 8 is not
    // remembered, so fixing and releasing is not a round trip.
    EXPECT_TRUE(ResetValveModes(h, false, 1));
    EXPECT_EQ(h.Valve[0].Mode, 0) << "mode 8 fixed and released is 0";

    struct Mask {
        qint32 Kind;
        quint16 Value;
    };
    // Each listed kind has a single bit of its own, except the pressure limiter, which matches
    // every usage. Passing true gives all bits whatever the kind.
    for (const Mask &m : {Mask{KindRadiator, 1}, Mask{KindFloorHeatingRound, 4}, Mask{KindOneTubeRound, 2},
                          Mask{KindConsumer, 32}, Mask{KindHeatChangerPrimary, 8}, Mask{KindNormalSection, 16},
                          Mask{KindPressureLimiter, 0xFFFF}}) {
        THydraulic k;
        k.Kind = m.Kind;
        EXPECT_EQ(GetValveUsageMask(k, false), m.Value) << m.Kind;
        EXPECT_EQ(GetValveUsageMask(k, true), 0xFFFF);
    }
}

TEST_F(SizingTest, TheRegulatingValvesTableRowAndItsSizeStep)
{
    THydraulic h = Section(180);
    h.Kind = KindConsumer;
    h.Tube.Size = QStringLiteral("DN20");
    // The regulating valve is put in the second place on purpose. Code that took valve 0 for
    // granted would report the fixed valve's type, throttle and size.
    h.Valve[0] = {QStringLiteral("Elzáró"), 4, {}, {}, {}};
    h.Valve[1] = {QStringLiteral("Beszabályozó"), 2, {}, {}, {}};
    h.ConnectionPoint[0].Name = QStringLiteral("A");
    h.ConnectionPoint[1].Name = QStringLiteral("B");
    h.Modes[0].AvailablePressure = 20000;
    CalculatePressureLoss(h, StepAll, context);
    EXPECT_TRUE(HasRegulatingValve(h));
    EXPECT_FLOAT_EQ(GetRegulatingValveThrottle(h, 0), h.Modes[0].TrottlePressure[1]);
    // The reserve is what remains of the available pressure after the element's total loss and the
    // loss of the fully open valve.
    EXPECT_NEAR(GetPressureReserve(h, 0, context),
                20000 - h.Modes[0].TotalPressureLoss - GetOpenValvePressureLoss(h, 0, 0, context), 0.01);

    ValveGridRow row;
    // The row shows the present valve size in cell 6, the next smaller one in cell 5 and the next
    // larger one in cell 7. A neighbour that does not exist leaves its cell empty. Only the start
    // of these cells is compared, because a calculated part follows the backslash.
    FillValveGridRow(h, row, QStringLiteral("Fogyasztó"), 0);
    EXPECT_EQ(row[0], QStringLiteral("Fogyasztó"));
    EXPECT_EQ(row[1], QStringLiteral("A\\B"));
    EXPECT_EQ(row[2], QStringLiteral("Beszabályozó"));
    EXPECT_EQ(row[3], QStringLiteral("180"));
    EXPECT_TRUE(row[6].startsWith(QStringLiteral("DN20\\")));
    EXPECT_TRUE(row[5].contains(QStringLiteral("DN15\\"))) << qPrintable(row[5]);
    EXPECT_TRUE(row[7].isEmpty()) << "DN20 is the last size";

    // With true the step goes down. It stores the size in the regulating valve and refills the
    // size cells, while the caption in cell 0, which the call does not receive, has to survive.
    StepValveSize(h, row, true, 0, context);
    EXPECT_EQ(h.Valve[1].Size, QStringLiteral("DN15"));
    EXPECT_TRUE(row[5].isEmpty()) << "DN15 is the first size";
    EXPECT_TRUE(row[7].contains(QStringLiteral("DN20\\")));
    EXPECT_EQ(row[0], QStringLiteral("Fogyasztó"));
    StepValveSize(h, row, true, 0, context);
    EXPECT_EQ(h.Valve[1].Size, QStringLiteral("DN15")) << "no size below the first";
}

TEST_F(SizingTest, ConnectionEndsGiveTheirSizesAndCopy)
{
    THydraulic h = Section(100);
    h.Tube.Size = QStringLiteral("DN25");
    h.ConnectionPoint[0].Name = QStringLiteral("$PA");
    // A size of -1 takes the DN from the pipe and -2 takes it from the valve, here 25 and 15. A
    // positive size is the DN itself, and such an end names no pipe type.
    h.ConnectionPoint[0].Size = -1;
    h.ConnectionPoint[1].Name = QStringLiteral("B");
    h.ConnectionPoint[1].Size = 32;
    // The first argument replaces $P, so the stored name $PA is seen as PA. The lookups below use
    // the expanded name.
    h.SetNetworkNames(QStringLiteral("P"), QString(), QString());
    EXPECT_TRUE(HasConnectionNames(h));
    QString names[2];
    GetConnectionNames(h, names);
    EXPECT_EQ(names[0], QStringLiteral("PA"));
    EXPECT_EQ(GetConnectionDN(h, QStringLiteral("PA")), 25);
    EXPECT_EQ(GetConnectionTubeType(h, QStringLiteral("PA")), QStringLiteral("Cső"));
    EXPECT_EQ(GetConnectionDN(h, QStringLiteral("B")), 32);
    EXPECT_TRUE(GetConnectionTubeType(h, QStringLiteral("B")).isEmpty());
    h.ConnectionPoint[1].Size = -2;
    h.Valve[0] = {QStringLiteral("Beszabályozó"), 2, QStringLiteral("DN15"), {}, {}};
    EXPECT_EQ(GetConnectionDN(h, QStringLiteral("B")), 15);

    THydraulic other;
    // Copying depends on the option SetRadiatorConnections. With other options the call returns
    // false and leaves the target's ends untouched.
    EXPECT_FALSE(SetConnections(other, h, TStringOptionsClass(QStringLiteral("SetTubes"), QStringLiteral(","))));
    EXPECT_TRUE(other.ConnectionPoint[0].Name.isEmpty());
    EXPECT_TRUE(SetConnections(other, h, TStringOptionsClass(QStringLiteral("SetRadiatorConnections"), QStringLiteral(","))));
    EXPECT_EQ(other.ConnectionPoint, h.ConnectionPoint);
    // One empty name is enough for the element to count as having no connection names.
    other.ConnectionPoint[1].Name.clear();
    EXPECT_FALSE(HasConnectionNames(other));

    // Prefix 2 is turned into the text $R in front of the name, which still holds its unexpanded
    // $P. Resetting the prefix to 0 keeps a second call from adding it again.
    other.ConnectionPoint[0].PrefixMacro = 2;
    NormalizeConnectionNames(other);
    EXPECT_EQ(other.ConnectionPoint[0].Name, QStringLiteral("$R$PA"));
    EXPECT_EQ(other.ConnectionPoint[0].PrefixMacro, 0);
}
