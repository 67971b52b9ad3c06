#include "CalcTestSupport.h"

#include "model/fabric/HeatStorage.h"
#include "model/fabric/PeriodicResponse.h"
#include "model/fabric/UValue.h"

#include <complex>

using namespace calc;

TEST(PeriodicResponse, SeriesAreTheHyperbolicFunctions)
{
    EXPECT_EQ(SinhSeries(0).re, 0);
    EXPECT_EQ(SinhSeries(0).im, 0);
    EXPECT_EQ(CoshSeries(0).re, 1);
    EXPECT_EQ(CoshSeries(0).im, 0);
    for (float x : {0.3f, 1.0f, 2.0f, 3.5f}) {
        const std::complex<double> u = double(x) * std::complex<double>(1, 1) / std::sqrt(2.0);
        const std::complex<double> s = std::sinh(u), c = std::cosh(u);
        EXPECT_NEAR(SinhSeries(x).re, s.real(), 1e-5 * std::abs(s)) << x;
        EXPECT_NEAR(SinhSeries(x).im, s.imag(), 1e-5 * std::abs(s)) << x;
        EXPECT_NEAR(CoshSeries(x).re, c.real(), 1e-5 * std::abs(c)) << x;
        EXPECT_NEAR(CoshSeries(x).im, c.imag(), 1e-5 * std::abs(c)) << x;
    }
}

TEST(PeriodicResponse, LayerValues)
{
    // 0.5 kJ/kgK is far from 0.8: 20 kg/m2 store as 0.5/0.8 x 20 = 12.5 kg/m2,
    // and 0.5 x 20 = 10 kJ/m2K.
    Layer l = Solid("board", 2, 1.0f, 10, 1000, 0.5f);
    l.Mass = 20;
    l.R = 0.02f;
    float mass = 0, capacity = 0, r = 0;
    EXPECT_TRUE(AddHeatStorage(l, mass, capacity, r, 0.15f));
    EXPECT_FLOAT_EQ(mass, 12.5f);
    EXPECT_FLOAT_EQ(capacity, 10);
    // The limit falling exactly at the layer's end takes all of it.
    mass = capacity = r = 0;
    EXPECT_FALSE(AddHeatStorage(l, mass, capacity, r, 0.02f));
    EXPECT_FLOAT_EQ(mass, 12.5f);
    // An air layer takes nothing and uses up nothing.
    Layer air = Air(4, 0.18f);
    air.R = 0.18f;
    EXPECT_TRUE(AddHeatStorage(air, mass, capacity, r, 0.02f));
    EXPECT_EQ(r, 0);

    // Concrete 10 cm, 2.0 W/mK, 2400 kg/m3, 0.88 kJ/kgK:
    // tau = 0.1^2 x 2400 x 880 / 2.0 = 10560 s, b = sqrt(2.0 x 2400 x 880) = 2055.24.
    Layer concrete = Solid("concrete", 10, 2.0f, 100, 2400, 0.88f, mtNormal);
    EXPECT_NEAR(GetTimeConstant(concrete), 10560, 0.01);
    EXPECT_NEAR(GetHeatAbsorption(concrete), 2055.24, 0.01);
    EXPECT_EQ(GetTimeConstant(air), 0);
    Layer empty = Solid("nothing", 10, 2.0f, 100, 0, 0.88f, mtNormal);
    EXPECT_EQ(GetHeatAbsorption(empty), 0);
    EXPECT_TRUE(empty.Messages.Contains(CalcMessage::NoHeatAbsorptionData));
    Layer negative = Solid("typo", 10, 2.0f, 100, -2400, 0.88f, mtNormal);
    EXPECT_EQ(GetHeatAbsorption(negative), 0) << "never the root of a negative number";
}

using HeatStorageTest = CalcTest;

TEST_F(HeatStorageTest, StorageUpToTheResistanceLimit)
{
    // One 30 cm concrete layer of 1.0 W/mK (R 0.3): half of it up to 0.15,
    // 360 kg/m2 and 316.8 kJ/m2K.
    Panel wall = Structure(0, {Solid("concrete", 30, 1.0f, 100, 2400, 0.88f)});
    CalculateU(wall);
    EXPECT_EQ(wall.Mass, 720);
    EXPECT_EQ(wall.HeatMass, 360);
    EXPECT_EQ(wall.HeatCapacity, 317);
    EXPECT_EQ(wall.HeatMass2, 0);

    // An inside wall of R 0.2 (brick 12 cm, 0.6) uses 0.1 from either face:
    // 90 kg/m2 and 79.2 kJ/m2K on both sides.
    Panel inner = Structure(1, {Solid("brick", 12, 0.6f, 8, 1500, 0.88f)}, 0.13f, 0.13f);
    CalculateU(inner);
    EXPECT_EQ(inner.HeatMass, 90);
    EXPECT_EQ(inner.HeatCapacity, 79);
    EXPECT_EQ(inner.HeatMass2, 90);
    EXPECT_EQ(inner.HeatCapacity2, 79);

    // An air layer behind the plaster uses none of the limit: plaster 24 kg/m2
    // (R 0.01875), then 0.13125 of the brick's 0.41667: 24 + 375 x 0.315 = 142.1.
    Panel cavity = Structure(0, {Solid("brick", 25, 0.6f, 8, 1500, 0.88f), Air(4, 0.18f),
                                 Solid("plaster", 1.5f, 0.8f, 10, 1600, 0.88f)});
    CalculateU(cavity);
    EXPECT_EQ(cavity.HeatMass, 142);

    // A normal layer without mass is reported.
    Panel foam = Structure(0, {Solid("foam", 10, 0.04f, 40, 0, 1.45f, mtNormal)});
    CalculateU(foam);
    EXPECT_TRUE(foam.Messages.Contains(CalcMessage::NoHeatStorageData));
    EXPECT_TRUE(foam.Messages.Contains(CalcMessage::NoMass));
}

