// The air layer's chart, drawn by its own dialog that is never shown: as a
// picture in colour or black, as an SVG drawing, and in the material's
// clipboard copy and report (RTF and PDF).

#include "support/ReportTestSupport.h"

#include "ui/fabric/MaterialModifyForm.h"
#include "model/fabric/reports/MaterialReport.h"

#include "core/ClipboardStream.h"
#include "core/ItemKinds.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Material.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QImage>

namespace {

// Gives one air layer a three-point table and checks that its chart comes out as a colour or black
// PNG, as SVG, on the clipboard and inside the report. The constructor installs the modify form's
// static RenderChart as the process-wide chart painter, and the destructor puts an empty one in
// its place, so the painter lasts just as long as one test. BlueAndDark turns a PNG into two pixel
// counts, and the tests compare these instead of exact images. The language and the fabric items
// are registered before the layer is filled in.
class AirLayerChartTest : public ReportTest {
protected:
    AirLayerChartTest()
    {
        langs.Add(QStringLiteral("Magyar"), true, true, {{"ID_MATERIAL1", "Vastagság"}});
        langs.Install();
        RegisterFabricItems();
        RegisterMaterialChartPainter(TMaterialModifyForm::RenderChart);
        air.Type = mtAir;
        air.SetName(QStringLiteral("Légréteg"));
        air.Thickness = 3;
        air.DiagramPoints[0] = {1, 0.15f};
        air.DiagramPoints[1] = {3, 0.17f};
        air.DiagramPoints[2] = {10, 0.18f};
    }
    ~AirLayerChartTest() override { RegisterMaterialChartPainter({}); }

    // The pixels of the series' blue and of black-ish ink.
    static std::pair<int, int> BlueAndDark(const QByteArray &png)
    {
        QImage image;
        // The function returns a value, so it can't use ASSERT here. A PNG that doesn't load
        // leaves a null image of size 0 x 0, the loops don't run and both counts come back 0.
        EXPECT_TRUE(image.loadFromData(png, "PNG"));
        int blue = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The two ranges leave a wide gap between them, so smoothed edge pixels count as
                // neither: (128, 128, 255) is blue enough but fails on red and green.
                if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                    ++blue;
                else if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                    ++dark;
            }
        return {blue, dark};
    }

    TestLanguages langs;
    QTemporaryDir dir;
    Material air;
};

TEST_F(AirLayerChartTest, TheChartIsDrawnInColourOrBlackAndAsADrawing)
{
    ASSERT_TRUE(air.HasDiagram());
    QByteArray svg;
    const QByteArray colour = air.DiagramPicture(400, 300, true, &svg);
    ASSERT_FALSE(colour.isEmpty());
    EXPECT_TRUE(svg.contains("<svg"));
    const auto [blue, dark] = BlueAndDark(colour);
    EXPECT_GT(blue, 100) << "the blue line with its marks";
    // The dark count of the colour picture is the baseline, as the axes and texts are dark there
    // too. The black picture has to exceed it by the pixels that the series itself adds.
    const auto [blackBlue, blackDark] = BlueAndDark(air.DiagramPicture(400, 300, false));
    EXPECT_EQ(blackBlue, 0);
    EXPECT_GT(blackDark, dark + 100) << "the series drawn black";

    // A layer without points has no chart.
    Material empty = air;
    // The copy keeps the type, name and thickness, so the missing points are the one difference
    // that can empty the picture.
    empty.DiagramPoints = {};
    EXPECT_TRUE(empty.DiagramPicture(400, 300, true).isEmpty());
}

TEST_F(AirLayerChartTest, TheCopyAndTheReportCarryTheChart)
{
    TClipboardStream clip;
    QObject owner;
    ASSERT_TRUE(air.CopyToClipboard(clip, &owner));
    EXPECT_TRUE(clip.HasBitmap);
    EXPECT_TRUE(clip.HasMetafile);
    EXPECT_GT(BlueAndDark(clip.Bitmap).first, 0);

    TDataModuleForm store(dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    const qint32 group = store.CreateItem(ItemCode::MaterialGroup, 0, QStringLiteral("Légrétegek"));
    // The item is created before SaveToDB is called for it, and the reference below repeats the
    // same code, name and group.
    store.CreateItem(ItemCode::Material, group, air.GetName());
    ASSERT_TRUE(air.SaveToDB(store));
    std::vector<Reference> refs{{ItemCode::Material, air.GetName(), group}};
    CurrentPrintSettings().PrintMode = 1;
    PrintingOptions().PrintingFlagsNoProjekt = true;
    TMaterialReport rtfReport(&refs, &store, {20, 20, 15, 20});
    // RTF marks each embedded PNG with this control word, so its count is the number of pictures.
    EXPECT_EQ(rtfReport.RtfDocument(nullptr).count("\\pngblip"), 1);
    TMaterialReport pdfReport(&refs, &store, {20, 20, 15, 20});
    QByteArray pdf;
    ASSERT_TRUE(pdfReport.ExportPDF(nullptr, pdf)) << pdfReport.PdfError().toStdString();
    // The page draws the chart itself, with lines and text.
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
}

} // namespace
