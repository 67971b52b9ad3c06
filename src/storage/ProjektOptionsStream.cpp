// The stored form of the project options: item type 1 of a project container,
// a versioned record of tagged chunks.

#include "ProjektOptions.h"

#include "ContainerHooks.h"
#include "DataModuleForm.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/RecordReading.h"
#include "core/Stream.h"

#include <QRegularExpression>

#include <exception>

namespace {

// The text of a UUID, with or without its braces.
bool IsUuidText(const QString &text)
{
    // Two whole alternatives, rather than optional braces, keep the braces paired: 8-4-4-4-12 hex
    // digits pass bare or fully enclosed, but not with a single brace. The expression is static so
    // that it is compiled once.
    static const QRegularExpression uuid(QStringLiteral(
        "^(\\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}|[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12})$"));
    return uuid.match(text).hasMatch();
}

// One chunk of the writer: its length is filled in when the block ends.
class Chunk {
public:
    // Writes the chunk header at once, so the object must be created before the payload and its
    // scope must close before the next chunk starts. That is what the bare braces in WriteToStream
    // are for.
    Chunk(TStream &stream, qint16 tag)
        : m_stream(stream), m_at(StreamBeginChunk(stream, tag)), m_uncaught(std::uncaught_exceptions())
    {
    }
    // Closing the chunk writes to the stream and may raise. A destructor is noexcept by default,
    // and an exception leaving it would end the program, hence noexcept(false).
    ~Chunk() noexcept(false)
    {
        // The count is compared with the one at construction instead of with zero. A chunk written
        // while some outer exception is already unwinding sees 1 and 1 and is still closed; only
        // an exception raised inside the chunk makes the counts differ.
        if (std::uncaught_exceptions() == m_uncaught) // not while a failed write unwinds
            StreamEndChunk(m_stream, m_at);
    }
    // A copy would close the same chunk a second time.
    Chunk(const Chunk &) = delete;
    Chunk &operator=(const Chunk &) = delete;

private:
    TStream &m_stream;
    // What StreamBeginChunk returned; StreamEndChunk needs it to find the chunk again.
    qint64 m_at;
    int m_uncaught;
};

// The values go out bare, without count or separator, so the matching ReadFloats call must list
// the same fields in the same order.
void WriteFloats(TStream &s, std::initializer_list<float> values)
{
    for (float v : values)
        StreamWriteFloat(s, v);
}

// The braced list refuses narrowing: passing an int variable does not compile, which keeps each
// stored value at two bytes.
void WriteShorts(TStream &s, std::initializer_list<qint16> values)
{
    for (qint16 v : values)
        StreamWriteShort(s, v);
}

// Takes pointers because an initializer_list cannot hold references. The fields are filled from
// left to right as they lie in the stream.
void ReadFloats(TStream &s, std::initializer_list<float *> targets)
{
    for (float *t : targets)
        StreamReadFloat(s, *t);
}

void ReadShorts(TStream &s, std::initializer_list<qint16 *> targets)
{
    for (qint16 *t : targets)
        StreamReadShort(s, *t);
}

// The factors are written even while UserDefined is 0, so they survive switching the flag off. One
// set takes 2 + 3 * 4 = 14 bytes.
void WriteDistrict(TStream &s, const TProjektOptions::DistrictFactors &d)
{
    StreamWriteShort(s, d.UserDefined);
    WriteFloats(s, {d.nren, d.ren, d.CO2});
}

void ReadDistrict(TStream &s, TProjektOptions::DistrictFactors &d)
{
    StreamReadShort(s, d.UserDefined);
    ReadFloats(s, {&d.nren, &d.ren, &d.CO2});
}

// Appends a chunk that is not read here, tag, length and payload, as it came.
void KeepChunk(MyMemoryStream &stream, const ChunkReader &chunk, QByteArray &kept)
{
    // The stream must stand on the first payload byte, with nothing of the chunk's payload read
    // yet. The header before it is two bytes of tag and two of length: with the payload at 104 and
    // a length of 10, the 14 bytes from 100 on are copied.
    const qint64 at = stream.Position();
    const qint64 headerAt = at - 4;
    const QByteArray &data = stream.Data();
    kept.append(data.constData() + headerAt, 4 + chunk.Length());
    stream.SetPosition(chunk.End());
}

} // namespace

