#pragma once

#include "reports/Report.h"

class TNetworkTreeViewForm;

// The graph of one graph window printed as a mosaic of pages: page-sized
// windows of whole cells, left to right, then top to bottom, empty ones
// passed over, in the data mode of the printing options. The whole graph
// is the report's one item.
class TNetworkTreeReport : public TBReport {
public:
    TNetworkTreeReport(const std::vector<Reference> *items, TNetworkTreeViewForm *graphWindow,
                       const TMarginsMM &margins = {});

    bool NextItem() override;
    int PrintSection(int kind, TRect &rect) override;

    int PageCounter() const { return m_pageCounter; }
    // True after a run whose page body could not hold one cell.
    bool PageUnusable() const { return m_unusable; }

private:
    TNetworkTreeViewForm *m_window;
    int m_pageCounter = 0;
    bool m_unusable = false;
};
