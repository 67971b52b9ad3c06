// The report frame's driver: page selection, the bands that can never fit,
// the RTF document's head and foot, and the PDF export's failures.

#include "support/ReportTestSupport.h"

#include "core/reports/PdfDocument.h"
#include "reports/ReportPage.h"
#include "reports/columns/CellFormat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QRegularExpression>

namespace {

// A table of synthetic rows, or one long block of text at the start.
class RowsReport : public TBReport {
public:
    RowsReport(int rows, const TMarginsMM &margins) : TBReport(nullptr, nullptr, margins), m_rows(rows)
    {
        Columns.AddColumn(0, {QStringLiteral("Név")}).Width = 40;
    }
    bool NextItem() override
    {
        ++ItemIndex;
        ItemState = 1;
        return ItemIndex < m_rows;
    }
    int PrintSection(int kind, TRect &rect) override
    {
        if (kind == ReportStart && !StartBlock.isEmpty()) {
            if (ItemState == 1) {
                RTF.SetSize(0);
                RTF.WriteText(StartBlock);
                RTF.SetPosition(0);
                ItemState = 2;
            }
            const int r = PrintRTF(rect, RTF, false);
            if (r == Done)
                ++StartDone;
            return r;
        }
        if (kind == Item && FixedBlockMM > 0) {
            if (!FitsOnPage(rect, FixedBlockMM))
                return PageFull;
            rect.Top += MMToPixelsX(FixedBlockMM);
            ItemState = 0;
            ++RowsDone;
            return Done;
        }
        if (kind == Item && AlwaysFull)
            return PageFull;
        const int r = TBReport::PrintSection(kind, rect);
        if (kind == Item && r == Done)
            ++RowsDone;
        return r;
    }
    void GetColumnText(const TListHeaderFormatCol &, QString &text) override
    {
        text = QStringLiteral("sor %1").arg(ItemIndex + 1);
        SawDocumentOutput = SawDocumentOutput && Languages().DocumentOutput();
        ++TextCalls;
    }
    bool UsesClimate() const override { return Climate; }
    bool SawDocumentOutput = true;
    int TextCalls = 0;
    bool Climate = false;

