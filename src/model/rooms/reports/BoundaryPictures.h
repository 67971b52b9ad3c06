#pragma once

#include <QColor>

class Boundary;
class QImage;
class QPainter;
class TProjektOptions;

// The small pictures of a boundary that the boundary dialogs and the room
// report draw.

// The far-covering diagram: twelve sectors of the sky in front of the
// surface across, six bands of 15 degrees down, grey where the covering
// shades; on a vertical surface also the sun paths of the summer design day
// (red) and of 23 December and 21 March (blue). The options give the design
// day and the site; null for the built-in ones.
void DrawCovering(const Boundary &boundary, QImage &image, const TProjektOptions *options);
// The same into the rectangle (x1, y1)-(x2, y2) of a report canvas, clipped
// to it; the canvas's clipping is restored afterwards.
void DrawCoveringClipped(const Boundary &boundary, QPainter &canvas, int x1, int y1, int x2, int y2,
                         const TProjektOptions *options);

// An arrow in a circle toward the boundary's compass (north up).
void DrawCompassImage(const Boundary &boundary, QImage &image);
// A plate at the boundary's tilt: upright for 90, flat for 0.
void DrawGradientImage(const Boundary &boundary, QImage &image);

// The background of the two small pictures, the window system's button face.
QColor BoundaryPictureBackground();
