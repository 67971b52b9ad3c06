/*
 * Lays out a diagram of vapour pressures and temperature through a panel as plain strokes and
 * texts, then draws that figure on a PDF page, through a painter, or with a page's simple lines.
 * LayOutPanelDiagram does all the measuring and fixes the ranges and the plot rectangle, on which
 * ToPlot and ToData depend; the drawing functions only replay the result. Text is measured through
 * the page's selected font, so PaintPanelDiagram selects the font before the layout and hands the
 * same size to the drawing. An empty figure is the sign that nothing could be laid out.
 * PanelDiagramPicturePng runs the same path on an image.
 */
#include "PanelDiagramFigure.h"

#include "reports/Report.h"
#include "reports/ReportPage.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"

#include <QImage>
#include <QSize>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// The legend entries, in the order of the language's list.
enum : int { LegendTemperature = 0, LegendSaturation = 1, LegendLinear = 2, LegendPressure = 3, LegendCondensation = 4 };

// The built-in text, stored as UTF-8, steps in when the language has none for the key.
QString FigureText(const QString &key, const char *base)
{
    const QString text = Languages().GetLanguageText(key);
    return text.isEmpty() ? QString::fromUtf8(base) : text;
}

// The entry indexes both the built-in list and the language's numbered texts, so the enum, this
// array and the language list must keep one order. There is no range check.
QString LegendText(int entry)
{
    static const char *const base[] = {"t: hőmérséklet", "pt: telítési gőznyomás", "p': parciális gőznyomás, lineáris",
                                       "p: parciális gőznyomás", "páralecsapódás"};
    return FigureText(QStringLiteral("IDS_DIAGRAMLEGEND+%1").arg(entry), base[entry]);
}

// A step of 1, 2 or 5 times a power of ten that divides the range into at
// most count parts.
double NiceStep(double range, int count)
{
    // Written as a negation so that a NaN range also ends here, before the logarithm.
    if (!(range > 0) || count < 1)
        return 1;
    // For example a range of 2500 in at most 8 parts: raw is 312.5, magnitude 100 and n 3.125,
    // which rounds up to 5, so the step is 500 and makes 5 parts. Rounding n up is what keeps the
    // number of parts within count.
    const double raw = range / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double n = raw / magnitude;
    return (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * magnitude;
}

int StepDecimals(double step)
{
    // A step of 20 needs no decimals, 0.5 needs one and 0.05 two; four is the limit.
    return std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 4);
}

QString TickText(double value, double step)
{
    const int decimals = StepDecimals(step);
    // Stepping across zero can leave a tiny remainder, which might otherwise print with a minus
    // sign.
    if (std::fabs(value) < step * 1e-6)
        value = 0;
    return UserFloatToStrF(value, ffFixed, 15, decimals);
}

std::vector<double> Ticks(const DiagramAxisRange &range, double step)
{
    std::vector<double> ticks;
    // Starts at the first multiple of the step inside the range: a low end of 3 with a step of 5
    // gives 5. The small tolerances keep ticks that fall exactly on either end despite rounding.
    for (double v = std::ceil(range.Low / step - 1e-6) * step; v <= range.High + step * 1e-6; v += step)
        ticks.push_back(v);
    return ticks;
}

struct CurveStyle {
    QColor Colour;
    double WidthMM;
    Qt::PenStyle Style;
};

