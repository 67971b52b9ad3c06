/*
 * Checks the figures a certificate unit derives from its stored totals: energy class, limits,
 * requirement levels, indicator rows and the grading of its systems. The early tests set limits
 * and per-area totals straight on the unit, so no energy calculation runs before the getters are
 * asked. Ratios lead to classes and indicator cells, while the system tests sum primary energy by
 * kind, merge heating with ventilation and turn the share of the base into a grade. Several tests
 * change one unit step by step, so their assertions depend on the order of the statements.
 */
#include "energy/certificate/ETZone.h"
#include "energy/certificate/EnergyClass.h"
#include "energy/certificate/Qualification.h"

#include "core/ListHeaderFormat.h"
#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "model/buildings/Building.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A unit whose variants hold per-area totals (primary, renewable, CO2).
TETZone ResultsUnit(float primaryLimit, float co2Limit, std::array<float, 3> present)
{
    // Only the present state, variant 0, gets totals. The other variants keep what a new unit
    // holds, which the ratio test uses as its uncalculated case.
    TETZone unit;
    unit.PrimerEnergyLimit = primaryLimit;
    unit.CO2EmissionLimit = co2Limit;
    unit.Variants[0].Consumption.Totals = present;
    return unit;
}

// Makes a numeric column in which just the ID and the number of decimals vary. A column that
// carries text needs its Kind set back to 0 by the caller after it has been added.
TListHeaderFormatCol ResultsColumn(qint16 id, qint16 decimals)
{
    TListHeaderFormatCol column;
    column.ID = id;
    column.Kind = 2;
    column.FloatFormat = 2;
    column.Precision = 5;
    column.Digits = decimals;
    return column;
}

} // namespace

// Each class bound belongs to the better class: a ratio of 1.0 is still "A" and 1.0001 is already
// "B". Zero and negative ratios fall into the best class, and everything above 5.0 ends in "I".
TEST(UnitResults, TheClassIsTheFirstWhoseBoundTheRatioDoesNotExceed)
{
    const std::vector<std::pair<float, const char *>> cases = {
        {-0.5f, "A+++"}, {0.0f, "A+++"}, {0.0001f, "A++"}, {0.5f, "A++"}, {0.9f, "A+"},  {1.0f, "A"},
        {1.0001f, "B"},  {1.3f, "B"},    {1.6f, "C"},      {2.0f, "D"},   {2.5f, "E"},   {3.1f, "F"},
        {3.9f, "G"},     {5.0f, "H"},    {5.01f, "I"},     {100.0f, "I"}, {150.0f, "I"},
    };
    for (const auto &[ratio, label] : cases)
        EXPECT_EQ(GetEnergyClassText(ratio), QString::fromLatin1(label)) << ratio;
    // Indices count from the best class, so "A+++" is 0, "A" is 3 and "I" is 11. Index 12 is one
    // past the end and must give an empty label.
    EXPECT_EQ(GetEnergyClassIndex(1.0f), 3);
    EXPECT_EQ(GetEnergyClassIndex(1000.0f), 11);
    EXPECT_TRUE(EnergyClassLabel(12).isEmpty());
}

