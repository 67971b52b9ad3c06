/*
 * Builds ducts with two small builders, runs the calculation on them and compares the heat
 * transfer coefficient, the losses and the yearly energy with numbers worked out separately. The
 * heating and cooling bits in Heated, the geometry and the two temperature pairs decide which path
 * a case takes, so a test sets them before it calls Calculate and reads the results afterwards.
 * Further tests send a filled duct through the binary stream, through both XML readers and into a
 * list row. Sizes are in millimetres, while length is in metres and speed in metres per second.
 */
#include "energy/systems/AirCanal.h"

#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Supplies the program state and language texts behind the refusal messages and column titles. The
// state is a member, so it already exists when SetUp registers the built-in language and is
// released after each test.
class AirCanalTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureBuiltinLanguage(Languages()); }
    ScopedProgramState m_programState;
};

// Heated and the temperatures keep the record's defaults. A caller that expects a loss must
// therefore set a bit in Heated itself, because with neither bit the losses stay 0.
TAirCanal RoundDuct(float d, float thickness, float length, float speed)
{
    TAirCanal c;
    c.Type = 0;
    c.d = d;
    c.Thickness = thickness;
    c.Length = length;
    c.Speed = speed;
    return c;
}

// The diameter d keeps its default here. The section is described by A and B alone, and Type 1
// makes the calculation and the caption use them.
TAirCanal RectDuct(float a, float b, float thickness, float length, float speed)
{
    TAirCanal c;
    c.Type = 1;
    c.A = a;
    c.B = b;
    c.Thickness = thickness;
    c.Length = length;
    c.Speed = speed;
    return c;
}

// The air properties of the duct calculation are its own fitted polynomials.
// Expected: the polynomials evaluated by hand at 0, 20 and 40 °C. Beside
// them the values of Çengel & Ghajar, Heat and Mass Transfer, Table A-15
// (air at 1 atm): the fit runs 3 % to 5 % below the handbook's conductivity
// and 3 % below its density, 3 % above its viscosity and up to 0.7 % above
// its specific heat, so its Prandtl number is 0.75 to 0.78 against 0.73.
TEST_F(AirCanalTest, AirPropertiesFollowTheFittedPolynomials)
{
    // The fitted values are floats like the record's own fields and are compared tightly. The
    // handbook values are doubles and serve only as a wide plausibility check.
    struct Row {
        float T, Nu, Lambda, Rho, Cp; // the fit
        double HandNu, HandLambda, HandRho, HandCp; // the handbook
    };
    const Row rows[] = {
        {0, 1.3813e-05f, 0.0224f, 1.2555f, 1007.9f, 1.338e-5, 0.02364, 1.292, 1006},
        {20, 1.5666455e-05f, 0.024376368f, 1.1647919f, 1011.4912f, 1.516e-5, 0.02514, 1.204, 1007},
        {40, 1.7574328e-05f, 0.025933112f, 1.0892017f, 1014.552f, 1.702e-5, 0.02662, 1.127, 1007},
    };
    for (const Row &r : rows) {
        AirProperties air;
        air.SetTemperature(r.T);
        // Tolerances are relative because the properties span many orders of magnitude, from about
        // 1.5e-5 for viscosity to about 1000 for specific heat. One absolute bound could not serve
        // both.
        EXPECT_NEAR(air.KinematicViscosity, r.Nu, r.Nu * 2e-5) << r.T;
        EXPECT_NEAR(air.ThermalConductivity, r.Lambda, r.Lambda * 2e-5) << r.T;
        EXPECT_NEAR(air.Density, r.Rho, r.Rho * 2e-5) << r.T;
        EXPECT_NEAR(air.SpecificHeat, r.Cp, r.Cp * 2e-6) << r.T;
        // The expansion coefficient does not follow the temperature: the same value is expected in
        // all three rows.
        EXPECT_FLOAT_EQ(air.ExpansionCoefficient, 0.003362f);
        // The Prandtl number is rebuilt from the other properties, so it must use the values just
        // set. At 20 °C this gives 1.5666e-5 * 1.16479 * 1011.49 / 0.024376, about 0.757.
        EXPECT_NEAR(air.GetPrandtl(), double(air.KinematicViscosity) * air.Density * air.SpecificHeat / air.ThermalConductivity, 1e-6);
        // Within the stated distance of the handbook, never equal to it.
        EXPECT_NEAR(air.KinematicViscosity / r.HandNu, 1.0, 0.04);
        // Conductivity has the widest bound because it strays furthest: at 0 °C 0.0224 / 0.02364
        // is about 0.948, which a 4 % limit would reject.
        EXPECT_NEAR(air.ThermalConductivity / r.HandLambda, 1.0, 0.06);
        EXPECT_NEAR(air.Density / r.HandRho, 1.0, 0.04);
        EXPECT_NEAR(air.SpecificHeat / r.HandCp, 1.0, 0.008);
    }
    // A new object holds rounded start values, not the polynomials at some temperature. At 20 °C
    // the fit gives a density of 1.1648, not 1.2, so SetTemperature has to run before the
    // properties are used.
    AirProperties fresh;
    EXPECT_FLOAT_EQ(fresh.KinematicViscosity, 1.5e-5f);
    EXPECT_FLOAT_EQ(fresh.ThermalConductivity, 0.024f);
    EXPECT_FLOAT_EQ(fresh.Density, 1.2f);
    EXPECT_FLOAT_EQ(fresh.SpecificHeat, 1010.0f);
}

