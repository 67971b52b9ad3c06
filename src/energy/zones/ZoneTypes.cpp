/*
 * Holds the standard usage types and the two kinds of building zone, with their stream and XML
 * forms, list cells and calculation factors. The standard rows live in the program state and are
 * filled from an embedded XML table by LoadStdZoneTypes, which must run before names can be looked
 * up or translated. A TZoneType copies its conditions from such a row, and its Flags then decide
 * which day count and which air supply value apply, in storage as in the calculations. Both zone
 * classes leave the covered part of the building to their TZoneAreaClass base and write it after
 * their own data.
 */
#include "ZoneTypes.h"

#include "core/DBItem.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "platform/Xml.h"
#include "reports/columns/CellFormat.h"

#include <cmath>

#include <QFile>

#include <functional>

const std::array<int, 12> ZoneMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

QString ZoneColumnNumber(const TListHeaderFormatCol &column, double value)
{
    // Kind 1 rounds to the nearest whole number, halves away from zero, so 2.5 is shown as 3. The
    // result is then narrowed to 16 bits.
    if (column.Kind == 1)
        return FormatInteger(column, qint16(std::lround(value)));
    return FormatValue(column, float(value));
}

float HeatMassClassValue(int heatMassType)
{
    // Entry 0 only fills the place so that the class number can serve as the index; the range
    // check below keeps other numbers away from the array.
    static constexpr std::array<float, 5> values{0, 95, 190, 280, 560};
    return heatMassType >= 1 && heatMassType <= 4 ? values[size_t(heatMassType)] : 0.0f;
}

// Stays outside the unnamed namespace because Q_INIT_RESOURCE must not be used inside one. The
// static local makes the registration run once.
static void InitZoneTypeResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(ZonesData);
        return true;
    }();
    (void)done;
}

namespace {

// Loaded records that loading was tried, which an empty Rows alone could not tell.
struct StdZoneTypeSlot {
    QList<TStdZoneType> Rows;
    bool Loaded = false;
};

// Chunk tags in the stored streams, shared by both zone classes except for the start chunk, which
// belongs to TZoneType. Changing a number makes existing streams unreadable.
constexpr qint16 ZoneTypeMainChunk = 1;
constexpr qint16 ZoneTypeZoneLinkTag = 2;
constexpr qint16 ZoneTypeRoomLinkTag = 3;
constexpr qint16 ZoneTypeStartChunk = 4;

// The position returned when the chunk is opened is needed to close it, so body has to write the
// complete content in between.
void ZoneTypeWriteChunk(MyMemoryStream &stream, qint16 tag, const std::function<void()> &body)
{
    const qint64 at = StreamBeginChunk(stream, tag);
    body();
    StreamEndChunk(stream, at);
}

// Each value is followed by a semicolon, the last one too. ReadDayInMonthText copes with that,
// since its loop ends once nothing is left.
QString ZoneTypeDaysText(const std::array<qint16, 12> &days)
{
    QString text;
    for (qint16 d : days)
        text += QString::number(d) + QLatin1Char(';');
    return text;
}

} // namespace

void ReadDayInMonthText(const QString &text, std::array<qint16, 12> &days)
{
    QString rest = text;
    for (size_t m = 0; m < days.size() && !rest.isEmpty(); ++m) {
        const qsizetype cut = rest.indexOf(QLatin1Char(';'));
        const QString part = cut < 0 ? rest : rest.left(cut);
        rest = cut < 0 ? QString() : rest.mid(cut + 1);
        // An empty or non-numeric part becomes 0 instead of being skipped, which keeps later
        // values on their month. "20;;18" gives 20, 0, 18 and leaves the other nine months alone.
        days[m] = qint16(part.trimmed().toInt());
    }
}

