/*
 * Loads and saves materials and the layer records inside them as binary data, and translates type
 * codes to names and back. The type stands near the front of a record and decides which fields
 * follow, so reading and writing must keep the same fields in the same order. Loading branches on
 * the version for old layouts, while saving writes the current one only. The layer records of a
 * multi-layer material carry no version and are read with the material's. Correction tables follow
 * the fixed fields as tagged chunks.
 */
#include "Material.h"

#include "Layer.h"

#include "core/ItemKinds.h"
#include "core/Stream.h"

namespace {

// The position in the table is the type code, so "Glass" is 4. Names go into XML and codes into
// binary records, so an entry must not move; new names take free places.
const char *const DataModeNames[16] = {
    "Normal", "Thick", "Air", "MultiLayers", "Glass", "Frame", "Devider", "LambdaTempCorrection",
    "LambdaHumidityCorrection", "LambdaAgeCorrection", "", "", "", "", "", "",
};

// Reserved bytes of old records: a skip that would leave the record is a
// damaged record, not a short one.
void SkipReserved(TStream &stream, qint32 count)
{
    if (stream.Remaining() < count)
        RaiseReadError();
    StreamSkip(stream, count);
}

// The stream holds no count. The array's own size says how many pairs to read, so changing that
// size would shift every field after it.
void ReadPoints(TStream &stream, DiagramPointArray &points)
{
    for (TDiagramPoint &p : points) {
        StreamReadFloat(stream, p.x);
        StreamReadFloat(stream, p.R);
    }
}

void WritePoints(TStream &stream, const DiagramPointArray &points)
{
    for (const TDiagramPoint &p : points) {
        StreamWriteFloat(stream, p.x);
        StreamWriteFloat(stream, p.R);
    }
}

// Bare values without a count, as with the diagram points.
void ReadSorption(TStream &stream, SorptionPointArray &points)
{
    for (float &v : points)
        StreamReadFloat(stream, v);
}

void WriteSorption(TStream &stream, const SorptionPointArray &points)
{
    for (float v : points)
        StreamWriteFloat(stream, v);
}

} // namespace

QString DataModeName(qint32 code)
{
    // The undefined code has a name of its own outside the table. Other codes outside 0 to 15 give
    // a null string.
    if (code == mtUndefined)
        return QStringLiteral("Undefined");
    if (code < 0 || code >= 16)
        return {};
    return QString::fromLatin1(DataModeNames[code]);
}

// "Undefined" is not in the table and so ends at the last return, which gives back the code that
// DataModeName wrote it for.
qint32 DataModeFromName(const QString &name)
{
    for (qint32 i = 0; i < 16; ++i)
        if (name == QLatin1String(DataModeNames[i]))
            return i;
    return mtUndefined;
}

// --- SimpleLayer -----------------------------------------------------------

void SimpleLayer::Load(MyMemoryStream &stream, qint16 version)
{
    // Layer records exist from version 55 on. With a refused version the record keeps the values
    // it had.
    if (!AcceptStreamVersion(version, 55, Material::StreamVersion, QStringLiteral("Material")))
        return;
    StreamReadShort(stream, Type);
    stream.ReadString(Name);
    StreamReadUShort(stream, Flags);
    if (Type == mtNormal || Type == mtThick) {
        StreamReadFloat(stream, Thickness);
        StreamReadFloat(stream, Density);
        StreamReadFloat(stream, ThermalCond);
        StreamReadFloat(stream, ThermalCondFactor);
        StreamReadFloat(stream, ThermalRes);
        StreamReadFloat(stream, HeatCapacity);
        StreamReadFloat(stream, SteamDiffCond);
        StreamReadFloat(stream, SteamDiffRes);
        StreamReadFloat(stream, SteamDiffResNum);
        // A version 55 record has no Sd value here; reading one would take the bytes of the next
        // field. The member then keeps its initial value.
        if (version >= 56)
            StreamReadFloat(stream, SteamSDValue);
        // Thick layers have no humidity data, so their modifier follows the vapour values
        // directly.
        if (Type == mtNormal) {
            StreamReadFloat(stream, InitialHumidity);
            StreamReadFloat(stream, InitialHumidity2);
            StreamReadFloat(stream, PermitHumidity);
            ReadSorption(stream, SorptionPoints);
        }
        // The modifier gets the version too, as its own layout may depend on it.
        LambdaModifier.Load(stream, version);
    } else if (Type == mtAir) {
        StreamReadFloat(stream, Thickness);
        StreamReadFloat(stream, ThermalRes);
        ReadPoints(stream, DiagramPoints);
        StreamReadBool(stream, Ventilled);
        StreamReadFloat(stream, SteamRes);
    }
}

