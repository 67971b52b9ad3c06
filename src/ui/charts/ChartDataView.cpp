/*
 * Turns a plain ChartData record into a Qt chart, on screen or as a picture. ShowChartData clears
 * the chart and passes it to one of three builders: pies when a series is a pie, bars and lines
 * over numbered categories when a category count is given, otherwise lines and areas over a
 * numeric x axis. The two builders with axes put axes and series on the chart before attaching
 * them to each other, and set the ranges last. ChartDataImage runs the same path on a chart in a
 * temporary scene, and ChartDataPng encodes its picture.
 */
#include "ChartDataView.h"

#include "climate/ChartData.h"

#include <QBuffer>
#include <QColor>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Reads the colour as 0xRRGGBB and ignores the top byte: 0xFF8000 gives red 255, green 128, blue
// 0.
QColor ChartColor(quint32 rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// Has to run after FitFromZero, which sets and rounds both ends. A limit that is not given keeps
// the fitted end, so one end can be fixed alone.
void ChartRange(QValueAxis *axis, const std::optional<double> &low, const std::optional<double> &high)
{
    if (low)
        axis->setMin(*low);
    if (high)
        axis->setMax(*high);
}

// A value axis starting at 0 unless the data go below it.
QValueAxis *ChartValueAxis(const QString &title)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.4g"));
    return axis;
}

// Data from 3 to 47 start at 0, data from -5 to 12 start at -5. When the values are all 0 the
// range becomes 0 to 1, so the axis has a span. The rounding at the end may widen the range set
// here.
void FitFromZero(QValueAxis *axis, double low, double high)
{
    low = std::min(0.0, low);
    if (high <= low)
        high = low + 1;
    axis->setRange(low, high);
    axis->applyNiceNumbers();
}

void ShowCategoryChart(QChart *chart, const ChartData &data)
{
    QStringList categories;
    // With a start of 1 and 12 categories the labels read 1 to 12, while the axis places them at 0
    // to 11.
    for (int i = 0; i < data.Categories; ++i)
        categories << QString::number(data.CategoryStart + i);
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(data.XTitle);
    chart->addAxis(x, Qt::AlignBottom);
    QValueAxis *left = ChartValueAxis(data.YTitle);
    chart->addAxis(left, Qt::AlignLeft);
    QValueAxis *right = nullptr;
    // The bounds start at 0 and only move outwards, so the base line of the bars stays in range.
    double lowL = 0, highL = 0, lowR = 0, highR = 0;

    std::vector<const ChartSeriesData *> bars;
    for (const ChartSeriesData &s : data.Series)
        if (s.Type == ChartSeriesData::Bar)
            bars.push_back(&s);
    // Bars of several series stand side by side: each bar series holds one
    // set of its own and an empty one at every other series' place.
    for (size_t b = 0; b < bars.size(); ++b) {
        const ChartSeriesData &s = *bars[b];
        auto *series = new QBarSeries;
        for (size_t k = 0; k < bars.size(); ++k) {
            auto *set = new QBarSet(k == b ? s.Name : QString());
            // replace() below can only write to a place that exists, so the set is filled first.
            // Categories without a point keep the 0.
            for (int i = 0; i < data.Categories; ++i)
                set->append(0);
            if (k == b) {
                for (const ChartPointData &p : s.Points) {
                    // With a start of 1, a point at x = 3 goes to place 2. A later point at the
                    // same place replaces the earlier one, and points outside the categories are
                    // dropped.
                    const int i = int(std::lround(p.X)) - data.CategoryStart;
                    if (i >= 0 && i < data.Categories)
                        set->replace(i, p.Y);
                }
                if (s.HasColor) {
                    set->setColor(ChartColor(s.Color));
                    set->setBorderColor(ChartColor(s.Color).darker(130));
                }
            }
            series->append(set);
        }
        // The series must be on the chart before axes can be attached to it or its legend markers
        // looked up.
        chart->addSeries(series);
        series->attachAxis(x);
        QValueAxis *y = left;
        if (s.RightAxis) {
            // Made at the first bar series that asks for it, so a chart without such bars has no
            // empty axis on the right.
            if (!right) {
                right = ChartValueAxis(data.Y2Title);
                chart->addAxis(right, Qt::AlignRight);
            }
            y = right;
        }
        series->attachAxis(y);
        for (const ChartPointData &p : s.Points) {
            double &low = s.RightAxis ? lowR : lowL;
            double &high = s.RightAxis ? highR : highL;
            low = std::min(low, p.Y);
            high = std::max(high, p.Y);
        }
        // Only the series' own set has a legend entry.
        const QList<QLegendMarker *> markers = chart->legend()->markers(series);
        for (int k = 0; k < markers.size(); ++k)
            markers[k]->setVisible(size_t(k) == b);
    }
    for (const ChartSeriesData &s : data.Series) {
        if (s.Type != ChartSeriesData::Line)
            continue;
        auto *line = new QLineSeries;
        line->setName(s.Name);
        // The category axis counts its categories from 0.
        for (const ChartPointData &p : s.Points)
            line->append(p.X - data.CategoryStart, p.Y);
        if (s.HasColor)
            line->setColor(ChartColor(s.Color));
        chart->addSeries(line);
        line->attachAxis(x);
        // Only the bar loop creates the right axis. A line that asks for it when no bar series did
        // goes on the left one.
        line->attachAxis(s.RightAxis && right ? right : left);
        for (const ChartPointData &p : s.Points) {
            lowL = std::min(lowL, p.Y);
            highL = std::max(highL, p.Y);
        }
    }
    FitFromZero(left, lowL, highL);
    ChartRange(left, data.YMin, data.YMax);
    if (right)
        FitFromZero(right, lowR, highR);
}

