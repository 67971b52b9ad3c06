// Mosaic paging of a network graph: pages across and down from the page
// body, the page windows, empty pages passed over within one call, the run
// that ends with a sheet without graph, and a page too small for one cell.

#include "ui/network/graph/NetworkGraphPaging.h"

#include "hydraulics/network/Network.h"
#include "ui/network/NetworkGraphFixtures.h"

#include <gtest/gtest.h>

namespace {

void Chain(TNetwork &n, int length)
{
    graphtest::AddChain(n, 0, length, QStringLiteral("P"));
    graphtest::AddNodes(n, 1, {-1}, QStringLiteral("R"));
}

void Consumer(TNetwork &n, int node)
{
    graphtest::AddConsumer(n, node, 0);
}

// Runs the report's page calls as the report frame does: one call per
// sheet until the answer says no more follow. Each entry is the list of
// page windows (by counter) drawn on that sheet.
std::vector<std::vector<int>> PrintRun(const TNetworkViewInfo &layout, const TGraphPaging &paging,
                                  const TGraphMetrics &m)
{
    std::vector<std::vector<int>> sheets;
    int counter = 0;
    bool more = true;
    while (more) {
        std::vector<int> drawnPages;
        more = paging.PrintPage(layout, 10, 20, m, counter,
                                [&](const TNetworkTreeViewItem &cell, int, int, const TGraphPageWindow &w) {
                                    if (!CellDrawsOnPage(cell, w))
                                        return false;
                                    const int page = (w.top / paging.rowsPerPage) * paging.across +
                                                     w.left / paging.colsPerPage;
                                    if (drawnPages.empty() || drawnPages.back() != page)
                                        drawnPages.push_back(page);
                                    return true;
                                });
        sheets.push_back(drawnPages);
        if (sheets.size() > 50)
            break;
    }
    return sheets;
}

TEST(NetworkGraphPaging, ThreeByTwoMosaicWithEmptyLowerRightGivesFourPagesAndABlankSheet)
{
    // P0 -> P1 -> P2 -> P3 -> P4: five columns. Consumers on P4 (row 0,
    // column 4), on P3 (row 1, column 3) and on P0 (row 2, column 0).
    TNetwork net;
    Chain(net, 5);
    Consumer(net, 4);
    Consumer(net, 3);
    Consumer(net, 0);
    HydraulicCalcContext context;
    TNetworkViewInfo layout(&net, &context, 0);
    ASSERT_EQ(layout.GetColumnCount(), 5);
    ASSERT_EQ(layout.GetRowCount(), 3);

    const TGraphMetrics m = TGraphMetrics::FromText(9, 64); // W 64, H 36
    TGraphPaging paging;
    // Two whole cells each way, with a margin that holds no third one.
    ASSERT_TRUE(paging.Setup(layout, 2 * 64 + 63, 2 * 36 + 35, m));
    EXPECT_EQ(paging.colsPerPage, 2);
    EXPECT_EQ(paging.rowsPerPage, 2);
    EXPECT_EQ(paging.across, 3); // 5 / 2 + 1
    EXPECT_EQ(paging.down, 2);   // 3 / 2 + 1
    EXPECT_EQ(paging.pages, 6);

    const auto sheets = PrintRun(layout, paging, m);
    // Pages 0, 1, 2 of the top row and page 3 (lower left); pages 4 and 5
    // are empty, so the fifth call draws nothing and ends the run.
    ASSERT_EQ(sheets.size(), 5u);
    EXPECT_EQ(sheets[0], std::vector<int>{0});
    EXPECT_EQ(sheets[1], std::vector<int>{1});
    EXPECT_EQ(sheets[2], std::vector<int>{2});
    EXPECT_EQ(sheets[3], std::vector<int>{3});
    EXPECT_TRUE(sheets[4].empty());
}

TEST(NetworkGraphPaging, PageWindowsAndOrigins)
{
    TNetwork net;
    Chain(net, 5);
    Consumer(net, 4);
    Consumer(net, 3);
    Consumer(net, 0);
    HydraulicCalcContext context;
    TNetworkViewInfo layout(&net, &context, 0);
    const TGraphMetrics m = TGraphMetrics::FromText(9, 64);
    TGraphPaging paging;
    ASSERT_TRUE(paging.Setup(layout, 128, 72, m));
    const TGraphPageWindow w = paging.Window(4); // c 1, r 1
    EXPECT_EQ(w.left, 2);
    EXPECT_EQ(w.right, 4);
    EXPECT_EQ(w.top, 2);
    EXPECT_EQ(w.bottom, 4);

    // The origin moves the page window's first cell to the body's corner.
    int counter = 1;
    std::vector<std::pair<int, int>> origins;
    paging.PrintPage(layout, 10, 20, m, counter, [&](const TNetworkTreeViewItem &, int x, int y, const TGraphPageWindow &) {
        origins.emplace_back(x, y);
        return true;
    });
    ASSERT_FALSE(origins.empty());
    EXPECT_EQ(origins.front(), std::make_pair(10 - 2 * 64, 20));
    EXPECT_EQ(counter, 2);
}

TEST(NetworkGraphPaging, CellsThatReachAPage)
{
    // Column 1 of rows 2..3.
    const TGraphPageWindow w{1, 2, 2, 4};
    TNetworkTreeViewItem cell;
    cell.x = 1;
    cell.y = 5;
    cell.y0 = 1; // dot above, cell below: only its vertical line crosses
    EXPECT_TRUE(CellDrawsOnPage(cell, w));
    cell.y0 = 4; // the dot is at the window's bottom row boundary
    EXPECT_FALSE(CellDrawsOnPage(cell, w));
    cell.y0 = cell.y = 1; // above the window
    EXPECT_FALSE(CellDrawsOnPage(cell, w));
    cell.y0 = cell.y = 3;
    cell.x = 2; // right of it
    EXPECT_FALSE(CellDrawsOnPage(cell, w));
}

TEST(NetworkGraphPaging, OnePageGraphAndEmptyGraphEndAtOnce)
{
    TNetwork net;
    Chain(net, 2);
    Consumer(net, 1);
    HydraulicCalcContext context;
    TNetworkViewInfo layout(&net, &context, 0);
    const TGraphMetrics m = TGraphMetrics::FromText(9, 64);
    TGraphPaging paging;
    ASSERT_TRUE(paging.Setup(layout, 1000, 1000, m));
    EXPECT_EQ(paging.pages, 1);
    const auto sheets = PrintRun(layout, paging, m);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0], std::vector<int>{0});

    TNetwork empty;
    Chain(empty, 1);
    TNetworkViewInfo none(&empty, &context, 0);
    ASSERT_TRUE(paging.Setup(none, 1000, 1000, m));
    const auto blank = PrintRun(none, paging, m);
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_TRUE(blank[0].empty());
}

TEST(NetworkGraphPaging, APageSmallerThanOneCellIsUnusable)
{
    TNetwork net;
    Chain(net, 2);
    Consumer(net, 1);
    HydraulicCalcContext context;
    TNetworkViewInfo layout(&net, &context, 0);
    const TGraphMetrics m = TGraphMetrics::FromText(9, 64);
    TGraphPaging paging;
    EXPECT_FALSE(paging.Setup(layout, 63, 1000, m));
    EXPECT_FALSE(paging.Setup(layout, 1000, 35, m));
    EXPECT_FALSE(paging.Setup(layout, 1000, 1000, TGraphMetrics{}));
    int counter = 0;
    bool called = false;
    EXPECT_FALSE(paging.PrintPage(layout, 0, 0, m, counter, [&](const auto &, int, int, const auto &) {
        called = true;
        return true;
    }));
    EXPECT_FALSE(called);
    EXPECT_EQ(counter, 0);
}

} // namespace