TEST(UnitResults, TheEnvelopeRequirementsMeetAtTheirBreakPoints)
{
    struct Case {
        float AperV;
        int Set;
        float Limit;
    };
    // The limit is flat up to A/V 0.3, rises in a straight line to 1.3 and is flat again. At 0.8,
    // halfway, set 1 gives 0.14 + 0.5 × 0.23 = 0.255 and set 2 gives 0.18 + 0.5 × 0.34 = 0.35. A
    // set other than 1 or 2 yields 0.
    const std::vector<Case> cases = {
        {0.0f, 1, 0.14f}, {0.3f, 1, 0.14f}, {0.8f, 1, 0.255f}, {1.3f, 1, 0.37f}, {2.0f, 1, 0.37f},
        {0.0f, 2, 0.18f}, {0.3f, 2, 0.18f}, {0.8f, 2, 0.35f},  {1.3f, 2, 0.52f}, {2.0f, 2, 0.52f},
        {0.8f, 0, 0.0f},  {0.8f, 3, 0.0f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(SpecificLossLimitFor(c.AperV, c.Set), c.Limit, 1e-6f) << c.AperV << " set " << c.Set;
    // Just inside the sloped part the line gives the bounds' values.
    EXPECT_NEAR(SpecificLossLimitFor(0.3001f, 1), 0.14f, 1e-4f);
    // The tolerance of 1e-4 covers the slope's own change over 0.0001 of A/V, about 0.00003, yet
    // would still reveal a jump where the parts join.
    EXPECT_NEAR(SpecificLossLimitFor(1.2999f, 2), 0.52f, 1e-4f);

    // The dwelling limit is 40 × A/V + 98 between the same break points: 12 + 98 = 110 at 0.3, 20
    // + 98 = 118 at 0.5 and 52 + 98 = 150 at 1.3. Outside them it stays at 110 or 150.
    EXPECT_FLOAT_EQ(ResidentialPrimaryLimit(0.1f), 110);
    EXPECT_FLOAT_EQ(ResidentialPrimaryLimit(0.3f), 110);
    EXPECT_FLOAT_EQ(ResidentialPrimaryLimit(0.5f), 118);
    EXPECT_FLOAT_EQ(ResidentialPrimaryLimit(1.3f), 150);
    EXPECT_FLOAT_EQ(ResidentialPrimaryLimit(1.2999f), 40 * 1.2999f + 98);
    EXPECT_FLOAT_EQ(ResidentialPrimaryLimit(3.0f), 150);
}

TEST(UnitResults, TheRatioComparesWithEightTenthsOfTheRequirement)
{
    TETZone unit = ResultsUnit(100, 25, {80, 30, 25});
    // The primary ratio is 80 / (0.8 × 100) = 1.0 and the CO2 ratio 25 / (0.8 × 25) = 1.25. The
    // renewable 30 takes no part in either.
    EXPECT_FLOAT_EQ(unit.GetRequirementRatio(0, true), 1.0f);
    EXPECT_EQ(GetEnergyClassText(unit.GetRequirementRatio(0, true)), QStringLiteral("A"));
    EXPECT_FLOAT_EQ(unit.GetRequirementRatio(0, false), 1.25f);
    // A variant never calculated has no consumption.
    EXPECT_FLOAT_EQ(unit.GetRequirementRatio(1, true), 0.0f);

    // Without a requirement the ratio is 100: class "I".
    TETZone none = ResultsUnit(0, 0, {80, 30, 25});
    EXPECT_FLOAT_EQ(none.GetRequirementRatio(0, true), 100.0f);
    EXPECT_FLOAT_EQ(none.GetRequirementRatio(0, false), 100.0f);
    EXPECT_EQ(GetEnergyClassText(none.GetRequirementRatio(0, true)), QStringLiteral("I"));
}

TEST(UnitResults, TheShownRequirementFollowsTheLevelAndTheUse)
{
    TETZone unit = ResultsUnit(120, 30, {});
    unit.AperV = 0.5f;
    EXPECT_FLOAT_EQ(unit.GetShownLimit(true), 120);
    // With neither flag set there is no CO2 requirement to show, although the unit stores a limit
    // of 30. The indicator row prints this 0 as "-".
    EXPECT_FLOAT_EQ(unit.GetShownLimit(false), 0);
    EXPECT_FLOAT_EQ(unit.GetPrimaryLimit(), 120);

    unit.Flags |= TETZone::ResidentialFlag;
    EXPECT_FLOAT_EQ(unit.GetShownLimit(true), 118);
    EXPECT_FLOAT_EQ(unit.GetPrimaryLimit(), 118);

    unit.Flags |= TETZone::LimitLevel1;
    // The stricter level wins over the dwelling rule, whose flag is still set: the result is 0.8
    // of the stored 120, which is 96, and not 0.8 of the envelope's 118.
    EXPECT_FLOAT_EQ(unit.GetShownLimit(true), 0.8f * 120);
    EXPECT_FLOAT_EQ(unit.GetShownLimit(false), 0.8f * 30);
}

TEST(UnitResults, TheRequirementLevelsTakeTheEnvelopeOnlyForAWholeNewBuilding)
{
    // Primary 90 of 100 meets level 2 but not level 1 (80).
    TETZone unit = ResultsUnit(100, 25, {90, 0, 10});
    EXPECT_TRUE(unit.MeetsRequirementLevel2());
    EXPECT_FALSE(unit.MeetsRequirementLevel1());
    unit.Variants[0].Consumption.Totals = {80, 0, 20};
    // Both comparisons include the bound: 80 equals 0.8 × 100 and 20 equals 0.8 × 25. CO2 alone
    // can fail the level, as 20.5 shows next.
    EXPECT_TRUE(unit.MeetsRequirementLevel1());
    unit.Variants[0].Consumption.Totals = {80, 0, 20.5f};
    EXPECT_FALSE(unit.MeetsRequirementLevel1());
    unit.Variants[0].Consumption.Totals = {80, 0, 20};

    // The whole building with A/V 0.3: 0.15 W/m3K fails set 1 (0.14) and
    // passes set 2 (0.18).
    unit.AperV = 0.3f;
    unit.SpecificLoss = 0.15f;
    EXPECT_FALSE(unit.MeetsRequirementLevel1());
    EXPECT_TRUE(unit.MeetsRequirementLevel2());
    unit.SpecificLoss = 0.19f;
    EXPECT_FALSE(unit.MeetsRequirementLevel2());

    // Not the whole building, no A/V or a renovation's calculation: the
    // envelope does not count.
    for (int c = 0; c < 3; ++c) {
        // Each copy keeps the specific loss of 0.19, which is over both sets' limits at A/V 0.3. A
        // pass therefore proves that the envelope was left out, not that it was met.
        TETZone other = unit;
        if (c == 0)
            other.Flags &= ~TETZone::TotalBuilding;
        else if (c == 1)
            other.AperV = 0;
        else
            other.Doc.SubjectOfCalculation = 1;
        EXPECT_TRUE(other.MeetsRequirementLevel2()) << c;
        EXPECT_TRUE(other.MeetsRequirementLevel1()) << c;
    }

    // Level 1 needs the summer protection too: either indicator suffices.
    unit.SpecificLoss = 0.1f;
    // Both indicators lie just over their bounds, 0.08 and 0.3, so neither can rescue the unit.
    // The loss of 0.1 is under set 1's 0.14, which leaves the summer protection as the sole reason
    // for the failure.
    unit.SummerGlazingRatio = 0.09f;
    unit.SummerGlazingShare = 0.31f;
    EXPECT_FALSE(unit.MeetsSummerProtection());
    EXPECT_FALSE(unit.MeetsRequirementLevel1());
    unit.SummerGlazingRatio = 0.08f;
    EXPECT_TRUE(unit.MeetsSummerProtection());
    EXPECT_TRUE(unit.MeetsRequirementLevel1());
    unit.SummerGlazingRatio = 0.5f;
    // The bound itself passes, which needs a comparison in float: 0.3f widened to double lies
    // slightly above the double 0.3 and would fail against it.
    unit.SummerGlazingShare = 0.3f;
    EXPECT_TRUE(unit.MeetsSummerProtection());

    // A dwelling's level 2 takes the requirement by its envelope: 110 at
    // A/V 0.3.
    TETZone dwelling = ResultsUnit(95, 25, {105, 0, 10});
    // The primary energy of 105 is over the stored limit of 95, so passing level 2 shows that the
    // envelope's 110 is used instead. Clearing TotalBuilding drops the heat-loss check, while A/V
    // still sets the primary limit.
    dwelling.Flags |= TETZone::ResidentialFlag;
    dwelling.Flags &= ~TETZone::TotalBuilding;
    dwelling.AperV = 0.3f;
    EXPECT_TRUE(dwelling.MeetsRequirementLevel2());
    dwelling.Variants[0].Consumption.Totals[0] = 111;
    EXPECT_FALSE(dwelling.MeetsRequirementLevel2());
}

TEST(UnitResults, TheIndicatorRowsShowVariantsLevelAndRequirement)
{
    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_ETZONAVARITITLE+0", "Jelenlegi"},
                   {"IDS_ETZONAVARITITLE+3", "Szigorúbb"},
                   {"IDS_ETZONAVARITITLE+4", "Követelmény"}});
    languages.Install();
    TETZone unit = ResultsUnit(100, 25, {96, 12.5f, 22});
    TListHeaderFormat format;
    for (const TListHeaderFormatCol &c : {ResultsColumn(0, 0), ResultsColumn(1, 1), ResultsColumn(2, 1),
                                          ResultsColumn(10, 2), ResultsColumn(11, 2), ResultsColumn(12, 2),
                                          ResultsColumn(13, 2), ResultsColumn(99, 2)})
        format.AddColumn(c);
    // Column 0 fills the caption, so SubItems starts with column 1 and every index there is one
    // less than the column's position.
    format.Columns[0].Kind = 0;

    TListItem present;
    unit.FillIndicatorRow(present, format, 0);
    EXPECT_EQ(present.Caption, QStringLiteral("Jelenlegi"));
    // 96 / 80 = 1.2: "B"; 22 / 20 = 1.1: "B". An unknown column repeats the
    // cell before it.
    EXPECT_EQ(present.SubItems, (QStringList{QStringLiteral("B (120.0%)"), QStringLiteral("B (110.0%)"),
                                             QStringLiteral("96.00"), QStringLiteral("12.50"),
                                             QStringLiteral("108.50"), QStringLiteral("22.00"),
                                             QStringLiteral("22.00")}));

    TListItem level;
    unit.FillIndicatorRow(level, format, 3);
    EXPECT_EQ(level.Caption, QStringLiteral("Szigorúbb"));
    // Row 3 holds the stricter level, 0.8 × 100 = 80 and 0.8 × 25 = 20. A level has no class or
    // renewable share, so those cells are empty; the last cell is again the repeat made by the
    // unknown column.
    EXPECT_EQ(level.SubItems, (QStringList{{}, {}, QStringLiteral("80.00"), {}, {}, QStringLiteral("20.00"),
                                           QStringLiteral("20.00")}));

    TListItem shown;
    unit.FillIndicatorRow(shown, format, 4);
    EXPECT_EQ(shown.SubItems, (QStringList{{}, {}, QStringLiteral("100.00"), {}, {}, QStringLiteral("-"),
                                           QStringLiteral("-")}));

    // Without a requirement the class cells stay empty.
    TETZone none = ResultsUnit(0, 0, {96, 12.5f, 22});
    TListItem noClass;
    none.FillIndicatorRow(noClass, format, 0);
    // The row has to look at the requirement itself, because the ratio of a unit without one is
    // 100 and would print as class "I".
    EXPECT_TRUE(noClass.SubItems[0].isEmpty());
    EXPECT_TRUE(noClass.SubItems[1].isEmpty());
}

