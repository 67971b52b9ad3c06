/*
 * Reads the points, loops and rectangles of a gbXML file into float coordinates and answers the
 * geometric questions the import asks of them. Point reading converts lengths at once, so the
 * calculations further down share one unit. Loops are closed implicitly: the edge calculations
 * join the last point to the first with an index modulo the count. Two families of calculation
 * stand side by side: Newell's vector works in the polygon's own plane, while the area,
 * containment and interior point look at x and y only and need a tilted polygon turned by
 * RotateFrom first. Comparisons of edges and normals rest on directions brought to one canonical
 * sign, and normals must have been calculated before they are compared.
 */
#include "gbXMLGeometry.h"

#include "gbXMLMain.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace gbXMLRead;

namespace {

// Formats with the default locale, so the decimal separator follows it; the result is for logs and
// messages, not for parsing back.
QString gbXMLFixed3(float v)
{
    return QLocale().toString(double(v), 'f', 3);
}

// Compares axis by axis, not by distance, and a difference equal to the limit still counts as the
// same point.
bool gbXMLDiffers(const gbXMLCartesianPoint &a, const gbXMLCartesianPoint &b, float limit)
{
    return std::fabs(a.x - b.x) > limit || std::fabs(a.y - b.y) > limit || std::fabs(a.z - b.z) > limit;
}

} // namespace

void gbXMLCartesianPoint::Read(const XmlNode &node, const gbXMLMain &model, const QString &unit)
{
    // Counts the values stored so far, so the loop ends after the third one and children of other
    // names use up no axis. With two values z keeps what it had, 0 for a fresh point.
    int axis = 0;
    for (XmlNode c = node.FirstChildElement(); c && axis < 3; c = c.NextSiblingElement()) {
        if (c.Name() != QLatin1String("Coordinate"))
            continue;
        if (const auto v = Number(c))
            Coordinate(axis++) = GeometryValue(model.ConvertLength(*v, unit), "Coordinate");
    }
    // A point without its x and y would stand at the origin: no point of
    // the file's.
    if (axis < 2)
        throw Exception(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLPOINTWITHOUTXY")), {axis}));
    Log("gbXML", [&] { return QStringLiteral(" Point:") + ToText(); });
}

std::pair<std::int64_t, std::int64_t> gbXMLCartesianPoint::ToClipperPoint() const
{
    // The product is formed in double because a float holds whole numbers exactly only up to
    // 16777216, which 0.1 mm steps pass at about 1678 m. A coordinate of 1.23456 gives 12345. The
    // height z is dropped.
    return {std::int64_t(double(x) * 10000), std::int64_t(double(y) * 10000)};
}

QString gbXMLCartesianPoint::ToText() const
{
    return QStringLiteral("[") + gbXMLFixed3(x) + QStringLiteral(", ") + gbXMLFixed3(y) + QStringLiteral(", ") +
           gbXMLFixed3(z) + QStringLiteral("]");
}

void gbXMLRectangularGeometry::Read(const XmlNode &node, const gbXMLMain &model)
{
    const QString unit = Optional(node, "unit");
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        // Chosen by the child's name; a child of another name leaves it null and is skipped. Only
        // the two lengths go through the unit conversion, the angles are stored as written. A
        // field whose child is absent or holds no number keeps its value, and of repeated children
        // the last number counts.
        float *target = nullptr;
        bool length = false;
        if (name == QLatin1String("Azimuth"))
            target = &Azimuth;
        else if (name == QLatin1String("Tilt"))
            target = &Tilt;
        else if (name == QLatin1String("Height"))
            target = &Height, length = true;
        else if (name == QLatin1String("Width"))
            target = &Width, length = true;
        if (!target)
            continue;
        if (const auto v = Number(c)) {
            if (length)
                *target = GeometryValue(model.ConvertLength(*v, unit), name == QLatin1String("Width") ? "Width" : "Height");
            else
                *target = GeometryValue(*v, name == QLatin1String("Azimuth") ? "Azimuth" : "Tilt");
        }
    }
}

