/*
 * Turns a grid model into a script for Agros2D and writes it to a file. BuildAgrosScript collects
 * materials, boundaries, edges and labels; TAgrosScript::Bytes checks them, throws an Exception on
 * the first fault, and otherwise puts the script together between two fixed parts read from the
 * resources. Edges and labels refer to boundaries and materials by name, so the names must agree
 * on both sides. The model counts in millimetres with y downwards, the script in metres with y
 * upwards, and coordinates are converted when they are written. WriteAgrosScript runs the whole
 * chain and opens the file last.
 */
#include "AgrosScript.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QSaveFile>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

// Outside any namespace: the resource's initialiser is a global function.
static void InitAgrosScriptResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(AgrosScript);
        return true;
    }();
    (void)done;
}

namespace {

void AppendAgrosLine(QByteArray &out, const QString &format, const QList<FormatArg> &args)
{
    out += CodePage::Encode(CodePage::Ansi, SafeFormat(format, args));
}

// A coordinate as printf's "%6.4f" writes it: a y of 0 turned upwards is
// -0.0 and keeps its sign, which Qt's formatting drops.
QString AgrosCoordinate(double v)
{
    QString text = QString::number(v, 'f', 4);
    if (std::signbit(v) && !text.startsWith(QLatin1Char('-')))
        text.prepend(QLatin1Char('-'));
    return text.rightJustified(6, QLatin1Char(' '));
}

QString AgrosText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

} // namespace

// Areas may share a material name and differ in conductivity, so each distinct value gets its own
// index. Values are compared exactly: 0.5, 0.7 and 0.5 give 0, 1 and 0.
int TAgrosMaterial::IndexOfConductivity(float value)
{
    for (size_t i = 0; i < Conductivities.size(); ++i)
        if (Conductivities[i] == value)
            return int(i);
    Conductivities.push_back(value);
    return int(Conductivities.size()) - 1;
}

bool SamePoint(const TGMFloatPoint &a, const TGMFloatPoint &b)
{
    return std::fabs(a.x - b.x) < 0.001f && std::fabs(a.y - b.y) < 0.001f;
}

// Writes one material per conductivity, called by name and index, for example Brick_0 and Brick_1.
// BuildAgrosScript forms the label texts the same way, and both must change together.
void WriteAgrosMaterial(const TAgrosMaterial &material, QByteArray &out)
{
    for (size_t i = 0; i < material.Conductivities.size(); ++i)
        AppendAgrosLine(out,
                        QStringLiteral("heat.add_material(\"%s_%i\", {\"heat_conductivity\" : %6.4f, "
                                       "\"heat_volume_heat\" : 0, \"heat_velocity_x\" : 0, \"heat_velocity_y\" : 0, "
                                       "\"heat_velocity_angular\" : 0, \"heat_density\" : 0, "
                                       "\"heat_specific_heat\" : 0})\r\n"),
                        {material.Name, int(i), material.Conductivities[i]});
}

void WriteAgrosBoundary(const TAgrosBoundary &boundary, QByteArray &out)
{
    // An adiabatic boundary has no surroundings: a coefficient left in its
    // record from an earlier kind would make it a convective face.
    const bool adiabatic = boundary.Kind == GMBorderKind::Neumann;
    const float alpha = adiabatic ? 0.0f : boundary.Alpha;
    // The script takes kelvin: -5 degrees become 268.15, and an adiabatic boundary gets 273.15,
    // which has no effect with a coefficient of 0.
    const double kelvin = (adiabatic ? 0.0 : double(boundary.Temperature)) + 273.15;
    AppendAgrosLine(out,
                    QStringLiteral("heat.add_boundary(\"%s\", \"heat_heat_flux\", {\"heat_heat_flux\" : 0, "
                                   "\"heat_convection_heat_transfer_coefficient\" : %6.4f, "
                                   "\"heat_convection_external_temperature\" : %6.2f, "
                                   "\"heat_radiation_emissivity\" : 0, \"heat_radiation_ambient_temperature\" : "
                                   "%6.2f})\r\n"),
                    {boundary.Name, alpha, kelvin, kelvin});
}

