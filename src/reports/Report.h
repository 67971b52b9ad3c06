#pragma once

#include "MultiPicture.h"
#include "ReportPage.h"

#include "core/DBItem.h"
#include "core/ListHeaderFormat.h"
#include "core/PrintfStringStream.h"

#include <QByteArray>
#include <QPicture>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QImage;
class QObject;
class QPagedPaintDevice;
class QPainter;
class TClipboardStream;
class TDataModuleForm;

// The four page margins in millimetres.
struct TMarginsMM {
    int Left = 20;
    int Top = 20;
    int Right = 20;
    int Bottom = 20;
};

// What the application lends the reports: the project data block of a
// report's first page and the program's signature block of the footer.
struct TReportHooks {
    std::function<void(TPrintfStringStream &)> WriteProjectHeader;
    // The signature paragraph; tab is the tab text in front of it.
    std::function<QString(const QString &tab)> UserBlockRTF;
    // The header title last used for a print kind in the open project, and
    // its store.
    std::function<QString(qint16 kind, qint32 subKind, const QString &defaultText)> TitleText;
    std::function<void(qint16 kind, qint32 subKind, const QString &text)> SetTitleText;
    // The line that names a climate year which is not a Hungarian one;
    // empty for none. Reports with climate-based figures print it in their
    // footer.
    std::function<QString()> ClimateNote;
};
TReportHooks &ReportHooks();
// The signature block: the installed one, else the program's line.
QString ProgramSignatureRTF(const QString &tab);
// The image encoded as PNG, for the pictures of the RTF output.
QByteArray PngBytes(const QImage &image);

// The base of every report. A report walks its item references, loads each
// item from the container and lays its output out page by page from
// numbered sections: 0 project data, 1 page header, 2 column titles, 3 page
// footer, 4 item, 5 report end, 6 report start. A section answers 0 (done),
// 1 (page full: call again on a new page) or 2 (nothing more).
//
// One report renders to one target: the printer (any paged device, a
// QPrinter in the program), the preview (one picture per page), an RTF
// document (clipboard or file) or a PDF document (file or bytes).
//
// A band that cannot fit even on a fresh page (a row taller than the page
// body, a block of fixed height on a short body) is drawn there anyway, so
// that no report asks for new pages forever.
class TBReport {
public:
    enum Result { Done = 0, PageFull = 1, NothingMore = 2 };
    enum Section { ProjectData = 0, PageHeader = 1, ColumnTitles = 2, PageFooter = 3, Item = 4, ReportEnd = 5,
                   ReportStart = 6 };

    TBReport(const std::vector<Reference> *references, TDataModuleForm *container, const TMarginsMM &marginsMM);
    virtual ~TBReport();
    TBReport(const TBReport &) = delete;
    TBReport &operator=(const TBReport &) = delete;

    // A document with a header of its own (the certificate printed from a
    // list's dialog) sets it here; otherwise the pages carry the dialog's.
    QString DocumentTitle;
    QString PageTitle() const;

    // The outputs; one per report object.
    void Print(QObject *owner, QPagedPaintDevice &printer);
    // The preview pages; the page size is that of the printer when given,
    // else A4.
    void Preview(QObject *owner, QPagedPaintDevice *printer = nullptr);
    // Puts the document on the clipboard as RTF; the size of the RTF
    // document put there, in bytes.
    qint64 CopyToClipboard(QObject *owner);
    // False, after telling the user, when the file could not be written.
    bool ExportToFile(QObject *owner, const QString &fileName);
    // The RTF document as it would go into a file.
    QByteArray RtfDocument(QObject *owner);
    // False, after telling the user (IDS_ text and the library's status),
    // when the document could not be made; no file is left behind.
    bool ExportPDFToFile(QObject *owner, const QString &fileName);
    bool ExportPDF(QObject *owner, QByteArray &stream);
    // The message of the last failed PDF export.
    const QString &PdfError() const { return m_pdfError; }

