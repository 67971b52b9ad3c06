// The structure report in table and detail mode through the PDF, the RTF
// and the printer outputs, checked with the PDF tools where installed.

#include "support/ReportTestSupport.h"
#include "support/PanelFixtures.h"

#include "model/fabric/reports/MaterialReport.h"
#include "model/fabric/reports/PanelReport.h"
#include "reports/RtfPrint.h"
#include "reports/columns/ColumnFormat.h"

#include "core/ItemKinds.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/PanelDiagram.h"
#include "model/fabric/UValue.h"
#include "model/fabric/thermalbridge/GridModel.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

namespace {

// Builds a small project store holding one wall, prints from it through report objects, and checks
// the PDF, RTF, printer and preview output for the texts, widths and pictures that belong there.
// The constructor fills the state the tests share: the store, the references into it, the texts of
// the test language and the U value as the list shows it. A test sets the global print settings
// first, then builds a report on references and the store, and then asks it for one output.
// Further structures are put into the same store by the tests that need them. Checks that read a
// PDF back depend on external tools and are skipped or passed over where those are missing.
class PanelReportTest : public ReportTest {
protected:
    PanelReportTest()
    {
        // The reports look their wording up by these keys, and the tests search for the same words
        // in the output, so a text changed here must be changed in the expectations too. The two
        // entries with %s are message patterns: a structure's name takes the place of the %s.
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"ID_PANEL1", "Típus"},
                   {"ID_PANEL4", "Hőátbocsátási tényező"},
                   {"ID_PANEL20", "Rétegek kívülről befelé"},
                   {"ID_PANEL21", "Rétegek belülről kifelé"},
                   {"ID_PANEL22", "A számítás megjegyzései"},
                   {"ID_PANEL50", "Hőátbocsátási tényező a rétegekből"},
                   {"IDS_PANELTYPES+0", "Külső fal"},
                   {"ID_PANEL60", "Az ablak hőátbocsátási tényezőjének számítása"},
                   {"ID_PANEL61", "Üvegezés"},
                   {"ID_PANEL62", "Keret"},
                   {"ID_PANEL63", "minden oldalon"},
                   {"ID_PANEL64", "felül"},
                   {"ID_PANEL65", "alul"},
                   {"ID_PANEL66", "jobb oldalon"},
                   {"ID_PANEL67", "bal oldalon"},
                   {"ID_PANEL68", "szélesség"},
                   {"ID_PANEL69", "Távtartó"},
                   {"IDS_PANELNOTCOMPLETTEDFORDIAGRAM", "Nincs diagram: %s"},
                   {"IDS_GRIDMODELPICTUREFAILED", "Nincs rácsmodell-ábra: %s"}});
        langs.Install();
        RegisterFabricItems();
        // The chart itself is drawn by the window layer; here a grey picture
        // of the size asked for stands in for it.
        RegisterPanelDiagramPainter([this](Panel &panel, int width, int height, bool colour) {
            // Each call leaves a record such as "name 300x200 1". The diagram test relies on the
            // list staying empty, which shows that the report did not come here for its picture.
            DiagramRequests << QStringLiteral("%1 %2x%3 %4").arg(panel.GetName()).arg(width).arg(height).arg(colour);
            // Twice the pixels in both directions: a request for 300 x 200 gives a picture of 600
            // x 400.
            QImage picture(width * 2, height * 2, QImage::Format_RGB32);
            picture.fill(Qt::gray);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            return png;
        });
        store = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                  ContainerKind::Project);
        // The group's number is kept because a reference names its item by kind, name and group
        // together; the tests reuse it through GroupID.
        const qint32 walls = store->CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Falak"));
        Panel wall = Wall();
        store->CreateItem(ItemCode::Panel, walls, wall.GetName());
        EXPECT_TRUE(wall.SaveToDB(*store));
        // A reference to nothing comes first: it is passed over.
        references.push_back({ItemCode::Panel, QStringLiteral("Nincs ilyen"), walls});
        // The wall has to stay the last entry: other tests take it, and its group, with
        // references.back().
        references.push_back({ItemCode::Panel, wall.GetName(), walls});
        // Calculated only after the save, so the U value kept for comparison comes from this
        // object in memory and not from reading the store back.
        CalculateU(wall, CurrentProjectContext());
        // The U value as the structure list shows it, from the same layout.
        TListHeaderFormat layout;
        LoadFromResource(layout, QStringLiteral("PanelItemsTitle"));
        const int position = layout.PositionOf(4);
        // EXPECT and not ASSERT, because googletest's fatal assertions return from the function
        // and cannot be used in a constructor. If the column is missing, uText stays empty, and
        // the first test stops on that.
        EXPECT_GE(position, 0);
        if (position >= 0)
            uText = wall.GetColumnText(*layout.GetColumn(position));
    }

    // Returns a fresh object each time, so a test can change the name or the temperatures of its
    // copy without touching the stored wall.
    static Panel Wall() { return TwoLayerTestWall(QStringLiteral("Külső fal A1")); }
    // Gives the text of a PDF with its columns kept side by side, read from the tool's standard
    // output. An empty result stands for a tool that could not be run, so callers test for it
    // before they look for words.
    QString Text(const QString &pdf)
    {
        QByteArray out;
        if (!Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &out))
            return {};
        return QString::fromUtf8(out);
    }

    // The registered painter captures this fixture. It has to be taken out before the fixture
    // goes, or a later call would write into a destroyed DiagramRequests.
    ~PanelReportTest() override { RegisterPanelDiagramPainter(nullptr); }

    TestLanguages langs;
    QStringList DiagramRequests;
    // Declared before the store whose file lies in it: members are destroyed in reverse order, so
    // the store is gone before the directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<TDataModuleForm> store;
    std::vector<Reference> references;
    QString uText;
};

