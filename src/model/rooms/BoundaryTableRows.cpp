#include "Boundary.h"
#include "BoundarySun.h"
#include "BoundaryTables.h"
#include "Room.h"

#include "model/tables/EnvelopeTables.h"
#include "model/fabric/Panel.h"

namespace {

constexpr qint16 TableRowsFloorOnGround = 26;
constexpr qint16 TableRowsWallInGround = 25;

// A room that carries the temperatures and settings a boundary calculation
// reads, but none of the room's lists or results, so that a trial
// calculation leaves the real room untouched.
Room TableRowsScratchRoom(const Room &room)
{
    Room scratch;
    scratch.Heating = room.Heating;
    scratch.CoolingTemp = room.CoolingTemp;
    scratch.Pollution = room.Pollution;
    scratch.WallMassMode = room.WallMassMode;
    scratch.Compass = room.Compass;
    scratch.Area = room.Area;
    scratch.Height = room.Height;
    scratch.CalcFlags = room.CalcFlags;
    return scratch;
}

} // namespace

bool Boundary::QualifiesForEnvelopeTables() const
{
    return Type.IsExternal() || OverSideTemp.NeedBuWinter() || Type.IsUnheatedSideWall();
}

bool Boundary::LeftOutOfEnvelope(const Room &room, const TProjektOptions *options, EnvelopeGap *gap) const
{
    if (Type.IsUnset() || !Type.IsInternal() || QualifiesForEnvelopeTables() ||
        (room.CalcFlags & Room::CalcHeating) == 0)
        return false;
    const float size = Type.IsLengthBased() ? NumOf * x : float(double(NumOf) * x * y - MinA);
    if (!(size > 0) || !(U + dUtb > 0))
        return false;
    // Colder as the room's heat loss counts it: by the factor where it
    // describes the other side everywhere, else by its winter temperature.
    const float ti = room.Heating.Temp;
    const float te = room.GetOutsideDesignTemp(options);
    TOthersideTempClass side = OverSideTemp;
    if (side.UsesBuEverywhere()) {
        if (!(side.BuWinter > 0 && te < ti))
            return false;
        side.CalcWinterTemp(ti, te);
    } else if (!(side.OverTempWinter < ti)) {
        return false;
    }
    if (gap)
        *gap = {room.GetName(), Name, side.OverTempWinter, size, Type.IsLengthBased()};
    return true;
}

float Boundary::GetEnergeticU(const Room &room, const TProjektOptions *options) const
{
    float u = U + dUtb;
    if (FNightPlusR > 0 && U > 0)
        u = dUtb + 0.7f * U + 0.3f / (FNightPlusR + 1 / U);
    if (Type.IsInternal()) {
        const float ti = room.Heating.Temp;
        const float te = room.GetOutsideDesignTemp(options);
        if (ti != te) {
            if (OverSideTemp.UsesBuFactors())
                u *= OverSideTemp.BuWinter;
            else
                u *= (ti - OverSideTemp.OverTempWinter) / (ti - te);
        }
    }
    return u;
}

void Boundary::GetOptimiserAreaU(float &uArea, float &psi) const
{
    const qint16 code = Type.GetType();
    psi = 0;
    if (!Type.IsLengthBased()) {
        uArea = U + dUtb;
    } else if (code == TableRowsFloorOnGround) {
        uArea = U;
        if (WallFloorPszi > 0 && A > 0)
            uArea += WallFloorPszi * NumOf * x / A;
    } else if (code == TableRowsWallInGround && Floorz < 0) {
        uArea = -U / Floorz;
    } else {
        psi = U;
        uArea = 0;
    }
}

void Boundary::GetOptimiserU(float &uArea, float &uAdjusted, float &psi, const Room &room,
                             const TProjektOptions *options) const
{
    GetOptimiserAreaU(uArea, psi);
    uAdjusted = uArea;
    if (Type.IsLengthBased())
        return;
    if (Type.IsOriented() && Type.IsGlazed() && FNightPlusR > 0 && U > 0)
        uAdjusted = 0.7f * U + 0.3f / (FNightPlusR + 1 / U) + dUtb;
    if (Type.IsInternal()) {
        const float ti = room.Heating.Temp;
        const float te = room.GetOutsideDesignTemp(options);
        if (OverSideTemp.UsesBuFactors())
            uAdjusted *= OverSideTemp.BuWinter;
        else if (te < ti)
            uAdjusted *= (ti - OverSideTemp.OverTempWinter) / (ti - te);
    }
}

