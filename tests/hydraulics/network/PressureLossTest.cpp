/*
 * Checks the pressure loss calculation of a hydraulic element, from the pipe's length and size
 * through speed, gradient, fittings and valves to the error bits and the texts made of them. Most
 * tests fill a THydraulic by hand, run CalculatePressureLoss on it through a shared context, and
 * compare the figures written back into the element and its modes. Expected values are recomputed
 * beside the assertions or taken from the catalogue pipe's own functions. Failures are collected
 * as bits in CalcErrors, which ReportErrors turns into checker entries and GetErrorText into one
 * line. The limits come from the options of the element's kind, so they must be set before the
 * calculation that is to obey them.
 */
#include "NetworkTestSupport.h"

#include "core/StringOptions.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/ItemCaches.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/HydraulicSizing.h"
#include "hydraulics/network/NetworkMedium.h"
#include "storage/ProjektOptions.h"

#include <cmath>
#include <numbers>

using namespace networktest;

namespace {

// Googletest builds a new fixture for each test, so limits set in one test do not carry over to
// the next. The database holds one pipe type in two sizes, enough to tell a size that was kept,
// recommended or chosen from one that was simply the largest.
class PressureLossTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        // Must come first: it creates the device database that Store() dereferences further down.
        NetworkFixture::SetUp();
        // The context holds a pointer, so a test may change options after this and the next
        // calculation sees the change.
        context.Options = &options;
        // Two steel sizes: DN15 (16.1 mm) and DN20 (21.7 mm).
        TubeDBItem tube(QStringLiteral("Acél"), QStringLiteral("Csövek"));
        // d is the bore that the speed is computed from, as the test with 0.0217 m shows; dk is
        // the larger, outer diameter.
        const struct {
            const char *Name;
            qint16 DN;
            float d, dk;
            qint16 dsz;
        } sizes[] = {{"DN15", 15, 16.1f, 21.3f, 15}, {"DN20", 20, 21.7f, 26.9f, 20}};
        for (const auto &s : sizes) {
            TubeSubType size;
            size.SizeName.SetText(QStringLiteral("hun"), QString::fromLatin1(s.Name));
            size.DN = s.DN;
            size.d = s.d;
            size.dk = s.dk;
            size.dsz = s.dsz;
            size.v = 1.0f;
            size.e = 0.045f;
            tube.Sizes.push_back(size);
        }
        // The item is created under its type and name before Save writes its data, the same order
        // as in StorePresettableValve.
        Store().CreateItem(tube.Type, tube.Name());
        tube.Save(Store());
    }
    // An element with heating on at 70/50 °C, water properties, and the flow.
    THydraulic Element(qint32 kind, float volume)
    {
        THydraulic h;
        h.Kind = kind;
        ModeData &d = h.Modes[0];
        d.Medium.Ro = 977.8f;
        d.Medium.Nu = 4.1e-7f;
        // Mass flow in kg/h, not a volume: the tests divide it by the density to get m³/h.
        d.Volume = volume;
        // Ample for the flows used here, so that tests expecting CalcErrors to be 0 are not upset
        // by the check for missing pressure.
        d.AvailablePressure = 20000;
        return h;
    }
    // Lets a test ask the stored pipe for its gradient and speed, so that the friction formula is
    // not repeated in the expectations. It relies on SetUp having saved the item.
    const TubeDBItem &Tube() { return *TubeCache().Get(QStringLiteral("Acél"), Store()); }

    TProjektOptions options;
    HydraulicCalcContext context;
};

} // namespace