    QString StartBlock;
    int FixedBlockMM = 0;
    bool AlwaysFull = false;
    int RowsDone = 0;
    int StartDone = 0;

private:
    int m_rows;
};

class ReportFrameTest : public ReportTest {};

TEST_F(ReportFrameTest, PageSelectionReadsRangesAndNumbers)
{
    struct Case {
        const char *Selection;
        qint16 Start;
        std::vector<int> Selected; // of pages 1..6
    };
    const Case cases[] = {
        {"", 1, {1, 2, 3, 4, 5, 6}}, {"2-3;5", 1, {2, 3, 5}}, {"2-3;5", 4, {2}},
        {"x;3", 1, {3}},             {"3-", 1, {}},           {"1,6", 1, {1, 6}},
    };
    for (const Case &c : cases) {
        CurrentPrintSettings().PageSelection = QString::fromLatin1(c.Selection);
        CurrentPrintSettings().StartPageNumber = c.Start;
        RowsReport report(0, {});
        std::vector<int> selected;
        for (int n = 1; n <= 6; ++n)
            if (report.IsPageSelected(n))
                selected.push_back(n);
        EXPECT_EQ(selected, c.Selected) << c.Selection << " from " << c.Start;
    }
}

TEST_F(ReportFrameTest, PreviewKeepsOnlyTheSelectedPages)
{
    CurrentPrintSettings().PageSelection = QStringLiteral("2-3");
    RowsReport report(200, {20, 20, 20, 20});
    report.Preview(nullptr);
    EXPECT_GE(report.PagesRendered(), 4);
    EXPECT_EQ(report.PageCount(), 2);
    EXPECT_EQ(report.RowsDone, 200);
}

// Bands that could never fit used to ask for new pages forever.
TEST_F(ReportFrameTest, BandsThatNeverFitEndTheReport)
{
    struct Case {
        const char *What;
        TMarginsMM Margins;
        int FixedBlockMM;
        bool LongBlock;
        bool AlwaysFull;
        int Rows;
    };
    const Case cases[] = {
        // A body of 2 mm, lower than one table row.
        {"row taller than the body", {20, 145, 20, 150}, 0, false, false, 3},
        // A body of 50 mm with a 75 mm block per item.
        {"fixed block on a short body", {20, 120, 20, 127}, 75, false, false, 3},
        // A block of text taller than a body lower than half the page.
        {"text block on a short body", {20, 100, 20, 100}, 0, true, false, 1},
        // A section that answers "page full" whatever room it has.
        {"section never satisfied", {20, 20, 20, 20}, 0, false, true, 2},
    };
    for (const Case &c : cases) {
        for (bool pdf : {false, true}) {
            RowsReport report(c.Rows, c.Margins);
            report.FixedBlockMM = c.FixedBlockMM;
            report.AlwaysFull = c.AlwaysFull;
            if (c.LongBlock)
                for (int i = 0; i < 80; ++i)
                    report.StartBlock += QStringLiteral("Egy hosszú bekezdés szövege, %1.\\par ").arg(i);
            if (pdf) {
                QByteArray bytes;
                ASSERT_TRUE(report.ExportPDF(nullptr, bytes)) << c.What << ": " << report.PdfError().toStdString();
                EXPECT_TRUE(bytes.startsWith("%PDF"));
            } else {
                report.Preview(nullptr);
            }
            EXPECT_LT(report.PagesRendered(), 100) << c.What;
            if (!c.AlwaysFull) {
                EXPECT_EQ(report.RowsDone, c.Rows) << c.What;
            }
            if (c.LongBlock) {
                EXPECT_EQ(report.StartDone, 1) << c.What;
            }
        }
    }
}

TEST_F(ReportFrameTest, RtfFooterSignsOnlyWhenAskedAndTheFileEndsTheDocument)
{
    PrintingOptions().PrintingFlagsDate = true;
    CurrentPrintSettings().ReportTitle = QStringLiteral("Cím {1}");
    for (bool sign : {false, true}) {
        programOptions.ProgramSign = sign;
        programOptions.AuditorName = QStringLiteral("Teszt Elek");
        RowsReport report(2, {});
        const QByteArray rtf = report.RtfDocument(nullptr);
        EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
        EXPECT_TRUE(rtf.endsWith("}"));
        EXPECT_TRUE(rtf.contains("{\\header ")) << rtf.constData();
        EXPECT_TRUE(rtf.contains("C\\u237?m \\{1\\}"));
        EXPECT_TRUE(rtf.contains("{\\footer "));
        EXPECT_EQ(rtf.contains("Teszt Elek"), sign);
        EXPECT_TRUE(rtf.contains("sor 2\\cell "));
        int depth = 0;
        for (char ch : rtf)
            depth += ch == '{' ? 1 : ch == '}' ? -1 : 0;
        EXPECT_EQ(depth, 0);
    }
    // No title, no numbering: no header group; nothing in the foot: no footer.
    PrintingOptions().PrintingFlagsDate = false;
    CurrentPrintSettings().ReportTitle.clear();
    programOptions.ProgramSign = false;
    RowsReport bare(1, {});
    const QByteArray rtf = bare.RtfDocument(nullptr);
    EXPECT_FALSE(rtf.contains("{\\header"));
    EXPECT_FALSE(rtf.contains("{\\footer"));
}

// A report with climate-based figures names a foreign climate year in its
// footer; other reports, or no such year, add nothing.
TEST_F(ReportFrameTest, TheFooterNamesTheClimateYearOfClimateReports)
{
    PrintingOptions().PrintingFlagsDate = false;
    CurrentPrintSettings().ReportTitle.clear();
    programOptions.ProgramSign = false;
    QString note = QStringLiteral("Klímaév: Berlin");
    ReportHooks().ClimateNote = [&] { return note; };
    for (bool climate : {false, true}) {
        RowsReport report(1, {});
        report.Climate = climate;
        const QByteArray rtf = report.RtfDocument(nullptr);
        EXPECT_EQ(rtf.contains("{\\footer"), climate);
        EXPECT_EQ(rtf.contains("\\fs16 Kl\\u237?ma\\u233?v: Berlin\\par "), climate) << rtf.constData();
        EXPECT_EQ(report.ClimateNoteText(), climate ? note : QString());
    }
    // On the page too: the footer keeps room for it.
    {
        RowsReport report(3, {20, 20, 15, 20});
        report.Climate = true;
        const QString pdf = settings.filePath(QStringLiteral("climate.pdf"));
        ASSERT_TRUE(report.ExportPDFToFile(nullptr, pdf)) << report.PdfError().toStdString();
        QByteArray text;
        if (Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &text)) {
            EXPECT_TRUE(QString::fromUtf8(text).contains(note)) << text.constData();
        }
    }
    note.clear();
    RowsReport hungarian(1, {});
    hungarian.Climate = true;
    EXPECT_FALSE(hungarian.RtfDocument(nullptr).contains("{\\footer"));
}

