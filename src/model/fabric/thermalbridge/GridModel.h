#pragma once

#include "platform/Xml.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class MyMemoryStream;
class TPrintfStringStream;
class TListHeaderFormat;
struct TListHeaderFormatCol;
struct TListItem;
struct TGMEdge;
struct TGMArea;

// The mapping file of the KOBRA import (an INI file): a value by section and
// key, or the default.
class TGMMapFile {
public:
    virtual ~TGMMapFile() = default;
    virtual QString ReadString(const QString &section, const QString &key, const QString &def) const = 0;
};

// The 2-D raster model of a structural junction: grid columns and rows (cm),
// points on grid-line crossings, edges between points, material areas as
// polygons of points, border conditions on the outer edges and the U
// sections of the flanking elements. Model coordinates are mm with y growing
// downwards; computed fields are valid only after a successful Calculate().

// Two floats (mm, or the total width and height).
struct TGMFloatPoint {
    float x = 0;
    float y = 0;
    bool operator==(const TGMFloatPoint &o) const = default;
};

// Grid-line column and row.
struct TGMGridPoint {
    qint32 x = 0;
    qint32 y = 0;
    bool operator==(const TGMGridPoint &o) const = default;
};

struct TGMPoint {
    qint16 x = 0; // grid-line column
    qint16 y = 0; // grid-line row
    TGMFloatPoint Position; // computed

    TGMPoint() = default;
    TGMPoint(qint16 column, qint16 row) : x(column), y(row) {}

    bool CalculatePosition(const std::vector<float> &columns, const std::vector<float> &rows);
};

// Kinds of border condition, as stored.
namespace GMBorderKind {
constexpr qint16 Outside = 0;
constexpr qint16 Inside = 1;
constexpr qint16 Neumann = 2; // adiabatic
constexpr qint16 Unset = 3;
} // namespace GMBorderKind

struct TGMBorderCondition {
    qint16 type = GMBorderKind::Unset;
    QString name;
    float t = 0;     // temperature of the surroundings, °C
    float alpha = 0; // surface heat-transfer coefficient, W/(m² K)
    // Grid-line end points; nothing reads them for an adiabatic condition, but
    // they are stored, so they start at 0.
    qint32 p1x = 0;
    qint32 p1y = 0;
    qint32 p2x = 0;
    qint32 p2y = 0;

    TGMBorderCondition() = default;
    TGMBorderCondition(qint16 kind, const QString &conditionName) : type(kind), name(conditionName) {}
    // The end points from the x, y of the first two points.
    TGMBorderCondition(const QString &conditionName, qint16 kind, float temperature, float coefficient,
                       const std::vector<TGMPoint> &ends);

    // From the temperature and coefficient texts of a KOBRA boundary through
    // the mapping file's "BorderConditionMap"; unmapped or unreadable values
    // are logged. A name that existing already holds gets "_" and its count
    // plus 1.
    static TGMBorderCondition FromKobra(const QString &tText, const QString &alphaText, const TGMMapFile &mapFile,
                                        qint32 p1x, qint32 p1y, qint32 p2x, qint32 p2y,
                                        const std::vector<TGMBorderCondition> &existing, QStringList *log);

    // The cell of a list column by its ID: 0 name, 1 the kind's text, 2 t,
    // 3 alpha (numbers in the column's number form); other IDs are empty.
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    void FillListItem(TListItem &item, const TListHeaderFormat &format) const;

    bool HasEndPoint(qint32 column, qint32 row) const;
    // Gives the condition (at position index) to the chain of outer edges
    // from its first end point to its second one, following the edges'
    // direction.
    void AssignToEdges(const std::vector<TGMPoint> &points, std::vector<TGMEdge> &edges, qint16 index) const;
};

struct TGMEdge {
    qint16 from = 0;
    qint16 to = 0;
    qint16 BorderCondition = -1;
    TGMFloatPoint FromPosition; // computed
    TGMFloatPoint ToPosition;   // computed
    float Length = 0;           // m, computed

    TGMEdge() = default;
    TGMEdge(qint16 a, qint16 b) : from(a), to(b) {}

    bool CalculateGeometry(const std::vector<TGMPoint> &points);
    // mm; the geometry must have been calculated.
    float DistanceTo(float px, float py) const;
    bool Connects(qint16 a, qint16 b) const { return (from == a && to == b) || (from == b && to == a); }
};