TEST_F(AirCanalTest, DefaultsAreTheRecordsOwn)
{
    // Other tests lean on these defaults. The stream and XML tests expect 26, 0.04 and 2 for
    // fields their input leaves out, so a changed default shows up there too.
    const TAirCanal c;
    EXPECT_EQ(c.Type, 0);
    EXPECT_FLOAT_EQ(c.HeatingCond, 0.04f);
    EXPECT_FLOAT_EQ(c.Speed, 2);
    EXPECT_FLOAT_EQ(c.AirTemp, 20);
    EXPECT_FLOAT_EQ(c.AirTempSummer, 26);
    EXPECT_EQ(c.Heated, 0);
    EXPECT_FLOAT_EQ(c.U, 0);
}

TEST_F(AirCanalTest, FlowRegimeLimitsBelongToTheTransition)
{
    // Both limits are inclusive on the transition side, so the values just outside, 1999.99 and
    // 10000.01, pin down the comparison operators. Zero counts as laminar, which is the regime of
    // standing air.
    EXPECT_EQ(AirCanalFlowRegime(1999.99), AirFlowRegime::Laminar);
    EXPECT_EQ(AirCanalFlowRegime(2000), AirFlowRegime::Transition);
    EXPECT_EQ(AirCanalFlowRegime(10000), AirFlowRegime::Transition);
    EXPECT_EQ(AirCanalFlowRegime(10000.01), AirFlowRegime::Turbulent);
    EXPECT_EQ(AirCanalFlowRegime(0), AirFlowRegime::Laminar);
}

