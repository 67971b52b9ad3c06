/*
 * Turns the diagram data of a structure into a Qt chart, and draws that chart into an image or PNG
 * bytes without a window on the screen. BuildPanelDiagramChart adds the series first, then the
 * axes, then scales the axes to the points and attaches each series. RenderPanelDiagram calculates
 * the data and builds a new chart on each call, so a picture does not depend on a chart shown
 * elsewhere. PanelDiagramPng encodes what RenderPanelDiagram returns.
 */
#include "PanelDiagramChart.h"

#include "model/fabric/Panel.h"
#include "model/fabric/PanelDiagram.h"

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"

#include <QAbstractAxis>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

const QColor Orange(0xFF, 0x80, 0x00);
const QColor LinearGreen(0x00, 0xFF, 0x80);
const QColor Lime(0x00, 0xFF, 0x00);

// The legend makes its markers when the series joins the chart, so they can be hidden only after
// addSeries. The chart owns the series.
QLineSeries *AddSeries(QChart *chart, const QString &name, const QPen &pen, bool inLegend)
{
    auto *series = new QLineSeries(chart);
    series->setName(name);
    series->setPen(pen);
    chart->addSeries(series);
    if (!inLegend)
        for (QLegendMarker *marker : chart->legend()->markers(series))
            marker->setVisible(false);
    return series;
}

void Fill(QLineSeries *series, const std::vector<DiagramPoint> &points)
{
    for (const DiagramPoint &p : points)
        series->append(p.X, p.Y);
}

QValueAxis *Axis(const QString &title)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setGridLineVisible(false);
    return axis;
}

void Attach(QAbstractSeries *series, QValueAxis *x, QValueAxis *y)
{
    series->attachAxis(x);
    series->attachAxis(y);
}

// The range of all points of the series given, widened where it is empty.
void SetRange(QValueAxis *axis, double low, double high, bool fromZero)
{
    // Written as a negation so that the untouched start values (low +infinity, high -infinity) and
    // a NaN both end up as 0 to 1.
    if (!(low <= high)) {
        low = 0;
        high = 1;
    }
    // Zero is included without cutting off negative values: a low of 5 becomes 0, a low of -3
    // stays.
    if (fromZero)
        low = std::min(0.0, low);
    // A flat range gets a height of one: 20 to 20 becomes 20 to 21.
    if (high - low < 1e-6)
        high = low + 1;
    axis->setRange(low, high);
}

// An axis title of the language, the base language's own without one.
QString AxisTitle(const char *key, const char *base)
{
    const QString text = Languages().GetLanguageText(QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromUtf8(base) : text;
}

} // namespace

