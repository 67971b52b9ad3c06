#include "gbXMLMain.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/FieldRanges.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "model/fabric/Panel.h"

#include <polyclipping/clipper.hpp>

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

using namespace gbXMLRead;

namespace {

bool gbXMLReadTextChild(const XmlNode &c, const QString &name, const char *wanted, QString &target)
{
    if (name != QLatin1String(wanted))
        return false;
    if (const auto t = Text(c))
        target = *t;
    return true;
}

ClipperLib::Path gbXMLToClipperPath(const gbXMLPlanarGeometry &g)
{
    ClipperLib::Path path;
    path.reserve(g.Points.size());
    for (const gbXMLCartesianPoint &p : g.Points) {
        const auto [x, y] = p.ToClipperPoint();
        path.emplace_back(x, y);
    }
    return path;
}

// The mid-height of a polygon in millimetres, the key of its plane.
long long gbXMLPlaneKey(const gbXMLPlanarGeometry &g)
{
    float lo = 0, hi = 0;
    g.GetRange(2, lo, hi);
    return (long long)std::floor((double(lo) + double(hi)) * 500 + 0.5);
}

ClipperLib::Paths gbXMLClip(const ClipperLib::Paths &subject, const ClipperLib::Paths &clip, ClipperLib::ClipType type)
{
    ClipperLib::Clipper c;
    c.AddPaths(subject, ClipperLib::ptSubject, true);
    if (!clip.empty())
        c.AddPaths(clip, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    c.Execute(type, result, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return result;
}

// Newell's normal of the polygon, the right-hand rule on its point order.
gbXMLCartesianPoint gbXMLNewell(const gbXMLPlanarGeometry &g)
{
    const auto [nx, ny, nz] = gbXMLPlanarGeometry::NewellVector(g.Points);
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len == 0)
        return {};
    return {float(nx / len), float(ny / len), float(nz / len)};
}

} // namespace

void gbXMLCampus::ReadChild(const XmlNode &c, const QString &name, gbXMLMain &model)
{
    if (gbXMLReadTextChild(c, name, "Name", Name) || gbXMLReadTextChild(c, name, "Description", Description))
        return;
    if (name == QLatin1String("CADModelAzimuth")) {
        if (const auto v = OptionalNumber(c, model))
            if (const auto checked = InFieldRange(*v, c, model, "gbXML", "Azimuth"))
                CADModelAzimuth = *checked;
    } else if (name == QLatin1String("Surface")) {
        // A surface whose geometry or references do not read is left out
        // and reported; the others stand without it.
        gbXMLSurface s;
        try {
            s.Read(c, model);
        } catch (const Exception &e) {
            model.ReportRefusedElement(c, e.Text());
            return;
        }
        // Only the first surface of an id is reported on (a repeat's are
        // counted with the repeat).
        const bool first = s.ID.isEmpty() || !m_surfaceIds.contains(s.ID);
        if (first && s.RepeatedSpaceIds > 0)
            model.AddProblem(QStringLiteral("IDS_GBXMLSPACENAMEDAGAIN"), s.ID,
                             SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLSPACENAMEDAGAIN")), {s.ID}),
                             QStringLiteral("IDS_PROBLEMREPEATED"), s.RepeatedSpaceIds);
        if (first && s.FurtherSpaceIds > 0)
            model.AddProblem(QStringLiteral("IDS_GBXMLTOOMANYSPACES"), s.ID,
                             SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLTOOMANYSPACES")),
                                        {s.ID, s.FurtherSpaceIds}),
                             QStringLiteral("IDS_PROBLEMREPEATED"));
        if (!s.ID.isEmpty()) {
            const auto it = m_surfaceIds.find(s.ID);
            if (it != m_surfaceIds.end()) {
                if (*it < 0) {
                    *it = int(RepeatedSurfaces.size());
                    RepeatedSurfaces.push_back({s.ID, 0, Surfaces.size()});
                }
                ++RepeatedSurfaces[size_t(*it)].Count;
                return;
            }
            m_surfaceIds.insert(s.ID, -1);
        }
        // Openings that together would cover more than the surface are no
        // openings of it: each beyond is left out and named.
        QStringList tooLarge;
        std::vector<std::pair<QString, QString>> leftOut;
        s.CalcGeometry(&tooLarge, &leftOut);
        for (const auto &[opening, why] : leftOut) {
            const QString text = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLOPENINGLEFTOUT")),
                                            {opening, s.ID, why});
            model.AddProblem(QStringLiteral("IDS_GBXMLOPENINGLEFTOUT"), text, text, QStringLiteral("IDS_PROBLEMREPEATED"));
        }
        for (const QString &opening : tooLarge)
            model.AddProblem(QStringLiteral("IDS_GBXMLOPENINGTOOLARGE"), s.ID,
                             SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLOPENINGTOOLARGE")),
                                        {opening, s.ID}),
                             QStringLiteral("IDS_GBXMLMOREOPENINGSTOOLARGE"));
        Surfaces.push_back(std::move(s));
    } else if (name == QLatin1String("Building")) {
        gbXMLBuilding b;
        b.Read(c, model);
        Buildings.push_back(std::move(b));
    }
}

void gbXMLCampus::Read(const XmlNode &node, gbXMLMain &model)
{
    id = Required(node, "id");
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement())
        ReadChild(c, c.Name(), model);
}