// Expected values from a separate evaluation of the stated procedure (three
// passes of surface temperatures, the three Nusselt correlations, the outer
// coefficient with radiation only for warmer surroundings).
TEST_F(AirCanalTest, CalculationGivesTheProceduresResultsInEveryRegime)
{
    // One row holds the inputs and the five expected results. U is per metre of length for a round
    // duct and per square metre for a rectangular one, so the U values of different rows are not
    // comparable.
    struct Case {
        const char *Name;
        TAirCanal Canal;
        float HeatingHours, CoolingHours;
        double U, HeatLoss, HeatLossProYear, HeatLossSummer, HeatLossProYearSummer;
    };
    // The duct is taken by value and returned, so a builder's result can be completed within the
    // table. The last argument holds the season bits: 1 for heating, 2 for cooling, 3 for both.
    auto with = [](TAirCanal c, float ta, float te, float taS, float teS, qint16 heated) {
        c.AirTemp = ta;
        c.OutsideTemp = te;
        c.AirTempSummer = taS;
        c.OutsideTempSummer = teS;
        c.Heated = heated;
        return c;
    };
    // The first row can be followed by hand: 0.475023 W/mK * 20 K * 10 m = 95.0046 W, and over
    // 4400 h that is 418.02 kWh. A rectangular duct uses its inner perimeter instead of the bare
    // length: 0.450643 * 24 K * 1.2 m * 5 m = 64.8926 W, where 1.2 m is 2 * (400 + 200) mm and the
    // insulation is not counted.
    const Case cases[] = {
        {"round turbulent", with(RoundDuct(200, 50, 10, 5), 20, 0, 26, 0, 1), 4400, 0, 0.475023, 95.0046, 418.02, 0, 0},
        {"round transition, both seasons", with(RoundDuct(100, 20, 8, 1), 30, 5, 16, 28, 3), 4400, 1500, 0.393936,
         78.7872, 346.664, 37.8179, 56.7268},
        {"rectangular laminar", with(RectDuct(400, 200, 30, 5, 0.1f), 22, -2, 26, 0, 1), 5000, 0, 0.450643, 64.8926,
         324.463, 0, 0},
        {"rectangular bare, warmer surroundings", with(RectDuct(500, 300, 0, 12, 4), 20, 0, 14, 30, 2), 0, 1200, 4.83657,
         0, 0, 1485.8, 1782.95},
        {"round laminar, no length", with(RoundDuct(150, 25, 0, 0.1f), 20, -5, 26, 0, 1), 4000, 0, 0.261862, 0, 0, 0, 0},
    };
    for (const Case &k : cases) {
        // Calculate writes its results into the record, so it works on a copy and the table stays
        // constant.
        TAirCanal c = k.Canal;
        c.Calculate(k.HeatingHours, k.CoolingHours);
        EXPECT_NEAR(c.U, k.U, k.U * 2e-4) << k.Name;
        // The added 1e-6 keeps the bound above zero in rows whose expected loss is 0, where the
        // relative part vanishes.
        EXPECT_NEAR(c.HeatLoss, k.HeatLoss, k.HeatLoss * 2e-4 + 1e-6) << k.Name;
        EXPECT_NEAR(c.HeatLossProYear, k.HeatLossProYear, k.HeatLossProYear * 2e-4 + 1e-6) << k.Name;
        EXPECT_NEAR(c.HeatLossSummer, k.HeatLossSummer, k.HeatLossSummer * 2e-4 + 1e-6) << k.Name;
        EXPECT_NEAR(c.HeatLossProYearSummer, k.HeatLossProYearSummer, k.HeatLossProYearSummer * 2e-4 + 1e-6) << k.Name;
        // Yearly values are the power times the hours.
        EXPECT_FLOAT_EQ(c.HeatLossProYear, c.HeatLoss * k.HeatingHours / 1000) << k.Name;
        // Each season is multiplied by its own hours, and the division by 1000 turns Wh into kWh.
        // The second row has 37.8179 W * 1500 h / 1000 = 56.7268.
        EXPECT_FLOAT_EQ(c.HeatLossProYearSummer, c.HeatLossSummer * k.CoolingHours / 1000) << k.Name;
    }
}

TEST_F(AirCanalTest, InsulatedRoundDuctStaysBelowItsInsulationAlone)
{
    TAirCanal c = RoundDuct(200, 50, 10, 5);
    c.Heated = TAirCanal::HeatingLoss;
    c.Calculate(1000, 0);
    // Conductance per metre of the insulating shell alone, with outer diameter 200 + 2 * 50 = 300
    // mm: 2 * pi * 0.04 / ln(1.5), about 0.62 W/mK. The air films inside and outside add
    // resistance in series, so U has to be lower, but insulation this thick still dominates and U
    // keeps more than 70 % of it, about 0.43.
    const double insulationOnly = 2 * std::numbers::pi * 0.04 / std::log(300.0 / 200.0);
    EXPECT_LT(c.U, insulationOnly);
    EXPECT_GT(c.U, 0.7 * insulationOnly);
    // W per metre times the temperature difference and the length.
    EXPECT_NEAR(c.HeatLoss, c.U * 20 * 10, 1e-3);
}

TEST_F(AirCanalTest, EqualTemperaturesGiveNothingWhateverTheBits)
{
    // Covers each combination of the two season bits, since the result must be zero for both
    // seasons whichever of them is active.
    for (qint16 bits : {0, 1, 2, 3}) {
        TAirCanal c = RectDuct(300, 200, 20, 5, 3);
        c.Heated = bits;
        c.AirTemp = c.OutsideTemp = 18;
        c.AirTempSummer = c.OutsideTempSummer = 18;
        // The results start at nonzero values so that the zeros below prove Calculate cleared
        // them. On a fresh record a plain early return would pass as well.
        c.U = 7;
        c.HeatLoss = c.HeatLossSummer = c.HeatLossProYear = c.HeatLossProYearSummer = 5;
        c.Calculate(4000, 1000);
        EXPECT_FLOAT_EQ(c.U, 0) << bits;
        EXPECT_FLOAT_EQ(c.HeatLoss, 0) << bits;
        EXPECT_FLOAT_EQ(c.HeatLossProYear, 0) << bits;
        EXPECT_FLOAT_EQ(c.HeatLossSummer, 0) << bits;
        EXPECT_FLOAT_EQ(c.HeatLossProYearSummer, 0) << bits;
    }
}