TEST(UnitResults, SystemsAreGradedByTheirShareOfTheBaseConsumption)
{
    struct Case {
        qint16 Kind;
        float Percent;
        qint16 Grade;
    };
    // Grades run from 4, the best, down to 0, and a percentage equal to a bound keeps the better
    // grade: for kind 5, 130 gives 1 and 131 gives 0. Kind 9 has a far wider scale, with 800 still
    // at grade 1. Kinds 4 and 10 lie outside the graded range and give -1.
    const std::vector<Case> cases = {
        {5, 100, 2}, {5, 70, 4},  {5, 131, 0}, {5, 130, 1}, {5, 105, 2}, {5, 95, 3},
        {7, 55, 4},  {6, 50, 4},  {6, 121, 0}, {8, 80, 4},  {8, 110, 2}, {9, 900, 0},
        {9, 800, 1}, {9, 85, 4},  {10, 50, -1}, {4, 50, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LookupSystemQuality(c.Kind, c.Percent), c.Grade) << c.Kind << " " << c.Percent;

    TestLanguages languages;
    languages.Add(QStringLiteral("Magyar"), true, true,
                  {{"IDS_RENODOCTYPES+0", "Fűtés"}, {"IDS_RENODOCTYPES+1", "Szellőzés"},
                   {"IDS_SYSTEMQUALITIES+2", "Átlagos"}});
    languages.Install();
    TListHeaderFormat format;
    for (const TListHeaderFormatCol &c : {ResultsColumn(0, 0), ResultsColumn(1, 1), ResultsColumn(2, 1),
                                          ResultsColumn(3, 1), ResultsColumn(4, 0)})
        format.AddColumn(c);
    format.Columns[0].Kind = 0;
    format.Columns[4].Kind = 0;
    // Heating at 105 % of its base is "average".
    const TListItem row = SystemQualificationRow(format, 5, 1000, 1050);
    EXPECT_EQ(row.Caption, QStringLiteral("Fűtés"));
    EXPECT_EQ(row.SubItems, (QStringList{QStringLiteral("1050.0"), QStringLiteral("1000.0"),
                                         QStringLiteral("105.0"), QStringLiteral("Átlagos")}));
    // Without a base neither share nor grade.
    const TListItem noBase = SystemQualificationRow(format, 7, 0, 1050);
    EXPECT_EQ(noBase.Caption, QStringLiteral("Szellőzés"));
    EXPECT_EQ(noBase.SubItems.mid(2), (QStringList{QStringLiteral("-"), QStringLiteral("-")}));

    // Ventilation takes the heating sums with it; heating then has no row.
    const std::array<float, 6> actual{100, 20, 30, 40, 50, 0};
    const std::array<float, 6> base{90, 18, 27, 36, 45, 0};
    // Bit k of the mask stands for kind k, and heating, hot water and ventilation sit at array
    // positions 0, 1 and 2. The merged line is 100 + 30 = 130 against 90 + 27 = 117, and it comes
    // first.
    const auto lines = SystemQualificationLines((1 << 5) | (1 << 6) | (1 << 7) | (1 << 9), actual, base);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Kind, 7);
    EXPECT_FLOAT_EQ(lines[0].Actual, 130);
    EXPECT_FLOAT_EQ(lines[0].Base, 117);
    EXPECT_EQ(lines[1].Kind, 6);
    EXPECT_EQ(lines[2].Kind, 9);
    const auto heating = SystemQualificationLines(1 << 5, actual, base);
    ASSERT_EQ(heating.size(), 1u);
    EXPECT_EQ(heating[0].Kind, 5);
    // Without the ventilation bit heating gets its own line with base 90; the ventilation sums
    // still present in the arrays are ignored.
    EXPECT_FLOAT_EQ(heating[0].Base, 90);
}

