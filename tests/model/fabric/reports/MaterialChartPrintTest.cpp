// The materials' charts on the printed page: drawn as lines and real text in
// the document's font (no picture in the PDF), the axis title whole, and the
// rows of the points beside the chart with each value under its header.

#include "support/PdfWords.h"
#include "support/ReportTestSupport.h"

#include "model/fabric/reports/MaterialChart.h"
#include "model/fabric/reports/MaterialReport.h"
#include "reports/ReportPage.h"

#include "core/ItemKinds.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Material.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QRegularExpression>

namespace {

// Builds a small project store with one air layer, exports the material report to PDF and reads
// the words back with their positions to check the chart and the rows beside it. Two tests work on
// that PDF and are skipped without the poppler tools. The last one needs no PDF: it hands the
// chart data straight to DrawMaterialChart with a RecordingPage, which notes the calls it gets.
// The constructor installs the language and registers the items before it creates the store, and
// Pdf() then reads the shared refs and store.
class MaterialChartPrintTest : public ReportTest {
protected:
    MaterialChartPrintTest()
    {
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"ID_MATERIAL1", "Vastagság"},
                   {"ID_MATERIALPRINT0", "Szorpciós izoterma"},
                   {"ID_MATERIALPRINT1", "Relatív páratartalom"},
                   {"ID_MATERIALPRINT2", "Nedvességtartalom"},
                   {"ID_MATERIALPRINT3", "Hővezetési ellenállás a vastagság szerint"},
                   {"ID_MATERIALPRINT4", "Vastagság"},
                   {"ID_MATERIALPRINT5", "Hővezetési ellenállás"}});
        langs.Install();
        RegisterFabricItems();
        store = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                  ContainerKind::Project);
        group = store->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Légrétegek"));
        CurrentPrintSettings().PrintMode = 1;
        PrintingOptions().PrintingFlagsNoProjekt = true;
        // A closed air layer with all eight points; the last ones equal, as
        // the starter database's layers have them.
        air.Type = mtAir;
        air.SetName(QStringLiteral("Zárt légréteg"));
        air.Thickness = 3;
        // Each pair is a thickness and its resistance. 2 and 3 share 0.17, and 5, 10 and 15 share
        // 0.18, so the printed rows must keep equal neighbours as separate values.
        const float points[8][2] = {{0.5f, 0.11f}, {1, 0.15f}, {1.5f, 0.16f}, {2, 0.17f},
                                    {3, 0.17f},    {5, 0.18f}, {10, 0.18f},  {15, 0.18f}};
        for (size_t i = 0; i < 8; ++i)
            air.DiagramPoints[i] = {points[i][0], points[i][1]};
        store->CreateItem(ItemCode::Material, group, air.GetName());
        EXPECT_TRUE(air.SaveToDB(*store));
        refs.push_back({ItemCode::Material, air.GetName(), group});
    }

    QByteArray Pdf()
    {
        // The report is given the address of refs and a plain pointer to the store. Both belong to
        // the fixture and outlive this local report.
        TMaterialReport report(&refs, store.get(), {20, 20, 15, 20});
        QByteArray pdf;
        EXPECT_TRUE(report.ExportPDF(nullptr, pdf)) << report.PdfError().toStdString();
        return pdf;
    }

    TestLanguages langs;
    // Members are destroyed in reverse order, so the store declared below goes before the
    // temporary directory that holds its file. Keep this order.
    QTemporaryDir dir;
    std::unique_ptr<TDataModuleForm> store;
    qint32 group = 0;
    std::vector<Reference> refs;
    Material air;
};

bool IsNumber(const QString &text)
{
    // Takes a comma or a point as the decimal sign: "15", "0,5" and "0.5" match, while "5,", "-1"
    // and "[cm]:" don't. The expression is built once and reused.
    static const QRegularExpression number(QStringLiteral(R"(^\d+([,.]\d+)?$)"));
    return number.match(text).hasMatch();
}

