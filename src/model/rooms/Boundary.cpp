/*
 * Works out how much diffuse sky a window sees past its shading, converts between the two glass
 * values, and stores and loads a room's boundary as tagged binary chunks or as XML. ReadStream
 * picks the chunk reader or the older flat reader by room version. Shading given as a tangent and
 * a ratio goes through ConvertShading, which turns it into the geometry of side 2; type, window
 * size and frame data must be loaded before it runs. GetCoveringFactor then combines the four
 * sides with the cell mask in Covering. Binary values carry no names, so writer and reader must
 * agree on their order.
 */
#include "Boundary.h"
#include "RecordStream.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/CodePage.h"
#include "storage/ProjektOptions.h"

#include <QtMath>

#include <cmath>

namespace {

// Tags of the current record and of the older ones only the reader knows.
enum BoundaryTag : qint16 {
    // These numbers stand in stored records, so changing one would make ReadChunks miss or misread
    // chunks already written. The three tags ending in Old are read but not written by
    // WriteStream.
    EndTag = 300,
    TagMain = 301,
    TagMassesOld = 302,
    TagGlazingOld = 304,
    TagInfiltration = 305,
    TagOtherSideOld = 306,
    TagZEZI = 307,
    TagWindowCalc = 308,
    TagSumNoCover = 309,
    TagMasses = 310,
    TagGlazing = 311,
    TagCovering = 312,
    TagSolarSums = 313,
    TagOtherSide = 315,
    TagHeatCapacity = 316,
    TagWallFloorPszi = 317,
    TagOptions = 318,
    TagWallInEarth = 319,
    TagFloorOnEarth = 320,
};

constexpr qint16 FloorISO = 26;
constexpr qint16 WallInEarthISO = 25;
// Used where the data gives only HeatMass: a HeatMass of 100 becomes a HeatCapacity of 88.
constexpr float BoundaryHeatCapacityPerMass = 0.88f;

// Share of the diffuse sky per cell of the far covering, in per cent; band
// (zenith angle in 15 degree steps) by sector (azimuth in 15 degree steps
// across the window's half sky), columns 6-11 mirror 5-0.
constexpr float SkyWeights[6][6] = {
    {0.145f, 0.380f, 0.568f, 0.708f, 0.800f, 0.845f}, {0.380f, 0.929f, 1.279f, 1.488f, 1.602f, 1.651f},
    {0.568f, 1.279f, 1.635f, 1.797f, 1.865f, 1.889f}, {0.708f, 1.488f, 1.797f, 1.901f, 1.936f, 1.947f},
    {0.800f, 1.602f, 1.865f, 1.936f, 1.959f, 1.971f}, {0.845f, 1.651f, 1.889f, 1.947f, 1.971f, 1.981f},
};

// One value per hour, indexed 0 to 23: the low of 17.0 falls on hour 3 and the high of 30.0 on
// hour 15.
constexpr float BuiltinSummerOutdoorTemp[24] = {18.9f, 17.9f, 17.2f, 17.0f, 17.2f, 17.9f, 18.9f, 20.2f,
                                                21.8f, 23.5f, 25.2f, 26.7f, 28.1f, 29.1f, 29.8f, 30.0f,
                                                29.8f, 29.1f, 28.1f, 26.7f, 25.2f, 23.5f, 21.8f, 20.2f};

// An element that is present but empty counts as having no value, so ReadXML leaves the member as
// it was.
bool XmlHasValue(const XmlNode &node)
{
    const std::optional<QString> v = node.Value();
    return v.has_value() && !v->isEmpty();
}

} // namespace

// Takes the reciprocal and rounds it to hundredths: 8 gives 100 / 8 = 12.5, plus 0.5 is 13, so the
// result is 0.13. Zero or a negative coefficient gives 0 and never reaches the division.
float InsideCoefficientToRsi(float alpha)
{
    if (alpha <= 0)
        return 0;
    return float(std::floor(100.0f / alpha + 0.5f)) * 0.01f;
}

// The options may be null; the built-in curve then applies, as it does when the user's own table
// is switched off. An hour outside 0 to 23 gives 0 and touches neither table.
float GetSummerOutdoorTemperature(int hour, const TProjektOptions *options)
{
    if (hour < 0 || hour > 23)
        return 0;
    if (options && options->Meteorology.UserDefined != 0)
        return options->Meteorology.te[size_t(hour)];
    return BuiltinSummerOutdoorTemp[hour];
}

// --- covering sides ---------------------------------------------------------

bool CoveringSides::IsActive(const CoveringSide &side)
{
    // A side shades only with both an extent h and a depth d. GetCoveringFactor asks for the angle
    // of such sides alone.
    return side.h > 0 && side.d > 0;
}

float CoveringSides::GetAngle(const CoveringSide &side, int index)
{
    if (side.d <= 0)
        return 0;
    if (index == 3) {
        // Side 3 has the quotient the other way round and subtracts k and half of h, so it has an
        // angle only when s reaches above the middle. The values s 0.4, k 0.1 and h 1 give c =
        // -0.2 and therefore 0.
        const float c = side.s - side.k - side.h / 2;
        return c > 0 ? float(qRadiansToDegrees(std::atan(c / side.d))) : 0.0f;
    }
    const float c = side.s + side.k + side.h / 2;
    return c > 0 ? float(qRadiansToDegrees(std::atan(side.d / c))) : 0.0f;
}

