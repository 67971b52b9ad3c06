// The structure report's diagram laid out from the model's diagram series:
// every curve's points are the calculation's own, the layers' faces among
// them, and no text of the figure leaves its box or runs into another.

#include "support/PanelFixtures.h"
#include "support/TestSupport.h"

#include "model/fabric/reports/PanelDiagramFigure.h"

#include "core/ProgramState.h"
#include "model/fabric/Condensation.h"
#include "model/fabric/PanelDiagram.h"
#include "model/fabric/UValue.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Texts measured as a 7-point face of average width, in points.
DiagramMetrics FigureTestMetrics()
{
    DiagramMetrics m;
    m.TextWidth = [](const QString &text) { return 0.5 * 7 * double(text.size()); };
    m.LineHeight = 8.4;
    m.UnitsPerMM = 72 / 25.4;
    return m;
}

// The points of the curve's strokes inside the plot (not the legend's
// samples), as the data they stand for, the runs joined.
std::vector<QPointF> CurveData(const PanelDiagramFigure &f, std::initializer_list<DiagramCurve> curves, bool temperature)
{
    std::vector<QPointF> points;
    const QRectF plot = f.Plot.adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const DiagramStroke &s : f.Strokes) {
        if (std::find(curves.begin(), curves.end(), s.Curve) == curves.end())
            continue;
        if (!plot.contains(s.Points.front()))
            continue;
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const QPointF d = f.ToData(s.Points[i], temperature);
            // A run starts where the one before it ended.
            if (i == 0 && !points.empty() && std::abs(points.back().x() - d.x()) < 1e-6 &&
                std::abs(points.back().y() - d.y()) < 1e-3)
                continue;
            points.push_back(d);
        }
    }
    return points;
}

void ExpectSeries(const std::vector<QPointF> &drawn, const DiagramSeries &series, const char *what)
{
    ASSERT_EQ(drawn.size(), series.Points.size()) << what;
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i].x(), series.Points[i].X, 1e-4) << what << " point " << i;
        EXPECT_NEAR(drawn[i].y(), series.Points[i].Y, 1e-3) << what << " point " << i;
    }
}

bool HasPoint(const std::vector<QPointF> &points, double x, double y)
{
    return std::any_of(points.begin(), points.end(),
                       [&](const QPointF &p) { return std::abs(p.x() - x) < 1e-4 && std::abs(p.y() - y) < 1e-3; });
}

struct FigureCase {
    const char *Name;
    bool Distance;
    bool Colour;
    bool Condensing;
};

class PanelDiagramFigureTest : public ::testing::TestWithParam<FigureCase> {
protected:
    ScopedProgramState m_programState;
};