    int PageCount() const { return int(PreviewPages.size()); }
    const QPicture *GetPage(int i) const;
    // Pages begun in the last rendering.
    int PagesRendered() const { return PageNumber; }

    virtual bool NextItem();
    virtual int PrintSection(int kind, TRect &rect);
    virtual int WriteRTFSection(int kind, TClipboardStream &target);
    virtual DBItem *GetItem(bool renew);
    virtual void GetColumnText(const TListHeaderFormatCol &column, QString &text);
    // The RTFHEADER template that opens the report's RTF document.
    virtual QString RtfHeaderName() const;
    // True for reports whose figures come from the climate year (solar
    // gains, summer loads, energy figures): their footer names the year.
    virtual bool UsesClimate() const { return false; }
    // Whether an item's printed name starts with its group's path: with
    // group names asked for, unless the report shows the path otherwise.
    virtual bool NamesWithGroupPath() const;
    // A table of items whose text column is empty in every row it prints
    // leaves that column out (known from the twin's rendering; a report
    // without a twin prints the layout as it is).
    bool OmitEmptyTextColumns = false;
    // The climate line of this report's footer; empty when it has none.
    QString ClimateNoteText() const;

    // Layout helpers.
    int PrintRTF(TRect &rect, TMemoryStream &stream, bool split);
    int PrintRTFText(TRect &rect, const QString &rtf);
    int MeasureRTF(const TRect &rect, TMemoryStream &stream);
    int MeasureRTFText(const TRect &rect, const QString &rtf);
    // What is left of RTF from its position: printed (Done when nothing is
    // left), or copied into the target and passed over.
    int PrintRest(TRect &rect);
    void CopyRest(TClipboardStream &target);
    void DrawColumnTitles(TListHeaderFormat &format, TRect &rect);
    void DrawText(const TListHeaderFormatCol &column, const QString &text, const TRect &cell, int indent);
    // The cell of a column in a row starting at cell: x runs across the
    // row from 0 over the visible columns.
    void ColumnRect(const TListHeaderFormat &format, const TListHeaderFormatCol &column, TRect &cell, int &x);
    // One table row of the format's visible columns, each cell's text as
    // text gives it: drawn at the rect's top (the rect is not moved), or
    // written as a row of the RTF output.
    void DrawRowCells(const TListHeaderFormat &format, const TRect &rect,
                      const std::function<QString(const TListHeaderFormatCol &)> &text);
    void WriteRTFRowCells(const TListHeaderFormat &format, TClipboardStream &target,
                          const std::function<QString(const TListHeaderFormatCol &)> &text) const;
    // One table row on the page, the rect moved below it; false, with
    // nothing drawn, when it no longer fits (it is drawn anyway on a fresh
    // page).
    bool PrintTableRow(TListHeaderFormat &format, TRect &rect,
                       const std::function<QString(const TListHeaderFormatCol &)> &text);
    int ColumnTitleHeight(TListHeaderFormat &format, int extraLines);
    // The height of one table row of the format on the current output
    // (sets the format's measures for it).
    int RowHeight(TListHeaderFormat &format);
    // The title and cell size of tables: the body font's size in output
    // units, stepped down for a table whose columns do not fit the page
    // body, to no less than 7 points. DrawText uses the size of the format
    // last measured.
    //
    // Column widths follow their content: each column is as wide as its
    // widest cell text and the longest word of its titles (the titles wrap
    // inside their cells), and the room left over goes first to titles on
    // one line, then towards the layout's own widths. The cell texts are
    // known from a first, unseen rendering of a twin made by Remake; without
    // one the layout's widths stand for them.
    int TableFontSize() const;
    int FitTable(const TListHeaderFormat &format);
    // A report that knows a table's rows before it prints them tells their
    // cell texts here, before the table's titles, so that the columns fit
    // them without a twin; shown, when given, leaves out the rows that
    // will not be printed.
    void FitColumnsToRows(const TListHeaderFormat &format, int rows,
                          const std::function<QString(int row, const TListHeaderFormatCol &)> &text,
                          const std::function<bool(int row)> &shown = {});
    // The width of each display position of the format at the size FitTable
    // chose (0 for hidden columns), in output units.
    std::vector<int> ColumnWidths(const TListHeaderFormat &format);
    // Makes a report like this one for the first, unseen rendering that
    // measures its cells; set by the report's creator.
    std::function<std::unique_ptr<TBReport>()> Remake;
    // A report from make, with make as its Remake; null when make gives none.
    static std::unique_ptr<TBReport> WithTwin(const std::function<std::unique_ptr<TBReport>()> &make);
    // A table whose visible columns do not fit the page body even at the
    // smallest size is printed in blocks of columns, one below the other,
    // each repeating the first visible column (the row's name), so that no
    // column is cut off. Fills blocks with the layouts to print, in order:
    // the format alone when it fits; else the fewest blocks, all at the
    // largest size that still needs no more of them.
    void TableBlocks(const TListHeaderFormat &format, std::vector<TListHeaderFormat> &blocks);
    // The same for the RTF output, whose cells take 100 twips a character:
    // the room is the page width less the margins that the document written
    // so far declares (\paperw, \margl, \margr), else the report's own.
    void RtfTableBlocks(const TListHeaderFormat &format, const QByteArray &document,
                        std::vector<TListHeaderFormat> &blocks) const;
    // Copies of the format, each showing its first visible column and a run
    // of the next ones of at most room characters in all (a single column
    // wider than that still gets a block of its own).
    static std::vector<TListHeaderFormat> SplitColumns(const TListHeaderFormat &format, int room);
    void SelectBodyFont();
    int PixelsPerInch() const;
    int MMToPixelsX(int mm) const;
    int MMToPixelsY(int mm) const { return MMToPixelsX(mm); }
    // Whether mm millimetres fit into the rect; always on a fresh page,
    // where waiting for another page would not help.
    bool FitsOnPage(const TRect &rect, int mm) const;
    bool OnFreshPage() const;
    // Whether an item of a detailed document asks for a page of its own
    // before it starts: every item after the first, with the program option
    // ForceNewPage on, unless the page is still fresh.
    bool StartsOnNewPage() const;
    // Whether a table of the format with that many rows waits for the next
    // page before its titles: it starts where its titles and all its rows
    // plus two lines fit; a table taller than a whole page starts where its
    // titles and three lines fit and runs on over pages.
    bool TableWaitsForPage(TListHeaderFormat &format, const TRect &rect, int rows);
    // The height of the body of the current page as it was when the page
    // began (below its header and titles, above its footer).
    int FreshBodyHeight() const { return Rect.Bottom - m_freshTop; }
    int LineHeight();
    QSize PageSize() const;
    QString RightTabRTF() const;
    void DrawFirmHeader(TRect &rect, int &result);
    void DrawSignature(TRect &rect, int which);
    bool IsPageSelected(int n) const;
    // The table rows of the RTF output: the definition of a row of the
    // format's visible columns, and its title rows.
    void WriteRTFTableHeader(const TListHeaderFormat &format, TClipboardStream &target) const;
    void WriteRTFRowDefinition(const TListHeaderFormat &format, TClipboardStream &target) const;
    // Loads a layout from the title resources with the user's column order
    // and settings; the fallback builds it when there is no such resource.
    static void LoadColumns(TListHeaderFormat &format, const QString &title, const QString &orderName,
                            const std::function<void(TListHeaderFormat &)> &fallback = {});
    // A printed table has no tooltips: its titles say in full what their
    // columns hold (the symbol with the explanation a list keeps for its
    // tooltip, "V (térfogat)", and the unit below). A title the user wrote
    // stays as written.
    static void SpellOutTitles(TListHeaderFormat &format);

