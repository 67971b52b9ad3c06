#pragma once

#include "NetworkViewInfo.h"

#include <functional>

// The columns [left, right) and rows [top, bottom) of the graph that one
// printed page shows.
struct TGraphPageWindow {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A cell has something on the page when its column is in the window, its
// row is not above it and its parent's dot is above the window's bottom
// (then at least its vertical line crosses the page).
bool CellDrawsOnPage(const TNetworkTreeViewItem &cell, const TGraphPageWindow &window);

// The graph cut into page-sized windows of whole cells, left to right, then
// top to bottom. Computed from the first page's body of a print run and kept
// for the rest of it.
class TGraphPaging {
public:
    int colsPerPage = 0;
    int rowsPerPage = 0;
    int across = 0;
    int down = 0;
    int pages = 0;

    // False when the body is narrower or lower than one cell: such a page
    // cannot show the graph, and no page is planned.
    bool Setup(const TNetworkViewInfo &layout, int bodyWidth, int bodyHeight, const TGraphMetrics &m);
    bool IsUsable() const { return colsPerPage > 0 && rowsPerPage > 0; }
    TGraphPageWindow Window(int counter) const;

    // Draws the next page window (counter onward) on which a cell draws
    // anything, skipping empty ones; the counter moves past every page
    // looked at. drawCell gets the cell, the page's origin (the graph's
    // top-left corner on the page) and the window, and answers whether it
    // drew. True while more pages follow.
    using CellPainter = std::function<bool(const TNetworkTreeViewItem &cell, int offX, int offY,
                                           const TGraphPageWindow &window)>;
    bool PrintPage(const TNetworkViewInfo &layout, int left, int top, const TGraphMetrics &m, int &counter,
                   const CellPainter &drawCell) const;
};