TEST_F(AirCanalTest, BothBitsUseTheHeatingSeasonUForTheGain)
{
    // The two seasons have different temperatures and differences, 20 K in winter and 12 K in
    // summer, so a U taken from the wrong pair gives another number.
    TAirCanal both = RoundDuct(160, 30, 6, 3);
    both.AirTemp = 24;
    both.OutsideTemp = 4;
    both.AirTempSummer = 15;
    both.OutsideTempSummer = 27;
    both.Heated = 3;
    both.Calculate(4000, 1000);
    TAirCanal winterOnly = both;
    // The copy already carries results, but Calculate replaces them, so only the changed bits
    // matter.
    winterOnly.Heated = 1;
    winterOnly.Calculate(4000, 1000);
    EXPECT_FLOAT_EQ(both.U, winterOnly.U);
    // The summer gain combines the summer difference of 27 - 15 = 12 K and the 6 m length with the
    // U of the heating season.
    EXPECT_NEAR(both.HeatLossSummer, 12 * both.U * 6, 1e-3);
    // Neither bit: U from the summer pair, no losses.
    TAirCanal neither = both;
    neither.Heated = 0;
    neither.Calculate(4000, 1000);
    TAirCanal summerOnly = both;
    summerOnly.Heated = 2;
    summerOnly.Calculate(4000, 1000);
    EXPECT_GT(neither.U, 0);
    EXPECT_FLOAT_EQ(neither.U, summerOnly.U);
    // Shows that the two temperature pairs really lead to different U values. Without it the
    // equalities above would also hold if the season made no difference.
    EXPECT_NE(neither.U, both.U);
    EXPECT_FLOAT_EQ(neither.HeatLoss, 0);
    EXPECT_FLOAT_EQ(neither.HeatLossSummer, 0);
}

TEST_F(AirCanalTest, WarmerSurroundingsAddRadiationToTheOuterCoefficient)
{
    // A bare duct is governed by its outer coefficient: the same temperature
    // difference the other way round (warmer surroundings) conducts far more.
    TAirCanal cold = RectDuct(400, 400, 0, 10, 4);
    // Thickness 0 removes the insulation resistance, which would otherwise hide most of the change
    // in the outer coefficient.
    cold.Heated = 1;
    cold.AirTemp = 30;
    cold.OutsideTemp = 20;
    TAirCanal warm = cold;
    warm.AirTemp = 20;
    warm.OutsideTemp = 30;
    cold.Calculate(1000, 0);
    warm.Calculate(1000, 0);
    EXPECT_GT(warm.U, 1.5 * cold.U);
    // The loss is positive although heat flows into the duct, so the size of the difference counts
    // and not its sign. The area is 2 * (400 + 400) mm, or 1.6 m, times 10 m. The bound is
    // relative because the result is stored as a float.
    EXPECT_NEAR(warm.HeatLoss, double(warm.U) * 10 * 0.002 * 800 * 10, warm.HeatLoss * 1e-5);
}

TEST_F(AirCanalTest, LengthFactorIsOneWithoutLengthAndForLongLaminarDucts)
{
    // Laminar: the entrance factor exceeds 1 only below about 43 hydraulic
    // diameters.
    TAirCanal zero = RoundDuct(100, 10, 0, 0.2f);
    // At 0.2 m/s in a 100 mm duct the Reynolds number is about 0.2 * 0.1 / 1.57e-5, roughly 1300.
    // That is below 2000, so all three lengths are laminar.
    zero.Heated = 1;
    TAirCanal longDuct = zero;
    longDuct.Length = 10; // 100 diameters
    TAirCanal shortDuct = zero;
    shortDuct.Length = 0.5f; // 5 diameters
    zero.Calculate(1000, 0);
    longDuct.Calculate(1000, 0);
    shortDuct.Calculate(1000, 0);
    // Exact equality is right here: at 100 diameters the entrance factor is held at 1, the same
    // value used when there is no length to divide by. At 5 diameters it exceeds 1 and raises U.
    EXPECT_FLOAT_EQ(zero.U, longDuct.U);
    EXPECT_GT(shortDuct.U, zero.U);
    // U exists without a length, but the power is multiplied by the length and so is 0, and with
    // it the yearly energy.
    EXPECT_FLOAT_EQ(zero.HeatLoss, 0);
    EXPECT_FLOAT_EQ(zero.HeatLossProYear, 0);
    EXPECT_GT(longDuct.HeatLoss, 0);
}

