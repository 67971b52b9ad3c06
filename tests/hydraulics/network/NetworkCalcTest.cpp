// Whole network calculations on projects built for them: a two-branch
// network worked out by hand, a secondary network behind a heat changer, the
// pressure-difference query, the error paths, repeated runs
// and undo of the stored results.

#include "NetworkTestProject.h"

#include "devicedb/items/DeviceDBCatalogue.h"
#include "hydraulics/network/NormalPoint.h"
#include "hydraulics/network/PressureDifference.h"
#include "hydraulics/network/PressureLimiter.h"
#include "support/TestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>

using namespace networktest;

namespace {

class NetworkCalcTest : public NetworkProjectFixture {
protected:
    // A fitting's branches at a point take the size of the end that names
    // the point, for sections either way round and for consumers.
    void ExpectPointLossesAtTheNamedEnds(bool fold)
    {
        const auto section = [&](const QString &a, const QString &b, qint16 sizeA, qint16 sizeB) {
            TNormalSection s;
            s.SetName(a + QChar(0x2014) + b);
            s.ResolveNameMacros();
            THydraulic &h = s.Hydraulic;
            h.Tube.Type = QStringLiteral("Cső");
            h.Tube.Size = QStringLiteral("DN15");
            h.Tube.Length = h.Tube.LengthOrigin = 5;
            h.Modes[0].Active = 1;
            h.Modes[0].Medium = TestWater(70, 50);
            h.ConnectionPoint[0].Size = sizeA;
            h.ConnectionPoint[1].Size = sizeB;
            Store(GraphNormalSection, s.GetName(), s);
        };
        const auto consumer = [&](const QString &name, const QString &in, const QString &out, qint16 sizeIn) {
            TConsumer c;
            THydraulic &h = c.Hydraulic;
            h.ConnectionPoint[0].Name = in;
            h.ConnectionPoint[1].Name = out;
            h.ConnectionPoint[0].Size = sizeIn;
            h.Modes[0].Active = 1;
            h.Modes[0].Power = 3000;
            h.Modes[0].KnowedPressure = 1000;
            h.Modes[0].Medium = TestWater(70, 50);
            HydraulicCalcContext own;
            own.Options = &options;
            c.CalculateFlow(own);
            Store(GraphConsumer, name, c);
        };
        // The tee A: only A—C1 (at its first end) and C2—A (at its second) have
        // a size there. At C2 the section's 20 meets the consumer's 15. With
        // folded names, the branches and consumers write the points as "a",
        // "c 1" and so on: they are still the points A, C1, ...
        context.ConvertPointNames = fold;
        const auto as = [&](const char *name) {
            const QString text = QString::fromLatin1(name);
            return fold ? QStringLiteral(" ") + text.toLower().replace(QLatin1Char('c'), QStringLiteral("c ")) : text;
        };
        section(QStringLiteral("E"), QStringLiteral("A"), 0, 0);
        section(as("A"), as("C1"), 20, 0);
        section(as("C2"), as("A"), 0, 20);
        section(as("A"), as("C3"), 0, 20);
        section(QStringLiteral("B"), QStringLiteral("V"), 0, 0);
        for (const char *r : {"R1", "R2", "R3"})
            section(QString::fromLatin1(r), QStringLiteral("B"), 0, 0);
        consumer(QStringLiteral("K1"), as("C1"), QStringLiteral("R1"), 0);
        consumer(QStringLiteral("K2"), QStringLiteral("R2"), as("C2"), 0);
        consumer(QStringLiteral("K3"), as("C3"), QStringLiteral("R3"), 15);
        // The losses from the branch's own size: a consumer has no pipe.
        options.SetDinPressureFromDN(true);
        TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
        StoreAsListed(n);
        ASSERT_TRUE(n.Prepare(context, nullptr));
        ASSERT_TRUE(n.Calculate(context));

        const TNetworkTree &supply = n.Graf.Trees[0];
        const auto pointLoss = [&](const char *node) {
            const qint32 i = supply.FindNode(QString::fromLatin1(node));
            EXPECT_GE(i, 0) << node;
            const THydraulic *h = i < 0 ? nullptr : supply.GetNode(i).Edge.GetHydraulic(context.GraphItems);
            return h ? h->Modes[0].PressureLossFromPoint : -1.0f;
        };
        EXPECT_GT(pointLoss("C1"), 0);
        EXPECT_GT(pointLoss("C2"), 0);
        EXPECT_EQ(pointLoss("C3"), 0);
        for (qint32 c = 0; c < n.Graf.GetConsumerCount(); ++c) {
            const TGrafConsumer &record = n.Graf.GetConsumer(c);
            const THydraulic *h = record.GetHydraulic(context.GraphItems);
            ASSERT_NE(h, nullptr);
            if (record.Ref.Name == QStringLiteral("K3"))
                EXPECT_GT(h->Modes[0].PressureLossFromPoint, 0);
            else
                EXPECT_EQ(h->Modes[0].PressureLossFromPoint, 0) << qPrintable(record.Ref.Name);
        }
    }
    // The stored section a—b with both its ends sized by its pipe, and the
    // pipe of the given size when one is given.
    void Resize(const QString &a, const QString &b, const QString &size)
    {
        TNormalSection s = StoredSection(a, b);
        if (!size.isEmpty())
            s.Hydraulic.Tube.Size = size;
        s.Hydraulic.ConnectionPoint[0].Size = TConnectionPoint::SizeWithTube;
        s.Hydraulic.ConnectionPoint[1].Size = TConnectionPoint::SizeWithTube;
        project.BeginSession(QStringLiteral("size"));
        ASSERT_TRUE(project.FindItem(GraphNormalSection, NoID, a + QChar(0x2014) + b));
        s.SaveToDB(project);
        project.EndSession();
    }
    // Supply tree from E, return tree from V; consumer K1 (5000 W, 10 kPa)
    // on the short branch, K2 (3000 W, 3 kPa) on the long one whose supply
    // section carries the presettable valve.
    void BuildTwoBranchNetwork(float k1Loss = 10000)
    {
        AddSection(QStringLiteral("E"), QStringLiteral("A"), 20, QStringLiteral("DN20"));
        AddSection(QStringLiteral("A"), QStringLiteral("C1"), 5, QStringLiteral("DN15"));
        AddSection(QStringLiteral("A"), QStringLiteral("C2"), 15, QStringLiteral("DN15"),
                   QStringLiteral("Beszabályozó"));
        AddSection(QStringLiteral("B"), QStringLiteral("V"), 20, QStringLiteral("DN20"));
        AddSection(QStringLiteral("R1"), QStringLiteral("B"), 5, QStringLiteral("DN15"));
        AddSection(QStringLiteral("R2"), QStringLiteral("B"), 15, QStringLiteral("DN15"));
        AddConsumer(QStringLiteral("K1"), QStringLiteral("C1"), QStringLiteral("R1"), 5000, k1Loss);
        AddConsumer(QStringLiteral("K2"), QStringLiteral("C2"), QStringLiteral("R2"), 3000, 3000);
    }
    // Two consumers (5 and 3 kW) below the supply's point A, their returns
    // joined at B and led through a differential-pressure regulator B—D
    // (automatic controller, 10 kPa set value and minimal loss) whose
    // reference point is the given name.
    void BuildRegulatedNetwork(const QString &reference)
    {
        AddSection(QStringLiteral("E"), QStringLiteral("A"), 20, QStringLiteral("DN20"));
        AddSection(QStringLiteral("A"), QStringLiteral("C1"), 5, QStringLiteral("DN15"));
        AddSection(QStringLiteral("A"), QStringLiteral("C2"), 15, QStringLiteral("DN15"));
        AddSection(QStringLiteral("R1"), QStringLiteral("B"), 5, QStringLiteral("DN15"));
        AddSection(QStringLiteral("R2"), QStringLiteral("B"), 15, QStringLiteral("DN15"));
        AddSection(QStringLiteral("D"), QStringLiteral("V"), 20, QStringLiteral("DN20"));
        TPressureDifference r;
        r.SetName(QStringLiteral("B") + QChar(0x2014) + QStringLiteral("D"));
        r.ResolveNameMacros();
        r.ReferencePoint.Name = reference;
        r.ReferencePressure = 10000;
        r.MinimalPressureLoss = 10000;
        r.Hydraulic.Valve[0].Type = QStringLiteral("DPC");
        r.Hydraulic.Modes[0].Active = 1;
        r.Hydraulic.Modes[0].Medium = TestWater(70, 50);
        Store(GraphPressureDifference, r.GetName(), r);
        AddConsumer(QStringLiteral("K1"), QStringLiteral("C1"), QStringLiteral("R1"), 5000, 10000);
        AddConsumer(QStringLiteral("K2"), QStringLiteral("C2"), QStringLiteral("R2"), 3000, 3000);
    }
    // The two-branch network with what add stores: the entry of the kind
    // stands, and without prepares nothing is calculated or stored.
    void ExpectStructuralError(const std::function<void()> &add, qint32 kind, bool prepares)
    {
        BuildTwoBranchNetwork();
        add();
        TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
        StoreAsListed(n);
        EXPECT_EQ(n.Prepare(context, nullptr), prepares);
        EXPECT_GE(context.OwnMessages.Count(kind), 1);
        if (prepares) {
            EXPECT_TRUE(n.Calculate(context));
            EXPECT_TRUE(n.StoreResults(context));
            return;
        }
        EXPECT_EQ(n.LastCalculation, TNetwork::CalculationState::StructuralErrors);
        EXPECT_FALSE(n.Calculate(context));
        EXPECT_FALSE(n.StoreResults(context));
        EXPECT_FLOAT_EQ(StoredSection(QStringLiteral("E"), QStringLiteral("A")).Hydraulic.Modes[0].Volume, 0);
    }
};

} // namespace