TEST_F(MaterialChartPrintTest, TheAirLayersChartIsADrawingInTheDocumentsFontWithItsAxisTitleWhole)
{
    if (!PdfToolsInstalled())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QByteArray pdf = Pdf();
    EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "the chart is embedded as a picture";
    const QStringList fonts = PdfFontNames(pdf);
    ASSERT_FALSE(fonts.isEmpty());
    // Comparing the start of the name lets the styles of the family pass, such as
    // LiberationSerif-Bold, and stops any other family.
    for (const QString &font : fonts)
        EXPECT_TRUE(font.startsWith(QStringLiteral("LiberationSerif"))) << font.toStdString();

    const std::vector<PdfWordPage> pages = ReadPdfWords(pdf);
    ASSERT_FALSE(pages.empty());
    // The chart stands at the right of the rows: its y title is the
    // rightmost "Hővezetési", whole on its line, with nothing after it.
    const PdfWord *title = nullptr;
    // The row label holds the same word, so the first match isn't enough. The pointer refers into
    // pages, which must stay unchanged as long as title is used.
    for (const PdfWord &w : pages.front().Words)
        if (w.Text == QStringLiteral("Hővezetési") && (!title || w.Left > title->Left))
            title = &w;
    ASSERT_NE(title, nullptr) << "the chart has no text of its own";
    EXPECT_GT(title->Left, pages.front().Width / 2);
    QStringList after;
    // Words to the left on this line belong to the rows and are dropped. Whatever stands to the
    // right of the title is kept, so a stray word there breaks the exact comparison below.
    for (const PdfWord &w : WordsOnLineOf(pages.front(), *title))
        if (w.Left >= title->Left)
            after << w.Text;
    EXPECT_EQ(after.join(QLatin1Char(' ')), QStringLiteral("Hővezetési ellenállás [m²K/W]"));
    EXPECT_LE(title->Right, pages.front().Width);
    // Both axis titles and the axes' numbers are text.
    const PdfWord *xTitle = nullptr;
    // The row label reads "[cm]:" with a colon and so doesn't equal this text. The position test
    // also demands a word further right than the start of the y title.
    for (const PdfWord &w : pages.front().Words)
        if (w.Text == QStringLiteral("[cm]") && w.Left > title->Left)
            xTitle = &w;
    EXPECT_NE(xTitle, nullptr) << "the x axis title";
}

TEST_F(MaterialChartPrintTest, EachResistanceStandsUnderItsThickness)
{
    if (!PdfToolsInstalled())
        GTEST_SKIP() << "poppler-utils are not installed";
    const std::vector<PdfWordPage> pages = ReadPdfWords(Pdf());
    ASSERT_FALSE(pages.empty());
    const PdfWordPage &page = pages.front();
    // The chart's own words start at its title; the rows keep left of it.
    double chartLeft = page.Width;
    // The last match wins, so the chart's title has to follow the row label in the page's word
    // order. Without a match the limit stays at the page width and cuts nothing off.
    for (const PdfWord &w : page.Words)
        if (w.Text == QStringLiteral("Hővezetési"))
            chartLeft = w.Left;
    // Finds the first word left of the chart that ends in labelEnd and gathers the numbers on its
    // line, up to the chart's edge. If no label fits, the result is empty and the size checks
    // below fail.
    const auto rowValues = [&](const QString &labelEnd) {
        std::vector<PdfWord> values;
        for (const PdfWord &label : page.Words) {
            if (!label.Text.endsWith(labelEnd) || label.Left > chartLeft)
                continue;
            // The right-hand limit keeps the chart's axis numbers out, as they can share a line
            // with the row.
            for (const PdfWord &w : WordsOnLineOf(page, label))
                if (w.Left > label.Right && w.Right < chartLeft && IsNumber(w.Text))
                    values.push_back(w);
            break;
        }
        return values;
    };
    // The colon in both endings singles out the row labels, since the chart's axis titles end in
    // the bare bracket.
    const std::vector<PdfWord> thickness = rowValues(QStringLiteral("[cm]:"));
    const std::vector<PdfWord> resistance = rowValues(QStringLiteral("K/W]:"));
    ASSERT_EQ(thickness.size(), 8u);
    ASSERT_EQ(resistance.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        // Right aligned at the same stop, and apart from the next value.
        EXPECT_NEAR(resistance[i].Right, thickness[i].Right, 1.0)
            << i << ": " << resistance[i].Text.toStdString() << " under " << thickness[i].Text.toStdString();
        if (i + 1 < 8) {
            EXPECT_GT(resistance[i + 1].Left - resistance[i].Right, 3.0) << resistance[i].Text.toStdString();
        }
    }
    // replace() changes the string it is called on, so it works on a copy. Either decimal sign is
    // accepted: "0,5" becomes "0.5".
    EXPECT_EQ(QString(thickness.front().Text).replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("0.5"));
    EXPECT_EQ(QString(resistance.back().Text).replace(QLatin1Char(','), QLatin1Char('.')), QStringLiteral("0.18"));
}

