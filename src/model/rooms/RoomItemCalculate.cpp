#include "RoomItemCalculate.h"

#include "RoomCalculate.h"

#include "core/CheckerItems.h"
#include "core/ItemKinds.h"
#include "model/rooms/Room.h"
#include "model/rooms/BoundarySun.h"
#include "climate/ClimateContext.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "core/ProgramState.h"

RoomCalculationServices &RoomCalculationHooks()
{
    return Program().Slot<RoomCalculationServices>();
}

void UseProgramClimateForRoomSolarSums()
{
    RoomCalculationHooks().Radiation = [](const TProjektOptions *options) -> std::unique_ptr<BoundaryRadiationCache> {
        ClimateContext &climate = ProgramClimate();
        // Before the climate files are named (a project opened at start-up)
        // the rooms keep their sums rather than report a file that is not
        // there yet.
        if (climate.DesignDaysFile.isEmpty())
            return nullptr;
        return std::make_unique<EPBDSunRadiationCache>(climate.Orientations, climate.EnergyProfit(), options);
    };
    RoomCalculationHooks().MonthlyIrradiation =
        [](const TProjektOptions *options) -> std::unique_ptr<BoundaryMonthlyIrradiation> {
        ClimateContext &climate = ProgramClimate();
        if (climate.ArchiveFile.isEmpty())
            return nullptr;
        return std::make_unique<ENISO52010Irradiation>(climate.Sun(), options);
    };
}

bool Room::Calculate(const TProjektOptions *options, BoundaryRadiationCache *radiation)
{
    std::unique_ptr<BoundaryRadiationCache> programRadiation;
    if (!radiation && RoomCalculationHooks().Radiation) {
        programRadiation = RoomCalculationHooks().Radiation(options);
        radiation = programRadiation.get();
    }
    // The fields first: the heat balance takes their outputs. A field whose
    // system or distance is not in the device database keeps the outputs it
    // had and does not stop the room (an imported room may name systems the
    // database does not hold); the checker lists it with the calculation
    // messages while the room counts as calculated.
    const QString warnings = CheckFloorHeatingFields(*this);
    const RoomCalcStatus status = CalculateRoom(*this, options, radiation);
    CalcFailure = status.Failed ? (status.Message.isEmpty() ? QStringLiteral("?") : status.Message) : QString();
    // A radiator that cannot be calculated fails the room with its message,
    // the room's own results are kept.
    if (!status.Failed && !Radiators.empty() && RoomCalculationHooks().Radiators) {
        const QStringList radiatorFailures = RoomCalculationHooks().Radiators(*this);
        if (!radiatorFailures.isEmpty())
            CalcFailure = radiatorFailures.join(QStringLiteral("; "));
    }
    const QString noted = CalcFailure.isEmpty() ? warnings : CalcFailure;
    if (GetID() != NoID)
        CalcFailures().Note({ItemCode::Room, GetID(), GetGroup(), GetName(), GetPath(), noted});
    return CalcFailure.isEmpty();
}

bool LoadProjectRoom(TDataModuleForm &project, const Reference &ref, Room &room)
{
    if (!project.FindItem(ItemCode::Room, ref.GroupID, ref.Name))
        return false;
    room.SetNameAndID(project.CurrentItemName(), project.CurrentItemID());
    if (!room.LoadFromRecord(project))
        return false;
    room.SetPath(project.GetGroupPath(ItemCode::RoomGroup, ref.GroupID, QStringLiteral("\\"), false), ref.GroupID);
    return true;
}

RoomRecalculation RecalculateAllRooms(const ProjectContext &context)
{
    RoomRecalculation result;
    TDataModuleForm *project = context.Project;
    if (!project)
        return result;
    QList<Reference> rooms;
    project->ListItems(ItemCode::Room, rooms);
    for (const Reference &ref : rooms) {
        Room room(context.ProjektOptions);
        if (!LoadProjectRoom(*project, ref, room))
            continue;
        if (room.Calculate(context.ProjektOptions))
            ++result.Calculated;
        else
            result.Failed << room.GetName() + QStringLiteral(": ") + room.CalcFailure;
        if (project->FindItem(ItemCode::Room, ref.GroupID, ref.Name))
            room.SaveToDB(*project);
    }
    return result;
}
