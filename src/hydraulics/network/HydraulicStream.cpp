/*
 * Saves and loads a THydraulic in two forms, a binary record of tagged chunks and an XML element.
 * The binary writer and reader share no field table, so the order and width of the fields in
 * WriteToStream and ReadFromStream must be changed together. Reading is tuned for speed:
 * RecordTexts, ReadFixedRun and ReadSharedConnectionNames take bytes straight from the stream's
 * memory when enough are left, and fall back to the checked stream readers otherwise. The XML side
 * goes by names instead of positions. Kind is in neither form, yet it steers both, so it must be
 * set on the object beforehand.
 */
#include "Hydraulic.h"
#include "NetworkElement.h"

#include "core/FieldRanges.h"
#include "core/Messages.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"

#include <QtEndian>

#include <cstring>

namespace {

// These numbers are stored in the records, so an existing one must keep its meaning.
// ReadFromStream ignores tags it does not know, which leaves room for new chunks.
enum HydraulicChunks : qint16 {
    ChunkEnd = 100,
    ChunkMain = 101,
    ChunkResist = 102,
    ChunkSizes = 103,
    ChunkIsolation = 104,
    ChunkCooling = 105,
    ChunkTichelmann = 106,
    ChunkPositionNames = 107,
    ChunkErrors = 108,
};

void WriteF(MyMemoryStream &stream, float v)
{
    StreamWriteFloat(stream, v);
}

// Maps the record version to the version code that the connection points are read with: 257 gives
// 50, 258 and 259 give 51, 260 and above give 52. ReadFromStream also uses the code 50 to rule out
// the shared reading of the two names.
qint16 ConnectionCode(qint16 version)
{
    if (version >= 260)
        return 52;
    return version >= 258 ? 51 : 50;
}

// For these kinds WriteXML leaves out the pipe and, in each mode, everything after the first three
// numbers.
bool KindWithoutTube(qint32 kind)
{
    return kind == KindHeatChangerPrimary || kind == KindPressureLimiter || kind == KindPressureDifference;
}

// For these kinds WriteXML leaves out the valve's mode and position name.
bool KindRegulator(qint32 kind)
{
    return kind == KindPressureLimiter || kind == KindPressureDifference;
}

// The same as stream.ReadString(text); the commonest case, an empty text,
// taken in place with the empty text fetched once per record: a hydraulic
// record holds some twenty texts, most of them empty. The record's bytes do
// not move while it is read, so their start and size are taken once too.
class RecordTexts {
public:
    // Going back from the current address by the current position gives the address of byte 0, so
    // later reads can add any position to it. The object must be made anew if the stream's memory
    // is moved or resized.
    explicit RecordTexts(MyMemoryStream &stream)
        : m_stream(stream), m_empty(MyMemoryStream::EmptyStoredText()),
          m_start(stream.DirectData() - stream.DirectPosition()),
          m_size(stream.TMemoryStream::Size()), m_emptyData(m_empty.data_ptr().ptr),
          m_emptyWithoutBlock(!m_empty.data_ptr().d)
    {
    }
    [[gnu::always_inline]] void Read(QString &text)
    {
        // The position is asked of the stream on every call and not cached, because other readers
        // move it between two texts.
        const qint64 pos = m_stream.DirectPosition();
        const char *at = m_start + pos;
        // A count of one, then the zero.
        if (m_size - pos >= 3 && qFromLittleEndian<quint16>(at) == 1 && at[2] == 0 && !m_stream.OldFormat()) {
            // Works on the inner pointer of the QString, which spares the reference counting of a
            // normal assignment.
            QArrayDataPointer<char16_t> &to = text.data_ptr();
            if (!to.d && m_emptyWithoutBlock) {
                // Neither text holds a block to share or release: the
                // assignment comes down to the empty text's data and size.
                to.ptr = m_emptyData;
                // The block pointer is already null on both sides, so address and size are the two
                // things left to set.
                to.size = 0;
            } else {
                // Copied and moved in inline, where an assignment would call out.
                text = QString(m_empty);
            }
            // Two bytes of count and the closing zero.
            m_stream.SetDirectPosition(pos + 3);
            return;
        }
        // Longer texts, old-format streams and data that ends too early come here.
        m_stream.ReadString(text);
    }

