/*
 * Produces a report as printer pages, preview pictures, a PDF or RTF. For the paged outputs Render
 * walks the stages start, items and end: PrintSection draws one band into Rect and answers Done,
 * PageFull or NothingMore, and the driver opens pages and repeats accordingly. ExportRTF runs a
 * similar loop over WriteRTFSection without pages. ItemState 0 asks for the next item, another
 * value means the present one still has something to print. Table widths come from the titles and
 * from cell texts learnt beforehand by a twin report, and are kept in m_fits.
 */
#include "Report.h"

#include "PrintingOptions.h"
#include "RtfPrint.h"

#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnFormat.h"

#include "core/ClipboardStream.h"
#include "core/ColorTags.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"
#include "storage/ListFontAttributes.h"
#include "storage/ProgramOptions.h"
#include "platform/Registry.h"

#include <QBuffer>
#include <QImage>
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// Gives the callers options to read even when the program holds none, so they need no null test.
// The fallback object is built once, on first use.
const TProgramOptions &ReportProgramOptions()
{
    // Defaults only: reading the registry here would select the stored
    // languages in the middle of a report.
    static const TProgramOptions defaults{TProgramOptions::NoLoad{}};
    return Program().ProgramOptions ? *Program().ProgramOptions : defaults;
}

// Suppresses the project block and the file name; the date and the page number have switches of
// their own and still print.
bool NoProjectMode()
{
    return PrintingOptions().PrintingFlagsNoProjekt;
}

bool NetworkGraphMode()
{
    return IsNetworkTreePrint();
}

QString TodayText()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

int ScreenDpi()
{
    // A program running without a GUI application has no screen to ask, so the cast comes first;
    // 96 is used then and when no primary screen exists.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return std::max(1, int(screen->logicalDotsPerInch()));
    return 96;
}

} // namespace

// A hook may be empty, and the code below tests each one before calling it.
TReportHooks &ReportHooks()
{
    return Program().Slot<TReportHooks>();
}

// A null image gives an empty array, because QImage::save writes nothing for it.
QByteArray PngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A user block from the hook replaces the whole signature. The tab argument is raw RTF, either
// empty or the result of RightTabRTF, whereas the auditor's name is free text and therefore goes
// through RtfUserText.
QString ProgramSignatureRTF(const QString &tab)
{
    if (ReportHooks().UserBlockRTF)
        return ReportHooks().UserBlockRTF(tab);
    QString block = QStringLiteral("\\sb180\\f4\\fs16 ") + tab + QStringLiteral("Kalvend32");
    const TProgramOptions &options = ReportProgramOptions();
    if (!options.AuditorName.isEmpty())
        block += QStringLiteral(" - ") + RtfUserText(options.AuditorName);
    return block + QStringLiteral("\\par ");
}

// An empty result does not suppress the footer: the date may still print, with nothing to its
// left.
QString ReportProjectFileName()
{
    TDataModuleForm *project = Program().Project;
    if (!project || NoProjectMode() || !PrintingOptions().PrintingFlagsProjektName)
        return {};
    return project->GetFileName(ReportProgramOptions().ProjektWithoutPath);
}

// The list and the container are kept as pointers, not copied, so both must outlive the report.
TBReport::TBReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM)
    : References(references), Container(container)
{
    Init(marginsMM);
}

TBReport::~TBReport() = default;

// Collects what does not depend on the output: fonts, margins, screen resolution and the two
// pictures. Printer sizes are provisional here, and Print or Preview sets them again.
void TBReport::Init(const TMarginsMM &marginsMM)
{
    if (IsDebugFlagSet(QStringLiteral("PrintTest")))
        WriteDebugLog(QStringLiteral("Before TBReport::Init"), QStringLiteral("PrintTest"));
    ItemState = 0;
    const ListFontAttributes font(ListFontAttributes::ReportFont, true);
    // An empty name, like a size of 0 or less below, leaves the member's own default in force.
    if (!font.Name.isEmpty())
        BodyFontFamily = font.Name;
    if (font.ScaledSize > 0)
        BodyFontPoints = font.ScaledSize;
    MarginsMM = marginsMM;
    // These are still millimetres; NewPage replaces them with the body of the page in output units
    // before anything is drawn.
    Rect = {marginsMM.Left, marginsMM.Top, marginsMM.Right, marginsMM.Bottom};
    // Must be set before SetUpPrinter, which derives the screen page from it.
    m_screenDpi = ScreenDpi();
    SetUpPrinter(nullptr);

    const TProgramOptions &options = ReportProgramOptions();
    // A picture that cannot be read leaves the header or signature without it.
    try {
        // The logo is loaded only for the modes in which DrawFirmHeader can show it: 1 for the
        // page numbered 1, 2 for all pages.
        if ((options.FirmaHeaderPageMode == 1 || options.FirmaHeaderPageMode == 2) && options.FirmaHeaderLogoMode != 0 &&
            !options.FirmaHeaderLogoName.isEmpty())
            FirmLogo.LoadFromFile(options.FirmaHeaderLogoName);
        if ((options.UseSigno || options.UseSignoFirstPage) && !options.SignoName.isEmpty())
            Signature.LoadFromFile(options.SignoName);
    } catch (const std::exception &) {
    }
    if (IsDebugFlagSet(QStringLiteral("PrintTest")))
        WriteDebugLog(QStringLiteral("After TBReport::Init"), QStringLiteral("PrintTest"));
}

// Works out the page and its body in printer units and in screen units. Without a printer it
// assumes A4 at the current m_printerDpi: at 600 dpi 210 by 297 mm become 4960 by 7015 units.
void TBReport::SetUpPrinter(QPagedPaintDevice *printer)
{
    m_printer = printer;
    const int l = MarginsMM.Left, t = MarginsMM.Top, r = MarginsMM.Right, b = MarginsMM.Bottom;
    int pw, ph;
    if (printer) {
        m_printerDpi = printer->logicalDpiX();
        const QRectF full = printer->pageLayout().fullRect(QPageLayout::Millimeter);
        PaperSizeMM = QPoint(int(full.width()), int(full.height()));
        const QRect fullPixels = printer->pageLayout().fullRectPixels(m_printerDpi);
        pw = fullPixels.width();
        ph = fullPixels.height();
        // The painter's origin is the corner of the printable area, while the margins count from
        // the edge of the paper, so this offset is taken off again below.
        m_printerOffset = printer->pageLayout().paintRectPixels(m_printerDpi).topLeft();
    } else {
        PaperSizeMM = QPoint(210, 297);
        pw = int(PaperSizeMM.x() * m_printerDpi / 25.4);
        ph = int(PaperSizeMM.y() * m_printerDpi / 25.4);
        m_printerOffset = QPoint();
    }
    PrinterPageSize = QSize(pw, ph);
    const int ox = m_printerOffset.x(), oy = m_printerOffset.y();
    // With a 20 mm margin, a page 4960 units wide, 210 mm of paper and an offset of 100, the left
    // edge is 20 * 4960 / 210 - 100 = 372.
    PrinterPrintRect = {l * pw / PaperSizeMM.x() - ox, t * ph / PaperSizeMM.y() - oy,
                        pw - r * pw / PaperSizeMM.x() - ox, ph - b * ph / PaperSizeMM.y() - oy};
    const double s = m_screenDpi;
    // The screen page follows the same paper as the printer: 210 by 297 mm at 96 dpi give 793 by
    // 1122 pixels.
    ScreenPageSize = QSize(int(s * PaperSizeMM.x() / 25.4), int(s * PaperSizeMM.y() / 25.4));
    ScreenPrintRect = {int(l * s / 25.4), int(t * s / 25.4), ScreenPageSize.width() - int(r * s / 25.4),
                       ScreenPageSize.height() - int(b * s / 25.4)};
}

// The picture stays owned by the report. An index outside the list gives null, and the sign is
// tested before the cast to an unsigned type.
const QPicture *TBReport::GetPage(int i) const
{
    return i >= 0 && i < PageCount() ? PreviewPages[size_t(i)].get() : nullptr;
}

namespace {

// The climate line of a footer, a size smaller than the footer's text.
QString ClimateNoteRTF(const QString &note)
{
    return QStringLiteral("\\sb120\\f4\\fs16 ") + RtfUserText(note) + QStringLiteral("\\par ");
}

} // namespace

// An empty text means no climate line at all. The footer's measuring and its printing both ask
// here, so the reserved height matches what is drawn.
QString TBReport::ClimateNoteText() const
{
    if (!UsesClimate() || !ReportHooks().ClimateNote)
        return {};
    return ReportHooks().ClimateNote();
}

QString TBReport::PageTitle() const
{
    return DocumentTitle.isEmpty() ? CurrentPrintSettings().ReportTitle : DocumentTitle;
}

QString TBReport::RtfHeaderName() const
{
    return QStringLiteral("ReportRTFHeader");
}

// With no item object NextItem accepts a reference once the container finds it and loads no
// record. A report that prints from an object returns it here to be filled.
DBItem *TBReport::GetItem(bool)
{
    return nullptr;
}

void TBReport::GetColumnText(const TListHeaderFormatCol &, QString &) {}

// ---- Rendering driver ---------------------------------------------------

int TBReport::RunSection(int kind)
{
    // Runs one band and keeps the page loops from going on for ever when a band fits on no page.
    // PageFull with nothing drawn on a fresh page counts as a stall; the first is answered with
    // another page, the second gives the band up.
    const int r = PrintSection(kind, Rect);
    if (r != PageFull || !OnFreshPage()) {
        // A different answer, or a page that already holds something of the band, is progress, so
        // the count starts again.
        m_stalls = 0;
        return r;
    }
    // A fresh page held nothing more of this band than the last one did.
    if (++m_stalls < 2)
        return r;
    m_stalls = 0;
    WriteDebugLog(QStringLiteral("section %1 never fits on a page; left out").arg(kind), QStringLiteral("Warning"));
    if (kind == Item) {
        // Without this the driver would run the same item again instead of fetching the next one.
        ItemState = 0;
        return Done;
    }
    // The loop for the report's end leaves only on NothingMore, so Done would start the same band
    // over.
    return kind == ReportEnd ? NothingMore : Done;
}

