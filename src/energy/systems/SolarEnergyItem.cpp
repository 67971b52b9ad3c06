/*
 * Balances the energy a solar, photovoltaic or wind system yields, or a loss booked under the same
 * item, and saves and loads that item. The Calculate entry points settle the reference area and
 * hand over to CalculateEnergy, which follows Mode and Flags: mode 0 divides one figure by the
 * area, mode 1 fills a consumption table and takes the totals from it. Both leave their results in
 * SpecificPrimerEnergy, Sus and EnergyConsumptions, which are reset at the start of each run. The
 * stream and XML readers end in CheckRanges, so out-of-range kinds are replaced before a
 * calculation uses them.
 */
#include "EnergyXmlValues.h"
#include "SolarEnergyItem.h"

#include "EnergySourceTypes.h"
#include "SimpleCollector.h"
#include "StokerItem.h"

#include "climate/ChartData.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "model/buildings/EnergyBuilding.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <QDebug>

namespace {

// Shared by both XML readers, so the two accept the same elements. The result tells whether the
// name was one of these; EnergySourceTypeDescription is not, since WriteXML derives it from the
// type.
bool SetSolarValue(TSolarEnergyItem &s, const QString &name, const QString &text)
{
    if (name == QLatin1String("Flags"))
        s.Flags = EnergyXmlShort(text);
    else if (name == QLatin1String("Energy"))
        s.Energy = EnergyXmlFloat(text);
    else if (name == QLatin1String("OriginalEnergy"))
        s.OriginalEnergy = EnergyXmlFloat(text);
    else if (name == QLatin1String("EnergySourceType"))
        s.EnergySourceType = EnergyXmlShort(text);
    else if (name == QLatin1String("PrimerEnergyMultiplier"))
        s.PrimerEnergyMultiplier = EnergyXmlFloat(text);
    else if (name == QLatin1String("UserDefined"))
        s.UserDefined = EnergyXmlShort(text);
    else
        return false;
    return true;
}

} // namespace

bool TSimplePV::Calculate()
{
    // Cleared first, so that a failure leaves 0 and not the yield of an earlier orientation.
    EnergyProduction = 0;
    const TSimpleCollector *tables = SimpleCollectorTables();
    if (!tables || tables->Panel.IsEmpty())
        return false;
    // The table gives the yield of 1 kWp, so it scales linearly with the peak power: 1100 kWh/a at
    // 3 kWp makes 3300 kWh/a.
    EnergyProduction = tables->Panel.GetPanelYield(Compass, Gradient) * PeakPower;
    return true;
}

void TSimplePV::ReadXMLNode(const XmlNode &node)
{
    ReadXmlAttrFloat(node, QStringLiteral("PeakPower"), PeakPower);
    ReadXmlAttrShort(node, QStringLiteral("Compass"), Compass);
    ReadXmlAttrShort(node, QStringLiteral("Gradient"), Gradient);
    ReadXmlAttrFloat(node, QStringLiteral("EnergyProduction"), EnergyProduction);
}

// Everything sits in attributes of the current tag, so the parser is not advanced. An absent
// attribute keeps the present value.
void TSimplePV::ReadXML(const XmlPullParser &parser)
{
    if (parser.HasAttribute(QStringLiteral("PeakPower")))
        PeakPower = EnergyXmlFloat(parser.Attribute(QStringLiteral("PeakPower")));
    if (parser.HasAttribute(QStringLiteral("Compass")))
        Compass = EnergyXmlShort(parser.Attribute(QStringLiteral("Compass")));
    if (parser.HasAttribute(QStringLiteral("Gradient")))
        Gradient = EnergyXmlShort(parser.Attribute(QStringLiteral("Gradient")));
    if (parser.HasAttribute(QStringLiteral("EnergyProduction")))
        EnergyProduction = EnergyXmlFloat(parser.Attribute(QStringLiteral("EnergyProduction")));
}

