/*
 * Turns the areas of a grid model into points, edges and U-value sections, and edits the model
 * from points drawn on the grid. BuildFromCells starts from the cells and Rebuild from existing
 * outlines; both then pass a list of outer edge indices through AssignOuterEdges, which fills it,
 * to GenerateUSections, which sorts it into a chain and pairs inside faces with cuts through the
 * construction. The order matters: edges need their border conditions before the chain can be read
 * by kind. The drawn points are shared program state, filled by AddDrawnPoint and read by the two
 * functions that add an area or a border condition. Cases the section search cannot settle become
 * notes, which ScriptNotes returns.
 */
#include "GridModel.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace {

struct DrawnGridPointsSlot {
    std::vector<TGMPoint> Points;
};

// Compares grid line numbers, not positions in millimetres, so exact equality is right here.
bool BuildSameGridPoint(const TGMPoint &a, const TGMPoint &b)
{
    return a.x == b.x && a.y == b.y;
}

// Empty text is 0; anything else through the numeric parser, which raises.
float BuildNumber(const QString &text)
{
    return text.isEmpty() ? 0.0f : ParseValue(text, PV_ANY, false);
}

// Removes the grid lines of one direction that no point and no outside or
// inside end point uses; the distance of a removed inner line goes to the
// column (row) before it. True when one was removed.
template <typename PointCoord, typename EndCoords>
bool BuildRemoveUnusedLines(std::vector<float> &distances, std::vector<TGMPoint> &points,
                            std::vector<TGMBorderCondition> &conditions, PointCoord pointCoord, EndCoords endCoords)
{
    // n distances have n + 1 grid lines, numbered 0 to n, so f also takes the value
    // distances.size() for the last line.
    bool removed = false;
    qint32 f = 0;
    // At least one column (row) stays whatever the model holds.
    while (distances.size() > 1 && f <= qint32(distances.size())) {
        bool used = std::any_of(points.begin(), points.end(), [&](TGMPoint &p) { return pointCoord(p) == f; });
        for (TGMBorderCondition &b : conditions) {
            // An adiabatic condition does not keep a line alive, yet its end points are still
            // renumbered below with the others.
            if (b.type == GMBorderKind::Neumann)
                continue;
            auto [e1, e2] = endCoords(b);
            used = used || *e1 == f || *e2 == f;
        }
        if (used) {
            ++f;
            continue;
        }
        if (f < qint32(distances.size())) {
            if (f > 0)
                distances[size_t(f - 1)] += distances[size_t(f)];
            distances.erase(distances.begin() + f);
            for (TGMPoint &p : points)
                if (pointCoord(p) > f)
                    --pointCoord(p);
            for (TGMBorderCondition &b : conditions) {
                auto [e1, e2] = endCoords(b);
                if (*e1 > f)
                    --*e1;
                if (*e2 > f)
                    --*e2;
            }
        } else {
            // The last line has no distance after it; the one before it goes, and no coordinate
            // needs renumbering since nothing lies beyond.
            distances.pop_back();
        }
        removed = true;
    }
    return removed;
}

// The length (mm) of the chain of outer edges a condition from start to end
// would cover, walked as the condition is laid on; none when the walk does
// not reach end.
std::optional<float> BuildChainLength(const std::vector<TGMPoint> &points, const std::vector<TGMEdge> &edges,
                                      qint32 start, qint32 end)
{
    // Guards against walking round for ever: coming back to a visited point without having met end
    // means that end is not on this chain.
    std::vector<qint32> visited{start};
    qint32 current = start;
    float length = 0;
    while (current != end) {
        // Edges are followed from their from point to their to point only, so the result depends
        // on direction. A border condition of 0 or more marks an outer edge, which holds once
        // AssignOuterEdges has run; the positions must have been calculated too.
        auto edge = std::find_if(edges.begin(), edges.end(),
                                 [&](const TGMEdge &e) { return e.from == current && e.BorderCondition >= 0; });
        if (edge == edges.end() || edge->to < 0 || size_t(edge->to) >= points.size())
            return std::nullopt;
        const TGMFloatPoint &a = points[size_t(current)].Position;
        const TGMFloatPoint &b = points[size_t(edge->to)].Position;
        length += std::hypot(b.x - a.x, b.y - a.y);
        current = edge->to;
        if (std::find(visited.begin(), visited.end(), current) != visited.end())
            return std::nullopt;
        visited.push_back(current);
    }
    return length;
}

