#pragma once

#include "import/cad/ArchLineRoom.h"
#include "import/gbxml/gbXMLGeometry.h"

#include <QString>
#include <QStringList>

#include <limits>
#include <vector>

// What the CAD project and gbXML imports hand to the room and boundary
// set-up, after they have read it from their files. The readers of those
// files fill these records; the model only reads them (the gbXML space gets
// its temperatures back when a room template gave the room its own).

struct gbXMLSurface;
struct gbXMLClosedShell;

// A window or door of a gbXML model.
struct gbXMLOpening {
    QString ID;
    float Width = 0;  // the rectangle's, m
    float Height = 0; // the rectangle's, m
    float Area = 0;   // of its outline in the host's plane, m2
    // The side lengths of its outline.
    float OutlineWidth = 0;
    float OutlineHeight = 0;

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

    void Read(const XmlNode &node, gbXMLMain &model);
    void CalcGeometry(float azimuth, float tilt);
    void GetInteriorPoint(gbXMLCartesianPoint &point) const;
    // The outline's sides when it is a rectangle (its extents match its area).
    bool GetPolygonSize(float &width, float &height) const;
    float GetLineLength(const gbXMLSurface &wall) const;
    float GetWidth() const { return Width; }
    float GetHeight() const { return Height; }
};

// A surface of a gbXML model. Width, Height, Azimuth and Tilt are its
// rectangle's (the inside-surface sizes replace width and height where the
// spaces' shells cut the surface down); Area is the net area, Length the line
// length of a structure in contact with the ground.
struct gbXMLSurface {
    QString ID;
    float Width = 0;
    float Height = 0;
    float Length = 0;
    float Area = 0;
    float Azimuth = 0;
    float Tilt = 90; // as in the file

    QString Name;
    QString Description;
    int surfaceType = 0; // index into the surface-type names
    QString constructionIdRef;
    QStringList AdjacentSpaceIds;
    gbXMLPlanarGeometry PlanarGeometry; // as read, with its normal
    gbXMLPlanarGeometry PlaneGeometry;  // turned into its own plane
    float FOpeningsArea = 0;            // openings that lie inside it, m2
    std::vector<gbXMLOpening> Openings;

    // The whole-degree tilt reduced into 0-180 by steps of 180, then 180
    // minus it when above 90.
    int GetTilt0To90() const
    {
        int t = int(Tilt) % 180;
        if (t < 0)
            t += 180;
        return t > 90 ? 180 - t : t;
    }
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
    void CalcGeometry();
    void CalcInsideSurfaceOfSpaces(const gbXMLMain &model);
    void CalcInsideSurface(const gbXMLClosedShell &shell1, const gbXMLClosedShell *shell2);
    void CalcWallLineLength();
    void AddFloorLineLength(const gbXMLSurface &wall);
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

// A space of a gbXML model: what its room takes from it, and what a surface
// or opening whose other side it is reads of it.
struct gbXMLSpace {
    QString id;
    QString Name;
    QString Description;
    QString TypeCode; // the space type, a name of the space-type table
    float Area = 0;   // m2
    float Height = 0; // m, the height of its shell
    float Volume = 0; // m3
    float WinterTemp = 20; // heating temperature
    float SummerTemp = 26; // cooling temperature
    bool Heated = true;
    bool Cooled = false;

    QString zoneIdRef;
    QString buildingStoreyIdRef;
    gbXMLShellGeometry Shell;
    QString GroupPath; // '\\' between levels, set when the space is placed
    QString RoomName;

    void Read(const XmlNode &node, gbXMLMain &model);
    QString GetLabel() const;
};

// One row of the gbXML import's space-type table: what a space of that type
// becomes. RoomTemplate names a room template of the project; empty for none.
struct gbXMLSpaceType {
    QString Name;
    bool Heated = true;
    bool Cooled = false;
    QString RoomTemplate;
};

// The row of that name, else the first row, else none (an empty table).
inline const gbXMLSpaceType *FindSpaceType(const std::vector<gbXMLSpaceType> &table, const QString &name)
{
    for (const gbXMLSpaceType &row : table)
        if (row.Name == name)
            return &row;
    return table.empty() ? nullptr : &table.front();
}
