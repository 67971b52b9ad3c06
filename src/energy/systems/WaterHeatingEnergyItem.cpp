/*
 * Holds a hot-water system's data, moves it between the binary stream, XML and memory, and
 * calculates its energy need. Stream and XML reading fill the same members and end in CheckRanges,
 * so a calculation starts from checked table rows. CalculateForBuilding and CalculateForZone fix
 * the areas and the specific demand, then hand over to Calculate, which looks up the losses, takes
 * off the collector's share and spreads the rest over the heaters. Calculate leaves its outcome in
 * m_status, and StatusText turns that into a message. Mode selects the rule set throughout: 0 for
 * the 2006 rules, 1 for the 2023 rules.
 */
#include "EnergyXmlValues.h"
#include "WaterHeatingEnergyItem.h"

#include "EnergySourceTypes.h"
#include "SystemLossFit.h"

#include "climate/ChartData.h"
#include "core/Languages.h"
#include "core/ParseValue.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "climate/ClimateContext.h"
#include "model/buildings/EnergyBuilding.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjektOptions.h"

#include <cmath>

namespace {

// The value elements of the item's own XML, by name.
bool SetWaterHeatingValue(TWaterHeatingEnergyItem &w, const QString &name, const QString &text)
{
    // The names must match the ones WriteXML gives its value children, since both XML readers come
    // through here. The comparison is exact, so "qfv" does not catch "qfvType". Values are
    // converted but not range-checked at this point; false means the name is none of this item's
    // own.
    if (name == QLatin1String("qHMV"))
        w.qHMV = EnergyXmlFloat(text);
    else if (name == QLatin1String("UserFlags"))
        w.UserFlags = EnergyXmlShort(text);
    else if (name == QLatin1String("qfvType"))
        w.qfvType = EnergyXmlShort(text);
    else if (name == QLatin1String("qfvDescription"))
        w.qfvDescription = text;
    else if (name == QLatin1String("qfv"))
        w.qfv = EnergyXmlFloat(text);
    else if (name == QLatin1String("Ec"))
        w.Ec = EnergyXmlFloat(text);
    else if (name == QLatin1String("qftType"))
        w.qftType = EnergyXmlShort(text);
    else if (name == QLatin1String("qftDescription"))
        w.qftDescription = text;
    else if (name == QLatin1String("qft"))
        w.qft = EnergyXmlFloat(text);
    else if (name == QLatin1String("EcType"))
        w.EcType = EnergyXmlShort(text);
    else if (name == QLatin1String("EcDescription"))
        w.EcDescription = text;
    else if (name == QLatin1String("BuildingCategory"))
        w.BuildingCategory = EnergyXmlShort(text);
    else
        return false;
    return true;
}

} // namespace

TCollectorRun CollectorRunOf(ClimateContext &climate, const TProgramOptions *programOptions,
                             std::optional<TGPSPos> position)
{
    // The braces fill TCollectorRun by position, so the order here has to follow the struct's
    // fields: caches, service, proxy, position.
    return TCollectorRun{climate.Collectors(), climate.PVGISService, ProxyFromOptions(programOptions), position};
}

// Both pointers are borrowed: the options come from the context, and the collector run stays null
// until SetCollectorRun. Whoever sets them must keep them alive as long as the item calculates or
// reports with them.
TWaterHeatingEnergyItem::TWaterHeatingEnergyItem(const ProjectContext &context)
    : TGeneratorEnergyItem(EnergyKind::WaterHeating, context), m_options(context.ProjektOptions)
{
}

// Runs after a whole record has been read, because the three rows may arrive in any order in XML.
// A new loss row member needs its own line here, with the family whose table it selects from.
void TWaterHeatingEnergyItem::CheckRanges()
{
    qfvType = CheckedLossType(FamilyQfv, qfvType, QStringLiteral("qfvType"));
    qftType = CheckedLossType(FamilyQft, qftType, QStringLiteral("qftType"));
    EcType = CheckedLossType(FamilyEc, EcType, QStringLiteral("EcType"));
}