// Nearly every field is written whether or not it differs from its default, so a stored item does
// not depend on the defaults in force when it is read.
void TProjektOptions::WriteToStream(MyMemoryStream &s) const
{
    StreamWriteShort(s, StreamVersion);
    {
        Chunk c(s, 1);
        WriteFloats(s, {Panel.OutSideTemp, Panel.InSideTemp, Panel.OutSideRelHum, Panel.InSideRelHum,
                        Panel.DiffusionDays, Panel.FloorLevel});
    }
    {
        Chunk c(s, 2);
        WriteShorts(s, {Building.Compass, Building.Pollution, Building.WallMassMode, Building.UsingMode});
        StreamWriteFloat(s, Building.Height);
    }
    {
        // The height has a tag of its own instead of a place at the end of chunk 2. The reader of
        // tag 2 takes a fixed list of fields without looking at the length, so a longer list would
        // run past the payload of items stored earlier. The same holds for the other chunks: add a
        // tag, or make the read depend on the version.
        Chunk c(s, 28);
        StreamWriteFloat(s, Building.CeilingHeight);
    }
    {
        Chunk c(s, 23);
        StreamWriteShort(s, Energetic.EPBDCalculationNorm);
    }
    {
        Chunk c(s, 3);
        WriteFloats(s, {Heating.OutSideTemp, Heating.InSideTemp, Heating.TransFactor});
        WriteShorts(s, {Heating.SunShineFlag, Heating.FiltMode});
        WriteFloats(s, {Heating.Portion, Heating.AirChangeFact});
        StreamWriteShort(s, Heating.Calculate);
    }
    {
        Chunk c(s, 24);
        StreamWriteShort(s, Heating.ByEN12831);
        StreamWriteFloat(s, Heating.OutSideAverageTemp);
        StreamWriteShort(s, Heating.Byn50);
        WriteFloats(s, {Heating.n50, Heating.n50eFactor, Heating.n50Epsilon, Heating.Earthfg1, Heating.EarthGw});
    }
    {
        Chunk c(s, 4);
        StreamWriteFloat(s, Cooling.InSideTemp);
        StreamWriteShort(s, Cooling.Calculate);
    }
    {
        Chunk c(s, 5);
        StreamWriteShort(s, Meteorology.UserDefined);
        s.WriteString(Meteorology.Name);
        // Each hour is eight floats, 32 bytes, with the temperature first, although it is kept in
        // a different array. The hours carry no index; their position is the hour.
        for (size_t h = 0; h < 24; ++h) {
            const SunHour &u = Meteorology.Sun[h];
            WriteFloats(s, {Meteorology.te[h], u.Azimut, u.z, u.Dir, u.Dif0, u.Dif1, u.Dif2, u.Dif3});
        }
    }
    {
        Chunk c(s, 25);
        StreamWriteShort(s, Energetic.UserDefined);
        s.WriteString(Energetic.Name);
        StreamWriteFloat(s, Energetic.Latitude);
        // Days are stored only while the climate is the user's own. Otherwise the count is 0, and
        // reading the item back gives an empty list. The count is a qint16, which limits how many
        // days can be stored.
        const size_t count = Energetic.UserDefined != 0 ? Energetic.Days.size() : 0;
        StreamWriteShort(s, qint16(count));
        for (size_t i = 0; i < count; ++i)
            Energetic.Days[i].WriteStream(s);
    }
    {
        Chunk c(s, 26);
        StreamWriteFloat(s, Energetic.IDiffFactor);
    }
    {
        Chunk c(s, 6);
        // The two medium temperatures and the connection names are part of Radiator.Hydraulic but
        // are stored in this chunk among the radiator's own fields.
        StreamWriteShort(s, Radiator.Nearest);
        WriteFloats(s, {Radiator.Hydraulic.Medium.ForwardTemperature, Radiator.Hydraulic.Medium.BackwardTemperature,
                        Radiator.CorrectionFactor, Radiator.TubeLength});
        s.WriteString(Radiator.Hydraulic.ConnectionName0);
        s.WriteString(Radiator.Hydraulic.ConnectionName1);
    }
    {
        Chunk c(s, 7);
        WriteFloats(s, {FloorHeating.OversideTemperature, FloorHeating.Oversidek, FloorHeating.BundLength});
        FloorHeating.Hydraulic.WriteToStream(s);
    }
    {
        Chunk c(s, 14);
        WriteFloats(s, {FloorHeating.CoolingForwardTemperature, FloorHeating.CoolingBackwardTemperature,
                        FloorHeating.CoolingOversideTemperature, FloorHeating.TubeLengthPlus});
        StreamWriteShort(s, FloorHeating.TubeLengthPlusMode);
    }
    {
        Chunk c(s, 18);
        StreamWriteFloat(s, FloorHeating.RegisterVolume);
    }
    {
        Chunk c(s, 8);
        StreamWriteShort(s, OneTubeRound.Nearest);
        StreamWriteFloat(s, OneTubeRound.CorrectionFactor);
        s.WriteString(OneTubeRound.RadiatorName);
        s.WriteString(OneTubeRound.RadiatorFamily);
        OneTubeRound.Hydraulic.WriteToStream(s);
    }
    {
        Chunk c(s, 9);
        Consumer.Hydraulic.WriteToStream(s);
    }
    {
        Chunk c(s, 15);
        WriteFloats(s, {Consumer.CoolingForwardTemperature, Consumer.CoolingBackwardTemperature});
    }
    {
        Chunk c(s, 11);
        HeatChanger.Hydraulic.WriteToStream(s);
    }
    {
        Chunk c(s, 16);
        WriteFloats(s, {HeatChanger.CoolingForwardTemperature, HeatChanger.CoolingBackwardTemperature});
    }
    {
        Chunk c(s, 10);
        // This comes after chunk 6, which already carries part of the same object. Chunks are
        // applied in stored order, so for a value held by both the one here stands.
        Radiator.Hydraulic.WriteToStream(s);
    }
    {
        Chunk c(s, 12);
        NormalSection.Hydraulic.WriteToStream(s);
    }
    {
        Chunk c(s, 29);
        StreamWriteShort(s, Point.PointFlags);
    }
    {
        Chunk c(s, 21);
        for (float z : Point.PointZeta)
            StreamWriteFloat(s, z);
    }
    // One chunk for each rule and no count: the reader appends them as they come. Their order has
    // to be kept because the first rule that fits wins.
    for (const TPointTypeRuleItem &rule : Point.PointRule) {
        Chunk c(s, 20);
        rule.WriteStream(s);
    }
    {
        Chunk c(s, 17);
        // Eight strings without any label, so the order of the four owners is the format. The loop
        // for tag 17 in ReadChunks must list them in the same order. The radiator's names are in
        // chunk 6, the normal section's in chunk 22.
        for (const HydraulicOptions *h : {&FloorHeating.Hydraulic, &OneTubeRound.Hydraulic, &Consumer.Hydraulic,
                                          &HeatChanger.Hydraulic}) {
            s.WriteString(h->ConnectionName0);
            s.WriteString(h->ConnectionName1);
        }
    }
    {
        Chunk c(s, 22);
        s.WriteString(NormalSection.Hydraulic.ConnectionName0);
        s.WriteString(NormalSection.Hydraulic.ConnectionName1);
    }
    {
        Chunk c(s, 19);
        WriteFloats(s, {Romanian.H, Romanian.EarthLambda, Romanian.Tetap, Romanian.Ao});
        StreamWriteShort(s, Romanian.AcCalculated);
        WriteFloats(s, {Romanian.Ac, Romanian.Cm, Romanian.E, Romanian.v});
    }
    // One chunk for each source. The reader places an entry by its type, not by its position, so
    // the order of the list does not matter here.
    for (const TEnergySourceData &e : EnergySources) {
        Chunk c(s, 30);
        e.WriteStream(s);
    }
    {
        Chunk c(s, 31);
        StreamWriteShort(s, Energetic.EPBDCalculationLimit);
    }
    {
        Chunk c(s, 34);
        StreamWriteShort(s, Energetic.SunInSus);
    }
    {
        Chunk c(s, 36);
        StreamWriteShort(s, Energetic.CoolingInSus);
    }
    {
        Chunk c(s, 38);
        StreamWriteShort(s, Energetic.EPBDSimpleCalcFlags);
    }
    {
        Chunk c(s, 39);
        StreamWriteShort(s, Energetic.EPBDCalculationLimit2023);
    }
    {
        Chunk c(s, 40);
        // Two sets of the same shape follow each other, 28 bytes in all. Swapping the calls on one
        // side only would exchange heating and cooling without any read error.
        WriteDistrict(s, Energetic.DistrictHeating);
        WriteDistrict(s, Energetic.DistrictCooling);
    }
    {
        Chunk c(s, 32);
        s.WriteString(UUIDString);
    }
    {
        Chunk c(s, 33);
        StreamWriteShort(s, Heating.PlusInfiltration);
        StreamWriteFloat(s, Heating.PlusAirChangeFact);
    }
    {
        Chunk c(s, 35);
        StreamWriteFloat(s, Radiator.PowerRequestPlus);
    }
    // The kept bytes already include their headers, so they are copied raw and not wrapped in a
    // Chunk. They must come before the end of the record, where the reader stops.
    s.WriteBuffer(KeptChunks.constData(), KeptChunks.size());
    StreamEndRecord(s);
}

