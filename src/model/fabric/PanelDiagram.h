#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class Panel;
class TProgramOptions;

// The vapour-diffusion chart of a layered structure as plain data: the
// temperature, the saturation pressure and the partial vapour pressure
// through the layers, the layer bounds and the condensation parts. The chart
// window and the reports draw it; the numbers are computed here.

struct DiagramPoint {
    float X = 0;
    float Y = 0;
    friend bool operator==(const DiagramPoint &, const DiagramPoint &) = default;
};

// X values From..To (both included) whose points are drawn red.
struct DiagramRange {
    float From = 0;
    float To = 0;
};

struct DiagramSeries {
    std::vector<DiagramPoint> Points;
    std::vector<DiagramRange> RedRanges;

    void Add(float x, float y) { Points.push_back({x, y}); }
    bool IsRed(float x) const;
    bool IsEmpty() const { return Points.empty(); }
};

struct PanelDiagramData {
    // X is the position through the structure in cm; otherwise X is the
    // temperature itself and TemperatureValues stays empty.
    bool XIsDistance = false;
    DiagramSeries LayerBorderValues;       // one point per layer bound, at psat of the warm side
    DiagramSeries TemperatureValues;       // "t", against the right axis
    DiagramSeries SaturatedPressureValues; // "pt"
    DiagramSeries OriginalPressureValues;  // "p'": the linear partial pressure
    DiagramSeries PressureValues;          // "p": after the condensation search, condensation red

    bool IsEmpty() const;
};

// The five series from the results of the structure's last U-value and
// condensation calculation. Equal inside and outside temperatures give empty
// series, not an error.
PanelDiagramData CalcDiagram(const Panel &panel, bool xIsDistance);
// With the x quantity the program options choose (temperature without).
PanelDiagramData CalcDiagram(const Panel &panel, const TProgramOptions *program);

// The chart as a PNG picture of about width x height pixels for the reports.
// The window layer installs the painter; without one, or when the structure
// cannot be drawn, the picture is empty. colour false draws in black with
// thicker pressure and temperature lines.
using PanelDiagramPainter = std::function<QByteArray(Panel &panel, int width, int height, bool colour)>;
void RegisterPanelDiagramPainter(PanelDiagramPainter painter);
QByteArray PanelDiagramPicture(Panel &panel, int width, int height, bool colour);
// Tells the user that the structure's diagram could not be drawn; the report
// goes on without it.
void ReportPanelDiagramFailure(const Panel &panel);
