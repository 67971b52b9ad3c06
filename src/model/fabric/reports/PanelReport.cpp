#include "PanelReport.h"

#include "reports/PrintingOptions.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/ProgramState.h"
#include "core/StringResources.h"
#include "model/fabric/PanelDiagram.h"
#include "model/fabric/UValue.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"


namespace {

enum : int { LayersNormal = 810, LayersReverse = 811, MessagesTitle = 812, BridgesTitle = 847 };

void RegisterPanelReportTexts()
{
    static const bool registered = [] {
        RegisterStringResource(BridgesTitle,
                               QStringLiteral("\\pard\\plain \\s32\\keepn\\f4\\fs20\\sb72\\lang1038 #ID_PANEL57#\\par \r\n"));
        return true;
    }();
    (void)registered;
}

// The layered diagram's picture: the size of its box on the page at 144
// dots per inch, so that the chart's texts keep to a printed size (the
// painter draws twice as many pixels each way).
constexpr int DiagramWidthMM = 95;
constexpr int DiagramHeightMM = 70;
constexpr int DiagramLogicalWidth = DiagramWidthMM * 144 * 10 / 254;
constexpr int DiagramLogicalHeight = DiagramHeightMM * 144 * 10 / 254;

bool ColourPrinting()
{
    return Program().ProgramOptions && Program().ProgramOptions->ColorPrinting;
}

// The PNG of a layered structure's diagram; empty, with the warning shown,
// when it cannot be drawn.
QByteArray LayeredDiagramPng(Panel &panel)
{
    QByteArray png = PanelDiagramPicture(panel, DiagramLogicalWidth, DiagramLogicalHeight, ColourPrinting());
    if (png.isEmpty())
        ReportPanelDiagramFailure(panel);
    return png;
}

QByteArray PngOf(const QByteArray &jpeg)
{
    QImage image;
    if (!image.loadFromData(jpeg))
        return {};
    return PngBytes(image);
}

} // namespace

void TPanelReport::DefaultBridgeColumns(TListHeaderFormat &format)
{
    format.TitleRows = 2;
    const auto add = [&](qint16 id, const char *first, const char *second, qint16 width, quint8 alignment) {
        TListHeaderFormatCol &column = format.AddColumn(id, {QString::fromUtf8(first), QString::fromUtf8(second)});
        column.Width = width;
        column.TitleAlignment = 2;
        column.DataAlignment = alignment;
    };
    add(0, "Megnevezés", "", 30, 0);
    add(1, "Típus", "", 22, 0);
    add(2, "Méret", "", 10, 1);
    add(3, "Érték", "", 10, 1);
    add(4, "\\fD\\pU", "[W/m\\u2\\pK]", 12, 1);
}

TPanelReport::TPanelReport(const std::vector<Reference> *references, TDataModuleForm *container,
                           const TMarginsMM &marginsMM)
    : TBReport(references, container, marginsMM)
{
    LoadColumns(Columns, QStringLiteral("PanelItemsTitle"), QStringLiteral("PanelTableReport"));
    LoadColumns(LayerColumns, QStringLiteral("PanelLayersTitle"), QStringLiteral("LayerTableReport"));
    LoadColumns(BridgeColumns, QStringLiteral("ThermalBridgeCorrections"), QStringLiteral("ThermalBridgeCorrectionsReport"),
                DefaultBridgeColumns);
    RegisterPanelReportTexts();
}

TPanelReport::~TPanelReport() = default;

DBItem *TPanelReport::GetItem(bool renew)
{
    if (renew)
        CurrentPanel = std::make_unique<Panel>(Program().ProjektOptions);
    return CurrentPanel.get();
}

void TPanelReport::GetColumnText(const TListHeaderFormatCol &column, QString &text)
{
    if (CurrentPanel)
        text = CurrentPanel->GetColumnText(column, Program().ProjektOptions);
}

bool TPanelReport::Layered() const
{
    return CurrentPanel && !CurrentPanel->HasUnsetType() && CurrentPanel->IsLayered();
}

QString TPanelReport::LayerText(const TListHeaderFormatCol &column, int row) const
{
    return StripColorPrefix(CurrentPanel->Layers[size_t(row)].GetColumnText(column));
}

QString TPanelReport::BridgeText(const TListHeaderFormatCol &column, int row) const
{
    QString text;
    CurrentPanel->ThermalBridgeModifiers[size_t(row)].FillColumn(column, text);
    return StripColorPrefix(text);
}

void TPanelReport::StartDetail(bool printer)
{
    Panel &panel = *CurrentPanel;
    const TPrintingOptions &o = PrintingOptions();
    DrawDiagram = DrawGridModel = false;
    if (!panel.HasUnsetType()) {
        CalculateU(panel, CurrentProjectContext());
        if (printer) {
            RTF.SetSize(0);
            RTF.SetPosition(0);
            panel.WriteDescription(RTF, CurrentProjectContext());
            RTF.SetPosition(0);
        }
        const bool bridge = panel.Type.IsLinearBridge();
        DrawDiagram = (bridge ? o.ThermalBridgePict : o.PanelDiagram) && panel.HasModelData() &&
                      panel.IsDiagramWanted(o.PanelTypes);
    }
    ItemState = 2;
    DetailStep = LayerRow = BridgeRow = 0;
    m_newPageAsked = false;
}