void Boundary::AddEnergeticRow(EnergeticTable &table, bool includeAll, bool useReference, bool orientAll,
                               const Room &room, const TProjektOptions *options)
{
    if (!includeAll && !QualifiesForEnvelopeTables())
        return;
    const qint16 code = Type.GetType();
    if (code == TableRowsFloorOnGround)
        CalcFloorOnGroundU();
    const bool oriented = Type.IsOriented();
    const bool glazed = Type.IsGlazed();
    EnergeticTableItem row;
    row.Name = Name;
    row.Type = Type;
    row.U = U;
    row.UWithBridge = U + dUtb;
    row.UEnergetic = GetEnergeticU(room, options);
    row.Area = A - MinA;
    row.Length = Type.IsLengthBased() ? NumOf * x : 0;
    if (oriented && glazed) {
        row.PieceArea = x * y;
        row.GlassArea = (A - MinA) * GlassRatio / 100;
        row.gValue = GetGlassgValue();
        row.ShadowFactor = ShadowFactor;
    }
    row.FISRG = useReference ? FISRGMin : FISRG;
    row.FISRGSum = useReference ? FISRGSumMin : FISRGSum;
    row.FISRGSummer = FISRGSummer;
    row.FISRGSumNoCover = FISRGSumNoCover;
    if (code == TableRowsFloorOnGround || code == TableRowsWallInGround)
        row.Floorz = Floorz;
    if (code == TableRowsFloorOnGround) {
        row.Fdt = Fdt;
        row.FEarthLambda = FEarthLambda;
        row.FPszi = FPszi;
    }
    row.Mass = Mass;
    row.HeatMass = HeatMass;
    row.HeatCapacity = HeatCapacity;
    if (glazed)
        row.WindowCalc.Assign(WindowCalc);
    if (oriented && (glazed || orientAll)) {
        int c = Compass;
        while (c < 0)
            c += 360;
        row.Direction = ((c % 360) + 22) / 45;
        if (row.Direction == 8)
            row.Direction = 0;
        row.Gradient = Gradient;
        row.GradientText = GetGradientText();
        if (Gradient == 0)
            row.Direction = 0;
    } else {
        row.Direction = 8;
        row.Gradient = 90;
        row.GradientText.clear();
    }
    table.Add(row);
}

void Boundary::AddHeatMassRow(HeatMassTable &table) const
{
    if (!Type.IsMassive() || (HeatMass <= 0 && HeatCapacity <= 0))
        return;
    HeatMassTableItem row;
    row.Name = Name;
    row.Type = Type;
    row.Area = A - MinA;
    row.Mass = Mass;
    row.HeatMass = HeatMass;
    row.HeatCapacity = HeatCapacity;
    table.Add(row);
}

bool Boundary::GetOptimiserRow(OptimiserPanelItem &row, bool useReference, const Room &room,
                               const TProjektOptions *options) const
{
    if (!QualifiesForEnvelopeTables())
        return false;
    float uArea = 0, uAdjusted = 0, psi = 0;
    GetOptimiserU(uArea, uAdjusted, psi, room, options);
    row.UArea = uArea;
    row.Psi = psi;
    row.Name = Name;
    row.Type = Type;
    row.Area = A - MinA;
    row.Length = Type.IsLengthBased() ? NumOf * x : 0;
    row.FISRG = useReference ? FISRGMin : FISRG;
    row.FISRGSum = useReference ? FISRGSumMin : FISRGSum;
    row.FISRGSummer = FISRGSummer;
    row.Htr = row.Area * uAdjusted + row.Length * row.Psi;
    return true;
}

void Boundary::AddOptimiserRow(OptimiserTable &table, bool useReference, const Room &room,
                               const TProjektOptions *options) const
{
    OptimiserPanelItem row;
    if (GetOptimiserRow(row, useReference, room, options))
        table.Add(row);
}