// Index of the point on that column and row, -1 for none; with duplicates the last one counts.
qint32 BuildPointAt(const std::vector<TGMPoint> &points, qint32 x, qint32 y)
{
    qint32 found = -1;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].x == x && points[i].y == y)
            found = qint32(i);
    return found;
}

} // namespace

std::vector<TGMPoint> &DrawnGridPoints()
{
    return Program().Slot<DrawnGridPointsSlot>().Points;
}

// Drawing the last point again takes it back. The result is true when the figure is complete: in
// mode 0 when the first point is met again, which is not stored twice, and in mode 1 when the
// second point has been added. With a single point drawn, repeating it removes it rather than
// closing the figure, because the check of the last point comes first.
bool AddDrawnPoint(const TGMPoint &p, int mode)
{
    std::vector<TGMPoint> &drawn = DrawnGridPoints();
    if (!drawn.empty() && BuildSameGridPoint(drawn.back(), p)) {
        drawn.pop_back();
        return false;
    }
    if (mode == 0 && !drawn.empty() && BuildSameGridPoint(drawn.front(), p))
        return true;
    drawn.push_back(p);
    return mode == 1 && drawn.size() == 2;
}

// Returns false when there are fewer than two columns and also fewer than two rows, or when a step
// raises; the message then goes to the log if one is given. The steps change the model in place,
// so after an exception the work done up to that point remains.
bool TGridModel::BuildFromCells(QStringList *log)
{
    if (xDistances.size() < 2 && yDistances.size() < 2)
        return false;
    try {
        // Where areas overlap, the later one in the list keeps the cells. This has to come before
        // the outlines are traced.
        for (size_t i = 0; i < Areas.size(); ++i)
            for (size_t j = i + 1; j < Areas.size(); ++j)
                Areas[i].RemoveCells(Areas[j]);
        for (size_t j = 0; j < Areas.size(); ++j) {
            std::vector<TGMArea> further;
            if (Areas[j].TraceOutline(further) > 0) {
                // The further areas go in front of the one they were split from. Moving j by their
                // number puts it back on that area, so the loop goes on with the next untraced
                // one: with j = 2 and two further areas, the traced area is now at 4 and the next
                // round takes 5.
                Areas.insert(Areas.begin() + std::ptrdiff_t(j), further.begin(), further.end());
                j += further.size();
            }
        }
        // Points are made column by column and before any edge, since the edges refer to them by
        // index. The upper bounds are inclusive because there is one more grid line than there are
        // distances.
        for (qint32 c = 0; c <= qint32(xDistances.size()); ++c)
            for (qint32 r = 0; r <= qint32(yDistances.size()); ++r)
                if (std::any_of(Areas.begin(), Areas.end(),
                                [&](const TGMArea &a) { return a.OutlineContainsPoint(c, r); }))
                    Points.emplace_back(qint16(c), qint16(r));
        for (TGMArea &a : Areas)
            a.BuildPointsFromOutline(Points, Edges);
        std::vector<qint16> outer;
        AssignOuterEdges(outer);
        GenerateUSections(outer);
    } catch (const Exception &e) {
        if (log)
            log->append(e.Message());
        return false;
    }
    return true;
}