// Mirrors Load for the newest version, so the Sd value is written without a condition. Types other
// than normal, thick and air store just the type, name and flags.
void SimpleLayer::Save(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, Type);
    stream.WriteString(Name);
    // The cast keeps all 16 bits, so Load reads the same flags back as an unsigned value.
    StreamWriteShort(stream, qint16(Flags));
    if (Type == mtNormal || Type == mtThick) {
        StreamWriteFloat(stream, Thickness);
        StreamWriteFloat(stream, Density);
        StreamWriteFloat(stream, ThermalCond);
        StreamWriteFloat(stream, ThermalCondFactor);
        StreamWriteFloat(stream, ThermalRes);
        StreamWriteFloat(stream, HeatCapacity);
        StreamWriteFloat(stream, SteamDiffCond);
        StreamWriteFloat(stream, SteamDiffRes);
        StreamWriteFloat(stream, SteamDiffResNum);
        StreamWriteFloat(stream, SteamSDValue);
        if (Type == mtNormal) {
            StreamWriteFloat(stream, InitialHumidity);
            StreamWriteFloat(stream, InitialHumidity2);
            StreamWriteFloat(stream, PermitHumidity);
            WriteSorption(stream, SorptionPoints);
        }
        LambdaModifier.Save(stream);
    } else if (Type == mtAir) {
        StreamWriteFloat(stream, Thickness);
        StreamWriteFloat(stream, ThermalRes);
        WritePoints(stream, DiagramPoints);
        StreamWriteByte(stream, Ventilled ? 1 : 0);
        StreamWriteFloat(stream, SteamRes);
    }
}

// --- Material --------------------------------------------------------------

Material::Material() = default;

// The copying is left to Assign, so the list of fields is kept in one place.
Material::Material(const Material &other) : DBItem(other)
{
    Assign(other);
}

Material::~Material() = default;

// A field added to the class must be added here as well, or copies lose it. The layers and
// correction rows are held by value, so the copy has its own.
Material &Material::Assign(const Material &other)
{
    if (this == &other)
        return *this;
    DBItem::Assign(other);
    Type = other.Type;
    Flags = other.Flags;
    Thickness = other.Thickness;
    Density = other.Density;
    ThermalCond = other.ThermalCond;
    ThermalRes = other.ThermalRes;
    HeatCapacity = other.HeatCapacity;
    SteamDiffCond = other.SteamDiffCond;
    SteamDiffRes = other.SteamDiffRes;
    SteamDiffResNum = other.SteamDiffResNum;
    SteamSDValue = other.SteamSDValue;
    InitialHumidity = other.InitialHumidity;
    PermitHumidity = other.PermitHumidity;
    SorptionPoints = other.SorptionPoints;
    DiagramPoints = other.DiagramPoints;
    Ventilled = other.Ventilled;
    LayerOrdering = other.LayerOrdering;
    Layers = other.Layers;
    PartValue = other.PartValue;
    g = other.g;
    FrameWidth = other.FrameWidth;
    TempCorrections = other.TempCorrections;
    HumidityCorrectionType = other.HumidityCorrectionType;
    HumidityCorrections = other.HumidityCorrections;
    AgeCorrections = other.AgeCorrections;
    return *this;
}

