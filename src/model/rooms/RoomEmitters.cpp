/*
 * Implements a radiator with its stream and XML forms, and the slots through which other code
 * supplies hydraulic parts, a converter and dialogs. A radiator either owns a live HydraulicPart,
 * which then answers for power and temperatures, or keeps the hydraulic data it read as raw bytes
 * or XML. That choice is made at construction by the factory and runs through reading, writing and
 * copying. Kept data is passed on at the next store, so a program without the hydraulic code does
 * not lose it.
 */
#include "RoomEmitters.h"
#include "EmitterDialogHooks.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/XmlNamespaceValues.h"
#include "EmitterRecords.h"

namespace {

// These numbers are stored in the stream as chunk tags, so changing one makes existing data
// unreadable.
enum RadiatorTag : qint16 { RadiatorEnd = 200, RadiatorMain = 201, RadiatorHydraulic = 202, RadiatorZEZI = 203 };


struct RadiatorHydraulicFactorySlot {
    RadiatorHydraulicFactory Make;
};

} // namespace

// Has to be set before radiators are constructed; one built earlier does not gain a part
// afterwards.
void SetRadiatorHydraulicFactory(RadiatorHydraulicFactory factory)
{
    Program().Slot<RadiatorHydraulicFactorySlot>().Make = std::move(factory);
}

// Without a factory HydraulicPart stays null, which the other methods treat as a normal state.
Radiator::Radiator()
{
    if (const auto &make = Program().Slot<RadiatorHydraulicFactorySlot>().Make)
        HydraulicPart = make();
}

Radiator::Radiator(const Radiator &other)
{
    *this = other;
}

// Copies field by field, so a new member must be added here too; the copy constructor relies on
// this as well.
Radiator &Radiator::operator=(const Radiator &other)
{
    if (&other == this)
        return *this;
    Name = other.Name;
    Family = other.Family;
    Type = other.Type;
    CorrectionFactor = other.CorrectionFactor;
    Length = other.Length;
    Height = other.Height;
    Width = other.Width;
    ZEZI = other.ZEZI;
    // Each radiator gets a clone of its own. If the source has no part, an existing one in the
    // target is dropped so that both end in the same state.
    HydraulicPart = other.HydraulicPart ? other.HydraulicPart->Clone() : nullptr;
    Power = other.Power;
    ForwardTemperature = other.ForwardTemperature;
    BackwardTemperature = other.BackwardTemperature;
    Volume = other.Volume;
    HydraulicBytes = other.HydraulicBytes;
    HydraulicVersion = other.HydraulicVersion;
    HydraulicXml = other.HydraulicXml;
    NetworkName1 = other.NetworkName1;
    NetworkName2 = other.NetworkName2;
    RoomName = other.RoomName;
    return *this;
}

Radiator::~Radiator() = default;

// The part takes precedence; the plain field counts only without one. The two temperatures follow
// the same rule.
float Radiator::GetPower() const
{
    return HydraulicPart ? HydraulicPart->GetPower() : Power;
}

float Radiator::GetForwardTemperature() const
{
    return HydraulicPart ? HydraulicPart->GetForwardTemperature() : ForwardTemperature;
}

float Radiator::GetBackwardTemperature() const
{
    return HydraulicPart ? HydraulicPart->GetBackwardTemperature() : BackwardTemperature;
}

// Up to four significant digits with no padding: 70 and 55 give "70/55 °C".
QString EmitterTemperaturesText(float forward, float backward)
{
    const auto value = [](float t) { return UserFloatToStrF(t, ffGeneral, 4, 0); };
    return value(forward) + QLatin1Char('/') + value(backward) + QStringLiteral(" °C");
}

QString Radiator::TemperaturesText() const
{
    return EmitterTemperaturesText(GetForwardTemperature(), GetBackwardTemperature());
}

