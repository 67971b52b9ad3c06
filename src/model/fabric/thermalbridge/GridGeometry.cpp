/*
 * Turns a grid-based thermal bridge model into geometry: real positions, edge lengths, area
 * outlines, label points and U-values. Points sit on grid lines numbered by column and row, and
 * edges and areas refer to them by index into one shared point list, so reordering that list would
 * break them. An area passes through three forms: a set of cells, an outline of grid corners
 * traced from the cells, and a cyclic list of point indices built from the outline.
 * TGridModel::Calculate then runs the numeric steps in dependency order, from positions to edges,
 * areas and U-values. Most steps skip or reject an index outside its list instead of reading
 * through it.
 */
#include "GridModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int GeometrySign(qint32 v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Even-odd test of a point against a closed polygon.
bool GeometryInsideEvenOdd(const std::vector<TGMGridPoint> &polygon, qint32 px, qint32 py)
{
    bool inside = false;
    const size_t n = polygon.size();
    // j trails i by one, starting at the last vertex, so the closing side is tested too. An empty
    // polygon never enters the loop and counts as outside.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TGMGridPoint &a = polygon[i];
        const TGMGridPoint &b = polygon[j];
        // Comparing with > on both ends counts a vertex at height py for one side only, and skips
        // horizontal sides, which also keeps b.y - a.y from being zero in the division.
        if ((a.y > py) != (b.y > py)) {
            const double crossX = a.x + double(py - a.y) * double(b.x - a.x) / double(b.y - a.y);
            if (px < crossX)
                inside = !inside;
        }
    }
    return inside;
}

