#pragma once

#include <QByteArray>
#include <QRect>

class TBPage;
class TGridModel;

// The picture of a structure's grid thermal-bridge model as the structure
// report prints it: the model as large as fits the box's width with its
// legend below, drawn on the page itself (vector paths and real text in a
// PDF, the printer's own resolution on paper) or, for the RTF output, as a
// PNG picture at print resolution.

// The font size of the legend; a legend row then takes less than the 4 mm
// the height estimate gives it.
constexpr double GridModelLegendPoints = 8;

// Paints the model into the box of the page; the height used in output
// units, 0 when nothing was painted (the model does not calculate).
int PaintGridModelFigure(TBPage &page, const TGridModel &model, const QRect &box);

// The PNG of the picture widthMM wide and at most heightMM high at dpi
// dots per inch, cut to the height used; usedHeightMM gets that height.
// Empty when nothing was painted.
QByteArray GridModelPicturePng(const TGridModel &model, double widthMM, double heightMM, int dpi,
                               double *usedHeightMM = nullptr);