// Splits the item table into blocks of columns when it is too wide for the page. An empty result
// means that Columns can be printed as it stands, either because one block is enough or because
// this print shows no table.
std::vector<TListHeaderFormat> TBReport::ItemTableBlocks()
{
    const TCurrentPrintSettings &s = CurrentPrintSettings();
    if (!(s.PrintMode == 0 || s.PrintCategory == 0) || Columns.ColumnCount() == 0)
        return {};
    // Chosen in points on the body of the page, for every output alike: the
    // screen's whole pixels would round the font and its smallest size
    // differently, and the preview would split the columns otherwise than
    // the printer and the PDF do.
    const TRect saved = Rect;
    // A4 with 20 mm margins at both sides gives a left edge of 56 and a right edge of 595 - 56 =
    // 539, a body of 483 points.
    Rect = {int(MarginsMM.Left * 72 / 25.4), int(MarginsMM.Top * 72 / 25.4),
            int(PaperSizeMM.x() * 72 / 25.4) - int(MarginsMM.Right * 72 / 25.4),
            int(PaperSizeMM.y() * 72 / 25.4) - int(MarginsMM.Bottom * 72 / 25.4)};
    // While this is set PixelsPerInch answers 72, so TableFit measures in points like the Rect
    // above. Both have to be put back before anything is drawn.
    m_pointUnits = true;
    std::vector<TListHeaderFormat> blocks;
    TableBlocks(Columns, blocks);
    m_pointUnits = false;
    Rect = saved;
    if (blocks.size() < 2) {
        // The size caps are keyed by the address of a format object. This vector ends with the
        // function, and a later format at the same address would inherit a cap that was not meant
        // for it.
        for (const TListHeaderFormat &old : blocks)
            m_tableCaps.erase(&old);
        return {};
    }
    // The blocks' font size in the output's own units.
    const double scale = PixelsPerInch() / 72.0;
    for (const TListHeaderFormat &block : blocks)
        if (const auto cap = m_tableCaps.find(&block); cap != m_tableCaps.end())
            cap->second = std::max(1, int(cap->second * scale + 0.5));
    // Returning the vector does not move its elements in memory, so the caps registered under
    // their addresses stay attached.
    return blocks;
}

// Columns is a copy with an address of its own, so the block's cap is registered for it again. The
// cap of the block before goes first, as the new block may have none.
void TBReport::UseItemTableBlock(const std::vector<TListHeaderFormat> &blocks, size_t i)
{
    m_tableCaps.erase(&Columns);
    Columns = blocks[i];
    if (const auto cap = m_tableCaps.find(&blocks[i]); cap != m_tableCaps.end())
        m_tableCaps[&Columns] = cap->second;
}

namespace {
QString LayoutKey(const TListHeaderFormat &format);
} // namespace

bool TBReport::NamesWithGroupPath() const
{
    return CurrentPrintSettings().WithGroupNames;
}

// Drives one complete run over the pages. The order matters: the twin supplies the cell widths,
// these decide the hidden columns and the blocks, and the first block must be in place before the
// first page prints its titles.
void TBReport::Render()
{
    MeasureTwin();
    if (OmitEmptyTextColumns) {
        // The twin has seen every row the table prints.
        if (const auto learnt = m_cellNeeds.find(LayoutKey(Columns)); learnt != m_cellNeeds.end()) {
            // A column is hidden only when its texts were seen and all had no width. One the twin
            // learnt nothing about stays, as do columns whose Kind is not 0.
            for (TListHeaderFormatCol &column : Columns.Columns) {
                const auto cell = learnt->second.find(column.ID);
                if (column.Visible && column.Kind == 0 && cell != learnt->second.end() && cell->second <= 0)
                    column.Visible = false;
            }
            m_fits.clear();
        }
    }
    m_itemRowsDrawn = false;
    PageNumber = 0;
    m_stalls = 0;
    Stage = ReportStart;
    // A table of items wider than the page prints in blocks of columns: all
    // rows with the first block, then all rows again with the next, each
    // block under its own titles.
    const TListHeaderFormat whole = Columns;
    const std::vector<TListHeaderFormat> blocks = ItemTableBlocks();
    // NextItem adds one before it reads, so this is the position before the first item; each
    // further pass starts from it again.
    const int firstItem = ItemIndex;
    if (!blocks.empty())
        UseItemTableBlock(blocks, 0);
    NewPage();
    ItemState = 1;
    int r = RunSection(ReportStart);
    while (r == PageFull) {
        NewPage();
        r = RunSection(ReportStart);
    }
    // A table that is not split still needs its one pass, although the list of blocks is then
    // empty.
    const size_t passes = std::max<size_t>(1, blocks.size());
    bool anyItem = false;
    for (size_t pass = 0; pass < passes; ++pass) {
        if (pass > 0) {
            // Only a table of rows goes round again for its next columns;
            // a report whose items print in detail is printed once.
            if (!anyItem || !m_itemRowsDrawn)
                break;
            UseItemTableBlock(blocks, pass);
            ItemIndex = firstItem;
            Stage = Item;
            // The next block goes below the last one where it fits as a
            // table would, else on a new page (which prints its titles).
            const int rows = References ? int(References->size()) : 0;
            if (TableWaitsForPage(Columns, Rect, rows)) {
                NewPage();
            } else {
                // Leaves a blank line between the blocks. The titles are printed by hand here,
                // because no new page does it.
                Rect.Top += LineHeight();
                PrintSection(ColumnTitles, Rect);
            }
            // The pass before may have ended with NothingMore, and the item loop below would then
            // not start.
            r = Done;
        }
        ItemState = 0;
        Stage = Item;
        // An item that meets PageFull keeps ItemState at 1, so after NewPage the same item goes
        // on. A new one is fetched only when the section has set ItemState back to 0.
        while (r != NothingMore) {
            if (r == PageFull)
                NewPage();
            if (ItemState == 0 && !NextItem())
                break;
            anyItem = true;
            r = RunSection(Item);
        }
    }
    if (!blocks.empty()) {
        // The caps must go while the formats they point to still exist. Columns then gets its full
        // layout back, so the report does not keep the last block's hidden columns.
        m_tableCaps.erase(&Columns);
        for (const TListHeaderFormat &old : blocks)
            m_tableCaps.erase(&old);
        Columns = whole;
    }
    // This stage tells NewPage to leave out the column titles on pages that hold only the closing
    // part.
    Stage = ReportEnd;
    // Done repeats the section, so a closing part may come in several steps and must end with
    // NothingMore.
    do {
        r = RunSection(ReportEnd);
        if (r == PageFull)
            NewPage();
    } while (r != NothingMore);
    // EndPage takes the page it closes to be PageNumber - 1, since NewPage raises the number
    // before calling it. For the last page the number is raised by hand: with three pages it
    // becomes 4, page 3 is closed, and it goes back to 3.
    PageNumber += 1;
    EndPage();
    PageNumber -= 1;
}

// Closes the page before, opens the next one on the output in use and prints its fixed parts,
// leaving in Rect the room for the body between header and footer.
void TBReport::NewPage()
{
    const int before = PageNumber;
    PageNumber += 1;
    if (before != 0)
        EndPage();
    TRect body;
    // A page outside the selection is drawn as well, into a picture that EndPage drops, so that
    // its items are used up and the page count goes on.
    if (PreviewMode || !IsPageSelected(PageNumber)) {
        m_pagePicture = std::make_unique<QPicture>();
        m_picturePainter = std::make_unique<QPainter>(m_pagePicture.get());
        m_picturePainter->fillRect(QRect(QPoint(0, 0), ScreenPageSize), Qt::white);
        m_page = std::make_unique<TPainterPage>(*m_picturePainter, TBPage::PictureOutput, m_screenDpi, BodyFontFamily);
        body = ScreenPrintRect;
    } else if (PdfMode) {
        m_pdfPage = HPDF_AddPage(m_pdf->Handle());
        m_pdf->Check("HPDF_AddPage");
        if (!m_pdfPage)
            m_pdf->Check(HPDF_GetError(m_pdf->Handle()), "HPDF_AddPage");
        m_pdf->Check(HPDF_Page_SetSize(m_pdfPage, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT), "HPDF_Page_SetSize");
        const int width = int(HPDF_Page_GetWidth(m_pdfPage));
        const int height = int(HPDF_Page_GetHeight(m_pdfPage));
        PdfPageSize = QSize(width, height);
        // A PDF page is measured in 1/72 inch, so a margin of 20 mm becomes 56 units.
        PdfPrintRect = {int(MarginsMM.Left * 72 / 25.4), int(MarginsMM.Top * 72 / 25.4),
                        width - int(MarginsMM.Right * 72 / 25.4), height - int(MarginsMM.Bottom * 72 / 25.4)};
        m_page = std::make_unique<TPdfPage>(*m_pdf, m_pdfFonts, m_pdfPage, height);
        body = PdfPrintRect;
    } else {
        // Beginning the painter opens the first sheet, so newPage is called only from the second
        // selected page on. With no page selected the printer is not started at all.
        if (!PrintStarted) {
            m_printerPainter = std::make_unique<QPainter>();
            if (!m_printer || !m_printerPainter->begin(m_printer))
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_PRINTERERROR")));
            PrintStarted = true;
        } else {
            m_printer->newPage();
        }
        m_page = std::make_unique<TPainterPage>(*m_printerPainter, TBPage::PrinterOutput, m_printerDpi, BodyFontFamily);
        body = PrinterPrintRect;
    }
    Rect = body;
    // Set before the header is printed: PrintRTF then sees a fresh page and draws the header
    // instead of asking for another page.
    m_freshTop = Rect.Top;
    PrintSection(PageHeader, Rect);
    if (PageNumber == 1)
        PrintSection(ProjectData, Rect);
    if (Stage != ReportEnd)
        PrintSection(ColumnTitles, Rect);
    // The footer's height is taken off the body now, so that the bands stop above it; EndPage
    // gives it back.
    FooterHeight = MeasureFooter();
    Rect.Bottom -= FooterHeight;
    // From here on a page counts as fresh while nothing stands below the header, the project data
    // and the titles.
    m_freshTop = Rect.Top;
}

void TBReport::EndPage()
{
    // Turns Rect into the strip reserved for the footer, however far down the body was filled.
    Rect.Top = Rect.Bottom;
    Rect.Bottom += FooterHeight;
    // Marks the strip as fresh, since PrintRTF would otherwise answer PageFull in so low an area
    // and leave the footer out.
    m_freshTop = Rect.Top;
    PrintSection(PageFooter, Rect);
    if (m_pagePicture) {
        // The page draws with the painter and the painter writes to the picture, so they are
        // released in this order. The painter has to be finished before the picture is handed
        // over.
        m_page.reset();
        m_picturePainter.reset();
        if (PreviewMode && IsPageSelected(PageNumber - 1))
            PreviewPages.push_back(std::move(m_pagePicture));
        m_pagePicture.reset();
    }
}

