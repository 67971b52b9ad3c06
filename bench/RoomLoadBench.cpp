/*
 * Times the heating and cooling load calculation for many rooms at once, by two routes. The first
 * feeds plain boundary records from MakeProject through CalculateBenchRoom, which turns them into
 * shares for a RoomLoadCalculation. The second builds full Room objects with MakeRooms and hands
 * them to CalculateRoom. In both, the rooms are built before the timed loop, so only the
 * calculation is measured, and a run with 100 and one with 2000 rooms feed a linear complexity
 * fit.
 */
#include "model/rooms/Room.h"
#include "model/rooms/RoomCalculate.h"
#include "model/rooms/RoomLoad.h"
#include "model/rooms/sun/SunPower.h"

#include "core/ProgramState.h"
#include "climate/SolarGeometry.h"
#include "storage/ProjektOptions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// One room of the benchmark project: four outside walls, two windows (south
// and west), a floor on the ground and a ceiling to an unheated attic.
struct BenchBoundary {
    int Category;
    float U, A;
    qint16 Compass; // -1: not oriented
    // Only looked at when Compass is 0 or more; an unoriented boundary gets no sun at all.
    bool Glazed;
};

struct BenchRoom {
    RoomLoadData Data;
    std::vector<BenchBoundary> Boundaries;
};

std::vector<BenchRoom> MakeProject(int rooms)
{
    std::vector<BenchRoom> project(rooms);
    for (int i = 0; i < rooms; ++i) {
        BenchRoom &r = project[i];
        // Varies by index, not at random, so runs are repeatable: areas go from 12 to 28 and
        // temperatures from 20 to 22, and the pair repeats after 51 rooms.
        r.Data.Area = 12 + i % 17;
        r.Data.Height = 2.7f;
        r.Data.Temp = 20 + i % 3;
        r.Data.AirChangeFact = 0.5f;
        r.Data.Isn50 = 1;
        r.Data.n50 = 3;
        r.Data.n50eFactor = 0.02f;
        // Floor and ceiling take the room's area, so Data.Area has to be set before this list is
        // built.
        r.Boundaries = {{OutdoorAir, 0.24f, 10, 0, false},   {OutdoorAir, 0.24f, 8, 90, false},
                        {OutdoorAir, 0.24f, 9, 180, false},  {OutdoorAir, 0.24f, 7, 270, false},
                        {OutdoorAir, 1.1f, 2.25f, 180, true}, {OutdoorAir, 1.1f, 1.5f, 270, true},
                        {Ground, 0.3f, r.Data.Area, -1, false}, {UnheatedSpace, 0.2f, r.Data.Area, -1, false}};
    }
    return project;
}

// What each boundary gives its room: the winter loss from its U value, and
// for oriented ones the hourly sun of the design day (irradiance on walls,
// glazing gain after the storage reduction on windows).
RoomLoadResults CalculateBenchRoom(const BenchRoom &room, const RoomProjectValues &project)
{
    RoomLoadCalculation calc(room.Data, project);
    const float dT = room.Data.Temp - calc.GetOutsideTemp();
    for (const BenchBoundary &b : room.Boundaries) {
        BoundaryShare s;
        s.Category = b.Category;
        const double factor = b.Category == Ground ? 1.45 * calc.GetEarthfg2() : b.Category == UnheatedSpace ? 0.9 : 1;
        // With an outside temperature of -15, the first wall of room 0 gives 0.24 * 10 * (20 + 15)
        // * 1 = 84.
        s.HeatingPower = RoundHalfUp(b.U * b.A * dT * factor);
        s.TransPower = s.HeatingPower;
        // North is 0 and counts as oriented, hence >= and not >.
        if (b.Compass >= 0) {
            SunPower sun(b.Compass, 90, 1);
            if (b.Glazed) {
                sun.CalcISRG(ENISO52010Plane(b.Compass, 90), nullptr, 1);
                // Works on what CalcISRG has just computed, so it must follow it and come before
                // ISRGbyZ is read.
                sun.CalcISRGReduction(2);
                s.HourlyColumn = 1;
                for (int h = 0; h < 24; ++h)
                    s.Hourly[h] = RoundHalfUp(0.6 * b.A * sun.ISRGbyZ[h]);
            } else {
                for (int h = 0; h < 24; ++h)
                    s.Hourly[h] = RoundHalfUp(b.U * b.A * (sun.IDir[h] + sun.IDiff0[h] + sun.IDiffi[h]) * 0.04);
            }
        }
        calc.AddBoundary(s);
    }
    // Comes after the loop, once every boundary has been added, and before Finish hands out the
    // results.
    calc.FinishHeating();
    return calc.Finish();
}

