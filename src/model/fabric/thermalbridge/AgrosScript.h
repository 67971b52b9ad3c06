#pragma once

#include "GridModel.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The records of an Agros2D heat-conduction script and their line writers,
// shared by the grid and the typed thermal-bridge models. Positions are model
// millimetres with y downwards; the lines are written in metres with y
// upwards, as 8-bit text in the ANSI code page with CR LF line ends and "."
// as the decimal point whatever the locale.

// One material name with every distinct conductivity met under it; entry i
// becomes the script material Name_i.
struct TAgrosMaterial {
    QString Name;
    std::vector<float> Conductivities;

    TAgrosMaterial() = default;
    TAgrosMaterial(const QString &name, float firstConductivity) : Name(name), Conductivities{firstConductivity} {}

    // Position by exact equality; an unknown value is appended.
    int IndexOfConductivity(float value);
};

struct TAgrosLabel {
    TGMFloatPoint Position;
    QString MaterialLabel;

    TAgrosLabel() = default;
    TAgrosLabel(TGMFloatPoint position, const QString &materialLabel)
        : Position(position), MaterialLabel(materialLabel)
    {
    }
};

struct TAgrosBoundary {
    QString Name;
    float Temperature = 0; // °C
    float Alpha = 0;       // W/(m² K)
    qint16 Kind = 0;       // as the border-condition kinds

    TAgrosBoundary() = default;
    TAgrosBoundary(const QString &name, float temperature, float alpha, qint16 kind)
        : Name(name), Temperature(temperature), Alpha(alpha), Kind(kind)
    {
    }
};

struct TAgrosEdge {
    TGMFloatPoint Start;
    TGMFloatPoint End;
    qint16 Boundary = -1; // into the boundary list; negative for none
    qint16 Mark = 0;      // not written

    TAgrosEdge() = default;
    TAgrosEdge(TGMFloatPoint start, TGMFloatPoint end, qint16 boundary, qint16 mark)
        : Start(start), End(end), Boundary(boundary), Mark(mark)
    {
    }
};

// Within 0.001 mm in both directions.
bool SamePoint(const TGMFloatPoint &a, const TGMFloatPoint &b);

// Each appends its lines to the bytes.
void WriteAgrosMaterial(const TAgrosMaterial &material, QByteArray &out);
void WriteAgrosBoundary(const TAgrosBoundary &boundary, QByteArray &out);
// Names the edge's boundary from the list; without a list, by its index.
// An index beyond the list raises the error.
void WriteAgrosEdge(const TAgrosEdge &edge, QByteArray &out, const std::vector<TAgrosBoundary> *boundaries);
void WriteAgrosLabel(const TAgrosLabel &label, QByteArray &out);

// The fixed head and tail of every script.
QByteArray AgrosScriptPart(int part);

// Everything between the fixed parts, and the whole script.
struct TAgrosScript {
    std::vector<TAgrosMaterial> Materials;
    std::vector<TAgrosLabel> Labels;
    std::vector<TAgrosBoundary> Boundaries;
    std::vector<TAgrosEdge> Edges;
    float SumAU = 0;
    QString SumAUString;

    // The whole file. A script needs an inside and an outside boundary for
    // its temperature difference: without either it raises the error.
    QByteArray Bytes() const;
};

// The check Agros2D makes of a script's geometry before it meshes, made
// before the script is written: no point on one edge only, no point inside
// an edge, no two edges crossing or overlapping, a material label in every
// area, a boundary condition on every edge of the outline. Empty when the
// geometry passes; otherwise the message, naming the place in the script's
// coordinates (m, y upwards).
QString AgrosGeometryFault(const std::vector<TAgrosEdge> &edges, const std::vector<TAgrosLabel> &labels);

// The script records of a calculated grid model.
TAgrosScript BuildAgrosScript(const TGridModel &model);

// Writes the bytes to the file, replacing it; raises the error naming the
// file when it cannot be written.
void WriteAgrosScriptFile(const QString &fileName, const QByteArray &bytes);