// In black and white the curves are told apart by dash pattern and width instead of colour.
// Saturation and condensation are both solid there, and only the width, 0.35 against 1.0 mm,
// separates them.
CurveStyle StyleOf(DiagramCurve curve, bool colour)
{
    const QColor black(Qt::black);
    switch (curve) {
    case DiagramCurve::LayerBound:
        return {colour ? QColor(150, 150, 150) : QColor(110, 110, 110), 0.2, Qt::SolidLine};
    case DiagramCurve::Saturation:
        return {colour ? QColor(0, 0, 230) : black, 0.35, Qt::SolidLine};
    case DiagramCurve::Temperature:
        return {colour ? QColor(255, 128, 0) : black, colour ? 0.35 : 0.45, colour ? Qt::SolidLine : Qt::DashDotLine};
    case DiagramCurve::LinearPressure:
        return {colour ? QColor(0, 150, 110) : black, 0.35, Qt::DotLine};
    case DiagramCurve::Pressure:
        return {colour ? QColor(0, 170, 0) : black, colour ? 0.5 : 0.7, colour ? Qt::SolidLine : Qt::DashLine};
    case DiagramCurve::Condensation:
        return {colour ? QColor(230, 0, 0) : black, colour ? 0.6 : 1.0, Qt::SolidLine};
    case DiagramCurve::Axis:
    default:
        return {black, 0.25, Qt::SolidLine};
    }
}

// Adds strokes and texts to a figure, with widths given in millimetres turned into output units.
// It holds references, so the figure and the metrics must outlive it.
class FigureBuilder {
public:
    FigureBuilder(PanelDiagramFigure &figure, const DiagramMetrics &metrics, bool colour)
        : m_figure(figure), m_metrics(metrics), m_colour(colour)
    {
    }

    double MM(double mm) const { return mm * m_metrics.UnitsPerMM; }

    // The reference points into the Strokes vector, and the next call may move its contents. Fill
    // in the points before asking for another stroke.
    DiagramStroke &Stroke(DiagramCurve curve)
    {
        const CurveStyle style = StyleOf(curve, m_colour);
        DiagramStroke stroke;
        stroke.Curve = curve;
        stroke.Colour = style.Colour;
        stroke.Width = MM(style.WidthMM);
        stroke.Style = style.Style;
        m_figure.Strokes.push_back(std::move(stroke));
        return m_figure.Strokes.back();
    }

    // The position is the left end and the top of the text line; callers that centre a label on a
    // height subtract half a line first.
    double Text(double x, double y, const QString &text)
    {
        const double width = m_metrics.TextWidth(text);
        m_figure.Texts.push_back({x, y, text, width});
        return width;
    }

    double Width(const QString &text) const { return m_metrics.TextWidth(text); }

private:
    PanelDiagramFigure &m_figure;
    const DiagramMetrics &m_metrics;
    bool m_colour;
};

// The first finite value sets both ends, so the range's initial zeros do not count as data.
// Infinite and NaN values are passed over, as one of them would spoil the whole scale.
void Extend(DiagramAxisRange &range, bool &any, double v)
{
    if (!std::isfinite(v))
        return;
    if (!any) {
        range = {v, v};
        any = true;
    } else {
        range.Low = std::min(range.Low, v);
        range.High = std::max(range.High, v);
    }
}

// ToPlot divides by the range's length, so a single value gets a range of 1: 20 becomes 20 to 21.
void Widen(DiagramAxisRange &range)
{
    if (range.High - range.Low < 1e-6)
        range.High = range.Low + 1;
}

} // namespace

// Output y grows downwards, so the low end of the range lies on the plot's bottom edge. The flag
// picks which of the two value axes y belongs to.
QPointF PanelDiagramFigure::ToPlot(double x, double y, bool temperature) const
{
    const DiagramAxisRange &yRange = temperature ? Temperature : Pressure;
    return {Plot.left() + (x - X.Low) / (X.High - X.Low) * Plot.width(),
            Plot.bottom() - (y - yRange.Low) / (yRange.High - yRange.Low) * Plot.height()};
}

// The inverse of ToPlot. It needs a plot with width and height, and a point outside the plot gives
// values beyond the ranges, as nothing is clamped.
QPointF PanelDiagramFigure::ToData(const QPointF &point, bool temperature) const
{
    const DiagramAxisRange &yRange = temperature ? Temperature : Pressure;
    return {X.Low + (point.x() - Plot.left()) / Plot.width() * (X.High - X.Low),
            yRange.Low + (Plot.bottom() - point.y()) / Plot.height() * (yRange.High - yRange.Low)};
}