// Writes one edge in metres with y upwards: a start at (250, 100) becomes 0.2500, -0.1000. A
// negative Boundary means an edge without a condition. With no boundary list given, the index
// itself serves as the name.
void WriteAgrosEdge(const TAgrosEdge &edge, QByteArray &out, const std::vector<TAgrosBoundary> *boundaries)
{
    const QString sx = AgrosCoordinate(double(edge.Start.x) * 0.001);
    const QString sy = AgrosCoordinate(double(edge.Start.y) * -0.001);
    const QString ex = AgrosCoordinate(double(edge.End.x) * 0.001);
    const QString ey = AgrosCoordinate(double(edge.End.y) * -0.001);
    if (edge.Boundary < 0) {
        AppendAgrosLine(out, QStringLiteral("geometry.add_edge(%s, %s, %s, %s)\r\n"), {sx, sy, ex, ey});
        return;
    }
    QString name;
    if (boundaries) {
        if (size_t(edge.Boundary) >= boundaries->size())
            throw Exception(AgrosText("IDS_AGROSBOUNDARYRANGE") + QStringLiteral(" (%1)").arg(edge.Boundary));
        name = (*boundaries)[size_t(edge.Boundary)].Name;
    } else {
        name = QString::number(edge.Boundary);
    }
    AppendAgrosLine(out,
                    QStringLiteral("geometry.add_edge(%s, %s, %s, %s, boundaries = {\"heat\" : \"%s\"})\r\n"),
                    {sx, sy, ex, ey, name});
}

void WriteAgrosLabel(const TAgrosLabel &label, QByteArray &out)
{
    AppendAgrosLine(out, QStringLiteral("geometry.add_label(%s, %s, materials = {\"heat\" : \"%s\"})\r\n"),
                    {AgrosCoordinate(double(label.Position.x) * 0.001), AgrosCoordinate(double(label.Position.y) * -0.001),
                     label.MaterialLabel});
}

QByteArray AgrosScriptPart(int part)
{
    InitAgrosScriptResources();
    QFile file(QStringLiteral(":/agros/AGROSPART%1.txt").arg(part));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(AgrosText("IDS_AGROSSCRIPTPARTMISSING") + file.fileName());
    return file.readAll();
}