// Appends the indices of the outer edges to outer, in the order of Edges, which need not be the
// order round the outline. The list is not cleared here, so callers pass an empty one.
void TGridModel::AssignOuterEdges(std::vector<qint16> &outer)
{
    auto adiabatic = std::find_if(BorderConditions.begin(), BorderConditions.end(),
                                  [](const TGMBorderCondition &b) { return b.type == GMBorderKind::Neumann; });
    // Taken before the list may grow, as emplace_back can invalidate the iterator.
    qint16 neumann = qint16(adiabatic - BorderConditions.begin());
    if (adiabatic == BorderConditions.end()) {
        BorderConditions.emplace_back(GMBorderKind::Neumann, QStringLiteral("Neumann"));
        neumann = qint16(BorderConditions.size() - 1);
    }
    for (size_t j = 0; j < Edges.size(); ++j) {
        TGMEdge &e = Edges[j];
        // A side that belongs to exactly one area lies on the outline; one shared by two areas is
        // internal and gets no condition.
        const auto sides = std::count_if(Areas.begin(), Areas.end(),
                                         [&](const TGMArea &a) { return a.HasSide(e.from, e.to); });
        if (sides == 1) {
            e.BorderCondition = neumann;
            outer.push_back(qint16(j));
        } else {
            e.BorderCondition = -1;
        }
    }
    // Comes after the loop above so that the outside and inside conditions replace the adiabatic
    // default on the edges they cover. Edges left over stay adiabatic.
    for (size_t k = 0; k < BorderConditions.size(); ++k)
        if (BorderConditions[k].type != GMBorderKind::Neumann)
            BorderConditions[k].AssignToEdges(Points, Edges, qint16(k));
}