void gbXMLCampus::ReadStream(XmlPullParser &parser, gbXMLMain &model)
{
    id = Required(parser.CurrentElement(), "id");
    StreamChildren(parser, [&](const QString &name) {
        if (name == QLatin1String("Building")) {
            // A building holds most of the file: its spaces one at a time.
            gbXMLBuilding b;
            b.ReadStream(parser, model);
            Buildings.push_back(std::move(b));
            return parser.Scan();
        }
        if (name == QLatin1String("Surface") || name == QLatin1String("Name") || name == QLatin1String("Description") ||
            name == QLatin1String("CADModelAzimuth"))
            ReadChild(Expand(parser), name, model);
        return parser.ScanPastElement();
    });
}

void gbXMLBuilding::ReadChild(const XmlNode &c, const QString &name, gbXMLMain &model)
{
    if (gbXMLReadTextChild(c, name, "Name", Name) || gbXMLReadTextChild(c, name, "Description", Description))
        return;
    if (name == QLatin1String("Area")) {
        if (const auto v = OptionalNumber(c, model))
            if (const auto a = InFieldRange(model.ConvertArea(*v, QString()), c, model, "Building", "Area"))
                Area = *a;
    } else if (name == QLatin1String("BuildingStorey")) {
        gbXMLBuildingStorey s;
        try {
            s.Read(c, model);
        } catch (const Exception &e) {
            model.ReportRefusedElement(c, e.Text());
            return;
        }
        Storeys.push_back(std::move(s));
    } else if (name == QLatin1String("Space")) {
        // A space whose geometry does not read is left out and reported.
        gbXMLSpace s;
        try {
            s.Read(c, model);
        } catch (const Exception &e) {
            model.ReportRefusedElement(c, e.Text());
            return;
        }
        Spaces.push_back(std::move(s));
    }
}

void gbXMLBuilding::Read(const XmlNode &node, gbXMLMain &model)
{
    id = Required(node, "id");
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement())
        ReadChild(c, c.Name(), model);
}

void gbXMLBuilding::ReadStream(XmlPullParser &parser, gbXMLMain &model)
{
    id = Required(parser.CurrentElement(), "id");
    StreamChildren(parser, [&](const QString &name) {
        if (name == QLatin1String("Name") || name == QLatin1String("Description") || name == QLatin1String("Area") ||
            name == QLatin1String("BuildingStorey") || name == QLatin1String("Space"))
            ReadChild(Expand(parser), name, model);
        return parser.ScanPastElement();
    });
}

namespace {
QString gbXMLLabel(const QString &name, const QString &id)
{
    if (!name.isEmpty()) {
        const QString label = name + QStringLiteral(" [") + id + QStringLiteral("]");
        if (label.size() <= 32)
            return label;
    }
    return id;
}
} // namespace

QString gbXMLBuilding::GetLabel() const { return gbXMLLabel(Name, id); }
QString gbXMLBuildingStorey::GetLabel() const { return gbXMLLabel(Name, id); }
QString gbXMLSpace::GetLabel() const { return gbXMLLabel(Name, id); }

void gbXMLBuildingStorey::Read(const XmlNode &node, const gbXMLMain &model)
{
    id = Required(node, "id");
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (gbXMLReadTextChild(c, name, "Name", Name))
            continue;
        if (name == QLatin1String("Level"))
            if (const auto v = OptionalNumber(c, model))
                if (const auto level = InFieldRange(model.ConvertLength(*v, QString()), c, model, "gbXML", "Coordinate"))
                    Level = QString::number(double(*level), 'g', 9);
    }
}

void gbXMLSpace::Read(const XmlNode &node, gbXMLMain &model)
{
    id = Required(node, "id");
    zoneIdRef = Optional(node, "zoneIdRef");
    buildingStoreyIdRef = Optional(node, "buildingStoreyIdRef");
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (gbXMLReadTextChild(c, name, "Name", Name) || gbXMLReadTextChild(c, name, "Description", Description) ||
            gbXMLReadTextChild(c, name, "TypeCode", TypeCode))
            continue;
        if (name == QLatin1String("Area")) {
            if (const auto v = OptionalNumber(c, model)) {
                const float area = model.ConvertArea(*v, QString());
                // The range of an area, whatever its sign (see below).
                if (InFieldRange(std::fabs(area), c, model, "Room", "Area")) {
                    Area = area;
                    AreaGiven = true;
                }
            }
            // Some exporters write a space's area with a sign; a room of a
            // negative floor area would turn its loads round, so its size is
            // taken and the user is told.
            if (Area < 0) {
                Area = -Area;
                model.AddProblem(QStringLiteral("IDS_GBXMLNEGATIVEAREA"), QString(),
                                 SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLNEGATIVEAREA")), {id}),
                                 QStringLiteral("IDS_GBXMLMOREROOMS"));
            }
        } else if (name == QLatin1String("Volume")) {
            // Written with a sign as the area is by some exporters: its
            // size is checked and taken, and the user is told.
            if (const auto v = OptionalNumber(c, model)) {
                const float volume = model.ConvertVolume(*v, QString());
                if (InFieldRange(std::fabs(volume), c, model, "gbXML", "Volume")) {
                    Volume = std::fabs(volume);
                    VolumeGiven = true;
                    if (volume < 0)
                        model.AddProblem(
                            QStringLiteral("IDS_GBXMLNEGATIVEVOLUME"), QString(),
                            SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLNEGATIVEVOLUME")), {id}),
                            QStringLiteral("IDS_GBXMLMOREROOMS"));
                }
            }
        } else if (name == QLatin1String("ShellGeometry")) {
            Log("gbXML", [] { return QStringLiteral(" gbXMLSpace ShellGeometry:"); });
            Shell.Read(c, model);
            Height = Shell.GetHeight();
            // The room's height is a stored field: a shell beyond its
            // range is no room.
            if (const QString problem = CheckStoredFieldValue(u"Room", u"Height", double(Height)); !problem.isEmpty())
                throw Exception(problem);
        }
    }
}

