#pragma once

#include "SolarGeometry.h"

#include <QtGlobal>

#include <array>

class TSimpleMetData;

// What a boundary hands over for one near obstacle: h the glazing length
// across which its shadow moves, k the frame width on that side, s the
// obstacle's distance from the glazing edge and d its depth (metres).
struct CoveringSide {
    float h = 0;
    float k = 0;
    float s = 0;
    float d = 0;
};

// What a boundary hands over to build its covering.
struct CoveringSource {
    float Azimuth = 0; // compass
    float Tilt = 90;
    std::array<quint8, 12> Mask{};
    std::array<CoveringSide, 4> Sides{}; // left, right, top, bottom
};

// One near obstacle of a glazed surface: 0 left fin, 1 right fin, 2 overhang
// above, 3 obstacle below.
class ENISO52010CoveringSide {
public:
    float h = 0;       // edge length
    float g = 0;       // near offset
    float d = 0;       // depth
    float g2 = 0;      // near offset again
    float hFar = 0;    // far offset h'
    float A1 = 0;      // near angle
    float A2 = 0;      // far angle

    void Set(int side, bool vertical, const CoveringSide &source);
    bool Equals(const ENISO52010CoveringSide &o) const { return h == o.h && g == o.g && d == o.d; }
    float GetShadedFraction(int side, const ENISO52010Plane &plane, const ENISO52010Hour &hour) const;
    float GetObstacleAngle(int side) const;
};

// The shading of a glazed surface: far obstacles as a mask over the sky in
// front of it and up to four near obstacles at its edges.
class ENISO52010Covering {
public:
    enum : qint16 { MaskFlag = 0x10 };

    qint16 Flags = 0;
    std::array<quint8, 12> Mask{};
    std::array<ENISO52010CoveringSide, 4> Sides{};

    ENISO52010Covering() = default;
    explicit ENISO52010Covering(const CoveringSource &boundary);

    bool Equals(const ENISO52010Covering &o) const;
    void Assign(const ENISO52010Covering &o) { *this = o; }
    void Clear() { Flags = 0; }
    bool HasSide(int n) const { return (Flags & (1 << n)) != 0; }

    // The factor 0..1 on the direct radiation of the hour.
    float GetShadingFactor(const ENISO52010Plane &plane, const ENISO52010Hour &hour) const;
    // The monthly factors from the simple data's shading tables: their
    // product over the sides, and their smallest value (over every side of a
    // vertical window, only the overhang's of an inclined one).
    void GetSimpleShadingFactors(qint16 orientation, qint16 tilt, const TSimpleMetData &simple, float product[12],
                                 float minimum[12]) const;

private:
    void SetSide(int n, bool vertical, const CoveringSide &source);
};
