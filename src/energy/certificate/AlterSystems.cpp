/*
 * Reads, calculates, grades, reports and stores a certification unit's study of alternative energy
 * systems. LoadFrom decodes the bytes kept in the unit into the study, its items and their
 * systems, and StoreTo encodes them again with the present class version. Between the two,
 * Evaluate recalculates a copy of the unit with one alternative in place and keeps the resulting
 * figures in the item, where the list columns and the report read them. RecalculateEconomics needs
 * no new calculation, as it works from the consumptions an earlier Evaluate or a read left in the
 * items. ReadXML is a second way in; it adds to what the object already holds.
 */
#include "AlterSystems.h"

#include "EnergyClass.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/ParseValue.h"
#include "core/PrintfStringStream.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "energy/zones/CalcZone.h"
#include "model/buildings/Building.h"
#include "platform/Xml.h"
#include "reports/columns/CellFormat.h"
#include "reports/columns/ColumnRows.h"

#include <algorithm>
#include <array>

// StoreTo stamps this number on the records it writes, and LoadFrom hands it back to the nested
// readers. Raising the class version stops the build here until the reading from XML has been
// looked at again.
static_assert(Building::ClassVersion == 67, "a study read from XML is in the present form");

namespace {

// The certificate's requirement is 0.8 x the reference value: a ratio of 1
// is an alternative that just meets it.
constexpr float AlterSystemsRequirementFactor = 0.8f;
// Columns of the unit's sum table: the non-renewable primary energy and the
// CO2 emission per m2.
constexpr int AlterSystemsPrimaryColumn = 20;
constexpr int AlterSystemsCO2Column = 21;

// The groups take bits 0-2, 3-6, 7-9, 10-12 and 13. WriteReport walks the bits with one running
// counter, so the masks must stay adjacent, ascending and free of overlap.
const std::array<qint32, TAlterSystems::GroupCount> AlterSystemsMasks{0x7, 0x78, 0x380, 0x1C00, 0x2000};

struct AlterSystemsKindElement {
    qint16 Kind;
    const char *Element;
};
// Ties the XML element name of a new system to the kind that has to be created for it. ReadXML
// passes over a child element that matches no row and none of its other names.
constexpr AlterSystemsKindElement AlterSystemsElements[] = {
    {EnergyKind::Heating, "Kalvend32HeatingSystemItem"},   {EnergyKind::WaterHeating, "Kalvend32WaterHeatingSystemItem"},
    {EnergyKind::Airing, "Kalvend32AiringSystemItem"},     {EnergyKind::Cooling, "Kalvend32CoolingSystemItem"},
    {EnergyKind::Lighting, "Kalvend32LightingSystemItem"}, {EnergyKind::Solar, "Kalvend32SolarSystemItem"},
};

// The ten numbers in the order of the stored record.
std::array<float *, 10> AlterSystemsNumbers(TAlterSystemItem &item)
{
    // This order is the file format: WriteStream and ReadStream go through it without names, and
    // ReadXML pairs it with its own list of names by index. Moving an entry would put old records'
    // numbers into the wrong fields. The pointers lead into the item and hold only while it stays
    // in place.
    return {&item.ReplacedSystemsPrice, &item.NewSystemsPrice, &item.EnergyPriceSavings, &item.PaybackTime,
            &item.EnergySavings,        &item.CO2Savings,      &item.Enren,              &item.ECO2,
            &item.EnrenRef,             &item.ECO2Ref};
}

// Grades a value against 0.8 x its reference. With a reference of 100 and a value of 60 the ratio
// is 60 / 80 = 0.75, so the text is the class for 0.75 followed by 75 as a percentage.
QString AlterSystemsClassText(float value, float reference, const TListHeaderFormatCol &column)
{
    // A reference of 0 marks an alternative that Evaluate could not grade; the empty text leaves
    // its cell blank and avoids the division by zero. The negated form also catches a NaN.
    if (!(reference > 0))
        return QString();
    const float ratio = value / (reference * AlterSystemsRequirementFactor);
    return GetEnergyClassText(ratio) + QStringLiteral(" (") + FormatValue(column, ratio * 100) + QStringLiteral(" %)");
}

} // namespace

// --- one alternative ---------------------------------------------------------