// Covers the two ways of adding extra length and the threshold of the pressure error.
TEST_F(PressureLossTest, WorkedNumbers)
{
    // A floor-heating round: 80 m plus 10 % is 88.0 m.
    THydraulic round = Element(KindFloorHeatingRound, 0);
    round.Tube.LengthOrigin = 80;
    round.Tube.LengthPlus = 10;
    // Mode 0 takes LengthPlus as a percentage of LengthOrigin: 80 × 1.10 = 88.
    round.Tube.LengthPlusMode = 0;
    CalculatePressureLoss(round, StepReset, context);
    EXPECT_FLOAT_EQ(round.Tube.Length, 88.0f);
    // Mode 1 takes the same 10 as metres. The result is 90 and not 98, because the length is
    // worked out from LengthOrigin again and not from the 88 m of the previous run.
    round.Tube.LengthPlusMode = 1;
    CalculatePressureLoss(round, StepReset, context);
    EXPECT_FLOAT_EQ(round.Tube.Length, 90.0f);

    // A valve and 0.4 Pa too little is no error; 0.6 Pa is.
    struct Case {
        float Known;
        bool Bit8;
    };
    // Without a pipe type, kv or fittings, the known loss is all that stands against the 10000 Pa
    // available, so the two cases lie on either side of the tolerance: 0.4 Pa over passes, 0.6 Pa
    // over sets the bit.
    for (const Case &c : {Case{10000.4f, false}, Case{10000.6f, true}}) {
        THydraulic h = Element(KindConsumer, 100);
        h.Valve[0].Type = QStringLiteral("nincs ilyen szelep");
        h.Valve[0].Mode = 1;
        h.Modes[0].KnowedPressure = c.Known;
        h.Modes[0].AvailablePressure = 10000;
        CalculatePressureLoss(h, StepAll, context);
        // One bit is picked out, because the unknown valve type sets another in both cases.
        EXPECT_EQ((h.CalcErrors >> ErrNotEnoughPressure) & 1, c.Bit8 ? 1 : 0) << c.Known;
        // The missing valve does not stop the calculation: the pressure check above still gets its
        // result.
        EXPECT_EQ((h.CalcErrors >> ErrValve0Type) & 1, 1);
    }
}

// Follows one pipe from the size recommendation to the rounded loss, with no valve or fitting that
// could add to it.
TEST_F(PressureLossTest, APipeFromTheCatalogueGivesSpeedGradientAndLoss)
{
    // With the gradient limit at 0 the speed alone decides: DN20 is accepted although its gradient
    // is above 0, so 0 means no limit.
    options.Consumer.Hydraulic.SpeedMax = 0.5f;
    options.Consumer.Hydraulic.PressureProMeterMax = 0;
    THydraulic h = Element(KindConsumer, 500);
    h.Tube.Type = QStringLiteral("Acél");
    h.Tube.Length = 12;
    CalculatePressureLoss(h, StepAll, context);
    EXPECT_EQ(h.CalcErrors, 0);
    // kg/h to m³/s: 500 / 977.8 / 3600 is about 1.42·10⁻⁴.
    const double q = 500.0 / 977.8 / 3600;
    // DN15 runs at 0.70 m/s, above the limit; DN20 at 0.38 m/s.
    EXPECT_EQ(h.Tube.RecommendedSize, QStringLiteral("DN20"));
    EXPECT_EQ(h.Tube.DN, 20);
    EXPECT_EQ(h.Tube.ValveDN, 20);
    const double v = q / (0.0217 * 0.0217 * std::numbers::pi / 4);
    const ModeData &d = h.Modes[0];
    EXPECT_NEAR(d.Speed, v, 1e-4);
    // Dynamic pressure ρv²/2, here about 72 Pa at 0.384 m/s.
    EXPECT_NEAR(d.Pdin, v * v * 977.8 / 2, 0.01);
    const double r = Tube().GetPressureGradient(QStringLiteral("DN20"), q, 977.8, 4.1e-7);
    EXPECT_NEAR(d.dpProMeter, r, 1e-3);
    // The loss is rounded to whole Pa by floor(x + 0.5). The gradient passes through float first,
    // since a difference in the last digit near a half would move the result by 1 Pa.
    EXPECT_FLOAT_EQ(d.TubePressureLoss, float(std::floor(12 * float(r) + 0.5)));
    EXPECT_FLOAT_EQ(d.TotalPressureLoss, d.TubePressureLoss);

    // A chosen size wins over the recommended one.
    h.Tube.Size = QStringLiteral("DN15");
    // DN15 runs at about 0.70 m/s, over the 0.5 limit, and is still used: the limits steer the
    // recommendation and do not overrule a size that was set.
    CalculatePressureLoss(h, StepAll, context);
    EXPECT_EQ(h.Tube.DN, 15);
    EXPECT_GT(h.Modes[0].Speed, 0.5f);

    // The cooling mode off: its losses are 0.
    EXPECT_EQ(h.Modes[1].TotalPressureLoss, 0);
    EXPECT_EQ(h.Modes[1].Speed, 0);
}