bool Boundary::ApplyOptimiserPanel(const OptimiserPanelItem &row, const Panel &panel, bool useReference,
                                   const Room &room, const TProjektOptions *options)
{
    OptimiserPanelItem own;
    if (!GetOptimiserRow(own, useReference, room, options) || !own.Matches(row))
        return false;
    SetPanel(panel);
    return true;
}

void Boundary::ApplyVariation(const Panel &panel)
{
    Type = panel.Type;
    U = panel.k;
    if (Type.IsOriented() && Type.IsGlazed()) {
        if (panel.GlassRatio > 0)
            GlassRatio = panel.GlassRatio;
        if (panel.ExtendedWindow != 0) {
            FNightPlusR = panel.NightPlusR;
            GlassMode = panel.GlassMode;
            GlassFactor = panel.GlassFactor;
            GlassgValue = panel.GlassgValue;
            ShadowMode = panel.ShadowMode;
            ShadowFactor = panel.ShadowMode == 0 ? 1.0f : panel.ShadowFactor;
            FShadowFactorWinter = panel.ShadowFactorWinter;
        }
    }
    if (Type.IsGlazed()) {
        WindowCalc.Assign(panel.WindowCalc);
        if (WindowCalc.CalculatedWindow != WindowCalcClass::NoCalculation)
            ApplyWindowCalc();
    }
    Fdt = panel.FloorISOdt;
    FEarthLambda = panel.EarthLambda;
    FPszi = panel.FloorISOPszi;
    WallFloorPszi = panel.WallFloorPszi;
    Floorz = panel.FloorLevel;
    PlinthWallU = panel.PlinthWallU;
    Options = 0;
}

void Boundary::AddVariationSums(OptimiserPanelItem &row, bool useReference, int index, const Room &room,
                                const BoundaryCalcContext &context) const
{
    if (index < 0 || size_t(index) >= row.Variations.size())
        return;
    if (!QualifiesForEnvelopeTables() || Name != row.Name)
        return;
    float uArea = 0, uAdjusted = 0, psi = 0;
    GetOptimiserU(uArea, uAdjusted, psi, room, context.Options);
    // The boundaries of the row (OptimiserPanelItem::Matches).
    if (!row.MergedByName && Type.GetType() != TableRowsFloorOnGround &&
        (Type.IsLengthBased() ? psi != row.Psi : uArea != row.UArea))
        return;
    PanelVariation &variation = row.Variations[size_t(index)];
    Boundary trial(*this);
    trial.ApplyVariation(variation.Structure);
    Room scratch = TableRowsScratchRoom(room);
    trial.Calculate(scratch, context);
    trial.GetOptimiserU(uArea, uAdjusted, psi, scratch, context.Options);
    // The length is counted as in the base row, NumOf pieces of x each.
    const float length = trial.Type.IsLengthBased() ? NumOf * x : 0;
    variation.Htr += (trial.A - trial.MinA) * uAdjusted + length * psi;
    variation.FISRG += useReference ? trial.FISRGMin : trial.FISRG;
    variation.FISRGSum += useReference ? trial.FISRGSumMin : trial.FISRGSum;
    variation.FISRGSummer += trial.FISRGSummer;
}

void Boundary::AddRenovationRow(RenovationTable &table)
{
    if (!QualifiesForEnvelopeTables() && !OverSideTemp.NeedBuSummer())
        return;
    const qint16 code = Type.GetType();
    PanelRenovationItem row;
    row.Name = Name;
    row.Type = Type;
    row.k = U;
    row.Area = A - MinA;
    row.Length = Type.IsLengthBased() ? NumOf * x : 0;
    if (Type.IsEarthContact())
        row.Flags = 0;
    if (code == TableRowsFloorOnGround) {
        row.k = CalcFloorOnGroundU();
        row.Length = 0;
    } else if (code == TableRowsWallInGround) {
        if (Floorz < 0)
            row.k = -U / Floorz;
        else if (A > 0)
            row.k = U * x * NumOf / A;
        row.Length = 0;
    }
    if (code == 3 && Gradient == 0)
        row.Flags |= PanelRenovationItem::HorizontalRoofFlag;
    table.Add(row);
}

float RenovationRowList::FindRenovationTarget(int level, const Boundary &boundary, float u, float &g, float &s) const
{
    return ::FindRenovationTarget(m_rows, level, boundary.Type, boundary.Name, boundary.Gradient, u, g, s);
}