void TAlterSystemItem::Clear()
{
    Title.clear();
    Description.clear();
    // The reference values are among these numbers, so a cleared item also counts as not graded.
    for (float *v : AlterSystemsNumbers(*this))
        *v = 0;
    ReplacedSystems.clear();
    NewSystems.clear();
    CurrentConsumption.Clear();
    NewConsumption.Clear();
}

void TAlterSystemItem::Evaluate(Building &building, const TETZone &unit, const TUnitCalcInputs &inputs,
                                TZoneCalcContext &context)
{
    // Taken from the unit's finished calculation, so the unit has to be calculated before this
    // call.
    CurrentConsumption = unit.Variants[0].Consumption;
    EnrenRef = unit.PrimerEnergyLimit;
    ECO2Ref = unit.CO2EmissionLimit;
    // The unit's own figures are needed again below for the savings, so the calculation runs on a
    // copy.
    TETZone copy(unit);
    // The copy brings along the unit's results. They are emptied first so that the sums read below
    // come from the new calculation alone.
    copy.SumTable.Clear();
    copy.ClearRefValues();
    TUnitCalcInputs own = inputs;
    // The inputs are copied too, which leaves the caller's unchanged. This item goes in as the
    // alternative, and a variation the caller may have set is switched off.
    own.Variation = nullptr;
    own.Alternative = this;
    copy.SetUpCalcZones(building, 0, own, context);
    NewConsumption = copy.Variants[0].Consumption;
    // A system that lacks a choice (in the unit or among the alternative's)
    // gives no consumption: the alternative is then not graded.
    if (!unit.HasClass(0) || !copy.HasClass(0)) {
        // With both references at 0 the class columns stay empty and WriteReport leaves out the
        // class lines, while the consumptions and savings are still filled in.
        EnrenRef = 0;
        ECO2Ref = 0;
    }
    Enren = copy.SumTable.SumColumn(0, AlterSystemsPrimaryColumn);
    ECO2 = copy.SumTable.SumColumn(0, AlterSystemsCO2Column);
    // grams to tonnes
    CO2Savings = (CurrentConsumption.GetCO2Emission(inputs.Options) - NewConsumption.GetCO2Emission(inputs.Options)) *
                 0.000001f;
    // Uses Enren from just above, so that must be set first. A unit at 150 and an alternative at
    // 110 give 40; a worse alternative gives a negative saving.
    EnergySavings = unit.SumTable.SumColumn(0, AlterSystemsPrimaryColumn) - Enren;
    // Has to follow both consumptions, because the cost saving is their difference.
    CalculateEconomics(inputs.Options);
}

void TAlterSystemItem::CalculateEconomics(const TProjektOptions *options)
{
    // Ft to thousand Ft
    EnergyPriceSavings = (CurrentConsumption.GetCost(options) - NewConsumption.GetCost(options)) * 0.001f;
    // Dividing only by a positive saving keeps the payback finite. New systems for 5000 in place
    // of 2000 with a yearly saving of 300 give 3000 / 300 = 10 years. If the new ones cost less
    // than the replaced ones the quotient is negative and becomes 0.
    if (EnergyPriceSavings > 0)
        PaybackTime = std::max(0.0f, (NewSystemsPrice - ReplacedSystemsPrice) / EnergyPriceSavings);
    else
        PaybackTime = 0;
}

bool TAlterSystemItem::GetColumnText(const TListHeaderFormatCol &column, QString &text) const
{
    // The case numbers are the column IDs of the list's header format. For an unknown ID the text
    // is left as the caller passed it.
    switch (column.ID) {
    case 0: text = Title; return true;
    // Shows the extra investment, the same difference the payback time is worked out from, and not
    // the full price of the new systems.
    case 1: text = FormatValue(column, NewSystemsPrice - ReplacedSystemsPrice); return true;
    case 2: text = FormatValue(column, EnergyPriceSavings); return true;
    case 3: text = FormatValue(column, PaybackTime); return true;
    case 4: text = FormatValue(column, EnergySavings); return true;
    case 5: text = FormatValue(column, CO2Savings); return true;
    case 6: text = FormatValue(column, Enren); return true;
    case 7: text = FormatValue(column, ECO2); return true;
    case 8: text = AlterSystemsClassText(Enren, EnrenRef, column); return true;
    case 9: text = AlterSystemsClassText(ECO2, ECO2Ref, column); return true;
    default: return false;
    }
}