// The yield is stored although it can be recomputed, so a loaded item has it before any Calculate.
void TSimplePV::WriteXML(XmlNode parent) const
{
    XmlNode e = parent.AddChild(QStringLiteral("SimplePV"));
    WriteXmlAttrFloat(e, QStringLiteral("PeakPower"), PeakPower);
    WriteXmlAttrInt(e, QStringLiteral("Compass"), Compass);
    WriteXmlAttrInt(e, QStringLiteral("Gradient"), Gradient);
    WriteXmlAttrFloat(e, QStringLiteral("EnergyProduction"), EnergyProduction);
}

TSolarEnergyItem::TSolarEnergyItem(const ProjectContext &context)
    : TEnergyItem(EnergyKind::Solar, context), m_options(context.ProjektOptions)
{
    // Set in the body because Mode must already hold its value. A mode 1 item starts as a simple
    // photovoltaic calculation, any other as a figure that takes part in the sums.
    Flags = Mode == 1 ? qint16(Photovoltaic | SimplePVCalc) : qint16(InSums);
}

void TSolarEnergyItem::CheckRanges()
{
    EnergySourceType = CheckedEnergySourceType(EnergySourceType, QStringLiteral("SolarEnergyItem EnergySourceType"));
    // The kind a loss is summed to: none or one of the system kinds 5 to 9.
    if (ToSumSystemType != 0 && (ToSumSystemType < EnergyKind::Heating || ToSumSystemType > EnergyKind::Lighting)) {
        const QString text = Languages().TextOrKey(QStringLiteral("IDS_INVALIDLISTROW")) + QLatin1Char(' ') +
                             QString::number(ToSumSystemType) + QStringLiteral(" (SolarEnergyItem ToSumSystemType)");
        qWarning().noquote() << text;
        ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
        // An unusable kind, for example 12, is logged and shown to the user, then replaced by 0,
        // with which GetServedKind falls back to the solar kind itself.
        ToSumSystemType = 0;
    }
}

// The record is a row of tagged chunks. The fields of chunk 1 carry no names, so their order must
// stay the same as in case 1 of ReadStream.
bool TSolarEnergyItem::WriteStream(MyMemoryStream &stream) const
{
    qint64 chunk = StreamBeginChunk(stream, 1);
    stream.WriteString(Name);
    stream.WriteString(Description);
    StreamWriteShort(stream, Flags);
    StreamWriteFloat(stream, Energy);
    StreamWriteFloat(stream, SystemArea);
    StreamWriteShort(stream, UsingFlag);
    StreamWriteFloat(stream, Area);
    StreamWriteFloat(stream, OriginalEnergy);
    StreamWriteShort(stream, EnergySourceType);
    StreamWriteFloat(stream, PrimerEnergyMultiplier);
    StreamWriteShort(stream, UserDefined);
    StreamWriteShort(stream, ToSumSystemType);
    StreamWriteFloat(stream, Sus);
    StreamWriteShort(stream, UseZones);
    StreamWriteShort(stream, Mode);
    StreamEndChunk(stream, chunk);
    WriteConsumptionChunks(stream);
    chunk = StreamBeginChunk(stream, 5);
    PVGIS.WriteStream(stream);
    StreamEndChunk(stream, chunk);
    // Written field by field here, with its counterpart in case 9 of ReadStream; a new member of
    // SimplePV needs both.
    chunk = StreamBeginChunk(stream, 9);
    StreamWriteFloat(stream, SimplePV.PeakPower);
    StreamWriteShort(stream, SimplePV.Compass);
    StreamWriteShort(stream, SimplePV.Gradient);
    StreamWriteFloat(stream, SimplePV.EnergyProduction);
    StreamEndChunk(stream, chunk);
    TZoneAreaClass::WriteStream(stream, 4, 7);
    // Closes the list of chunks, so it has to follow the last one, including the zone links under
    // tags 4 and 7.
    StreamEndRecord(stream);
    return true;
}

