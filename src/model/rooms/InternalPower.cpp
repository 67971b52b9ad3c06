#include "InternalPower.h"

#include "Boundary.h"

#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/CodePage.h"

#include <cmath>

namespace {

QString Text(const QString &key)
{
    return Languages().TextOrKey(key);
}

QString ListText(const char *list, qint32 index)
{
    return Text(QLatin1String(list) + QString::number(index));
}

QString General(float value, int digits)
{
    return UserFloatToStrF(value, ffGeneral, digits, 1);
}

QString Plain(float value)
{
    return QString::number(double(value));
}

float RoundHalfUp(double value)
{
    return float(std::floor(value + 0.5));
}

qint16 GainReadShort(TStream &stream)
{
    qint16 v = 0;
    StreamReadShort(stream, v);
    return v;
}

qint32 GainReadTypeByte(TStream &stream)
{
    quint8 b = 0;
    StreamReadByte(stream, b);
    return qint8(b);
}

quint32 GainReadWorking(TStream &stream)
{
    qint32 v = 0;
    StreamReadInt(stream, v);
    return quint32(v);
}

void AddNumber(XmlNode e, const char *name, float value)
{
    AddXmlFloatChild(e, QLatin1String(name), value);
}

void AddInteger(XmlNode e, const char *name, qint64 value)
{
    AddXmlTextChild(e, QLatin1String(name), QString::number(value), true);
}

// The child's text when it has one.
std::optional<QString> ValueOf(const XmlNode &child)
{
    std::optional<QString> v = child.Value();
    if (v && v->isEmpty())
        return std::nullopt;
    return v;
}

// Integers kept through 16 bits wrap, as the stored form does.
qint32 WholeNumber(const QString &text)
{
    return StrToInt(text.trimmed());
}

struct FloatField {
    const char *Name;
    float *Target;
};

bool ReadFloatField(const QString &name, const QString &value, std::initializer_list<FloatField> fields)
{
    for (const FloatField &f : fields)
        if (name == QLatin1String(f.Name)) {
            *f.Target = ParseValue(value, PV_ANY);
            return true;
        }
    return false;
}

// Lighting storage factors: rows by run length, columns by type x 2 + wall
// mass class.
constexpr int LightingBounds[7] = {2, 8, 16, 24, -2, -6, -24};
constexpr float LightingFactors[7][6] = {
    {0.80f, 0.85f, 0.75f, 0.70f, 0.60f, 0.60f}, {0.90f, 0.90f, 0.90f, 0.80f, 0.75f, 0.75f},
    {1.00f, 0.95f, 1.00f, 0.90f, 0.90f, 0.90f}, {1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f},
    {0.10f, 0.10f, 0.20f, 0.15f, 0.15f, 0.15f}, {0.00f, 0.00f, 0.10f, 0.10f, 0.10f, 0.10f},
    {0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f},
};

} // namespace

// --- base --------------------------------------------------------------------

bool InternalPower::SetWorkingHour(int h, bool on)
{
    if (h < 0 || h >= Hours)
        return false;
    if (on)
        Working |= 1u << h;
    else
        Working &= ~(1u << h);
    return true;
}

int InternalPower::WorkingHourCount() const
{
    int n = 0;
    for (int h = 0; h < Hours; ++h)
        n += IsWorkingHour(h) ? 1 : 0;
    return n;
}

void InternalPower::FillWorkingHours(float value)
{
    for (int h = 0; h < Hours; ++h)
        Hourly[size_t(h)] = IsWorkingHour(h) ? value : 0.0f;
}

bool InternalPower::ReadWorking(const XmlNode &child)
{
    if (child.Name() != QLatin1String("Working"))
        return false;
    if (const std::optional<QString> v = ValueOf(child)) {
        bool ok = false;
        const qlonglong n = v->trimmed().toLongLong(&ok);
        if (!ok)
            StrToInt(*v); // raises the integer error
        Working = quint32(n);
    }
    return true;
}

void InternalPower::ReadValues(const XmlNode &element,
                               const std::function<void(const QString &, const QString &)> &field)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (ReadWorking(child))
            continue;
        if (const std::optional<QString> v = ValueOf(child))
            field(child.Name(), *v);
    }
}

void InternalPower::WriteWorking(XmlNode element) const
{
    AddInteger(element, "Working", Working);
}