// Takes the list (mode 0) and the detailed report (mode 1) through the same steps: export, file
// structure, fonts, extracted text, and at last the drawn page. A missing tool ends the whole test
// at that point, so the steps after it, and the other mode if it is still to come, do not run.
TEST_F(PanelReportTest, PdfOfBothModesPassesTheToolsAndHoldsTheStructure)
{
    // Without these two checks the search for uText below would prove nothing: every string
    // contains the empty one, and a lone dash also occurs in "Falak - Külső fal A1".
    ASSERT_FALSE(uText.isEmpty());
    ASSERT_NE(uText, QStringLiteral("-"));
    for (qint16 mode : {qint16(0), qint16(1)}) {
        // The settings are global and are set before the report is built.
        CurrentPrintSettings().PrintMode = mode;
        CurrentPrintSettings().ReportTitle = QStringLiteral("Szerkezetek");
        PrintingOptions().PrintingFlagsPageNumber = true;
        const QString file = dir.filePath(QStringLiteral("mode%1.pdf").arg(mode));
        // Margins in millimetres. The 15 is the right one, as the width checks of the later tests
        // use it, and the left one is 20, so a page 210 mm wide has a body of 175 mm.
        TPanelReport report(&references, store.get(), {20, 20, 15, 20});
        ASSERT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
        EXPECT_EQ(report.PagesRendered(), 1);
        EXPECT_TRUE(prompts.Messages.isEmpty());

        QByteArray out;
        int code = -1;
        // The return value tells only whether the tool could be run; its verdict on the file is
        // the exit code, checked separately.
        if (!Tool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &out, &code))
            GTEST_SKIP() << "qpdf is not installed";
        EXPECT_EQ(code, 0) << out.constData();
        if (!Tool(QStringLiteral("pdffonts"), {file}, &out))
            GTEST_SKIP() << "poppler-utils are not installed";
        EXPECT_TRUE(out.contains("LiberationSerif")) << out.constData();
        EXPECT_TRUE(out.contains("TrueType")) << out.constData();
        // pdffonts lists one font to a line, with yes or no in its columns. The heading and the
        // lines of other fonts are passed over.
        for (const QByteArray &line : out.split('\n')) {
            if (line.contains("LiberationSerif")) {
                EXPECT_TRUE(line.contains(" yes ")) << "not embedded: " << line.constData();
            }
        }

        const QString text = Text(file);
        EXPECT_TRUE(text.contains(QStringLiteral("Külső fal A1"))) << text.toStdString();
        // The group's name stands before the structure's only in the list, so the detailed mode is
        // let through by the second half of the condition.
        EXPECT_TRUE(text.contains(QStringLiteral("Falak - Külső fal A1")) || mode == 1) << text.toStdString();
        EXPECT_TRUE(text.contains(uText)) << uText.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Szerkezetek")));
        // The reference to nothing must leave no trace in the output, although it comes first in
        // the list.
        EXPECT_FALSE(text.contains(QStringLiteral("Nincs ilyen")));
        if (mode == 1) {
            EXPECT_TRUE(text.contains(QStringLiteral("Tégla"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Hőszigetelés")));
            EXPECT_TRUE(text.contains(QStringLiteral("Rétegek kívülről befelé")));
            EXPECT_TRUE(text.contains(QStringLiteral("λ")));
        }

        // The first page drawn, loosely: not blank, and its text starts in
        // the band below the top margin, left of the middle.
        const QString prefix = dir.filePath(QStringLiteral("page%1").arg(mode));
        // At 36 dots per inch a page 210 mm wide comes out about 298 pixels wide, enough to judge
        // where the ink lies. With -singlefile the tool adds only .png to the prefix and no page
        // number, which the next line counts on.
        ASSERT_TRUE(Tool(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"), QStringLiteral("-f"),
                          QStringLiteral("1"), QStringLiteral("-singlefile"), file, prefix}));
        QImage page(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        int dark = 0, darkInBand = 0;
        // Pixels per millimetre, about 1.42 here: the band from 18 to 60 mm then covers roughly
        // the rows 26 to 85. It begins 2 mm inside the 20 mm margins, which leaves room for
        // rounding.
        const double mm = page.width() / 210.0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) {
                    ++dark;
                    if (y > 18 * mm && y < 60 * mm && x > 18 * mm && x < 105 * mm)
                        ++darkInBand;
                }
        EXPECT_GT(dark, 100) << "blank page";
        EXPECT_GT(darkInBand, 30);
        // An upper bound as well, for a page filled with black would pass the two checks above. On
        // a page of about 298 x 421 pixels the limit is some 31,000 dark ones.
        EXPECT_LT(dark, page.width() * page.height() / 4);
    }
}

// Checks the RTF at two levels: control words and braces in the raw bytes, names and values in the
// plain text taken from them, since RTF writes letters such as ű as escapes.
TEST_F(PanelReportTest, RtfOfBothModesHoldsTheStructureAndItsLayers)
{
    for (qint16 mode : {qint16(0), qint16(1)}) {
        CurrentPrintSettings().PrintMode = mode;
        TPanelReport report(&references, store.get(), {20, 20, 15, 20});
        const QString file = dir.filePath(QStringLiteral("mode%1.rtf").arg(mode));
        ASSERT_TRUE(report.ExportToFile(nullptr, file));
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray rtf = saved.readAll();
        EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
        EXPECT_TRUE(rtf.contains("\\f4\\froman"));
        // The groups must close exactly. The final depth alone is not enough: "}{" also ends at 0,
        // but its lowest depth is -1.
        int depth = 0, lowest = 0;
        for (char ch : rtf) {
            depth += ch == '{' ? 1 : ch == '}' ? -1 : 0;
            lowest = std::min(lowest, depth);
        }
        EXPECT_EQ(depth, 0);
        EXPECT_EQ(lowest, 0);
        const QString plain = RTFToPlainText(rtf);
        EXPECT_TRUE(plain.contains(QStringLiteral("Külső fal A1"))) << plain.toStdString();
        EXPECT_FALSE(plain.contains(QStringLiteral("Nincs ilyen")));
        if (mode == 0) {
            EXPECT_TRUE(plain.contains(uText)) << plain.toStdString();
        } else {
            EXPECT_TRUE(plain.contains(QStringLiteral("Tégla")));
            EXPECT_TRUE(plain.contains(QStringLiteral("Hőszigetelés")));
            // This control word opens a table row: the layers have to come as a real table and not
            // as lines of text.
            EXPECT_TRUE(rtf.contains("\\trowd"));
        }
    }
}

// Sends the detailed report through Qt's printer classes, with a PDF file in place of paper. That
// the printing started and that the file exists is checked without any tool; only the words in it
// need one.
TEST_F(PanelReportTest, PrintsThroughAPrinterIntoAPdfFile)
{
    CurrentPrintSettings().PrintMode = 1;
    const QString file = dir.filePath(QStringLiteral("printed.pdf"));
    // Format and file name have to be set before Print begins, because that is when the output is
    // opened.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    TPanelReport report(&references, store.get(), {20, 20, 15, 20});
    report.Print(nullptr, printer);
    EXPECT_TRUE(report.PrintStarted);
    ASSERT_TRUE(QFile::exists(file));
    const QString text = Text(file);
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Külső fal A1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Hőszigetelés")));
}

// The layer table with every column of its layout is far wider than the
// page: it goes on in further blocks of columns below, each repeating the
// name column, and nothing of it reaches past the page body, neither in the
// PDF, nor in the preview, nor in the RTF rows.
TEST_F(PanelReportTest, AWideLayerTableLosesNoColumn)
{
    CurrentPrintSettings().PrintMode = 1;
    CurrentPrintSettings().PrintCategory = 2; // structures, as the print dialog sets it
    // Only the real wall, so the counts below belong to one structure and one layer table.
    std::vector<Reference> wall{references.back()};
    TPanelReport report(&wall, store.get(), {20, 20, 15, 20});
    int visible = 0, chars = 0;
    for (int p = 0; p < report.LayerColumns.ColumnCount(); ++p)
        if (const TListHeaderFormatCol *c = report.LayerColumns.GetColumn(p); c && c->Visible) {
            ++visible;
            chars += c->Width;
        }
    // All columns of the layout have to be shown, and together they have to be wider than 250
    // characters. Otherwise the table might fit the page, and the breaking into blocks would not
    // be tested.
    EXPECT_EQ(visible, report.LayerColumns.ColumnCount());
    ASSERT_GT(chars, 250);

    const QString file = dir.filePath(QStringLiteral("wide.pdf"));
    ASSERT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
    QByteArray out;
    if (!Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &out))
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString html = QString::fromUtf8(out);
    const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\""));
    const QRegularExpressionMatch page = pageTag.match(html);
    ASSERT_TRUE(page.hasMatch());
    // Right edge of the body in points, 72 to the inch, with 1 point of tolerance: on a page 595.3
    // points wide it is 595.3 - 42.5 + 1, about 553.8. The left limit in the loop is made the same
    // way from 20 mm, about 55.7.
    const double right = page.captured(1).toDouble() - 15 * 72 / 25.4 + 1;
    // Captures the left edge, the right edge and the word itself; the vertical positions are
    // matched but not kept.
    const QRegularExpression wordTag(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QMap<QString, int> words;
    for (auto it = wordTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch w = it.next();
        EXPECT_LE(w.captured(2).toDouble(), right) << w.captured(3).toStdString();
        EXPECT_GE(w.captured(1).toDouble(), 20 * 72 / 25.4 - 1) << w.captured(3).toStdString();
        // The tool writes its words as markup, so an ampersand has to be turned back before the
        // word is counted.
        ++words[w.captured(3).replace(QStringLiteral("&amp;"), QStringLiteral("&"))];
    }
    // Title words of the first, middle and last columns, with how often the
    // layout holds them.
    const std::pair<const char *, int> titles[] = {
        {"No.", 1}, {"[cm]", 1}, {"[W/mK]", 1}, {"λ-módosító", 1}, {"[-]", 2}, {"[g/msMPa]", 1}, {"[kJ/kgK]", 1},
        {"kiszell.", 1}, {"réteg?", 1}, {"[°C]", 2}, {"[%]", 5}, {"[Pa]", 2}};
    // At least the count and not exactly it, since a word may occur again in a repeated heading or
    // elsewhere on the page. A word never seen has the count 0 and fails.
    for (const auto &[title, count] : titles)
        EXPECT_GE(words.value(QString::fromUtf8(title)), count) << title;
    // Each block repeats the layers' names.
    EXPECT_GE(words.value(QStringLiteral("megnevezés")), 2);
    // One heading and one row of the insulation layer per block: with three blocks both words
    // occur three times. A block that lost its heading or its rows would make the two counts
    // differ.
    EXPECT_EQ(words.value(QStringLiteral("megnevezés")), words.value(QStringLiteral("Hőszigetelés")));

    // The preview is drawn by a report of its own and measured in pixels instead of words, so it
    // needs no tool.
    TPanelReport preview(&wall, store.get(), {20, 20, 15, 20});
    preview.Preview(nullptr);
    ASSERT_GT(preview.PageCount(), 0);
    for (int i = 0; i < preview.PageCount(); ++i) {
        QImage image(preview.ScreenPageSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QPicture picture(*preview.GetPage(i));
        picture.play(&painter);
        painter.end();
        // Each row is searched only from the furthest dark pixel found so far. If the first row
        // reaches 300, the next one starts at 300 and can only move the mark to the right.
        int rightmost = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = rightmost; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    rightmost = x;
        // The print rectangle is in the same pixels as the page image; one pixel is allowed for
        // the edge of a line.
        EXPECT_LE(rightmost, preview.ScreenPrintRect.Right + 1) << i;
    }

    TPanelReport rtfReport(&wall, store.get(), {20, 20, 15, 20});
    const QByteArray rtf = rtfReport.RtfDocument(nullptr);
    // The page of the RTF document as its head declares it.
    const auto declared = [&](const char *word) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\\\\%1(\\d+)").arg(QLatin1String(word))).match(QString::fromLatin1(rtf));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    // Width between the margins in twips, 1440 to the inch. The bound of 5000, about 88 mm,
    // catches a head without its page width, which would give zero or less and make the
    // comparisons below meaningless.
    const int body = declared("paperw") - declared("margl") - declared("margr");
    ASSERT_GT(body, 5000);
    int rows = 0;
    for (auto it = QRegularExpression(QStringLiteral("\\\\cellx(\\d+)")).globalMatch(QString::fromLatin1(rtf));
         it.hasNext();) {
        // The number behind \cellx is the right edge of a cell counted from the left margin, so it
        // compares directly with the body width.
        EXPECT_LE(it.next().captured(1).toInt(), body);
        ++rows;
    }
    // What is counted here are cell edges. One row with each column once would give exactly the
    // number of visible columns; heading, layers and the repeated name column must give more.
    EXPECT_GT(rows, visible);
    const QString plain = RTFToPlainText(rtf);
    EXPECT_TRUE(plain.contains(QStringLiteral("kiszell."))) << plain.toStdString();
    EXPECT_GE(plain.count(QStringLiteral("[%]")), 5);
    EXPECT_GE(plain.count(QStringLiteral("Hőszigetelés")), 2);

    // The structure list is wider than the RTF page too: its row is narrowed
    // to the page, every cell kept.
    CurrentPrintSettings().PrintMode = 0;
    // The list is held to the same body width that was read from the detailed document above.
    TPanelReport list(&wall, store.get(), {20, 20, 15, 20});
    const QByteArray table = list.RtfDocument(nullptr);
    int cells = 0;
    for (auto it = QRegularExpression(QStringLiteral("\\\\cellx(\\d+)")).globalMatch(QString::fromLatin1(table));
         it.hasNext();) {
        EXPECT_LE(it.next().captured(1).toInt(), body);
        ++cells;
    }
    int listed = 0;
    for (int p = 0; p < list.Columns.ColumnCount(); ++p)
        listed += list.Columns.GetColumn(p) && list.Columns.GetColumn(p)->Visible ? 1 : 0;
    // One heading row and one row for the single wall, each with a cell per visible column. A
    // column dropped to save width would show up as a smaller count.
    EXPECT_EQ(cells, 2 * listed);
    EXPECT_TRUE(RTFToPlainText(table).contains(uText));
}

// A thermal bridge's stored picture goes into the PDF as its JPEG bytes and
// into the RTF as a PNG picture.
TEST_F(PanelReportTest, AThermalBridgesPictureIsPrintedBesideItsData)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG", 85));
    Panel bridge;
    bridge.SetName(QStringLiteral("Födém csatlakozás"));
    bridge.SetType(16);
    bridge.simple = 1;
    bridge.k = 0.35f;
    bridge.Picture = jpeg;
    // Group 0 is used here and again in the reference below; the two must agree for the item to be
    // found.
    store->CreateItem(ItemCode::Panel, 0, bridge.GetName());
    ASSERT_TRUE(bridge.SaveToDB(*store));
    std::vector<Reference> refs{{ItemCode::Panel, bridge.GetName(), 0}};
    CurrentPrintSettings().PrintMode = 1;
    {
        TPanelReport report(&refs, store.get(), {20, 20, 15, 20});
        QByteArray pdf;
        ASSERT_TRUE(report.ExportPDF(nullptr, pdf)) << report.PdfError().toStdString();
        // DCTDecode is the PDF filter for JPEG data. The first 300 bytes are then sought as they
        // are, which shows that the picture was taken over and not compressed anew.
        EXPECT_TRUE(pdf.contains("/DCTDecode"));
        EXPECT_TRUE(pdf.contains(jpeg.left(300)));
    }
    {
        TPanelReport report(&refs, store.get(), {20, 20, 15, 20});
        const QByteArray rtf = report.RtfDocument(nullptr);
        EXPECT_TRUE(rtf.contains("\\pngblip"));
        EXPECT_TRUE(RTFToPlainText(rtf).contains(QStringLiteral("Födém csatlakozás")));
    }
    // The same structure with the picture switched off: the filter name must now be gone, which
    // also shows that it came from this picture above and from nothing else in the document.
    PrintingOptions().ThermalBridgePict = false;
    TPanelReport without(&refs, store.get(), {20, 20, 15, 20});
    QByteArray pdf;
    ASSERT_TRUE(without.ExportPDF(nullptr, pdf));
    EXPECT_FALSE(pdf.contains("/DCTDecode"));
}

