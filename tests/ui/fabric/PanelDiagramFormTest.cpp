// The structure's temperature and vapour-pressure chart: its series and axes
// from the model's data, the read-outs under the mouse, the written report,
// the pictures for the reports, and a structure printed to PDF and RTF with
// its chart through the painter the dialogs install.

#include "StructureFormsTestSupport.h"

#include "model/fabric/CatalogueStructures.h"

#include "ui/fabric/FabricDialogs.h"
#include "ui/fabric/FabricFormSupport.h"
#include "ui/fabric/OthersideTempFrame.h"
#include "ui/fabric/PanelDiagramChart.h"
#include "ui/fabric/PanelDiagramForm.h"

#include "model/fabric/Condensation.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/OtherSide.h"
#include "model/fabric/PanelDiagram.h"
#include "model/fabric/SaturationPressure.h"
#include "model/fabric/UValue.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/HungarianLocale.h"
#include "core/PrintfStringStream.h"
#include "model/fabric/reports/PanelReport.h"
#include "reports/PrintingOptions.h"
#include "storage/ProgramOptions.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QTextEdit>
#include <QToolButton>
#include <QValueAxis>

#include <optional>

namespace {

using calc::Solid;
using calc::Structure;

// Drives the diagram form, its chart and the other-side frame through their public controls and
// compares what they show with the model's own functions, such as CalcDiagram and
// GetLayerAtTemperature, so most expected figures follow the model. The fixture holds a four-layer
// wall with its U already calculated, and program options that it lends to the global Program()
// object. Options.XIsDistance picks the horizontal axis and is set before a form is built. The
// painter used by the reports is global as well, so the destructor takes back both the painter and
// the options.
class PanelDiagramFormTest : public StructureFormsTest {
protected:
    PanelDiagramFormTest()
    {
        // Program() keeps a bare pointer to a member of this fixture. Members are built before the
        // constructor body runs, so Options exists by now; the destructor must clear the pointer
        // again.
        Program().ProgramOptions = &Options;
        Wall.SetName(QStringLiteral("Külső fal"));
        CalculateU(Wall);
    }
    ~PanelDiagramFormTest() override
    {
        // Two tests install the painter through RegisterFabricDialogs. If it stayed, the check
        // that PanelDiagramPicture is empty before registration would depend on the order of the
        // tests.
        RegisterPanelDiagramPainter(nullptr);
        // The destructor body runs before the members are destroyed, so the pointer is gone while
        // Options still exists.
        Program().ProgramOptions = nullptr;
    }
    static QStringList SeriesNames(const QChart &chart)
    {
        // Unnamed series are skipped and the names keep the chart's order, so a comparison checks
        // both which named series exist and how they are ordered.
        QStringList names;
        for (QAbstractSeries *s : chart.series())
            if (!s->name().isEmpty())
                names << s->name();
        return names;
    }
    static int DarkPixels(const QImage &image)
    {
        // Samples every second pixel both ways, a quarter of the image: 900 by 600 gives 450 * 300
        // = 135000 samples. The limit of 200 on the grey value lets coloured lines count along
        // with black ones.
        int dark = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                dark += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
        return dark;
    }

    TProgramOptions Options;
    Panel Wall = Structure(0, {Solid("Vakolat", 1, 0.7f, 15, 1600, 0.84f), Solid("EPS", 10, 0.04f, 40, 20, 1.45f),
                               Solid("Tégla", 30, 0.55f, 8, 1300, 0.88f), Solid("Belső vakolat", 1.5f, 0.8f, 10)});
};

// The written report beside the chart is plain text: the layers' names and
// the texts read as they are, with no RTF escapes of their accented letters.
TEST_F(PanelDiagramFormTest, TheWrittenReportIsPlainText)
{
    // The expected sentences are Hungarian, so the language has to be selected before the form
    // writes its report.
    ASSERT_TRUE(SelectShippedLanguage(QStringLiteral("Magyar.xml"), QStringLiteral("Magyar")));
    Panel wall = CondensingCatalogueStructures().front();
    CalculateU(wall);
    TPanelDiagramForm form(wall, nullptr);
    const QString text = form.Report->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("A kiszáradás a megadott adatokból nem ítélhető meg")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2. (Kőzetgyapot lemez, homlokzati): anyagának típusa „Vastag anyag "
                                             "(nedvességtartalom nélkül)”")))
        << text.toStdString();
    // The leading line break ties the sentence to the start of a line. The message checked above
    // starts with the same layer name, but goes on with a colon.
    EXPECT_TRUE(text.contains(QStringLiteral("\n2. (Kőzetgyapot lemez, homlokzati) páralecsapódás a rétegben.")))
        << text.toStdString();
    // The literal is one backslash and a "u", the start of RTF's escape for a character outside
    // ASCII, so a single leaked escape fails the test.
    EXPECT_FALSE(text.contains(QStringLiteral("\\u"))) << text.toStdString();
}