void gbXMLShellGeometry::Read(const XmlNode &node, const gbXMLMain &model)
{
    id = Required(node, "id");
    unit = Optional(node, "unit");
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement())
        if (c.Name() == QLatin1String("ClosedShell"))
            ClosedShell.Read(c, model);
}

void gbXMLClosedShell::Read(const XmlNode &node, const gbXMLMain &model)
{
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement())
        if (c.Name() == QLatin1String("PolyLoop")) {
            Log("gbXML", [] { return QStringLiteral("PolyLoop"); });
            gbXMLPlanarGeometry g;
            g.ReadPoints(c, model);
            g.CalcNormal();
            Polygons.push_back(std::move(g));
        }
}

float gbXMLClosedShell::GetHeight() const
{
    bool any = false;
    float lo = 0, hi = 0;
    for (const gbXMLPlanarGeometry &g : Polygons) {
        float a, b;
        if (!g.GetRange(2, a, b))
            continue;
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, b) : b;
        any = true;
    }
    return any ? hi - lo : 0;
}

bool gbXMLSurface::IsExterior() const
{
    return IsExteriorKind(surfaceType);
}

void gbXMLSurface::Read(const XmlNode &node, gbXMLMain &model)
{
    ID = Required(node, "id");
    // The type decides what the surface is (an exterior wall, a roof, an
    // inside wall): one that is not a gbXML surface type, written in
    // another case or missing, refuses the surface; blanks around a type
    // are taken off and named.
    const QString writtenType = node.AttributeValue(QStringLiteral("surfaceType")).value_or(QString());
    const QString type = writtenType.trimmed();
    surfaceType = SurfaceTypeIndex(type);
    if (surfaceType < 0)
        throw Exception(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLBADSURFACETYPE")), {writtenType.left(64)}));
    if (type != writtenType)
        model.AddProblem(QStringLiteral("IDS_GBXMLTYPEPADDED"), ID,
                         SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLTYPEPADDED")),
                                    {ID, writtenType.left(64), type}),
                         QStringLiteral("IDS_PROBLEMREPEATED"));
    if (const auto ref = node.AttributeValue(QStringLiteral("constructionIdRef"))) {
        constructionIdRef = ref->trimmed();
    } else {
        constructionIdRef = QStringLiteral("undefined");
        model.AddConstructionIfMissing(constructionIdRef);
    }
    Log("gbXML", [&] { return QStringLiteral(" gbXMLSurface constructionIdRef:") + constructionIdRef; });
    gbXMLRectangularGeometry rectangle; // all 0 when the file gives none
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (gbXMLReadTextChild(c, name, "Name", Name) || gbXMLReadTextChild(c, name, "Description", Description))
            continue;
        if (name == QLatin1String("RectangularGeometry")) {
            rectangle = gbXMLRectangularGeometry();
            rectangle.Read(c, model);
        } else if (name == QLatin1String("PlanarGeometry")) {
            // A polygon without three points that span an area is no shape
            // of the surface: the surface is refused.
            QString problem;
            PlanarGeometry.ReadPolyLoop(c, model, &problem);
            if (!problem.isEmpty())
                throw Exception(problem);
            PlanarGeometry.CalcNormal();
        } else if (name == QLatin1String("Opening")) {
            gbXMLOpening o;
            o.Read(c, model);
            Openings.push_back(std::move(o));
        } else if (name == QLatin1String("AdjacentSpaceId")) {
            // A surface stands between at most two spaces, each named once:
            // a repeat is counted, a third space and the ones after it too,
            // and neither is taken.
            if (const auto ref = c.AttributeValue(QStringLiteral("spaceIdRef"))) {
                const QString space = ref->trimmed();
                if (AdjacentSpaceIds.contains(space))
                    ++RepeatedSpaceIds;
                else if (AdjacentSpaceIds.size() >= 2)
                    ++FurtherSpaceIds;
                else
                    AdjacentSpaceIds << space;
            }
        }
    }
    // Without an outline or a rectangle of an area the surface has no
    // place or size in the room: it is no boundary of it.
    if (PlanarGeometry.Points.empty() &&
        !(double(rectangle.Width) * double(rectangle.Height) >= gbXMLPlanarGeometry::SmallestArea))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_GBXMLSURFACENOGEOMETRY")));
    Azimuth = rectangle.Azimuth;
    Tilt = rectangle.Tilt;
    Width = rectangle.Width;
    Height = rectangle.Height;
}

