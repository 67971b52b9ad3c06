// The graph layout of a path tree: columns by depth, one row per consumer,
// sections sharing the row of their subtree's first consumer, the hit test
// with consumer captions reaching into later columns, the cell metrics, the
// red-marking switches and the optimiser's marks.

#include "ui/network/graph/NetworkViewInfo.h"

#include "core/DebugFlags.h"
#include "hydraulics/network/Network.h"
#include "ui/network/NetworkGraphFixtures.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// Replaces the nodes of one tree by a list of parent indices, where -1 marks the root. A node's
// position in the list is its index and also ends its name, so {-1, 0} with prefix F gives F0 and,
// hanging on it, F1.
void SetTree(TNetwork &n, int tree, std::initializer_list<int> parents, const char *prefix)
{
    n.Graf.Trees[size_t(tree)].Nodes.clear();
    graphtest::AddNodes(n, tree, parents, QString::fromLatin1(prefix));
}

using graphtest::AddConsumer;

// Holds the part of a layout cell that the build decides. Width is left out because drawing
// changes it later. The defaulted comparison takes in all six fields, and their order is that of
// the braced rows in the tests.
struct Cell {
    int kind, x, y, y0, point, item;
    bool operator==(const Cell &) const = default;
};

// Keeps the layout's cell order, so comparing with a table also checks the indices that FindCell
// returns and GetCell takes.
std::vector<Cell> Cells(const TNetworkViewInfo &layout)
{
    std::vector<Cell> cells;
    for (int i = 0; i < layout.GetCellCount(); ++i) {
        const TNetworkTreeViewItem &c = layout.GetCell(i);
        cells.push_back({c.Kind, c.x, c.y, c.y0, c.PointIndex, c.ItemIndex});
    }
    return cells;
}

// GoogleTest finds this by argument-dependent lookup and uses it to print a Cell when a comparison
// fails, so it has to stay in the namespace of Cell.
void PrintTo(const Cell &c, std::ostream *os)
{
    *os << "{" << c.kind << "," << c.x << "," << c.y << "," << c.y0 << "," << c.point << "," << c.item << "}";
}

constexpr int S = TNetworkTreeViewItem::SectionCell;
constexpr int C = TNetworkTreeViewItem::ConsumerCell;

class NetworkLayoutTest : public ::testing::Test {
protected:
    // The last data mode is static and outlives a test. Resetting it here keeps the value that one
    // test leaves behind from reaching the next.
    void SetUp() override { TNetworkViewInfo::SetLastDataMode(3); }
    TNetwork net;
    HydraulicCalcContext context;
};

TEST_F(NetworkLayoutTest, ARootWithoutConsumersHasNoCellsAndOneColumn)
{
    SetTree(net, 0, {-1}, "F");
    TNetworkViewInfo layout(&net, &context, 0);
    EXPECT_EQ(layout.GetCellCount(), 0);
    EXPECT_EQ(layout.GetRowCount(), 0);
    // The root's own column counts even when there is no cell in it.
    EXPECT_EQ(layout.GetColumnCount(), 1);
}

TEST_F(NetworkLayoutTest, AnEntryWithOneSectionAndOneConsumer)
{
    // 0 -> 1 -> consumer 0; consumer 1 on 0 itself.
    SetTree(net, 0, {-1, 0}, "F");
    SetTree(net, 1, {-1, 0}, "R");
    // The arguments are the node in tree 0 and the node in tree 1. The order of the calls gives
    // the consumers their item indices.
    AddConsumer(net, 1, 1);
    AddConsumer(net, 0, 0);
    TNetworkViewInfo layout(&net, &context, 0);
    EXPECT_EQ(Cells(layout), (std::vector<Cell>{
                                 {S, 0, 0, 0, 0, 1}, // section into 1, in the row of its subtree
                                 {C, 1, 0, 0, 1, 0}, // consumer 0 on 1
                                 {C, 0, 1, 0, 0, 1}, // consumer 1 below the subtree, its line from row 0
                             }));
    EXPECT_EQ(layout.GetRowCount(), 2);
    // The largest x is 1, hence two columns.
    EXPECT_EQ(layout.GetColumnCount(), 2);
}