PanelDiagramFigure LayOutPanelDiagram(const PanelDiagramData &data, const QRectF &box, const DiagramMetrics &metrics,
                                      bool colour)
{
    PanelDiagramFigure figure;
    if (data.IsEmpty() || box.width() <= 0 || box.height() <= 0 || !metrics.TextWidth)
        return figure;
    FigureBuilder b(figure, metrics, colour);
    const double lh = metrics.LineHeight;
    figure.LineHeight = lh;
    // Without distance on the x axis, x itself is the temperature: there is then no second value
    // axis, and the x title changes accordingly.
    const bool temperatureAxis = data.XIsDistance && !data.TemperatureValues.IsEmpty();
    figure.TemperatureAxis = temperatureAxis;

    // The ranges: x over every point, the pressure from 0, the temperature
    // over its curve.
    bool anyX = false, anyP = false, anyT = false;
    // Only the high end is used later, since the pressure axis starts at 0. The temperature curve
    // is left out here because it has its own scale.
    DiagramAxisRange pressure{0, 0};
    for (const DiagramSeries *s : {&data.LayerBorderValues, &data.SaturatedPressureValues,
                                   &data.OriginalPressureValues, &data.PressureValues, &data.TemperatureValues})
        for (const DiagramPoint &p : s->Points)
            Extend(figure.X, anyX, p.X);
    for (const DiagramSeries *s :
         {&data.LayerBorderValues, &data.SaturatedPressureValues, &data.OriginalPressureValues, &data.PressureValues})
        for (const DiagramPoint &p : s->Points)
            Extend(pressure, anyP, p.Y);
    for (const DiagramPoint &p : data.TemperatureValues.Points)
        Extend(figure.Temperature, anyT, p.Y);
    Widen(figure.X);

    // The titles of the two value axes above the plot, on one row when
    // they fit beside each other.
    const QString distanceTitle = FigureText(QStringLiteral("IDS_DIAGRAMDISTANCE"), "Vastagság [cm]");
    const QString pressureTitle = FigureText(QStringLiteral("IDS_DIAGRAMPRESSURE"), "Parciális vízgőznyomás [Pa]");
    const QString temperatureTitle = FigureText(QStringLiteral("IDS_DIAGRAMTEMPERATURE"), "Hőmérséklet [°C]");
    const double gap = b.MM(1);
    // The titles share a row only if both fit in the box's width with 3 mm between them.
    int titleRows = 1;
    if (temperatureAxis && b.Width(pressureTitle) + b.Width(temperatureTitle) + b.MM(3) > box.width())
        titleRows = 2;

    // The legend at the foot, its entries in rows as wide as the box.
    struct LegendEntry {
        DiagramCurve Curve;
        QString Text;
    };
    // An entry appears only for a series that has data, and for condensation only when the
    // pressure series has red ranges.
    std::vector<LegendEntry> legend;
    if (temperatureAxis)
        legend.push_back({DiagramCurve::Temperature, LegendText(LegendTemperature)});
    if (!data.SaturatedPressureValues.IsEmpty())
        legend.push_back({DiagramCurve::Saturation, LegendText(LegendSaturation)});
    if (!data.OriginalPressureValues.IsEmpty())
        legend.push_back({DiagramCurve::LinearPressure, LegendText(LegendLinear)});
    if (!data.PressureValues.IsEmpty())
        legend.push_back({DiagramCurve::Pressure, LegendText(LegendPressure)});
    if (!data.PressureValues.RedRanges.empty())
        legend.push_back({DiagramCurve::Condensation, LegendText(LegendCondensation)});
    const double sample = b.MM(6);
    struct Placed {
        size_t Entry;
        int Row;
        double X;
    };
    std::vector<Placed> placed;
    int legendRows = legend.empty() ? 0 : 1;
    double x = box.left();
    for (size_t i = 0; i < legend.size(); ++i) {
        const double w = sample + gap + b.Width(legend[i].Text);
        // In a box 100 mm wide, entries of 45 mm start at 0 and 49 mm; the third would start at 98
        // and so opens a new row. An entry too wide for the box still stays on the row it begins,
        // which avoids an empty row before it.
        if (x > box.left() && x + w > box.right()) {
            ++legendRows;
            x = box.left();
        }
        placed.push_back({i, legendRows - 1, x});
        x += w + b.MM(4);
    }
    // The legend is anchored to the foot of the box, so more rows take their height from the plot.
    const double legendTop = box.bottom() - legendRows * lh;

    // The plot's height, then the value axes' ticks and the room their
    // labels take at the sides.
    const double top = box.top() + titleRows * lh + lh / 2 + b.MM(0.5);
    // Below the plot come half a line, the x numbers, the x title and a 1 mm space above the
    // legend. The positions of those texts, from xLabelTop on, rely on this sum.
    const double bottom = legendTop - b.MM(1) - 2 * lh - lh / 2 - b.MM(0.5);
    // One part for every two line heights, but no fewer than 2 and no more than 8. A height that
    // came out negative also gives 2 here and is turned away by the plot check further down.
    const int yCount = std::clamp(int((bottom - top) / (2 * lh)), 2, 8);
    // A highest pressure of 2340 in 8 parts gives a step of 500 and an axis up to 2500. The least
    // value of 1 keeps the axis from collapsing when the pressures are missing or all zero.
    const double pStep = NiceStep(std::max(1.0, pressure.High), yCount);
    figure.Pressure = {0, std::ceil(std::max(1.0, pressure.High) / pStep - 1e-6) * pStep};
    double tStep = 1;
    if (temperatureAxis) {
        Widen(figure.Temperature);
        tStep = NiceStep(figure.Temperature.High - figure.Temperature.Low, yCount);
        // Both ends move outwards to whole steps: -4 to 20 in 8 parts has a step of 5 and becomes
        // -5 to 20.
        figure.Temperature = {std::floor(figure.Temperature.Low / tStep + 1e-6) * tStep,
                              std::ceil(figure.Temperature.High / tStep - 1e-6) * tStep};
    }
    // The labels' widths decide the side margins, so the ticks have to be known before the plot's
    // left and right edges.
    const std::vector<double> pTicks = Ticks(figure.Pressure, pStep);
    const std::vector<double> tTicks = temperatureAxis ? Ticks(figure.Temperature, tStep) : std::vector<double>();
    double leftLabels = 0, rightLabels = 0;
    for (double v : pTicks)
        leftLabels = std::max(leftLabels, b.Width(TickText(v, pStep)));
    for (double v : tTicks)
        rightLabels = std::max(rightLabels, b.Width(TickText(v, tStep)));
    const double left = box.left() + leftLabels + b.MM(1.5);
    const double right = box.right() - (temperatureAxis ? rightLabels + b.MM(1.5) : b.MM(2));
    figure.Plot = QRectF(QPointF(left, top), QPointF(right, bottom));
    if (figure.Plot.width() <= 0 || figure.Plot.height() <= 0) {
        // Wiping the figure lets callers see an unusable box in the same way as missing data.
        figure = {};
        return figure;
    }

    // The x ticks: as many as their labels leave room for.
    double xStep = NiceStep(figure.X.High - figure.X.Low, 8);
    // Tries fewer and fewer parts until the widest label and 2 mm fit between two ticks. On a plot
    // 100 mm wide with a range of 40, 8 parts give a step of 5 and ticks 12.5 mm apart, so labels
    // must be narrower than 10.5 mm. If no count fits, the step for 2 parts stays.
    for (int count = 8; count > 1; --count) {
        xStep = NiceStep(figure.X.High - figure.X.Low, count);
        double widest = 0;
        for (double v : Ticks(figure.X, xStep))
            widest = std::max(widest, b.Width(TickText(v, xStep)));
        if (widest + b.MM(2) < xStep / (figure.X.High - figure.X.Low) * figure.Plot.width())
            break;
    }
    const std::vector<double> xTicks = Ticks(figure.X, xStep);

    // The frame and the ticks with their labels.
    DiagramStroke &frame = b.Stroke(DiagramCurve::Axis);
    // A shape open at the top: left side, bottom, right side. Dropping the last point removes the
    // right side when it carries no temperature axis.
    frame.Points = {figure.Plot.topLeft(), figure.Plot.bottomLeft(), figure.Plot.bottomRight(), figure.Plot.topRight()};
    if (!temperatureAxis)
        frame.Points.pop_back();
    const double tick = b.MM(1);
    for (double v : pTicks) {
        const double y = figure.ToPlot(figure.X.Low, v, false).y();
        b.Stroke(DiagramCurve::Axis).Points = {{left - tick, y}, {left, y}};
        const QString text = TickText(v, pStep);
        b.Text(left - tick - b.MM(0.5) - b.Width(text), y - lh / 2, text);
    }
    for (double v : tTicks) {
        const double y = figure.ToPlot(figure.X.Low, v, true).y();
        b.Stroke(DiagramCurve::Axis).Points = {{right, y}, {right + tick, y}};
        b.Text(right + tick + b.MM(0.5), y - lh / 2, TickText(v, tStep));
    }
    const double xLabelTop = bottom + lh / 2 + b.MM(0.5);
    for (double v : xTicks) {
        const double px = figure.ToPlot(v, 0, false).x();
        b.Stroke(DiagramCurve::Axis).Points = {{px, bottom}, {px, bottom + tick}};
        const QString text = TickText(v, xStep);
        const double w = b.Width(text);
        // The first and last labels are moved inwards rather than allowed to stick out of the box.
        b.Text(std::clamp(px - w / 2, box.left(), box.right() - w), xLabelTop, text);
    }
    const QString xTitle = data.XIsDistance ? distanceTitle : temperatureTitle;
    b.Text(std::max(box.left(), figure.Plot.center().x() - b.Width(xTitle) / 2), xLabelTop + lh, xTitle);
    b.Text(box.left(), box.top(), pressureTitle);
    // With a single title row this lands beside the pressure title, otherwise on the row below it.
    if (temperatureAxis)
        b.Text(box.right() - b.Width(temperatureTitle), box.top() + (titleRows - 1) * lh, temperatureTitle);

    // The curves.
    const auto curve = [&](DiagramCurve kind, const DiagramSeries &series, bool temperature) {
        if (series.Points.size() < 2)
            return;
        DiagramStroke &stroke = b.Stroke(kind);
        for (const DiagramPoint &p : series.Points)
            stroke.Points.push_back(figure.ToPlot(p.X, p.Y, temperature));
    };
    // Each layer boundary is a vertical line from zero up to its point's pressure. These lines
    // come before the curves so that the curves are painted over them.
    for (const DiagramPoint &p : data.LayerBorderValues.Points)
        b.Stroke(DiagramCurve::LayerBound).Points = {figure.ToPlot(p.X, 0, false), figure.ToPlot(p.X, p.Y, false)};
    curve(DiagramCurve::Saturation, data.SaturatedPressureValues, false);
    if (temperatureAxis)
        curve(DiagramCurve::Temperature, data.TemperatureValues, true);
    curve(DiagramCurve::LinearPressure, data.OriginalPressureValues, false);
    // "p" in runs: a segment is a condensation one when the point it leads
    // to lies in a condensation range.
    const std::vector<DiagramPoint> &points = data.PressureValues.Points;
    DiagramStroke *run = nullptr;
    bool red = false;
    for (size_t i = 0; i < points.size(); ++i) {
        // No segment leads to the first point, so it never counts as a condensation one.
        const bool pointRed = i > 0 && data.PressureValues.IsRed(points[i].X);
        if (!run || pointRed != red) {
            // A change of kind starts a new stroke with the previous point, so the runs join
            // without a gap. With points 2 and 3 of 0 to 4 in a range, the strokes are 0-1, 1-2-3
            // and 3-4. If point 1 already lies in a range, the first stroke is left with one
            // point, which the drawing functions skip.
            run = &b.Stroke(pointRed ? DiagramCurve::Condensation : DiagramCurve::Pressure);
            if (i > 0)
                run->Points.push_back(figure.ToPlot(points[i - 1].X, points[i - 1].Y, false));
        }
        run->Points.push_back(figure.ToPlot(points[i].X, points[i].Y, false));
        red = pointRed;
    }

    // The legend.
    for (const Placed &p : placed) {
        const double y = legendTop + p.Row * lh;
        // The sample comes from the same style table as the curve, so the two cannot differ.
        DiagramStroke &s = b.Stroke(legend[p.Entry].Curve);
        s.Points = {{p.X, y + lh / 2}, {p.X + sample, y + lh / 2}};
        b.Text(p.X + sample + gap, y, legend[p.Entry].Text);
    }
    return figure;
}

