/*
 * Works out heating losses, solar gains and hourly cooling loads of boundaries by hand and
 * compares them with the calculation. Most tests set up a room and a boundary, call Calculate with
 * a context, and read results from both, since the calculation writes to the boundary and also to
 * the room's totals. Others call a single step, such as the wall or window load, and must then set
 * the area themselves. FlatSun and FixedRadiation stand in for the sun and the radiation cache
 * with simple numbers, so that a result shows which input was used.
 */
#include "RoomTestSupport.h"

#include "model/rooms/BoundarySun.h"

#include "storage/ProjektOptions.h"

#include <cmath>
#include <numbers>

class BoundaryCalculationTest : public RoomTest {
protected:
    // A room at 20 degrees with its own outside temperature of -15.
    static Room WinterRoom()
    {
        Room room;
        room.Heating.Temp = 20;
        // With the variable setting off the room's own -15 is used, which gives the difference of
        // 35 that the loss tests rely on.
        room.Heating.IsOutSideTempVariable = 0;
        room.Heating.OutSideTemp = -15;
        room.CoolingTemp = 26;
        return room;
    }
};

namespace {

// A sun that shines with the same irradiance in every hour.
class FlatSun : public BoundarySunPower {
public:
    explicit FlatSun(float value) : m_value(value) {}
    std::array<float, 24> PlaneIrradiance(qint16, qint16, qint16) const override
    {
        std::array<float, 24> a{};
        a.fill(m_value);
        return a;
    }
    std::array<float, 24> GlazingGain(const Boundary &, qint16, int variant) const override
    {
        std::array<float, 24> a{};
        // The variant number is added to the gain, so the load reveals which variant was asked
        // for: 103 means variant 3.
        a.fill(m_value + float(variant));
        return a;
    }

private:
    float m_value;
};

// A radiation cache with fixed sums.
class FixedRadiation : public BoundaryRadiationCache {
public:
    bool Sums(const Boundary &, bool reference, std::array<float, 4> &sums) override
    {
        // The eight sums are all different, so each result can be traced to one position in one of
        // the two sets.
        sums = reference ? std::array<float, 4>{1, 2, 3, 4} : std::array<float, 4>{10, 20, 30, 40};
        return true;
    }
};

float Round(double v)
{
    // Halves go upwards, also below zero: 262.5 gives 263 and -2.5 gives -2, where std::round
    // would give -3.
    return float(std::floor(v + 0.5));
}

} // namespace

TEST_F(BoundaryCalculationTest, OutsideWallLoss)
{
    Room room = WinterRoom();
    room.Heating.TransFactor = 1.1f;
    Boundary wall;
    wall.Type.Set(0);
    wall.NumOf = 1;
    wall.x = 4;
    wall.y = 2.5f;
    // Taken off the gross area of 4 x 2.5 = 10, which leaves 8 for the loss; A itself stays 10.
    wall.MinA = 2;
    wall.U = 0.3f;
    wall.dUtb = 0.05f;
    ASSERT_TRUE(wall.Calculate(room, {}));
    EXPECT_FLOAT_EQ(wall.A, 10);
    EXPECT_FLOAT_EQ(wall.HeatingPower, 98); // round(0.35 x 8 x 35)
    // The room's factor 1.1 raises only the transmission total. The boundary's own power and the
    // energetic value stay at 98.
    EXPECT_FLOAT_EQ(room.Heating.TransPower, 98 * 1.1f);
    EXPECT_FLOAT_EQ(room.OutsideSurface, 8);
    EXPECT_FLOAT_EQ(room.EnergeticValue, 98);
    EXPECT_FLOAT_EQ(wall.OverSideTemp.OverTempWinter, -15);
}

TEST_F(BoundaryCalculationTest, InsideWallByItsOtherSide)
{
    Room room = WinterRoom();
    Boundary wall;
    wall.Type.Set(1);
    wall.NumOf = 1;
    wall.x = 4;
    wall.y = 2.5f;
    wall.U = 1.5f;
    wall.OverSideTemp.SetMode(0);
    // The other side is as warm as the room, 20, so no heat is lost whatever the U.
    wall.OverSideTemp.SetTemperatures(20, 26, 0);
    wall.Calculate(room, {});
    EXPECT_FLOAT_EQ(wall.HeatingPower, 0);

    Boundary toUnheated = wall;
    toUnheated.OverSideTemp.SetMode(1);
    toUnheated.OverSideTemp.BuWinter = 0.5f;
    toUnheated.Calculate(room, {});
    EXPECT_FLOAT_EQ(toUnheated.OverSideTemp.OverTempWinter, 3); // round(20 - 35 x 0.5)
    // The loss uses the factor 0.5 and not the rounded temperature: 35 x 1.5 x 10 x 0.5 = 262.5,
    // so 263, whereas 17 degrees to the rounded 3 would give 255.
    EXPECT_FLOAT_EQ(toUnheated.HeatingPower, Round(35.0 * 1.5 * 10 * 0.5));
}

