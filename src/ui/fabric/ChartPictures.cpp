/*
 * Turns the chart of a view into a bitmap or into SVG bytes: the caller's preparer lays the chart
 * out first, then RenderScene paints the same scene rectangle for either format.
 */
#include "ChartPictures.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>

namespace {

void RenderScene(QChartView &view, QPainter &painter, const QSize &size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    view.chart()->scene()->render(&painter, area, area);
}

} // namespace

QImage ChartPicture(QChartView &view, const QSize &size, const ChartPreparer &prepare)
{
    constexpr qreal FrameWidth = 300;
    // A 2400x1800 picture gives ratio 8 and a frame of 300x225, which the pixel ratio spreads over
    // the whole image; up to 300 wide the ratio stays 1.
    const qreal ratio = std::max<qreal>(1, size.width() / FrameWidth);
    const QSize frame = (QSizeF(size) / ratio).toSize();
    prepare(frame);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    RenderScene(view, painter, frame);
    painter.end();
    image.setDevicePixelRatio(1);
    return image;
}

QByteArray ChartSvgPicture(QChartView &view, const QSize &size, const ChartPreparer &prepare)
{
    prepare(size);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    {
        // The block ends the painter, which completes the SVG, before the buffer is read.
        QPainter painter(&generator);
        RenderScene(view, painter, size);
    }
    return buffer.data();
}