namespace {

// Turns a failed library call into an exception that names the call and gives its status in
// hexadecimal.
void CheckPdf(HPDF_STATUS status, const char *call)
{
    if (status != HPDF_OK)
        throw Exception(QStringLiteral("%1: 0x%2").arg(QString::fromLatin1(call)).arg(qulonglong(status), 0, 16));
}

void DrawStrokesOnPdf(HPDF_Page page, const PanelDiagramFigure &figure)
{
    // PDF coordinates start at the bottom of the page and the figure's at the top, so y is
    // subtracted from the page height.
    const double height = HPDF_Page_GetHeight(page);
    // The saved state is restored at the end, so widths, colours and dashes set here do not reach
    // what is drawn on the page afterwards.
    CheckPdf(HPDF_Page_GSave(page), "HPDF_Page_GSave");
    CheckPdf(HPDF_Page_SetLineCap(page, HPDF_BUTT_END), "HPDF_Page_SetLineCap");
    CheckPdf(HPDF_Page_SetLineJoin(page, HPDF_ROUND_JOIN), "HPDF_Page_SetLineJoin");
    for (const DiagramStroke &s : figure.Strokes) {
        if (s.Points.size() < 2)
            continue;
        CheckPdf(HPDF_Page_SetLineWidth(page, HPDF_REAL(s.Width)), "HPDF_Page_SetLineWidth");
        CheckPdf(HPDF_Page_SetRGBStroke(page, HPDF_REAL(s.Colour.redF()), HPDF_REAL(s.Colour.greenF()),
                                        HPDF_REAL(s.Colour.blueF())),
                 "HPDF_Page_SetRGBStroke");
        // Dashes in multiples of the line's width, as a painter draws them,
        // in the whole points the library takes.
        const double width = std::max(1.0, s.Width);
        const auto w = [width](double n) { return HPDF_UINT16(std::lround(n * width)); };
        HPDF_UINT16 dash[4] = {0, 0, 0, 0};
        HPDF_UINT count = 0;
        switch (s.Style) {
        case Qt::DotLine:
            dash[0] = w(1);
            dash[1] = w(2);
            count = 2;
            break;
        case Qt::DashLine:
            dash[0] = w(4);
            dash[1] = w(2);
            count = 2;
            break;
        case Qt::DashDotLine:
            dash[0] = w(4);
            dash[1] = w(2);
            dash[2] = w(1);
            dash[3] = w(2);
            count = 4;
            break;
        default:
            break;
        }
        // Set for solid lines too, with a count of 0, because the previous stroke's dashes would
        // otherwise stay in force.
        CheckPdf(HPDF_Page_SetDash(page, count ? dash : nullptr, count, 0), "HPDF_Page_SetDash");
        CheckPdf(HPDF_Page_MoveTo(page, HPDF_REAL(s.Points[0].x()), HPDF_REAL(height - s.Points[0].y())),
                 "HPDF_Page_MoveTo");
        for (size_t i = 1; i < s.Points.size(); ++i)
            CheckPdf(HPDF_Page_LineTo(page, HPDF_REAL(s.Points[i].x()), HPDF_REAL(height - s.Points[i].y())),
                     "HPDF_Page_LineTo");
        CheckPdf(HPDF_Page_Stroke(page), "HPDF_Page_Stroke");
    }
    CheckPdf(HPDF_Page_GRestore(page), "HPDF_Page_GRestore");
}

void DrawStrokesWithPainter(QPainter &painter, const PanelDiagramFigure &figure)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const DiagramStroke &s : figure.Strokes) {
        if (s.Points.size() < 2)
            continue;
        // Flat caps and round joins match the PDF drawing; wider caps would also eat into the gaps
        // of dashed lines. Qt measures its dash patterns in pen widths.
        QPen pen(s.Colour, s.Width, s.Style, Qt::FlatCap, Qt::RoundJoin);
        painter.setPen(pen);
        QPolygonF line;
        for (const QPointF &p : s.Points)
            line << p;
        painter.drawPolyline(line);
    }
    painter.restore();
}

