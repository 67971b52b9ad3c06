/*
 * Prints one graph window as a report with a single item that spans as many pages as the graph
 * needs. Each item call of PrintSection measures the sample text in the output's font, builds the
 * cell metrics from it and lets the window draw the next page. The window keeps the paging, and
 * m_pageCounter, passed by reference, carries the position from call to call.
 */
#include "NetworkTreeReport.h"

#include "NetworkTreeViewForm.h"

#include "core/DebugFlags.h"
#include "reports/PrintingOptions.h"
#include "reports/ReportPage.h"

#include <QPainter>

namespace {

// The printed graph's font: a plain sans face at 8 points.
const QString PrintFontFamily = QStringLiteral("Liberation Sans");
constexpr int PrintFontPoints = 8;
// Stands in for the measured font height that the painter branch uses.
constexpr int PdfLineHeight = 9;

} // namespace

TNetworkTreeReport::TNetworkTreeReport(const std::vector<Reference> *items, TNetworkTreeViewForm *graphWindow,
                                       const TMarginsMM &margins)
    : TBReport(items, nullptr, margins), m_window(graphWindow)
{
}

// From -1 the first call moves to item 0 and returns true; the next one returns false, so there is
// one item.
bool TNetworkTreeReport::NextItem()
{
    const bool first = ItemIndex == -1;
    ++ItemIndex;
    ItemState = 1;
    return first;
}

int TNetworkTreeReport::PrintSection(int kind, TRect &rect)
{
    if (kind != Item)
        return TBReport::PrintSection(kind, rect);
    if (ItemState == 1)
        ItemState = 2;
    TNetworkViewInfo &layout = m_window->Layout();
    layout.SetPrintedDataMode(PrintingOptions().NetworkGrafDataIndex);
    if (m_pageCounter == 0)
        m_unusable = false;
    const QRect body = rect.ToQRect();
    bool more = false;
    // Noted before drawing, because the print call may change the counter.
    const bool starting = m_pageCounter == 0;
    if (Page().OutputMode() == TBPage::PdfOutput) {
        auto &page = static_cast<TPdfPage &>(Page());
        // The font must be selected before TextWidth measures the sample text with it.
        page.SelectFont(0, false, PrintFontPoints);
        const TGraphMetrics m =
            TGraphMetrics::FromText(PdfLineHeight, page.TextWidth(QString::fromLatin1(GraphSampleText)));
        more = m_window->PrintPdfPage(page, PdfPageSize.height(), body, m_pageCounter, m);
    } else {
        QPainter &painter = static_cast<TPainterPage &>(Page()).Painter();
        QFont font(PrintFontFamily);
        font.setPointSize(PrintFontPoints);
        painter.save();
        painter.setFont(font);
        painter.setPen(QPen(Qt::black, 1));
        // Measured for the painter's device, since a printer's resolution differs from the
        // screen's.
        const QFontMetrics fm(font, painter.device());
        // A font height of 17 gives int(20.4), a line height of 20.
        const TGraphMetrics m =
            TGraphMetrics::FromText(int(1.2 * fm.height()), fm.horizontalAdvance(QString::fromLatin1(GraphSampleText)));
        more = m_window->PrintPage(painter, body, m_pageCounter, m);
        painter.restore();
    }
    if (starting && !m_window->Paging().IsUsable()) {
        // A body smaller than one cell cannot show the graph: say so in the
        // log and end the report instead of asking for pages forever.
        m_unusable = true;
        WriteDebugLog(QStringLiteral("network graph: page body smaller than one cell"), QStringLiteral("Error"));
        ItemState = 0;
        return NothingMore;
    }
    // The page is used: the next call comes on a new page.
    rect.Top = rect.Bottom;
    if (more)
        return PageFull;
    ItemState = 0;
    return NothingMore;
}