void TAlterSystemItem::FillListItem(TListItem &row, const TListHeaderFormat &format) const
{
    FillColumnRow(row, &format, [this](const TListHeaderFormatCol &column) {
        QString text;
        // The result can be ignored because the text starts out empty, so an unknown column
        // becomes a blank cell.
        GetColumnText(column, text);
        return text;
    });
}

void TAlterSystemItem::WriteReport(TPrintfStringStream &stream, bool withPrices) const
{
    stream.WriteResourceText(6610, Title);
    if (!Description.isEmpty())
        stream.WriteResourceText(6611, Description);
    // Leaves out the money lines together; the energy and CO2 savings below are written either
    // way.
    if (withPrices) {
        stream.WriteResourceFloat(6612, true, NewSystemsPrice);
        stream.WriteResourceFloat(6613, true, ReplacedSystemsPrice);
        stream.WriteResourceFloat(6614, true, NewSystemsPrice - ReplacedSystemsPrice);
        stream.WriteResourceFloat(6615, true, EnergyPriceSavings);
        // A payback of 0 stands for no payback as well as for an immediate one, so the condition
        // passed is false for it.
        stream.WriteResourceFloat(6616, PaybackTime > 0, PaybackTime);
    }
    stream.WriteResourceFloat(6617, true, EnergySavings);
    stream.WriteResourceFloat(6618, true, CO2Savings);
    // Repeats the grading of AlterSystemsClassText with the same factor. The two must change
    // together, or the list and the report would show different classes.
    if (EnrenRef > 0) {
        const float ratio = Enren / (EnrenRef * AlterSystemsRequirementFactor);
        stream.WriteResourceText(6619, GetEnergyClassText(ratio));
        stream.WriteResourceFloat(6620, true, ratio * 100);
    }
    if (ECO2Ref > 0) {
        const float ratio = ECO2 / (ECO2Ref * AlterSystemsRequirementFactor);
        stream.WriteResourceText(6621, GetEnergyClassText(ratio));
        stream.WriteResourceFloat(6622, true, ratio * 100);
    }
}

void TAlterSystemItem::WriteStream(MyMemoryStream &stream) const
{
    // Each part is a tagged chunk, and ReadStream picks the field by the tag. The tags are part of
    // the stored format and must not be given a new meaning.
    qint64 chunk = StreamBeginChunk(stream, 1);
    stream.WriteString(Title);
    stream.WriteString(Description);
    // The helper hands out writable pointers and therefore needs a non-const item; the loop only
    // reads through them.
    for (float *v : AlterSystemsNumbers(const_cast<TAlterSystemItem &>(*this)))
        StreamWriteFloat(stream, *v);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 4);
    CurrentConsumption.WriteStream(stream);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 5);
    NewConsumption.WriteStream(stream);
    StreamEndChunk(stream, chunk);
    // Every replaced system gets a chunk of its own, so no count is stored and the reader appends
    // one entry per chunk.
    for (const TReplacedSystemItem &r : ReplacedSystems) {
        chunk = StreamBeginChunk(stream, 2);
        r.WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
    for (const auto &system : NewSystems) {
        chunk = StreamBeginChunk(stream, 3);
        // The kind goes before the system's bytes because the reader needs it to choose which item
        // to create.
        StreamWriteShort(stream, system->Kind());
        const QByteArray data = system->Stored().Data;
        stream.WriteBuffer(data.constData(), data.size());
        StreamEndChunk(stream, chunk);
    }
    // No chunk written here has the tag 0, so this value can close the sequence.
    StreamWriteShort(stream, 0);
}

