#include "AgrosModelPainter.h"

#include "model/fabric/thermalbridge/typed/AgrosModel.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <vector>

QColor AgrosQColor(quint32 color)
{
    return QColor(int(color & 0xff), int((color >> 8) & 0xff), int((color >> 16) & 0xff));
}

QSize BuildAndPaint(TAgrosModel &model, QPainter &painter, double scale)
{
    model.BuildGeometry();
    const std::vector<TAgrosLayerRect> &rects = model.Rects;
    std::vector<QRect> pixels;
    pixels.reserve(rects.size());
    int right = 0;
    int bottom = 0;
    for (const TAgrosLayerRect &r : rects) {
        // Truncated, as the script's coordinates are the model's own: the
        // picture may be a pixel off, the model never.
        const int x0 = int(std::min(r.X0, r.X1) * scale);
        const int y0 = int(std::min(r.Y0, r.Y1) * scale);
        const int x1 = int(std::max(r.X0, r.X1) * scale);
        const int y1 = int(std::max(r.Y0, r.Y1) * scale);
        const QRect box(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
        pixels.push_back(box);
        if (box.isEmpty())
            continue;
        painter.fillRect(box, AgrosQColor(r.Layer.Color));
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
    for (size_t j = 0; j < pixels.size(); ++j)
        for (size_t k = j + 1; k < pixels.size(); ++k) {
            const QRect both = pixels[j].intersected(pixels[k]);
            if (!both.isEmpty())
                painter.fillRect(both, Qt::black);
        }
    return QSize(right, bottom);
}
