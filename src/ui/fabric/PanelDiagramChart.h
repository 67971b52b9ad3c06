#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class Panel;
class QChart;
struct PanelDiagramData;

// The vapour-diffusion chart of a structure in Qt Charts, built from the
// model's diagram data: the layer bounds as silver lines, "pt" blue, "t"
// orange against the right axis (only through the layers), "p'" dotted and
// "p" lime with its condensation parts red. Without colour every series is
// black, "p" three and "t" two pixels wide.
QChart *BuildPanelDiagramChart(const PanelDiagramData &data, bool colour);

// The chart of the structure's last calculation drawn at a logical size,
// twice as many pixels each way; null when it cannot be drawn.
QImage RenderPanelDiagram(Panel &panel, QSize logicalSize, bool colour);
// The same as PNG bytes (empty when it cannot be drawn): the painter the
// reports reach through the model.
QByteArray PanelDiagramPng(Panel &panel, int width, int height, bool colour);