// Must follow the PageFooter band of PrintSection in its conditions and spacing: a line counted in
// one place only would leave a gap or run into the margin. It needs an open page, as measuring
// without one gives 0.
int TBReport::MeasureFooter()
{
    int h = 0;
    const TPrintingOptions &o = PrintingOptions();
    // Name and date share one line, so an empty paragraph with the same spacing stands for both.
    if ((!NoProjectMode() && o.PrintingFlagsProjektName) || o.PrintingFlagsDate)
        h = MeasureRTFText(Rect, QStringLiteral("\\sb360\\f4\\fs20\\par "));
    if (ReportProgramOptions().ProgramSign)
        h += MeasureRTFText(Rect, ProgramSignatureRTF(QString()));
    if (const QString note = ClimateNoteText(); !note.isEmpty())
        h += MeasureRTFText(Rect, ClimateNoteRTF(note));
    return h;
}

// Accepts single numbers and ranges parted by semicolons or commas. For "2-4;7" page 7 fails the
// range and matches the second part; page 5 matches neither.
bool TBReport::IsPageSelected(int n) const
{
    const QString &selection = CurrentPrintSettings().PageSelection;
    if (selection.isEmpty())
        return true;
    // The selection means the numbers printed on the pages: with a start number of 5 the first
    // page is found under 5, not under 1.
    const int p = CurrentPrintSettings().StartPageNumber + n - 1;
    QString rest = selection;
    while (!rest.isEmpty()) {
        int cut = -1;
        for (int i = 0; i < rest.size(); ++i)
            if (rest[i] == QLatin1Char(';') || rest[i] == QLatin1Char(',')) {
                cut = i;
                break;
            }
        const QString part = cut < 0 ? rest : rest.left(cut);
        rest = cut < 0 ? QString() : rest.mid(cut + 1);
        const int dash = int(part.indexOf(QLatin1Char('-')));
        bool ok1 = false, ok2 = false;
        // Both ends of a range must be numbers, so "3-" selects nothing. A part that cannot be
        // read is passed over and the others still count.
        if (dash >= 0) {
            const int a = part.left(dash).trimmed().toInt(&ok1);
            const int b = part.mid(dash + 1).trimmed().toInt(&ok2);
            if (ok1 && ok2 && a <= p && p <= b)
                return true;
        } else if (part.trimmed().toInt(&ok1) == p && ok1) {
            return true;
        }
    }
    return false;
}

// ---- Items ----------------------------------------------------------------

bool TBReport::NextItem()
{
    // Moves to the next reference that can be found and, where there is an item object, loaded.
    // False means the end of the list; ItemIndex then stands past the last entry.
    bool found = false;
    // A reference whose item is gone is passed over; the report goes on with
    // the next one.
    while (!found) {
        ItemIndex += 1;
        // A report without references or without a container has no items, and its item loop ends
        // at the first call.
        if (!References || !Container || ItemIndex >= int(References->size()))
            break;
        const Reference reference = (*References)[size_t(ItemIndex)];
        // Besides testing for the item, this makes it the container's current one, from which the
        // ID and the record are read below.
        if (!Container->FindItem(qint16(reference.TypeCode), reference.GroupID, reference.Name)) {
            WriteDebugLog(QStringLiteral("report: item %1 not found, left out").arg(reference.Name),
                          QStringLiteral("Warning"));
            continue;
        }
        found = true;
        QString displayName = reference.Name;
        if (NamesWithGroupPath()) {
            const QString path = GroupPath ? GroupPath(reference.GroupID)
                                           : Container->GetGroupPath(qint16(reference.TypeCode - 1), reference.GroupID,
                                                                     QStringLiteral("\\"), true);
            QString trimmed = path;
            while (trimmed.endsWith(QLatin1Char('\\')))
                trimmed.chop(1);
            if (!trimmed.isEmpty())
                displayName = trimmed + QStringLiteral(" - ") + displayName;
        }
        if (DBItem *item = GetItem(true)) {
            const qint32 id = Container->CurrentItemID();
            item->SetNameAndID(reference.Name, id);
            // Clearing found before going on keeps the loop running, so one bad record costs one
            // item and not the rest of the list.
            if (!item->LoadFromRecord(*Container)) {
                // A damaged record was reported by the reader; the item is
                // left out and the report goes on.
                found = false;
                continue;
            }
            // The path macros of network names take the group's path; the
            // item-name macro its own name, not the name with the group in
            // front that the report prints.
            QString whole, upper;
            Container->GetGroupPathParts(qint16(reference.TypeCode - 1), reference.GroupID, whole, upper);
            item->SetNetworkNames(whole, upper);
            item->SetNameAndID(displayName, id);
            item->SetPath(QString(), reference.GroupID);
        }
    }
    // Marks the item as begun. It is set at the end of the list too, so callers go by the return
    // value.
    ItemState = 1;
    return found;
}

// ---- Geometry ---------------------------------------------------------------

int TBReport::PixelsPerInch() const
{
    // The order of the tests matters: layout in points overrides an open page, and an open page
    // overrides the output mode, because in a PDF run a page left out is a screen picture with
    // another resolution.
    if (m_pointUnits)
        return 72;
    if (m_page)
        return m_page->PixelsPerInch();
    return PdfMode ? 72 : m_screenDpi;
}

int TBReport::MMToPixelsX(int mm) const
{
    // The fraction is cut off: 10 mm at 96 dpi are 37 pixels.
    return int(mm * PixelsPerInch() / 25.4);
}

bool TBReport::OnFreshPage() const
{
    // Without an open page the answer is no, so before the first page a band is not taken to stand
    // on a fresh one.
    return m_page && Rect.Top <= m_freshTop;
}

// The first item stays below the report's heading, and an item that already stands on a fresh page
// gets no second break, which would leave an empty page.
bool TBReport::StartsOnNewPage() const
{
    return ItemIndex > 0 && ReportProgramOptions().ForceNewPage && !OnFreshPage();
}

bool TBReport::TableWaitsForPage(TListHeaderFormat &format, const TRect &rect, int rows)
{
    // Waiting there would bring only another page just as empty.
    if (OnFreshPage())
        return false;
    // With lines of 20 units, one title line and 10 rows this is 20 * (12 + 1) + 4 = 264. With 200
    // left the table waits, provided that a fresh page holds 264. A longer table starts here and
    // runs over, unless even its titles and three lines (84) do not fit.
    const int needed = ColumnTitleHeight(format, rows + 2);
    if (needed > rect.Height() && needed <= FreshBodyHeight())
        return true;
    return ColumnTitleHeight(format, 3) > rect.Height();
}

// At the top of a page the answer is yes whatever the height, otherwise a block taller than a page
// would be put off again and again.
bool TBReport::FitsOnPage(const TRect &rect, int mm) const
{
    return MMToPixelsX(mm) < rect.Height() || (m_page && rect.Top <= m_freshTop);
}

// A PDF uses 10 points whatever size is set for the report font.
void TBReport::SelectBodyFont()
{
    if (m_page)
        m_page->SelectFont(0, false, PdfMode ? 10 : BodyFontPoints);
}

int TBReport::LineHeight()
{
    SelectBodyFont();
    // The PDF line is fixed at 14 units, to go with the fixed font size; the same value serves
    // before a page exists.
    if (PdfMode)
        return 14;
    return m_page ? m_page->LineHeight() : 14;
}

QSize TBReport::PageSize() const
{
    // PdfMode alone is not enough: in a PDF run a page outside the selection is drawn as a picture
    // and has the screen's size.
    if (PdfMode && m_page && m_page->OutputMode() == TBPage::PdfOutput)
        return PdfPageSize;
    if (m_pagePicture)
        return ScreenPageSize;
    return PrinterPageSize;
}

QString TBReport::RightTabRTF() const
{
    const int width = std::max(1, PageSize().width());
    // Turns the body's width into twips, less 180: a PDF body of 483 on a page of 595 is 170 mm,
    // 170 * 14400 / 254 = 9637, so the tab stands at 9457. The 64-bit start keeps the products
    // from overflowing.
    const qint64 t = qint64(Rect.Right - Rect.Left) * PaperSizeMM.x() / width * 14400 / 254 - 180;
    return QStringLiteral("\\tqr\\tx") + QString::number(t) + QLatin1Char(' ');
}

// ---- RTF on the page ---------------------------------------------------------

int TBReport::PrintRTF(TRect &rect, TMemoryStream &stream, bool split)
{
    // Prints a stream from its present position. On PageFull the position marks the text still to
    // come, so the caller opens a page and calls again with the same stream.
    if (!m_page)
        return Done;
    SelectBodyFont();
    RTFPrint renderer(BodyFontPoints);
    renderer.KeepValueColumn = KeepValueColumn;
    const int half = PageSize().height() / 2;
    // A single byte left over counts as the end; PrintRest uses the same test.
    while (stream.Position() + 1 < stream.Size()) {
        TRect copy = rect;
        // Measuring reads on in the stream, so the position is noted and set back before the
        // drawing.
        const qint64 start = stream.Position();
        renderer.MeasureOnly = true;
        renderer.Render(*m_page, copy, stream, split);
        stream.SetPosition(start);
        if (copy.Top > copy.Bottom) {
            // A text taller than half a page is not kept together: it is measured again with
            // splitting allowed. Shorter ones go to the next page whole.
            if (!split && copy.Top - rect.Top > half) {
                split = true;
                continue;
            }
            // On a fresh page the text is drawn where it stands: another
            // page would have no more room.
            const bool fresh = rect.Top <= m_freshTop;
            // Only a short remainder of the page is given up. With more than half of it left,
            // drawing starts here.
            if (rect.Bottom - rect.Top < half && !fresh)
                return PageFull;
        }
        renderer.MeasureOnly = false;
        renderer.Render(*m_page, rect, stream, split);
        // The renderer consumed nothing, so another round would do the same for ever.
        if (stream.Position() == start)
            break;
    }
    return Done;
}

// Continues the text in the RTF member that an earlier page had no room for; with nothing left it
// answers Done.
int TBReport::PrintRest(TRect &rect)
{
    if (RTF.Position() + 1 < RTF.Size())
        return PrintRTF(rect, RTF, false);
    return Done;
}