// With K1 asking 13 kPa the valve of A—C2 has 9820 Pa to throttle; its
// nearest position 2 takes up 6612 of them and leaves 3208 Pa, a third:
// the calculation itself lists that, and the next calculation's start
// takes the entry away with the calculation's others.
TEST_F(NetworkCalcTest, TheCalculationListsWhatAPresettingLeavesUnbalanced)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    BuildTwoBranchNetwork(13000);
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    const THydraulic &valved = *n.Graf.Trees[0].GetNode(n.Graf.Trees[0].FindNode(QStringLiteral("C2"))).Edge.GetHydraulic(
        context.GraphItems);
    ASSERT_EQ(valved.Modes[0].ValvePosition[0], QStringLiteral("2"));
    EXPECT_FLOAT_EQ(GetPresettingImbalance(valved, 0), 9820 - 6612);
    EXPECT_EQ(valved.CalcErrors, 0);

    ASSERT_EQ(context.OwnMessages.Count(PresettingImbalanceCheckerKind), 1);
    const NetworkMessage *told = context.OwnMessages.First(PresettingImbalanceCheckerKind);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->Name, QStringLiteral("A") + QChar(0x2014) + QStringLiteral("C2"));
    EXPECT_EQ(told->Record.Kind, NetworkRecordRef::Edge);
    EXPECT_EQ(told->Text, QStringLiteral("Heating: at setting 2 the valve throttles 3208 Pa less than needed, "
                                         "which is left unbalanced"));
    EXPECT_TRUE(IsNetworkCalculationKind(PresettingImbalanceCheckerKind));
    context.OwnMessages.RemoveNetworkErrors();
    EXPECT_EQ(context.OwnMessages.Count(PresettingImbalanceCheckerKind), 0);
}