TEST_F(AirCanalTest, StandingAirStillGivesAFiniteCoefficient)
{
    // Speed 0 makes the Reynolds number 0. The inner coefficient must then still be positive, or
    // the resistance 1 / alpha would become infinite.
    TAirCanal c = RoundDuct(200, 20, 5, 0);
    c.Heated = 1;
    c.Calculate(1000, 0);
    EXPECT_TRUE(std::isfinite(c.U));
    EXPECT_GT(c.U, 0);
    EXPECT_TRUE(std::isfinite(c.HeatLoss));
}

TEST_F(AirCanalTest, SectionsThatCannotBeCalculatedAreRefusedWithTheirReason)
{
    struct Case {
        TAirCanal Canal;
        const char *Key;
    };
    TAirCanal negativeSpeed = RoundDuct(200, 20, 5, -1);
    // The conductivity is refused only because this duct has 20 mm of insulation. The same value
    // with thickness 0 is accepted at the end of the test.
    TAirCanal noConductivity = RoundDuct(200, 20, 5, 2);
    noConductivity.HeatingCond = 0;
    const Case cases[] = {
        {RoundDuct(0, 20, 5, 2), "IDS_AIRCANALNOSIZE"},
        {RectDuct(0, 200, 20, 5, 2), "IDS_AIRCANALNOSIZE"},
        {RectDuct(300, 0, 20, 5, 2), "IDS_AIRCANALNOSIZE"},
        {RoundDuct(200, -5, 5, 2), "IDS_AIRCANALNEGATIVE"},
        {RoundDuct(200, 20, -5, 2), "IDS_AIRCANALNEGATIVE"},
        {negativeSpeed, "IDS_AIRCANALNEGATIVE"},
        {noConductivity, "IDS_AIRCANALNOCONDUCTIVITY"},
    };
    for (const Case &k : cases) {
        TAirCanal c = k.Canal;
        c.Heated = 3;
        // The value 9 stands for an earlier result. After a refusal the zeros below show that
        // Calculate clears old results before it throws, so stale numbers cannot be shown next to
        // an error.
        c.U = c.HeatLoss = c.HeatLossSummer = c.HeatLossProYear = c.HeatLossProYearSummer = 9;
        // CheckValues returns the translated reason and Calculate throws it as the message, so
        // both are compared with the same language text.
        const QString expected = Languages().TextOrKey(QString::fromLatin1(k.Key));
        EXPECT_EQ(c.CheckValues(), expected);
        try {
            c.Calculate(1000, 1000);
            // Reached only when nothing was thrown. Without it a missing exception would go
            // unnoticed, since the message check sits in the handler.
            ADD_FAILURE() << k.Key;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), expected);
        }
        EXPECT_FLOAT_EQ(c.U, 0) << k.Key;
        EXPECT_FLOAT_EQ(c.HeatLoss, 0) << k.Key;
        EXPECT_FLOAT_EQ(c.HeatLossSummer, 0) << k.Key;
        EXPECT_FLOAT_EQ(c.HeatLossProYear, 0) << k.Key;
        EXPECT_FLOAT_EQ(c.HeatLossProYearSummer, 0) << k.Key;
    }
    // The texts are the language's, not the keys.
    EXPECT_NE(Languages().TextOrKey(QStringLiteral("IDS_AIRCANALNOSIZE")), QStringLiteral("IDS_AIRCANALNOSIZE"));
    // A bare duct needs no conductivity.
    TAirCanal bare = RoundDuct(200, 0, 5, 2);
    bare.HeatingCond = 0;
    bare.Heated = 1;
    // An empty text from CheckValues means the section can be calculated.
    EXPECT_TRUE(bare.CheckValues().isEmpty());
    bare.Calculate(1000, 0);
    EXPECT_TRUE(std::isfinite(bare.U));
    EXPECT_GT(bare.U, 0);
}

TEST_F(AirCanalTest, CopyWinterToSummerTakesTheHeatingSeason)
{
    TAirCanal c = RoundDuct(200, 20, 5, 2);
    c.AirTemp = 21;
    c.OutsideTemp = 3;
    // The losses are arbitrary numbers and no calculation runs, so the checks show a plain copy of
    // stored values.
    c.HeatLoss = 44;
    c.HeatLossProYear = 176;
    c.Heated = 1;
    c.CopyWinterToSummer();
    EXPECT_FLOAT_EQ(c.AirTempSummer, 21);
    EXPECT_FLOAT_EQ(c.OutsideTempSummer, 3);
    EXPECT_FLOAT_EQ(c.HeatLossSummer, 44);
    EXPECT_FLOAT_EQ(c.HeatLossProYearSummer, 176);
    // The copy also switches the cooling bit on and keeps the heating bit: 1 becomes 1 + 2 = 3.
    EXPECT_EQ(c.Heated, 3);
}

