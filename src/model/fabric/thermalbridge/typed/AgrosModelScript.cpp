// The geometry pass of a typed model: its layer rectangles become the
// materials, labels, boundaries and edges of an Agros2D script, and the
// script is written from them.

#include "AgrosModel.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "platform/CodePage.h"
#include "reports/columns/CellFormat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// An edge shared by two rectangles: written without a boundary, and taking
// no part in the search for overlaps.
constexpr qint16 AgrosInternalEdge = -2;

enum : qint16 { AgrosOutsideKind = 0, AgrosInsideKind = 1, AgrosNeumannKind = 2 };

QString AgrosModelText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

float AgrosCross(TGMFloatPoint s, TGMFloatPoint t, TGMFloatPoint p)
{
    return (t.x - s.x) * (p.y - s.y) - (t.y - s.y) * (p.x - s.x);
}

float AgrosEdgeLength(const TAgrosEdge &e)
{
    return std::hypot(e.End.x - e.Start.x, e.End.y - e.Start.y);
}

// The parameter of p along s -> t on the axis in which the edge is longer.
float AgrosParameter(TGMFloatPoint s, TGMFloatPoint t, TGMFloatPoint p)
{
    if (std::fabs(t.x - s.x) >= std::fabs(t.y - s.y))
        return (p.x - s.x) / (t.x - s.x);
    return (p.y - s.y) / (t.y - s.y);
}

} // namespace

qint16 TAgrosModel::AddBoundary(const QString &name, float temperature, float alpha, qint16 kind)
{
    const QString full =
        name + QLatin1Char('_') + FormatUserFloat(double(alpha), 0, 4, 0);
    for (size_t i = 0; i < Boundaries.size(); ++i)
        if (Boundaries[i].Name == full)
            return qint16(i);
    Boundaries.emplace_back(full, temperature, alpha, kind);
    return qint16(Boundaries.size() - 1);
}

void TAgrosModel::SetupBoundaries(int i)
{
    TAgrosPanel &panel = Panels[size_t(i)];
    const QString inside = QStringLiteral("Inside");
    const QString outside = QStringLiteral("OutSide");
    if ((Type == WallInternalSlab || Type == Balcony) && i == 1) {
        // A slab with heated rooms on both sides.
        panel.InsideBoundary = AddBoundary(inside, 20.0f, panel.InsideAlpha, AgrosInsideKind);
        panel.OutsideBoundary = AddBoundary(inside, 20.0f, panel.OutsideAlpha, AgrosInsideKind);
    } else if (Type == Balcony && i == 2) {
        // The balcony slab has no inside.
        panel.OutsideBoundary = AddBoundary(outside, -15.0f, panel.OutsideAlpha, AgrosOutsideKind);
    } else {
        panel.InsideBoundary = AddBoundary(inside, 20.0f, panel.InsideAlpha, AgrosInsideKind);
        panel.OutsideBoundary = AddBoundary(outside, -15.0f, panel.OutsideAlpha, AgrosOutsideKind);
    }
}