void TWaterHeatingEnergyItem::ReadFlatHeader(MyMemoryStream &stream)
{
    // The flat layout has no tags, so these reads must keep exactly this order and these types;
    // one swapped or missing read shifts everything behind it. Ec is a bare number between the two
    // loss choices, as its row EcType comes later and only in the form with links.
    ReadMainHead(stream, UserFlags);
    ReadLossChoice(stream, qfvType, qfvDescription, qfv);
    StreamReadFloat(stream, Ec);
    ReadLossChoice(stream, qftType, qftDescription, qft);
    StreamReadFloat(stream, SpecificPrimerEnergy);
}

bool TWaterHeatingEnergyItem::WriteStream(MyMemoryStream &stream) const
{
    // The value StreamBeginChunk returns has to go back to the matching StreamEndChunk. One
    // variable serves every chunk, so a chunk must be closed before the next is opened. The tags
    // written here are the ones ReadStream switches on; changing one side alone makes the data
    // unreadable.
    qint64 chunk = StreamBeginChunk(stream, 1);
    WriteMainHead(stream, UserFlags);
    WriteLossChoice(stream, qfvType, qfvDescription, qfv);
    StreamWriteFloat(stream, Ec);
    WriteLossChoice(stream, qftType, qftDescription, qft);
    WriteMainTail(stream, qHMV);
    StreamEndChunk(stream, chunk);
    WriteGeneratorChunks(stream);
    chunk = StreamBeginChunk(stream, 5);
    Collector.WriteStream(stream);
    StreamEndChunk(stream, chunk);
    TZoneAreaClass::WriteStream(stream, 4, 7);
    // Chunk 6 and the consumption items go out under either rule set, so a
    // system saved under the 2006 rules keeps its 2023 data for a later
    // switch back.
    chunk = StreamBeginChunk(stream, 6);
    StreamWriteShort(stream, EcType);
    stream.WriteString(EcDescription);
    StreamWriteShort(stream, BuildingCategory);
    StreamWriteFloat(stream, WFinal);
    StreamEndChunk(stream, chunk);
    // Each consumption item gets a chunk of its own with the same tag, so the count need not be
    // stored: three items give three chunks 10, and ReadStream appends one item per chunk, keeping
    // their order.
    for (const THMVUsing &u : HMVUsings) {
        chunk = StreamBeginChunk(stream, 10);
        u.WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
    chunk = StreamBeginChunk(stream, 11);
    SimpleHMVCollector.WriteStream(stream);
    StreamEndChunk(stream, chunk);
    StreamEndRecord(stream);
    return true;
}

bool TWaterHeatingEnergyItem::ReadStream(MyMemoryStream &stream, qint16 version, qint16 form)
{
    Generators.clear();
    // The consumption items are appended chunk by chunk: a record read into
    // an item that already holds some must not add to them.
    HMVUsings.clear();
    TZoneAreaClass::Clear();
    // A record that carries no mode counts as one of the 2006 rules.
    Mode = 0;
    if (form == FlatForm || form == FlatFormWithLinks) {
        // The flat forms are read strictly in sequence: opening, heaters, collector (from version
        // 64 on), the optional mode with its Ec row, then the base part. A version 63 record has
        // no collector block, and trying to read one would consume the bytes of the following
        // fields.
        ReadFlatOpening(stream, version, qHMV);
        ReadFlatGenerators(stream, version);
        if (version >= 64)
            Collector.ReadStream(stream, version);
        if (form == FlatFormWithLinks) {
            StreamReadShort(stream, Mode);
            if (Mode >= 1) {
                StreamReadShort(stream, EcType);
                stream.ReadString(EcDescription);
            }
        }
        ReadBaseStream(stream, version, form);
        CheckRanges();
        return true;
    }
    if (form != ChunkedForm)
        return true;
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 5:
            Collector.ReadStream(stream, version);
            break;
        case 6:
            StreamReadShort(stream, EcType);
            stream.ReadString(EcDescription);
            StreamReadShort(stream, BuildingCategory);
            StreamReadFloat(stream, WFinal);
            break;
        case 10: {
            THMVUsing u;
            u.ReadStream(stream);
            HMVUsings.append(u);
            break;
        }
        case 11:
            SimpleHMVCollector.ReadStream(stream);
            break;
        default:
            // Tags not handled above go to the shared generator reader. It gets qHMV by reference
            // because that value belongs to this class but is stored with the main data.
            ReadGeneratorChunk(chunks.Tag(), stream, version, qHMV);
            break;
        }
    }
    CheckRanges();
    return true;
}