QChart *BuildPanelDiagramChart(const PanelDiagramData &data, bool colour)
{
    auto *chart = new QChart;
    // Axis labels in the language's number form.
    chart->setLocalizeNumbers(true);
    chart->setBackgroundBrush(Qt::white);
    chart->setTitle(QString());
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Without colour the asked colour is dropped for black, and width and line style alone tell
    // the series apart.
    const auto pen = [colour](const QColor &c, qreal width, Qt::PenStyle style = Qt::SolidLine) {
        QPen p(colour ? c : QColor(Qt::black), width, style);
        return p;
    };

    // The layer bounds: a vertical line from the axis up to the warm side's
    // saturation pressure at each bound, joined along the axis.
    QLineSeries *borders = AddSeries(chart, QString(), pen(Qt::lightGray, 1), false);
    for (const DiagramPoint &p : data.LayerBorderValues.Points) {
        borders->append(p.X, 0);
        borders->append(p.X, p.Y);
        borders->append(p.X, 0);
    }
    QLineSeries *saturated = AddSeries(chart, QStringLiteral("pt"), pen(Qt::blue, 1.5), true);
    Fill(saturated, data.SaturatedPressureValues.Points);
    QLineSeries *temperature =
        AddSeries(chart, QStringLiteral("t"), pen(Orange, colour ? 1.5 : 2), data.XIsDistance);
    Fill(temperature, data.TemperatureValues.Points);
    QLineSeries *linear = AddSeries(chart, QStringLiteral("p'"), pen(LinearGreen, 1.5, Qt::DotLine), true);
    Fill(linear, data.OriginalPressureValues.Points);

    // "p" in runs: a segment is red when the point it leads to is.
    const DiagramSeries &p = data.PressureValues;
    QLineSeries *pressure = AddSeries(chart, QStringLiteral("p"), pen(Lime, colour ? 2 : 3), true);
    std::vector<QLineSeries *> runs{pressure};
    bool red = false;
    QLineSeries *current = pressure;
    for (size_t i = 0; i < p.Points.size(); ++i) {
        const DiagramPoint &pt = p.Points[i];
        const bool pointRed = p.IsRed(pt.X);
        // A new run starts with the point before it, so the line has no gap where the colour
        // changes. With points A and B normal and C red, the first series holds A and B, the next
        // one B and C in red. The runs after the first stay out of the legend, which lists "p"
        // once.
        if (i > 0 && pointRed != red) {
            current = AddSeries(chart, QString(), pointRed ? pen(Qt::red, colour ? 2 : 3) : pressure->pen(), false);
            const DiagramPoint &before = p.Points[i - 1];
            current->append(before.X, before.Y);
            runs.push_back(current);
        }
        current->append(pt.X, pt.Y);
        red = pointRed;
    }

    const QString distanceTitle = AxisTitle("IDS_DIAGRAMDISTANCE", "Vastagság [cm]");
    const QString pressureTitle = AxisTitle("IDS_DIAGRAMPRESSURE", "Parciális vízgőznyomás [Pa]");
    const QString temperatureTitle = AxisTitle("IDS_DIAGRAMTEMPERATURE", "Hőmérséklet [°C]");
    QValueAxis *bottom = Axis(data.XIsDistance ? distanceTitle : temperatureTitle);
    QValueAxis *left = Axis(pressureTitle);
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    QValueAxis *right = nullptr;
    // The right axis exists only when the horizontal axis is a distance; otherwise the temperature
    // already runs along the bottom.
    if (data.XIsDistance) {
        right = Axis(temperatureTitle);
        chart->addAxis(right, Qt::AlignRight);
    }

    // The infinities make the first point win each comparison. With no points they stay, and
    // SetRange replaces them.
    double xLow = INFINITY, xHigh = -INFINITY, pHigh = -INFINITY, tLow = INFINITY, tHigh = -INFINITY;
    const auto extend = [&](const DiagramSeries &s, bool pressureSeries) {
        for (const DiagramPoint &pt : s.Points) {
            xLow = std::min(xLow, double(pt.X));
            xHigh = std::max(xHigh, double(pt.X));
            if (pressureSeries)
                pHigh = std::max(pHigh, double(pt.Y));
        }
    };
    extend(data.LayerBorderValues, true);
    extend(data.SaturatedPressureValues, true);
    extend(data.OriginalPressureValues, true);
    extend(data.PressureValues, true);
    // The temperature points widen the horizontal range, but their heights are degrees and must
    // not count towards the pressure maximum.
    extend(data.TemperatureValues, false);
    for (const DiagramPoint &pt : data.TemperatureValues.Points) {
        tLow = std::min(tLow, double(pt.Y));
        tHigh = std::max(tHigh, double(pt.Y));
    }
    SetRange(bottom, xLow, xHigh, false);
    SetRange(left, 0, pHigh, true);

    // An axis has to belong to the chart before a series can attach to it, so this comes after the
    // addAxis calls. Without a right axis every series goes to the left one.
    for (QAbstractSeries *s : chart->series()) {
        if (s == temperature && right)
            Attach(s, bottom, right);
        else
            Attach(s, bottom, left);
    }
    if (right)
        SetRange(right, tLow, tHigh, false);
    return chart;
}

QImage RenderPanelDiagram(Panel &panel, QSize logicalSize, bool colour)
{
    if (logicalSize.isEmpty())
        return {};
    const PanelDiagramData data = CalcDiagram(panel, Program().ProgramOptions);
    // A view that is never shown lays the chart out at its size when it is
    // rendered.
    QChartView view(BuildPanelDiagramChart(data, colour));
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setFrameShape(QFrame::NoFrame);
    view.setRenderHint(QPainter::Antialiasing);
    QChart *chart = view.chart();
    chart->setMargins(QMargins(4, 8, 8, 2));
    chart->setBackgroundRoundness(0);
    if (QGraphicsLayout *layout = chart->layout())
        layout->setContentsMargins(0, 0, 0, 0);
    // With WA_DontShowOnScreen set, show starts the layout but opens no visible window. The resize
    // and the posted events must be handled before rendering, or the chart would be drawn at an
    // earlier size.
    view.show();
    view.resize(logicalSize);
    QCoreApplication::sendPostedEvents(&view);
    // The view's scene, laid out at the logical size, drawn into twice the
    // pixels each way.
    QImage image(logicalSize * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The source is the viewport at the logical size and the target the whole image, so 450 by 300
    // is scaled to 900 by 600 pixels.
    view.render(&painter, QRectF(image.rect()), view.viewport()->rect());
    painter.end();
    return image;
}

QByteArray PanelDiagramPng(Panel &panel, int width, int height, bool colour)
{
    const QImage image = RenderPanelDiagram(panel, QSize(width, height), colour);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}
