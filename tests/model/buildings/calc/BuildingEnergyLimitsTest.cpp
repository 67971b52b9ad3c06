/*
 * Checks the building energy rules against hand-worked numbers: limits by surface-to-volume ratio,
 * hot-water demand, sums per system kind and the reference building. Most tests call one free
 * function over a table of cases and compare floats within a tolerance. The hot-water tests need
 * program state and a language, so they run in a fixture. The reference tests start from one
 * shared input, change a few fields and follow the result from netto energy to the limits.
 */
#include "model/buildings/BuildingEnergyLimits.h"

#include "core/ProgramState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(BuildingLimits, SpecificLossLimitsOfTheRules)
{
    struct Case {
        qint16 Norm;
        float x;
        qint32 UsingMode;
        qint32 WallMass;
        float q0, q1, q2;
    };
    // Between A/V 0.3 and 1.3 the limits are linear, and outside they keep the end values. For
    // norm 2 at 0.8 the first level is 0.38 x 0.8 + 0.086 = 0.39, while 0.2 and 0.3 both give 0.2.
    // WallMass changes only the third level here: 0.295 with 1, 0.234 with 0.
    const Case cases[] = {
        // 2006 rules: 0.2 / 0.38 A/V + 0.086 / 0.58
        {2, 0.2f, 0, 1, 0.2f, 0.16f, 0.16f},
        {2, 0.3f, 0, 1, 0.2f, 0.16f, 0.16f},
        {2, 0.8f, 0, 1, 0.39f, 0.295f, 0.295f},
        {2, 0.8f, 0, 0, 0.39f, 0.295f, 0.234f},
        {2, 1.0f, 0, 0, 0.466f, 0.349f, 0.28f},
        {2, 1.3f, 0, 0, 0.58f, 0.43f, 0.28f},
        {3, 2.0f, 0, 1, 0.58f, 0.43f, 0.43f},
        {0, 0.5f, 0, 1, 0.276f, 0.214f, 0.214f},
        // the oldest rules: one limit only
        {1, 0.5f, 0, 1, 0.4f, 0, 0},
        {1, 0.5f, 1, 1, 0.425f, 0, 0},
        // 2023 rules: no near-zero level
        {8, 0.3f, 0, 1, 0.14f, 0.18f, 0},
        {8, 0.8f, 0, 1, 0.255f, 0.35f, 0},
        {8, 1.5f, 0, 0, 0.37f, 0.52f, 0},
    };
    for (const Case &c : cases) {
        const auto q = GetSpecificLossLimits(c.x, c.Norm, c.UsingMode, c.WallMass);
        SCOPED_TRACE(testing::Message() << "norm " << c.Norm << " A/V " << c.x);
        EXPECT_NEAR(q[0], c.q0, 1e-6);
        EXPECT_NEAR(q[1], c.q1, 1e-6);
        EXPECT_NEAR(q[2], c.q2, 1e-6);
    }
}

TEST(BuildingLimits, SpecificLossLimitsAreContinuousAtTheBounds)
{
    // The flat ends must join the sloped part without a jump. A step of 0.0001 in A/V moves a
    // limit by about 0.00004 at a slope of 0.38, so the tolerance of 0.0011 leaves room for the
    // slope but not for a wrong constant.
    for (qint16 norm : {qint16(2), qint16(8)}) {
        const auto low = GetSpecificLossLimits(0.3f, norm, 0, 0);
        const auto justAbove = GetSpecificLossLimits(0.3001f, norm, 0, 0);
        const auto justBelow = GetSpecificLossLimits(1.2999f, norm, 0, 0);
        const auto high = GetSpecificLossLimits(1.3f, norm, 0, 0);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(low[k], justAbove[k], 0.0011) << "norm " << norm << " level " << k;
            EXPECT_NEAR(high[k], justBelow[k], 0.0011) << "norm " << norm << " level " << k;
        }
    }
}

