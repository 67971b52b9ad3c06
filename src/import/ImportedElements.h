#pragma once

#include <QString>

#include <limits>
#include <vector>

// What the CAD project and gbXML imports hand to the room and boundary
// set-up, after they have read it from their files. The readers of those
// files fill these records; the model only reads them (the gbXML space gets
// its temperatures back when a room template gave the room its own).

// A wall, floor, roof or opening of a CAD project.
struct TArchLineBoundary {
    static constexpr const char *NoNeighbour = "-1";

    float Width = 0;  // m
    float Height = 0; // m
    float Length = 0; // m
    float Area = 0;   // net, m2
    float Compass = 0;
    float Tilt = 90;
    QString NeighbourID = QString::fromLatin1(NoNeighbour);
    // Not a number when the project gives none.
    float WinterTemp = std::numeric_limits<float>::quiet_NaN();
    float SummerTemp = std::numeric_limits<float>::quiet_NaN();
    int Heated = -1; // -1 not given, 0 not heated, otherwise heated

    bool NamesNeighbour() const { return NeighbourID != QLatin1String(NoNeighbour); }
};

// A room of a CAD project: what the room takes from it, and what an element
// whose other side it is reads of it.
struct TArchLineRoom {
    QString ID;       // the CAD program's identifier of the room
    QString Function; // function text
    float Area = 0;   // m2
    float Volume = 0; // m3
    float Height = 0; // m
    float WinterTemp = 20; // heating temperature
    float SummerTemp = 26; // cooling temperature
    bool Heated = true;
    bool Cooled = false;
};

// A surface of a gbXML model.
struct gbXMLSurface {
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
struct gbXMLOpening {
    QString ID;
    float Width = 0;
    float Height = 0;
    float Area = 0;
    // The side lengths of its outline.
    float OutlineWidth = 0;
    float OutlineHeight = 0;
};

// A space of a gbXML model: what its room takes from it, and what a surface
// or opening whose other side it is reads of it.
struct gbXMLSpace {
    QString id;
    QString Name;
    QString Description;
    QString TypeCode; // the space type, a name of the space-type table
    float Area = 0;   // m2
    float Height = 0; // m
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