TEST_P(PanelDiagramFigureTest, CurvesAreTheCalculationsAndTextsStayApart)
{
    const FigureCase c = GetParam();
    Panel wall = TwoLayerTestWall(QStringLiteral("Fal"));
    if (c.Condensing) {
        // Damp room air against a thin brick: the surface and the brick
        // condense.
        wall.Layers = {ThickTestLayer("Tégla", 12, 0.6f)};
        wall.RenumberLayers();
        wall.InSideRelHum = 90;
    }
    CalculateU(wall);
    const PanelDiagramData data = CalcDiagram(wall, c.Distance);
    ASSERT_FALSE(data.IsEmpty());
    if (c.Condensing) {
        ASSERT_FALSE(data.PressureValues.RedRanges.empty());
    }

    const QRectF box(100, 50, 95 * 72 / 25.4, 70 * 72 / 25.4);
    const PanelDiagramFigure f = LayOutPanelDiagram(data, box, FigureTestMetrics(), c.Colour);
    ASSERT_FALSE(f.IsEmpty());
    EXPECT_TRUE(box.contains(f.Plot));
    EXPECT_EQ(f.TemperatureAxis, c.Distance);

    ExpectSeries(CurveData(f, {DiagramCurve::Saturation}, false), data.SaturatedPressureValues, "pt");
    ExpectSeries(CurveData(f, {DiagramCurve::LinearPressure}, false), data.OriginalPressureValues, "p'");
    ExpectSeries(CurveData(f, {DiagramCurve::Pressure, DiagramCurve::Condensation}, false), data.PressureValues, "p");
    if (c.Distance)
        ExpectSeries(CurveData(f, {DiagramCurve::Temperature}, true), data.TemperatureValues, "t");
    const bool condensationDrawn = std::any_of(f.Strokes.begin(), f.Strokes.end(), [&](const DiagramStroke &s) {
        return s.Curve == DiagramCurve::Condensation && f.Plot.adjusted(-0.01, -0.01, 0.01, 0.01).contains(s.Points.front());
    });
    EXPECT_EQ(condensationDrawn, c.Condensing);

    // The layers' own results at their faces: the partial pressures of the
    // moisture calculation, linear and after condensation, and the bounds
    // where the layers meet.
    const std::vector<QPointF> p = CurveData(f, {DiagramCurve::Pressure, DiagramCurve::Condensation}, false);
    const std::vector<QPointF> linear = CurveData(f, {DiagramCurve::LinearPressure}, false);
    for (const Layer &layer : wall.Layers) {
        const double x = c.Distance ? GetDiagramPosition(wall, layer.TempCold) : layer.TempCold;
        EXPECT_TRUE(HasPoint(p, x, layer.ColdPressure)) << layer.GetName().toStdString();
        EXPECT_TRUE(HasPoint(linear, x, layer.LinearColdPressure)) << layer.GetName().toStdString();
    }
    const std::vector<QPointF> bounds = CurveData(f, {DiagramCurve::LayerBound}, false);
    ASSERT_EQ(bounds.size(), 2 * (wall.Layers.size() + 1));
    double position = 0;
    for (size_t i = 0; i <= wall.Layers.size(); ++i) {
        const double x = c.Distance ? position : GetDiagramTemperature(wall, float(position));
        EXPECT_NEAR(bounds[2 * i].x(), x, 1e-4) << "bound " << i;
        EXPECT_NEAR(bounds[2 * i].y(), 0, 1e-3);
        if (i < wall.Layers.size())
            position += wall.Layers[i].Thickness;
    }

    // The texts: axis titles, tick labels and one legend entry per curve
    // drawn, none outside the box, none over another.
    const size_t legendEntries = 3 + (c.Distance ? 1 : 0) + (c.Condensing ? 1 : 0);
    size_t legend = 0;
    for (const DiagramText &t : f.Texts)
        legend += t.Text.contains(QLatin1Char(':')) || t.Text == QStringLiteral("páralecsapódás") ? 1 : 0;
    EXPECT_EQ(legend, legendEntries);
    const auto rectOf = [&](const DiagramText &t) { return QRectF(t.X, t.Y, t.Width, f.LineHeight); };
    for (size_t i = 0; i < f.Texts.size(); ++i) {
        const QRectF a = rectOf(f.Texts[i]);
        EXPECT_TRUE(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(a)) << f.Texts[i].Text.toStdString();
        EXPECT_FALSE(f.Plot.adjusted(0.5, 0.5, -0.5, -0.5).intersects(a)) << f.Texts[i].Text.toStdString();
        for (size_t j = i + 1; j < f.Texts.size(); ++j)
            EXPECT_FALSE(a.adjusted(0.1, 0.1, -0.1, -0.1).intersects(rectOf(f.Texts[j])))
                << f.Texts[i].Text.toStdString() << " / " << f.Texts[j].Text.toStdString();
    }
    // Black and white tells the curves apart by their dashes.
    if (!c.Colour)
        for (const DiagramStroke &s : f.Strokes)
            if (s.Curve != DiagramCurve::LayerBound) {
                EXPECT_EQ(s.Colour, QColor(Qt::black)) << int(s.Curve);
            }
}

INSTANTIATE_TEST_SUITE_P(Figures, PanelDiagramFigureTest,
                         ::testing::Values(FigureCase{"ThroughTheLayers", true, true, false},
                                           FigureCase{"OnTheTemperatureAxisInBlack", false, false, false},
                                           FigureCase{"CondensingThroughTheLayers", true, true, true},
                                           FigureCase{"CondensingOnTheTemperatureAxis", false, true, true}),
                         [](const ::testing::TestParamInfo<FigureCase> &info) { return std::string(info.param.Name); });

// Equal air temperatures leave nothing to draw; the picture of the RTF
// output is the figure at the size and resolution asked for.
TEST(PanelDiagramPicture, EmptyDataDrawNothingAndThePictureHasItsSize)
{
    ScopedProgramState state;
    Panel wall = TwoLayerTestWall(QStringLiteral("Fal"));
    wall.InSideTemp = wall.OutSideTemp;
    CalculateU(wall);
    EXPECT_TRUE(LayOutPanelDiagram(CalcDiagram(wall, true), QRectF(0, 0, 200, 150), FigureTestMetrics(), true).IsEmpty());
    EXPECT_TRUE(PanelDiagramPicturePng(CalcDiagram(wall, true), 100, 70, 300, true).isEmpty());

    Panel warm = TwoLayerTestWall(QStringLiteral("Fal"));
    CalculateU(warm);
    const QByteArray png = PanelDiagramPicturePng(CalcDiagram(warm, true), 100, 70, 300, true);
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_EQ(image.size(), QSize(1181, 827));
    // Drawn, in the curves' colours: the saturation curve's blue among them.
    int blue = 0, dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb rgb = image.pixel(x, y);
            blue += qBlue(rgb) > 180 && qRed(rgb) < 80 && qGreen(rgb) < 80 ? 1 : 0;
            dark += qGray(rgb) < 100 ? 1 : 0;
        }
    EXPECT_GT(blue, 50);
    EXPECT_GT(dark, 200);
}

} // namespace