TEST(BuildingLimits, PrimaryEnergyLimitsOfTheRules)
{
    struct Case {
        qint16 Type;
        float x, c;
        float Requirement, CostOptimal, NearZero;
    };
    // The last two rows use types without limits, which give zeros and no error. The cooled share
    // acts only on types 1 and 3 and is capped at 1: a share of 0.5 gives 90 + 5 = 95, 2.0 gives
    // 100, and type 2 stays at 85 with a share of 0.5.
    const Case cases[] = {
        // 2006 rules for dwellings: 110 / 74 + 120 A/V / 230
        {0, 0.2f, 0, 110, 110, 100},
        {0, 0.3f, 0, 110, 110, 100},
        {0, 0.8f, 0, 170, 125, 100},
        {0, 1.3f, 0, 230, 140, 100},
        {0, 2.0f, 0, 230, 140, 100},
        // offices (1) and education (3): the cooled share raises the
        // near-zero limit by up to 10
        {1, 0.5f, 0, 157.6f, 137.6f, 90},
        {3, 0.5f, 0.5f, 157.6f, 137.6f, 95},
        {1, 1.3f, 2.0f, 260, 160, 100},
        {2, 1.0f, 0.5f, 204.8f, 132, 85},
        {4, 0.3f, 0, 90, 90, 85},
        {127, 0.8f, 0, 0, 0, 0},
        {7, 0.8f, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const PrimerEnergyLimits l = GetPrimerEnergyLimits(c.x, c.c, c.Type);
        SCOPED_TRACE(testing::Message() << "type " << c.Type << " A/V " << c.x);
        EXPECT_NEAR(l.Requirement, c.Requirement, 1e-4);
        EXPECT_NEAR(l.CostOptimal, c.CostOptimal, 1e-4);
        EXPECT_NEAR(l.NearZero, c.NearZero, 1e-4);
    }
}

TEST(BuildingLimits, PrimaryEnergyLinesMeetTheirEnds)
{
    for (qint16 type : {qint16(0), qint16(1), qint16(2)}) {
        PrimerEnergyLimitRow requirement;
        PrimerEnergyLimitRow costOptimal;
        float nearZero = 0;
        // The rows are filled through references, so the test stops here if the type has none.
        // Slope and intercept are stored beside the end values, and both forms must agree: for
        // dwellings 74 + 120 x 0.3 = 110 and 74 + 120 x 1.3 = 230.
        ASSERT_TRUE(GetPrimerEnergyLimitRows(type, requirement, costOptimal, nearZero));
        for (const PrimerEnergyLimitRow &row : {requirement, costOptimal}) {
            EXPECT_NEAR(row.b + row.a * 0.3f, row.AtLow, 1e-3) << "type " << type;
            EXPECT_NEAR(row.b + row.a * 1.3f, row.AtHigh, 1e-3) << "type " << type;
        }
    }
}

class BuildingHotWater : public testing::Test {
protected:
    // Declared before the languages, so it is built first and destroyed last, and the languages
    // are gone before the program state is.
    ScopedProgramState m_programState;
    TestLanguages m_languages;
};

TEST_F(BuildingHotWater, ReducedAreaHalvesItsShare)
{
    struct Case {
        qint16 Norm, Type;
        float a, b, Expected;
    };
    // The reduced share of the area counts at half, only for norm 5 with type 0: 30 x (1 - 0.5 x
    // 50 / 100) = 22.5. Norm 4 and type 1 keep the full 30, and so does an area of 0, where no
    // share can be formed.
    const Case cases[] = {
        {5, 0, 100, 100, 15}, {5, 0, 100, 0, 30}, {5, 0, 100, 50, 22.5f},
        {4, 0, 100, 50, 30},  {5, 1, 100, 50, 30}, {5, 0, 0, 50, 30},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(GetHotWaterDemand(c.a, c.b, c.Norm, c.Type, 30, true), c.Expected)
            << c.Norm << " " << c.Type << " " << c.a << " " << c.b;
}

TEST_F(BuildingHotWater, TooLargeReducedAreaWarnsAndUsesHalf)
{
    m_languages.Add("Magyar", true, true, {{"IDS_TOBIGREDUCEDHMVAREA", "area %g, reduced %g"}});
    m_languages.Install();
    ScriptedPrompts prompts;
    // A reduced area of 150 in 100 is held to the whole area, so the demand is 30 x 0.5 = 15 and
    // not 7.5. The last argument decides only whether the user is told; this silent call must come
    // first, while the message list is still empty.
    EXPECT_FLOAT_EQ(GetHotWaterDemand(100, 150, 5, 0, 30, false), 15);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_FLOAT_EQ(GetHotWaterDemand(100, 150, 5, 0, 30, true), 15);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("area 100, reduced 150"));
    // The mask 0xF0 keeps the icon bits of the message box flags, so the button bits may change
    // without breaking the test.
    EXPECT_EQ(prompts.Messages[0].Flags & 0xF0, MB_ICONEXCLAMATION);
    EXPECT_TRUE(prompts.Messages[0].Caption.isEmpty());
}

TEST(BuildingLimits, SpecificValueAndReduceFactor)
{
    EXPECT_FLOAT_EQ(GetSpecificValue(15000, 150), 100);
    // An area of zero or less gives exactly 0 instead of a division by zero or a negative specific
    // value.
    EXPECT_EQ(GetSpecificValue(15000, 0), 0.0f);
    EXPECT_EQ(GetSpecificValue(15000, -1), 0.0f);
    EXPECT_FLOAT_EQ(GetRefReduceFactor(0, 0.8f), 0.8f);
    EXPECT_FLOAT_EQ(GetRefReduceFactor(2, 0.8f), 0.9f);
}

TEST(BuildingLimits, PrimaryEnergyByKind)
{
    // The second number matters only for items of kind 10, which ByServedKind moves to the kind
    // they serve. The first solar item then counts under kind 6, while the heating items never
    // count under 10 although they carry that number.
    const std::vector<KindSystemContribution> systems = {
        {5, 10, 5000, 50, QStringLiteral("part heating")},
        {5, 10, 9000, 100, QStringLiteral("own heating")},
        {6, 10, 3000, 150, QStringLiteral("hot water")},
        {10, 6, -1500, 150, QStringLiteral("solar for hot water")},
        {10, 10, -600, 150, QStringLiteral("solar")},
    };
    struct Case {
        qint16 Kind;
        bool ByServedKind;
        float Required;
        float Value, Covered;
        bool IsCovered;
        const char *Text;
    };
    // Value is the summed energy over 150, so kind 6 by served kind gives (3000 - 1500) / 150 =
    // 10. Its areas add up to 300, and the moved item is left out of the text. IsCovered holds
    // where the covered area reaches Required without exceeding the building's 150: 150 fails
    // against 200, and 300 fails against 150.
    const Case cases[] = {
        {5, false, 150, 14000.0f / 150, 150, true, "part heating\nown heating"},
        {5, false, 200, 14000.0f / 150, 150, false, "part heating\nown heating"},
        {6, false, 150, 20, 150, true, "hot water"},
        // the production item counts with the demand it covers
        {6, true, 150, 10, 300, false, "hot water"},
        {10, false, 0, -14, 300, false, "solar for hot water\nsolar"},
        {10, true, 0, -4, 150, true, "solar"},
        {8, false, 0, 0, 0, true, ""},
    };
    for (const Case &c : cases) {
        const KindPrimaryEnergy r =
            GetPrimaryEnergyByKind(c.Kind, systems, 150, c.Required, QStringLiteral("\n"), c.ByServedKind);
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << " by served " << c.ByServedKind);
        EXPECT_NEAR(r.Value, c.Value, 1e-4);
        EXPECT_FLOAT_EQ(r.CoveredArea, c.Covered);
        EXPECT_EQ(r.Covered, c.IsCovered);
        EXPECT_EQ(r.Explanation, QString::fromUtf8(c.Text));
    }
    EXPECT_EQ(GetPrimaryEnergyByKind(5, systems, 0, 150, QStringLiteral("\n"), false).Value, 0.0f);
}