void gbXMLPlanarGeometry::ReadPolyLoop(const XmlNode &node, const gbXMLMain &model, QString *problem)
{
    const QString unit = Optional(node, "unit");
    bool anyLoop = false;
    for (XmlNode loop = node.FirstChildElement(); loop; loop = loop.NextSiblingElement()) {
        if (loop.Name() != QLatin1String("PolyLoop"))
            continue;
        anyLoop = true;
        Log("gbXML", [] { return QStringLiteral(" PolyLoop:"); });
        // Points may already hold earlier loops, so the start of this one is remembered and the
        // check below sees its points alone.
        const size_t first = Points.size();
        for (XmlNode c = loop.FirstChildElement(); c; c = c.NextSiblingElement())
            if (c.Name() == QLatin1String("CartesianPoint")) {
                gbXMLCartesianPoint p;
                p.Read(c, model, unit);
                Points.push_back(p);
            }
        // The first problem found stays: later loops are still read and appended, but no longer
        // checked. The same holds for a text the caller passes in already filled.
        if (problem && problem->isEmpty())
            *problem = LoopProblem(std::vector<gbXMLCartesianPoint>(Points.begin() + std::ptrdiff_t(first), Points.end()));
    }
    if (problem && problem->isEmpty() && !anyLoop)
        *problem = LoopProblem({});
}

// Sums one term per edge, each coordinate taken from the edge's projection. The square (0,0),
// (1,0), (1,1), (0,1) at z = 0 gets its only non-zero term from the third edge, (1 - 0) * (1 + 1)
// = 2: twice the area, pointing up for a counter-clockwise order. The reverse order gives -2, and
// no points give the zero vector.
std::array<double, 3> gbXMLPlanarGeometry::NewellVector(const std::vector<gbXMLCartesianPoint> &points)
{
    std::array<double, 3> v{0, 0, 0};
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const gbXMLCartesianPoint &a = points[i], &b = points[(i + 1) % n];
        v[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
        v[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
        v[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    return v;
}

// Unlike Area, this does not shrink with the tilt: an upright wall of 3 m by 2 m spans 6 here and
// 0 there.
double gbXMLPlanarGeometry::SpannedArea(const std::vector<gbXMLCartesianPoint> &points)
{
    // Half the length of Newell's vector: the area in the polygon's own
    // plane, whatever way that plane lies.
    const auto [nx, ny, nz] = NewellVector(points);
    return std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
}

// The checks build on each other and must keep their order: the plane check divides by the length
// of Newell's vector, which only the area check before it keeps away from zero.
QString gbXMLPlanarGeometry::LoopProblem(const std::vector<gbXMLCartesianPoint> &points)
{
    if (points.empty())
        return Languages().TextOrKey(QStringLiteral("IDS_GBXMLLOOPEMPTY"));
    // Points closer than the tolerance are one point.
    std::vector<gbXMLCartesianPoint> distinct;
    // Each point is compared with those already kept, so a closing point that repeats the first
    // one does not count towards the three needed. Only this count uses the reduced list; area and
    // plane are taken from all points.
    for (const gbXMLCartesianPoint &p : points)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const gbXMLCartesianPoint &q) { return !gbXMLDiffers(p, q, float(PointTolerance)); }))
            distinct.push_back(p);
    if (distinct.size() < 3)
        return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLLOOPTOOFEWPOINTS")),
                          {qint64(points.size()), qint64(distinct.size())});
    const double area = SpannedArea(points);
    // Written as a negated comparison so that an area that is not a number is reported too.
    if (!(area >= SmallestArea))
        return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLLOOPNOAREA")),
                          {ArchLineNumber(area, 3), ArchLineNumber(SmallestArea, 6)});
    // A surface is flat: a point off the plane of the others bends it into
    // a shape whose area and direction are neither.
    const auto [nx, ny, nz] = NewellVector(points);
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // The reference plane goes through the mean of the points, so the deviation is shared among
    // them. Lifting one corner of a 1 m square by 0.1 m puts every corner about 0.025 m off that
    // plane, within the tolerance; lifting it by 0.3 m gives about 0.073 m and is reported.
    double cx = 0, cy = 0, cz = 0;
    for (const gbXMLCartesianPoint &p : points) {
        cx += p.x;
        cy += p.y;
        cz += p.z;
    }
    const double n = double(points.size());
    cx /= n;
    cy /= n;
    cz /= n;
    double off = 0;
    for (const gbXMLCartesianPoint &p : points)
        off = std::max(off, std::fabs((double(p.x) - cx) * nx + (double(p.y) - cy) * ny + (double(p.z) - cz) * nz) /
                                length);
    if (off > PlaneTolerance)
        return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLLOOPOFFPLANE")),
                          {ArchLineNumber(off, 4), ArchLineNumber(PlaneTolerance, 6)});
    return QString();
}

