#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class BoundaryMonthlyIrradiation;
class BoundaryRadiationCache;
class Room;
class TDataModuleForm;
class TProjektOptions;
struct ProjectContext;
struct Reference;

// The radiation sums a room calculation uses when its caller gives none:
// installed where the program holds its climate; without it the rooms keep
// their solar-gain sums as stored.
struct RoomCalculationServices {
    std::function<std::unique_ptr<BoundaryRadiationCache>(const TProjektOptions *options)> Radiation;
    // The monthly irradiation of the 2023 rules; null while the program's
    // climate archive is not named.
    std::function<std::unique_ptr<BoundaryMonthlyIrradiation>(const TProjektOptions *options)> MonthlyIrradiation;
    // Recalculates the room's radiators with its heating design temperature;
    // the messages of those that failed. Installed with the emitters; without
    // them the radiators keep their stored results.
    std::function<QStringList(Room &room)> Radiators;
};
RoomCalculationServices &RoomCalculationHooks();
// Installs the program's climate (its orientation sums and design days) as
// the rooms' radiation sums, and its EN ISO 52010-1 calculator as their
// monthly irradiation.
void UseProgramClimateForRoomSolarSums();

// What a pass over all rooms did.
struct RoomRecalculation {
    int Calculated = 0;
    // "name: message" of every room whose calculation failed; each keeps its
    // stored results and stands in the checker's list.
    QStringList Failed;
};

// The project's room of the reference, loaded with its name, ID and group
// path; false when it is gone or its record cannot be read (a record that
// cannot be read is left as it is rather than replaced by what could be
// read of it).
bool LoadProjectRoom(TDataModuleForm &project, const Reference &ref, Room &room);

// Loads, calculates and stores every room of the project in the context. A
// room that fails does not end the pass.
RoomRecalculation RecalculateAllRooms(const ProjectContext &context);