// Solves s + k + h = h / ratio and d = tangent * h / ratio, so h and k must be set beforehand.
// With h 1.2, k 0.1, ratio 0.8 and tangent 0.5, h / ratio is 1.5, which gives s = 0.2 and d =
// 0.75. A tangent or ratio of zero or less leaves the side unchanged.
void CoveringSides::SetFromRatios(CoveringSide &side, float tangent, float ratio)
{
    if (tangent <= 0 || ratio <= 0)
        return;
    side.s = side.h / ratio - side.k - side.h;
    side.d = tangent * side.h / ratio;
}

void CoveringSides::ReadStream(CoveringSide &side, MyMemoryStream &stream)
{
    // The order h, k, s, d is the stored layout and has to match WriteStream.
    RecordReadFloats(stream, {&side.h, &side.k, &side.s, &side.d});
}

void CoveringSides::WriteStream(const CoveringSide &side, MyMemoryStream &stream)
{
    RecordWriteFloats(stream, {side.h, side.k, side.s, side.d});
}

void CoveringSides::WriteXML(const CoveringSide &side, int index, XmlNode parent)
{
    // A side without depth gets no element, so on reading that side keeps what it held before.
    if (side.d <= 0)
        return;
    XmlNode e = parent.AddChild(QStringLiteral("CoveringSide"));
    WriteXmlAttrInt(e, QStringLiteral("Index"), index);
    WriteXmlAttrFloat(e, QStringLiteral("h"), side.h);
    WriteXmlAttrFloat(e, QStringLiteral("k"), side.k);
    WriteXmlAttrFloat(e, QStringLiteral("s"), side.s);
    WriteXmlAttrFloat(e, QStringLiteral("d"), side.d);
}

// The caller places the side by the returned index. Without an Index attribute the result is -1,
// which ReadXML treats as out of range.
int CoveringSides::ReadXML(CoveringSide &side, const XmlNode &element)
{
    ReadXmlAttrFloat(element, QStringLiteral("h"), side.h);
    ReadXmlAttrFloat(element, QStringLiteral("k"), side.k);
    ReadXmlAttrFloat(element, QStringLiteral("s"), side.s);
    ReadXmlAttrFloat(element, QStringLiteral("d"), side.d);
    qint32 index = -1;
    if (!ReadXmlAttrInt(element, QStringLiteral("Index"), index))
        return -1;
    return index;
}

// --- boundary ---------------------------------------------------------------

Boundary::Boundary(const TProjektOptions *options)
{
    // Without options the member keeps its own initial value.
    if (options)
        IDiffFactor = options->Energetic.IDiffFactor;
}

// Passing false empties the heating and cooling powers but keeps the FISRG sums, for a caller that
// still needs them.
void Boundary::ClearResults(bool clearSolarSums)
{
    HeatingPower = 0;
    CoolingPower.fill(0);
    if (clearSolarSums) {
        FISRG = FISRGSum = FISRGSummer = FISRGMin = FISRGSumMin = FISRGSumNoCover = 0;
    }
}

// GlassMode decides which of the two stored values leads: at 0 it is GlassFactor, otherwise
// GlassgValue, and the other one is derived through GlassFactorToG. The result is capped at 1 when
// derived, so GetGlassgValue is its inverse only up to that cap.
float Boundary::GetGlassFactor() const
{
    if (GlassMode == 0)
        return GlassFactor;
    return std::min(GlassgValue / GlassFactorToG, 1.0f);
}

float Boundary::GetGlassgValue() const
{
    return GlassMode != 0 ? GlassgValue : GlassFactor * GlassFactorToG;
}

// Each sector has one byte and each band one bit of it: sector 3, band 2 switches the value 4 in
// Covering[3]. Bands 0 to 5 match the six rows of SkyWeights; a cell outside the grid is ignored.
void Boundary::SetCoveringBit(int sector, int band, bool on)
{
    if (sector < 0 || sector >= CoveringSectors || band < 0 || band > 5)
        return;
    if (on)
        Covering[size_t(sector)] |= quint8(1u << band);
    else
        Covering[size_t(sector)] &= quint8(~(1u << band));
}

// Looks at the cell mask alone; shading by Sides does not count here. WriteXML uses it to decide
// whether the mask is written.
bool Boundary::HasCovering() const
{
    if (!Type.IsOriented() || !Type.IsGlazed() || Gradient != 90)
        return false;
    for (quint8 b : Covering)
        if (b != 0)
            return true;
    return false;
}

