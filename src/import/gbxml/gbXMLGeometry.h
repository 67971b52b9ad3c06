#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class XmlNode;
class gbXMLMain;

// A point of a gbXML model, in metres.
struct gbXMLCartesianPoint {
    float x = 0;
    float y = 0;
    float z = 0;

    float Coordinate(int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    float &Coordinate(int axis) { return axis == 0 ? x : axis == 1 ? y : z; }

    // Reads the first three Coordinate children; lengths in the given unit,
    // the document's length unit when it is empty.
    void Read(const XmlNode &node, const gbXMLMain &model, const QString &unit);
    // The polygon engine's integer point: 0.1 mm, truncated toward zero.
    std::pair<std::int64_t, std::int64_t> ToClipperPoint() const;
    // "[x, y, z]" with three decimals.
    QString ToText() const;
};

// A RectangularGeometry: azimuth and tilt in degrees as written, height and
// width in metres.
struct gbXMLRectangularGeometry {
    float Azimuth = 0;
    float Tilt = 0;
    float Height = 0;
    float Width = 0;

    void Read(const XmlNode &node, const gbXMLMain &model);
};

// A polygon of 3-D points, closed implicitly, with the canonical direction of
// its plane's normal once CalcNormal ran.
class gbXMLPlanarGeometry {
public:
    std::vector<gbXMLCartesianPoint> Points;
    gbXMLCartesianPoint Normal;

    int GetCount() const { return int(Points.size()); }
    const gbXMLCartesianPoint &GetPoint(int i) const { return Points[size_t(i)]; }

    // Appends the points of every PolyLoop child (lengths in the node's own
    // "unit", else the document's). With problem, the first loop that is no
    // polygon (LoopProblem), or a node without a loop, is described there.
    void ReadPolyLoop(const XmlNode &node, const gbXMLMain &model, QString *problem = nullptr);
    // Why the points are no polygon: none, fewer than three points that lie
    // more than PointTolerance apart in some axis, points that span less
    // than SmallestArea (all on one line), or a point farther than
    // PlaneTolerance from the plane of the others (the plane through their
    // centre square to Newell's vector); empty for a polygon.
    static QString LoopProblem(const std::vector<gbXMLCartesianPoint> &points);
    static constexpr double PointTolerance = 1e-4; // m
    static constexpr double SmallestArea = 1e-4;   // m2
    static constexpr double PlaneTolerance = 0.05; // m
    // Newell's vector of the closed loop: along its plane's normal by the
    // right-hand rule on the point order, twice its area long.
    static std::array<double, 3> NewellVector(const std::vector<gbXMLCartesianPoint> &points);
    // The area the points span in their own plane, m2.
    static double SpannedArea(const std::vector<gbXMLCartesianPoint> &points);
    // Appends the node's own CartesianPoint children, in the document unit.
    void ReadPoints(const XmlNode &node, const gbXMLMain &model);

    bool GetRange(int axis, float &minimum, float &maximum) const;
    // Appends the source's points turned into the plane of the azimuth and
    // tilt (degrees); tilt 0 or 180 copies them.
    void RotateFrom(const gbXMLPlanarGeometry &source, float azimuth, float tilt);
    // In the x-y plane, m2.
    float Area() const;
    // A point inside the polygon, found among nine candidates of its box; only
    // x and y are set.
    void InteriorPoint(gbXMLCartesianPoint &point) const;
    bool Contains(const gbXMLCartesianPoint &point) const;
    float HorizontalExtent() const;
    float GetExtent(int axis) const;

    void CalcNormal();
    bool HasSameNormal(const gbXMLPlanarGeometry &other) const;
    // Sum of the horizontal common lengths of all pairs of edges.
    float CalcLineLength(const gbXMLPlanarGeometry &other) const;
    // The same with the debug flag of the line lengths already looked up.
    float CalcLineLength(const gbXMLPlanarGeometry &other, bool log) const;

    static void NormalizeDirection(gbXMLCartesianPoint &v);
    static void GetDirection(const gbXMLCartesianPoint &p, const gbXMLCartesianPoint &q, gbXMLCartesianPoint &out);
    static float GetLineParameter(const gbXMLCartesianPoint &p, const gbXMLCartesianPoint &q,
                                  const gbXMLCartesianPoint &d);
    static float GetCommonLength(const gbXMLCartesianPoint &a0, const gbXMLCartesianPoint &a1,
                                 const gbXMLCartesianPoint &b0, const gbXMLCartesianPoint &b1);

    QString PointsText() const;
};
