// The cost-optimal search on the sample house under the 2023 rules: how
// many variants it evaluates per second, and one whole search of 12 000
// combinations (every structure row with alternatives of its own, the
// boiler with four), the limit on the investment so tight that every
// variant is evaluated and none is kept.

#include "BenchSupport.h"

#include "energy/optimiser/OptimiserSearch.h"
#include "energy/optimiser/OptimiserSetup.h"

#include "app/starterdb/StarterDatabases.h"
#include "climate/ClimateContext.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/EnergyItem.h"
#include "energy/systems/EnergySourceTypes.h"
#include "energy/zones/CalcZone.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds the sample project in a temporary folder, opens it and prepares a calculated house with
// priced alternatives for two benchmarks. One benchmark repeats the steps of evaluating a single
// variant by hand, the other hands the same house, rows and systems to a complete search. Both
// reach one shared instance, so the costly set-up is done once and stays outside the timed loops.
// The program state, the calculation contexts and the house are given addresses of members here,
// so the instance has to stay where it was constructed. The program state member stands first
// because it must exist before the option defaults are read, and be destroyed last.
struct SampleSearch {
    ScopedProgramState programState;
    QTemporaryDir folder;
    std::unique_ptr<TDataModuleForm> project;
    TProjektOptions options{CurrentProjektOptionsDefaults()};
    Building house;
    std::unique_ptr<TENISO52010ZoneClimate> climate;
    std::vector<OptimiserPanelItem> rows;
    std::vector<OptimiserSystemItem> systems;
    float total = 0;

    bool Open()
    {
        bench::InstallSampleKinds();
        options.SetEnergySourcePrice(EnergySource::Gas, 20);
        options.SetEnergySourcePrice(EnergySource::Electric, 70);
        Program().ProjektOptions = &options;
        // The XML sample is first turned into a container file in the temporary folder, and that
        // file is then opened like an ordinary project.
        const StarterBuildResult built =
            BuildContainerFromXml(QStringLiteral(KV_SAMPLE_PROJECT), folder.filePath(QStringLiteral("Minta.kxp")),
                                  ContainerKind::Project, PrepareStarterItem);
        if (!built.Ok)
            return false;
        project = std::make_unique<TDataModuleForm>(folder.path() + QLatin1Char('/'), QStringLiteral("Minta.kxp"),
                                                    false, ContainerKind::Project);
        Program().Project = project.get();
        QList<Reference> buildings;
        project->ListItems(ItemCode::Building, buildings);
        // FindItem selects the record that LoadFromRecord reads further down, so no other look-up
        // may come between them.
        if (buildings.size() != 1 || !project->FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name))
            return false;
        house = Building(&options);
        house.SetNameAndID(buildings[0].Name, buildings[0].ID);
        if (!house.LoadFromRecord(*project) || !house.Calculate({project.get(), &options, nullptr}, true, true))
            return false;
        climate = std::make_unique<TENISO52010ZoneClimate>(ProgramClimate().Sun(), &options);
        rows = CollectStructureRows(house, *project, &options, total);
        systems = CollectSystemRows(house);
        // The table of counts below has exactly five entries and is indexed by row, so any other
        // number of rows must stop here.
        if (rows.size() != 5 || systems.size() != 1 || !systems[0].System)
            return false;
        // 5, 3, 4, 3 and 4 alternatives with better U values, all free;
        // with the boiler's 4: 6 x 4 x 5 x 4 x 5 x 5 = 12 000.
        const int counts[5] = {5, 3, 4, 3, 4};
        for (size_t r = 0; r < rows.size(); ++r) {
            OptimiserPanelItem &row = rows[r];
            Panel panel = LoadPanel(row.Name);
            const float u = panel.k > 0 ? panel.k : 0.3f;
            for (int a = 0; a < counts[r]; ++a) {
                Panel variant = panel;
                variant.SetNameAndID(row.Name + QStringLiteral(" %1").arg(a + 1), NoID);
                // Each alternative takes another 15 % off the U value: from 1.0 they are 0.85,
                // 0.70, 0.55, 0.40 and 0.25. A seventh alternative would make the factor negative
                // (1 - 1.05).
                variant.k = u * (1.0f - 0.15f * float(a + 1));
                row.AddVariation(variant);
                // The index is that of the alternative just added, so this has to follow
                // AddVariation within the same pass.
                ApplyStructureVariation(house, *project, row, int(row.Variations.size()) - 1, &options);
                row.Variations.back().SetPrice(row.Htr, total, 1000.0f * float(a + 1), PanelVariation::LumpSum, false,
                                               {}, row.Area, row.Length, QString());
            }
        }
        // The four boiler alternatives use the same system and differ in price, 100 000 to 400
        // 000, and in the last argument, 0 to 3.
        for (int a = 0; a < 4; ++a)
            systems[0].AddVariation(*systems[0].System, 100000.0f * float(a + 1), QString(), qint16(a % 4));
        return true;
    }

    // Searches the panels by name alone, since a structure row gives no ID here. If several groups
    // hold the name, the last one found wins; if none does, the panel comes back as constructed,
    // and Open falls back to 0.3 where its k is not positive.
    Panel LoadPanel(const QString &name)
    {
        Panel panel(&options);
        QList<Reference> panels;
        project->ListItems(ItemCode::Panel, panels);
        for (const Reference &r : panels)
            if (r.Name == name && project->FindItem(ItemCode::Panel, r.GroupID, r.Name)) {
                panel.SetNameAndID(r.Name, r.ID);
                panel.LoadFromRecord(*project);
            }
        return panel;
    }

    // The environment borrows raw pointers to the project, options and climate, so it must not
    // outlive the sample.
    OptimiserCalcEnvironment Environment() const
    {
        OptimiserCalcEnvironment env;
        env.Context = ProjectContext{project.get(), &options, nullptr};
        env.Climate = climate.get();
        env.Calculator = &ProgramClimate().Sun();
        return env;
    }

    // The global pointers are cleared in the destructor's body, which runs before the project and
    // options they point to are destroyed.
    ~SampleSearch()
    {
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
    }
};