// Setting the position to the end marks the rest as used, so that PrintRest does not bring it out
// a second time.
void TBReport::CopyRest(TClipboardStream &target)
{
    const qint64 pos = RTF.Position();
    if (pos < RTF.Size())
        target.RtfPart.WriteBytes(RTF.Data().mid(qsizetype(pos), qsizetype(RTF.Size() - pos)));
    RTF.SetPosition(RTF.Size());
}

// The stream lives only during this call. After PageFull the caller has to pass the whole text
// again, as no position survives.
int TBReport::PrintRTFText(TRect &rect, const QString &rtf)
{
    TPrintfStringStream stream;
    stream.WriteText(rtf);
    // PrintRTF starts at the stream's position, which stands after the text just written.
    stream.SetPosition(0);
    return PrintRTF(rect, stream, false);
}

// Returns the height the text would take and leaves the caller's rectangle alone. The stream is
// read on and not set back, so it must be rewound before it is printed.
int TBReport::MeasureRTF(const TRect &rect, TMemoryStream &stream)
{
    if (!m_page)
        return 0;
    SelectBodyFont();
    RTFPrint renderer(BodyFontPoints);
    renderer.KeepValueColumn = KeepValueColumn;
    renderer.MeasureOnly = true;
    TRect copy = rect;
    renderer.Render(*m_page, copy, stream, false);
    return copy.Top - rect.Top;
}

int TBReport::MeasureRTFText(const TRect &rect, const QString &rtf)
{
    TPrintfStringStream stream;
    stream.WriteText(rtf);
    stream.SetPosition(0);
    return MeasureRTF(rect, stream);
}

// ---- Tables ----------------------------------------------------------------

namespace {

// The title and cell drawing of the column layouts on a report page. Sizes
// are output units; the Symbol face's letters are drawn as the Greek letters
// they stand for.
class PageTitleTarget : public TTitleDrawTarget {
public:
    // Keeps a reference to the page, so a target must not outlive it; the drawing methods create
    // one for a single call.
    PageTitleTarget(TBPage &page) : m_page(page) {}
    int Measure(int fontKind, int size, int script, const QString &text) override
    {
        // The width depends on the font selected on the page, so the selection comes before the
        // measuring.
        Select(size, script);
        return m_page.TextWidth(fontKind == 4 ? SymbolToUnicode(text) : text);
    }
    void Draw(int fontKind, int size, int script, const QRect &rect, int xOffset, int yOffset,
              const QString &text) override
    {
        Select(size, script);
        m_page.DrawText(rect.left() + xOffset, rect.top() + yOffset, fontKind == 4 ? SymbolToUnicode(text) : text);
    }

private:
    void Select(int size, int script)
    {
        // Sizes arrive in output units while the page takes points: 13 units at 96 dpi are 9.75
        // points.
        double points = size * 72.0 / std::max(1, m_page.PixelsPerInch());
        if (script != 0)
            points = ScriptFontPoints(points, 2.0 / 3.0);
        m_page.SelectFont(0, false, points);
    }
    TBPage &m_page;
};

// Derives the row metrics from the font size, rounded to whole units: size 13 gives a line height
// of 15, a character width of 5 and a leading of 1.
void MeasureFormat(TListHeaderFormat &format, int size)
{
    format.LineHeight = qint16(std::floor(float(size) * 1.185f + 0.5f));
    format.CharWidth = qint16(std::floor(float(size) * 0.4f + 0.5f));
    format.Leading = qint16(std::floor(float(size) * 0.042f + 0.5f));
}

} // namespace

void TBReport::LoadColumns(TListHeaderFormat &format, const QString &title, const QString &orderName,
                           const std::function<void(TListHeaderFormat &)> &fallback)
{
    format.Clear();
    // The titles are the document's: in its language, whoever makes the
    // report (the print dialog, an export, an automation call).
    const DocumentOutputScope document;
    // The built-in layout comes first, the fallback fills in only when that brought no columns,
    // and the user's column order is applied last, because it needs the columns to be there.
    LoadFromResource(format, title);
    if (format.ColumnCount() == 0 && fallback)
        fallback(format);
    ReadColumnOrder(format, ProductKeyName(), orderName);
}

// Removing the marker makes the explanation behind it part of the title. TitleWords would
// otherwise cut the text there.
void TBReport::SpellOutTitles(TListHeaderFormat &format)
{
    for (TListHeaderFormatCol &column : format.Columns)
        for (TListHeaderFormatColLine &line : column.Lines)
            line.Text.remove(QStringLiteral("\\;"));
}

int TBReport::TableFontSize() const
{
    const double points = PdfMode ? 10 : BodyFontPoints;
    // 10 points give 13 units at 96 dpi and 10 in a PDF. The lower limit of 1 keeps later
    // divisions and font calls valid.
    return std::max(1, int(points * PixelsPerInch() / 72.0 + 0.5));
}

// Records the size in m_tableSize, from which DrawText takes it, so it has to run for a table
// before the cells of that table are drawn.
int TBReport::FitTable(const TListHeaderFormat &format)
{
    m_tableSize = TableFit(format).Size;
    return m_tableSize;
}

std::vector<int> TBReport::ColumnWidths(const TListHeaderFormat &format)
{
    return TableFit(format).Widths;
}

namespace {

// Text widths for the table layout, from the body face at a reference size
// (in output units: a size of s units makes a text s / Reference as wide).
// PDF pages and painters use the same font files, so one measure serves
// every output.
constexpr double ReferenceSize = 100;

class LayoutMeasure {
public:
    explicit LayoutMeasure(const QString &family)
    {
        // Hinting and kerning are switched off so that a width grows in step with the font size
        // and one measurement at 100 can be scaled to any other.
        QFont font(family);
        font.setPixelSize(int(ReferenceSize));
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        m_metrics = std::make_unique<QFontMetricsF>(font);
    }
    double Plain(const QString &text) const { return m_metrics->horizontalAdvance(text); }
    // A piece of title markup: superscripts and subscripts at scriptFactor
    // of the text's size, the Symbol font's letters as their Greek ones.
    double Title(const QString &markup, double scriptFactor) const
    {
        double width = 0;
        int script = 0;
        bool symbol = false;
        QString rest = markup;
        while (!rest.isEmpty()) {
            QString token;
            const int code = NextTitleToken(rest, token);
            // A token is the text in front of the markup found, so it is counted with the old
            // state before the code changes that state.
            if (!token.isEmpty())
                width += Plain(symbol ? SymbolToUnicode(token) : token) * (script != 0 ? scriptFactor : 1.0);
            if (code == tmSuperscript || code == tmSubscript)
                script = 1;
            else if (code == tmSymbol)
                symbol = true;
            else if (code == tmPlain)
                script = 0, symbol = false;
            else if (code == tmExplanation)
                break;
        }
        return width;
    }

private:
    std::unique_ptr<QFontMetricsF> m_metrics;
};

// Building the metrics is done once for each family. The entries live in a static map, so the
// returned reference stays good for later calls.
const LayoutMeasure &Measure(const QString &family)
{
    static std::map<QString, std::unique_ptr<LayoutMeasure>> measures;
    std::unique_ptr<LayoutMeasure> &m = measures[family];
    if (!m)
        m = std::make_unique<LayoutMeasure>(family);
    return *m;
}

// The words of a title row up to its explanation, each with the markup in
// force at its start, so that it can be drawn on a line of its own.
QStringList TitleWords(const TListHeaderFormatCol &column, int row)
{
    QString title = column.TitleText(row);
    const qsizetype explanation = title.indexOf(QStringLiteral("\\;"));
    if (explanation >= 0)
        title.truncate(explanation);
    QStringList words;
    QString word, state;
    bool shows = false;
    QString rest = title;
    while (!rest.isEmpty()) {
        QString token;
        const int code = NextTitleToken(rest, token);
        const QStringList parts = token.split(QLatin1Char(' '));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                // Repeated spaces make no empty words, as a word counts only once it has visible
                // text.
                if (shows)
                    words << word;
                word = state;
                shows = false;
            }
            QString piece = parts[i];
            // The token comes with its backslashes plain. The word will be read as markup again,
            // so they are doubled here.
            piece.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            word += piece;
            shows = shows || !piece.isEmpty();
        }
        switch (code) {
        case tmSuperscript: state = QStringLiteral("\\u"); word += state; break;
        case tmSubscript: state = QStringLiteral("\\d"); word += state; break;
        case tmSymbol: state = QStringLiteral("\\f"); word += state; break;
        case tmPlain: state.clear(); word += QStringLiteral("\\p"); break;
        default: break;
        }
    }
    // A word of markup alone shows nothing.
    if (shows)
        words << word;
    return words;
}

// The layout's identity for its learnt widths: its name, and each column's
// ID and titles (a block of columns is the same layout).
QString LayoutKey(const TListHeaderFormat &format)
{
    // Visibility is left out on purpose of the key: widths learnt for the full table also serve
    // its blocks. TableFit adds visibility to its own key.
    QString key = format.Name();
    for (const TListHeaderFormatCol &column : format.Columns)
        key += QLatin1Char('|') + QString::number(column.ID) + QLatin1Char(':') + column.TitleText(0) +
               QLatin1Char('/') + column.TitleText(1);
    return key;
}

} // namespace

void TBReport::LearnCellWidths(const TListHeaderFormat &format, const TListHeaderFormatCol &column,
                               const QString &text)
{
    // Kept per unit of font size: a text 250 wide at size 100 is stored as 2.5 and takes 32.5
    // units at size 13. A width learnt in one output therefore serves the others.
    const double width = Measure(BodyFontFamily).Plain(StripColorPrefix(text)) / ReferenceSize;
    double &need = m_cellNeeds[LayoutKey(format)][column.ID];
    need = std::max(need, width);
}

void TBReport::FitColumnsToRows(const TListHeaderFormat &format, int rows,
                                const std::function<QString(int, const TListHeaderFormatCol &)> &text,
                                const std::function<bool(int)> &shown)
{
    // Lets a report that knows its rows in advance have their texts measured before the first line
    // is drawn. The filter is optional; rows it refuses do not widen a column.
    if (rows <= 0 || !text)
        return;
    for (int r = 0; r < rows; ++r) {
        if (shown && !shown(r))
            continue;
        for (int p = 0; p < format.ColumnCount(); ++p)
            if (const TListHeaderFormatCol *column = format.GetColumn(p); column && column->Visible)
                LearnCellWidths(format, *column, text(r, *column));
    }
    // The widths found before knew less.
    m_fits.clear();
}

