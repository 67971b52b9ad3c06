/*
 * Passes the widget's paint, mouse press and double-click events to callbacks that its window
 * installs; an unset callback leaves a blank white box or an ignored click.
 */
#include "NetworkGraphImage.h"

#include <QMouseEvent>
#include <QPainter>

void TNetworkGraphImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    if (OnPaint)
        OnPaint(painter);
}

void TNetworkGraphImage::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void TNetworkGraphImage::mouseDoubleClickEvent(QMouseEvent *)
{
    if (OnDoubleClick)
        OnDoubleClick();
}
