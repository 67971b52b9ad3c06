/*
 * Outputs the sheet of one structure as a run of numbered steps, 0 to 7, with 8 meaning finished.
 * Start calculates the structure and sets step 0; the host then calls Print or Write until the
 * sheet is finished, and a call does one step or one table row. NextStep picks the next step to
 * output and puts its text into the host's RTF stream, from which Print and Write take it. Steps 1
 * and 5 output table titles, 2 and 6 the rows. A printed step that does not fit returns PageFull
 * with its progress kept, so the call can be repeated on a new page.
 */
#include "PanelSheet.h"

#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/ProgramState.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/StringResources.h"
#include "model/fabric/PanelDiagram.h"
#include "model/fabric/reports/GridModelFigure.h"
#include "model/fabric/reports/PanelDiagramFigure.h"
#include "model/fabric/UValue.h"
#include "model/fabric/thermalbridge/reports/GridModelPainter.h"
#include "reports/MultiPicture.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"

#include <algorithm>
#include <cmath>

namespace {

enum : int { LayersNormal = 810, LayersReverse = 811, MessagesTitle = 812, BridgesTitle = 847 };

void RegisterPanelSheetTexts()
{
    RegisterStringResourcesOnce([] {
        RegisterStringResource(BridgesTitle,
                               QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\sb72\\lang1038 #ID_PANEL57#\\par \r\n"));
    });
}

// The diagram's box on the page: 95 mm wide at most, narrower where the
// data block beside it would not keep its tab stops (the last at 4392
// twips, 77.5 mm, and a unit after it).
constexpr int DiagramWidthMM = 95;
constexpr int DiagramMinWidthMM = 60;
constexpr int DiagramHeightMM = 70;
// Wide enough for the data lines' stops (their units and a second value
// up to 4392 twips, and room for a unit after it) without squeezing them,
// so that the lines beside the diagram keep the column of those below it.
constexpr int DescriptionWidthMM = 94;
constexpr int DescriptionGapMM = 2;
// The RTF picture at the size its template ("PanelDiagram", 9000 x 6000
// twips) shows it, at print resolution.
constexpr double DiagramRtfWidthMM = 9000 * 25.4 / 1440;
constexpr double DiagramRtfHeightMM = 6000 * 25.4 / 1440;
constexpr int DiagramRtfDpi = 300;
// The size of the diagram's texts on the page and in the picture.
constexpr double DiagramFontPoints = 7;
constexpr double DiagramRtfFontPoints = 8;

bool ColourPrinting()
{
    return Program().ProgramOptions && Program().ProgramOptions->ColorPrinting;
}

// The PNG of a layered structure's diagram from its last calculation;
// empty, with the warning shown, when it cannot be drawn.
QByteArray LayeredDiagramPng(Panel &panel)
{
    QByteArray png = PanelDiagramPicturePng(CalcDiagram(panel, Program().ProgramOptions), DiagramRtfWidthMM,
                                            DiagramRtfHeightMM, DiagramRtfDpi, ColourPrinting(), DiagramRtfFontPoints);
    if (png.isEmpty())
        ReportPanelDiagramFailure(panel);
    return png;
}

// The grid model's picture: 80 mm wide, as high as the model at that width
// and its legend need (115 mm when that cannot be told, 135 mm at most).
constexpr int GridModelWidthMM = 80;
constexpr int GridModelDefaultHeightMM = 115;
constexpr int GridModelMaxHeightMM = 135;
constexpr int GridModelGapMM = 5;

int GridModelHeightMM(const Panel &panel)
{
    return GetFittedHeight(panel.GridModel, GridModelWidthMM, GridModelDefaultHeightMM, GridModelMaxHeightMM);
}

// A structure whose grid model does not calculate prints without its
// picture, and says so.
void ReportGridModelFailure(const Panel &panel)
{
    const QString text =
        SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GRIDMODELPICTUREFAILED")), {panel.GetName()});
    ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
}

// The RTF picture of the grid model at its size in twips.
void WriteGridModelPicture(const Panel &panel, TClipboardStream &target)
{
    double usedMM = 0;
    const QByteArray png = GridModelPicturePng(panel.GridModel, GridModelWidthMM, GridModelHeightMM(panel),
                                               DiagramRtfDpi, &usedMM);
    if (png.isEmpty()) {
        ReportGridModelFailure(panel);
        return;
    }
    // A twip is 1/1440 inch: the width of 80 mm gives 80 * 1440 / 25.4 = 4535.4, written as 4535.
    const auto twips = [](double mm) { return QString::number(std::lround(mm * 1440 / 25.4)); };
    const QString w = twips(GridModelWidthMM);
    const QString h = twips(usedMM);
    // Each pair replaces a size in the template by the actual one. The shape's bottom exceeds the
    // picture height by 100 twips in the template (6100 against 6000), and the replacement keeps
    // that offset: 100 mm used give 100 + 5669 = 5769.
    const QString substitutions = QStringLiteral("\\shpright9000=\\shpright") + w +
                                  QStringLiteral(";\\shpbottom6100=\\shpbottom") +
                                  QString::number(100 + std::lround(usedMM * 1440 / 25.4)) +
                                  QStringLiteral(";\\picwgoal9000=\\picwgoal") + w +
                                  QStringLiteral(";\\pichgoal6000=\\pichgoal") + h;
    WriteRtfPicture(png, QStringLiteral("GridModelDiagram"), target, substitutions);
}

// Decodes the stored picture and encodes it again as PNG; bytes that cannot be decoded give an
// empty array, and Write then leaves the picture out.
QByteArray PngOf(const QByteArray &jpeg)
{
    QImage image;
    if (!image.loadFromData(jpeg))
        return {};
    return PngBytes(image);
}

} // namespace

TPanelSheet::TPanelSheet(TBReport &host, TListHeaderFormat &layers, TListHeaderFormat &bridges)
    : m_host(host), m_layers(layers), m_bridges(bridges)
{
    RegisterPanelSheetTexts();
}

bool TPanelSheet::Layered() const
{
    return m_panel && !m_panel->HasUnsetType() && m_panel->IsLayered();
}

QString TPanelSheet::LayerText(const TListHeaderFormatCol &column, int row) const
{
    return StripColorPrefix(m_panel->Layers[size_t(row)].GetColumnText(column));
}

QString TPanelSheet::BridgeText(const TListHeaderFormatCol &column, int row) const
{
    QString text;
    m_panel->ThermalBridgeModifiers[size_t(row)].FillColumn(column, text);
    return StripColorPrefix(text);
}

// Keeps a pointer to the structure, which must live until the sheet is finished. The calculation
// comes first because the description and the diagram show its results. A structure with an unset
// type is neither calculated nor described here and gets no pictures.
void TPanelSheet::Start(Panel &panel, bool printer)
{
    m_panel = &panel;
    TPrintfStringStream &rtf = m_host.RTF;
    const TPrintingOptions &o = PrintingOptions();
    m_drawDiagram = false;
    if (!panel.HasUnsetType()) {
        CalculateU(panel, CurrentProjectContext());
        if (printer) {
            rtf.SetSize(0);
            rtf.SetPosition(0);
            panel.WriteDescription(rtf, CurrentProjectContext());
            rtf.SetPosition(0);
        }
        const bool bridge = panel.Type.IsLinearBridge();
        m_drawDiagram = (bridge ? o.ThermalBridgePict : o.PanelDiagram) && panel.HasModelData() &&
                        panel.IsDiagramWanted(o.PanelTypes);
        m_drawGridModel = o.ThermalBridgePict && panel.HasGridModel();
    } else {
        m_drawGridModel = false;
    }
    // Step 0 is set directly and not through NextStep, so it always runs, and both tables start at
    // their first row.
    m_step = m_layerRow = m_bridgeRow = 0;
}

// Moves on to the next step that has something to output and leaves its text, if it has one, in
// the host's stream. With layers but no air layer, corrections or bridges the path is 0, 1, 2, 7,
// 8: the steps between are passed over within the same call.
void TPanelSheet::NextStep(bool advance)
{
    TPrintfStringStream &rtf = m_host.RTF;
    const TPrintingOptions &o = PrintingOptions();
    Panel &panel = *m_panel;
    const bool layered = Layered();
    const bool layers = layered && o.PanelLayers && !panel.Layers.empty();
    const bool bridges = layered && o.PanelThermalBridges && !panel.ThermalBridgeModifiers.empty();
    if (advance)
        ++m_step;
    while (m_step < 8) {
        bool stays = false;
        switch (m_step) {
        case 1:
            rtf.SetSize(0);
            rtf.SetPosition(0);
            m_blocksReady = false;
            m_block = 0;
            stays = layers;
            // The heading goes in only here. Page breaks and further column blocks set m_step back
            // to the title step without passing through NextStep, so they repeat the column titles
            // but not this heading.
            if (stays && m_layerRow == 0) {
                rtf.WriteResource(panel.Ordering == 0 ? LayersNormal : LayersReverse);
                rtf.SetPosition(0);
            }
            break;
        case 2:
            stays = layers;
            break;
        case 3:
            rtf.SetSize(0);
            rtf.SetPosition(0);
            stays = panel.HasAirLayer();
            if (stays) {
                panel.WriteAirLayerData(rtf);
                rtf.SetPosition(0);
            }
            break;
        case 4:
            rtf.SetSize(0);
            rtf.SetPosition(0);
            stays = layers && panel.HasLambdaModifier();
            if (stays) {
                panel.WriteLayerCorrections(rtf);
                rtf.SetPosition(0);
            }
            break;
        case 5:
            rtf.SetSize(0);
            rtf.SetPosition(0);
            // m_blocks serves both tables, so the bridges table must have its blocks built anew
            // and counted from the first.
            m_blocksReady = false;
            m_block = 0;
            stays = bridges;
            if (stays && m_bridgeRow == 0) {
                rtf.WriteResource(BridgesTitle);
                rtf.SetPosition(0);
            }
            break;
        case 6:
            stays = bridges;
            break;
        case 7:
            rtf.SetSize(0);
            rtf.SetPosition(0);
            if (layered && o.PanelReport && panel.IsCalcReportWanted() && o.HasPanelType(panel.Type.GetType()) &&
                !panel.Layers.empty()) {
                rtf.WriteResource(MessagesTitle);
                GetMessagesText(panel, rtf, QStringLiteral("\\par \r\n\\pard\\fs20\\f4 "), Program().ProgramOptions);
                rtf.WriteText(QStringLiteral("\\par "));
                rtf.SetPosition(0);
            }
            // The last step stays even with an empty stream, so Write still adds its closing
            // paragraph; the NextStep after it takes m_step to 8 and ends the sheet.
            stays = true;
            break;
        default:
            break;
        }
        if (stays)
            return;
        ++m_step;
    }
}

// Called with row 0 at the start of each block, and with a later row when the table goes on after
// a page break; only the first case waits for a fitting page and prints the heading from the
// stream. The titles are then drawn, and the next step is the row step of the same table.
int TPanelSheet::PrintTableTitle(TRect &rect, TListHeaderFormat &columns, int row, int rows)
{
    if (row == 0) {
        m_host.SelectBodyFont();
        // The table waits for a page where its titles and rows fit; one
        // taller than a page starts where it is and runs on over pages.
        if (m_host.TableWaitsForPage(columns, rect, rows))
            return TBReport::PageFull;
        // A further block of columns stands a half line below the last.
        if (m_block > 0 && !m_host.OnFreshPage())
            rect.Top += m_host.RowHeight(columns) / 2;
        if (m_host.PrintRest(rect) == TBReport::PageFull)
            return TBReport::PageFull;
    }
    m_host.DrawColumnTitles(columns, rect);
    NextStep(true);
    return TBReport::Done;
}

// Prints one row per call. A row that does not fit is not counted: with 12 layers and row 7
// refused, the step goes back to the titles, PageFull is returned, and the next page gets the
// titles and then row 7 again.
int TPanelSheet::PrintTableRow(TRect &rect, TListHeaderFormat &columns, int &row, int rows, int titleStep,
                               const std::function<QString(const TListHeaderFormatCol &, int)> &text)
{
    if (!m_host.PrintTableRow(columns, rect, [&](const TListHeaderFormatCol &column) { return text(column, row); })) {
        m_step = titleStep;
        return TBReport::PageFull;
    }
    if (++row >= rows)
        TableDone(row, titleStep);
    return TBReport::Done;
}

// With two blocks and five rows, the end of the first block sets row to 0, m_block to 1 and the
// step back to the titles; the end of the second leaves the table through NextStep.
void TPanelSheet::TableDone(int &row, int titleStep)
{
    if (m_block + 1 < m_blocks.size()) {
        ++m_block;
        row = 0;
        m_step = titleStep;
    } else {
        NextStep(true);
    }
}

// Step 0 can be left with PageFull at several points and entered again, so each picture clears its
// flag once handled and the description continues from the stream's position. On re-entry what is
// already drawn is skipped.
int TPanelSheet::Print(TRect &rect)
{
    Panel &panel = *m_panel;
    TBPage &page = m_host.Page();
    switch (m_step) {
    case 0: {
        int y0 = rect.Top;
        TRect text = rect;
        if (m_drawDiagram) {
            // The 75 mm are the 5 mm above the box and its height of 70 mm. Nothing has been drawn
            // at this point, so the whole step repeats on the next page.
            if (!m_host.FitsOnPage(rect, 75))
                return TBReport::PageFull;
            // The diagram takes what the description leaves: on 180 mm it gets 180 - 94 - 2 = 84
            // mm, on 200 mm the limit of 95 mm, and on 150 mm the minimum of 60 mm, which then
            // narrows the description.
            const int width =
                std::clamp(rect.Width() - m_host.MMToPixelsX(DescriptionWidthMM + DescriptionGapMM),
                           m_host.MMToPixelsX(DiagramMinWidthMM), m_host.MMToPixelsX(DiagramWidthMM));
            const QRect box(rect.Right - width, rect.Top + m_host.MMToPixelsY(5), width,
                            m_host.MMToPixelsY(DiagramHeightMM));
            if (panel.Type.IsLinearBridge()) {
                TMultiPicture picture;
                if (picture.LoadFromStream(panel.Picture)) {
                    // Kept in proportion inside the box.
                    QSize size = QSize(picture.Width(), picture.Height()).scaled(box.size(), Qt::KeepAspectRatio);
                    picture.Paint(page, QRect(box.topLeft(), size));
                }
            } else {
                // Drawn as lines and text on the page itself: vector paths
                // in a PDF, the printer's own resolution on paper.
                if (!PaintPanelDiagram(page, CalcDiagram(panel, Program().ProgramOptions), box, ColourPrinting(),
                                       DiagramFontPoints))
                    ReportPanelDiagramFailure(panel);
            }
            // y0 keeps the diagram's lower edge, so that after a short description the next step
            // does not start beside the diagram.
            y0 = box.y() + box.height();
            text.Right = rect.Right - width - m_host.MMToPixelsX(DescriptionGapMM);
            // Cleared before the description is printed: if that runs onto another page, it
            // continues there over the full width without a second diagram.
            m_drawDiagram = false;
        }
        // Start put no description in the stream for a structure with an unset type, so whatever
        // the host's stream still holds must not be printed.
        if (!panel.HasUnsetType()) {
            const int r = m_host.PrintRest(text);
            rect.Top = text.Top;
            if (r == TBReport::PageFull)
                return TBReport::PageFull;
        }
        if (m_drawGridModel) {
            const int h = GridModelHeightMM(panel);
            if (!m_host.FitsOnPage(rect, h + GridModelGapMM))
                return TBReport::PageFull;
            const QRect box(rect.Left, rect.Top + m_host.MMToPixelsY(GridModelGapMM),
                            m_host.MMToPixelsX(GridModelWidthMM), m_host.MMToPixelsY(h));
            const int used = PaintGridModelFigure(page, panel.GridModel, box);
            if (used <= 0)
                ReportGridModelFailure(panel);
            else
                rect.Top = box.top() + used;
            m_drawGridModel = false;
        }
        rect.Top = std::max(rect.Top, y0);
        NextStep(true);
        return TBReport::Done;
    }
    case 1:
    case 5:
        // The blocks are worked out once per table and kept across page breaks, because m_block
        // counts within them.
        if (!m_blocksReady) {
            m_host.TableBlocks(m_step == 1 ? m_layers : m_bridges, m_blocks);
            m_blocksReady = true;
        }
        if (m_step == 1)
            return PrintTableTitle(rect, m_blocks[m_block], m_layerRow, int(panel.Layers.size()));
        return PrintTableTitle(rect, m_blocks[m_block], m_bridgeRow, int(panel.ThermalBridgeModifiers.size()));
    case 2:
        return PrintTableRow(rect, m_blocks[m_block], m_layerRow, int(panel.Layers.size()), 1,
                             [this](const TListHeaderFormatCol &c, int row) { return LayerText(c, row); });
    case 3:
    case 4:
    case 7:
        if (m_host.PrintRest(rect) == TBReport::PageFull)
            return TBReport::PageFull;
        NextStep(true);
        return TBReport::Done;
    case 6:
        return PrintTableRow(rect, m_blocks[m_block], m_bridgeRow, int(panel.ThermalBridgeModifiers.size()), 5,
                             [this](const TListHeaderFormatCol &c, int row) { return BridgeText(c, row); });
    default:
        return TBReport::Done;
    }
}

// The counterpart of PrintTableRow without page breaks, so a row is never refused. After the last
// row a paragraph outside the table closes it; without one, a following block could join onto the
// same table in the RTF.
void TPanelSheet::WriteTableRow(TClipboardStream &target, const TListHeaderFormat &columns, int &row, int rows,
                                int titleStep, const std::function<QString(const TListHeaderFormatCol &, int)> &text)
{
    if (row < rows) {
        m_host.WriteRTFRowCells(columns, target, [&](const TListHeaderFormatCol &column) { return text(column, row); });
    }
    if (++row >= rows) {
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        TableDone(row, titleStep);
    }
}

// There is no page to fill here, so each call completes its step or row. The steps run in the same
// order as in Print, but the description is written directly into the target.
void TPanelSheet::Write(TClipboardStream &target)
{
    Panel &panel = *m_panel;
    switch (m_step) {
    case 0:
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        if (m_drawDiagram) {
            const bool bridge = panel.Type.IsLinearBridge();
            const QByteArray png = bridge ? PngOf(panel.Picture) : LayeredDiagramPng(panel);
            if (!png.isEmpty())
                WriteRtfPicture(png, bridge ? QStringLiteral("ThermalBridgeDiagram") : QStringLiteral("PanelDiagram"),
                                target, QString());
            m_drawDiagram = false;
        }
        panel.WriteDescription(target.RtfPart, CurrentProjectContext());
        if (m_drawGridModel) {
            WriteGridModelPicture(panel, target);
            m_drawGridModel = false;
        }
        NextStep(true);
        break;
    case 1:
    case 5:
        if (!m_blocksReady) {
            m_host.RtfTableBlocks(m_step == 1 ? m_layers : m_bridges, target.RtfPart.Data(), m_blocks);
            m_blocksReady = true;
        }
        m_host.CopyRest(target);
        m_host.WriteRTFTableHeader(m_blocks[m_block], target);
        NextStep(true);
        break;
    case 2:
        WriteTableRow(target, m_blocks[m_block], m_layerRow, int(panel.Layers.size()), 1,
                      [this](const TListHeaderFormatCol &c, int row) { return LayerText(c, row); });
        break;
    case 3:
    case 4:
        m_host.CopyRest(target);
        NextStep(true);
        break;
    case 6:
        WriteTableRow(target, m_blocks[m_block], m_bridgeRow, int(panel.ThermalBridgeModifiers.size()), 5,
                      [this](const TListHeaderFormatCol &c, int row) { return BridgeText(c, row); });
        break;
    case 7:
        m_host.CopyRest(target);
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\f4\\fs20 \\par\r\n"));
        NextStep(true);
        break;
    default:
        break;
    }
}