void TAgrosModel::AddLayerRect(const TAgrosLayerRect &rect)
{
    // A layer of no thickness has no area to label and only sides of no
    // length, which Agros2D cannot mesh.
    if (!(std::fabs(rect.X1 - rect.X0) >= 0.001f) || !(std::fabs(rect.Y1 - rect.Y0) >= 0.001f))
        return;
    const TAgrosLayer &layer = rect.Layer;
    int index = 0;
    auto found = std::find_if(Materials.begin(), Materials.end(),
                              [&](const TAgrosMaterial &m) { return m.Name == layer.Name; });
    if (found != Materials.end())
        index = found->IndexOfConductivity(layer.ThermalCond);
    else
        Materials.emplace_back(layer.Name, layer.ThermalCond);
    Labels.emplace_back(TGMFloatPoint{(rect.X0 + rect.X1) / 2, (rect.Y0 + rect.Y1) / 2},
                        layer.Name + QLatin1Char('_') + QString::number(index));

    const TAgrosPanel &panel = Panels[size_t(rect.Panel)];
    const qint16 mark = qint16(rect.Panel);
    const TGMFloatPoint tl{rect.X0, rect.Y0}, tr{rect.X1, rect.Y0}, br{rect.X1, rect.Y1}, bl{rect.X0, rect.Y1};
    AddEdge(bl, tl, panel.GetBoundary(rect.Sides[0]), mark);
    AddEdge(tl, tr, panel.GetBoundary(rect.Sides[1]), mark);
    AddEdge(tr, br, panel.GetBoundary(rect.Sides[2]), mark);
    AddEdge(br, bl, panel.GetBoundary(rect.Sides[3]), mark);

    if (IsDebugFlagSet(QStringLiteral("Agros2D"))) {
        QByteArray edges;
        for (const TAgrosEdge &e : Edges)
            WriteAgrosEdge(e, edges, nullptr);
        WriteDebugLog(SafeFormat(QStringLiteral("PartPaint (%5.4f, %5.4f, %5.4f, %5.4f)"),
                                 {rect.X0, rect.Y0, rect.X1, rect.Y1}) +
                          QStringLiteral("Edges:\n") + QString::fromLatin1(edges),
                      QStringLiteral("Agros2D"));
    }
    Rects.push_back(rect);
}

void TAgrosModel::AddEdge(TGMFloatPoint p, TGMFloatPoint q, qint16 boundary, qint16 mark)
{
    // A side of no length joins nothing.
    if (SamePoint(p, q))
        return;
    const auto takesPart = [](const TAgrosEdge &e) { return e.Boundary != AgrosInternalEdge; };
    // The same side laid by the neighbour, in the other direction.
    for (TAgrosEdge &e : Edges)
        if (takesPart(e) && SamePoint(e.Start, q) && SamePoint(e.End, p)) {
            e.Boundary = AgrosInternalEdge;
            return;
        }
    size_t found = Edges.size();
    float tP = 0, tQ = 0, eps = 0;
    for (size_t i = 0; i < Edges.size(); ++i) {
        const TAgrosEdge &e = Edges[i];
        const float length = AgrosEdgeLength(e);
        if (!takesPart(e) || !(length >= 0.001f))
            continue;
        if (std::fabs(AgrosCross(e.Start, e.End, p)) >= 0.001f || std::fabs(AgrosCross(e.Start, e.End, q)) >= 0.001f)
            continue;
        // Parameters within 0.001 mm of an end count as that end.
        eps = 0.001f / length;
        tP = AgrosParameter(e.Start, e.End, p);
        tQ = AgrosParameter(e.Start, e.End, q);
        if ((tP > eps || tQ > eps) && (tP < 1 - eps || tQ < 1 - eps)) {
            found = i;
            break;
        }
    }
    if (found == Edges.size()) {
        Edges.emplace_back(p, q, boundary, mark);
        return;
    }

    const bool reversed = tQ < tP;
    const TGMFloatPoint a = reversed ? q : p;
    const TGMFloatPoint b = reversed ? p : q;
    const float u = std::min(tP, tQ);
    const float v = std::max(tP, tQ);
    const TGMFloatPoint s = Edges[found].Start;
    const TGMFloatPoint t = Edges[found].End;
    const qint16 oldBoundary = Edges[found].Boundary;
    const qint16 oldMark = Edges[found].Mark;
    // A piece "x to y" runs in the new edge's direction.
    const auto piece = [&](TGMFloatPoint x, TGMFloatPoint y, qint16 bnd) {
        if (reversed)
            AddEdge(y, x, bnd, mark);
        else
            AddEdge(x, y, bnd, mark);
    };
    const auto setE = [&](TGMFloatPoint from, TGMFloatPoint to) {
        Edges[found].Start = from;
        Edges[found].End = to;
    };
    const bool fromS = !(u < -eps); // u >= 0
    const bool atS = u < eps;       // u <= 0
    const bool toT = !(v > 1 + eps); // v <= 1
    const bool atT = v > 1 - eps;    // v >= 1
    if (fromS && toT) {
        if (atS && atT) {
            // The same side again in the same direction (rectangles that
            // overlap): it is inside the model.
            Edges[found].Boundary = AgrosInternalEdge;
        } else if (atS) {
            setE(b, t);
            AddEdge(a, b, AgrosInternalEdge, mark);
        } else if (atT) {
            setE(s, a);
            AddEdge(a, b, AgrosInternalEdge, mark);
        } else {
            setE(a, b);
            Edges[found].Boundary = AgrosInternalEdge;
            AddEdge(s, a, oldBoundary, oldMark);
            AddEdge(b, t, oldBoundary, oldMark);
        }
    } else if (fromS) {
        piece(t, b, boundary);
        if (atS) {
            Edges[found].Boundary = AgrosInternalEdge;
        } else {
            setE(s, a);
            piece(a, t, AgrosInternalEdge);
        }
    } else if (toT) {
        piece(a, s, boundary);
        if (atT) {
            Edges[found].Boundary = AgrosInternalEdge;
        } else {
            setE(b, t);
            piece(s, b, AgrosInternalEdge);
        }
    } else {
        piece(a, s, boundary);
        Edges[found].Boundary = AgrosInternalEdge;
        piece(t, b, boundary);
    }
}

