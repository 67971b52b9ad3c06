// Recalculating every building of a project of 20 buildings over 2,000
// rooms (100 each, every second building a part of the one before it):
// the run reads the rooms once for all buildings, against each building
// reading every room of the project for itself.

#include "energy/certificate/BuildingZoneBridge.h"
#include "model/buildings/Building.h"
#include "model/rooms/Room.h"

#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Buildings = 20;
constexpr int RoomsPerBuilding = 100;

struct BenchProject {
    QTemporaryDir dir;
    std::unique_ptr<TDataModuleForm> project;
    TProjektOptions options;
    std::vector<Reference> buildings;
};

BenchProject &Project()
{
    static BenchProject p;
    if (p.project)
        return p;
    p.options.Energetic.EPBDCalculationNorm = 7;
    p.project = std::make_unique<TDataModuleForm>(p.dir.path() + QLatin1Char('/'), QStringLiteral("b.kxp"), true,
                                                  ContainerKind::Project);
    TDataModuleForm &c = *p.project;
    c.BeginSession(QStringLiteral("fill"));
    qint32 previous = NoID;
    for (int b = 0; b < Buildings; ++b) {
        const QString name = QStringLiteral("Épület %1").arg(b);
        Building building;
        building.ISRG = building.ISRGSum = building.ISRGSummer = 1;
        building.ParentBuildingID = b % 2 == 1 ? previous : NoID;
        const qint32 id = c.CreateItem(ItemCode::Building, NoID, name);
        building.SetNameAndID(name, id);
        c.FindItem(ItemCode::Building, NoID, name);
        building.SaveToDB(c);
        p.buildings.push_back({quint16(ItemCode::Building), name, NoID, id, 0});
        for (int r = 0; r < RoomsPerBuilding; ++r) {
            Room room;
            room.BuildingRefID = id;
            room.CalcFlags = Room::CalcHeating;
            room.Area = 20;
            room.GivedVolume = 54;
            room.OutsideSurface = 30;
            room.EnergeticValue = 25;
            room.Heating.Temp = 20;
            room.FISRG = room.FISRGSum = room.FISRGSummer = room.FISRGMin = room.FISRGSumMin = 100;
            const QString roomName = QStringLiteral("R %1-%2").arg(b).arg(r);
            room.SetNameAndID(roomName, c.CreateItem(ItemCode::Room, NoID, roomName));
            c.FindItem(ItemCode::Room, NoID, roomName);
            room.SaveToDB(c);
        }
        previous = id;
    }
    c.EndSession();
    return p;
}

void RecalculateAllOfTheProject(benchmark::State &state)
{
    BenchProject &p = Project();
    const ProjectContext context{p.project.get(), &p.options, nullptr};
    for (auto _ : state)
        benchmark::DoNotOptimize(RecalculateBuildings(context));
    state.counters["rooms/s"] =
        benchmark::Counter(double(Buildings * RoomsPerBuilding) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RecalculateBuildings(benchmark::State &state)
{
    ScopedProgramState programState;
    RecalculateAllOfTheProject(state);
}
BENCHMARK(BM_RecalculateBuildings)->Unit(benchmark::kMillisecond);

// The same with the zone layer the program installs: every building read
// gets its zone records, and every calculation builds the zone information
// and gives each room its usage-condition zone.
void BM_RecalculateBuildingsWithZones(benchmark::State &state)
{
    ScopedProgramState programState;
    InstallBuildingZoneBridge();
    RecalculateAllOfTheProject(state);
}
BENCHMARK(BM_RecalculateBuildingsWithZones)->Unit(benchmark::kMillisecond);

// Each building collects on its own: every room of the project is read once
// per building.
void BM_CalculateEachBuildingAlone(benchmark::State &state)
{
    ScopedProgramState programState;
    BenchProject &p = Project();
    const ProjectContext context{p.project.get(), &p.options, nullptr};
    for (auto _ : state)
        for (const Reference &ref : p.buildings) {
            p.project->FindItem(ItemCode::Building, ref.GroupID, ref.Name);
            Building b;
            b.SetNameAndID(ref.Name, ref.ID);
            b.LoadFromRecord(*p.project);
            benchmark::DoNotOptimize(b.Calculate(context, true, true));
        }
}
BENCHMARK(BM_CalculateEachBuildingAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