// A sizing that no size of the pipe type can satisfy keeps the size the pipe
// had, and says so, rather than taking the largest.
TEST_F(PressureLossTest, APipeThatNoSizeFitsKeepsItsSizeAndSaysSo)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    // In turn: no size reaches DN 99; DN20 falls just short of 21; without a minimum both sizes
    // are too fast for 0.1 m/s (0.70 and 0.38); with a minimum of 16 DN15 drops out and DN20 fits.
    const struct {
        qint16 SmallestDN;
        float SpeedMax;
    } cases[] = {{99, 0.5f}, {21, 0.5f}, {0, 0.1f}, {16, 0.5f}};
    for (const auto &c : cases) {
        // A radiator is sized by the Radiator options, so the limits go there and not into the
        // Consumer ones.
        options.Radiator.Hydraulic.TubeSizeMinimum = c.SmallestDN;
        options.Radiator.Hydraulic.SpeedMax = c.SpeedMax;
        options.Radiator.Hydraulic.PressureProMeterMax = 0;
        THydraulic h = Element(KindRadiator, 500);
        h.Tube.Type = QStringLiteral("Acél");
        h.Tube.Length = 4;
        // The size the pipe had before. It is the smaller of the two, so keeping it cannot be
        // mistaken for falling back to the largest.
        h.Tube.RecommendedSize = QStringLiteral("DN15");
        CalculatePressureLoss(h, StepAll, context);
        if (c.SmallestDN == 16) {
            // A size that meets them is taken and nothing is told.
            EXPECT_EQ(h.CalcErrors, 0);
            EXPECT_EQ(h.Tube.RecommendedSize, QStringLiteral("DN20"));
            continue;
        }
        // Compared as a whole, so any further error bit fails the test too.
        EXPECT_EQ(h.CalcErrors, 1 << ErrTubeSizeNone) << c.SmallestDN;
        EXPECT_EQ(h.Tube.RecommendedSize, QStringLiteral("DN15")) << c.SmallestDN;
        EXPECT_EQ(h.Tube.DN, 15) << c.SmallestDN;
        // The kept size's own figures, not none.
        EXPECT_GT(h.Modes[0].TubePressureLoss, 0) << c.SmallestDN;
        const QList<HydraulicErrorEntry> entries = ReportErrors(h, 35, 2, QStringLiteral("Nappali"), 1, 4,
                                                                QStringLiteral("R1"), context);
        // Fatal on failure, because entries[0] is read next.
        ASSERT_EQ(entries.size(), 1) << c.SmallestDN;
        EXPECT_EQ(entries[0].Kind, TubeSizeNoneCheckerKind);
        EXPECT_TRUE(entries[0].Caption.contains(QStringLiteral("Acél"))) << entries[0].Caption.toStdString();
        EXPECT_TRUE(entries[0].Caption.contains(QStringLiteral("DN15"))) << entries[0].Caption.toStdString();
        EXPECT_EQ(GetErrorText(h), QStringLiteral("No pipe size meets the limits"));
        // The one-pipe round's recommendation keeps it as well.
        EXPECT_EQ(RecommendTubeSize(h, context), 15);
        EXPECT_EQ(h.Tube.RecommendedSize, QStringLiteral("DN15"));
    }
}

// A pipe size its type does not have (a size typed or stored that the
// catalogue lacks) gives the pipe no figures, and says so.
TEST_F(PressureLossTest, APipeSizeItsTypeLacksIsTold)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    options.Consumer.Hydraulic.SpeedMax = 0.5f;
    // The same unknown DN99 is put first into the chosen size, then into the recommended one. A
    // chosen size is left as it is and reported; a recommendation is an earlier result and is
    // replaced by DN20.
    for (const bool chosen : {true, false}) {
        THydraulic h = Element(KindConsumer, 500);
        h.Tube.Type = QStringLiteral("Acél");
        h.Tube.Length = 4;
        (chosen ? h.Tube.Size : h.Tube.RecommendedSize) = QStringLiteral("DN99");
        // The recommendation is worked out anew where no size is chosen.
        CalculatePressureLoss(h, StepAll, context);
        if (!chosen) {
            EXPECT_EQ(h.CalcErrors, 0);
            EXPECT_EQ(h.Tube.RecommendedSize, QStringLiteral("DN20"));
            continue;
        }
        EXPECT_EQ(h.CalcErrors, 1 << ErrTubeSizeUnknown);
        // DN 0 marks a pipe without figures, unlike the kept size of the previous test, which
        // retains its DN of 15.
        EXPECT_EQ(h.Tube.DN, 0);
        const QList<HydraulicErrorEntry> entries = ReportErrors(h, 47, 3, QStringLiteral("F1"), 1, 7, QString(), context);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].Kind, TubeSizeUnknownCheckerKind);
        EXPECT_TRUE(entries[0].Caption.contains(QStringLiteral("DN99"))) << entries[0].Caption.toStdString();
    }
}