// Supplies the storage and list tests with distinct values that differ from the defaults checked
// above, so a skipped or swapped field shows. The results are made up and not calculated, and d is
// filled although the section is rectangular, because unused dimensions have to survive storage as
// well.
TAirCanal FilledDuct()
{
    TAirCanal c = RectDuct(400, 250, 30, 12.5f, 3.5f);
    c.d = 125;
    c.HeatingCond = 0.035f;
    c.AirTemp = 22;
    c.OutsideTemp = -3;
    c.AirTempSummer = 14;
    c.OutsideTempSummer = 31;
    c.Heated = 3;
    c.U = 0.8125f;
    c.HeatLoss = 123.5f;
    c.HeatLossProYear = 543.25f;
    c.HeatLossSummer = 78.25f;
    c.HeatLossProYearSummer = 93.75f;
    return c;
}

TEST_F(AirCanalTest, StreamRoundTripsWithAndWithoutSummerValues)
{
    const TAirCanal c = FilledDuct();
    MyMemoryStream full;
    c.WriteStream(full, true);
    // Two 16-bit fields, Type and Heated, and 9 + 3 + 4 floats make 68 bytes. The last four floats
    // are the summer values, which leaves 52 bytes without them.
    EXPECT_EQ(full.Size(), 2 + 9 * 4 + 2 + 3 * 4 + 4 * 4);
    // Writing leaves the position at the end, so the stream has to be rewound before it is read.
    full.SetPosition(0);
    TAirCanal back;
    back.ReadStream(full, true);
    EXPECT_EQ(back, c);

    MyMemoryStream winter;
    c.WriteStream(winter, false);
    ASSERT_EQ(winter.Size(), 52);
    // Type first, little-endian, then d as a float.
    const QByteArray bytes = winter.Data();
    EXPECT_EQ(bytes.left(2), QByteArray::fromHex("0100"));
    float d = 0;
    // The float starts at byte 2, which is not aligned for a float, so its bytes are copied
    // instead of read through a cast pointer.
    std::memcpy(&d, bytes.constData() + 2, 4);
    EXPECT_FLOAT_EQ(d, 125);
    winter.SetPosition(0);
    TAirCanal old;
    // The reader must be given the same flag as the writer, because the flag decides how many
    // fields are expected.
    old.ReadStream(winter, false);
    EXPECT_FLOAT_EQ(old.AirTempSummer, 26); // untouched: the defaults
    EXPECT_FLOAT_EQ(old.HeatLossSummer, 0);
    EXPECT_FLOAT_EQ(old.HeatLossProYear, c.HeatLossProYear);
    EXPECT_EQ(old.Heated, c.Heated);

    // A stream that ends early is a read error.
    MyMemoryStream cut(bytes.left(30));
    // Only 30 of the 52 bytes are present, so the data ends before the record is complete.
    TAirCanal broken;
    EXPECT_THROW(broken.ReadStream(cut, false), Exception);
}

TEST_F(AirCanalTest, XmlRoundTripsThroughBothReaders)
{
    const TAirCanal c = FilledDuct();
    XmlDocument doc;
    doc.Create(QStringLiteral("Root"));
    c.WriteXML(doc.DocumentElement());
    const XmlNode element = doc.DocumentElement().ChildElement(QStringLiteral("AirCanalItem"));
    ASSERT_TRUE(element);
    QStringList names;
    for (const XmlNode &child : element.ChildElements())
        names << child.Name();
    // The child elements are compared as an ordered list, so a renamed, missing or moved field
    // fails here even if both readers could still cope with it.
    EXPECT_EQ(names, QStringList({"Type", "d", "A", "B", "Thickness", "HeatingCond", "Length", "Speed", "AirTemp",
                                  "OutsideTemp", "AirTempSummer", "OutsideTempSummer", "Heated", "U", "HeatLoss",
                                  "HeatLossProYear", "HeatLossSummer", "HeatLossProYearSummer"}));
    EXPECT_EQ(element.ChildElement(QStringLiteral("Type")).Text(), QStringLiteral("1"));
    // The float is written in its short decimal form, without digits such as 0.0350000001, and
    // still has to read back to the same value below.
    EXPECT_EQ(element.ChildElement(QStringLiteral("HeatingCond")).Text(), QStringLiteral("0.035"));

    TAirCanal fromNode;
    fromNode.ReadXMLNode(element);
    EXPECT_EQ(fromNode, c);

    XmlPullParser parser;
    parser.Normalize = true;
    ASSERT_TRUE(parser.LoadFromBuffer(doc.Save()));
    TAirCanal fromPull;
    bool found = false;
    while (parser.Scan())
        if (parser.CurPartType() == XmlPullParser::ptStartTag && parser.CurName() == QLatin1String("AirCanalItem")) {
            found = true;
            // ReadXML is called while the parser stands on the start tag of the element and reads
            // on from there.
            EXPECT_TRUE(fromPull.ReadXML(parser));
            break;
        }
    // Stops here if the element was never met, so the comparison is not made with a record that
    // nothing has filled.
    ASSERT_TRUE(found);
    EXPECT_EQ(fromPull, c);
}