bool TAgrosModel::MergeBoundaryRuns()
{
    std::vector<size_t> chain;
    for (size_t i = 0; i < Edges.size(); ++i)
        if (Edges[i].Boundary >= 0)
            chain.push_back(i);
    if (chain.empty())
        return false;
    // Along the outline, as far as the edges join.
    TGMFloatPoint at = Edges[chain[0]].End;
    for (size_t i = 1; i < chain.size(); ++i)
        for (size_t j = i; j < chain.size(); ++j) {
            const TAgrosEdge &e = Edges[chain[j]];
            if (SamePoint(e.End, at))
                at = e.Start;
            else if (SamePoint(e.Start, at))
                at = e.End;
            else
                continue;
            std::swap(chain[i], chain[j]);
            break;
        }
    const auto kindAt = [&](size_t position) {
        const qint16 b = Edges[chain[position]].Boundary;
        return size_t(b) < Boundaries.size() ? Boundaries[size_t(b)].Kind : qint16(-1);
    };
    struct Run {
        size_t First, Count;
        qint16 Kind;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (runs.empty() || runs.back().Kind != kindAt(i))
            runs.push_back(Run{i, 0, kindAt(i)});
        ++runs.back().Count;
    }
    if (runs.size() >= 2 && runs.front().Kind == runs.back().Kind) {
        runs.front().First = runs.back().First;
        runs.front().Count += runs.back().Count;
        runs.pop_back();
    }
    const size_t none = runs.size();
    size_t p = none;
    for (size_t a = 0; a < runs.size(); ++a) {
        if (runs[a].Kind != AgrosOutsideKind)
            continue;
        size_t middle = none;
        if (p == none)
            p = a;
        else if (a - p == 2)
            middle = a - 1;
        else if (runs.size() + p - a == 2)
            middle = p == 0 ? runs.size() - 1 : p - 1;
        else
            p = a;
        if (middle == none)
            continue;
        // A short stretch between two outside runs (a slab's or a wall's
        // end on the facade) lies outside too.
        const qint16 boundary = Edges[chain[runs[p].First]].Boundary;
        for (size_t k = 0; k < runs[middle].Count; ++k)
            Edges[chain[(runs[middle].First + k) % chain.size()]].Boundary = boundary;
        return true;
    }
    return false;
}

