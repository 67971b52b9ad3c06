#pragma once

// The picture of a typed thermal-bridge model: the geometry is built afresh
// and each layer rectangle filled with its layer's colour; where rectangles
// overlap the picture shows black, so that a layer set whose layers run into
// each other is seen at once.

#include <QColor>
#include <QSize>

class QPainter;
class TAgrosModel;

// The colour of a stored layer colour (red in the low byte).
QColor AgrosQColor(quint32 color);

// Rebuilds the model's geometry and paints it with its origin at the
// painter's origin, scale in pixels per mm. Returns the size of what was
// painted in pixels (0 x 0 for a model that lays nothing).
QSize BuildAndPaint(TAgrosModel &model, QPainter &painter, double scale);