bool TWaterHeatingEnergyItem::HasDiagram() const
{
    // With UseCollector = 4 and SimpleCollector = 16, flags of 4 give a diagram, while 20 (both
    // bits) and the default 16 do not: the simplified tables yield no monthly simulation to draw.
    return (UserFlags & UseCollector) != 0 && (UserFlags & SimpleCollector) == 0;
}

bool TWaterHeatingEnergyItem::GetDiagram(ChartData &chart, const TDiagramContext &) const
{
    // The monthly cover ratio of the last simulation.
    if (!HasDiagram() || !(Collector.EnergyProduction > 0))
        return false;
    chart = CollectorCoverChart(Collector);
    return true;
}

void TWaterHeatingEnergyItem::WriteXML(XmlNode parent, const QString &suffix, const TProjektOptions *options) const
{
    XmlNode e = parent.AddChild(EnergyKindXmlElement(Kind) + suffix);
    // The caller's options take precedence over the item's own. The returned flag decides whether
    // the heaters write their results too, so the item and its heaters agree on that.
    const bool results = WriteBaseXML(e, suffix, options ? options : m_options);
    AddXmlFloatChild(e, QStringLiteral("qHMV"), qHMV);
    for (const TStokerItem &s : Generators)
        s.WriteXML(e, QString(), results);
    AddXmlTextChild(e, QStringLiteral("UserFlags"), QString::number(UserFlags), true);
    WriteLossChoiceXml(e, "qfvType", "qfvDescription", qfvType, qfvDescription, UserFlags & UserQfv, "IDS_WATERQFV+");
    AddXmlFloatChild(e, QStringLiteral("qfv"), qfv);
    AddXmlFloatChild(e, QStringLiteral("Ec"), Ec);
    WriteLossChoiceXml(e, "qftType", "qftDescription", qftType, qftDescription, UserFlags & UserQft, "IDS_WATERQFT+");
    AddXmlFloatChild(e, QStringLiteral("qft"), qft);
    WriteLossChoiceXml(e, "EcType", "EcDescription", EcType, EcDescription, UserFlags & UserEc, "IDS_WATEREC+");
    AddXmlTextChild(e, QStringLiteral("BuildingCategory"), QString::number(BuildingCategory), true);
    for (const THMVUsing &u : HMVUsings)
        u.WriteXML(e);
    SimpleHMVCollector.WriteXML(e);
    Collector.WriteXML(e);
}

bool TWaterHeatingEnergyItem::ReadXML(XmlPullParser &parser)
{
    Mode = 0;
    // Nested elements read themselves from the same parser, each consuming its own content before
    // control returns here. Plain values arrive through the text callback instead.
    auto start = [&](const QString &name, bool emptyTag) {
        if (name == QLatin1String("StokerItem")) {
            TStokerItem s;
            s.ReadXML(parser);
            Generators.append(s);
        } else if (name == QLatin1String("Collector")) {
            Collector.ReadXML(parser);
        } else if (name == QLatin1String("SimpleHMVCollector")) {
            SimpleHMVCollector.ReadXML(parser);
        } else if (name == QLatin1String("HMVUsingItem")) {
            THMVUsing u;
            u.ReadXML(parser);
            HMVUsings.append(u);
        }
    };
    auto text = [&](const QString &name, const QString &value) { SetWaterHeatingValue(*this, name, value); };
    // ended tells the caller whether this element's own end tag was reached. It is kept over
    // CheckRanges so that the rows are put in order even when reading broke off early.
    const bool ended = ReadKindXML(parser, start, text);
    CheckRanges();
    return ended;
}

