#pragma once

#include <QLatin1String>
#include <QString>

#include <limits>
#include <vector>

// What the CAD project and gbXML imports hand to the room and boundary
// set-up (Room::InitFromArchLineRoom, Room::InitFromGbXMLSpace,
// Boundary::InitFromArchLineItem, InitFromGbXMLSurface, InitFromGbXMLOpening):
// the part of their records that the set-up reads. The imports' own records
// derive from these and add what their readers and wizards need.

// A surface of a CAD project room (ARCHLine.XP, ARCAD, Pelsiro, spreadsheet).
struct CadSurfaceRecord {
    static constexpr const char *OuterSurface = "-1";

    float Area = 0;       // net, m2
    float x = 0;          // width (walls: length), m
    float y = 0;          // height, m
    float LineLength = 0; // edge length of length-based structures, m
    qint16 Compass = 0;   // degrees
    qint16 Gradient = 0;  // degrees, 90 vertical
    // ID of the room on the other side; "-1" marks an outer surface.
    QString OtherSideRoomID;
    // Not a number when the source gives none.
    float OtherSideTempWinter = std::numeric_limits<float>::quiet_NaN();
    float OtherSideTempSummer = std::numeric_limits<float>::quiet_NaN();
    qint16 OtherSideHeated = -1; // -1 not given, 0 unheated, otherwise heated

    // Every surface but an outer one has another side, also one whose
    // other-side ID is empty or names no room.
    bool HasOtherSide() const { return OtherSideRoomID != QLatin1String(OuterSurface); }
};

// A room of a CAD project.
struct CadRoomRecord {
    QString ID; // the source's identifier; spreadsheets: the room's name
    QString RoomFunction;
    float RoomArea = 0;   // m2
    float RoomVolume = 0; // m3
    float RoomHeight = 0; // m
    float WinterTemperature = 20; // design temperatures, degrees C
    float SummerTemperature = 26;
    qint16 Heated = 1;     // non-zero: heated
    qint16 Climatized = 1; // non-zero: air-conditioned
};

// A surface of a gbXML model. Width, Height, Azimuth and Tilt are its
// rectangle's (the inside-surface sizes replace width and height where the
// spaces' shells cut the surface down); Area is the net area, Length the line
// length of a structure in contact with the ground.
struct gbXMLSurfaceRecord {
    QString ID;
    float Width = 0;
    float Height = 0;
    float Length = 0;
    float Area = 0;
    float Azimuth = 0;
    float Tilt = 90; // as in the file

    // The whole-degree tilt reduced into 0-180 by steps of 180, then 180
    // minus it when above 90.
    int GetTilt0To90() const
    {
        int t = int(Tilt) % 180;
        if (t < 0)
            t += 180;
        return t > 90 ? 180 - t : t;
    }
};

// A window or door of a gbXML model.
struct gbXMLOpeningRecord {
    QString ID;
    float Width = 0;  // the rectangle's, m
    float Height = 0; // the rectangle's, m
    float Area = 0;   // of its outline in the host's plane, m2
    // The side lengths of its outline.
    float OutlineWidth = 0;
    float OutlineHeight = 0;
};

// A space of a gbXML model: what its room takes from it, and what a surface
// or opening whose other side it is reads of it.
struct gbXMLSpaceRecord {
    QString id;
    QString Name;
    QString TypeCode; // the space type, a name of the space-type table
    float Area = 0;   // m2
    float Height = 0; // m, the height of its shell
    float Volume = 0; // m3
    float WinterTemp = 20; // heating temperature
    float SummerTemp = 26; // cooling temperature
    bool Heated = true;
    bool Cooled = false;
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