// Names the database does not hold must end as bits in CalcErrors, while an element that names
// nothing is no error at all.
TEST_F(PressureLossTest, MissingCatalogueItemsLeaveBitsNotStops)
{
    // No pipe type: the pipe part yields zeros, no size is recommended and no bit is set.
    THydraulic none = Element(KindConsumer, 500);
    CalculatePressureLoss(none, StepAll, context);
    EXPECT_EQ(none.Tube.DN, 0);
    EXPECT_EQ(none.Modes[0].TubePressureLoss, 0);
    EXPECT_TRUE(none.Tube.RecommendedSize.isEmpty());
    EXPECT_EQ(none.CalcErrors, 0);
    EXPECT_EQ(none.Valve[0].Mode, ValveSelection::NoMode) << "a valve without type is not used";

    THydraulic h = Element(KindConsumer, 500);
    h.Tube.Type = QStringLiteral("Réz");
    h.Valve[0].Type = QStringLiteral("V0");
    h.Valve[0].Mode = 1;
    h.Isolation.Type = QStringLiteral("Szivacs");
    CalculatePressureLoss(h, StepAll, context);
    // The insulation type is unknown as well, yet its bit is not set: insulation is looked up only
    // for a pipe that was found, as the last case of this test shows.
    EXPECT_EQ(h.CalcErrors, (1 << ErrTubeType) | (1 << ErrValve0Type));
    // Set by hand to show that GetErrorText gives a single text when two bits are set, here the
    // valve's, followed by the valve type's name.
    h.CalcErrors = (1 << ErrValve0Type) | (1 << ErrIsolationType);
    EXPECT_EQ(GetErrorText(h), QStringLiteral("no valve: V0"));
    h.CalcErrors = 0;
    EXPECT_TRUE(GetErrorText(h).isEmpty());

    // Insulation of a found pipe whose type is unknown.
    THydraulic insulated = Element(KindConsumer, 500);
    insulated.Tube.Type = QStringLiteral("Acél");
    insulated.Isolation.Type = QStringLiteral("Szivacs");
    CalculatePressureLoss(insulated, StepAll, context);
    EXPECT_EQ(insulated.CalcErrors, 1 << ErrIsolationType);
}

// With a header, part of the pipe carries less than the full flow. The test rebuilds the loss from
// a full-flow part and a half-flow part.
TEST_F(PressureLossTest, ATichelmannRegisterAddsItsHeaderSegments)
{
    THydraulic h = Element(KindFloorHeatingRound, 300);
    h.Tube.Type = QStringLiteral("Acél");
    h.Tube.Size = QStringLiteral("DN15");
    h.Tube.LengthOrigin = 100;
    h.Tube.LengthPlus = 10;
    // The extra 10 is in metres, so the round is 110 m long in total.
    h.Tube.LengthPlusMode = 1;
    // Two registers leave one header segment between them, through which half of the flow passes.
    h.Tube.NumOfRegisters = 2;
    h.Tube.TichelmannLength = 6;
    h.Tube.TichelmannThroughZeta = 0.5f;
    QStringList log;
    // Collects the calculation's log lines and checks the category of each. The list is captured
    // by reference, so the second calculation below appends to it as well.
    context.DebugLog = [&](const QString &text, const QString &category) {
        EXPECT_EQ(category, QStringLiteral("FH"));
        log << text;
    };
    CalculatePressureLoss(h, StepAll, context);
    const QString size = QStringLiteral("DN15");
    const double ro = 977.8, nu = 4.1e-7;
    const double full = 300 / ro / 3600;
    const double half = full / 2;
    // Gradient at the full 300 kg/h, for the 104 m outside the header.
    const float rFull = float(Tube().GetPressureGradient(size, full, ro, nu));
    const double vHalf = Tube().GetVelocity(size, half);
    const double rHalf = Tube().GetPressureGradient(size, half, ro, nu);
    // Header min(6, 10) m in one segment carrying half the flow.
    const double expected = (110 - 6) * rFull + (rHalf * 6 + vHalf * vHalf * ro * 0.5 / 2);
    // The half-flow part is friction over 6 m plus the zeta of 0.5 times the dynamic pressure at
    // half flow. The 1 Pa tolerance absorbs the rounding to whole Pa and the mix of float and
    // double.
    EXPECT_NEAR(h.Modes[0].TubePressureLoss, std::floor(expected + 0.5), 1.0);
    // Index 0 is the heating mode. With a header the text shows a sum ending in its unit.
    EXPECT_TRUE(context.TichelmannText[0].contains(QStringLiteral(" + ")));
    EXPECT_TRUE(context.TichelmannText[0].endsWith(QStringLiteral(" Pa")));
    // Guards the access to log[1] and log.last().
    ASSERT_GE(log.size(), 5);
    EXPECT_EQ(log[1], QStringLiteral("Szakaszok szama: 1"));
    EXPECT_EQ(log.last(), QStringLiteral("------"));

    // Without a header length the whole length carries the whole flow.
    h.Tube.TichelmannLength = 0;
    CalculatePressureLoss(h, StepAll, context);
    EXPECT_FLOAT_EQ(h.Modes[0].TubePressureLoss, float(std::floor(110 * h.Modes[0].dpProMeter + 0.5)));
    // The text of the first run must not linger once there is no header.
    EXPECT_FALSE(context.TichelmannText[0].contains(QStringLiteral("Pa")));
}

