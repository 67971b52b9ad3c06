/*
 * Divides the cell grid of a layout into pages and paints them one at a time. Setup has to succeed
 * first; PrintPage then turns the caller's counter into a window, shifts the origin and offers the
 * cells to the painter. The counter is the only state that moves between pages.
 */
#include "NetworkGraphPaging.h"

bool CellDrawsOnPage(const TNetworkTreeViewItem &cell, const TGraphPageWindow &window)
{
    return window.left <= cell.x && cell.x < window.right && cell.y >= window.top && cell.y0 < window.bottom;
}

bool TGraphPaging::Setup(const TNetworkViewInfo &layout, int bodyWidth, int bodyHeight, const TGraphMetrics &m)
{
    *this = {};
    if (!m.IsUsable())
        return false;
    colsPerPage = bodyWidth / m.W;
    rowsPerPage = bodyHeight / m.H;
    if (!IsUsable()) {
        colsPerPage = rowsPerPage = 0;
        return false;
    }
    across = layout.GetColumnCount() / colsPerPage + 1;
    down = layout.GetRowCount() / rowsPerPage + 1;
    pages = across * down;
    return true;
}

TGraphPageWindow TGraphPaging::Window(int counter) const
{
    if (!IsUsable())
        return {};
    const int c = counter % across;
    const int r = counter / across;
    return {c * colsPerPage, r * rowsPerPage, (c + 1) * colsPerPage, (r + 1) * rowsPerPage};
}

bool TGraphPaging::PrintPage(const TNetworkViewInfo &layout, int left, int top, const TGraphMetrics &m,
                             int &counter, const CellPainter &drawCell) const
{
    if (!IsUsable())
        return false;
    bool drawn = false;
    while (!drawn && counter < pages) {
        const TGraphPageWindow window = Window(counter);
        // Shifts the window's first column to the left margin: with left 20, W 50 and window.left
        // 4, offX is -180, and column 4 lands at 200 - 180 = 20.
        const int offX = left - window.left * m.W;
        const int offY = top - window.top * m.H;
        for (int i = 0; i < layout.GetCellCount(); ++i)
            if (drawCell(layout.GetCell(i), offX, offY, window))
                drawn = true;
        ++counter;
    }
    return counter < pages;
}
