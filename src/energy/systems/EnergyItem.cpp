/*
 * Implements what the building-service systems of kinds 5 to 10 have in common: defaults, list
 * cells, diagrams, and reading and writing as XML and as stream chunks. A registry in the program
 * state ties kind numbers to makers and dialogs, so a kind has to be registered before an item of
 * it can be created, cloned, read or edited. When loading, a building's tag is split into kind and
 * form, the maker builds the item, and the item's own reader hands the common parts back to the
 * base. The missing choices and the rule set together decide whether results are shown and
 * written. Editing works on a clone that is assigned back only after confirmation.
 */
#include "EnergyItem.h"

#include "model/buildings/SystemSum.h"
#include "EnergyXmlValues.h"

#include "EnergySourceTypes.h"

#include "climate/ChartData.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/PrintfStringStream.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "core/TextHelpers.h"
#include "core/XmlNodeHelpers.h"
#include "model/buildings/EnergyBuilding.h"
#include "platform/XmlPullParser.h"
#include "reports/columns/CellFormat.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"


#include <map>

namespace {

// Both maps are keyed by the kind number. A kind without an entry is a normal case: creation then
// returns null and editing shows a message.
struct EnergyItemRegistry {
    std::map<qint16, EnergyItemMaker> Makers;
    std::map<qint16, EnergyItemDialog> Dialogs;
};

// Returns a reference to the one registry of the program state, so what a registration stores here
// is found by later lookups.
EnergyItemRegistry &EnergyRegistry()
{
    return Program().Slot<EnergyItemRegistry>();
}

// Text of XML white space only (space, tab, line feed, carriage return).
bool IsXmlWhiteSpaceOnly(const QString &text)
{
    // An empty text passes the loop and counts as white space too. Other Unicode spaces, such as a
    // no-break space, make the text a value.
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    return true;
}

} // namespace

float EnergyXmlFloat(const QString &text)
{
    return ParseValue(text, PV_ANY);
}

qint16 EnergyXmlShort(const QString &text)
{
    // Trimmed first, because element text may carry line breaks and indentation around the number.
    // The bounds are those of qint16, so a result within them survives the cast unchanged.
    return qint16(StrToInt(text.trimmed(), -32768, 32767));
}

bool IsEnergyItemKind(int kind)
{
    // The range test relies on the kind numbers being contiguous, with heating the lowest and
    // solar the highest.
    return kind >= EnergyKind::Heating && kind <= EnergyKind::Solar;
}

QString EnergyKindTitleKey(int kind)
{
    switch (kind) {
    case EnergyKind::Heating:
        return QStringLiteral("IDS_HEATINGENERGYSYSTEMTITLE");
    case EnergyKind::WaterHeating:
        return QStringLiteral("IDS_WATERHEATINGENERGYSYSTEMTITLE");
    case EnergyKind::Airing:
        return QStringLiteral("IDS_AIRINGENERGYSYSTEMTITLE");
    case EnergyKind::Cooling:
        return QStringLiteral("IDS_COOLINGENERGYSYSTEMTITLE");
    case EnergyKind::Lighting:
        return QStringLiteral("IDS_LIGHTINGENERGYSYSTEMTITLE");
    case EnergyKind::Solar:
        return QStringLiteral("IDS_SOLARENERGYSYSTEMTITLE");
    default:
        return QString();
    }
}

// ReadKindXML compares end tags with this name to find the end of an item, so a changed name here
// also changes which stored elements can be read to their end.
QString EnergyKindXmlElement(int kind)
{
    switch (kind) {
    case EnergyKind::Heating:
        return QStringLiteral("Kalvend32HeatingSystemItem");
    case EnergyKind::WaterHeating:
        return QStringLiteral("Kalvend32WaterHeatingSystemItem");
    case EnergyKind::Airing:
        return QStringLiteral("Kalvend32AiringSystemItem");
    case EnergyKind::Cooling:
        return QStringLiteral("Kalvend32CoolingSystemItem");
    case EnergyKind::Lighting:
        return QStringLiteral("Kalvend32LightingSystemItem");
    case EnergyKind::Solar:
        return QStringLiteral("Kalvend32SolarSystemItem");
    default:
        return QString();
    }
}