TEST_F(NetworkLayoutTest, BreadthFirstTreeGrowsRightAndDown)
{
    // Flow side: 0 -> {1, 2}; 1 -> {3, 4}; 2 -> {5}. Consumers: c0 on 3,
    // c1 on 4, c2 on 1, c3 on 5, c4 on 5. The return side has only its
    // root, which every consumer's other end is.
    SetTree(net, 0, {-1, 0, 0, 1, 1, 2}, "F");
    SetTree(net, 1, {-1}, "R");
    AddConsumer(net, 3, 0);
    AddConsumer(net, 4, 0);
    AddConsumer(net, 1, 0);
    AddConsumer(net, 5, 0);
    AddConsumer(net, 5, 0);
    TNetworkViewInfo flow(&net, &context, 0);
    // The cells come depth first: a section, then its subtree, then the consumers of the point
    // itself. Node 1 has its dot in row 0, and c0 and c1 take rows 0 and 1, so c2 lands in row 2
    // with y0 = 0. The section into 2 then starts row 3, which becomes y0 for what hangs on 2 and
    // 5.
    EXPECT_EQ(Cells(flow), (std::vector<Cell>{
                               {S, 0, 0, 0, 0, 1},
                               {S, 1, 0, 0, 1, 3},
                               {C, 2, 0, 0, 3, 0},
                               {S, 1, 1, 0, 1, 4},
                               {C, 2, 1, 1, 4, 1},
                               {C, 1, 2, 0, 1, 2},
                               {S, 0, 3, 0, 0, 2},
                               {S, 1, 3, 3, 2, 5},
                               {C, 2, 3, 3, 5, 3},
                               {C, 2, 4, 3, 5, 4},
                           }));
    EXPECT_EQ(flow.GetRowCount(), 5);
    EXPECT_EQ(flow.GetColumnCount(), 3);

    // The return side: every consumer hangs on its root, in list order.
    TNetworkViewInfo back(&net, &context, 1);
    // Stops the test on a wrong count, since the loop below indexes the cells without a check of
    // its own.
    ASSERT_EQ(back.GetCellCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Cells(back)[size_t(i)], (Cell{C, 0, i, 0, 0, i}));
}

TEST_F(NetworkLayoutTest, ABranchWithoutConsumersTakesNoRowAndTheEarlierCellHits)
{
    // 0 -> {1, 2}; 1 has no consumer, 2 feeds c0.
    SetTree(net, 0, {-1, 0, 0}, "F");
    SetTree(net, 1, {-1}, "R");
    AddConsumer(net, 2, 0);
    TNetworkViewInfo layout(&net, &context, 0);
    // The section into 1 uses up no row, so the section into 2 lands on the same column and row.
    EXPECT_EQ(Cells(layout), (std::vector<Cell>{{S, 0, 0, 0, 0, 1}, {S, 0, 0, 0, 0, 2}, {C, 1, 0, 0, 2, 0}}));
    layout.SetGraphScreenMetrics(16, 128);
    EXPECT_EQ(layout.FindCell(0, 0, 10), 0);
    // With columns 128 wide, pixel 130 lies in column 1. The arguments are column, row and pixel
    // x.
    EXPECT_EQ(layout.FindCell(1, 0, 130), 2);
    EXPECT_EQ(layout.FindCell(1, 1, 130), -1);
}

TEST_F(NetworkLayoutTest, AConsumerCaptionHitsIntoLaterColumnsOnceDrawn)
{
    SetTree(net, 0, {-1, 0}, "F");
    SetTree(net, 1, {-1}, "R");
    AddConsumer(net, 0, 0);
    AddConsumer(net, 1, 0);
    TNetworkViewInfo layout(&net, &context, 0);
    layout.SetGraphScreenMetrics(16, 128);
    // The consumer on the root is cell 2: column 0, row 1.
    ASSERT_EQ(Cells(layout)[2], (Cell{C, 0, 1, 0, 0, 0}));
    // Before the first paint only its own column hits.
    EXPECT_EQ(layout.FindCell(0, 1, 100), 2);
    // Pixel 140 is in column 1, and row 1 has no cell there.
    EXPECT_EQ(layout.FindCell(1, 1, 140), -1);
    // The drawing widened it to 300 pixels: clicks up to x = 300 hit it.
    layout.GetCell(2).Width = 300;
    // The cell starts at pixel 0, so a width of 300 covers column 1 and part of column 2, which
    // begins at 256. The right edge itself still counts.
    EXPECT_EQ(layout.FindCell(1, 1, 140), 2);
    EXPECT_EQ(layout.FindCell(2, 1, 300), 2);
    EXPECT_EQ(layout.FindCell(2, 1, 301), -1);
    // A section cell never reaches beyond its own column.
    layout.GetCell(0).Width = 300;
    EXPECT_EQ(layout.FindCell(1, 0, 140), 1);
    EXPECT_EQ(layout.FindCell(2, 0, 260), -1);
}

