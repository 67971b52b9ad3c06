/*
 * Works out ground heat loss in two ways, by stepped tables for types 2 and 9 and by logarithmic
 * formulas for types 25 and 26. CalcGroundContact picks the way from the panel's type, copies the
 * panel's fields into a plain input struct, and writes the results back. The calculations
 * themselves never see the panel, so they can be called on numbers alone. The formula types start
 * from the panel's CalculatedU, which must therefore be up to date before the call.
 */
#include "GroundContact.h"

#include "Panel.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int FloorRows = 12;
constexpr int WallRows = 11;
constexpr int Columns = 12;

constexpr double Pi = std::numbers::pi;

// Row thresholds are upper bounds that do not belong to their row, column thresholds are lower
// bounds that do. Both must ascend, and their order must match the table's rows and columns, since
// Lookup stops at the first fitting one.
const float FloorRowThresholds[FloorRows] = {-6, -4, -2.5f, -1.8f, -1.2f, -0.7f, -0.4f, -0.2f, 0.25f, 0.45f, 1.05f, 1.501f};
const float FloorColumnThresholds[Columns] = {
    float(1.0 / 7), float(1.0 / 6), 0.2f, 0.25f, float(1.0 / 3), 0.5f, float(2.0 / 3), 1, 1.25f, float(5.0 / 3), 2.5f, 5};
const float FloorTable[FloorRows][Columns] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.2f, 0.2f},
    {0, 0, 0.1f, 0.1f, 0.3f, 0.3f, 0.35f, 0.35f, 0.35f, 0.35f, 0.4f, 0.4f},
    {0, 0.1f, 0.15f, 0.2f, 0.4f, 0.45f, 0.5f, 0.5f, 0.5f, 0.55f, 0.55f, 0.6f},
    {0.13f, 0.177f, 0.22f, 0.3f, 0.45f, 0.55f, 0.6f, 0.6f, 0.65f, 0.7f, 0.7f, 0.8f},
    {0.21f, 0.25f, 0.31f, 0.4f, 0.55f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1},
    {0.29f, 0.33f, 0.4f, 0.5f, 0.65f, 0.75f, 0.8f, 0.9f, 0.95f, 1, 1.05f, 1.2f},
    {0.37f, 0.41f, 0.49f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1.05f, 1.1f, 1.2f, 1.4f},
    {0.45f, 0.5f, 0.58f, 0.7f, 0.85f, 0.95f, 1.05f, 1.15f, 1.25f, 1.35f, 1.45f, 1.75f},
    {0.48f, 0.53f, 0.62f, 0.75f, 0.95f, 1.05f, 1.2f, 1.3f, 1.45f, 1.55f, 1.7f, 2.1f},
    {0.51f, 0.56f, 0.66f, 0.8f, 1, 1.15f, 1.3f, 1.45f, 1.55f, 1.7f, 1.9f, 2.35f},
    {0.55f, 0.6f, 0.7f, 0.95f, 1.1f, 1.25f, 1.4f, 1.55f, 1.7f, 1.85f, 2.05f, 2.55f},
};