// The values are in the order actual, reference, base. A tag has a meaning only together with its
// kind: 12 is the reference record of water heating, the actual record of airing and the base
// record of cooling. Stored streams depend on these numbers. The default serves solar and any
// other number, and skips 9.
TConsumptionTags EnergyConsumptionTags(int kind)
{
    switch (kind) {
    case EnergyKind::Heating:
        return {9, 10, 11};
    case EnergyKind::WaterHeating:
        return {9, 12, 13};
    case EnergyKind::Airing:
        return {12, 13, 14};
    case EnergyKind::Cooling:
        return {10, 11, 12};
    case EnergyKind::Lighting:
        return {8, 9, 10};
    default:
        return {8, 10, 11};
    }
}

TEnergyItem::TEnergyItem(qint16 kind, const ProjectContext &context) : Kind(kind)
{
    const QString key = EnergyKindTitleKey(kind);
    if (!key.isEmpty())
        Name = Tr(key);
    // The condition covers the whole "options present and flag off" test, so the flag becomes 0
    // only when program options exist and switch it off. Missing options give 1 here, and missing
    // project options give mode 0 below, the older rules.
    UsingFlag = context.ProgramOptions && !context.ProgramOptions->EnergeticUsingFlag ? 0 : 1;
    Mode = context.ProjektOptions && context.ProjektOptions->IsNewEPBDNorm() ? 1 : 0;
}

TEnergyItem::~TEnergyItem() = default;

bool TEnergyItem::WriteStream(MyMemoryStream &) const
{
    // The base stores nothing and reports success; a kind with data overrides this together with
    // ReadStream.
    return true;
}

bool TEnergyItem::ReadStream(MyMemoryStream &, qint16, qint16)
{
    return true;
}

QString SystemChoiceGapName(int entry)
{
    return Languages().TextOrKey(QStringLiteral("IDS_SYSTEMCHOICEGAP+%1").arg(entry));
}

// An empty list means a complete system. Overriding this in a kind affects HasResults, the note,
// the dashes in the list columns and the results in the XML at once, since they all ask here. The
// list is built anew on each call.
std::vector<TSystemChoiceGap> TEnergyItem::MissingChoices() const
{
    return {};
}

namespace {

// The gaps' choice names, each once, joined by "; "; only the loss choices'
// when asked.
QString JoinedChoiceNames(const std::vector<TSystemChoiceGap> &gaps, bool lossOnly)
{
    QStringList names;
    for (const TSystemChoiceGap &gap : gaps)
        if (!lossOnly || gap.What == TSystemChoiceGap::Loss)
            names << gap.Choice;
    // Keeps the first occurrence of each name, so gaps named A, B, A read "A; B" with the order of
    // the gaps preserved.
    names.removeDuplicates();
    return names.join(QStringLiteral("; "));
}

} // namespace

QString TEnergyItem::MissingChoicesText() const
{
    return JoinedChoiceNames(MissingChoices(), false);
}

bool TEnergyItem::LacksLossChoice() const
{
    for (const TSystemChoiceGap &gap : MissingChoices())
        if (gap.What == TSystemChoiceGap::Loss)
            return true;
    return false;
}

QString TEnergyItem::MissingLossChoicesText() const
{
    return JoinedChoiceNames(MissingChoices(), true);
}

bool TEnergyItem::HasResults(const TProjektOptions *options) const
{
    // A returned gap means the system is left out, hence the negation. NotCalculatedNote makes the
    // same call with the same arguments, which keeps the note and the results from contradicting
    // each other.
    return !SystemLeftOutOfSum(Kind, Name, Mode, MissingChoicesText(), options);
}

QString TEnergyItem::NotCalculatedNote(const TProjektOptions *options) const
{
    const std::optional<SystemSumGap> gap = SystemLeftOutOfSum(Kind, Name, Mode, MissingChoicesText(), options);
    if (!gap)
        return {};
    // The text takes two rule set names: first the one the system is set up for, then the other. A
    // system of mode 1 thus names set 1 and then set 0. A gap for any other reason lists the
    // missing choices instead.
    if (gap->Why == SystemSumGap::OtherRuleSet)
        return Tr(QStringLiteral("IDS_SYSTEMNOTCALCULATEDRULES"))
            .arg(SystemRuleSetName(gap->Mode), SystemRuleSetName(gap->Mode > 0 ? 0 : 1));
    return Tr(QStringLiteral("IDS_SYSTEMNOTCALCULATED")).arg(gap->Choices);
}

bool TEnergyItem::HasData() const
{
    return UseZones != 0;
}

