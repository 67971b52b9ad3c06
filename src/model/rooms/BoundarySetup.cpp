#include "BoundarySetup.h"

#include "Boundary.h"
#include "ImportedRecords.h"
#include "Room.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "model/fabric/Panel.h"
#include "storage/ProgramOptions.h"

#include <cmath>

namespace {

struct BoundarySizeDialogsSlot {
    BoundarySizeDialogs Value;
};

BoundarySizeDialogs &SetupDialogs()
{
    return Program().Slot<BoundarySizeDialogsSlot>().Value;
}

constexpr qint16 SetupFlatRoof = 3;

// To the millimetre.
float SetupRoundMm(float v)
{
    return float(std::floor(double(v) * 1000 + 0.5) * 0.001);
}

// The part of x x y the element's net area does not cover; nothing when it
// is within 0.01 m2.
float SetupSubtractedArea(float x, float y, float area)
{
    const float minA = x * y - area;
    return std::fabs(minA) <= 0.01f ? 0.0f : minA;
}

QString SetupText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// Steps 1 and 2: name, type, count and U, and the infiltration data.
void SetupIdentity(Boundary &b, const Panel *panel, const Boundary &templ)
{
    if (panel) {
        b.Name = panel->GetName();
        b.Type = panel->Type;
        b.U = panel->k;
    } else {
        b.Name = templ.Name;
        b.Type = templ.Type;
        b.U = templ.U;
        b.GlassRatio = templ.GlassRatio;
    }
    b.NumOf = 1;
}

void SetupInfiltration(Boundary &b, const Panel *panel, const Boundary &templ)
{
    if (!b.Type.HasInfiltration())
        return;
    b.InfiltrationFactor = panel ? panel->InfiltrationFactor : templ.InfiltrationFactor;
    b.InfiltrationLength = panel ? panel->InfiltrationLength : templ.InfiltrationLength;
}

// Step 3.
void SetupMasses(Boundary &b, const Panel *panel, const Boundary &templ)
{
    if (!b.Type.IsMassive())
        return;
    if (panel) {
        b.TakePanelMasses(*panel);
    } else {
        b.Mass = templ.Mass;
        b.HeatMass = templ.HeatMass;
        b.HeatCapacity = templ.HeatCapacity;
        b.DampFactor = templ.DampFactor;
        b.Delay = templ.Delay;
        b.Rsi = templ.Rsi;
    }
}

// Step 4; a flat roof of an import may bring the import's surface values.
void SetupOutside(Boundary &b, const Panel *panel, const Boundary &templ, const float *roof)
{
    if (!b.Type.IsOriented() || b.Type.IsGlazed() || b.Type.IsLinearBridge())
        return;
    if (panel && panel->ExtendedOutside != 0) {
        b.Absorption = panel->Absorption;
        b.Emission = panel->Emission;
    } else if (roof && b.Type.GetType() == SetupFlatRoof) {
        b.Absorption = roof[0];
        b.Emission = roof[1];
    } else {
        b.Absorption = templ.Absorption;
        b.Emission = templ.Emission;
    }
}

// Step 5.
void SetupOtherSide(Boundary &b, const Panel *panel, const Boundary &templ)
{
    if (!b.Type.IsInternal())
        return;
    b.OverSideTemp.Assign(panel && panel->ExtendedInside != 0 ? panel->OtherSide : templ.OverSideTemp);
}

// The glazing group of step 6 from the structure or the template.
void SetupGlazingGroup(Boundary &b, const Panel *panel, const Boundary &templ)
{
    if (panel && panel->ExtendedWindow != 0) {
        b.FNightPlusR = panel->NightPlusR;
        b.GlassMode = panel->GlassMode;
        b.GlassFactor = panel->GlassFactor;
        b.GlassgValue = panel->GlassgValue;
        b.ShadowMode = panel->ShadowMode;
        b.ShadowFactor = panel->ShadowMode != 0 ? panel->ShadowFactor : 1.0f;
        b.FShadowFactorWinter = panel->ShadowFactorWinter;
    } else {
        b.FNightPlusR = templ.FNightPlusR;
        b.GlassMode = templ.GlassMode;
        b.GlassFactor = templ.GlassFactor;
        b.GlassgValue = templ.GlassgValue;
        b.ShadowMode = templ.ShadowMode;
        b.ShadowFactor = templ.ShadowMode != 0 ? templ.ShadowFactor : 1.0f;
        b.FShadowFactorWinter = templ.FShadowFactorWinter;
    }
}

// Step 6.
void SetupGlazing(Boundary &b, const Panel *panel, const Boundary &templ, bool withCovering)
{
    if (!b.Type.IsOriented() || !b.Type.IsGlazed())
        return;
    if (panel)
        b.GlassRatio = panel->GlassRatio;
    b.SunFactor = templ.SunFactor;
    SetupGlazingGroup(b, panel, templ);
    b.IDiffFactor = templ.IDiffFactor;
    b.Sides = templ.Sides;
    if (withCovering)
        b.Covering = templ.Covering;
}

bool SetupStructureGlazed(const Panel *panel, const Boundary &b)
{
    return panel ? panel->Type.IsGlazed() : b.Type.IsGlazed();
}

const WindowCalcClass &SetupWindowSource(const Panel *panel, const Boundary &templ)
{
    return panel ? panel->WindowCalc : templ.WindowCalc;
}

void SetupRunWindowCalc(Boundary &b)
{
    if (b.WindowCalc.CalculatedWindow != WindowCalcClass::NoCalculation)
        b.ApplyWindowCalc();
}

// Step 8.
void SetupGround(Boundary &b, const Panel *panel, const Boundary &templ)
{
    if (panel) {
        b.TakePanelGround(*panel);
    } else {
        b.Fdt = templ.Fdt;
        b.FEarthLambda = templ.FEarthLambda;
        b.FPszi = templ.FPszi;
        b.WallFloorPszi = templ.WallFloorPszi;
        b.Floorz = templ.Floorz;
        b.PlinthWallU = templ.PlinthWallU;
    }
    b.Options = 0;
}

// The other side of an imported element that faces a space the model holds.
void SetupNeighbourSide(Boundary &b, float winter, float summer, bool heated)
{
    b.OverSideTemp.SetTemperatures(winter, summer, heated ? 0 : 1);
    b.OverSideTemp.SetMode(0);
}

} // namespace

