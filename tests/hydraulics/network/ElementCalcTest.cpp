// One element of each kind, given a medium and a flow: the regulator's
// operating point, the limiter's pressure line, the section's loss, size and
// valve setting, each with the error bits of its failing cases; and the
// bill-of-materials lines they give.

#include "ElementTestSupport.h"

#include "devicedb/items/ItemCaches.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/NormalSection.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"
#include "model/usedmaterial/UsedMaterial.h"

#include <cmath>

using namespace networktest;

namespace {

// Each builder returns an element ready to be calculated, and a test then changes the field it is
// about. Type names such as DPC, OV and Cső are looked up in the fixture's catalogue, so the
// expected numbers hold for that catalogue's curves and sizes. Pressures are in Pa; the flow is in
// kg/h for the regulator and the section, but in m³/h for the limiter.
class ElementCalcTest : public ElementFixture {
protected:
    // A regulator with 360 kg/h of water (1000 kg/m³) in heating, 10 kPa set
    // value and 10 kPa minimal loss, the controller automatic.
    static TPressureDifference Regulator(float volume = 360)
    {
        TPressureDifference r;
        r.SetName(QString::fromUtf16(u"A\u2014B"));
        r.ReferencePressure = 10000;
        r.MinimalPressureLoss = 10000;
        // Valve[0].Size is left empty, so the calculation has to recommend a size from the flow. A
        // test that wants a fixed size sets it afterwards.
        r.Hydraulic.Valve[0].Type = QStringLiteral("DPC");
        // Modes[0] is the heating block and Modes[1] the cooling block; the second stays inactive
        // here.
        ModeData &d = r.Hydraulic.Modes[0];
        d.Active = 1;
        d.Volume = volume;
        d.Medium.Ro = 1000;
        return r;
    }
    static TPressureLimiter Limiter(qint16 mode, float open, float volume, float max, const char *size = "DN20")
    {
        // The caller passes all three quantities, although Calculate overwrites the one that the
        // mode asks for; a 0 or 99 in that place is a value the result must replace. An empty size
        // string means that no size is chosen.
        TPressureLimiter l;
        l.CalculationMode = mode;
        l.OpenPressure = open;
        l.Volume = volume;
        l.MaxPressure = max;
        l.Hydraulic.Valve[0].Type = QStringLiteral("OV");
        l.Hydraulic.Valve[0].Size = QString::fromLatin1(size);
        return l;
    }
    // A section of 10 m of the test pipe with water and the flow in kg/h.
    TNormalSection Section(float volume)
    {
        TNormalSection s;
        s.SetName(QString::fromUtf16(u"A\u2014B"));
        THydraulic &h = s.Hydraulic;
        h.Tube.Type = QStringLiteral("Cső");
        h.Tube.Length = 10;
        ModeData &d = h.Modes[0];
        d.Active = 1;
        d.Medium.Ro = 1000;
        d.Medium.Nu = 4.1e-7f;
        d.Volume = volume;
        // This is the pressure that the pipe and a presettable valve may use up together. The
        // valve gets what the pipe leaves of the 20000 Pa.
        d.AvailablePressure = 20000;
        return s;
    }
};

} // namespace

// --- Regulator ---------------------------------------------------------------------

