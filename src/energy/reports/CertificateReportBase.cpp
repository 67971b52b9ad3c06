#include "CertificateReportBase.h"

#include "CategoryScaleDrawing.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "climate/ClimateContext.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/reports/EnergySystemsReport.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingEnergyView.h"
#include "model/buildings/BuildingsTable.h"
#include "reports/MultiPicture.h"
#include "reports/PrintingOptions.h"
#include "reports/columns/ColumnFormat.h"
#include "storage/DataModuleForm.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"

#include <QFileInfo>

#include <algorithm>

TCertificateReportBase::TCertificateReportBase(std::vector<Reference> structures, TDataModuleForm *container,
                                               const TMarginsMM &marginsMM)
    : TBReport(nullptr, container, marginsMM), m_structures(std::move(structures)),
      m_context(CurrentProjectContext()), m_sheet(*this, LayerColumns, BridgeColumns)
{
    References = &m_structures;
    m_context.Project = container;
    RTF.NoteMissingTemplates = true;
}

TCertificateReportBase::~TCertificateReportBase() = default;

DBItem *TCertificateReportBase::GetItem(bool renew)
{
    if (renew)
        m_panel = std::make_unique<Panel>(m_context.ProjektOptions);
    return m_panel.get();
}

QString TCertificateReportBase::RtfHeaderName() const
{
    return QStringLiteral("BuildingRTFHeader");
}

void TCertificateReportBase::LoadLayout(TListHeaderFormat &format, const QString &title, const QString &orderName,
                                        const QString &fixedLayout)
{
    format.Clear();
    {
        // The certificate's tables are titled in the document language.
        const DocumentOutputScope document;
        LoadFromResource(format, title);
    }
    if (PrintingOptions().ETReportPredefinedTables) {
        if (!fixedLayout.isEmpty())
            ApplySettingsText(format, fixedLayout);
    } else {
        ReadColumnOrder(format, ProductKeyName(), orderName);
    }
}

int TCertificateReportBase::PrintStructure(TRect &rect)
{
    if (!m_panel)
        return NothingMore;
    if (ItemState == 1) {
        m_sheet.Start(*m_panel, true);
        ItemState = 2;
    }
    const int result = m_sheet.Print(rect);
    if (m_sheet.Finished())
        ItemState = 0;
    return result;
}

void TCertificateReportBase::WriteStructure(TClipboardStream &target)
{
    if (!m_panel)
        return;
    if (ItemState == 1) {
        m_sheet.Start(*m_panel, false);
        ItemState = 2;
    }
    m_sheet.Write(target);
    if (m_sheet.Finished())
        ItemState = 0;
}

int TCertificateReportBase::PrintTableTitle(TRect &rect, TListHeaderFormat &format, int row, int keepRows)
{
    if (row == 0) {
        SelectBodyFont();
        if (rect.Height() < ColumnTitleHeight(format, keepRows) && !OnFreshPage())
            return PageFull;
        if (PrintRest(rect) == PageFull)
            return PageFull;
    }
    DrawColumnTitles(format, rect);
    return Done;
}

bool TCertificateReportBase::PrintRow(TListHeaderFormat &format, TRect &rect,
                                      const std::function<QString(const TListHeaderFormatCol &)> &text)
{
    return PrintTableRow(format, rect, [&](const TListHeaderFormatCol &column) { return StripColorPrefix(text(column)); });
}

void TCertificateReportBase::WriteTableTitle(TListHeaderFormat &format, TClipboardStream &target)
{
    CopyRest(target);
    WriteRTFTableHeader(format, target);
}

void TCertificateReportBase::Prepare(const std::function<void(TPrintfStringStream &)> &write)
{
    RTF.SetSize(0);
    RTF.SetPosition(0);
    write(RTF);
    RTF.SetPosition(0);
}

void TCertificateReportBase::AddGap(const QString &text)
{
    if (!text.isEmpty() && !m_gaps.contains(text))
        m_gaps << text;
}