void TAgrosModel::SetPillarFaceBoundaries()
{
    // The faces across the wall where it meets the pillar: those on the
    // outside of the middle of the wall's and the pillar's common width
    // face the outside air, the others the room, whatever the pillar's
    // depth.
    float wall0 = 0, wall1 = 0, pillar0 = 0, pillar1 = 0, top = 0, bottom = 0;
    bool wall = false, pillar = false;
    for (const TAgrosLayerRect &r : Rects) {
        if (r.Panel == 0) {
            wall0 = wall ? std::min(wall0, r.X0) : r.X0;
            wall1 = wall ? std::max(wall1, r.X1) : r.X1;
            wall = true;
        } else if (r.Panel == 1) {
            pillar0 = pillar ? std::min(pillar0, r.X0) : r.X0;
            pillar1 = pillar ? std::max(pillar1, r.X1) : r.X1;
            top = pillar ? std::min(top, r.Y0) : r.Y0;
            bottom = pillar ? std::max(bottom, r.Y1) : r.Y1;
            pillar = true;
        }
    }
    if (!wall || !pillar)
        return;
    const float middle = (std::max(wall0, pillar0) + std::min(wall1, pillar1)) / 2;
    for (TAgrosEdge &e : Edges) {
        if (e.Boundary < 0 || std::fabs(e.End.y - e.Start.y) >= 0.001f)
            continue;
        if (std::fabs(e.Start.y - top) >= 0.001f && std::fabs(e.Start.y - bottom) >= 0.001f)
            continue;
        const TAgrosPanel &panel = Panels[size_t(e.Mark)];
        e.Boundary = (e.Start.x + e.End.x) / 2 < middle ? panel.OutsideBoundary : panel.InsideBoundary;
    }
}

void TAgrosModel::BuildGeometry()
{
    Rects.clear();
    Materials.clear();
    Edges.clear();
    Labels.clear();
    Boundaries.clear();
    Boundaries.emplace_back(QStringLiteral("Neumann"), 0.0f, 0.0f, AgrosNeumannKind);
    SumAU.clear();
    SumAUString.clear();

    switch (Type) {
    case WallSlab:
    case WallInternalSlab:
    case InternalWall:
    case SlabInternalWall:
    case Pillar:
        SetupBoundaries(0);
        SetupBoundaries(1);
        break;
    case WallSlabParapet:
    case Balcony:
        SetupBoundaries(0);
        SetupBoundaries(1);
        SetupBoundaries(2);
        break;
    case OuterCorner:
    case InnerCorner:
        SetupBoundaries(0);
        break;
    case Window:
        SetupBoundaries(0);
        // The frame and its insulation are laid as panel 1.
        Panels[1].InsideBoundary = AddBoundary(QStringLiteral("Inside"), 20.0f, InsideAlpha, AgrosInsideKind);
        Panels[1].OutsideBoundary = AddBoundary(QStringLiteral("OutSide"), -15.0f, OutsideAlpha, AgrosOutsideKind);
        break;
    default:
        return;
    }
    for (const TAgrosLayerRect &rect : LayOut())
        AddLayerRect(rect);
    if (Type == Pillar)
        SetPillarFaceBoundaries();
    // Each merge joins three runs into one, so this ends; the bound only
    // guards against a chain that never settles.
    for (size_t i = 0; i <= Edges.size() && MergeBoundaryRuns(); ++i) {
    }

    if (Type == Window) {
        const float l = std::max(100.0f, 3 * Panels[0].GetThickness()) + Panels[0].GetEndThickness();
        const float ins = IsolationPos == 1 || IsolationPos == 2 ? IsolationThickness : 0.0f;
        const QList<FormatArg> values{double(l + ins) * 0.01, Panels[0].GetU(), double(50 - ins) * 0.01, FrameU};
        SumAU = SafeFormat(QStringLiteral("%5.4f * %5.4f + %5.4f * %5.4f"), values);
        SumAUString = SafeFormat(QStringLiteral("%5.4f m * %5.4f W/m2K + %5.4f m * %5.4f W/m2K"), values);
        return;
    }
    // The flanking elements' inside faces; the slab between heated rooms
    // does not count.
    const bool slabBetweenRooms =
        Type == Balcony || Type == WallInternalSlab || Type == InternalWall || Type == SlabInternalWall;
    for (const TAgrosEdge &e : Edges) {
        if (e.Boundary < 0 || size_t(e.Boundary) >= Boundaries.size() ||
            Boundaries[size_t(e.Boundary)].Kind != AgrosInsideKind || (slabBetweenRooms && e.Mark == 1))
            continue;
        // The pillar: the wall's U over the whole inside length along the
        // wall, the pillar's face included; the faces across the wall (of a
        // pillar that stands out into the room, or of a recess) add nothing.
        const bool alongWall = std::fabs(e.End.x - e.Start.x) < 0.001f;
        if (Type == Pillar && !alongWall)
            continue;
        const int uPanel = Type == Pillar ? 0 : e.Mark;
        if (!SumAU.isEmpty()) {
            SumAU += QStringLiteral(" + ");
            SumAUString += QStringLiteral(" + ");
        }
        const QList<FormatArg> values{double(AgrosEdgeLength(e)) * 0.001, Panels[size_t(uPanel)].GetU()};
        SumAU += SafeFormat(QStringLiteral("%5.4f * %5.4f"), values);
        SumAUString += SafeFormat(QStringLiteral("%5.4f m * %5.4f W/m2K"), values);
    }
}

