/*
 * Moves a reusable set of room settings between a room, a chunked binary stream, XML and an import
 * text, and describes its filtration in words. PartFlags says which of the heating temperature,
 * the cooling temperature and the filtration are present; Save and WriteXML leave out parts whose
 * flag is not set, and Load and ReadXML set the flags from what they find. The gain lists have no
 * flag: an empty list simply writes nothing. Every reader, and FillFromRoom too, appends to these
 * lists, so an object that is used again needs Reset first.
 */
#include "RoomMakro.h"
#include "RoomLoad.h"

#include "Room.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ParserStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// The chunk tags of the stream form.
enum RoomMakroTag : qint16 {
    // These numbers are written into stored streams, so an existing one must keep its value and
    // its meaning; a new kind of chunk needs a number of its own.
    TagHeatingTemp = 1,
    TagCoolingTemp = 2,
    TagFiltration = 3,
    TagOccupant = 4,
    TagLighting = 5,
    TagAir = 6,
    TagGoods = 7,
    TagOther = 8,
    TagAirTempCorr = 9,
    TagPlusInfiltration = 10,
};

QString RoomMakroG3(float value)
{
    return UserFloatToStrF(value, ffGeneral, 3, 1);
}

QString RoomMakroText(const QString &key)
{
    return Languages().GetLanguageText(key);
}

template <typename T>
void RoomMakroWriteGains(MyMemoryStream &stream, qint16 tag, const std::vector<T> &list)
{
    // Each gain gets a chunk of its own under the same tag, so no count is stored and the reader
    // appends one gain per chunk. The position returned by StreamBeginChunk must go back to
    // StreamEndChunk to close that same chunk.
    for (const T &gain : list) {
        const qint64 at = StreamBeginChunk(stream, tag);
        gain.WriteStream(stream);
        StreamEndChunk(stream, at);
    }
}

template <typename T>
void RoomMakroReadGain(MyMemoryStream &stream, qint16 version, std::vector<T> &list)
{
    // One chunk holds one gain; appending keeps the stored order. The version is handed on so that
    // the gain can read its own fields in the form of that version.
    T gain;
    gain.ReadStream(stream, version);
    list.push_back(std::move(gain));
}

template <typename T>
void RoomMakroWriteXmlGains(XmlNode element, const std::vector<T> &list)
{
    for (const T &gain : list)
        gain.WriteXML(element);
}

template <typename T>
void RoomMakroReadXmlGain(const XmlNode &element, std::vector<T> &list)
{
    T gain;
    gain.ReadXML(element);
    list.push_back(std::move(gain));
}

template <typename T>
void RoomMakroImportGains(TParserStream &parser, std::vector<T> &list)
{
    // Unlike the stream form, the text gives the number of gains before the gains themselves. A
    // count of 0 reads nothing further, and the next list starts right there.
    qint16 count = 0;
    parser >> count;
    for (qint16 i = 0; i < count; ++i) {
        T gain;
        gain.ImportText(parser);
        list.push_back(std::move(gain));
    }
}

template <typename T, typename G>
void RoomMakroFillGains(std::vector<T> &list, const std::vector<G> &gains)
{
    // Builds each entry from the room's gain through the constructor of T, and adds it behind
    // those already in the list.
    for (const G &gain : gains)
        list.emplace_back(gain);
}

bool RoomMakroAttr(const XmlNode &element, const char *name)
{
    return element.AttributeValue(QLatin1String(name)).has_value();
}

void RoomMakroRequire(const XmlNode &element, const char *name)
{
    // The message does not say which attribute is missing; the callers add its name as a record.
    if (!RoomMakroAttr(element, name))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' '));
}

// Numbers of the base element are read without a test of presence once
// their block is present: a missing one fails its conversion.
float RoomMakroFloat(const XmlNode &element, const char *name)
{
    // The handler catches by reference and rethrows with a bare throw, so the same exception
    // travels on with the added record, for example "RoomMakroBase/Portion".
    try {
        RoomMakroRequire(element, name);
        return ParseValue(element.Attribute(QLatin1String(name)), PV_ANY);
    } catch (Exception &e) {
        e.AddRecord(QStringLiteral("RoomMakroBase/") + QLatin1String(name));
        throw;
    }
}