void gbXMLPlanarGeometry::ReadPoints(const XmlNode &node, const gbXMLMain &model)
{
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement())
        if (c.Name() == QLatin1String("CartesianPoint")) {
            gbXMLCartesianPoint p;
            p.Read(c, model, QString());
            Points.push_back(p);
        }
}

// Returns false and leaves both outputs untouched without points or for an axis outside 0 to 2;
// GetExtent and InteriorPoint rely on that answer.
bool gbXMLPlanarGeometry::GetRange(int axis, float &minimum, float &maximum) const
{
    if (Points.empty() || axis < 0 || axis > 2)
        return false;
    minimum = maximum = Points.front().Coordinate(axis);
    for (const gbXMLCartesianPoint &p : Points) {
        minimum = std::min(minimum, p.Coordinate(axis));
        maximum = std::max(maximum, p.Coordinate(axis));
    }
    return true;
}

// The source must be another object, since the loop appends to Points while it walks the source's
// points.
void gbXMLPlanarGeometry::RotateFrom(const gbXMLPlanarGeometry &source, float azimuth, float tilt)
{
    // Such a polygon already lies in the x-y plane, so the azimuth plays no part. The comparison
    // is exact; a tilt of 179.9 goes through the matrix.
    if (tilt == 0 || tilt == 180) {
        Points.insert(Points.end(), source.Points.begin(), source.Points.end());
        return;
    }
    const float a = float(double(azimuth) * 0.017453292519943295);
    const float t = float(double(tilt) * 0.017453292519943295);
    const float sa = float(std::sin(double(a))), ca = float(std::cos(double(a)));
    const float st = float(std::sin(double(t))), ct = float(std::cos(double(t)));
    // The third row is the direction of the azimuth and tilt, so the polygon's depth ends in z and
    // its outline in x and y. For azimuth 180 and tilt 90 a point (x, y, z) becomes (x, z, -y):
    // the wall's height is then the y that Area and Contains work with.
    const float m[3][3] = {{-ca, sa, 0}, {-sa * ct, -ca * ct, st}, {sa * st, ca * st, ct}};
    for (const gbXMLCartesianPoint &p : source.Points) {
        gbXMLCartesianPoint q;
        for (int i = 0; i < 3; ++i) {
            float sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += m[i][j] * p.Coordinate(j);
            q.Coordinate(i) = sum;
        }
        Points.push_back(q);
    }
}

// The cross products of neighbouring points add up to twice the signed area; the sign is dropped,
// so the point order does not matter. A rectangle of 4 by 3 sums to 24 and gives 12. Fewer than
// three points give 0.
float gbXMLPlanarGeometry::Area() const
{
    float s = 0;
    const size_t n = Points.size();
    for (size_t i = 0; i < n; ++i) {
        const gbXMLCartesianPoint &p = Points[i], &q = Points[(i + 1) % n];
        s += float((long double)p.x * q.y - (long double)p.y * q.x);
    }
    const float area = std::fabs(s) / 2;
    Log("gbXML", [&] { return QStringLiteral("gbXMLPlanarGeometry::Area:") + gbXMLFixed3(area); });
    return area;
}

// Counts the edges that lie above the point at its x; an odd number means inside.
bool gbXMLPlanarGeometry::Contains(const gbXMLCartesianPoint &point) const
{
    int count = 0;
    const size_t n = Points.size();
    for (size_t i = 0; i < n; ++i) {
        const gbXMLCartesianPoint &a = Points[i], &b = Points[(i + 1) % n];
        const gbXMLCartesianPoint &L = a.x < b.x ? a : b;
        const gbXMLCartesianPoint &R = a.x < b.x ? b : a;
        // An edge without extent in x has no single height above the point, and the interpolation
        // below would divide by zero.
        if (L.x == R.x)
            continue;
        if (L.x <= point.x && point.x <= R.x) {
            // Height of the edge at the point's x. From (0, 2) to (4, 4) at x = 1 this is (1 * 4 +
            // 3 * 2) / 4 = 2.5.
            const float h = ((point.x - L.x) * R.y + (R.x - point.x) * L.y) / (R.x - L.x);
            if (point.y < h)
                ++count;
        }
    }
    return count % 2 == 1;
}