bool TSolarEnergyItem::ReadStream(MyMemoryStream &stream, qint16 version, qint16 form)
{
    // Zone links and mode are cleared up front because the older forms may not carry them; what an
    // item held before would otherwise survive the load.
    TZoneAreaClass::Clear();
    Mode = 0;
    if (form == FlatForm || form == FlatFormWithLinks) {
        stream.ReadString(Name);
        stream.ReadString(Description);
        StreamReadShort(stream, Flags);
        StreamReadFloat(stream, Energy);
        StreamReadFloat(stream, SystemArea);
        // The flat form has no tags, so the version alone decides which fields are present.
        // Reading one too many or too few would shift all that follow.
        if (version >= 58) {
            StreamReadShort(stream, UsingFlag);
            StreamReadFloat(stream, Area);
        } else {
            UsingFlag = 0;
        }
        // Fields younger than the stored version are not touched and keep the values the item had
        // before the call.
        if (version >= 61) {
            StreamReadFloat(stream, OriginalEnergy);
            StreamReadShort(stream, EnergySourceType);
            StreamReadFloat(stream, PrimerEnergyMultiplier);
            StreamReadShort(stream, UserDefined);
        }
        if (version >= 63)
            StreamReadShort(stream, ToSumSystemType);
        if (version >= 64)
            PVGIS.ReadStream(stream, version);
        ReadBaseStream(stream, version, form);
        CheckRanges();
        return true;
    }
    // A form that is none of the known ones consumes nothing from the stream and still reports
    // success.
    if (form != ChunkedForm)
        return true;
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1:
            stream.ReadString(Name);
            stream.ReadString(Description);
            StreamReadShort(stream, Flags);
            StreamReadFloat(stream, Energy);
            StreamReadFloat(stream, SystemArea);
            StreamReadShort(stream, UsingFlag);
            StreamReadFloat(stream, Area);
            StreamReadFloat(stream, OriginalEnergy);
            StreamReadShort(stream, EnergySourceType);
            StreamReadFloat(stream, PrimerEnergyMultiplier);
            StreamReadShort(stream, UserDefined);
            StreamReadShort(stream, ToSumSystemType);
            StreamReadFloat(stream, Sus);
            StreamReadShort(stream, UseZones);
            StreamReadShort(stream, Mode);
            break;
        case 3:
            EnergyConsumptions.ReadStream(stream, version, false);
            break;
        case 5:
            PVGIS.ReadStream(stream, version);
            break;
        case 9:
            StreamReadFloat(stream, SimplePV.PeakPower);
            StreamReadShort(stream, SimplePV.Compass);
            StreamReadShort(stream, SimplePV.Gradient);
            StreamReadFloat(stream, SimplePV.EnergyProduction);
            break;
        default:
            // The consumption records 8, 10, 11 and the links 4 and 7; tag 6
            // carries nothing of ours and, like any other tag, is passed over
            // by its length.
            ReadBaseChunk(chunks.Tag(), stream, version);
            break;
        }
    }
    // Checked after the loop and not in case 1, so the test sees the final values whatever order
    // the chunks came in.
    CheckRanges();
    return true;
}

bool TSolarEnergyItem::HasData() const
{
    return false;
}

bool TSolarEnergyItem::HasDiagram() const
{
    // Leaves photovoltaic items whose yield comes neither from the simple table nor from a given
    // figure. Those are the ones with PVGIS data to draw.
    return (Flags & Photovoltaic) != 0 && (Flags & (SimplePVCalc | GivenYield)) == 0;
}

bool TSolarEnergyItem::GetDiagram(ChartData &chart, const TDiagramContext &) const
{
    // The PVGIS dialog's current chart: monthly yield, or the off-grid energy.
    if (!HasDiagram() || !(PVGIS.EnergyProduction > 0))
        return false;
    chart = PVGISCurrentChart(PVGIS);
    return true;
}

void TSolarEnergyItem::WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options) const
{
    XmlNode e = parent.AddChild(EnergyKindXmlElement(Kind) + suffix);
    // Without options from the caller, the ones the item was created with are used.
    WriteBaseXML(e, suffix, options ? options : m_options);
    AddXmlTextChild(e, QStringLiteral("Flags"), QString::number(Flags), true);
    AddXmlFloatChild(e, QStringLiteral("Energy"), Energy);
    AddXmlFloatChild(e, QStringLiteral("OriginalEnergy"), OriginalEnergy);
    AddXmlTextChild(e, QStringLiteral("EnergySourceType"), QString::number(EnergySourceType), true);
    AddXmlTextChild(e, QStringLiteral("EnergySourceTypeDescription"), EnergySourceTypeName(EnergySourceType), true);
    AddXmlFloatChild(e, QStringLiteral("PrimerEnergyMultiplier"), PrimerEnergyMultiplier);
    AddXmlTextChild(e, QStringLiteral("UserDefined"), QString::number(UserDefined), true);
    PVGIS.WriteXML(e);
    SimplePV.WriteXML(e);
}