void BM_RecalculateAllRooms(benchmark::State &state)
{
    // Declared first, so it is destroyed last and outlives everything the benchmark builds.
    ScopedProgramState programState;
    const int rooms = int(state.range(0));
    const std::vector<BenchRoom> project = MakeProject(rooms);
    // Kept across iterations: from the second one on, CalculateRoomInto meets the results of the
    // round before, not empty ones.
    std::vector<RoomLoadResults> stored(rooms);
    const RoomProjectValues values{-15, 10, true};
    for (auto _ : state) {
        for (int i = 0; i < rooms; ++i)
            CalculateRoomInto(stored[i], [&] { return CalculateBenchRoom(project[i], values); });
        benchmark::DoNotOptimize(stored.data());
    }
    // Makes the reported rate rooms per second instead of passes over the project.
    state.SetItemsProcessed(state.iterations() * rooms);
    state.SetComplexityN(rooms);
}
BENCHMARK(BM_RecalculateAllRooms)->Arg(100)->Arg(2000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The same project as rooms with their boundaries and gains, through the
// whole room calculation (boundaries, sun, gains, storing the results).
Boundary BenchBoundaryOf(qint16 type, float x, float y, float u, qint16 compass)
{
    Boundary b;
    b.Type.Set(type);
    b.NumOf = 1;
    b.x = x;
    b.y = y;
    b.U = u;
    b.Compass = compass;
    // Horizontal panel types lie flat at 0, all others stand upright at 90.
    b.Gradient = PanelType(type).IsHorizontal() ? 0 : 90;
    return b;
}

std::vector<Room> MakeRooms(int count, const TProjektOptions &options)
{
    std::vector<Room> rooms;
    rooms.reserve(count);
    for (int i = 0; i < count; ++i) {
        Room room(&options);
        room.Area = 12 + i % 17;
        room.Height = 2.7f;
        room.Heating.Filtration.AirChangeFact = 0.5f;
        room.Heating.Isn50 = 1;
        room.Heating.n50 = 3;
        room.Heating.n50eFactor = 0.02f;
        // Sizes differ from MakeProject: each wall is 4 by 2.7, so the two benchmarks' loads are
        // not equal.
        room.Boundaries = {BenchBoundaryOf(0, 4, 2.7f, 0.24f, 0),     BenchBoundaryOf(0, 4, 2.7f, 0.24f, 90),
                           BenchBoundaryOf(0, 4, 2.7f, 0.24f, 180),   BenchBoundaryOf(0, 4, 2.7f, 0.24f, 270),
                           BenchBoundaryOf(10, 1.5f, 1.5f, 1.1f, 180), BenchBoundaryOf(10, 1.2f, 1.2f, 1.1f, 270),
                           BenchBoundaryOf(2, 8, 0, 0.6f, 0),         BenchBoundaryOf(4, 4, 4, 0.2f, 0)};
        // One default entry each, so that the lists of gains are not empty.
        room.Occupants.resize(1);
        room.Lighting.resize(1);
        rooms.push_back(std::move(room));
    }
    return rooms;
}

void BM_CalculateAllRooms(benchmark::State &state)
{
    ScopedProgramState programState;
    TProjektOptions options;
    // Set before the rooms are made, as both their constructor and CalculateRoom are given these
    // options by address; options is declared ahead of rooms and so outlives them.
    options.Heating.ByEN12831 = 1;
    const int count = int(state.range(0));
    std::vector<Room> rooms = MakeRooms(count, options);
    for (auto _ : state) {
        for (Room &room : rooms)
            benchmark::DoNotOptimize(CalculateRoom(room, &options));
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_CalculateAllRooms)->Arg(100)->Arg(2000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
