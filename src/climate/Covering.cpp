/*
 * Works out how much direct sun reaches a glazed surface past a mask of far obstacles and up to
 * four near ones. The constructor turns the boundary's measures into offsets and angles and
 * records in Flags which obstacles count; the other methods consult Flags before reading a side or
 * the mask. Hourly shading comes from the sun's position, monthly shading from tables looked up by
 * obstacle angle.
 */
#include "Covering.h"

#include "SimpleMetData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double CoveringDegree = std::numbers::pi / 180.0;

} // namespace

void ENISO52010CoveringSide::Set(int side, bool vertical, const CoveringSide &source)
{
    h = source.h;
    d = source.d;
    // Here the far offset lies below the near one, so A2 is smaller than A1 and GetShadedFraction
    // reverses its comparisons for side 3.
    if (side == 3 && vertical) {
        g = source.s - source.k;
        hFar = source.s - source.k - source.h;
    } else {
        g = source.s + source.k;
        hFar = source.s + source.k + source.h;
    }
    g2 = g;
    A1 = float(std::atan2(g, d) / CoveringDegree);
    A2 = float(std::atan2(hFar, d) / CoveringDegree);
}

float ENISO52010CoveringSide::GetShadedFraction(int side, const ENISO52010Plane &plane,
                                                const ENISO52010Hour &hour) const
{
    if (plane.Tilt == 90) {
        double r;
        if (side <= 1) {
            // With plane.Azimuth 180 and SolarAzimuth 45, r is 45 for side 0 and -45 for side 1,
            // so the sun can shade from one fin at a time. The wrap keeps r within -180 to 180.
            r = side == 0 ? hour.SolarAzimuth - (180.0 - plane.Azimuth) : (180.0 - plane.Azimuth) - hour.SolarAzimuth;
            if (r < -180)
                r += 360;
            else if (r > 180)
                r -= 360;
        } else {
            r = 90.0 - hour.Zenith;
        }
        if (side <= 2) {
            if (r <= A1)
                return 0;
            if (r > A2)
                return 1;
        } else {
            if (r >= A1)
                return 0;
            if (r < A2)
                return 1;
        }
        if (hFar == g)
            return 0;
        // An overhang with g 0.3, d 0.5 and hFar 1.8 under a sun at 45 degrees casts its shadow
        // 0.5 down; (0.5 - 0.3) / 1.5 shades 0.13 of the glass.
        return float((std::tan(r * CoveringDegree) * d - g) / (hFar - g));
    }
    const double psi = (hour.SolarAzimuth - 180.0 + plane.Azimuth) * CoveringDegree;
    const double beta = plane.Tilt * CoveringDegree;
    const double sx = std::cos(psi) * hour.SinZenith;
    const double sy = std::sin(psi) * hour.SinZenith;
    const double sz = hour.CosZenith;
    // n is the window's normal and u points up its slope. The origin lies on the glazing edge next
    // to the obstacle, and p is the obstacle's outer edge: d out along n and g away from the
    // glass.
    const double nx = std::sin(beta), nz = std::cos(beta);
    const double ux = -std::cos(beta), uz = std::sin(beta);
    double px = d * nx, py = 0, pz = d * nz;
    switch (side) {
    case 0: py = g; break;
    case 1: py = -g; break;
    case 2: px += g * ux; pz += g * uz; break;
    default: px -= g * ux; pz -= g * uz; break;
    }
    const double ns = nx * sx + nz * sz;
    // A sun in the window plane brings no direct radiation: nothing to shade.
    if (std::abs(ns) < 1e-12)
        return 0;
    // Follows the sun's ray through p to the window plane, where n times q is zero. The sign of q
    // then tells whether the shadow has crossed the glazing edge, and its distance over h is the
    // shaded share.
    const double t = -(nx * px + nz * pz) / ns;
    const double qx = px + t * sx, qy = py + t * sy, qz = pz + t * sz;
    switch (side) {
    case 0:
        if (qy >= 0)
            return 0;
        return qy < -h ? 1.0f : float(-qy / h);
    case 1:
        if (qy <= 0)
            return 0;
        return qy > h ? 1.0f : float(qy / h);
    default: {
        if (side == 2 ? qx <= 0 : qx >= 0)
            return 0;
        const double l = std::sqrt(qx * qx + qz * qz);
        return l > h ? 1.0f : float(l / h);
    }
    }
}

