/*
 * Draws the pictures of a boundary into small images and reads pixels back to check them: the
 * covering grid with the sun paths, the compass arrow and the tilt plate. A boundary gets the few
 * fields its picture is tested for, the drawing function paints it, and exact colours at
 * worked-out points or counts over rectangles decide the result. Where an image is first filled
 * with green, a green pixel left over marks a place the drawing did not touch.
 */
#include "model/rooms/reports/BoundaryPictures.h"

#include "model/rooms/Boundary.h"
#include "model/rooms/sun/SunPower.h"

#include "core/ProgramState.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BoundaryPicturesTest : public ::testing::Test {
    ScopedProgramState m_programState;
};

Boundary PictureWindow(qint16 compass, qint16 gradient)
{
    Boundary b;
    b.Type.Set(10);
    b.Compass = compass;
    b.Gradient = gradient;
    return b;
}

// A null rectangle, the default, stands for the whole image. The loops include right() and
// bottom(), which in QRect are the last column and row inside the rectangle.
int CountPixels(const QImage &image, QColor color, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == color)
                ++n;
    return n;
}

// Both corners belong to the square, so radius 2 looks at 5 x 5 pixels. The square has to lie
// inside the image, as pixelColor gives no valid colour outside it.
bool HasPixelNear(const QImage &image, QPoint at, QColor color, int radius)
{
    return CountPixels(image, color, QRect(at - QPoint(radius, radius), at + QPoint(radius, radius))) > 0;
}

const QColor Grey(128, 128, 128);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

} // namespace

TEST_F(BoundaryPicturesTest, CoveringCellsAndSunPaths)
{
    struct Case {
        qint16 gradient;
        bool shaded, sunPaths;
    };
    for (const Case &c : {Case{90, true, true}, Case{60, false, false}}) {
        Boundary b = PictureWindow(180, c.gradient);
        b.SetCoveringBit(3, 1, true);
        b.SetCoveringBit(11, 5, true);
        QImage image(240, 120, QImage::Format_RGB32);
        image.fill(Qt::green);
        DrawCovering(b, image, nullptr);
        // Cells of 20 x 20 pixels; sector 3, band 1 and sector 11, band 5.
        const QRect cell(61, 21, 18, 18), corner(221, 101, 18, 18), free(101, 61, 18, 18);
        if (c.shaded) {
            // At least 244 of the 324 pixels must be grey, which leaves up to a quarter of the
            // cell to sun path lines crossing it. The rectangles keep one pixel away from the cell
            // edges at 60, 80 and so on.
            EXPECT_GT(CountPixels(image, Grey, cell), 18 * 18 * 3 / 4);
            EXPECT_GT(CountPixels(image, Grey, corner), 18 * 18 * 3 / 4);
        } else {
            EXPECT_EQ(CountPixels(image, Grey), 0);
        }
        EXPECT_EQ(CountPixels(image, Grey, free), 0);
        EXPECT_EQ(CountPixels(image, Qt::green), 0);
        EXPECT_EQ(CountPixels(image, Red) > 0, c.sunPaths) << c.gradient;
        EXPECT_EQ(CountPixels(image, Blue) > 0, c.sunPaths) << c.gradient;
    }
}

TEST_F(BoundaryPicturesTest, SunPathPlacement)
{
    // On a south wall the design day's noon sun stands in the middle, at its
    // zenith angle down from the top edge.
    const Boundary b = PictureWindow(180, 90);
    QImage image(360, 180, QImage::Format_RGB32);
    DrawCovering(b, image, nullptr);
    const SunPower design(0, 90, 0, nullptr);
    float az = 0, z = 0;
    design.GetSunPosition(12, az, z);
    // The width spans azimuths 90 to 270, so 180 falls on x = 180; the height spans zenith angles
    // 0 to 90.
    const int x = int(std::lround(360 * (az - 90) / 180));
    const int y = int(std::lround(180 * z / 90));
    EXPECT_TRUE(HasPixelNear(image, QPoint(x, y), Red, 2)) << x << " " << y;

    // 21 March at noon: the zenith angle is the latitude's.
    const int equinoxY = int(std::lround(180 * 47.43 / 90));
    // 180 x 47.43 / 90 = 94.86, so the blue path is looked for around row 95.
    EXPECT_TRUE(HasPixelNear(image, QPoint(180, equinoxY), Blue, 3)) << equinoxY;

    // A wall facing north sees nothing of the noon sun.
    const Boundary north = PictureWindow(0, 90);
    QImage back(360, 180, QImage::Format_RGB32);
    DrawCovering(north, back, nullptr);
    EXPECT_FALSE(HasPixelNear(back, QPoint(180, y), Red, 2));
}