TEST_F(ElementCalcTest, TheRegulatorsDesignAndOperatingPoints)
{
    // kvMin = 10·V / √(ρ·Δp_min) = 3600 / √(10⁷) ≈ 1.138 m³/h: above DN15's
    // kv 1.0, so DN20. Its characteristic at kvMin is 2000 − 400·1.138 =
    // 1545 Pa above the set value less the line's 5 kPa: 6545 Pa held, the
    // inlet needs 6545 + 10000 Pa, the band is 2000 + 5000 − 6545 = 455 Pa.
    struct Case {
        const char *What;
        float InPressure; // 0: the design point sets it
        int Steps;
        bool Result;
        // All in Pa. On a row with Result false the loop compares In but not Out, Band or Total,
        // so the zeros there are no expected values.
        float Out, In, Band, Total;
    };
    // The design row follows from 6545 Pa held: 6545 + 10000 = 16545 Pa at the inlet and 7000 −
    // 6545 = 455 Pa of band. At 30 kPa the characteristic gives 7000 − 400·0.746 ≈ 6702 Pa, which
    // leaves a band of 298 Pa and a loss of 30000 − 6702 = 23298 Pa.
    const Case cases[] = {
        {"design", 0, KvAll, true, 6545, 16545, 455, 10000},
        // 30 kPa at the inlet: the valve closes to kv ≈ 0.746, where
        // 7000 − 400·kv + (113.84 / kv)² = 30000 Pa.
        {"30 kPa", 30000, KvOperatingPoint, true, 6702, 30000, 298, 23298},
        // More than the smallest opening can take.
        {"100 kPa", 100000, KvOperatingPoint, false, 0, 100000, 0, 0},
    };
    for (const Case &c : cases) {
        TPressureDifference r = Regulator();
        // The full calculation comes first because it recommends the size and sets the design
        // inlet. An inlet pressure given before it would be replaced by the design value, and the
        // operating point rows would start without a size.
        ASSERT_TRUE(r.CalculateKv(KvAll));
        if (c.InPressure > 0)
            r.SetInPressure(c.InPressure);
        EXPECT_EQ(r.CalculateKv(c.Steps), c.Result) << c.What;
        EXPECT_EQ(r.Hydraulic.Valve[0].RecommendedSize, QStringLiteral("DN20")) << c.What;
        // Checked on the failing row too: the 100 kPa that was given stays in InPressure although
        // no operating point is found for it.
        EXPECT_FLOAT_EQ(r.InPressure, c.In) << c.What;
        if (!c.Result)
            continue;
        EXPECT_NEAR(r.OutPressure, c.Out, 1) << c.What;
        EXPECT_NEAR(r.ProportionBand, c.Band, 1) << c.What;
        EXPECT_NEAR(r.Hydraulic.Modes[0].TotalPressureLoss, c.Total, 1) << c.What;
    }
    // A regulator that was not calculated and has no available pressure set. The −20000 Pa equal
    // the 10000 Pa set value and the 10000 Pa minimal loss taken together, as a shortage.
    EXPECT_FLOAT_EQ(Regulator().GetPressureReserve(), -20000);
}

// The first two rows stand on both sides of DN15's kv of 1.0: 317 kg/h gives 3170 / 3162.3 ≈
// 1.0024, just too much, so the next size is taken. At the other end 10000 kg/h asks for kv ≈
// 31.6, and the result is still the last size and not an empty one.
TEST_F(ElementCalcTest, TheRegulatorsSizeFollowsKvMin)
{
    // 316 kg/h: kvMin = 3160 / 3162.3 ≈ 0.9993, DN15 still fits; 5.7 m³/h
    // of kv (1800 kg/h) needs DN25; beyond the last size the last one.
    const std::pair<float, const char *> cases[] = {
        {316, "DN15"}, {317, "DN20"}, {1800, "DN25"}, {2000, "DN25"}, {10000, "DN25"}};
    for (const auto &[volume, size] : cases) {
        TPressureDifference r = Regulator(volume);
        // The size step runs alone, so the recommendation needs no operating point. Its return
        // value is not looked at; the size is what counts here.
        r.CalculateKv(KvRecommendSize);
        EXPECT_EQ(r.Hydraulic.Valve[0].RecommendedSize, QString::fromLatin1(size)) << volume;
    }
    // A chosen size is used as it is. DN25 cannot throttle the 10 kPa
    // minimum: at its smallest opening (kv 1.26) it loses only
    // 6496 + (113.84 / 1.26)² ≈ 14659 Pa of the 16545 Pa asked.
    TPressureDifference chosen = Regulator();
    chosen.Hydraulic.Valve[0].Size = QStringLiteral("DN25");
    EXPECT_FALSE(chosen.CalculateKv(KvAll));
    // The size in use and the name follow the chosen DN25, although 360 kg/h by itself leads to
    // DN20, and they do so even after the calculation has failed.
    EXPECT_EQ(chosen.SizeInUse(), QStringLiteral("DN25"));
    EXPECT_EQ(chosen.GetControllerName(), QStringLiteral("DPC DN25"));
}