bool TWaterHeatingEnergyItem::ReadXMLNode(const XmlNode &node)
{
    Mode = 0;
    auto element = [&](const QString &name, const XmlNode &child) {
        if (name == QLatin1String("StokerItem")) {
            TStokerItem s;
            s.ReadXMLNode(child);
            Generators.append(s);
        } else if (name == QLatin1String("HMVUsingItem")) {
            THMVUsing u;
            u.ReadXMLNode(child);
            HMVUsings.append(u);
        } else if (name == QLatin1String("Collector")) {
            Collector.ReadXMLNode(child);
        } else if (name == QLatin1String("SimpleHMVCollector")) {
            SimpleHMVCollector.ReadXMLNode(child);
        } else {
            // False marks the child as none of the nested elements, which leaves it to the value
            // callback below.
            return false;
        }
        return true;
    };
    auto value = [&](const QString &name, const QString &text) { SetWaterHeatingValue(*this, name, text); };
    ReadKindXMLNode(node, element, value);
    CheckRanges();
    return true;
}

void TWaterHeatingEnergyItem::Assign(const TEnergyItem &source)
{
    // A source of another kind can give only what the base class knows; the hot-water fields then
    // keep their values.
    const auto *water = dynamic_cast<const TWaterHeatingEnergyItem *>(&source);
    if (!water) {
        AssignBase(source);
        return;
    }
    if (water == this)
        return;
    // The default assignment copies every member, the two borrowed pointers included. They belong
    // to the surroundings of the target and not to the data, so they are saved before the copy and
    // put back after it. A further pointer of this sort would need the same treatment.
    const TProjektOptions *options = m_options;
    const TCollectorRun *run = m_collectorRun;
    *this = *water;
    m_options = options;
    m_collectorRun = run;
}

float TWaterHeatingEnergyItem::DailyUsingsConsumption() const
{
    float sum = 0;
    for (const THMVUsing &u : HMVUsings)
        sum += u.DailyConsumption();
    return sum;
}

void TWaterHeatingEnergyItem::SetCategoryDemand(float days)
{
    // The two residential categories use a fixed yearly value whatever days is. For other
    // buildings the items decide: 8 kWh/day over 365 days on 100 m2 gives 365 * 8 / 100 = 29.2
    // kWh/m2a. An unknown category leaves qHMV as it was.
    switch (BuildingCategory) {
    case FamilyHouse:
        qHMV = 25;
        break;
    case OtherResidential:
        qHMV = 30;
        break;
    case OtherBuilding: {
        // The yearly need of the items per served area; without a served
        // area the area the system is calculated over stands in, so the
        // demand is always kWh/m2a. Without any area there is no demand.
        const float area = SystemArea > 0 ? SystemArea : Area;
        qHMV = area > 0 ? days * DailyUsingsConsumption() / area : 0.0f;
        break;
    }
    default:
        break;
    }
}

float TWaterHeatingEnergyItem::CalculateForBuilding(float specificDemand, float defaultArea,
                                                    const EnergyBuilding &building, const TProjektOptions *options)
{
    float area = 0, volume = 0;
    // When the links give no area, SystemArea keeps its earlier value.
    if (GetAreas(area, volume, building))
        SystemArea = area;
    // Area has to be set before SetCategoryDemand, which divides by it when there is no served
    // area.
    Area = SystemArea > 0 ? SystemArea : defaultArea;
    if (Mode == 1)
        SetCategoryDemand(365);
    else
        qHMV = specificDemand;
    // The result flag is dropped because the caller gets the area back; whether results stand is
    // told by Status().
    Calculate(365, options);
    return Area;
}