// Stacking adds values by point index, not by x, so stacked series need the same x values in the
// same order: 10, 20 followed by 5, 5 draws the second series at 15, 25.
void ShowValueChart(QChart *chart, const ChartData &data)
{
    QValueAxis *x = ChartValueAxis(data.XTitle);
    QValueAxis *y = ChartValueAxis(data.YTitle);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double xl = 0, xh = 0, yl = 0, yh = 0;
    bool first = true;
    QLineSeries *previous = nullptr;
    for (const ChartSeriesData &s : data.Series) {
        if (s.Points.empty())
            continue;
        auto *upper = new QLineSeries;
        for (size_t i = 0; i < s.Points.size(); ++i) {
            const ChartPointData &p = s.Points[i];
            double v = p.Y;
            // The previous line already holds running totals, so adding that one line covers all
            // series below. A point past its end keeps its own value.
            if (data.Stacked && previous && int(i) < previous->count())
                v += previous->at(int(i)).y();
            upper->append(p.X, v);
            // The first point sets the bounds, so the x axis begins at the data and is not pulled
            // down to 0.
            if (first) {
                xl = xh = p.X;
                yl = yh = v;
                first = false;
            }
            xl = std::min(xl, p.X);
            xh = std::max(xh, p.X);
            yl = std::min(yl, v);
            yh = std::max(yh, v);
        }
        QAbstractSeries *series = upper;
        if (s.Type == ChartSeriesData::Area) {
            QLineSeries *lower = nullptr;
            // The lower edge is a copy, so that each area has line objects of its own. Without a
            // lower line the area reaches down to 0.
            if (data.Stacked && previous) {
                lower = new QLineSeries;
                for (const QPointF &p : previous->points())
                    lower->append(p);
            }
            auto *area = new QAreaSeries(upper, lower);
            if (s.HasColor)
                area->setColor(ChartColor(s.Color));
            series = area;
        } else if (s.HasColor) {
            upper->setColor(ChartColor(s.Color));
        }
        series->setName(s.Name);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        previous = upper;
    }
    if (!first) {
        // A single x value of 5 gives the range 5 to 6 instead of an empty one.
        x->setRange(xl, xh > xl ? xh : xl + 1);
        FitFromZero(y, yl, yh);
    }
    ChartRange(x, data.XMin, data.XMax);
    ChartRange(y, data.YMin, data.YMax);
}

void ShowPieChart(QChart *chart, const ChartData &data)
{
    for (const ChartSeriesData &s : data.Series) {
        if (s.Type != ChartSeriesData::Pie)
            continue;
        auto *pie = new QPieSeries;
        pie->setName(s.Name);
        for (const ChartPointData &p : s.Points) {
            QPieSlice *slice = pie->append(p.Label, p.Y);
            // A colour of 0 counts as not given, and the slice keeps the colour of the chart's
            // theme.
            if (p.Color)
                slice->setColor(ChartColor(p.Color));
        }
        chart->addSeries(pie);
    }
    chart->legend()->setAlignment(Qt::AlignRight);
}

} // namespace

QChartView *CreateChartDataView(QWidget *panel, const char *name)
{
    auto *view = new QChartView(panel);
    view->setObjectName(QString::fromLatin1(name));
    // Axis labels in the language's number form.
    view->chart()->setLocalizeNumbers(true);
    view->setRenderHint(QPainter::Antialiasing);
    // Room for the axis titles and labels of a small chart.
    view->setMinimumSize(320, 260);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QLayout *layout = panel->layout();
    if (!layout) {
        layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(view);
    return view;
}

void ShowChartData(QChart *chart, const ChartData &data)
{
    if (!chart || data.IsEmpty())
        return;
    chart->removeAllSeries();
    // removeAxis() hands the axis back to the caller, so it is deleted here; otherwise each
    // refresh would leave the old axes behind.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(data.Title);
    // One pie series is enough to make the whole chart a pie chart, and series of other types are
    // then not drawn.
    bool pie = false;
    for (const ChartSeriesData &s : data.Series)
        pie = pie || s.Type == ChartSeriesData::Pie;
    if (pie)
        ShowPieChart(chart, data);
    else if (data.Categories > 0)
        ShowCategoryChart(chart, data);
    else
        ShowValueChart(chart, data);
}

QImage ChartDataImage(const ChartData &data, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QGraphicsScene scene;
    // The scene takes ownership of the chart and deletes it on return.
    auto *chart = new QChart;
    scene.addItem(chart);
    chart->setBackgroundBrush(Qt::white);
    // The picture is taken at once, so an animation would be caught at its start.
    chart->setAnimationOptions(QChart::NoAnimation);
    ShowChartData(chart, data);
    chart->resize(size);
    // No event loop runs between the resize and the drawing, so the layout is computed here for
    // the new size.
    if (chart->layout())
        chart->layout()->activate();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    return image;
}

QByteArray ChartDataPng(const ChartData &data, const QSize &size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ChartDataImage(data, size).save(&buffer, "PNG");
    return bytes;
}