// A thermal bridge's grid model is printed below its data: its picture 80 mm
// wide with the legend, on the printer's page, as a PNG picture of that width
// in the RTF, and the grid's distances among the data; a model that does
// not calculate says so and prints without its picture.
TEST_F(PanelReportTest, AThermalBridgesGridModelIsPrintedBelowItsData)
{
    Panel bridge;
    bridge.SetName(QStringLiteral("Koszorú rácsmodell"));
    bridge.SetType(17);
    bridge.simple = 1;
    bridge.k = 0.2f;
    // A reference, so the distances and areas below are filled in the bridge itself.
    TGridModel &m = bridge.GridModel;
    m.xDistances = {40, 40};
    m.yDistances = {20};
    m.Areas.emplace_back(QStringLiteral("Tégla"), QStringLiteral("b2"), 0.5f,
                         std::vector<TGMPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, m.Points);
    m.Areas.emplace_back(QStringLiteral("Kőzetgyapot"), QStringLiteral("t2"), 0.04f,
                         std::vector<TGMPoint>{{1, 0}, {2, 0}, {2, 1}, {1, 1}}, m.Points);
    // The item is created first, and then the structure's data are saved under its name. The sound
    // and the broken bridge both go this way.
    const auto save = [&](Panel &panel) {
        store->CreateItem(ItemCode::Panel, 0, panel.GetName());
        EXPECT_TRUE(panel.SaveToDB(*store));
    };
    save(bridge);
    std::vector<Reference> refs{{ItemCode::Panel, bridge.GetName(), 0}};
    CurrentPrintSettings().PrintMode = 1;
    {
        TPanelReport report(&refs, store.get(), {20, 20, 15, 20});
        const QByteArray rtf = report.RtfDocument(nullptr);
        // Exactly one, because this bridge has no stored picture: the one found is the drawing of
        // the grid model.
        EXPECT_EQ(rtf.count("\\pngblip"), 1);
        // 80 mm wide; 800 x 200 mm drawn 80 mm wide is 20 mm high, and
        // 4 text rows of the legend.
        EXPECT_TRUE(rtf.contains("\\picwgoal4535\\")) << rtf.left(4000).constData();
        const QRegularExpression goal(QStringLiteral("\\\\pichgoal(\\d+)"));
        const int height = goal.match(QString::fromLatin1(rtf)).captured(1).toInt();
        // The model alone is 20 mm or 1134 twips high. With two rows of at least 180 twips the
        // picture exceeds 1494, and with four rows of up to 227 it stays below 2042.
        EXPECT_GT(height, 1134 + 2 * 180) << "the model and two legend rows";
        EXPECT_LT(height, 1134 + 4 * 227);
        const QString plain = RTFToPlainText(rtf);
        EXPECT_TRUE(plain.contains(QStringLiteral(": 40; 40 cm"))) << plain.toStdString();
        EXPECT_TRUE(plain.contains(QStringLiteral(": 20 cm")));
    }
    {
        const QString file = dir.filePath(QStringLiteral("grid.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        TPanelReport report(&refs, store.get(), {20, 20, 15, 20});
        report.Print(nullptr, printer);
        const QString text = Text(file);
        // Only these checks depend on the tool, so they are stepped over instead of skipping the
        // test: the broken model below still has its turn.
        if (!text.isEmpty()) {
            // The conductivity is expected with the decimal sign of the current locale, so the
            // text reads "0,5" in one and "0.5" in another.
            EXPECT_TRUE(text.contains(QStringLiteral("Tégla, 0") + QLocale().decimalPoint() + QStringLiteral("5 W/mK")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Kőzetgyapot, 0") + QLocale().decimalPoint() +
                                      QStringLiteral("04 W/mK")));
        }
    }
    // Nothing reported so far, so the messages counted below come from the broken model alone.
    EXPECT_TRUE(prompts.Messages.isEmpty());

    Panel broken = bridge;
    broken.SetName(QStringLiteral("Hibás rácsmodell"));
    // The two areas have at most eight corner points between them, so the index 77 points to none
    // and the model cannot be calculated.
    broken.GridModel.Areas[0].points = {0, 1, 77};
    save(broken);
    std::vector<Reference> brokenRefs{{ItemCode::Panel, broken.GetName(), 0}};
    TPanelReport report(&brokenRefs, store.get(), {20, 20, 15, 20});
    QByteArray pdf;
    ASSERT_TRUE(report.ExportPDF(nullptr, pdf)) << report.PdfError().toStdString();
    // Fatal, because the next line reads the first message and there has to be one. The export
    // itself still succeeds: a missing drawing is reported and does not stop the document.
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_EQ(prompts.Messages[0].Text, QStringLiteral("Nincs rácsmodell-ábra: Hibás rácsmodell"));
    TPanelReport rtfReport(&brokenRefs, store.get(), {20, 20, 15, 20});
    const QByteArray rtf = rtfReport.RtfDocument(nullptr);
    EXPECT_FALSE(rtf.contains("\\pngblip"));
    EXPECT_TRUE(RTFToPlainText(rtf).contains(QStringLiteral("Hibás rácsmodell")));
    EXPECT_EQ(prompts.Messages.size(), 2) << "the RTF says it too";
}

// The diagram of a layered structure stands beside its data in the detailed
// report: drawn on the PDF page as lines and text in the right-hand box, as
// a picture in the RTF, for the structure types chosen, while the structure
// wants its diagram.
TEST_F(PanelReportTest, ALayeredStructuresDiagramIsPrintedBesideItsData)
{
    CurrentPrintSettings().PrintMode = 1;
    std::vector<Reference> wall{references.back()};
    const QString legend = QStringLiteral("telítési gőznyomás");
    // Writes the PDF with a report built anew, so that it follows the options as they are at that
    // moment, and returns its words with their positions, or an empty text without the tool. Each
    // call also checks that the file holds no image object.
    const auto pdfWords = [&](const QString &name) {
        TPanelReport report(&wall, store.get(), {20, 20, 15, 20});
        const QString file = dir.filePath(name);
        EXPECT_TRUE(report.ExportPDFToFile(nullptr, file)) << report.PdfError().toStdString();
        QFile saved(file);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_FALSE(saved.readAll().contains("/Subtype /Image")) << "the diagram is no picture";
        QByteArray out;
        Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &out);
        return QString::fromUtf8(out);
    };
    const QString html = pdfWords(QStringLiteral("diagram.pdf"));
    EXPECT_TRUE(DiagramRequests.isEmpty()) << "the report draws the diagram itself";
    EXPECT_TRUE(prompts.Messages.isEmpty());
    if (html.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // The diagram's texts lie in the 95 mm box at the right of the body.
    const double mm = 72 / 25.4;
    const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\""));
    const double right = pageTag.match(html).captured(1).toDouble() - 15 * mm;
    const QRegularExpression wordTag(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // The position is checked where a word is found, but a word that never occurs would pass
    // unnoticed; this list makes its absence a failure.
    QStringList inBox;
    for (auto it = wordTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch w = it.next();
        if (w.captured(5) == QStringLiteral("telítési") || w.captured(5) == QStringLiteral("vízgőznyomás") ||
            w.captured(5) == QStringLiteral("lineáris")) {
            EXPECT_GE(w.captured(1).toDouble(), right - 95 * mm - 1) << w.captured(5).toStdString();
            EXPECT_LE(w.captured(3).toDouble(), right + 1) << w.captured(5).toStdString();
            inBox << w.captured(5);
        }
    }
    EXPECT_TRUE(inBox.contains(QStringLiteral("telítési"))) << html.toStdString();
    EXPECT_TRUE(inBox.contains(QStringLiteral("vízgőznyomás")));
    EXPECT_TRUE(inBox.contains(QStringLiteral("lineáris")));
    {
        TPanelReport report(&wall, store.get(), {20, 20, 15, 20});
        const QByteArray rtf = report.RtfDocument(nullptr);
        EXPECT_TRUE(rtf.contains("\\pngblip"));
        // The size in twips, 6.25 x 4.17 inches, so the sides are as 3 to 2.
        EXPECT_TRUE(rtf.contains("\\picwgoal9000\\pichgoal6000"));
        EXPECT_TRUE(DiagramRequests.isEmpty());
        EXPECT_TRUE(RTFToPlainText(rtf).contains(QStringLiteral("Tégla")));
    }

    // Not for a type left out of the chosen types, nor with the diagram
    // switched off.
    const auto drawn = [&] { return pdfWords(QStringLiteral("again.pdf")).contains(QStringLiteral(">telítési<")); };
    // The chosen types are a set of bits, and the wall's type has bit 0. The cast makes the
    // complement 64 bits wide, so the other types stay chosen.
    PrintingOptions().PanelTypes &= ~std::uint64_t(1);
    EXPECT_FALSE(drawn());
    PrintingOptions().PanelTypes |= 1;
    PrintingOptions().PanelDiagram = false;
    EXPECT_FALSE(drawn());
    // Both switches are back on, and the diagram has to return. This shows that it was missing
    // because of the switches; each of them was tried with the other one on.
    PrintingOptions().PanelDiagram = true;
    EXPECT_TRUE(drawn());

    // A structure whose two sides have one temperature has no diagram: the
    // user hears so, and the report goes on without it.
    Panel even = Wall();
    even.SetName(QStringLiteral("Belső fal B2"));
    even.InSideTemp = even.OutSideTemp = 20;
    store->CreateItem(ItemCode::Panel, wall[0].GroupID, even.GetName());
    ASSERT_TRUE(even.SaveToDB(*store));
    std::vector<Reference> evenRefs{{ItemCode::Panel, even.GetName(), wall[0].GroupID}};
    TPanelReport report(&evenRefs, store.get(), {20, 20, 15, 20});
    QByteArray pdf;
    ASSERT_TRUE(report.ExportPDF(nullptr, pdf));
    // The list was empty after the first PDF, so exactly one message here also means that the runs
    // in between, with the diagram switched off or its type left out, reported nothing.
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QStringLiteral("Belső fal B2"))) << prompts.Messages[0].Text.toStdString();
}