// Reads two layouts: version 52 is a fixed sequence of fields, and versions 102 to 106 are tagged
// chunks up to an end tag. Returns false for other versions or when the hydraulic part rejects its
// record.
bool Radiator::ReadFromStream(MyMemoryStream &stream, qint16 version)
{
    if (version != 52 && (version < 102 || version > 106)) {
        // The accepted versions are not one range: an empty range shows the
        // version error.
        AcceptStreamVersion(version, 1, 0, QStringLiteral("Radiator"));
        return false;
    }
    // Set before the first field is read, and handed on to the separate stream of the hydraulic
    // part below.
    if (version < 106)
        stream.SetOldFormat(true);
    if (version == 52) {
        stream.ReadString(Name);
        stream.ReadString(Family);
        stream.ReadString(Type);
        for (float *f : {&CorrectionFactor, &Power, &ForwardTemperature, &BackwardTemperature, &Volume})
            StreamReadFloat(stream, *f);
        Length = EmitterReadShort(stream);
        Height = EmitterReadShort(stream);
        Width = EmitterReadShort(stream);
        // The part would otherwise hide the values just read, because the getters ask it first.
        if (HydraulicPart)
            HydraulicPart->SetHeating(Power, ForwardTemperature, BackwardTemperature, Volume);
        return true;
    }
    for (;;) {
        const qint16 tag = EmitterReadShort(stream);
        if (tag == RadiatorEnd) {
            EmitterReadShort(stream); // its length, 0
            return true;
        }
        quint16 length = 0;
        StreamReadUShort(stream, length);
        // Taken right after the length has been read, so it marks the first byte behind the chunk.
        // A chunk reaching beyond the stream is refused before its content is touched.
        const qint64 end = stream.Position() + length;
        if (end > stream.Size())
            RaiseReadError(stream);
        switch (tag) {
        case RadiatorMain:
            stream.ReadString(Name);
            stream.ReadString(Family);
            stream.ReadString(Type);
            StreamReadFloat(stream, CorrectionFactor);
            Length = EmitterReadShort(stream);
            Height = EmitterReadShort(stream);
            Width = EmitterReadShort(stream);
            break;
        case RadiatorHydraulic:
            if (HydraulicPart) {
                // The hydraulic record reads from its own bytes, so that it
                // cannot run past its chunk.
                QByteArray block(length, Qt::Uninitialized);
                stream.ReadBuffer(block.data(), length);
                MyMemoryStream part(block);
                part.SetOldFormat(stream.OldFormat());
                // Hydraulic versions run in step with the radiator's: 102 becomes 256 and 106
                // becomes 260.
                if (!HydraulicPart->ReadFromStream(part, qint16(256 + (version - 102))))
                    return false;
                break;
            }
            // With no part to read them, the bytes are kept together with their version, which
            // WriteToStream checks before storing them again.
            HydraulicBytes.resize(length);
            stream.ReadBuffer(HydraulicBytes.data(), length);
            HydraulicVersion = qint16(256 + (version - 102));
            break;
        case RadiatorZEZI:
            stream.ReadString(ZEZI);
            break;
        // An unknown tag is no error; its content is skipped by the jump to the chunk's end.
        default:
            break;
        }
        // Reading beyond the chunk is an error, while reading less is accepted and the rest
        // skipped.
        if (stream.Position() > end)
            RaiseReadError(stream);
        stream.SetPosition(end);
    }
}

namespace {

struct RadiatorHydraulicSlot {
    std::function<QByteArray(const QByteArray &)> FromXml;
};

} // namespace

// Needed only for radiators without a part whose hydraulic data came from XML. An empty result
// counts as a failed conversion.
void SetRadiatorHydraulicFromXml(std::function<QByteArray(const QByteArray &element)> convert)
{
    Program().Slot<RadiatorHydraulicSlot>().FromXml = std::move(convert);
}

void Radiator::WriteToStream(MyMemoryStream &stream) const
{
    // Without the emitters the block read is stored as it came: one of an
    // older version cannot be, and one read from XML is stored in its stored
    // form; one that cannot be converted stops the store rather than being
    // dropped.
    QByteArray hydraulic;
    // Settled before the first chunk is begun, so an exception leaves nothing of this radiator in
    // the stream. Stored bytes take precedence over kept XML.
    if (!HydraulicPart) {
        if (!HydraulicBytes.isEmpty() && HydraulicVersion != CurrentHydraulicVersion)
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_RADIATOROLDHYDRAULIC")) + QStringLiteral(" [") +
                            Name + QLatin1Char(']'));
        hydraulic = HydraulicBytes;
        if (hydraulic.isEmpty() && !HydraulicXml.isEmpty()) {
            const auto &convert = Program().Slot<RadiatorHydraulicSlot>().FromXml;
            if (convert)
                hydraulic = convert(HydraulicXml);
            if (hydraulic.isEmpty())
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_RADIATORHYDRAULICXML")) +
                                QStringLiteral(" [") + Name + QLatin1Char(']'));
        }
    }
    // The value returned here belongs to the matching StreamEndChunk call, so each chunk must be
    // closed before the next begins.
    qint64 at = StreamBeginChunk(stream, RadiatorMain);
    stream.WriteString(Name);
    stream.WriteString(Family);
    stream.WriteString(Type);
    StreamWriteFloat(stream, CorrectionFactor);
    StreamWriteShort(stream, Length);
    StreamWriteShort(stream, Height);
    StreamWriteShort(stream, Width);
    StreamEndChunk(stream, at);
    if (HydraulicPart) {
        at = StreamBeginChunk(stream, RadiatorHydraulic);
        HydraulicPart->WriteToStream(stream);
        StreamEndChunk(stream, at);
    } else if (!hydraulic.isEmpty()) {
        at = StreamBeginChunk(stream, RadiatorHydraulic);
        stream.WriteBuffer(hydraulic.constData(), hydraulic.size());
        StreamEndChunk(stream, at);
    }
    // Optional: with no chunk in the stream, a new radiator keeps its empty text on reading.
    if (!ZEZI.isEmpty()) {
        at = StreamBeginChunk(stream, RadiatorZEZI);
        stream.WriteString(ZEZI);
        StreamEndChunk(stream, at);
    }
    // The end tag carries a length of 0 that ReadFromStream also consumes, so both shorts are
    // required.
    StreamWriteShort(stream, RadiatorEnd);
    StreamWriteShort(stream, 0);
}

