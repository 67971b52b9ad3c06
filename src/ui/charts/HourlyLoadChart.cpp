/*
 * Builds and feeds the stacked hourly load chart of a dialog, reports mouse presses on it as
 * hours, and produces its pictures. SetValues fills the bars and the sum line and scales the load
 * axis; PrepareLegend stores the legend texts and turns the legend on, so it has to run before a
 * picture that should show one. Pictures take two paths. Image renders the live Qt chart, which
 * CopyToClipboard uses, while Draw, DrawOnPdfPage and WriteRTF pass the plain data from
 * ReportChart to DrawReportChart.
 */
#include "HourlyLoadChart.h"

#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/PrintfStringStream.h"
#include "reports/Report.h"
#include "reports/ReportChart.h"
#include "reports/ReportPage.h"

#include <QBuffer>
#include <QGraphicsLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QWidget>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The size every picture of the chart is drawn at before it is stretched
// into its place.
const QSize PictureSize(1200, 700);
// Over the frame width below this gives 1800 / 6.25 = 288 dots per inch.
const QSize RtfPictureSize(1800, 1000);
// The width of the RTF frames the picture goes into (9000 twips).
constexpr double RtfPictureInches = 6.25;

} // namespace

const std::array<Qt::BrushStyle, 7> &HourlyLoadChart::BarHatches()
{
    // Walls and other sources share the backward diagonal.
    static const std::array<Qt::BrushStyle, 7> hatches{Qt::BDiagPattern,     Qt::FDiagPattern, Qt::CrossPattern,
                                                       Qt::DiagCrossPattern, Qt::HorPattern,   Qt::VerPattern,
                                                       Qt::BDiagPattern};
    return hatches;
}