const float WallRowThresholds[WallRows] = {-6, -5, -4, -3, -2, -1.5f, -1, -0.7f, -0.4f, -0.2f, 0.001f};
const float WallColumnThresholds[Columns] = {0.3f, 0.4f, 0.5f, 0.65f, 0.8f, 1, 1.2f, 1.5f, 1.8f, 2.2f, 2.6f, 3.1f};
const float WallTable[WallRows][Columns] = {
    {1.2f, 1.4f, 1.55f, 1.85f, 2.05f, 2.25f, 2.45f, 2.65f, 2.8f, 3, 3.2f, 3.4f},
    {1.1f, 1.3f, 1.5f, 1.7f, 1.9f, 2.05f, 2.25f, 2.45f, 2.65f, 2.85f, 3, 3.2f},
    {0.95f, 1.15f, 1.35f, 1.5f, 1.65f, 1.9f, 2.05f, 2.25f, 2.45f, 2.65f, 2.8f, 3},
    {0.85f, 1, 1.15f, 1.3f, 1.45f, 1.65f, 1.85f, 2, 2.2f, 2.35f, 2.55f, 2.7f},
    {0.7f, 0.85f, 1, 1.15f, 1.3f, 1.45f, 1.65f, 1.8f, 2, 2.15f, 2.3f, 2.5f},
    {0.55f, 0.7f, 0.85f, 1, 1.15f, 1.3f, 1.45f, 1.65f, 1.8f, 1.95f, 2.1f, 2.3f},
    {0.45f, 0.6f, 0.7f, 0.85f, 1, 1.1f, 1.25f, 1.4f, 1.55f, 1.75f, 1.9f, 2.05f},
    {0.35f, 0.45f, 0.55f, 0.65f, 0.75f, 0.9f, 1, 1.15f, 1.3f, 1.45f, 1.6f, 1.75f},
    {0.3f, 0.35f, 0.4f, 0.5f, 0.6f, 0.65f, 0.8f, 0.9f, 1.05f, 1.15f, 1.3f, 1.4f},
    {0.15f, 0.2f, 0.3f, 0.35f, 0.4f, 0.5f, 0.55f, 0.65f, 0.75f, 0.85f, 0.95f, 1.1f},
    {0.1f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.55f, 0.6f, 0.7f},
};

// Takes the cell without interpolating. A floor at level -1.0 with layerU 0.4 passes the first
// five row thresholds (-1.0 is below -0.7) and falls back to the column of 1/3, which gives
// FloorTable[5][4] = 0.55.
float Lookup(const float *rowThresholds, int rows, const float *columnThresholds, const float *table,
             float floorLevel, float layerU, bool &edge)
{
    int j = 0;
    while (j < rows && floorLevel >= rowThresholds[j])
        ++j;
    int i = Columns - 1;
    while (i >= 0 && layerU < columnThresholds[i])
        --i;
    // Only a level at or above the last row threshold or a U below the first column threshold
    // counts as an edge. A level below the first threshold belongs to row 0 and a U above the last
    // one to the last column, both without the flag.
    edge = false;
    if (j == rows) {
        edge = true;
        j = rows - 1;
    }
    if (i < 0) {
        edge = true;
        i = 0;
    }
    return table[j * Columns + i];
}

} // namespace

float GroundTableValue(int panelType, float floorLevel, float layerU, bool &edge)
{
    edge = false;
    if (panelType == 2)
        return Lookup(FloorRowThresholds, FloorRows, FloorColumnThresholds, &FloorTable[0][0], floorLevel, layerU, edge);
    if (panelType == 9)
        return Lookup(WallRowThresholds, WallRows, WallColumnThresholds, &WallTable[0][0], floorLevel, layerU, edge);
    return 0;
}

// With U 0.5, lambda 2, a level of -2 m and no floor U, dw and dt are both 4, the shape factor is
// 1 + 0.5 * 4 / 6 = 1.333, and the result is 0.688 W/mK, or 0.344 W/m2K over the 2 m depth.
BasementWallResult CalcBasementWallISO(const GroundContactInput &in)
{
    BasementWallResult r;
    if (!(in.U > 0.0f))
        return r;
    // Set before the conductivity is tested, so that ground without conductivity still hands back
    // the wall thickness and zero values, while a missing U makes the caller leave the panel as it
    // was.
    r.Computed = true;
    r.BaseWidth = float(double(in.LayerThickness) * 0.01);
    if (!(in.EarthLambda > 0.0f))
        return r;
    const double lambda = in.EarthLambda;
    const double dw = float(lambda / double(in.U));
    const double df = in.FloorU > 0.0f ? float(lambda / double(in.FloorU) + double(r.BaseWidth)) : dw;
    // The floor's equivalent thickness counts only up to that of the wall; without a floor U the
    // wall's own value stands in for it.
    const double dt = std::min(dw, df);
    const double z = std::fabs(in.FloorLevel);
    // d_t is positive for any sound input; a negative layer thickness typed
    // into the floor must not divide by zero here.
    const double denom = dt + z;
    const double shape = denom > 0 ? 1.0 + 0.5 * dt / denom : 1.0;
    r.CalculatedU = float((2.0 * lambda / Pi) * shape * std::log(z / dw + 1.0));
    // The logarithm gives a value for the whole depth, so the mean U is that value over z; at
    // level 0 there is no depth to divide by.
    r.AverageU = z > 0 ? float(double(r.CalculatedU) / z) : 0.0f;
    return r;
}

