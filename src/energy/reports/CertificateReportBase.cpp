/*
 * Puts out the parts that the certificate documents have in common, either page by page or into an
 * RTF stream. Printing can be resumed: a step's text goes into the internal stream once, and a
 * call that runs out of room returns PageFull with the step counters left where the next call
 * picks up. The RTF side needs no page checks and leaves out the photo pages. The opening goes
 * through fixed steps, the structure sheets follow ItemState, and the closing band moves
 * m_closingStep on through hooks of the derived document, which also supplies the texts, the scale
 * and the calculation.
 */
#include "CertificateReportBase.h"

#include "CategoryScaleDrawing.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "climate/ClimateContext.h"
#include "energy/certificate/CategoryScale.h"
#include "energy/certificate/UnitSystems.h"
#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/CoolingEnergyItem.h"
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

TCertificateReportBase::TCertificateReportBase(Building &building, const BuildingsTable *buildings,
                                               std::vector<Reference> structures, TDataModuleForm *container,
                                               const TMarginsMM &marginsMM, const TClosingSteps &steps)
    : TBReport(nullptr, container, marginsMM), m_building(building), m_buildings(buildings),
      m_structures(std::move(structures)), m_context(CurrentProjectContext()),
      m_sheet(*this, LayerColumns, BridgeColumns), m_steps(steps)
{
    // The base gets a pointer to the member vector, not a copy, so m_structures must live as long
    // as the base uses the list.
    References = &m_structures;
    // m_context is a copy, so setting its project leaves the current project context as it was.
    m_context.Project = container;
    RTF.NoteMissingTemplates = true;
}

// Defined here, where Building and BuildingsTable are complete: the header only forward-declares
// them, and a unique_ptr cannot delete an incomplete type.
TCertificateReportBase::~TCertificateReportBase() = default;

// Without program options the answer is colour.
bool TCertificateReportBase::ColourPrinting()
{
    return !Program().ProgramOptions || Program().ProgramOptions->ColorPrinting;
}

// A text's key is the scale's prefix plus the class index: with Count 3 the keys end in 0, 1 and
// 2.
QStringList TCertificateReportBase::ScaleClassNames(const TCategoryScale &scale)
{
    QStringList names;
    for (int i = 0; i < scale.Count; ++i)
        names << Languages().GetLanguageText(scale.IDPrefix + QString::number(i));
    return names;
}

// ---- Bands -------------------------------------------------------------------------

int TCertificateReportBase::PrintSection(int kind, TRect &rect)
{
    switch (kind) {
    case ReportStart:
        return PrintOpening(rect);
    case Item:
        return PrintStructure(rect);
    case ReportEnd:
        if (!HasClosing()) {
            // With no closing band the flag is set all the same, so m_closingDone reads as it does
            // after a band that ran to its end.
            m_closingDone = true;
            return NothingMore;
        }
        return PrintClosing(rect);
    default:
        return TBReport::PrintSection(kind, rect);
    }
}

int TCertificateReportBase::WriteRTFSection(int kind, TClipboardStream &target)
{
    switch (kind) {
    case ReportStart:
        TBReport::WriteRTFSection(kind, target);
        WriteOpening(target);
        return Done;
    case Item:
        WriteStructure(target);
        return Done;
    case ReportEnd:
        if (!HasClosing())
            return NothingMore;
        WriteClosing(target);
        // The flag is read after the write because WriteClosing may have finished the band in this
        // very call.
        return m_closingDone ? NothingMore : Done;
    default:
        return TBReport::WriteRTFSection(kind, target);
    }
}

// ---- Opening -------------------------------------------------------------------

void TCertificateReportBase::EnsureOpened()
{
    if (m_opened)
        return;
    // Set before the call, so that Open runs only once even if it leads back here.
    m_opened = true;
    Open();
}