// Adds up the sky weights of the cells left open and returns them as a share of 1. With a Gradient
// other than 90 the mask and the sides are ignored and the result is 1.
float Boundary::GetCoveringFactor() const
{
    if (Gradient != 90)
        return 1;
    bool any = false;
    for (const CoveringSide &side : Sides)
        any = any || CoveringSides::IsActive(side);
    for (quint8 b : Covering)
        any = any || b != 0;
    // The whole table adds up to about 100.004, so this exit also gives an unshaded window exactly
    // 1 instead of 1.00004.
    if (!any)
        return 1;
    int b0 = 0, b1 = 6, s0 = 0, s1 = 12;
    // Rounds the angle to the nearest count of 15 degree steps: 50 degrees gives 57.5 / 15, cut to
    // 3, while 53 degrees gives 4. Below 7.5 degrees a side hides nothing. Angles stay within 90
    // degrees, so the count is at most 6 and the limits stay inside the table.
    const auto steps = [this](int i) { return int((CoveringSides::GetAngle(Sides[size_t(i)], i) + 7.5f) / 15.0f); };
    // Sides 2 and 3 take whole bands off the two ends of the range, sides 0 and 1 whole sectors.
    // Where two limits meet, such as 6 steps from both side 0 and side 1, the loop has nothing to
    // visit and the factor is 0.
    if (CoveringSides::IsActive(Sides[2]))
        b0 = steps(2);
    if (CoveringSides::IsActive(Sides[3]))
        b1 = 6 - steps(3);
    if (CoveringSides::IsActive(Sides[0]))
        s0 = steps(0);
    if (CoveringSides::IsActive(Sides[1]))
        s1 = 12 - steps(1);
    float sum = 0;
    for (int band = b0; band < b1; ++band)
        for (int sector = s0; sector < s1; ++sector) {
            // Cells beyond the side limits are not visited at all, so a cell hidden by both a side
            // and the mask is left out just once.
            if (Covering[size_t(sector)] & (1u << band))
                continue;
            // Sector 8, for example, reads column 11 - 8 = 3.
            sum += SkyWeights[band][sector < 6 ? sector : 11 - sector];
        }
    return sum / 100.0f;
}

// Refreshes h and k of all four sides from the window's size and frames and leaves s and d alone.
// A type that is not glazed keeps its sides as they are.
void Boundary::UpdateCoveringSides()
{
    if (!Type.IsGlazed())
        return;
    const bool framed = WindowCalc.CalculatedWindow == WindowCalcClass::FrameAndGlazing;
    // Own and opposite frame of each side (the window calculation numbers
    // its frames top, bottom, right, left).
    static constexpr int own[4] = {2, 3, 0, 1};
    static constexpr int opposite[4] = {3, 2, 1, 0};
    float glassK = 0;
    if (!framed) {
        // Finds the even frame width k that leaves the glass its share, (x - 2k) * (y - 2k) =
        // GlassRatio / 100 * x * y, as the smaller root of that equation. With x 1, y 1.5 and a
        // ratio of 70, q is 0.625 and the root 0.527, so k is 0.098 after rounding to thousandths.
        const float q = (x + y) / 4;
        // At ratio 0 the term under the root is (x - y) squared / 16, which is 0 for a square
        // window. Rounding could take it just below 0, and the square root would then give NaN.
        const float k = q - std::sqrt(std::max(0.0f, q * q - (1 - GlassRatio / 100) * x * y / 4));
        glassK = float(std::floor(k * 1000 + 0.5f)) * 0.001f;
    }
    for (int i = 0; i < 4; ++i) {
        CoveringSide &side = Sides[size_t(i)];
        // Sides 0 and 1 stand beside the window and span its width; sides 2 and 3 lie above and
        // below it and span its height.
        side.h = i >= 2 ? y : x;
        if (framed) {
            if (WindowCalc.DifferentFrames != 0) {
                side.k = WindowCalc.Width[size_t(own[i])] * 0.001f;
                side.h = side.h - (WindowCalc.Width[size_t(opposite[i])] * 0.001f + side.k);
            } else {
                // One width serves all four sides here; the factor 0.001 brings it to the unit of
                // x and y.
                side.k = WindowCalc.Width[0] * 0.001f;
            }
        } else {
            side.k = glassK;
        }
        if (side.h > 0)
            side.h -= 2 * side.k;
    }
}

// The order of the tests decides: earth contact wins over external, and only what is neither is
// split into 3 or 1 by its other side's temperature data.
int Boundary::GetLossClass() const
{
    if (Type.IsEarthContact())
        return 2;
    if (Type.IsExternal())
        return 0;
    if (OverSideTemp.NeedBuWinter())
        return 3;
    return 1;
}

CoveringSource Boundary::GetCoveringSource() const
{
    CoveringSource source;
    source.Azimuth = Compass;
    source.Tilt = Gradient;
    source.Mask = Covering;
    source.Sides = Sides;
    return source;
}

// --- binary form ------------------------------------------------------------