void gbXMLOpening::Read(const XmlNode &node, gbXMLMain &model)
{
    ID = Optional(node, "id");
    const QString type = Required(node, "openingType");
    openingType = OpeningTypeIndex(type);
    if (openingType < 0)
        throw Exception(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLBADOPENINGTYPE")), {ID, type.left(64)}));
    constructionIdRef = Optional(node, "constructionIdRef");
    if (const auto ref = node.AttributeValue(QStringLiteral("windowTypeIdRef"))) {
        windowTypeIdRef = ref->trimmed();
    } else if (constructionIdRef.isEmpty()) {
        windowTypeIdRef = QStringLiteral("undefined");
        model.AddWindowTypeIfMissing(windowTypeIdRef);
    }
    Log("gbXML", [&] {
        return QStringLiteral(" gbXMLOpening constructionIdRef:") + constructionIdRef +
               QStringLiteral(" windowTypeIdRef:") + windowTypeIdRef;
    });
    for (XmlNode c = node.FirstChildElement(); c; c = c.NextSiblingElement()) {
        const QString name = c.Name();
        if (gbXMLReadTextChild(c, name, "Name", Name))
            continue;
        if (name == QLatin1String("U-value")) {
            gbXMLReadUnitNumber(c, UValue, &gbXMLMain::ConvertUValue, model, "gbXML", "U-value");
        } else if (name == QLatin1String("RectangularGeometry")) {
            gbXMLRectangularGeometry rectangle;
            rectangle.Read(c, model);
            Azimuth = rectangle.Azimuth;
            Tilt = rectangle.Tilt;
            Width = rectangle.Width;
            Height = rectangle.Height;
        } else if (name == QLatin1String("PlanarGeometry")) {
            // An outline that does not read leaves the opening out (see
            // gbXMLSurface::CalcGeometry), not its surface.
            try {
                PlanarGeometry.ReadPolyLoop(c, model, &GeometryProblem);
            } catch (const Exception &e) {
                GeometryProblem = e.Text();
            }
        }
    }
}

// --- geometry of surfaces and openings

void gbXMLOpening::CalcGeometry(float azimuth, float tilt)
{
    PlaneGeometry = gbXMLPlanarGeometry();
    PlaneGeometry.RotateFrom(PlanarGeometry, azimuth, tilt);
    Area = PlaneGeometry.Area();
    float w = 0, h = 0;
    if (GetPolygonSize(w, h)) {
        OutlineWidth = w;
        OutlineHeight = h;
    }
}

void gbXMLOpening::GetInteriorPoint(gbXMLCartesianPoint &point) const
{
    PlaneGeometry.InteriorPoint(point);
}

bool gbXMLOpening::GetPolygonSize(float &width, float &height) const
{
    const float w = PlaneGeometry.GetExtent(0), h = PlaneGeometry.GetExtent(1);
    if (std::fabs(w * h - Area) >= 0.001f)
        return false;
    width = w;
    height = h;
    return true;
}

float gbXMLOpening::GetLineLength(const gbXMLSurface &wall) const
{
    return GetLineLength(wall, LogOn("CalcLineLength"));
}

float gbXMLOpening::GetLineLength(const gbXMLSurface &wall, bool log) const
{
    return InsideHost ? 0 : PlanarGeometry.CalcLineLength(wall.PlanarGeometry, log);
}

QString gbXMLSurface::OpeningProblem(const gbXMLOpening &o) const
{
    const auto text = [](const char *key, const QList<FormatArg> &args) {
        return SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), args);
    };
    if (!o.GeometryProblem.isEmpty())
        return o.GeometryProblem;
    const bool outline = !o.PlanarGeometry.Points.empty();
    const double area = outline ? double(o.Area) : double(o.Width) * double(o.Height);
    if (!(area >= gbXMLPlanarGeometry::SmallestArea))
        return text("IDS_GBXMLOPENINGNOAREA", {ArchLineNumber(area, 3)});
    if (!outline || PlaneGeometry.Points.size() < 3)
        return QString();
    // In the surface's own plane every point of the surface has the same
    // depth; the opening's points lie at that depth within the tolerance.
    float lo = 0, hi = 0;
    PlaneGeometry.GetRange(2, lo, hi);
    const double depth = (double(lo) + double(hi)) / 2;
    double off = 0;
    for (const gbXMLCartesianPoint &p : o.PlaneGeometry.Points)
        off = std::max(off, std::fabs(double(p.z) - depth) - (double(hi) - double(lo)) / 2);
    if (off > OpeningPlaneTolerance)
        return text("IDS_GBXMLOPENINGOFFPLANE", {ArchLineNumber(off, 4), ArchLineNumber(OpeningPlaneTolerance, 6)});
    // The part of the opening inside the surface's outline.
    const ClipperLib::Paths inside = gbXMLClip({gbXMLToClipperPath(o.PlaneGeometry)}, {gbXMLToClipperPath(PlaneGeometry)},
                                               ClipperLib::ctIntersection);
    double within = 0;
    for (const ClipperLib::Path &p : inside)
        within += std::fabs(ClipperLib::Area(p)) / 1e8;
    if (area - within > std::max(OpeningOutsideTolerance, OpeningOutsideShare * area))
        return text("IDS_GBXMLOPENINGOUTSIDE", {ArchLineNumber(area - within, 4), ArchLineNumber(area, 4)});
    return QString();
}

