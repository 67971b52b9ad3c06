#pragma once

#include "model/fabric/PanelDiagram.h"

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class TBPage;

// The temperature and vapour-pressure diagram of a layered structure as the
// reports draw it: the model's diagram series (CalcDiagram) laid out in a
// box as strokes and texts in output units, then drawn as lines and text on
// the page itself, so that a PDF holds vector paths and real text and a
// printer draws at its own resolution. The RTF output gets the same figure
// as a picture at print resolution.

enum class DiagramCurve {
    Axis,           // the frame of the plot and its ticks
    LayerBound,     // one vertical line per layer bound
    Saturation,     // "pt"
    Temperature,    // "t", against the right axis
    LinearPressure, // "p'"
    Pressure,       // "p"
    Condensation,   // the parts of "p" where vapour condenses
};

struct DiagramStroke {
    DiagramCurve Curve = DiagramCurve::Axis;
    QColor Colour;
    double Width = 1; // output units
    Qt::PenStyle Style = Qt::SolidLine;
    std::vector<QPointF> Points;
};

// A text with its line top at Y.
struct DiagramText {
    double X = 0;
    double Y = 0;
    QString Text;
    double Width = 0;
};

struct DiagramAxisRange {
    double Low = 0;
    double High = 1;
};

struct PanelDiagramFigure {
    QRectF Plot;
    DiagramAxisRange X;
    DiagramAxisRange Pressure;
    DiagramAxisRange Temperature;
    bool TemperatureAxis = false;
    double FontPoints = 7;
    double LineHeight = 0;
    std::vector<DiagramStroke> Strokes;
    std::vector<DiagramText> Texts;

    bool IsEmpty() const { return Strokes.empty(); }
    // The data values of a point of the plot: x and the pressure, or the
    // temperature for the temperature curve.
    QPointF ToData(const QPointF &point, bool temperature) const;
    QPointF ToPlot(double x, double y, bool temperature) const;
};

// What the layout measures texts with: the output's own font metrics at
// the figure's font size.
struct DiagramMetrics {
    std::function<double(const QString &)> TextWidth;
    double LineHeight = 10;
    double UnitsPerMM = 72 / 25.4;
};

// The figure of the data in the box (output units, y downwards); empty when
// the data are. colour false draws in black, the curves told apart by their
// dashes and widths.
PanelDiagramFigure LayOutPanelDiagram(const PanelDiagramData &data, const QRectF &box, const DiagramMetrics &metrics,
                                      bool colour);

// Draws the data as a figure into the box of the page at the font size
// given; false, with nothing drawn, when the data are empty.
bool PaintPanelDiagram(TBPage &page, const PanelDiagramData &data, const QRect &box, bool colour,
                       double fontPoints = 7);
// Draws a figure laid out for the page.
void DrawPanelDiagramFigure(TBPage &page, const PanelDiagramFigure &figure);

// The figure as a PNG picture of the size in millimetres at dpi dots per
// inch; empty when the data are.
QByteArray PanelDiagramPicturePng(const PanelDiagramData &data, double widthMM, double heightMM, int dpi, bool colour,
                                  double fontPoints = 8);