float ENISO52010CoveringSide::GetObstacleAngle(int side) const
{
    if (side <= 2)
        return g > 0 ? float(std::atan(d / g) / CoveringDegree) : 0.0f;
    return d > 0 ? float(std::atan(g / d) / CoveringDegree) : 0.0f;
}

ENISO52010Covering::ENISO52010Covering(const CoveringSource &boundary)
{
    Mask = boundary.Mask;
    // An empty mask leaves the flag off, so Equals and GetShadingFactor pass over it.
    if (std::any_of(Mask.begin(), Mask.end(), [](quint8 b) { return b != 0; }))
        Flags |= MaskFlag;
    const bool vertical = boundary.Tilt == 90;
    for (int n = 0; n < 4; ++n)
        SetSide(n, vertical, boundary.Sides[size_t(n)]);
}

void ENISO52010Covering::SetSide(int n, bool vertical, const CoveringSide &source)
{
    // An obstacle without depth or glazing length gets no bit. Sides use bits 1, 2, 4 and 8, below
    // MaskFlag.
    if (source.h > 0 && source.d > 0) {
        Flags |= qint16(1 << n);
        Sides[size_t(n)].Set(n, vertical, source);
    }
}

bool ENISO52010Covering::Equals(const ENISO52010Covering &o) const
{
    if (Flags != o.Flags)
        return false;
    if ((Flags & MaskFlag) && Mask != o.Mask)
        return false;
    for (int n = 0; n < 4; ++n)
        if (HasSide(n) && !Sides[size_t(n)].Equals(o.Sides[size_t(n)]))
            return false;
    return true;
}

float ENISO52010Covering::GetShadingFactor(const ENISO52010Plane &plane, const ENISO52010Hour &hour) const
{
    if (Flags & MaskFlag) {
        // Each mask byte covers 15 degrees of azimuth, and each bit 15 degrees of zenith angle
        // from overhead down. SolarAzimuth 45 before a plane at 180 gives 45 / 15 = byte 3; a
        // zenith angle of 70 gives bit 4.
        const int k = int(180.0f - hour.SolarAzimuth - plane.Azimuth + 90.0f) / 15;
        if (k >= 0 && k < 12 && Mask[size_t(k)] != 0) {
            const int b = int(hour.Zenith) / 15;
            if (b >= 0 && b < 6 && (Mask[size_t(k)] & (1 << b)))
                return 0;
        }
    }
    float l = 0, v = 0;
    for (int n = 0; n < 4; ++n) {
        if (!HasSide(n))
            continue;
        const float f = Sides[size_t(n)].GetShadedFraction(n, plane, hour);
        (n <= 1 ? l : v) += f;
        if (l > 1 || v > 1)
            return 0;
    }
    // Shares add up within the fins and within the overhang and lower obstacle, then the two lit
    // parts multiply: 0.2 and 0.5 shaded leave 0.5 * 0.8 = 0.4.
    return (1 - v) * (1 - l);
}

void ENISO52010Covering::GetSimpleShadingFactors(qint16 orientation, qint16 tilt, const TSimpleMetData &simple,
                                                 float product[12], float minimum[12]) const
{
    for (int m = 0; m < 12; ++m)
        product[m] = minimum[m] = 1;
    for (int n = 0; n < 4; ++n) {
        if (!HasSide(n))
            continue;
        const float angle = Sides[size_t(n)].GetObstacleAngle(n);
        const int whole = int(angle + 0.5f);
        // The tables are asked in steps of ten degrees: 59.04 becomes 59, then 64 / 10 * 10 = 60.
        const qint16 tenth = qint16((whole + 5) / 10 * 10);
        float f[12];
        simple.GetShadowFactors(n, tenth, tilt, orientation, f);
        for (int m = 0; m < 12; ++m) {
            product[m] *= f[m];
            if (tilt == 90 || n == 2)
                minimum[m] = std::min(minimum[m], f[m]);
        }
    }
}