void gbXMLSurface::CalcGeometry(QStringList *tooLarge, std::vector<std::pair<QString, QString>> *leftOut)
{
    float azimuth = Azimuth, tilt = Tilt;
    PlaneGeometry = gbXMLPlanarGeometry();
    PlaneGeometry.RotateFrom(PlanarGeometry, azimuth, tilt);
    // A rectangle that is missing or does not describe the polygon's plane
    // would leave the turned polygon standing on its edge, with no area: turn
    // it by the polygon's own plane instead and take that plane's azimuth and
    // tilt.
    float sizeLo = 0, sizeHi = 0;
    const float size = std::max({PlanarGeometry.GetExtent(0), PlanarGeometry.GetExtent(1), PlanarGeometry.GetExtent(2)});
    if (PlaneGeometry.GetRange(2, sizeLo, sizeHi) && sizeHi - sizeLo > std::max(0.001f, 0.001f * size)) {
        const gbXMLCartesianPoint n = gbXMLNewell(PlanarGeometry);
        tilt = float(std::acos(std::clamp(double(n.z), -1.0, 1.0)) * 57.29577951308232);
        azimuth = std::fabs(n.x) < 1e-6f && std::fabs(n.y) < 1e-6f
                      ? 0.0f
                      : float(std::fmod(std::atan2(double(n.x), double(n.y)) * 57.29577951308232 + 360, 360));
        tilt = std::round(tilt * 1000) / 1000;
        azimuth = std::round(azimuth * 1000) / 1000;
        if (azimuth >= 360)
            azimuth = 0;
        Azimuth = azimuth;
        Tilt = tilt;
        PlaneGeometry = gbXMLPlanarGeometry();
        PlaneGeometry.RotateFrom(PlanarGeometry, azimuth, tilt);
    }
    if (Width <= 0 || Height <= 0) {
        Width = PlaneGeometry.GetExtent(0);
        Height = PlaneGeometry.GetExtent(1);
    }
    Area = PlaneGeometry.Area();
    FOpeningsArea = 0;
    // The openings' areas add up to at most the surface's (a rounding's
    // worth beyond it is allowed); an opening that would take them further
    // is left out.
    const double gross = Area > 0 ? double(Area) : double(Width) * double(Height);
    const double limit = gross * (1 + 1e-4) + 0.001;
    double covered = 0;
    std::vector<gbXMLOpening> kept;
    kept.reserve(Openings.size());
    for (gbXMLOpening &o : Openings) {
        o.CalcGeometry(azimuth, tilt);
        if (leftOut) {
            if (const QString why = OpeningProblem(o); !why.isEmpty()) {
                leftOut->push_back({o.ID.isEmpty() ? o.Name : o.ID, why});
                continue;
            }
        }
        if (covered + double(o.Area) > limit) {
            if (tooLarge)
                *tooLarge << (o.ID.isEmpty() ? o.Name : o.ID);
            continue;
        }
        covered += double(o.Area);
        kept.push_back(std::move(o));
    }
    Openings = std::move(kept);
    for (gbXMLOpening &o : Openings) {
        gbXMLCartesianPoint p;
        o.GetInteriorPoint(p);
        o.InsideHost = PlaneGeometry.Contains(p);
        if (o.InsideHost)
            FOpeningsArea += o.Area;
    }
    Area = std::max(0.0f, Area - FOpeningsArea);
}

// --- inside surfaces

namespace {

void gbXMLClipByShell(const gbXMLSurface &surface, const gbXMLClosedShell &shell, ClipperLib::Paths &paths)
{
    const long long surfaceKey = gbXMLPlaneKey(surface.PlaneGeometry);
    std::vector<std::pair<long long, gbXMLPlanarGeometry>> candidates;
    std::vector<long long> keys;
    for (const gbXMLPlanarGeometry &p : shell.Polygons) {
        if (!p.HasSameNormal(surface.PlanarGeometry))
            continue;
        gbXMLPlanarGeometry q;
        q.RotateFrom(p, surface.Azimuth, surface.Tilt);
        const long long key = gbXMLPlaneKey(q);
        if (std::llabs(key - surfaceKey) < 1000) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
            candidates.emplace_back(key, std::move(q));
        }
    }
    if (keys.empty())
        return;
    long long chosen = keys.front();
    for (long long k : keys)
        if (std::llabs(k - surfaceKey) < std::llabs(chosen - surfaceKey))
            chosen = k;
    ClipperLib::Paths clip;
    for (const auto &[key, q] : candidates)
        if (key == chosen)
            clip.push_back(gbXMLToClipperPath(q));
    if (clip.size() > 1)
        clip = gbXMLClip(clip, {}, ClipperLib::ctUnion);
    paths = gbXMLClip(paths, clip, ClipperLib::ctIntersection);
}

} // namespace

void gbXMLSurface::CalcInsideSurfaceOfSpaces(const gbXMLMain &model)
{
    CalcInsideSurfaceOfSpaces([&model](const QString &id) { return model.FindSpace(id); });
}

void gbXMLSurface::CalcInsideSurfaceOfSpaces(const std::function<const gbXMLSpace *(const QString &)> &find)
{
    int n = GetAdjacentSpaceCount();
    if (n == 2 && AdjacentSpaceIds[0] == AdjacentSpaceIds[1])
        n = 1;
    if (n == 0)
        return;
    const gbXMLSpace *s1 = find(AdjacentSpaceIds[0]);
    if (!s1)
        return;
    const gbXMLSpace *s2 = n == 2 ? find(AdjacentSpaceIds[1]) : nullptr;
    CalcInsideSurface(s1->Shell.ClosedShell, s2 ? &s2->Shell.ClosedShell : nullptr);
}