bool Boundary::WriteStream(MyMemoryStream &stream) const
{
    // A chunk is a 16-bit tag, a 16-bit length and its body, as ReadChunks takes it apart, so a
    // body must not exceed 65535 bytes. The variable at links each begin call to its end call.
    qint64 at = StreamBeginChunk(stream, TagMain);
    stream.WriteString(Name);
    StreamWriteShort(stream, Type.GetType());
    StreamWriteShort(stream, NumOf);
    RecordWriteFloats(stream, {x, y, A, MinA, U, dUtb});
    StreamWriteShort(stream, Compass);
    StreamWriteShort(stream, Gradient);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, TagMasses);
    RecordWriteFloats(stream, {Mass, HeatMass, DampFactor, Delay, Rsi, Absorption, Emission, Fdt, FEarthLambda, FPszi});
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, TagInfiltration);
    RecordWriteFloats(stream, {InfiltrationFactor, InfiltrationLength});
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, TagOtherSide);
    OverSideTemp.WriteToStream(stream);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, TagZEZI);
    stream.WriteString(ZEZI);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, TagWindowCalc);
    WindowCalc.Save(stream);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, TagSumNoCover);
    StreamWriteFloat(stream, FISRGSumNoCover);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, TagGlazing);
    StreamWriteFloat(stream, GlassRatio);
    StreamWriteShort(stream, qint16(SunFactor));
    StreamWriteFloat(stream, GlassFactor);
    StreamWriteShort(stream, GlassMode);
    StreamWriteFloat(stream, GlassgValue);
    StreamWriteShort(stream, qint16(ShadowMode));
    RecordWriteFloats(stream, {ShadowFactor, FNightPlusR, FShadowFactorWinter});
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, TagCovering);
    // Mask bytes, four sides and IDiffFactor follow one another without counts, so changing
    // CoveringSectors or the number of sides would change the stored layout.
    for (quint8 b : Covering)
        StreamWriteByte(stream, b);
    for (const CoveringSide &side : Sides)
        CoveringSides::WriteStream(side, stream);
    StreamWriteFloat(stream, IDiffFactor);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, TagSolarSums);
    RecordWriteFloats(stream, {FISRG, FISRGSum, FISRGSummer, FISRGMin, FISRGSumMin});
    StreamEndChunk(stream, at);

    // Has to come after TagMasses: reading that chunk sets HeatCapacity from HeatMass, and the
    // value stored here then replaces the estimate.
    at = StreamBeginChunk(stream, TagHeatCapacity);
    StreamWriteFloat(stream, HeatCapacity);
    StreamEndChunk(stream, at);

    // Floorz is stored for two types under different tags: here together with PlinthWallU, and for
    // WallInEarthISO on its own further down.
    if (Type.GetType() == FloorISO) {
        at = StreamBeginChunk(stream, TagWallFloorPszi);
        StreamWriteFloat(stream, WallFloorPszi);
        StreamEndChunk(stream, at);
        at = StreamBeginChunk(stream, TagFloorOnEarth);
        RecordWriteFloats(stream, {Floorz, PlinthWallU});
        StreamEndChunk(stream, at);
    }

    at = StreamBeginChunk(stream, TagOptions);
    StreamWriteShort(stream, Options);
    StreamEndChunk(stream, at);

    if (Type.GetType() == WallInEarthISO) {
        at = StreamBeginChunk(stream, TagWallInEarth);
        StreamWriteFloat(stream, Floorz);
        StreamEndChunk(stream, at);
    }

    // The end tag has no length behind it; ReadChunks returns on it before it would read one.
    StreamWriteShort(stream, EndTag);
    return true;
}

// Reads just the bare string, without the tag and length that WriteStream puts before it.
void Boundary::ReadZEZI(MyMemoryStream &stream)
{
    stream.ReadString(ZEZI);
}

bool Boundary::ReadStream(MyMemoryStream &stream, qint16 roomVersion, qint64 chunkEnd)
{
    // A version that is turned down here ends the read before any member has changed.
    if (!AcceptStreamVersion(roomVersion, 50, 68, QStringLiteral("Panel")))
        return false;
    // From version 64 on the record consists of tagged chunks; below that it is a flat run of
    // values whose set depends on the version.
    if (roomVersion >= 64)
        return ReadChunks(stream, chunkEnd);
    return ReadFlat(stream, roomVersion, chunkEnd);
}