// Removes a vertex whose cyclic neighbours lie on one grid line with it.
void GeometryRemoveCollinear(std::vector<TGMGridPoint> &vertices)
{
    size_t i = 0;
    // After an erase i stays put, because the next vertex has moved into that slot. The loop stops
    // at two vertices, so a degenerate outline is not emptied.
    while (i < vertices.size() && vertices.size() > 2) {
        const size_t n = vertices.size();
        const TGMGridPoint &p = vertices[(i + n - 1) % n];
        const TGMGridPoint &v = vertices[i];
        const TGMGridPoint &q = vertices[(i + 1) % n];
        if ((p.x == v.x && v.x == q.x) || (p.y == v.y && v.y == q.y))
            vertices.erase(vertices.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

// Whether the grid point lies strictly inside the vertical or horizontal side
// from a to b.
bool GeometryStrictlyOnSide(const TGMGridPoint &a, const TGMGridPoint &b, qint32 x, qint32 y)
{
    // The strict comparisons exclude both end points, so a point that is already a vertex of the
    // loop is not inserted a second time.
    if (a.x == x && b.x == x)
        return std::min(a.y, b.y) < y && y < std::max(a.y, b.y);
    if (a.y == y && b.y == y)
        return std::min(a.x, b.x) < x && x < std::max(a.x, b.x);
    return false;
}

// Each model point that lies strictly inside a side of the vertex loop is
// inserted before the side's end vertex: at most once per point, later points
// seeing the longer loop. insert(position, point index) does the insertion.
template <typename Count, typename VertexAt, typename Insert>
void GeometrySplitSides(const std::vector<TGMPoint> &modelPoints, Count count, VertexAt vertexAt, Insert insert)
{
    for (size_t m = 0; m < modelPoints.size(); ++m) {
        const TGMPoint &point = modelPoints[m];
        const size_t n = count();
        for (size_t l = 0; l < n; ++l) {
            // The end vertices are copies, since insert may reallocate the list they come from.
            // For l == 0 the side runs from the last vertex to the first, and inserting at 0 still
            // lands between them in the cycle.
            const TGMGridPoint a = vertexAt(l == 0 ? n - 1 : l - 1);
            const TGMGridPoint b = vertexAt(l);
            if (GeometryStrictlyOnSide(a, b, point.x, point.y)) {
                insert(l, m);
                break;
            }
        }
    }
}

} // namespace

bool TGMPoint::CalculatePosition(const std::vector<float> &columns, const std::vector<float> &rows)
{
    // The lists hold line positions, not cell widths, so the last valid index is the number of
    // distances.
    if (x < 0 || size_t(x) >= columns.size() || y < 0 || size_t(y) >= rows.size())
        return false;
    Position = {columns[size_t(x)], rows[size_t(y)]};
    return true;
}

// Needs the points' Position to be up to date. Copies both end positions into the edge, so
// DistanceTo can work without the point list.
bool TGMEdge::CalculateGeometry(const std::vector<TGMPoint> &points)
{
    const auto valid = [&](qint16 i) { return i >= 0 && size_t(i) < points.size(); };
    if (!valid(from) || !valid(to))
        return false;
    FromPosition = points[size_t(from)].Position;
    ToPosition = points[size_t(to)].Position;
    const float dx = ToPosition.x - FromPosition.x;
    const float dy = ToPosition.y - FromPosition.y;
    // Positions are in millimetres and Length is in metres: an edge from (0, 0) to (300, 400) gets
    // 500 * 0.001 = 0.5.
    Length = std::sqrt(dx * dx + dy * dy) * 0.001f;
    return true;
}

// Projects the point on the edge and clamps to the nearer end when the foot falls outside. For an
// edge from (0, 0) to (100, 0), Length is 0.1 and lengthMm2 is 10000; the point (50, 30) gives t =
// 5000 / 10000 = 0.5 and distance 30. Length must already match the two end positions, so
// CalculateGeometry has to run first.
float TGMEdge::DistanceTo(float px, float py) const
{
    const TGMFloatPoint &p1 = FromPosition;
    const TGMFloatPoint &p2 = ToPosition;
    const float lengthMm2 = Length * Length * 1000000.0f;
    // A zero-length edge is its start point.
    const float t = lengthMm2 > 0 ? ((px - p1.x) * (p2.x - p1.x) + (py - p1.y) * (p2.y - p1.y)) / lengthMm2 : 0.0f;
    const auto distance = [&](float ax, float ay) { return std::hypot(px - ax, py - ay); };
    if (t < 0)
        return distance(p1.x, p1.y);
    if (t > 1)
        return distance(p2.x, p2.y);
    return distance(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
}

// Returns the first match, or -1, which the callers below take as leave to add a new edge.
qint16 FindEdge(const std::vector<TGMEdge> &edges, qint16 a, qint16 b)
{
    for (size_t i = 0; i < edges.size(); ++i)
        if (edges[i].Connects(a, b))
            return qint16(i);
    return -1;
}

bool TGMBorderCondition::HasEndPoint(qint32 column, qint32 row) const
{
    // A Neumann condition reports no end points, even when the coordinates match.
    if (type == GMBorderKind::Neumann)
        return false;
    return (p1x == column && p1y == row) || (p2x == column && p2y == row);
}

// Finds the points at both ends of the condition, then follows edges from the first to the second
// and writes index into each one passed. Edges are followed only from their from end to their to
// end, so swapping p1 and p2 selects a different path. Nothing changes if an end has no point or
// both ends are the same point.
void TGMBorderCondition::AssignToEdges(const std::vector<TGMPoint> &points, std::vector<TGMEdge> &edges,
                                       qint16 index) const
{
    qint32 start = -1;
    qint32 end = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].x == p1x && points[i].y == p1y)
            start = qint32(i);
        if (points[i].x == p2x && points[i].y == p2y)
            end = qint32(i);
    }
    if (start < 0 || end < 0)
        return;
    std::vector<qint32> visited{start};
    if (start == end)
        return;
    qint32 current = start;
    for (;;) {
        // Edges with a negative BorderCondition are not part of the walk. If no edge continues the
        // path, the ones already written keep the new index.
        auto edge = std::find_if(edges.begin(), edges.end(),
                                 [&](const TGMEdge &e) { return e.from == current && e.BorderCondition >= 0; });
        if (edge == edges.end())
            return;
        edge->BorderCondition = index;
        current = edge->to;
        // Reaching a point twice means the path has closed without meeting the end; stopping here
        // prevents an endless loop.
        if (std::find(visited.begin(), visited.end(), current) != visited.end())
            return;
        visited.push_back(current);
        if (current == end)
            return;
    }
}