qint16 RoomMakroShort(const XmlNode &element, const char *name)
{
    // Fails in the same way as RoomMakroFloat, with the attribute's name in the record; blanks
    // around the number are cut off before it is converted.
    try {
        RoomMakroRequire(element, name);
        return qint16(StrToInt(element.Attribute(QLatin1String(name)).trimmed()));
    } catch (Exception &e) {
        e.AddRecord(QStringLiteral("RoomMakroBase/") + QLatin1String(name));
        throw;
    }
}

} // namespace

RoomMakroDialogs &RoomMakroDialogHooks()
{
    return Program().Slot<RoomMakroDialogs>();
}

void TRoomMakro::Reset()
{
    // The temperatures and filtration values keep their old contents. With the flags at 0 they
    // count as absent, and neither Save nor WriteXML writes them.
    PartFlags = 0;
    Occupants.clear();
    Lighting.clear();
    Air.clear();
    Goods.clear();
    Other.clear();
}

bool TRoomMakro::ModifyForStore(QObject *owner)
{
    const RoomMakroDialogs &hooks = RoomMakroDialogHooks();
    // The second argument tells the dialog whether the settings are about to be stored (true) or
    // applied (false). Without an installed dialog the result is false, the same as when the
    // dialog itself returns false.
    return hooks.Modify && hooks.Modify(*this, true, owner);
}

bool TRoomMakro::ModifyForApply(QObject *owner)
{
    const RoomMakroDialogs &hooks = RoomMakroDialogHooks();
    return hooks.Modify && hooks.Modify(*this, false, owner);
}

bool TRoomMakro::Save(MyMemoryStream &stream, bool writeVersion)
{
    // Load takes the version as an argument and does not read this number itself, so whoever reads
    // a stream written with it has to take it off first.
    if (writeVersion)
        StreamWriteShort(stream, ClassVersion);
    if (HasPart(HeatingTempPart)) {
        const qint64 at = StreamBeginChunk(stream, TagHeatingTemp);
        StreamWriteFloat(stream, HeatingTemp);
        StreamEndChunk(stream, at);
    }
    if (HasPart(CoolingTempPart)) {
        const qint64 at = StreamBeginChunk(stream, TagCoolingTemp);
        StreamWriteFloat(stream, CoolingTemp);
        StreamEndChunk(stream, at);
    }
    if (HasPart(FiltrationPart)) {
        // The filtration part is spread over three chunks. The fields have no names in the stream,
        // so their order and widths here must match the cases in Load exactly; a new field is
        // better put into a new chunk than between these.
        qint64 at = StreamBeginChunk(stream, TagFiltration);
        StreamWriteShort(stream, FiltrationMode);
        StreamWriteFloat(stream, SpecificValue);
        StreamWriteShort(stream, NumOfMens);
        StreamWriteFloat(stream, Portion);
        StreamWriteFloat(stream, AirChangeFact);
        StreamWriteFloat(stream, AirTemp);
        StreamWriteShort(stream, IsAirTempVariable);
        StreamWriteFloat(stream, AirVolume);
        StreamWriteFloat(stream, Power);
        StreamEndChunk(stream, at);
        at = StreamBeginChunk(stream, TagAirTempCorr);
        StreamWriteShort(stream, IsAirTempCorr);
        StreamWriteFloat(stream, AirTempCorr);
        StreamWriteShort(stream, Isn50);
        StreamWriteFloat(stream, n50eFactor);
        StreamWriteFloat(stream, n50Epsilon);
        StreamEndChunk(stream, at);
        at = StreamBeginChunk(stream, TagPlusInfiltration);
        StreamWriteShort(stream, PlusInfiltration);
        StreamWriteFloat(stream, PlusAirChangeFact);
        StreamEndChunk(stream, at);
    }
    RoomMakroWriteGains(stream, TagOccupant, Occupants);
    RoomMakroWriteGains(stream, TagLighting, Lighting);
    RoomMakroWriteGains(stream, TagAir, Air);
    RoomMakroWriteGains(stream, TagGoods, Goods);
    RoomMakroWriteGains(stream, TagOther, Other);
    // Marks the end of this record's chunks, after the last gain, so data that follow in the same
    // stream are not taken for more of them.
    StreamEndRecord(stream);
    return true;
}