void TEnergyItem::SetReferenceSystem(const EnergyBuilding &) {}

void TEnergyItem::WriteXML(XmlNode, const QString &, const TProjektOptions *) const {}

int TEnergyItem::GetStokerCount() const
{
    return 1;
}

bool TEnergyItem::HasDisallowedFuel(const EnergyBuilding &, TPrintfStringStream &) const
{
    return false;
}

bool TEnergyItem::HasDiagram() const
{
    return false;
}

bool TEnergyItem::GetDiagram(ChartData &, const TDiagramContext &) const
{
    return false;
}

TDiagramTarget::~TDiagramTarget() = default;

namespace {

// A type of its own gives the painter its own slot in the program state.
struct EnergyChartPainterSlot {
    EnergyChartPainter Painter;
};

// The diagram as a picture; empty when there is none or no painter.
QByteArray EnergyDiagramPng(const TEnergyItem &item, const TDiagramContext &context)
{
    const EnergyChartPainter &painter = Program().Slot<EnergyChartPainterSlot>().Painter;
    // Checked before any chart data is collected, as GetDiagram's work would be wasted without a
    // painter. The callers treat the empty array as "no diagram" and return false without touching
    // their target.
    if (!painter || !item.HasDiagram())
        return {};
    ChartData chart;
    if (!item.GetDiagram(chart, context) || chart.IsEmpty())
        return {};
    return painter(chart, EnergyDiagramWidth, EnergyDiagramHeight);
}

} // namespace

void RegisterEnergyChartPainter(EnergyChartPainter painter)
{
    Program().Slot<EnergyChartPainterSlot>().Painter = std::move(painter);
}

bool TEnergyItem::WriteDiagramToReport(TDiagramTarget &report, const QRect &rect, const TDiagramContext &context) const
{
    const QByteArray png = EnergyDiagramPng(*this, context);
    if (png.isEmpty())
        return false;
    report.DrawPicture(rect, png);
    return true;
}

bool TEnergyItem::AddDiagramToStream(TPrintfStringStream &stream, const TDiagramContext &context) const
{
    const QByteArray png = EnergyDiagramPng(*this, context);
    if (png.isEmpty())
        return false;
    WriteRtfPicture(png, QStringLiteral("CollectorDiagram"), stream, QString());
    return true;
}

bool TEnergyItem::ReadXML(XmlPullParser &)
{
    return false;
}

bool TEnergyItem::ReadXMLNode(const XmlNode &)
{
    return false;
}

void TEnergyItem::Assign(const TEnergyItem &source)
{
    AssignBase(source);
}

void TEnergyItem::WriteReport(TPrintfStringStream &, const QString &, qint16 &, const TEnergyReportOptions &) const {}

void TEnergyItem::AssignBase(const TEnergyItem &source)
{
    // The defaulted assignment replaces every field of the base, including Kind, Mode, areas and
    // links, but none of a derived kind's fields. Those have to be copied by the kind's own
    // Assign.
    if (&source != this)
        *this = source;
}

void TEnergyItem::AssignSystemData(const TEnergyItem &source)
{
    // Copies are taken before Assign, because it overwrites these four members, and are put back
    // afterwards. An item with a SystemArea of 80 and two zones that takes the data of one with
    // 120 and no zones still has 80 and its two zones. Area and TotalArea do come from the source.
    const float systemArea = SystemArea;
    const qint16 useZones = UseZones;
    const QList<TZoneItem> zones = Zones;
    const QList<TRoomAreaItem> rooms = Rooms;
    Assign(source);
    SystemArea = systemArea;
    UseZones = useZones;
    Zones = zones;
    Rooms = rooms;
}

void TEnergyItem::SetDefaultArea(float value)
{
    // Only an area of exactly 0 counts as not set; a value already entered is kept.
    if (SystemArea == 0)
        SystemArea = value;
}

float TEnergyItem::GetSystemArea(float defaultArea) const
{
    // Zero and negative areas both fall back to the default. The stored SystemArea is not changed.
    return SystemArea > 0 ? SystemArea : defaultArea;
}

float TEnergyItem::GetAreaScaledValue(float defaultArea) const
{
    // Square metres times kWh/m²a gives kWh per year: 120 m² at 85.5 kWh/m²a is 10260.
    return GetSystemArea(defaultArea) * SpecificPrimerEnergy;
}