// A page that keeps what is drawn on it.
class RecordingPage : public TBPage {
public:
    // Just the colour and the number of points are kept. The number is what identifies the curve
    // later.
    struct Line {
        QColor Colour;
        int Points;
    };
    std::vector<Line> Lines;
    QStringList Texts;
    std::vector<QColor> Fills;
    int OutputMode() const override { return PdfOutput; }
    // At 72 pixels per inch one page unit equals one point, so font sizes and distances share a
    // scale.
    int PixelsPerInch() const override { return 72; }
    void SelectFont(int, bool, double points) override { m_points = points; }
    // Every character counts as half the font size wide: "[cm]" at 10 points gives 4 * 10 / 2 =
    // 20, with a line height of 12. The layout thus doesn't depend on installed fonts.
    int TextWidth(const QString &text) override { return int(text.size() * m_points / 2); }
    int LineHeight() override { return int(m_points * 1.2); }
    void DrawText(int, int, const QString &text) override { Texts << text; }
    void DrawPicture(const QRect &, const QImage &, const QByteArray &) override { ++Pictures; }
    // Single lines are not recorded, so Lines holds polylines alone and the search for the curve
    // isn't disturbed by them.
    void DrawLine(int, int, int, int) override {}
    void FillPolygon(const QPolygon &, const QColor &fill, bool) override { Fills.push_back(fill); }
    void DrawPolyline(const QPolygon &points, const QColor &colour, double) override
    {
        Lines.push_back({colour, int(points.size())});
    }
    int Pictures = 0;

private:
    double m_points = 10;
};

TEST_F(MaterialChartPrintTest, TheChartIsBlueInColourAndBlackOtherwiseForBothKindsOfMaterial)
{
    Material sorbing;
    sorbing.Type = mtNormal;
    // Ten rising values from 0.4 to 4.0.
    for (int i = 0; i < 10; ++i)
        sorbing.SorptionPoints[size_t(i)] = 0.4f * float(i + 1);
    struct Case {
        const Material *Item;
        size_t Points;
        const char *XTitle;
        const char *YTitle;
    };
    // The expected counts include the origin: 8 + 1 = 9 for the air layer and 10 + 1 = 11 for the
    // sorbing material.
    const Case cases[] = {{&air, 9, "Vastagság [cm]", "Hővezetési ellenállás [m²K/W]"},
                          {&sorbing, 11, "Relatív páratartalom [%]", "Nedvességtartalom [m%]"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.YTitle);
        const MaterialChartData chart = MaterialChartOf(*c.Item);
        ASSERT_EQ(chart.Points.size(), c.Points) << "the origin and every given point";
        for (bool colour : {true, false}) {
            RecordingPage page;
            // At 72 pixels per inch this box is about 60 mm wide and 50 mm high.
            DrawMaterialChart(page, QRect(0, 0, 170, 142), chart, colour);
            EXPECT_EQ(page.Pictures, 0);
            EXPECT_TRUE(page.Texts.contains(QString::fromUtf8(c.XTitle)));
            EXPECT_TRUE(page.Texts.contains(QString::fromUtf8(c.YTitle)));
            // Takes the first polyline with as many points as the chart data, so no other polyline
            // drawn before the curve may have that count.
            const auto curve = std::find_if(page.Lines.begin(), page.Lines.end(),
                                            [&](const RecordingPage::Line &l) { return l.Points == int(c.Points); });
            ASSERT_NE(curve, page.Lines.end());
            EXPECT_EQ(curve->Colour, colour ? QColor(Qt::blue) : QColor(Qt::black));
            // The origin is part of the curve but gets no mark, hence one fill fewer than points:
            // 8 for the air layer, 10 for the sorbing material.
            EXPECT_EQ(page.Fills.size(), c.Points - 1) << "a mark on each given point";
        }
    }
    // A material without points draws nothing.
    RecordingPage page;
    DrawMaterialChart(page, QRect(0, 0, 170, 142), MaterialChartOf(Material()), true);
    EXPECT_TRUE(page.Texts.isEmpty());
}

} // namespace
