// The renovation proposals in the registry's upload file.

#include "model/tables/PanelVariation.h"
#include "model/tables/RegistryCodeTable.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/XmlNodeHelpers.h"
#include "platform/Xml.h"

#include <algorithm>

namespace {

// The position in this list is the value of Symbol. DefaultSymbol and RenovationSymbolIsOpening
// rely on these positions and WriteToStream saves them, so inserting or reordering entries would
// change the meaning of stored rows.
const char *const RenovationSymbolCodes[] = {
    "FacadeWall",
    "FlatRoof",
    "StructuresEnclosingHeatedAtticSpace",
    "FloorStructureBelowAtticAndCrawlSpace",
    "FloorStructureAboveArchesAndPassages",
    "LowerCeilingStructureAboveUnheatedSpaces",
    "Glazing",
    "SpecialGlazingWithHighAcousticOrSecurityRequirements",
    "CurtainWall",
    "GlassRoof",
    "RoofSkylightSmokeVentDome",
    "RoofPlaneWindow",
    "IndustrialAndFireResistantDoorsAndGates",
    "DoorBetweenFacadeOrHeatedAndUnheatedSpaces",
    "GateBetweenFacadeOrHeatedAndUnheatedSpaces",
    "WallBetweenHeatedAndUnheatedSpaces",
    "StructureBetweenAdjacentHeatedBuildingsAndBuildingSections",
    "FoundationWall",
    "WallInContactWithTheGroundInNewBuildings",
    "GroundLevelFloorInNewBuildings",
    "TraditionalEnergyCollectingWalls",
    "FacadeOpeningsWithWoodenOrPvcFrames",
    "FacadeOpeningsWithMetalFrames",
};

// The symbols of openings, which a massive structure should not carry.
bool RenovationSymbolIsOpening(qint16 symbol)
{
    // The numbers are positions in RenovationSymbolCodes: 6 to 14 run from Glazing to the gate
    // between spaces, and 21 and 22 are the two kinds of facade openings.
    return (symbol >= 6 && symbol <= 14) || symbol == 21 || symbol == 22;
}

QString RenovationAirTightness(qint16 flags)
{
    // The tests run from best to worst, so the best grade wins when several flags are set.
    if (flags & PanelRenovationItem::ExcellentTightnessFlag)
        return QStringLiteral("Excellent");
    if (flags & PanelRenovationItem::GoodTightnessFlag)
        return QStringLiteral("Good");
    if (flags & PanelRenovationItem::AverageTightnessFlag)
        return QStringLiteral("Average");
    return QStringLiteral("Poor");
}

} // namespace

const RegistryCodeTable &PanelRenovationItem::SymbolCodes()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const RegistryCodeTable table{RenovationSymbolCodes};
    return table;
}

bool PanelRenovationItem::PassesPanelFilter(qint32 compactMode) const
{
    if (compactMode == 0)
        return false;
    if (compactMode == 1)
        return Type.IsOpening();
    return true;
}

// This row supplies the choices (symbol, flags, name, comment, level values), while sum supplies
// the area and the current U of the unit's rows.
void PanelRenovationItem::WriteProposalDetail(XmlNode parent, const PanelRenovationItem &sum,
                                              QStringList *warnings) const
{
    // Leaving before the child is added keeps an empty detail element out of the file.
    if (!(Flags & (GoodLevelFlag | ExcellentLevelFlag)) || Symbol < 0)
        return;
    XmlNode detail = parent.AddChild(QStringLiteral("ModernisationProposalDetail"));
    const QString element = QStringLiteral("StructureType");
    if (const std::optional<QString> code = SymbolCodes().Code(Symbol, element, warnings))
        AddXmlTextChild(detail, element, *code, true);
    AddXmlTextChild(detail, QStringLiteral("StructureNote"), Name.left(20), true);
    AddXmlFloatChild(detail, QStringLiteral("StructureSurfaceArea"), sum.Area, ffFixed, 8, 2);
    if (!Type.IsMassive())
        AddXmlTextChild(detail, QStringLiteral("AirTightness"), RenovationAirTightness(Flags), true);
    AddXmlTextChild(detail, QStringLiteral("Note"), Comment, false);
    // The U of a matched stored structure takes precedence over the mean of the summed boundaries,
    // as in CalculateProposal.
    AddXmlFloatChild(detail, QStringLiteral("CurrentStateValue"), sum.LayerU > 0 ? sum.LayerU : sum.GetMeanU(),
                     ffGeneral, 3, 1);
    XmlNode qualities = detail.AddChild(QStringLiteral("ProposalEnergeticQualities"));
    // The order must follow Levels, good at 0 and excellent at 1, because l indexes both arrays.
    const std::pair<qint16, const char *> levels[] = {{GoodLevelFlag, "Good"}, {ExcellentLevelFlag, "Excellent"}};
    for (size_t l = 0; l < 2; ++l) {
        if (!(Flags & levels[l].first))
            continue;
        XmlNode quality = qualities.AddChild(QStringLiteral("ProposalEnergeticQuality"));
        AddXmlTextChild(quality, QStringLiteral("Quality"), QLatin1String(levels[l].second), true);
        AddXmlFloatChild(quality, QStringLiteral("U"), Levels[l][RequiredU], ffGeneral, 3, 1);
        // Thickness is held in metres and written in centimetres, so 0.127 becomes 12.7. Openings
        // get no added insulation and so no such element.
        if (!Type.IsOpening())
            AddXmlFloatChild(quality, QStringLiteral("Dimension"), Levels[l][Thickness] * 100, ffFixed, 8, 1);
    }
    // The detail is already complete at this point, so the box only informs. It shows sum.Name
    // because a group's proposal may carry a range of U, or nothing, as its name.
    if (Type.IsMassive() && RenovationSymbolIsOpening(Symbol))
        ShowMessageBox(nullptr,
                       Languages().TextOrKey(QStringLiteral("IDS_LECHNERPANELTYPEWARNING")) + QLatin1Char('\n') +
                           sum.Name + QStringLiteral(" (") + Tr(QStringLiteral("IDS_PANELTYPES+%1").arg(Type.GetType())) +
                           QStringLiteral(") <-> ") + Tr(QStringLiteral("IDS_PANELTYPEPICTS+%1").arg(Symbol)),
                       MB_OK | MB_ICONEXCLAMATION);
}