namespace {

QString AgrosRectPlace(float x, float y)
{
    return AgrosModelText("IDS_AGROSGEOMPOINT")
        .arg(QString::number(double(x) * 0.001, 'f', 4), QString::number(-double(y) * 0.001, 'f', 4));
}

// Two rectangles that share a stretch of a side, or overlap.
bool AgrosRectsTouch(const TAgrosLayerRect &a, const TAgrosLayerRect &b)
{
    const float w = std::min(a.X1, b.X1) - std::max(a.X0, b.X0);
    const float h = std::min(a.Y1, b.Y1) - std::max(a.Y0, b.Y0);
    return (w > 0.001f && h > -0.001f) || (h > 0.001f && w > -0.001f);
}

} // namespace

QString TAgrosModel::LayoutFault() const
{
    const auto title = [&](int panel) {
        return Languages().TextOrKey(QStringLiteral("IDS_AGROSPANELTITLES+") +
                                     QString::number(Role(Type, panel).Title));
    };
    for (size_t j = 0; j < Rects.size(); ++j)
        for (size_t k = j + 1; k < Rects.size(); ++k) {
            const TAgrosLayerRect &a = Rects[j], &b = Rects[k];
            const float x0 = std::max(a.X0, b.X0), x1 = std::min(a.X1, b.X1);
            const float y0 = std::max(a.Y0, b.Y0), y1 = std::min(a.Y1, b.Y1);
            if (!(x1 - x0 > 0.001f) || !(y1 - y0 > 0.001f))
                continue;
            const int moved = a.Panel == b.Panel ? a.Panel : std::max(a.Panel, b.Panel);
            return AgrosModelText("IDS_AGROSTYPEDOVERLAP")
                .arg(a.Layer.Name, title(a.Panel), b.Layer.Name, title(b.Panel), AgrosRectPlace(x0, y0),
                     AgrosRectPlace(x1, y1), title(moved));
        }
    // Every rectangle must hang together with the first.
    std::vector<bool> reached(Rects.size(), false);
    std::vector<size_t> open{0};
    if (!Rects.empty())
        reached[0] = true;
    while (!open.empty() && !Rects.empty()) {
        const size_t j = open.back();
        open.pop_back();
        for (size_t k = 0; k < Rects.size(); ++k)
            if (!reached[k] && AgrosRectsTouch(Rects[j], Rects[k])) {
                reached[k] = true;
                open.push_back(k);
            }
    }
    for (size_t k = 0; k < Rects.size(); ++k)
        if (!reached[k])
            return AgrosModelText("IDS_AGROSTYPEDAPART")
                .arg(Rects[k].Layer.Name, title(Rects[k].Panel),
                     AgrosRectPlace((Rects[k].X0 + Rects[k].X1) / 2, (Rects[k].Y0 + Rects[k].Y1) / 2));
    return QString();
}