BoundarySizeDialogs RegisterBoundarySizeDialogs(BoundarySizeDialogs dialogs)
{
    BoundarySizeDialogs previous = std::move(SetupDialogs());
    SetupDialogs() = std::move(dialogs);
    return previous;
}

bool Boundary::InitFromPanel(QObject *owner, const Panel &panel, float roomHeight, float roomArea,
                             qint16 roomCompass, const Boundary &templ)
{
    SetupIdentity(*this, &panel, templ);
    SetupInfiltration(*this, &panel, templ);
    SetupMasses(*this, &panel, templ);
    SetupOutside(*this, &panel, templ, nullptr);
    SetupOtherSide(*this, &panel, templ);
    SetupGlazing(*this, &panel, templ, true);
    SetupGround(*this, &panel, templ);

    x = panel.x;
    y = panel.y;
    if (y == 0 && Type.IsWall())
        y = roomHeight;
    if (Type.IsFloor())
        A = roomArea;
    if (Type.IsHorizontal() && !Type.IsLengthBased() && x == 0 && y == 1)
        x = roomArea;
    Compass = templ.Compass;
    Gradient = panel.ExtendedGradient != 0 ? panel.Gradient : templ.Gradient;
    const bool glazed = panel.Type.IsGlazed();
    if (glazed) {
        WindowCalc.Assign(panel.WindowCalc);
        if (panel.ExtendedWindow == 0)
            SetupRunWindowCalc(*this);
    }

    bool accepted = false;
    if (owner) {
        const BoundarySizeDialogs &dialogs = SetupDialogs();
        if (Type.IsEarthContact()) {
            if (dialogs.Floor)
                accepted = dialogs.Floor(owner, *this);
        } else if (dialogs.Wall) {
            accepted = dialogs.Wall(owner, *this, panel, roomCompass);
        }
    }
    if (!Type.IsEarthContact())
        A = NumOf * x * y;
    if (glazed) {
        UpdateCoveringSides();
        SetupRunWindowCalc(*this);
    }
    return accepted;
}

bool Boundary::InitHorizontalFromRoom(const Panel &panel, float firstSize, float roomArea, const Boundary &templ)
{
    SetupIdentity(*this, &panel, templ);
    SetupInfiltration(*this, &panel, templ);
    SetupMasses(*this, &panel, templ);
    x = firstSize;
    y = 1;
    A = roomArea;
    Compass = 0;
    Gradient = 0;
    SetupOutside(*this, &panel, templ, nullptr);
    SetupOtherSide(*this, &panel, templ);
    if (Type.IsOriented() && Type.IsGlazed()) {
        if (panel.ExtendedWindow != 0)
            SetupGlazing(*this, &panel, templ, false);
        else
            GlassRatio = panel.GlassRatio;
    }
    if (panel.Type.IsGlazed()) {
        WindowCalc.Assign(panel.WindowCalc);
        SetupRunWindowCalc(*this);
    }
    SetupGround(*this, &panel, templ);
    return true;
}

