#pragma once

#include "PdfDocument.h"

#include <QByteArray>
#include <QRect>

class QImage;

// Charts, diagrams and photographs on PDF pages, as JPEG images.
//
// The callers lay out with the origin at the top-left corner of the page and
// y pointing down, in PDF units; rect is the target (its right and bottom
// edges are x + width and y + height) and pageHeight the page's height. The
// picture is drawn at x = left, y = pageHeight + 13 - bottom: every picture
// sits 13 units above a plain flip, which the report layouts are made for.
//
// A null image, or empty JPEG bytes, draws nothing. Errors raise Exception.

// Compresses the bitmap to JPEG (quality 90, transparent parts on white) and
// draws it into the rectangle.
void DrawBitmapOnPdfPage(const QImage &bitmap, TPdfDocument &pdf, HPDF_Page page, const QRect &rect,
                         qint32 pageHeight);

// Draws JPEG bytes as they are; a JPEG whose header gives no width or height
// draws nothing.
void DrawJpegOnPdfPage(const QByteArray &jpeg, TPdfDocument &pdf, HPDF_Page page, const QRect &rect,
                       qint32 pageHeight);
