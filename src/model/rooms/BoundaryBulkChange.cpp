/*
 * Copies the chosen fields of a source boundary into one boundary of the bulk change, after
 * MatchesSearch has told whether a boundary fits the search. ApplyBulkChange takes the source's
 * type first, and that type then decides which of the chosen numbers apply at all. Orientation is
 * copied before the far covering, which is compared with it, and the sizes before the window
 * calculation, which uses them. The window calculation comes last because its results replace
 * entered values.
 */
#include "Boundary.h"

namespace {

constexpr qint16 BulkFloorOnGround = 26;
constexpr qint16 BulkWallInGround = 25;

// The window-calculation members of set B.
void BulkChangeWindow(WindowCalcClass &target, const WindowCalcClass &source, const BoundaryBulkChange &change)
{
    // The mode goes first: the tests below read the target's mode after this copy, so frame and
    // glazing data land only in a target that ends up in that mode.
    if (change.InB(0))
        target.CalculatedWindow = source.CalculatedWindow;
    if (target.CalculatedWindow == WindowCalcClass::FrameAndGlazing) {
        if (change.InB(1))
            target.GlassName = source.GlassName;
        if (change.InB(2))
            target.Ug = source.Ug;
        if (change.InB(3))
            target.g = source.g;
        bool firstSide = false, otherSides = false;
        for (size_t side = 0; side < 4; ++side) {
            // Three numbers per frame side, starting at 4: side 2 gives first = 10, so 10 is its
            // frame name, 11 its Uf and 12 its width. Side 3 ends at 15, which is why the divider
            // starts at 16.
            const int first = 4 + int(side) * 3;
            bool copied = false;
            if (change.InB(first)) {
                target.FrameName[side] = source.FrameName[side];
                copied = true;
            }
            if (change.InB(first + 1)) {
                target.Uf[side] = source.Uf[side];
                copied = true;
            }
            if (change.InB(first + 2)) {
                target.Width[side] = source.Width[side];
                copied = true;
            }
            (side == 0 ? firstSide : otherSides) |= copied;
        }
        // A value copied to side 1, 2 or 3 forces separate frames, whatever the source says; with
        // side 0 alone the source's own setting is taken.
        if (otherSides)
            target.DifferentFrames = 1;
        else if (firstSide)
            target.DifferentFrames = source.DifferentFrames;
        if (change.InB(16))
            target.DeviderName = source.DeviderName;
        if (change.InB(17))
            target.Pszi = source.Pszi;
    }
    // The areas travel only together with the mode: a target that was already composite keeps its
    // own when number 0 is not chosen.
    if (change.InB(0) && target.CalculatedWindow == WindowCalcClass::Composite)
        target.Areas = source.Areas;
}

} // namespace

// The type must match in any case, so an empty condition set accepts all boundaries of the
// searched type.
bool Boundary::MatchesSearch(const Boundary &search, const std::set<int> &conditions) const
{
    if (Type.GetType() != search.Type.GetType())
        return false;
    if (conditions.count(0) && Name != search.Name)
        return false;
    // Compared without tolerance: a U that differs only in a digit hidden by the display does not
    // match.
    if (conditions.count(1) && U != search.U)
        return false;
    return true;
}