void gbXMLSurface::CalcInsideSurface(const gbXMLClosedShell &shell1, const gbXMLClosedShell *shell2)
{
    ClipperLib::Paths paths{gbXMLToClipperPath(PlaneGeometry)};
    gbXMLClipByShell(*this, shell1, paths);
    if (shell2)
        gbXMLClipByShell(*this, *shell2, paths);
    if (paths.empty())
        return;
    const bool log = LogOn("gbXML");
    if (log)
        WriteLine(QStringLiteral("CalcInsideSurface SurfaceID:") + ID, "gbXML");
    double sum = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const double a = std::fabs(ClipperLib::Area(paths[i]));
        sum += a;
        if (log)
            WriteLine(QStringLiteral(" i:") + QString::number(i) + QStringLiteral(" A:") + QString::number(a), "gbXML");
    }
    float inside = float(sum / 1e8);
    if (log)
        WriteLine(QStringLiteral(" A:") + QString::number(double(inside)), "gbXML");
    // The shell's inner face can be smaller than openings placed on the wall's
    // centre line; a wall filled by its windows keeps nothing, not less.
    inside = std::max(0.0f, inside - FOpeningsArea);
    if (log)
        WriteLine(QStringLiteral(" A-lpSurface->FOpeningsArea:") + QString::number(double(inside)), "gbXML");
    if (Area - 0.001f > inside) {
        Area = inside;
        ClipperLib::cInt x0 = paths[0].empty() ? 0 : paths[0][0].X, x1 = x0;
        ClipperLib::cInt y0 = paths[0].empty() ? 0 : paths[0][0].Y, y1 = y0;
        for (const ClipperLib::Path &p : paths)
            for (const ClipperLib::IntPoint &q : p) {
                x0 = std::min(x0, q.X), x1 = std::max(x1, q.X);
                y0 = std::min(y0, q.Y), y1 = std::max(y1, q.Y);
            }
        Width = float(double(x1 - x0) / 10000);
        Height = float(double(y1 - y0) / 10000);
    }
}

// --- line lengths

void gbXMLSurface::CalcWallLineLength()
{
    const float x = PlaneGeometry.HorizontalExtent();
    Length = std::min(x, Width);
    Log("CalcLineLength", [&] { return QStringLiteral("CalcLineLength Wall surface: ") + ID; });
}

void gbXMLSurface::AddFloorLineLength(const gbXMLSurface &wall)
{
    AddFloorLineLength(wall, LogOn("CalcLineLength"));
}

void gbXMLSurface::AddFloorLineLength(const gbXMLSurface &wall, bool log)
{
    if (log)
        WriteLine(QStringLiteral("CalcLineLength Floor surface: ") + ID + QStringLiteral(" Wall Surface: ") + wall.ID,
                  "CalcLineLength");
    float a = PlanarGeometry.CalcLineLength(wall.PlanarGeometry, log);
    a = std::min(a, wall.Width);
    Length += a;
    for (const gbXMLOpening &o : Openings)
        Length += o.GetLineLength(wall, log);
}

// --- where the walls stand

namespace {

struct gbXMLBox {
    float Lo[3] = {0, 0, 0};
    float Hi[3] = {0, 0, 0};
    bool Any = false;

    void Add(const gbXMLPlanarGeometry &g)
    {
        for (const gbXMLCartesianPoint &p : g.Points)
            for (int axis = 0; axis < 3; ++axis) {
                const float v = p.Coordinate(axis);
                Lo[axis] = Any ? std::min(Lo[axis], v) : v;
                Hi[axis] = Any ? std::max(Hi[axis], v) : v;
                if (axis == 2)
                    Any = true;
            }
    }
    double Diagonal() const
    {
        double d = 0;
        for (int axis = 0; axis < 3; ++axis)
            d += (double(Hi[axis]) - Lo[axis]) * (double(Hi[axis]) - Lo[axis]);
        return std::sqrt(d);
    }
    double Magnitude() const
    {
        double m = 0;
        for (int axis = 0; axis < 3; ++axis)
            m = std::max({m, std::fabs(double(Lo[axis])), std::fabs(double(Hi[axis]))});
        return m;
    }
    // Whether the boxes come closer than the margin in every axis.
    bool Near(const gbXMLBox &o, double margin) const
    {
        for (int axis = 0; axis < 3; ++axis)
            if (double(Lo[axis]) > double(o.Hi[axis]) + margin || double(o.Lo[axis]) > double(Hi[axis]) + margin)
                return false;
        return true;
    }
};

// The outline a floor's line length is taken of: the floor and the openings
// that do not lie inside it (those inside add nothing).
gbXMLBox gbXMLFloorBox(const gbXMLSurface &floor)
{
    gbXMLBox box;
    box.Add(floor.PlanarGeometry);
    for (const gbXMLOpening &o : floor.Openings)
        if (!o.InsideHost)
            box.Add(o.PlanarGeometry);
    return box;
}

// Two edges have a common length only when they lie on one line within the
// comparison's tolerance (directions equal to 1e-5 per component), so a wall
// that adds to a floor comes within about 2e-5 x (the two outlines' sizes) of
// it, plus the rounding of coordinates of that magnitude. The margin is five
// times that with a centimetre to spare.
double gbXMLNearMargin(double floorSize, double wallSize, double magnitude)
{
    return 1e-4 * (floorSize + wallSize + magnitude) + 0.01;
}

constexpr double gbXMLCellSize = 4.0; // m, the index's squares in plan

} // namespace

