





// The pipe-size optimiser on a calculated network: a branch whose valve
// throttles pressure away gets smaller pipes within that reserve, a branch
// without reserve keeps its pipes.

#include "NetworkTestProject.h"

#include "hydraulics/network/HydraulicSizing.h"
#include "hydraulics/network/HydraulicValves.h"

using namespace networktest;

namespace {

class NetworkOptimiseTest : public NetworkProjectFixture {
protected:
    void SetUp() override
    {
        NetworkProjectFixture::SetUp();
        options.NormalSection.Hydraulic.SpeedMax = 0.2f;
    }
    // Mains fixed at DN25, both branches sized automatically. K1 (10 kPa)
    // is critical; K2 (1 kPa) sits behind the presettable valve of A—C2
    // unless the branch has no valve.
    void BuildNetwork(bool valve, float k2Loss = 1000)
    {
        AddSection(QStringLiteral("E"), QStringLiteral("A"), 20, QStringLiteral("DN25"));
        AddSection(QStringLiteral("A"), QStringLiteral("C1"), 5);
        AddSection(QStringLiteral("A"), QStringLiteral("C2"), 15, QString(),
                   valve ? QStringLiteral("Beszabályozó") : QString());
        AddSection(QStringLiteral("B"), QStringLiteral("V"), 20, QStringLiteral("DN25"));
        AddSection(QStringLiteral("R1"), QStringLiteral("B"), 5);
        AddSection(QStringLiteral("R2"), QStringLiteral("B"), 15);
        AddConsumer(QStringLiteral("K1"), QStringLiteral("C1"), QStringLiteral("R1"), 5000, 10000);
        AddConsumer(QStringLiteral("K2"), QStringLiteral("C2"), QStringLiteral("R2"), 5000, k2Loss);
    }
    const THydraulic &Section(const TNetwork &n, int tree, const char *node)
    {
        const TNetworkTree &t = n.Graf.Trees[size_t(tree)];
        const qint32 i = t.FindNode(QString::fromLatin1(node));
        EXPECT_GE(i, 0) << node;
        return *t.GetNode(i).Edge.GetHydraulic(context.GraphItems);
    }
};

} // namespace

// Two sections with one candidate each, raising their losses by 100 and
// 150 Pa: a reserve of 300 Pa takes them (the single candidate stands for
// every deeper one), exactly 250 Pa does not, since the test is strict.
TEST(CandidateChoice, TheSummedIncreasesMustStayBelowTheReserve)
{
    TSectionOpt a, b;
    a.AddCandidate(QStringLiteral("DN15"), 100);
    b.AddCandidate(QStringLiteral("DN15"), 150);
    const std::vector<TSectionOpt> group{a, b};
    EXPECT_EQ(ChooseCandidate(group, 300), 2);
    EXPECT_EQ(group[0].GetSizeName(2), QStringLiteral("DN15"));
    EXPECT_EQ(ChooseCandidate(group, 250), -1);
    EXPECT_EQ(ChooseCandidate(group, 250.5f), 2);

    // Three candidates of 50, 120 and 400 Pa: a reserve of 130 Pa stops
    // before the third; 0 takes none; no records, none.
    TSectionOpt c;
    c.AddCandidate(QStringLiteral("DN20"), 50);
    c.AddCandidate(QStringLiteral("DN15"), 120);
    c.AddCandidate(QStringLiteral("DN10"), 400);
    EXPECT_EQ(ChooseCandidate(std::span(&c, 1), 130), 1);
    EXPECT_EQ(ChooseCandidate(std::span(&c, 1), 401), 2);
    EXPECT_EQ(ChooseCandidate(std::span(&c, 1), 0), -1);
    EXPECT_EQ(ChooseCandidate({}, 1000), -1);
}

// K2's branch has the valve's reserve (3990 Pa): its two automatic pipes (supply and
// return, DN20 at 214 kg/h under the 0.2 m/s limit) go down to DN15 (0.30 m/s,
// within 0.2 × 1.5, 1086 Pa more each), their extra loss stays below that
// reserve, and the
// pressure request of the network does not change. The critical branch keeps
// its pipes.
TEST_F(NetworkOptimiseTest, ABranchWithReserveGetsSmallerPipesWithinItsReserve)
{
    BuildNetwork(true);
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    const float request = n.PressureRequest;
    const float reserve = GetPressureReserve(Section(n, 0, "C2"), 0, context);
    const float before = Section(n, 0, "C2").Modes[0].TotalPressureLoss + Section(n, 1, "R2").Modes[0].TotalPressureLoss;
    for (auto [t, node] : {std::pair{0, "C1"}, {0, "C2"}, {1, "R1"}, {1, "R2"}})
        EXPECT_EQ(Section(n, t, node).Tube.RecommendedSize, QStringLiteral("DN20")) << node;
    ASSERT_GT(reserve, 0);

    n.Optimise(context, 0, true);
    ASSERT_EQ(n.OptimisedSections.size(), 2u);
    EXPECT_EQ(n.OptimisedSections[0].Tree, 0);
    EXPECT_EQ(n.OptimisedSections[0].Index, n.Graf.Trees[0].FindNode(QStringLiteral("C2")));
    EXPECT_EQ(n.OptimisedSections[1].Tree, 1);
    EXPECT_EQ(n.OptimisedSections[1].Index, n.Graf.Trees[1].FindNode(QStringLiteral("R2")));
    EXPECT_EQ(Section(n, 0, "C2").Tube.Size, QStringLiteral("DN15"));
    EXPECT_EQ(Section(n, 1, "R2").Tube.Size, QStringLiteral("DN15"));
    EXPECT_TRUE(Section(n, 0, "C1").Tube.Size.isEmpty());
    EXPECT_TRUE(Section(n, 1, "R1").Tube.Size.isEmpty());

    const float after = Section(n, 0, "C2").Modes[0].TotalPressureLoss + Section(n, 1, "R2").Modes[0].TotalPressureLoss;
    EXPECT_GT(after, before);
    EXPECT_LT(after - before, reserve);
    EXPECT_GE(GetPressureReserve(Section(n, 0, "C2"), 0, context), 0);
    EXPECT_FLOAT_EQ(n.PressureRequest, request);
    EXPECT_EQ(n.Graf.GetConsumer(0).Critical, 1);
}