bool TWaterHeatingEnergyItem::CalculateForZone(float days, float systemArea, float area, const TProjektOptions *options)
{
    SystemArea = systemArea;
    Area = area;
    // Under the 2006 rules qHMV is used as it already stands in the item.
    if (Mode == 1)
        SetCategoryDemand(days);
    return Calculate(days, options);
}

bool TWaterHeatingEnergyItem::Calculate(float days, const TProjektOptions *options)
{
    // Old results go first, so that an early return leaves none of them behind to be taken for new
    // ones.
    ClearResults();
    m_status = CalcStatus::Calculated;
    const int norm = EnergyCalculationNorm(options);
    const double at = TableArea();
    // Everything below divides by Area or multiplies with it, so a missing area ends the
    // calculation here.
    if (Area <= 0) {
        m_status = CalcStatus::NoArea;
        return false;
    }
    TGeneratorSums g;
    if (!AccumulateGenerators(at, norm, options, g)) {
        m_status = CalcStatus::SharesNotOne;
        return false;
    }
    // The losses are settled before the demand because qg builds on them. The flag tells TableLoss
    // that the user typed the value; otherwise the row and the table area determine it.
    TableLoss(qfv, UserFlags & UserQfv, FamilyQfv, qfvType, at);
    // Under the 2006 rules the circulation goes with the distribution row.
    if (Mode == 0)
        TableLoss(Ec, UserFlags & UserQfv, FamilyEc, qfvType, at);
    else if (Mode >= 1)
        TableLoss(Ec, UserFlags & UserEc, FamilyEc, EcType, at);
    TableLoss(qft, UserFlags & UserQft, FamilyQft, qftType, at);

    // The gross demand is the net one raised by both loss percentages. With qHMV = 25, qfv = 10
    // and qft = 20, qg = 1.3 * 25 = 32.5 kWh/m2a, and 100 m2 give q = 3250 kWh.
    const float qg = (1 + qfv / 100 + qft / 100) * qHMV;
    const float q = Area * qg;
    Collector.Request = q / 365;
    // The storage loss alone, per day: with 100 m2, qHMV = 25 and qft = 20 it is 500 / 365, about
    // 1.37 kWh.
    Collector.System.BufferLoss = Area * qHMV * qft / 100 / 365;

    // Without a collector all three stay 0, so the formulas below need no separate branch and the
    // heaters carry the whole need.
    float c = 0, ek = 0, p = 0;
    if (UserFlags & UseCollector) {
        if (UserFlags & SimpleCollector) {
            if (days > 0) {
                SimpleHMVCollector.Calculate(q / days, days);
                c = SimpleHMVCollector.CoverRatio;
                ek = SimpleHMVCollector.ElectricRequest / Area;
                p = SimpleHMVCollector.EnergyProduction;
            }
        } else {
            // The simulation runs without any window; a failure is the
            // collector's own message and its results stay as they were.
            if (m_collectorRun) {
                // The position must be in place before the simulation runs; without one in the run
                // the collector keeps its own.
                if (m_collectorRun->Position)
                    Collector.SetPosition(*m_collectorRun->Position);
                Collector.Calculate(m_collectorRun->Caches, m_collectorRun->Service, m_collectorRun->Proxy, false);
            }
            c = Collector.CoverRatio;
            ek = Collector.ElectricRequest / Area;
            p = Collector.EnergyProduction;
        }
    }
    const float ev = GetPrimaryEnergyFactor(EnergySource::Electric, norm, 0);
    // All auxiliary electricity per area: circulation, heaters and collector. It is added on top
    // of the heat and is not reduced by the solar share.
    const float w = Ec + g.Auxiliary + ek;
    WFinal = Area * w;
    if (Mode != 1) {
        // The heaters supply the part the collector leaves, so their primary factor applies to (1
        // - c) of qg. In Sus the solar part counts with a full weight of 1. Under the 2023 rules
        // the consumption table below takes the place of both.
        SpecificPrimerEnergy = (1 - c) * qg * g.Primary + w * ev;
        Sus = w * GetEnergySourceEsus(options, EnergySource::Electric, norm) + qg * (c + (1 - c) * g.Sustainable);
    }
    // Only the heat left to the heaters is shared out: with q = 3250 and c = 0.4 that is 1950 kWh.
    ShareOutNeed((1 - c) * q, norm, ev);
    if (p > 0)
        EnergyConsumptions.AddConsumption(EnergySource::SolarTherm, p, 1.0f);
    // The collector's row is added from the callback, so it becomes part of the table that
    // SumConsumptionTable sums.
    if (Mode == 1)
        SumConsumptionTable(options, [&] {
            if (p > 0)
                EnergyConsumptions.AddTableItem(12, p, 1.0f, 0);
        });
    return true;
}