// Takes the losses outside the pipe one by one. No pipe type is given, so the total holds only the
// kv loss and the fittings.
TEST_F(PressureLossTest, KvLossResistsAndPointFittings)
{
    THydraulic h = Element(KindRadiator, 180);
    h.Modes[0].Medium.Ro = 1000;
    h.Modes[0].Radiatorkv = 0.9f;
    TResist dp;
    dp.SetUnique(true);
    // In this mode the value is a loss in Pa for one piece: 3 pieces of 150 give 450.
    dp.Mode = TResist::ModeDp;
    dp.Value = 150;
    dp.NumOf = 3;
    h.Resists = {dp};
    CalculatePressureLoss(h, StepAll, context);
    // (0.18 / 0.9)² bar at 1000 kg/m³ = 4000 Pa.
    EXPECT_FLOAT_EQ(h.Modes[0].PressureLossFromkv, 4000);
    EXPECT_FLOAT_EQ(h.Modes[0].ResistsPressureLoss, 450);
    EXPECT_FLOAT_EQ(h.Modes[0].TotalPressureLoss, 4450);

    // Fittings reach an inactive mode too; dn 0 adds nothing.
    h.Modes[0].Pdin = 100;
    h.Modes[1].Pdin = 40;
    AddPointResistance(h, 1.5f, 0, context);
    EXPECT_EQ(h.Modes[0].PressureLossFromPoint, 0);
    AddPointResistance(h, 1.5f, 20, context);
    EXPECT_FLOAT_EQ(h.Modes[0].PressureLossFromPoint, 150);
    EXPECT_FLOAT_EQ(h.Modes[1].PressureLossFromPoint, 60);
    // From here the dynamic pressure comes from the speed in the nominal diameter and no longer
    // from Pdin, which would have given 2 × 100 = 200 Pa.
    options.SetDinPressureFromDN(true);
    // Cleared so that the comparison sees this call's share alone.
    h.Modes[0].PressureLossFromPoint = 0;
    AddPointResistance(h, 2, 20, context);
    const double v = 0.18 / 3600 / (0.02 * 0.02 * std::numbers::pi / 4);
    // 0.18 m³/h through 20 mm runs at about 0.159 m/s; with zeta 2 that is 25.3 Pa, rounded to 25.
    EXPECT_FLOAT_EQ(h.Modes[0].PressureLossFromPoint, float(std::floor(v * v * 1000 * 2 / 2 + 0.5)));
}

// When both valves are left to be calculated, the pressure to throttle cannot be divided between
// them, so the calculation sets a bit and leaves the positions alone.
TEST_F(PressureLossTest, TwoCalculatedValvesGetNoPositions)
{
    THydraulic h = Element(KindConsumer, 100);
    h.Valve[0].Type = QStringLiteral("A");
    h.Valve[0].Mode = 0;
    h.Valve[1].Type = QStringLiteral("B");
    h.Valve[1].Mode = 2;
    // Filled in beforehand, so that overwriting or clearing would show.
    h.Modes[0].ValvePosition = {QStringLiteral("3"), QStringLiteral("4")};
    CalculatePressureLoss(h, StepAll, context);
    // Tested by mask, because neither valve type is in the database and other bits may be set too.
    EXPECT_TRUE(h.CalcErrors & (1 << ErrBothValvesCalculated));
    EXPECT_EQ(h.Modes[0].ValvePosition[0], QStringLiteral("3"));
}