TEST(NetworkGraphMetrics, DerivedFromLineHeightAndTextWidth)
{
    // The height is four text lines, 4 * 16 = 64, and ty is two and a half, 40. From the width
    // come nx = 100 / 16 = 6 and tx = 100 / 8 = 12. The second set shows that tx is not twice nx:
    // 63 / 8 gives 7 while 63 / 16 gives 3.
    const TGraphMetrics m = TGraphMetrics::FromText(16, 100);
    EXPECT_EQ(m.W, 100);
    EXPECT_EQ(m.H, 64);
    EXPECT_EQ(m.nx, 6);
    EXPECT_EQ(m.ny, 27); // 27.2 truncated
    EXPECT_EQ(m.radius, 3);
    EXPECT_EQ(m.ax, 50);
    EXPECT_EQ(m.textHeight, 16);
    EXPECT_EQ(m.tx, 12);
    EXPECT_EQ(m.ty, 40);
    const TGraphMetrics pdf = TGraphMetrics::FromText(9, 63);
    EXPECT_EQ(pdf.ny, 15); // 15.3
    EXPECT_EQ(pdf.ty, 22); // 22.5
    EXPECT_EQ(pdf.nx, 3);
    EXPECT_EQ(pdf.tx, 7);
    EXPECT_FALSE(TGraphMetrics::FromText(0, 0).IsUsable());
}

TEST_F(NetworkLayoutTest, RedMarkingsExcludeEachOtherAndTheDataModeCarriesOver)
{
    SetTree(net, 0, {-1}, "F");
    TNetworkViewInfo layout(&net, &context, 0);
    EXPECT_EQ(layout.DataMode(), 3);
    layout.SetColourOptimised(true);
    EXPECT_TRUE(layout.ColourOptimised());
    layout.SetColourReduced(true);
    EXPECT_TRUE(layout.ColourReduced());
    EXPECT_FALSE(layout.ColourOptimised());
    layout.SetColourOptimised(true);
    EXPECT_FALSE(layout.ColourReduced());
    // Switching one marking off does not bring the other back.
    layout.SetColourOptimised(false);
    EXPECT_FALSE(layout.ColourOptimised());
    EXPECT_FALSE(layout.ColourReduced());

    // A layout takes the last data mode when it is constructed, so the change reaches the later
    // layout and leaves the existing one at 3.
    TNetworkViewInfo::SetLastDataMode(7);
    TNetworkViewInfo later(&net, &context, 0);
    EXPECT_EQ(later.DataMode(), 7);
    EXPECT_EQ(layout.DataMode(), 3);
    // Values above the range are cut to 9.
    TNetworkViewInfo::SetLastDataMode(12);
    EXPECT_EQ(TNetworkViewInfo::LastDataMode(), 9);
}