void gbXMLPlanarGeometry::InteriorPoint(gbXMLCartesianPoint &point) const
{
    float xmin, xmax, ymin, ymax;
    if (!GetRange(0, xmin, xmax) || !GetRange(1, ymin, ymax))
        return;
    // Each pair sums to 2 and is halved below, giving the middle, three quarters and one quarter
    // of the range: 2, 3 and 1 for a range of 0 to 4. The centre of the box is tried first. When
    // no candidate lies inside, the point keeps the last one tried; without points it is not
    // touched.
    static constexpr float weights[3][2] = {{1.0f, 1.0f}, {0.5f, 1.5f}, {1.5f, 0.5f}};
    for (const auto &w : weights)
        for (const auto &u : weights) {
            point.x = (w[0] * xmin + w[1] * xmax) / 2;
            point.y = (u[0] * ymin + u[1] * ymax) / 2;
            if (Contains(point))
                return;
        }
}

// Half the way travelled in x around the loop. A rectangle 5 wide gives (5 + 0 + 5 + 0) / 2 = 5,
// like GetExtent(0); an outline that runs back and forth in x gives more than its box.
float gbXMLPlanarGeometry::HorizontalExtent() const
{
    float s = 0;
    const size_t n = Points.size();
    for (size_t i = 0; i < n; ++i)
        s += std::fabs(Points[(i + 1) % n].x - Points[i].x);
    return s / 2;
}

float gbXMLPlanarGeometry::GetExtent(int axis) const
{
    float lo = 0, hi = 0;
    return GetRange(axis, lo, hi) ? hi - lo : 0;
}

// Scales to length 1 and makes the first component that is not negligible positive, so a direction
// and its reverse become the same vector: (-3, 0, 4) gives (0.6, 0, -0.8). A zero vector stays
// zero.
void gbXMLPlanarGeometry::NormalizeDirection(gbXMLCartesianPoint &v)
{
    const double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (len == 0)
        return;
    v.x = float(v.x / len);
    v.y = float(v.y / len);
    v.z = float(v.z / len);
    constexpr float e = 1e-6f;
    if (v.x <= -e || (std::fabs(v.x) < e && v.y <= -e) || (std::fabs(v.x) < e && std::fabs(v.y) < e && v.z <= -e)) {
        v.x = -v.x;
        v.y = -v.y;
        v.z = -v.z;
    }
    for (int i = 0; i < 3; ++i)
        if (std::fabs(v.Coordinate(i)) < e)
            v.Coordinate(i) = 0;
}

// The order of p and q does not matter to the result; coinciding points give the zero vector.
void gbXMLPlanarGeometry::GetDirection(const gbXMLCartesianPoint &p, const gbXMLCartesianPoint &q,
                                       gbXMLCartesianPoint &out)
{
    out = {p.x - q.x, p.y - q.y, p.z - q.z};
    NormalizeDirection(out);
}

// Signed distance from p to q along the unit direction d, measured on d's largest positive
// component to divide by the biggest number available. From (1, 0, 0) to (4, 4, 0) with d = (0.6,
// 0.8, 0) it is 4 / 0.8 = 5. A zero direction gives 0.
float gbXMLPlanarGeometry::GetLineParameter(const gbXMLCartesianPoint &p, const gbXMLCartesianPoint &q,
                                            const gbXMLCartesianPoint &d)
{
    int a = -1;
    for (int i = 0; i < 3; ++i)
        if (d.Coordinate(i) > 0 && (a < 0 || d.Coordinate(i) > d.Coordinate(a)))
            a = i;
    return a < 0 ? 0 : (q.Coordinate(a) - p.Coordinate(a)) / d.Coordinate(a);
}