void Radiator::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("Radiator"));
    AddXmlTextChild(e, QStringLiteral("Name"), Name, true);
    AddXmlTextChild(e, QStringLiteral("Family"), Family, true);
    AddXmlTextChild(e, QStringLiteral("Type"), Type, true);
    AddXmlFloatChild(e, QStringLiteral("CorrectionFactor"), CorrectionFactor);
    EmitterAddInteger(e, "Length", Length);
    EmitterAddInteger(e, "Height", Height);
    EmitterAddInteger(e, "Width", Width);
    if (!ZEZI.isEmpty())
        AddXmlTextChild(e, QStringLiteral("ZEZI"), ZEZI, true);
    // A live part writes its own data, so the kept XML is not used.
    if (HydraulicPart) {
        HydraulicPart->WriteXML(e);
        return;
    }
    if (!HydraulicXml.isEmpty()) {
        // The kept element goes through the program's safe parser, then a
        // deep copy joins the target document.
        XmlDocument kept;
        if (kept.Parse(HydraulicXml)) {
            e.AppendCopy(kept.DocumentElement());
        }
    }
}

void Radiator::ReadXML(const XmlNode &element)
{
    // Elements may come in any order, and unknown names are ignored. Fields whose element is
    // missing keep their present value.
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.Name() == QLatin1String("Hydraulic") && HydraulicPart) {
            HydraulicPart->ReadXML(child);
            continue;
        }
        // Reached only without a part: the element is kept as text for WriteXML or for conversion
        // in WriteToStream.
        if (child.Name() == QLatin1String("Hydraulic")) {
            HydraulicXml = XmlNodeText(child);
            continue;
        }
        const std::optional<QString> v = EmitterValue(child);
        // An element without a usable value leaves its field unchanged.
        if (!v)
            continue;
        const QString name = child.Name();
        if (name == QLatin1String("Name"))
            Name = *v;
        else if (name == QLatin1String("Family"))
            Family = *v;
        else if (name == QLatin1String("Type"))
            Type = *v;
        else if (name == QLatin1String("ZEZI"))
            ZEZI = *v;
        else if (name == QLatin1String("CorrectionFactor"))
            CorrectionFactor = ParseValue(*v, PV_ANY);
        else if (name == QLatin1String("Length"))
            Length = qint16(StrToInt(v->trimmed()));
        else if (name == QLatin1String("Height"))
            Height = qint16(StrToInt(v->trimmed()));
        else if (name == QLatin1String("Width"))
            Width = qint16(StrToInt(v->trimmed()));
    }
}

// Name is passed on as it stands now, so call this after the radiator has been read and again if
// its name changes.
void Radiator::SetRoomTexts(const QString &name1, const QString &name2, const QString &roomName)
{
    NetworkName1 = name1;
    NetworkName2 = name2;
    RoomName = roomName;
    if (HydraulicPart)
        HydraulicPart->SetOwnerTexts(name1, name2, roomName, Name);
}

namespace {

struct EmitterDialogServicesSlot {
    EmitterDialogServices Services;
};

} // namespace

// Returns a reference to the shared services, so what is assigned through it holds for the whole
// program.
EmitterDialogServices &EmitterDialogHooks()
{
    return Program().Slot<EmitterDialogServicesSlot>().Services;
}