TEST_F(NetworkLayoutTest, OptimisedAndReducedMarksFollowTheOptimiserLists)
{
    SetTree(net, 0, {-1, 0}, "F");
    SetTree(net, 1, {-1, 0}, "R");
    AddConsumer(net, 1, 1);
    // For a section, Index is the node at its lower end. With tree -1 it is the consumer's index
    // instead.
    const auto record = [](int tree, int index) {
        TSectionOpt s;
        s.Tree = qint16(tree);
        s.Index = index;
        return s;
    };
    net.OptimisedSections = {record(0, 1), record(-1, 0), record(1, 1)};
    net.NarrowedSections = {record(1, 1)};
    TNetworkViewInfo flow(&net, &context, 0);
    TNetworkViewInfo back(&net, &context, 1);
    ASSERT_EQ(flow.GetCellCount(), 2);
    EXPECT_TRUE(flow.GetCell(0).IsOptimised(flow));
    EXPECT_TRUE(flow.GetCell(1).IsOptimised(flow)); // the consumer, entered with tree -1
    EXPECT_FALSE(flow.GetCell(0).IsReduced(flow));
    EXPECT_TRUE(back.GetCell(0).IsReduced(back));
    EXPECT_FALSE(back.GetCell(1).IsReduced(back)); // consumers are never step-backs
    // Of the three records, the flow side counts its own section and the consumer. The record for
    // tree 1 belongs to the other layout.
    EXPECT_EQ(flow.CountOptimised(), 2);
    EXPECT_EQ(back.CountOptimised(), 2);
    EXPECT_EQ(flow.CountReduced(), 0);
    EXPECT_EQ(back.CountReduced(), 1);

    // The flags are set after both layouts were built, so the cells must read them from the
    // network at the time of the call. The consumer follows its own record, not the section that
    // feeds it.
    net.Graf.Trees[0].Nodes[1].Edge.Critical = 1;
    net.Graf.ConsumerRecords[0].Critical = 0;
    EXPECT_TRUE(flow.GetCell(0).IsOnCriticalPath(flow));
    EXPECT_FALSE(flow.GetCell(1).IsOnCriticalPath(flow));
    EXPECT_FALSE(back.GetCell(0).IsOnCriticalPath(back));
}

TEST_F(NetworkLayoutTest, TextsOfTheShownTree)
{
    // Without a consumer there are no cells, but the text methods take a point index and work all
    // the same.
    SetTree(net, 0, {-1, 0}, "F");
    net.Graf.Trees[0].Nodes[1].Pressure = 12345.67f;
    net.Graf.Trees[0].Nodes[1].FittingName = QStringLiteral("T-idom");
    TNetworkViewInfo layout(&net, &context, 0);
    EXPECT_EQ(layout.GetPointName(1), QStringLiteral("F1"));
    EXPECT_EQ(layout.GetSectionCaption(1), QStringLiteral("F0") + QChar(0x2014) + QStringLiteral("F1"));
    // The value is divided by 1000 and rounded to three decimals: 12345.67 becomes 12.346.
    EXPECT_EQ(layout.GetPointPressureText(1), QStringLiteral("12.346"));
    EXPECT_EQ(layout.GetPointFittingText(1), QStringLiteral("T-idom"));
    // An edge without an element has no hydraulic data and no data text.
    EXPECT_EQ(layout.GetSectionHydraulic(1), nullptr);
}

TEST_F(NetworkLayoutTest, TheDebugLogShowsTheBuild)
{
    SetTree(net, 0, {-1, 0}, "F");
    SetTree(net, 1, {-1}, "R");
    AddConsumer(net, 1, 0);
    QStringList lines;
    // The hooks must be in place before the layout is constructed, because the constructor does
    // the logging. The first one switches on just the TreeView flag, the second collects the
    // lines.
    DebugHooks old = SetDebugHooks({[](const QString &flag) { return flag == QLatin1String("TreeView"); },
                                    [&](const QString &line, const QString &category) {
                                        lines << category + QLatin1Char('|') + line;
                                    },
                                    {}});
    TNetworkViewInfo layout(&net, &context, 0);
    // The old hooks go back before the first assertion. A failing ASSERT leaves the function at
    // once, and the hook would then keep a reference to the destroyed list.
    SetDebugHooks(std::move(old));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("TreeView|TNetworkViewInfo::BuildFrom(PointIndex = 0, From = 1, x = 0"));
    EXPECT_EQ(lines[1], QStringLiteral("TreeView| 0 F0 ParentIndex: -1"));
    EXPECT_EQ(lines[2], QStringLiteral("TreeView| 1 F1 ParentIndex: 0"));
    EXPECT_EQ(lines[3],
              QStringLiteral("TreeView|  addSection(x = 0, y = 0, y0 = 0, PointIndex = 0(F0), ItemIndex = 1(F1)"));
    // Looked up anywhere in the log, as its position after the first four lines is not fixed here.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("TreeView|  addConsumer(x = 1, y = 0, y0 = 0, PointIndex = 1(F1), ItemIndex = 0(C0)")));
}

} // namespace