// The first edge joining a and b in either direction, -1 when none.
qint16 FindEdge(const std::vector<TGMEdge> &edges, qint16 a, qint16 b);

struct TGMArea {
    QString name; // material
    QString pict; // hatch code
    float HeatConditionFactor = 0; // W/(m K)
    std::vector<qint16> points;    // polygon, closed implicitly
    std::vector<TGMFloatPoint> Coordinates; // computed
    TGMFloatPoint LabelPoint;               // computed
    // Working data of the construction from cells and the rebuild; never
    // stored.
    std::vector<TGMGridPoint> Outline;
    std::vector<TGMGridPoint> Cells;

    TGMArea() = default;
    // The area of a polygon of grid points; a point the model lacks is
    // appended to modelPoints. The polygon is stored clockwise on the screen.
    TGMArea(const QString &material, const QString &hatch, float conductivity, const std::vector<TGMPoint> &polygon,
            std::vector<TGMPoint> &modelPoints);

    // Hatch, material and conductivity from a KOBRA colour and material
    // number through the mapping file; raises when a value does not read.
    void SetType(const QString &PictID, const QString &MaterialID, const TGMMapFile &mapFile, QStringList *log);

    // The cell of a list column by its ID: 0 name, 1 conductivity (the
    // column's number form), 2 "Hatch" (the list shows the hatch as the
    // row's image); other IDs are empty.
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    void FillListItem(TListItem &item, const TListHeaderFormat &format) const;

    bool CalculateLabelPoint(const std::vector<TGMPoint> &modelPoints);
    bool AddCells(qint32 x0, qint32 y0, qint32 x1, qint32 y1, float conductivity);
    void RemoveCells(const TGMArea &other);
    // Traces Outline from Cells; further separate loops become new areas of
    // the same material in further. Returns their number.
    int TraceOutline(std::vector<TGMArea> &further);
    bool OutlineContainsPoint(qint32 column, qint32 row) const;
    bool HasSide(qint16 a, qint16 b) const;
    bool SameMaterial(const TGMArea &other) const;
    void BuildPointsFromOutline(const std::vector<TGMPoint> &modelPoints, std::vector<TGMEdge> &edges);
    void InsertPointsOnSides(const std::vector<TGMPoint> &modelPoints, std::vector<TGMEdge> &edges);
    void RebuildOutline(const std::vector<TGMPoint> &modelPoints);
};

struct TGMULayer {
    qint16 edge = 0;
    qint16 area = 0;

    TGMULayer() = default;
    TGMULayer(qint16 e, qint16 a) : edge(e), area(a) {}

    // m² K/W; 0 when an index is outside its list or the conductivity is not
    // positive.
    float Resistance(const std::vector<TGMEdge> &edges, const std::vector<TGMArea> &areas) const;
    // "length / conductivity" of the formula; empty when an index is
    // outside its list or the conductivity is not positive.
    QString ResistanceText(const std::vector<TGMEdge> &edges, const std::vector<TGMArea> &areas) const;
};

struct TGMU {
    qint16 BorderConditions[2] = {-1, -1};
    std::vector<qint16> edges;
    std::vector<TGMULayer> Layers;
    float UValue = 0; // computed
    float Length = 0; // computed

    void Set(qint16 first, qint16 second, qint16 edge);
    bool Calculate(const std::vector<TGMEdge> &modelEdges, const std::vector<TGMBorderCondition> &conditions,
                   const std::vector<TGMArea> &areas);
    void ToggleEdge(qint16 e);
    void ClearLists()
    {
        edges.clear();
        Layers.clear();
    }
    void AddLayer(const TGMULayer &layer) { Layers.push_back(layer); }

    // Caption the U value, one sub-item the length.
    void FillListItem(TListItem &item) const;
    // Appends "U = 1 / (1 / alpha1 + 1 / alpha2 + l / lambda ...)" as one
    // line; a border condition outside its list or without a positive alpha
    // gives no term.
    void FormulaText(QStringList &lines, const std::vector<TGMEdge> &modelEdges,
                     const std::vector<TGMBorderCondition> &conditions, const std::vector<TGMArea> &areas) const;
};

