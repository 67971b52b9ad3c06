// The search on the sample house: structure variants joined by group
// marks, a system variant, a limit on the investment, the order of the rows
// and a cancel.

#include "OptimiserSample.h"

#include "energy/optimiser/OptimiserSearch.h"
#include "energy/optimiser/OptimiserSetup.h"

#include "core/Stream.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/certificate/ETZone.h"
#include "model/rooms/Room.h"
#include "support/TestSupport.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/systems/HeatingEnergyItem.h"

#include <algorithm>
#include <array>

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class OptimiserSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sample.Ok());
        // Ft per kWh of gas and of electricity.
        m_sample.Options.SetEnergySourcePrice(EnergySource::Gas, 20);
        m_sample.Options.SetEnergySourcePrice(EnergySource::Electric, 70);
        m_rows = CollectStructureRows(m_sample.House, m_sample.Project(), &m_sample.Options, m_total);
        m_systems = CollectSystemRows(m_sample.House);
        ASSERT_EQ(m_rows.size(), 5u);
        // The heating and the hot water; the variations below are the
        // heating's.
        ASSERT_EQ(m_systems.size(), 2u);
        ASSERT_NE(m_systems[0].System, nullptr);
        ASSERT_EQ(m_systems[0].System->Kind, EnergyKind::Heating);
    }

    int RowOf(const QString &name) const
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].Name == name)
                return int(i);
        return -1;
    }

    // A variant of the row's own structure with another U, priced.
    void AddVariant(const QString &rowName, const QString &name, float u, float price, qint16 priceType,
                    const QString &mark)
    {
        const int r = RowOf(rowName);
        ASSERT_GE(r, 0) << rowName.toStdString();
        OptimiserPanelItem &row = m_rows[size_t(r)];
        Panel panel = m_sample.LoadPanel(rowName);
        panel.SetNameAndID(name, NoID);
        panel.k = u;
        row.AddVariation(panel);
        const int index = int(row.Variations.size()) - 1;
        ApplyStructureVariation(m_sample.House, m_sample.Project(), row, index, &m_sample.Options);
        row.Variations.back().SetPrice(row.Htr, m_total, price, priceType, false, {}, row.Area, row.Length, mark);
    }

    // The fixture of marks: window a|b, door a, ceiling b (one cluster of
    // three combinations), the wall free (two); the boiler once more for
    // 500 000 Ft (two).
    void AddFixtureVariants()
    {
        AddVariant(Window, "Ablak U1.0", 1.0f, 100000, PanelVariation::LumpSum, "a");
        AddVariant(Window, "Ablak U0.8", 0.8f, 300000, PanelVariation::LumpSum, "b");
        AddVariant(Door, "Ajtó U1.0", 1.0f, 100000, PanelVariation::LumpSum, "a");
        AddVariant(Ceiling, "Födém U0.1", 0.1f, 2000, PanelVariation::PricePerArea, "b");
        AddVariant(Wall, "Fal U0.18", 0.18f, 10000, PanelVariation::PricePerArea, "");
        m_systems[0].AddVariation(*m_systems[0].System, 500000, QString(), 0);
    }

    OptimiserSearch MakeSearch()
    {
        OptimiserSearch search(m_sample.House, m_sample.Environment(), m_rows, m_systems);
        search.Limits.MaxInvestment = 1.0f;
        return search;
    }

    // A variant as the names of its changes, whatever the rows' order.
    QString Describe(const TBuildingVariation &v) const
    {
        QStringList lines = v.DescriptionText(m_rows, m_systems).split(QLatin1Char('\n')).mid(1);
        lines.removeAll(QString());
        lines.sort();
        return lines.join(QLatin1Char('|')) + QStringLiteral(" @%1").arg(double(v.Investment), 0, 'f', 0);
    }

    const QString Window = QStringLiteral("Fa ablak, kétrétegű üvegezés");
    const QString Door = QStringLiteral("Hőszigetelt bejárati ajtó");
    const QString Ceiling = QStringLiteral("Padlásfödém, 25 cm üveggyapot");
    const QString Wall = QStringLiteral("Vázkerámia 30 + 10 cm EPS");

    OptimiserSampleProject m_sample;
    std::vector<OptimiserPanelItem> m_rows;
    std::vector<OptimiserSystemItem> m_systems;
    float m_total = 0;
};