// Builds the chart with empty bars and an empty sum line; SetValues brings the numbers. The object
// is a child of the panel and is deleted with it.
HourlyLoadChart::HourlyLoadChart(const HourlyLoadChartLook &look, QWidget *panel, const QString &viewName)
    : QObject(panel), m_look(look)
{
    m_chart = new QChart();
    // Axis labels in the language's number form.
    m_chart->setLocalizeNumbers(true);
    m_chart->setBackgroundBrush(Qt::white);
    auto *bars = new QStackedBarSeries(m_chart);
    bars->setObjectName(QStringLiteral("CoolingBars"));
    bars->setBarWidth(look.BarWidth);
    for (size_t i = 0; i < m_bars.size(); ++i) {
        m_bars[i] = new QBarSet(QString::fromLatin1(BarNames[i]), bars);
        m_bars[i]->setObjectName(QString::fromLatin1(BarNames[i]));
        m_bars[i]->setColor(look.BarColours[i]);
        m_bars[i]->setBorderColor(look.BarColours[i]);
        bars->append(m_bars[i]);
    }
    m_sum = new QLineSeries(m_chart);
    m_sum->setObjectName(QStringLiteral("SumSeries"));
    m_sum->setPen(look.SumPen);
    // Both series go on the chart before the axes are attached below, as attachAxis() works only
    // for a series that is on a chart.
    m_chart->addSeries(bars);
    m_chart->addSeries(m_sum);

    m_hours = new QValueAxis(m_chart);
    m_hours->setObjectName(QStringLiteral("BottomAxis"));
    m_hours->setRange(look.HourMin, look.HourMax);
    m_hours->setTitleText(QStringLiteral("Időpont [h]"));
    m_hours->setLabelFormat(QStringLiteral("%.0f"));
    // Dynamic ticks are counted from the anchor and not from the start of the range. With a range
    // of -0.5 to 24.5 and an interval of 1 the labels still fall on whole hours.
    m_hours->setTickType(QValueAxis::TicksDynamic);
    m_hours->setTickAnchor(0);
    m_hours->setTickInterval(look.HourInterval);
    if (look.HourLabelPixels > 0) {
        QFont labels = m_hours->labelsFont();
        labels.setPixelSize(look.HourLabelPixels);
        m_hours->setLabelsFont(labels);
    }
    QPen grid = m_hours->gridLinePen();
    grid.setStyle(Qt::DotLine);
    m_hours->setGridLinePen(grid);
    m_loads = new QValueAxis(m_chart);
    m_loads->setObjectName(QStringLiteral("LeftAxis"));
    m_loads->setTitleText(QStringLiteral("Hőterhelés [W]"));
    m_loads->setLabelFormat(QStringLiteral("%.0f"));
    m_loads->setGridLinePen(grid);
    m_chart->addAxis(m_hours, Qt::AlignBottom);
    m_chart->addAxis(m_loads, Qt::AlignLeft);
    // A bar series centres the bar of hour h on h; shifted bars hang on a
    // hidden hour axis moved by the shift.
    QValueAxis *barAxis = m_hours;
    if (look.BarOffset != 0) {
        // With a width of 0.9 and an offset of 0.5 the shift is 0.45. The hidden axis then runs
        // from -0.45 to 23.55 for a visible 0 to 24, so the bar of hour h is centred on h + 0.45
        // and begins at h. Both axes must keep the same span: code that changes the range of
        // m_hours later has to move this one too.
        const double shift = look.BarOffset * look.BarWidth;
        m_barHours = new QValueAxis(m_chart);
        m_barHours->setObjectName(QStringLiteral("BarAxis"));
        m_barHours->setRange(look.HourMin - shift, look.HourMax - shift);
        m_barHours->setVisible(false);
        m_chart->addAxis(m_barHours, Qt::AlignBottom);
        barAxis = m_barHours;
    }
    bars->attachAxis(barAxis);
    bars->attachAxis(m_loads);
    m_sum->attachAxis(m_hours);
    m_sum->attachAxis(m_loads);
    // Stays hidden until PrepareLegend has given the bars their texts.
    m_chart->legend()->setVisible(false);
    if (!look.LegendFamily.isEmpty()) {
        // A fixed pitch matters here, because PrepareLegend lines up names and values with blanks.
        QFont font(look.LegendFamily);
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        if (look.LegendPixels > 0)
            font.setPixelSize(look.LegendPixels);
        m_chart->legend()->setFont(font);
    }

    m_view = new QChartView(m_chart, panel);
    m_view->setObjectName(viewName);
    QLayout *layout = panel->layout();
    if (!layout) {
        layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(m_view);
    // A graphics view gets its mouse events through the viewport, so the filter sits there and not
    // on the view. m_view is already set when the first event arrives.
    m_view->viewport()->installEventFilter(this);
}

HourlyLoadChart::~HourlyLoadChart() = default;

// Replaces the values of all 24 hours. The sum in column 7 is taken as given and not added up from
// the parts.
void HourlyLoadChart::SetValues(const std::array<std::array<float, 8>, 24> &values)
{
    for (size_t k = 0; k < m_bars.size(); ++k) {
        m_bars[k]->remove(0, m_bars[k]->count());
        for (size_t h = 0; h < 24; ++h)
            m_bars[k]->append(values[h][k]);
    }
    m_sumPoints.clear();
    // Both bounds start at 0, so the zero line stays on the axis.
    float high = 0, low = 0;
    for (size_t h = 0; h < 24; ++h) {
        m_sumPoints.append(QPointF(double(h), values[h][7]));
        // Stacked bars pile positive parts up from 0 and negative ones down, so the two are added
        // separately. Parts of 300, 200 and -50 reach from -50 to 500, although they add up to
        // 450.
        float positive = 0, negative = 0;
        for (size_t k = 0; k < 7; ++k)
            (values[h][k] >= 0 ? positive : negative) += values[h][k];
        high = std::max({high, positive, values[h][7]});
        low = std::min({low, negative, values[h][7]});
    }
    // The last hour is held to the end of the day.
    m_sumPoints.append(QPointF(24, values[23][7]));
    QList<QPointF> drawn;
    // Each hour gives two points, its value at h and again at h + 1. Values of 100 and 150 become
    // (0,100), (1,100), (1,150), (2,150), and the 25 stored points become 48 drawn ones.
    if (m_look.SumStairs) {
        for (qsizetype i = 0; i + 1 < m_sumPoints.size(); ++i) {
            drawn.append(m_sumPoints[i]);
            drawn.append(QPointF(m_sumPoints[i + 1].x(), m_sumPoints[i].y()));
        }
    } else {
        drawn = m_sumPoints;
    }
    m_sum->replace(drawn);
    // A chart that is flat or all 0 still needs a span: 0 to 0 becomes 0 to 1. The 5 percent added
    // next leave room above the highest value.
    if (high - low < 1)
        high = low + 1;
    m_loads->setRange(low, high * 1.05);
    // Round steps on the load axis.
    m_loads->applyNiceNumbers();
}

// Goes from view to scene to chart coordinates and then to axis values. The sum line is the
// reference because it hangs on the visible hour axis; the bars may hang on the shifted one.
double HourlyLoadChart::HourValueAt(const QPoint &viewPosition) const
{
    const QPointF scene = m_view->mapToScene(viewPosition);
    return m_chart->mapToValue(m_chart->mapFromScene(scene), m_sum).x();
}

bool HourlyLoadChart::HourOfValue(double value, int &hour) const
{
    // Written as a negated test so that NaN is refused as well. On false, hour is left untouched.
    if (!(value >= m_hours->min() && value <= m_hours->max()))
        return false;
    // 7.9 gives hour 7. The right end, 24, gives 23, and a value such as -0.4 on an axis that
    // starts below 0 gives 0.
    hour = std::clamp(int(std::trunc(value)), 0, 23);
    return true;
}

// Only listens: the event goes on to the base class, so the chart view still handles it. A
// callback that is not set is skipped.
bool HourlyLoadChart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && Pressed)
            Pressed(HourValueAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        else if (event->type() == QEvent::MouseButtonRelease && Released)
            Released(HourValueAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
    }
    return QObject::eventFilter(watched, event);
}