// Takes chunks until the end tag; members whose chunk is absent keep their values. A chunk that
// claims to reach past the record's end gives false, and what was read up to then stays in the
// members.
bool Boundary::ReadChunks(MyMemoryStream &stream, qint64 chunkEnd)
{
    // The record's end: the end of the room chunk that holds it, else the
    // end of the data.
    const qint64 end = chunkEnd > 0 ? std::min<qint64>(chunkEnd, stream.Size()) : stream.Size();
    float tangent = 0;
    float ratio = 1;
    bool shadingToConvert = false;
    for (;;) {
        const qint16 tag = RecordReadShort(stream);
        if (tag == EndTag)
            return true;
        // Lengths are unsigned 16-bit; a chunk must end inside the record.
        quint16 length = 0;
        StreamReadUShort(stream, length);
        const qint64 chunkStop = stream.Position() + length;
        if (chunkStop > end) {
            // With the end at 1000 and the body starting at 990, a length of 20 would reach 1010.
            // The stream is then left at 1000, not somewhere inside the damaged record.
            stream.SetPosition(end);
            return false;
        }
        switch (tag) {
        case TagMain: {
            stream.ReadString(Name);
            Type.Set(RecordReadShort(stream));
            NumOf = RecordReadShort(stream);
            RecordReadFloats(stream, {&x, &y, &A, &MinA, &U, &dUtb});
            Compass = RecordReadShort(stream);
            Gradient = RecordReadShort(stream);
            break;
        }
        case TagMasses:
            RecordReadFloats(stream, {&Mass, &HeatMass, &DampFactor, &Delay, &Rsi, &Absorption, &Emission, &Fdt,
                                &FEarthLambda, &FPszi});
            // Serves records that have no TagHeatCapacity chunk; where one follows, it overwrites
            // this value.
            HeatCapacity = HeatMass * BoundaryHeatCapacityPerMass;
            break;
        case TagMassesOld: {
            // The same ten floats as in TagMasses, except that the fifth is a surface coefficient
            // and has to be converted to Rsi.
            float alpha = 0;
            RecordReadFloats(stream, {&Mass, &HeatMass, &DampFactor, &Delay, &alpha, &Absorption, &Emission, &Fdt,
                                &FEarthLambda, &FPszi});
            Rsi = InsideCoefficientToRsi(alpha);
            HeatCapacity = HeatMass * BoundaryHeatCapacityPerMass;
            break;
        }
        case TagInfiltration:
            RecordReadFloats(stream, {&InfiltrationFactor, &InfiltrationLength});
            break;
        case TagOtherSide:
            OverSideTemp.ReadFromStream(stream);
            break;
        case TagOtherSideOld: {
            float winter = 0, summer = 0, factor = 1;
            RecordReadFloats(stream, {&winter, &summer, &factor});
            // The factor flag comes before the unheated flag. Both are shorts, so swapping the two
            // reads would exchange them without any error.
            const qint16 factorFlag = RecordReadShort(stream);
            const qint16 unheated = RecordReadShort(stream);
            OverSideTemp.SetTemperatures(winter, summer, unheated);
            OverSideTemp.SetFactors(factor, factorFlag);
            break;
        }
        case TagZEZI:
            stream.ReadString(ZEZI);
            break;
        case TagWindowCalc:
            WindowCalc.Load(stream);
            break;
        case TagSumNoCover:
            StreamReadFloat(stream, FISRGSumNoCover);
            break;
        case TagGlazing:
            StreamReadFloat(stream, GlassRatio);
            SunFactor = RecordReadShort(stream);
            StreamReadFloat(stream, GlassFactor);
            GlassMode = RecordReadShort(stream);
            StreamReadFloat(stream, GlassgValue);
            ShadowMode = RecordReadShort(stream);
            RecordReadFloats(stream, {&ShadowFactor, &FNightPlusR, &FShadowFactorWinter});
            break;
        case TagGlazingOld:
            StreamReadFloat(stream, GlassRatio);
            SunFactor = RecordReadShort(stream);
            StreamReadFloat(stream, GlassFactor);
            GlassMode = RecordReadShort(stream);
            StreamReadFloat(stream, GlassgValue);
            ShadowMode = RecordReadShort(stream);
            // The tangent, and the ratio further on, have no member of their own. They wait in
            // locals until ConvertShading runs after the switch.
            RecordReadFloats(stream, {&ShadowFactor, &tangent});
            for (quint8 &b : Covering)
                StreamReadByte(stream, b);
            RecordReadFloats(stream, {&FNightPlusR, &FShadowFactorWinter, &ratio, &FISRG, &FISRGSum, &FISRGSummer,
                                &FISRGMin, &FISRGSumMin, &IDiffFactor});
            shadingToConvert = true;
            break;
        case TagCovering:
            for (quint8 &b : Covering)
                StreamReadByte(stream, b);
            for (CoveringSide &side : Sides)
                CoveringSides::ReadStream(side, stream);
            StreamReadFloat(stream, IDiffFactor);
            break;
        case TagSolarSums:
            RecordReadFloats(stream, {&FISRG, &FISRGSum, &FISRGSummer, &FISRGMin, &FISRGSumMin});
            break;
        case TagHeatCapacity:
            StreamReadFloat(stream, HeatCapacity);
            break;
        case TagWallFloorPszi:
            StreamReadFloat(stream, WallFloorPszi);
            break;
        case TagFloorOnEarth:
            RecordReadFloats(stream, {&Floorz, &PlinthWallU});
            break;
        case TagOptions:
            Options = RecordReadShort(stream);
            break;
        case TagWallInEarth:
            StreamReadFloat(stream, Floorz);
            break;
        default:
            // The chunk begins four bytes before its body, two for the tag and two for the length,
            // so the span passed on covers the whole chunk.
            NoteSkippedChunk(stream, chunkStop - length - 4, chunkStop);
            break;
        }
        // Every chunk ends where its length says, whatever its reader took.
        if (stream.Position() > chunkStop)
            RaiseReadError(stream);
        // Steps over what the case left unread: the whole body of an unknown tag, or values
        // appended to a known chunk.
        stream.SetPosition(chunkStop);
        // Works with the type, size and frame widths loaded so far, so TagMain and TagWindowCalc
        // have to stand before the old glazing chunk to count. The flag is cleared so that later
        // chunks do not trigger the conversion again.
        if (shadingToConvert) {
            ConvertShading(tangent, ratio);
            shadingToConvert = false;
        }
    }
}

