#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NetworkGraf.h"
#include "hydraulics/network/NormalSection.h"

#include "core/ProgramState.h"
#include "devicedb/items/TubeDBItem.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektOptions.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

TMedium BenchWater()
{
    TMedium m;
    m.MediumType = QStringLiteral("Water");
    m.ForwardTemperature = 70;
    m.BackwardTemperature = 50;
    m.Ro = 977.8f;
    m.Nu = 4.1e-7f;
    m.SpecificHeat = 4190;
    return m;
}

// A project with a binary supply tree and its mirrored return tree, each of
// half the sections, a 1 kW consumer at every leaf; the pipes are sized by
// the calculation from a steel pipe series DN10 to DN100.
class BenchNetwork {
public:
    explicit BenchNetwork(int sections)
        : project(dir.path() + QLatin1Char('/'), QStringLiteral("b.kxp"), true, ContainerKind::Project)
    {
        RegisterHydraulicNetwork();
        Program().DeviceDatabase =
            std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("b.kxd"));
        TubeDBItem tube(QStringLiteral("Acél"), QStringLiteral("Csövek"));
        const struct {
            qint16 DN;
            float d;
        } sizes[] = {{10, 12.5f}, {15, 16.0f}, {20, 21.6f}, {25, 27.2f}, {32, 35.9f},
                     {40, 41.8f}, {50, 53.0f}, {65, 68.8f}, {80, 80.8f}, {100, 105.3f}};
        for (const auto &s : sizes) {
            TubeSubType size;
            size.SizeName.SetText(QStringLiteral("hun"), QStringLiteral("DN%1").arg(s.DN));
            size.DN = s.DN;
            size.d = s.d;
            size.dk = s.d + 5;
            size.v = 1.5f;
            size.e = 0.045f;
            tube.Sizes.push_back(size);
        }
        Program().DeviceDatabase->CreateItem(tube.Type, tube.Name());
        tube.Save(*Program().DeviceDatabase);

        const int nodes = sections / 2; // per tree, besides the root
        project.BeginSession(QStringLiteral("bench"));
        for (int i = 1; i <= nodes; ++i) {
            const int parent = i / 2; // 0 is the root
            for (const char *side : {"S", "R"}) {
                TNormalSection s(&options);
                s.SetName(QStringLiteral("%1%2").arg(QLatin1String(side)).arg(parent) + QChar(0x2014) +
                          QStringLiteral("%1%2").arg(QLatin1String(side)).arg(i));
                s.ResolveNameMacros();
                s.Hydraulic.Tube.Type = QStringLiteral("Acél");
                s.Hydraulic.Tube.Length = s.Hydraulic.Tube.LengthOrigin = 4;
                s.Hydraulic.Modes[0].Active = 1;
                Store(51, s.GetName(), s);
            }
            if (2 * i > nodes) {
                TConsumer c(&options);
                c.Hydraulic.ConnectionPoint[0].Name = QStringLiteral("S%1").arg(i);
                c.Hydraulic.ConnectionPoint[1].Name = QStringLiteral("R%1").arg(i);
                ModeData &d = c.Hydraulic.Modes[0];
                d.Active = 1;
                d.Power = 1000;
                d.KnowedPressure = 5000;
                d.Medium = BenchWater();
                HydraulicCalcContext own;
                c.CalculateFlow(own);
                Store(47, QStringLiteral("K%1").arg(i), c);
            }
        }
        project.EndSession();
        network.ConnectionPoint[0].Name = QStringLiteral("S0");
        network.ConnectionPoint[1].Name = QStringLiteral("R0");
        network.Medium = BenchWater();
        std::vector<TNetwork> list{network};
        project.BeginSession(QStringLiteral("list"));
        TNetwork::SaveList(project, list);
        project.EndSession();
        network.ListIndex = 0;
        context.Options = &options;
        context.Project = &project;
        // As in the program, where a network is calculated in the open
        // project: the items the graph makes take the project's options.
        Program().Project = &project;
        Program().ProjektOptions = &options;
    }
    ~BenchNetwork()
    {
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
        Program().DeviceDatabase.reset();
    }

    void Store(qint16 type, const QString &name, DBItem &item)
    {
        const qint32 id = project.CreateItem(type, -1, name);
        item.SetNameAndID(name, id);
        item.SaveToDB(project);
    }

    QTemporaryDir dir;
    TProjektOptions options;
    TDataModuleForm project;
    TNetwork network;
    HydraulicCalcContext context;
};

// A network of the bench's settings, as the program makes one to calculate.
std::unique_ptr<TNetwork> NewNetwork(const BenchNetwork &bench)
{
    auto n = std::make_unique<TNetwork>();
    n->Assign(bench.network);
    n->ListIndex = bench.network.ListIndex;
    return n;
}

// A network of the bench's settings, opened and calculated; null, with the
// benchmark skipped, where it does not calculate.
std::unique_ptr<TNetwork> CalculatedNetwork(benchmark::State &state, BenchNetwork &bench)
{
    std::unique_ptr<TNetwork> n = NewNetwork(bench);
    if (!n->Prepare(bench.context, nullptr) || !n->Calculate(bench.context)) {
        state.SkipWithError("the network did not calculate");
        return nullptr;
    }
    return n;
}

// Closing a calculated network: the network and the graph's items.
void CloseNetwork(BenchNetwork &bench, std::unique_ptr<TNetwork> &n)
{
    n.reset();
    TNetworkGraf::Clear(bench.context);
}

// Opening and calculating are timed; closing the last run's network is not,
// as closing is no part of a calculation's time (BM_NetworkClose times it).
//
// The first calculation in the process also maps the memory that is kept
// for the next ones, and at the largest size it would be the only one
// timed: it is made once before, untimed, so that every size is timed as a
// calculation repeated in a session.
void RunNetwork(benchmark::State &state, bool store)
{
    BenchNetwork bench(int(state.range(0)));
    {
        std::unique_ptr<TNetwork> first = CalculatedNetwork(state, bench);
        if (!first)
            return;
        CloseNetwork(bench, first);
    }
    for (auto _ : state) {
        std::unique_ptr<TNetwork> n = CalculatedNetwork(state, bench);
        if (!n)
            return;
        if (store) {
            bench.project.BeginSession(QStringLiteral("store"));
            if (!n->StoreResults(bench.context)) {
                state.SkipWithError("the results were not stored");
                return;
            }
            bench.project.EndSession();
        }
        benchmark::DoNotOptimize(n->PressureRequest);
        state.PauseTiming();
        CloseNetwork(bench, n);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Closing a calculated network alone.
void CloseCalculatedNetwork(benchmark::State &state)
{
    BenchNetwork bench(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TNetwork> n = CalculatedNetwork(state, bench);
        if (!n)
            return;
        state.ResumeTiming();
        CloseNetwork(bench, n);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

// Building the graph and calculating a tree network of that many sections.
static void BM_NetworkPrepareCalculate(benchmark::State &state) { RunNetwork(state, false); }
BENCHMARK(BM_NetworkPrepareCalculate)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The same with the results stored into the project in one change session.
static void BM_NetworkPrepareCalculateStore(benchmark::State &state) { RunNetwork(state, true); }
BENCHMARK(BM_NetworkPrepareCalculateStore)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Destroying a calculated network of that many sections with its graph's items.
static void BM_NetworkClose(benchmark::State &state) { CloseCalculatedNetwork(state); }
BENCHMARK(BM_NetworkClose)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