bool TStdZoneType::ReadXML(const XmlNode &node)
{
    // The flags are not read as a number here; they are rebuilt from which attributes the element
    // has.
    Flags = 0;
    ReadXmlAttrText(node, QStringLiteral("Type"), Type);
    // The mere presence of the attribute counts, whatever its value.
    if (node.HasAttribute(QStringLiteral("Fixed")))
        Flags |= FixedType;
    if (!ReadXmlAttrFloat(node, QStringLiteral("DailyUseTime"), DailyUseTime))
        Flags |= NoOwnUseTime;
    ReadXmlAttrShort(node, QStringLiteral("DayInYear"), DayInYear);
    QString days;
    ReadXmlAttrText(node, QStringLiteral("DayInMonth"), days);
    // A list of month days switches the row to monthly counting, even if DayInYear was given as
    // well.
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

// Hands out the list itself and does not load it. The row order matters, because the position of a
// row selects its language text.
QList<TStdZoneType> &StdZoneTypes()
{
    return Program().Slot<StdZoneTypeSlot>().Rows;
}

QList<TStdZoneType> ReadStdZoneTypes(const QByteArray &xml)
{
    QList<TStdZoneType> rows;
    XmlDocument doc;
    // Text that does not parse yields an empty list, not an error.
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
    // Set before the file is opened, so a failed attempt is not repeated on later calls.
    slot.Loaded = true;
    // The embedded file can be found under its ":/" path only after its resource has been
    // registered.
    InitZoneTypeResources();
    QFile file(QStringLiteral(":/zones/ZONETYPES.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    slot.Rows = ReadStdZoneTypes(file.readAll());
    return true;
}

// The pointer leads into the shared list and holds only as long as that list is not changed.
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
    // The row index is part of the text key: row 3 asks for "IDS_ZONEUSEINGTYPE+3". Inserting or
    // moving rows in the table therefore shifts the names of those that follow.
    return Languages().TextOrKey(QStringLiteral("IDS_ZONEUSEINGTYPE+") + QString::number(index));
}

// Until the table is loaded no row matches, and every name comes back unchanged.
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
    // Clear comes from the area base and leaves this class's own values alone. If the stream has
    // no start chunk, IntervallBegin keeps what the object held, 7 in a new one.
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
            // The flags precede the day counts in the stream because they decide whether twelve
            // values or one follow. Taking the wrong branch would shift every field after it.
            if (Flags & DaysPerMonth) {
                for (qint16 &d : DayInMonth)
                    StreamReadShort(stream, d);
            } else {
                StreamReadShort(stream, DayInYear);
            }
            // The sequence must be the same as in WriteStream; the values carry no names of their
            // own.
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
            // Tags not handled above are passed to the base, which is told which two tags stand
            // for zone and room links.
            ReadLinkChunk(stream, chunks.Tag(), version, ZoneTypeZoneLinkTag, ZoneTypeRoomLinkTag);
            break;
        }
    }
}

// Writes the main chunk, the start hour, the links and then the end of the record. Fields inside a
// chunk are recognised by position alone, so any change here needs the same change in ReadStream.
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
    // Starts from the present flags in a wider variable, as the reader takes 32 bits. Flags is
    // assigned only if the attribute was read.
    qint32 flags = Flags;
    if (ReadXmlAttrInt(node, QStringLiteral("Flags"), flags))
        Flags = quint16(flags);
    ReadXmlAttrFloat(node, QStringLiteral("DailyUseTime"), DailyUseTime);
    ReadXmlAttrShort(node, QStringLiteral("IntervallBegin"), IntervallBegin);
    // Relies on the flags read just above. Only the day attribute that fits them is taken, the
    // same one WriteXML puts out.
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
    ReadXMLLinksOfMode(node);
}

QString TZoneType::CheckImportedValues(const QString &owner) const
{
    using R = ImportedRange;
    // The leading "::" is required, since the member of the same name would otherwise hide the
    // free function. The temperatures and the heat gain are passed without a sign restriction,
    // while the daily use time must be above zero.
    return ::CheckImportedValues(owner + QStringLiteral(" / ") + GetDisplayName(),
                                 {
                                     {"HeatingTemp", HeatingTemp},
                                     {"CoolingTemp", CoolingTemp},
                                     {"InternalHeatGain", InternalHeatGain},
                                     {"Illumination", Illumination, R::NonNegative},
                                     {"AirRequest", AirRequest, R::NonNegative},
                                     {"AirChangeFactor", AirChangeFactor, R::NonNegative},
                                     {"DailyUseTime", DailyUseTime, R::Positive},
                                 });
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
    WriteXMLLinksOfMode(e);
}