// --- occupants ---------------------------------------------------------------

float ManPower::PowerPerPerson(float roomTemp) const
{
    switch (Type) {
    case 0:
        return roomTemp <= 19 ? 123.0f : 116.0f;
    case 1:
        return 267.0f;
    case 2:
        return Power;
    default:
        return 0;
    }
}

void ManPower::CalculateHourly(float roomTemp)
{
    FillWorkingHours(NumOfMans * PowerPerPerson(roomTemp));
}

bool ManPower::ReadStream(MyMemoryStream &stream, qint16 version)
{
    NumOfMans = GainReadShort(stream);
    if (version >= 52) {
        Type = GainReadShort(stream);
        StreamReadFloat(stream, Power);
    } else {
        Type = GainReadTypeByte(stream);
    }
    Working = GainReadWorking(stream);
    return true;
}

bool ManPower::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, NumOfMans);
    StreamWriteShort(stream, qint16(Type));
    StreamWriteFloat(stream, Power);
    StreamWriteInt(stream, qint32(Working));
    return true;
}

QString ManPower::GetDescription() const
{
    if (Type == 2)
        return QString::number(NumOfMans) + QLatin1Char('*') + Plain(Power) + QStringLiteral(" W");
    return QString::number(NumOfMans) + QLatin1Char(' ') + Text(QStringLiteral("IDS_PROPERSON")) + QLatin1Char(' ') +
           ListText("IDS_MANTYPES+", Type);
}

void ManPower::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("ManCoolingPower"));
    AddInteger(e, "NumOfMans", NumOfMans);
    AddInteger(e, "Type", Type);
    AddNumber(e, "Power", Power);
    WriteWorking(e);
}

void ManPower::ReadXML(const XmlNode &element)
{
    ReadValues(element, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("NumOfMans"))
            NumOfMans = qint16(WholeNumber(value));
        else if (name == QLatin1String("Type"))
            Type = qint16(WholeNumber(value));
        else
            ReadFloatField(name, value, {{"Power", &Power}});
    });
}

// --- lighting ------------------------------------------------------------------

void LightingPower::CalculateHourly(qint32 wallMassMode)
{
    ClearHourly();
    const float p = Type == 2 ? Power * v2 : Power;
    const int on = WorkingHourCount();
    if (on == 0)
        return;
    if (on >= 20) {
        FillWorkingHours(RoundHalfUp(p));
        return;
    }
    const int column = int(Type) * 2 + int(wallMassMode);
    if (column < 0 || column > 5)
        return; // no storage factors for that luminaire
    // The run length at midnight, counted back from hour 23.
    int n = 0;
    const bool lastOn = IsWorkingHour(23);
    for (int h = 23; h >= 0 && IsWorkingHour(h) == lastOn; --h)
        n += lastOn ? 1 : -1;
    for (int h = 0; h < Hours; ++h) {
        int row = 0;
        if (IsWorkingHour(h)) {
            n = std::max(n, 0);
            row = 0;
            while (row < 3 && !(LightingBounds[row] > n))
                ++row;
            ++n;
        } else {
            n = std::min(n, 0);
            row = 4;
            while (row < 6 && !(LightingBounds[row] < n))
                ++row;
            --n;
        }
        Hourly[size_t(h)] = RoundHalfUp(double(p) * double(LightingFactors[row][column]));
    }
}

bool LightingPower::ReadStream(MyMemoryStream &stream, qint16 version)
{
    StreamReadFloat(stream, Power);
    Type = version >= 52 ? GainReadShort(stream) : GainReadTypeByte(stream);
    StreamReadFloat(stream, v2);
    Working = GainReadWorking(stream);
    return true;
}

bool LightingPower::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteFloat(stream, Power);
    StreamWriteShort(stream, qint16(Type));
    StreamWriteFloat(stream, v2);
    StreamWriteInt(stream, qint32(Working));
    return true;
}

QString LightingPower::GetDescription() const
{
    QString s = Plain(Power) + QStringLiteral(" W ") + ListText("IDS_LAMPTYPES+", Type);
    if (Type == 2)
        s += QStringLiteral(" v2=") + General(v2, 3);
    return s;
}