// Checks everything before it writes: both sides present, borders named and conducting, geometry
// sound. Materials and boundaries then come before the edges and labels that name them, and the
// sums and edge lists before the second fixed part.
QByteArray TAgrosScript::Bytes() const
{
    // Walking the boundaries: the positions of the outside and inside ones
    // and the temperature of the last one of each kind.
    std::vector<size_t> outer;
    std::vector<size_t> inner;
    float tOuter = 0;
    float tInner = 0;
    for (size_t k = 0; k < Boundaries.size(); ++k) {
        if (Boundaries[k].Kind == GMBorderKind::Outside) {
            outer.push_back(k);
            tOuter = Boundaries[k].Temperature;
        } else if (Boundaries[k].Kind == GMBorderKind::Inside) {
            inner.push_back(k);
            tInner = Boundaries[k].Temperature;
        }
    }
    // Without an edge on each side the script has no temperature difference
    // to divide by, or integrates the heat flow over nothing: Agros2D would
    // print a meaningless value.
    const auto onSomeEdge = [this](const std::vector<size_t> &kinds) {
        return std::any_of(Edges.begin(), Edges.end(), [&](const TAgrosEdge &e) {
            return e.Boundary >= 0 && std::find(kinds.begin(), kinds.end(), size_t(e.Boundary)) != kinds.end();
        });
    };
    if (!onSomeEdge(outer))
        throw Exception(AgrosText("IDS_GRIDNOOUTSIDEEDGE"));
    if (!onSomeEdge(inner))
        throw Exception(AgrosText("IDS_GRIDNOINSIDEEDGE"));
    // A border the edges name must be told apart by its name, and a face
    // towards the air must pass heat: with a coefficient of 0 it is adiabatic
    // while the flanking U values still count.
    for (const TAgrosEdge &e : Edges) {
        if (e.Boundary < 0 || size_t(e.Boundary) >= Boundaries.size())
            continue;
        const TAgrosBoundary &b = Boundaries[size_t(e.Boundary)];
        if (b.Name.trimmed().isEmpty())
            throw Exception(AgrosText("IDS_GRIDUNNAMEDBORDER"));
        // Written as a negation so that a coefficient that is not a number is refused as well.
        if ((b.Kind == GMBorderKind::Outside || b.Kind == GMBorderKind::Inside) && !(b.Alpha > 0))
            throw Exception(AgrosText("IDS_AGROSZEROALPHA").arg(b.Name));
    }

    const QString geometryFault = AgrosGeometryFault(Edges, Labels);
    if (!geometryFault.isEmpty())
        throw Exception(geometryFault);

    QByteArray out = AgrosScriptPart(1);
    out += "\r\n# materials\r\n";
    for (const TAgrosMaterial &m : Materials)
        WriteAgrosMaterial(m, out);
    out += "\r\n# boundaries\r\n";
    for (const TAgrosBoundary &b : Boundaries)
        WriteAgrosBoundary(b, out);
    out += "\r\n# geometry edges\r\n";
    for (const TAgrosEdge &e : Edges)
        WriteAgrosEdge(e, out, &Boundaries);
    out += "\r\n# areas\r\n";
    for (const TAgrosLabel &l : Labels)
        WriteAgrosLabel(l, out);

    // These lists hold the positions of the edges in the order written above, not boundary
    // indices: if edges 0 and 3 lie inside and 2 outside, they read 0,3 and 2. Leaving out or
    // reordering edges in one loop only would shift them.
    QStringList innerEdges;
    QStringList outerEdges;
    const auto holds = [](const std::vector<size_t> &list, qint16 b) {
        return std::find(list.begin(), list.end(), size_t(b)) != list.end();
    };
    for (size_t p = 0; p < Edges.size(); ++p) {
        const qint16 b = Edges[p].Boundary;
        if (b < 0)
            continue;
        if (holds(inner, b))
            innerEdges.append(QString::number(p));
        if (holds(outer, b))
            outerEdges.append(QString::number(p));
    }
    // dt is inside minus outside and keeps its sign: 20 and -5 give 25.0, and it turns negative
    // when the outside is warmer. TempMin and TempMax below are put in order instead.
    AppendAgrosLine(out,
                    QStringLiteral("sumAU = %.4f;\r\nsumAUString = \"%s\";\r\ndt = %.1f;\r\nInnerBoundaris = [%s];\r\n"
                                   "OuterBoundaris = [%s];\r\n"),
                    {SumAU, SumAUString, double(tInner) - double(tOuter), innerEdges.join(QLatin1Char(',')),
                     outerEdges.join(QLatin1Char(','))});
    AppendAgrosLine(out, QStringLiteral("TempMin = %.1f;\r\nTempMax = %.1f;\r\n"),
                    {std::min(tOuter, tInner), std::max(tOuter, tInner)});
    out += AgrosScriptPart(2);
    return out;
}

namespace {

// A place of the script, as the script writes it: m, y upwards.
QString AgrosPlace(double x, double y)
{
    return AgrosText("IDS_AGROSGEOMPOINT").arg(QString::number(x * 0.001, 'f', 4), QString::number(-y * 0.001, 'f', 4));
}

QString AgrosEdgePlace(const TAgrosEdge &e)
{
    return AgrosText("IDS_AGROSGEOMEDGE").arg(AgrosPlace(e.Start.x, e.Start.y), AgrosPlace(e.End.x, e.End.y));
}

// Counts how often a ray to the right crosses the outline; an odd number means inside. Comparing
// with > at both ends lets a corner count once where the outline passes through its height, and
// skips horizontal sides, so yj - yi is never 0 in the division.
bool AgrosInPolygon(const std::vector<std::pair<double, double>> &polygon, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double xi = polygon[i].first, yi = polygon[i].second;
        const double xj = polygon[j].first, yj = polygon[j].second;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// A point strictly inside the polygon: the middle of the first stretch of
// a horizontal line that lies inside.
std::optional<std::pair<double, double>> AgrosPointInside(const std::vector<std::pair<double, double>> &polygon)
{
    double lo = polygon.front().second, hi = lo;
    for (const auto &p : polygon) {
        lo = std::min(lo, p.second);
        hi = std::max(hi, p.second);
    }
    for (int k = 1; k < 40; ++k) {
        // The lines alternate between the lower and the upper part: for heights from 0 to 400 they
        // lie at 10, 380, 30, 360 and so on. The two extremes are left out, as only the outline
        // itself reaches them.
        const double y = lo + (hi - lo) * (k % 2 ? k : 40 - k) / 40.0;
        std::vector<double> xs;
        for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const double yi = polygon[i].second, yj = polygon[j].second;
            if ((yi > y) != (yj > y))
                xs.push_back(polygon[i].first + (polygon[j].first - polygon[i].first) * (y - yi) / (yj - yi));
        }
        // Sorted, the crossings pair up: between the first and the second the line runs inside. A
        // stretch of 1e-6 or less is passed over and the next line is tried.
        std::sort(xs.begin(), xs.end());
        if (xs.size() >= 2 && xs[1] - xs[0] > 1e-6)
            return std::pair{(xs[0] + xs[1]) / 2, y};
    }
    return std::nullopt;
}

} // namespace