TEST_F(ElementCalcTest, WithoutAControllerTheSetValueIsHeldExactly)
{
    // The regulator is taken by value, so each call calculates its own copy. A failing ASSERT_TRUE
    // leaves just the lambda, and the cases after it still run. Without a characteristic the
    // outlet equals the set value, the inlet is 10000 + 10000 = 20000 Pa and there is no band.
    const auto check = [](TPressureDifference r, const char *what) {
        ASSERT_TRUE(r.CalculateKv(KvAll)) << what;
        EXPECT_FLOAT_EQ(r.OutPressure, 10000) << what;
        EXPECT_FLOAT_EQ(r.InPressure, 20000) << what;
        EXPECT_FLOAT_EQ(r.ProportionBand, 0) << what;
        EXPECT_FLOAT_EQ(r.Hydraulic.Modes[0].TotalPressureLoss, 10000) << what;
        EXPECT_TRUE(r.Hydraulic.Valve[0].RecommendedSize.isEmpty()) << what;
    };
    TPressureDifference unknown = Regulator();
    unknown.Hydraulic.Valve[0].Type = QStringLiteral("nincs");
    check(unknown, "unknown controller");
    TPressureDifference noDensity = Regulator();
    // The density stands under the root in the divisor of kvMin, so with 0 no size can be derived.
    // The regulator then counts as one without a controller, and the calculation still succeeds.
    noDensity.Hydraulic.Modes[0].Medium.Ro = 0;
    check(noDensity, "no density");
    TPressureDifference noMinimum = Regulator();
    // The minimal loss is in the same divisor. This case does not go through check because its
    // inlet differs: 10000 + 0 = 10000 Pa, the same as the outlet.
    noMinimum.MinimalPressureLoss = 0;
    ASSERT_TRUE(noMinimum.CalculateKv(KvAll));
    EXPECT_FLOAT_EQ(noMinimum.OutPressure, 10000);
    EXPECT_FLOAT_EQ(noMinimum.InPressure, 10000);
}

TEST_F(ElementCalcTest, TheLossFromThePointAndTheCoolingBlock)
{
    // 2 kPa from the reference point: the design inlet carries it too.
    TPressureDifference r = Regulator();
    // The loss from the point raises the inlet and the total but neither the held pressure nor the
    // band: 6545 + 10000 + 2000 = 18545 Pa, and 18545 − 6545 = 12000 Pa in total.
    r.Hydraulic.Modes[0].PressureLossFromPoint = 2000;
    ASSERT_TRUE(r.CalculateKv(KvAll));
    EXPECT_NEAR(r.OutPressure, 6545, 1);
    EXPECT_NEAR(r.InPressure, 18545, 1);
    EXPECT_NEAR(r.Hydraulic.Modes[0].TotalPressureLoss, 12000, 1);
    EXPECT_NEAR(r.ProportionBand, 455, 1);

    // Only cooling active: every value comes from the cooling block.
    TPressureDifference cooling = Regulator();
    // The swap moves the filled block to cooling and leaves a default, inactive block in heating.
    std::swap(cooling.Hydraulic.Modes[0], cooling.Hydraulic.Modes[1]);
    // A marker value: if the calculation wrote into the heating block, the 77 would be gone at the
    // end of the test.
    cooling.Hydraulic.Modes[0].TotalPressureLoss = 77;
    ASSERT_TRUE(cooling.CalculateKv(KvAll));
    EXPECT_NEAR(cooling.OutPressure, 6545, 1);
    EXPECT_NEAR(cooling.Hydraulic.Modes[1].TotalPressureLoss, 10000, 1);
    EXPECT_FLOAT_EQ(cooling.Hydraulic.Modes[0].TotalPressureLoss, 77);
}

TEST_F(ElementCalcTest, ClearingTheErrorsIsAStepOfItsOwn)
{
    TPressureDifference r = Regulator();
    r.Hydraulic.CalcErrors = 6;
    // Every step but the clearing runs. This regulator calculates without an error, so the 6 must
    // come out with no bit added or removed; a caller who wants a fresh mask has to ask for the
    // clearing step.
    r.CalculateKv(KvAll & ~KvClearErrors);
    EXPECT_EQ(r.Hydraulic.CalcErrors, 6);
    r.CalculateKv(KvClearErrors);
    EXPECT_EQ(r.Hydraulic.CalcErrors, 0);
}