QString TEnergyItem::GetAreaFormulaText(float defaultArea, bool longForm) const
{
    // Shows the factors of GetAreaScaledValue, the area with one decimal and the specific value
    // with two. With a decimal point, 120 and 85.5 read "120.0 m² * 85.50 kWh/m²a" in the long
    // form and "120.0 * 85.50 " with a trailing blank in the short one.
    auto localised = [](double v, int decimals) { return UserFloatToStrF(v, ffFixed, 6, decimals); };
    const QString area = localised(GetSystemArea(defaultArea), 1);
    const QString specific = localised(SpecificPrimerEnergy, 2);
    if (longForm)
        return area + QStringLiteral(" m² * ") + specific + QStringLiteral(" kWh/m²a");
    return area + QStringLiteral(" * ") + specific + QStringLiteral(" ");
}

void TEnergyItem::FillListItem(TListItem &row, const TListHeaderFormat *format, float defaultArea, bool reference,
                               const TProjektOptions *options) const
{
    if (!format)
        return;
    // The flag marks the first visible column, which need not be column 0, as that one may be
    // hidden. Its text becomes the caption and the others are appended as sub-items. Existing
    // sub-items are not cleared, so a row that already has some would get its cells shifted.
    bool first = true;
    for (int p = 0; p < format->ColumnCount(); ++p) {
        const TListHeaderFormatCol *column = format->GetColumn(p);
        if (!column || !column->Visible)
            continue;
        const QString text = GetColumnText(*column, defaultArea, reference, options);
        if (first)
            row.Caption = text;
        else
            row.SubItems.append(text);
        first = false;
    }
}

// The two tests before the switch put "-" in place of figures that do not exist, so that a 0 is
// not read as a result. The first applies to the figure columns 2, 3 and 6 upwards of an
// incomplete system, the second only to the total and specific primary energy. Name, description,
// area and kind are shown in either case.
QString TEnergyItem::GetColumnText(const TListHeaderFormatCol &column, float defaultArea, bool reference,
                                   const TProjektOptions *options) const
{
    // A system that lacks a choice gets no consumption: it shows no figure.
    if ((column.ID == 2 || column.ID == 3 || column.ID >= 6) && !MissingChoices().empty())
        return QStringLiteral("-");
    // Nor one its rules' calculation does not give: the total is the area
    // times the specific value, which stays 0 there.
    if ((column.ID == 2 || column.ID == 3) && !SpecificFiguresGiven().PrimaryEnergy)
        return QStringLiteral("-");
    switch (column.ID) {
    case 0:
        return Name;
    case 1:
        return reference ? QString() : StripLineComment(Description);
    case 2:
        // From kWh to MWh: 10260 is shown as 10.26 before formatting.
        return FormatValue(column, GetAreaScaledValue(defaultArea) * 0.001f);
    case 3:
        return FormatValue(column, SpecificPrimerEnergy);
    case 4:
        return FormatValue(column, Area);
    case 5:
        return Tr(EnergyKindTitleKey(Kind));
    // Column 10 is the value per area and column 15 the same for the whole Area, so a specific
    // value of 85.5 over an Area of 100 gives 8550. This uses Area, not the SystemArea behind
    // column 2. A reference row, or a system under the newer rules, takes the figure from its
    // consumption record.
    case 10:
    case 15:
        // Under the older rules the consumption record has no totals: the
        // system's figure is its specific value.
        if (!reference && Mode == 0)
            return FormatValue(column, column.ID == 10 ? SpecificNonRenewablePrimaryEnergy()
                                                       : SpecificNonRenewablePrimaryEnergy() * Area);
        return (reference ? RefEnergyConsumptions : EnergyConsumptions)
            .GetCellText(column, 0, -1, Area, options, TConsumptionSums{});
    case 14:
        // A base total of 0 or less leaves the cell blank, which also keeps the division below
        // from dividing by zero.
        if (reference || BaseEnergyConsumptions.GetTotal(0) <= 0)
            return QString();
        // The actual consumption as a percentage of the base: 60 against 80 gives 75.
        return FormatValue(column, EnergyConsumptions.GetTotal(0) / BaseEnergyConsumptions.GetTotal(0) * 100.0f);
    default:
        // IDs 0 to 5 have their own cases, so only a negative ID is caught here and shown blank.
        // The IDs from 6 on are left to the consumption record.
        if (column.ID < 6)
            return QString();
        return (reference ? RefEnergyConsumptions : EnergyConsumptions)
            .GetCellText(column, 0, -1, Area, options, TConsumptionSums{});
    }
}