// Returns the first fault as a translated text with its place, or an empty string. Points within
// the tolerance become nodes, edges are tested against nodes and one another, and the faces they
// enclose are traced and matched with the labels. The order matters: lengths are divided by only
// after zero-length edges are ruled out, and the tracing needs edges that meet only at nodes.
QString AgrosGeometryFault(const std::vector<TAgrosEdge> &edges, const std::vector<TAgrosLabel> &labels)
{
    const auto fault = [](const QString &what) { return AgrosText("IDS_AGROSGEOMFAULT").arg(what); };
    // The points, told apart as the script tells them.
    std::vector<TGMFloatPoint> nodes;
    const auto nodeOf = [&](const TGMFloatPoint &p) {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (SamePoint(nodes[i], p))
                return i;
        nodes.push_back(p);
        return nodes.size() - 1;
    };
    std::vector<std::pair<size_t, size_t>> ends;
    for (const TAgrosEdge &e : edges)
        ends.emplace_back(nodeOf(e.Start), nodeOf(e.End));
    for (size_t i = 0; i < edges.size(); ++i)
        if (ends[i].first == ends[i].second)
            return fault(AgrosText("IDS_AGROSGEOMZERO").arg(AgrosPlace(edges[i].Start.x, edges[i].Start.y)));
    // Two edges over the same stretch, or crossing, or a point inside an
    // edge.
    const auto cross = [](const TGMFloatPoint &a, const TGMFloatPoint &b, const TGMFloatPoint &c) {
        // The sign tells on which side of the line a-b the point c lies, and 0 means on it;
        // divided by the length of a-b the value is c's distance from the line. The products are
        // formed in double to keep the precision that float would lose.
        return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    };
    for (size_t i = 0; i < edges.size(); ++i) {
        const TGMFloatPoint &a = edges[i].Start, &b = edges[i].End;
        const double length = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        for (size_t k = 0; k < nodes.size(); ++k) {
            if (k == ends[i].first || k == ends[i].second)
                continue;
            const TGMFloatPoint &p = nodes[k];
            // t is the place along the edge, 0 at its start and 1 at its end. For an edge from (0,
            // 0) to (100, 0), the point (40, 0.0005) has t = 0.4 and a distance of 0.0005, so it
            // counts as lying in the edge.
            const double t = ((double(p.x) - a.x) * (double(b.x) - a.x) + (double(p.y) - a.y) * (double(b.y) - a.y)) /
                             (length * length);
            if (std::fabs(cross(a, b, p)) / length < 0.001 && t > 0 && t < 1)
                return fault(AgrosText("IDS_AGROSGEOMNODEINEDGE")
                                 .arg(AgrosPlace(p.x, p.y), AgrosEdgePlace(edges[i])));
        }
    }
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const bool sameEnds = (ends[i].first == ends[j].first && ends[i].second == ends[j].second) ||
                                  (ends[i].first == ends[j].second && ends[i].second == ends[j].first);
            if (sameEnds)
                return fault(AgrosText("IDS_AGROSGEOMTWICE").arg(AgrosEdgePlace(edges[i])));
            // Edges that share one end cannot cross elsewhere, and if they overlapped, the end of
            // the shorter one would already have been found inside the longer.
            if (ends[i].first == ends[j].first || ends[i].first == ends[j].second || ends[i].second == ends[j].first ||
                ends[i].second == ends[j].second)
                continue;
            const TGMFloatPoint &a = edges[i].Start, &b = edges[i].End, &c = edges[j].Start, &d = edges[j].End;
            const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
            if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
                // d3 and d4 measure how far a and b lie on either side of c-d, so 30 and -10 put
                // the crossing at 30 / 40 = 0.75 of the way from a to b.
                const double t = d3 / (d3 - d4);
                return fault(AgrosText("IDS_AGROSGEOMCROSSING")
                                 .arg(AgrosEdgePlace(edges[i]), AgrosEdgePlace(edges[j]),
                                      AgrosPlace(a.x + t * (double(b.x) - a.x), a.y + t * (double(b.y) - a.y))));
            }
        }
    // Outgoing half-edges of every point by angle (y upwards).
    std::vector<std::vector<size_t>> outgoing(nodes.size());
    // Edge n gives two half-edges: 2n from Start to End and 2n + 1 back. Halving h finds the edge,
    // and h ^ 1 the opposite half-edge.
    const auto halfFrom = [&](size_t h) { return h % 2 == 0 ? ends[h / 2].first : ends[h / 2].second; };
    const auto halfTo = [&](size_t h) { return h % 2 == 0 ? ends[h / 2].second : ends[h / 2].first; };
    const auto angle = [&](size_t h) {
        const TGMFloatPoint &p = nodes[halfFrom(h)], &q = nodes[halfTo(h)];
        return std::atan2(-(double(q.y) - p.y), double(q.x) - p.x);
    };
    for (size_t h = 0; h < 2 * edges.size(); ++h)
        outgoing[halfFrom(h)].push_back(h);
    for (size_t k = 0; k < nodes.size(); ++k) {
        if (outgoing[k].size() == 1)
            return fault(AgrosText("IDS_AGROSGEOMDANGLING").arg(AgrosPlace(nodes[k].x, nodes[k].y)));
        std::sort(outgoing[k].begin(), outgoing[k].end(), [&](size_t a, size_t b) { return angle(a) < angle(b); });
    }
    // The faces: walking each half-edge on, turning as far right as the
    // point allows; areas are anticlockwise (positive), the outline of the
    // whole model clockwise.
    std::vector<int> faceOf(2 * edges.size(), -1);
    struct Face {
        std::vector<std::pair<double, double>> Polygon;
        std::vector<size_t> Halves;
        double Area = 0;
        bool Labelled = false;
    };
    std::vector<Face> faces;
    for (size_t start = 0; start < 2 * edges.size(); ++start) {
        if (faceOf[start] >= 0)
            continue;
        Face face;
        size_t h = start;
        // The walk ends when it meets a half-edge already taken, which is the one it started from;
        // guard limits the number of steps in any case.
        for (size_t guard = 0; guard <= 2 * edges.size() && faceOf[h] < 0; ++guard) {
            faceOf[h] = int(faces.size());
            face.Halves.push_back(h);
            const TGMFloatPoint &p = nodes[halfFrom(h)];
            face.Polygon.emplace_back(p.x, -double(p.y));
            const std::vector<size_t> &around = outgoing[halfTo(h)];
            const size_t twin = h ^ 1u;
            // The entry before the way back, in order of rising angle, is the next one clockwise
            // from it: arriving eastwards at a point with ways west, north and east, the walk goes
            // on north and keeps its face on the left. Adding size - 1 before the modulo wraps
            // index 0 to the last entry without going below zero.
            const size_t at = size_t(std::find(around.begin(), around.end(), twin) - around.begin());
            h = around[(at + around.size() - 1) % around.size()];
        }
        // Signed area by the shoelace sum, halved below: a square of 100 by 100 gives 10000 walked
        // anticlockwise and -10000 clockwise.
        for (size_t i = 0, j = face.Polygon.size() - 1; i < face.Polygon.size(); j = i++)
            face.Area += face.Polygon[j].first * face.Polygon[i].second - face.Polygon[i].first * face.Polygon[j].second;
        face.Area /= 2;
        faces.push_back(std::move(face));
    }
    for (const TAgrosLabel &label : labels) {
        const double x = label.Position.x, y = -double(label.Position.y);
        // Where areas lie within one another, several faces can contain the label; the smallest is
        // taken, which is the innermost.
        int best = -1;
        for (size_t f = 0; f < faces.size(); ++f)
            if (faces[f].Area > 0 && AgrosInPolygon(faces[f].Polygon, x, y) &&
                (best < 0 || faces[f].Area < faces[size_t(best)].Area))
                best = int(f);
        if (best < 0)
            return fault(AgrosText("IDS_AGROSGEOMLABELOUTSIDE").arg(AgrosPlace(label.Position.x, label.Position.y)));
        faces[size_t(best)].Labelled = true;
    }
    for (const Face &face : faces) {
        if (face.Area > 0 && !face.Labelled) {
            // The place in the message is a point inside the area, or its first corner if none was
            // found. The polygon already has y upwards, so the sign is turned back before
            // AgrosPlace turns it again.
            const auto inside = AgrosPointInside(face.Polygon);
            const auto p = inside ? *inside : face.Polygon.front();
            return fault(AgrosText("IDS_AGROSGEOMNOLABEL").arg(AgrosPlace(p.first, -p.second)));
        }
        if (face.Area < 0)
            for (size_t h : face.Halves)
                if (edges[h / 2].Boundary < 0)
                    return fault(AgrosText("IDS_AGROSGEOMNOCONDITION").arg(AgrosEdgePlace(edges[h / 2])));
    }
    return QString();
}