QString TWaterHeatingEnergyItem::StatusText() const
{
    switch (m_status) {
    case CalcStatus::NoArea:
        return Languages().TextOrKey(QStringLiteral("IDS_WATERHEATINGNOAREA"));
    case CalcStatus::SharesNotOne:
        return Languages().TextOrKey(QStringLiteral("IDS_WATERHEATINGSHARES"));
    default:
        return QString();
    }
}

void TWaterHeatingEnergyItem::SetReferenceSystem(const EnergyBuilding &building)
{
    const int norm = EnergyCalculationNorm(m_options);
    Mode = 1;
    // Clearing all flags drops typed losses and the collector alike, so the reference system takes
    // its losses from the table rows chosen below. The values themselves appear at the next
    // Calculate.
    UserFlags = 0;
    Generators.clear();
    TStokerItem s;
    s.Type = TStokerItem::WaterHeating;
    s.CkType = 3;
    s.EnergySourceType = EnergySource::Gas;
    s.PrimerEnergyMultiplier = GetPrimaryEnergyFactor(EnergySource::Gas, norm, s.PrimerEnergyMultiplier);
    // The table values depend on the area, for which the total area is preferred and Area is the
    // fallback.
    s.SetTableValues(1, TotalArea > 0 ? TotalArea : Area);
    Generators.append(s);
    qfvType = building.WaterHeatingTubesIn() ? 2 : 0;
    qftType = 0;
    EcType = 1;
}

void TWaterHeatingEnergyItem::CheckLossTables(TMissingLossTables &tables) const
{
    // Follows the same choice of rows as Calculate: in mode 0 the Ec table is looked up by the
    // distribution row and its flag, otherwise by Ec's own. If one of the two changes, the other
    // has to follow, or the check would report on tables the calculation does not use.
    tables.Check(FamilyQfv, qfvType, UserFlags & UserQfv);
    if (Mode == 0)
        tables.Check(FamilyEc, qfvType, UserFlags & UserQfv);
    else
        tables.Check(FamilyEc, EcType, UserFlags & UserEc);
    tables.Check(FamilyQft, qftType, UserFlags & UserQft);
}

void RegisterWaterHeatingEnergyKind()
{
    // The factory builds an empty item from the context alone; the data is filled in afterwards by
    // one of the readers or by Assign.
    RegisterEnergyItemKind(EnergyKind::WaterHeating,
                           [](const ProjectContext &c) { return std::make_unique<TWaterHeatingEnergyItem>(c); });
}

void TWaterHeatingEnergyItem::AddLossGaps(std::vector<TSystemChoiceGap> &gaps) const
{
    AddLossGap(gaps, UserFlags & UserQfv, qfvType, 7);
    AddLossGap(gaps, UserFlags & UserQft, qftType, 8);
}
