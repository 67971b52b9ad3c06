#include "ProjectItemKinds.h"

#include "core/CheckerItems.h"
#include "app/checker/GlobalMessages.h"
#include "core/ItemKinds.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "model/rooms/Room.h"
#include "model/buildings/Building.h"
#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "core/Exception.h"
#include "core/ProgramState.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

namespace {

void CalculatePanel(DBItem &item)
{
    // Its answer only tells whether messages came with the values.
    if (auto *panel = dynamic_cast<Panel *>(&item))
        CalculateU(*panel, CurrentProjectContext());
}

// A room that cannot be calculated keeps its stored results; the caller
// hears why (and the checker lists it).
void CalculateRoomItem(DBItem &item)
{
    if (auto *room = dynamic_cast<Room *>(&item); room && !room->Calculate(CurrentProjectContext().ProjektOptions))
        throw Exception(room->CalcFailure);
}

// The rooms just stored and calculated are what the rounds read next: the
// checker collects them again when a round first asks (marking is cheap, the
// collection runs once).
void CalculateRoomItemForRounds(DBItem &item)
{
    GlobalMessages().InvalidateType(FactoryType::Room);
    CalculateRoomItem(item);
}

// Why a round's calculation failed, as it noted it; empty when it did not.
QString NotedFailure(qint16 itemType, const DBItem &item)
{
    for (const CheckerCalcFailure &entry : CalcFailures().Entries())
        if (entry.ItemType == itemType && entry.ID == item.GetID())
            return entry.Message;
    return QString();
}

// A floor-heating circuit computes its fields, flows and register losses
// from the rooms the import left; one that cannot keeps its stored values
// and the caller hears of it. Its fields' usage is collected again.
void CalculateFloorHeatingRoundItem(DBItem &item)
{
    auto *round = dynamic_cast<CheckerFloorHeatingRound *>(&item);
    if (!round)
        return;
    const bool calculated = round->Calculate();
    GlobalMessages().InvalidateType(FactoryType::FloorHeatingRound);
    if (!calculated)
        throw Exception(NotedFailure(ItemCode::FloorHeatingRound, item));
}

// A one-pipe round walks its loop at its rooms' temperatures; its radiators'
// entries are collected again.
void CalculateOneTubeRoundItem(DBItem &item)
{
    auto *round = dynamic_cast<CheckerOneTubeRound *>(&item);
    if (!round)
        return;
    const bool calculated = round->Calculate();
    GlobalMessages().InvalidateType(FactoryType::OneTubeRound);
    if (!calculated)
        throw Exception(NotedFailure(ItemCode::OneTubeRound, item));
}

// A building read from the file keeps the room sums it carries; its energy
// part is calculated again from them.
void CalculateBuildingItem(DBItem &item)
{
    if (auto *building = dynamic_cast<Building *>(&item))
        building->Calculate(CurrentProjectContext(), false, false);
}

// A consumer's and a heat exchanger's flows (or powers) follow from what
// the file gave; one that cannot be calculated keeps its calculation's error
// bits, stored with it.
void CalculateConsumerItem(DBItem &item)
{
    if (auto *consumer = dynamic_cast<TConsumer *>(&item))
        consumer->CalculateFlow(ProgramHydraulicContext());
}

// The calculation would switch each mode from the secondary flow, which
// only the network calculation gives (0 in a file written before one ran):
// the modes stay as the file gives them.
void CalculateHeatChangerItem(DBItem &item)
{
    auto *changer = dynamic_cast<THeatChanger *>(&item);
    if (!changer)
        return;
    THydraulic *const sides[] = {&changer->Primer, &changer->Secunder};
    qint16 modes[2][2] = {};
    for (size_t s = 0; s < 2; ++s)
        for (size_t m = 0; m < 2; ++m)
            modes[s][m] = sides[s]->Modes[m].Active;
    changer->CalculateFlow(ProgramHydraulicContext());
    for (size_t s = 0; s < 2; ++s)
        for (size_t m = 0; m < 2; ++m)
            sides[s]->Modes[m].Active = modes[s][m];
}

// A building whose sum lacks a part is written without its figures; the
// line says so in the words of the certificate's result line. Under the
// 2023 rules the E_P and the class are its certification units' (the file
// carries none of them): each unit whose sum lacks a part is named as the
// building list names it.
QStringList BuildingFiguresLeftOut(const DBItem &item)
{
    const auto *building = dynamic_cast<const Building *>(&item);
    if (!building)
        return {};
    const ProjectContext context = CurrentProjectContext();
    QStringList lines;
    if (const QString line = building->IncompleteSumLine(context.ProjektOptions, context.Project); !line.isEmpty())
        lines << line;
    const auto &unitFigures = BuildingColumnHooks().UnitFigures;
    if (context.ProjektOptions && context.ProjektOptions->IsNewEPBDNorm() && unitFigures)
        for (const BuildingUnitFigures &unit : unitFigures(*building, context))
            if (const QString line = building->IncompleteUnitLine(unit); !line.isEmpty())
                lines << line;
    return lines;
}

// The zone links of a building's systems name rooms and buildings by their
// identifiers.
void RemapBuildingItem(DBItem &item, const std::map<qint32, qint32> &ids)
{
    if (auto *building = dynamic_cast<Building *>(&item))
        building->RemapSystemIDs(ids);
}

// The templates have no factory type: the program installs their makers.
const ProjectItemKind kKinds[] = {
    {"Kalvend32Panel", ItemCode::PanelGroup, ItemCode::Panel, FactoryType::Panel, true, CalculatePanel, nullptr,
     false},
    {"Kalvend32Room", ItemCode::RoomGroup, ItemCode::Room, FactoryType::Room, true, CalculateRoomItemForRounds,
     nullptr, true},
    {"Kalvend32Building", ItemCode::BuildingGroup, ItemCode::Building, FactoryType::Building, true,
     CalculateBuildingItem, RemapBuildingItem, false, BuildingFiguresLeftOut},
    {"Kalvend32OneTubeRound", ItemCode::OneTubeRoundGroup, ItemCode::OneTubeRound, FactoryType::OneTubeRound, true,
     CalculateOneTubeRoundItem, nullptr, false},
    {"Kalvend32FloorHeatingRound", ItemCode::FloorHeatingRoundGroup, ItemCode::FloorHeatingRound,
     FactoryType::FloorHeatingRound, true, CalculateFloorHeatingRoundItem, nullptr, false},
    {"Kalvend32Consumer", ItemCode::ConsumerGroup, ItemCode::Consumer, FactoryType::Consumer, true,
     CalculateConsumerItem, nullptr, false, nullptr, true},
    {"Kalvend32HeatChanger", ItemCode::HeatChangerGroup, ItemCode::HeatChanger, FactoryType::HeatChanger, true,
     CalculateHeatChangerItem, nullptr, false, nullptr, true},
    {"Kalvend32NormalSection", ItemCode::NormalSectionGroup, ItemCode::NormalSection, FactoryType::NormalSection,
     false, nullptr, nullptr, false},
    {"Kalvend32PressureLimiter", ItemCode::PressureLimiterGroup, ItemCode::PressureLimiter,
     FactoryType::PressureLimiter, false, nullptr, nullptr, false},
    {"Kalvend32PressureDifference", ItemCode::PressureDifferenceGroup, ItemCode::PressureDifference,
     FactoryType::PressureDifference, false, nullptr, nullptr, false},
    {"Kalvend32NormalPoint", ItemCode::NormalPointGroup, ItemCode::NormalPoint, FactoryType::NormalPoint, false,
     nullptr, nullptr, false},
    {"Kalvend32HydraulicMakro", ItemCode::HydraulicMakroGroup, ItemCode::HydraulicMakro, FactoryType::None, false,
     nullptr, nullptr, false},
    {"Kalvend32ConnectionMakro", ItemCode::ConnectionMakroGroup, ItemCode::ConnectionMakro, FactoryType::None, false,
     nullptr, nullptr, false},
    {"Kalvend32TubeCoolingMakro", ItemCode::TubeCoolingMakroGroup, ItemCode::TubeCoolingMakro, FactoryType::None,
     false, nullptr, nullptr, false},
    {"Kalvend32RoomMakro", ItemCode::RoomMakroGroup, ItemCode::RoomMakro, FactoryType::None, false, nullptr, nullptr,
     false},
};

// Of the program's state: a run (or a test) installs its own.
struct ProjectItemMakers {
    std::map<qint16, DBItemMaker> Makers;
};

std::map<qint16, DBItemMaker> &Makers()
{
    return Program().Slot<ProjectItemMakers>().Makers;
}

} // namespace

const ProjectItemKind *ProjectItemKinds(int *count)
{
    *count = int(std::size(kKinds));
    return kKinds;
}

const ProjectItemKind *FindProjectItemKind(const QString &xmlElement)
{
    for (const ProjectItemKind &k : kKinds)
        if (xmlElement == QLatin1String(k.XmlElement))
            return &k;
    return nullptr;
}

std::unique_ptr<DBItem> CreateProjectItem(const ProjectItemKind &kind)
{
    if (kind.FactoryType != FactoryType::None)
        return std::unique_ptr<DBItem>(CreateDBItem(kind.FactoryType));
    const auto it = Makers().find(kind.ItemType);
    return it == Makers().end() ? nullptr : std::unique_ptr<DBItem>(it->second());
}

void RegisterProjectItemMaker(qint16 itemType, DBItemMaker maker)
{
    if (maker)
        Makers()[itemType] = std::move(maker);
    else
        Makers().erase(itemType);
}
