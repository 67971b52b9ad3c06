#pragma once

#include <QString>

#include <limits>

// What the CAD project and gbXML imports hand to the boundary set-up for one
// element, after they have read it from their files.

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

// A room of a CAD project as the other side of an element.
struct TArchLineRoom {
    float WinterTemp = 20;
    float SummerTemp = 26;
    bool Heated = true;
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

// The space on the other side of a gbXML surface or opening.
struct gbXMLSpace {
    float WinterTemp = 20;
    float SummerTemp = 26;
    bool Heated = true;
};