// The damping and delay of a daily wave against EN ISO 13786's transfer
// matrix Z = Z_se Z_n ... Z_1 Z_si from the inside air outwards, each layer
// [[cosh u, sinh u/(lambda k)], [lambda k sinh u, cosh u]] with k =
// sqrt(i omega rho c / lambda), u = k d. The damping factor is the amplitude
// of the outside air over that of the inner surface, |Z12| / Rsi; the delay
// the argument of Z12 in hours.
TEST_F(HeatStorageTest, DampingAgainstTheTransferMatrix)
{
    struct Case {
        const char *name;
        Panel panel;
        float damp;
        float delay;
    };
    Case cases[] = {
        {"concrete", Structure(0, {Solid("concrete", 20, 2.0f, 100, 2400, 0.88f)}), 3.59f, 5.0f},   // 3.5882, 5.0498 h
        {"brick", Structure(0, {Solid("brick", 38, 0.6f, 8, 1500, 0.88f)}), 34.34f, 12.1f},        // 34.3425, 12.1402 h
        {"insulated", Structure(0, {Solid("render", 1, 0.7f, 15, 1600, 0.84f), Solid("EPS", 10, 0.04f, 40, 20, 1.45f),
                                    Solid("brick", 30, 0.55f, 8, 1300, 0.88f), Solid("plaster", 1.5f, 0.8f, 10, 1600, 1.0f)}),
         274.83f, 12.3f}, // 274.8298, 12.3363 h
        {"cavity", Structure(0, {Solid("brick", 12, 0.6f, 8, 1500, 0.88f), Air(4, 0.18f), Solid("brick", 12, 0.6f, 8, 1500, 0.88f)}),
         14.71f, 8.5f}, // 14.7093, 8.4577 h
    };
    for (Case &c : cases) {
        CalculateU(c.panel);
        EXPECT_NEAR(c.panel.DampFactor, c.damp, 0.011) << c.name;
        EXPECT_NEAR(c.panel.Delay, c.delay, 0.051) << c.name;
        EXPECT_FALSE(c.panel.Messages.Contains(CalcMessage::PeriodicDampingFailed)) << c.name;
    }
}

TEST_F(HeatStorageTest, DampingThatCannotBeComputed)
{
    Panel noRsi = Structure(0, {Solid("concrete", 20, 2.0f, 100, 2400, 0.88f)}, 0.04f, 0);
    CalculateU(noRsi);
    EXPECT_EQ(noRsi.DampFactor, 1);
    EXPECT_EQ(noRsi.Delay, 0);
    EXPECT_TRUE(noRsi.Messages.Contains(CalcMessage::PeriodicDampingFailed));

    Panel twoAir = Structure(0, {Solid("brick", 12, 0.6f, 8, 1500, 0.88f), Air(4, 0.18f), Air(4, 0.18f),
                                 Solid("brick", 12, 0.6f, 8, 1500, 0.88f)});
    CalculateU(twoAir);
    EXPECT_TRUE(twoAir.Messages.Contains(CalcMessage::PeriodicDampingFailed));
    EXPECT_TRUE(std::isfinite(twoAir.DampFactor));

    // Light frame parts are not massive kinds: no damping is computed.
    Panel window = Structure(10, {Solid("glass", 0.4f, 1.0f, 10000, 2500, 0.75f)});
    CalculateU(window);
    EXPECT_EQ(window.DampFactor, 0);
}

TEST_F(HeatStorageTest, FloorHeatAbsorption)
{
    // 10 cm concrete alone reaches the 2160 s at once: its own b, 2.055.
    Panel slab = Structure(5, {Solid("concrete", 10, 2.0f, 100, 2400, 0.88f, mtNormal)}, 0.17f, 0.17f);
    CalculateU(slab);
    EXPECT_FLOAT_EQ(slab.FloorHeatAbsorb, 2.055f);

    // 3 mm PVC (0.2, 1400, 1.0; tau 63 s, b 529.15) on it: ratio 3.884
    // clamped to 3.5, tau between the rows of 36 and 72 s with f = 0.75:
    // K = 0.25 x 1.077375 + 0.75 x 0.805762 = 0.873665, B = 529.15 x 1.873665
    // = 991.45.
    Panel pvc = Structure(5, {Solid("concrete", 10, 2.0f, 100, 2400, 0.88f, mtNormal),
                              Solid("PVC", 0.3f, 0.2f, 10000, 1400, 1.0f, mtNormal)},
                          0.17f, 0.17f);
    CalculateU(pvc);
    EXPECT_FLOAT_EQ(pvc.FloorHeatAbsorb, 0.991f);

    EXPECT_NEAR(FloorAbsorptionCorrection(63, 3.884f), 0.873665, 1e-6);
    EXPECT_NEAR(FloorAbsorptionCorrection(1, 1), -0.9193 + 0.95779 - 0.03464 - 0.00516, 1e-6);
    EXPECT_EQ(FloorAbsorptionCorrection(2521, 1), 0);
    for (float tau : {3.6f, 100.0f, 700.0f, 2520.0f})
        EXPECT_NEAR(FloorAbsorptionCorrection(tau, 1), 0, 0.01) << "two equal layers: " << tau;
}