// There are no tags or lengths here, so each read has to stay in its place. One read too many or
// too few for a version would shift every value after it.
bool Boundary::ReadFlat(MyMemoryStream &stream, qint16 roomVersion, qint64 chunkEnd)
{
    if (roomVersion <= 51) {
        Name = RecordReadFixedAnsi(stream, 32);
        quint8 type = 0;
        StreamReadByte(stream, type);
        // The byte is signed: 255 becomes -1, not 255, before it is widened to a short.
        Type.Set(qint16(qint8(type)));
    } else {
        stream.ReadString(Name);
        Type.Set(RecordReadShort(stream));
    }
    NumOf = RecordReadShort(stream);
    RecordReadFloats(stream, {&x, &y, &MinA, &U, &Mass, &HeatMass});
    Compass = RecordReadShort(stream);
    Gradient = RecordReadShort(stream);
    float alpha = 0;
    RecordReadFloats(stream, {&DampFactor, &Delay, &alpha, &Absorption, &Emission});
    if (roomVersion <= 51) {
        // These versions hold one more short before the glass ratio. It is read only to step over
        // it, and the ratio itself is a whole number.
        RecordReadShort(stream);
        GlassRatio = RecordReadShort(stream);
    } else {
        StreamReadFloat(stream, GlassRatio);
    }
    if (roomVersion >= 54)
        RecordReadFloats(stream, {&InfiltrationFactor, &InfiltrationLength});
    SunFactor = RecordReadShort(stream);
    StreamReadFloat(stream, GlassFactor);
    ShadowMode = RecordReadShort(stream);
    float tangent = 0;
    RecordReadFloats(stream, {&ShadowFactor, &tangent});
    for (quint8 &b : Covering)
        StreamReadByte(stream, b);
    float winter = 0, summer = 0;
    RecordReadFloats(stream, {&winter, &summer});
    float dayU = 0, nightU = 0;
    qint16 unheated = 0;
    if (roomVersion >= 51) {
        RecordReadFloats(stream, {&dayU, &nightU});
        unheated = RecordReadShort(stream);
        StreamReadFloat(stream, A);
    }
    Rsi = InsideCoefficientToRsi(alpha);
    HeatCapacity = HeatMass * BoundaryHeatCapacityPerMass;
    // The added night resistance is the difference of the two reciprocals: a day value of 2.5 and
    // a night value of 2 give 0.5 - 0.4 = 0.1. The tests keep the result positive and the divisors
    // above 0. From version 56 on the stored value read below replaces it.
    if (dayU > nightU && nightU > 0)
        FNightPlusR = 1 / nightU - 1 / dayU;
    float ratio = 1;
    if (roomVersion >= 56) {
        RecordReadFloats(stream, {&FNightPlusR, &FShadowFactorWinter, &ratio, &FISRG, &FISRGSum, &FISRGSummer, &Fdt,
                            &FEarthLambda, &FPszi});
        // The two minimum sums are read only if the chunk's end is known and not yet reached; a
        // chunkEnd of 0 means it is not known.
        if (chunkEnd > 0 && stream.Position() < chunkEnd)
            RecordReadFloats(stream, {&FISRGMin, &FISRGSumMin});
    }
    float factor = 1;
    qint16 factorFlag = 0;
    if (roomVersion >= 59) {
        StreamReadFloat(stream, factor);
        factorFlag = RecordReadShort(stream);
        StreamReadFloat(stream, dUtb);
    }
    if (roomVersion >= 61)
        StreamReadFloat(stream, IDiffFactor);
    if (roomVersion >= 63) {
        GlassMode = RecordReadShort(stream);
        StreamReadFloat(stream, GlassgValue);
    }
    if (roomVersion >= 51)
        OverSideTemp.SetTemperatures(winter, summer, unheated);
    if (roomVersion >= 59)
        OverSideTemp.SetFactors(factor, factorFlag);
    // Versions before 63 store no GlassMode. With the program's conversion switched on, their
    // factor is taken as a g value, and GetGlassFactor then divides it by GlassFactorToG.
    if (roomVersion < 63 && Program().GlassFactorConversion) {
        GlassMode = 1;
        GlassgValue = GlassFactor;
    }
    // Comes last because it needs the type, size and glass ratio read above. Unlike in ReadChunks
    // it runs for each record, so a glazed one gets h and k for side 2 even when the tangent is 0.
    ConvertShading(tangent, ratio);
    return true;
}

// UpdateCoveringSides rewrites h and k of all four sides, so the sides are copied first and put
// back, and only side 2 takes the new values. Its s and d change only if both old ratios are above
// 0. SetFromRatios computes them from h and k and therefore has to run after those are set.
void Boundary::ConvertShading(float tangent, float ratio)
{
    // Side 2 (the overhang) from the window's size, then the older ratios.
    const std::array<CoveringSide, 4> kept = Sides;
    UpdateCoveringSides();
    CoveringSide top = Sides[2];
    Sides = kept;
    Sides[2].h = top.h;
    Sides[2].k = top.k;
    if (tangent > 0 && ratio > 0)
        CoveringSides::SetFromRatios(Sides[2], tangent, ratio);
}

// --- XML --------------------------------------------------------------------