QByteArray Stored(Building &building)
{
    MyMemoryStream stream;
    building.Save(stream, true);
    return stream.Data();
}

} // namespace

TEST_F(OptimiserSearchTest, KeepsExactlyTheAdmissibleCombinationsWithinTheLimit)
{
    AddFixtureVariants();
    // Rows by name: 1 window, 2 door, 3 ceiling, 4 floor, 5 wall. The wall
    // costs 10 000 x 90.6 = 906 000, the ceiling 2 000 x 102 = 204 000.
    EXPECT_FLOAT_EQ(m_rows[4].Variations[0].Investment, 906000);
    EXPECT_FLOAT_EQ(m_rows[2].Variations[0].Investment, 204000);
    OptimiserSearch search = MakeSearch();
    EXPECT_EQ(search.CountCombinations(), 12);
    qint64 started = 0;
    search.Progress.Start = [&](qint64 n) { started = n; };
    const QByteArray before = Stored(m_sample.House);
    ASSERT_TRUE(search.Run());
    EXPECT_EQ(started, 12);
    EXPECT_EQ(search.Examined, 12);
    // By hand, in the counting order (the wall fastest, the systems inside
    // each structure combination), the base first and then left out; over
    // 1 million Ft: the wall with the boiler (1 406 000), window b with the
    // ceiling and the boiler (1 004 000), the wall with window b and the
    // ceiling (1 410 000) with or without the boiler, the wall with window
    // a and the door (1 106 000) with or without the boiler.
    QStringList codes;
    std::vector<float> investments;
    for (const TBuildingVariation &v : search.Results) {
        codes << v.Code;
        investments.push_back(v.Investment);
    }
    EXPECT_EQ(codes, (QStringList{"G(1,1)", "P(5,1)", "P(3,1);P(1,2)", "P(1,1);P(2,1)", "P(1,1);P(2,1);G(1,1)"}));
    const std::vector<float> expected{500000, 906000, 504000, 200000, 700000};
    ASSERT_EQ(investments.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(investments[i], expected[i], 0.5) << i;
    ASSERT_TRUE(search.HasBase);
    EXPECT_TRUE(search.Base.Code.isEmpty());
    // The search works on copies: the building stays as it was.
    EXPECT_EQ(Stored(m_sample.House), before);

    // Each variant was calculated: the better wall lowers the heating
    // indicator and saves energy cost; the boiler again changes nothing.
    const TBuildingVariation &wall = search.Results[1];
    EXPECT_LT(wall.Indicators[0], search.Base.Indicators[0]);
    EXPECT_GT(wall.AnnualSaving, 0);
    EXPECT_NEAR(wall.Payback, wall.Investment / wall.AnnualSaving, 1e-3 * wall.Payback);
    EXPECT_NEAR(search.Results[0].AnnualSaving, 0, 1);
    EXPECT_EQ(search.Results[0].Payback, 0);
}

TEST_F(OptimiserSearchTest, TheKeptVariantsDoNotDependOnTheOrderOfTheRows)
{
    AddFixtureVariants();
    QSet<QString> first;
    {
        OptimiserSearch search = MakeSearch();
        ASSERT_TRUE(search.Run());
        for (const TBuildingVariation &v : search.Results)
            first.insert(Describe(v));
    }
    EXPECT_EQ(first.size(), 5);
    // The rows the other way round, each row's variants too.
    std::reverse(m_rows.begin(), m_rows.end());
    for (OptimiserPanelItem &row : m_rows)
        std::reverse(row.Variations.begin(), row.Variations.end());
    QSet<QString> second;
    OptimiserSearch search = MakeSearch();
    ASSERT_TRUE(search.Run());
    for (const TBuildingVariation &v : search.Results)
        second.insert(Describe(v));
    EXPECT_EQ(second, first);
}

TEST_F(OptimiserSearchTest, CancelKeepsWhatWasFoundAndLeavesTheBuilding)
{
    AddFixtureVariants();
    OptimiserSearch search = MakeSearch();
    search.Limits = {};
    const QByteArray before = Stored(m_sample.House);
    int steps = 0;
    search.Progress.Step = [&](int, int) { return ++steps < 2; };
    search.Run();
    EXPECT_TRUE(search.Cancelled);
    EXPECT_EQ(steps, 2);
    // The first structure combination with its system variant, then the
    // cancel: the base (left out) and G(1,1).
    ASSERT_EQ(search.Results.size(), 1u);
    EXPECT_EQ(search.Results[0].Code, QStringLiteral("G(1,1)"));
    EXPECT_EQ(Stored(m_sample.House), before);
}

TEST_F(OptimiserSearchTest, NothingToCombineRunsNothing)
{
    OptimiserSearch search = MakeSearch();
    bool started = false;
    search.Progress.Start = [&](qint64) { started = true; };
    EXPECT_EQ(search.CountCombinations(), 1);
    EXPECT_FALSE(search.Run());
    EXPECT_FALSE(started);
    EXPECT_TRUE(search.Results.empty());
}

TEST(OptimiserPayback, DiscountedAndPlainPaybackTimes)
{
    const std::array<float, 20> zero{};
    std::array<float, 20> ten{};
    ten.fill(10);
    std::array<float, 20> tenThenZero{};
    tenThenZero[0] = 10;
    std::array<float, 20> all{};
    all.fill(100);
    struct Case {
        float investment, saving;
        const float *rates;
        float expected;
        bool beyond;
    } cases[] = {
        {100000, 20000, nullptr, 5.0f, false},
        {100000, 20000, zero.data(), 5.0f, false},
        {100000, 0, nullptr, 0.0f, false},
        {0, 100, nullptr, 0.0f, false},
        {100, 50, ten.data(), 2.0f + 14.5f / 36.45f, false},
        {100, 50, tenThenZero.data(), 2.0f + 10.0f / 45.0f, false},
        {35600, 100, nullptr, 356.0f, false},
        // The count stops at the horizon: that is no payback time.
        {1000000000, 1, zero.data(), 500.0f, true},
        {50100, 100, nullptr, 501.0f, true},
        // A saving discounted away never pays anything back.
        {100, 50, all.data(), 1.0f, true},
    };
    for (const Case &c : cases) {
        bool beyond = !c.beyond;
        EXPECT_NEAR(PaybackTime(c.investment, c.saving, c.rates, c.rates ? 20 : 0, &beyond), c.expected, 1e-3)
            << c.investment << " / " << c.saving;
        EXPECT_EQ(beyond, c.beyond) << c.investment << " / " << c.saving;
    }
}

TEST_F(OptimiserSearchTest, AVariantThatDoesNotPayBackSortsAfterEveryPaybackAndFailsAPaybackLimit)
{
    TBuildingVariation quick, slow, none, nothing;
    quick.Payback = 12;
    slow.Payback = 356;
    none.Payback = 500;
    none.NoPayback = true;
    // No saving at all: the payback time 0 comes first.
    nothing.Payback = 0;
    std::vector<TBuildingVariation> list{none, slow, nothing, quick};
    const OptimiserCalcEnvironment env = m_sample.Environment();
    std::sort(list.begin(), list.end(), [&](const TBuildingVariation &a, const TBuildingVariation &b) {
        return TBuildingVariation::Less(a, b, env, TBuildingVariation::ByPayback);
    });
    std::vector<float> order;
    for (const TBuildingVariation &v : list)
        order.push_back(v.Payback);
    EXPECT_EQ(order, (std::vector<float>{0, 12, 356, 500}));
    EXPECT_TRUE(list.back().NoPayback);
    // A later search fills the flag from its own figures.
    none.Investment = 1000000000;
    none.AnnualSaving = 1;
    none.NoPayback = false;
    const std::array<float, 20> zero{};
    none.Payback = PaybackTime(none.Investment, none.AnnualSaving, zero.data(), 20, &none.NoPayback);
    EXPECT_TRUE(none.NoPayback);
    EXPECT_TRUE(TBuildingVariation::Less(slow, none, env, TBuildingVariation::ByPayback));
    EXPECT_FALSE(TBuildingVariation::Less(none, slow, env, TBuildingVariation::ByPayback));

    OptimiserSearch search = MakeSearch();
    search.Results.push_back(TBuildingVariation());
    search.Limits = {0, 1000, 0};
    EXPECT_TRUE(search.PassesLimits(slow));
    EXPECT_FALSE(search.PassesLimits(none));
    search.Limits = {};
    EXPECT_TRUE(search.PassesLimits(none));
}

TEST_F(OptimiserSearchTest, AChosenVariantIsWrittenIntoTheProjectAsOneUndoStep)
{
    AddFixtureVariants();
    OptimiserSearch search = MakeSearch();
    ASSERT_TRUE(search.Run());
    ASSERT_EQ(search.Results[1].Code, QStringLiteral("P(5,1)"));
    TDataModuleForm &project = m_sample.Project();
    const auto wallUs = [&] {
        std::vector<float> us;
        m_sample.House.ForEachLoadedRoom(project, [&](Room &room) {
            for (const Boundary &b : room.Boundaries)
                if (b.Name == Wall || b.Name == QStringLiteral("Fal U0.18"))
                    us.push_back(b.U);
        });
        return us;
    };
    const std::vector<float> before = wallUs();
    ASSERT_FALSE(before.empty());
    for (float u : before)
        EXPECT_NEAR(u, 0.262, 1e-3); // 0.238 with its thermal-bridge correction of 10 %
    const qsizetype steps = project.UndoList().size();
    QString failure;
    ASSERT_TRUE(ApplyVariationToProject(search.Results[1], m_rows, m_systems, m_sample.House, project,
                                        &m_sample.Options, &failure))
        << failure.toStdString();
    EXPECT_EQ(project.UndoList().size(), steps + 1);
    for (float u : wallUs())
        EXPECT_FLOAT_EQ(u, 0.18f);
    ASSERT_TRUE(project.Undo());
    EXPECT_EQ(wallUs(), before);
}

TEST_F(OptimiserSearchTest, TheLimitsPassAVariantOnlyWithinEachOfThem)
{
    // The unit's ratio: 80 / (0.8 x 100) = 100 % of the requirement.
    TBuildingVariation v;
    v.WorkBuilding = m_sample.House;
    TETZone *unit = ETZoneRecord(v.WorkBuilding, 0);
    ASSERT_NE(unit, nullptr);
    unit->PrimerEnergyLimit = 100;
    unit->Variants[0].Consumption.Totals[0] = 80;
    v.Investment = 2000000;
    v.Payback = 12;
    struct Case {
        OptimiserLimits limits;
        bool passes;
    } cases[] = {
        {{}, true},
        {{2.0f, 0, 0}, true},
        {{1.9f, 0, 0}, false},
        {{0, 12, 0}, true},
        {{0, 11.9f, 0}, false},
        {{0, 0, 100.5f}, true},
        {{0, 0, 99.5f}, false},
        {{-1, -1, -1}, true},
    };
    OptimiserSearch search = MakeSearch();
    // With an empty list anything passes: the base is always kept.
    search.Limits = cases[2].limits;
    EXPECT_TRUE(search.PassesLimits(v));
    search.Results.push_back(TBuildingVariation());
    for (const Case &c : cases) {
        search.Limits = c.limits;
        EXPECT_EQ(search.PassesLimits(v), c.passes)
            << c.limits.MaxInvestment << " " << c.limits.MaxPayback << " " << c.limits.MaxIndicator;
    }
}

// Under the earlier rules a variant is the building calculation with the
// structure's correction: a better wall lowers the specific heat loss
// coefficient by its loss over the heated volume.
TEST(OptimiserSearchEarlierRules, AStructureVariantCorrectsTheBuildingsLoss)
{
    OptimiserSampleProject sample(7);
    ASSERT_TRUE(sample.Ok());
    float total = 0;
    std::vector<OptimiserPanelItem> rows = CollectStructureRows(sample.House, sample.Project(), &sample.Options, total);
    const std::vector<OptimiserSystemItem> systems;
    ASSERT_EQ(rows.size(), 5u);
    OptimiserPanelItem &wall = rows[4];
    Panel panel = sample.LoadPanel(wall.Name);
    panel.SetNameAndID(QStringLiteral("Fal U0.18"), NoID);
    panel.k = 0.18f;
    wall.AddVariation(panel);
    ApplyStructureVariation(sample.House, sample.Project(), wall, 0, &sample.Options);
    // 90.6 m2 x (0.262 - 0.18) less: the sample's wall with its
    // thermal-bridge correction against the better one.
    EXPECT_NEAR(wall.Htr - wall.Variations[0].Htr, 90.6 * 0.082, 0.05);
    wall.Variations[0].SetPrice(wall.Htr, total, 100000, PanelVariation::LumpSum, false, {}, wall.Area, wall.Length, {});
    OptimiserSearch search(sample.House, sample.Environment(), rows, systems);
    search.KeepOriginal = true;
    ASSERT_TRUE(search.Run());
    ASSERT_EQ(search.Results.size(), 2u);
    const Building &base = search.Results[0].WorkBuilding;
    const Building &better = search.Results[1].WorkBuilding;
    EXPECT_EQ(search.Results[1].Code, QStringLiteral("P(5,1)"));
    ASSERT_GT(base.SpecificLoss[0], 0);
    EXPECT_NEAR(base.EnergeticPower - better.EnergeticPower, wall.Htr - wall.Variations[0].Htr, 1e-3);
    EXPECT_LT(better.SpecificLoss[0], base.SpecificLoss[0]);
}

TEST_F(OptimiserSearchTest, WithoutTheClimateTheSearchSaysItsFiguresAreIncomplete)
{
    AddFixtureVariants();
    {
        OptimiserSearch search = MakeSearch();
        search.Run();
        EXPECT_FALSE(search.Incomplete);
    }
    OptimiserCalcEnvironment env = m_sample.Environment();
    env.Climate = nullptr;
    OptimiserSearch search(m_sample.House, env, m_rows, m_systems);
    search.Run();
    EXPECT_TRUE(search.Incomplete);
}

// The sample's boiler without its distribution row: the unit has no figures,
// so the search works out no variant (no saving, payback or class from the
// hot water alone) and says which system lacks which choice.
TEST_F(OptimiserSearchTest, AnIncompleteSystemStopsTheSearchWithItsName)
{
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    AddFixtureVariants();
    auto *boiler = dynamic_cast<THeatingEnergyItem *>(&static_cast<EnergyBuildingSystem &>(m_sample.House.Systems[0][0]).Item());
    ASSERT_NE(boiler, nullptr);
    boiler->qfvType = -1;
    boiler->UserFlags &= ~THeatingEnergyItem::UserQfv;
    OptimiserSearch search = MakeSearch();
    EXPECT_FALSE(search.Run());
    EXPECT_TRUE(search.Results.empty());
    EXPECT_TRUE(search.Problem.contains(boiler->Name)) << search.Problem.toStdString();
    EXPECT_TRUE(search.Problem.contains(SystemChoiceGapName(3))) << search.Problem.toStdString();
}

TEST_F(OptimiserSearchTest, TheSearchStopsWhenItKeeps5000Variants)
{
    // 6 x 4 x 5 x 4 x 5 structure combinations, the boiler's two more:
    // 7 200, all within the (absent) limits.
    const int counts[5] = {5, 3, 4, 3, 4};
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const QString name = m_rows[r].Name;
        for (int a = 0; a < counts[r]; ++a)
            AddVariant(name, name + QStringLiteral(" %1").arg(a), 0.1f + 0.01f * float(a), 1000, PanelVariation::LumpSum,
                       QString());
    }
    m_systems[0].AddVariation(*m_systems[0].System, 1000, QString(), 0);
    m_systems[0].AddVariation(*m_systems[0].System, 2000, QString(), 0);
    OptimiserSearch search(m_sample.House, m_sample.Environment(), m_rows, m_systems);
    ASSERT_EQ(search.CountCombinations(), 7200);
    ASSERT_TRUE(search.Run());
    // 5 000 kept, the base among them left out; the rest never examined.
    EXPECT_EQ(search.Results.size(), 4999u);
    EXPECT_LT(search.Examined, 7200);
    EXPECT_FALSE(search.Cancelled);
}