void TZoneType::ApplyStdZoneType(const TStdZoneType &row)
{
    Type = row.Type;
    Flags = row.Flags;
    // Hours and day counts move together. A row without a use time leaves those the zone already
    // has.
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

// Compares just the day count in use. Two zones with equal hours and 250 days in the year match
// even if leftovers in DayInMonth differ.
bool TZoneType::SameUseTime(const TZoneType &other) const
{
    if (DailyUseTime != other.DailyUseTime || (Flags & DaysPerMonth) != (other.Flags & DaysPerMonth))
        return false;
    return (Flags & DaysPerMonth) ? DayInMonth == other.DayInMonth : DayInYear == other.DayInYear;
}

// Uses the same chunk layout as TZoneType but has no start chunk. The order of the values in the
// main chunk has to follow WriteStream.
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
    ReadXMLLinksOfMode(node);
}

// Used hours divided by all hours of the period. With monthly days, 10 h on 20 days in January
// give 200 / 744, about 0.27. With a yearly count the month makes no difference: 12 h on 250 days
// give 3000 / 8760, about 0.34, for each month. A month outside the range gives 0.
double TZoneType::GetUsageFraction(int month) const
{
    if (month < 0 || month >= 12)
        return 0;
    if (Flags & DaysPerMonth)
        return double(DailyUseTime) * DayInMonth[size_t(month)] / 24.0 / ZoneMonthDays[size_t(month)];
    return double(DayInYear) * DailyUseTime / 24.0 / 365.0;
}

int TZoneType::UseDaysPerYear() const
{
    if (!(Flags & DaysPerMonth))
        return DayInYear;
    int days = 0;
    for (qint16 d : DayInMonth)
        days += d;
    return days;
}

// Takes the maximum and not the sum, so calling it for several zones leaves the longest use of
// each month. The caller supplies the starting values, which are never lowered.
void TZoneType::AccumulateUseTime(std::array<float, 12> &monthHours, float &maxDays) const
{
    for (int m = 0; m < 12; ++m) {
        // A yearly day count is spread over the months by their length. For 10 h on 250 days,
        // January gets 31 * 10 * 250 / 365, about 212 h.
        const double hours = (Flags & DaysPerMonth)
                                 ? double(DailyUseTime) * DayInMonth[size_t(m)]
                                 : double(ZoneMonthDays[size_t(m)]) * DailyUseTime * DayInYear / 365.0;
        if (hours > monthHours[size_t(m)])
            monthHours[size_t(m)] = float(hours);
    }
    const float days = float(UseDaysPerYear());
    if (days > maxDays)
        maxDays = days;
}

QString TZoneType::GetColumnText(const TListHeaderFormatCol &column, float area) const
{
    // Only one of the two air supply values is valid for a zone. Columns 3 and 4 show that one,
    // and 0 in the place of the other.
    const bool airChange = (Flags & AirChangeGiven) != 0;
    switch (column.ID) {
    case 0:
        return GetDisplayName();
    case 1:
        return ZoneColumnNumber(column, HeatingTemp);
    case 2:
        return ZoneColumnNumber(column, CoolingTemp);
    case 3:
        return ZoneColumnNumber(column, airChange ? AirChangeFactor : 0.0f);
    case 4:
        return ZoneColumnNumber(column, airChange ? 0.0f : AirRequest);
    case 5:
        return ZoneColumnNumber(column, DailyUseTime);
    case 6:
        return ZoneColumnNumber(column, UseDaysPerYear());
    case 7:
        return ZoneColumnNumber(column, Illumination);
    case 8:
        return ZoneColumnNumber(column, InternalHeatGain);
    case 9:
        return ZoneColumnNumber(column, area);
    case 10:
        return ZoneColumnNumber(column, IntervallBegin);
    default:
        return {};
    }
}