// Builds the area from a drawn polygon, sharing points that already exist at the same column and
// row and appending the others to modelPoints. The index list is then put in one orientation, with
// the interior to the right of each side in the y-down frame.
TGMArea::TGMArea(const QString &material, const QString &hatch, float conductivity,
                 const std::vector<TGMPoint> &polygon, std::vector<TGMPoint> &modelPoints)
    : name(material), pict(hatch), HeatConditionFactor(conductivity)
{
    for (const TGMPoint &p : polygon) {
        auto found = std::find_if(modelPoints.begin(), modelPoints.end(),
                                  [&](const TGMPoint &m) { return m.x == p.x && m.y == p.y; });
        if (found == modelPoints.end()) {
            modelPoints.push_back(p);
            // push_back may reallocate, so the iterator has to be taken again before the index is
            // computed from it.
            found = modelPoints.end() - 1;
        }
        points.push_back(qint16(found - modelPoints.begin()));
    }
    if (points.size() <= 2)
        return;
    // The region in tenths of a grid step; one unit to the right of the first
    // side, in the y-down frame, must lie inside it.
    std::vector<TGMGridPoint> region;
    // The factor 10 leaves room for the test point between grid lines: a side one step long has
    // its middle at 5, and one unit off it is still well within the neighbouring cell.
    for (const TGMPoint &p : polygon)
        region.push_back({qint32(p.x) * 10, qint32(p.y) * 10});
    const TGMGridPoint &a = region[0];
    const TGMGridPoint &b = region[1];
    // Steps from the middle of the first side to its right. For the square (0,0), (1,0), (1,1),
    // (0,1) the scaled first side runs from (0,0) to (10,0), so the test point is (5,1); it is
    // inside and the order stays. Listed the other way round, the points would be reversed.
    const qint32 mx = (a.x + b.x) / 2 + GeometrySign(a.y - b.y);
    const qint32 my = (a.y + b.y) / 2 + GeometrySign(b.x - a.x);
    if (!GeometryInsideEvenOdd(region, mx, my))
        std::reverse(points.begin(), points.end());
}

// Collects the corner positions, then tries up to nine horizontal scan lines until one gives a
// place for the label inside the area. Returns false on a bad index, fewer than three corners, a
// flat shape or no usable line.
bool TGMArea::CalculateLabelPoint(const std::vector<TGMPoint> &modelPoints)
{
    Coordinates.clear();
    for (qint16 i : points) {
        if (i < 0 || size_t(i) >= modelPoints.size())
            return false;
        Coordinates.push_back(modelPoints[size_t(i)].Position);
    }
    if (Coordinates.size() < 3)
        return false;
    float minX = Coordinates[0].x, maxX = minX, minY = Coordinates[0].y, maxY = minY;
    for (const TGMFloatPoint &c : Coordinates) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    if (minX == maxX || minY == maxY)
        return false;
    for (int k = 1; k <= 9; ++k) {
        // With minY 0 and maxY 300 the lines lie at 150, 200, 225 and so on up to 270, so the
        // middle is tried first and later lines move towards maxY.
        const float y = (float(k) * maxY + minY) / float(k + 1);
        // A line through a corner is skipped, because the strict sign test below would miss the
        // sides ending there and spoil the pairing of crossings.
        if (std::any_of(Coordinates.begin(), Coordinates.end(), [&](const TGMFloatPoint &c) { return c.y == y; }))
            continue;
        std::vector<float> crossings;
        for (size_t o = 0; o < Coordinates.size(); ++o) {
            const TGMFloatPoint &pa = Coordinates[o == 0 ? Coordinates.size() - 1 : o - 1];
            const TGMFloatPoint &po = Coordinates[o];
            const float da = pa.y - y;
            const float dO = po.y - y;
            // Opposite signs mean the side crosses the line. The x is weighted by the distances to
            // it: from (0, 0) to (100, 300) at y = 150 it is 100 * 150 / 300 = 50.
            if (da * dO < 0)
                crossings.push_back((po.x * std::fabs(da) + pa.x * std::fabs(dO)) / (std::fabs(dO) + std::fabs(da)));
        }
        if (!crossings.empty() && crossings.size() % 2 == 0) {
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings alternate between entering and leaving, so the middle of the first
            // two lies in the leftmost span inside the shape.
            LabelPoint = {(crossings[0] + crossings[1]) / 2, y};
            return true;
        }
    }
    return false;
}

// Adds the cells of a rectangle whose upper bounds are exclusive: x0 = 2, x1 = 4 covers columns 2
// and 3. The conductivity replaces the value for the whole area, not just for the new cells.
bool TGMArea::AddCells(qint32 x0, qint32 y0, qint32 x1, qint32 y1, float conductivity)
{
    for (qint32 i = x0; i < x1; ++i)
        for (qint32 j = y0; j < y1; ++j) {
            const TGMGridPoint cell{i, j};
            // Cells must stay unique: TraceOutline cancels sides running in opposite directions,
            // and a repeated cell would add the same directions twice.
            if (std::find(Cells.begin(), Cells.end(), cell) == Cells.end())
                Cells.push_back(cell);
        }
    HeatConditionFactor = conductivity;
    return true;
}

void TGMArea::RemoveCells(const TGMArea &other)
{
    for (const TGMGridPoint &cell : other.Cells) {
        const auto found = std::find(Cells.begin(), Cells.end(), cell);
        if (found != Cells.end())
            Cells.erase(found);
    }
}

