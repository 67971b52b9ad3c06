#pragma once

#include "platform/Xml.h"

#include <QtGlobal>

#include <array>
#include <vector>

// The tilt columns of the monthly tables: 0, 30, 45, 60 and 90 degrees.
inline constexpr std::array<qint16, 5> SimpleMetTilts{0, 30, 45, 60, 90};
// The column of a tilt among SimpleMetTilts, -1 when it is none of them.
int SimpleMetTiltColumn(int tilt);

// One table of monthly shading factors for one obstacle type, obstacle angle
// and window tilt; columns north, north-east, east, south-east, south.
class TSimpleMetShadow {
public:
    enum Kind : qint16 { Horizon = 0 /* "Fh" */, Overhang = 1 /* "Fv" */, Fin = 2 /* "Ff" */, Other = 3 };

    qint16 Type = Other;
    qint16 Angle = 0; // Gamma
    qint16 Tilt = 0;  // Gradient
    std::array<std::array<float, 5>, 12> Factors;

    TSimpleMetShadow();
    void ReadXML(const XmlNode &element);
    // The twelve factors of an orientation 0..7; the western ones take the
    // mirrored eastern columns.
    void GetMonthlyColumn(qint16 orientation, float out[12]) const;
};

// The simple monthly climate: temperatures, mean global irradiance on planes
// of eight orientations and five tilts, and the shading tables.
class TSimpleMetData {
public:
    std::array<float, 12> Temp{};
    float AnnualMeanTemp = 0;
    // [month][orientation 0..7 from north, clockwise][tilt column], W/m2.
    std::array<std::array<std::array<float, 5>, 8>, 12> IGlobal{};
    std::vector<TSimpleMetShadow> Shadows;

    void ReadXML(const XmlNode &element);
    // Side 0, 1: fins; 2: overhang; 3: obstacle below. Twelve 1s when no
    // table has the type, angle and tilt.
    void GetShadowFactors(int side, qint16 angle, qint16 tilt, qint16 orientation, float out[12]) const;
};