// Names are not compared, so differently named structures can share a group. unitRow is stored
// unchecked; WriteProposalDetail tests it against the unit's rows when it is used.
bool CompactPanelRenoItem::TryAdd(const std::vector<PanelRenovationItem> &proposals, int index, qint16 unitRow)
{
    if (Key < 0 || size_t(Key) >= proposals.size() || index < 0 || size_t(index) >= proposals.size())
        return false;
    const PanelRenovationItem &a = proposals[size_t(Key)];
    const PanelRenovationItem &b = proposals[size_t(index)];
    // Exact comparison of the bounds works because SetKRange takes them from the same limit table
    // for every row.
    if (a.Type.GetType() != b.Type.GetType() || a.Symbol != b.Symbol || a.Flags != b.Flags || a.kmin != b.kmin ||
        a.kmax != b.kmax)
        return false;
    Items.push_back(unitRow);
    return true;
}

void CompactPanelRenoItem::WriteProposalDetail(XmlNode parent, const std::vector<PanelRenovationItem> &proposals,
                                               const std::vector<PanelRenovationItem> &unitRows,
                                               QStringList *warnings) const
{
    if (Key < 0 || size_t(Key) >= proposals.size() || Items.empty())
        return;
    auto unitRow = [&](qint16 i) -> const PanelRenovationItem * {
        return i >= 0 && size_t(i) < unitRows.size() ? &unitRows[size_t(i)] : nullptr;
    };
    // The first row is the base of the sum, so the whole group is left out when its index is
    // invalid, whereas a later invalid index is merely skipped.
    const PanelRenovationItem *first = unitRow(Items.front());
    if (!first)
        return;
    // A copy, because the name may be replaced below and the building's proposal must keep its
    // own.
    PanelRenovationItem proposal = proposals[size_t(Key)];
    // Starting from the first row also takes over its LayerU and Name, which the loop does not
    // combine with those of the others. The loop begins at 1 so that this row is not counted
    // twice.
    PanelRenovationItem sum = *first;
    for (size_t i = 1; i < Items.size(); ++i) {
        const PanelRenovationItem *row = unitRow(Items[i]);
        if (!row)
            continue;
        sum.Area += row->Area;
        sum.Length += row->Length;
        sum.LossSum += row->LossSum;
        sum.kSmallest = std::min(sum.kSmallest, row->kSmallest);
        sum.kLargest = std::max(sum.kLargest, row->kLargest);
    }
    // A single row keeps the proposal's name. A range with two values such as 0.345 and 0.456
    // takes 18 characters and so fits the 20 that the structure note keeps.
    if (Items.size() > 1)
        proposal.Name = sum.kSmallest == sum.kLargest
                            ? QString()
                            : QStringLiteral("U: [") + XmlFloatText(sum.kSmallest, ffGeneral, 3, 1) +
                                  QStringLiteral(" ; ") + XmlFloatText(sum.kLargest, ffGeneral, 3, 1) +
                                  QLatin1Char(']');
    proposal.WriteProposalDetail(parent, sum, warnings);
}
