#include "ZoneTypes.h"

#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/Xml.h"

#include <QFile>

#include <functional>

static void InitZoneTypeResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(ZonesData);
        return true;
    }();
    (void)done;
}

namespace {

struct StdZoneTypeSlot {
    QList<TStdZoneType> Rows;
    bool Loaded = false;
};

constexpr qint16 ZoneTypeMainChunk = 1;
constexpr qint16 ZoneTypeZoneLinkTag = 2;
constexpr qint16 ZoneTypeRoomLinkTag = 3;
constexpr qint16 ZoneTypeStartChunk = 4;

void ZoneTypeWriteChunk(MyMemoryStream &stream, qint16 tag, const std::function<void()> &body)
{
    const qint64 at = StreamBeginChunk(stream, tag);
    body();
    StreamEndChunk(stream, at);
}

QString ZoneTypeDaysText(const std::array<qint16, 12> &days)
{
    QString text;
    for (qint16 d : days)
        text += QString::number(d) + QLatin1Char(';');
    return text;
}

void ZoneTypeReadLinks(TZoneAreaClass &area, const XmlNode &node)
{
    if (area.UseZones == 0)
        return;
    for (const XmlNode &child : node.ChildElements())
        area.ReadXMLLink(child);
}

} // namespace

void ReadDayInMonthText(const QString &text, std::array<qint16, 12> &days)
{
    QString rest = text;
    for (size_t m = 0; m < days.size() && !rest.isEmpty(); ++m) {
        const qsizetype cut = rest.indexOf(QLatin1Char(';'));
        const QString part = cut < 0 ? rest : rest.left(cut);
        rest = cut < 0 ? QString() : rest.mid(cut + 1);
        days[m] = qint16(part.trimmed().toInt());
    }
}

bool TStdZoneType::ReadXML(const XmlNode &node)
{
    Flags = 0;
    ReadXmlAttrText(node, QStringLiteral("Type"), Type);
    if (node.HasAttribute(QStringLiteral("Fixed")))
        Flags |= FixedType;
    if (!ReadXmlAttrFloat(node, QStringLiteral("DailyUseTime"), DailyUseTime))
        Flags |= NoOwnUseTime;
    ReadXmlAttrShort(node, QStringLiteral("DayInYear"), DayInYear);
    QString days;
    ReadXmlAttrText(node, QStringLiteral("DayInMonth"), days);
    if (!days.isEmpty()) {
        ReadDayInMonthText(days, DayInMonth);
        Flags |= DaysPerMonth;
    }
    ReadXmlAttrFloat(node, QStringLiteral("HeatingTemp"), HeatingTemp);
    ReadXmlAttrFloat(node, QStringLiteral("CoolingTemp"), CoolingTemp);
    if (ReadXmlAttrFloat(node, QStringLiteral("AirChangeFactor"), AirChangeFactor))
        Flags |= AirChangeGiven;
    ReadXmlAttrFloat(node, QStringLiteral("AirRequest"), AirRequest);
    ReadXmlAttrFloat(node, QStringLiteral("Illumination"), Illumination);
    ReadXmlAttrFloat(node, QStringLiteral("InternalHeatGain"), InternalHeatGain);
    return true;
}

QList<TStdZoneType> &StdZoneTypes()
{
    return Program().Slot<StdZoneTypeSlot>().Rows;
}

QList<TStdZoneType> ReadStdZoneTypes(const QByteArray &xml)
{
    QList<TStdZoneType> rows;
    XmlDocument doc;
    if (!doc.Parse(xml))
        return rows;
    for (const XmlNode &child : doc.DocumentElement().ChildElements()) {
        if (child.Name() != QLatin1String("ZoneType"))
            continue;
        TStdZoneType row;
        row.ReadXML(child);
        rows.append(row);
    }
    return rows;
}

bool LoadStdZoneTypes()
{
    StdZoneTypeSlot &slot = Program().Slot<StdZoneTypeSlot>();
    if (slot.Loaded)
        return true;
    slot.Loaded = true;
    InitZoneTypeResources();
    QFile file(QStringLiteral(":/zones/ZONETYPES.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    slot.Rows = ReadStdZoneTypes(file.readAll());
    return true;
}

const TStdZoneType *FindStdZoneType(const QString &name)
{
    for (const TStdZoneType &row : StdZoneTypes())
        if (row.Type == name)
            return &row;
    return nullptr;
}

QString GetStdZoneTypeText(int index)
{
    if (index < 0 || index >= StdZoneTypes().size())
        return {};
    return Languages().TextOrKey(QStringLiteral("IDS_ZONEUSEINGTYPE+") + QString::number(index));
}

QString GetZoneTypeDisplayName(const QString &name)
{
    const QList<TStdZoneType> &rows = StdZoneTypes();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].Type == name)
            return GetStdZoneTypeText(int(i));
    return name;
}

