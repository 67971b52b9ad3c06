/*
 * Fills a room boundary from a panel or from an imported binary record, turns its compass
 * direction, adds its area to sums by direction, and looks for input that is missing or
 * implausible. The type steers nearly all of it: it decides which panel values are taken over, how
 * an area is counted and which inputs are demanded. The two checks form a chain, since Check first
 * asks MissingInput and goes on to its own plausibility tests when that returns an empty text.
 * Both stop at the first finding, so a user sees one warning per boundary at a time.
 */
#include "Boundary.h"

#include "Room.h"

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "model/fabric/Panel.h"

#include <QtGlobal>

#include <cmath>

// Type has to be assigned before the branches below, because each of them queries the boundary's
// new type and not the panel's. Values that do not apply to that type are left alone: a boundary
// that changes from a window to a massive wall keeps its old GlassRatio.
void Boundary::SetPanel(const Panel &panel)
{
    Name = panel.GetName();
    Type = panel.Type;
    U = panel.k;
    if (Type.HasInfiltration())
        InfiltrationFactor = panel.InfiltrationFactor;
    if (Type.IsMassive())
        TakePanelMasses(panel);
    const bool oriented = Type.IsOriented();
    const bool glazed = Type.IsGlazed();
    // Without the panel's own outside values the boundary keeps the Absorption and Emission it
    // had.
    if (oriented && !glazed && !Type.IsLinearBridge() && panel.ExtendedOutside != 0) {
        Absorption = panel.Absorption;
        Emission = panel.Emission;
    }
    if (oriented && glazed) {
        // A ratio of 0 in the panel counts as not given and must not wipe out the boundary's own
        // ratio.
        if (panel.GlassRatio > 0)
            GlassRatio = panel.GlassRatio;
        if (panel.ExtendedWindow != 0) {
            FNightPlusR = panel.NightPlusR;
            GlassMode = panel.GlassMode;
            GlassFactor = panel.GlassFactor;
            GlassgValue = panel.GlassgValue;
            ShadowMode = panel.ShadowMode;
            // Mode 0 forces the neutral factor 1 whatever factor the panel still carries; the
            // winter factor is copied in either case.
            ShadowFactor = panel.ShadowMode == 0 ? 1.0f : panel.ShadowFactor;
            FShadowFactorWinter = panel.ShadowFactorWinter;
        }
    }
    if (glazed) {
        WindowCalc.Assign(panel.WindowCalc);
        // This must follow the Assign, as the test reads the copy just taken over. Panels with
        // extended window values skip the step, their values having been set above.
        if (panel.ExtendedWindow == 0 && WindowCalc.CalculatedWindow != WindowCalcClass::NoCalculation)
            ApplyWindowCalc();
    }
    // Both kinds take the floor level; for 26 it arrives through TakePanelGround together with the
    // other ground values.
    if (Type.GetType() == 26) {
        TakePanelGround(panel);
    } else if (Type.GetType() == 25) {
        Floorz = panel.FloorLevel;
    }
    Options = 0;
}

void Boundary::TakePanelMasses(const Panel &panel)
{
    Mass = panel.Mass;
    HeatMass = panel.HeatMass;
    HeatCapacity = panel.HeatCapacity;
    DampFactor = panel.DampFactor;
    Delay = panel.Delay;
    Rsi = panel.Rsi;
}

void Boundary::TakePanelGround(const Panel &panel)
{
    Fdt = panel.FloorISOdt;
    FEarthLambda = panel.EarthLambda;
    FPszi = panel.FloorISOPszi;
    WallFloorPszi = panel.WallFloorPszi;
    Floorz = panel.FloorLevel;
    PlinthWallU = panel.PlinthWallU;
}

// Mirroring ignores the angle and turning ignores the axis. Mirrored at axis 90, a compass of 30
// becomes 150; turned by 90, a compass of 300 becomes 390 and is stored as 30.
void Boundary::Rotate(bool mirror, int axis, int angle)
{
    if (!Type.IsOriented())
        return;
    int c = Compass;
    // In C++ the remainder of a negative number is negative, so both values are lifted to 0 or
    // above before the remainder is taken. The result then lies in 0 to 359 and fits a qint16.
    while (c < 0)
        c += 360;
    int n = mirror ? 2 * axis - (c % 360) : (c % 360) + angle;
    while (n < 0)
        n += 360;
    Compass = qint16(n % 360);
}