// The numbers of tests/data/hydraulics/two_branch_network.py, which works
// the network out by hand.
TEST_F(NetworkCalcTest, TheTwoBranchNetworkGivesTheHandWorkedFlowsLossesRequestAndPresetting)
{
    BuildTwoBranchNetwork();
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    // The test catalogue holds valves but no "Víz": the network goes on with
    // the medium's stored properties, and the list says so once. Its vessel
    // gets no densities either: the coefficient keeps its 4.3 %, and the
    // list names the network and the medium.
    ASSERT_EQ(context.OwnMessages.Entries.size(), 2u);
    EXPECT_EQ(context.OwnMessages.Count(MediumErrorCheckerKind), 1);
    EXPECT_FLOAT_EQ(n.ExpansionTank.ExpansionCoefficient, 4.3f);
    EXPECT_TRUE(n.ExpansionTank.ErrorBits & ExpansionVesselSizing::CoefficientMediumUnknown);
    const NetworkMessage *tank = context.OwnMessages.First(MsgTankCoefficient);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->Text, n.ExpansionTank.CoefficientNote(n.Name, QString::fromUtf8("Víz")));
    EXPECT_TRUE(tank->Text.contains(n.Name) && tank->Text.contains(QString::fromUtf8("Víz"))) << tank->Text.toStdString();

    // Flows from power / (c·ΔT): 214.286 and 128.571 kg/h.
    const double m1 = 5000.0 / (4200 * 20) * 3600, m2 = 3000.0 / (4200 * 20) * 3600;
    EXPECT_NEAR(n.TotalVolume, m1 + m2, 1e-3);
    EXPECT_FLOAT_EQ(n.TotalPower, 8000);
    EXPECT_NEAR(n.CalculatedBackwardTemperature, 50, 1e-4);

    struct Expected {
        int Tree;
        const char *Node;
        double Flow;
        float Loss; // Pa, whole
        float Pressure;
        bool Critical;
    };
    const Expected table[] = {
        {0, "A", m1 + m2, 978, 978, true},   {0, "C1", m1, 467, 1445, true}, {0, "C2", m2, 557, 8147, false},
        {1, "B", m1 + m2, 978, 978, true},   {1, "R1", m1, 467, 1445, true}, {1, "R2", m2, 557, 1535, false},
    };
    for (const Expected &e : table) {
        const TNetworkTree &tree = n.Graf.Trees[size_t(e.Tree)];
        const qint32 node = tree.FindNode(QString::fromLatin1(e.Node));
        ASSERT_GE(node, 0) << e.Node;
        const TGrafNode &g = tree.GetNode(node);
        const THydraulic *h = g.Edge.GetHydraulic(context.GraphItems);
        ASSERT_NE(h, nullptr);
        EXPECT_NEAR(h->Modes[0].Volume, e.Flow, 1e-3) << e.Node;
        EXPECT_FLOAT_EQ(h->Modes[0].TubePressureLoss, e.Loss) << e.Node;
        EXPECT_FLOAT_EQ(g.Pressure, e.Pressure) << e.Node;
        EXPECT_EQ(g.Edge.Critical != 0, e.Critical) << e.Node;
        EXPECT_EQ(h->CalcErrors, 0) << e.Node;
    }
    // K1: 10000 + 978 + 467 + 978 + 467 = 12890 Pa; K2 asks 6070 Pa.
    EXPECT_FLOAT_EQ(n.PressureRequest, 12890);
    EXPECT_EQ(n.Graf.GetConsumer(0).Critical, 1);
    EXPECT_EQ(n.Graf.GetConsumer(1).Critical, 0);
    // The valve of A—C2 is to throttle the 6820 Pa the long branch has left:
    // position 2 (kv 0.5) is the nearest, position 1 would lose 41327 Pa.
    // It throttles its own loss at that flow, (V / kv)² bar; the 208 Pa it
    // leaves stay unbalanced (C2's pressure above is 978 + 557 + 6612).
    const THydraulic &valved = *n.Graf.Trees[0].GetNode(n.Graf.Trees[0].FindNode(QStringLiteral("C2"))).Edge.GetHydraulic(
        context.GraphItems);
    const float own = float(std::floor(std::pow(m2 / 1000 / 0.5, 2) * 100000 + 0.5));
    EXPECT_FLOAT_EQ(own, 6612);
    EXPECT_FLOAT_EQ(valved.Modes[0].TrottlePressure[0], own);
    EXPECT_FLOAT_EQ(valved.Modes[0].AvailablePressure, 557 + 6820);
    EXPECT_FLOAT_EQ(GetPresettingImbalance(valved, 0), 6820 - own);
    // 208 Pa are 3 % of the 6820: within the presetting's tolerance.
    EXPECT_FALSE(HasPresettingImbalance(valved, 0));
    EXPECT_EQ(valved.Modes[0].ValvePosition[0], QStringLiteral("2"));
    // The consumers' circuits get what the valve leaves: K1 its 10 kPa, K2
    // its 3000 Pa and the 208 Pa its valve does not take up.
    const auto available = [&](qint32 c) {
        const THydraulic *h = n.Graf.GetConsumer(c).GetHydraulic(context.GraphItems);
        return h ? h->Modes[0].AvailablePressure : -1.0f;
    };
    EXPECT_FLOAT_EQ(available(0), 10000);
    EXPECT_FLOAT_EQ(available(1), 3000 + (6820 - own));

    // Stored: the section list shows what the calculation found.
    ASSERT_TRUE(n.StoreResults(context));
    const TNormalSection stored = StoredSection(QStringLiteral("A"), QStringLiteral("C2"));
    EXPECT_NEAR(stored.Hydraulic.Modes[0].Volume, m2, 1e-3);
    EXPECT_FLOAT_EQ(stored.Hydraulic.Modes[0].TubePressureLoss, 557);
    EXPECT_EQ(stored.Hydraulic.Modes[0].ValvePosition[0], QStringLiteral("2"));
    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].PressureRequest, 12890);
    EXPECT_NEAR(list[0].TotalVolume, m1 + m2, 1e-3);
}

