// The material report in detail mode: each material's rows with its chart
// beside them, in the PDF and the RTF outputs.

#include "support/ReportTestSupport.h"

#include "model/fabric/reports/MaterialReport.h"
#include "reports/RtfPrint.h"

#include "core/ItemKinds.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Material.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

// Fills a project store with materials through Add, runs the report in detail mode and inspects
// the raw RTF and PDF for rows, charts and page counts. A stand-alone painter is registered that
// returns a red picture and counts its calls, so a count of 0 proves that the report drew its
// chart without it. Add puts each material both into the store and into refs, which the reports
// read by pointer, so the tests call it before they build a report. The printing options are
// global and are set before the output they should affect.
class MaterialReportTest : public ReportTest {
protected:
    MaterialReportTest()
    {
        langs.Add(QStringLiteral("Magyar"), true, true,
                  {{"ID_MATERIAL1", "Vastagság"},
                   {"ID_MATERIAL3", "Hővezetési tényező"},
                   {"ID_MATERIALPRINT0", "Szorpciós izoterma"},
                   {"ID_MATERIALPRINT1", "Relatív páratartalom"},
                   {"ID_MATERIALPRINT2", "Nedvességtartalom"}});
        langs.Install();
        RegisterFabricItems();
        store = std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true,
                                                  ContainerKind::Project);
        group = store->CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Falazók"));
        CurrentPrintSettings().PrintMode = 1;
        PrintingOptions().PrintingFlagsNoProjekt = true;
        // A chart painter that draws a plain red picture and counts its calls.
        RegisterMaterialChartPainter([this](const Material &, int w, int h, bool colour, QByteArray *svg) {
            ++charts;
            lastColour = colour;
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(Qt::red);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            // The drawing is optional for the caller. When one is asked for, it comes back empty
            // and only the PNG carries content.
            if (svg)
                svg->clear();
            return png;
        });
    }
    // An empty painter replaces the one that points to this fixture before its members are
    // destroyed.
    ~MaterialReportTest() override { RegisterMaterialChartPainter({}); }

    void Add(const QString &name, bool sorbing)
    {
        Material m;
        m.Type = mtNormal;
        m.SetName(name);
        m.Thickness = 25;
        m.ThermalCond = 0.5f;
        m.Density = 1200;
        // The ten sorption points, 0.4 to 4.0, are what gives a material its chart. Without them
        // it has rows only.
        if (sorbing)
            for (int i = 0; i < 10; ++i)
                m.SorptionPoints[size_t(i)] = 0.4f * float(i + 1);
        store->CreateItem(ItemCode::Material, group, name);
        // A failed ASSERT leaves Add but not the calling test. The material is then missing from
        // refs, and the test goes on with the failure recorded.
        ASSERT_TRUE(m.SaveToDB(*store));
        refs.push_back({ItemCode::Material, name, group});
    }
    // The line end is part of the pattern so that the page tree's "/Type /Pages" isn't counted as
    // a page.
    static int Pages(const QByteArray &pdf) { return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r")); }

    TestLanguages langs;
    QTemporaryDir dir;
    // Declared after dir, so the store is destroyed while its directory still exists.
    std::unique_ptr<TDataModuleForm> store;
    qint32 group = 0;
    std::vector<Reference> refs;
    int charts = 0;
    bool lastColour = false;
};

TEST_F(MaterialReportTest, EachMaterialHasItsRowsAndItsChartInTheRtf)
{
    Add(QStringLiteral("Vályog"), true);
    Add(QStringLiteral("Gipszkarton"), false);
    TMaterialReport report(&refs, store.get(), {20, 20, 15, 20});
    const QByteArray rtf = report.RtfDocument(nullptr);
    EXPECT_EQ(rtf.count("\\pngblip"), 1) << "only the sorbing material has a chart";
    // The report draws its chart itself, in the document's font, not with
    // the window's chart.
    EXPECT_EQ(charts, 0);
    const QString plain = RTFToPlainText(rtf);
    EXPECT_TRUE(plain.contains(QStringLiteral("Vályog")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Gipszkarton")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Szorpciós izoterma")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Relatív páratartalom [%]:")));
    // The paragraph after a section with a chart keeps its distance.
    EXPECT_TRUE(rtf.contains("\\sa360"));
}

TEST_F(MaterialReportTest, ThePrintingOptionTurnsTheChartsOff)
{
    Add(QStringLiteral("Vályog"), true);
    // One report object makes both outputs below, and the option has to hold for each of them.
    PrintingOptions().MaterialDiagram = false;
    TMaterialReport report(&refs, store.get(), {20, 20, 15, 20});
    EXPECT_FALSE(report.RtfDocument(nullptr).contains("\\pngblip"));
    QByteArray pdf;
    ASSERT_TRUE(report.ExportPDF(nullptr, pdf));
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
    EXPECT_EQ(charts, 0);
}

TEST_F(MaterialReportTest, ThePdfDrawsTheChartBesideTheRowsAsADrawing)
{
    Add(QStringLiteral("Vályog"), true);
    programOptions.ColorPrinting = false;
    TMaterialReport report(&refs, store.get(), {20, 20, 15, 20});
    QByteArray pdf;
    ASSERT_TRUE(report.ExportPDF(nullptr, pdf)) << report.PdfError().toStdString();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Lines and text of the page's own, no picture (the colours are
    // MaterialChartPrintTest's).
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
    EXPECT_EQ(charts, 0);
    QFile file(dir.path() + QStringLiteral("/m.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing writes out the buffered bytes, which must be on disk before another process opens
    // the file.
    file.close();
    QByteArray text;
    // The text checks run only if the tool succeeds, so the test still passes on the checks above
    // where pdftotext isn't available. The final "-" sends the text to standard output.
    if (Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")}, &text)) {
        EXPECT_TRUE(QString::fromUtf8(text).contains(QStringLiteral("Vályog"))) << text.toStdString();
        EXPECT_TRUE(QString::fromUtf8(text).contains(QStringLiteral("Nedvességtartalom [m%]"))) << "the chart's title";
    }
}

TEST_F(MaterialReportTest, ASectionWithAChartStartsOnAFreshPageWhenLittleIsLeft)
{
    // Sections with charts need 55 mm each: far more of them than fit on one
    // page run onto further pages, while the same materials without charts
    // take fewer pages.
    for (int i = 0; i < 12; ++i)
        Add(QStringLiteral("Anyag %1").arg(i), true);
    TMaterialReport report(&refs, store.get(), {20, 20, 15, 20});
    QByteArray withCharts;
    ASSERT_TRUE(report.ExportPDF(nullptr, withCharts));
    // The option is switched after the first export and before the second report is built, so the
    // two documents differ in nothing but the charts.
    PrintingOptions().MaterialDiagram = false;
    TMaterialReport plain(&refs, store.get(), {20, 20, 15, 20});
    QByteArray without;
    ASSERT_TRUE(plain.ExportPDF(nullptr, without));
    const int pagesWith = Pages(withCharts);
    const int pagesWithout = Pages(without);
    // Even the full 297 mm of an A4 sheet holds five sections of 55 mm (275 mm), so twelve need at
    // least three pages.
    EXPECT_GE(pagesWith, 3) << "12 sections of at least 55 mm";
    EXPECT_GT(pagesWith, pagesWithout);
}

} // namespace