void TPanelReport::NextStep(bool advance)
{
    const TPrintingOptions &o = PrintingOptions();
    Panel &panel = *CurrentPanel;
    const bool layered = Layered();
    const bool layers = layered && o.PanelLayers && !panel.Layers.empty();
    const bool bridges = layered && o.PanelThermalBridges && !panel.ThermalBridgeModifiers.empty();
    if (advance)
        ++DetailStep;
    while (DetailStep < 8) {
        bool stays = false;
        switch (DetailStep) {
        case 1:
            RTF.SetSize(0);
            RTF.SetPosition(0);
            m_blocksReady = false;
            m_block = 0;
            stays = layers;
            if (stays && LayerRow == 0) {
                RTF.WriteResource(panel.Ordering == 0 ? LayersNormal : LayersReverse);
                RTF.SetPosition(0);
            }
            break;
        case 2:
            stays = layers;
            break;
        case 3:
            RTF.SetSize(0);
            RTF.SetPosition(0);
            stays = panel.HasAirLayer();
            if (stays) {
                panel.WriteAirLayerData(RTF);
                RTF.SetPosition(0);
            }
            break;
        case 4:
            RTF.SetSize(0);
            RTF.SetPosition(0);
            stays = layers && panel.HasLambdaModifier();
            if (stays) {
                panel.WriteLayerCorrections(RTF);
                RTF.SetPosition(0);
            }
            break;
        case 5:
            RTF.SetSize(0);
            RTF.SetPosition(0);
            m_blocksReady = false;
            m_block = 0;
            stays = bridges;
            if (stays && BridgeRow == 0) {
                RTF.WriteResource(BridgesTitle);
                RTF.SetPosition(0);
            }
            break;
        case 6:
            stays = bridges;
            break;
        case 7:
            RTF.SetSize(0);
            RTF.SetPosition(0);
            if (layered && o.PanelReport && panel.IsCalcReportWanted() && o.HasPanelType(panel.Type.GetType()) &&
                !panel.Layers.empty()) {
                RTF.WriteResource(MessagesTitle);
                GetMessagesText(panel, RTF, QStringLiteral("\\par \r\n\\pard\\fs20\\f4 "), Program().ProgramOptions);
                RTF.WriteText(QStringLiteral("\\par "));
                RTF.SetPosition(0);
            }
            stays = true;
            break;
        default:
            break;
        }
        if (stays)
            return;
        ++DetailStep;
    }
    ItemState = 0;
}

int TPanelReport::PrintTableTitle(TRect &rect, TListHeaderFormat &columns, int row, int rows)
{
    if (row == 0) {
        SelectBodyFont();
        // The table waits for a page where its titles and rows fit; one
        // taller than a page starts where it is and runs on over pages.
        if (TableWaitsForPage(columns, rect, rows))
            return PageFull;
        // A further block of columns stands a half line below the last.
        if (m_block > 0 && !OnFreshPage())
            rect.Top += RowHeight(columns) / 2;
        if (PrintRest(rect) == PageFull)
            return PageFull;
    }
    DrawColumnTitles(columns, rect);
    NextStep(true);
    return Done;
}

int TPanelReport::PrintTableRow(TRect &rect, TListHeaderFormat &columns, int &row, int rows, int titleStep,
                                const std::function<QString(const TListHeaderFormatCol &, int)> &text)
{
    if (!TBReport::PrintTableRow(columns, rect, [&](const TListHeaderFormatCol &column) { return text(column, row); })) {
        DetailStep = titleStep;
        return PageFull;
    }
    if (++row >= rows)
        TableDone(row, titleStep);
    return Done;
}

void TPanelReport::TableDone(int &row, int titleStep)
{
    if (m_block + 1 < m_blocks.size()) {
        ++m_block;
        row = 0;
        DetailStep = titleStep;
    } else {
        NextStep(true);
    }
}