// Density is a divisor in the volume flow and the temperature difference one in the mass flow; a
// zero in either must be caught before the division.
TEST_F(PressureLossTest, AnUnusableMediumIsAnErrorAndNoDivision)
{
    THydraulic h = Element(KindConsumer, 500);
    h.Tube.Type = QStringLiteral("Acél");
    h.Tube.Length = 10;
    // Pipe and kv are both given, so that each of the two losses depending on density is put to
    // the test.
    h.Modes[0].Radiatorkv = 1;
    h.Modes[0].Medium.Ro = 0;
    CalculatePressureLoss(h, StepAll, context);
    EXPECT_TRUE(h.CalcErrors & (1 << ErrMediumUnusable));
    // An infinity or NaN from a division by zero would end up in this sum.
    EXPECT_TRUE(std::isfinite(h.Modes[0].TotalPressureLoss));
    EXPECT_EQ(h.Modes[0].PressureLossFromkv, 0);
    EXPECT_EQ(h.Modes[0].Speed, 0);
    const QList<HydraulicErrorEntry> entries = ReportErrors(h, 47, 3, QStringLiteral("F1"), 1, 7, QString(), context);
    ASSERT_EQ(entries.size(), 1);
    // Not 23 + 17, which is the checker's kind of failed item calculations.
    EXPECT_EQ(entries[0].Kind, MediumErrorCheckerKind);
    // Other bits are reported as kind 23 plus the bit number; this one has a kind of its own so
    // that it does not collide with 40.
    EXPECT_NE(entries[0].Kind, 40);

    THydraulic flow;
    flow.Modes[0].Medium.ForwardTemperature = 70;
    flow.Modes[0].Medium.BackwardTemperature = 70;
    // 70/70 °C has no temperature difference, so no flow can carry the power: the call returns
    // false and leaves the mode inactive with no flow.
    EXPECT_FALSE(SetPowerAndFlow(flow, 1000, 0));
    EXPECT_EQ(flow.Modes[0].Volume, 0);
    EXPECT_EQ(flow.Modes[0].Active, 0);
    // 10 kW at 20 K and 4200 J/kgK: 428.6 kg/h.
    flow.Modes[0].Medium.BackwardTemperature = 50;
    flow.Modes[0].Medium.SpecificHeat = 4200;
    // 10000 / (4200 × 20) = 0.119 kg/s, times 3600 is 428.6 kg/h. Success also switches the mode
    // on.
    EXPECT_TRUE(SetPowerAndFlow(flow, 10000, 0));
    EXPECT_NEAR(flow.Modes[0].Volume, 428.6f, 0.05f);
    EXPECT_EQ(flow.Modes[0].Active, 1);
    // The flow is added as given, 428.6 + 10, and not derived anew from the added 100 W, which
    // would be only about 4.3 kg/h.
    AddPowerAndFlow(flow, 100, 10, 0);
    EXPECT_NEAR(flow.Modes[0].Volume, 438.6f, 0.05f);
    ClearPowerAndFlow(flow, 0);
    EXPECT_EQ(flow.Modes[0].Power, 0);
}

// While a network is open, errors that belong to the other mode are held back; with none open they
// are all reported.
TEST_F(PressureLossTest, ErrorsAreReportedByModeWhileANetworkIsOpen)
{
    THydraulic h;
    h.Kind = KindRadiator;
    h.Tube.Type = QStringLiteral("Réz");
    // Bit 0 is the pipe type and applies to either mode; bit 5 belongs to cooling. Bit 4 is the
    // one left out below.
    h.CalcErrors = (1 << 0) | (1 << 4) | (1 << 5);
    context.NetworkOpen = true;
    // Stream 1 is cooling, the same index as in Modes.
    context.StreamIndex = 1;
    const QList<HydraulicErrorEntry> cooling = ReportErrors(h, 35, 2, QStringLiteral("Nappali"), 1, 4, QStringLiteral("R1"), context);
    ASSERT_EQ(cooling.size(), 2);
    EXPECT_EQ(cooling[0].Kind, 23);
    EXPECT_EQ(cooling[0].Caption, QStringLiteral("Rad: R1: no pipe type Réz"));
    EXPECT_EQ(cooling[1].Kind, 28);
    // The double space is an empty valve position; the two pressures are 0 because nothing was
    // calculated.
    EXPECT_EQ(cooling[1].Caption, QStringLiteral("Rad: R1: cooling: at  0 Pa of 0 Pa"));
    EXPECT_EQ(cooling[1].GraphRecord, 4);
    context.NetworkOpen = false;
    // With the network closed the stream no longer filters, so all three bits give an entry.
    EXPECT_EQ(ReportErrors(h, 35, 2, QString(), 0, 0, QString(), context).size(), 3);
}

