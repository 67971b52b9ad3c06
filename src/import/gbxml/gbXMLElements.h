#pragma once

#include "import/cad/ArchLineRoom.h"
#include "import/gbxml/gbXMLGeometry.h"
#include "model/rooms/ImportedRecords.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The records of a gbXML model's surfaces, openings and spaces, as its reader
// fills them. What the room and boundary set-up reads of them is their base
// record (model/rooms/ImportedRecords.h); the set-up writes the space's
// temperatures back when a room template gave the room its own.

struct gbXMLSurface;
struct gbXMLClosedShell;
struct gbXMLSpace;
class Boundary;
class Panel;

// A window or door of a gbXML model.
struct gbXMLOpening : gbXMLOpeningRecord {
    QString Name;
    int openingType = 0; // index into the opening-type names
    float UValue = 0;    // W/m2K, 0 when none is given
    QString constructionIdRef;
    QString windowTypeIdRef;
    float Azimuth = 0; // the rectangle's, as written
    float Tilt = 0;
    gbXMLPlanarGeometry PlanarGeometry; // as read
    gbXMLPlanarGeometry PlaneGeometry;  // turned into the host's plane
    bool InsideHost = false;
    // Why the outline as read is none (empty when it is one or there is
    // none).
    QString GeometryProblem;

    void Read(const XmlNode &node, gbXMLMain &model);
    void CalcGeometry(float azimuth, float tilt);
    void GetInteriorPoint(gbXMLCartesianPoint &point) const;
    // The outline's sides when it is a rectangle (its extents match its area).
    bool GetPolygonSize(float &width, float &height) const;
    float GetLineLength(const gbXMLSurface &wall) const;
    float GetLineLength(const gbXMLSurface &wall, bool log) const;
    float GetWidth() const { return Width; }
    float GetHeight() const { return Height; }

    // The opening's boundary in a room (gbXMLItems.cpp); true: add it.
    // Without a structure the template first takes the opening's name (its
    // id for an empty Name), type 10 in an exterior host or 11, and the
    // opening's U when it gives one; the template keeps these changes.
    bool InitBoundary(Boundary &boundary, const Panel *structure, Boundary &templ, const gbXMLSurface &host,
                      const gbXMLSpace *otherSpace) const;
    // The same on a fresh default template (the server's import).
    bool InitBoundaryWithDefaults(Boundary &boundary, const Panel *structure, const gbXMLSurface &host,
                                  const gbXMLSpace *otherSpace) const;
};

// A surface of a gbXML model (its sizes and angles are the base record's).
struct gbXMLSurface : gbXMLSurfaceRecord {
    QString Name;
    QString Description;
    int surfaceType = 0; // index into the surface-type names
    QString constructionIdRef;
    QStringList AdjacentSpaceIds; // at most two, each once
    // The AdjacentSpaceId elements not taken: repeats of a space already
    // named, and spaces beyond the second.
    qint64 RepeatedSpaceIds = 0;
    qint64 FurtherSpaceIds = 0;
    gbXMLPlanarGeometry PlanarGeometry; // as read, with its normal
    gbXMLPlanarGeometry PlaneGeometry;  // turned into its own plane
    float FOpeningsArea = 0;            // openings that lie inside it, m2
    std::vector<gbXMLOpening> Openings;

    int GetTilt() const { return GetTilt0To90(); }
    int GetAzimuth() const { return int(Azimuth); }
    float GetWidth() const { return Width; }
    float GetHeight() const { return Height; }
    bool IsExterior() const;
    int GetAdjacentSpaceCount() const { return int(AdjacentSpaceIds.size()); }
    QString GetAdjacentSpaceId(int i) const { return AdjacentSpaceIds.value(i); }
    int GetOpeningCount() const { return int(Openings.size()); }
    const gbXMLOpening *GetOpening(int i) const
    {
        return i >= 0 && i < GetOpeningCount() ? &Openings[size_t(i)] : nullptr;
    }

    void Read(const XmlNode &node, gbXMLMain &model);
    // Its own and its openings' plane, sizes and areas. An opening that
    // would take the openings' areas beyond the surface's is left out, its
    // id (its name without one) added to tooLarge. With leftOut, an opening
    // that cannot stand in the surface (OpeningProblem) is left out too, its
    // id and why added there.
    void CalcGeometry(QStringList *tooLarge = nullptr, std::vector<std::pair<QString, QString>> *leftOut = nullptr);
    // Why the opening, its geometry computed, is no opening of this surface:
    // its outline does not read or is no polygon, it has no area (outline,
    // else rectangle, below gbXMLPlanarGeometry::SmallestArea), a point of
    // its outline lies more than OpeningPlaneTolerance off the surface's
    // plane, or more of it than OpeningOutsideTolerance (or the share
    // OpeningOutsideShare of its area, when more) lies outside the surface's
    // outline. Empty when it stands.
    QString OpeningProblem(const gbXMLOpening &opening) const;
    static constexpr double OpeningPlaneTolerance = 0.05;  // m
    static constexpr double OpeningOutsideTolerance = 0.01; // m2
    static constexpr double OpeningOutsideShare = 0.01;

