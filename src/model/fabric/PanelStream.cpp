/*
 * Writes a structure as tagged chunks closed by an end-of-record mark, and reads it back from that
 * form or, for versions up to 54, from a fixed sequence of fields. Within a chunk the reader must
 * take the fields in the order and width in which Save writes them. Some chunks also depend on
 * their order: 29 must follow 26, 12 must follow 6 and 19 must follow 18, because the later one
 * overrides or extends what the earlier one set. Tags that Save does not write, such as 1, 7 and
 * 8, are still read and converted to the present members.
 */
#include "Panel.h"

#include "core/Stream.h"

namespace {

// Turns a heat mass into a heat capacity for records that hold no capacity of their own: a mass of
// 100 gives 88.
constexpr float HeatCapacityFactor = 0.88f;

// The layer records inside a structure record of a version.
qint16 LayerVersion(qint16 version)
{
    // Layers carry their own version numbers, which do not run in step with the structure's: 54
    // maps to 52, 57 to 54 and 59 to 57. Everything from 60 up falls to the default, so a new
    // layer layout needs a case here for the structure versions before it.
    switch (version) {
    case 50:
        return 50;
    case 51:
    case 52:
        return 51;
    case 53:
    case 54:
        return 52;
    case 55:
        return 53;
    case 56:
    case 57:
        return 54;
    case 58:
        return 56;
    case 59:
        return 57;
    default:
        return 58;
    }
}

void SkipReserved(TStream &stream, qint32 count)
{
    // The length is checked first so that a truncated stream ends in a read error instead of a
    // skip past its end.
    if (stream.Remaining() < count)
        RaiseReadError();
    StreamSkip(stream, count);
}

// Takes the whole chunk as raw bytes, so it has to be called before anything else is read from
// that chunk.
QByteArray ReadChunkBytes(TStream &stream, const ChunkReader &chunk)
{
    QByteArray bytes(chunk.Length(), '\0');
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

void WriteChunkBytes(TStream &stream, qint16 tag, const QByteArray &bytes)
{
    // The value returned by StreamBeginChunk identifies the open chunk and has to be handed back
    // to StreamEndChunk once the content is written.
    const qint64 at = StreamBeginChunk(stream, tag);
    stream.Write(bytes.constData(), bytes.size());
    StreamEndChunk(stream, at);
}

float ReadFloat(TStream &stream)
{
    float v = 0;
    StreamReadFloat(stream, v);
    return v;
}

} // namespace

// The version number is written only on request. Load does not read one itself, so whoever reads
// the stream has to take it off first and pass it in.
bool Panel::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, StreamVersion);

    // The main chunk comes first because Load takes from it the type and the simple flag, and
    // derives heat capacities that chunk 29 later replaces.
    qint64 at = StreamBeginChunk(stream, 26);
    StreamWriteShort(stream, Type.GetType());
    StreamWriteShort(stream, simple);
    for (float v : {x, y, k, Mass, DampFactor, Delay, HeatMass, HeatMass2, FloorHeatAbsorb})
        StreamWriteFloat(stream, v);
    // The tail of the chunk depends on simple: the full set for 0, two values for 1 and nothing
    // for other values. Load branches on the value it has just read, so both sides must change
    // together.
    if (simple == 0) {
        for (float v : {kGived, OutSideTemp, InSideTemp, Rse, Rsi, OutSideRelHum, InSideRelHum, kModifier})
            StreamWriteFloat(stream, v);
        StreamWriteShort(stream, kModifierMode);
        StreamWriteFloat(stream, FloorLevel);
        StreamWriteFloat(stream, DiffusionDays);
        StreamWriteShort(stream, Ordering);
    } else if (simple == 1) {
        StreamWriteFloat(stream, Rsi);
        StreamWriteFloat(stream, GlassRatio);
    }
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, 3);
    StreamWriteFloat(stream, InfiltrationFactor);
    StreamWriteFloat(stream, InfiltrationLength);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, 5);
    stream.WriteString(Description);
    StreamWriteFloat(stream, kFromLayers);
    StreamWriteFloat(stream, LayeredkModifier);
    StreamWriteShort(stream, LayeredkModifierMode);
    // kFromLayersOriginal stays last, because Load reads it only from version 57 on and the fields
    // before it must keep their places.
    for (float v : {BaseWidth, EarthLambda, FloorU, FloorISOPszi, FloorISOdt, FloorIsolationThickness,
                    FloorIsolationResist, FloorIsolationWidth, FloorIsolationHeight, kFromLayersOriginal})
        StreamWriteFloat(stream, v);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, 21);
    StreamWriteShort(stream, ISOCorrectionMode);
    for (float v : {L2D, WallHeight, FloorWidth, WallU})
        StreamWriteFloat(stream, v);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, 6);
    StreamWriteShort(stream, ExtendedWindow);
    StreamWriteFloat(stream, NightPlusR);
    StreamWriteFloat(stream, GlassFactor);
    StreamWriteShort(stream, ShadowMode);
    StreamWriteFloat(stream, ShadowFactor);
    StreamWriteFloat(stream, ShadowFactorWinter);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, 28);
    StreamWriteShort(stream, ExtendedInside);
    OtherSide.WriteToStream(stream);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, 24);
    StreamWriteShort(stream, ExtendedOutside);
    StreamWriteFloat(stream, Absorption);
    StreamWriteFloat(stream, Emission);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, 25);
    StreamWriteFloat(stream, Area);
    StreamWriteFloat(stream, Perimeter);
    StreamWriteFloat(stream, AverageU);
    StreamEndChunk(stream, at);

    // This 26 is a type code and has nothing to do with chunk tag 26. Other types leave out both
    // chunks.
    if (Type.GetType() == 26) {
        at = StreamBeginChunk(stream, 30);
        StreamWriteFloat(stream, WallFloorPszi);
        StreamEndChunk(stream, at);
        at = StreamBeginChunk(stream, 31);
        StreamWriteFloat(stream, PlinthWallU);
        StreamEndChunk(stream, at);
    }

    // An empty list gets no chunk at all.
    if (!SizesList.isEmpty()) {
        at = StreamBeginChunk(stream, 9);
        stream.WriteString(SizesList);
        StreamEndChunk(stream, at);
    }

    at = StreamBeginChunk(stream, 11);
    StreamWriteShort(stream, ExtendedGradient);
    StreamWriteShort(stream, Gradient);
    StreamEndChunk(stream, at);

    // Layers get no index in the stream. Their order is the order of their chunks, and Load
    // numbers them again from it.
    for (Layer &layer : Layers) {
        // A layer with both blocks goes under 23; its reader finds the
        // ventilation block by the chunk's length.
        const qint16 tag = layer.HasVariableThickness() ? 23 : layer.HasVentilationData() ? 27 : 2;
        at = StreamBeginChunk(stream, tag);
        layer.Save(stream, false);
        StreamEndChunk(stream, at);
    }

    for (const ThermalBridgeModifier &modifier : ThermalBridgeModifiers) {
        at = StreamBeginChunk(stream, 10);
        modifier.Save(stream);
        StreamEndChunk(stream, at);
    }

    // Has to come after chunk 6, whose reader may set the same two members from GlassFactor; the
    // values stored here then win.
    at = StreamBeginChunk(stream, 12);
    StreamWriteShort(stream, GlassMode);
    StreamWriteFloat(stream, GlassgValue);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, 13);
    stream.WriteString(OptionsList.Text);
    StreamEndChunk(stream, at);

    at = StreamBeginChunk(stream, 14);
    WindowCalc.Save(stream);
    StreamEndChunk(stream, at);

    if (Type.IsLinearBridge()) {
        if (HasAgrosModel()) {
            at = StreamBeginChunk(stream, 15);
            AgrosModel.WriteToStream(stream);
            StreamEndChunk(stream, at);
        }
        // The grid model always: an empty one still holds its name and
        // description.
        const qint64 grid = StreamBeginChunk(stream, 20);
        GridModel.WriteToStream(stream);
        StreamEndChunk(stream, grid);
        // The picture is cut into pieces of at most PictureChunkSize bytes, the first under 18 and
        // the rest under 19. A picture two and a half pieces long gives 18, 19, 19, and an empty
        // one gives no chunk.
        for (qsizetype from = 0; from < Picture.size(); from += PictureChunkSize)
            WriteChunkBytes(stream, from == 0 ? 18 : 19, Picture.mid(from, PictureChunkSize));
    }

    // Written after chunk 26 so that the stored capacities replace the ones its reader estimates
    // from the heat masses.
    at = StreamBeginChunk(stream, 29);
    StreamWriteFloat(stream, HeatCapacity);
    StreamWriteFloat(stream, HeatCapacity2);
    StreamEndChunk(stream, at);

    StreamEndRecord(stream);
    return true;
}