namespace {

// A system serving area m2 with per-area actual and base primary energy.
template <class Item>
std::unique_ptr<BuildingSystem> ResultsSystem(const ProjectContext &context, float area, float actual, float base)
{
    auto item = std::make_unique<Item>(context);
    item->Name = QStringLiteral("Rendszer");
    item->Area = area;
    item->EnergyConsumptions.Totals[0] = actual;
    item->BaseEnergyConsumptions.Totals[0] = base;
    // The reference value is twice the base, so a sum that picked up the wrong set of consumptions
    // would come out doubled.
    item->RefEnergyConsumptions.Totals[0] = 2 * base;
    return std::make_unique<EnergyBuildingSystem>(std::move(item), context);
}

} // namespace

TEST(UnitResults, TheSystemSumsOfADwellingGradeVentilationWithTheHeatingBase)
{
    TProjektOptions options;
    const ProjectContext context{nullptr, &options, nullptr};
    Building b;
    // The order of the appends gives the indices that SystemIndices refers to, counted separately
    // in each variant's list. Moving a line here changes which systems are attached.
    b.Systems[0].append(ResultsSystem<THeatingEnergyItem>(context, 100, 1.5f, 1.2f));
    b.Systems[0].append(ResultsSystem<TAiringEnergyItem>(context, 50, 0.4f, 0.3f));
    b.Systems[0].append(ResultsSystem<TWaterHeatingEnergyItem>(context, 100, 0.5f, 0.6f));
    b.Systems[0].append(ResultsSystem<THeatingEnergyItem>(context, 20, 1.0f, 1.0f)); // not attached
    b.Systems[1].append(ResultsSystem<THeatingEnergyItem>(context, 100, 0.9f, 1.2f));

    TETZone unit;
    unit.Variants[0].SystemIndices = {0, 1, 2};
    unit.Variants[1].SystemIndices = {0};
    std::array<float, 6> actual{}, base{};
    const qint32 mask = unit.SystemsQualification(b, 0, actual, base);
    EXPECT_EQ(mask, (1 << 5) | (1 << 6) | (1 << 7));
    // Per-area values are multiplied by each system's own area: heating 1.5 × 100 = 150,
    // ventilation 0.4 × 50 = 20. The unattached heating system would have added another 20.
    EXPECT_FLOAT_EQ(actual[0], 150);
    EXPECT_FLOAT_EQ(base[0], 120);
    EXPECT_FLOAT_EQ(actual[1], 50);
    EXPECT_FLOAT_EQ(base[1], 60);
    EXPECT_FLOAT_EQ(actual[2], 20);
    EXPECT_FLOAT_EQ(base[2], 15);

    // A dwelling's ventilation brings no base of its own; the heating's
    // base counts once.
    unit.Flags |= TETZone::ResidentialFlag;
    unit.SystemsQualification(b, 0, actual, base);
    EXPECT_FLOAT_EQ(base[0], 120);
    EXPECT_FLOAT_EQ(base[2], 0);
    EXPECT_FLOAT_EQ(actual[2], 20);

    // The good renovation takes its own system list.
    EXPECT_EQ(unit.SystemsQualification(b, 1, actual, base), 1 << 5);
    EXPECT_FLOAT_EQ(actual[0], 90);
    // The arrays still held the hot water's 50 from the previous call, so a 0 here shows that
    // every call clears them before summing.
    EXPECT_FLOAT_EQ(actual[1], 0);

    // A heating system the calculation found lacking a choice: heating and
    // the ventilation graded with it are left out, the hot water stays.
    unit.Variants[0].IncompleteSystems.push_back({QStringLiteral("Rendszer"), QStringLiteral("q f,v"), 5});
    EXPECT_EQ(unit.SystemsQualification(b, 0, actual, base), 1 << 6);
    EXPECT_FLOAT_EQ(actual[0], 0);
    EXPECT_FLOAT_EQ(actual[2], 0);
    EXPECT_FLOAT_EQ(actual[1], 50);
    // Incomplete systems are recorded per variant, so the renovation keeps its heating although
    // the present state lost it.
    EXPECT_EQ(unit.SystemsQualification(b, 1, actual, base), 1 << 5);
}