TEST_F(BoundaryCalculationTest, HeatingSolarGainOfWindows)
{
    struct Case {
        qint16 compass, gradient;
        qint32 sunFactor;
        float expected;
    };
    // A gradient between two table values is mixed from both: at 80 degrees 2/3 x 47 + 1/3 x 45 =
    // 46.33. Sun factor 2 gives no gain, even where factor 0 gives 45.
    for (const Case &c : {Case{180, 90, 0, 45}, Case{180, 80, 0, (1 - 1 / 3.0f) * 47 + 1 / 3.0f * 45},
                          Case{180, 0, 1, 10}, Case{-180, 90, 1, 25}, Case{0, 90, 0, 0}, Case{180, 90, 2, 0}})
        EXPECT_NEAR(HeatingSolarGain(c.compass, c.gradient, c.sunFactor), c.expected, 1e-4)
            << c.compass << " " << c.gradient << " " << c.sunFactor;

    Room room = WinterRoom();
    Boundary window;
    window.Type.Set(10);
    window.NumOf = 1;
    window.x = 1;
    window.y = 2;
    window.U = 1.2f;
    window.Compass = 180;
    window.GlassRatio = 70;
    window.Calculate(room, {});
    // 45 per square metre x an area of 2 x a glass ratio of 0.7 = 63.
    EXPECT_FLOAT_EQ(room.Heating.SunShinePower, 63);
    window.SunFactor = 2;
    // A room without earlier results, so the 63 above cannot hide in this total.
    Room other = WinterRoom();
    window.Calculate(other, {});
    EXPECT_FLOAT_EQ(other.Heating.SunShinePower, 0);
}

TEST_F(BoundaryCalculationTest, NightShutterEnergeticU)
{
    struct Case {
        float u, r, expected;
    };
    // The expected values are 0.7 x U + 0.3 x U with the shutter's resistance added. For 1.2 and
    // 0.5 the shuttered U is 1 / (1/1.2 + 0.5) = 0.75, and 0.84 + 0.225 = 1.065. Without a
    // resistance U is unchanged.
    for (const Case &c : {Case{1.2f, 0.5f, 1.065f}, Case{1.1f, 0.2f, 1.0405f}, Case{1.1f, 0, 1.1f}})
        {
            Boundary b;
            b.U = c.u;
            b.FNightPlusR = c.r;
            EXPECT_NEAR(b.GetEnergeticU(), c.expected, 1e-4) << c.u << " " << c.r;
        }
}

TEST_F(BoundaryCalculationTest, FloorOnGround)
{
    struct Case {
        float dt, z, expected;
    };
    const double pi = std::numbers::pi;
    // The 5 is the area divided by half of x: 100 / 20. The 4 is twice the earth's conductivity. A
    // floor one metre down adds half its depth to the equivalent thickness, 1 + 0.5 = 1.5.
    for (const Case &c : {Case{1, 0, float(4 / (5 * pi + 1) * std::log(5 * pi + 1))},
                          Case{1, -1, float(4 / (5 * pi + 1.5) * std::log(5 * pi / 1.5 + 1))}}) {
        Boundary floor;
        floor.Type.Set(26);
        floor.A = 100;
        floor.NumOf = 1;
        floor.x = 40;
        floor.Fdt = c.dt;
        floor.Floorz = c.z;
        floor.FEarthLambda = 2;
        EXPECT_NEAR(floor.CalcFloorOnGroundU(), c.expected, 1e-5);
    }
    {
        // The same two floors with the earth's conductivity left unset give the same results as
        // above, 0.6741 and 0.5672, so the default must equal 2.
        Boundary floor;
        floor.Type.Set(26);
        floor.A = 100;
        floor.NumOf = 1;
        floor.x = 40;
        floor.Fdt = 1;
        EXPECT_NEAR(floor.CalcFloorOnGroundU(), 0.6741f, 1e-4);
        floor.Floorz = -1;
        EXPECT_NEAR(floor.CalcFloorOnGroundU(), 0.5672f, 1e-4);
    }
    // Without an equivalent thickness: no U and no loss.
    Room room = WinterRoom();
    Boundary floor;
    floor.Type.Set(26);
    floor.NumOf = 1;
    floor.x = 10;
    floor.y = 10;
    // Preset so that the zero below shows that U was overwritten, not merely never set.
    floor.U = 0.5f;
    floor.Calculate(room, {});
    EXPECT_EQ(floor.U, 0);
    EXPECT_EQ(floor.HeatingPower, 0);
}