// --- Limiter -----------------------------------------------------------------------

TEST_F(ElementCalcTest, TheLimitersPressureLineAndItsErrorBits)
{
    // k = 5000 Pa per m³/h; limit line 2000·V + 25000 Pa; settable opening
    // pressure 10 to 40 kPa.
    struct Case {
        const char *What;
        qint16 Mode;
        float Open, Volume, Max;
        // The expected value of the quantity that Mode computes; the other two are inputs.
        float Expected;
        // The whole error mask, compared for equality, so an extra bit fails the row as well as a
        // missing one.
        qint32 Errors;
    };
    // The three modes solve one equation, maximum = opening + 5000·V, for a different unknown. The
    // volume row gives (30000 − 20000) / 5000 = 2 m³/h. In the last row 50000 − 5000·1 = 45000 Pa
    // is over the 40 kPa range, and the maximum of 50000 Pa is over the limit line's 27000 Pa, so
    // both bits are set.
    const Case cases[] = {
        // 30000 − 5000·2 = 20000 Pa; the limit line gives 29000 Pa at 2 m³/h.
        {"open pressure", TPressureLimiter::ComputeOpenPressure, 0, 2, 30000, 20000, 1 << LimiterAboveLimitLine},
        {"maximum pressure", TPressureLimiter::ComputeMaxPressure, 20000, 2, 0, 30000, 1 << LimiterAboveLimitLine},
        {"volume", TPressureLimiter::ComputeVolume, 20000, 0, 30000, 2, 1 << LimiterAboveLimitLine},
        // 1 m³/h: 25000 Pa, under the limit line's 27000 Pa.
        {"within", TPressureLimiter::ComputeMaxPressure, 20000, 1, 0, 25000, 0},
        {"opening below the range", TPressureLimiter::ComputeMaxPressure, 5000, 1, 0, 10000,
         1 << LimiterOpenPressureOutOfRange},
        {"opening above the range", TPressureLimiter::ComputeOpenPressure, 0, 1, 50000, 45000,
         (1 << LimiterOpenPressureOutOfRange) | (1 << LimiterAboveLimitLine)},
    };
    for (const Case &c : cases) {
        TPressureLimiter l = Limiter(c.Mode, c.Open, c.Volume, c.Max);
        // A leftover bit from an earlier calculation. The row that expects 0 shows that Calculate
        // starts from an empty mask.
        l.Hydraulic.CalcErrors = 1 << 5;
        // True is expected on the rows with error bits too: an exceeded limit is told by the mask
        // and does not make the calculation fail.
        EXPECT_TRUE(l.Calculate());
        // Picks the field that the mode had to fill in.
        const float value = c.Mode == TPressureLimiter::ComputeOpenPressure ? l.OpenPressure
                            : c.Mode == TPressureLimiter::ComputeVolume     ? l.Volume
                                                                            : l.MaxPressure;
        EXPECT_FLOAT_EQ(value, c.Expected) << c.What;
        EXPECT_EQ(l.Hydraulic.CalcErrors, c.Errors) << c.What;
    }
}