// A window structure's calculation comes out in the RTF of the detailed
// report with its inputs: glazing, frame sides and spacer in the frame
// mode, each area and length in the composite mode.
TEST_F(PanelReportTest, AWindowsCalculationIsWrittenWithItsValues)
{
    CurrentPrintSettings().PrintMode = 1;
    // One way of calculating the window, with the pieces of text its report must hold. The inputs
    // are the same in all cases; the mode and the frame switch decide which of them are printed.
    struct Case {
        const char *Name;
        qint16 Mode;
        bool DifferentFrames;
        std::vector<const char *> Expected;
    };
    const Case cases[] = {
        {"Ablak egy kerettel", WindowCalcClass::FrameAndGlazing, false,
         {"Az ablak hőátbocsátási tényezőjének számítása", "Üvegezés:", "Háromrétegű üveg", "0.60", "0.500",
          "Keret (minden oldalon):", "Fa keret", "1.30", "szélesség = 78 mm", "Távtartó:", "Műanyag távtartó",
          "0.040"}},
        {"Ablak négy kerettel", WindowCalcClass::FrameAndGlazing, true,
         {"Keret (felül):", "Keret (alul):", "Keret (jobb oldalon):", "Keret (bal oldalon):", "szélesség = 90 mm"}},
        {"Ablak felületekből", WindowCalcClass::Composite, false,
         {"Az ablak hőátbocsátási tényezőjének számítása", "1.200", "0.700", "0.550", "Üvegmező", "0.350", "1.400",
          "Tok", "4.500", "0.050", "Távtartó"}},
    };
    for (const Case &c : cases) {
        // Puts the case's name into each failure message, as the checks below are shared by all
        // cases.
        SCOPED_TRACE(c.Name);
        Panel window;
        window.SetName(QString::fromUtf8(c.Name));
        window.SetType(10);
        window.simple = 1;
        window.x = 1.23f;
        window.y = 1.48f;
        WindowCalcClass &w = window.WindowCalc;
        w.CalculatedWindow = c.Mode;
        w.GlassName = QStringLiteral("Háromrétegű üveg");
        w.Ug = 0.6f;
        w.g = 0.5f;
        w.DifferentFrames = c.DifferentFrames ? 1 : 0;
        // Four entries, one for each side of the frame. With a single frame the first entry is
        // printed for all sides, "Fa keret" with 1.30 and 78 mm; the 90 mm of the second entry is
        // what the case of four frames looks for.
        w.FrameName = {QStringLiteral("Fa keret"), QStringLiteral("Küszöb"), QStringLiteral("Oldal"), QStringLiteral("Oldal")};
        w.Uf = {1.3f, 1.4f, 1.3f, 1.3f};
        w.Width = {78, 90, 78, 78};
        w.DeviderName = QStringLiteral("Műanyag távtartó");
        w.Pszi = 0.04f;
        // Used by the composite case, which expects these numbers with three decimals: 1.2 as
        // "1.200", 0.35 as "0.350", 4.5 as "4.500".
        w.Areas = {WindowAreaClass(0, QStringLiteral("Üvegmező"), 0.7f, 1.2f, 0.55f),
                   WindowAreaClass(1, QStringLiteral("Tok"), 1.4f, 0.35f, 0),
                   WindowAreaClass(2, QStringLiteral("Távtartó"), 0.05f, 4.5f, 0)};
        // Calculated before the save, so the stored window carries its result. A result of 0 would
        // mean that the calculation gave nothing, and the test stops there.
        window.CalculateWindow();
        ASSERT_GT(w.Uw, 0);
        store->CreateItem(ItemCode::Panel, references.back().GroupID, window.GetName());
        ASSERT_TRUE(window.SaveToDB(*store));
        std::vector<Reference> refs{{ItemCode::Panel, window.GetName(), references.back().GroupID}};
        TPanelReport report(&refs, store.get(), {20, 20, 15, 20});
        const QString plain = RTFToPlainText(report.RtfDocument(nullptr));
        for (const char *expected : c.Expected)
            EXPECT_TRUE(plain.contains(QString::fromUtf8(expected))) << expected << "\n" << plain.toStdString();
    }
}

