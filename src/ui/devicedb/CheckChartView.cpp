/*
 * Shows a set of curves on two logarithmic axes and reports the axis values under the mouse. The
 * constructor makes a fixed number of hidden series once; SetCurves then fills, shows or hides
 * them and fits both axes to the points drawn. Mouse moves go through ValueAt to the OnMouseValue
 * callback.
 */
#include "CheckChartView.h"

#include <QChart>
#include <QColor>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>

#include <limits>

TCheckChartView::TCheckChartView(QWidget *parent) : QChartView(parent)
{
    auto *chart = new QChart;
    // Axis labels in the language's number form.
    chart->setLocalizeNumbers(true);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    m_bottom = new QLogValueAxis;
    m_left = new QLogValueAxis;
    m_bottom->setLabelFormat(QStringLiteral("%g"));
    m_left->setLabelFormat(QStringLiteral("%g"));
    // Eight minor ticks mark 2 to 9 between 1 and 10.
    m_bottom->setMinorTickCount(8);
    m_left->setMinorTickCount(8);
    chart->addAxis(m_bottom, Qt::AlignBottom);
    chart->addAxis(m_left, Qt::AlignLeft);
    for (int i = 0; i < SeriesCount; ++i) {
        m_series[i] = new QLineSeries;
        m_series[i]->setObjectName(QStringLiteral("Series%1").arg(i + 1));
        chart->addSeries(m_series[i]);
        m_series[i]->attachAxis(m_bottom);
        m_series[i]->attachAxis(m_left);
        m_series[i]->setVisible(false);
    }
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    // Without tracking, move events would arrive only while a button is held.
    setMouseTracking(true);
}

void TCheckChartView::SetAxisTitles(const QString &bottom, const QString &left)
{
    m_bottom->setTitleText(bottom);
    m_left->setTitleText(left);
}

QString TCheckChartView::BottomTitle() const
{
    return m_bottom->titleText();
}

QString TCheckChartView::LeftTitle() const
{
    return m_left->titleText();
}

// Curves beyond SeriesCount are ignored, and series without a curve are emptied and hidden.
void TCheckChartView::SetCurves(const std::vector<CheckChartSeries> &curves)
{
    double xMin = std::numeric_limits<double>::max(), xMax = 0, yMin = std::numeric_limits<double>::max(), yMax = 0;
    for (int i = 0; i < SeriesCount; ++i) {
        QLineSeries *series = m_series[i];
        series->clear();
        if (i >= int(curves.size())) {
            series->setVisible(false);
            continue;
        }
        const CheckChartSeries &curve = curves[size_t(i)];
        series->setName(curve.Title);
        series->setColor(QColor::fromRgb(QRgb(curve.Color)));
        QList<QPointF> shown;
        for (const QPointF &p : curve.Points) {
            // A logarithmic axis has no place for 0 or negative values. The negated test drops NaN
            // too.
            if (!(p.x() > 0) || !(p.y() > 0))
                continue;
            shown.append(p);
            xMin = std::min(xMin, p.x());
            xMax = std::max(xMax, p.x());
            yMin = std::min(yMin, p.y());
            yMax = std::max(yMax, p.y());
        }
        series->replace(shown);
        series->setVisible(true);
    }
    // Kept points are positive, so a maximum above 0 means at least one was found. With none, the
    // axes keep their last range.
    if (xMax > 0 && yMax > 0) {
        // Flat curves (a dp valve) still need a range to draw in.
        m_bottom->setRange(xMin, xMax > xMin ? xMax : xMin * 10);
        // A flat curve at y = 5 gets the range 0.5 to 50, which puts it mid-height on the
        // logarithmic axis.
        m_left->setRange(yMax > yMin ? yMin : yMin / 10, yMax > yMin ? yMax : yMax * 10);
    }
}

// Series 0 serves as the reference even when hidden, since the series share both axes. x and y are
// written also when the result is false.
bool TCheckChartView::ValueAt(const QPoint &position, double &x, double &y) const
{
    const QPointF scene = mapToScene(position);
    const QPointF inChart = chart()->mapFromScene(scene);
    const QPointF value = chart()->mapToValue(inChart, m_series[0]);
    x = value.x();
    y = value.y();
    return x >= m_bottom->min() && x <= m_bottom->max() && y >= m_left->min() && y <= m_left->max();
}

void TCheckChartView::mouseMoveEvent(QMouseEvent *event)
{
    double x = 0, y = 0;
    const bool inside = ValueAt(event->position().toPoint(), x, y);
    // Called outside the plot area too, with inside false, so the receiver learns that the pointer
    // has left.
    if (OnMouseValue)
        OnMouseValue(inside, x, y);
    QChartView::mouseMoveEvent(event);
}