TEST_F(PanelDiagramFormTest, ChartOnTheTemperatureAxis)
{
    Options.XIsDistance = false;
    TPanelDiagramForm form(Wall, nullptr);
    QChart *chart = form.Chart->chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(SeriesNames(*chart), (QStringList{"pt", "t", "p'", "p"}));
    const QList<QAbstractAxis *> horizontal = chart->axes(Qt::Horizontal);
    // front() on an empty list is undefined, so the size is asserted before the axis is used.
    ASSERT_EQ(horizontal.size(), 1);
    EXPECT_EQ(horizontal.front()->titleText(), QStringLiteral("Hőmérséklet [°C]"));
    EXPECT_EQ(chart->axes(Qt::Vertical).size(), 1) << "no temperature axis on the right";
    auto *x = qobject_cast<QValueAxis *>(horizontal.front());
    ASSERT_NE(x, nullptr);
    // The 10 °C read out further down lies inside this range of -2 to 20.
    EXPECT_NEAR(x->min(), -2, 1e-3);
    EXPECT_NEAR(x->max(), 20, 1e-3);
    EXPECT_EQ(form.LayersList->topLevelItemCount(), 4);
    EXPECT_FALSE(form.Report->toPlainText().isEmpty());
    // Only the number of points is compared here, with the model run for the same kind of axis.
    EXPECT_EQ(form.Data().SaturatedPressureValues.Points.size(),
              CalcDiagram(Wall, false).SaturatedPressureValues.Points.size());

    // The read-outs at 10 °C and 800 Pa, and the layer there, in the
    // language's number form.
    std::optional<HungarianLocale> hungarian;
    // Held in an optional so that it can end before the scope does. It has to be in force while
    // ShowValuesAt writes "10,0"; the label keeps its text after the reset.
    hungarian.emplace();
    form.ShowValuesAt(10, 800, true);
    EXPECT_EQ(form.Temperature->text(), QStringLiteral("10,0 °C"));
    hungarian.reset();
    const double ps = CalcSaturationPressure(10);
    EXPECT_EQ(form.SaturatedPressure->text(), QString::asprintf("%.0f Pa", ps));
    EXPECT_EQ(form.PartialPressure->text(), QStringLiteral("800 Pa"));
    // Relative humidity is the partial pressure over the saturation pressure at that temperature:
    // with about 1230 Pa at 10 °C, 800 Pa gives about 65 %.
    EXPECT_EQ(form.RelHumidity->text(), QString::asprintf("%.0f %%", 800 / ps * 100));
    const int layer = GetLayerAtTemperature(Wall, 10);
    // indexOfTopLevelItem gives -1 when no item is current, so a negative layer could otherwise
    // match an empty selection.
    ASSERT_GE(layer, 0);
    EXPECT_EQ(form.LayersList->indexOfTopLevelItem(form.LayersList->currentItem()), layer);
    // 0 °C is itself on the axis, so it is the false flag and not the numbers that empties the
    // read-outs.
    form.ShowValuesAt(0, 0, false);
    EXPECT_TRUE(form.Temperature->text().isEmpty());
}

TEST_F(PanelDiagramFormTest, ChartThroughTheLayers)
{
    Options.XIsDistance = true;
    TPanelDiagramForm form(Wall, nullptr);
    QChart *chart = form.Chart->chart();
    EXPECT_EQ(chart->axes(Qt::Horizontal).front()->titleText(), QStringLiteral("Vastagság [cm]"));
    ASSERT_EQ(chart->axes(Qt::Vertical).size(), 2);
    // Starts false, so a chart without a series named "t" fails the check after the loop.
    bool temperatureOnTheRight = false;
    for (QAbstractSeries *s : chart->series())
        if (s->name() == QStringLiteral("t")) {
            // back() below takes the last axis attached, which has to be the vertical one; the
            // size check makes sure there is a horizontal one besides it.
            ASSERT_EQ(s->attachedAxes().size(), 2);
            temperatureOnTheRight = s->attachedAxes().back()->alignment() == Qt::AlignRight;
            EXPECT_FALSE(static_cast<QLineSeries *>(s)->points().isEmpty());
        }
    EXPECT_TRUE(temperatureOnTheRight);
    // A distance on the axis reads out its temperature.
    form.ShowValuesAt(20, 500, true);
    // With XIsDistance set, the first argument is a place along the thickness and no longer a
    // temperature. The expected text goes through DisplayFixed with one decimal, so the test does
    // not fix the decimal sign.
    EXPECT_EQ(form.Temperature->text(), DisplayFixed(double(GetDiagramTemperature(Wall, 20)), 1) + QStringLiteral(" °C"));
}