void LightingPower::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("LightingCoolingPower"));
    AddInteger(e, "Type", Type);
    AddNumber(e, "Power", Power);
    AddNumber(e, "v2", v2);
    WriteWorking(e);
}

void LightingPower::ReadXML(const XmlNode &element)
{
    ReadValues(element, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("Type"))
            Type = qint16(WholeNumber(value));
        else
            ReadFloatField(name, value, {{"Power", &Power}, {"v2", &v2}});
    });
}

// --- air -------------------------------------------------------------------------

float AirPower::GetAirFlow(float roomVolume) const
{
    switch (Mode) {
    case 0:
        return roomVolume * AirChangeFact;
    case 1:
        return NumOfMens * Portion;
    case 2:
        return Volume;
    default:
        return 0;
    }
}

void AirPower::CalculateHourly(float roomVolume, float roomTemp, const TProjektOptions *options)
{
    ClearHourly();
    for (int h = 0; h < Hours; ++h) {
        if (!IsWorkingHour(h))
            continue;
        const float t = InTempIsOutSideTemp != 0 ? GetSummerOutdoorTemperature(h, options) : InTemp;
        const float dt = t - roomTemp;
        double q = 0;
        switch (Mode) {
        case 0:
        case 1:
        case 2:
            q = double(GetAirFlow(roomVolume)) * dt * AirHeatCapacity / 3.6;
            break;
        case 3:
            q = Power;
            break;
        default:
            break;
        }
        Hourly[size_t(h)] = RoundHalfUp(q);
    }
}

bool AirPower::IsEmpty() const
{
    if (Working != 0)
        return false;
    switch (Mode) {
    case 0:
        return AirChangeFact == 0;
    case 1:
        return NumOfMens == 0;
    case 2:
        return Volume == 0;
    case 3:
        return Power == 0;
    default:
        return true;
    }
}

bool AirPower::ReadStream(MyMemoryStream &stream, qint16 /*version*/)
{
    Mode = GainReadShort(stream);
    NumOfMens = GainReadShort(stream);
    StreamReadFloat(stream, Portion);
    StreamReadFloat(stream, AirChangeFact);
    InTempIsOutSideTemp = GainReadShort(stream);
    StreamReadFloat(stream, InTemp);
    StreamReadFloat(stream, Volume);
    StreamReadFloat(stream, Power);
    Working = GainReadWorking(stream);
    return true;
}

bool AirPower::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, qint16(Mode));
    StreamWriteShort(stream, NumOfMens);
    StreamWriteFloat(stream, Portion);
    StreamWriteFloat(stream, AirChangeFact);
    StreamWriteShort(stream, InTempIsOutSideTemp);
    StreamWriteFloat(stream, InTemp);
    StreamWriteFloat(stream, Volume);
    StreamWriteFloat(stream, Power);
    StreamWriteInt(stream, qint32(Working));
    return true;
}

QString AirPower::GetDescription() const
{
    // The formula's temperature difference: the inlet's (te, the hour's
    // outside temperature, or the given one) less the room's, ti.
    const QString inlet = InTempIsOutSideTemp != 0 ? Text(QStringLiteral("IDS_TOUT")) : General(InTemp, 3);
    const QString tail =
        QStringLiteral("*(") + inlet + QLatin1Char('-') + Text(QStringLiteral("IDS_TIN")) + QStringLiteral(")*C");
    QString formula;
    switch (Mode) {
    case 0:
        formula = General(AirChangeFact, 5) + QStringLiteral("*V") + tail;
        break;
    case 1:
        formula = QString::number(NumOfMens) + QLatin1Char('*') + General(Portion, 5) + tail;
        break;
    case 2:
        formula = General(Volume, 5) + tail;
        break;
    case 3:
        formula = General(Power, 5);
        break;
    default:
        break;
    }
    return ListText("IDS_FILTMODES+", Mode) + QLatin1Char(' ') + formula;
}

void AirPower::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("AirCoolingPower"));
    AddInteger(e, "Mode", Mode);
    AddInteger(e, "NumOfMens", NumOfMens);
    AddNumber(e, "Portion", Portion);
    AddNumber(e, "AirChangeFact", AirChangeFact);
    AddNumber(e, "InTempIsOutSideTemp", InTempIsOutSideTemp);
    AddNumber(e, "InTemp", InTemp);
    AddNumber(e, "Volume", Volume);
    AddNumber(e, "Power", Power);
    WriteWorking(e);
}