// The maker is called at once for the report itself and again by MeasureTwin, so it must be able
// to build an equal report a second time.
std::unique_ptr<TBReport> TBReport::WithTwin(const std::function<std::unique_ptr<TBReport>()> &make)
{
    std::unique_ptr<TBReport> report = make ? make() : nullptr;
    if (report)
        report->Remake = make;
    return report;
}

void TBReport::MeasureTwin()
{
    // The twin runs through Render as well and would come back here; this test and the cleared
    // maker below stop it from making a twin of its own.
    if (!Remake || m_measuring)
        return;
    std::unique_ptr<TBReport> twin = Remake();
    if (!twin)
        return;
    twin->m_measuring = true;
    twin->Remake = nullptr;
    QByteArray scratch;
    // Unseen: what it would tell the user goes to the log only (the real
    // rendering tells it), and a twin that fails leaves the layouts' own
    // widths.
    HeadlessPromptService quiet;
    const ScopedPromptService silence(&quiet);
    // The PDF bytes are thrown away; only the cell widths gathered during the drawing are wanted,
    // and they are taken over only when the whole run succeeded.
    if (twin->ExportPDF(PrintingForm, scratch))
        m_cellNeeds = std::move(twin->m_cellNeeds);
    m_fits.clear();
}

// Finds the largest font size at which the table fits the body, then the column widths and the
// wrapped titles at that size. The returned reference points into m_fits, so it does not survive
// the next clearing of it.
const TBReport::TTableFit &TBReport::TableFit(const TListHeaderFormat &format)
{
    const int body = std::max(1, Rect.Right - Rect.Left);
    int top = TableFontSize();
    // A capped format starts no higher than its cap, so the blocks of one split table come out in
    // the same size.
    if (const auto cap = m_tableCaps.find(&format); cap != m_tableCaps.end())
        top = std::min(top, cap->second);
    const QString layout = LayoutKey(format);
    // Whatever changes the result has to be in this key: the layout, the body's width, the
    // starting size and the visible columns. The learnt widths are not in it, which is why new
    // ones clear m_fits.
    QString key = layout + QStringLiteral("#%1#%2#").arg(body).arg(top);
    for (int p = 0; p < format.ColumnCount(); ++p)
        key += format.GetColumn(p)->Visible ? QLatin1Char('1') : QLatin1Char('0');
    if (const auto found = m_fits.find(key); found != m_fits.end())
        return found->second;

    const LayoutMeasure &measure = Measure(BodyFontFamily);
    const auto learnt = m_cellNeeds.find(layout);
    const int n = format.ColumnCount();
    // Hidden columns keep an empty list here, and the wrapping at the end skips them by it.
    std::vector<std::vector<QStringList>> words(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (column && column->Visible)
            for (int r = 0; r < format.TitleRows && r < 2; ++r)
                words[size_t(p)].push_back(TitleWords(*column, r));
    }
    // The smallest size is 7 points, 9 units at 96 dpi.
    const int floor = std::max(1, int(7 * PixelsPerInch() / 72.0 + 0.5));
    // The size of a title's indices against its text, as the page draws them.
    const auto ScriptFactor = [this](int size) {
        const double points = std::max(1, size) * 72.0 / std::max(1, PixelsPerInch());
        return ScriptFontPoints(points, 2.0 / 3.0) / points;
    };
    // The size goes down by half a point at a time, but by at least one unit, or the search would
    // stand still at low resolutions.
    const int step = std::max(1, int(0.5 * PixelsPerInch() / 72.0 + 0.5));
    // The widths at a size: need (nothing cut, titles wrapped at words),
    // titles on one line, and the layout's own width.
    std::vector<int> need(static_cast<size_t>(n)), oneLine(static_cast<size_t>(n)), own(static_cast<size_t>(n));
    const auto widthsAt = [&](int size) {
        const double scale = size / ReferenceSize;
        const double scripts = ScriptFactor(size);
        // The cell's margins (2 each side and the column's last unit) and a
        // small gap between neighbouring texts.
        const int margins = 5 + std::max(1, size / 5);
        long total = 0;
        for (int p = 0; p < n; ++p) {
            const TListHeaderFormatCol *column = format.GetColumn(p);
            need[size_t(p)] = oneLine[size_t(p)] = own[size_t(p)] = 0;
            if (!column || !column->Visible)
                continue;
            double word = 0, line = 0;
            for (const QStringList &row : words[size_t(p)]) {
                for (const QString &w : row)
                    word = std::max(word, measure.Title(w, scripts));
                line = std::max(line, measure.Title(row.join(QLatin1Char(' ')), scripts));
            }
            double data = 0;
            if (learnt != m_cellNeeds.end()) {
                if (const auto cell = learnt->second.find(column->ID); cell != learnt->second.end())
                    data = cell->second * ReferenceSize;
            }
            // The 2 per cent makes up for small differences between the scaled measure and the
            // text as drawn.
            need[size_t(p)] = int(std::ceil(std::max(word, data) * scale * 1.02)) + margins;
            // Without the cells' texts the layout's width stands for them.
            if (learnt == m_cellNeeds.end())
                need[size_t(p)] = std::max(need[size_t(p)], column->Width * int(std::floor(size * 0.4f + 0.5f)));
            // The three widths rise in order: oneLine is at least need and own at least oneLine.
            // The widening below relies on this when it goes from one to the next. A layout width
            // of 12 characters at size 13 counts as 12 * 5 = 60 units.
            oneLine[size_t(p)] = std::max(need[size_t(p)], int(std::ceil(line * scale * 1.02)) + margins);
            own[size_t(p)] = std::max(oneLine[size_t(p)], column->Width * int(std::floor(size * 0.4f + 0.5f)));
            total += need[size_t(p)];
        }
        return total;
    };
    int size = std::max(top, floor);
    // The test runs after each change of size, so when the loop ends the three vectors hold the
    // widths of the final size.
    while (widthsAt(size) > body && size > floor)
        size = std::max(floor, size - step);

    TTableFit fit;
    fit.Size = size;
    fit.Widths = need;
    long used = 0;
    for (int w : need)
        used += w;
    fit.Need = used;
    // What is left goes to titles on one line, then towards the layout's
    // widths, in proportion when it does not reach.
    for (const std::vector<int> *wanted : {&oneLine, &own}) {
        long growth = 0;
        for (int p = 0; p < n; ++p)
            growth += std::max(0, (*wanted)[size_t(p)] - fit.Widths[size_t(p)]);
        // With 30 units to spare and columns that want 40 and 20 more, they get 20 and 10. When
        // all wishes fit, each column gets its full share and the second round uses what remains.
        const long room = body - used;
        if (growth <= 0 || room <= 0)
            continue;
        for (int p = 0; p < n; ++p) {
            const int more = std::max(0, (*wanted)[size_t(p)] - fit.Widths[size_t(p)]);
            const int given = growth <= room ? more : int(qint64(more) * room / growth);
            fit.Widths[size_t(p)] += given;
            used += given;
        }
    }
    // Columns that do not fit even at the smallest size are narrowed to the
    // page (their texts step down further, and lose their ends only at last).
    if (used > body) {
        // Widths of 300, 200 and 100 in a body of 480 become 240, 160 and 80. Rounding down keeps
        // the sum within the page.
        long squeezed = 0;
        for (int p = 0; p < n; ++p) {
            fit.Widths[size_t(p)] = int(qint64(fit.Widths[size_t(p)]) * body / used);
            squeezed += fit.Widths[size_t(p)];
        }
        used = squeezed;
    }
    // The titles wrapped into their cells.
    fit.TitleLines.resize(size_t(n));
    fit.TitleLineCount = std::max<int>(1, format.TitleRows);
    const double scale = size / ReferenceSize;
    const double scripts = ScriptFactor(size);
    for (int p = 0; p < n; ++p) {
        if (words[size_t(p)].empty())
            continue;
        // The cell's inner width turned back to the reference size, with 1 per cent held in
        // reserve, so that the words can be compared without scaling each one.
        const double room = (fit.Widths[size_t(p)] - 5) / (scale * 1.01);
        int lines = 0;
        for (const QStringList &row : words[size_t(p)]) {
            QStringList shown;
            QString line;
            for (const QString &w : row) {
                const QString longer = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
                // A word is put on a new line only when something already stands on this one. A
                // word wider than the cell therefore gets a line of its own and is not broken.
                if (!line.isEmpty() && measure.Title(longer, scripts) > room) {
                    shown << line;
                    line = w;
                } else {
                    line = longer;
                }
            }
            // A row without words still adds one empty line, so a second title row keeps its place
            // under a blank first one.
            shown << line;
            lines += int(shown.size());
            fit.TitleLines[size_t(p)].push_back(shown);
        }
        fit.TitleLineCount = std::max(fit.TitleLineCount, lines);
    }
    return m_fits.emplace(key, std::move(fit)).first->second;
}

// Splits by the layout's own character widths, with no measuring. The first visible column is
// repeated in each block, so the rows can still be told apart.
std::vector<TListHeaderFormat> TBReport::SplitColumns(const TListHeaderFormat &format, int room)
{
    std::vector<int> visible;
    for (int p = 0; p < format.ColumnCount(); ++p)
        if (const TListHeaderFormatCol *column = format.GetColumn(p); column && column->Visible)
            visible.push_back(p);
    // With no second column to move there is nothing to split, whatever the width.
    if (visible.size() < 2)
        return {format};
    const auto width = [&](int p) { return std::max<int>(0, format.GetColumn(p)->Width); };
    const int first = width(visible[0]);
    std::vector<std::vector<int>> runs(1);
    int used = first;
    for (size_t i = 1; i < visible.size(); ++i) {
        const int w = width(visible[i]);
        // With room 60, a first column of 20 and others of 25, 25 and 15, the second 25 would make
        // 70 and opens a new run at 20 + 25, which the 15 fills to 60. An empty run takes its
        // column even when it is too wide, so no run stays empty.
        if (!runs.back().empty() && used + w > room) {
            runs.emplace_back();
            used = first;
        }
        runs.back().push_back(visible[i]);
        used += w;
    }
    std::vector<TListHeaderFormat> blocks;
    for (const std::vector<int> &run : runs) {
        TListHeaderFormat &block = blocks.emplace_back(format);
        // Starts at 1, so the repeated first column is not hidden.
        for (size_t i = 1; i < visible.size(); ++i)
            if (std::find(run.begin(), run.end(), visible[i]) == run.end())
                block.GetColumn(visible[i])->Visible = false;
    }
    return blocks;
}

