/*
 * Prints materials to a page or writes them as RTF, either as the base class's table (print mode
 * 0) or as one block of rows per material with an optional chart (mode 1). GetItem supplies the
 * material that both section methods read. On a page one material may take several PrintSection
 * calls, because PageFull interrupts it; ItemState, DiagramPending, m_diagramBottom and the
 * position in RTF carry the progress from call to call. The RTF output finishes a material in a
 * single call.
 */
#include "MaterialReport.h"
#include "MaterialChart.h"

#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "core/ProgramState.h"
#include "reports/Report.h"
#include "reports/ReportPage.h"
#include "storage/ProgramOptions.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The chart's box on the page, beside the rows at the right edge.
constexpr int MaterialDiagramGapMM = 5;
constexpr int MaterialDiagramWidthMM = 60;
// Together with the 5 mm gap above it the chart takes 55 mm, which is the room asked for below;
// change these values together.
constexpr int MaterialDiagramHeightMM = 50;
// A section with a chart starts on a fresh page unless this much is left.
constexpr int MaterialDiagramRoomMM = 55;
// The RTF chart: the proportions of the "MaterialDiagram" frame (9000 x
// 5000 twips), drawn at 300 dpi.
constexpr double MaterialRtfChartWidthMM = 158.75;
constexpr double MaterialRtfChartHeightMM = 88.19;
// At this resolution the frame gives a picture of 1875 x 1042 pixels.
constexpr int MaterialRtfChartDpi = 300;

bool ColourCharts()
{
    // Colour is the default while no program options are loaded.
    return !Program().ProgramOptions || Program().ProgramOptions->ColorPrinting;
}

} // namespace

TMaterialReport::TMaterialReport(const std::vector<Reference> *references, TDataModuleForm *container,
                                 const TMarginsMM &marginsMM)
    : TBReport(references, container, marginsMM)
{
    // The columns must be loaded before their titles can be spelled out.
    LoadColumns(Columns, QStringLiteral("MaterialItemsTitle"), ListLayoutName);
    SpellOutTitles(Columns);
    OmitEmptyTextColumns = true;
}

TMaterialReport::~TMaterialReport() = default;

DBItem *TMaterialReport::GetItem(bool renew)
{
    // Renewing destroys the previous material, so a pointer from an earlier call must not be kept.
    // Without renew the result is null until a first material has been made.
    if (renew)
        CurrentMaterial = std::make_unique<Material>();
    return CurrentMaterial.get();
}

void TMaterialReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    // Without a material the caller's text is left as it was.
    if (CurrentMaterial)
        text = CurrentMaterial->GetColumnText(column);
}

// Renders the same drawing as the page gets into an image; empty when the material has no curve or
// the size rounds to nothing.
static QByteArray MaterialChartPng(const Material &material, double widthMM, double heightMM, int dpi, bool colour)
{
    const MaterialChartData chart = MaterialChartOf(material);
    const QSize size(int(std::lround(widthMM * dpi / 25.4)), int(std::lround(heightMM * dpi / 25.4)));
    if (chart.Points.size() < 2 || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage holds undefined pixels, and the chart does not paint its background.
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has ended before the image is encoded.
        QPainter painter(&image);
        TPainterPage page(painter, TBPage::PictureOutput, dpi, QStringLiteral("Liberation Serif"));
        // A small margin keeps the outermost labels off the picture's edge.
        const int margin = int(std::lround(dpi / 25.4));
        // The picture is scaled into its frame: its texts at the frame's size.
        DrawMaterialChart(page, QRect(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin), chart,
                          colour);
    }
    return PngBytes(image);
}

int TMaterialReport::PrintSection(int kind, TRect &rect)
{
    if (kind != Item || CurrentPrintSettings().PrintMode == 0)
        return TBReport::PrintSection(kind, rect);
    if (CurrentPrintSettings().PrintMode != 1 || !CurrentMaterial)
        return NothingMore;
    // State 1 starts a material: its rows are written once into the memory buffer. Moving to state
    // 2 lets a call after PageFull go on from where the rows stopped instead of building them
    // again.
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
        // Returning here leaves DiagramPending set and no row printed, so the next call starts
        // chart and rows together on the new page.
        if (!FitsOnPage(rect, MaterialDiagramRoomMM))
            return PageFull;
        const int width = MMToPixelsX(MaterialDiagramWidthMM);
        const int height = MMToPixelsY(MaterialDiagramHeightMM);
        const QRect box(rect.Right - width, rect.Top + MMToPixelsY(MaterialDiagramGapMM), width, height);
        // Drawn with the page's lines and texts: a drawing in a PDF, sharp
        // on a printer.
        DrawMaterialChart(Page(), box, MaterialChartOf(*CurrentMaterial), ColourCharts());
        // Kept in page coordinates; a value below rect.Top tells the rows that there is a chart to
        // avoid.
        m_diagramBottom = box.y() + box.height();
        DiagramPending = false;
    }
    int result = Done;
    if (RTF.Position() + 1 < RTF.Size()) {
        // Beside the chart the rows keep to its left.
        TRect text = rect;
        // The rows give up the chart's 60 mm and 3 mm of space between.
        if (m_diagramBottom > rect.Top)
            text.Right = rect.Right - MMToPixelsX(MaterialDiagramWidthMM + 3);
        result = PrintRTF(text, RTF, false);
        rect.Top = text.Top;
        // The chart stays behind on the full page. Clearing its bottom gives the remaining rows
        // the whole width and keeps the old coordinate from pushing down the next section.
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
    // The flag is raised and cleared within this call, as there is no page end to resume after.
    if (DiagramPending) {
        const QByteArray chart = MaterialChartPng(*CurrentMaterial, MaterialRtfChartWidthMM, MaterialRtfChartHeightMM,
                                                  MaterialRtfChartDpi, ColourCharts());
        if (!chart.isEmpty()) {
            WriteRtfPicture(chart, QStringLiteral("MaterialDiagram"), target, QString());
            drawn = true;
        }
        DiagramPending = false;
    }
    CurrentMaterial->WriteReportRTF(target.RtfPart);
    // After a chart the closing paragraph adds 360 twips (18 pt) of space below the material.
    target.RtfPart.WriteText(drawn ? QStringLiteral("\\pard\\plain\\f4\\fs20\\sa360\\lang1038 \\par\r\n")
                                   : QStringLiteral("\\pard\\plain\\f4\\fs20 \\par\r\n"));
    ItemState = 0;
    return Done;
}