TEST_F(ReportFrameTest, PdfWithoutItsFontsFailsWithAMessageAndLeavesNoFile)
{
    QTemporaryDir empty;
    SetPdfFontFolder(empty.path());
    const QString target = empty.filePath(QStringLiteral("out.pdf"));
    RowsReport report(1, {});
    EXPECT_FALSE(report.ExportPDFToFile(nullptr, target));
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("LiberationSerif-Regular.ttf")));
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(Languages().TextOrKey(QStringLiteral("IDS_PDFFONTMISSING"))));
}

TEST_F(ReportFrameTest, PdfWriteFailureLeavesNoPartialFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("missing/folder/out.pdf"));
    RowsReport report(1, {});
    EXPECT_FALSE(report.ExportPDFToFile(nullptr, target));
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(Languages().TextOrKey(QStringLiteral("IDS_PDFFILEWRITEERROR"))));
}

// A JPEG held in memory (never a file) goes into the PDF as its own bytes.
TEST_F(ReportFrameTest, JpegFromMemoryIsEmbeddedAsItIs)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG", 80));

    class PictureReport : public RowsReport {
    public:
        using RowsReport::RowsReport;
        int PrintSection(int kind, TRect &rect) override
        {
            if (kind == ReportStart) {
                Picture.Paint(Page(), QRect(rect.Left, rect.Top, 80, 60));
                rect.Top += 60;
                return Done;
            }
            return RowsReport::PrintSection(kind, rect);
        }
        TMultiPicture Picture;
    };
    PictureReport report(0, {});
    ASSERT_TRUE(report.Picture.LoadFromStream(jpeg));
    EXPECT_TRUE(report.Picture.FileName().isEmpty());
    EXPECT_EQ(report.Picture.Width(), 40);
    QByteArray pdf;
    ASSERT_TRUE(report.ExportPDF(nullptr, pdf)) << report.PdfError().toStdString();
    EXPECT_TRUE(pdf.contains("/DCTDecode"));
    EXPECT_TRUE(pdf.contains(jpeg.left(200)));
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

// A table wider than the page body is drawn smaller until it fits, down to
// 7 points; past that its columns are narrowed to the body.
TEST_F(ReportFrameTest, AWideTableIsScaledToTheBody)
{
    class WideReport : public RowsReport {
    public:
        using RowsReport::RowsReport;
        int PrintSection(int kind, TRect &rect) override
        {
            if (kind == Item) {
                Size = FitTable(Columns);
                Body = rect.Width();
                Natural = TableFontSize();
                Widths = 0;
                for (int w : ColumnWidths(Columns))
                    Widths += w;
            }
            return RowsReport::PrintSection(kind, rect);
        }
        int Size = 0, Body = 0, Natural = 0, Widths = 0;
    };
    // Columns of 25 characters: two fit at 10 points, five at 8; eight do
    // not even at 7 and print in blocks of columns, each fitting.
    for (int columns : {2, 5, 8}) {
        WideReport report(1, {20, 20, 20, 20});
        for (int i = 1; i < columns; ++i)
            report.Columns.AddColumn(qint16(i), {QStringLiteral("x")}).Width = 25;
        QByteArray pdf;
        ASSERT_TRUE(report.ExportPDF(nullptr, pdf));
        EXPECT_LE(report.Widths, report.Body) << columns;
        EXPECT_GE(report.Size, 7) << columns;
        EXPECT_EQ(report.Size < report.Natural, columns > 2) << columns;
        if (columns == 5) {
            EXPECT_EQ(report.Size, 8) << columns;
        }
    }
}