    TBPage &Page() { return *m_page; }

    // The fields of the report.
    const std::vector<Reference> *References;
    TDataModuleForm *Container;
    int ItemIndex = -1;
    int ItemState = 0;
    QObject *PrintingForm = nullptr;
    QPoint PaperSizeMM{210, 297};
    TRect Rect;
    QSize ScreenPageSize;
    QSize PrinterPageSize;
    TRect ScreenPrintRect;
    TRect PrinterPrintRect;
    TMultiPicture FirmLogo;
    TMultiPicture Signature;
    bool PreviewMode = false;
    bool PdfMode = false;
    QSize PdfPageSize;
    TRect PdfPrintRect;
    TMarginsMM MarginsMM;
    QByteArray PdfKeywords;
    std::vector<std::unique_ptr<QPicture>> PreviewPages;
    int PageNumber = 0;
    int FooterHeight = 0;
    bool PrintStarted = false;
    TListHeaderFormat Columns;
    TPrintfStringStream RTF;
    int Stage = ReportStart;
    // The group path in front of item names (WithGroupNames); the
    // container's path of the group when not set.
    std::function<QString(qint32 group)> GroupPath;
    // The report font's face and size.
    QString BodyFontFamily = QStringLiteral("Liberation Serif");
    double BodyFontPoints = 10;
    // The label and value lines of the report keep their values in one
    // column (RTFPrint::KeepValueColumn).
    bool KeepValueColumn = false;

private:
    void Init(const TMarginsMM &marginsMM);
    void SetUpPrinter(QPagedPaintDevice *printer);
    void Render();
    // The column blocks of the item table when it does not fit the page
    // (empty when it does, or when the report is not a table), and the
    // switch of the report's columns to one of them.
    std::vector<TListHeaderFormat> ItemTableBlocks();
    void UseItemTableBlock(const std::vector<TListHeaderFormat> &blocks, size_t i);
    void NewPage();
    void EndPage();
    int MeasureFooter();
    void ExportRTF(TClipboardStream &stream);
    QByteArray RenderPdf();
    // Runs a section; a page full on a fresh page twice in a row is taken
    // as done, so that a band that can never fit cannot stall the report.
    int RunSection(int kind);