TEST_F(BoundaryPicturesTest, ClippedIntoAReportCanvas)
{
    Boundary b = PictureWindow(180, 90);
    for (int s = 0; s < 12; ++s)
        b.SetCoveringBit(s, 0, true);
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::green);
    QPainter canvas(&page);
    DrawCoveringClipped(b, canvas, 50, 40, 290, 160, nullptr);
    // The clip must be gone again, or whatever the report draws next on this canvas would be cut
    // off.
    EXPECT_FALSE(canvas.hasClipping());
    canvas.end();
    // Outside the rectangle nothing is drawn, the sun paths included.
    int outside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!QRect(QPoint(50, 40), QPoint(291, 161)).contains(x, y) && page.pixelColor(x, y) != QColor(Qt::green))
                ++outside;
    EXPECT_EQ(outside, 0);
    // The top band is shaded across.
    EXPECT_EQ(page.pixelColor(60, 45), Grey);
    EXPECT_EQ(page.pixelColor(280, 45), Grey);
    EXPECT_EQ(page.pixelColor(60, 70), QColor(Qt::white));
}

TEST_F(BoundaryPicturesTest, CompassArrow)
{
    struct Case {
        qint16 compass;
        QPoint tip; // where the long tip points, in radii from the centre
    };
    // The angles -90 and 450 lie outside a full turn and must point as 270 and 90 do.
    const Case cases[] = {{0, {0, -2}}, {90, {2, 0}}, {180, {0, 2}}, {270, {-2, 0}}, {-90, {-2, 0}}, {450, {2, 0}}};
    for (const Case &c : cases) {
        Boundary b;
        b.Type.Set(0);
        b.Compass = c.compass;
        QImage image(70, 70, QImage::Format_RGB32);
        DrawCompassImage(b, image);
        const QPoint centre(35, 35);
        const int r = 10;
        EXPECT_EQ(image.pixelColor(centre + c.tip * r), QColor(Qt::black)) << c.compass;
        EXPECT_EQ(image.pixelColor(centre - c.tip * r), QColor(Qt::white)) << c.compass;
        EXPECT_EQ(image.pixelColor(centre), QColor(Qt::black)) << c.compass;
        EXPECT_EQ(image.pixelColor(1, 1), BoundaryPictureBackground()) << c.compass;
    }
}

TEST_F(BoundaryPicturesTest, TiltPlate)
{
    struct Case {
        qint16 gradient;
        QPoint inside, beside;
    };
    // Offsets from the centre: an upright plate reaches down to (40, 70), a flat one right to (70,
    // 40), and one at 45 degrees passes through (54, 26), up and to the right.
    const Case cases[] = {
        {90, {0, 30}, {25, 0}},
        {0, {30, 0}, {0, 25}},
        {45, {14, -14}, {14, 14}},
    };
    for (const Case &c : cases) {
        Boundary b;
        b.Gradient = c.gradient;
        QImage image(80, 80, QImage::Format_RGB32);
        DrawGradientImage(b, image);
        const QPoint centre(40, 40);
        EXPECT_EQ(image.pixelColor(centre + c.inside), QColor(Qt::white)) << c.gradient;
        EXPECT_EQ(image.pixelColor(centre + c.beside), BoundaryPictureBackground()) << c.gradient;
    }
}