TEST_F(AirCanalTest, XmlReadersPassOverUnknownsAndKeepDefaults)
{
    // Number fields accept a product and a decimal comma: "2*150" gives 300 and "200,5" gives
    // 200.5. The two d elements, one nested in an unknown element and one after the record, would
    // show a reader that matches names at the wrong level.
    const QByteArray xml =
        "<Root><AirCanalItem>\n  <Type>1</Type>\n  <Extra><d>999</d></Extra>\n  <A>2*150</A>\n"
        "  <B>200,5</B>\n  <Heated>2</Heated>\n</AirCanalItem><After><d>7</d></After></Root>";
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse(xml));
    TAirCanal fromNode;
    fromNode.ReadXMLNode(doc.DocumentElement().ChildElement(QStringLiteral("AirCanalItem")));

    // Without normalisation the white space between the elements is content
    // too; it belongs to no field.
    XmlPullParser parser;
    ASSERT_TRUE(parser.LoadFromBuffer(xml));
    // Moves the parser to the start tag, where ReadXML has to begin.
    while (parser.Scan() && parser.CurName() != QLatin1String("AirCanalItem")) {
    }
    TAirCanal fromPull;
    EXPECT_TRUE(fromPull.ReadXML(parser));
    // The next step has to arrive at the following sibling, so ReadXML must stop at its own end
    // tag and take nothing beyond it.
    parser.Scan();
    EXPECT_EQ(parser.CurName(), QStringLiteral("After"));

    for (const TAirCanal *c : {&fromNode, &fromPull}) {
        EXPECT_EQ(c->Type, 1);
        EXPECT_FLOAT_EQ(c->d, 0); // the nested element is no field
        EXPECT_FLOAT_EQ(c->A, 300);
        EXPECT_FLOAT_EQ(c->B, 200.5f);
        EXPECT_EQ(c->Heated, 2);
        EXPECT_FLOAT_EQ(c->Speed, 2);
        EXPECT_FLOAT_EQ(c->HeatingCond, 0.04f);
        EXPECT_FLOAT_EQ(c->AirTempSummer, 26);
    }

    // An empty element reads nothing and stops at once; a document that
    // ends inside the element answers false.
    XmlPullParser empty;
    // The d element after the empty record is a trap: a reader that waited for a separate end tag
    // would take 5 as the diameter.
    ASSERT_TRUE(empty.LoadFromBuffer("<Root><AirCanalItem/><d>5</d></Root>"));
    while (empty.Scan() && empty.CurName() != QLatin1String("AirCanalItem")) {
    }
    TAirCanal none;
    EXPECT_TRUE(none.ReadXML(empty));
    EXPECT_EQ(none, TAirCanal());

    XmlPullParser bad;
    ASSERT_TRUE(bad.LoadFromBuffer("<Root><AirCanalItem><d>abc</d></AirCanalItem></Root>"));
    while (bad.Scan() && bad.CurName() != QLatin1String("AirCanalItem")) {
    }
    TAirCanal malformed;
    // Text that is no number raises an exception and is not quietly read as 0.
    EXPECT_THROW(malformed.ReadXML(bad), Exception);
}