// Length in plan that two edges share when they lie on one line, whichever way each runs. Edge A
// from x = 0 to 5 and edge B from x = 7 to 3 give c = 5, d = 7 and f = 3; sorted and cut to A that
// is 3 to 5, so the result is 2.
float gbXMLPlanarGeometry::GetCommonLength(const gbXMLCartesianPoint &a0, const gbXMLCartesianPoint &a1,
                                           const gbXMLCartesianPoint &b0, const gbXMLCartesianPoint &b1)
{
    gbXMLCartesianPoint dA, dB, dS;
    GetDirection(a0, a1, dA);
    GetDirection(b0, b1, dB);
    GetDirection(a0, b0, dS);
    // When both edges start at the same point there is no direction between the starts to compare,
    // and equal edge directions alone put them on one line.
    const bool offset = dS.x > 1e-5f || dS.y > 1e-5f || dS.z > 1e-5f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dA.Coordinate(i) - dB.Coordinate(i)) > 1e-5f)
            return 0;
        if (offset && std::fabs(dA.Coordinate(i) - dS.Coordinate(i)) > 1e-5f)
            return 0;
    }
    float c = GetLineParameter(a0, a1, dA);
    float d = GetLineParameter(a0, b0, dA);
    float f = GetLineParameter(a0, b1, dA);
    // A runs against the canonical direction; mirroring all three parameters lets the overlap be
    // cut to the range 0 to c.
    if (c < 0) {
        c = -c;
        d = -d;
        f = -f;
    }
    if (d > f)
        std::swap(d, f);
    if (f <= 0 || d >= c)
        return 0;
    d = std::max(d, 0.0f);
    f = std::min(f, c);
    // The factor keeps only the horizontal part of the overlap, so upright edges shared by two
    // walls add nothing.
    return (f - d) * std::sqrt(dA.x * dA.x + dA.y * dA.y);
}

float gbXMLPlanarGeometry::CalcLineLength(const gbXMLPlanarGeometry &other) const
{
    return CalcLineLength(other, IsDebugFlagSet(QStringLiteral("CalcLineLength")));
}

float gbXMLPlanarGeometry::CalcLineLength(const gbXMLPlanarGeometry &other, bool log) const
{
    float sum = 0;
    const size_t n = Points.size(), m = other.Points.size();
    // Every edge meets every edge of the other polygon. For an upright rectangular wall standing
    // on a 5 m floor edge only its bottom edge lies in line with a floor edge, so the sum is 5.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < m; ++j)
            sum += GetCommonLength(Points[i], Points[(i + 1) % n], other.Points[j], other.Points[(j + 1) % m]);
    if (log) {
        WriteLine(QStringLiteral("  Floor: ") + PointsText(), "CalcLineLength");
        WriteLine(QStringLiteral("  Wall: ") + other.PointsText(), "CalcLineLength");
        WriteLine(QStringLiteral("  Length: ") + gbXMLFixed3(sum), "CalcLineLength");
    }
    return sum;
}

void gbXMLPlanarGeometry::CalcNormal()
{
    const size_t n = Points.size();
    if (n < 3)
        return;
    gbXMLCartesianPoint d1, d2;
    GetDirection(Points[0], Points[1], d1);
    GetDirection(Points[1], Points[2], d2);
    size_t i = 2;
    // Two edges in one direction have a zero cross product, so points in the middle of a straight
    // side are passed over until an edge turns off. If none does, the normal ends as the zero
    // vector.
    while (!gbXMLDiffers(d1, d2, 1e-6f) && i < n - 1) {
        GetDirection(Points[i], Points[i + 1], d2);
        ++i;
    }
    // The canonical sign drops the point order: unlike Newell's vector, this normal does not tell
    // which side the polygon faces.
    Normal = {d1.y * d2.z - d1.z * d2.y, d1.z * d2.x - d1.x * d2.z, d1.x * d2.y - d1.y * d2.x};
    NormalizeDirection(Normal);
}

// Tells parallel planes, not a common plane. Both normals must come from CalcNormal first, as two
// that were never calculated are both zero and compare equal.
bool gbXMLPlanarGeometry::HasSameNormal(const gbXMLPlanarGeometry &other) const
{
    return !gbXMLDiffers(Normal, other.Normal, 1e-5f);
}

QString gbXMLPlanarGeometry::PointsText() const
{
    QString text;
    for (const gbXMLCartesianPoint &p : Points)
        text += p.ToText() + QStringLiteral(", ");
    return text;
}