    void CalcInsideSurfaceOfSpaces(const gbXMLMain &model);
    // The same with the spaces found by id through find.
    void CalcInsideSurfaceOfSpaces(const std::function<const gbXMLSpace *(const QString &)> &find);
    void CalcInsideSurface(const gbXMLClosedShell &shell1, const gbXMLClosedShell *shell2);
    void CalcWallLineLength();
    void AddFloorLineLength(const gbXMLSurface &wall);
    // The same with the debug flag of the line lengths already looked up.
    void AddFloorLineLength(const gbXMLSurface &wall, bool log);

    // The surface's boundary in a room (gbXMLItems.cpp); false, leaving the
    // boundary alone, for a structure of the unset type. otherSpace is the
    // space on the other side of an interior surface, null for none.
    bool InitBoundary(Boundary &boundary, const Panel &structure, const Boundary &templ, float absorption,
                      float emission, const gbXMLSpace *otherSpace) const;
    // The same on a fresh default template and its own absorption and
    // emission (the server's import).
    bool InitBoundaryWithDefaults(Boundary &boundary, const Panel &structure, const gbXMLSpace *otherSpace) const;
};

// A closed shell of a space: one polygon per PolyLoop, each with its normal.
struct gbXMLClosedShell {
    std::vector<gbXMLPlanarGeometry> Polygons;

    void Read(const XmlNode &node, const gbXMLMain &model);
    float GetHeight() const;
};

struct gbXMLShellGeometry {
    QString id;
    QString unit; // as read; the points are in the document's length unit
    gbXMLClosedShell ClosedShell;

    void Read(const XmlNode &node, const gbXMLMain &model);
    float GetHeight() const { return ClosedShell.GetHeight(); }
};

// A space of a gbXML model: its room's data are the base record's.
struct gbXMLSpace : gbXMLSpaceRecord {
    QString Description;
    QString zoneIdRef;
    QString buildingStoreyIdRef;
    gbXMLShellGeometry Shell;
    QString GroupPath; // '\\' between levels, set when the space is placed
    QString RoomName;
    // Whether the file states its area and its volume (0 among them).
    bool AreaGiven = false;
    bool VolumeGiven = false;

    void Read(const XmlNode &node, gbXMLMain &model);
    QString GetLabel() const;

    // --- the space's room in the open project (gbXMLItems.cpp) ----------
    // The model gives the project (gbXMLMain::Context) and takes the errors
    // (gbXMLMain::ReportError: an ErrorItem on the server, a message box in
    // the wizard). Group modes: 0 storey, 1 building, 2 building\storey,
    // 3 none; naming modes: 0 label, 1 id, 2 Name and Description,
    // 3 Description (the id when that is empty or over 32 characters).
    void SetRoomPlacement(int groupMode, const QString &buildingLabel, const QString &storeyLabel, int namingMode);
    QString MakeRoomName(int namingMode) const;
    // Temperatures and flags from the room of the same group path and name,
    // when there is one; the space keeps its values otherwise.
    void ReadExistingRoom(gbXMLMain &model);
    // The wizard's room list row: caption the room name; group path, Name,
    // id, heating and cooling temperatures, heated and cooled as yes/no.
    void FillListItem(TListItem &row) const;
    // Rows (room, group path, surface id, net area, line length) for the
    // space's surfaces whose mapped structure lies on the ground; the number
    // of rows written from firstRow, respectively read back (column 4 sets
    // the line length; a bad text raises).
    int FillLineLengthGrid(ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                           const std::vector<Panel *> &structures, const QMap<QString, QString> &mapping,
                           std::vector<int> &used) const;
    int ReadLineLengthGrid(const ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                           const std::vector<Panel *> &structures, const QMap<QString, QString> &mapping,
                           std::vector<int> &used) const;
    // Creates the room item (or reuses the one of that name in the group)
    // and fills it from the space; false, reported, when it was not created.
    bool CreateRoom(gbXMLMain &model, qint32 buildingID, bool applyRoomSet);
    // The wizard's boundaries: the room's boundaries replaced by those of the
    // space's surfaces and openings with their mapped structures; the room is
    // calculated and stored. False, reported, on failure.
    bool CreateBoundaries(gbXMLMain &model, const Boundary &templ, float absorption, float emission,
                          const std::vector<Panel *> &structures, const QMap<QString, QString> &mapping,
                          std::vector<int> &used) const;
    // The server's boundaries: structures built from the model's
    // constructions and window types, kept in the cache.
    bool CreateBoundariesFromModel(gbXMLMain &model, std::map<QString, std::unique_ptr<Panel>> &cache) const;
};