void TEnergyItem::PrepareConsumptionTable()
{
    // Emptied first, so that repeating a calculation does not enter the auxiliary row twice. Rows
    // a kind adds itself must therefore come after this call. The reference and base records are
    // left alone.
    EnergyConsumptions.TableItems.clear();
    if (WFinal > 0)
        EnergyConsumptions.AddTableItem(7, WFinal, 1.0f, TConsumptionTableItem::AuxiliaryEnergy);
}

bool TEnergyItem::WriteBaseXML(XmlNode element, const QString &suffix, const TProjektOptions *options) const
{
    AddXmlTextChild(element, QStringLiteral("Name"), Name, true);
    AddXmlTextChild(element, QStringLiteral("Description"), Description, true);
    AddXmlFloatChild(element, QStringLiteral("SystemArea"), SystemArea);
    AddXmlFloatChild(element, QStringLiteral("Area"), Area);
    AddXmlFloatChild(element, QStringLiteral("TotalArea"), TotalArea);
    AddXmlTextChild(element, QStringLiteral("UsingFlag"), QString::number(UsingFlag), true);
    // A figure not calculated is left out, so that none is read as one (the
    // readers keep their defaults).
    const bool results = suffix.isEmpty() && HasResults(options);
    if (results) {
        // A figure the mode's calculation does not give still holds its 0, so it is omitted rather
        // than written as a result.
        const GivenFigures given = SpecificFiguresGiven();
        if (given.PrimaryEnergy)
            AddXmlFloatChild(element, QStringLiteral("SpecificPrimerEnergy"), SpecificPrimerEnergy);
        if (given.Sus)
            AddXmlFloatChild(element, QStringLiteral("Sus"), Sus);
        AddXmlFloatChild(element, QStringLiteral("WFinal"), WFinal);
        EnergyConsumptions.WriteXML(element, QStringLiteral("EnergyConsumptions"), options);
        RefEnergyConsumptions.WriteXML(element, QStringLiteral("RefEnergyConsumptions"), options);
        BaseEnergyConsumptions.WriteXML(element, QStringLiteral("BaseEnergyConsumptions"), options);
    }
    // Mode, zone use and links are settings and not results, so they are written even when the
    // block above was skipped.
    AddXmlFloatChild(element, QStringLiteral("Mode"), Mode);
    AddXmlTextChild(element, QStringLiteral("UseZones"), QString::number(UseZones), true);
    WriteXMLLinks(element);
    return results;
}

bool TEnergyItem::ReadBaseXML(XmlPullParser &parser)
{
    const XmlPullParser::PartType part = parser.CurPartType();
    const QString &name = parser.CurName();
    if (part == XmlPullParser::ptStartTag || part == XmlPullParser::ptEmptyTag) {
        // A link is taken in either tag form, so an exporter that writes
        // <ZoneItem .../> loses no link.
        if (name == QLatin1String("ZoneItem")) {
            TZoneItem z;
            // A link that cannot be read ends the import with an exception, whereas an unknown
            // element only returns false and goes on to the kind's reader.
            if (!z.ReadXML(parser))
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QStringLiteral(" ZoneItem"));
            Zones.append(z);
            return true;
        }
        if (name == QLatin1String("RoomAreaItem")) {
            TRoomAreaItem r;
            if (!r.ReadXML(parser))
                throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) +
                                QStringLiteral(" RoomAreaItem"));
            Rooms.append(r);
            return true;
        }
        // The comma operator reports the element as taken whatever the record's reader returns.
        // ReadBaseXMLNode differs in passing on the record's own result.
        if (name == QLatin1String("EnergyConsumptions"))
            return EnergyConsumptions.ReadXML(parser), true;
        if (name == QLatin1String("RefEnergyConsumptions"))
            return RefEnergyConsumptions.ReadXML(parser), true;
        if (name == QLatin1String("BaseEnergyConsumptions"))
            return BaseEnergyConsumptions.ReadXML(parser), true;
        return false;
    }
    // End tags are refused here, which is what lets ReadKindXML see the end tag of the kind's
    // element.
    if (part != XmlPullParser::ptContent && part != XmlPullParser::ptCData)
        return false;
    const QString text = GetParserContent(parser);
    // The scanner keeps the last tag's name for the text after it, so the
    // indentation after an end tag arrives under that element's name. It is
    // no value: taken here, no kind's reader sees it as one.
    if (part == XmlPullParser::ptContent && IsXmlWhiteSpaceOnly(text))
        return true;
    // Matching goes by the element name alone, without regard to depth. CDATA made up of blanks
    // gets this far and is stored as a value, since only plain content is filtered above.
    if (name == QLatin1String("Name"))
        Name = text;
    else if (name == QLatin1String("Description"))
        Description = text;
    else if (name == QLatin1String("SystemArea"))
        SystemArea = EnergyXmlFloat(text);
    else if (name == QLatin1String("Area"))
        Area = EnergyXmlFloat(text);
    else if (name == QLatin1String("TotalArea"))
        TotalArea = EnergyXmlFloat(text);
    else if (name == QLatin1String("SpecificPrimerEnergy"))
        SpecificPrimerEnergy = EnergyXmlFloat(text);
    else if (name == QLatin1String("Sus"))
        Sus = EnergyXmlFloat(text);
    else if (name == QLatin1String("WFinal"))
        WFinal = EnergyXmlFloat(text);
    else if (name == QLatin1String("UsingFlag"))
        UsingFlag = EnergyXmlShort(text);
    else if (name == QLatin1String("Mode"))
        Mode = EnergyXmlShort(text);
    else if (name == QLatin1String("UseZones"))
        UseZones = EnergyXmlShort(text);
    else
        return false;
    return true;
}