    // Reads a run of fixed-size fields. When the stream holds all of the
    // run's bytes they are taken in place after that one check, and the
    // position moves past the whole run; otherwise every value goes through
    // the checked reader, which raises the read error where the data ends,
    // as reading value by value always did. The field list reads exactly the
    // run's bytes.
    template <class Fields>
    [[gnu::always_inline]] void ReadFixedRun(qint64 bytes, Fields &&fields);

private:
    MyMemoryStream &m_stream;
    // A reference, so the empty text must outlive this object. It has to stay declared before
    // m_emptyData and m_emptyWithoutBlock, which are initialised from it: members are initialised
    // in the order of declaration.
    const QString &m_empty;
    const char *m_start;
    qint64 m_size;
    char16_t *m_emptyData;
    // True when the empty text points to data without a counted block, which is what allows Read
    // to copy the bare pointer.
    bool m_emptyWithoutBlock;
};

// Reads values one after the other from memory without checking the end; ReadFixedRun makes sure
// beforehand that the whole run is there. The method names match those of CheckedValues, so one
// generic field list works with both.
class InPlaceValues {
public:
    explicit InPlaceValues(const char *at) : m_at(at) {}
    float Float()
    {
        // The bytes are converted from little-endian as an integer and then copied into the float,
        // which works at unaligned addresses and on machines of either byte order.
        const quint32 bits = qFromLittleEndian<quint32>(m_at);
        m_at += 4;
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    qint16 Short()
    {
        const qint16 v = qFromLittleEndian<qint16>(m_at);
        m_at += 2;
        return v;
    }

private:
    const char *m_at;
};

// The counterpart of InPlaceValues for a run that the stream does not hold whole; each value goes
// through the stream's own reader.
class CheckedValues {
public:
    explicit CheckedValues(MyMemoryStream &stream) : m_stream(stream) {}
    float Float() { return ReadFloatValue(m_stream); }
    qint16 Short() { return ReadShortValue(m_stream); }

private:
    MyMemoryStream &m_stream;
};

template <class Fields>
[[gnu::always_inline]] inline void RecordTexts::ReadFixedRun(qint64 bytes, Fields &&fields)
{
    // The position is moved by the given byte count, not by what the field list took. If the two
    // differ, whatever follows the run is read from the wrong place, so a field added to a list
    // must be added to its count as well.
    const qint64 pos = m_stream.DirectPosition();
    if (m_size - pos >= bytes) {
        InPlaceValues values(m_start + pos);
        fields(values);
        m_stream.SetDirectPosition(pos + bytes);
    } else {
        CheckedValues values(m_stream);
        fields(values);
    }
}

// A stored text's bytes before its zero, when the count is short and the
// stream holds the text whole; empty otherwise.
QByteArrayView ShortStoredText(const char *at, qint64 remaining)
{
    // The count comes first and includes the zero: 03 00 'a' 'b' 00 gives a view of two bytes,
    // "ab". The view points into the stream's memory and is valid only as long as that stays in
    // place.
    if (remaining < 2)
        return {};
    const qint16 n = qFromLittleEndian<qint16>(at);
    // Accepts counts from 1 to 32 that fit into the bytes after the count itself.
    if (n <= 0 || n > 32 || n > remaining - 2)
        return {};
    const char *bytes = at + 2;
    qsizetype size = 0;
    // Stops at the first zero, so a text stored as a lone zero gives an empty view, which the
    // caller treats as not suitable.
    while (size < n && bytes[size] != 0)
        ++size;
    return QByteArrayView(bytes, size);
}

// The two connection points of a current record (each its name, then its
// size) read as TConnectionPoint::ReadFromStream reads them, with the two
// names looked up in the installed text table together. False, with nothing
// read, without a table or unless both names are short, not empty and held
// whole with their sizes; the points are then read one by one.
bool ReadSharedConnectionNames(MyMemoryStream &stream, std::array<TConnectionPoint, 2> &points)
{
    StoredTextTable *table = StoredTextTable::Current();
    if (!table || stream.OldFormat())
        return false;
    const char *at = stream.DirectData();
    const qint64 remaining = stream.DirectRemaining();
    const QByteArrayView first = ShortStoredText(at, remaining);
    if (first.isEmpty())
        return false;
    // The offset of the second text: the count, the first text and its two-byte size lie before
    // it. A first count of 3 gives 2 + 3 + 2 = 7.
    const qint64 second = 2 + qint64(qFromLittleEndian<qint16>(at)) + 2;
    if (remaining - second < 2)
        return false;
    const QByteArrayView secondText = ShortStoredText(at + second, remaining - second);
    if (secondText.isEmpty())
        return false;
    // The offset just past the second size. With 7 from above and a second count of 3 it is 7 + 2
    // + 3 + 2 = 14.
    const qint64 end = second + 2 + qint64(qFromLittleEndian<qint16>(at + second)) + 2;
    // Texts that are no texts take the checked way, which refuses them.
    if (end > remaining || !StoredTextBytesHold(first, true) || !StoredTextBytesHold(secondText, true))
        return false;
    // Nothing has been assigned or moved up to here, so after a refusal the caller can read both
    // points again from the same position.
    table->SharedPair(first, secondText, points[0].Name, points[1].Name);
    // Each size stands in the two bytes just before the next offset: the first before the second
    // text, the second before the end.
    points[0].Size = qFromLittleEndian<qint16>(at + second - 2);
    points[1].Size = qFromLittleEndian<qint16>(at + end - 2);
    stream.SetDirectPosition(stream.DirectPosition() + end);
    return true;
}

void AddNumberChild(XmlNode parent, const char *name, float value)
{
    AddXmlFloatChild(parent, QString::fromLatin1(name), value);
}

} // namespace

// Writes the chunks in a fixed order and closes each one before the next begins. ChunkErrors must
// come after ChunkMain, and ChunkCooling too, because reading ChunkMain also sets values that
// those two then replace.
bool THydraulic::WriteToStream(MyMemoryStream &stream) const
{
    const ModeData &h = Modes[0];
    const ModeData &c = Modes[1];
    qint64 chunk = StreamBeginChunk(stream, ChunkMain);
    ConnectionPoint[0].WriteToStream(stream);
    ConnectionPoint[1].WriteToStream(stream);
    stream.WriteString(Tube.Type);
    stream.WriteString(Tube.Size);
    stream.WriteString(Tube.RecommendedSize);
    // From here to the pipe's loss there are four floats and three shorts, the 22 bytes
    // ReadFromStream takes as one run.
    WriteF(stream, Tube.LengthOrigin);
    WriteF(stream, Tube.LengthPlus);
    StreamWriteShort(stream, Tube.LengthPlusMode);
    WriteF(stream, Tube.Length);
    StreamWriteShort(stream, Tube.SizeLimitMin);
    StreamWriteShort(stream, Tube.SizeLimitMax);
    WriteF(stream, h.TubePressureLoss);
    for (int k = 0; k < 2; ++k) {
        stream.WriteString(Valve[k].Type);
        StreamWriteShort(stream, Valve[k].Mode);
        stream.WriteString(Valve[k].Size);
        stream.WriteString(Valve[k].RecommendedSize);
        stream.WriteString(h.ValvePosition[k]);
        WriteF(stream, h.TrottlePressure[k]);
    }
    // Twelve floats, read back as one run of 48 bytes in this order.
    for (float v : {h.Radiatorkv, h.ResistsPressureLoss, h.AvailablePressure, h.Volume, h.Power,
                    h.Medium.ForwardTemperature, h.Medium.BackwardTemperature, h.KnowedPressure, h.Speed,
                    h.dpProMeter, h.Pdin, h.TotalPressureLoss})
        WriteF(stream, v);
    stream.WriteString(h.Medium.MediumType);
    WriteF(stream, h.Medium.Ro);
    WriteF(stream, h.Medium.Nu);
    WriteF(stream, h.Medium.SpecificHeat);
    // Holds just the low 16 bits of the errors; ChunkErrors carries the full value. 0x00010004 is
    // stored here as 4.
    StreamWriteShort(stream, qint16(CalcErrors & 0xFFFF));
    StreamEndChunk(stream, chunk);

    chunk = StreamBeginChunk(stream, ChunkSizes);
    // Two shorts and two floats make 12 bytes. The reader tells by the length whether the DN pair
    // is there, so this chunk cannot lose or gain fields without a change to that test.
    StreamWriteShort(stream, Tube.DN);
    StreamWriteShort(stream, Tube.ValveDN);
    WriteF(stream, h.PressureLossFromkv);
    WriteF(stream, h.PressureLossFromPoint);
    StreamEndChunk(stream, chunk);

    // One chunk for each resistance, so no count is stored; the reader appends them in the order
    // in which they come.
    for (const TResist &resist : Resists) {
        chunk = StreamBeginChunk(stream, ChunkResist);
        resist.WriteToStream(stream);
        StreamEndChunk(stream, chunk);
    }

    chunk = StreamBeginChunk(stream, ChunkIsolation);
    stream.WriteString(Isolation.Type);
    stream.WriteString(Isolation.Size);
    stream.WriteString(Isolation.RecommendedSize);
    StreamEndChunk(stream, chunk);

    chunk = StreamBeginChunk(stream, ChunkCooling);
    // The heating mode's switch is kept in this chunk as well, next to that of the cooling mode.
    // Two shorts and nine floats make the first run of 40 bytes.
    StreamWriteShort(stream, h.Active);
    StreamWriteShort(stream, c.Active);
    for (float v : {c.Power, c.Volume, c.KnowedPressure, c.Speed, c.dpProMeter, c.Pdin, c.TotalPressureLoss,
                    c.AvailablePressure, c.TubePressureLoss})
        WriteF(stream, v);
    stream.WriteString(c.ValvePosition[0]);
    stream.WriteString(c.ValvePosition[1]);
    // Nine floats, the run of 36 bytes on the reading side.
    for (float v : {c.TrottlePressure[0], c.TrottlePressure[1], c.Radiatorkv, c.PressureLossFromkv,
                    c.ResistsPressureLoss, c.PressureLossFromPoint, c.PressureRequest, c.Medium.ForwardTemperature,
                    c.Medium.BackwardTemperature})
        WriteF(stream, v);
    stream.WriteString(c.Medium.MediumType);
    WriteF(stream, c.Medium.Ro);
    WriteF(stream, c.Medium.Nu);
    WriteF(stream, c.Medium.SpecificHeat);
    StreamEndChunk(stream, chunk);

    chunk = StreamBeginChunk(stream, ChunkTichelmann);
    // Ten bytes with the zeta in the middle; the reader recognises the form without it by a length
    // of 6.
    WriteF(stream, Tube.TichelmannLength);
    WriteF(stream, Tube.TichelmannThroughZeta);
    StreamWriteShort(stream, Tube.NumOfRegisters);
    StreamEndChunk(stream, chunk);

    chunk = StreamBeginChunk(stream, ChunkPositionNames);
    stream.WriteString(Valve[0].PositionName);
    stream.WriteString(Valve[1].PositionName);
    StreamEndChunk(stream, chunk);

    chunk = StreamBeginChunk(stream, ChunkErrors);
    StreamWriteInt(stream, CalcErrors);
    StreamEndChunk(stream, chunk);

    // An empty chunk whose tag ends the reader's loop, so data after the record is left for the
    // next reader.
    chunk = StreamBeginChunk(stream, ChunkEnd);
    StreamEndChunk(stream, chunk);
    return true;
}

// Kind must be set before the call, as it decides whether the connection prefixes are cleared. A
// chunk that the record lacks leaves its fields as they were in the object.
bool THydraulic::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    // Zero stands for the current version and is replaced first, since the comparisons below would
    // otherwise refuse it.
    if (version == 0)
        version = CurrentVersion;
    // Must be set before the first text is read. It also switches off the two shortcuts that take
    // texts from memory, in RecordTexts::Read and ReadSharedConnectionNames.
    if (version < CurrentVersion)
        stream.SetOldFormat(true);
    // A refused version is reported to the user and returns before any field of the object is
    // changed.
    if (version < FirstVersion || version > CurrentVersion) {
        ShowMessageBox(nullptr, VersionErrorText(version) + QStringLiteral("[Hydraulic]"), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    // The resistances are appended one by one below, so the old ones have to go first.
    Resists.clear();
    ModeData &h = Modes[0];
    ModeData &c = Modes[1];
    RecordTexts texts(stream);
    ChunkReader chunks(stream);
    while (chunks.Next() && chunks.Tag() != ChunkEnd) {
        switch (chunks.Tag()) {
        case ChunkMain: {
            // The shared reading handles both points at once. If it is ruled out or declines, the
            // loop reads them one by one from the unchanged position.
            if (ConnectionCode(version) == 50 || !ReadSharedConnectionNames(stream, ConnectionPoint))
                for (TConnectionPoint &point : ConnectionPoint)
                    point.ReadFromStream(stream, ConnectionCode(version));
            if (Kind == KindRadiator)
                for (TConnectionPoint &point : ConnectionPoint)
                    point.ClearPrefix();
            texts.Read(Tube.Type);
            texts.Read(Tube.Size);
            texts.Read(Tube.RecommendedSize);
            // Four floats and three shorts: 16 + 6 = 22 bytes.
            texts.ReadFixedRun(22, [&](auto &&v) {
                Tube.LengthOrigin = v.Float();
                Tube.LengthPlus = v.Float();
                Tube.LengthPlusMode = v.Short();
                Tube.Length = v.Float();
                Tube.SizeLimitMin = v.Short();
                Tube.SizeLimitMax = v.Short();
                h.TubePressureLoss = v.Float();
            });
            // Texts of varying length stand between the numbers here, so the numbers are read
            // singly and not as a run.
            for (int k = 0; k < 2; ++k) {
                texts.Read(Valve[k].Type);
                Valve[k].Mode = ReadShortValue(stream);
                texts.Read(Valve[k].Size);
                texts.Read(Valve[k].RecommendedSize);
                texts.Read(h.ValvePosition[k]);
                h.TrottlePressure[k] = ReadFloatValue(stream);
            }
            texts.ReadFixedRun(48, [&](auto &&v) {
                h.Radiatorkv = v.Float();
                h.ResistsPressureLoss = v.Float();
                h.AvailablePressure = v.Float();
                h.Volume = v.Float();
                h.Power = v.Float();
                h.Medium.ForwardTemperature = v.Float();
                h.Medium.BackwardTemperature = v.Float();
                h.KnowedPressure = v.Float();
                h.Speed = v.Float();
                h.dpProMeter = v.Float();
                h.Pdin = v.Float();
                h.TotalPressureLoss = v.Float();
            });
            texts.Read(h.Medium.MediumType);
            // Three floats and a short: 12 + 2 = 14 bytes. The errors read here are the 16-bit
            // part, which stands unless a ChunkErrors follows.
            texts.ReadFixedRun(14, [&](auto &&v) {
                h.Medium.Ro = v.Float();
                h.Medium.Nu = v.Float();
                h.Medium.SpecificHeat = v.Float();
                CalcErrors = v.Short();
            });
            // Copied and moved in inline, where an assignment would call out.
            c.Medium.MediumType = QString(h.Medium.MediumType);
            break;
        }
        case ChunkSizes: {
            // Two floats alone take 8 bytes; a longer chunk has the two DN values in front of
            // them. Without them Tube.DN and Tube.ValveDN keep their values.
            const bool withDN = chunks.Length() > 8;
            texts.ReadFixedRun(withDN ? 12 : 8, [&](auto &&v) {
                if (withDN) {
                    Tube.DN = v.Short();
                    Tube.ValveDN = v.Short();
                }
                h.PressureLossFromkv = v.Float();
                h.PressureLossFromPoint = v.Float();
            });
            break;
        }
        case ChunkResist: {
            TResist resist;
            resist.ReadFromStream(stream, version);
            Resists.push_back(std::move(resist));
            break;
        }
        case ChunkIsolation:
            texts.Read(Isolation.Type);
            texts.Read(Isolation.Size);
            texts.Read(Isolation.RecommendedSize);
            break;
        case ChunkCooling:
            // Two shorts and nine floats: 4 + 36 = 40 bytes.
            texts.ReadFixedRun(40, [&](auto &&v) {
                h.Active = v.Short();
                c.Active = v.Short();
                c.Power = v.Float();
                c.Volume = v.Float();
                c.KnowedPressure = v.Float();
                c.Speed = v.Float();
                c.dpProMeter = v.Float();
                c.Pdin = v.Float();
                c.TotalPressureLoss = v.Float();
                c.AvailablePressure = v.Float();
                c.TubePressureLoss = v.Float();
            });
            texts.Read(c.ValvePosition[0]);
            texts.Read(c.ValvePosition[1]);
            texts.ReadFixedRun(36, [&](auto &&v) {
                c.TrottlePressure[0] = v.Float();
                c.TrottlePressure[1] = v.Float();
                c.Radiatorkv = v.Float();
                c.PressureLossFromkv = v.Float();
                c.ResistsPressureLoss = v.Float();
                c.PressureLossFromPoint = v.Float();
                c.PressureRequest = v.Float();
                c.Medium.ForwardTemperature = v.Float();
                c.Medium.BackwardTemperature = v.Float();
            });
            // Replaces the heating medium's type that ChunkMain copied into the cooling mode. In a
            // record without this chunk the copy stays.
            texts.Read(c.Medium.MediumType);
            texts.ReadFixedRun(12, [&](auto &&v) {
                c.Medium.Ro = v.Float();
                c.Medium.Nu = v.Float();
                c.Medium.SpecificHeat = v.Float();
            });
            break;
        case ChunkTichelmann: {
            // A float and a short take 6 bytes. The zeta, when present, lies between them, so the
            // test has to be made inside the field list to keep the order.
            const bool withZeta = chunks.Length() > 6;
            texts.ReadFixedRun(withZeta ? 10 : 6, [&](auto &&v) {
                Tube.TichelmannLength = v.Float();
                if (withZeta)
                    Tube.TichelmannThroughZeta = v.Float();
                Tube.NumOfRegisters = v.Short();
            });
            break;
        }
        case ChunkPositionNames:
            texts.Read(Valve[0].PositionName);
            texts.Read(Valve[1].PositionName);
            break;
        case ChunkErrors:
            // Replaces the 16-bit value from ChunkMain with the full one.
            StreamReadInt(stream, CalcErrors);
            break;
        // An unknown tag is not an error; its content is left unread and the loop goes on with the
        // next chunk.
        default:
            break;
        }
    }
    return true;
}

// Adds one Hydraulic element under the parent. What is written depends on Kind and on which parts
// are in use, so a missing element or attribute means "not used" and not an error.
void THydraulic::WriteXML(XmlNode parent) const
{
    XmlNode node = parent.AddChild(QStringLiteral("Hydraulic"));
    ConnectionPoint[0].WriteXML(node, 0);
    ConnectionPoint[1].WriteXML(node, 1);
    if (!KindWithoutTube(Kind)) {
        XmlNode tube = node.AddChild(QStringLiteral("Tube"));
        WriteXmlAttrText(tube, QStringLiteral("Type"), Tube.Type);
        WriteXmlAttrText(tube, QStringLiteral("Size"), Tube.Size);
        WriteXmlAttrText(tube, QStringLiteral("RecommendedSize"), Tube.RecommendedSize);
        WriteXmlAttrFloat(tube, QStringLiteral("Length"), Tube.Length);
        WriteXmlAttrFloat(tube, QStringLiteral("LengthOrigin"), Tube.LengthOrigin);
        WriteXmlAttrInt(tube, QStringLiteral("DN"), Tube.DN);
        WriteXmlAttrInt(tube, QStringLiteral("ValveDN"), Tube.ValveDN);
        // The mode and the addition are written as a pair, and neither when the addition is zero.
        if (Tube.LengthPlus != 0) {
            WriteXmlAttrInt(tube, QStringLiteral("LengthPlusMode"), Tube.LengthPlusMode);
            WriteXmlAttrFloat(tube, QStringLiteral("LengthPlus"), Tube.LengthPlus);
        }
        // One limit that is set is enough for both to be written: a minimum of 0 with a maximum of
        // 25 gives both attributes.
        if (Tube.SizeLimitMin != 0 || Tube.SizeLimitMax != 0) {
            WriteXmlAttrInt(tube, QStringLiteral("SizeLimitMin"), Tube.SizeLimitMin);
            WriteXmlAttrInt(tube, QStringLiteral("SizeLimitMax"), Tube.SizeLimitMax);
        }
        // The register values are written from two registers on; with one or none all three are
        // left out.
        if (Tube.NumOfRegisters > 1) {
            WriteXmlAttrInt(tube, QStringLiteral("NumOfRegisters"), Tube.NumOfRegisters);
            WriteXmlAttrFloat(tube, QStringLiteral("TichelmannLength"), Tube.TichelmannLength);
            WriteXmlAttrFloat(tube, QStringLiteral("TichelmannThroughZeta"), Tube.TichelmannThroughZeta);
        }
    }
    if (Kind != KindHeatChangerPrimary)
        for (int k = 0; k < 2; ++k) {
            // Valves without a type are left out, so the Index attribute is needed to tell the
            // reader which one it has: valve 1 alone is written with Index 1.
            if (Valve[k].Type.isEmpty())
                continue;
            XmlNode valve = node.AddChild(QStringLiteral("Valve"));
            WriteXmlAttrInt(valve, QStringLiteral("Index"), k);
            WriteXmlAttrText(valve, QStringLiteral("Type"), Valve[k].Type);
            WriteXmlAttrText(valve, QStringLiteral("Size"), Valve[k].Size);
            WriteXmlAttrText(valve, QStringLiteral("RecommendedSize"), Valve[k].RecommendedSize);
            if (!KindRegulator(Kind)) {
                WriteXmlAttrInt(valve, QStringLiteral("Mode"), Valve[k].Mode);
                WriteXmlAttrText(valve, QStringLiteral("PositionName"), Valve[k].PositionName);
            }
        }
    if (!Isolation.Type.isEmpty()) {
        XmlNode isolation = node.AddChild(QStringLiteral("Isolation"));
        WriteXmlAttrText(isolation, QStringLiteral("Type"), Isolation.Type);
        WriteXmlAttrText(isolation, QStringLiteral("Size"), Isolation.Size);
        WriteXmlAttrText(isolation, QStringLiteral("RecommendedSize"), Isolation.RecommendedSize);
    }
    // A mode that is off is written too, marked so, with what it holds: its
    // medium and pressures are the user's and come back with it.
    for (int m = 0; m < 2; ++m) {
        const ModeData &d = Modes[m];
        XmlNode mode = node.AddChild(m == 0 ? QStringLiteral("Heating") : QStringLiteral("Cooling"));
        mode.SetAttribute(QStringLiteral("Active"), d.Active != 0 ? QStringLiteral("yes") : QStringLiteral("no"));
        AddNumberChild(mode, "Volume", d.Volume);
        AddNumberChild(mode, "Power", d.Power);
        AddNumberChild(mode, "TotalPressureLoss", d.TotalPressureLoss);
        // For these kinds the mode ends here, after volume, power and total loss; the medium is
        // not written either.
        if (KindWithoutTube(Kind))
            continue;
        AddNumberChild(mode, "TubePressureLoss", d.TubePressureLoss);
        AddNumberChild(mode, "ResistsPressureLoss", d.ResistsPressureLoss);
        AddNumberChild(mode, "AvailablePressure", d.AvailablePressure);
        AddNumberChild(mode, "KnowedPressure", d.KnowedPressure);
        AddNumberChild(mode, "Speed", d.Speed);
        AddNumberChild(mode, "dpProMeter", d.dpProMeter);
        AddNumberChild(mode, "Pdin", d.Pdin);
        AddNumberChild(mode, "PressureRequest", d.PressureRequest);
        AddNumberChild(mode, "Radiatorkv", d.Radiatorkv);
        AddNumberChild(mode, "PressureLossFromkv", d.PressureLossFromkv);
        AddNumberChild(mode, "PressureLossFromPoint", d.PressureLossFromPoint);
        for (int k = 0; k < 2; ++k) {
            // The same test as for the Valve elements above, so results appear for just those
            // valves that have a type.
            if (Valve[k].Type.isEmpty())
                continue;
            XmlNode results = mode.AddChild(QStringLiteral("ValveResults"));
            WriteXmlAttrInt(results, QStringLiteral("Index"), k);
            AddXmlTextChild(results, QStringLiteral("ValvePosition"), d.ValvePosition[k], true);
            AddNumberChild(results, "TrottlePressure", d.TrottlePressure[k]);
        }
        XmlNode medium = mode.AddChild(QStringLiteral("Medium"));
        AddXmlTextChild(medium, QStringLiteral("Type"), d.Medium.MediumType, true);
        AddNumberChild(medium, "ForwardTemperature", d.Medium.ForwardTemperature);
        AddNumberChild(medium, "BackwardTemperature", d.Medium.BackwardTemperature);
        AddNumberChild(medium, "Ro", d.Medium.Ro);
        AddNumberChild(medium, "Nu", d.Medium.Nu);
        AddNumberChild(medium, "SpecificHeat", d.Medium.SpecificHeat);
    }
    // Written last and in list order, which ReadXML keeps by appending.
    for (const TResist &resist : Resists)
        resist.WriteXML(node);
}

// Goes through the child elements and picks the target by name, so their order does not matter
// between different parts and unknown elements are ignored. Fields whose element is missing keep
// what the object held before.
bool THydraulic::ReadXML(const XmlNode &node)
{
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("ConnectionPoint")) {
            // A negative index means the element names no usable point, and it is passed over.
            if (const int k = IndexAttribute(child); k >= 0)
                ConnectionPoint[k].ReadXML(child);
        } else if (name == QLatin1String("Tube")) {
            ReadXmlAttrText(child, QStringLiteral("Type"), Tube.Type);
            ReadXmlAttrText(child, QStringLiteral("Size"), Tube.Size);
            ReadXmlAttrText(child, QStringLiteral("RecommendedSize"), Tube.RecommendedSize);
            ReadXmlAttrFloat(child, QStringLiteral("Length"), Tube.Length);
            ReadXmlAttrFloat(child, QStringLiteral("LengthOrigin"), Tube.LengthOrigin);
            ReadXmlAttrShort(child, QStringLiteral("DN"), Tube.DN);
            ReadXmlAttrShort(child, QStringLiteral("ValveDN"), Tube.ValveDN);
            ReadXmlAttrShort(child, QStringLiteral("LengthPlusMode"), Tube.LengthPlusMode);
            ReadXmlAttrFloat(child, QStringLiteral("LengthPlus"), Tube.LengthPlus);
            ReadXmlAttrShort(child, QStringLiteral("SizeLimitMin"), Tube.SizeLimitMin);
            ReadXmlAttrShort(child, QStringLiteral("SizeLimitMax"), Tube.SizeLimitMax);
            ReadXmlAttrShort(child, QStringLiteral("NumOfRegisters"), Tube.NumOfRegisters);
            ReadXmlAttrFloat(child, QStringLiteral("TichelmannLength"), Tube.TichelmannLength);
            ReadXmlAttrFloat(child, QStringLiteral("TichelmannThroughZeta"), Tube.TichelmannThroughZeta);
        } else if (name == QLatin1String("Valve")) {
            const int k = IndexAttribute(child);
            // Goes on with the next sibling element; the valve's attributes are not read.
            if (k < 0)
                continue;
            ReadXmlAttrText(child, QStringLiteral("Type"), Valve[k].Type);
            ReadXmlAttrText(child, QStringLiteral("Size"), Valve[k].Size);
            ReadXmlAttrText(child, QStringLiteral("RecommendedSize"), Valve[k].RecommendedSize);
            ReadXmlAttrShort(child, QStringLiteral("Mode"), Valve[k].Mode);
            ReadXmlAttrText(child, QStringLiteral("PositionName"), Valve[k].PositionName);
        } else if (name == QLatin1String("Isolation")) {
            ReadXmlAttrText(child, QStringLiteral("Type"), Isolation.Type);
            ReadXmlAttrText(child, QStringLiteral("Size"), Isolation.Size);
            ReadXmlAttrText(child, QStringLiteral("RecommendedSize"), Isolation.RecommendedSize);
        } else if (name == QLatin1String("Heating") || name == QLatin1String("Cooling")) {
            // Both mode elements share the code below; d is the one that all reads in this branch
            // write to.
            ModeData &d = Modes[name == QLatin1String("Heating") ? 0 : 1];
            // Files written before left inactive modes out (a mode the file
            // lacks keeps the new element's setting) and marked the written
            // ones active.
            if (child.HasAttribute(QStringLiteral("Active")))
                d.Active = child.Attribute(QStringLiteral("Active")) == QLatin1String("yes") ? 1 : 0;
            // Pairs each element name with its field in the current mode, so the table is built
            // anew for each mode element. A number added to WriteXML needs an entry here, or it is
            // silently ignored on reading.
            const struct {
                const char *Name;
                float *Field;
            } numbers[] = {
                {"Volume", &d.Volume},
                {"Power", &d.Power},
                {"TotalPressureLoss", &d.TotalPressureLoss},
                {"TubePressureLoss", &d.TubePressureLoss},
                {"ResistsPressureLoss", &d.ResistsPressureLoss},
                {"AvailablePressure", &d.AvailablePressure},
                {"KnowedPressure", &d.KnowedPressure},
                {"Speed", &d.Speed},
                {"dpProMeter", &d.dpProMeter},
                {"Pdin", &d.Pdin},
                {"PressureRequest", &d.PressureRequest},
                {"Radiatorkv", &d.Radiatorkv},
                {"PressureLossFromkv", &d.PressureLossFromkv},
                {"PressureLossFromPoint", &d.PressureLossFromPoint},
            };
            for (XmlNode value = child.FirstChildElement(); value; value = value.NextSiblingElement()) {
                const QString field = value.Name();
                if (field == QLatin1String("ValveResults")) {
                    // The index picks the valve slot within this mode, as for the Valve elements.
                    const int k = IndexAttribute(value);
                    if (k < 0)
                        continue;
                    for (XmlNode r = value.FirstChildElement(); r; r = r.NextSiblingElement()) {
                        if (r.Name() == QLatin1String("ValvePosition"))
                            ReadXmlNodeText(r, d.ValvePosition[k]);
                        else if (r.Name() == QLatin1String("TrottlePressure"))
                            ReadXmlNodeFloat(r, d.TrottlePressure[k]);
                    }
                } else if (field == QLatin1String("Medium")) {
                    for (XmlNode m = value.FirstChildElement(); m; m = m.NextSiblingElement()) {
                        const QString mn = m.Name();
                        // An empty type is the user's own medium, not the
                        // element's default one.
                        if (mn == QLatin1String("Type"))
                            d.Medium.MediumType = m.Value().value_or(QString());
                        else if (mn == QLatin1String("ForwardTemperature"))
                            ReadXmlNodeFloat(m, d.Medium.ForwardTemperature);
                        else if (mn == QLatin1String("BackwardTemperature"))
                            ReadXmlNodeFloat(m, d.Medium.BackwardTemperature);
                        else if (mn == QLatin1String("Ro"))
                            ReadXmlNodeFloat(m, d.Medium.Ro);
                        else if (mn == QLatin1String("Nu"))
                            ReadXmlNodeFloat(m, d.Medium.Nu);
                        else if (mn == QLatin1String("SpecificHeat"))
                            ReadXmlNodeFloat(m, d.Medium.SpecificHeat);
                    }
                } else {
                    // Looks the name up in the table and stops at the first match; a name that is
                    // not in it changes nothing.
                    for (const auto &n : numbers)
                        if (field == QLatin1String(n.Name)) {
                            ReadXmlNodeFloat(value, *n.Field);
                            break;
                        }
                }
            }
        } else if (name == QLatin1String("Resist")) {
            TResist resist;
            resist.ReadXML(child);
            // Appends to the list as it stands. Unlike ReadFromStream, this method does not clear
            // it, so resistances the object already holds stay in front of those read.
            Resists.push_back(std::move(resist));
        }
    }
    return true;
}

// Checks the Active value of both modes against the stored-field rules and returns the first
// problem text, or an empty text when both pass. It changes nothing, so it can be called on data
// just read.
QString THydraulic::StoredSwitchProblem() const
{
    // The order must match Modes, heating at 0 and cooling at 1, because the loop uses one index
    // for both; otherwise a problem would be reported under the wrong mode.
    static const char16_t *const modes[2] = {u"HeatingMode", u"CoolingMode"};
    for (size_t m = 0; m < Modes.size(); ++m)
        if (QString problem = CheckStoredFieldValue(modes[m], u"Active", double(Modes[m].Active)); !problem.isEmpty())
            return problem;
    return QString();
}