// Splits by measured widths, unlike SplitColumns, and gives all blocks one font size. They are
// fitted to the present Rect and units, so the caller sets these first.
void TBReport::TableBlocks(const TListHeaderFormat &format, std::vector<TListHeaderFormat> &blocks)
{
    // The caps are keyed by the addresses of these elements, so they must go before the vector is
    // emptied.
    for (const TListHeaderFormat &old : blocks)
        m_tableCaps.erase(&old);
    blocks.clear();
    const int body = Rect.Right - Rect.Left;
    std::vector<int> visible;
    for (int p = 0; p < format.ColumnCount(); ++p)
        if (const TListHeaderFormatCol *column = format.GetColumn(p); column && column->Visible)
            visible.push_back(p);
    // What a block of the first column and a run of others needs at a size
    // (more than the body when it needs a smaller one).
    const auto needAt = [&](int size, const std::vector<int> &run) -> long {
        TListHeaderFormat block(format);
        for (int p : visible)
            block.GetColumn(p)->Visible = p == visible[0] || std::find(run.begin(), run.end(), p) != run.end();
        // The cap makes TableFit start at the size asked for. It is keyed by a local object and is
        // taken out again before that object ends.
        m_tableCaps[&block] = size;
        const TTableFit &fit = TableFit(block);
        m_tableCaps.erase(&block);
        // A smaller size in the answer means that the run did not fit at the size asked for. At
        // the smallest size it cannot drop further, and Need itself then shows the excess.
        return fit.Size == size ? fit.Need : long(body) + 1;
    };
    const int floor = std::max(1, int(7 * PixelsPerInch() / 72.0 + 0.5));
    // A table that fits at the smallest size stays in one piece and gets no cap; TableFit finds
    // its size when it is drawn.
    if (visible.size() < 2 || needAt(floor, std::vector<int>(visible.begin() + 1, visible.end())) <= body) {
        blocks.push_back(format);
        return;
    }
    const auto runsAt = [&](int size) {
        std::vector<std::vector<int>> runs(1);
        for (size_t i = 1; i < visible.size(); ++i) {
            std::vector<int> longer = runs.back();
            longer.push_back(visible[i]);
            if (!runs.back().empty() && needAt(size, longer) > body)
                runs.push_back({visible[i]});
            else
                runs.back() = longer;
        }
        return runs;
    };
    // The smallest size sets the least number of blocks. The loop then goes down from the normal
    // size and takes the first one that needs no more: if 7 points give two blocks and 10 give
    // three, it stops where two are enough.
    const std::vector<std::vector<int>> fewest = runsAt(floor);
    int size = floor;
    std::vector<std::vector<int>> runs = fewest;
    const int step = std::max(1, int(0.5 * PixelsPerInch() / 72.0 + 0.5));
    for (int s = TableFontSize(); s > floor; s -= step) {
        std::vector<std::vector<int>> at = runsAt(s);
        if (at.size() <= fewest.size()) {
            size = s;
            runs = std::move(at);
            break;
        }
    }
    for (const std::vector<int> &run : runs) {
        TListHeaderFormat &block = blocks.emplace_back(format);
        for (size_t i = 1; i < visible.size(); ++i)
            if (std::find(run.begin(), run.end(), visible[i]) == run.end())
                block.GetColumn(visible[i])->Visible = false;
    }
    // Done only after the last block is in, because a growing vector moves its elements and the
    // addresses used as keys would change.
    for (const TListHeaderFormat &block : blocks)
        m_tableCaps[&block] = size;
}

int TBReport::RtfRoom(const QByteArray &document) const
{
    if (m_rtfRoom > 0)
        return m_rtfRoom;
    // The last value of a control word in the document, or the fallback.
    const auto declared = [&](const char *word, int fallback) {
        const QByteArray key = QByteArray("\\") + word;
        const qsizetype at = document.lastIndexOf(key);
        if (at < 0)
            return fallback;
        // Only digits directly behind the word count. A word without a number, or a longer word
        // that merely begins the same, falls back to the report's own paper and margins.
        qsizetype end = at + key.size();
        while (end < document.size() && std::isdigit(static_cast<unsigned char>(document[end])))
            ++end;
        bool ok = false;
        const int value = document.mid(at + key.size(), end - at - key.size()).toInt(&ok);
        return ok ? value : fallback;
    };
    const auto twips = [](int mm) { return int(mm * 1440 / 25.4); };
    // A4 with 20 mm margins gives 11905 - 1133 - 1133 = 9639 twips when the document declares
    // nothing.
    const int width = declared("paperw", twips(PaperSizeMM.x())) - declared("margl", twips(MarginsMM.Left)) -
                      declared("margr", twips(MarginsMM.Right));
    // The document's head is written before any table: its page holds.
    m_rtfRoom = std::max(100, width);
    return m_rtfRoom;
}

void TBReport::RtfTableBlocks(const TListHeaderFormat &format, const QByteArray &document,
                              std::vector<TListHeaderFormat> &blocks) const
{
    // The layout widths are characters of 100 twips, so 9639 twips leave room for 96. The lower
    // limit of 100 in RtfRoom keeps this at one character or more.
    blocks = SplitColumns(format, RtfRoom(document) / 100);
}

namespace {

// The twips of the visible columns of a format, 100 a character.
int RtfTableTwips(const TListHeaderFormat &format)
{
    int twips = 0;
    for (int p = 0; p < format.ColumnCount(); ++p)
        if (const TListHeaderFormatCol *column = format.GetColumn(p); column && column->Visible)
            twips += column->Width * 100;
    return twips;
}

} // namespace

int TBReport::RtfCellEdge(const TListHeaderFormat &format, TClipboardStream &target, int x) const
{
    // A row wider than the document's text is narrowed to it, the cells in
    // proportion (their texts wrap inside them), so that no cell lies
    // beyond the page.
    const int total = RtfTableTwips(format);
    const int room = RtfRoom(target.RtfPart.Data());
    // With 12000 twips of columns and room for 9600, an edge at 3000 moves to 2400. The 64-bit
    // product keeps wide tables from overflowing.
    return total > room ? int(qint64(x) * room / total) : x;
}

// Also writes the line height and the other metrics into the format and notes the font size, so it
// has to be called before ColumnRect and DrawText are used for a row.
int TBReport::RowHeight(TListHeaderFormat &format)
{
    MeasureFormat(format, FitTable(format));
    return format.LineHeight;
}

void TBReport::ColumnRect(const TListHeaderFormat &format, const TListHeaderFormatCol &column, TRect &cell, int &x)
{
    const TTableFit &fit = TableFit(format);
    int position = -1;
    // Looks for the very object first and falls back to the ID, so that a copy of a column finds
    // its width as well.
    for (int p = 0; p < format.ColumnCount() && position < 0; ++p)
        if (format.GetColumn(p) == &column)
            position = p;
    if (position < 0)
        position = format.PositionOf(column.ID);
    const int w = position >= 0 && size_t(position) < fit.Widths.size() ? fit.Widths[size_t(position)] : 0;
    const int left = cell.Left + x;
    // A column 60 wide at 100 gets the cell 102 to 158. Moving x on by the full width leads the
    // caller to the next column, so x starts at 0 for each row and hidden columns are not passed
    // in.
    cell.Left = left + 2;
    cell.Right = left + w - 3 + 1;
    cell.Bottom = cell.Top + format.LineHeight;
    x += w;
}

int TBReport::ColumnTitleHeight(TListHeaderFormat &format, int extraLines)
{
    const TTableFit &fit = TableFit(format);
    m_tableSize = fit.Size;
    // Must round like MeasureFormat, otherwise the height planned here would differ from the
    // height drawn.
    const int line = int(std::floor(float(fit.Size) * 1.185f + 0.5f));
    return line * (extraLines + fit.TitleLineCount) + 4;
}

void TBReport::DrawColumnTitles(TListHeaderFormat &format, TRect &rect)
{
    if (!m_page || format.ColumnCount() == 0)
        return;
    const TTableFit &fit = TableFit(format);
    const int size = fit.Size;
    m_tableSize = size;
    MeasureFormat(format, size);
    PageTitleTarget target(*m_page);
    // Each title row's lines under each other in its own cell; the block is
    // as high as the column with the most lines.
    const int height = format.LineHeight * fit.TitleLineCount + format.Leading + 4;
    int x = 0;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        const int w = fit.Widths[size_t(p)];
        QRect cell(QPoint(rect.Left + x + 2, rect.Top + format.Leading + 2),
                   QPoint(rect.Left + x + w - 3, rect.Top + height - 2));
        for (const QStringList &row : fit.TitleLines[size_t(p)])
            for (const QString &line : row) {
                // Each wrapped line is put into a copy of the column as its first title line. The
                // shared drawing routine can then place and align it while the layout's own titles
                // stay untouched.
                TListHeaderFormatCol shown = *column;
                shown.UserDefined = false;
                shown.Lines[0].Text = line;
                DrawTitleLineScaled(shown, size, target, 0, cell, true, format.LineHeight, 0);
                cell.setTop(cell.top() + format.LineHeight);
            }
        x += w;
    }
    // Moves past the titles and the rule below them, so the first row starts clear of the line.
    // The rule is as long as the visible columns together.
    rect.Top += height;
    m_page->DrawLine(rect.Left, rect.Top, rect.Left + x, rect.Top);
    rect.Top += format.Leading + 1;
}

void TBReport::DrawText(const TListHeaderFormatCol &column, const QString &text, const TRect &cell, int indent)
{
    if (!m_page)
        return;
    QString shown = StripColorPrefix(text);
    // Uses the size left by the last table that was fitted, and the normal table size when there
    // was none.
    int size = m_tableSize > 0 ? m_tableSize : TableFontSize();
    PageTitleTarget target(*m_page);
    const int room = cell.Width() - indent + 2;
    // A text wider than its cell steps down to the smallest size, and only
    // then loses characters from its end; one stays.
    const int floor = std::max(1, int(7 * PixelsPerInch() / 72.0 + 0.5));
    while (size > floor && target.Measure(0, size, 0, shown) > room)
        --size;
    while (shown.size() > 1 && target.Measure(0, size, 0, shown) > room)
        shown.chop(1);
    DrawCellScaled(column, target, size, shown, cell.ToQRect(), qint16(indent));
}