// Measures with whichever font the page has selected at the time of the call, so select the font
// first. The lambda refers to the page, and the metrics must not outlive it.
DiagramMetrics MetricsOf(TBPage &page)
{
    DiagramMetrics metrics;
    metrics.TextWidth = [&page](const QString &text) { return double(page.TextWidth(text)); };
    metrics.LineHeight = page.LineHeight();
    metrics.UnitsPerMM = page.PixelsPerInch() / 25.4;
    return metrics;
}

} // namespace

void DrawPanelDiagramFigure(TBPage &page, const PanelDiagramFigure &figure)
{
    if (auto *pdf = dynamic_cast<TPdfPage *>(&page)) {
        DrawStrokesOnPdf(pdf->Handle(), figure);
    } else if (auto *painted = dynamic_cast<TPainterPage *>(&page)) {
        DrawStrokesWithPainter(painted->Painter(), figure);
    } else {
        // A page of any other kind gets the bare segments in whole units, without the strokes'
        // colours, widths or dashes.
        for (const DiagramStroke &s : figure.Strokes)
            for (size_t i = 1; i < s.Points.size(); ++i)
                page.DrawLine(int(std::lround(s.Points[i - 1].x())), int(std::lround(s.Points[i - 1].y())),
                              int(std::lround(s.Points[i].x())), int(std::lround(s.Points[i].y())));
    }
    // The texts were placed by their measured widths, so this size has to be the one used for the
    // layout.
    page.SelectFont(0, false, figure.FontPoints);
    for (const DiagramText &t : figure.Texts)
        page.DrawText(int(std::lround(t.X)), int(std::lround(t.Y)), t.Text);
}

