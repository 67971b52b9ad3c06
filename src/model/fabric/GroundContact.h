#pragma once

#include <QtGlobal>

class Panel;

// Heat loss of structures in contact with the ground: the tables of the
// Hungarian standard for floors (type 2) and walls (type 9) in the ground, and
// the EN ISO 13370 values of basement walls (type 25) and of floors (type 26).
// The structure fills the inputs from its own fields and takes the results
// back (Panel::CalcGroundContact).

// The tabled linear heat-loss value (W/mK) of a floor (panelType 2) or wall
// in the ground (9) at a floor level (m, negative below ground) and the U of
// its layers without surface resistances. edge is set when the look-up was
// held at the table's edge (GroundTableEdge).
float GroundTableValue(int panelType, float floorLevel, float layerU, bool &edge);

struct GroundContactInput {
    float U = 0;               // the layered U with surface resistances (CalculatedU)
    float LayerThickness = 0;  // sum of the layer thicknesses, cm (type 25)
    float FloorLevel = 0;      // m, negative below ground
    float EarthLambda = 0;     // W/mK
    float FloorU = 0;          // type 25: U of the basement floor
    float BaseWidth = 0;       // type 26: wall thickness, m
    float FloorIsolationThickness = 0; // cm
    float FloorIsolationResist = 0;    // m2K/W
    float FloorIsolationWidth = 0;     // m
    float FloorIsolationHeight = 0;    // m
    qint16 ISOCorrectionMode = 0;      // 0 edge insulation, 1 coupling value
    float L2D = 0;             // W/mK
    float WallHeight = 0;      // m
    float FloorWidth = 0;      // m
    float WallU = 0;           // W/m2K
    float Area = 0;            // m2
    float Perimeter = 0;       // m
    float PlinthWallU = 0;     // W/m2K; with a floor level above 0.5 m: suspended floor
};

struct BasementWallResult {
    bool Computed = false;  // only for a positive U
    float CalculatedU = 0;  // z x U of the wall, W/mK
    float AverageU = 0;     // U of the wall, W/m2K
    float BaseWidth = 0;    // wall thickness, m
};

struct FloorISOResult {
    float FloorISOdt = 0;   // equivalent thickness, m
    float FloorISOPszi = 0; // edge linear transmittance, W/mK
    float AverageU = 0;     // floor U with its edge, W/m2K
};

// Type 25. Ground without conductivity passes no heat: a conductivity of 0
// or less gives the values 0.
BasementWallResult CalcBasementWallISO(const GroundContactInput &in);
// Type 26; a ground conductivity of 0 or less gives the values 0.
FloorISOResult CalcFloorISO(const GroundContactInput &in);
// The floor formula of type 26 for the working thickness v and the
// characteristic dimension bDash (B'); 0 when either is not positive.
float FloorISOFormula(const GroundContactInput &in, float v, float bDash);

// The ground-contact step of the U-value calculation for a structure of a
// length-based kind; layerU is 1 over its layers' resistance without the
// surface resistances. Types 2 and 9 take the tabled value into CalculatedU
// (GroundTableEdge at a table edge), type 25 its basement-wall value, type 26 its
// floor values; other kinds are left alone.
void CalcGroundContact(Panel &panel, float layerU);