bool Boundary::InitFromArchLineItem(const Panel *panel, const Boundary &templ, float roofAbsorption,
                                    float roofEmission, const CadSurfaceRecord &element,
                                    const CadRoomRecord *neighbour)
{
    const float roof[2] = {roofAbsorption, roofEmission};
    x = SetupRoundMm(element.x);
    y = SetupRoundMm(element.y);
    SetupIdentity(*this, panel, templ);
    SetupInfiltration(*this, panel, templ);
    Type.SetInternal(element.HasOtherSide());
    SetupMasses(*this, panel, templ);
    SetupOutside(*this, panel, templ, roof);
    SetupOtherSide(*this, panel, templ);
    SetupGlazing(*this, panel, templ, false);
    Compass = element.Compass;
    Gradient = qint16(SnapGradient(int(element.Gradient)));
    if (Type.IsLengthBased()) {
        x = element.LineLength;
        A = element.Area;
    } else {
        MinA = SetupSubtractedArea(x, y, element.Area);
    }
    if (SetupStructureGlazed(panel, *this)) {
        // The sides follow the window data the boundary had before.
        UpdateCoveringSides();
        WindowCalc.Assign(SetupWindowSource(panel, templ));
        SetupRunWindowCalc(*this);
    }
    SetupGround(*this, panel, templ);

    if (Type.IsInternal()) {
        if (neighbour) {
            SetupNeighbourSide(*this, neighbour->WinterTemperature, neighbour->SummerTemperature, neighbour->Heated != 0);
        } else {
            if (!std::isnan(element.OtherSideTempWinter)) {
                OverSideTemp.OverTempWinter = element.OtherSideTempWinter;
                OverSideTemp.SetMode(0);
            }
            if (!std::isnan(element.OtherSideTempSummer)) {
                OverSideTemp.OverTempSummer = element.OtherSideTempSummer;
                OverSideTemp.SetMode(0);
            }
            if (element.OtherSideHeated >= 0) {
                OverSideTemp.SetNeedBuWinter(element.OtherSideHeated == 0);
                OverSideTemp.SetNeedBuSummer(element.OtherSideHeated == 0);
            }
        }
    }
    return true;
}

bool Boundary::InitFromGbXMLSurface(const Panel *panel, const Boundary &templ, float roofAbsorption,
                                    float roofEmission, const gbXMLSurfaceRecord &surface, const gbXMLSpaceRecord *space)
{
    const float roof[2] = {roofAbsorption, roofEmission};
    ZEZI = surface.ID;
    x = SetupRoundMm(surface.Width);
    y = SetupRoundMm(surface.Height);
    Compass = qint16(surface.Azimuth);
    Gradient = qint16(SnapGradient(surface.GetTilt0To90()));
    SetupIdentity(*this, panel, templ);
    SetupInfiltration(*this, panel, templ);
    SetupMasses(*this, panel, templ);
    SetupOutside(*this, panel, templ, roof);
    SetupOtherSide(*this, panel, templ);
    SetupGlazing(*this, panel, templ, false);
    if (Type.IsLengthBased()) {
        x = surface.Length;
        A = surface.Area;
    } else {
        MinA = SetupSubtractedArea(x, y, surface.Area);
    }
    if (SetupStructureGlazed(panel, *this)) {
        WindowCalc.Assign(SetupWindowSource(panel, templ));
        UpdateCoveringSides();
        SetupRunWindowCalc(*this);
    }
    SetupGround(*this, panel, templ);
    if (space && Type.IsInternal())
        SetupNeighbourSide(*this, space->WinterTemp, space->SummerTemp, space->Heated);
    return true;
}

