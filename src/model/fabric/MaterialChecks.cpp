/*
 * Checks a material's data, derives its thermal, vapour and moisture values, and flattens a
 * structure into a multi-layer material. Thicknesses are in cm, so the calculations divide by 100,
 * except along the air-layer curve, whose points are in cm too. The derived values rely on the
 * state CheckData accepts: at most one vapour value, a 100 % point in any isotherm, and air-layer
 * points sorted with the empty ones last.
 */
#include "Material.h"

#include "Layer.h"
#include "Panel.h"

#include <algorithm>
#include <utility>

// The codes depend on Type: 2 means several vapour values for a Normal or Thick material, but the
// second point for an air layer.
int Material::CheckData()
{
    if (Type == mtNormal || Type == mtThick) {
        if (ThermalCond > 0 && ThermalRes > 0)
            return 1;
        const int given = (SteamDiffCond != 0) + (SteamDiffRes != 0) + (SteamDiffResNum != 0) + (SteamSDValue != 0);
        if (given > 1)
            return 2;
    }
    if (Type == mtNormal) {
        int last = -1;
        for (int i = 0; i < int(SorptionPoints.size()); ++i) {
            // Each given point is compared with the last given one. With 10 % = 1, 20 % empty and
            // 30 % = 0.8 the fault is found at i = 2 and gives 6; equal values pass.
            if (SorptionPoints[i] <= 0)
                continue;
            if (last >= 0 && SorptionPoints[i] < SorptionPoints[last])
                return 4 + i;
            last = i;
        }
        // An isotherm without points is accepted, but once one is given the 100 % point must be
        // there: GetSorptionMoisture returns 0 without it.
        if (last >= 0 && last != 9)
            return 13;
    }
    if (Type == mtAir) {
        // Used points first, in ascending thickness; equal thicknesses keep
        // their order, the empty points go to the end.
        int c = 1;
        while (c < int(DiagramPoints.size())) {
            TDiagramPoint &prev = DiagramPoints[c - 1];
            TDiagramPoint &cur = DiagramPoints[c];
            // Thicknesses 3, 0, 1 become 3, 1, 0 and then 1, 3, 0: after a swap c steps back to
            // compare the moved point with its new predecessor.
            if (cur.x != 0 && (prev.x == 0 || prev.x > cur.x)) {
                std::swap(prev, cur);
                if (c > 1)
                    --c;
            } else {
                ++c;
            }
        }
        for (c = 1; c < int(DiagramPoints.size()); ++c) {
            const TDiagramPoint &prev = DiagramPoints[c - 1];
            const TDiagramPoint &cur = DiagramPoints[c];
            if (cur.x <= 0)
                break;
            if (cur.x == prev.x || cur.R < prev.R)
                return c + 1;
        }
    }
    return 0;
}

float Material::CalcAirLayerResistance()
{
    if (Type != mtAir)
        return ThermalRes;
    float r = 0;
    const float d = Thickness;
    if (d > 0) {
        float prevX = 0;
        float prevR = 0;
        // The curve starts at the origin and stays at the last resistance beyond its points. With
        // 1 cm = 0.15 and 2 cm = 0.17, a thickness of 0.5 gives 0.075, 1.5 gives 0.16 and 5 gives
        // 0.17.
        for (const TDiagramPoint &p : DiagramPoints) {
            if (p.x <= 0)
                break;
            if (d < p.x) {
                r = prevR + (p.R - prevR) * (d - prevX) / (p.x - prevX);
                break;
            }
            r = p.R;
            prevX = p.x;
            prevR = p.R;
        }
    }
    ThermalRes = r;
    return r;
}

float Material::SettleAirLayerResistance()
{
    // The first point is enough to test, because the calculation stops at the first empty one.
    if (Type == mtAir && !(ThermalRes > 0) && DiagramPoints[0].x > 0)
        return CalcAirLayerResistance();
    return ThermalRes;
}

float Material::ResistanceAtThickness() const
{
    if (Type != mtNormal && Type != mtThick)
        return 0;
    if (ThermalCond > 0)
        return Thickness > 0 ? float(double(Thickness) / 100.0 / double(ThermalCond)) : 0.0f;
    return ThermalRes;
}

float Material::EquivalentAirLayerThickness() const
{
    if (Type != mtNormal && Type != mtThick)
        return 0;
    const double d = double(Thickness) / 100.0;
    // VapourResistanceAtThickness tests the values in another order, which matters only when
    // several are given, the case CheckData reports as 2.
    if (SteamSDValue > 0)
        return SteamSDValue;
    if (SteamDiffResNum > 0)
        return float(double(SteamDiffResNum) * d);
    if (SteamDiffCond > 0)
        return float(d / double(SteamDiffCond) / SdVapourResistanceFactor);
    if (SteamDiffRes > 0)
        return float(double(SteamDiffRes) / SdVapourResistanceFactor);
    return 0;
}