// Uses only the conductivity, level, plinth U and layered U of the input; v and B' come from the
// caller, because CalcFloorISO calls it with two different characteristic dimensions.
float FloorISOFormula(const GroundContactInput &in, float v, float bDash)
{
    if (!(v > 0.0f && bDash > 0.0f))
        return 0;
    const double lambda = in.EarthLambda;
    const double b = bDash;
    const double vv = v;
    // Suspended floor: the ground (ug) and the plinth wall (ux, spread over the floor area) carry
    // heat side by side, so they add up as conductances. The floor's own U lies in series with
    // them and is added as a resistance.
    if (in.FloorLevel > 0.5f && in.PlinthWallU > 0.0f) {
        const double h = in.FloorLevel;
        const float ug = float((2.0 * lambda / (Pi * b + vv + h)) * std::log(Pi * b / (vv + h) + 1.0));
        const float ux = float(2.0 * h * double(in.PlinthWallU) / b);
        double s = double(ug) + double(ux) > 0 ? 1.0 / (double(ug) + double(ux)) : 0.0;
        if (in.U > 0.0f)
            s += 1.0 / double(in.U);
        return s > 0 ? float(1.0 / s) : 0.0f;
    }
    // The logarithmic form holds while v is below B', the simple quotient beyond that. They nearly
    // meet at v = B', both at about 0.686 lambda / B', so the switch makes no visible jump. With
    // lambda 2 and B' 8, v = 4 gives 0.273 and v = 10 gives 0.146.
    if (vv < b)
        return float((2.0 * lambda / (Pi * b + vv)) * std::log(Pi * b / vv + 1.0));
    return float(lambda / (0.457 * b + vv));
}

FloorISOResult CalcFloorISO(const GroundContactInput &in)
{
    FloorISOResult r;
    const double lambda = in.EarthLambda;
    float dt = 0;
    if (in.U > 0.0f) {
        double d = lambda / double(in.U);
        // The wall thickness belongs to the equivalent thickness of a floor on the ground; a
        // suspended floor with a plinth wall leaves it out.
        if (in.FloorLevel <= 0.5f || in.PlinthWallU == 0.0f)
            d += double(in.BaseWidth);
        dt = float(d);
    }
    r.FloorISOdt = dt;
    // Ground without conductivity passes no heat, and a negative one is no
    // ground at all: the edge and the floor values stay 0.
    if (!(lambda > 0))
        return r;
    // A floor below ground adds half its depth: dt 4 at level -2 gives v = 5. From here on v is
    // the working thickness, while the stored FloorISOdt stays without the depth.
    float v = dt;
    if (in.FloorLevel < 0.0f)
        v = float(double(dt) - double(in.FloorLevel) / 2.0);

    if (in.ISOCorrectionMode == 0) {
        if (v > 0.0f && in.FloorIsolationThickness > 0.0f && in.FloorIsolationResist > 0.0f
            && (in.FloorIsolationWidth > 0.0f || in.FloorIsolationHeight > 0.0f)) {
            // The extra equivalent thickness is the insulation's resistance expressed as metres of
            // ground, less the ground it displaces: 2 m2K/W at 10 cm in ground of 2 W/mK gives 4 -
            // 0.1 = 3.9 m.
            const float dDash = float(double(in.FloorIsolationResist) * lambda - double(in.FloorIsolationThickness) / 100.0);
            // Vertical insulation counts twice its height, horizontal insulation its plain width.
            const float dd = float(double(in.FloorIsolationWidth) + 2.0 * double(in.FloorIsolationHeight));
            // An insulation worse than the ground it replaces can make v + d'
            // vanish or turn negative, where the logarithm has no value: no
            // edge correction then.
            const double vd = double(v) + double(dDash);
            if (dd > 0.0f && vd > 0.0)
                r.FloorISOPszi = float(-(lambda / Pi) * (std::log(double(dd) / double(v) + 1.0) - std::log(double(dd) / vd + 1.0)));
        }
    } else if (in.ISOCorrectionMode == 1) {
        if (v > 0.0f && in.L2D > 0.0f && in.WallHeight > 0.0f && in.FloorWidth > 0.0f && in.WallU > 0.0f) {
            const float bDash = float(2.0 * double(in.FloorWidth));
            const float uf = FloorISOFormula(in, v, bDash);
            // Here the edge value is what remains of the coupling value after the plain floor and
            // wall losses are taken off. B' is twice the floor width, as for a strip of floor, and
            // not the area-based B' used below.
            r.FloorISOPszi = float(double(in.L2D) - double(in.FloorWidth) * double(uf) - double(in.WallHeight) * double(in.WallU));
        }
    }

    if (in.Area > 0.0f && in.Perimeter > 0.0f && v > 0.0f) {
        // B' is the area over half the perimeter: a floor of 10 by 10 m gives 200 / 40 = 5 m.
        const float bDash = float(2.0 * double(in.Area) / double(in.Perimeter));
        const float uf = FloorISOFormula(in, v, bDash);
        double d = double(in.Area) * double(uf) + double(in.Perimeter) * double(r.FloorISOPszi);
        // Edge insulation gives a negative edge value, which on a small floor with a long
        // perimeter could outweigh the floor loss; the total is held at 0.
        if (d < 0)
            d = 0;
        r.AverageU = float(d / double(in.Area));
    }
    return r;
}