void TCertificateReportBase::WriteGaps(TPrintfStringStream &stream) const
{
    if (m_gaps.isEmpty())
        return;
    stream.WriteText(QStringLiteral("\\pard\\plain \\s32\\sb180\\f4\\fs20\\lang1038 {\\b ") +
                     RtfUserText(Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEGAPS"))) +
                     QStringLiteral(":}\\par\r\n"));
    for (const QString &gap : m_gaps)
        stream.WriteText(QStringLiteral("\\pard\\plain \\s32\\li300\\f4\\fs20\\lang1038 ") + RtfUserText(gap) +
                         QStringLiteral("\\par\r\n"));
}

QString TCertificateReportBase::ProjectFilePath(const QString &fileName) const
{
    const QString folder = Container ? QFileInfo(Container->GetFileName(false)).absolutePath() : QString();
    return ResolveProjectFilePath(fileName, folder);
}

void TCertificateReportBase::DrawPhoto(const QString &fileName, int x, int top, int maxWidth, int maxHeight,
                                       PhotoPlace place)
{
    if (fileName.isEmpty() || maxWidth <= 0 || maxHeight <= 0)
        return;
    const QString path = ProjectFilePath(fileName);
    if (!QFileInfo::exists(path)) {
        ShowMessageBox(PrintingForm, Languages().TextOrKey(QStringLiteral("IDS_PICTUREFILENOTFOUND")) +
                                         QLatin1Char(' ') + path,
                       MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    TMultiPicture picture;
    // The picture reports a file it cannot read itself.
    if (!picture.LoadFromFile(path) || picture.Width() < 1 || picture.Height() < 1) {
        if (!picture.IsLoaded())
            ShowMessageBox(PrintingForm, Languages().TextOrKey(QStringLiteral("IDS_PICTUREFILELOADERROR")) +
                                             QLatin1Char(' ') + path,
                           MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    const double ratio = double(picture.Width()) / picture.Height();
    int width = maxWidth;
    int height = int(maxWidth / ratio);
    if (height > maxHeight) {
        height = maxHeight;
        width = int(maxHeight * ratio);
    }
    const int left = place == RightEdge ? x - width : x - width / 2;
    picture.Paint(Page(), QRect(left, top, width, height));
}

bool TCertificateReportBase::AlbumDone(const Building &building) const
{
    return m_photo >= building.PhotoAlbum.size();
}

int TCertificateReportBase::PrintAlbumPhoto(TRect &rect, const Building &building)
{
    if (AlbumDone(building))
        return Done;
    if (m_photoPageBreak) {
        m_photoPageBreak = false;
        if (!OnFreshPage())
            return PageFull;
    }
    static constexpr int layouts[3][3] = {{2, 2, 1}, {4, 2, 2}, {6, 3, 2}};
    const int mode = std::clamp<int>(building.PhotoAlbumMode, 0, 2);
    const int perPage = layouts[mode][0], rows = layouts[mode][1], columns = layouts[mode][2];
    if (m_photo == 0)
        m_albumArea = rect.ToQRect();
    const int cellWidth = m_albumArea.width() / columns;
    const int cellHeight = m_albumArea.height() / rows;
    const int position = m_photo % perPage;
    const int column = columns > 1 ? position % columns : 0;
    const int row = columns > 1 ? position / columns : position;
    const int cellLeft = rect.Left + column * cellWidth;
    const int cellTop = rect.Top + row * cellHeight;
    const TPhotoAlbumItem &photo = building.PhotoAlbum[m_photo];
    DrawPhoto(photo.FileName, cellLeft + cellWidth / 2, cellTop, int(0.9 * cellWidth), int(0.75 * cellHeight), Centred);
    TRect caption{cellLeft, cellTop + int((PdfMode ? 0.8 : 0.75) * cellHeight), cellLeft + cellWidth, rect.Bottom};
    TPrintfStringStream note;
    note.NoteMissingTemplates = true;
    WriteResourceLines(note, 4590, 4591, photo.Note);
    note.SetPosition(0);
    PrintRTF(caption, note, true);
    ++m_photo;
    if (m_photo % perPage == 0 && !AlbumDone(building))
        m_photoPageBreak = true;
    // The next photo goes into its cell of the same page: the page is only
    // full when the grid is.
    return m_photoPageBreak ? PageFull : Done;
}

void TCertificateReportBase::DrawSystemDiagram(const TRect &rect, const TEnergyItem &item, const Building &building)
{
    if (!item.HasDiagram())
        return;
    const int above = MMToPixelsY(item.Kind == EnergyKind::Heating ? 60 : 70);
    const int width = MMToPixelsX(95);
    const int height = MMToPixelsY(60);
    const int firstLine = Rect.Bottom - FreshBodyHeight();
    const QRect box(rect.Right - width, std::max(firstLine, rect.Top - above), width, height);
    const BuildingEnergyView view(building, m_context.ProjektOptions, m_context.Project);
    TPageDiagramTarget target(Page());
    item.WriteDiagramToReport(target, box, TDiagramContext{&view, &ProgramClimate().Sun()});
}

void TCertificateReportBase::AddSystemDiagram(TClipboardStream &target, const TEnergyItem &item,
                                              const Building &building)
{
    if (!item.HasDiagram())
        return;
    const BuildingEnergyView view(building, m_context.ProjektOptions, m_context.Project);
    item.AddDiagramToStream(target.RtfPart, TDiagramContext{&view, &ProgramClimate().Sun()});
}

int TCertificateReportBase::PrintScale(TRect &rect, const TCategoryScale &scale, float divisor, int &x0, int &y0,
                                       int &barHeight, std::vector<int> &lengths, bool namesInBands)
{
    if (!FitsOnPage(rect, scale.Count * 10))
        return PageFull;
    x0 = rect.Left + MMToPixelsX(12);
    if (PdfMode && scale.Count > 0 && !namesInBands) {
        // On a PDF page the bars stand half a bar above their names: leave
        // that half bar free, so the bars never run into the text above.
        const qint64 start = RTF.Position();
        const int namesHeight = MeasureRTF(rect, RTF);
        RTF.SetPosition(start);
        rect.Top += namesHeight / scale.Count / 2;
    }
    y0 = rect.Top;
    if (PrintRest(rect) == PageFull)
        return PageFull;
    barHeight = scale.Count > 0 ? (rect.Top - y0) / scale.Count : 0;
    lengths = ScaleBarLengths(scale, divisor, MMToPixelsX(1000) / 1000.0);
    // A class whose upper bound is 0 would get a bar of no length and its
    // name no band: it gets half of the next bar.
    if (namesInBands && lengths.size() > 1 && lengths[0] <= 0)
        lengths[0] = lengths[1] / 2;
    TScaleLayout layout;
    layout.X0 = x0;
    layout.Top = y0;
    layout.BarHeight = barHeight;
    layout.Lengths = lengths;
    layout.HalfBarUp = PdfMode && !namesInBands;
    const bool colour = Program().ProgramOptions ? Program().ProgramOptions->ColorPrinting : true;
    DrawScaleBars(Page(), scale, layout, !colour && !PdfMode);
    return Done;
}