// A point's T is the catalogue's nearest size that its three pipes fit:
// at A the supply's DN20 comes in and the DN15 branches to C1 and C2 leave,
// A—C2 (the smaller flow) on the leg: 20-15-15, for which the test
// catalogue's T (15-15-15 and 20-20-20) has no exact size, so 20-20-20 is
// chosen and shown as the point's recommended size. With a DN25 supply
// nothing fits, nor without the ends' sizes chosen; the checker tells it
// under the fittings, naming the point.
TEST_F(NetworkCalcTest, APointsTeeIsTheNearestCatalogueSizeOrToldUnderTheFittings)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    BuildTwoBranchNetwork();
    TNormalPoint point;
    point.SetName(QStringLiteral("A"));
    point.ResolveNameMacros();
    point.Type = QStringLiteral("T-idom");
    Store(GraphNormalPoint, QStringLiteral("A"), point);
    const struct {
        const char *supply; // the size of E—A; empty: the ends' sizes not chosen
        const char *chosen;
        const char *missing;
    } cases[] = {
        {"", "", "Point A: no T-fitting of size ?-?-? in the catalogue"},
        {"DN20", "DN20", ""},
        {"DN25", "", "Point A: no T-fitting of size 25-15-15 in the catalogue"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.supply);
        context.OwnMessages.Entries.clear();
        if (QString::fromLatin1(c.supply) == QStringLiteral("DN20")) {
            // The sections' ends at the points take their pipes' sizes.
            for (const auto &[from, to] : {std::pair{"E", "A"}, std::pair{"A", "C1"}, std::pair{"A", "C2"},
                                           std::pair{"B", "V"}, std::pair{"R1", "B"}, std::pair{"R2", "B"}})
                Resize(QString::fromLatin1(from), QString::fromLatin1(to), QString());
        } else if (*c.supply) {
            Resize(QStringLiteral("E"), QStringLiteral("A"), QString::fromLatin1(c.supply));
        }

        TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
        StoreAsListed(n);
        ASSERT_TRUE(n.Prepare(context, nullptr));
        ASSERT_TRUE(n.Calculate(context));
        const TGrafNode &a = n.Graf.Trees[0].GetNode(n.Graf.Trees[0].FindNode(QStringLiteral("A")));
        EXPECT_EQ(a.FittingName, QStringLiteral("T-idom"));
        EXPECT_EQ(a.FittingSize, QString::fromLatin1(c.chosen));
        ASSERT_TRUE(n.StoreResults(context));
        EXPECT_EQ(Load<TNormalPoint>(GraphNormalPoint, QStringLiteral("A")).RecommendedSize,
                  QString::fromLatin1(c.chosen));
        const NetworkMessage *missing = context.OwnMessages.First(MsgNoFittingSize);
        if (!*c.missing) {
            EXPECT_EQ(missing, nullptr);
            continue;
        }
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->Name, QStringLiteral("A"));
        EXPECT_EQ(missing->Text, QString::fromLatin1(c.missing));
    }
    EXPECT_TRUE(Languages()
                    .GetLanguageText(QStringLiteral("IDS_GLOBALERRORS+") + QString::number(MsgNoFittingSize))
                    .startsWith(QStringLiteral("Network\\Fittings\\")));
}

// A manifold at A for the two branches of the DN20 supply (DN15 outlets):
// the starter catalogue's distributors are DN25 with DN20 outlets, so no
// size fits and the checker names the size wanted and the nearest it has.
TEST_F(NetworkCalcTest, AManifoldTheCatalogueLacksIsToldWithTheNearestItHas)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    const CatalogueLoadResult loaded =
        LoadCatalogueSources(*Program().DeviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    ASSERT_TRUE(loaded.Ok()) << qPrintable(loaded.Problems.join(QLatin1Char('\n')));
    BuildTwoBranchNetwork();
    for (const auto &[from, to] : {std::pair{"E", "A"}, std::pair{"A", "C1"}, std::pair{"A", "C2"}})
        Resize(QString::fromLatin1(from), QString::fromLatin1(to), QString());
    TNormalPoint point;
    point.SetName(QStringLiteral("A"));
    point.ResolveNameMacros();
    point.Type = QString::fromUtf8("Osztó-gyűjtő DN25");
    Store(GraphNormalPoint, QStringLiteral("A"), point);
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    const NetworkMessage *missing = context.OwnMessages.First(MsgNoFittingSize);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Name, QStringLiteral("A"));
    EXPECT_EQ(missing->Text, QString::fromUtf8("Point A: no distributor of size 20-[2*15] in the catalogue; the nearest "
                                               "in the catalogue: DN25 2 kör (25-[2*20])"));
}