TEST_F(PanelDiagramFormTest, PicturesForReportsAndTheClipboard)
{
    TPanelDiagramForm form(Wall, nullptr);
    // The picture has twice the size asked for in each direction: 450 by 300 becomes 900 by 600,
    // and 100 by 80 further down becomes 200 by 160.
    const QImage colour = form.ChartImage(QSize(450, 300), true);
    EXPECT_EQ(colour.size(), QSize(900, 600));
    EXPECT_GT(DarkPixels(colour), 500) << "the chart was drawn";
    TPrintfStringStream rtf;
    form.WriteChartRTF(rtf);
    EXPECT_TRUE(rtf.Text().contains(QStringLiteral("\\pngblip")));

    // The dialogs install the painter of the reports.
    EXPECT_TRUE(PanelDiagramPicture(Wall, 100, 80, false).isEmpty());
    // The same call is made before and after this line, which shows that the registration is what
    // supplies the picture.
    RegisterFabricDialogs();
    const QByteArray png = PanelDiagramPicture(Wall, 100, 80, false);
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(png, "PNG"));
    EXPECT_EQ(picture.size(), QSize(200, 160));
}

// The structure report prints the layered structure with its chart.
TEST_F(PanelDiagramFormTest, TheStructurePrintsWithItsDiagram)
{
    RegisterFabricItems();
    RegisterFabricDialogs();
    // Both settings are global, so they are put back to their defaults first and nothing set by an
    // earlier test reaches this report.
    PrintingOptions() = TPrintingOptions();
    CurrentPrintSettings() = TCurrentPrintSettings();
    CurrentPrintSettings().PrintMode = 1;
    TDataModuleForm project(m_dir.path() + QLatin1Char('/'), QStringLiteral("p.kxp"), true, ContainerKind::Project);
    // The group comes first because its id is the parent of the structure's item and part of the
    // reference the report is given.
    const qint32 walls = project.CreateItem(ItemCode::PanelGroup, 0, QStringLiteral("Falak"));
    project.CreateItem(ItemCode::Panel, walls, Wall.GetName());
    ASSERT_TRUE(Wall.SaveToDB(project));
    const std::vector<Reference> refs{{ItemCode::Panel, Wall.GetName(), walls}};
    // No answers are queued; the object lives through both exports, so any message they raise is
    // caught and fails the last check.
    ScriptedPrompts prompts;
    {
        // Each output gets a report of its own. The references and the project go in by pointer
        // and have to outlive it.
        TPanelReport report(&refs, &project, {20, 20, 15, 20});
        QByteArray pdf;
        ASSERT_TRUE(report.ExportPDF(nullptr, pdf)) << report.PdfError().toStdString();
        // A picture in a PDF is an object whose dictionary carries the name /Image, so the raw
        // bytes can be searched for it.
        EXPECT_TRUE(pdf.contains("/Image"));
    }
    {
        TPanelReport report(&refs, &project, {20, 20, 15, 20});
        const QByteArray rtf = report.RtfDocument(nullptr);
        EXPECT_TRUE(rtf.contains("\\pngblip"));
    }
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

// The other-side frame writes into its record on StoreTo only.
TEST_F(PanelDiagramFormTest, OtherSideFrame)
{
    TOthersideTempClass record;
    record.OverTempWinter = 12;
    record.OverTempSummer = 24;
    TOthersideTempFrame frame;
    frame.LoadFrom(&record);
    EXPECT_EQ(frame.Mode->currentIndex(), 2) << "factors in the energy calculation";
    EXPECT_EQ(frame.OverTempWinter->text(), QStringLiteral("12"));
    // The table of suggested factors is the room dialogs' to install;
    // without it the button says so and changes nothing.
    EXPECT_FALSE(frame.BuTable->isHidden());
    {
        ScriptedPrompts prompts;
        const QString winter = frame.BuWinter->text();
        frame.BuTable->click();
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_EQ(prompts.Messages[0].Text, FabricText(QStringLiteral("IDS_NOTAVAILABLE")));
        EXPECT_EQ(frame.BuWinter->text(), winter);
    }
    frame.OverTempWinter->setText(QStringLiteral("8"));
    frame.NeedBuWinter->setChecked(true);
    frame.BuWinter->setText(QStringLiteral("0,5"));
    EXPECT_FLOAT_EQ(record.OverTempWinter, 12) << "nothing before StoreTo";
    frame.StoreTo();
    EXPECT_FLOAT_EQ(record.OverTempWinter, 8);
    EXPECT_TRUE(record.NeedBuWinter());
    EXPECT_FLOAT_EQ(record.BuWinter, 0.5f);

    // A refused factor raises with the focus on its edit.
    frame.BuWinter->setText(QStringLiteral("-1"));
    // The frame reports a bad value by throwing, so a caller of StoreTo has to be ready to catch
    // it.
    EXPECT_ANY_THROW(frame.StoreTo());
    frame.SetInputsEnabled(false);
    EXPECT_FALSE(frame.Mode->isEnabled());
    EXPECT_FALSE(frame.OverTempSummer->isEnabled());
    frame.SetInputsEnabled(true);
    EXPECT_TRUE(frame.NeedBuSummer->isEnabled());
}

} // namespace