// The record is positional: 8 characters of name, one kind byte, 3 characters of direction, a
// short count, five floats and 8 skipped bytes. Changing the order or width of one read shifts
// everything after it.
void Boundary::ImportSaldrin(MyMemoryStream &stream)
{
    Name = ReadOemText(stream, 8);
    quint8 kind = 0;
    StreamReadByte(stream, kind);
    switch (QChar::toUpper(char16_t(kind))) {
    case 'A':
        Type.Set(10);
        break;
    case 'K':
        Type.Set(0);
        break;
    case 'P':
        Type.Set(2);
        break;
    case 'T':
        Type.Set(9);
        break;
    // An unknown letter is not refused; it becomes type 1.
    default:
        Type.Set(1);
        break;
    }
    const QString direction = ReadOemText(stream, 3);
    // The Hungarian direction letters; NE ("ÉK") and NW ("ÉN") belong to
    // the table as well, else such a window would keep north.
    static const std::pair<const char16_t *, qint16> directions[] = {
        {u"É", 0},    {u"E", 0},   {u"ÉK", 45}, {u"K", 90},  {u"DK", 135},
        {u"D", 180}, {u"DN", 225}, {u"N", 270}, {u"ÉN", 315},
    };
    // The whole text is compared, so "D" cannot catch "DK". A trailing R sets SunFactor: "DKR"
    // gives compass 135 and SunFactor 1. A direction that matches no entry leaves Compass and
    // SunFactor as they were.
    for (const auto &[text, compass] : directions) {
        const QString plain = QString::fromUtf16(text);
        if (direction == plain || direction == plain + QLatin1Char('R')) {
            Compass = compass;
            SunFactor = direction == plain ? 0 : 1;
            break;
        }
    }
    qint16 count = 0;
    StreamReadShort(stream, count);
    NumOf = count;
    for (float *f : {&x, &y, &MinA, &U, &OverSideTemp.OverTempWinter})
        StreamReadFloat(stream, *f);
    StreamSkip(stream, 8);
    // One test after the last field covers the whole record; when it raises, the boundary has
    // already been overwritten.
    if (stream.Position() > stream.Size())
        RaiseReadError(stream);
}

void Boundary::AddLengthAndArea(const Boundary &other)
{
    x += other.x;
    A += other.A;
}

// Openings count in Sum, other surfaces in WallArea with their MinA taken off Sum. A wall of 5 by
// 3 with MinA 4 adds -4 and 11; a window of 2 by 1.5 with MinA 0 adds 3 and 0. Earth contacts and
// length-based types add zeros, yet still create a row when their direction is new.
void Boundary::AddAreaByDirection(float roomHeight, bool allWindDoorNeedSubstract, std::vector<ASumStructType> &sums) const
{
    float s = 0;
    float w = 0;
    if (Type.IsOpening()) {
        // An opening exactly as high as the room is left out unless the flag asks for it; the
        // floats are compared without tolerance.
        if (y == roomHeight && !allWindDoorNeedSubstract)
            return;
        s = x * y * NumOf - MinA;
    } else if (!Type.IsEarthContact() && !Type.IsLengthBased()) {
        s = -MinA;
        w = x * y * NumOf - MinA;
    }
    // Boundaries that are not external share the row -1/90. A horizontal external one gets compass
    // 0, so that roofs drawn with different directions meet in one row; elsewhere -90 is counted
    // as 270.
    qint16 compass = -1;
    qint16 gradient = 90;
    if (Type.IsExternal()) {
        compass = Gradient == 0 ? 0 : qint16(((Compass % 360) + 360) % 360);
        gradient = Gradient;
    }
    for (ASumStructType &sum : sums)
        if (sum.Compass == compass && sum.Gradient == gradient) {
            sum.Sum += s;
            sum.WallArea += w;
            return;
        }
    sums.push_back({compass, gradient, s, w});
}

namespace {

// The kinds toward another space that bound the heated part of the
// building: the attic and cellar ceilings, the walls toward an unheated
// space or a neighbouring building, the door toward an unheated space, and
// any other whose other side is marked unheated in winter.
bool TakeOverBoundsHeatedSpace(const PanelType &type, const TOthersideTempClass &otherSide)
{
    const qint16 code = type.GetType();
    return code == 4 || code == 5 || code == 21 || type.IsUnheatedSideWall() || otherSide.NeedBuWinter();
}

// A warning of the boundary: the language text of the key filled with its
// name and the values, by the formatter given.
using TakeOverFormatter = QString (*)(const QString &, const QList<FormatArg> &);
QString TakeOverWarning(TakeOverFormatter format, const QString &name, const char *key,
                        const QList<FormatArg> &extra = {})
{
    // The name is the first argument, so the extra values fill the placeholders from the second
    // on.
    QList<FormatArg> args{name};
    args.append(extra);
    return format(Languages().TextOrKey(QLatin1String(key)), args);
}

} // namespace

