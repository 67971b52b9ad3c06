#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <functional>

class QPainter;
class QSize;
class QWidget;
class TBPage;
struct TReportChart;
class TClipboardStream;
class TPrintfStringStream;
QT_BEGIN_NAMESPACE
class QBarSet;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
QT_END_NAMESPACE

// How one dialog shows the chart: the colours of the seven parts and of the
// sum, the span of the hour axis and where the bars sit on it.
struct HourlyLoadChartLook {
    std::array<QColor, 7> BarColours;
    QPen SumPen;
    double HourMin = 0;
    double HourMax = 24;
    double HourInterval = 1;
    // Width of a bar as a share of the spacing of the hours.
    double BarWidth = 0.9;
    // The bars' shift to the right, as a share of their own width: 0 centres
    // the bar of hour h on h.
    double BarOffset = 0;
    // The sum as stairs (hour h holds its value from h to h + 1) or as a line
    // through the hours.
    bool SumStairs = false;
    // Pixel size of the hour labels (0: the chart's own), small enough for
    // every hour to show its label when the increment is 1.
    int HourLabelPixels = 0;
    // Legend font (empty: the chart's own).
    QString LegendFamily;
    int LegendPixels = 0;
};

// The summer heat load hour by hour: seven stacked bar series (walls,
// glazing, people, lighting, ventilation air, goods, other sources) and the
// sum, over the 24 hours of the design day. The chart lives in a panel of
// its dialog; the dialog gives it the 8 x 24 values and picks the hour under
// the pointer. Its pictures (printer, PDF page, RTF, clipboard) draw the
// same chart at a fixed size, with the legend on.
class HourlyLoadChart : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<const char *, 7> BarNames{"WallSeries",     "WindowSeries",    "ManSeries",
                                                          "LightingSeries", "AirSeries",       "TransportSeries",
                                                          "OtherSeries"};
    // The hatches of a print without colour, in bar order.
    static const std::array<Qt::BrushStyle, 7> &BarHatches();

    // The view goes into panel's layout (a new one when it has none) under
    // the view name.
    HourlyLoadChart(const HourlyLoadChartLook &look, QWidget *panel, const QString &viewName);
    ~HourlyLoadChart() override;

    QChart *Chart() const { return m_chart; }
    QChartView *View() const { return m_view; }
    QBarSet *Bar(int kind) const { return m_bars[size_t(kind)]; }
    QLineSeries *SumSeries() const { return m_sum; }
    QValueAxis *HourAxis() const { return m_hours; }
    QValueAxis *LoadAxis() const { return m_loads; }
    // The sum's points as given: one a hour and one more at 24 holding hour
    // 23's value.
    const QList<QPointF> &SumPoints() const { return m_sumPoints; }

    // Values[h][k]: kind k (0 to 6 the parts, 7 the sum) at hour h.
    void SetValues(const std::array<std::array<float, 8>, 24> &values);

    // The hour-axis value under a position of the view.
    double HourValueAt(const QPoint &viewPosition) const;
    // The hour of an axis value: its integer part, held to 0..23; false
    // outside the axis' range.
    bool HourOfValue(double value, int &hour) const;
    // Called with the hour-axis value where a mouse button went down or up
    // on the chart.
    std::function<void(double value)> Pressed;
    std::function<void(double value)> Released;

    // The legend for a picture: each part's name padded with blanks so that
    // every name and value text ("  value W") are as long as the longest
    // pair; the sum has no entry.
    void PrepareLegend(const std::array<QString, 7> &names, const std::array<float, 7> &values);
    // The same, and the printed chart's entry for the total line (its name
    // and its value at the peak hour).
    void PrepareLegend(const std::array<QString, 7> &names, const std::array<float, 7> &values,
                       const QString &totalName, float total);

    // The chart drawn at that size on white; hatched: black, with each
    // bar's hatch.
    QImage Image(const QSize &size, bool hatched);
    // Into a painter's rectangle, at the painter's resolution.
    void Draw(QPainter &painter, const QRect &rect, bool hatched);
    // Into a report page's rectangle, drawn with the page's lines, fills and
    // texts (a drawing on a PDF page).
    void DrawOnPdfPage(TBPage &page, const QRect &rect, bool hatched);
    // A PNG bitmap and an SVG drawing into the clipboard stream.
    void CopyToClipboard(TClipboardStream &clip);
    // A PNG picture under the name into the RTF text.
    void WriteRTF(TPrintfStringStream &stream, const QString &name, bool hatched);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HourlyLoadChartLook m_look;
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    std::array<QBarSet *, 7> m_bars{};
    QLineSeries *m_sum = nullptr;
    QValueAxis *m_hours = nullptr;
    QValueAxis *m_barHours = nullptr;
    QValueAxis *m_loads = nullptr;
    QList<QPointF> m_sumPoints;
    // The legend of the pictures: each part's name and its value text.
    std::array<QString, 7> m_legendNames;
    std::array<QString, 7> m_legendValues;
    bool m_legend = false;
    QString m_legendTotalName;
    QString m_legendTotalValue;
    // The chart as the report pages draw it.
    TReportChart ReportChart() const;
};