TEST_F(BoundaryCalculationTest, EarthContactSummerLoadIgnoresTheOutdoorTemperature)
{
    Room room = WinterRoom();
    room.CoolingTemp = 24;
    Boundary wall;
    wall.Type.Set(9); // wall in the earth
    wall.NumOf = 1;
    wall.x = 5;
    wall.y = 2;
    wall.U = 0.4f;
    wall.Calculate(room, {});
    // A wall in the earth is given per metre: n = NumOf x x = 5.
    for (int h = 0; h < 24; ++h) {
        // The length 5 counts, not the area 10, so each hour has 5 x 0.4 x -4 = -8. Walls add to
        // column 0 of the room's sums.
        EXPECT_FLOAT_EQ(wall.CoolingPower[size_t(h)], Round(5 * 0.4 * (20 - 24)));
        EXPECT_FLOAT_EQ(room.SumValues[size_t(h)][0], Round(5 * 0.4 * (20 - 24)));
    }
}

TEST_F(BoundaryCalculationTest, WallLoadDampingAndLimits)
{
    Boundary wall;
    wall.Type.Set(0);
    // Set by hand, because CalcWallPower is called directly and Calculate does not run to fill it
    // from x and y.
    wall.A = 10;
    wall.U = 0.3f;
    wall.Emission = 0.9f;
    wall.Absorption = 0.7f;
    std::array<float, 24> sun{};
    for (int h = 0; h < 24; ++h)
        sun[size_t(h)] = h >= 6 && h <= 18 ? 300.0f : 0.0f;
    // The outside surface temperature is a base, a scaled daily swing and a share of the sun, with
    // coefficients that depend on emission and absorption. At 14 hours that is 19.45 + 0.9466 x
    // 6.1 + 0.0471 x 300 = 39.36, so the load is 3 x 13.36, rounded to 40.
    const float e = 0.9f, a = 0.7f;
    const float t0 = -3.5f * e + 22.6f, ct = -0.04571f * e + 0.9877f;
    const float ci = (-0.001667f * e + 0.001667f) + (-0.020833f * e + 0.085833f) * a;
    const float swing[24] = {-4.0f, -4.8f, -5.8f, -6.6f, -7.0f, -6.5f, -5.0f, -2.3f, 0.0f, 1.6f, 3.0f, 4.0f,
                             4.8f,  5.5f,  6.1f,  6.3f,  6.0f,  5.3f,  3.9f,  2.0f, 0.1f, -1.3f, -2.6f, -3.2f};
    // No damping factor: f = 1, no lag.
    wall.CalcWallPower(26, sun, nullptr);
    for (int h : {3, 14}) {
        const float te = t0 + ct * swing[h] + ci * sun[size_t(h)];
        EXPECT_FLOAT_EQ(wall.CoolingPower[size_t(h)], Round(0.3 * 10 * (te - 26))) << h;
    }
    // f = 1/(0.3 x 40 x 0.13) below 1 and a delay of 25.4 h: lag 1.
    wall.DampFactor = 40;
    wall.Rsi = 0.13f;
    wall.Delay = 25.4f;
    wall.CalcWallPower(26, sun, nullptr);
    float mean = 0;
    float te[24];
    for (int h = 0; h < 24; ++h) {
        te[h] = t0 + ct * swing[h] + ci * sun[size_t(h)];
        mean += te[h];
    }
    mean /= 24;
    const float f = 1 / 0.3f / 40 / 0.13f;
    // With f = 1 / 1.56 = 0.64 only that share follows the hour, and the daily mean fills the
    // rest. The lag wraps at 24 hours, so 14 hours uses the temperature of 13.
    EXPECT_FLOAT_EQ(wall.CoolingPower[14], Round(0.3 * 10 * ((1 - f) * mean + f * te[13] - 26)));
    // A heavy wall whose f comes out above 1 is undamped.
    wall.DampFactor = 20;
    const std::array<float, 24> damped = wall.CoolingPower;
    wall.CalcWallPower(26, sun, nullptr);
    // Here f = 1 / 0.78 = 1.28, so damping is dropped, and the lag with it: hour 14 uses its own
    // temperature although the delay is still set.
    EXPECT_FLOAT_EQ(wall.CoolingPower[14], Round(0.3 * 10 * (te[14] - 26)));
    EXPECT_NE(damped, wall.CoolingPower);

    // Emission and absorption are limited.
    Boundary limited = wall;
    limited.Emission = 0.3f;
    limited.Absorption = 1.2f;
    Boundary bounds = wall;
    bounds.Emission = 0.6f;
    bounds.Absorption = 1.0f;
    limited.CalcWallPower(26, sun, nullptr);
    bounds.CalcWallPower(26, sun, nullptr);
    // Values outside the limits must act exactly like the limits, 0.6 for emission and 1.0 for
    // absorption.
    EXPECT_EQ(limited.CoolingPower, bounds.CoolingPower);

    // 45 degrees is a roof, 46 a wall.
    Boundary roof = wall;
    // Damping is switched off and the sun is left at zero, so only the base and swing coefficients
    // remain, and these differ between roof and wall.
    roof.DampFactor = 0;
    roof.Gradient = 45;
    roof.CalcWallPower(26, {}, nullptr);
    EXPECT_FLOAT_EQ(roof.CoolingPower[3], Round(3.0 * ((-4.7f * e + 22.0f) + (-0.07428f * e + 0.9863f) * swing[3] - 26)));
    roof.Gradient = 46;
    roof.CalcWallPower(26, {}, nullptr);
    EXPECT_FLOAT_EQ(roof.CoolingPower[3], Round(3.0 * (t0 + ct * swing[3] - 26)));
}