// Version 0 stands for the current layout. The version itself is not read here: the caller must
// have taken it from the stream if Save wrote it.
bool Material::Load(MyMemoryStream &stream, qint16 version)
{
    if (version == 0)
        version = StreamVersion;
    if (!AcceptStreamVersion(version, OldestStreamVersion, StreamVersion, QStringLiteral("Material")))
        return false;
    // Set before the first field, so that it holds for the whole record, the nested layer records
    // included.
    if (version < 57)
        stream.SetOldFormat(true);

    // The oldest layouts know only two shapes: the normal or thick material, and everything else
    // read as an air layer. They return from this branch and never reach the switch.
    if (version <= 52) {
        // Version 50 has no type word; its records are all normal materials.
        if (version == 50) {
            Type = mtNormal;
            SetFlags(0);
        } else {
            qint16 word = 0;
            StreamReadShort(stream, word);
            // Versions 51 and 52 pack the item's flag into the type word: 0x82 is flag 1 and type
            // 2.
            if (word & 0x80) {
                SetFlags(1);
                Type = word & 0x7F;
            } else {
                Type = word;
            }
        }
        // Both shapes begin with the thickness, so it is read before they part.
        StreamReadFloat(stream, Thickness);
        if (Type == mtNormal || Type == mtThick) {
            StreamReadFloat(stream, Density);
            StreamReadFloat(stream, ThermalCond);
            StreamReadFloat(stream, ThermalRes);
            StreamReadFloat(stream, HeatCapacity);
            StreamReadFloat(stream, SteamDiffCond);
            StreamReadFloat(stream, SteamDiffRes);
            StreamReadFloat(stream, InitialHumidity);
            StreamReadFloat(stream, PermitHumidity);
            ReadSorption(stream, SorptionPoints);
            // Only version 52 has the resistance factor at the end. For older records it is set to
            // 0, so that no earlier value stays in the object.
            if (version == 52)
                StreamReadFloat(stream, SteamDiffResNum);
            else
                SteamDiffResNum = 0;
        } else {
            StreamReadFloat(stream, ThermalRes);
            ReadPoints(stream, DiagramPoints);
            StreamReadBool(stream, Ventilled);
            // The length of the reserved part depends on the version and must be skipped exactly,
            // so that the stream stands at the next record.
            SkipReserved(stream, version == 52 ? 7 : 3);
        }
        // This word is stored from version 54 on. It is separate from the item flags set through
        // SetFlags above, which stay as they were read.
        Flags = 0;
        return true;
    }

    qint16 word = 0;
    StreamReadShort(stream, word);
    // The stream holds the type in 16 bits, so it passes through a word of that size.
    Type = word;
    StreamReadShort(stream, word);
    SetFlags(word);
    // Version 53 has the type and the item flags, but not this third word.
    if (version >= 54) {
        StreamReadUShort(stream, Flags);
    }
    switch (Type) {
    case mtNormal:
    case mtThick:
        StreamReadFloat(stream, Thickness);
        StreamReadFloat(stream, Density);
        StreamReadFloat(stream, ThermalCond);
        StreamReadFloat(stream, ThermalRes);
        StreamReadFloat(stream, HeatCapacity);
        StreamReadFloat(stream, SteamDiffCond);
        StreamReadFloat(stream, SteamDiffRes);
        StreamReadFloat(stream, SteamDiffResNum);
        // The Sd value was added with version 56. Leaving out the test would shift all the
        // following fields of an older record.
        if (version >= 56)
            StreamReadFloat(stream, SteamSDValue);
        else
            SteamSDValue = 0;
        if (Type == mtNormal) {
            StreamReadFloat(stream, InitialHumidity);
            StreamReadFloat(stream, PermitHumidity);
            ReadSorption(stream, SorptionPoints);
        }
        break;
    case mtAir:
        StreamReadFloat(stream, Thickness);
        StreamReadFloat(stream, ThermalRes);
        ReadPoints(stream, DiagramPoints);
        StreamReadBool(stream, Ventilled);
        break;
    case mtMultiLayers: {
        qint16 count = 0;
        StreamReadShort(stream, LayerOrdering);
        StreamReadShort(stream, count);
        // Each record is read with the material's version, since the records store none. A count
        // of 0 reads no layers.
        for (int i = 0; i < count; ++i) {
            SimpleLayer record;
            record.Load(stream, version);
            Layers.push_back(std::move(record));
        }
        break;
    }
    case mtGlass:
        StreamReadFloat(stream, PartValue);
        StreamReadFloat(stream, g);
        break;
    case mtFrame:
        StreamReadFloat(stream, PartValue);
        StreamReadFloat(stream, FrameWidth);
        break;
    case mtDevider:
        StreamReadFloat(stream, PartValue);
        break;
    // The correction types have no fixed fields; their rows come in the chunks below.
    default:
        break;
    }

    // The tables are cleared first, so the rows loaded replace those the object had. The tag alone
    // chooses the table, whatever the type is.
    if (version == 58) {
        TempCorrections.clear();
        HumidityCorrections.clear();
        AgeCorrections.clear();
        ChunkReader chunk(stream);
        while (chunk.Next()) {
            switch (chunk.Tag()) {
            case 1: {
                TLambdaTempCorrectionType row;
                stream.ReadString(row.Name);
                StreamReadFloat(stream, row.Value);
                TempCorrections.push_back(std::move(row));
                break;
            }
            // The humidity type applies to the whole table and so has a chunk of its own, not a
            // field in each row.
            case 2:
                StreamReadShort(stream, HumidityCorrectionType);
                break;
            case 3: {
                TLambdaHumidityCorrectionType row;
                stream.ReadString(row.Name);
                StreamReadFloat(stream, row.InitialValue);
                StreamReadFloat(stream, row.Value);
                HumidityCorrections.push_back(std::move(row));
                break;
            }
            case 4: {
                TLambdaAgeCorrectionType row;
                stream.ReadString(row.Name);
                StreamReadFloat(stream, row.Value);
                AgeCorrections.push_back(std::move(row));
                break;
            }
            default:
                break; // a chunk of a newer writer: the reader moves past it
            }
        }
    }
    return true;
}