// The secondary network behind a heat exchanger is calculated first; the
// primary side then carries its power, and the results go back into the heat
// changer.
TEST_F(NetworkCalcTest, ASecondaryNetworkIsCalculatedFirstAndFeedsItsHeatChanger)
{
    AddSection(QStringLiteral("E"), QStringLiteral("P"), 10, QStringLiteral("DN20"));
    AddSection(QStringLiteral("Q"), QStringLiteral("V"), 10, QStringLiteral("DN20"));
    THeatChanger hx;
    hx.Primer.ConnectionPoint[0].Name = QStringLiteral("P");
    hx.Primer.ConnectionPoint[1].Name = QStringLiteral("Q");
    hx.Primer.Modes[0].Medium = TestWater(70, 50);
    hx.Secunder.ConnectionPoint[0].Name = QStringLiteral("S1");
    hx.Secunder.ConnectionPoint[1].Name = QStringLiteral("S2");
    hx.Secunder.Modes[0].Medium = TestWater(50, 40);
    hx.Secunder.Modes[0].Active = 1;
    hx.Secunder.Modes[0].AvailablePressure = 20000;
    hx.Modes[0].kv = 2;
    Store(GraphHeatChanger, QStringLiteral("HX"), hx);
    AddSection(QStringLiteral("S1"), QStringLiteral("X"), 5, QStringLiteral("DN15"));
    AddSection(QStringLiteral("Y"), QStringLiteral("S2"), 5, QStringLiteral("DN15"));
    AddConsumer(QStringLiteral("K3"), QStringLiteral("X"), QStringLiteral("Y"), 2000, 2000, 50, 40);

    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_EQ(n.GetSubNetworkCount(), 1);
    ASSERT_TRUE(n.Calculate(context));
    // The medium lacking from the test catalogue, said for each network, and
    // for each vessel, which keeps its coefficient: the secondary network's
    // is its heat changer's, and its entry names the heat changer.
    EXPECT_FALSE(context.OwnMessages.Entries.empty());
    EXPECT_EQ(context.OwnMessages.Count(MsgTankCoefficient), 2);
    EXPECT_EQ(context.OwnMessages.Count(MediumErrorCheckerKind) + context.OwnMessages.Count(MsgTankCoefficient),
              int(context.OwnMessages.Entries.size()));
    bool heatChangerNamed = false;
    for (const NetworkMessage &m : context.OwnMessages.Entries)
        heatChangerNamed |= m.Kind == MsgTankCoefficient && m.Name == QStringLiteral("HX") &&
                            m.ItemType == ItemCode::HeatChanger;
    EXPECT_TRUE(heatChangerNamed);

    // Secondary: 2000 W at 50/40 °C is 171.43 kg/h.
    const TNetwork &s = n.GetSubNetwork(0);
    EXPECT_EQ(s.Parent, &n);
    EXPECT_FLOAT_EQ(s.TotalPower, 2000);
    EXPECT_NEAR(s.TotalVolume, 2000.0 / (4200 * 10) * 3600, 1e-3);
    EXPECT_NEAR(s.CalculatedBackwardTemperature, 40, 1e-4);
    // Its request: the consumer's 2 kPa and the two pipes of 5 m.
    const TNetworkTree &st = s.Graf.Trees[0];
    const float pipe = st.GetNode(st.FindNode(QStringLiteral("X"))).Pressure;
    EXPECT_GT(pipe, 0);
    EXPECT_FLOAT_EQ(s.PressureRequest, 2000 + 2 * pipe);
    // The kv of the connection loses 100·(171.43 / 2)² / 1000 = 735 Pa.
    EXPECT_FLOAT_EQ(s.ConnectionValveLoss(), 735);

    // Primary: the heat changer's primary side takes the 2000 W at 70/50 °C.
    EXPECT_FLOAT_EQ(n.TotalPower, 2000);
    EXPECT_NEAR(n.TotalVolume, 2000.0 / (4200 * 20) * 3600, 1e-3);

    ASSERT_TRUE(n.StoreResults(context));
    const THeatChanger stored = Load<THeatChanger>(GraphHeatChanger, QStringLiteral("HX"));
    EXPECT_FLOAT_EQ(stored.Primer.Modes[0].Power, 2000);
    EXPECT_NEAR(stored.Primer.Modes[0].Volume, 2000.0 / (4200 * 20) * 3600, 1e-3);
    EXPECT_FLOAT_EQ(stored.Secunder.Modes[0].Power, 2000);
    EXPECT_FLOAT_EQ(stored.Secunder.Modes[0].TotalPressureLoss, s.PressureRequest);
    EXPECT_FLOAT_EQ(stored.Modes[0].NetworkPressureRequest, s.PressureRequest);
    EXPECT_NEAR(stored.Secunder.Modes[0].Medium.BackwardTemperature, 40, 1e-4);
}

TEST_F(NetworkCalcTest, TheConnectionValveLossAndConnectionPressure)
{
    TNetwork n;
    n.Medium = TestWater(70, 50);
    n.ConnectionKv = 2.0f;
    n.TotalVolume = 1000;
    EXPECT_FLOAT_EQ(n.ConnectionValveLoss(), 25000);
    n.ConnectionKv = 0;
    EXPECT_FLOAT_EQ(n.ConnectionValveLoss(), 0);
}