// An empty result means that nothing needed is missing. The order matters: earth contacts have
// their own branch and return before the size and U tests, which do not suit them.
QString Boundary::MissingInput(const Room &room) const
{
    // A text a user reads: numbers with the display's decimal separator.
    const auto warning = [this](const char *key, const QList<FormatArg> &extra = {}) {
        // The inner lambda captures nothing, which lets it convert to the plain function pointer
        // TakeOverFormatter.
        return TakeOverWarning([](const QString &f, const QList<FormatArg> &a) { return DisplayFormat(f, a); }, Name,
                               key, extra);
    };
    if (Type.IsUnset() || Type.IsLinearBridge())
        return {};
    const bool internal = Type.IsInternal();
    if (internal && !TakeOverBoundsHeatedSpace(Type, OverSideTemp))
        return {}; // toward a heated space: no loss is what it is
    if (NumOf <= 0)
        return warning("IDS_BOUNDARYNUMOFMISSING");
    const qint16 code = Type.GetType();
    if (Type.IsEarthContact()) {
        if (A <= 0)
            return warning("IDS_CONTACTWITHEARTHSURFACEWARNING");
        // The table of linear values gives a floor of a room without outside
        // walls no edge to lose heat through; a wall in the ground whose depth
        // is given counts by its area.
        const bool lengthCounts = code == 2 ? room.GetExternalPerimeter() > 0 : !(code == 25 && Floorz < 0);
        // A negative length is refused in any case, a length of 0 just where the length counts: a
        // code 25 wall with Floorz -1.5 passes with x = 0.
        if (x < 0 || (x == 0 && lengthCounts))
            return warning(Type.IsEarthWall() ? "IDS_CONTACTWITHEARTHWALLLENGTHWARNING"
                                              : "IDS_CONTACTWITHEARTHLENGTHWARNING");
        // Code 26 is judged by its dt and ground conductivity instead of a U value; code 2 passes
        // without either test.
        if (code == 26) {
            if (Fdt <= 0)
                return warning("IDS_ISOFLOORDTMISSING");
            if (FEarthLambda <= 0)
                return warning("IDS_ISOFLOORLAMBDAMISSING");
        } else if (code != 2 && U <= 0) {
            return warning("IDS_BOUNDARYUMISSING");
        }
        return {};
    }
    // MinA may not use up the whole surface: one piece of 2 by 1.5 with MinA 3 leaves 0 and is
    // reported.
    if (!Type.IsLengthBased() && double(NumOf) * x * y - MinA <= 0)
        return warning("IDS_BOUNDARYSIZEMISSING");
    // The surcharge counts too, so U = 0 with dUtb = 0.05 passes.
    if (U + dUtb <= 0)
        return warning("IDS_BOUNDARYUMISSING");
    // With factors used everywhere the factor has to be positive; otherwise the other side's
    // temperature must differ from the room's, as 20 against 20.05 would give practically no loss.
    if (internal && (room.CalcFlags & Room::CalcHeating) != 0) {
        if (OverSideTemp.UsesBuEverywhere()) {
            if (OverSideTemp.BuWinter <= 0)
                return warning("IDS_BOUNDARYOTHERSIDEBUZERO");
        } else if (std::fabs(room.Heating.Temp - OverSideTemp.OverTempWinter) < 0.1f) {
            return warning("IDS_BOUNDARYOTHERSIDEROOMTEMP", {OverSideTemp.OverTempWinter});
        }
    }
    return {};
}

QString Boundary::Check(const Room &room) const
{
    if (QString missing = MissingInput(room); !missing.isEmpty())
        return missing;
    const auto warning = [this](const char *key, const QList<FormatArg> &extra = {}) {
        return TakeOverWarning(&SafeFormat, Name, key, extra);
    };
    const qint16 code = Type.GetType();
    // The gap is filled by the call and read just when the call returned true.
    if (EnvelopeGap gap; LeftOutOfEnvelope(room, Program().ProjektOptions, &gap))
        return warning("IDS_BOUNDARYENVELOPEGAP", {gap.OtherSideTemp});
    if ((code == 4 || code == 5) && !OverSideTemp.NeedBuWinter())
        return warning("IDS_BOUNDARYOVERSIDETYPEWARNING");
    if (Type.IsGlazed() && Type.IsExternal()) {
        // The ratio is a percentage, so a fraction such as 0.7 is caught here while 70 passes. The
        // g value below is a fraction, and 60 in place of 0.6 is caught there.
        if (GlassRatio >= 99.9f || GlassRatio <= 1)
            return warning("IDS_GLASSRATIONWARNING", {GlassRatio});
        const float g = GetGlassgValue();
        if (g >= 0.899f || g <= 0.1f)
            return warning("IDS_GVALUEWARNING", {g});
    }
    const bool unheatedSide =
        OverSideTemp.NeedBuWinter() || OverSideTemp.NeedBuSummer() || Type.IsUnheatedSideWall();
    // Either flag is enough. The flags are tested here, not the size of the factor.
    const bool usesFactors = (OverSideTemp.Flags & (TOthersideTempClass::BuEverywhere | TOthersideTempClass::BuInEnergy)) != 0;
    if (Type.IsInternal() && unheatedSide && !usesFactors)
        return warning("IDS_BUMISSINGWARNING");
    return {};
}