TEST_F(AirCanalTest, ListRowFollowsTheBuiltInLayout)
{
    TListHeaderFormat format;
    LoadFromResource(format, AirCanalTitleName());
    // The loops below index 15 positions, so a different column count has to end the test here.
    ASSERT_EQ(format.ColumnCount(), 15);
    EXPECT_EQ(format.TitleRows, 2);
    // Column IDs in display order. The position is not the ID: the column with ID 10 stands third,
    // and PositionOf translates from ID to position.
    const qint16 ids[] = {0, 1, 10, 2, 3, 8, 9, 4, 5, 6, 7, 11, 12, 13, 14};
    for (int p = 0; p < 15; ++p) {
        EXPECT_EQ(format.GetColumn(p)->ID, ids[p]) << p;
        // Every unit row names a unit of its measurement.
        EXPECT_GE(format.GetColumn(p)->Lines[1].DefaultUnit, 0) << p;
    }
    // In a column, Lines[0] holds the title and Lines[1] the unit with its measurement.
    const TListHeaderFormatCol &size = *format.GetColumn(0);
    EXPECT_EQ(size.Width, 12);
    EXPECT_EQ(size.TitleAlignment, 0);
    EXPECT_EQ(size.Lines[0].Text, QStringLiteral("Méret"));
    EXPECT_EQ(size.Lines[1].MeasurementID, QStringLiteral("Length"));
    EXPECT_EQ(size.Lines[1].DefaultUnit, 2); // mm
    const TListHeaderFormatCol &rectU = *format.GetColumn(format.PositionOf(9));
    EXPECT_EQ(rectU.TitleAlignment, 2);
    EXPECT_EQ(rectU.DataAlignment, 1);
    EXPECT_EQ(rectU.FloatFormat, 2);
    EXPECT_EQ(rectU.Digits, 3);
    EXPECT_TRUE(rectU.ShowZero);
    EXPECT_EQ(rectU.Lines[1].MeasurementID, QStringLiteral("HeatTransferCoefficient"));
    EXPECT_EQ(rectU.Lines[1].Text, QStringLiteral("[W/m²K]"));
    const TListHeaderFormatCol &loss = *format.GetColumn(format.PositionOf(6));
    EXPECT_FALSE(loss.ShowZero);
    EXPECT_EQ(loss.Lines[1].MeasurementID, QStringLiteral("Power"));
    EXPECT_EQ(format.GetColumn(format.PositionOf(14))->Lines[1].MeasurementID, QStringLiteral("EnergyProYear"));

    TAirCanal rect = FilledDuct();
    TListItem row;
    rect.FillListItem(row, format);
    EXPECT_EQ(row.Caption, QStringLiteral("400 x 250"));
    // The first of the 15 columns becomes the caption, which leaves 14 sub-items, so SubItems[i]
    // belongs to position i + 1.
    ASSERT_EQ(row.SubItems.size(), 14);
    const auto cell = [&](const TAirCanal &c, qint16 id) {
        // The start text reveals a column for which GetTableCellText writes nothing.
        QString text = QStringLiteral("unchanged");
        c.GetTableCellText(*format.GetColumn(format.PositionOf(id)), text);
        return text;
    };
    // Expected texts go through the column's own format, so these checks follow the layout's
    // digits and zero handling and do not repeat them.
    const auto value = [&](qint16 id, float v) { return FormatValue(*format.GetColumn(format.PositionOf(id)), v); };
    EXPECT_EQ(cell(rect, 9), value(9, 0.8125f));
    EXPECT_EQ(cell(rect, 8), value(8, 0)); // a rectangular section has no U per metre
    EXPECT_EQ(cell(rect, 1), value(1, 30));
    EXPECT_EQ(cell(rect, 13), value(13, 78.25f));
    EXPECT_EQ(row.SubItems[0], value(1, 30));
    EXPECT_EQ(row.SubItems[1], value(10, 0.035f));

    TAirCanal round = rect;
    round.Type = 0;
    // The size of a round duct is shown in whole millimetres, so 124.6 becomes 125.
    round.d = 124.6f;
    EXPECT_EQ(cell(round, 0), QStringLiteral("125"));
    // The two U columns exclude each other: ID 8 carries the value per metre for round ducts, ID 9
    // the value per square metre for rectangular ones, and the other is formatted as 0.
    EXPECT_EQ(cell(round, 8), value(8, 0.8125f));
    EXPECT_EQ(cell(round, 9), value(9, 0));
    EXPECT_NE(cell(round, 9), cell(round, 8));

    TListHeaderFormatCol other;
    // The IDs run from 0 to 14, so 15 belongs to no field and the caller's text must stay as it
    // was.
    other.ID = 15;
    QString text = QStringLiteral("kept");
    round.GetTableCellText(other, text);
    EXPECT_EQ(text, QStringLiteral("kept"));

    // A hidden column gives no cell; the first shown one is the caption.
    format.GetColumn(0)->Visible = false;
    TListItem hidden;
    rect.FillListItem(hidden, format);
    EXPECT_EQ(hidden.Caption, value(1, 30));
    // With the size column hidden 14 columns remain: thickness moves up to the caption and 13
    // sub-items follow.
    EXPECT_EQ(hidden.SubItems.size(), 13);
}

} // namespace
