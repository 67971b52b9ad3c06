#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

class MediumDBItem;
class MediumFunction;
class OneTubeValveDBItem;
class OverflowValveSubType;
class PointResistDBItem;
class PointResistSubType;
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

// The pressure loss (Pa) over the flow (m³/h) of up to five positions of one
// one-pipe valve size around the selected position, at density rho: the
// velocity from 0.01 m/s in steps of 0.01 m/s, added up, while at most
// 1.5 m/s.
std::vector<CheckChartSeries> OneTubeValveCheckSeries(const OneTubeValveDBItem &item, int size, int selectedPosition,
                                                      double rho);

// The operating range of an overflow valve size: the pressure lines at the
// lowest and highest opening pressure, the limit line and the line at the
// opening pressure p0 (kept within the range), flows in m³/h, pressures in
// Pa. Empty lines when the lines never meet (equal slopes).
struct OverflowCheckChart {
    QList<QPointF> Low;            // drawn over High in the background colour
    QList<QPointF> High;           // the operating range
    QList<QPointF> Limit;
    QList<QPointF> Characteristic;
};
OverflowCheckChart OverflowValveCheckChart(const OverflowValveSubType &size, double pmin, double pmax, double p0);
// The opening pressure the view starts with: twice the lowest, or the middle
// of the range when that lies above the highest.
double OverflowStartPressure(double pmin, double pmax);

// The check dialog of a fitting: one row per zeta value of its kind (the
// value, the comment's language text), and one row per size (name, full
// name, circuits of a distributor or "-", the used diameters joined by "-",
// the estimate code).
QList<QStringList> PointResistZetaRows(const PointResistDBItem &item);
QStringList PointResistSizeRow(const PointResistDBItem &item, const PointResistSubType &size);
// The connection modes a distributor offers a node dialog; mode is the
// node's mode in and the one to select out. Empty for other kinds, mode
// then untouched. With keep and a selection in the list (selectedIndex >= 0)
// that selection becomes the mode.
QStringList PointResistDealerModes(const PointResistDBItem &item, qint16 &mode, bool keep, int selectedIndex);

// The curve of one medium characteristic over its validity range: 51 points
// from TempMin in steps of a fiftieth of the range (one point for a range of
// zero width), the values times Factor. Factor is 1, 1000 or 1000000 so that
// small values (a viscosity in m²/s) read as plain numbers; Suffix is what
// the axis title then carries (" * 1.e-3", " * 1.e-6").
struct MediumCheckCurve {
    double Factor = 1;
    QString Suffix;
    QList<QPointF> Points;
};
MediumCheckCurve MediumCheckSeries(const MediumFunction &f, double tMin, double tMax);
// The rows of the medium view's value list (temperature, value), the values
// unscaled: a point array's own table points, a polynomial's values at every
// tenth of the range.
QList<QPointF> MediumCheckTable(const MediumFunction &f, double tMin, double tMax);