int TPanelReport::PrintSection(int kind, TRect &rect)
{
    if (kind != Item)
        return TBReport::PrintSection(kind, rect);
    const int mode = CurrentPrintSettings().PrintMode;
    if (mode == 0) {
        if (ItemState == 1 && CurrentPanel) {
            CalculateU(*CurrentPanel, CurrentProjectContext());
            ItemState = 2;
        }
        return TBReport::PrintSection(kind, rect);
    }
    if (mode != 1 || !CurrentPanel)
        return NothingMore;
    if (ItemState == 1) {
        StartDetail(true);
        if (StartsOnNewPage()) {
            m_newPageAsked = true;
            return PageFull;
        }
    }
    Panel &panel = *CurrentPanel;
    switch (DetailStep) {
    case 0: {
        int y0 = rect.Top;
        TRect text = rect;
        if (DrawDiagram) {
            if (!FitsOnPage(rect, 75))
                return PageFull;
            const int width = MMToPixelsX(DiagramWidthMM);
            const QRect box(rect.Right - width, rect.Top + MMToPixelsY(5), width, MMToPixelsY(DiagramHeightMM));
            if (panel.Type.IsLinearBridge()) {
                TMultiPicture picture;
                if (picture.LoadFromStream(panel.Picture)) {
                    // Kept in proportion inside the box.
                    QSize size = QSize(picture.Width(), picture.Height()).scaled(box.size(), Qt::KeepAspectRatio);
                    picture.Paint(Page(), QRect(box.topLeft(), size));
                }
            } else if (const QByteArray png = LayeredDiagramPng(panel); !png.isEmpty()) {
                QImage image;
                if (image.loadFromData(png, "PNG"))
                    Page().DrawPicture(box, image, QByteArray());
            }
            y0 = box.y() + box.height();
            text.Right = rect.Right - width - MMToPixelsX(3);
            DrawDiagram = false;
        }
        if (!panel.HasUnsetType()) {
            const int r = PrintRest(text);
            rect.Top = text.Top;
            if (r == PageFull)
                return PageFull;
        }
        rect.Top = std::max(rect.Top, y0);
        NextStep(true);
        return Done;
    }
    case 1:
    case 5:
        if (!m_blocksReady) {
            TableBlocks(DetailStep == 1 ? LayerColumns : BridgeColumns, m_blocks);
            m_blocksReady = true;
        }
        if (DetailStep == 1)
            return PrintTableTitle(rect, m_blocks[m_block], LayerRow, int(panel.Layers.size()));
        return PrintTableTitle(rect, m_blocks[m_block], BridgeRow, int(panel.ThermalBridgeModifiers.size()));
    case 2:
        return PrintTableRow(rect, m_blocks[m_block], LayerRow, int(panel.Layers.size()), 1,
                             [this](const TListHeaderFormatCol &c, int row) { return LayerText(c, row); });
    case 3:
    case 4:
    case 7:
        if (PrintRest(rect) == PageFull)
            return PageFull;
        NextStep(true);
        return Done;
    case 6:
        return PrintTableRow(rect, m_blocks[m_block], BridgeRow, int(panel.ThermalBridgeModifiers.size()), 5,
                             [this](const TListHeaderFormatCol &c, int row) { return BridgeText(c, row); });
    default:
        ItemState = 0;
        return Done;
    }
}

void TPanelReport::WriteTableRow(TClipboardStream &target, const TListHeaderFormat &columns, int &row, int rows,
                                 int titleStep, const std::function<QString(const TListHeaderFormatCol &, int)> &text)
{
    if (row < rows) {
        WriteRTFRowCells(columns, target, [&](const TListHeaderFormatCol &column) { return text(column, row); });
    }
    if (++row >= rows) {
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        TableDone(row, titleStep);
    }
}

int TPanelReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    if (kind != Item)
        return TBReport::WriteRTFSection(kind, target);
    const int mode = CurrentPrintSettings().PrintMode;
    if (mode == 0) {
        if (ItemState == 1 && CurrentPanel)
            CalculateU(*CurrentPanel, CurrentProjectContext());
        return TBReport::WriteRTFSection(kind, target);
    }
    if (mode != 1 || !CurrentPanel)
        return NothingMore;
    if (ItemState == 1)
        StartDetail(false);
    Panel &panel = *CurrentPanel;
    switch (DetailStep) {
    case 0:
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        if (DrawDiagram) {
            const bool bridge = panel.Type.IsLinearBridge();
            const QByteArray png = bridge ? PngOf(panel.Picture) : LayeredDiagramPng(panel);
            if (!png.isEmpty())
                WriteRtfPicture(png, bridge ? QStringLiteral("ThermalBridgeDiagram") : QStringLiteral("PanelDiagram"),
                                target, QString());
            DrawDiagram = false;
        }
        panel.WriteDescription(target.RtfPart, CurrentProjectContext());
        NextStep(true);
        break;
    case 1:
    case 5:
        if (!m_blocksReady) {
            RtfTableBlocks(DetailStep == 1 ? LayerColumns : BridgeColumns, target.RtfPart.Data(), m_blocks);
            m_blocksReady = true;
        }
        CopyRest(target);
        WriteRTFTableHeader(m_blocks[m_block], target);
        NextStep(true);
        break;
    case 2:
        WriteTableRow(target, m_blocks[m_block], LayerRow, int(panel.Layers.size()), 1,
                      [this](const TListHeaderFormatCol &c, int row) { return LayerText(c, row); });
        break;
    case 3:
    case 4:
        CopyRest(target);
        NextStep(true);
        break;
    case 6:
        WriteTableRow(target, m_blocks[m_block], BridgeRow, int(panel.ThermalBridgeModifiers.size()), 5,
                      [this](const TListHeaderFormatCol &c, int row) { return BridgeText(c, row); });
        break;
    case 7:
        CopyRest(target);
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\f4\\fs20 \\par\r\n"));
        NextStep(true);
        break;
    default:
        ItemState = 0;
        break;
    }
    return Done;
}
