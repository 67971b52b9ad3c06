#pragma once

#include "energy/certificate/CategoryScale.h"

#include <QByteArray>
#include <QColor>
#include <QStringList>

#include <vector>

class TBPage;

// The class scale of the certificates as vector figures: one bar per class,
// the bars together one wedge (each bar's right edge slopes from the last
// bar's length to its own), a vertical line at the longest bar's end and a
// triangle marker per indicator pointing at its place in its class's bar.

// The colour of a class (the scale's colours keep red in the lowest byte).
QColor ScaleClassColor(const TCategoryScale &scale, int cls);

// Where the scale stands on the page, in the page's units.
struct TScaleLayout {
    int X0 = 0;        // the bars' left edge
    int Top = 0;       // the top of the first bar
    int BarHeight = 0;
    std::vector<int> Lengths; // the bars' lengths, class by class
    // The PDF page draws the whole scale half a bar higher.
    bool HalfBarUp = false;
};

// The bar lengths: limit / divisor, truncated to whole millimetres, in page
// units (unitsPerMM).
std::vector<int> ScaleBarLengths(const TCategoryScale &scale, float divisor, double unitsPerMM);

// The bars and the vertical line; hatched draws black hatching in place of
// the class colours (a black-and-white printer).
void DrawScaleBars(TBPage &page, const TCategoryScale &scale, const TScaleLayout &layout, bool hatched);

// How far below the scale's top a marker of the value (percent of the
// requirement) in class cls points: at its place inside the class's bar,
// at the bar's lower edge at most. zoneRule puts a class-0 marker in the
// middle of its bar (the zone certificate's bar 0 has no length); the
// building certificate places it by value / limit 0. A bar without length
// (two equal bounds) takes its middle.
int ScaleMarkerOffset(const TCategoryScale &scale, int cls, float value, int barHeight, bool zoneRule);

// A marker with its tip at (tipX, y), its base length to the right and
// halfHeight above and below, in the class's colour (black when black).
void DrawScaleMarker(TBPage &page, const TCategoryScale &scale, int cls, int tipX, int y, int length, int halfHeight,
                     bool black);

// One indicator of a scale picture.
struct TScaleIndicator {
    float Value = 0; // percent of the requirement; negative counts as 0
    int Class = -1;  // -1: no marker
    // Written right of the markers at the marker's height; none when empty.
    QString Label{};
};

// The scale as a picture for the RTF document (PNG): the class names beside
// the bars, the markers at the end of the longest bar (the second one a
// little further right), as the RTF head "ETDiagram" frames it.
QByteArray ScalePicturePng(const TCategoryScale &scale, const QStringList &names,
                           const std::vector<TScaleIndicator> &indicators, bool zoneRule, bool black);
