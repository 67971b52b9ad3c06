#pragma once

// The picture of a typed thermal-bridge model: each layer rectangle of its
// last geometry pass filled with its layer's colour; where rectangles
// overlap the picture shows black, so that a layer set whose layers run into
// each other is seen at once.

#include <QColor>
#include <QSize>

class QPainter;
class TAgrosModel;

// The colour of a stored layer colour (red in the low byte).
QColor AgrosQColor(quint32 color);

// The size in pixels of the picture of the model's last geometry pass at
// scale pixels per mm (0 x 0 for a model that lays nothing).
QSize AgrosModelPictureSize(const TAgrosModel &model, double scale);
// Paints the rectangles of the model's last geometry pass with the model's
// origin at the painter's origin.
void PaintAgrosModel(const TAgrosModel &model, QPainter &painter, double scale);
// Rebuilds the model's geometry and paints it; returns the picture's size.
QSize BuildAndPaint(TAgrosModel &model, QPainter &painter, double scale);