QByteArray TAgrosModel::AgrosScriptBytes() const
{
    TAgrosModel model(*this);
    model.BuildGeometry();
    if (model.Rects.empty())
        throw Exception(AgrosModelText("IDS_AGROSTYPEDEMPTY"));

    const QString layoutFault = model.LayoutFault();
    if (!layoutFault.isEmpty())
        throw Exception(layoutFault);
    const QString geometryFault = AgrosGeometryFault(model.Edges, model.Labels);
    if (!geometryFault.isEmpty())
        throw Exception(geometryFault);

    std::vector<qint16> outer, inner;
    float tOuter = 0, tInner = 0;
    for (size_t k = 0; k < model.Boundaries.size(); ++k) {
        const TAgrosBoundary &b = model.Boundaries[k];
        if (b.Kind == AgrosOutsideKind) {
            outer.push_back(qint16(k));
            tOuter = b.Temperature;
        } else if (b.Kind == AgrosInsideKind) {
            inner.push_back(qint16(k));
            tInner = b.Temperature;
        }
    }
    QStringList innerEdges, outerEdges;
    const auto holds = [](const std::vector<qint16> &list, qint16 b) {
        return std::find(list.begin(), list.end(), b) != list.end();
    };
    for (size_t p = 0; p < model.Edges.size(); ++p) {
        const qint16 b = model.Edges[p].Boundary;
        if (b <= 0)
            continue;
        // A face with a coefficient of 0 would pass no heat, while its
        // element's U in the reference sum counts it: the result would be
        // wrong without a sign of it.
        if ((holds(inner, b) || holds(outer, b)) && !(model.Boundaries[size_t(b)].Alpha > 0))
            throw Exception(AgrosModelText("IDS_AGROSZEROALPHA").arg(model.Boundaries[size_t(b)].Name));
        if (holds(inner, b))
            innerEdges.append(QString::number(p));
        else if (holds(outer, b))
            outerEdges.append(QString::number(p));
    }
    // Without an inside and an outside face there is no heat flow to
    // compare, and the script would print a meaningless value.
    if (innerEdges.isEmpty() || outerEdges.isEmpty())
        throw Exception(AgrosModelText("IDS_AGROSNOINSIDEOUTSIDE"));

    QByteArray out = AgrosScriptPart(1);
    out += "\r\n# materials\r\n";
    for (const TAgrosMaterial &m : model.Materials)
        WriteAgrosMaterial(m, out);
    out += "\r\n# boundaries\r\n";
    for (const TAgrosBoundary &b : model.Boundaries)
        WriteAgrosBoundary(b, out);
    out += "\r\n# geometry edges\r\n";
    for (const TAgrosEdge &e : model.Edges)
        WriteAgrosEdge(e, out, &model.Boundaries);
    out += "\r\n# areas\r\n";
    for (const TAgrosLabel &l : model.Labels)
        WriteAgrosLabel(l, out);
    // An empty sum would leave "sumAU = ;", which Python refuses.
    const QString sumAU = model.SumAU.isEmpty() ? QStringLiteral("0") : model.SumAU;
    out += CodePage::Encode(
        CodePage::Ansi,
        SafeFormat(QStringLiteral("sumAU = %s;\r\nsumAUString = \"%s\";\r\ndt = 35;\r\nInnerBoundaris = [%s];\r\n"
                                  "OuterBoundaris = [%s];\r\nTempMin = %.1f;\r\nTempMax = %.1f;\r\n"),
                   {sumAU, model.SumAUString, innerEdges.join(QLatin1Char(',')), outerEdges.join(QLatin1Char(',')),
                    std::min(tOuter, tInner), std::max(tOuter, tInner)}));
    out += AgrosScriptPart(2);
    return out;
}

bool TAgrosModel::WriteAgrosScript(const QString &fileName) const
{
    WriteAgrosScriptFile(fileName, AgrosScriptBytes());
    return true;
}