bool TRoomMakro::Load(MyMemoryStream &stream, qint16 version)
{
    // Version 0 stands for the current one.
    if (version == 0)
        version = ClassVersion;
    // Must be set before the first chunk is read, because it changes how the stream is read from
    // then on.
    if (version < 67)
        stream.SetOldFormat(true);
    // Cleared before the version check, so a refused record leaves no part marked as present. The
    // gain lists are not cleared here.
    PartFlags = 0;
    if (!AcceptStreamVersion(version, MinVersion, ClassVersion, QStringLiteral("RoomMakro")))
        return false;
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        // The tag decides what is read, so the chunks may come in any order. Fields whose chunk is
        // absent keep the values they had before the call.
        switch (chunks.Tag()) {
        case TagHeatingTemp:
            StreamReadFloat(stream, HeatingTemp);
            PartFlags |= HeatingTempPart;
            break;
        case TagCoolingTemp:
            StreamReadFloat(stream, CoolingTemp);
            PartFlags |= CoolingTempPart;
            break;
        case TagFiltration:
            StreamReadShort(stream, FiltrationMode);
            StreamReadFloat(stream, SpecificValue);
            StreamReadShort(stream, NumOfMens);
            StreamReadFloat(stream, Portion);
            StreamReadFloat(stream, AirChangeFact);
            StreamReadFloat(stream, AirTemp);
            StreamReadShort(stream, IsAirTempVariable);
            StreamReadFloat(stream, AirVolume);
            StreamReadFloat(stream, Power);
            // Only this chunk marks the filtration as present; the two that complete it, below,
            // fill their fields without touching the flags.
            PartFlags |= FiltrationPart;
            break;
        case TagAirTempCorr:
            StreamReadShort(stream, IsAirTempCorr);
            StreamReadFloat(stream, AirTempCorr);
            StreamReadShort(stream, Isn50);
            StreamReadFloat(stream, n50eFactor);
            StreamReadFloat(stream, n50Epsilon);
            break;
        case TagPlusInfiltration:
            StreamReadShort(stream, PlusInfiltration);
            StreamReadFloat(stream, PlusAirChangeFact);
            break;
        case TagOccupant: RoomMakroReadGain(stream, version, Occupants); break;
        case TagLighting: RoomMakroReadGain(stream, version, Lighting); break;
        case TagAir: RoomMakroReadGain(stream, version, Air); break;
        case TagGoods: RoomMakroReadGain(stream, version, Goods); break;
        case TagOther: RoomMakroReadGain(stream, version, Other); break;
        default: break; // skipped by its length
        }
    }
    return true;
}

void TRoomMakro::WriteXML(XmlNode parent, const QString &path)
{
    XmlNode element = parent.AddChild(QStringLiteral("Kalvend32RoomMakro"));
    DBItem::WriteXML(element, path);
    // A part that is not flagged leaves no attributes here, and ReadBaseAttributes recognises it
    // by their absence. The names must stay the same in both methods.
    XmlNode base = element.AddChild(QStringLiteral("RoomMakroBase"));
    const auto number = [&](const char *name, float value) { WriteXmlAttrFloat(base, QLatin1String(name), value); };
    const auto whole = [&](const char *name, qint32 value) { WriteXmlAttrInt(base, QLatin1String(name), value); };
    if (HasPart(HeatingTempPart))
        number("HeatingTemp", HeatingTemp);
    if (HasPart(CoolingTempPart))
        number("CoolingTemp", CoolingTemp);
    // The attributes are written as one block because the reader, once it finds FiltrationMode,
    // insists on the ones that go with it.
    if (HasPart(FiltrationPart)) {
        whole("FiltrationMode", FiltrationMode);
        number("SpecificValue", SpecificValue);
        whole("NumOfMens", NumOfMens);
        number("Portion", Portion);
        number("AirChangeFact", AirChangeFact);
        number("AirTemp", AirTemp);
        whole("IsAirTempVariable", IsAirTempVariable);
        number("AirVolume", AirVolume);
        number("Power", Power);
        whole("IsAirTempCorr", IsAirTempCorr);
        number("AirTempCorr", AirTempCorr);
        whole("Isn50", Isn50);
        number("n50eFactor", n50eFactor);
        number("n50Epsilon", n50Epsilon);
        whole("PlusInfiltration", PlusInfiltration);
        number("PlusAirChangeFact", PlusAirChangeFact);
    }
    RoomMakroWriteXmlGains(element, Occupants);
    RoomMakroWriteXmlGains(element, Lighting);
    RoomMakroWriteXmlGains(element, Air);
    RoomMakroWriteXmlGains(element, Goods);
    RoomMakroWriteXmlGains(element, Other);
}