// The type is taken over without being asked for by a number, and the flags below are derived from
// the new type, not from the one the boundary had.
bool Boundary::ApplyBulkChange(const BoundaryBulkChange &change)
{
    const Boundary &src = change.Source;
    Type = src.Type;
    const qint16 code = Type.GetType();
    const bool oriented = Type.IsOriented();
    const bool glazed = Type.IsGlazed();
    const bool massive = Type.IsMassive();
    const bool opaqueOutside = oriented && !glazed && !Type.IsLinearBridge();
    const bool orientedGlazed = oriented && glazed;
    const bool internal = Type.IsInternal();
    const auto copy = [&](int member, bool applies, auto field) {
        if (applies && change.InA(member))
            this->*field = src.*field;
    };

    copy(0, true, &Boundary::Name);
    copy(1, true, &Boundary::U);
    copy(2, massive, &Boundary::DampFactor);
    copy(3, massive, &Boundary::Delay);
    copy(4, massive, &Boundary::Rsi);
    copy(5, massive, &Boundary::Mass);
    copy(6, massive, &Boundary::HeatMass);
    copy(7, massive, &Boundary::HeatCapacity);
    copy(8, opaqueOutside, &Boundary::Absorption);
    copy(9, opaqueOutside, &Boundary::Emission);
    copy(10, orientedGlazed, &Boundary::GlassRatio);
    copy(11, orientedGlazed, &Boundary::SunFactor);
    copy(12, orientedGlazed, &Boundary::FNightPlusR);
    // Factor and g-value exclude each other through GlassMode. With both 13 and 14 chosen both
    // values are copied, but the later block wins and the g-value counts.
    if (orientedGlazed && change.InA(13)) {
        GlassFactor = src.GlassFactor;
        GlassMode = 0;
    }
    if (orientedGlazed && change.InA(14)) {
        GlassgValue = src.GlassgValue;
        GlassMode = 1;
    }
    // Mode 0 resets the factor to 1; this has to precede member 16, which may still put the
    // source's factor in its place.
    if (orientedGlazed && change.InA(15)) {
        ShadowMode = src.ShadowMode;
        if (ShadowMode == 0)
            ShadowFactor = 1.0f;
    }
    copy(16, orientedGlazed, &Boundary::ShadowFactor);
    copy(17, orientedGlazed, &Boundary::FShadowFactorWinter);
    copy(35, orientedGlazed, &Boundary::IDiffFactor);
    copy(23, code == BulkFloorOnGround, &Boundary::FEarthLambda);
    copy(24, code == BulkFloorOnGround, &Boundary::Fdt);
    copy(25, code == BulkFloorOnGround, &Boundary::FPszi);
    copy(40, code == BulkFloorOnGround, &Boundary::WallFloorPszi);
    copy(41, code == BulkFloorOnGround || code == BulkWallInGround, &Boundary::Floorz);
    copy(42, code == BulkFloorOnGround, &Boundary::PlinthWallU);
    // On and off have separate numbers, so leaving both out keeps the flag. If both are chosen,
    // off wins because it runs second.
    if (internal) {
        if (change.InA(26))
            OverSideTemp.SetNeedBuWinter(true);
        if (change.InA(27))
            OverSideTemp.SetNeedBuWinter(false);
        if (change.InA(28))
            OverSideTemp.SetNeedBuSummer(true);
        if (change.InA(29))
            OverSideTemp.SetNeedBuSummer(false);
        if (change.InA(30))
            OverSideTemp.SetMode(qint16(src.OverSideTemp.Flags & TOthersideTempClass::ModeMask));
        if (change.InA(31))
            OverSideTemp.OverTempWinter = src.OverSideTemp.OverTempWinter;
        if (change.InA(32))
            OverSideTemp.OverTempSummer = src.OverSideTemp.OverTempSummer;
        if (change.InA(33))
            OverSideTemp.BuWinter = src.OverSideTemp.BuWinter;
        if (change.InA(34))
            OverSideTemp.BuSummer = src.OverSideTemp.BuSummer;
    }
    copy(36, true, &Boundary::x);
    copy(37, true, &Boundary::y);
    copy(38, true, &Boundary::Compass);
    copy(39, true, &Boundary::Gradient);

    if (orientedGlazed) {
        // Members 18-25: d and s of the sides 2, 3, 0 and 1.
        constexpr size_t sideOfPair[4] = {2, 3, 0, 1};
        // Pair 2 stands for side 0, whose d is number 22 and whose s is 23.
        for (int pair = 0; pair < 4; ++pair) {
            CoveringSide &side = Sides[sideOfPair[pair]];
            const CoveringSide &from = src.Sides[sideOfPair[pair]];
            if (change.InB(18 + 2 * pair))
                side.d = from.d;
            if (change.InB(19 + 2 * pair))
                side.s = from.s;
        }
        // The far covering belongs to one direction of a vertical surface. Compass and Gradient
        // may just have been changed by members 38 and 39, so it is the new orientation that must
        // fit.
        if (change.InB(26) && change.FarCovering.Compass == Compass && Gradient == 90)
            Covering = change.FarCovering.Covering;
    }
    if (glazed) {
        // Runs after x and y are set. With a calculation mode active, its U, g-value and glass
        // ratio overwrite those copied by members 1, 14 and 10.
        BulkChangeWindow(WindowCalc, src.WindowCalc, change);
        if (WindowCalc.CalculatedWindow != WindowCalcClass::NoCalculation)
            ApplyWindowCalc();
    }
    return true;
}