TEST_F(ElementCalcTest, ALimiterWithoutASizeComputesNothingButChecksItsRange)
{
    TPressureLimiter automatic = Limiter(TPressureLimiter::ComputeMaxPressure, 20000, 2, 99, "");
    // A recommended size is enough for the valve's name but not for the calculation. The requested
    // maximum is cleared from 99 to 0, so an old result cannot be taken for a new one, and 20000
    // Pa is within the range, so no bit is set.
    automatic.Hydraulic.Valve[0].RecommendedSize = QStringLiteral("DN25");
    automatic.Calculate();
    EXPECT_FLOAT_EQ(automatic.MaxPressure, 0);
    EXPECT_EQ(automatic.Hydraulic.CalcErrors, 0);
    EXPECT_EQ(automatic.GetValveName(), QStringLiteral("OV DN25"));

    // Nothing is computed for this size either, but the opening pressure is still checked: 5000 Pa
    // is under the 10 kPa lower end, which sets the range bit.
    TPressureLimiter low = Limiter(TPressureLimiter::ComputeMaxPressure, 5000, 2, 99, "DN32");
    low.Calculate();
    EXPECT_FLOAT_EQ(low.MaxPressure, 0);
    EXPECT_EQ(low.Hydraulic.CalcErrors, 1 << LimiterOpenPressureOutOfRange);

    TPressureLimiter none = Limiter(TPressureLimiter::ComputeVolume, 5000, 2, 30000);
    // With an unknown type there is no range to check against, so the same 5000 Pa sets no bit.
    // The requested volume is cleared to 0, and the old mask of 3 goes as well.
    none.Hydraulic.Valve[0].Type = QStringLiteral("nincs");
    none.Hydraulic.CalcErrors = 3;
    none.Calculate();
    EXPECT_FLOAT_EQ(none.Volume, 0);
    EXPECT_EQ(none.Hydraulic.CalcErrors, 0);

    // A mode value outside 0 to 2 clears nothing and computes nothing.
    TPressureLimiter odd = Limiter(5, 20000, 2, 30000);
    odd.Calculate();
    EXPECT_FLOAT_EQ(odd.OpenPressure, 20000);
    EXPECT_FLOAT_EQ(odd.Volume, 2);
    EXPECT_FLOAT_EQ(odd.MaxPressure, 30000);
}

TEST_F(ElementCalcTest, ALimiterOpensOnlyBelowTheAvailablePressure)
{
    // IsOpen compares the opening pressure with the available pressure of the given mode and needs
    // no calculation before it. Equal values count as closed: 20000 against 20000 is shut, 20001
    // opens.
    TPressureLimiter l = Limiter(TPressureLimiter::ComputeMaxPressure, 20000, 2, 0);
    l.Hydraulic.Modes[0].AvailablePressure = 20000;
    l.Hydraulic.Modes[1].AvailablePressure = 20001;
    EXPECT_FALSE(l.IsOpen(0));
    EXPECT_TRUE(l.IsOpen(1));
}

// --- Section -----------------------------------------------------------------------

TEST_F(ElementCalcTest, ASectionGivesItsLossSizeAndValveSetting)
{
    // The speed is the one limit that picks the pipe here. A gradient limit of 0 has to mean no
    // limit, since any flowing pipe loses more than 0 Pa/m.
    options.NormalSection.Hydraulic.SpeedMax = 0.5f;
    options.NormalSection.Hydraulic.PressureProMeterMax = 0;
    HydraulicCalcContext context;
    // The context keeps a pointer, so the options must live as long as the context is used; the
    // fixture's member does.
    context.Options = &options;
    // 500 kg/h: DN15 (16 mm) runs at 0.69 m/s, DN20 (21.7 mm) at 0.376 m/s.
    TNormalSection s = Section(500);
    ASSERT_TRUE(s.Calculate(context));
    const THydraulic &h = s.Hydraulic;
    EXPECT_EQ(h.CalcErrors, 0) << qPrintable(GetErrorText(h));
    EXPECT_EQ(h.Tube.RecommendedSize, QStringLiteral("DN20"));
    // The flow in m³/s: about 1.389·10⁻⁴ m³/s through DN20's 3.698·10⁻⁴ m² gives 0.3756 m/s, which
    // is under the 0.5 m/s limit.
    const double q = 500.0 / 1000 / 3600;
    const double v = q / (0.0217 * 0.0217 * M_PI / 4);
    EXPECT_NEAR(h.Modes[0].Speed, v, 1e-4);
    EXPECT_NEAR(v, 0.3756, 1e-4);
    const TubeDBItem &tube = *TubeCache().Get(QStringLiteral("Cső"), Store());
    const double r = tube.GetPressureGradient(QStringLiteral("DN20"), q, 1000, 4.1e-7);
    EXPECT_NEAR(h.Modes[0].dpProMeter, r, 1e-3);
    // The loss over 10 m is rounded to whole pascals by floor(x + 0.5). The gradient is narrowed
    // to float before the product, because a double could land on the other side of a half and
    // round differently.
    EXPECT_FLOAT_EQ(h.Modes[0].TubePressureLoss, float(std::floor(10 * float(r) + 0.5)));

    // The presettable valve throttles what the pipe leaves of 20 kPa; at
    // 180 kg/h position 2 (kv 0.5, (0.18 / 0.5)² bar = 12960 Pa) is the one
    // that fits, position 1 (kv 0.2) would lose 81000 Pa.
    TNormalSection valved = Section(180);
    valved.Hydraulic.Valve[0].Type = QStringLiteral("Beszabályozó");
    valved.Hydraulic.Valve[0].Mode = 2;
    ASSERT_TRUE(valved.Calculate(context));
    EXPECT_EQ(valved.Hydraulic.CalcErrors, 0) << qPrintable(GetErrorText(valved.Hydraulic));
    EXPECT_EQ(valved.Hydraulic.Modes[0].ValvePosition[0], QStringLiteral("2"));
    // The throttle is position 2's own loss at that flow; the rest of what
    // the pipe leaves stays unbalanced and is told.
    const ModeData &set = valved.Hydraulic.Modes[0];
    // The flow is 0.18 m³/h, so (0.18 / 0.5)² = 0.1296 bar, or 12960 Pa, rounded to whole pascals
    // like the pipe's loss.
    const float own = float(std::floor(std::pow(180.0 / 1000 / 0.5, 2) * 100000 + 0.5));
    EXPECT_FLOAT_EQ(set.TrottlePressure[0], own);
    // The difference contains the pipe's loss alone: the throttled 12960 Pa are not part of
    // TotalPressureLoss.
    EXPECT_FLOAT_EQ(set.AvailablePressure - set.TotalPressureLoss, 20000 - set.TubePressureLoss);
    // The imbalance is 20000 − 12960 = 7040 Pa less the pipe's loss. It is told by these two
    // functions and not by an error bit, as CalcErrors was 0 above.
    EXPECT_FLOAT_EQ(GetPresettingImbalance(valved.Hydraulic, 0), 20000 - set.TubePressureLoss - own);
    EXPECT_TRUE(HasPresettingImbalance(valved.Hydraulic, 0));
}