// The pressure difference between two named nodes: in one tree the
// difference of their pressures, across the trees what the connection
// pressure leaves.
TEST_F(NetworkCalcTest, ThePressureDifferenceQuery)
{
    BuildTwoBranchNetwork();
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    const struct {
        const char *A, *B;
        float Difference;
    } cases[] = {
        {"A", "C2", 8147 - 978},      // supply tree, the valved branch
        {"C1", "R1", 12890 - 2 * 1445}, // across K1: its own 10 kPa
        // Across K2: its 3000 Pa and the 208 its valve leaves unbalanced.
        {"C2", "R2", 12890 - 8147 - 1535},
        {"A", "B", 12890 - 2 * 978},
        {"E", "Unknown", 0},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(n.GetPressureDifference(context, QString::fromLatin1(c.A), QString::fromLatin1(c.B)),
                        c.Difference)
            << c.A << " " << c.B;
    // With more pressure at the connection than the request the rest stands
    // across the trees.
    n.AvailablePressure = 20000;
    EXPECT_FLOAT_EQ(n.GetPressureDifference(context, QStringLiteral("C1"), QStringLiteral("R1")), 20000 - 2 * 1445);
}

// A regulator in the return governs the consumers between it and its
// reference point in the supply: it carries their flow, its controller is
// sized for kvMin = 10·V / √(ρ·Δp_min) ≈ 3440 / 3130 ≈ 1.1 m³/h (above
// DN15's kv 1.0, so DN20), and its operating point is set. A reference
// point the supply lacks stops the calculation with its entry.
TEST_F(NetworkCalcTest, ARegulatorGovernsTheConsumersBetweenItAndItsReferencePoint)
{
    BuildRegulatedNetwork(QStringLiteral("A"));
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));
    ASSERT_TRUE(n.Calculate(context));
    EXPECT_EQ(context.OwnMessages.Count(MsgNoReferencePoint), 0);
    EXPECT_EQ(context.OwnMessages.Count(MsgOutsideRegulator), 0);
    EXPECT_EQ(context.OwnMessages.Count(MsgRegulatorNotSet), 0);
    ASSERT_EQ(n.Graf.PressureDifferences.size(), 1u);
    ASSERT_TRUE(n.StoreResults(context));

    const auto k1 = Load<TConsumer>(GraphConsumer, QStringLiteral("K1"));
    const auto k2 = Load<TConsumer>(GraphConsumer, QStringLiteral("K2"));
    const auto r = Load<TPressureDifference>(GraphPressureDifference, QStringLiteral("B") + QChar(0x2014) +
                                                                          QStringLiteral("D"));
    const ModeData &d = r.Hydraulic.Modes[0];
    EXPECT_FLOAT_EQ(d.Volume, k1.Hydraulic.Modes[0].Volume + k2.Hydraulic.Modes[0].Volume);
    EXPECT_NEAR(d.Volume, 344, 2);
    EXPECT_EQ(r.Hydraulic.Valve[0].RecommendedSize, QStringLiteral("DN20"));
    EXPECT_FLOAT_EQ(r.InPressure, r.OutPressure + d.TotalPressureLoss);
}

TEST_F(NetworkCalcTest, ARegulatorWhoseReferencePointIsMissingStopsTheCalculation)
{
    BuildRegulatedNetwork(QStringLiteral("X"));
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    EXPECT_FALSE(n.Prepare(context, nullptr));
    EXPECT_EQ(context.OwnMessages.Count(MsgNoReferencePoint), 1);
    EXPECT_EQ(n.LastCalculation, TNetwork::CalculationState::StructuralErrors);
}

// Entries of the passes that do not stop the calculation: another forward
// temperature (compared exactly) and a pressure limiter that would open.
TEST_F(NetworkCalcTest, AnotherForwardTemperatureAndAnOpeningLimiterAreReported)
{
    AddConsumer(QStringLiteral("K"), QStringLiteral("E"), QStringLiteral("V"), 1000, 5000, 70.0001f, 50);
    TPressureLimiter limiter;
    limiter.SetName(QStringLiteral("E") + QChar(0x2014) + QStringLiteral("V"));
    limiter.OpenPressure = 10000;
    Store(GraphPressureLimiter, limiter.GetName(), limiter);

    const struct {
        float Available;
        bool Opens;
    } cases[] = {{12345, true}, {10000, false}};
    for (const auto &c : cases) {
        TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"), c.Available);
        ASSERT_TRUE(n.Prepare(context, nullptr));
        ASSERT_TRUE(n.Calculate(context));
        EXPECT_FLOAT_EQ(n.PressureRequest, 5000);
        EXPECT_EQ(context.OwnMessages.Count(MsgOtherForwardTemperature), 1);
        EXPECT_EQ(context.OwnMessages.Count(MsgOtherMedium), 0);
        const NetworkMessage *opens = context.OwnMessages.First(MsgLimiterOpens);
        ASSERT_EQ(opens != nullptr, c.Opens) << c.Available;
        if (opens) {
            EXPECT_EQ(opens->Text, QStringLiteral("12.345 kPa"));
            EXPECT_EQ(opens->ItemType, GraphPressureLimiter);
        }
    }
}

// Structural faults stop the calculation before anything is calculated or
// stored; an unconnected consumer or section is only reported.
TEST_F(NetworkCalcTest, ALoopInATreeStopsTheCalculation)
{
    ExpectStructuralError([this] { AddSection(QStringLiteral("C1"), QStringLiteral("C2"), 3, QStringLiteral("DN15")); },
                          MsgLoop, false);
}

TEST_F(NetworkCalcTest, SupplyJoinedToReturnByPipesStopsTheCalculation)
{
    ExpectStructuralError([this] { AddSection(QStringLiteral("C1"), QStringLiteral("V"), 3, QStringLiteral("DN15")); },
                          MsgLoop, false);
}

TEST_F(NetworkCalcTest, ADeadEndStopsTheCalculation)
{
    ExpectStructuralError([this] { AddSection(QStringLiteral("A"), QStringLiteral("D"), 3, QStringLiteral("DN15")); },
                          MsgDeadEnd, false);
}

TEST_F(NetworkCalcTest, UnconnectedElementsAreReportedAndTheRestCalculated)
{
    ExpectStructuralError(
        [this] {
            AddConsumer(QStringLiteral("K9"), QStringLiteral("Z1"), QStringLiteral("Z2"), 1000, 1000);
            AddSection(QStringLiteral("Z3"), QStringLiteral("Z4"), 3, QStringLiteral("DN15"));
        },
        MsgUnconnectedConsumer, true);
    EXPECT_EQ(context.OwnMessages.Count(MsgUnconnectedSection), 1);
}