class TGridModel {
public:
    QString Name;
    QString Description;
    std::vector<float> xDistances; // cm, left to right
    std::vector<float> yDistances; // cm, top to bottom
    std::vector<TGMBorderCondition> BorderConditions;
    std::vector<TGMPoint> Points;
    std::vector<TGMEdge> Edges;
    std::vector<TGMArea> Areas;
    std::vector<TGMU> UValues;
    // What the last GenerateUSections could not tell for certain: an inside
    // face whose build-up is that of neither flanking element beside it, a
    // cut that no face takes. Computed, never stored.
    QStringList USectionNotes;
    TGMFloatPoint Extent; // mm, computed

    // Empties every list; the name and description stay.
    void Clear();
    bool IsDefined() const { return !Points.empty(); }

    // The body of the structure's chunk: chunks 1 to 8 and the end tag.
    // Reading appends to the lists; read into a new or cleared model.
    void WriteToStream(MyMemoryStream &stream) const;
    void ReadFromStream(MyMemoryStream &stream, qint16 version);

    // The content of an element "GridModel" that the caller made.
    void WriteXML(XmlNode element) const;
    bool ReadXML(const XmlNode &element);

    // Positions, edge geometry, label points and U values; false at the
    // first step that fails.
    bool Calculate();
    bool CalculatePointPositions();

    // The structure report's lines: the column and the row distances, each
    // list joined with "; " (4 significant digits, the user's decimal
    // separator). The plain-text form has no lines.
    void WriteReport(TPrintfStringStream &stream, bool rtf) const;

    // The Agros2D script of the model into the file; Calculate() first.
    void WriteAgrosScript(const QString &fileName) const;

    // Construction (GridBuild.cpp). Points, edges, polygons, outer border
    // conditions and U sections from the areas' cells; false when the grid
    // is too small or a step raised, whose message then goes to log.
    bool BuildFromCells(QStringList *log = nullptr);
    // Every edge of exactly one area gets the adiabatic condition (added
    // when missing) and goes into outer, every other edge -1; then the
    // outside and inside conditions are laid on their chains.
    void AssignOuterEdges(std::vector<qint16> &outer);
    // The U sections of the flanking elements from the outer edges, which
    // are chained in place.
    void GenerateUSections(std::vector<qint16> &outer);
    // Points and edges anew from the areas' outlines and the conditions' end
    // points; with removeUnusedLines, grid lines nothing uses are merged
    // away. True when a line was removed.
    bool Rebuild(bool removeUnusedLines);
    // A new model's one 30 x 30 cm cell, when it has no columns yet.
    void InitNew();
    void InsertPointsOnAreaSides();
    // From the grid points the user clicked (DrawnGridPoints()); false, and
    // the model unchanged, for an incomplete drawing or a text that is no
    // number.
    bool AddAreaFromDrawnPoints(const QString &name, const QString &conductivityText, const QString &hatch);
    bool AddBorderConditionFromDrawnPoints(const QString &name, qint16 kind, const QString &tText,
                                           const QString &alphaText);
    // A condition covers the outline from its first end point to its second
    // in the outline's direction, which the user drawing two points cannot
    // see: the ends of the condition at index are swapped when the chain the
    // other way round is the shorter (the face between the two clicks), or
    // the only one that reaches. Needs the outer edges assigned; true when
    // swapped (assign them again then).
    bool OrientBorderCondition(qint16 index);
    // The notes to show beside the U list before a script is written: the
    // U sections' notes, and one when the inside conditions the edges carry
    // have different temperatures (Psi by one temperature difference then
    // means nothing).
    QStringList ScriptNotes() const;
    bool HasUnequalInsideTemperatures() const;
    // True when some edge carries a condition of the kind.
    bool HasEdgeOfKind(qint16 kind) const;
};

// The 65 hatch codes in the editor's order; each is drawn with the 8 x 8
// bitmap "TB_" + code. "c1" is the default.
const QStringList &GridHatchCodes();

// The grid points clicked while drawing an area (mode 0) or a border
// condition (mode 1) in the editor; one list for the running program.
std::vector<TGMPoint> &DrawnGridPoints();
// True when the drawing is complete: an area's polygon closed on its first
// point, a border condition's second point. Clicking the last point again
// takes it back.
bool AddDrawnPoint(const TGMPoint &p, int mode);