bool TSolarEnergyItem::ReadXML(XmlPullParser &parser)
{
    // Mode is no element that SetSolarValue knows, so it is put back to 0 here and does not linger
    // from an earlier use of the item.
    Mode = 0;
    // SimplePV keeps its data in attributes and is read even from an empty tag, while a PVGIS
    // element is entered only when it has content.
    auto start = [&](const QString &name, bool emptyTag) {
        if (name == QLatin1String("SimplePV"))
            SimplePV.ReadXML(parser);
        else if (name == QLatin1String("PVGIS") && !emptyTag)
            PVGIS.ReadXML(parser);
    };
    auto text = [&](const QString &name, const QString &value) { SetSolarValue(*this, name, value); };
    const bool ended = ReadKindXML(parser, start, text);
    CheckRanges();
    return ended;
}

bool TSolarEnergyItem::ReadXMLNode(const XmlNode &node)
{
    Mode = 0;
    // False reports a child that is not taken here. The two names handled are the sub-objects; the
    // plain values go through the second callback.
    auto element = [&](const QString &name, const XmlNode &child) {
        if (name == QLatin1String("PVGIS"))
            PVGIS.ReadXMLNode(child);
        else if (name == QLatin1String("SimplePV"))
            SimplePV.ReadXMLNode(child);
        else
            return false;
        return true;
    };
    auto value = [&](const QString &name, const QString &text) { SetSolarValue(*this, name, text); };
    ReadKindXMLNode(node, element, value);
    CheckRanges();
    return true;
}

void TSolarEnergyItem::Assign(const TEnergyItem &source)
{
    // An item of another kind shares just the base part with this one, so only that is copied.
    const auto *solar = dynamic_cast<const TSolarEnergyItem *>(&source);
    if (!solar) {
        AssignBase(source);
        return;
    }
    if (solar == this)
        return;
    // The whole-object copy also overwrites the options pointer. It is saved and put back so that
    // the item stays with its own project when the source belongs to another.
    const TProjektOptions *options = m_options;
    *this = *solar;
    m_options = options;
}

bool TSolarEnergyItem::CalculateForBuilding(float defaultArea, const EnergyBuilding &building,
                                            const TProjektOptions *options)
{
    float area = 0, volume = 0;
    // When the zones give no area, SystemArea keeps its earlier value. The volume is asked for
    // because GetAreas returns both, and is not used.
    if (GetAreas(area, volume, building))
        SystemArea = area;
    // A system area above 0 wins; otherwise the default applies. With SystemArea 0 and a default
    // of 120, the figures are per 120 m2.
    Area = SystemArea > 0 ? SystemArea : defaultArea;
    return CalculateEnergy(options);
}

bool TSolarEnergyItem::CalculateWithAreas(float systemArea, float area, const TProjektOptions *options)
{
    SystemArea = systemArea;
    Area = area;
    return CalculateEnergy(options);
}

