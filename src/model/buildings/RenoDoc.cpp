/*
 * Keeps renovation documents and their proposals in three forms: a chunked binary record, the
 * program's own XML and the registry's Proposal element. One field table per struct drives both
 * the binary and the XML form, so the two can't drift apart. The registry export instead
 * translates the stored numbers through the name tables below and regroups the proposals by
 * modernisation category. Loading appends to Items in the order found, and writing keeps that
 * order.
 */
#include "RenoDoc.h"

#include "core/FieldTable.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/XmlNodeHelpers.h"
#include "model/tables/RegistryCodeTable.h"
#include "platform/Xml.h"

#include <algorithm>
#include <array>

namespace {

// These numbers are stored in saved records. After renumbering, the reader would take the chunks
// of existing records for unknown ones and skip them.
enum RenoDocTag : qint16 {
    RenoDocEnd = 0,
    RenoDocHeader = 1,
    RenoDocProposal = 3,
};

// The item's stream body and its XML attributes hold the same fields in
// the same order.
const FieldTable<TRenoDocItem> &RenoDocItemFields()
{
    using C = TRenoDocItem;
    // Reordering, removing or retyping an entry changes the stored stream body, and renaming one
    // changes the XML attribute, so either breaks the reading of existing data.
    static const FieldTable<C> fields{
        {"Title", &C::Title},     {"Description", &C::Description}, {"GroupID", &C::GroupID},
        {"ItemID", &C::ItemID},   {"Flags", &C::Flags},
    };
    return fields;
}

const FieldTable<TRenoDoc> &RenoDocFields()
{
    using C = TRenoDoc;
    static const FieldTable<C> fields{{"Type", &C::Type}, {"ID", &C::ID}, {"Comment", &C::Comment}};
    return fields;
}

// Indexed by TRenoDoc::Type, Heating (0) to Other (5); the order must follow those constants.
const char *const RenoDocTypeNames[] = {"HeatingSystem",         "HeatingAndVentilationSystem", "HotWaterSupplySystem",
                                        "CoolingSystem",         "IntegratedLighting",          "Other"};

// Indexed by GroupID 0..3. The value -1, no group, has no name here.
const char *const RenoDocCategoryNames[] = {"HeatGeneratorReplacement", "HeatDistributionStorageControlEmitter",
                                            "HeatRecoveryDistributionStorageControlEmitter",
                                            "HeatDistributionStorageControl"};

// Indexed by the stored ItemID, so a new name belongs at the end: one inserted in between would
// give later elements of existing documents another meaning.
const char *const RenoDocElementNames[] = {
    "CondensingBoiler",
    "AirToWaterHeatPump",
    "DepartingAirToWaterHeatPump",
    "AirToAirHeatPump",
    "WaterToWaterHeatPump",
    "GroundSourceHeatToWaterHeatPump",
    "WoodBurningBoiler",
    "PelletBurningBoiler",
    "ModernRegulatedConvector",
    "Other",
    "InsulationOfPipelines",
    "PumpReplacement",
    "Regulation",
    "Adjustment",
    "HeatExchangers",
    "Anemostat",
    "DesigningSunshades",
    "ControllingSunshades",
    "AutomaticOnAndOff",
    "AutomaticOnDimmable",
    "ReplacementOfCirculationPump",
    "BuildingManagementSystem",
    "FanCoilUnits",
    "SurfaceCooling",
    "LightSourcesReplacement",
    "GasPoweredHeatPumpUtilizingWasteHeat",
    "GasPoweredHeatPump",
    "ElectricBoilerWithHeatPump",
    "HeatRecoveryInstallation",
    "CeilingCoolingPipelines",
    "IndirectHeatedWaterTank",
    "ManualOnAndAutomaticOffSwitching",
    "ManualOnSwitchingDimmable",
    "ChilledBeam",
    "SplitAC",
    "CondenserHeatUtilization",
    "ReplacementOfLightFixtures",
    "AirDuctNetworkModernisation",
    "InsulationOfAirDucts",
    "AirCooledFanCoil",
    "SolarPanelSystem",
    "SolarCollector",
    "SmartMetering",
    "PassiveSolarSolutions",
    "Recirculation",
    "FreeCooling",
    "GroundSourceHeatToWaterElectricHeatPump",
    "GroundSourceHeatExchanger",
    "AirPreHeatingWithGroundSourceHeatExchanger",
    "DistrictHeating",
    "AutomationOfNaturalVentilation",
    "ImprovingNaturalLighting",
    "FanReplacement",
    "EmergencyLighting",
    "WaterCooledChillerWithScrewCompressor",
    "WaterCooledChillerWithScrollCompressor",
    "WaterCooledChillerWithTurboCompressor",
    "WaterSavingFixtures",
};
// Catches a name lost or added by accident, but not two names that changed places.
static_assert(std::size(RenoDocElementNames) == 58);

// Indexed by the quality argument of WriteCertificateXML, from 0 for "Bad" to 4 for "Excellent".
const char *const RenoDocQualityNames[] = {"Bad", "Poor", "Average", "Good", "Excellent"};

QString RenoDocBoolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void TRenoDocItem::ReadStream(MyMemoryStream &stream)
{
    RenoDocItemFields().ReadStream(*this, stream);
}

void TRenoDocItem::WriteStream(MyMemoryStream &stream) const
{
    RenoDocItemFields().WriteStream(*this, stream);
}

XmlNode TRenoDocItem::WriteXML(XmlNode parent) const
{
    XmlNode element = parent.AddChild(QStringLiteral("RenoDocItem"));
    RenoDocItemFields().WriteXml(*this, element);
    return element;
}

void TRenoDocItem::ReadXMLNode(const XmlNode &node)
{
    RenoDocItemFields().ReadXml(*this, node);
}

QString TRenoDocItem::GetRowText() const
{
    // Both marks end in a tab even when the level is not set, which keeps the title in the same
    // column. With only ExcellentLevel set the row is "\t+\tTitle : Description".
    const QString mark = QStringLiteral("+\t");
    const QString none = QStringLiteral("\t");
    return ((Flags & GoodLevel) ? mark : none) + ((Flags & ExcellentLevel) ? mark : none) + Title +
           QStringLiteral(" : ") + Description;
}

void TRenoDoc::ReadFromStream(MyMemoryStream &stream)
{
    // Proposals are appended and Items is not cleared first, so the document should be a fresh
    // one; otherwise the loaded proposals follow those it already has.
    ChunkReader chunk(stream);
    while (chunk.Next()) {
        switch (chunk.Tag()) {
        case RenoDocHeader:
            RenoDocFields().ReadStream(*this, stream);
            break;
        case RenoDocProposal: {
            // A new item for each chunk, so nothing carries over from the proposal before.
            TRenoDocItem item;
            item.ReadStream(stream);
            Items.append(item);
            break;
        }
        default:
            break; // a newer version's chunk, skipped by its length
        }
    }
}

void TRenoDoc::WriteToStream(MyMemoryStream &stream) const
{
    // StreamBeginChunk returns the position that StreamEndChunk needs to close the same chunk, so
    // the two calls must stay paired around the body.
    qint64 at = StreamBeginChunk(stream, RenoDocHeader);
    RenoDocFields().WriteStream(*this, stream);
    StreamEndChunk(stream, at);
    for (const TRenoDocItem &item : Items) {
        at = StreamBeginChunk(stream, RenoDocProposal);
        item.WriteStream(stream);
        StreamEndChunk(stream, at);
    }
    // Ends the record after the last proposal, so that the reader's loop stops here and leaves
    // what follows in the stream alone.
    StreamEndRecord(stream);
}

XmlNode TRenoDoc::WriteXML(XmlNode parent) const
{
    XmlNode element = parent.AddChild(QStringLiteral("RenoDoc"));
    RenoDocFields().WriteXml(*this, element);
    for (const TRenoDocItem &item : Items)
        item.WriteXML(element);
    return element;
}

void TRenoDoc::ReadXML(const XmlNode &element)
{
    RenoDocFields().ReadXml(*this, element);
    // Children with another name are passed over. As in ReadFromStream, the proposals are added to
    // those already in Items.
    for (XmlNode c = element.FirstChildElement(); c; c = c.NextSiblingElement()) {
        if (c.Name() != QLatin1String("RenoDocItem"))
            continue;
        // Starts from the defaults, so an attribute missing in the XML leaves no group, no element
        // or both levels set.
        TRenoDocItem item;
        item.ReadXMLNode(c);
        Items.append(item);
    }
}

QString TRenoDoc::TypeText(qint16 type)
{
    return Tr(QStringLiteral("IDS_RENODOCTYPES+%1").arg(type));
}

QString TRenoDoc::GetTitle() const
{
    return ID + QStringLiteral(" (") + TypeText(Type) + QLatin1Char(')');
}

void TRenoDoc::SwapItems(int i, int j)
{
    // An index outside the list leaves the order unchanged, so moving the first item up (j = -1)
    // or the last one down does nothing. swapItemsAt itself requires valid indexes.
    if (i >= 0 && j >= 0 && i < Items.size() && j < Items.size())
        Items.swapItemsAt(i, j);
}

const RegistryCodeTable &TRenoDoc::TypeCodes()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference. The other three tables work the same way.
    static const RegistryCodeTable table{RenoDocTypeNames};
    return table;
}