TAgrosScript BuildAgrosScript(const TGridModel &model)
{
    TAgrosScript script;
    for (const TGMArea &area : model.Areas) {
        int index = 0;
        auto found = std::find_if(script.Materials.begin(), script.Materials.end(),
                                  [&](const TAgrosMaterial &m) { return m.Name == area.name; });
        if (found != script.Materials.end())
            index = found->IndexOfConductivity(area.HeatConditionFactor);
        else
            script.Materials.emplace_back(area.name, area.HeatConditionFactor);
        script.Labels.emplace_back(area.LabelPoint, area.name + QLatin1Char('_') + QString::number(index));
    }
    for (size_t k = 0; k < model.BorderConditions.size(); ++k) {
        const TGMBorderCondition &b = model.BorderConditions[k];
        qsizetype same = 0;
        for (size_t i = 0; i < k; ++i)
            if (model.BorderConditions[i].name == b.name)
                ++same;
        // Edges name their boundary in the script, so repeated names get a number: three called
        // Wall become Wall, Wall1 and Wall2. None is dropped, as the model's edges refer to them
        // by position.
        const QString name = same == 0 ? b.name : b.name + QString::number(same);
        script.Boundaries.emplace_back(name, b.t, b.alpha, b.type);
    }
    for (const TGMEdge &e : model.Edges) {
        // An edge already present in either direction is left out, and the first one's border
        // condition stands. A second copy would be reported by AgrosGeometryFault.
        const bool written = std::any_of(script.Edges.begin(), script.Edges.end(), [&](const TAgrosEdge &w) {
            return (SamePoint(w.Start, e.FromPosition) && SamePoint(w.End, e.ToPosition)) ||
                   (SamePoint(w.Start, e.ToPosition) && SamePoint(w.End, e.FromPosition));
        });
        if (!written)
            script.Edges.emplace_back(e.FromPosition, e.ToPosition, e.BorderCondition, qint16(0));
    }
    for (const TGMU &u : model.UValues) {
        script.SumAU += u.Length * u.UValue;
        // Comparing addresses tells the first entry. 1.2 m at 0.25 and 1 m at 0.4 W/m2K give a
        // SumAU of 0.3 + 0.4 = 0.7.
        if (&u != &model.UValues.front())
            script.SumAUString += QStringLiteral(" + ");
        script.SumAUString += SafeFormat(QStringLiteral("%5.4f m * %5.4f W/m2K"), {u.Length, u.UValue});
    }
    return script;
}

void WriteAgrosScriptFile(const QString &fileName, const QByteArray &bytes)
{
    // The file is replaced only once the whole script is in it: a script cut
    // off halfway would still run in Agros2D up to where it ends.
    QSaveFile file(fileName);
    // A short write counts as a failure like an error does, and commit comes last: on a failure
    // before it the existing file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(AgrosText("IDS_FILECREATEERROR") + fileName + QStringLiteral(": ") + file.errorString());
}

void TGridModel::WriteAgrosScript(const QString &fileName) const
{
    // Built first, so that a fault in the boundaries or the geometry is reported ahead of missing
    // U values and before a file is begun.
    const QByteArray bytes = BuildAgrosScript(*this).Bytes();
    // Without the flanking elements' U times length the printed Psi is the
    // whole coupling coefficient, which looks like a result and is not one.
    if (UValues.empty())
        throw Exception(AgrosText("IDS_GRIDNOUSECTION"));
    WriteAgrosScriptFile(fileName, bytes);
}