void TRoomMakro::ReadBaseAttributes(const XmlNode &base)
{
    // Presence decides, not the value, so a stored temperature of 0 still sets the flag.
    if (RoomMakroAttr(base, "HeatingTemp")) {
        HeatingTemp = RoomMakroFloat(base, "HeatingTemp");
        PartFlags |= HeatingTempPart;
    }
    if (RoomMakroAttr(base, "CoolingTemp")) {
        CoolingTemp = RoomMakroFloat(base, "CoolingTemp");
        PartFlags |= CoolingTempPart;
    }
    // FiltrationMode stands for the whole block: without it the other filtration attributes are
    // ignored, and with it a missing one, such as Portion, throws.
    if (!RoomMakroAttr(base, "FiltrationMode"))
        return;
    FiltrationMode = RoomMakroShort(base, "FiltrationMode");
    SpecificValue = RoomMakroFloat(base, "SpecificValue");
    NumOfMens = RoomMakroShort(base, "NumOfMens");
    Portion = RoomMakroFloat(base, "Portion");
    AirChangeFact = RoomMakroFloat(base, "AirChangeFact");
    AirTemp = RoomMakroFloat(base, "AirTemp");
    IsAirTempVariable = RoomMakroShort(base, "IsAirTempVariable");
    AirVolume = RoomMakroFloat(base, "AirVolume");
    Power = RoomMakroFloat(base, "Power");
    // These five are optional as a group. When the first is present the other four are required;
    // when it is absent all five fields keep their values.
    if (RoomMakroAttr(base, "IsAirTempCorr")) {
        IsAirTempCorr = RoomMakroShort(base, "IsAirTempCorr");
        AirTempCorr = RoomMakroFloat(base, "AirTempCorr");
        Isn50 = RoomMakroShort(base, "Isn50");
        n50eFactor = RoomMakroFloat(base, "n50eFactor");
        n50Epsilon = RoomMakroFloat(base, "n50Epsilon");
    }
    // A second optional group, tested separately from the one above, so either may be present
    // without the other.
    if (RoomMakroAttr(base, "PlusInfiltration")) {
        PlusInfiltration = RoomMakroShort(base, "PlusInfiltration");
        PlusAirChangeFact = RoomMakroFloat(base, "PlusAirChangeFact");
    }
    // Set last, so an exception from one of the reads above leaves the filtration unmarked even
    // though some fields are already changed.
    PartFlags |= FiltrationPart;
}

bool TRoomMakro::ReadXML(XmlNode element, QString &path)
{
    // The children may come in any order and unknown names are passed over. Gains of one kind are
    // appended in document order. A bad number in the base element is not reported by the return
    // value but leaves as an exception.
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == QLatin1String("RoomMakroBase"))
            ReadBaseAttributes(child);
        else if (name == QLatin1String("ManPowerMakro"))
            RoomMakroReadXmlGain(child, Occupants);
        else if (name == QLatin1String("LightingPowerMakro"))
            RoomMakroReadXmlGain(child, Lighting);
        else if (name == QLatin1String("AirPowerMakro"))
            RoomMakroReadXmlGain(child, Air);
        else if (name == QLatin1String("TransportPowerMakro"))
            RoomMakroReadXmlGain(child, Goods);
        else if (name == QLatin1String("OtherCoolingPowerMakro"))
            RoomMakroReadXmlGain(child, Other);
        else if (name == QLatin1String("ItemHeader"))
            DBItem::ReadXMLHeader(*this, child, path);
    }
    return true;
}

void TRoomMakro::ImportText(TParserStream &parser, qint16 version)
{
    (void)version;
    // The text has no names, so the values are taken purely by position. The flags come straight
    // from the text here instead of being derived from what was read. NumOfMens, AirVolume, Power
    // and the correction and n50 fields are not part of this form and keep their values.
    parser >> PartFlags >> HeatingTemp >> CoolingTemp >> FiltrationMode >> SpecificValue >> Portion >>
        AirChangeFact >> AirTemp >> IsAirTempVariable;
    // The five lists follow one another without a mark of their kind, so reading them in another
    // order would put gains into the wrong list.
    RoomMakroImportGains(parser, Occupants);
    RoomMakroImportGains(parser, Lighting);
    RoomMakroImportGains(parser, Air);
    RoomMakroImportGains(parser, Goods);
    RoomMakroImportGains(parser, Other);
}