// Step 0 lists the gaps, so Open must have run before it. Step 1 puts only the class names into
// the stream, where PrintClassScale expects the legend. Step 3 leaves the stream empty when no
// structures were chosen.
void TCertificateReportBase::PrepareOpening(int step)
{
    Prepare([&](TPrintfStringStream &rtf) {
        switch (step) {
        case 0:
            WriteOpeningSection(0, rtf);
            WriteGaps(rtf);
            break;
        case 1:
            WriteScaleLegend(rtf, ScaleClassNames(OpeningScale()));
            break;
        case 2:
            WriteOpeningSection(1, rtf);
            break;
        case 3:
            if (!m_structures.empty())
                rtf.WriteResource(4417);
            break;
        default:
            break;
        }
    });
}

// On PageFull the step and its prepared flag stay as they are, so the next call goes on with the
// rest of the stream instead of writing the text again. Both change only once a step is completely
// out.
int TCertificateReportBase::PrintOpening(TRect &rect)
{
    EnsureOpened();
    while (m_openingStep <= 3) {
        // Without a scale step 0 is followed by step 3. The page break request is then never set,
        // so the text of step 3 continues on the same page.
        if (!HasScale() && (m_openingStep == 1 || m_openingStep == 2)) {
            m_openingStep = 3;
            continue;
        }
        if (!m_openingPrepared) {
            PrepareOpening(m_openingStep);
            m_openingPrepared = true;
        }
        switch (m_openingStep) {
        case 0:
            if (PrintRest(rect) == PageFull)
                return PageFull;
            break;
        case 1:
            if (PrintOpeningScale(rect) == PageFull)
                return PageFull;
            m_pageBreakRequest = true;
            break;
        case 2:
            if (PrintRest(rect) == PageFull)
                return PageFull;
            ScaleTextPrinted(rect);
            break;
        case 3:
            if (m_pageBreakRequest) {
                // Cleared before the page check: after this PageFull the next call goes straight
                // on to the text and does not ask for another page.
                m_pageBreakRequest = false;
                if (!OnFreshPage())
                    return PageFull;
            }
            if (PrintRest(rect) == PageFull)
                return PageFull;
            break;
        default:
            break;
        }
        ++m_openingStep;
        m_openingPrepared = false;
    }
    return Done;
}

void TCertificateReportBase::WriteOpening(TClipboardStream &target)
{
    EnsureOpened();
    TPrintfStringStream &rtf = target.RtfPart;
    // The stream is the caller's, so its own setting is kept and put back at the end.
    const bool noted = rtf.NoteMissingTemplates;
    rtf.NoteMissingTemplates = true;
    WriteOpeningSection(0, rtf);
    WriteGaps(rtf);
    if (HasScale()) {
        const TCategoryScale scale = OpeningScale();
        WriteRtfPicture(OpeningScalePicture(scale, ScaleClassNames(scale)), QStringLiteral("ETDiagram"), target,
                        QString());
        // The space before this empty paragraph is 3700 twips, about 65 mm, and moves the
        // following text down by that much.
        rtf.WriteText(QStringLiteral("\\pard\\sb3700\\par\r\n"));
        WriteOpeningSection(1, rtf);
    }
    // Unlike on the printed page, the break is written with or without a scale.
    rtf.WriteText(QStringLiteral("\\pard\\page\\par\r\n"));
    if (!m_structures.empty())
        rtf.WriteResource(4417);
    rtf.NoteMissingTemplates = noted;
}

// ---- Closing ---------------------------------------------------------------------

bool TCertificateReportBase::EnterClosingStep()
{
    // Each pass looks at the step the last one left. When EnterOwnStep returns false it must have
    // changed m_closingStep, or the loop would not end. Photos are entered only with CalcMode 1
    // and while some are left; otherwise the step becomes End, which marks the band done.
    for (;;) {
        if (m_closingStep == m_steps.Photos) {
            if (m_building.CalcMode == 1 && !AlbumDone(m_building))
                return true;
            m_closingStep = m_steps.End;
        } else if (m_closingStep == m_steps.End) {
            m_closingDone = true;
            return false;
        } else if (EnterOwnStep()) {
            return true;
        }
    }
}

