/*
 * Turns the layer rectangles held by a model into pixel boxes, fills each box with its layer's
 * colour and then blackens the overlap of each pair of boxes. Painting and measuring go through
 * the same pixel conversion, so the reported size fits what is painted. Both take the rectangles
 * as they stand, so BuildAndPaint has the model build its geometry first.
 */
#include "AgrosModelPainter.h"

#include "model/fabric/thermalbridge/typed/AgrosModel.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <vector>

namespace {

// A rectangle in pixels: each corner times the scale, truncated, so the
// picture may be a pixel off while the script keeps the model's own values.
QRect PixelRect(const TAgrosLayerRect &r, double scale)
{
    const int x0 = int(std::min(r.X0, r.X1) * scale);
    const int y0 = int(std::min(r.Y0, r.Y1) * scale);
    const int x1 = int(std::max(r.X0, r.X1) * scale);
    const int y1 = int(std::max(r.Y0, r.Y1) * scale);
    // QRect counts its second corner as inside, hence the minus one: 0 to 10 at scale 0.5 gives
    // pixels 0 to 4, and rectangles that merely share an edge do not overlap.
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

} // namespace

QColor AgrosQColor(quint32 color)
{
    return QColor(int(color & 0xff), int((color >> 8) & 0xff), int((color >> 16) & 0xff));
}

QSize AgrosModelPictureSize(const TAgrosModel &model, double scale)
{
    int right = 0;
    int bottom = 0;
    for (const TAgrosLayerRect &r : model.Rects) {
        const QRect box = PixelRect(r, scale);
        if (box.isEmpty())
            continue;
        right = std::max(right, box.right() + 1);
        bottom = std::max(bottom, box.bottom() + 1);
    }
    return QSize(right, bottom);
}

void PaintAgrosModel(const TAgrosModel &model, QPainter &painter, double scale)
{
    std::vector<QRect> pixels;
    pixels.reserve(model.Rects.size());
    for (const TAgrosLayerRect &r : model.Rects) {
        pixels.push_back(PixelRect(r, scale));
        if (!pixels.back().isEmpty())
            painter.fillRect(pixels.back(), AgrosQColor(r.Layer.Color));
    }
    // Runs after all fills, or a later layer would paint over the black.
    for (size_t j = 0; j < pixels.size(); ++j)
        for (size_t k = j + 1; k < pixels.size(); ++k) {
            const QRect both = pixels[j].intersected(pixels[k]);
            if (!both.isEmpty())
                painter.fillRect(both, Qt::black);
        }
}

QSize BuildAndPaint(TAgrosModel &model, QPainter &painter, double scale)
{
    model.BuildGeometry();
    PaintAgrosModel(model, painter, scale);
    return AgrosModelPictureSize(model, scale);
}