bool TRoomMakro::FillFromRoom(const Room &room)
{
    // Written as a negation so that an area that is not a number is refused as well as 0 or a
    // negative one. Nothing has been changed at this point.
    if (!(room.Area > 0))
        return false;
    const RoomHeatingData &h = room.Heating;
    const RoomFiltrationData &f = h.Filtration;
    Area = room.Area;
    // The values are copied whether or not their part is wanted: PartFlags and SpecificValue are
    // left as they were, so filling alone does not mark anything as present.
    HeatingTemp = h.Temp;
    CoolingTemp = room.CoolingTemp;
    // The room holds the mode in 32 bits and this class in 16; the low 16 bits are kept, so the
    // modes 0 to 3 come through unchanged.
    FiltrationMode = qint16(quint16(quint32(f.Mode) & 0xFFFF));
    NumOfMens = f.NumOfMens;
    Portion = f.Portion;
    AirChangeFact = f.AirChangeFact;
    AirTemp = f.AirTemp;
    IsAirTempVariable = f.IsAirTempVariable;
    AirVolume = f.AirVolume;
    Power = f.Power;
    IsAirTempCorr = h.IsAirTempCorr;
    AirTempCorr = h.AirTempCorr;
    // The room keeps this switch as a float, here it is a whole number: 1.0 becomes 1, and a
    // fraction is cut off, not rounded.
    Isn50 = qint16(std::trunc(h.Isn50));
    n50eFactor = h.n50eFactor;
    n50Epsilon = h.n50Epsilon;
    PlusInfiltration = h.PlusInfiltration;
    PlusAirChangeFact = h.PlusAirChangeFact;
    RoomMakroFillGains(Occupants, room.Occupants);
    RoomMakroFillGains(Lighting, room.Lighting);
    RoomMakroFillGains(Air, room.Air);
    RoomMakroFillGains(Goods, room.Goods);
    RoomMakroFillGains(Other, room.Other);
    return true;
}

QString TRoomMakro::GetFiltrationText(const TProjektOptions *options) const
{
    // The mode's number is part of the text key, so mode 2 looks up "IDS_FILTMODES+2".
    QString text = RoomMakroText(QStringLiteral("IDS_FILTMODES+") + QString::number(FiltrationMode)) +
                   QLatin1Char('\n');
    // Inside this class FiltrationMode is the field and hides the enum of the same name; 1
    // corresponds to its Persons value.
    if (FiltrationMode == 1)
        text += RoomMakroText(QStringLiteral("ID_ROOM16a")) + QStringLiteral(": ") + RoomMakroG3(Portion) +
                QStringLiteral(" m³/") + RoomMakroText(QStringLiteral("ID_ROOM16b")) + QLatin1Char('\n');
    // The same precedence as in RoomInflowAirTemp: with the correction switched on its factor is
    // shown, without a unit, and the air temperature settings do not appear.
    if (IsAirTempCorr != 0) {
        text += RoomMakroText(QStringLiteral("ID_ROOM43")) + QStringLiteral(": ") + RoomMakroG3(AirTempCorr);
    } else {
        text += RoomMakroText(QStringLiteral("ID_ROOM13")) + QStringLiteral(": ");
        text += IsAirTempVariable != 0 ? ProjectOutsideTempEntry(options, QStringLiteral(" °C"))
                                       : RoomMakroG3(AirTemp) + QStringLiteral(" °C");
    }
    // The n50 factors appear only when the project calculates by EN 12831 and the check is on;
    // without options they are left out. The line break comes first because the temperature entry
    // above ends without one.
    if (options && options->Heating.ByEN12831 != 0 && Isn50 != 0)
        text += QLatin1Char('\n') + RoomMakroText(QStringLiteral("ID_ROOM46")) + QStringLiteral(": ") +
                RoomMakroG3(n50eFactor) + QLatin1Char('\n') + RoomMakroText(QStringLiteral("ID_ROOM47")) +
                QStringLiteral(": ") + RoomMakroG3(n50Epsilon);
    return text;
}

QString TRoomMakro::GetFiltrationUnitText() const
{
    // Units of a value per square metre: persons, air flow or load for the modes 1 to 3. Mode 0,
    // the air change, and unknown modes give an empty text.
    switch (FiltrationMode) {
    case 1: return RoomMakroText(QStringLiteral("ID_ROOM16b")) + QStringLiteral("/m²");
    case 2: return QStringLiteral("m³/h/m²");
    case 3: return QStringLiteral("W/m²");
    default: return {};
    }
}