// Every entry of a calculation says in its note what is wrong, with the
// names the check found, and where to mend it: a consumer and a section that
// join nothing and a dead end (all found by one build), another flow
// temperature (found by the calculation).
TEST_F(NetworkCalcTest, EveryEntrySaysWhatIsWrongWithItsNamesAndWhereToMendIt)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    BuildTwoBranchNetwork();
    AddConsumer(QStringLiteral("K9"), QStringLiteral("Z1"), QStringLiteral("Z2"), 1000, 1000);
    AddSection(QStringLiteral("Z3"), QStringLiteral("Z4"), 3, QStringLiteral("DN15"));
    AddSection(QStringLiteral("A"), QStringLiteral("D"), 3, QStringLiteral("DN15"));
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    EXPECT_FALSE(n.Prepare(context, nullptr));
    const QChar dash(0x2014);
    const struct {
        qint32 Kind;
        QString Name;
        QString Note;
    } told[] = {
        {MsgUnconnectedConsumer, QStringLiteral("K9"),
         QString::fromUtf8("The consumer’s connection points (“Z1”, “Z2”) match no section’s end, so it is not "
                           "connected: name sections to these points (Pipe sections, Item › Create or Rename), or "
                           "mend the points’ names in the consumer’s hydraulic data.")},
        {MsgUnconnectedSection, QStringLiteral("Z3") + dash + QStringLiteral("Z4"),
         QString::fromUtf8("The section’s ends (“Z3”, “Z4”) do not join the branches from the network’s connection "
                           "points (“E”, “V”): rename the section (Item › Rename) so that one of its ends carries "
                           "the name of a connected section, a consumer or a connection point of the network.")},
        {MsgDeadEnd, QStringLiteral("A") + dash + QStringLiteral("D"),
         QString::fromUtf8("The branch ends at the point “D”: neither a section nor a consumer goes on from there. "
                           "Connect the section or consumer that is missing, or delete the dead-end section.")},
    };
    for (const auto &t : told) {
        SCOPED_TRACE(t.Kind);
        const NetworkMessage *entry = context.OwnMessages.First(t.Kind);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Name, t.Name);
        EXPECT_EQ(entry->Text, t.Note);
    }
    for (const NetworkMessage &m : context.OwnMessages.Entries)
        EXPECT_FALSE(m.Text.isEmpty()) << m.Kind << " " << qPrintable(m.Name);
}

TEST_F(NetworkCalcTest, AnotherFlowTemperatureIsToldWithBothTemperatures)
{
    ASSERT_TRUE(SelectEnglishUserInterface());
    BuildTwoBranchNetwork();
    AddConsumer(QStringLiteral("K8"), QStringLiteral("C1"), QStringLiteral("R1"), 1000, 1000, 72.5f, 50);
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));
    n.Calculate(context);
    const NetworkMessage *entry = context.OwnMessages.First(MsgOtherForwardTemperature);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name, QStringLiteral("K8"));
    EXPECT_EQ(entry->Text,
              QString::fromUtf8("The consumer’s flow temperature is 72%1 °C, the network’s 70 °C: bring the "
                                "temperatures together in the consumer’s data (for a radiator, the room’s "
                                "radiators) or in the network’s (Network calculation).")
                  .arg(UserDecimalSeparator() + QStringLiteral("5")));
    for (const NetworkMessage &m : context.OwnMessages.Entries)
        EXPECT_FALSE(m.Text.isEmpty()) << m.Kind << " " << qPrintable(m.Name);
}

// A medium without usable properties: reported with its kind, nothing stored.
TEST_F(NetworkCalcTest, AnUnusableMediumStopsTheCalculationAndStoresNothing)
{
    BuildTwoBranchNetwork();
    TNetwork n = Network(QStringLiteral("E"), QStringLiteral("V"));
    n.Medium.SpecificHeat = 0;
    StoreAsListed(n);
    ASSERT_TRUE(n.Prepare(context, nullptr));
    EXPECT_FALSE(n.Calculate(context));
    EXPECT_EQ(n.LastCalculation, TNetwork::CalculationState::MediumUnusable);
    EXPECT_EQ(context.OwnMessages.Count(MediumErrorCheckerKind), 1);
    EXPECT_FALSE(n.StoreResults(context));
    EXPECT_FLOAT_EQ(StoredSection(QStringLiteral("E"), QStringLiteral("A")).Hydraulic.Modes[0].Volume, 0);
}

// Two runs in a row store the same; undo of the run's session brings back
// what was stored before it.
TEST_F(NetworkCalcTest, TwoRunsAgreeAndUndoRestoresTheStoredResults)
{
    BuildTwoBranchNetwork();
    TNetwork listed = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(listed);
    const QStringList names = {QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("C1"),
                               QStringLiteral("A"), QStringLiteral("C2"), QStringLiteral("B"), QStringLiteral("V")};
    const auto storedSections = [&] {
        std::vector<TNormalSection> sections;
        for (int i = 0; i < names.size(); i += 2)
            sections.push_back(StoredSection(names[i], names[i + 1]));
        return sections;
    };
    const std::vector<TNormalSection> before = storedSections();
    const auto run = [&] {
        TNetwork n;
        n.Assign(listed);
        n.ListIndex = listed.ListIndex;
        EXPECT_TRUE(n.Prepare(context, nullptr));
        EXPECT_TRUE(n.Calculate(context));
        EXPECT_TRUE(n.StoreResults(context));
        return n.PressureRequest;
    };
    EXPECT_FLOAT_EQ(run(), 12890);
    const std::vector<TNormalSection> first = storedSections();
    const qsizetype steps = project.UndoList().size();
    EXPECT_FLOAT_EQ(run(), 12890);
    const std::vector<TNormalSection> second = storedSections();
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == before);
    // The second run wrote the very same bytes, so it left no undo step.
    EXPECT_EQ(project.UndoList().size(), steps);

    // The run stored in one session: one undo returns to the state before.
    ASSERT_TRUE(project.Undo());
    EXPECT_TRUE(storedSections() == before);
    std::vector<TNetwork> list;
    ASSERT_TRUE(TNetwork::LoadList(project, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list[0].PressureRequest, 0);
}