// Each error bit's entry says what is wrong with the element's own figures
// and where to mend it.
TEST_F(PressureLossTest, ErrorEntriesSayWhatIsWrongWithTheElementsFigures)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    // No calculation runs in this test. The figures and the bits are set by hand, and the notes
    // are composed from them.
    THydraulic h = Element(KindNormalSection, 300);
    h.Valve[0].Type = QStringLiteral("TRV");
    h.Isolation.Type = QStringLiteral("Hab");
    ModeData &d = h.Modes[0];
    d.Active = 1;
    d.AvailablePressure = 10000;
    // Leaves 10000 − 4000 = 6000 Pa to throttle, the figure quoted in the notes below.
    d.TotalPressureLoss = 4000;
    d.ValvePosition[0] = QStringLiteral("1");
    d.TrottlePressure[0] = 1500;
    // The flow is written with the user's decimal separator, so the expected text is built with it
    // and holds under any locale.
    const QString point(UserDecimalSeparator());
    const struct {
        int Bit;
        QString Note;
    } cases[] = {
        {ErrSettingStatus2,
         QString::fromUtf8("Heating: even at its most throttling position (1) the valve throttles only 1500 Pa of the "
                           "6000 Pa to throttle, so the element gets more water than it needs: choose a valve that "
                           "throttles more, or throttle at the start of the branch (a riser valve, for instance).")},
        {ErrSettingStatus1,
         QString::fromUtf8("Heating: even at its most open position (1) the valve throttles 1500 Pa, more than the "
                           "6000 Pa to throttle, so the element gets less water than it needs: choose a valve of "
                           "less resistance (a larger one) in the element’s data.")},
        {ErrSettingStatus3,
         QString::fromUtf8("Heating: the 6000 Pa to throttle are above the valve’s noise limit: lower the pressure to "
                           "throttle (less available pressure, throttling at the start of the branch) or choose "
                           "another valve.")},
        {ErrSettingStatus4,
         QString::fromUtf8("Heating: the mass flow of 300%1 kg/h is outside the setting range of the valve “TRV”: "
                           "choose a valve of another size or type in the element’s data.")
             .arg(point + QStringLiteral("0"))},
        {ErrIsolationType,
         QString::fromUtf8("The pipe insulation type (“Hab”) is not in the device database: choose a type it holds "
                           "in the Pipe insulation group of the element’s data.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Bit);
        // One bit at a time, so that the single entry can be assigned to it. The notes do not
        // compare the figures with the bit, which is why the same 1500 and 6000 Pa serve for
        // opposite messages.
        h.CalcErrors = qint32(1) << c.Bit;
        const QList<HydraulicErrorEntry> entries = ReportErrors(h, 51, 0, QStringLiteral("A—B"), 0, -1, QString(), context);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].Kind, 23 + c.Bit);
        EXPECT_EQ(entries[0].Caption, c.Note);
    }
    // The path needs more than the network gives.
    d.TotalPressureLoss = 12000;
    h.CalcErrors = qint32(1) << ErrNotEnoughPressure;
    // value(0) yields an empty entry when the list is empty, so a missing report fails the
    // comparison and does not crash the test.
    EXPECT_EQ(ReportErrors(h, 51, 0, QStringLiteral("A—B"), 0, -1, QString(), context).value(0).Caption,
              QString::fromUtf8("Heating: the element’s path needs 12000 Pa, the pressure available is only 10000 Pa: "
                                "raise the network’s available pressure (Network calculation) or lower the path’s "
                                "resistance (larger pipes, valves of less resistance)."));
    // Every bit has its note in both languages.
    for (const char *language : {"Magyar", "English"}) {
        ASSERT_TRUE(SelectShippedLanguage(QString::fromLatin1(language) + QStringLiteral(".xml"),
                                          QString::fromLatin1(language)));
        // Runs up to HydraulicErrorBitCount, so a newly added bit without a text in either
        // language fails here.
        for (int bit = 0; bit < HydraulicErrorBitCount; ++bit) {
            h.CalcErrors = qint32(1) << bit;
            const QString note =
                ReportErrors(h, 51, 0, QStringLiteral("A—B"), 0, -1, QString(), context).value(0).Caption;
            // An empty caption means no entry or no text; IDS_ in it means a text key was shown in
            // place of its text.
            EXPECT_FALSE(note.isEmpty() || note.contains(QStringLiteral("IDS_"))) << language << " " << bit;
        }
    }
}