void TAlterSystemItem::ReadStream(MyMemoryStream &stream, qint16 version, const ProjectContext &context)
{
    // The chunks append to these two lists, so old entries would otherwise remain beside the ones
    // read. The other fields change only when their chunk is present.
    ReplacedSystems.clear();
    NewSystems.clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1:
            stream.ReadString(Title);
            stream.ReadString(Description);
            for (float *v : AlterSystemsNumbers(*this))
                StreamReadFloat(stream, *v);
            break;
        case 2: {
            TReplacedSystemItem r;
            r.ReadStream(stream);
            ReplacedSystems.push_back(r);
            break;
        }
        case 3: {
            qint16 kind = 0;
            StreamReadShort(stream, kind);
            std::unique_ptr<TEnergyItem> item =
                CreateEnergyItemFromStream(kind, stream, version, TEnergyItem::ChunkedForm, context);
            // A kind that gives no item is dropped and the rest of the alternative is still read.
            if (item)
                NewSystems.append(std::make_unique<EnergyBuildingSystem>(std::move(item), context));
            break;
        }
        case 4: CurrentConsumption.ReadStream(stream, version, true); break;
        case 5: NewConsumption.ReadStream(stream, version, true); break;
        default: break;
        }
    }
}

void TAlterSystemItem::ReadXML(const XmlNode &node, const ProjectContext &context)
{
    ReadXmlAttrText(node, QStringLiteral("Title"), Title);
    ReadXmlAttrText(node, QStringLiteral("Description"), Description);
    // Entry i names the attribute for entry i of AlterSystemsNumbers, so both lists must keep the
    // same order and length.
    static const char *const names[10] = {"ReplacedSystemsPrice", "NewSystemsPrice", "EnergyPriceSavings",
                                          "PaybackTime",          "EnergySavings",   "CO2Savings",
                                          "Enren",                "ECO2",            "EnrenRef",
                                          "ECO2Ref"};
    const std::array<float *, 10> numbers = AlterSystemsNumbers(*this);
    for (size_t i = 0; i < numbers.size(); ++i)
        ReadXmlAttrFloat(node, QString::fromLatin1(names[i]), *numbers[i]);
    for (const XmlNode &child : node.ChildElements()) {
        const QString name = child.Name();
        if (name == QLatin1String("ReplacedSystem")) {
            TReplacedSystemItem r;
            ReadXmlAttrShort(child, QStringLiteral("Type"), r.Type);
            ReadXmlAttrShort(child, QStringLiteral("Index"), r.Index);
            ReadXmlAttrInt(child, QStringLiteral("BuildingID"), r.BuildingID);
            ReplacedSystems.push_back(r);
        } else if (name == QLatin1String("OriginalConsumption")) {
            CurrentConsumption.ReadXMLNode(child);
        } else if (name == QLatin1String("NewConsumption")) {
            NewConsumption.ReadXMLNode(child);
        } else {
            // The name decides the kind. The search ends at the first match, even when no item
            // could be created for it.
            for (const AlterSystemsKindElement &k : AlterSystemsElements) {
                if (name != QLatin1String(k.Element))
                    continue;
                if (std::unique_ptr<TEnergyItem> item = CreateEnergyItem(k.Kind, context)) {
                    item->ReadXMLNode(child);
                    NewSystems.append(std::make_unique<EnergyBuildingSystem>(std::move(item), context));
                }
                break;
            }
        }
    }
}

// --- the study ------------------------------------------------------------------

qint32 TAlterSystems::GroupMask(int group)
{
    // The range is checked before the cast, since a negative group would turn into a huge index.
    return group >= 0 && group < GroupCount ? AlterSystemsMasks[size_t(group)] : 0;
}

bool TAlterSystems::GroupRecommended(int group) const
{
    const qint32 mask = GroupMask(group);
    // All bits of the group must be set: for group 0 with mask 7, Flags 7 is recommended and Flags
    // 5 is not. The test for 0 is needed because an unknown group's empty mask would otherwise
    // count as fulfilled.
    return mask != 0 && (Flags & mask) == mask;
}

void TAlterSystems::Clear()
{
    Flags = 0;
    for (TAlterSystemItem &item : Items)
        item.Clear();
    Items.clear();
}

void TAlterSystems::RecalculateEconomics(const TProjektOptions *options)
{
    for (TAlterSystemItem &item : Items)
        item.CalculateEconomics(options);
}

