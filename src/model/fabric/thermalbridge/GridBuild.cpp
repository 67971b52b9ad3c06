#include "GridModel.h"

#include "core/Exception.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

struct DrawnGridPointsSlot {
    std::vector<TGMPoint> Points;
};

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
    bool removed = false;
    qint32 f = 0;
    // At least one column (row) stays whatever the model holds.
    while (distances.size() > 1 && f <= qint32(distances.size())) {
        bool used = std::any_of(points.begin(), points.end(), [&](TGMPoint &p) { return pointCoord(p) == f; });
        for (TGMBorderCondition &b : conditions) {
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
    std::vector<qint32> visited{start};
    qint32 current = start;
    float length = 0;
    while (current != end) {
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

bool TGridModel::BuildFromCells(QStringList *log)
{
    if (xDistances.size() < 2 && yDistances.size() < 2)
        return false;
    try {
        for (size_t i = 0; i < Areas.size(); ++i)
            for (size_t j = i + 1; j < Areas.size(); ++j)
                Areas[i].RemoveCells(Areas[j]);
        for (size_t j = 0; j < Areas.size(); ++j) {
            std::vector<TGMArea> further;
            if (Areas[j].TraceOutline(further) > 0) {
                Areas.insert(Areas.begin() + std::ptrdiff_t(j), further.begin(), further.end());
                j += further.size();
            }
        }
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

void TGridModel::AssignOuterEdges(std::vector<qint16> &outer)
{
    auto adiabatic = std::find_if(BorderConditions.begin(), BorderConditions.end(),
                                  [](const TGMBorderCondition &b) { return b.type == GMBorderKind::Neumann; });
    qint16 neumann = qint16(adiabatic - BorderConditions.begin());
    if (adiabatic == BorderConditions.end()) {
        BorderConditions.emplace_back(GMBorderKind::Neumann, QStringLiteral("Neumann"));
        neumann = qint16(BorderConditions.size() - 1);
    }
    for (size_t j = 0; j < Edges.size(); ++j) {
        TGMEdge &e = Edges[j];
        const auto sides = std::count_if(Areas.begin(), Areas.end(),
                                         [&](const TGMArea &a) { return a.HasSide(e.from, e.to); });
        if (sides == 1) {
            e.BorderCondition = neumann;
            outer.push_back(qint16(j));
        } else {
            e.BorderCondition = -1;
        }
    }
    for (size_t k = 0; k < BorderConditions.size(); ++k)
        if (BorderConditions[k].type != GMBorderKind::Neumann)
            BorderConditions[k].AssignToEdges(Points, Edges, qint16(k));
}

void TGridModel::GenerateUSections(std::vector<qint16> &outer)
{
    UValues.clear();
    const size_t n = outer.size();
    if (n == 0)
        return;
    const auto edgeAt = [&](size_t position) -> const TGMEdge & { return Edges[size_t(outer[position])]; };
    qint16 end = edgeAt(0).to;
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
    const size_t unlimited = 2 * n;
    size_t limit = unlimited;
    bool inRun = false;
    qint16 lastEdge = -1;
    qint16 lastKind = -1;
    TGMU section;
    for (size_t j = 0; j < limit; ++j) {
        const qint16 index = outer[j % n];
        const TGMEdge &edge = Edges[size_t(index)];
        const qint16 kind = kindOf(edge);
        if (kind == GMBorderKind::Outside || kind == GMBorderKind::Inside) {
            if (inRun) {
                if (kind != lastKind) {
                    const qint16 insideEdge = kind == GMBorderKind::Inside ? index : lastEdge;
                    section.Set(Edges[size_t(lastEdge)].BorderCondition, edge.BorderCondition, insideEdge);
                    UValues.push_back(section);
                }
                section.ClearLists();
                inRun = false;
            } else if (limit == unlimited) {
                limit = j + n + 1;
            }
            lastEdge = index;
            lastKind = kind;
        } else if (kind == GMBorderKind::Neumann && limit != unlimited) {
            inRun = true;
            for (size_t a = 0; a < Areas.size(); ++a) {
                if (Areas[a].HasSide(edge.from, edge.to)) {
                    section.AddLayer(TGMULayer(index, qint16(a)));
                    break;
                }
            }
        }
    }
}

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
        removed = BuildRemoveUnusedLines(
                      yDistances, Points, BorderConditions, [](TGMPoint &p) -> qint16 & { return p.y; },
                      [](TGMBorderCondition &b) { return std::pair{&b.p1y, &b.p2y}; }) ||
                  removed;
    }
    GenerateUSections(outer);
    return removed;
}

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
    const bool otherColumn = std::any_of(drawn.begin(), drawn.end(), [&](const TGMPoint &p) { return p.x != first.x; });
    const bool otherRow = std::any_of(drawn.begin(), drawn.end(), [&](const TGMPoint &p) { return p.y != first.y; });
    if (!otherColumn || !otherRow)
        return false;
    float conductivity = 0;
    try {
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