    QPagedPaintDevice *m_printer = nullptr;
    std::unique_ptr<QPainter> m_printerPainter;
    std::unique_ptr<QPicture> m_pagePicture;
    std::unique_ptr<QPainter> m_picturePainter;
    TPdfDocument *m_pdf = nullptr;
    TPdfPage::Fonts m_pdfFonts;
    HPDF_Page m_pdfPage = nullptr;
    std::unique_ptr<TBPage> m_page;
    int m_screenDpi = 96;
    int m_printerDpi = 600;
    QPoint m_printerOffset;
    int m_freshTop = 0;
    int m_stalls = 0;
    int m_tableSize = 0;
    // The widths a format's columns need at the reference size, by layout
    // and column ID, learnt from the twin's rendering.
    struct TTableFit {
        int Size = 0;
        std::vector<int> Widths;
        // Title lines of each display position, row by row.
        std::vector<std::vector<QStringList>> TitleLines;
        int TitleLineCount = 1;
        // The widths the columns need, before the room left is shared out.
        long Need = 0;
    };
    const TTableFit &TableFit(const TListHeaderFormat &format);
    void LearnCellWidths(const TListHeaderFormat &format, const TListHeaderFormatCol &column, const QString &text);
    void MeasureTwin();
    bool m_measuring = false;
    // While the item table's blocks of columns are chosen: lengths in
    // points on the PDF's body, whatever the output.
    bool m_pointUnits = false;
    // The item section drew rows of the item table in this rendering.
    bool m_itemRowsDrawn = false;
    std::map<QString, std::map<qint16, double>> m_cellNeeds;
    std::map<QString, TTableFit> m_fits;
    // The text width of the RTF document in twips, once known.
    int RtfRoom(const QByteArray &document) const;
    int RtfCellEdge(const TListHeaderFormat &format, TClipboardStream &target, int x) const;
    mutable int m_rtfRoom = 0;
    // The table size of column blocks, by layout.
    std::map<const TListHeaderFormat *, int> m_tableCaps;
    QString m_pdfError;
};

// The printed file name of the open project for headers and footers.
QString ReportProjectFileName();
