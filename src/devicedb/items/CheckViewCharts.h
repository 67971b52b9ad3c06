#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

class TubeDBItem;
class ValveDBItem;

// One curve of a check view's chart, as the model computes it: the window
// only draws it.
struct CheckChartSeries {
    QString Title;
    // 0xRRGGBB.
    quint32 Color = 0;
    QList<QPointF> Points;
};

// The colour of the five curves by the shown entry's index modulo 5, so an
// entry keeps its colour when the window of shown entries moves: green, red,
// blue, yellow, purple.
quint32 CheckChartColor(int index);
// The first of five entries shown around the selected one.
int CheckChartWindowStart(int selected, int count);

// The specific pressure loss (Pa/m) over the flow (m³/h) of up to five pipe
// sizes around the selected one, for a medium of density rho (kg/m³) and
// kinematic viscosity nu (m²/s). Velocities from 0.05 m/s in steps of 0.05
// up to 1.5 times each size's velocity limit. A failure ends the curves
// where it happened.
std::vector<CheckChartSeries> TubeCheckSeries(const TubeDBItem &item, int selected, double rho, double nu);

// The pressure loss (Pa) over the flow (m³/h) of up to five presetting
// positions of one valve size around the selected position, at density rho,
// for velocities from 0.01 to 1.5 m/s in the size's DN.
std::vector<CheckChartSeries> ValveCheckSeries(const ValveDBItem &item, int size, int selectedPosition, double rho);