// The exterior and underground walls of the campus in their order, with
// their boxes, and for each square of the plan the walls that reach it.
struct gbXMLWallIndex {
    const gbXMLSurface *Data = nullptr;
    size_t Count = 0;
    std::vector<int> Walls; // surface indices
    std::vector<gbXMLBox> Boxes;
    std::vector<double> Sizes;
    double MaxSize = 0;
    double Magnitude = 0;
    QHash<qint64, std::vector<int>> Cells; // square -> positions in Walls
    // The walls that reach more squares than a wall is entered in (and any
    // whose box is no number): looked at for every floor.
    std::vector<int> Wide;

    // A wall is entered in at most this many squares; a floor looks at
    // squares only while they are fewer than the walls there are.
    static constexpr double MaxSquaresPerWall = 1024;

    static qint64 Cell(long long x, long long y) { return (qint64(x) << 32) ^ qint64(quint32(y)); }
    // The square of a coordinate; far beyond the coordinates a model may
    // hold (core/FieldRanges.h) all coordinates share the outermost square,
    // so that no conversion overflows.
    static long long Square(double v)
    {
        constexpr double limit = 1e12;
        if (!(v > -limit))
            v = -limit;
        else if (v > limit)
            v = limit;
        return (long long)std::floor(v / gbXMLCellSize);
    }
    // How many squares the range covers, as a double so that it cannot
    // overflow.
    static double Squares(long long x0, long long x1, long long y0, long long y1)
    {
        return (double(x1) - double(x0) + 1) * (double(y1) - double(y0) + 1);
    }
};

gbXMLCampus::WallIndexScope::WallIndexScope(const gbXMLCampus &campus) : m_campus(campus)
{
    auto index = std::make_shared<gbXMLWallIndex>();
    index->Data = campus.Surfaces.data();
    index->Count = campus.Surfaces.size();
    for (size_t i = 0; i < campus.Surfaces.size(); ++i) {
        const gbXMLSurface &s = campus.Surfaces[i];
        gbXMLBox box;
        box.Add(s.PlanarGeometry);
        index->Magnitude = std::max(index->Magnitude, box.Magnitude());
        if (s.surfaceType != 1 && s.surfaceType != 6)
            continue;
        index->Walls.push_back(int(i));
        index->Boxes.push_back(box);
        index->Sizes.push_back(box.Diagonal());
        index->MaxSize = std::max(index->MaxSize, index->Sizes.back());
    }
    for (const gbXMLSurface &s : campus.Surfaces)
        for (const gbXMLOpening &o : s.Openings) {
            gbXMLBox box;
            box.Add(o.PlanarGeometry);
            index->Magnitude = std::max(index->Magnitude, box.Magnitude());
        }
    for (size_t k = 0; k < index->Walls.size(); ++k) {
        const gbXMLBox &box = index->Boxes[k];
        if (!box.Any)
            continue;
        const long long x0 = gbXMLWallIndex::Square(box.Lo[0]), x1 = gbXMLWallIndex::Square(box.Hi[0]);
        const long long y0 = gbXMLWallIndex::Square(box.Lo[1]), y1 = gbXMLWallIndex::Square(box.Hi[1]);
        if (!std::isfinite(index->Sizes[k]) ||
            gbXMLWallIndex::Squares(x0, x1, y0, y1) > gbXMLWallIndex::MaxSquaresPerWall) {
            index->Wide.push_back(int(k));
            continue;
        }
        for (long long x = x0; x <= x1; ++x)
            for (long long y = y0; y <= y1; ++y)
                index->Cells[gbXMLWallIndex::Cell(x, y)].push_back(int(k));
    }
    campus.m_wallIndex.Index = std::move(index);
}

gbXMLCampus::WallIndexScope::~WallIndexScope()
{
    m_campus.m_wallIndex.Index.reset();
}

void gbXMLCampus::CalcSurfaceLineLength(gbXMLSurface &surface, bool isEarthContact, bool isFloor) const
{
    if (!isEarthContact)
        return;
    if (!isFloor) {
        surface.CalcWallLineLength();
        return;
    }
    surface.Length = 0;
    // The flag is looked up once; with it on, every pair is written out.
    const bool log = LogOn("CalcLineLength");
    const gbXMLWallIndex *index = m_wallIndex.Index.get();
    if (log || !index || index->Data != Surfaces.data() || index->Count != Surfaces.size()) {
        for (const gbXMLSurface &wall : Surfaces)
            if (&wall != &surface && (wall.surfaceType == 1 || wall.surfaceType == 6))
                surface.AddFloorLineLength(wall, log);
        return;
    }
    // A wall that adds nothing adds 0: leaving out the walls that cannot
    // touch the floor, in their order, gives the sum of all.
    const gbXMLBox floor = gbXMLFloorBox(surface);
    if (!floor.Any)
        return;
    const double floorSize = floor.Diagonal();
    const double margin = gbXMLNearMargin(floorSize, index->MaxSize, index->Magnitude);
    std::vector<int> near;
    const auto consider = [&](int k) {
        if (index->Boxes[size_t(k)].Near(floor, gbXMLNearMargin(floorSize, index->Sizes[size_t(k)], index->Magnitude)))
            near.push_back(k);
    };
    const long long x0 = gbXMLWallIndex::Square(floor.Lo[0] - margin), x1 = gbXMLWallIndex::Square(floor.Hi[0] + margin);
    const long long y0 = gbXMLWallIndex::Square(floor.Lo[1] - margin), y1 = gbXMLWallIndex::Square(floor.Hi[1] + margin);
    // The walk is bounded by the model: a floor that reaches more squares
    // than there are walls looks at each wall instead, which finds the same
    // ones (every wall near it reaches a square the floor reaches).
    if (!std::isfinite(margin) || gbXMLWallIndex::Squares(x0, x1, y0, y1) > double(index->Walls.size())) {
        for (size_t k = 0; k < index->Walls.size(); ++k)
            consider(int(k));
    } else {
        for (long long x = x0; x <= x1; ++x)
            for (long long y = y0; y <= y1; ++y) {
                const auto it = index->Cells.constFind(gbXMLWallIndex::Cell(x, y));
                if (it == index->Cells.constEnd())
                    continue;
                for (int k : *it)
                    consider(k);
            }
        for (int k : index->Wide)
            consider(k);
    }
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (int k : near) {
        const gbXMLSurface &wall = Surfaces[size_t(index->Walls[size_t(k)])];
        if (&wall != &surface)
            surface.AddFloorLineLength(wall, false);
    }
}