// Keeps the cell sides that are not shared by two cells and chains them into closed loops. The
// first loop becomes this area's Outline; each later one goes to further as an area with the same
// material, and their number is returned. Cells (0,0) and (1,0) give eight sides; the shared pair
// cancels, and dropping collinear corners leaves (0,0), (2,0), (2,1), (0,1).
int TGMArea::TraceOutline(std::vector<TGMArea> &further)
{
    further.clear();
    // A directed cell side from a to b; the direction is what lets neighbouring cells cancel and
    // loops be followed.
    struct Side {
        TGMGridPoint a, b;
    };
    std::vector<Side> sides;
    for (const TGMGridPoint &c : Cells) {
        // All cells list their corners in the same turning direction, so two neighbours traverse
        // their common side in opposite directions.
        const TGMGridPoint corners[4] = {{c.x, c.y}, {c.x + 1, c.y}, {c.x + 1, c.y + 1}, {c.x, c.y + 1}};
        for (int k = 0; k < 4; ++k) {
            const Side side{corners[k], corners[(k + 1) % 4]};
            const auto reverse = std::find_if(sides.begin(), sides.end(),
                                              [&](const Side &s) { return s.a == side.b && s.b == side.a; });
            if (reverse != sides.end())
                sides.erase(reverse);
            else
                sides.push_back(side);
        }
    }
    int loop = 0;
    while (!sides.empty()) {
        const TGMGridPoint start = sides.front().a;
        TGMGridPoint current = sides.front().b;
        sides.erase(sides.begin());
        std::vector<TGMGridPoint> vertices{start, current};
        while (!(current == start) && !sides.empty()) {
            const auto next =
                std::find_if(sides.begin(), sides.end(), [&](const Side &s) { return s.a == current; });
            if (next == sides.end())
                break; // cannot happen for the sides of a cell set
            // The end point is read before the erase below invalidates next.
            current = next->b;
            if (!(current == start))
                vertices.push_back(current);
            sides.erase(next);
        }
        GeometryRemoveCollinear(vertices);
        if (loop == 0) {
            Outline = std::move(vertices);
        } else {
            TGMArea piece;
            piece.name = name;
            piece.pict = pict;
            piece.HeatConditionFactor = HeatConditionFactor;
            piece.Outline = std::move(vertices);
            further.push_back(std::move(piece));
        }
        ++loop;
    }
    return int(further.size());
}

// Matches outline vertices only; a point in the middle of a side is not found unless it was
// inserted as a vertex.
bool TGMArea::OutlineContainsPoint(qint32 column, qint32 row) const
{
    return std::find(Outline.begin(), Outline.end(), TGMGridPoint{column, row}) != Outline.end();
}

bool TGMArea::HasSide(qint16 a, qint16 b) const
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const qint16 p = points[i == 0 ? n - 1 : i - 1];
        if ((points[i] == a && p == b) || (points[i] == b && p == a))
            return true;
    }
    return false;
}

bool TGMArea::SameMaterial(const TGMArea &other) const
{
    return name == other.name && pict == other.pict && HeatConditionFactor == other.HeatConditionFactor;
}

// Inserts model points lying on outline sides, then translates the outline into point indices and
// adds the edges still lacking between neighbours. The indices are appended, so points should be
// empty on entry, as RebuildOutline leaves it.
void TGMArea::BuildPointsFromOutline(const std::vector<TGMPoint> &modelPoints, std::vector<TGMEdge> &edges)
{
    GeometrySplitSides(
        modelPoints, [&] { return Outline.size(); }, [&](size_t l) { return Outline[l]; },
        [&](size_t l, size_t m) {
            Outline.insert(Outline.begin() + std::ptrdiff_t(l), TGMGridPoint{modelPoints[m].x, modelPoints[m].y});
        });
    const auto indexOf = [&](const TGMGridPoint &v) -> qint16 {
        for (size_t i = 0; i < modelPoints.size(); ++i)
            if (modelPoints[i].x == v.x && modelPoints[i].y == v.y)
                return qint16(i);
        return -1;
    };
    qint16 previous = -1;
    qint16 first = -1;
    for (const TGMGridPoint &v : Outline) {
        const qint16 k = indexOf(v);
        // A vertex without a model point is left out, and the edge then joins the points on either
        // side of it.
        if (k < 0)
            continue;
        points.push_back(k);
        if (previous >= 0 && FindEdge(edges, previous, k) == -1)
            edges.emplace_back(previous, k);
        previous = k;
        if (first == -1)
            first = k;
    }
    // Closes the loop from the last point to the first; a single point gets no edge to itself.
    if (previous >= 0 && previous != first && FindEdge(edges, previous, first) == -1)
        edges.emplace_back(previous, first);
}