// The caller supplies the version, and 0 stands for the current one. Returns false only when the
// version is not accepted, by which time the layers and bridge modifiers are already cleared.
bool Panel::Load(MyMemoryStream &stream, qint16 version)
{
    Layers.clear();
    ThermalBridgeModifiers.clear();
    // The typed model's reader appends layers; a structure read again must
    // not keep those of its earlier state.
    AgrosModel = TAgrosModel();
    if (version == 0)
        version = StreamVersion;
    if (!AcceptStreamVersion(version, OldestStreamVersion, StreamVersion, QStringLiteral("Panel")))
        return false;
    // Set before the first field is read, so that it holds for the fixed layout and for the
    // chunked versions 55 to 58 alike.
    if (version < 59)
        stream.SetOldFormat(true);
    const qint16 layerVersion = LayerVersion(version);

    auto appendLayer = [&](Layer &&layer) {
        // Numbers start at 1 and are taken from the size before the push, so the third layer gets
        // number 3 whatever the stream held.
        layer.Number = qint16(Layers.size() + 1);
        Layers.push_back(std::move(layer));
    };

    // Up to version 54 there are no chunks: every field sits at a fixed place, so no read may be
    // dropped or moved, even where its value is not used.
    if (version <= 54) {
        quint8 kind = 0;
        StreamReadByte(stream, kind);
        // The top bit of the type byte marks a simple structure and the lower seven hold the type:
        // 0x85 means simple with type 5. The bit has to be removed before Type.Set.
        if (kind & 0x80) {
            simple = 1;
            kind &= 0x7F;
        }
        Type.Set(kind);
        for (float *v : {&x, &y, &k, &Mass, &DampFactor, &HeatMass, &HeatMass2, &FloorHeatAbsorb})
            StreamReadFloat(stream, *v);
        // The layer count stands well ahead of the layers themselves, so it is kept until the
        // fields between have been read.
        qint16 count = 0;
        StreamReadShort(stream, count);
        HeatCapacity = HeatMass * HeatCapacityFactor;
        HeatCapacity2 = HeatMass2 * HeatCapacityFactor;
        if (simple == 1) {
            const float alphaI = ReadFloat(stream);
            qint16 ignored = 0;
            StreamReadShort(stream, ignored);
            StreamReadFloat(stream, GlassRatio);
            // This layout stores surface coefficients where the members hold resistances, hence
            // the inversion.
            Rsi = InverseRounded2(alphaI);
            // Both branches must use up the same number of bytes. With four-byte floats the full
            // one reads ten floats, 40 bytes; this one reads two floats and a short, 10 bytes, and
            // skips the other 30.
            SkipReserved(stream, 30);
        } else {
            StreamReadFloat(stream, kGived);
            StreamReadFloat(stream, OutSideTemp);
            StreamReadFloat(stream, InSideTemp);
            const float alphaE = ReadFloat(stream);
            const float alphaI = ReadFloat(stream);
            StreamReadFloat(stream, OutSideRelHum);
            StreamReadFloat(stream, InSideRelHum);
            StreamReadFloat(stream, kModifier);
            StreamReadFloat(stream, FloorLevel);
            StreamReadFloat(stream, DiffusionDays);
            // The fixed layout has no field for the mode, so it is set here.
            kModifierMode = 1;
            Rsi = InverseRounded2(alphaI);
            Rse = InverseRounded2(alphaE);
        }
        // Delay exists from version 52 and Ordering from 54. Reading either from an earlier record
        // would take bytes that belong to the first layer.
        if (version >= 52)
            StreamReadFloat(stream, Delay);
        if (version >= 54)
            StreamReadShort(stream, Ordering);
        for (int i = 0; i < count; ++i) {
            Layer layer;
            layer.Load(stream, layerVersion, false, false);
            appendLayer(std::move(layer));
        }
        return true;
    }

    ChunkReader chunk(stream);
    // Chunks are handled in stream order, and each case reads only its own fields. A case that can
    // occur many times, such as a layer or a bridge modifier, appends to its list.
    while (chunk.Next()) {
        switch (chunk.Tag()) {
        case 26: {
            qint16 kind = 0;
            StreamReadShort(stream, kind);
            Type.Set(kind);
            StreamReadShort(stream, simple);
            for (float *v : {&x, &y, &k, &Mass, &DampFactor, &Delay, &HeatMass, &HeatMass2, &FloorHeatAbsorb})
                StreamReadFloat(stream, *v);
            if (simple == 0) {
                for (float *v : {&kGived, &OutSideTemp, &InSideTemp, &Rse, &Rsi, &OutSideRelHum, &InSideRelHum,
                                 &kModifier})
                    StreamReadFloat(stream, *v);
                StreamReadShort(stream, kModifierMode);
                StreamReadFloat(stream, FloorLevel);
                StreamReadFloat(stream, DiffusionDays);
                StreamReadShort(stream, Ordering);
            } else if (simple == 1) {
                StreamReadFloat(stream, Rsi);
                StreamReadFloat(stream, GlassRatio);
            }
            // Records before chunk 29 stored no heat capacities.
            HeatCapacity = HeatMass * HeatCapacityFactor;
            HeatCapacity2 = HeatMass2 * HeatCapacityFactor;
            break;
        }
        // Holds the same data as chunk 26, but with surface coefficients in place of resistances.
        // The outside one comes first, just as Rse precedes Rsi there, and both are inverted after
        // reading.
        case 1: {
            qint16 kind = 0;
            StreamReadShort(stream, kind);
            Type.Set(kind);
            StreamReadShort(stream, simple);
            for (float *v : {&x, &y, &k, &Mass, &DampFactor, &Delay, &HeatMass, &HeatMass2, &FloorHeatAbsorb})
                StreamReadFloat(stream, *v);
            HeatCapacity = HeatMass * HeatCapacityFactor;
            HeatCapacity2 = HeatMass2 * HeatCapacityFactor;
            if (simple == 0) {
                StreamReadFloat(stream, kGived);
                StreamReadFloat(stream, OutSideTemp);
                StreamReadFloat(stream, InSideTemp);
                const float alphaE = ReadFloat(stream);
                const float alphaI = ReadFloat(stream);
                StreamReadFloat(stream, OutSideRelHum);
                StreamReadFloat(stream, InSideRelHum);
                StreamReadFloat(stream, kModifier);
                StreamReadShort(stream, kModifierMode);
                StreamReadFloat(stream, FloorLevel);
                StreamReadFloat(stream, DiffusionDays);
                StreamReadShort(stream, Ordering);
                Rsi = InverseRounded2(alphaI);
                Rse = InverseRounded2(alphaE);
            } else if (simple == 1) {
                const float alphaI = ReadFloat(stream);
                StreamReadFloat(stream, GlassRatio);
                Rsi = InverseRounded2(alphaI);
            }
            break;
        }
        case 2:
        case 23:
        case 27: {
            Layer layer;
            const bool variable = chunk.Tag() == 23;
            // The tag tells the layer's reader which extra block to expect: 23 the variable
            // thickness, 27 the ventilation, 2 neither.
            layer.Load(stream, layerVersion, variable, chunk.Tag() == 27);
            // A ventilated air layer with a variable thickness is stored under
            // 23 with both blocks; the ventilation block is what the chunk
            // holds beyond the variable-thickness block.
            if (variable && layerVersion == 58 && layer.HasVentilationData() && chunk.End() - stream.Position() >= 8) {
                StreamReadFloat(stream, layer.VentilledA);
                StreamReadFloat(stream, layer.VentilledRs);
            }
            appendLayer(std::move(layer));
            break;
        }
        case 3:
            StreamReadFloat(stream, InfiltrationFactor);
            StreamReadFloat(stream, InfiltrationLength);
            break;
        case 5:
            stream.ReadString(Description);
            StreamReadFloat(stream, kFromLayers);
            StreamReadFloat(stream, LayeredkModifier);
            StreamReadShort(stream, LayeredkModifierMode);
            for (float *v : {&BaseWidth, &EarthLambda, &FloorU, &FloorISOPszi, &FloorISOdt, &FloorIsolationThickness,
                             &FloorIsolationResist, &FloorIsolationWidth, &FloorIsolationHeight})
                StreamReadFloat(stream, *v);
            // Records of versions 55 and 56 end this chunk before the field, so reading it there
            // would run past the chunk.
            if (version >= 57)
                StreamReadFloat(stream, kFromLayersOriginal);
            break;
        case 6:
            StreamReadShort(stream, ExtendedWindow);
            StreamReadFloat(stream, NightPlusR);
            StreamReadFloat(stream, GlassFactor);
            StreamReadShort(stream, ShadowMode);
            StreamReadFloat(stream, ShadowFactor);
            StreamReadFloat(stream, ShadowFactorWinter);
            // Carries the glass factor over into the newer pair of members. If a chunk 12 follows,
            // it overwrites both.
            if (GlassFactorConversion()) {
                GlassMode = 1;
                GlassgValue = GlassFactor;
            }
            break;
        // Chunks 7 and 8 each fill one part of OtherSide, temperatures here and factors in the
        // next. Save writes the whole object under 28 instead.
        case 7: {
            StreamReadShort(stream, ExtendedInside);
            const float winter = ReadFloat(stream);
            const float summer = ReadFloat(stream);
            qint16 flag = 0;
            StreamReadShort(stream, flag);
            OtherSide.SetTemperatures(winter, summer, flag);
            break;
        }
        case 8: {
            const float value = ReadFloat(stream);
            qint16 flag = 0;
            StreamReadShort(stream, flag);
            OtherSide.SetFactors(value, flag);
            break;
        }
        case 9:
            stream.ReadString(SizesList);
            break;
        case 10: {
            ThermalBridgeModifier modifier;
            modifier.Load(stream);
            ThermalBridgeModifiers.push_back(std::move(modifier));
            break;
        }
        case 11:
            StreamReadShort(stream, ExtendedGradient);
            StreamReadShort(stream, Gradient);
            break;
        case 12:
            StreamReadShort(stream, GlassMode);
            StreamReadFloat(stream, GlassgValue);
            break;
        case 13:
            stream.ReadString(OptionsList.Text);
            break;
        case 14:
            WindowCalc.Load(stream);
            break;
        case 15:
            AgrosModel.ReadFromStream(stream, version);
            break;
        case 18:
            // Assigning starts the picture afresh, while chunk 19 only appends. The pieces carry
            // no offset, so they must arrive in the order they were written.
            Picture = ReadChunkBytes(stream, chunk);
            break;
        case 19:
            Picture += ReadChunkBytes(stream, chunk);
            break;
        case 20:
            // Starts from a fresh model so that nothing of an earlier grid mixes with the one
            // being read.
            GridModel = TGridModel();
            GridModel.ReadFromStream(stream, version);
            break;
        case 21:
            StreamReadShort(stream, ISOCorrectionMode);
            for (float *v : {&L2D, &WallHeight, &FloorWidth, &WallU})
                StreamReadFloat(stream, *v);
            break;
        case 24:
            StreamReadShort(stream, ExtendedOutside);
            StreamReadFloat(stream, Absorption);
            StreamReadFloat(stream, Emission);
            break;
        case 25:
            StreamReadFloat(stream, Area);
            StreamReadFloat(stream, Perimeter);
            StreamReadFloat(stream, AverageU);
            break;
        case 28:
            StreamReadShort(stream, ExtendedInside);
            OtherSide.ReadFromStream(stream);
            break;
        case 29:
            // Replaces the estimates made while reading chunk 26 or 1; without this chunk those
            // estimates stand.
            StreamReadFloat(stream, HeatCapacity);
            StreamReadFloat(stream, HeatCapacity2);
            break;
        case 30:
            StreamReadFloat(stream, WallFloorPszi);
            break;
        case 31:
            StreamReadFloat(stream, PlinthWallU);
            break;
        default:
            break; // a chunk of a newer or foreign writer: the reader moves past it
        }
    }
    return true;
}