bool TCertificateReportBase::StartClosing()
{
    if (m_closingDone)
        return false;
    // A negative step means the band has not begun. NextClosingStep(false) enters step 0 without
    // advancing first; later calls leave the current step alone.
    if (m_closingStep < 0) {
        m_closingStep = 0;
        NextClosingStep(false);
    }
    return !m_closingDone;
}

bool TCertificateReportBase::StartRtfClosing()
{
    if (!StartClosing())
        return false;
    // The photos count as the end here, so the band is marked done even though the album still has
    // photos left.
    if (m_closingStep == m_steps.Photos || m_closingStep == m_steps.End) {
        m_closingDone = true;
        return false;
    }
    return true;
}

TEnergyItem *TCertificateReportBase::CurrentSystem() const
{
    return UnitSystemAt(m_building, m_systemIndex, SystemVariant());
}

// A missing system needs no check: dynamic_cast of a null pointer gives null, so the result is
// null as for a system without ducts. The list belongs to the system and is valid only as long as
// it is.
const QList<TAirCanal> *TCertificateReportBase::CurrentDucts() const
{
    const TEnergyItem *item = CurrentSystem();
    if (const auto *airing = dynamic_cast<const TAiringEnergyItem *>(item))
        return &airing->AirCanals;
    if (const auto *cooling = dynamic_cast<const TCoolingEnergyItem *>(item))
        return &cooling->AirCanals;
    return nullptr;
}

// WriteReport moves m_systemPart on, so this must run once for each part; a second call before
// printing would replace the text with the next part's. A missing system leaves the stream empty.
void TCertificateReportBase::PrepareSystem()
{
    const QString ownerName = SystemOwnerName();
    const TEnergyItem *item = CurrentSystem();
    Prepare([&](TPrintfStringStream &rtf) {
        if (item)
            item->WriteReport(rtf, ownerName, m_systemPart,
                              TEnergyReportOptions{PrintingOptions().BuildingRenewable, m_context.ProjektOptions,
                                                   m_building.tAverage});
    });
}

int TCertificateReportBase::PrintSystem(TRect &rect)
{
    if (PrintRest(rect) == PageFull)
        return PageFull;
    // Reached only when the whole text is out, so a part that continues on another page gets its
    // diagram once, beside its end. The counter already stands past the printed part.
    if (const TEnergyItem *item = CurrentSystem(); item && m_systemPart == 2)
        DrawSystemDiagram(rect, *item, m_building);
    SystemWritten();
    return Done;
}

void TCertificateReportBase::WriteSystem(TClipboardStream &target)
{
    CopyRest(target);
    if (const TEnergyItem *item = CurrentSystem(); item && m_systemPart == 1)
        AddSystemDiagram(target, *item, m_building);
    SystemWritten();
}

// Decides by the system's kind what comes after the part just put out. Clearing m_closingPrepared
// makes the next call fill the stream anew. For heating, hot water and solar the counter reads 1,
// 2 and 3 after the three parts, and at 3 the next system follows.
void TCertificateReportBase::SystemWritten()
{
    const TEnergyItem *item = CurrentSystem();
    const qint16 kind = item ? item->Kind : qint16(0);
    const QList<TAirCanal> *ducts = CurrentDucts();
    const bool withDucts = ducts && !ducts->isEmpty();
    if ((kind == EnergyKind::Airing || kind == EnergyKind::Cooling) && withDucts) {
        m_closingStep = kind == EnergyKind::Airing ? m_steps.AiringDuctsTitle : m_steps.CoolingDuctsTitle;
        m_row = 0;
        m_closingPrepared = false;
        return;
    }
    if ((kind == EnergyKind::Heating || kind == EnergyKind::WaterHeating || kind == EnergyKind::Solar) &&
        m_systemPart < 3) {
        m_closingPrepared = false;
        return;
    }
    NextSystem();
}