const RegistryCodeTable &TRenoDoc::CategoryCodes()
{
    static const RegistryCodeTable table{RenoDocCategoryNames};
    return table;
}

const RegistryCodeTable &TRenoDoc::ElementCodes()
{
    static const RegistryCodeTable table{RenoDocElementNames};
    return table;
}

const RegistryCodeTable &TRenoDoc::QualityCodes()
{
    static const RegistryCodeTable table{RenoDocQualityNames};
    return table;
}

XmlNode TRenoDoc::WriteCertificateXML(XmlNode parent, int quality, QStringList *warnings) const
{
    XmlNode proposal = parent.AddChild(QStringLiteral("Proposal"));
    const QString typeElement = QStringLiteral("BuildingServiceSystemType");
    // An unknown type costs only this element and adds a warning; the rest of the proposal is
    // still written.
    if (const std::optional<QString> type = TypeCodes().RequiredCode(Type, typeElement, warnings))
        AddXmlTextChild(proposal, typeElement, *type, true);
    // For the type Other neither the quality nor Comment is exported, and quality is not looked
    // up, so a bad index gives no warning there.
    if (Type != Other) {
        XmlNode actual = proposal.AddChild(QStringLiteral("ActualEnergeticQuality"));
        const QString qualityElement = QStringLiteral("Quality");
        if (const std::optional<QString> name = QualityCodes().RequiredCode(quality, qualityElement, warnings))
            AddXmlTextChild(actual, qualityElement, *name, true);
        AddXmlTextChild(actual, QStringLiteral("Note"), Comment, false);
    }
    // Added even when no proposal follows, so the element may stay empty.
    XmlNode modernisations = proposal.AddChild(QStringLiteral("RecommendedModernisations"));

    // The groups 0..3 and the proposals without a group: these last, unless
    // the list begins with one of them.
    std::array<qint16, 5> groups{0, 1, 2, 3, -1};
    // Only the first proposal decides where the ungrouped ones go. The test for an empty list must
    // come first, as first() needs an element.
    if (!Items.isEmpty() && Items.first().GroupID < 0)
        groups = {-1, 0, 1, 2, 3};
    const QString categoryElement = QStringLiteral("ModernisationCategory");
    const QString nameElement = QStringLiteral("Name");
    // A proposal of an unknown group belongs to none of them: it is left
    // out, and said so.
    for (const TRenoDocItem &item : Items)
        if (item.GroupID < -1 || size_t(item.GroupID + 1) > CategoryCodes().Codes.size())
            CategoryCodes().RequiredCode(item.GroupID, categoryElement, warnings);
    // One pass over the whole list per group brings scattered proposals together and keeps their
    // order within the group. Proposals of groups 2, 0, 2 give one element for group 0 with the
    // second, then one for group 2 with the first and third. A group of 4 matches no pass; it got
    // its warning in the loop above.
    for (const qint16 group : groups) {
        // Null until the group's first proposal with a known element code. A group without one
        // therefore leaves no empty RecommendedModernisation behind.
        XmlNode elements;
        for (const TRenoDocItem &item : Items) {
            if (item.GroupID != group)
                continue;
            // Looked up before any node is created, so an unknown code drops just this proposal,
            // with a warning.
            const std::optional<QString> name = ElementCodes().RequiredCode(item.ItemID, nameElement, warnings);
            if (!name)
                continue;
            if (elements.IsNull()) {
                XmlNode modernisation = modernisations.AddChild(QStringLiteral("RecommendedModernisation"));
                // Ungrouped proposals get no ModernisationCategory. The result of Code is
                // dereferenced unchecked, which relies on the category table having a name for
                // each group 0..3 in the array.
                if (group >= 0)
                    AddXmlTextChild(modernisation, categoryElement, *CategoryCodes().Code(group, QString(), nullptr),
                                    true);
                elements = modernisation.AddChild(QStringLiteral("SystemElements"));
            }
            XmlNode element = elements.AddChild(QStringLiteral("SystemElement"));
            AddXmlTextChild(element, nameElement, *name, true);
            AddXmlTextChild(element, QStringLiteral("Description"), item.Description, false);
            // The masked flag is 2 or 0 here and 4 or 0 below; the bool parameter turns any
            // nonzero value into "true".
            AddXmlTextChild(element, QStringLiteral("IsGoodLevel"), RenoDocBoolean(item.Flags & TRenoDocItem::GoodLevel),
                            true);
            AddXmlTextChild(element, QStringLiteral("IsExcellentLevel"),
                            RenoDocBoolean(item.Flags & TRenoDocItem::ExcellentLevel), true);
        }
    }
    return proposal;
}

const TRenoDoc *FindRenoDocOfType(const QList<TRenoDoc> &docs, qint16 type)
{
    // With several documents of one type the first in the list wins.
    const auto found = std::find_if(docs.begin(), docs.end(), [type](const TRenoDoc &d) { return d.Type == type; });
    // The pointer refers to an element of docs, so it is valid only while that list exists and is
    // not changed.
    return found == docs.end() ? nullptr : &*found;
}

QString MissingRenoDocText(qint16 type)
{
    // The type's display text is handed over as the argument for the translated message.
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_NEEDRENODOCTYPE")), {TRenoDoc::TypeText(type)});
}