// Sections whose ends name no point (a name without the separator, or with
// one end left empty) belong to no tree: each is reported by its own name and
// the network is calculated without it.
TEST_F(NetworkCalcTest, ASectionWhoseEndsNameNoPointIsReportedByName)
{
    const QString names[] = {QStringLiteral("Rossz"), QStringLiteral("A") + QChar(0x2014)};
    ExpectStructuralError(
        [&] {
            for (const QString &name : names) {
                TNormalSection s;
                s.Hydraulic.Tube.Type = QStringLiteral("Cső");
                s.Hydraulic.Tube.Length = 3;
                s.Hydraulic.Modes[0].Active = 1;
                Store(GraphNormalSection, name, s);
            }
        },
        MsgUnconnectedSection, true);
    for (const QString &name : names) {
        const auto named = std::count_if(context.OwnMessages.Entries.begin(), context.OwnMessages.Entries.end(),
                                         [&](const NetworkMessage &m) {
                                             return m.Kind == MsgUnconnectedSection && m.Name == name;
                                         });
        EXPECT_EQ(named, 1) << qPrintable(name);
    }
    EXPECT_EQ(context.OwnMessages.Count(MsgLoop), 0);
    EXPECT_EQ(context.OwnMessages.Count(MsgDeadEnd), 0);
}

// A point's fitting loss goes to the branches whose end at that point has a
// connection size: the end is the one that names the point, whichever way
// round the element is written.
TEST_F(NetworkCalcTest, APointLossGoesToTheEndThatNamesThePoint)
{
    ExpectPointLossesAtTheNamedEnds(false);
}

TEST_F(NetworkCalcTest, WithFoldedNamesAPointLossGoesToTheEndWhoseNameFoldsToThePoint)
{
    ExpectPointLossesAtTheNamedEnds(true);
}

namespace {

// Every record of the project by its kind, group and name, with its bytes.
std::map<QString, QByteArray> StoredRecords(const TDataModuleForm &project)
{
    std::map<QString, QByteArray> records;
    for (const TProjektDBTableItem &e : project.Table())
        if (!e.IsDeleted())
            records[QStringLiteral("%1/%2/%3").arg(e.Type).arg(e.GroupID).arg(e.Name)] =
                e.Length > 0 ? project.Image().mid(e.Offset, e.Length) : QByteArray();
    return records;
}

} // namespace

// A store that fails part of the way (the network list and the first
// elements written, then an element the item stream refuses) leaves every
// stored record as it was: in a session of its own, and inside the session
// the caller holds open, where what the caller wrote before it stays.
TEST_F(NetworkCalcTest, AStoreFailingPartWayLeavesTheStoredRecordsAsTheyWere)
{
    ScriptedPrompts prompts;
    BuildTwoBranchNetwork();
    TNetwork listed = Network(QStringLiteral("E"), QStringLiteral("V"));
    StoreAsListed(listed);
    for (const bool callerSession : {false, true}) {
        SCOPED_TRACE(callerSession ? "in the caller's session" : "in a session of its own");
        TNetwork n;
        n.Assign(listed);
        n.ListIndex = listed.ListIndex;
        // Each pass with results of its own, so that every record the store
        // reaches before the refused one would change.
        n.Medium = TestWater(callerSession ? 80 : 75, 50);
        ASSERT_TRUE(n.Prepare(context, nullptr));
        ASSERT_TRUE(n.Calculate(context));
        const qsizetype steps = project.UndoList().size();
        if (callerSession) {
            project.BeginSession(QStringLiteral("caller"));
            TConsumer marker;
            marker.Hydraulic.Modes[0].Power = 1234;
            const qint32 id = project.CreateItem(GraphConsumer, 0, QStringLiteral("caller's"));
            marker.SetNameAndID(QStringLiteral("caller's"), id);
            ASSERT_TRUE(project.FindItem(GraphConsumer, 0, QStringLiteral("caller's")));
            ASSERT_TRUE(marker.SaveToDB(project));
        }
        const std::map<QString, QByteArray> before = StoredRecords(project);
        // The last section the store writes holds what no record may hold;
        // the items before it are written first, each with new results.
        TNormalSection *refused = nullptr;
        qint32 at = -1;
        for (qint32 i = context.GraphItems.Count(); i-- > 0 && !refused;)
            if ((refused = dynamic_cast<TNormalSection *>(context.GraphItems.At(i)->Item)))
                at = i;
        ASSERT_NE(refused, nullptr);
        ASSERT_GT(at, 0) << "no element is written before the refused one";
        refused->Hydraulic.Tube.Length = std::numeric_limits<float>::quiet_NaN();
        prompts.Messages.clear();

        EXPECT_FALSE(n.StoreResults(context));
        EXPECT_EQ(StoredRecords(project), before);
        ASSERT_EQ(prompts.Messages.size(), 1) << "the failure is not told";
        EXPECT_EQ(project.SessionOpen(), callerSession);
        if (callerSession) {
            project.EndSession();
            EXPECT_EQ(project.UndoList().size(), steps + 1);
            EXPECT_TRUE(project.FindItem(GraphConsumer, 0, QStringLiteral("caller's")));
        } else {
            EXPECT_EQ(project.UndoList().size(), steps);
        }
        // The same store with the section mended is written whole, the
        // section's new length with it.
        refused->Hydraulic.Tube.Length = refused->Hydraulic.Tube.LengthOrigin = 7.25f;
        ASSERT_TRUE(n.Calculate(context));
        EXPECT_TRUE(n.StoreResults(context));
        TNormalSection stored;
        stored.SetNameAndID(refused->GetName(), refused->GetID());
        ASSERT_TRUE(project.FindItem(GraphNormalSection, refused->GetGroup(), refused->GetName()));
        ASSERT_TRUE(stored.LoadFromRecord(project));
        EXPECT_FLOAT_EQ(stored.Hydraulic.Tube.Length, 7.25f);
    }
}