// The part must go back to 0, or the next system would start in the middle of its report.
// EnterClosingStep then moves on by itself if the new index has nothing to show.
void TCertificateReportBase::NextSystem()
{
    ++m_systemIndex;
    m_systemPart = 0;
    m_closingStep = m_steps.Systems;
    m_closingPrepared = false;
    EnterClosingStep();
}

int TCertificateReportBase::PrintPhotos(TRect &rect)
{
    const int r = PrintAlbumPhoto(rect, m_building);
    if (AlbumDone(m_building))
        m_closingDone = true;
    return r;
}

// The signature flag is set before drawing and never cleared, so one document gets at most one
// signature. It is drawn before the step advances, while rect still stands below the last text.
int TCertificateReportBase::PrintClosingText(TRect &rect, bool last)
{
    if (PrintRest(rect) == PageFull)
        return PageFull;
    if (last && PrintingOptions().PrintingFlagsDeclaration && !m_signatureDrawn) {
        m_signatureDrawn = true;
        DrawSignature(rect, 0);
    }
    NextClosingStep(true);
    return Done;
}

// With renew a fresh panel replaces the old one, and pointers handed out earlier become invalid.
// Without it the current panel is returned, null if none was made yet.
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
    // With predefined tables the user's stored order is not read at all; an empty fixed layout
    // leaves the columns as the title resource gives them.
    if (PrintingOptions().ETReportPredefinedTables) {
        if (!fixedLayout.isEmpty())
            ApplySettingsText(format, fixedLayout);
    } else {
        ReadColumnOrder(format, ProductKeyName(), orderName);
    }
}

// ItemState 1 starts the sheet for the current panel, 2 means it is under way over further calls,
// and 0 is set once the sheet is finished.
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
    // Only the first row brings the heading; on a continued table just the column titles are
    // repeated. The body font is selected before the height is measured. A fresh page is accepted
    // even when the height does not suffice, since another page would offer no more room.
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

// Whatever was still unprinted in the stream is lost, so a step must be out before the next one is
// prepared. The rewind lets PrintRest read from the start.
void TCertificateReportBase::Prepare(const std::function<void(TPrintfStringStream &)> &write)
{
    RTF.SetSize(0);
    RTF.SetPosition(0);
    write(RTF);
    RTF.SetPosition(0);
}

// Empty and repeated texts are dropped; the others keep the order in which they were first
// reported.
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
    // Without a container the folder is empty; otherwise it is the one that holds the project's
    // file.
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
    // Fitted to the width first, then to the height if that is too much. A 1600 x 1200 picture in
    // a 400 x 200 box would be about 300 high, so it becomes 200 high and int(266.7) = 266 wide.
    // The size check above keeps the division from meeting a zero height.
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
    // The flag starts out true, so the album begins on a fresh page and the area taken below for
    // photo 0 is that page's.
    if (m_photoPageBreak) {
        m_photoPageBreak = false;
        if (!OnFreshPage())
            return PageFull;
    }
    // Photos per page, rows and columns for each album mode; modes outside 0 to 2 are clamped to
    // the nearest.
    static constexpr int layouts[3][3] = {{2, 2, 1}, {4, 2, 2}, {6, 3, 2}};
    const int mode = std::clamp<int>(building.PhotoAlbumMode, 0, 2);
    const int perPage = layouts[mode][0], rows = layouts[mode][1], columns = layouts[mode][2];
    if (m_photo == 0)
        m_albumArea = rect.ToQRect();
    const int cellWidth = m_albumArea.width() / columns;
    const int cellHeight = m_albumArea.height() / rows;
    // The place within the page: in mode 2 photo 9 gives position 9 % 6 = 3, so column 1 and row
    // 1. Cells count from rect's corner, and rect is not advanced here, so it must come in
    // unchanged for each photo of a page.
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
    // Set only when photos remain, so an album that exactly fills its last page does not ask for
    // an empty one.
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
    // With the text ending 100 mm down the page, a heating diagram spans 40 to 100 mm and another
    // kind's 30 to 90 mm. With the text ending at 30 mm the top would lie above the page, so the
    // first line's height is taken.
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
