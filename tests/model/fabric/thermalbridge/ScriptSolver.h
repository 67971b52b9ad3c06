#pragma once

// A small steady 2-D heat-conduction solver for the problem an Agros2D
// script of the program defines, for the tests: it reads the script's
// materials, boundaries, edges and labels, lays a raster graded towards
// every line of the geometry, finds each area's material through its label,
// and solves the temperatures with finite volumes around the raster's nodes
// (a direct banded Cholesky solution). It answers the heat flows through the
// script's inner and outer edge lists and evaluates the script's own Psi
// formula on them. The geometry must be made of horizontal and vertical
// edges, as the program's models are.

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

struct TScriptProblem {
    struct Edge {
        double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; // m, y upwards
        QString Boundary;                        // empty for none
    };
    struct Label {
        double X = 0, Y = 0;
        QString Material;
    };
    struct Boundary {
        double Alpha = 0;       // W/m2K
        double Temperature = 0; // °C
    };
    std::map<QString, double> Conductivities; // W/mK by script material
    std::map<QString, Boundary> Boundaries;
    std::vector<Edge> Edges;
    std::vector<Label> Labels;
    double SumAU = 0; // W/mK, the script's expression evaluated
    double Dt = 0;    // K
    std::vector<int> Inner, Outer; // edge positions
    QString Failure;               // empty when the script was read
};

// Reads the script's text (as the program writes it); a line it needs but
// cannot read sets Failure.
TScriptProblem ParseAgrosScript(const QByteArray &script);

struct TScriptSolution {
    QString Failure;      // empty when solved
    double Qi = 0, Qe = 0; // W/m, heat flow through the inner and the outer edges (absolute)
    double L2 = 0;        // (Qi + Qe) / 2 / dt, W/mK
    double Psi = 0;       // L2 - sumAU, the script's formula
    int Nodes = 0;
    // The temperature at the raster node nearest to a point (m, y upwards).
    double TemperatureAt(double x, double y) const;

    std::vector<double> Xs, Ys; // raster lines
    std::vector<double> T;      // by node, x fastest; NaN outside the model
};

// finest: the smallest cell next to a line of the geometry (m); largest: the
// largest cell anywhere (m).
TScriptSolution SolveAgrosScript(const TScriptProblem &problem, double finest = 0.0005, double largest = 0.02);