// A table squeezed to 7 points keeps its titles' indices and exponents at a
// legible size: no text of the PDF is set under 5.5 points, while a table
// of two columns at its natural 10 points still sets them smaller than its
// text. The page's font sizes are read from the document's text operators.
TEST_F(ReportFrameTest, TitleIndicesAreNeverUnderFiveAndAHalfPoints)
{
    class SizeReport : public RowsReport {
    public:
        using RowsReport::RowsReport;
        int PrintSection(int kind, TRect &rect) override
        {
            if (kind == Item)
                Size = FitTable(Columns);
            return RowsReport::PrintSection(kind, rect);
        }
        int Size = 0;
    };
    const auto fontSizes = [](const QByteArray &pdf) {
        std::vector<double> sizes;
        static const QRegularExpression tf(QStringLiteral("/F\\w*\\s+([0-9.]+)\\s+Tf"));
        for (auto m = tf.globalMatch(QString::fromLatin1(pdf)); m.hasNext();)
            sizes.push_back(m.next().captured(1).toDouble());
        return sizes;
    };
    struct Case {
        int Columns;
        int TableSize;
        double SmallestScript;
    };
    // Eight columns print at 8 points, their indices (two thirds would be
    // 5.33) at the 5.5 point floor; two at 10 points, their indices at two
    // thirds of that.
    for (const Case c : {Case{8, 8, MinimumScriptPoints}, Case{2, 10, 10 * 2.0 / 3.0}}) {
        SizeReport report(1, {20, 20, 20, 20});
        for (int i = 1; i < c.Columns; ++i)
            report.Columns.AddColumn(qint16(i), {QStringLiteral("m\\u2\\pK/W")}).Width = 25;
        QByteArray pdf;
        ASSERT_TRUE(report.ExportPDF(nullptr, pdf));
        ASSERT_EQ(report.Size, c.TableSize) << c.Columns;
        const std::vector<double> sizes = fontSizes(pdf);
        ASSERT_FALSE(sizes.empty()) << c.Columns;
        EXPECT_NEAR(*std::min_element(sizes.begin(), sizes.end()), c.SmallestScript, 0.01) << c.Columns;
    }
}

// The symbol letters of a title ("\\fj" for phi) and of a detail block's
// RTF (the symbol font) print in the PDF as the Greek letters they stand
// for, in the embedded face: the document names no font it does not carry
// (the library's built-in Symbol face is not embedded).
TEST_F(ReportFrameTest, SymbolLettersPrintInTheEmbeddedFace)
{
    RowsReport report(1, {20, 20, 20, 20});
    report.Columns.AddColumn(1, {QStringLiteral("\\fj\\p [-]")}).Width = 30;
    // And in a detail block, the RTF's symbol font (\\f1).
    report.StartBlock = QStringLiteral("\\pard\\plain \\f4\\fs20 {\\f1 l} = 0,78 W/mK\\par ");
    const QString pdf = settings.filePath(QStringLiteral("symbol.pdf"));
    ASSERT_TRUE(report.ExportPDFToFile(nullptr, pdf)) << report.PdfError().toStdString();
    QByteArray fonts, text;
    if (!Tool(QStringLiteral("pdffonts"), {pdf}, &fonts) || !Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &text))
        GTEST_SKIP() << "poppler-utils are not installed";
    // Below the two heading lines, one line per font; each is embedded.
    const QStringList rows = QString::fromUtf8(fonts).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    EXPECT_FALSE(rows.isEmpty());
    for (const QString &row : rows)
        EXPECT_TRUE(row.contains(QStringLiteral("Liberation")) && row.contains(QStringLiteral(" yes "))) << row.toStdString();
    EXPECT_TRUE(QString::fromUtf8(text).contains(QStringLiteral("\u03c6 [-]"))) << text.constData();
    EXPECT_TRUE(QString::fromUtf8(text).contains(QStringLiteral("\u03bb = 0,78 W/mK"))) << text.constData();
}

// The scaled size of indices: two thirds or less of the text, never under
// 5.5 points, never above the text itself.
TEST(ScriptFontPoints, KeepsIndicesLegibleAndNoLargerThanTheirText)
{
    struct Case {
        double Text, Factor, Expected;
    };
    for (const Case c : {Case{7, 2.0 / 3.0, 5.5}, Case{8, 0.6, 5.5}, Case{7, 0.8, 5.6}, Case{12, 2.0 / 3.0, 8},
                         Case{10, 0.8, 8}, Case{5, 2.0 / 3.0, 5}})
        EXPECT_NEAR(ScriptFontPoints(c.Text, c.Factor), c.Expected, 1e-9) << c.Text << " " << c.Factor;
}

