#pragma once

#include "devicedb/items/CheckViewCharts.h"

#include <QChartView>

#include <functional>
#include <vector>

class QLineSeries;
class QLogValueAxis;

// The chart of a check view: logarithmic bottom and left axes, five line
// series filled from the curves the model computed, and the axis values
// under the mouse handed to the form.
class TCheckChartView : public QChartView {
    Q_OBJECT
public:
    static constexpr int SeriesCount = 5;

    explicit TCheckChartView(QWidget *parent = nullptr);

    void SetAxisTitles(const QString &bottom, const QString &left);
    QString BottomTitle() const;
    QString LeftTitle() const;
    // Shows the curves (at most five) and hides the other series. Points a
    // logarithmic axis cannot show (not above 0) are left out of the drawing.
    void SetCurves(const std::vector<CheckChartSeries> &curves);
    void Clear() { SetCurves({}); }

    QLineSeries *Series(int index) const { return m_series[index]; }
    // The axis values at a point of the view; false outside both ranges.
    bool ValueAt(const QPoint &position, double &x, double &y) const;

    // Called on every mouse move: inside the ranges, and the values there.
    std::function<void(bool inside, double x, double y)> OnMouseValue;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLineSeries *m_series[SeriesCount];
    QLogValueAxis *m_bottom;
    QLogValueAxis *m_left;
};
