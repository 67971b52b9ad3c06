#include "InternalPowerMakro.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/ParserStream.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"

#include <cmath>

namespace {

const QString &FixOption()
{
    static const QString fix = QStringLiteral("Fix");
    return fix;
}

[[noreturn]] void RaiseMissingAttribute()
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' '));
}

// The attribute readers of the template elements: every attribute is read
// without a test of presence, so a missing number fails its conversion. The
// error names the element and the attribute.
template <typename F>
auto MakroAttribute(const XmlNode &element, const char *name, F convert)
{
    const std::optional<QString> text = element.AttributeValue(QLatin1String(name));
    try {
        if (!text)
            RaiseMissingAttribute();
        return convert(*text);
    } catch (Exception &e) {
        e.AddRecord(element.Name() + QLatin1Char('/') + QLatin1String(name));
        throw;
    }
}

float MakroFloat(const XmlNode &element, const char *name)
{
    return MakroAttribute(element, name, [](const QString &t) { return ParseValue(t, PV_ANY); });
}

qint32 MakroInt(const XmlNode &element, const char *name)
{
    return MakroAttribute(element, name, [](const QString &t) { return StrToInt(t.trimmed()); });
}

qint16 MakroShort(const XmlNode &element, const char *name)
{
    return qint16(MakroInt(element, name));
}

void MakroWriteFloat(XmlNode element, const char *name, float value)
{
    WriteXmlAttrFloat(element, QLatin1String(name), value);
}

void MakroWriteInt(XmlNode element, const char *name, qint32 value)
{
    WriteXmlAttrInt(element, QLatin1String(name), value);
}

// Counts of people keep the low 16 bits of the whole number, toward zero.
qint16 MakroPersons(double value)
{
    return qint16(qint32(std::trunc(value)));
}

// The working-hours mask of the text form: the whole 32-bit integer token,
// so that the hours 16 to 23 are kept.
quint32 MakroReadWorking(TParserStream &parser)
{
    return quint32(parser.ReadShort());
}

} // namespace

// --- template part ---------------------------------------------------------------

bool InternalPowerMakro::IsFixed() const
{
    return Options.HasOption(FixOption());
}

void InternalPowerMakro::SetFixed(bool on)
{
    Options.SetFlag(FixOption(), on);
}

double InternalPowerMakro::ValueForArea(float area) const
{
    if (IsFixed())
        return std::floor(double(SpecificValue) + 0.5);
    return std::floor(double(SpecificValue) * double(area) + 0.5);
}

void InternalPowerMakro::ReadMakroPart(MyMemoryStream &stream, qint16 version)
{
    StreamReadFloat(stream, SpecificValue);
    if (version > 64)
        stream.ReadString(Options.Text);
}

void InternalPowerMakro::WriteMakroPart(MyMemoryStream &stream) const
{
    StreamWriteFloat(stream, SpecificValue);
    stream.WriteString(Options.Text);
}

void InternalPowerMakro::WriteMakroAttributes(XmlNode element) const
{
    WriteXmlAttrText(element, QStringLiteral("Options"), Options.Text);
    MakroWriteFloat(element, "SpecificValue", SpecificValue);
}

void InternalPowerMakro::ReadMakroAttributes(const XmlNode &element)
{
    Options.Text = element.Attribute(QStringLiteral("Options"));
    SpecificValue = MakroFloat(element, "SpecificValue");
}

// --- occupants -------------------------------------------------------------------

bool ManPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    ManPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool ManPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    ManPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

void ManPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("ManPowerMakro"));
    WriteMakroAttributes(e);
    MakroWriteInt(e, "Working", qint32(Working));
    MakroWriteInt(e, "Type", Type);
    MakroWriteFloat(e, "Power", Power);
}

void ManPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Type = MakroShort(element, "Type");
    Power = MakroFloat(element, "Power");
}

void ManPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    qint16 type = 0;
    parser >> type >> Power;
    Type = type;
}

void ManPowerMakro::ApplyToArea(float area)
{
    NumOfMans = MakroPersons(ValueForArea(area));
}

// --- lighting --------------------------------------------------------------------

bool LightingPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    LightingPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool LightingPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    LightingPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

void LightingPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("LightingPowerMakro"));
    WriteMakroAttributes(e);
    MakroWriteInt(e, "Working", qint32(Working));
    MakroWriteInt(e, "Type", Type);
    MakroWriteFloat(e, "v2", v2);
}

void LightingPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Type = MakroShort(element, "Type");
    v2 = MakroFloat(element, "v2");
}

void LightingPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    qint16 type = 0;
    parser >> type >> v2;
    Type = type;
}

void LightingPowerMakro::ApplyToArea(float area)
{
    Power = float(ValueForArea(area));
}

// --- ventilation -----------------------------------------------------------------

bool AirPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    AirPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool AirPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    AirPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

void AirPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("AirPowerMakro"));
    WriteMakroAttributes(e);
    MakroWriteInt(e, "Working", qint32(Working));
    MakroWriteInt(e, "Mode", Mode);
    MakroWriteFloat(e, "Portion", Portion);
    MakroWriteFloat(e, "AirChangeFact", AirChangeFact);
    MakroWriteInt(e, "InTempIsOutSideTemp", InTempIsOutSideTemp);
    MakroWriteFloat(e, "InTemp", InTemp);
}

void AirPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Mode = MakroShort(element, "Mode");
    Portion = MakroFloat(element, "Portion");
    AirChangeFact = MakroFloat(element, "AirChangeFact");
    InTempIsOutSideTemp = MakroShort(element, "InTempIsOutSideTemp");
    InTemp = MakroFloat(element, "InTemp");
}

void AirPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    qint16 mode = 0;
    parser >> mode >> Portion >> AirChangeFact >> InTempIsOutSideTemp >> InTemp;
    Mode = mode;
}

void AirPowerMakro::ApplyToArea(float area)
{
    const double v = ValueForArea(area);
    switch (Mode) {
    case 1: NumOfMens = MakroPersons(v); break;
    case 2: Volume = float(v); break;
    case 3: Power = float(v); break;
    default: break; // mode 0 keeps its air change rate
    }
}

// --- transported goods -----------------------------------------------------------

bool TransportPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    TransportPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool TransportPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    TransportPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

void TransportPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("TransportPowerMakro"));
    WriteMakroAttributes(e);
    MakroWriteInt(e, "Working", qint32(Working));
    WriteXmlAttrText(e, QStringLiteral("Name"), Name);
    MakroWriteFloat(e, "HeatFactor", HeatFactor);
    MakroWriteFloat(e, "InTemp", InTemp);
    MakroWriteFloat(e, "OutTemp", OutTemp);
}

void TransportPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Name = element.Attribute(QStringLiteral("Name"));
    HeatFactor = MakroFloat(element, "HeatFactor");
    InTemp = MakroFloat(element, "InTemp");
    OutTemp = MakroFloat(element, "OutTemp");
}

void TransportPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    parser >> Name >> HeatFactor >> InTemp >> OutTemp;
}

void TransportPowerMakro::ApplyToArea(float area)
{
    Mass = float(ValueForArea(area));
}

// --- other gains -----------------------------------------------------------------

bool OtherCoolingPowerMakro::ReadStream(MyMemoryStream &stream, qint16 version)
{
    OtherCoolingPower::ReadStream(stream, version);
    ReadMakroPart(stream, version);
    return true;
}

bool OtherCoolingPowerMakro::WriteStream(MyMemoryStream &stream) const
{
    OtherCoolingPower::WriteStream(stream);
    WriteMakroPart(stream);
    return true;
}

void OtherCoolingPowerMakro::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("OtherCoolingPowerMakro"));
    WriteMakroAttributes(e);
    MakroWriteInt(e, "Working", qint32(Working));
    WriteXmlAttrText(e, QStringLiteral("Name"), Name);
}

void OtherCoolingPowerMakro::ReadXML(const XmlNode &element)
{
    ReadMakroAttributes(element);
    Working = quint32(MakroInt(element, "Working"));
    Name = element.Attribute(QStringLiteral("Name"));
}

void OtherCoolingPowerMakro::ImportText(TParserStream &parser)
{
    parser >> SpecificValue;
    Working = MakroReadWorking(parser);
    parser >> Name;
}

void OtherCoolingPowerMakro::ApplyToArea(float area)
{
    Power = float(ValueForArea(area));
}