bool TSolarEnergyItem::CalculateEnergy(const TProjektOptions *options)
{
    // Reset before anything else, so the branches that skip the calculation, such as an area of 0
    // in mode 0, leave zeros and an empty consumption list.
    SpecificPrimerEnergy = 0;
    Sus = 0;
    EnergyConsumptions.Clear();
    const int norm = EnergyCalculationNorm(options);
    const float q = OriginalEnergy;
    const float a = Area;
    const bool loss = (Flags & Loss) != 0;
    float esus = 0;
    // Stores the substituted source and its factor in the item and leaves the second factor in
    // esus. The type passes through an int because the member is a qint16. It must run before
    // AddConsumption, which books under the resulting type.
    auto resolve = [&] {
        int type = EnergySourceType;
        PrimerEnergyMultiplier = SubstituteEnergySource(options, norm, type, PrimerEnergyMultiplier, esus);
        EnergySourceType = qint16(type);
        return PrimerEnergyMultiplier;
    };
    if (Mode == 0) {
        // Loss and gain differ in sign. With q 1000, e 2.5 and a 100, a loss gives 25 and a gain
        // -25; the gain also sets Sus to 1000 / 100 = 10. InSums decides whether the amount is
        // booked as consumption, not whether the specific figure is set.
        if (Flags & Calculated) {
            const float e = resolve();
            if (a > 0) {
                if (loss) {
                    SpecificPrimerEnergy = q * e / a;
                    Sus = q * esus / a;
                    if (Flags & InSums)
                        EnergyConsumptions.AddConsumption(EnergySourceType, q, e);
                } else {
                    // The whole gain counts as renewable.
                    SpecificPrimerEnergy = -q * e / a;
                    Sus = q / a;
                    if (Flags & InSums)
                        EnergyConsumptions.AddConsumption(EnergySourceType, -q, e);
                }
            }
        } else if (a > 0) {
            // Without Calculated, the entered Energy is already primary energy: it is divided by
            // the area with no factor applied, and Sus stays 0.
            SpecificPrimerEnergy = loss ? Energy / a : -Energy / a;
        }
        return true;
    }
    if (Mode != 1)
        return true;
    const bool pv = (Flags & Photovoltaic) != 0;
    const bool wind = (Flags & Wind) != 0;
    if (pv) {
        // Photovoltaic and wind yields are electricity whatever source was stored. The type is
        // forced before resolve so that the factor belongs to it.
        EnergySourceType = EnergySource::Electric;
        if (Flags & SimplePVCalc)
            SimplePV.Calculate();
    }
    if (wind)
        EnergySourceType = EnergySource::Electric;
    // Prepares the table before the first item is added. Mode 1 books its amounts without asking
    // for InSums.
    PrepareConsumptionTable();
    const float e = resolve();
    // A loss counts as use of its source: it is booked with a positive sign and entered in the row
    // of the source's group. A type without a group (below 0) gets no row.
    if (loss) {
        EnergyConsumptions.AddConsumption(EnergySourceType, q, e);
        if (const int group = GetEnergySourceGroup(EnergySourceType); group >= 0)
            EnergyConsumptions.AddTableItem(qint16(group), q, GetEnergySourceGroupFactor(EnergySourceType), 0);
    } else {
        // A gain of 3000 is booked as -3000 in the consumption list, where it offsets use, but
        // enters the table as +3000, marked Produced.
        EnergyConsumptions.AddConsumption(EnergySourceType, -q, e);
        EnergyConsumptions.AddTableItem(15, q, 1.0f, TConsumptionTableItem::Produced);
    }
    // An extra row by technology, added for losses and gains alike. When both flags are set,
    // photovoltaic takes precedence.
    if (pv)
        EnergyConsumptions.AddTableItem(11, q, 1.0f, 0);
    else if (wind)
        EnergyConsumptions.AddTableItem(13, q, 1.0f, 0);
    // Sums what has been added so far, so every AddTableItem has to come before it and the totals
    // are read after it.
    EnergyConsumptions.SumTable(options, a);
    // The specific figures are those of the table, per the area: what the
    // unit and the optimiser list for the system.
    SpecificPrimerEnergy = EnergyConsumptions.GetTotal(0);
    Sus = EnergyConsumptions.GetTotal(1);
    return true;
}

qint16 TSolarEnergyItem::GetServedKind() const
{
    // A loss is charged to the system it was assigned to. A gain, or a loss whose kind is 0, stays
    // with the solar kind.
    if ((Flags & Loss) && ToSumSystemType >= EnergyKind::Heating && ToSumSystemType <= EnergyKind::Lighting)
        return ToSumSystemType;
    return EnergyKind::Solar;
}

void RegisterSolarEnergyKind()
{
    // Registers a factory for the kind, so that code holding just the kind number can create the
    // item from a project context.
    RegisterEnergyItemKind(EnergyKind::Solar,
                           [](const ProjectContext &c) { return std::make_unique<TSolarEnergyItem>(c); });
}