// Without the valve the branch has no reserve: nothing changes.
TEST_F(NetworkOptimiseTest, ABranchWithoutReserveKeepsItsPipes)
{
    BuildNetwork(false);
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    const float request = n.PressureRequest;
    n.Optimise(context, 2, true);
    EXPECT_TRUE(n.OptimisedSections.empty());
    for (auto [t, node] : {std::pair{0, "C1"}, {0, "C2"}, {1, "R1"}, {1, "R2"}}) {
        EXPECT_TRUE(Section(n, t, node).Tube.Size.isEmpty()) << node;
        EXPECT_EQ(Section(n, t, node).Tube.RecommendedSize, QStringLiteral("DN20")) << node;
    }
    EXPECT_FLOAT_EQ(n.PressureRequest, request);
}

// With K2 at 3.5 kPa its valve's reserve (1490 Pa) is below the 2172 Pa
// that DN15 supply and return pipes would add: whatever the group step
// tries is undone by the acceptance test, so the pipes and the pump head
// stay as they were.
TEST_F(NetworkOptimiseTest, TooSmallAReserveKeepsThePipes)
{
    BuildNetwork(true, 3500);
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    const float request = n.PressureRequest;
    const float reserve = GetPressureReserve(Section(n, 0, "C2"), 0, context);
    ASSERT_GT(reserve, 1086);
    ASSERT_LT(reserve, 2172);

    n.Optimise(context, 0, true);
    EXPECT_TRUE(n.OptimisedSections.empty());
    for (auto [t, node] : {std::pair{0, "C2"}, {1, "R2"}})
        EXPECT_TRUE(Section(n, t, node).Tube.Size.isEmpty()) << node;
    EXPECT_FLOAT_EQ(n.PressureRequest, request);
}

// The edges that feed the same consumers share a group, within a tree and
// across the two; groups are numbered as their sets first appear, the flow
// tree's nodes first. X feeds K1 and K3, which no flow-side edge feeds
// alone; Y and Y—R2 feed K2 as S2 does.
TEST_F(NetworkOptimiseTest, EdgesFeedingTheSameConsumersShareOneGroup)
{
    for (auto [a, b] : {std::pair{"E", "A"}, {"A", "B"}, {"B", "S1"}, {"B", "S2"}, {"A", "S3"}, {"X", "V"},
                        {"R1", "X"}, {"R3", "X"}, {"Y", "V"}, {"R2", "Y"}})
        AddSection(QString::fromLatin1(a), QString::fromLatin1(b), 5);
    for (const char *k : {"1", "2", "3"})
        AddConsumer(QStringLiteral("K") + QLatin1String(k), QStringLiteral("S") + QLatin1String(k),
                    QStringLiteral("R") + QLatin1String(k), 1000, 1000);
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    ASSERT_TRUE(n.Prepare(context, nullptr));
    const auto group = [&](int tree, const char *node) {
        const TNetworkTree &t = n.Graf.Trees[size_t(tree)];
        const qint32 i = t.FindNode(QString::fromLatin1(node));
        EXPECT_GE(i, 0) << node;
        return i < 0 ? -2 : t.GetNode(i).Edge.ConsumerGroup;
    };
    EXPECT_EQ(group(0, "A"), 0);
    EXPECT_EQ(group(1, "R1"), group(0, "S1"));
    EXPECT_EQ(group(1, "R3"), group(0, "S3"));
    EXPECT_EQ(group(1, "Y"), group(0, "S2"));
    EXPECT_EQ(group(1, "R2"), group(0, "S2"));
    EXPECT_EQ(group(1, "X"), 5);
    ASSERT_EQ(n.Graf.ConsumerGroups.size(), 6u);

    n.Graf.MakeGroupConsumers();
    const auto names = [&](qint32 g) {
        QStringList list;
        for (qint32 c : n.Graf.ConsumerGroups[size_t(g)].Consumers)
            list << n.Graf.GetConsumer(c).Ref.Name;
        list.sort();
        return list.join(QLatin1Char(','));
    };
    const struct {
        int Tree;
        const char *Node;
        const char *Consumers;
    } cases[] = {{0, "A", "K1,K2,K3"}, {0, "B", "K1,K2"}, {0, "S1", "K1"}, {0, "S2", "K2"},
                 {0, "S3", "K3"},      {1, "X", "K1,K3"}, {1, "Y", "K2"}};
    for (const auto &c : cases)
        EXPECT_EQ(names(group(c.Tree, c.Node)), QString::fromLatin1(c.Consumers)) << c.Node;
}