// Every Greek letter the title markup's symbol letters stand for is in each
// of the fonts the PDF reports embed, so none prints as an empty box.
TEST_F(ReportFrameTest, EverySymbolLetterOfTheMarkupIsInTheEmbeddedFonts)
{
    QString letters;
    for (char16_t c = 'A'; c <= 'Z'; ++c)
        letters += QChar(c);
    for (char16_t c = 'a'; c <= 'z'; ++c)
        letters += QChar(c);
    const QString symbols = SymbolToUnicode(letters);
    ASSERT_EQ(symbols.size(), letters.size());
    for (const QString &name : PdfFontFiles()) {
        const QString file = QDir(PdfFontFolder()).filePath(name);
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        const QRawFont font(file, 12);
        ASSERT_TRUE(font.isValid()) << file.toStdString();
        for (qsizetype i = 0; i < symbols.size(); ++i) {
            EXPECT_GE(int(symbols[i].unicode()), 0x0370) << letters[i].toLatin1();
            EXPECT_LE(int(symbols[i].unicode()), 0x03ff) << letters[i].toLatin1();
            EXPECT_TRUE(font.supportsCharacter(symbols[i]))
                << file.toStdString() << ": \\f" << letters[i].toLatin1() << " as U+" << std::hex
                << int(symbols[i].unicode());
        }
    }
    // The symbol letters of the structure tables' headers in particular.
    EXPECT_EQ(SymbolToUnicode(QStringLiteral("j")), QStringLiteral("\u03c6"));
    EXPECT_EQ(SymbolToUnicode(QStringLiteral("J")), QStringLiteral("\u03b8"));
    EXPECT_EQ(SymbolToUnicode(QStringLiteral("v")), QStringLiteral("\u03c0"));
}

// Column widths follow the cells: a report made with a twin learns its
// cells' texts from the twin's unseen rendering, so that a text wider than
// its layout's width widens its column and is not cut; without a twin the
// layout's width stands.
TEST_F(ReportFrameTest, ColumnsWidenToTheirCellsTextsLearntFromATwin)
{
    class LongCellReport : public RowsReport {
    public:
        using RowsReport::RowsReport;
        int PrintSection(int kind, TRect &rect) override
        {
            if (kind == Item)
                Widths = ColumnWidths(Columns);
            return RowsReport::PrintSection(kind, rect);
        }
        void GetColumnText(const TListHeaderFormatCol &column, QString &text) override
        {
            RowsReport::GetColumnText(column, text);
            if (column.ID == 1)
                text = Long;
        }
        std::vector<int> Widths;
        QString Long = QStringLiteral("Egy hosszú rétegnév, amely nem fér el tíz karakteren");
    };
    const auto make = [] {
        auto report = std::make_unique<LongCellReport>(3, TMarginsMM{20, 20, 20, 20});
        report->Columns.AddColumn(1, {QStringLiteral("Név")}).Width = 10;
        return report;
    };
    const auto widthOfLong = [&](const LongCellReport &report) {
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(10);
        return QFontMetricsF(font).horizontalAdvance(report.Long);
    };
    // Without a twin: the layout's 10 characters of 4 points.
    std::unique_ptr<LongCellReport> alone = make();
    QByteArray pdf;
    ASSERT_TRUE(alone->ExportPDF(nullptr, pdf));
    ASSERT_EQ(alone->Widths.size(), 2u);
    EXPECT_EQ(alone->Widths[1], 40);
    // With one: as wide as the text, and the row still fits the page.
    std::unique_ptr<TBReport> twinned = TBReport::WithTwin([&] { return std::unique_ptr<TBReport>(make()); });
    auto *report = static_cast<LongCellReport *>(twinned.get());
    ASSERT_TRUE(report->ExportPDF(nullptr, pdf));
    ASSERT_EQ(report->Widths.size(), 2u);
    EXPECT_GT(report->Widths[1], widthOfLong(*report) + 4);
    EXPECT_LE(report->Widths[0] + report->Widths[1], report->Rect.Width());
}

// Every output writes its texts in the document language, and leaves the
// language as it was afterwards.
TEST_F(ReportFrameTest, EveryOutputIsADocumentOutput)
{
    QTemporaryDir files;
    const std::function<void(RowsReport &)> outputs[] = {
        [](RowsReport &r) { r.Preview(nullptr); },
        [](RowsReport &r) { r.RtfDocument(nullptr); },
        [&](RowsReport &r) { r.ExportToFile(nullptr, files.filePath(QStringLiteral("a.rtf"))); },
        [&](RowsReport &r) { r.ExportPDFToFile(nullptr, files.filePath(QStringLiteral("a.pdf"))); },
        [](RowsReport &r) {
            QByteArray bytes;
            r.ExportPDF(nullptr, bytes);
        },
    };
    for (const auto &output : outputs) {
        RowsReport report(3, {});
        ASSERT_FALSE(Languages().DocumentOutput());
        output(report);
        EXPECT_GE(report.TextCalls, 3);
        EXPECT_TRUE(report.SawDocumentOutput);
        EXPECT_FALSE(Languages().DocumentOutput());
    }
}

} // namespace