void AirPower::ReadXML(const XmlNode &element)
{
    ReadValues(element, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("Mode"))
            Mode = qint16(WholeNumber(value));
        else if (name == QLatin1String("NumOfMens"))
            NumOfMens = qint16(WholeNumber(value));
        else if (name == QLatin1String("InTempIsOutSideTemp"))
            InTempIsOutSideTemp = qint16(ParseValue(value, PV_ANY));
        else
            ReadFloatField(name, value,
                           {{"Portion", &Portion}, {"AirChangeFact", &AirChangeFact}, {"InTemp", &InTemp},
                            {"Volume", &Volume}, {"Power", &Power}});
    });
}

// --- goods -------------------------------------------------------------------------

void TransportPower::CalculateHourly()
{
    FillWorkingHours(RoundHalfUp(double(Mass) * HeatFactor * (InTemp - OutTemp) / 3.6));
}

bool TransportPower::ReadStream(MyMemoryStream &stream, qint16 version)
{
    if (version >= 52)
        stream.ReadString(Name);
    StreamReadFloat(stream, Mass);
    StreamReadFloat(stream, HeatFactor);
    StreamReadFloat(stream, InTemp);
    StreamReadFloat(stream, OutTemp);
    Working = GainReadWorking(stream);
    return true;
}

bool TransportPower::WriteStream(MyMemoryStream &stream) const
{
    stream.WriteString(Name);
    StreamWriteFloat(stream, Mass);
    StreamWriteFloat(stream, HeatFactor);
    StreamWriteFloat(stream, InTemp);
    StreamWriteFloat(stream, OutTemp);
    StreamWriteInt(stream, qint32(Working));
    return true;
}

QString TransportPower::GetDescription() const
{
    // The load divides by 3.6, and so does the text.
    return Name + QLatin1Char(' ') + General(Mass, 5) + QLatin1Char('*') + General(HeatFactor, 5) +
           QStringLiteral("*(") + General(InTemp, 3) + QLatin1Char('-') + General(OutTemp, 3) +
           QStringLiteral(")/3.6");
}

void TransportPower::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("TransportCoolingPower"));
    AddXmlTextChild(e, QStringLiteral("Name"), Name, true);
    AddNumber(e, "Mass", Mass);
    AddNumber(e, "HeatFactor", HeatFactor);
    AddNumber(e, "InTemp", InTemp);
    AddNumber(e, "OutTemp", OutTemp);
    WriteWorking(e);
}

void TransportPower::ReadXML(const XmlNode &element)
{
    ReadValues(element, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("Name"))
            Name = value;
        else
            ReadFloatField(name, value,
                           {{"Mass", &Mass}, {"HeatFactor", &HeatFactor}, {"InTemp", &InTemp}, {"OutTemp", &OutTemp}});
    });
}

// --- other ---------------------------------------------------------------------------

void OtherCoolingPower::CalculateHourly()
{
    FillWorkingHours(Power);
}

bool OtherCoolingPower::ReadStream(MyMemoryStream &stream, qint16 version)
{
    if (version >= 52) {
        stream.ReadString(Name);
    } else {
        QByteArray bytes(32, '\0');
        stream.ReadBuffer(bytes.data(), 32);
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        Name = CodePage::Decode(CodePage::Ansi, bytes);
    }
    StreamReadFloat(stream, Power);
    Working = GainReadWorking(stream);
    return true;
}

bool OtherCoolingPower::WriteStream(MyMemoryStream &stream) const
{
    stream.WriteString(Name);
    StreamWriteFloat(stream, Power);
    StreamWriteInt(stream, qint32(Working));
    return true;
}

QString OtherCoolingPower::GetDescription() const
{
    return Name + QLatin1Char(' ') + Plain(Power);
}

void OtherCoolingPower::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("OtherCoolingPower"));
    AddXmlTextChild(e, QStringLiteral("Name"), Name, true);
    AddNumber(e, "Power", Power);
    WriteWorking(e);
}

void OtherCoolingPower::ReadXML(const XmlNode &element)
{
    ReadValues(element, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("Name"))
            Name = value;
        else
            ReadFloatField(name, value, {{"Power", &Power}});
    });
}
