/*
 * Describes the kinds of catalogue items in one constant table and answers questions about them
 * from it. A kind's number is the key throughout: it finds the table row, forms the category's
 * text key and selects the column layout. The table lives as long as the program, so callers may
 * keep the pointers they get and must not free them.
 */
#include "CatalogueKinds.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "reports/columns/ColumnFormat.h"

namespace {

// clang-format off
constexpr TCatalogueKind Kinds[] = {
    {FactoryType::Material, "Material", "MaterialList", ItemCode::MaterialGroup, ItemCode::Material,
     482, "Material 3.0", 483, "Material Export 3.0", false, false},
    {FactoryType::Panel, "Panel", "PanelList", ItemCode::PanelGroup, ItemCode::Panel,
     484, "Panel 3.0", 485, "Panel Export 3.0", true, false},
    {FactoryType::Room, "Room", "RoomList", ItemCode::RoomGroup, ItemCode::Room,
     486, "Room 6.0", 487, "Room Export 6.0", false, false},
    {FactoryType::Building, "Building", "BuildingList", ItemCode::BuildingGroup, ItemCode::Building,
     488, "Building 6.0", 489, "Building Export 6.0", false, false},
    {FactoryType::OneTubeRound, "OneTubeRound", "OneTubeRoundList",
     ItemCode::OneTubeRoundGroup, ItemCode::OneTubeRound,
     490, "OneTubeRound 6.0", 491, "OneTubeRound Export 6.0", true, false},
    {FactoryType::FloorHeatingRound, "FloorHeatingRound", "FloorHeatRoundList",
     ItemCode::FloorHeatingRoundGroup, ItemCode::FloorHeatingRound,
     492, "FloorHeatRound 6.0", 493, "FloorHeatRound Export 6.0", true, false},
    {FactoryType::Consumer, "TConsumer", "ConsumerList", ItemCode::ConsumerGroup, ItemCode::Consumer,
     497, "Consumer 3.0", 498, "Consumer Export 3.0", true, false},
    {FactoryType::HeatChanger, "THeatChanger", "HeatChangerList", ItemCode::HeatChangerGroup, ItemCode::HeatChanger,
     499, "HeatChanger 3.0", 500, "HeatChanger Export 3.0", true, false},
    {FactoryType::NormalSection, "TNormalSection", "SectionList",
     ItemCode::NormalSectionGroup, ItemCode::NormalSection,
     501, "Section 3.0", 502, "Section Export 3.0", true, true},
    {FactoryType::NormalPoint, "TNormalPoint", "PointList", ItemCode::NormalPointGroup, ItemCode::NormalPoint,
     503, "Point 3.0", 504, "Point Export 3.0", true, false},
    {FactoryType::PressureLimiter, "TPressureLimiter", "PressureLimiterList",
     ItemCode::PressureLimiterGroup, ItemCode::PressureLimiter,
     505, "PressureLimiter 3.0", 506, "PressureLimiter Export 3.0", true, true},
    {FactoryType::PressureDifference, "TPressureDifference", "PressureDifferenceList",
     ItemCode::PressureDifferenceGroup,
     ItemCode::PressureDifference, 507, "PressureDifference 3.0", 508, "PressureDifference Export 3.0", true, true},
};
// clang-format on

} // namespace

// Scans the table from the start and returns the first row of that kind. An unknown kind gives
// null, so the result must be checked before use, as CatalogueColumnFormat does.
const TCatalogueKind *FindCatalogueKind(int kind)
{
    for (const TCatalogueKind &k : Kinds)
        if (k.Kind == kind)
            return &k;
    return nullptr;
}

// The table has no end marker, so a caller that walks it needs the count, which is 12 with the
// present rows. Null may be passed when only the first row matters.
const TCatalogueKind *CatalogueKinds(int *count)
{
    if (count)
        *count = int(std::size(Kinds));
    return Kinds;
}

// The kind becomes part of the text key: 7 would look up "IDS_PRINTCATEGORY+7". The number is not
// checked against the table.
QString CategoryName(int kind)
{
    return Tr(QStringLiteral("IDS_PRINTCATEGORY+") + QString::number(kind));
}

// Works in two stages: a built-in layout if the kind has one and it yields columns, otherwise a
// short list built here. A new kind needs a row in the table for its header name and a branch in
// the chain below for its layout; without the branch it gets the name column alone.
TListHeaderFormat CatalogueColumnFormat(int kind)
{
    const TCatalogueKind *k = FindCatalogueKind(kind);
    // An unknown kind is no error here: it gets an empty header name and goes on to the name
    // column.
    TListHeaderFormat format(k ? QString::fromLatin1(k->HeaderName) : QString());
    // The kinds that have a built-in layout take it; the others show the
    // names (and the structures' type and U) until theirs are written.
    const char *layout = kind == FactoryType::Material ? "MaterialItemsTitle"
                         : kind == FactoryType::Panel  ? "PanelItemsTitle"
                         : kind == FactoryType::Room   ? "RoomItemsTitle"
                         : kind == FactoryType::Building ? "BuildingItemsTitle"
                         : kind == FactoryType::OneTubeRound ? "OneTubeRoundItemsTitle"
                         : kind == FactoryType::FloorHeatingRound ? "FloorHeatRoundItemsTitle"
                         : kind == FactoryType::Consumer ? "ConsumerItemsTitle"
                         : kind == FactoryType::HeatChanger ? "HeatChangerItemsTitle"
                         : kind == FactoryType::NormalSection ? "SectionItemsTitle"
                         : kind == FactoryType::NormalPoint ? "PointItemsTitle"
                         : kind == FactoryType::PressureLimiter ? "PressureLimiterItemsTitle"
                         : kind == FactoryType::PressureDifference ? "PressureDifferenceItemsTitle"
                                                       : nullptr;
    if (layout) {
        LoadFromResource(format, QString::fromLatin1(layout));
        // The column count is the test of whether loading worked. A layout that yields no columns
        // falls through to the columns below, so the list is never left without any.
        if (format.ColumnCount() > 0)
            return format;
    }
    // AddColumn hands back the new column, so its width is set in the same statement.
    format.AddColumn(0, {Tr(QStringLiteral("IDS_LISTCOLUMNNAME"))}).Width = 30;
    if (kind == FactoryType::Panel) {
        // The structures' type and thermal transmittance.
        format.AddColumn(1, {Tr(QStringLiteral("IDS_LISTCOLUMNPANELTYPE"))}).Width = 20;
        // The first argument is not the column's position: this is the third column added, yet its
        // number is 4. Renumbering the columns in sequence would change what is passed here.
        format.AddColumn(4, {Tr(QStringLiteral("IDS_LISTCOLUMNU"))}).Width = 10;
    }
    return format;
}