void CalcGroundContact(Panel &panel, float layerU)
{
    const qint16 type = panel.Type.GetType();
    if (type == 2 || type == 9) {
        bool edge = false;
        panel.CalculatedU = GroundTableValue(type, panel.FloorLevel, layerU, edge);
        if (edge)
            panel.Messages.Include(CalcMessage::GroundTableEdge);
        return;
    }
    if (type != 25 && type != 26)
        return;
    GroundContactInput in;
    // CalculatedU is an input here and, for type 25, is overwritten with the wall's linear value
    // below. The layered U has to be computed anew before each call, or the second call would take
    // the first one's result for a U.
    in.U = panel.CalculatedU;
    for (const Layer &l : panel.Layers)
        in.LayerThickness = float(double(in.LayerThickness) + double(l.Thickness));
    in.FloorLevel = panel.FloorLevel;
    in.EarthLambda = panel.EarthLambda;
    in.FloorU = panel.FloorU;
    in.BaseWidth = panel.BaseWidth;
    in.FloorIsolationThickness = panel.FloorIsolationThickness;
    in.FloorIsolationResist = panel.FloorIsolationResist;
    in.FloorIsolationWidth = panel.FloorIsolationWidth;
    in.FloorIsolationHeight = panel.FloorIsolationHeight;
    in.ISOCorrectionMode = panel.ISOCorrectionMode;
    in.L2D = panel.L2D;
    in.WallHeight = panel.WallHeight;
    in.FloorWidth = panel.FloorWidth;
    in.WallU = panel.WallU;
    in.Area = panel.Area;
    in.Perimeter = panel.Perimeter;
    in.PlinthWallU = panel.PlinthWallU;
    if (type == 25) {
        const BasementWallResult r = CalcBasementWallISO(in);
        if (!r.Computed)
            return;
        // BaseWidth is a result for type 25, taken from the layers, but an input for type 26.
        panel.BaseWidth = r.BaseWidth;
        panel.CalculatedU = r.CalculatedU;
        panel.AverageU = r.AverageU;
        return;
    }
    const FloorISOResult r = CalcFloorISO(in);
    // Type 26 leaves CalculatedU as the layered U; only the floor fields and AverageU change.
    panel.FloorISOdt = r.FloorISOdt;
    panel.FloorISOPszi = r.FloorISOPszi;
    panel.AverageU = r.AverageU;
}