void HourlyLoadChart::PrepareLegend(const std::array<QString, 7> &names, const std::array<float, 7> &values,
                                    const QString &totalName, float total)
{
    // Has to come first, since the shorter overload clears the total's name and value that are set
    // next.
    PrepareLegend(names, values);
    m_legendTotalName = totalName.trimmed();
    m_legendTotalValue = UserFloatToStrF(total, ffGeneral, 15, 0) + QStringLiteral(" W");
}

void HourlyLoadChart::PrepareLegend(const std::array<QString, 7> &names, const std::array<float, 7> &values)
{
    m_legendTotalName.clear();
    m_legendTotalValue.clear();
    std::array<QString, 7> texts;
    int longest = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        texts[i] = QStringLiteral("  ") + UserFloatToStrF(values[i], ffGeneral, 15, 0) + QStringLiteral(" W");
        // A name of 4 characters with "  120 W" takes 11, one of 8 with "  40 W" takes 14. The
        // longest is 14, so the first name is padded to 7 and both labels end up 14 long.
        longest = std::max(longest, int(names[i].size() + texts[i].size()));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        m_bars[i]->setLabel(names[i].leftJustified(longest - int(texts[i].size()), QLatin1Char(' ')) + texts[i]);
        m_legendNames[i] = names[i].trimmed();
        m_legendValues[i] = texts[i].trimmed();
    }
    // Nothing sets this back, so from here on ReportChart includes the names and values.
    m_legend = true;
    m_chart->legend()->setVisible(true);
    m_chart->legend()->setAlignment(Qt::AlignRight);
    for (QLegendMarker *marker : m_chart->legend()->markers(m_sum))
        marker->setVisible(false);
}

// Works on the chart shown in the dialog: colours, pens and the view size are changed for the
// drawing and put back before the return. A new early exit would have to restore them too.
QImage HourlyLoadChart::Image(const QSize &size, bool hatched)
{
    std::array<QBrush, 7> brushes;
    std::array<QPen, 7> pens;
    const QPen sumPen = m_sum->pen();
    for (size_t i = 0; i < m_bars.size(); ++i) {
        brushes[i] = m_bars[i]->brush();
        pens[i] = m_bars[i]->pen();
        if (hatched) {
            m_bars[i]->setBrush(QBrush(Qt::black, BarHatches()[i]));
            m_bars[i]->setPen(QPen(Qt::black));
        }
    }
    if (hatched)
        m_sum->setPen(QPen(Qt::black, m_look.SumPen.widthF()));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QSize shown = m_view->size();
    m_view->resize(size);
    m_chart->resize(size);
    // The layout is computed now, as the drawing follows without a return to the event loop.
    if (m_chart->layout())
        m_chart->layout()->activate();
    {
        // The inner block ends the painter before the chart is put back and the image returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        m_chart->scene()->render(&painter, QRectF(QPointF(0, 0), size), m_chart->geometry());
    }
    m_view->resize(shown);
    for (size_t i = 0; i < m_bars.size(); ++i) {
        m_bars[i]->setBrush(brushes[i]);
        m_bars[i]->setPen(pens[i]);
    }
    m_sum->setPen(sumPen);
    return image;
}