TEST(BuildingLimits, RequiredSystemArea)
{
    const SystemAreaShare building{150, 30, 0};
    const std::vector<SystemAreaShare> parts{{50, 0, 8}};
    struct Case {
        qint16 Kind, ETFlags;
        float Expected;
    };
    // With flags 0 the part is ignored. With flags 1 its area of 50 moves from kind 6 to kind 9,
    // giving 150 - 50 = 100 and 50, while kind 5 still needs the whole 150.
    const Case cases[] = {
        {5, 0, 150}, {6, 0, 150}, {9, 0, 0},  {7, 0, 0},  {8, 1, 0},
        {10, 1, 0},  {5, 1, 150}, {6, 1, 100}, {9, 1, 50}, {11, 1, 0},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(GetRequiredSystemArea(c.Kind, c.ETFlags, building, parts), c.Expected)
            << "kind " << c.Kind << " flags " << c.ETFlags;
}

TEST(BuildingLimits, RenewableByKind)
{
    // Each value is weighted by its own area and the sum is spread over the building: (10 x 100 +
    // 4 x 50) / 200 = 6 for kind 5. A kind without systems and a building area of 0 both give 0.
    const std::vector<RenewableContribution> systems{{5, 10, 100}, {5, 4, 50}, {6, 20, 100}};
    EXPECT_FLOAT_EQ(GetRenewableByKind(5, systems, 200), 6);
    EXPECT_FLOAT_EQ(GetRenewableByKind(6, systems, 200), 10);
    EXPECT_FLOAT_EQ(GetRenewableByKind(9, systems, 200), 0);
    EXPECT_FLOAT_EQ(GetRenewableByKind(5, systems, 0), 0);
}

namespace {

// A reference building of 300 m2 and 1000 m3 at A/V 0.5 under the 2006
// limits (q 0.276 / 0.214 / 0.214) with the fixed degree hours; every
// generator factor (type 0) and hot-water factor (type 7) is 1, every loss
// and auxiliary value 0.
ReferenceBuildingInput ReferenceOf300()
{
    ReferenceBuildingInput in;
    in.AperV = 0.5f;
    in.Norm = 2;
    in.ReduceFactor = 0.9f;
    in.tAverage = 20;
    in.TotalVolume = 1000;
    in.HeatedArea = 300;
    in.InsidePower = 5;
    in.RadiationUtilization = 0.75f;
    in.H = 72000;
    in.Z = 4400;
    in.WaterHeatingPower = 30;
    in.LightingPower = 10;
    in.GasFactor = 1;
    in.ElectricFactor = 2.5f;
    // The single volume repeats TotalVolume, and its 0.5 is the air change, not the A/V above. The
    // empty list means no ventilation unit; the ventilation test fills it through Volumes[0], so
    // one volume must stay here.
    in.Volumes = {{1000, 0.5f, {}}};
    in.Fit = [](int type, int, double) { return type == 0 || type == 7 ? 1.0 : 0.0; };
    return in;
}

} // namespace

TEST(BuildingReference, HeatingHotWaterAndLighting)
{
    const ReferenceBuildingResult r = CalcReferenceBuilding(ReferenceOf300());
    // 72000 x 1000 x q x 0.9 + 72000 x 0.35 x 0.5 x 1000 x 0.9
    // - 300 x 4400 x 5 x 0.75, in kWh
    EXPECT_NEAR(r.HeatingEnergy[0], 24274.8f, 0.01f);
    EXPECT_NEAR(r.HeatingEnergy[1], 20257.2f, 0.01f);
    EXPECT_NEAR(r.HeatingEnergy[2], 20257.2f, 0.01f);
    EXPECT_EQ(r.AiringNettoEnergy, 0.0f);
    EXPECT_NEAR(r.HeatingPrimerEnergy[0], 80.916f, 1e-3);
    EXPECT_NEAR(r.HeatingPrimerEnergy[1], 67.524f, 1e-3);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(r.WaterHeatingPrimerEnergy[k], 30);
        EXPECT_FLOAT_EQ(r.LightingPrimerEnergy[k], 25);
        EXPECT_EQ(r.AiringPrimerEnergy[k], 0.0f);
        EXPECT_EQ(r.CoolingPrimerEnergy[k], 0.0f);
    }
    // The limit is the sum of the primary values per m2: 80.916 heating + 30 hot water + 25
    // lighting, the last being 10 x the electric factor 2.5.
    EXPECT_NEAR(r.Limits.Requirement, 135.916f, 1e-3);
    EXPECT_NEAR(r.Limits.CostOptimal, 122.524f, 1e-3);
    // the near-zero limit is 10 below the sum of the level-2 values
    EXPECT_NEAR(r.Limits.NearZero, 112.524f, 1e-3);
}

