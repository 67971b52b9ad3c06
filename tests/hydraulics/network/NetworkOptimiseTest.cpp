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
    // is critical; K2 (3 kPa) sits behind the presettable valve of A—C2
    // unless the branch has no valve.
    void BuildNetwork(bool valve)
    {
        AddSection(QStringLiteral("E"), QStringLiteral("A"), 20, QStringLiteral("DN25"));
        AddSection(QStringLiteral("A"), QStringLiteral("C1"), 5);
        AddSection(QStringLiteral("A"), QStringLiteral("C2"), 15, QString(),
                   valve ? QStringLiteral("Beszabályozó") : QString());
        AddSection(QStringLiteral("B"), QStringLiteral("V"), 20, QStringLiteral("DN25"));
        AddSection(QStringLiteral("R1"), QStringLiteral("B"), 5);
        AddSection(QStringLiteral("R2"), QStringLiteral("B"), 15);
        AddConsumer(QStringLiteral("K1"), QStringLiteral("C1"), QStringLiteral("R1"), 5000, 10000);
        AddConsumer(QStringLiteral("K2"), QStringLiteral("C2"), QStringLiteral("R2"), 5000, 3000);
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
