#include "MaterialReport.h"

#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"

#include <algorithm>

namespace {

// The chart's box on the page, beside the rows at the right edge.
constexpr int MaterialDiagramGapMM = 5;
constexpr int MaterialDiagramWidthMM = 60;
constexpr int MaterialDiagramHeightMM = 50;
// A section with a chart starts on a fresh page unless this much is left.
constexpr int MaterialDiagramRoomMM = 55;
// The RTF chart: the proportions of the "MaterialDiagram" frame.
constexpr int MaterialRtfChartWidth = 900;
constexpr int MaterialRtfChartHeight = 500;

bool ColourCharts()
{
    return !Program().ProgramOptions || Program().ProgramOptions->ColorPrinting;
}

} // namespace

TMaterialReport::TMaterialReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                 const TMarginsMM &marginsMM)
    : TBReport(references, container, marginsMM)
{
    LoadColumns(Columns, QStringLiteral("MaterialItemsTitle"), QStringLiteral("MaterialTableReport"));
}

TMaterialReport::~TMaterialReport() = default;

DBItem *TMaterialReport::GetItem(bool renew)
{
    if (renew)
        CurrentMaterial = std::make_unique<Material>();
    return CurrentMaterial.get();
}

void TMaterialReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentMaterial)
        text = CurrentMaterial->GetColumnText(column);
}

QImage TMaterialReport::DiagramImage(int width, int height) const
{
    QImage image;
    if (CurrentMaterial)
        image.loadFromData(CurrentMaterial->DiagramPicture(width, height, ColourCharts()));
    return image;
}

int TMaterialReport::PrintSection(int kind, TRect &rect)
{
    if (kind != Item || CurrentPrintSettings().PrintMode == 0)
        return TBReport::PrintSection(kind, rect);
    if (CurrentPrintSettings().PrintMode != 1 || !CurrentMaterial)
        return NothingMore;
    if (ItemState == 1) {
        RTF.SetSize(0);
        RTF.SetPosition(0);
        CurrentMaterial->WriteReportRTF(RTF);
        RTF.SetPosition(0);
        DiagramPending = PrintingOptions().MaterialDiagram && CurrentMaterial->HasDiagram();
        m_diagramBottom = 0;
        ItemState = 2;
    }
    if (DiagramPending) {
        if (!FitsOnPage(rect, MaterialDiagramRoomMM))
            return PageFull;
        const int width = MMToPixelsX(MaterialDiagramWidthMM);
        const int height = MMToPixelsY(MaterialDiagramHeightMM);
        const QRect box(rect.Right - width, rect.Top + MMToPixelsY(MaterialDiagramGapMM), width, height);
        // Drawn at 300 dpi whatever the output, so that print and PDF are sharp.
        const QImage chart = DiagramImage(MaterialDiagramWidthMM * 300 * 10 / 254,
                                          MaterialDiagramHeightMM * 300 * 10 / 254);
        if (!chart.isNull())
            Page().DrawPicture(box, chart, QByteArray());
        m_diagramBottom = box.y() + box.height();
        DiagramPending = false;
    }
    int result = Done;
    if (RTF.Position() + 1 < RTF.Size()) {
        // Beside the chart the rows keep to its left.
        TRect text = rect;
        if (m_diagramBottom > rect.Top)
            text.Right = rect.Right - MMToPixelsX(MaterialDiagramWidthMM + 3);
        result = PrintRTF(text, RTF, false);
        rect.Top = text.Top;
        if (result == PageFull)
            m_diagramBottom = 0;
    }
    if (result != Done)
        return result;
    // The next section starts below the chart.
    rect.Top = std::max(rect.Top, m_diagramBottom);
    ItemState = 0;
    return Done;
}

int TMaterialReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind != Item || CurrentPrintSettings().PrintMode == 0)
        return TBReport::WriteRTFSection(kind, target);
    if (CurrentPrintSettings().PrintMode != 1 || !CurrentMaterial)
        return NothingMore;
    DiagramPending = PrintingOptions().MaterialDiagram && CurrentMaterial->HasDiagram();
    bool drawn = false;
    if (DiagramPending) {
        const QByteArray chart =
            CurrentMaterial->DiagramPicture(MaterialRtfChartWidth, MaterialRtfChartHeight, ColourCharts());
        if (!chart.isEmpty()) {
            WriteRtfPicture(chart, QStringLiteral("MaterialDiagram"), target, QString());
            drawn = true;
        }
        DiagramPending = false;
    }
    CurrentMaterial->WriteReportRTF(target.RtfPart);
    target.RtfPart.WriteText(drawn ? QStringLiteral("\\pard\\plain\\f4\\fs20\\sa360\\lang1038 \\par\r\n")
                                   : QStringLiteral("\\pard\\plain\\f4\\fs20 \\par\r\n"));
    ItemState = 0;
    return Done;
}