bool Boundary::InitFromGbXMLOpening(const Panel *panel, const Boundary &templ, const gbXMLOpeningRecord &opening,
                                    qint16 compass, qint16 tilt, const gbXMLSpaceRecord *space)
{
    ZEZI = opening.ID;
    float w = opening.Width;
    float h = opening.Height;
    if (w * h < opening.Area && std::fabs(opening.OutlineWidth * opening.OutlineHeight - opening.Area) <= 0.001f) {
        w = opening.OutlineWidth;
        h = opening.OutlineHeight;
    }
    x = SetupRoundMm(w);
    y = SetupRoundMm(h);
    MinA = SetupSubtractedArea(x, y, opening.Area);
    Compass = compass;
    Gradient = qint16(SnapGradient(tilt));
    SetupIdentity(*this, panel, templ);
    SetupInfiltration(*this, panel, templ);
    SetupMasses(*this, panel, templ);
    SetupOutside(*this, panel, templ, nullptr);
    SetupOtherSide(*this, panel, templ);
    SetupGlazing(*this, panel, templ, false);
    if (SetupStructureGlazed(panel, *this)) {
        WindowCalc.Assign(SetupWindowSource(panel, templ));
        UpdateCoveringSides();
        SetupRunWindowCalc(*this);
    }
    if (space && Type.IsInternal())
        SetupNeighbourSide(*this, space->WinterTemp, space->SummerTemp, space->Heated);
    return true;
}

void Boundary::AddOpeningArea(QObject *owner, Boundary &target, const Boundary &opening)
{
    target.MinA += opening.A - opening.MinA;
    const auto compassOf = [](const Boundary &b) { return b.Type.IsOriented() ? b.Compass : qint16(0); };
    const auto tiltOf = [](const Boundary &b) { return b.Type.IsOriented() ? b.Gradient : qint16(0); };
    if (target.A <= target.MinA)
        ShowMessageBox(owner, SetupText("IDS_TOOBIGMINA"), MB_ICONEXCLAMATION | MB_OK);
    if (compassOf(target) != compassOf(opening))
        ShowMessageBox(owner, SetupText("IDS_DIFFERENTCOMPASSMINA"), MB_ICONEXCLAMATION | MB_OK);
    if (tiltOf(target) != tiltOf(opening))
        ShowMessageBox(owner, SetupText("IDS_DIFFERENTGRADIENTMINA"), MB_ICONEXCLAMATION | MB_OK);
}

void CheckBoundariesInRoomDialog(QObject *owner, const Room &room, TProgramOptions *programOptions, quint8 &shown)
{
    const auto meets = [&room](const Boundary &b, quint16 calcFlag, float roomTemp, float otherSide) {
        return b.Type.IsInternal() && (b.OverSideTemp.Flags & TOthersideTempClass::ModeMask) == 0 &&
               (room.CalcFlags & calcFlag) != 0 && std::fabs(roomTemp - otherSide) < 0.1f;
    };
    struct Warning {
        bool TProgramOptions::*Option;
        const char *One;
        const char *Many;
        QStringList Names;
    };
    Warning warnings[] = {
        {&TProgramOptions::WarningTempDiffWinter, "IDS_NOTWINTERTEMPDIFFERENT", "IDS_NOTWINTERTEMPDIFFERENTMANY", {}},
        {&TProgramOptions::WarningTempDiffSummer, "IDS_NOTSUMMERTEMPDIFFERENT", "IDS_NOTSUMMERTEMPDIFFERENTMANY", {}}};
    QString refused;
    for (const Boundary &b : room.Boundaries) {
        if (meets(b, Room::CalcHeating, room.Heating.Temp, b.OverSideTemp.OverTempWinter))
            warnings[0].Names << b.Name;
        if (meets(b, Room::CalcCooling, room.CoolingTemp, b.OverSideTemp.OverTempSummer))
            warnings[1].Names << b.Name;
        if (!b.Type.IsLengthBased() && b.A <= b.MinA) {
            refused = b.Name + QStringLiteral(": ") + SetupText("IDS_TOOBIGMINA");
            break;
        }
    }
    for (size_t k = 0; k < std::size(warnings); ++k) {
        Warning &w = warnings[k];
        const quint8 bit = quint8(1u << k);
        if (w.Names.isEmpty() || !programOptions || !(programOptions->*w.Option) || (shown & bit) != 0)
            continue;
        shown |= bit;
        const QString text = w.Names.size() == 1
                                 ? w.Names.first() + QStringLiteral(": ") + SetupText(w.One)
                                 : SetupText(w.Many).arg(w.Names.size()) + QLatin1Char('\n') +
                                       w.Names.join(QLatin1Char('\n'));
        if (ShowComplexMessage(owner, text, 0).TurnOff) {
            programOptions->*w.Option = false;
            programOptions->SaveToRegistry();
        }
    }
    if (!refused.isEmpty())
        throw Exception(refused);
}