TEST(BuildingReference, VentilationAndCooling)
{
    ReferenceBuildingInput in = ReferenceOf300();
    in.Flags = RefNeedAiring | RefNeedCooling;
    // The unit serves 400 m3 with 500 m3/h and lets in 100 m3/h at a share of 0.5. The heating
    // then sees 600 x 0.5 + 100 x 0.5 = 350 m3/h instead of 500, which lowers level 0 from 24274.8
    // to 20872.8 kWh.
    in.Volumes[0].Airing = {{400, 500, 100, 0.5f}};
    in.FanEnergy = 600;
    in.DuctLoss = 300;
    in.CoolingReference = 7.5;
    const ReferenceBuildingResult r = CalcReferenceBuilding(in);
    // 0.35 x 500 x 4400 x (20 - 4) Wh
    EXPECT_NEAR(r.AiringNettoEnergy, 12320.0f, 0.01f);
    // the served 400 m3 leave the natural air change; the infiltration of the
    // unit counts at half by its recovery share
    EXPECT_NEAR(r.HeatingEnergy[0], 20872.8f, 0.01f);
    // (600 / 300) x 2.5 + ((1 - r) x 12320 + 300) / 300
    EXPECT_NEAR(r.AiringPrimerEnergy[0], 5.0f + 12620.0f / 300, 1e-3);
    // Recovery r is 0 at level 0 and 0.7 at level 1: 0.3 x 12320 + 300 = 3996. The fan share of 5
    // and the duct loss of 300 do not depend on it.
    EXPECT_NEAR(r.AiringPrimerEnergy[1], 5.0f + 3996.0f / 300, 1e-3);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(r.CoolingPrimerEnergy[k], 7.5f);
}

TEST(BuildingReference, GainsAboveTheLossGiveNoHeating)
{
    ReferenceBuildingInput in = ReferenceOf300();
    // Gains of 300 x 4400 x 100 x 0.75 Wh = 99000 kWh exceed the loss of about 29225 kWh at level
    // 0, so the result is held at 0 and does not turn negative.
    in.InsidePower = 100;
    const ReferenceBuildingResult r = CalcReferenceBuilding(in);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(r.HeatingEnergy[k], 0.0f);
    // Without heated area there is nothing to divide by, and the limit must come out as 0 rather
    // than infinite or NaN.
    in.HeatedArea = 0;
    const ReferenceBuildingResult none = CalcReferenceBuilding(in);
    EXPECT_EQ(none.Limits.Requirement, 0.0f);
}