TEST_F(ElementCalcTest, ASectionsFailingCasesSetTheirErrorBits)
{
    HydraulicCalcContext context;
    context.Options = &options;
    TNormalSection unknownPipe = Section(500);
    unknownPipe.Hydraulic.Tube.Type = QStringLiteral("Réz");
    unknownPipe.Calculate(context);
    // Equality on purpose: an unknown pipe type must not bring further bits with it. The two cases
    // below test a single bit and leave the others open.
    EXPECT_EQ(unknownPipe.Hydraulic.CalcErrors, 1 << ErrTubeType);

    TNormalSection unknownValve = Section(500);
    unknownValve.Hydraulic.Valve[0].Type = QStringLiteral("nincs");
    unknownValve.Hydraulic.Valve[0].Mode = 2;
    unknownValve.Calculate(context);
    EXPECT_TRUE(unknownValve.Hydraulic.CalcErrors & (1 << ErrValve0Type));

    // Less available than the pipe itself needs: no setting helps.
    TNormalSection starved = Section(180);
    starved.Hydraulic.Valve[0].Type = QStringLiteral("Beszabályozó");
    starved.Hydraulic.Valve[0].Mode = 2;
    // With 1 Pa available the pipe's own loss already exceeds it, so nothing is left for the valve
    // to throttle.
    starved.Hydraulic.Modes[0].AvailablePressure = 1;
    starved.Calculate(context);
    EXPECT_TRUE(starved.Hydraulic.CalcErrors & (1 << ErrNotEnoughPressure));
}

TEST_F(ElementCalcTest, TheLengthChangeSetsTheLengthAndCalculatesAgain)
{
    TNormalSection s = Section(500);
    // An item with another identifier is refused: the result is false and the length stays at 10
    // m.
    EXPECT_FALSE(s.GeneralChange({GeneralChangeItem{25, 7.5f, QString()}}));
    EXPECT_FLOAT_EQ(s.Hydraulic.Tube.Length, 10);
    // Items are applied in their order, so of two lengths the last one, 12.5 m, remains.
    EXPECT_TRUE(s.GeneralChange({GeneralChangeItem{SectionLengthChange, 7.5f, QString()},
                                 GeneralChangeItem{SectionLengthChange, 12.5f, QString()}}));
    EXPECT_FLOAT_EQ(s.Hydraulic.Tube.Length, 12.5f);
    // No Calculate call stands in this test, so a loss above 0 shows that GeneralChange calculated
    // the section itself.
    EXPECT_GT(s.Hydraulic.Modes[0].TubePressureLoss, 0);
}

