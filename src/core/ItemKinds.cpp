/*
 * Holds one constant table that ties each stored kind's factory number, class name, item and group
 * codes and XML element together, and looks rows up in it by linear search. The lookups return
 * pointers into that table, which stay valid for the whole run and must not be freed, or null when
 * no row matches. Record names and the network test do not read the table, so a new kind may need
 * an entry in those places too.
 */
#include "ItemKinds.h"

#include "Languages.h"

namespace {

// Columns follow the field order of DBItemKind. Rows go by factory number, not item code:
// OneTubeRound (5, code 45) stands before FloorHeatingRound (6, code 43). The four macros share
// FactoryType::None and can be found only by item code.
const DBItemKind kKinds[] = {
    {FactoryType::Material, "Material", ItemCode::Material, ItemCode::MaterialGroup, "Kalvend32Material"},
    {FactoryType::Panel, "Panel", ItemCode::Panel, ItemCode::PanelGroup, "Kalvend32Panel"},
    {FactoryType::Room, "Room", ItemCode::Room, ItemCode::RoomGroup, "Kalvend32Room"},
    {FactoryType::Building, "Building", ItemCode::Building, ItemCode::BuildingGroup, "Kalvend32Building"},
    {FactoryType::OneTubeRound, "OneTubeRound", ItemCode::OneTubeRound, ItemCode::OneTubeRoundGroup,
     "Kalvend32OneTubeRound"},
    {FactoryType::FloorHeatingRound, "FloorHeatingRound", ItemCode::FloorHeatingRound,
     ItemCode::FloorHeatingRoundGroup, "Kalvend32FloorHeatingRound"},
    {FactoryType::Consumer, "TConsumer", ItemCode::Consumer, ItemCode::ConsumerGroup, "Kalvend32Consumer"},
    {FactoryType::HeatChanger, "THeatChanger", ItemCode::HeatChanger, ItemCode::HeatChangerGroup,
     "Kalvend32HeatChanger"},
    {FactoryType::NormalSection, "TNormalSection", ItemCode::NormalSection, ItemCode::NormalSectionGroup,
     "Kalvend32NormalSection"},
    {FactoryType::NormalPoint, "TNormalPoint", ItemCode::NormalPoint, ItemCode::NormalPointGroup,
     "Kalvend32NormalPoint"},
    {FactoryType::PressureLimiter, "TPressureLimiter", ItemCode::PressureLimiter, ItemCode::PressureLimiterGroup,
     "Kalvend32PressureLimiter"},
    {FactoryType::PressureDifference, "TPressureDifference", ItemCode::PressureDifference,
     ItemCode::PressureDifferenceGroup, "Kalvend32PressureDifference"},
    {FactoryType::None, "THydraulicMakro", ItemCode::HydraulicMakro, ItemCode::HydraulicMakroGroup,
     "Kalvend32HydraulicMakro"},
    {FactoryType::None, "TConnectionMakro", ItemCode::ConnectionMakro, ItemCode::ConnectionMakroGroup,
     "Kalvend32ConnectionMakro"},
    {FactoryType::None, "TTubeCoolingMakro", ItemCode::TubeCoolingMakro, ItemCode::TubeCoolingMakroGroup,
     "Kalvend32TubeCoolingMakro"},
    {FactoryType::None, "TRoomMakro", ItemCode::RoomMakro, ItemCode::RoomMakroGroup, "Kalvend32RoomMakro"},
};

} // namespace

// count is written unconditionally, so it must not be null.
const DBItemKind *DBItemKinds(int *count)
{
    *count = int(std::size(kKinds));
    return kKinds;
}

const DBItemKind *FindKindByFactoryType(qint16 factoryType)
{
    // Without this test, None would match the first macro row and return THydraulicMakro for all
    // four macros.
    if (factoryType == FactoryType::None)
        return nullptr;
    for (const DBItemKind &k : kKinds)
        if (k.FactoryType == factoryType)
            return &k;
    return nullptr;
}

// Compares item codes only: 35 finds the room row, while its group code 34 gives null.
const DBItemKind *FindKindByItemCode(qint16 itemCode)
{
    for (const DBItemKind &k : kKinds)
        if (k.ItemCode == itemCode)
            return &k;
    return nullptr;
}

// The upper-cased class name completes the text key, so "Building" asks for
// "IDS_RECORDKIND+BUILDING". The name need not occur in kKinds.
QString RecordKindName(const QString &className)
{
    return Languages().TextOrKey(QStringLiteral("IDS_RECORDKIND+") + className.toUpper());
}

bool IsNetworkElementCode(qint16 itemCode)
{
    // Lists item codes alone: a pipe section (51) answers true, its group (50) and the macros
    // (from 101) false.
    switch (itemCode) {
    case ItemCode::FloorHeatingRound:
    case ItemCode::OneTubeRound:
    case ItemCode::Consumer:
    case ItemCode::HeatChanger:
    case ItemCode::NormalSection:
    case ItemCode::NormalPoint:
    case ItemCode::PressureLimiter:
    case ItemCode::PressureDifference:
        return true;
    default:
        return false;
    }
}
