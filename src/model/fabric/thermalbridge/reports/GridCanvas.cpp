/*
 * Carries the canvas operations out on a QPainter. Each pen setter copies the painter's pen,
 * changes one property and sets it back, so colour, width and dash style vary independently and
 * last until the next change. Both hatch fills get their brush from Brush and paint nothing for a
 * code without a picture.
 */
#include "GridModelPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

// A tile scale that is zero, negative or NaN becomes 1, as a brush scaled by 0 could show no
// pattern.
TPainterGridCanvas::TPainterGridCanvas(QPainter &painter, double tileScale)
    : m_painter(painter), m_tileScale(tileScale > 0 ? tileScale : 1)
{
}

QBrush TPainterGridCanvas::Brush(const QString &code) const
{
    QBrush brush = GridHatchBrush(code);
    if (m_tileScale != 1 && brush.style() != Qt::NoBrush)
        brush.setTransform(QTransform::fromScale(m_tileScale, m_tileScale));
    return brush;
}

QColor TPainterGridCanvas::PenColour() const
{
    return m_painter.pen().color();
}

void TPainterGridCanvas::SetPenColour(const QColor &colour)
{
    QPen pen = m_painter.pen();
    pen.setColor(colour);
    m_painter.setPen(pen);
}

void TPainterGridCanvas::SetPenWidth(int width)
{
    QPen pen = m_painter.pen();
    pen.setWidth(width);
    m_painter.setPen(pen);
}

void TPainterGridCanvas::SetPenDashed(bool dashed)
{
    QPen pen = m_painter.pen();
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    m_painter.setPen(pen);
}

void TPainterGridCanvas::DrawLine(int x1, int y1, int x2, int y2)
{
    m_painter.drawLine(x1, y1, x2, y2);
}

void TPainterGridCanvas::FillHatch(const QPolygon &region, const QString &code)
{
    const QBrush brush = Brush(code);
    if (brush.style() == Qt::NoBrush)
        return;
    // fillPath draws no outline, so the current pen leaves no border around the area.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(region));
    path.closeSubpath();
    m_painter.fillPath(path, brush);
}

void TPainterGridCanvas::FillHatchRect(const QRect &box, const QString &code)
{
    const QBrush brush = Brush(code);
    if (brush.style() != Qt::NoBrush)
        m_painter.fillRect(box, brush);
}

int TPainterGridCanvas::TextWidth(const QString &text)
{
    return m_painter.fontMetrics().horizontalAdvance(text);
}

int TPainterGridCanvas::TextHeight()
{
    return m_painter.fontMetrics().height();
}

void TPainterGridCanvas::DrawText(int x, int y, const QString &text)
{
    // QPainter places text by its baseline; adding the ascent makes y the top edge.
    m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), text);
}