namespace {

// The build-up met by the line at right angles to an inside face, from the
// face's middle through the model until it leaves it: its layers' thermal
// resistance and thickness, and the kind of the edge it leaves through.
struct FaceBuildUp {
    // Stays false when the line cannot be followed to an exit: a face of 0.01 mm or less, no area
    // on either side of it, a gap, or a layer without a positive conductivity. The two sums may
    // then hold a part of the layers.
    bool Valid = false;
    double Resistance = 0; // m² K/W, without the surfaces
    double Thickness = 0;  // m
    // Remains -1 when no edge at the exit point carries a border condition.
    qint16 ExitKind = -1;
};

// Even-odd rule: counts the sides crossed by a ray from the point towards larger x. The comparison
// of the two y values skips horizontal sides, so the division is never by zero, and counts a
// corner at the height of the ray once. Points exactly on a side may fall either way, which is why
// callers test slightly beside an edge or in the middle of a layer.
bool BuildInsidePolygon(const std::vector<TGMFloatPoint> &polygon, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double xi = polygon[i].x, yi = polygon[i].y, xj = polygon[j].x, yj = polygon[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Keeps a reference to the model and its own copy of the outline positions. The positions must be
// calculated before construction, and the model must outlive the object and keep its geometry.
class TFaceBuildUps {
public:
    explicit TFaceBuildUps(const TGridModel &model) : m_model(model)
    {
        for (const TGMArea &area : model.Areas) {
            std::vector<TGMFloatPoint> polygon;
            for (qint16 p : area.points)
                if (p >= 0 && size_t(p) < model.Points.size())
                    polygon.push_back(model.Points[size_t(p)].Position);
            // Pushed even when it is empty, so that a polygon's index is also the index of its
            // area.
            m_polygons.push_back(std::move(polygon));
        }
    }

    // The first area holding the point, -1 for none.
    int AreaAt(double x, double y) const
    {
        for (size_t a = 0; a < m_polygons.size(); ++a)
            if (m_polygons[a].size() >= 3 && BuildInsidePolygon(m_polygons[a], x, y))
                return int(a);
        return -1;
    }

    // Shoots a line from the middle of the face into the model, sorts its crossings with the edges
    // by distance and adds up the layers between them. A layer of 365 mm with a conductivity of
    // 0.5 adds 0.365 m and 0.73 m² K/W. kindOf supplies the condition kind of the edge at the
    // exit.
    FaceBuildUp Of(const TGMEdge &face, const std::function<qint16(const TGMEdge &)> &kindOf) const
    {
        FaceBuildUp result;
        const double x0 = face.FromPosition.x, y0 = face.FromPosition.y;
        const double dx = face.ToPosition.x - x0, dy = face.ToPosition.y - y0;
        const double length = std::hypot(dx, dy);
        if (!(length > 0.01))
            return result;
        const double mx = x0 + dx / 2, my = y0 + dy / 2;
        double nx = -dy / length, ny = dx / length;
        // The direction of the face does not say which side the model is on, so a point 0.01 mm
        // away is tested and the normal turned round if it lies in no area.
        if (AreaAt(mx + 0.01 * nx, my + 0.01 * ny) < 0) {
            nx = -nx;
            ny = -ny;
            if (AreaAt(mx + 0.01 * nx, my + 0.01 * ny) < 0)
                return result;
        }
        // Where the line crosses the edges.
        struct Crossing {
            double t;
            const TGMEdge *edge;
        };
        std::vector<Crossing> crossings;
        for (const TGMEdge &e : m_model.Edges) {
            const double ex = e.ToPosition.x - e.FromPosition.x, ey = e.ToPosition.y - e.FromPosition.y;
            // Solves middle + t * normal = edge start + s * edge vector by cross products; t is
            // the distance in mm and s the position along the edge from 0 to 1. Parallel edges
            // have a divisor near zero and are skipped. The face itself gives t = 0 and is dropped
            // by the lower limit on t.
            const double den = nx * ey - ny * ex;
            if (std::fabs(den) < 1e-9)
                continue;
            const double wx = e.FromPosition.x - mx, wy = e.FromPosition.y - my;
            const double t = (wx * ey - wy * ex) / den;
            const double s = (wx * ny - wy * nx) / den;
            if (t > 1e-6 && s >= -1e-9 && s <= 1 + 1e-9)
                crossings.push_back({t, &e});
        }
        std::sort(crossings.begin(), crossings.end(), [](const Crossing &a, const Crossing &b) { return a.t < b.t; });
        double from = 0;
        for (size_t i = 0; i < crossings.size(); ++i) {
            const double to = crossings[i].t;
            // A line through a corner meets both edges there; the second crossing would give a
            // layer of no thickness.
            if (to - from < 1e-6)
                continue;
            const int area = AreaAt(mx + nx * (from + to) / 2, my + ny * (from + to) / 2);
            if (area < 0)
                break;
            const double lambda = m_model.Areas[size_t(area)].HeatConditionFactor;
            // Written as a negation so that a NaN is turned down as well as zero and negative
            // values.
            if (!(lambda > 0))
                return result;
            result.Resistance += (to - from) * 0.001 / lambda;
            result.Thickness += (to - from) * 0.001;
            from = to;
            // Leaving the model here?
            const double next = i + 1 < crossings.size() ? crossings[i + 1].t : to + 1;
            // Looks just beyond the crossing, but never further than half way to the next one, so
            // that a thin layer is not jumped over.
            const double probe = std::min(to + 0.01, (to + next) / 2);
            if (AreaAt(mx + nx * probe, my + ny * probe) < 0) {
                // Several edges may meet at the exit point. Of those within 0.0001 mm, the last
                // with a border condition decides the kind.
                for (size_t k = i; k < crossings.size() && crossings[k].t - to < 1e-4; ++k)
                    if (crossings[k].edge->BorderCondition >= 0)
                        result.ExitKind = kindOf(*crossings[k].edge);
                result.Valid = true;
                return result;
            }
        }
        return result;
    }

private:
    const TGridModel &m_model;
    std::vector<std::vector<TGMFloatPoint>> m_polygons;
};

// Resistances may differ by 0.0001 plus 0.2 % of the larger one, thicknesses by 0.5 mm; both must
// agree. With equal thickness, 2.000 and 2.004 count as the same (limit about 0.0041), 2.000 and
// 2.005 do not.
bool BuildSameBuildUp(double r1, double d1, double r2, double d2)
{
    return std::fabs(r1 - r2) <= 1e-4 + 2e-3 * std::max(r1, r2) && std::fabs(d1 - d2) <= 5e-4;
}

QString BuildNoteText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

// Finds the cuts first, then gives each inside face to one of them, and stores only the cuts that
// received a face. The edge list is reordered in place; the border conditions must already be on
// the edges.
void TGridModel::GenerateUSections(std::vector<qint16> &outer)
{
    UValues.clear();
    USectionNotes.clear();
    const size_t n = outer.size();
    if (n == 0)
        return;
    const auto edgeAt = [&](size_t position) -> const TGMEdge & { return Edges[size_t(outer[position])]; };
    qint16 end = edgeAt(0).to;
    // Sorts the edges into a chain in which each starts where the one before ends: 0→1, 2→3, 1→2,
    // 3→0 becomes 0→1, 1→2, 2→3, 3→0. The last place needs no search, as one edge is left for it.
    // When no edge continues the chain, the edge at that place stays.
    for (size_t i = 1; i + 1 < n; ++i) {
        for (size_t l = i; l < n; ++l) {
            if (edgeAt(l).from == end) {
                end = edgeAt(l).to;
                if (l != i)
                    std::swap(outer[i], outer[l]);
                break;
            }
        }
    }
    const auto kindOf = [&](const TGMEdge &e) -> qint16 {
        if (e.BorderCondition < 0 || size_t(e.BorderCondition) >= BorderConditions.size())
            return -1;
        return BorderConditions[size_t(e.BorderCondition)].type;
    };
    // The walk starts at the first outside or inside edge of the chain.
    size_t j0 = n;
    // Starting here rather than at an adiabatic edge keeps a run from being split between the end
    // and the beginning of the list.
    for (size_t j = 0; j < n && j0 == n; ++j) {
        const qint16 kind = kindOf(edgeAt(j));
        if (kind == GMBorderKind::Outside || kind == GMBorderKind::Inside)
            j0 = j;
    }
    if (j0 == n)
        return;
    std::vector<qint16> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = outer[(j0 + k) % n];
    const auto kindAt = [&](size_t k) { return kindOf(Edges[size_t(order[k % n])]); };

    // The cuts through the flanking elements: every run of adiabatic edges
    // that leads from an outside edge to an inside one, or back. cutBefore
    // holds, for the outside or inside edge that ends such a run, its cut.
    struct Cut {
        TGMU Section;
        std::vector<qint16> Layers; // the run's edges
    };
    std::vector<Cut> cuts;
    std::vector<int> cutBefore(n, -1);
    {
        bool inRun = false;
        qint16 lastEdge = -1;
        qint16 lastKind = -1;
        TGMU section;
        std::vector<qint16> run;
        // Goes one step past the end, back to the first edge, so that a run at the end of the list
        // is closed too.
        for (size_t k = 0; k <= n; ++k) {
            const qint16 index = order[k % n];
            const TGMEdge &edge = Edges[size_t(index)];
            const qint16 kind = kindOf(edge);
            if (kind == GMBorderKind::Outside || kind == GMBorderKind::Inside) {
                // A run between two edges of the same kind, for instance round the end of an inner
                // wall, leads from room to room or from outside to outside and is no cut.
                if (inRun && kind != lastKind) {
                    // The order follows the walk: entry 0 is the side the run comes from, entry 1
                    // the side it leads to. Either may be the outside.
                    section.BorderConditions[0] = Edges[size_t(lastEdge)].BorderCondition;
                    section.BorderConditions[1] = edge.BorderCondition;
                    cutBefore[k % n] = int(cuts.size());
                    cuts.push_back(Cut{section, run});
                }
                section.ClearLists();
                run.clear();
                inRun = false;
                lastEdge = index;
                lastKind = kind;
            } else if (kind == GMBorderKind::Neumann) {
                inRun = true;
                run.push_back(index);
                for (size_t a = 0; a < Areas.size(); ++a) {
                    if (Areas[a].HasSide(edge.from, edge.to)) {
                        section.AddLayer(TGMULayer(index, qint16(a)));
                        break;
                    }
                }
            }
        }
    }
    if (cuts.empty())
        return;

    // The build-ups of the cuts and of the inside faces need the geometry.
    const bool geometry = CalculatePointPositions() && std::all_of(Edges.begin(), Edges.end(), [&](TGMEdge &e) {
                              return e.CalculateGeometry(Points);
                          });
    std::vector<double> cutResistance(cuts.size(), 0), cutThickness(cuts.size(), 0);
    for (size_t c = 0; c < cuts.size(); ++c)
        for (const TGMULayer &layer : cuts[c].Section.Layers) {
            cutResistance[c] += layer.Resistance(Edges, Areas);
            cutThickness[c] += Edges[size_t(layer.edge)].Length;
        }
    const auto sameCuts = [&](int a, int b) {
        return a == b ||
               BuildSameBuildUp(cutResistance[size_t(a)], cutThickness[size_t(a)], cutResistance[size_t(b)],
                                cutThickness[size_t(b)]);
    };
    const TFaceBuildUps buildUps(*this);
    const auto point = [](const TGMFloatPoint &p) {
        return BuildNoteText("IDS_AGROSGEOMPOINT")
            .arg(QString::number(double(p.x) * 0.001, 'f', 4), QString::number(-double(p.y) * 0.001, 'f', 4));
    };
    const auto place = [&](const TGMEdge &e) {
        return BuildNoteText("IDS_AGROSGEOMEDGE").arg(point(e.FromPosition), point(e.ToPosition));
    };
    // The place of a cut spans from the start of its first edge to the end of its last. A cut is
    // made only from a run with at least one edge, so front and back exist.
    const auto cutPlace = [&](int c) {
        const TGMEdge &first = Edges[size_t(cuts[size_t(c)].Layers.front())];
        const TGMEdge &last = Edges[size_t(cuts[size_t(c)].Layers.back())];
        TGMEdge span;
        span.FromPosition = first.FromPosition;
        span.ToPosition = last.ToPosition;
        return place(span);
    };

    // Every inside face between two cuts counts once, with the U of the
    // flanking element whose build-up it has; a face whose line at right
    // angles runs out of the model into a room again is an inner element's
    // face and counts with none.
    for (size_t k = 0; k < n; ++k) {
        if (kindAt(k) != GMBorderKind::Inside)
            continue;
        const qint16 index = order[k];
        const TGMEdge &face = Edges[size_t(index)];
        const double own = geometry ? face.Length : 0;
        int previous = -1, next = -1;
        // Distances along the inside faces from the middle of this face to each cut. With faces of
        // 1.0, 0.4 and 0.6 m between two cuts, the middle one has 0.2 + 1.0 = 1.2 back and 0.2 +
        // 0.6 = 0.8 ahead, so the next cut is nearer.
        double back = own / 2, ahead = own / 2;
        for (size_t s = 0, o = k; s < n; ++s) {
            // Tested before stepping back, because a cut recorded at o lies in front of o, and
            // that includes the face itself.
            if (cutBefore[o] >= 0) {
                previous = cutBefore[o];
                break;
            }
            o = (o + n - 1) % n;
            if (kindAt(o) == GMBorderKind::Outside)
                break;
            if (kindAt(o) == GMBorderKind::Inside && geometry)
                back += Edges[size_t(order[o])].Length;
        }
        for (size_t s = 0, o = (k + 1) % n; s < n; ++s, o = (o + 1) % n) {
            // Tested before the kind: the edge that ends the run is often the outside edge, and
            // stopping at it first would miss its cut.
            if (cutBefore[o] >= 0) {
                next = cutBefore[o];
                break;
            }
            if (kindAt(o) == GMBorderKind::Outside)
                break;
            if (kindAt(o) == GMBorderKind::Inside && geometry)
                ahead += Edges[size_t(order[o])].Length;
        }
        if (previous < 0 && next < 0)
            continue;
        FaceBuildUp b;
        if (geometry)
            b = buildUps.Of(face, kindOf);
        if (b.Valid && b.ExitKind == GMBorderKind::Inside)
            continue;
        const auto matches = [&](int c) {
            return c >= 0 && b.Valid &&
                   BuildSameBuildUp(b.Resistance, b.Thickness, cutResistance[size_t(c)], cutThickness[size_t(c)]);
        };
        const bool matchPrevious = matches(previous), matchNext = matches(next);
        int chosen = -1;
        // A single match in build-up outweighs distance. Otherwise the only candidate is taken, or
        // the nearer of the two, with the previous one on a tie.
        if (matchPrevious != matchNext)
            chosen = matchPrevious ? previous : next;
        else if (previous < 0 || next < 0)
            chosen = previous < 0 ? next : previous;
        else
            chosen = back <= ahead ? previous : next;
        const bool candidatesDiffer = previous >= 0 && next >= 0 && !sameCuts(previous, next);
        const bool told = matchPrevious || matchNext;
        // A note is written only when the choice rests on no match and is open to doubt: the two
        // cuts differ, the build-up could not be found, or its line does not end outside. The face
        // is assigned all the same.
        if (!told && (candidatesDiffer || !b.Valid || b.ExitKind != GMBorderKind::Outside))
            USectionNotes.append(
                BuildNoteText("IDS_GRIDUNOTEFACE").arg(place(face), DisplayFixed(own, 3), cutPlace(chosen)));
        cuts[size_t(chosen)].Section.edges.push_back(index);
    }
    // A cut that no inside face takes runs through the junction itself, not
    // through a flanking element: it makes no section.
    for (size_t c = 0; c < cuts.size(); ++c) {
        if (!cuts[c].Section.edges.empty()) {
            UValues.push_back(cuts[c].Section);
            continue;
        }
        USectionNotes.append(BuildNoteText("IDS_GRIDUNOTECUT").arg(cutPlace(int(c))));
    }
}

// Makes points and edges anew from the outlines of the existing areas; true when grid lines were
// removed. Works on copies of the areas and moves the results in together, because RebuildOutline
// still needs the old Points.
bool TGridModel::Rebuild(bool removeUnusedLines)
{
    std::vector<TGMArea> areas = Areas;
    for (TGMArea &a : areas)
        a.RebuildOutline(Points);
    std::vector<TGMPoint> points;
    for (qint32 c = 0; c <= qint32(xDistances.size()); ++c)
        for (qint32 r = 0; r <= qint32(yDistances.size()); ++r)
            if (std::any_of(areas.begin(), areas.end(), [&](const TGMArea &a) { return a.OutlineContainsPoint(c, r); }) ||
                std::any_of(BorderConditions.begin(), BorderConditions.end(),
                            [&](const TGMBorderCondition &b) { return b.HasEndPoint(c, r); }))
                points.emplace_back(qint16(c), qint16(r));
    std::vector<TGMEdge> edges;
    for (TGMArea &a : areas)
        a.BuildPointsFromOutline(points, edges);
    Points = std::move(points);
    Edges = std::move(edges);
    Areas = std::move(areas);
    std::vector<qint16> outer;
    AssignOuterEdges(outer);

    bool removed = false;
    if (removeUnusedLines) {
        removed = BuildRemoveUnusedLines(
            xDistances, Points, BorderConditions, [](TGMPoint &p) -> qint16 & { return p.x; },
            [](TGMBorderCondition &b) { return std::pair{&b.p1x, &b.p2x}; });
        // The call stands before "|| removed" so that the rows are always processed, even when a
        // column has already been removed.
        removed = BuildRemoveUnusedLines(
                      yDistances, Points, BorderConditions, [](TGMPoint &p) -> qint16 & { return p.y; },
                      [](TGMBorderCondition &b) { return std::pair{&b.p1y, &b.p2y}; }) ||
                  removed;
    }
    // Comes after the line removal, as it calculates the positions and these must fit the final
    // distances.
    GenerateUSections(outer);
    return removed;
}

// Does nothing to a model that already has columns. The single cell set here is a grid that
// BuildFromCells turns down until a column or row is added.
void TGridModel::InitNew()
{
    if (!xDistances.empty())
        return;
    Clear();
    xDistances = {30};
    yDistances = {30};
    Calculate();
}

void TGridModel::InsertPointsOnAreaSides()
{
    for (TGMArea &a : Areas)
        a.InsertPointsOnSides(Points, Edges);
}

bool TGridModel::AddAreaFromDrawnPoints(const QString &name, const QString &conductivityText, const QString &hatch)
{
    const std::vector<TGMPoint> &drawn = DrawnGridPoints();
    if (drawn.size() < 3)
        return false;
    const TGMPoint &first = drawn.front();
    // Points all in one column or all in one row enclose nothing. A slanted line passes this test.
    const bool otherColumn = std::any_of(drawn.begin(), drawn.end(), [&](const TGMPoint &p) { return p.x != first.x; });
    const bool otherRow = std::any_of(drawn.begin(), drawn.end(), [&](const TGMPoint &p) { return p.y != first.y; });
    if (!otherColumn || !otherRow)
        return false;
    float conductivity = 0;
    try {
        // Parsed before anything is added, so unreadable text leaves the model unchanged. Empty
        // text gives a conductivity of 0.
        conductivity = BuildNumber(conductivityText);
    } catch (const Exception &) {
        return false;
    }
    Areas.emplace_back(name, hatch.isEmpty() ? QStringLiteral("c1") : hatch, conductivity, drawn, Points);
    Calculate();
    return true;
}

bool TGridModel::AddBorderConditionFromDrawnPoints(const QString &name, qint16 kind, const QString &tText,
                                                   const QString &alphaText)
{
    const std::vector<TGMPoint> &drawn = DrawnGridPoints();
    if (drawn.size() != 2)
        return false;
    float t = 0;
    float alpha = 0;
    try {
        t = BuildNumber(tText);
        alpha = BuildNumber(alphaText);
    } catch (const Exception &) {
        return false;
    }
    BorderConditions.emplace_back(name, kind, t, alpha, drawn);
    Calculate();
    return true;
}

// Swaps the two ends of a condition when the chain from second to first is shorter than from first
// to second, or the only one that can be walked: 3 m forward and 1 m backward are swapped, equal
// lengths are not. True only when swapped. The edges keep their earlier conditions until these are
// assigned again.
bool TGridModel::OrientBorderCondition(qint16 index)
{
    if (index < 0 || size_t(index) >= BorderConditions.size())
        return false;
    TGMBorderCondition &b = BorderConditions[size_t(index)];
    if (b.type != GMBorderKind::Outside && b.type != GMBorderKind::Inside)
        return false;
    const qint32 first = BuildPointAt(Points, b.p1x, b.p1y);
    const qint32 second = BuildPointAt(Points, b.p2x, b.p2y);
    if (first < 0 || second < 0 || first == second)
        return false;
    CalculatePointPositions();
    const std::optional<float> forward = BuildChainLength(Points, Edges, first, second);
    const std::optional<float> backward = BuildChainLength(Points, Edges, second, first);
    if (!backward || (forward && *forward <= *backward))
        return false;
    std::swap(b.p1x, b.p2x);
    std::swap(b.p1y, b.p2y);
    return true;
}

bool TGridModel::HasEdgeOfKind(qint16 kind) const
{
    return std::any_of(Edges.begin(), Edges.end(), [&](const TGMEdge &e) {
        return e.BorderCondition >= 0 && size_t(e.BorderCondition) < BorderConditions.size() &&
               BorderConditions[size_t(e.BorderCondition)].type == kind;
    });
}

// Looks at the edges rather than the list of conditions, so a condition that covers no edge does
// not count. Temperatures are compared exactly: 20, 20 and 24 give true.
bool TGridModel::HasUnequalInsideTemperatures() const
{
    std::optional<float> first;
    for (const TGMEdge &e : Edges) {
        if (e.BorderCondition < 0 || size_t(e.BorderCondition) >= BorderConditions.size())
            continue;
        const TGMBorderCondition &b = BorderConditions[size_t(e.BorderCondition)];
        if (b.type != GMBorderKind::Inside)
            continue;
        if (!first)
            first = b.t;
        else if (*first != b.t)
            return true;
    }
    return false;
}

// The section notes are those of the last GenerateUSections run; the temperature note is worked
// out anew at each call.
QStringList TGridModel::ScriptNotes() const
{
    QStringList notes = USectionNotes;
    if (HasUnequalInsideTemperatures())
        notes.append(BuildNoteText("IDS_GRIDINSIDETEMPERATURES"));
    return notes;
}