bool PaintPanelDiagram(TBPage &page, const PanelDiagramData &data, const QRect &box, bool colour, double fontPoints)
{
    page.SelectFont(0, false, fontPoints);
    PanelDiagramFigure figure = LayOutPanelDiagram(data, QRectF(box), MetricsOf(page), colour);
    if (figure.IsEmpty())
        return false;
    // The layout does not know the font size; it must be stored before the drawing reads it.
    figure.FontPoints = fontPoints;
    DrawPanelDiagramFigure(page, figure);
    return true;
}

QByteArray PanelDiagramPicturePng(const PanelDiagramData &data, double widthMM, double heightMM, int dpi, bool colour,
                                  double fontPoints)
{
    // Millimetres become pixels at 25.4 mm to the inch: 160 mm at 300 dpi is 1890 pixels.
    const QSize size(int(std::lround(widthMM * dpi / 25.4)), int(std::lround(heightMM * dpi / 25.4)));
    if (data.IsEmpty() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    bool drawn = false;
    {
        // Page and painter end with this block, before the image is encoded.
        QPainter painter(&image);
        TPainterPage page(painter, TBPage::PictureOutput, dpi, QStringLiteral("Liberation Serif"));
        // A small margin keeps the outermost labels off the picture's edge.
        const int margin = int(std::lround(dpi / 25.4));
        drawn = PaintPanelDiagram(page, data, QRect(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin),
                                  colour, fontPoints);
    }
    // A layout that failed gives an empty array, not a blank white picture.
    return drawn ? PngBytes(image) : QByteArray();
}