SampleSearch &Sample()
{
    static SampleSearch sample;
    // A static's initialiser runs once, so the first benchmark to call this pays for opening and
    // later calls get the same object.
    static const bool opened = sample.Open();
    (void)opened;
    return sample;
}

// One variant: a copy of the building with a structure applied, its rooms'
// items and the unit recalculated, the savings worked out.
void BM_OptimiserVariantEvaluation(benchmark::State &state)
{
    SampleSearch &s = Sample();
    if (!s.project) {
        state.SkipWithError("the sample project cannot be opened");
        return;
    }
    const OptimiserCalcEnvironment env = s.Environment();
    TBuildingVariation base;
    base.WorkBuilding = s.house;
    // The empty list applies no alternative: this is the unchanged house, calculated once before
    // timing, against which each variant's saving is worked out.
    base.WorkBuilding.CalcEPBD2023RoomItemsForOptimiser(*s.project, s.rows, {}, &s.options);
    base.Calculate(env, nullptr, &base.WorkBuilding.PartSystems[0], base.WorkBuilding, nullptr, 0);
    int n = 0;
    for (auto _ : state) {
        TBuildingVariation v;
        v.WorkBuilding = base.WorkBuilding;
        // Takes the rows in turn, 0 to 4 and then 0 again, so the mean time covers all five
        // structures and not just one.
        const int r = n % 5;
        const std::vector<std::pair<int, int>> applied{{r, 0}};
        TBuildingVariationCorrection c;
        // The correction must name the same row and alternative as the applied pair. It is
        // collected first, but applied only after the room items are recalculated and before the
        // variant is calculated.
        AddRowCorrection(s.rows[size_t(r)], 0, c);
        v.WorkBuilding.CalcEPBD2023RoomItemsForOptimiser(*s.project, s.rows, applied, &s.options);
        v.WorkBuilding.ApplyVariationCorrection(c);
        v.Calculate(env, nullptr, &v.WorkBuilding.PartSystems[0], base.WorkBuilding, nullptr, 0);
        benchmark::DoNotOptimize(v.AnnualSaving);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["variants/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OptimiserVariantEvaluation)->Unit(benchmark::kMillisecond);

// The whole search: 12 000 combinations, one core.
void BM_OptimiserSearch12000(benchmark::State &state)
{
    SampleSearch &s = Sample();
    if (!s.project) {
        state.SkipWithError("the sample project cannot be opened");
        return;
    }
    int examined = 0;
    for (auto _ : state) {
        OptimiserSearch search(s.house, s.Environment(), s.rows, s.systems);
        search.Limits.MaxInvestment = 1e-6f; // 1 Ft: nothing but the base is kept
        // Counted before the run, so a changed sample or table of alternatives stops the benchmark
        // instead of giving a time for a search of another size.
        if (search.CountCombinations() != 12000) {
            state.SkipWithError("the fixture does not give 12 000 combinations");
            return;
        }
        search.Run();
        examined = search.Examined;
        benchmark::DoNotOptimize(search.Results.size());
    }
    state.counters["combinations"] = double(examined);
    // Examined belongs to one search, so it is multiplied by the iterations before the library
    // divides by the measured time.
    state.counters["variants/s"] =
        benchmark::Counter(double(examined) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// The fixed count keeps the library from repeating the long search to reach its minimum time.
BENCHMARK(BM_OptimiserSearch12000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Removes the library's own flags from the argument list, so it has to come before the
    // benchmarks are run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