void gbXMLCampus::CalcSurfaceLineLength(const Panel *structure, gbXMLSurface &surface) const
{
    if (structure)
        CalcSurfaceLineLength(surface, structure->Type.IsEarthContact(), structure->Type.IsFloor());
}

// --- surfaces of different rooms in one place

std::vector<gbXMLOverlap> gbXMLOverlappingSurfaces(const std::vector<gbXMLSurface> &surfaces,
                                                   const std::vector<qsizetype> &copies)
{
    // Each face in its plane: the unit normal turned so that its largest
    // component is positive (a face written either way round), its distance
    // from the origin, and its outline seen along that largest axis.
    struct Face {
        size_t Index = 0;
        double Distance = 0;
        double Foreshortening = 1; // the normal's largest component
        double Area = 0;
        ClipperLib::Path Outline;
        ClipperLib::IntRect Box{};
    };
    std::map<std::array<long, 3>, std::vector<Face>> planes;
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const gbXMLSurface &s = surfaces[i];
        const std::vector<gbXMLCartesianPoint> &points = s.PlanarGeometry.Points;
        if ((i < copies.size() && copies[i] >= 0) || !IsExteriorKind(s.surfaceType) || s.AdjacentSpaceIds.size() != 1 ||
            points.size() < 3)
            continue;
        auto n = gbXMLPlanarGeometry::NewellVector(points);
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 0))
            continue;
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(n[size_t(k)]) > std::fabs(n[size_t(axis)]))
                axis = k;
        const double sign = n[size_t(axis)] < 0 ? -1 : 1;
        for (double &c : n)
            c = c * sign / length;
        Face face;
        face.Index = i;
        face.Foreshortening = n[size_t(axis)];
        face.Area = length / 2;
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (const gbXMLCartesianPoint &p : points) {
            face.Distance += (double(p.x) * n[0] + double(p.y) * n[1] + double(p.z) * n[2]) / double(points.size());
            face.Outline.emplace_back(ClipperLib::cInt(std::llround(double(p.Coordinate(u)) * 10000)),
                                      ClipperLib::cInt(std::llround(double(p.Coordinate(v)) * 10000)));
        }
        face.Box = {face.Outline[0].X, face.Outline[0].Y, face.Outline[0].X, face.Outline[0].Y};
        for (const ClipperLib::IntPoint &p : face.Outline) {
            face.Box.left = std::min(face.Box.left, p.X);
            face.Box.top = std::min(face.Box.top, p.Y);
            face.Box.right = std::max(face.Box.right, p.X);
            face.Box.bottom = std::max(face.Box.bottom, p.Y);
        }
        planes[{std::lround(n[0] * 1000), std::lround(n[1] * 1000), std::lround(n[2] * 1000)}].push_back(
            std::move(face));
    }
    std::vector<gbXMLOverlap> overlaps;
    for (auto &[direction, faces] : planes) {
        std::sort(faces.begin(), faces.end(), [](const Face &a, const Face &b) { return a.Distance < b.Distance; });
        for (size_t a = 0; a < faces.size(); ++a)
            for (size_t b = a + 1; b < faces.size() && faces[b].Distance - faces[a].Distance <=
                                                           gbXMLPlanarGeometry::PlaneTolerance;
                 ++b) {
                const Face &p = faces[a], &q = faces[b];
                if (surfaces[p.Index].AdjacentSpaceIds.first() == surfaces[q.Index].AdjacentSpaceIds.first() ||
                    p.Box.right <= q.Box.left || q.Box.right <= p.Box.left || p.Box.bottom <= q.Box.top ||
                    q.Box.bottom <= p.Box.top)
                    continue;
                double common = 0;
                for (const ClipperLib::Path &part : gbXMLClip({p.Outline}, {q.Outline}, ClipperLib::ctIntersection))
                    common += std::fabs(ClipperLib::Area(part)) / 1e8;
                common /= p.Foreshortening;
                if (common > std::max(gbXMLOverlap::Tolerance, gbXMLOverlap::Share * std::min(p.Area, q.Area)))
                    overlaps.push_back({std::min(p.Index, q.Index), std::max(p.Index, q.Index), common});
            }
    }
    // In the order of the file.
    std::sort(overlaps.begin(), overlaps.end(), [](const gbXMLOverlap &a, const gbXMLOverlap &b) {
        return a.First != b.First ? a.First < b.First : a.Second < b.Second;
    });
    return overlaps;
}
