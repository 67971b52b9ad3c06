#include "StructureSketches.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor GroundColor(196, 170, 130);
const QColor WallColor(190, 190, 190);
const QColor SlabColor(150, 150, 150);
const QColor InsulationColor(250, 215, 80);
const QColor MeasureColor(180, 30, 30);

QPixmap Blank(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    return pixmap;
}

// A dimension line between two points with its name beside its middle.
void Measure(QPainter &painter, QPointF from, QPointF to, const QString &name, QPointF offset)
{
    painter.setPen(QPen(MeasureColor, 1.2));
    painter.drawLine(from, to);
    const QPointF along = to - from;
    const qreal length = std::hypot(along.x(), along.y());
    if (length > 0) {
        const QPointF across(-along.y() / length * 4, along.x() / length * 4);
        for (const QPointF &end : {from, to})
            painter.drawLine(end - across, end + across);
    }
    const QPointF middle = (from + to) / 2 + offset;
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(middle.x() - 20, middle.y() - 10, 40, 20), Qt::AlignCenter, name);
}

void Ground(QPainter &painter, const QRectF &area)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(GroundColor, Qt::Dense5Pattern));
    painter.drawRect(area);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.drawLine(area.topLeft(), area.topRight());
}

} // namespace

QPixmap EdgeInsulationSketch(const QSize &size)
{
    QPixmap pixmap = Blank(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    const qreal groundY = h * 0.45;
    Ground(painter, QRectF(0, groundY, w, h - groundY));
    // The outer wall at the left on its foundation, the floor slab to its
    // right on the ground.
    const qreal wallX = w * 0.12, wallW = w * 0.14;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(WallColor);
    painter.drawRect(QRectF(wallX, h * 0.05, wallW, h * 0.8));
    const qreal slabTop = groundY - h * 0.08;
    painter.setBrush(SlabColor);
    painter.drawRect(QRectF(wallX + wallW, slabTop, w * 0.7, h * 0.08));
    // The edge insulation: under the slab along the wall (width b) and down
    // the foundation's inner face (depth h), of thickness d.
    const qreal thick = h * 0.06;
    const qreal widthB = w * 0.38, depthH = h * 0.38;
    painter.setBrush(InsulationColor);
    painter.drawRect(QRectF(wallX + wallW, groundY, widthB, thick));
    painter.drawRect(QRectF(wallX + wallW, groundY, thick, depthH));
    Measure(painter, QPointF(wallX + wallW, groundY + thick + 10), QPointF(wallX + wallW + widthB, groundY + thick + 10),
            QStringLiteral("b"), QPointF(0, 10));
    Measure(painter, QPointF(wallX + wallW + thick + 10, groundY), QPointF(wallX + wallW + thick + 10, groundY + depthH),
            QStringLiteral("h"), QPointF(12, 0));
    Measure(painter, QPointF(wallX + wallW + widthB + 8, groundY), QPointF(wallX + wallW + widthB + 8, groundY + thick),
            QStringLiteral("d"), QPointF(12, 0));
    return pixmap;
}

QPixmap L2DSketch(const QSize &size)
{
    QPixmap pixmap = Blank(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    const qreal groundY = h * 0.72;
    Ground(painter, QRectF(0, groundY, w, h - groundY));
    // Two outer walls standing on the ground with the floor between them.
    const qreal wallW = w * 0.07;
    const qreal left = w * 0.12, right = w * 0.82;
    const qreal top = h * 0.12;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(WallColor);
    painter.drawRect(QRectF(left, top, wallW, groundY - top + h * 0.12));
    painter.drawRect(QRectF(right, top, wallW, groundY - top + h * 0.12));
    painter.setBrush(SlabColor);
    painter.drawRect(QRectF(left + wallW, groundY - h * 0.05, right - left - wallW, h * 0.05));
    // The heat flow through the floor into the ground.
    painter.setPen(QPen(MeasureColor, 1, Qt::DashLine));
    for (int k = 1; k <= 3; ++k) {
        const qreal x = left + wallW + (right - left - wallW) * k / 4.0;
        painter.drawLine(QPointF(x, groundY), QPointF(x, groundY + h * 0.15));
    }
    Measure(painter, QPointF(left - 10, top), QPointF(left - 10, groundY - h * 0.05), QStringLiteral("Hf"),
            QPointF(-2, 0));
    Measure(painter, QPointF(left + wallW, groundY - h * 0.2), QPointF(right, groundY - h * 0.2), QStringLiteral("Sp"),
            QPointF(0, -10));
    Measure(painter, QPointF(right, top + h * 0.15), QPointF(right + wallW, top + h * 0.15), QStringLiteral("Uf"),
            QPointF(0, -12));
    return pixmap;
}