bool TProjektOptions::ReadFromStream(MyMemoryStream &s)
{
    // What is cleared here must not survive from the object's earlier state; other fields keep
    // their values when the item lacks them. An identifier made by the constructor would otherwise
    // hide that the stored item has none.
    UUIDString.clear();
    qint16 version = 0;
    StreamReadShort(s, version);
    // True for versions 10 to 15, false for 16 to 18. It must be set before the branches below
    // start reading the content.
    s.SetOldFormat(version < 16);
    // Kept chunks and point rules are appended while reading, so without clearing them a second
    // read into the same object would double them.
    KeptChunks.clear();
    Point.PointRule.clear();
    // An item without chunk 24 says nothing about this method, and a value set before the read
    // must not switch it on for such a project.
    Heating.ByEN12831 = 0;

    // This version is a bare run of seven floats, 28 bytes, with no tags and no end mark. The
    // building height sits between two panel values. Everything else keeps its value.
    if (version == 10) {
        ReadFloats(s, {&Panel.OutSideTemp, &Panel.InSideTemp, &Panel.OutSideRelHum, &Panel.InSideRelHum,
                       &Panel.DiffusionDays, &Building.Height, &Panel.FloorLevel});
    } else if (version == 11) {
        ReadVersion11(s);
    } else if (version >= 12 && version <= StreamVersion) {
        ReadChunks(s, version);
    } else {
        // By now the identifier, the rules and the kept chunks are already emptied and ByEN12831
        // is 0, so after false the object is not what it was before the call.
        ShowMessageBox(nullptr, VersionErrorText(version) + QStringLiteral("[ProjektOptions]"), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void TProjektOptions::ReadVersion11(MyMemoryStream &s)
{
    // The tags of this version start at 256, which like 0 ends the record. The end tag has no
    // length after it, so it is tested before the length is read.
    for (;;) {
        qint16 tag = 0;
        StreamReadShort(s, tag);
        if (tag == 0 || tag == 256)
            return;
        qint16 length = 0;
        StreamReadShort(s, length);
        // A negative length, or one that reaches past the stream, is rejected before it is used to
        // compute a position.
        if (length < 0 || s.Position() + length > s.Size())
            RaiseReadError();
        const qint64 end = s.Position() + length;
        switch (tag) {
        case 257:
            ReadFloats(s, {&Panel.OutSideTemp, &Panel.InSideTemp, &Panel.OutSideRelHum, &Panel.InSideRelHum,
                           &Panel.DiffusionDays});
            break;
        case 258:
            // The two values share a chunk here but belong to different structs; the current form
            // keeps them in chunks 2 and 1.
            ReadFloats(s, {&Building.Height, &Panel.FloorLevel});
            break;
        case 259:
            ReadFloats(s, {&Heating.OutSideTemp, &Heating.InSideTemp, &Heating.TransFactor});
            ReadShorts(s, {&Heating.SunShineFlag, &Heating.FiltMode});
            ReadFloats(s, {&Heating.Portion, &Heating.AirChangeFact});
            // Three floats, two shorts and two floats make 24 bytes. Only a chunk of 26 also holds
            // Calculate; with a shorter one the field keeps its value.
            if (length == 26)
                StreamReadShort(s, Heating.Calculate);
            break;
        case 260:
            ReadShorts(s, {&Building.Compass, &Building.Pollution, &Building.WallMassMode, &Building.UsingMode});
            break;
        case 261: {
            StreamReadFloat(s, Cooling.InSideTemp);
            // Read to reach the field behind it and to warn the user; the value itself is not
            // kept.
            qint16 summerTime = 0;
            StreamReadShort(s, summerTime);
            if (summerTime != 0)
                ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_SUMMERTIME")), MB_ICONEXCLAMATION);
            // The float and the short above take 6 bytes, so a length of 8 means that Calculate
            // follows.
            if (length == 8)
                StreamReadShort(s, Cooling.Calculate);
            break;
        }
        default:
            // No other tag was ever written in this version; its bytes mean
            // nothing to the current form, so it is passed over.
            break;
        }
        // Catches a length too small for the fields of its tag: chunk 258 with length 4 would have
        // read 8 bytes and part of the next chunk.
        if (s.Position() > end)
            RaiseReadError();
        // The second argument is where the chunk's tag begins, four bytes before its payload.
        // Moving to the end afterwards keeps the loop in step even if part of the payload was not
        // read.
        NoteChunkLeftUnread(tag, end - length - 4, s.Position(), end);
        s.SetPosition(end);
    }
}

void TProjektOptions::ReadChunks(MyMemoryStream &s, qint16 version)
{
    // Chunks may come in any order, and a missing one leaves its fields alone. If a tag occurs
    // twice, plain fields take the later value, while point rules add up.
    ChunkReader chunk(s);
    while (chunk.Next()) {
        switch (chunk.Tag()) {
        case 1:
            ReadFloats(s, {&Panel.OutSideTemp, &Panel.InSideTemp, &Panel.OutSideRelHum, &Panel.InSideRelHum,
                           &Panel.DiffusionDays, &Panel.FloorLevel});
            break;
        case 2:
            ReadShorts(s, {&Building.Compass, &Building.Pollution, &Building.WallMassMode, &Building.UsingMode});
            StreamReadFloat(s, Building.Height);
            break;
        case 28:
            StreamReadFloat(s, Building.CeilingHeight);
            break;
        case 23:
            StreamReadShort(s, Energetic.EPBDCalculationNorm);
            break;
        case 3:
            ReadFloats(s, {&Heating.OutSideTemp, &Heating.InSideTemp, &Heating.TransFactor});
            ReadShorts(s, {&Heating.SunShineFlag, &Heating.FiltMode});
            ReadFloats(s, {&Heating.Portion, &Heating.AirChangeFact});
            StreamReadShort(s, Heating.Calculate);
            break;
        case 24:
            StreamReadShort(s, Heating.ByEN12831);
            StreamReadFloat(s, Heating.OutSideAverageTemp);
            StreamReadShort(s, Heating.Byn50);
            ReadFloats(s, {&Heating.n50, &Heating.n50eFactor, &Heating.n50Epsilon, &Heating.Earthfg1,
                           &Heating.EarthGw});
            break;
        case 4:
            StreamReadFloat(s, Cooling.InSideTemp);
            StreamReadShort(s, Cooling.Calculate);
            break;
        case 5:
            StreamReadShort(s, Meteorology.UserDefined);
            s.ReadString(Meteorology.Name);
            for (size_t h = 0; h < 24; ++h) {
                SunHour &u = Meteorology.Sun[h];
                ReadFloats(s, {&Meteorology.te[h], &u.Azimut, &u.z, &u.Dir, &u.Dif0, &u.Dif1, &u.Dif2});
                // Up to version 17 an hour is seven floats, 28 bytes. Reading an eighth would take
                // the next hour's temperature and shift all that follows.
                if (version > 17)
                    StreamReadFloat(s, u.Dif3);
            }
            // The offset is derived and not stored, so it has to be recomputed, and only after all
            // 24 temperatures are in place.
            UpdateMeteorologyTempOffset();
            break;
        case 25: {
            StreamReadShort(s, Energetic.UserDefined);
            s.ReadString(Energetic.Name);
            StreamReadFloat(s, Energetic.Latitude);
            qint16 count = 0;
            StreamReadShort(s, count);
            Energetic.Days.clear();
            // The list was cleared because days are appended. A count of zero or below leaves it
            // empty.
            for (qint16 i = 0; i < count; ++i) {
                TMeteorologyData day;
                day.ReadStream(s);
                Energetic.Days.push_back(day);
            }
            break;
        }
        case 26:
            StreamReadFloat(s, Energetic.IDiffFactor);
            break;
        case 6:
            StreamReadShort(s, Radiator.Nearest);
            ReadFloats(s, {&Radiator.Hydraulic.Medium.ForwardTemperature,
                           &Radiator.Hydraulic.Medium.BackwardTemperature, &Radiator.CorrectionFactor});
            // In version 12 the chunk ends after the correction factor; the pipe length and both
            // names then keep their present values.
            if (version >= 13) {
                StreamReadFloat(s, Radiator.TubeLength);
                s.ReadString(Radiator.Hydraulic.ConnectionName0);
                s.ReadString(Radiator.Hydraulic.ConnectionName1);
            }
            break;
        case 7:
            ReadFloats(s, {&FloorHeating.OversideTemperature, &FloorHeating.Oversidek, &FloorHeating.BundLength});
            // The version is passed on because the layout of the nested record may depend on it.
            FloorHeating.Hydraulic.ReadFromStream(s, version);
            break;
        case 14:
            ReadFloats(s, {&FloorHeating.CoolingForwardTemperature, &FloorHeating.CoolingBackwardTemperature,
                           &FloorHeating.CoolingOversideTemperature, &FloorHeating.TubeLengthPlus});
            StreamReadShort(s, FloorHeating.TubeLengthPlusMode);
            break;
        case 18:
            StreamReadFloat(s, FloorHeating.RegisterVolume);
            break;
        case 8:
            StreamReadShort(s, OneTubeRound.Nearest);
            StreamReadFloat(s, OneTubeRound.CorrectionFactor);
            s.ReadString(OneTubeRound.RadiatorName);
            s.ReadString(OneTubeRound.RadiatorFamily);
            OneTubeRound.Hydraulic.ReadFromStream(s, version);
            break;
        case 9:
            Consumer.Hydraulic.ReadFromStream(s, version);
            break;
        case 15:
            ReadFloats(s, {&Consumer.CoolingForwardTemperature, &Consumer.CoolingBackwardTemperature});
            break;
        case 11:
            HeatChanger.Hydraulic.ReadFromStream(s, version);
            break;
        case 16:
            ReadFloats(s, {&HeatChanger.CoolingForwardTemperature, &HeatChanger.CoolingBackwardTemperature});
            break;
        case 10:
            Radiator.Hydraulic.ReadFromStream(s, version);
            break;
        case 12:
            NormalSection.Hydraulic.ReadFromStream(s, version);
            break;
        case 29:
            StreamReadShort(s, Point.PointFlags);
            break;
        case 21:
            for (float &z : Point.PointZeta)
                StreamReadFloat(s, z);
            break;
        case 20: {
            // A new rule for each chunk, so that a field its version lacks stays at the default
            // instead of repeating the previous rule's value.
            TPointTypeRuleItem rule;
            rule.ReadStream(s, version);
            Point.PointRule.push_back(rule);
            break;
        }
        case 17:
            for (HydraulicOptions *h : {&FloorHeating.Hydraulic, &OneTubeRound.Hydraulic, &Consumer.Hydraulic,
                                        &HeatChanger.Hydraulic}) {
                s.ReadString(h->ConnectionName0);
                s.ReadString(h->ConnectionName1);
            }
            break;
        case 22:
            s.ReadString(NormalSection.Hydraulic.ConnectionName0);
            s.ReadString(NormalSection.Hydraulic.ConnectionName1);
            break;
        case 19:
            ReadFloats(s, {&Romanian.H, &Romanian.EarthLambda, &Romanian.Tetap, &Romanian.Ao});
            StreamReadShort(s, Romanian.AcCalculated);
            ReadFloats(s, {&Romanian.Ac, &Romanian.Cm, &Romanian.E, &Romanian.v});
            break;
        case 30: {
            TEnergySourceData entry;
            // The entry is read in full before its type is looked up, so the payload is consumed
            // either way. A match replaces the whole entry; the list never grows here.
            entry.ReadStream(s, version);
            // An entry of a type the list lacks is dropped.
            if (TEnergySourceData *e = FindEnergySource(EnergySources, entry.Type))
                *e = entry;
            break;
        }
        case 31:
            StreamReadShort(s, Energetic.EPBDCalculationLimit);
            break;
        case 34:
            StreamReadShort(s, Energetic.SunInSus);
            break;
        case 36:
            StreamReadShort(s, Energetic.CoolingInSus);
            break;
        case 38:
            StreamReadShort(s, Energetic.EPBDSimpleCalcFlags);
            break;
        case 39:
            StreamReadShort(s, Energetic.EPBDCalculationLimit2023);
            break;
        case 40:
            ReadDistrict(s, Energetic.DistrictHeating);
            ReadDistrict(s, Energetic.DistrictCooling);
            break;
        case 32: {
            // A project's identifier is a UUID or none (one is made then):
            // any other text is damage, never an identifier to hand on.
            const qint64 at = s.Position();
            s.ReadString(UUIDString);
            // An empty text passes, and LoadFromProject then makes an identifier. The offset was
            // taken before the string was read, so the error points at its start.
            if (!UUIDString.isEmpty() && !IsUuidText(UUIDString))
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_UUIDNOTAUUID")) + QStringLiteral(" \"")
                                + UUIDString + QLatin1Char('"'))
                    .SetOffset(at);
            break;
        }
        case 33:
            StreamReadShort(s, Heating.PlusInfiltration);
            StreamReadFloat(s, Heating.PlusAirChangeFact);
            break;
        case 35:
            StreamReadFloat(s, Radiator.PowerRequestPlus);
            break;
        case 13: { // older form of the zeta values and three point types
            for (float &z : Point.PointZeta)
                StreamReadFloat(s, z);
            // The three texts carry no family number; it follows from their position. An empty
            // text is still read to move the stream on but gives no rule: with the second one
            // empty, rules for families 0 and 4 result.
            const qint16 families[3] = {0, 1, 4};
            for (qint16 family : families) {
                TPointTypeRuleItem rule;
                s.ReadString(rule.PointType);
                rule.FamilyType = family;
                if (!rule.PointType.isEmpty())
                    Point.PointRule.push_back(rule);
            }
            break;
        }
        case 27: { // older form of the CO2 factors, by type in turn
            qint16 count = 0;
            StreamReadShort(s, count);
            // The position is the type: the third value is the factor of type 2. Only the factor
            // changes; price and heating value stay.
            for (qint16 t = 0; t < count; ++t) {
                float co2 = 0;
                StreamReadFloat(s, co2);
                SetEnergySourceCO2Factor(t, co2);
            }
            break;
        }
        case 37: { // two values no longer used
            // The tag has a case of its own so that it does not reach the default branch. There it
            // would be kept and written back; this way the two values disappear with the next
            // save.
            float unused[2];
            ReadFloats(s, {&unused[0], &unused[1]});
            break;
        }
        default:
            // Keeps the chunk for WriteToStream to put back. Once a tag gets a case above, it is
            // no longer kept, so WriteToStream must then write it itself or its data are lost on
            // saving.
            KeepChunk(s, chunk, KeptChunks);
            break;
        }
    }
}

bool TProjektOptions::LoadFromProject(TDataModuleForm &container)
{
    // These two differ from the initial values of the structs. They apply when there is no options
    // item or when it lacks chunks 29 and 36; stored values replace them.
    Point.PointFlags = 1;
    Energetic.CoolingInSus = 1;
    if (!container.FindFirstInGroup(ItemType, NoID))
        return true;
    // A record that could not be read is kept as stored (the container is
    // read-only): the options stay the defaults, with no identifier made up
    // for a project that has one.
    if (!container.CurrentRecordDamage().isEmpty()) {
        UUIDString.clear();
        return false;
    }
    MyMemoryStream s;
    container.ReadCurrentItem(s);
    // An empty item counts as no stored options. Reading on would fail at the version number.
    if (s.Size() == 0)
        return true;
    s.SetPosition(0);
    // Leaving here on false also keeps the identifier step below from running. ReadFromStream has
    // emptied the identifier by then, and that step would save partly read options over the stored
    // item.
    if (!ReadRecord(container.GetFileName(false), QStringLiteral("ProjektOptions"), [&] { return ReadFromStream(s); }))
        return false;
    if (UUIDString.isEmpty()) {
        // The identifier is made now and stored into the container, which
        // then holds an unsaved change; the user decides when the file is
        // written.
        NewUUID();
        // With a read-only container the identifier exists in memory only, so the next load makes
        // a different one. The message below appears in both cases.
        if (!container.IsReadOnly())
            SaveToProject(container, true);
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_UUIDGENERATEWARNING")), MB_ICONEXCLAMATION);
    }
    return true;
}

bool TProjektOptions::ReloadFromProject(TDataModuleForm &container)
{
    // Reading into a new object gives fields the item lacks their defaults; reading into this one
    // would leave the values that are being undone.
    TProjektOptions read(CurrentProjektOptionsDefaults());
    // The values are taken over even when this is false. If the load raises instead, the
    // assignment is not reached and this object stays as it was.
    const bool done = read.LoadFromProject(container);
    *this = std::move(read);
    return done;
}

bool TProjektOptions::SaveToProject(TDataModuleForm &container, bool commit)
{
    if (!container.FindFirstInGroup(ItemType, NoID))
        return true;
    MyMemoryStream s;
    WriteToStream(s); // raises before the container is touched
    container.BeginSession(Tr(QStringLiteral("IDS_SSSAVEPROJEKTOPTIONS")));
    try {
        container.BeforeModify();
        container.WriteCurrentItem(s);
        container.MarkCurrentChanged();
    } catch (...) {
        // With commit the session belongs to this call and is closed before the error goes on.
        // Without it the session stays open, so the caller has to end it after an exception too.
        if (commit)
            container.EndSession();
        throw;
    }
    // False tells the caller that the session is still open, not that the write failed.
    if (!commit)
        return false;
    container.EndSession();
    return true;
}

void InstallProjektOptionsWriters()
{
    // Starts from the writers now installed and replaces two of them; starting from an empty set
    // would drop the rest.
    ProjectRecordWriters writers = CurrentProjectRecordWriters();
    writers.StoreNewProjektOptions = [](TDataModuleForm &project) {
        // Constructed on each call, not once at installation, so that each new project gets its
        // own identifier and the program defaults valid at that moment. The options item must
        // already be the container's current one, since that is what is written.
        const TProjektOptions options(CurrentProjektOptionsDefaults());
        MyMemoryStream s;
        options.WriteToStream(s);
        project.WriteCurrentItem(s);
    };
    writers.RenewOptionsBeforeSaveAs = [](TDataModuleForm &project) {
        // For the open project the options in memory are used, because they may hold changes that
        // are not stored yet, and because the identifier in memory must match the one in the
        // container.
        TProjektOptions *current = Program().ProjektOptions;
        if (current && Program().Project == &project) {
            current->NewUUID();
            current->SaveToProject(project, true);
            return;
        }
        // A container that is not the open project has its stored options loaded into a temporary
        // object, so the open project's options are not touched. Loading comes before NewUUID, as
        // it would overwrite the new identifier with the stored one.
        TProjektOptions options(CurrentProjektOptionsDefaults());
        options.LoadFromProject(project);
        options.NewUUID();
        options.SaveToProject(project, true);
    };
    // Nothing takes effect until this call; the lambdas capture nothing, so they can be kept for
    // as long as the program runs.
    SetProjectRecordWriters(std::move(writers));
}