float Material::VapourResistanceAtThickness() const
{
    if (Type != mtNormal && Type != mtThick)
        return 0;
    const double d = double(Thickness) / 100.0;
    if (SteamDiffCond > 0)
        return float(d / double(SteamDiffCond));
    // At 10 cm a SteamDiffResNum of 50 gives 50 * 0.1 / 0.18519, about 27; the matching
    // SteamSDValue of 5 gives 5 * 5.4 = 27.
    if (SteamDiffResNum > 0)
        return float(double(SteamDiffResNum) * (d / StillAirVapourPermeability));
    if (SteamSDValue > 0)
        return float(double(SteamSDValue) * SdVapourResistanceFactor);
    return SteamDiffRes;
}

float Material::VapourConductivity() const
{
    if (Type != mtNormal && Type != mtThick)
        return 0;
    if (SteamDiffCond > 0)
        return SteamDiffCond;
    if (SteamDiffResNum > 0)
        return float(StillAirVapourPermeability / double(SteamDiffResNum));
    const double z = VapourResistanceAtThickness();
    return z > 0 && Thickness > 0 ? float(double(Thickness) / 100.0 / z) : 0.0f;
}

std::vector<std::pair<float, float>> Material::SorptionChartPoints() const
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < int(SorptionPoints.size()); ++i)
        if (SorptionPoints[size_t(i)] > 0)
            points.emplace_back(float(10 * (i + 1)), SorptionPoints[size_t(i)]);
    return points;
}

float Material::GetSorptionMoisture(float h) const
{
    if (Type != mtNormal || SorptionPoints[9] <= 0)
        return 0;
    // The bound keeps the conversion to int in range; negative, larger and NaN values take the
    // loops below.
    if (h >= 0 && h <= 1000) {
        // The points lie at whole tens, so the whole percents decide which
        // of them are at or below h and which at or above it: the nearest
        // set point on either side without walking all ten.
        const int whole = int(h);
        const int below = std::min(whole / 10, 10);
        const int up = whole + (float(whole) < h ? 1 : 0);
        // The first index whose point is not below h. For 35 the searches start at 30 % and 40 %;
        // for 40 both start at index 3.
        const int from = std::max((up + 9) / 10 - 1, 0);
        int e = -1;
        float d = 0;
        for (int i = below - 1; i >= 0; --i) {
            if (SorptionPoints[i] > 0) {
                e = i;
                d = SorptionPoints[i];
                break;
            }
        }
        int f = 9;
        float b = SorptionPoints[9];
        for (int i = from; i <= 8; ++i) {
            if (SorptionPoints[i] > 0) {
                f = i;
                b = SorptionPoints[i];
                break;
            }
        }
        // Here h lies on a given point or above 100 %; returning now avoids a division by zero.
        if (e == f)
            return d;
        // e = -1 stands for the origin. With 30 % = 2, 40 % empty and 50 % = 4, h = 35 gives 2 + 5
        // * 2 / 20 = 2.5.
        return d + (h - 10.0f * (e + 1)) * (b - d) / (10.0f * (f - e));
    }
    int e = -1;
    float d = 0;
    for (int i = 0; i <= 9 && 10.0f * (i + 1) <= h; ++i) {
        if (SorptionPoints[i] > 0) {
            e = i;
            d = SorptionPoints[i];
        }
    }
    int f = 9;
    float b = SorptionPoints[9];
    for (int i = 8; i >= 0 && h <= 10.0f * (i + 1); --i) {
        if (SorptionPoints[i] > 0) {
            f = i;
            b = SorptionPoints[i];
        }
    }
    if (e == f)
        return d;
    return d + (h - 10.0f * (e + 1)) * (b - d) / (10.0f * (f - e));
}

void Material::SetFromPanel(const Panel &panel)
{
    Type = mtMultiLayers;
    LayerOrdering = panel.Ordering;
    // Only the type, the ordering and the layers change; the other fields keep their values.
    Layers.clear();
    for (const Layer &layer : panel.Layers)
        Layers.emplace_back(layer);
}

SimpleLayer::SimpleLayer(const Layer &layer)
{
    Name = layer.GetName();
    Flags = layer.Flags;
    Thickness = layer.Thickness;
    Type = qint16(layer.Type);
    // Fields the type does not use keep their defaults, so leftover values of the layer cannot
    // make two records compare unequal.
    if (Type == mtNormal || Type == mtThick) {
        Density = layer.Density;
        ThermalCond = layer.ThermalCond;
        ThermalCondFactor = layer.ThermalCondFactor;
        ThermalRes = layer.ThermalRes;
        HeatCapacity = layer.HeatCapacity;
        SteamDiffCond = layer.SteamDiffCond;
        SteamDiffRes = layer.SteamDiffRes;
        SteamDiffResNum = layer.SteamDiffResNum;
        SteamSDValue = layer.SteamSDValue;
        LambdaModifier = layer.LambdaModifier;
        if (Type == mtNormal) {
            InitialHumidity = layer.InitialHumidity;
            InitialHumidity2 = layer.InitialHumidity2;
            PermitHumidity = layer.PermitHumidity;
            SorptionPoints = layer.SorptionPoints;
        }
    } else if (Type == mtAir) {
        Ventilled = layer.Ventilled;
        SteamRes = layer.SteamRes;
        DiagramPoints = layer.DiagramPoints;
    }
}