QString TTermicZone::CheckImportedValues(const QString &owner) const
{
    using R = ImportedRange;
    return ::CheckImportedValues(owner + QStringLiteral(" / ") + Name,
                                 {
                                     {"Infiltration", Infiltration, R::NonNegative},
                                     {"InfiltrationReno1", InfiltrationReno1, R::NonNegative},
                                     {"InfiltrationReno2", InfiltrationReno2, R::NonNegative},
                                     {"SummerFiltration", SummerFiltration, R::NonNegative},
                                 });
}

void TTermicZone::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("ThermicZone"));
    WriteXmlAttrInt(e, QStringLiteral("Type"), Type);
    WriteXmlAttrText(e, QStringLiteral("Name"), Name);
    WriteXmlAttrInt(e, QStringLiteral("HeatMassType"), HeatMassType);
    // Nine significant digits bring every float back as it was written.
    WriteXmlAttrFloat(e, QStringLiteral("Infiltration"), Infiltration, ffGeneral, 9);
    WriteXmlAttrFloat(e, QStringLiteral("InfiltrationReno1"), InfiltrationReno1, ffGeneral, 9);
    WriteXmlAttrFloat(e, QStringLiteral("InfiltrationReno2"), InfiltrationReno2, ffGeneral, 9);
    WriteXmlAttrFloat(e, QStringLiteral("SummerFiltration"), SummerFiltration, ffGeneral, 9);
    WriteXmlAttrInt(e, QStringLiteral("Options"), Options);
    WriteXmlAttrInt(e, QStringLiteral("UseZones"), UseZones);
    WriteXMLLinksOfMode(e);
}

float TTermicZone::GetInfiltration(int variant) const
{
    switch (variant) {
    case 0:
        return Infiltration;
    case 1:
        return InfiltrationReno1;
    case 2:
        return InfiltrationReno2;
    default:
        return 0;
    }
}

// Gives 1 unless the heating is regulated in the chosen variant. Each variant looks at its own
// option bit, so a regulated present state says nothing about the renovation levels.
float TTermicZone::GetHeatingCorrection(int variant, bool residential, float timeConstant, qint16 extraBits) const
{
    const bool regulated = (variant == 0 && ((Options | extraBits) & HeatingRegulated)) ||
                           (variant == 1 && (Options & HeatingRegulatedReno1)) ||
                           (variant == 2 && (Options & HeatingRegulatedReno2));
    if (!regulated)
        return 1;
    // The limit of 24 belongs to the upper case. A residential zone gets 0.95 at a time constant
    // of 20 and 1 at 24; any other use gets 0.9 and 0.95.
    if (residential)
        return timeConstant < 24 ? 0.95f : 1.0f;
    return timeConstant < 24 ? 0.9f : 0.95f;
}

float TTermicZone::GetCoolingCorrection(int variant, qint16 extraBits) const
{
    // Works like the heating test with the cooling bits. A variant other than 0, 1 or 2 matches
    // nothing and gives 1.
    const bool regulated = (variant == 0 && ((Options | extraBits) & CoolingReduced)) ||
                           (variant == 1 && (Options & CoolingReducedReno1)) ||
                           (variant == 2 && (Options & CoolingReducedReno2));
    return regulated ? 0.8f : 1.0f;
}

float TTermicZone::GetHeatMassClassValue() const
{
    return HeatMassClassValue(HeatMassType);
}

QString TTermicZone::GetColumnText(const TListHeaderFormatCol &column, float area, float computedHeatCapacity) const
{
    switch (column.ID) {
    case 0:
        return Name;
    case 1: {
        const float value = GetHeatMassClassValue();
        // Class 2 shows its fixed 190. Class 0, or a number outside the classes, has the value 0
        // and falls back to the capacity the caller computed.
        return ZoneColumnNumber(column, value > 0 ? value : computedHeatCapacity);
    }
    case 2:
        return ZoneColumnNumber(column, Infiltration);
    case 3:
        return ZoneColumnNumber(column, SummerFiltration);
    case 4:
        return ZoneColumnNumber(column, area);
    default:
        return {};
    }
}