void TZoneType::ReadStream(MyMemoryStream &stream, qint16 version)
{
    Clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case ZoneTypeMainChunk: {
            stream.ReadString(Type);
            qint16 flags = 0;
            StreamReadShort(stream, flags);
            Flags = quint16(flags);
            StreamReadFloat(stream, DailyUseTime);
            if (Flags & DaysPerMonth) {
                for (qint16 &d : DayInMonth)
                    StreamReadShort(stream, d);
            } else {
                StreamReadShort(stream, DayInYear);
            }
            for (float *f : {&HeatingTemp, &CoolingTemp, &AirChangeFactor, &AirRequest, &Illumination,
                             &InternalHeatGain})
                StreamReadFloat(stream, *f);
            StreamReadShort(stream, Options);
            StreamReadShort(stream, UseZones);
            break;
        }
        case ZoneTypeStartChunk:
            StreamReadShort(stream, IntervallBegin);
            break;
        default:
            ReadLinkChunk(stream, chunks.Tag(), version, ZoneTypeZoneLinkTag, ZoneTypeRoomLinkTag);
            break;
        }
    }
}

void TZoneType::WriteStream(MyMemoryStream &stream) const
{
    ZoneTypeWriteChunk(stream, ZoneTypeMainChunk, [&] {
        stream.WriteString(Type);
        StreamWriteShort(stream, qint16(Flags));
        StreamWriteFloat(stream, DailyUseTime);
        if (Flags & DaysPerMonth) {
            for (qint16 d : DayInMonth)
                StreamWriteShort(stream, d);
        } else {
            StreamWriteShort(stream, DayInYear);
        }
        for (float f : {HeatingTemp, CoolingTemp, AirChangeFactor, AirRequest, Illumination, InternalHeatGain})
            StreamWriteFloat(stream, f);
        StreamWriteShort(stream, Options);
        StreamWriteShort(stream, UseZones);
    });
    ZoneTypeWriteChunk(stream, ZoneTypeStartChunk, [&] { StreamWriteShort(stream, IntervallBegin); });
    TZoneAreaClass::WriteStream(stream, ZoneTypeZoneLinkTag, ZoneTypeRoomLinkTag);
    StreamEndRecord(stream);
}

void TZoneType::ReadXML(const XmlNode &node)
{
    ReadXmlAttrText(node, QStringLiteral("Type"), Type);
    qint32 flags = Flags;
    if (ReadXmlAttrInt(node, QStringLiteral("Flags"), flags))
        Flags = quint16(flags);
    ReadXmlAttrFloat(node, QStringLiteral("DailyUseTime"), DailyUseTime);
    ReadXmlAttrShort(node, QStringLiteral("IntervallBegin"), IntervallBegin);
    if (Flags & DaysPerMonth) {
        QString days;
        if (ReadXmlAttrText(node, QStringLiteral("DayInMonth"), days))
            ReadDayInMonthText(days, DayInMonth);
    } else {
        ReadXmlAttrShort(node, QStringLiteral("DayInYear"), DayInYear);
    }
    ReadXmlAttrFloat(node, QStringLiteral("HeatingTemp"), HeatingTemp);
    ReadXmlAttrFloat(node, QStringLiteral("CoolingTemp"), CoolingTemp);
    ReadXmlAttrFloat(node, QStringLiteral("AirChangeFactor"), AirChangeFactor);
    ReadXmlAttrFloat(node, QStringLiteral("AirRequest"), AirRequest);
    ReadXmlAttrFloat(node, QStringLiteral("Illumination"), Illumination);
    ReadXmlAttrFloat(node, QStringLiteral("InternalHeatGain"), InternalHeatGain);
    ReadXmlAttrShort(node, QStringLiteral("Options"), Options);
    ReadXmlAttrShort(node, QStringLiteral("UseZones"), UseZones);
    ZoneTypeReadLinks(*this, node);
}