// With writeVersion false the caller must keep the version elsewhere, because Load needs it as an
// argument.
bool Material::Save(MyMemoryStream &stream, bool writeVersion)
{
    if (writeVersion)
        StreamWriteShort(stream, StreamVersion);
    // Type, item flags and Flags, in the order Load reads them for version 54 and later.
    StreamWriteShort(stream, qint16(Type));
    StreamWriteShort(stream, GetFlags());
    StreamWriteShort(stream, qint16(Flags));
    switch (Type) {
    case mtNormal:
    case mtThick:
        // ThermalCondFactor and InitialHumidity2 are missing here on purpose of the layout: only
        // the layer records hold them, and Load does not expect them.
        StreamWriteFloat(stream, Thickness);
        StreamWriteFloat(stream, Density);
        StreamWriteFloat(stream, ThermalCond);
        StreamWriteFloat(stream, ThermalRes);
        StreamWriteFloat(stream, HeatCapacity);
        StreamWriteFloat(stream, SteamDiffCond);
        StreamWriteFloat(stream, SteamDiffRes);
        StreamWriteFloat(stream, SteamDiffResNum);
        StreamWriteFloat(stream, SteamSDValue);
        if (Type == mtNormal) {
            StreamWriteFloat(stream, InitialHumidity);
            StreamWriteFloat(stream, PermitHumidity);
            WriteSorption(stream, SorptionPoints);
        }
        break;
    case mtAir:
        StreamWriteFloat(stream, Thickness);
        StreamWriteFloat(stream, ThermalRes);
        WritePoints(stream, DiagramPoints);
        StreamWriteByte(stream, Ventilled ? 1 : 0);
        break;
    case mtMultiLayers:
        StreamWriteShort(stream, LayerOrdering);
        // The count comes before the records, since nothing else marks where they end.
        StreamWriteShort(stream, qint16(Layers.size()));
        for (const SimpleLayer &record : Layers)
            record.Save(stream);
        break;
    case mtGlass:
        StreamWriteFloat(stream, PartValue);
        StreamWriteFloat(stream, g);
        break;
    case mtFrame:
        StreamWriteFloat(stream, PartValue);
        StreamWriteFloat(stream, FrameWidth);
        break;
    case mtDevider:
        StreamWriteFloat(stream, PartValue);
        break;
    default:
        break;
    }

    // Only the table that belongs to the type is written; rows left in the other tables are not
    // saved.
    if (Type == mtLambdaTempCorrection) {
        for (const TLambdaTempCorrectionType &row : TempCorrections) {
            // Each row is a chunk of its own. The value returned by the begin call must go to the
            // matching end call, after the row's fields are written.
            const qint64 at = StreamBeginChunk(stream, 1);
            stream.WriteString(row.Name);
            StreamWriteFloat(stream, row.Value);
            StreamEndChunk(stream, at);
        }
    } else if (Type == mtLambdaHumidityCorrection) {
        // Written even when the table has no rows, so the humidity type is kept.
        qint64 at = StreamBeginChunk(stream, 2);
        StreamWriteShort(stream, HumidityCorrectionType);
        StreamEndChunk(stream, at);
        for (const TLambdaHumidityCorrectionType &row : HumidityCorrections) {
            at = StreamBeginChunk(stream, 3);
            stream.WriteString(row.Name);
            StreamWriteFloat(stream, row.InitialValue);
            StreamWriteFloat(stream, row.Value);
            StreamEndChunk(stream, at);
        }
    } else if (Type == mtLambdaAgeCorrection) {
        for (const TLambdaAgeCorrectionType &row : AgeCorrections) {
            const qint64 at = StreamBeginChunk(stream, 4);
            stream.WriteString(row.Name);
            StreamWriteFloat(stream, row.Value);
            StreamEndChunk(stream, at);
        }
    }
    // Closes the record for every type, also those without chunks, because Load looks for chunks
    // in each version 58 record.
    StreamEndRecord(stream);
    return true;
}

// The dialog works on this object itself. The item flags are cleared whether it was accepted or
// not, and the result only tells the caller which; the material's Flags stay as they are here.
bool Material::Modify(QObject *owner)
{
    const bool ok = RunItemDialog(ItemCode::Material, *this, owner);
    SetFlags(0);
    return ok;
}