// Checks the cell texts of the network table by column number, units and rounding included.
TEST_F(PressureLossTest, NetworkValueTexts)
{
    // Below the 0.612 m/s set further down, so the speed column gets its red mark.
    options.NormalSection.Hydraulic.SpeedMax = 0.5f;
    THydraulic h = Element(KindNormalSection, 360);
    h.Modes[0].Medium.Ro = 1000;
    h.Modes[0].Power = 12345;
    h.Modes[0].Speed = 0.612f;
    h.Tube.RecommendedSize = QStringLiteral("DN20");
    h.Tube.Length = 12.5f;
    struct Case {
        int Column;
        const char *Text;
    };
    // clang-format off
    const Case cases[] = {
        {0, "12.35"}, {1, "360"}, {2, "\\red0.612"}, {3, "DN20"}, {6, "0.36"}, {7, "6"}, {8, "0.1"}, {9, "12.5"}, {11, ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        // A new option set for each column, because the call decides whether "auto" remains in it:
        // of these columns only 3, the recommended size, has it afterwards. The same 360 kg/h
        // appears as 0.36 m³/h in column 6, 6 l/min in column 7 and 0.1 l/s in column 8.
        TStringOptionsClass opts(QStringLiteral("auto"), QStringLiteral(","));
        EXPECT_EQ(GetNetworkValueText(h, c.Column, 0, opts, &options), QString::fromLatin1(c.Text)) << c.Column;
        EXPECT_EQ(opts.HasOption(QStringLiteral("auto")), c.Column == 3) << c.Column;
    }
}

// The whole path on real catalogue data: medium, pipe, valve and insulation are all looked up by
// name, so renaming one of these items in the starter catalogue breaks this test.
TEST_F(PressureLossTest, AConsumerSizesItsPipeValveAndInsulationFromTheStarterCatalogue)
{
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(Store(), {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok());
    // Needed before Medium.Calculate(), which takes the water's properties from the loaded
    // catalogue.
    InstallCatalogueMediumLookup();
    THydraulic h;
    h.Kind = KindConsumer;
    ModeData &d = h.Modes[0];
    d.Medium.MediumType = QStringLiteral("Víz");
    d.Medium.ForwardTemperature = 70;
    d.Medium.BackwardTemperature = 50;
    // Fatal, because every figure below rests on the density it sets.
    ASSERT_TRUE(d.Medium.Calculate());
    // IAPWS water at 60 °C: 983.2 kg/m3 and 4.182 kJ/(kg K), in the J/(kg K)
    // the flow of a power is computed with.
    EXPECT_NEAR(d.Medium.Ro, 983.2f, 0.3f);
    EXPECT_NEAR(d.Medium.SpecificHeat, 4182.3f, 1.0f);
    d.Volume = 500;
    d.AvailablePressure = 20000;
    h.Tube.Type = QStringLiteral("Acélcső EN 10255 közepes");
    h.Tube.Length = 20;
    h.Isolation.Type = QStringLiteral("Csőhéj GEG szerinti vastagság, 0,035 W/mK");
    // Mode 4: fully open, a fixed loss.
    h.Valve[0].Type = QStringLiteral("Gömbcsap, teljes átömlésű");
    // A valve in this mode adds a loss but has no position to calculate.
    h.Valve[0].Mode = 4;
    options.Consumer.Hydraulic.SpeedMax = 0.5f;
    options.Consumer.Hydraulic.PressureProMeterMax = 0;
    CalculatePressureLoss(h, StepAll, context);
    EXPECT_EQ(h.CalcErrors, 0) << qPrintable(GetErrorText(h));
    EXPECT_EQ(h.Tube.RecommendedSize, QStringLiteral("DN20"));
    // The valve has no size of its own set, so it follows the pipe's recommended DN20.
    EXPECT_EQ(h.Valve[0].RecommendedSize, QStringLiteral("DN20"));
    // The outer diameter 26.9 mm as 27 fits the first shell of 28 mm.
    EXPECT_EQ(h.Isolation.RecommendedSize, QStringLiteral("28x30"));
    EXPECT_GT(d.TubePressureLoss, 0);
    // The ball valve's zeta 0.075 at the speed in its own DN 20.
    const double v = 500 / double(d.Medium.Ro) / 3600 / (0.02 * 0.02 * std::numbers::pi / 4);
    // About 0.45 m/s gives some 7.5 Pa; the tolerance of 1 Pa leaves room for rounding to whole
    // Pa.
    EXPECT_NEAR(d.TrottlePressure[0], 0.075 * v * v * d.Medium.Ro / 2, 1.0);
    EXPECT_FLOAT_EQ(d.TotalPressureLoss, d.TubePressureLoss + d.TrottlePressure[0]);
    // A fixed valve gets no calculated position.
    EXPECT_TRUE(d.ValvePosition[0].isEmpty());
}