TEST_F(BoundaryCalculationTest, WindowLoadAndShading)
{
    Boundary window;
    window.Type.Set(10);
    window.A = 2;
    window.U = 1.2f;
    window.GlassRatio = 70;
    window.ShadowMode = 0;
    window.ShadowFactor = 0.3f;
    std::array<float, 24> gain{};
    gain.fill(400);
    window.CalcWindowPower(26, gain, nullptr);
    // Hour 15: 30 degrees outside.
    EXPECT_FLOAT_EQ(window.CoolingPower[15], Round(1.0 * 2 * 0.7 * 400 + 4.0 * 2 * 1.2));
    window.ShadowMode = 1;
    window.CalcWindowPower(26, gain, nullptr);
    EXPECT_FLOAT_EQ(window.CoolingPower[15], Round(1.0 * 2 * 0.7 * 400 * 0.3 + 4.0 * 2 * 1.2));
}

TEST_F(BoundaryCalculationTest, GlazedRoomBoundaryUsesTheSunAndTheCache)
{
    Room room = WinterRoom();
    room.WallMassMode = 1;
    Boundary window;
    window.Type.Set(10);
    window.NumOf = 1;
    window.x = 1;
    window.y = 2;
    window.U = 1.2f;
    window.Compass = 270;
    window.GlassRatio = 50;
    window.ShadowMode = 2;
    window.ShadowFactor = 0.5f;
    const FlatSun sun(100);
    FixedRadiation cache;
    BoundaryCalcContext context;
    // The context holds plain pointers to these locals, so both objects have to outlive the call
    // to Calculate.
    context.Sun = &sun;
    context.Radiation = &cache;
    window.Calculate(room, context);
    // Variant 2 x (wall mass 1) + (shading mode 2) = 3.
    EXPECT_FLOAT_EQ(window.CoolingPower[15], Round(1.0 * 2 * 0.5 * 103 * 0.5 + 4.0 * 2 * 1.2));
    // Windows add to column 1 of the room's sums, apart from the walls in column 0.
    EXPECT_FLOAT_EQ(room.SumValues[15][1], window.CoolingPower[15]);
    const float g = 0.87f;
    // The 1 is the glazed area, 2 x 0.5. The yearly gain takes the first sum, the summer gain the
    // third with the shading factor, the uncovered gain the fourth without it, and the minimum the
    // second sum of the reference set.
    EXPECT_FLOAT_EQ(window.FISRG, 10 * 1 * g);
    EXPECT_FLOAT_EQ(window.FISRGSummer, 30 * 1 * g * 0.5f);
    EXPECT_FLOAT_EQ(window.FISRGSumNoCover, 40 * 1 * g);
    EXPECT_FLOAT_EQ(window.FISRGSumMin, 2 * 1 * g);
}