bool TEnergyItem::ReadBaseXMLNode(const XmlNode &node)
{
    const QString name = node.Name();
    if (name == QLatin1String("EnergyConsumptions"))
        return EnergyConsumptions.ReadXMLNode(node);
    if (name == QLatin1String("RefEnergyConsumptions"))
        return RefEnergyConsumptions.ReadXMLNode(node);
    if (name == QLatin1String("BaseEnergyConsumptions"))
        return BaseEnergyConsumptions.ReadXMLNode(node);
    // Links are tried before the value test because a child without a text value would be refused
    // there.
    if (ReadXMLLink(node))
        return true;
    // A child without a value is not taken, even under one of the names below; the field keeps its
    // default and the child is offered to the kind.
    const std::optional<QString> value = node.Value();
    if (!value)
        return false;
    if (name == QLatin1String("Name"))
        Name = *value;
    else if (name == QLatin1String("Description"))
        Description = *value;
    else if (name == QLatin1String("SystemArea"))
        SystemArea = EnergyXmlFloat(*value);
    else if (name == QLatin1String("Area"))
        Area = EnergyXmlFloat(*value);
    else if (name == QLatin1String("TotalArea"))
        TotalArea = EnergyXmlFloat(*value);
    else if (name == QLatin1String("SpecificPrimerEnergy"))
        SpecificPrimerEnergy = EnergyXmlFloat(*value);
    else if (name == QLatin1String("Sus"))
        Sus = EnergyXmlFloat(*value);
    else if (name == QLatin1String("WFinal"))
        WFinal = EnergyXmlFloat(*value);
    else if (name == QLatin1String("UsingFlag"))
        UsingFlag = EnergyXmlShort(*value);
    else if (name == QLatin1String("Mode"))
        Mode = EnergyXmlShort(*value);
    else if (name == QLatin1String("UseZones"))
        UseZones = EnergyXmlShort(*value);
    else
        return false;
    return true;
}

void TEnergyItem::ReadBaseStream(MyMemoryStream &stream, qint16 version, qint16 form)
{
    // Older streams do not contain this value. Reading it anyway would shift every later read by
    // the size of a float.
    if (version >= 62)
        StreamReadFloat(stream, Sus);
    if (form != FlatFormWithLinks)
        return;
    StreamReadShort(stream, UseZones);
    // With zone use 0 no link count follows in the stream, so reading on would consume bytes of
    // whatever comes next.
    if (UseZones == 0)
        return;
    qint16 count = 0;
    StreamReadShort(stream, count);
    // A count of 0 or less reads nothing. The links are appended, so the item is expected to have
    // none yet.
    for (int i = 0; i < count; ++i) {
        TZoneItem z;
        z.ReadStream(stream);
        Zones.append(z);
    }
}