// Does the same splitting on an area that already has point indices, so points added to the model
// later become part of its sides. Outline is not touched.
void TGMArea::InsertPointsOnSides(const std::vector<TGMPoint> &modelPoints, std::vector<TGMEdge> &edges)
{
    const auto gridOf = [&](qint16 i) {
        return i >= 0 && size_t(i) < modelPoints.size() ? TGMGridPoint{modelPoints[size_t(i)].x, modelPoints[size_t(i)].y}
                                                         : TGMGridPoint{-1, -1};
    };
    GeometrySplitSides(
        modelPoints, [&] { return points.size(); }, [&](size_t l) { return gridOf(points[l]); },
        [&](size_t l, size_t m) { points.insert(points.begin() + std::ptrdiff_t(l), qint16(m)); });
    const size_t n = points.size();
    for (size_t j = 0; j < n; ++j) {
        const qint16 p = points[j == 0 ? n - 1 : j - 1];
        if (FindEdge(edges, p, points[j]) == -1)
            edges.emplace_back(p, points[j]);
    }
}

// Goes back from indices to corner vertices and clears points, ready for BuildPointsFromOutline to
// run against a changed point list.
void TGMArea::RebuildOutline(const std::vector<TGMPoint> &modelPoints)
{
    Outline.clear();
    for (qint16 i : points)
        if (i >= 0 && size_t(i) < modelPoints.size())
            Outline.push_back({modelPoints[size_t(i)].x, modelPoints[size_t(i)].y});
    GeometryRemoveCollinear(Outline);
    points.clear();
}

// Takes the edge length as the layer thickness: 0.3 m at a conductivity of 0.6 gives 0.5. A bad
// index or a conductivity that is not positive, NaN included, contributes 0.
float TGMULayer::Resistance(const std::vector<TGMEdge> &edges, const std::vector<TGMArea> &areas) const
{
    if (edge < 0 || size_t(edge) >= edges.size() || area < 0 || size_t(area) >= areas.size())
        return 0;
    const float lambda = areas[size_t(area)].HeatConditionFactor;
    if (!(lambda > 0))
        return 0;
    return edges[size_t(edge)].Length / lambda;
}

// Adds the surface resistances 1 / alpha and the layer resistances, then inverts the sum. Two
// alphas of 10 and a layer of 0.3 give 0.1 + 0.1 + 0.3 = 0.5, so UValue is 2. Edge lengths must be
// computed beforehand.
bool TGMU::Calculate(const std::vector<TGMEdge> &modelEdges, const std::vector<TGMBorderCondition> &conditions,
                     const std::vector<TGMArea> &areas)
{
    float sum = 0;
    for (qint16 b : BorderConditions)
        if (b >= 0 && size_t(b) < conditions.size() && conditions[size_t(b)].alpha > 0)
            sum += 1 / conditions[size_t(b)].alpha;
    for (const TGMULayer &layer : Layers)
        sum += layer.Resistance(modelEdges, areas);
    UValue = sum > 0 ? 1 / sum : 0;
    Length = 0;
    for (qint16 e : edges)
        if (e >= 0 && size_t(e) < modelEdges.size())
            Length += modelEdges[size_t(e)].Length;
    return true;
}

void TGMU::ToggleEdge(qint16 e)
{
    const auto found = std::find(edges.begin(), edges.end(), e);
    if (found != edges.end())
        edges.erase(found);
    else
        edges.push_back(e);
}

bool TGridModel::CalculatePointPositions()
{
    const auto positions = [](const std::vector<float> &distances) {
        std::vector<float> out{0.0f};
        for (float d : distances)
            out.push_back(out.back() + d * 10);
        // Distances 2 and 3 give the positions 0, 20 and 50: a running sum times ten, with one
        // more line than there are distances.
        return out;
    };
    const std::vector<float> columns = positions(xDistances);
    const std::vector<float> rows = positions(yDistances);
    Extent = {columns.back(), rows.back()};
    for (TGMPoint &p : Points)
        if (!p.CalculatePosition(columns, rows))
            return false;
    return true;
}

// The order matters: edges copy point positions, areas read them, and U-values use edge lengths.
// The first failure stops the run, leaving earlier results updated and later ones as they were.
bool TGridModel::Calculate()
{
    if (!CalculatePointPositions())
        return false;
    for (TGMEdge &e : Edges)
        if (!e.CalculateGeometry(Points))
            return false;
    for (TGMArea &a : Areas)
        if (!a.CalculateLabelPoint(Points))
            return false;
    for (TGMU &u : UValues)
        if (!u.Calculate(Edges, BorderConditions, Areas))
            return false;
    return true;
}