void Boundary::WriteXML(XmlNode parent) const
{
    // Which elements appear depends on Type. ReadXML copes with any subset, since a member whose
    // element is missing keeps its value.
    XmlNode e = parent.AddChild(QStringLiteral("Boundary"));
    const auto text = [&e](const char *name, const QString &value) {
        AddXmlTextChild(e, QLatin1String(name), value, true);
    };
    const auto integer = [&e](const char *name, qint32 value) {
        AddXmlTextChild(e, QLatin1String(name), QString::number(value), true);
    };
    const auto number = [&e](const char *name, float value) { AddXmlFloatChild(e, QLatin1String(name), value); };

    if (!ZEZI.isEmpty())
        text("ZEZI", ZEZI);
    text("Name", Name);
    integer("Type", Type.GetType());
    integer("NumOf", NumOf);
    for (const auto &[n, v] : {std::pair<const char *, float>{"x", x}, {"y", y}, {"A", A}, {"MinA", MinA}, {"U", U},
                               {"dUtb", dUtb}})
        number(n, v);
    const bool oriented = Type.IsOriented();
    if (oriented) {
        integer("Compass", Compass);
        integer("Gradient", Gradient);
    }
    if (Type.IsMassive()) {
        for (const auto &[n, v] : {std::pair<const char *, float>{"Mass", Mass}, {"HeatMass", HeatMass},
                                   {"HeatCapacity", HeatCapacity}, {"DampFactor", DampFactor}, {"Delay", Delay},
                                   {"Rsi", Rsi}})
            number(n, v);
        if (oriented && !Type.IsLinearBridge()) {
            number("Absorption", Absorption);
            number("Emission", Emission);
        }
    }
    if (oriented && Type.IsGlazed()) {
        number("GlassRatio", GlassRatio);
        integer("SunFactor", SunFactor);
        integer("ShadowMode", ShadowMode);
        integer("GlassMode", GlassMode);
        for (const auto &[n, v] :
             {std::pair<const char *, float>{"GlassFactor", GlassFactor}, {"GlassgValue", GlassgValue},
              {"ShadowFactor", ShadowFactor}, {"FNightPlusR", FNightPlusR},
              {"FShadowFactorWinter", FShadowFactorWinter}, {"IDiffFactor", IDiffFactor}, {"FISRG", FISRG},
              {"FISRGSum", FISRGSum}, {"FISRGSummer", FISRGSummer}, {"FISRGMin", FISRGMin},
              {"FISRGSumMin", FISRGSumMin}, {"FISRGSumNoCover", FISRGSumNoCover}})
            number(n, v);
        // Writes all twelve sectors or none: once one cell is covered, the sectors with an empty
        // mask get an element too.
        if (HasCovering())
            for (int i = 0; i < CoveringSectors; ++i) {
                XmlNode c = AddXmlTextChild(e, QStringLiteral("Covering"), QString::number(Covering[size_t(i)]), true);
                WriteXmlAttrInt(c, QStringLiteral("Index"), i);
            }
        // CoveringSides::WriteXML drops sides without depth, so the elements may have gaps and
        // each needs its index to find its place again.
        for (int i = 0; i < 4; ++i)
            CoveringSides::WriteXML(Sides[size_t(i)], i, e);
    }
    // Asks for glazing alone, while the glass values above also need an oriented type.
    if (Type.IsGlazed())
        WindowCalc.WriteXML(e);
    if (Type.IsInternal())
        OverSideTemp.WriteXML(e);
    if (Type.GetType() == FloorISO) {
        for (const auto &[n, v] : {std::pair<const char *, float>{"Fdt", Fdt}, {"FEarthLambda", FEarthLambda},
                                   {"FPszi", FPszi}, {"WallFloorPszi", WallFloorPszi}, {"Floorz", Floorz},
                                   {"PlinthWallU", PlinthWallU}})
            number(n, v);
    } else if (Type.GetType() == WallInEarthISO) {
        number("Floorz", Floorz);
    }
    number("Options", Options);
    number("HeatingPower", HeatingPower);
    // The Hour attribute lets ReadXML place each value without relying on the order of the
    // elements.
    for (int h = 0; h < Hours; ++h) {
        XmlNode c = AddXmlFloatChild(e, QStringLiteral("CoolingPower"), CoolingPower[size_t(h)]);
        WriteXmlAttrInt(c, QStringLiteral("Hour"), h);
    }
}

// Ties element names to members so that ReadXML needs no branch for each plain float. The names
// must equal those in WriteXML: a float written there without a row here or a branch of its own
// would be passed over on reading.
const std::vector<Boundary::StoredFloat> &Boundary::StoredFloats()
{
    // Built on the first call and shared afterwards. HeatMass has no row because ReadXML handles
    // it in its own branch, where it can also fill HeatCapacity.
    static const std::vector<StoredFloat> floats = {
        {"x", &Boundary::x},
        {"y", &Boundary::y},
        {"A", &Boundary::A},
        {"MinA", &Boundary::MinA},
        {"U", &Boundary::U},
        {"dUtb", &Boundary::dUtb},
        {"Mass", &Boundary::Mass},
        {"HeatCapacity", &Boundary::HeatCapacity},
        {"DampFactor", &Boundary::DampFactor},
        {"Delay", &Boundary::Delay},
        {"Rsi", &Boundary::Rsi},
        {"Absorption", &Boundary::Absorption},
        {"Emission", &Boundary::Emission},
        {"GlassRatio", &Boundary::GlassRatio},
        {"GlassFactor", &Boundary::GlassFactor},
        {"GlassgValue", &Boundary::GlassgValue},
        {"ShadowFactor", &Boundary::ShadowFactor},
        {"FNightPlusR", &Boundary::FNightPlusR},
        {"FShadowFactorWinter", &Boundary::FShadowFactorWinter},
        {"IDiffFactor", &Boundary::IDiffFactor},
        {"FISRG", &Boundary::FISRG},
        {"FISRGSum", &Boundary::FISRGSum},
        {"FISRGSummer", &Boundary::FISRGSummer},
        {"FISRGMin", &Boundary::FISRGMin},
        {"FISRGSumMin", &Boundary::FISRGSumMin},
        {"FISRGSumNoCover", &Boundary::FISRGSumNoCover},
        {"Fdt", &Boundary::Fdt},
        {"FEarthLambda", &Boundary::FEarthLambda},
        {"FPszi", &Boundary::FPszi},
        {"WallFloorPszi", &Boundary::WallFloorPszi},
        {"Floorz", &Boundary::Floorz},
        {"PlinthWallU", &Boundary::PlinthWallU},
        {"HeatingPower", &Boundary::HeatingPower},
    };
    return floats;
}