void TBReport::DrawRowCells(const TListHeaderFormat &format, const TRect &rect,
                            const std::function<QString(const TListHeaderFormatCol &)> &text)
{
    int x = 0;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        TRect cell = rect;
        ColumnRect(format, *column, cell, x);
        const QString shown = text(*column);
        // Only the twin learns, from the very texts it draws, so the widths cover the rows that
        // the real run will print.
        if (m_measuring)
            LearnCellWidths(format, *column, shown);
        DrawText(*column, shown, cell, 0);
    }
}

// False leaves the rectangle as it was, so the same row can be tried again after NewPage. On a
// fresh page the row is drawn even without enough room, since another page would offer no more.
bool TBReport::PrintTableRow(TListHeaderFormat &format, TRect &rect,
                             const std::function<QString(const TListHeaderFormatCol &)> &text)
{
    const int h = RowHeight(format);
    if (rect.Height() < h && !OnFreshPage())
        return false;
    DrawRowCells(format, rect, text);
    rect.Top += h;
    return true;
}

void TBReport::WriteRTFRowCells(const TListHeaderFormat &format, TClipboardStream &target,
                                const std::function<QString(const TListHeaderFormatCol &)> &text) const
{
    // The definition and the loop below skip the same hidden columns. RTF pairs cells with edges
    // by their order, so the two must stay alike.
    WriteRTFRowDefinition(format, target);
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        target.RtfPart.WriteAlignment(column->DataAlignment);
        target.WriteCell(text(*column));
    }
    target.EndRow();
}

void TBReport::WriteRTFRowDefinition(const TListHeaderFormat &format, TClipboardStream &target) const
{
    QString row = QStringLiteral("\\trowd\\trgaph71\\trleft-71");
    int x = 0;
    for (int p = 0; p < format.ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format.GetColumn(p);
        if (!column || !column->Visible)
            continue;
        // The control word takes the right edge of a cell, not its width: columns of 10 and 20
        // characters give 1000 and 3000 before any narrowing.
        x += column->Width * 100;
        row += QStringLiteral("\\cellx") + QString::number(RtfCellEdge(format, target, x));
    }
    target.RtfPart.WriteText(row + QStringLiteral("\\pard\\plain \\f4\\fs20\\lang1038 \\intbl "));
}

void TBReport::WriteRTFTableHeader(const TListHeaderFormat &format, TClipboardStream &target) const
{
    QByteArray header = ::WriteRTFTableHeader(format, "\\f4\\fs20\\lang1038 ", 1);
    // The shared header writer knows nothing of the page's width, so for a table that is too wide
    // its edges are rewritten with the function the rows use. Titles and cells stay in line that
    // way.
    if (RtfTableTwips(format) > RtfRoom(target.RtfPart.Data())) {
        static const QByteArray cellx("\\cellx");
        // The search goes on one place behind the last find, so a replaced number of another
        // length does not upset it and no edge is handled twice.
        for (qsizetype at = header.indexOf(cellx); at >= 0; at = header.indexOf(cellx, at + 1)) {
            qsizetype end = at + cellx.size();
            while (end < header.size() && std::isdigit(static_cast<unsigned char>(header[end])))
                ++end;
            const int x = header.mid(at + cellx.size(), end - at - cellx.size()).toInt();
            header.replace(at + cellx.size(), end - at - cellx.size(),
                           QByteArray::number(RtfCellEdge(format, target, x)));
        }
    }
    target.RtfPart.WriteBytes(header);
    target.RtfPart.WriteText(QStringLiteral("\r\n"));
}

// ---- Firm header and signature ---------------------------------------------

void TBReport::DrawFirmHeader(TRect &rect, int &result)
{
    const TProgramOptions &options = ReportProgramOptions();
    // Goes by the printed number: in mode 1 a report that starts at page 5 gets no firm header, as
    // none of its pages is number 1.
    const int printed = CurrentPrintSettings().StartPageNumber + PageNumber - 1;
    if (!(options.FirmaHeaderPageMode == 2 || (options.FirmaHeaderPageMode == 1 && printed == 1)))
        return;
    const int p = PixelsPerInch();
    int bottom = rect.Top;
    int indent = 0;
    const int w = FirmLogo.Width(), h = FirmLogo.Height();
    // Pixels are turned into output units by the picture's resolution: 600 pixels at 300 per inch
    // are 2 inches, 144 units in a PDF. The lower limit avoids a division by zero.
    const int res = std::max<int>(1, options.FirmaHeaderLogoResolution);
    if (options.FirmaHeaderLogoMode != 0 && w >= 1 && h > 0 && m_page) {
        QRect box;
        if (options.FirmaHeaderLogoMode == 1) {
            box = QRect(rect.Left, rect.Top, w * p / res, h * p / res);
            // A logo at the left pushes the text to its right, with a gap of 10 mm; one at the
            // right leaves the text at the margin.
            indent = MMToPixelsY(10) + box.width();
        } else {
            box = QRect(rect.Right - w * p / res, rect.Top, w * p / res, h * p / res);
        }
        bottom = box.y() + box.height() + MMToPixelsX(5);
        // A logo that fails to draw is logged and leaves its space empty; the page goes on.
        try {
            FirmLogo.Paint(*m_page, box);
        } catch (const Exception &e) {
            WriteDebugLog(e.Text(), QStringLiteral("PDFError"));
        }
    }
    if (!options.FirmaHeaderText.isEmpty()) {
        QString rtf;
        for (int i = 0; i < options.FirmaHeaderText.size(); ++i) {
            // RTF counts font sizes in half points, hence the factor 2. Later lines carry on with
            // the font set on the first.
            if (i == 0)
                rtf += QStringLiteral("\\pard\\plain\\f3\\fs") + QString::number(2 * options.FirmaHeaderFontSize) +
                       QLatin1Char(' ');
            if (indent != 0)
                rtf += QStringLiteral("\\tx") + QString::number(indent * 1440 / p) + QStringLiteral("\\tab ");
            rtf += options.FirmaHeaderText[i] + QStringLiteral("\\par\r\n");
        }
        rtf += QStringLiteral("\\par\r\n");
        result = PrintRTFText(rect, rtf);
    }
    // Text and logo stand side by side, so the body continues below whichever reaches further
    // down.
    rect.Top = std::max(rect.Top, bottom);
}

void TBReport::DrawSignature(TRect &rect, int which)
{
    const TProgramOptions &options = ReportProgramOptions();
    // The value 0 takes the general signature switch, another the one for the first page; the
    // offsets below are chosen by the same argument.
    const bool use = which == 0 ? options.UseSigno != 0 : options.UseSignoFirstPage != 0;
    int bottom = rect.Top;
    const int w = Signature.Width(), h = Signature.Height();
    if (use && w > 0 && h > 0 && m_page) {
        const int p = PixelsPerInch();
        const int res = std::max<int>(1, options.SignoResolution);
        const double ox = options.GetSignoOffsetX(which), oy = options.GetSignoOffsetY(which);
        const int left = int(ox / 25.4 * p) + rect.Left;
        // A positive vertical offset lifts the picture: 10 mm in a PDF put a signature at 400 up
        // to 371, over the text already printed.
        const int top = int(rect.Top - oy / 25.4 * p);
        const QRect box(left, top, w * p / res, h * p / res);
        bottom = box.y() + box.height() + MMToPixelsX(5);
        try {
            Signature.Paint(*m_page, box);
        } catch (const Exception &e) {
            WriteDebugLog(e.Text(), QStringLiteral("PDFError"));
        }
    }
    // A signature lifted so far that it ends above the present position must not pull the text
    // after it upwards.
    rect.Top = std::max(rect.Top, bottom);
}

// ---- Base sections ------------------------------------------------------

int TBReport::PrintSection(int kind, TRect &rect)
{
    // Draws the standard bands. Item and ReportStart answer Done so that the driver moves on, a
    // band with nothing to print answers NothingMore, and PageFull asks for a new page and another
    // call.
    const TPrintingOptions &o = PrintingOptions();
    const TCurrentPrintSettings &s = CurrentPrintSettings();
    switch (kind) {
    case ProjectData: {
        // Without a project or a hook the band is left out quietly, and the paragraph that would
        // follow it too.
        if (NoProjectMode() || !o.PrintingFlagsProjektData || !Program().Project || !ReportHooks().WriteProjectHeader)
            return NothingMore;
        TPrintfStringStream stream;
        ReportHooks().WriteProjectHeader(stream);
        stream.WriteText(QStringLiteral("\\par "));
        stream.SetPosition(0);
        return PrintRTF(rect, stream, false);
    }
    case PageHeader: {
        int result = NothingMore;
        if (!NetworkGraphMode())
            DrawFirmHeader(rect, result);
        const QString title = PageTitle();
        if (title.isEmpty() && !o.PrintingFlagsPageNumber)
            return result;
        QString rtf = QStringLiteral("\\sa360\\f4\\fs20 ") + RightTabRTF() + RtfUserText(title);
        if (NetworkGraphMode())
            rtf += QStringLiteral(" (") +
                   RtfUserText(Languages().GetLanguageText(
                       QStringLiteral("IDS_NETWORKGRAFDATAS+%1").arg(o.NetworkGrafDataIndex))) +
                   QLatin1Char(')');
        // The tab jumps to the right-aligned stop from RightTabRTF, so the number ends near the
        // right edge. With an empty title the number still prints there.
        if (o.PrintingFlagsPageNumber)
            rtf += QStringLiteral("\\tab ") + QString::number(s.StartPageNumber + PageNumber - 1);
        rtf += QStringLiteral("\\par ");
        return PrintRTFText(rect, rtf);
    }
    case ColumnTitles:
        // Reports printing each item in detail have no common table and so no titles, except for
        // category 0.
        if (s.PrintMode == 0 || s.PrintCategory == 0)
            DrawColumnTitles(Columns, rect);
        return Done;
    case PageFooter: {
        int result = NothingMore;
        // The same condition as in MeasureFooter, which reserved the height for this line.
        if ((!NoProjectMode() && o.PrintingFlagsProjektName) || o.PrintingFlagsDate) {
            QString rtf = QStringLiteral("\\sb360\\f4\\fs20 ") + RightTabRTF() + RtfUserText(ReportProjectFileName());
            if (o.PrintingFlagsDate)
                rtf += QStringLiteral("\\tab ") + TodayText();
            rtf += QStringLiteral("\\par ");
            result = PrintRTFText(rect, rtf);
        }
        if (ReportProgramOptions().ProgramSign)
            result = PrintRTFText(rect, ProgramSignatureRTF(RightTabRTF()));
        if (const QString note = ClimateNoteText(); !note.isEmpty())
            result = PrintRTFText(rect, ClimateNoteRTF(note));
        return result;
    }
    case Item: {
        const bool printed = PrintTableRow(Columns, rect, [this](const TListHeaderFormatCol &column) {
            QString text;
            GetColumnText(column, text);
            return text;
        });
        // ItemState stays at 1 here, so the driver brings the same row again on the next page.
        if (!printed)
            return PageFull;
        // Tells Render that the items are rows of a table, so that it may go round again for the
        // next block of columns.
        m_itemRowsDrawn = true;
        ItemState = 0;
        return Done;
    }
    case ReportStart:
        return Done;
    default:
        return NothingMore;
    }
}