// Takes another kind of item through the same outputs: a material in a group of its own, printed
// as a list by its own report class. It has to appear in the RTF with its name and conductivity,
// and the PDF has to begin as one.
TEST_F(PanelReportTest, MaterialsPrintAsATableWithoutTheProjectBlock)
{
    const qint32 group = store->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Falazók"));
    Material brick;
    brick.Type = mtThick;
    brick.SetName(QStringLiteral("Kisméretű tégla"));
    brick.ThermalCond = 0.78f;
    brick.Density = 1800;
    store->CreateItem(ItemCode::Material, group, brick.GetName());
    ASSERT_TRUE(brick.SaveToDB(*store));
    std::vector<Reference> refs{{ItemCode::Material, brick.GetName(), group}};
    CurrentPrintSettings().PrintMode = 0;
    PrintingOptions().PrintingFlagsNoProjekt = true;
    TMaterialReport report(&refs, store.get(), {20, 20, 15, 20});
    ASSERT_GT(report.Columns.ColumnCount(), 0);
    const QString plain = RTFToPlainText(report.RtfDocument(nullptr));
    EXPECT_TRUE(plain.contains(QStringLiteral("Kisméretű tégla"))) << plain.toStdString();
    // The column is looked up by its identifier and not by its place, so the check holds if the
    // columns are put in another order.
    const int lambda = report.Columns.PositionOf(2);
    ASSERT_GE(lambda, 0);
    // The expected text comes from the material itself for the same column, so number of decimals
    // and decimal sign agree with the report without being written out here.
    EXPECT_TRUE(plain.contains(brick.GetColumnText(*report.Columns.GetColumn(lambda)))) << plain.toStdString();
    QByteArray pdf;
    ASSERT_TRUE(report.ExportPDF(nullptr, pdf));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

} // namespace
