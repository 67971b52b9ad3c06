/*
 * Draws a boundary's covering diagram, compass arrow and tilt plate with QPainter. The diagram has
 * one drawing routine, DrawCoveringInto, which DrawCovering runs over a whole image and
 * DrawCoveringClipped over a rectangle of a foreign canvas. It paints the grid first and then, on
 * vertical surfaces, lays the sun paths over it through DrawSunPath. The compass and tilt pictures
 * first fill their image with BoundaryPictureBackground and scale their shapes to its height.
 */
#include "BoundaryPictures.h"

#include "model/rooms/Boundary.h"
#include "model/rooms/sun/SunPower.h"

#include "climate/Sun.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double PictureRad = std::numbers::pi / 180.0;

// Both angles are in degrees; the zenith angle is 0 overhead and 90 at the horizon, so it grows
// downward like the picture's y.
struct SunPoint {
    double Azimuth;
    double Zenith;
};

// Joins the sun positions into a path across the diagram; a segment is
// drawn when one of its ends lies across the diagram's width.
void DrawSunPath(QPainter &painter, const std::vector<SunPoint> &points, qint16 compass, int x0, int y0, int w,
                 int h)
{
    bool havePrevious = false;
    double px = 0, py = 0;
    for (const SunPoint &p : points) {
        // Measures the azimuth from the left edge, which lies 90 degrees before the surface's
        // compass, and brings it between -90 and 270. For a compass of 180 the sun at 180 gives
        // 90, the middle; for a compass of 0 the sun at 350 gives 440, then 80.
        double rel = p.Azimuth - (compass - 90);
        if (rel <= -90)
            rel += 360;
        else if (rel >= 270)
            rel -= 360;
        const double x = w * rel / 180;
        const double y = h * p.Zenith / 90;
        // Where the path wraps round behind the surface it jumps from one side of the range to the
        // other. Both ends then lie outside the width, so no line is drawn across the diagram.
        if (havePrevious && ((px >= 0 && px <= w) || (x >= 0 && x <= w)))
            painter.drawLine(QPointF(x0 + px, y0 + py), QPointF(x0 + x, y0 + y));
        px = x;
        py = y;
        havePrevious = true;
    }
}

void DrawCoveringInto(const Boundary &b, QPainter &painter, int x0, int y0, int w, int h,
                      const TProjektOptions *options)
{
    // A surface at another tilt gets the grid with all cells white and no sun paths.
    const bool vertical = b.Gradient == 90;
    painter.setPen(Qt::black);
    for (int i = 0; i < Boundary::CoveringSectors; ++i) {
        for (int j = 0; j < 6; ++j) {
            // Multiplying before dividing spreads the leftover pixels over the cells. With a width
            // of 100 the first cells start at 0, 8 and 16, and each cell's right border falls on
            // the next one's left.
            const int left = x0 + w * i / 12, top = y0 + h * j / 6;
            const int right = x0 + w * (i + 1) / 12 + 1, bottom = y0 + h * (j + 1) / 6 + 1;
            // Bit 0 of a sector's mask is the band at the zenith and bit 5 the one at the horizon.
            const bool shaded = vertical && (b.Covering[size_t(i)] & (1u << j)) != 0;
            painter.setBrush(shaded ? QColor(128, 128, 128) : QColor(Qt::white));
            painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
        }
    }
    if (vertical) {
        const SunPower design(0, 90, 0, options);
        std::vector<SunPoint> day;
        for (int hour = 0; hour < 24; ++hour) {
            float az = 0, z = 0;
            design.GetSunPosition(hour, az, z);
            day.push_back({az, z});
        }
        painter.setPen(QColor(255, 0, 0));
        DrawSunPath(painter, day, b.Compass, x0, y0, w, h);

        TSun sun = ProjectSun(options);
        painter.setPen(QColor(0, 0, 255));
        for (const auto &[month, dayOfMonth] : {std::pair{12, 23}, std::pair{3, 21}}) {
            const double declination = TSun::CalcDeclination(month, dayOfMonth);
            // The small step past sunrise starts the path just above the horizon.
            const double t = sun.GetSunriseHour(declination) + 0.01;
            std::vector<SunPoint> path;
            for (int n = 0; n <= 12; ++n) {
                // Steps from sunrise through noon at n = 6 to the mirrored hour at n = 12, then
                // turns hours into degrees. With sunrise at 8, t is 8.01 and the hour angle runs
                // from -59.85 through 0 to 59.85.
                sun.CalcAltitudeAzimuth(declination, (t + (12 - t) / 6 * n - 12) * 15);
                path.push_back({sun.Azimuth, 90 - sun.Altitude});
            }
            DrawSunPath(painter, path, b.Compass, x0, y0, w, h);
        }
    }
    painter.setPen(Qt::black);
}

} // namespace

QColor BoundaryPictureBackground()
{
    // A palette needs a GUI application; under a plain core application, or with none, the fixed
    // grey stands in.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Button);
    return QColor(240, 240, 240);
}

void DrawCovering(const Boundary &boundary, QImage &image, const TProjektOptions *options)
{
    QPainter painter(&image);
    DrawCoveringInto(boundary, painter, 0, 0, image.width(), image.height(), options);
}

void DrawCoveringClipped(const Boundary &boundary, QPainter &canvas, int x1, int y1, int x2, int y2,
                         const TProjektOptions *options)
{
    canvas.save();
    // Intersecting keeps a clip the canvas already has, so the diagram cannot spill out of that
    // either.
    canvas.setClipRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), Qt::IntersectClip);
    DrawCoveringInto(boundary, canvas, x1, y1, x2 - x1, y2 - y1, options);
    canvas.restore();
}

void DrawCompassImage(const Boundary &boundary, QImage &image)
{
    QPainter painter(&image);
    painter.fillRect(image.rect(), BoundaryPictureBackground());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(0, 0, image.width() - 1, image.height() - 1));
    const QPointF c(image.width() / 2.0, image.height() / 2.0);
    const double r = image.height() / 7.0;
    const double a = (boundary.Compass % 360) * PictureRad;
    const double ca = std::cos(a), sa = std::sin(a);
    const QPointF first = c + QPointF(r * ca, r * sa);
    // The last but one point is the tip, 3r from the centre, and the others form the base at r.
    // Since y grows downward, compass 0 puts the tip straight up and 90 puts it to the right.
    const QPolygonF arrow{first, c + QPointF(-r * sa, r * ca), c - QPointF(r * ca, r * sa),
                          c + QPointF(3 * r * sa, -3 * r * ca), first};
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
}

void DrawGradientImage(const Boundary &boundary, QImage &image)
{
    QPainter painter(&image);
    painter.fillRect(image.rect(), BoundaryPictureBackground());
    const QPointF c(image.width() / 2.0, image.height() / 2.0);
    const double r = image.height() / 8.0;
    const double a = boundary.Gradient * PictureRad;
    // The vectors p and q are half the plate's length and half its thickness. At a tilt of 0 p is
    // (4r, 0) and the plate lies flat; at 90 it is (0, -4r) and the plate stands.
    const QPointF p(4 * r * std::cos(a), -4 * r * std::sin(a));
    const QPointF q(r * std::sin(a), r * std::cos(a));
    const QPolygonF plate{c + p - q, c + p + q, c - p + q, c - p - q, c + p - q};
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(plate);
}