void TZoneType::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("ZoneUsingType"));
    WriteXmlAttrText(e, QStringLiteral("Type"), Type);
    WriteXmlAttrInt(e, QStringLiteral("Flags"), Flags);
    WriteXmlAttrFloat(e, QStringLiteral("DailyUseTime"), DailyUseTime);
    WriteXmlAttrInt(e, QStringLiteral("IntervallBegin"), IntervallBegin);
    if (Flags & DaysPerMonth)
        WriteXmlAttrText(e, QStringLiteral("DayInMonth"), ZoneTypeDaysText(DayInMonth));
    else
        WriteXmlAttrInt(e, QStringLiteral("DayInYear"), DayInYear);
    WriteXmlAttrFloat(e, QStringLiteral("HeatingTemp"), HeatingTemp);
    WriteXmlAttrFloat(e, QStringLiteral("CoolingTemp"), CoolingTemp);
    WriteXmlAttrFloat(e, QStringLiteral("AirChangeFactor"), AirChangeFactor);
    WriteXmlAttrFloat(e, QStringLiteral("AirRequest"), AirRequest);
    WriteXmlAttrFloat(e, QStringLiteral("Illumination"), Illumination);
    WriteXmlAttrFloat(e, QStringLiteral("InternalHeatGain"), InternalHeatGain);
    WriteXmlAttrInt(e, QStringLiteral("Options"), Options);
    WriteXmlAttrInt(e, QStringLiteral("UseZones"), UseZones);
    if (UseZones != 0)
        WriteXMLLinks(e);
}

void TZoneType::ApplyStdZoneType(const TStdZoneType &row)
{
    Type = row.Type;
    Flags = row.Flags;
    if (!(row.Flags & NoOwnUseTime)) {
        DailyUseTime = row.DailyUseTime;
        DayInYear = row.DayInYear;
        DayInMonth = row.DayInMonth;
    }
    HeatingTemp = row.HeatingTemp;
    CoolingTemp = row.CoolingTemp;
    AirChangeFactor = row.AirChangeFactor;
    AirRequest = row.AirRequest;
    Illumination = row.Illumination;
    InternalHeatGain = row.InternalHeatGain;
}

bool TZoneType::SameUseTime(const TZoneType &other) const
{
    if (DailyUseTime != other.DailyUseTime || (Flags & DaysPerMonth) != (other.Flags & DaysPerMonth))
        return false;
    return (Flags & DaysPerMonth) ? DayInMonth == other.DayInMonth : DayInYear == other.DayInYear;
}

void TTermicZone::ReadStream(MyMemoryStream &stream, qint16 version)
{
    Clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case ZoneTypeMainChunk:
            StreamReadShort(stream, Type);
            stream.ReadString(Name);
            StreamReadShort(stream, HeatMassType);
            for (float *f : {&Infiltration, &InfiltrationReno1, &InfiltrationReno2, &SummerFiltration})
                StreamReadFloat(stream, *f);
            StreamReadShort(stream, Options);
            StreamReadShort(stream, UseZones);
            break;
        default:
            ReadLinkChunk(stream, chunks.Tag(), version, ZoneTypeZoneLinkTag, ZoneTypeRoomLinkTag);
            break;
        }
    }
}

void TTermicZone::WriteStream(MyMemoryStream &stream) const
{
    ZoneTypeWriteChunk(stream, ZoneTypeMainChunk, [&] {
        StreamWriteShort(stream, Type);
        stream.WriteString(Name);
        StreamWriteShort(stream, HeatMassType);
        for (float f : {Infiltration, InfiltrationReno1, InfiltrationReno2, SummerFiltration})
            StreamWriteFloat(stream, f);
        StreamWriteShort(stream, Options);
        StreamWriteShort(stream, UseZones);
    });
    TZoneAreaClass::WriteStream(stream, ZoneTypeZoneLinkTag, ZoneTypeRoomLinkTag);
    StreamEndRecord(stream);
}

void TTermicZone::ReadXML(const XmlNode &node)
{
    ReadXmlAttrShort(node, QStringLiteral("Type"), Type);
    ReadXmlAttrText(node, QStringLiteral("Name"), Name);
    ReadXmlAttrShort(node, QStringLiteral("HeatMassType"), HeatMassType);
    ReadXmlAttrFloat(node, QStringLiteral("Infiltration"), Infiltration);
    ReadXmlAttrFloat(node, QStringLiteral("InfiltrationReno1"), InfiltrationReno1);
    ReadXmlAttrFloat(node, QStringLiteral("InfiltrationReno2"), InfiltrationReno2);
    ReadXmlAttrFloat(node, QStringLiteral("SummerFiltration"), SummerFiltration);
    ReadXmlAttrShort(node, QStringLiteral("Options"), Options);
    ReadXmlAttrShort(node, QStringLiteral("UseZones"), UseZones);
    ZoneTypeReadLinks(*this, node);
}