void TAlterSystems::WriteToStream(MyMemoryStream &stream) const
{
    // The reader goes by the tags, so the order of the flags, evaluation and item chunks is free.
    // The order of the items among themselves is the order they come back in.
    qint64 chunk = StreamBeginChunk(stream, 1);
    StreamWriteInt(stream, Flags);
    StreamEndChunk(stream, chunk);
    chunk = StreamBeginChunk(stream, 3);
    stream.WriteString(Evaluation);
    StreamEndChunk(stream, chunk);
    for (const TAlterSystemItem &item : Items) {
        chunk = StreamBeginChunk(stream, 2);
        item.WriteStream(stream);
        StreamEndChunk(stream, chunk);
    }
    StreamWriteShort(stream, 0);
}

void TAlterSystems::ReadFromStream(MyMemoryStream &stream, qint16 version, const ProjectContext &context)
{
    // Flags and Evaluation keep their values if the record has no chunk for them; LoadFrom resets
    // both before it calls this.
    Items.clear();
    ChunkReader chunks(stream);
    while (chunks.Next()) {
        switch (chunks.Tag()) {
        case 1: StreamReadInt(stream, Flags); break;
        case 2: {
            TAlterSystemItem item;
            item.ReadStream(stream, version, context);
            Items.push_back(std::move(item));
            break;
        }
        case 3: stream.ReadString(Evaluation); break;
        default: break;
        }
    }
}

void TAlterSystems::ReadXML(const XmlNode &node, const ProjectContext &context)
{
    // An element without the attribute is an empty study, as every element
    // of the unit without attributes gives its defaults.
    if (const std::optional<QString> text = node.AttributeValue(QStringLiteral("Flags"))) {
        // Parsed into a local first, so a bad value raises the exception with Flags unchanged and
        // before any alternative is read.
        qint32 flags = 0;
        if (!TryStrToInt(text->trimmed(), flags))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QStringLiteral(": AlterSystems Flags \"") +
                            *text + QStringLiteral("\""));
        Flags = flags;
    }
    ReadXmlAttrText(node, QStringLiteral("Evaluations"), Evaluation);
    for (const XmlNode &child : node.ChildElements()) {
        if (child.Name() != QLatin1String("AlterSystemItem"))
            continue;
        TAlterSystemItem item;
        item.ReadXML(child, context);
        Items.push_back(std::move(item));
    }
}

void TAlterSystems::WriteReport(TPrintfStringStream &stream, bool withPrices) const
{
    stream.WriteResource(6600);
    stream.WriteResource(6601);
    // Lives outside the group loop on purpose: group 0 uses up bits 0 to 2 and group 1 carries on
    // at 3.
    int bit = 0;
    for (int group = 0; group < GroupCount; ++group) {
        stream.WriteResourceText(6602, Languages().GetLanguageText(QStringLiteral("IDS_ALTCRITERIAGROUP+%1").arg(group)));
        for (; bit < 14 && (GroupMask(group) & (1 << bit)); ++bit) {
            // Criterion 4 with its bit unset asks for the text IDS_ALTCRITERIA+4+NO.
            const QString key = QStringLiteral("IDS_ALTCRITERIA+%1+%2")
                                    .arg(bit)
                                    .arg((Flags & (1 << bit)) ? QStringLiteral("YES") : QStringLiteral("NO"));
            stream.WriteResourceText(6603, Languages().GetLanguageText(key));
        }
    }
    if (!Items.empty()) {
        stream.WriteResource(6604);
        for (const TAlterSystemItem &item : Items)
            item.WriteReport(stream, withPrices);
    }
    if (!Evaluation.isEmpty())
        stream.WriteResourceText(6605, Evaluation);
}

void TAlterSystems::LoadFrom(const TETZone &unit, const ProjectContext &context)
{
    Clear();
    // Clear leaves the evaluation alone, so it is emptied here; otherwise a unit without a study
    // would show the text of the one loaded before.
    Evaluation.clear();
    if (!unit.AlterSystems || unit.AlterSystems->isEmpty())
        return;
    MyMemoryStream stream(*unit.AlterSystems);
    // The record is read with the version it was stored under, which may be older than the present
    // one.
    ReadFromStream(stream, unit.AlterSystemsVersion, context);
}

void TAlterSystems::StoreTo(TETZone &unit) const
{
    MyMemoryStream stream;
    WriteToStream(stream);
    unit.AlterSystems = stream.Data();
    // Must be set together with the bytes, as LoadFrom would otherwise read the new record by the
    // rules of the old version.
    unit.AlterSystemsVersion = Building::ClassVersion;
}