// Copies the current state into plain data, so the report drawing does not touch the Qt chart. The
// line comes from m_sumPoints because m_sum may hold the doubled points of the stairs.
TReportChart HourlyLoadChart::ReportChart() const
{
    TReportChart chart;
    for (size_t i = 0; i < m_bars.size(); ++i) {
        TReportChartBar bar;
        // Without a legend prepared the picture has none.
        if (m_legend)
            bar.Name = m_legendNames[i];
        if (m_legend)
            bar.Value = m_legendValues[i];
        bar.Colour = m_look.BarColours[i];
        for (qsizetype h = 0; h < m_bars[i]->count(); ++h)
            bar.Values.push_back(m_bars[i]->at(h));
        chart.Bars.push_back(std::move(bar));
    }
    // The sum's points hold one more at the end of the day.
    for (qsizetype h = 0; h + 1 < m_sumPoints.size(); ++h)
        chart.Line.push_back(m_sumPoints[h].y());
    chart.LineColour = m_look.SumPen.color();
    chart.LineStairs = m_look.SumStairs;
    if (m_legend) {
        chart.LineName = m_legendTotalName;
        chart.LineValue = m_legendTotalValue;
    }
    chart.ValueTitle = m_loads->titleText();
    chart.CategoryTitle = m_hours->titleText();
    chart.FirstCategory = 0;
    return chart;
}

void HourlyLoadChart::Draw(QPainter &painter, const QRect &rect, bool hatched)
{
    // Falls back to 96 when the painter has no device to ask.
    const int dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
    painter.save();
    TPainterPage page(painter, TBPage::PrinterOutput, dpi, QStringLiteral("Liberation Serif"));
    DrawReportChart(page, rect, ReportChart(), hatched);
    painter.restore();
}

void HourlyLoadChart::DrawOnPdfPage(TBPage &page, const QRect &rect, bool hatched)
{
    DrawReportChart(page, rect, ReportChart(), hatched);
}

void HourlyLoadChart::CopyToClipboard(TClipboardStream &clip)
{
    // Both clipboard formats are made from this one image, so they show the same picture.
    const QImage image = Image(PictureSize, false);
    clip.Bitmap = PngBytes(image);
    clip.HasBitmap = !clip.Bitmap.isEmpty();
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    {
        // The generator finishes the SVG when its painter ends, so the block has to close before
        // svg is read.
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(PictureSize);
        generator.setViewBox(QRect(QPoint(0, 0), PictureSize));
        QPainter painter(&generator);
        painter.drawImage(QRect(QPoint(0, 0), PictureSize), image);
    }
    clip.Metafile = svg;
    clip.HasMetafile = !svg.isEmpty();
}

void HourlyLoadChart::WriteRTF(TPrintfStringStream &stream, const QString &name, bool hatched)
{
    // Drawn at the resolution the picture has in its frame (6.25 inches
    // wide), so that the legend reads at the size of the text around it.
    QImage image(RtfPictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dpi = int(RtfPictureSize.width() / RtfPictureInches);
    // Dots per metre are dots per inch divided by 0.0254: 288 gives 11338.
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        TPainterPage page(painter, TBPage::PrinterOutput, dpi, QStringLiteral("Liberation Serif"));
        // One pixel less in width and height keeps lines on the right and bottom edges inside the
        // picture.
        DrawReportChart(page, image.rect().adjusted(0, 0, -1, -1), ReportChart(), hatched);
    }
    WriteRtfPicture(PngBytes(image), name, stream, QString());
}
