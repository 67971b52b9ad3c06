/*
 * Draws a scale of energy classes as coloured bars with a marker for each classified value, either
 * on a report page or as a PNG picture. Both ways share the class colours and the rule that a
 * marker stands at the middle of its class's bar. On the page the legend text is printed first and
 * its height sets the height of the bars, while the picture uses fixed units of its own. An
 * indicator with a negative class gets neither marker nor label but still takes up its column.
 */
#include "CategoryScaleDrawing.h"

#include "core/PrintfStringStream.h"
#include "reports/Report.h"
#include "reports/ReportPage.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <limits>
#include <cmath>

QColor ScaleClassColor(const TCategoryScale &scale, int cls)
{
    if (cls < 0 || size_t(cls) >= scale.Colors.size())
        return Qt::black;
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    const quint32 c = scale.Colors[size_t(cls)];
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

std::vector<int> ScaleBarLengths(const TCategoryScale &scale, float divisor, double unitsPerMM)
{
    std::vector<int> lengths;
    for (int i = 0; i < scale.Count; ++i) {
        // The length is cut to whole millimetres before it is converted: a limit of 45 with
        // divisor 2 is 22 mm, which at 12 units per mm gives 264 and not 270. The divisor must not
        // be 0.
        const int mm = int(scale.Limits[size_t(i)] / divisor);
        lengths.push_back(int(mm * unitsPerMM));
    }
    return lengths;
}

void DrawScaleBars(TBPage &page, const TCategoryScale &scale, const TScaleLayout &layout, bool hatched)
{
    const int h = layout.BarHeight;
    const int n = int(layout.Lengths.size());
    for (int i = 0; i < n; ++i) {
        const int top = layout.Top + i * h;
        const int bottom = top + h;
        QPolygon bar;
        bar << QPoint(layout.X0, top);
        // The upper edge has the length of the bar before, so the slanted right ends join into one
        // line. Lengths 100 and 200 at height 10 give the second bar the corners (0,10), (100,10),
        // (200,20) and (0,20), counted from X0 and Top. Without a length before it the bar is a
        // triangle.
        if (i > 0 && layout.Lengths[size_t(i - 1)] > 0)
            bar << QPoint(layout.X0 + layout.Lengths[size_t(i - 1)], top);
        bar << QPoint(layout.X0 + layout.Lengths[size_t(i)], bottom) << QPoint(layout.X0, bottom);
        page.FillPolygon(bar, ScaleClassColor(scale, i), hatched);
    }
    if (n > 0) {
        const int x = layout.X0 + layout.Lengths.back();
        page.DrawLine(x, layout.Top, x, layout.Top + n * h);
    }
}

int ScaleMarkerOffset(int cls, int barHeight)
{
    // Class 2 with bars 30 high gives 2 * 30 + 15 = 75, the middle of the third bar. A negative
    // class would count as 0, but the callers here leave those out beforehand.
    return std::max(0, cls) * barHeight + barHeight / 2;
}

void DrawScaleMarker(TBPage &page, const TCategoryScale &scale, int cls, int tipX, int y, int length, int halfHeight,
                     bool black)
{
    QPolygon marker;
    marker << QPoint(tipX, y) << QPoint(tipX + length, y + halfHeight) << QPoint(tipX + length, y - halfHeight);
    page.FillPolygon(marker, black ? QColor(Qt::black) : ScaleClassColor(scale, cls), false);
}

QByteArray ScalePicturePng(const TCategoryScale &scale, const QStringList &names,
                           const std::vector<TScaleIndicator> &indicators, bool zoneRule, bool black)
{
    // The picture's own units: bars 800 / n high, from x = 40, the longest
    // bar 1000 / 1.4 long; 1.5 pixels a unit.
    const int n = std::max(1, scale.Count);
    const int b = 800 / n;
    const float last = scale.Limits.empty() ? 0 : scale.Limits.back();
    // s is the limit's amount per picture unit: a last limit of 350 gives 0.49 and a longest bar
    // of 714 units. It is 0 when there are no limits or the last one is 0, which is why s > 0 is
    // tested before each division.
    const float s = last * 1.4f / 1000;
    std::vector<int> lengths;
    for (int i = 0; i < scale.Count; ++i)
        lengths.push_back(s > 0 ? int(scale.Limits[size_t(i)] / s) : 0);
    const int longest = lengths.empty() ? 0 : lengths.back();
    QImage image(1500, 1250, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(1.5, 1.5);
    painter.setPen(QPen(Qt::black, 1));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(8, b * 2 / 3));
    painter.setFont(font);
    for (int i = 0; i < scale.Count; ++i) {
        QPolygon bar;
        bar << QPoint(40, b * i);
        if (i > 0 && lengths[size_t(i - 1)] > 0)
            bar << QPoint(40 + lengths[size_t(i - 1)], b * i);
        bar << QPoint(40 + lengths[size_t(i)], b * (i + 1)) << QPoint(40, b * (i + 1));
        painter.setBrush(ScaleClassColor(scale, i));
        painter.drawPolygon(bar);
        painter.setBrush(Qt::white);
        painter.drawText(QRect(0, b * i, 40, b), Qt::AlignLeft | Qt::AlignVCenter, names.value(i));
    }
    painter.drawLine(40 + longest, 0, 40 + longest, b * n);
    int extra = 0;
    for (const TScaleIndicator &indicator : indicators) {
        if (indicator.Class >= 0) {
            const int offset = ScaleMarkerOffset(indicator.Class, b);
            const int tip = 40 + longest + extra;
            QPolygon marker;
            marker << QPoint(tip, offset) << QPoint(tip + 20, offset + 20) << QPoint(tip + 20, offset - 20);
            painter.setBrush(black ? QColor(Qt::black) : ScaleClassColor(scale, indicator.Class));
            painter.drawPolygon(marker);
            // The building's certificate draws a line from the value's place
            // on the longest bar to the marker.
            if (!zoneRule && s > 0)
                painter.drawLine(40 + int(std::max(0.0f, indicator.Value) / s), offset, tip, offset);
        }
        // The column moves on even for an indicator without a class, so a marker's place follows
        // from its position in the list, and the labels start right of the last column.
        extra += 25;
    }
    // The labels right of the markers, one line apart at least.
    int lastBottom = std::numeric_limits<int>::min();
    const int lineHeight = painter.fontMetrics().height();
    for (const TScaleIndicator &indicator : indicators) {
        if (indicator.Class < 0 || indicator.Label.isEmpty())
            continue;
        const int offset = ScaleMarkerOffset(indicator.Class, b);
        // Labels follow the order of the list, none above the one before. Two values in class 0
        // with bars 80 high and lines of 20 have their offset at 40, so their tops are 30 and 50.
        const int top = std::max(offset - lineHeight / 2, lastBottom);
        painter.drawText(QRect(40 + longest + extra + 5, top, 1000, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         indicator.Label);
        lastBottom = top + lineHeight;
    }
    // The painter has to be finished with the image before the image is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void WriteScaleLegend(TPrintfStringStream &rtf, const QStringList &names)
{
    // PrintClassScale divides the printed height by the number of classes, so the list must have
    // one name per class, each taking one line.
    for (const QString &name : names)
        rtf.WriteResourceText(4410, name);
}

int PrintClassScale(TBReport &report, TRect &rect, const TCategoryScale &scale, float divisor,
                    const std::vector<TScaleIndicator> &indicators, bool colour, TPrintedScale &placed)
{
    if (!report.FitsOnPage(rect, scale.Count * 10))
        return TBReport::PageFull;
    TScaleLayout layout;
    // The start is noted before PrintRest, which moves rect.Top below the legend; the difference
    // of the two is the legend's height.
    layout.X0 = rect.Left + report.MMToPixelsX(12);
    layout.Top = rect.Top;
    if (report.PrintRest(rect) == TBReport::PageFull)
        return TBReport::PageFull;
    // Each legend line is one bar high, so every bar stands beside its name.
    layout.BarHeight = scale.Count > 0 ? (rect.Top - layout.Top) / scale.Count : 0;
    layout.Lengths = ScaleBarLengths(scale, divisor, report.MMToPixelsX(1000) / 1000.0);
    // A class whose upper bound is 0 would get a bar of no length and its
    // name no band: it gets half of the next bar.
    if (layout.Lengths.size() > 1 && layout.Lengths[0] <= 0)
        layout.Lengths[0] = layout.Lengths[1] / 2;
    TBPage &page = report.Page();
    // Black stands for hatched bars and black markers; a PDF keeps the colours even when colour is
    // off.
    const bool black = !colour && !report.PdfMode;
    DrawScaleBars(page, scale, layout, black);
    placed.X0 = layout.X0;
    placed.Top = layout.Top;
    placed.BarHeight = layout.BarHeight;
    // -1 stays for an indicator without a marker, and the label loop below skips it by that value.
    placed.MarkerY.assign(indicators.size(), -1);
    const int end = layout.X0 + (layout.Lengths.empty() ? 0 : layout.Lengths.back());
    const int step = report.MMToPixelsX(6);
    const int markers = std::max(1, int(indicators.size()));
    // Three indicators take two steps of 6 mm and the last marker's 5 mm, so Right lies 17 mm
    // beyond the longest bar.
    placed.Right = end + (markers - 1) * step + report.MMToPixelsX(5);
    if (layout.Lengths.empty())
        return TBReport::Done;
    for (size_t i = 0; i < indicators.size(); ++i) {
        const TScaleIndicator &indicator = indicators[i];
        if (indicator.Class < 0)
            continue;
        const int y = layout.Top + ScaleMarkerOffset(indicator.Class, layout.BarHeight);
        DrawScaleMarker(page, scale, indicator.Class, end + int(i) * step, y, report.MMToPixelsX(5),
                        report.MMToPixelsX(2), black);
        placed.MarkerY[i] = y;
    }
    // Each marker's label right of the markers at its height, one line
    // below the one above when two point at nearly the same place.
    const int labelX = placed.Right + report.MMToPixelsX(2);
    int lastBottom = std::numeric_limits<int>::min();
    int right = placed.Right;
    for (size_t i = 0; i < indicators.size(); ++i) {
        if (placed.MarkerY[i] < 0 || indicators[i].Label.isEmpty())
            continue;
        // The font is selected first because the line height and the text width are measured in
        // it.
        page.SelectFont(0, false, 8);
        const int line = page.LineHeight();
        const int top = std::max(placed.MarkerY[i] - line / 2, lastBottom);
        page.DrawText(labelX, top, indicators[i].Label);
        lastBottom = top + line;
        right = std::max(right, labelX + page.TextWidth(indicators[i].Label));
    }
    placed.Right = right;
    return TBReport::Done;
}
