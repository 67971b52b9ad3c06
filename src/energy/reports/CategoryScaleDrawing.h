#pragma once

#include "energy/certificate/CategoryScale.h"

#include <QByteArray>
#include <QColor>
#include <QStringList>

#include <vector>

class TBPage;
class TBReport;
class TPrintfStringStream;
struct TRect;

// The class scale of the certificates as vector figures: one bar per class
// beside the class's name, the bars together one wedge (each bar's right
// edge slopes from the last bar's length to its own), a vertical line at the
// longest bar's end and a triangle marker per indicator pointing at its
// class's bar, level with the class's name.

// The colour of a class (the scale's colours keep red in the lowest byte).
QColor ScaleClassColor(const TCategoryScale &scale, int cls);

// Where the scale stands on the page, in the page's units: bar i from
// Top + i * BarHeight, beside the i-th line of the legend.
struct TScaleLayout {
    int X0 = 0;        // the bars' left edge
    int Top = 0;       // the top of the first bar
    int BarHeight = 0;
    std::vector<int> Lengths; // the bars' lengths, class by class
};

// The bar lengths: limit / divisor, truncated to whole millimetres, in page
// units (unitsPerMM).
std::vector<int> ScaleBarLengths(const TCategoryScale &scale, float divisor, double unitsPerMM);

// The bars and the vertical line; hatched draws black hatching in place of
// the class colours (a black-and-white printer).
void DrawScaleBars(TBPage &page, const TCategoryScale &scale, const TScaleLayout &layout, bool hatched);

// How far below the scale's top a marker of class cls points: the middle of
// the class's bar, level with the class's name beside it, so that the
// marker is read as the class the certificate states (the ratio itself is
// printed with the figures).
int ScaleMarkerOffset(int cls, int barHeight);

// A marker with its tip at (tipX, y), its base length to the right and
// halfHeight above and below, in the class's colour (black when black).
void DrawScaleMarker(TBPage &page, const TCategoryScale &scale, int cls, int tipX, int y, int length, int halfHeight,
                     bool black);

// One indicator of a scale: on the page and in the picture.
struct TScaleIndicator {
    float Value = 0; // percent of the requirement; negative counts as 0
    int Class = -1;  // -1: no marker
    // Written right of the markers at the marker's height; none when empty.
    QString Label{};
};

// The scale's legend in a report's RTF: one line a class name.
void WriteScaleLegend(TPrintfStringStream &rtf, const QStringList &names);

// Where a scale was printed: the bars' left edge, the top of the first bar,
// the bar height, the right edge of the markers and their labels, and the
// height of each indicator's marker tip (-1 for an indicator without one).
struct TPrintedScale {
    int X0 = 0;
    int Top = 0;
    int BarHeight = 0;
    int Right = 0;
    std::vector<int> MarkerY;
};

// The scale on a report's page: the legend last written into the report's
// RTF (WriteScaleLegend) printed from the rect's left edge, the bars 12 mm
// in (divisor percent a millimetre, the page needing 10 mm a class), and a
// marker for each indicator with a class, the first one's tip at the
// longest bar's end and each next one 6 mm further right, its label right of
// the markers (one line apart from the one above). Colour false prints the
// bars hatched and the markers black on paper (a PDF page keeps its
// colours). PageFull, with nothing printed, when the legend does not fit.
int PrintClassScale(TBReport &report, TRect &rect, const TCategoryScale &scale, float divisor,
                    const std::vector<TScaleIndicator> &indicators, bool colour, TPrintedScale &placed);

// The scale as a picture for the RTF document (PNG): the class names beside
// the bars, the markers at the end of the longest bar (the second one a
// little further right), each level with its class's name, as the RTF head
// "ETDiagram" frames it. Without zoneRule (the building's certificate) a
// line runs from the value's place on the longest bar to its marker.
QByteArray ScalePicturePng(const TCategoryScale &scale, const QStringList &names,
                           const std::vector<TScaleIndicator> &indicators, bool zoneRule, bool black);