// --- Bill of materials -------------------------------------------------------------

TEST_F(ElementCalcTest, TheBillOfMaterialsMergesEqualLinesAndKeepsTheFirstCode)
{
    TUsedMaterial used;
    TNormalSection a = Section(500);
    a.Hydraulic.Tube.Size = QStringLiteral("DN20");
    a.Hydraulic.Valve[0].Type = QStringLiteral("Beszabályozó");
    a.Hydraulic.Valve[0].Size = QStringLiteral("DN20");
    TNormalSection b = a;
    b.Hydraulic.Tube.Length = 5;
    TNormalSection empty = Section(500);
    // A pipe of zero length gives no line, and an isolation type that is not in the catalogue
    // gives none either, so this section adds nothing to the list.
    empty.Hydraulic.Tube.Length = 0;
    empty.Hydraulic.Isolation.Type = QStringLiteral("nincs");
    for (TNormalSection *s : {&a, &b, &empty})
        s->CollectUsedMaterials(used);
    // Sections a and b differ in length alone, so their lines merge: 10 + 5 = 15 m of pipe and 1 +
    // 1 = 2 valves. The count is asserted because the checks below index into the list.
    ASSERT_EQ(used.Count(), 2);
    EXPECT_EQ(used.GetItem(0).Type, DeviceDBType::Tube);
    EXPECT_EQ(used.GetItem(0).Name, QStringLiteral("Cső DN20"));
    EXPECT_FLOAT_EQ(used.GetItem(0).Quantity, 15);
    EXPECT_EQ(used.GetItem(0).Unit, QStringLiteral("m"));
    EXPECT_EQ(used.GetItem(0).EstimateCode, QStringLiteral("TDN20"));
    EXPECT_EQ(used.GetItem(1).Type, DeviceDBType::Valve);
    EXPECT_FLOAT_EQ(used.GetItem(1).Quantity, 2);
    EXPECT_EQ(used.GetItem(1).Unit, QStringLiteral("db"));
    EXPECT_EQ(used.GetItem(1).EstimateCode, QStringLiteral("V20"));

    // A merged line keeps the code of its first occurrence.
    used.AddItem(TUsedMaterialItem(DeviceDBType::Tube, QStringLiteral("Cső DN20"), QStringLiteral("Cső"), 1, "m"));
    // The added line carries 1 m and was given no estimate code. It merges by what it names: the
    // quantity grows to 15 + 1 = 16 m, and TDN20 is not replaced by an empty code.
    EXPECT_EQ(used.Count(), 2);
    EXPECT_FLOAT_EQ(used.GetItem(0).Quantity, 16);
    EXPECT_EQ(used.GetItem(0).EstimateCode, QStringLiteral("TDN20"));
}