void TEnergyItem::WriteBaseChunks(MyMemoryStream &stream) const
{
    // Writes actual, reference, base and then the links, while WriteConsumptionChunks writes
    // actual, base, reference and no links: for heating that is 9, 10, 11 against 9, 11, 10. Both
    // orders read back alike, because ReadBaseChunk goes by the tag. A kind calling both would
    // store its records twice.
    const TConsumptionTags tags = EnergyConsumptionTags(Kind);
    const std::pair<qint16, const TEnergyConsumption *> records[] = {
        {tags.Actual, &EnergyConsumptions}, {tags.Reference, &RefEnergyConsumptions}, {tags.Base, &BaseEnergyConsumptions}};
    for (const auto &[tag, record] : records) {
        const qint64 chunk = StreamBeginChunk(stream, tag);
        record->WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
    TZoneAreaClass::WriteStream(stream, 4, 7);
}

// Expects the kind's start tag to have been scanned already. As the base is asked first for each
// part, a nested element with a text child called Name or Area would overwrite the item's own
// field, unless the element callback reads that nested element to its end itself.
bool TEnergyItem::ReadKindXML(XmlPullParser &parser,
                              const std::function<void(const QString &name, bool emptyTag)> &element,
                              const std::function<void(const QString &name, const QString &text)> &text)
{
    const QString end = EnergyKindXmlElement(Kind);
    while (parser.Scan()) {
        if (ReadBaseXML(parser))
            continue;
        const XmlPullParser::PartType part = parser.CurPartType();
        // A copy, so the name stays valid if a callback moves the parser on.
        const QString name = parser.CurName();
        if (part == XmlPullParser::ptEndTag && name == end)
            return true;
        if (part == XmlPullParser::ptStartTag || part == XmlPullParser::ptEmptyTag)
            element(name, part == XmlPullParser::ptEmptyTag);
        else if (part == XmlPullParser::ptContent || part == XmlPullParser::ptCData)
            text(name, GetParserContent(parser));
    }
    // The document ended before the closing tag. What was read up to then stays in the item, and
    // the caller decides what to do with it.
    return false;
}

void TEnergyItem::ReadKindXMLNode(const XmlNode &node,
                                  const std::function<bool(const QString &name, const XmlNode &child)> &element,
                                  const std::function<void(const QString &name, const QString &value)> &value)
{
    for (const XmlNode &child : node.ChildElements()) {
        if (ReadBaseXMLNode(child))
            continue;
        const QString name = child.Name();
        if (element(name, child))
            continue;
        // A child that neither the base nor the element callback took and that has no value is
        // passed over silently.
        if (const std::optional<QString> text = child.Value())
            value(name, *text);
    }
}

void TEnergyItem::WriteConsumptionChunks(MyMemoryStream &stream) const
{
    const TConsumptionTags tags = EnergyConsumptionTags(Kind);
    const std::pair<qint16, const TEnergyConsumption *> records[] = {
        {tags.Actual, &EnergyConsumptions}, {tags.Base, &BaseEnergyConsumptions}, {tags.Reference, &RefEnergyConsumptions}};
    for (const auto &[tag, record] : records) {
        const qint64 chunk = StreamBeginChunk(stream, tag);
        record->WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
}

bool TEnergyItem::ReadBaseChunk(qint16 tag, MyMemoryStream &stream, qint16 version)
{
    const TConsumptionTags tags = EnergyConsumptionTags(Kind);
    // The record tags lie between 8 and 14 for every kind, so they cannot collide with the link
    // tags 4 and 7, which match the ones WriteBaseChunks uses. False leaves the chunk to the
    // kind's own tags.
    if (tag == tags.Actual)
        EnergyConsumptions.ReadStream(stream, version, true);
    else if (tag == tags.Reference)
        RefEnergyConsumptions.ReadStream(stream, version, true);
    else if (tag == tags.Base)
        BaseEnergyConsumptions.ReadStream(stream, version, true);
    else if (!ReadLinkChunk(stream, tag, version, 4, 7))
        return false;
    return true;
}

void RegisterEnergyItemKind(qint16 kind, EnergyItemMaker maker)
{
    // A number outside 5 to 10 is ignored without a message. Registering a kind again replaces its
    // maker.
    if (IsEnergyItemKind(kind))
        EnergyRegistry().Makers[kind] = std::move(maker);
}

std::unique_ptr<TEnergyItem> CreateEnergyItem(qint16 kind, const ProjectContext &context)
{
    const auto &makers = EnergyRegistry().Makers;
    const auto found = makers.find(kind);
    return found == makers.end() ? nullptr : found->second(context);
}

std::unique_ptr<TEnergyItem> CloneEnergyItem(const TEnergyItem &source, const ProjectContext &context)
{
    // Going through the maker gives the copy the derived type of the source, which copying the
    // base class could not. Assign is virtual and then fills in the kind's fields as well.
    std::unique_ptr<TEnergyItem> item = CreateEnergyItem(source.Kind, context);
    if (item)
        item->Assign(source);
    return item;
}

bool EnergyItemFromChunkTag(qint16 tag, qint16 &kind, qint16 &form)
{
    // The building's tags: kind, kind + 36, kind + 42, kind + 55.
    const qint16 k = BuildingSystemKindOfTag(tag);
    if (k == 0)
        return false;
    // For kind 5, tag 5 has offset 0 and is the flat form, tag 41 has offset 36 and is the flat
    // form with links, and tags 47 and 60 have offsets 42 and 55 and are chunked. When the tag is
    // refused above, kind and form keep the caller's values.
    const int offset = tag - k;
    kind = k;
    form = offset == 0 ? TEnergyItem::FlatForm : offset == 36 ? TEnergyItem::FlatFormWithLinks : TEnergyItem::ChunkedForm;
    return true;
}

std::unique_ptr<TEnergyItem> CreateEnergyItemFromStream(qint16 kind, MyMemoryStream &stream, qint16 version,
                                                        qint16 form, const ProjectContext &context)
{
    std::unique_ptr<TEnergyItem> item = CreateEnergyItem(kind, context);
    // For an unknown kind the stream is not touched, so a caller that gets null still has the
    // item's data ahead of it.
    if (item)
        item->ReadStream(stream, version, form);
    return item;
}

TEnergyDialogValues EnergyDialogValues(qint16 kind, const EnergyBuilding &building)
{
    // Fields that do not concern the kind stay 0.
    TEnergyDialogValues values;
    values.HeatedArea = building.GetHeatedArea();
    switch (kind) {
    case EnergyKind::Heating:
        values.SpecificValue = building.GetSpecificValue();
        break;
    case EnergyKind::WaterHeating:
        // The demand per square metre: 3000 over 120 m² gives 25. Without a heated area it is 0
        // instead of a division by zero.
        values.SpecificValue = values.HeatedArea > 0 ? building.QHMV() / values.HeatedArea : 0;
        break;
    case EnergyKind::Cooling:
        values.CoolingDays = building.CoolingDays();
        values.CoolingNettoEnergy = building.CoolingNettoEnergy();
        break;
    case EnergyKind::Lighting:
        values.CategoryLimitValue = building.GetCategoryLimitValue();
        values.LightingPower = building.LightingPower();
        break;
    default:
        break;
    }
    return values;
}

void RegisterEnergyItemDialog(qint16 kind, EnergyItemDialog dialog)
{
    // Unlike the makers, dialogs are stored without a range test; EditEnergyItem refuses other
    // kinds before it looks here.
    EnergyRegistry().Dialogs[kind] = std::move(dialog);
}

bool EditEnergyItem(TEnergyItem &item, QObject *owner, const EnergyBuilding &building, int position,
                    const ProjectContext &context)
{
    if (!IsEnergyItemKind(item.Kind))
        return false;
    const TEnergyDialogValues values = EnergyDialogValues(item.Kind, building);
    // Tested before the dialog lookup, so a hot-water system without heated area gets this warning
    // even when no dialog is registered.
    if (item.Kind == EnergyKind::WaterHeating && values.HeatedArea <= 0) {
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_NOBUILDINGAREAWARNING")),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    const auto &dialogs = EnergyRegistry().Dialogs;
    const auto found = dialogs.find(item.Kind);
    if (found == dialogs.end()) {
        ShowMessageBox(owner, Languages().TextOrKey(QStringLiteral("IDS_NOTAVAILABLE")), MB_ICONINFORMATION | MB_OK);
        return false;
    }
    // The dialog changes only this copy, so cancelling leaves the item as it was and there is
    // nothing to undo.
    std::unique_ptr<TEnergyItem> copy = CloneEnergyItem(item, context);
    if (!copy)
        return false;
    if (!found->second(*copy, owner, building, values, position))
        return false;
    // Takes over the whole copy, links and areas included, unlike AssignSystemData.
    item.Assign(*copy);
    return true;
}