// ---- RTF outputs ----------------------------------------------------------

int TBReport::WriteRTFSection(int kind, TClipboardStream &target)
{
    const TPrintingOptions &o = PrintingOptions();
    const TCurrentPrintSettings &s = CurrentPrintSettings();
    // The template, the header and the footer belong in front of the document's text, so whichever
    // section comes first writes them. Page numbers are a field here, since the program that opens
    // the document makes the page breaks.
    if (target.RtfHeaderPending) {
        target.WriteRtfTemplate(RtfHeaderName(), QString());
        TPrintfStringStream &rtf = target.RtfPart;
        const QString title = PageTitle();
        if (!title.isEmpty() || o.PrintingFlagsPageNumber) {
            QString head = QStringLiteral("{\\header \\pard\\plain \\ql \\li0\\ri0\\tqr\\tx9072\\aspalpha\\aspnum\\faauto"
                                          "\\adjustright\\rin0\\lin0\\itap0 \\fs24\\lang1038 ") +
                           RtfUserText(title);
            if (NetworkGraphMode())
                head += QStringLiteral(" (") +
                        RtfUserText(Languages().GetLanguageText(
                            QStringLiteral("IDS_NETWORKGRAFDATAS+%1").arg(o.NetworkGrafDataIndex))) +
                        QLatin1Char(')');
            if (o.PrintingFlagsPageNumber)
                head += QStringLiteral("\\tab {\\field{\\*\\fldinst {\\cs17  PAGE }}{\\fldrslt {\\cs17\\lang1024\\noproof 1}}}");
            rtf.WriteText(head + QStringLiteral("\\par }"));
        }
        const bool sign = ReportProgramOptions().ProgramSign;
        const QString climateNote = ClimateNoteText();
        // The footer group is written when at least one of its lines has something to show; an
        // empty project name leaves only the date's part.
        if ((!NoProjectMode() && o.PrintingFlagsProjektName) || o.PrintingFlagsDate || sign || !climateNote.isEmpty()) {
            QString foot = QStringLiteral("{\\footer \\pard\\plain \\ql \\li0\\ri0\\widctlpar\\tqr\\tx9072\\aspalpha\\aspnum"
                                          "\\faauto\\adjustright\\rin0\\lin0\\itap0 \\fs24\\lang1038 ") +
                           RtfUserText(ReportProjectFileName());
            if (o.PrintingFlagsDate)
                foot += QStringLiteral("\\tab ") + RtfUserText(TodayText());
            foot += QStringLiteral("\\par ");
            // The signature only when the program's signature is asked for.
            if (sign)
                foot += ProgramSignatureRTF(QString());
            if (!climateNote.isEmpty())
                foot += ClimateNoteRTF(climateNote);
            rtf.WriteText(foot + QLatin1Char('}'));
        }
    }
    switch (kind) {
    case ProjectData:
        if (!NoProjectMode() && o.PrintingFlagsProjektData && Program().Project && ReportHooks().WriteProjectHeader) {
            ReportHooks().WriteProjectHeader(target.RtfPart);
            target.RtfPart.WriteText(QStringLiteral("\\par "));
            return Done;
        }
        return NothingMore;
    case ColumnTitles:
        if (s.PrintMode == 0 || s.PrintCategory == 0)
            WriteRTFTableHeader(Columns, target);
        return Done;
    case Item: {
        WriteRTFRowCells(Columns, target, [this](const TListHeaderFormatCol &column) {
            QString text;
            GetColumnText(column, text);
            // The colour prefix is a mark for the screen lists and must not turn up as text in the
            // cell.
            return StripColorPrefix(text);
        });
        ItemState = 0;
        return Done;
    }
    case ReportEnd:
        // Resets the paragraph, which ends the table; text written next would otherwise still
        // belong to it.
        target.RtfPart.WriteText(QStringLiteral("\\pard\\plain\\par "));
        return NothingMore;
    case ReportStart:
        return Done;
    default:
        return NothingMore;
    }
}

void TBReport::ExportRTF(TClipboardStream &stream)
{
    // Follows Render's stages without pages: project data, start, titles, items, end. The titles'
    // answer feeds the item loop, so a report whose titles answer NothingMore writes no items.
    ItemState = 1;
    Stage = ReportStart;
    WriteRTFSection(ProjectData, stream);
    WriteRTFSection(ReportStart, stream);
    int r = WriteRTFSection(ColumnTitles, stream);
    ItemState = 0;
    Stage = Item;
    while (r != NothingMore) {
        if (ItemState == 0 && !NextItem())
            break;
        r = WriteRTFSection(Item, stream);
    }
    Stage = ReportEnd;
    // The closing section does its work in the condition and is repeated until it answers
    // NothingMore, so an override has to reach that answer.
    while (WriteRTFSection(ReportEnd, stream) != NothingMore) {
    }
}

qint64 TBReport::CopyToClipboard(QObject *owner)
{
    PrintingForm = owner;
    TClipboardStream stream;
    ExportRTF(stream);
    stream.Flush(0);
    // The size of the RTF part tells the caller how much was copied.
    return stream.RtfPart.Size();
}

QByteArray TBReport::RtfDocument(QObject *owner)
{
    PrintingForm = owner;
    TClipboardStream stream;
    ExportRTF(stream);
    // Closes the group that encloses the whole RTF document; the sections leave it open.
    stream.RtfPart.WriteText(QStringLiteral("}"));
    return stream.RtfPart.Data().left(qsizetype(stream.RtfPart.Size()));
}

bool TBReport::ExportToFile(QObject *owner, const QString &fileName)
{
    const QByteArray document = RtfDocument(owner);
    QSaveFile file(fileName);
    // The steps are chained, so a short write does not reach commit, and only commit puts the new
    // file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit()) {
        ShowMessageBox(nullptr,
                       Languages().TextOrKey(QStringLiteral("IDS_RTFFILEWRITEERROR")) + QLatin1Char(' ') + fileName +
                           QStringLiteral(": ") + file.errorString(),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}

// ---- Printer and preview ------------------------------------------------------

void TBReport::Print(QObject *owner, QPagedPaintDevice &printer)
{
    PrintingForm = owner;
    // Has to come before Render, because the body rectangle and the fonts depend on the printer's
    // resolution.
    SetUpPrinter(&printer);
    // Holds the document's output settings for the whole run and puts the old ones back when the
    // function ends.
    const DocumentOutputScope documentOutput;
    Render();
    // The page draws with the printer's painter, so it is released first. The painter is ended
    // only if a page was really started.
    m_page.reset();
    if (PrintStarted)
        m_printerPainter->end();
    m_printerPainter.reset();
}

void TBReport::Preview(QObject *owner, QPagedPaintDevice *printer)
{
    PrintingForm = owner;
    // Without a printer the sizes set up before stay in force, A4 after construction.
    if (printer)
        SetUpPrinter(printer);
    PreviewMode = true;
    const DocumentOutputScope documentOutput;
    Render();
    m_page.reset();
}

// ---- PDF ------------------------------------------------------------------

QByteArray TBReport::RenderPdf()
{
    const DocumentOutputScope documentOutput;
    TPdfDocument pdf;
    // Clears the report's PDF state on a normal return and on an exception alike. It is declared
    // after pdf and so ends before it, which releases the page while its document still exists.
    struct Reset {
        TBReport &r;
        ~Reset()
        {
            r.m_page.reset();
            r.m_picturePainter.reset();
            r.m_pagePicture.reset();
            r.m_pdf = nullptr;
            r.m_pdfPage = nullptr;
            r.PdfMode = false;
        }
    } reset{*this};
    m_pdf = &pdf;
    PdfMode = true;
    // The encodings have to be enabled before the fonts are loaded, as these may use them.
    pdf.Check(HPDF_UseUTFEncodings(pdf.Handle()), "HPDF_UseUTFEncodings");
    m_pdfFonts = TPdfPage::LoadFonts(pdf, PdfFontFolder());
    Render();
    if (!PdfKeywords.isEmpty())
        pdf.Check(HPDF_SetInfoAttr(pdf.Handle(), HPDF_INFO_KEYWORDS, PdfKeywords.constData()), "HPDF_SetInfoAttr");
    pdf.Check(HPDF_SetInfoAttr(pdf.Handle(), HPDF_INFO_CREATOR, "Kalvend32"), "HPDF_SetInfoAttr");
    return pdf.SaveToMemory();
}

// Appends to the stream and touches it only after the whole document was made, so a failure leaves
// the caller's bytes as they were.
bool TBReport::ExportPDF(QObject *owner, QByteArray &stream)
{
    PrintingForm = owner;
    m_pdfError.clear();
    try {
        stream.append(RenderPdf());
        return true;
    } catch (const Exception &e) {
        // This kind already carries a message for the user; other exceptions get a general
        // sentence in front of their technical text.
        m_pdfError = e.Text();
    } catch (const std::exception &e) {
        m_pdfError = Languages().TextOrKey(QStringLiteral("IDS_PDFERROR")) + QLatin1Char(' ') + QString::fromLocal8Bit(e.what());
    }
    WriteDebugLog(m_pdfError, QStringLiteral("PDFError"));
    ShowMessageBox(nullptr, m_pdfError, MB_ICONEXCLAMATION | MB_OK);
    return false;
}

bool TBReport::ExportPDFToFile(QObject *owner, const QString &fileName)
{
    QByteArray bytes;
    // The user has been told by ExportPDF already, and m_pdfError keeps the text, so there is no
    // second message here.
    if (!ExportPDF(owner, bytes))
        return false;
    // The file is written whole or not at all: a failed write leaves no
    // partial file behind (and an older file of the name as it was).
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_pdfError = Languages().TextOrKey(QStringLiteral("IDS_PDFFILEWRITEERROR")) + QLatin1Char(' ') + fileName +
                     QStringLiteral(": ") + file.errorString();
        ShowMessageBox(nullptr, m_pdfError, MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}