TEST_F(ElementCalcTest, RegulatorsLimitersAndPointsListTheirDevice)
{
    TUsedMaterial used;
    TPressureDifference r = Regulator();
    // No size is chosen, so the recommended one completes the name to DPC DN20.
    r.Hydraulic.Valve[0].RecommendedSize = QStringLiteral("DN20");
    r.Hydraulic.Tube.Type = QStringLiteral("Cső");
    r.Hydraulic.Tube.Length = 3; // a regulator lists its controller only
    r.CollectUsedMaterials(used);
    TPressureLimiter l1 = Limiter(0, 0, 1, 30000);
    TPressureLimiter l2 = l1;
    TPressureLimiter untyped = Limiter(0, 0, 1, 30000);
    // A limiter without a type names no device and adds no line. The other two are equal and merge
    // into one line with quantity 2.
    untyped.Hydraulic.Valve[0].Type.clear();
    for (TPressureLimiter *l : {&l1, &l2, &untyped})
        l->CollectUsedMaterials(used);
    TNormalPoint t;
    t.Type = QStringLiteral("T-idom");
    t.RecommendedSize = QStringLiteral("DN15");
    TNormalPoint unknown;
    unknown.Type = QStringLiteral("nincs");
    t.CollectUsedMaterials(used);
    unknown.CollectUsedMaterials(used);

    // One line each for the controller, the limiters and the T-piece; the point with an unknown
    // type adds none. The loop below relies on this count.
    ASSERT_EQ(used.Count(), 3);
    const struct {
        qint32 Type;
        const char *Name;
        float Quantity;
        const char *Code;
    } expected[] = {{DeviceDBType::DiffPressController, "DPC DN20", 1, "DPC-DN20"},
                    {DeviceDBType::OverflowValve, "OV DN20", 2, "OV-20"},
                    {DeviceDBType::PointResist, "T-idom DN15", 1, "P15"}};
    for (int k = 0; k < 3; ++k) {
        const TUsedMaterialItem &item = used.GetItem(k);
        EXPECT_EQ(item.Type, expected[k].Type) << k;
        EXPECT_EQ(item.Name, QString::fromUtf8(expected[k].Name)) << k;
        EXPECT_FLOAT_EQ(item.Quantity, expected[k].Quantity) << k;
        EXPECT_EQ(item.Unit, QStringLiteral("db")) << k;
        EXPECT_EQ(item.EstimateCode, QString::fromLatin1(expected[k].Code)) << k;
    }
}

TEST_F(ElementCalcTest, ResistsListOnlyWhenTheyAreListed)
{
    THydraulic h;
    h.Kind = KindNormalSection;
    h.Resists.resize(3);
    h.Resists[0].Name = QStringLiteral("Könyök");
    h.Resists[0].SetUnique(true);
    h.Resists[0].NumOf = 3;
    h.Resists[0].List = 1;
    // A copy that differs in its List flag alone. If it were counted, it would merge with the
    // first and give 6 pieces instead of 3.
    h.Resists[1] = h.Resists[0];
    h.Resists[1].List = 0; // not listed
    h.Resists[2].Name = QStringLiteral("nincs a katalógusban");
    // Marked as listed but not found in the catalogue, so no line comes of it.
    h.Resists[2].List = 1;
    TUsedMaterial used;
    h.AddUsedMaterials(used);
    ASSERT_EQ(used.Count(), 1);
    EXPECT_EQ(used.GetItem(0).Type, DeviceDBType::Resist);
    EXPECT_EQ(used.GetItem(0).Name, QStringLiteral("Könyök"));
    EXPECT_FLOAT_EQ(used.GetItem(0).Quantity, 3);
}

// Lines are ordered by type first and by name within a type: the valve "a" comes after the pipe
// "b". This order belongs to the comparison operator; the list itself keeps the order of adding.
TEST(UsedMaterialTest, LinesSortByTypeThenName)
{
    const TUsedMaterialItem pipe(DeviceDBType::Tube, QStringLiteral("b"), QString(), 1, QString());
    const TUsedMaterialItem pipe2(DeviceDBType::Tube, QStringLiteral("a"), QString(), 1, QString());
    const TUsedMaterialItem valve(DeviceDBType::Valve, QStringLiteral("a"), QString(), 1, QString());
    EXPECT_TRUE(pipe2 < pipe);
    EXPECT_TRUE(pipe < valve);
    EXPECT_FALSE(valve < pipe2);
    TUsedMaterial used;
    // On an empty list there is no last item to give the code to, and the call must neither fail
    // nor create a line.
    used.SetLastItemEstimateCode(QStringLiteral("x")); // nothing to set
    EXPECT_EQ(used.Count(), 0);
    EXPECT_TRUE(used.AddItem(pipe));
    EXPECT_TRUE(used.AddItem(pipe2));
    EXPECT_TRUE(used.AddItem(valve));
    // AddItem returns true for a new line and false when it merges into an existing one.
    EXPECT_FALSE(used.AddItem(pipe));
    EXPECT_EQ(used.Count(), 3);
    // The pipe "b" was added first and is still at index 0, ahead of the pipe "a"; its quantity is
    // 1 + 1 = 2.
    EXPECT_FLOAT_EQ(used.GetItem(0).Quantity, 2);
}