// Goes through the child elements in whatever order they come; unknown names are passed over and
// the result is true in every case. Where a plain element occurs twice, the later one wins.
bool Boundary::ReadXML(const XmlNode &node)
{
    float tangent = 0;
    float ratio = 1;
    // Reads the value without testing it, so it may be called only after the XmlHasValue check in
    // the loop has passed.
    const auto wholeNumber = [](const XmlNode &child) { return qint32(ParseValue(*child.Value(), PV_ANY)); };
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        // This element and the two after it are handled before the value check, which would skip
        // an element that has no text of its own.
        if (name == QLatin1String("CoveringSide")) {
            CoveringSide side;
            const int index = CoveringSides::ReadXML(side, child);
            // A side with a missing or out of range index is dropped, as it has no slot in Sides.
            if (index >= 0 && index < 4)
                Sides[size_t(index)] = side;
            continue;
        }
        if (name == QLatin1String("WindowCalc")) {
            WindowCalc.ReadXML(child);
            continue;
        }
        if (name == QLatin1String("OverSideTemp")) {
            OverSideTemp.ReadXML(child);
            continue;
        }
        if (!XmlHasValue(child))
            continue;
        const QString value = *child.Value();
        if (name == QLatin1String("ZEZI")) {
            ZEZI = value;
        } else if (name == QLatin1String("Name")) {
            Name = value;
        } else if (name == QLatin1String("Type")) {
            Type.Set(qint16(StrToInt(value.trimmed())));
        } else if (name == QLatin1String("NumOf")) {
            NumOf = qint16(StrToInt(value.trimmed()));
        } else if (name == QLatin1String("Compass")) {
            Compass = qint16(StrToInt(value.trimmed()));
        } else if (name == QLatin1String("Gradient")) {
            Gradient = qint16(StrToInt(value.trimmed()));
        } else if (name == QLatin1String("SunFactor")) {
            SunFactor = StrToInt(value.trimmed());
        } else if (name == QLatin1String("GlassMode")) {
            GlassMode = qint16(StrToInt(value.trimmed()));
        } else if (name == QLatin1String("ShadowMode")) {
            ShadowMode = StrToInt(value.trimmed());
        } else if (name == QLatin1String("Options")) {
            // Written as a float.
            Options = qint16(wholeNumber(child));
        } else if (name == QLatin1String("HeatMass")) {
            HeatMass = ParseValue(value, PV_ANY);
            // A HeatCapacity already read stays as it is. If HeatMass comes first, the estimate
            // set here is replaced once the HeatCapacity element is reached, so a stored value
            // wins in either order.
            if (HeatCapacity == 0)
                HeatCapacity = HeatMass * BoundaryHeatCapacityPerMass;
        } else if (name == QLatin1String("InSideAlpha")) {
            // Sets the same member as the Rsi element, after conversion; if a node has both, the
            // later one counts.
            Rsi = InsideCoefficientToRsi(ParseValue(value, PV_ANY));
        } else if (name == QLatin1String("ShadowTangent")) {
            // Kept until the loop is over, because the elements with the window's size may still
            // be to come.
            tangent = ParseValue(value, PV_ANY);
        } else if (name == QLatin1String("FhPerH")) {
            ratio = ParseValue(value, PV_ANY);
        } else if (name == QLatin1String("Covering")) {
            // A sector outside the twelve has no place in the record.
            qint32 index = -1;
            if (ReadXmlAttrInt(child, QStringLiteral("Index"), index) && index >= 0 && index < CoveringSectors)
                Covering[size_t(index)] = quint8(StrToInt(value.trimmed(), 0, 255));
        } else if (name == QLatin1String("CoolingPower")) {
            qint32 hour = -1;
            if (ReadXmlAttrInt(child, QStringLiteral("Hour"), hour) && hour >= 0 && hour < Hours)
                CoolingPower[size_t(hour)] = ParseValue(value, PV_ANY);
        } else {
            // The names in the table are distinct, so the search can stop at the first match.
            for (const StoredFloat &f : StoredFloats())
                if (name == QLatin1String(f.Name)) {
                    this->*f.Member = ParseValue(value, PV_ANY);
                    break;
                }
        }
    }
    // For a glazed type this recomputes h and k of side 2 over those from its CoveringSide
    // element. Its s and d survive unless a ShadowTangent above 0 was found; the ratio starts at
    // 1, so the tangent alone is enough.
    ConvertShading(tangent, ratio);
    return true;
}
