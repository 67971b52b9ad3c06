// The device database: loading the starter catalogue into a fresh store,
// opening it (its directory alone, and with every item's record read once,
// as the program opens it), and a thousand look-ups by name through the item caches once they hold the
// items (the network calculation's pattern).

#include "devicedb/items/DeviceDBCatalogue.h"
#include "devicedb/items/DeviceDBRecordCheck.h"
#include "devicedb/items/ItemCaches.h"

#include "core/ProgramState.h"
#include "storage/DeviceDBStore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kCatalogue = QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml");

void BM_LoadStarterCatalogue(benchmark::State &state)
{
    ScopedProgramState program;
    int items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto store = std::make_unique<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'),
                                                             QStringLiteral("b.kxd"));
        state.ResumeTiming();
        const CatalogueLoadResult result = LoadCatalogueSources(*store, {kCatalogue});
        items = result.Items;
        if (!result.Ok())
            state.SkipWithError("the catalogue did not load");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_LoadStarterCatalogue)->Unit(benchmark::kMillisecond);

// The opening of a device database that holds the starter catalogue: with
// the argument 0 the directory is read, with 1 every item's record is read
// once as well (CheckAndMarkDeviceDBRecords).
void BM_OpenStarterDeviceDatabase(benchmark::State &state)
{
    ScopedProgramState program;
    QTemporaryDir dir;
    int records = 0;
    {
        TDeviceDataModuleForm store(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("b.kxd"));
        if (!LoadCatalogueSources(store, {kCatalogue}).Ok() || !store.Save())
            state.SkipWithError("the catalogue did not load");
        records = int(store.Directory().size());
    }
    const bool check = state.range(0) != 0;
    for (auto _ : state) {
        TDeviceDataModuleForm store(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("b.kxd"));
        if (check && !CheckAndMarkDeviceDBRecords(store).Damaged.isEmpty())
            state.SkipWithError("the catalogue is damaged");
        benchmark::DoNotOptimize(store.Directory().size());
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_OpenStarterDeviceDatabase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ThousandCachedLookups(benchmark::State &state)
{
    ScopedProgramState program;
    QTemporaryDir dir;
    Program().DeviceDatabase =
        std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("b.kxd"));
    if (!LoadCatalogueSources(*Program().DeviceDatabase, {kCatalogue}).Ok())
        state.SkipWithError("the catalogue did not load");
    const QString tubes[] = {QStringLiteral("Acélcső EN 10255 közepes"), QStringLiteral("Rézcső EN 1057"),
                             QStringLiteral("PE-X cső SDR 11")};
    const QString radiator = QStringLiteral("Lapradiátor acél");
    const QString water = QStringLiteral("Víz");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            switch (i % 4) {
            case 0:
            case 1:
                benchmark::DoNotOptimize(TubeCache().Get(tubes[i % 3]));
                break;
            case 2:
                benchmark::DoNotOptimize(RadiatorCache().Get(radiator));
                break;
            default:
                benchmark::DoNotOptimize(MediumCache().Get(water));
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandCachedLookups)->Unit(benchmark::kMicrosecond);

// The same look-ups with the caches emptied before each thousand: every
// first request decodes its item from the store.
void BM_ThousandLookupsFromAnEmptyCache(benchmark::State &state)
{
    ScopedProgramState program;
    QTemporaryDir dir;
    Program().DeviceDatabase =
        std::make_shared<TDeviceDataModuleForm>(nullptr, dir.path() + QLatin1Char('/'), QStringLiteral("b.kxd"));
    if (!LoadCatalogueSources(*Program().DeviceDatabase, {kCatalogue}).Ok())
        state.SkipWithError("the catalogue did not load");
    for (auto _ : state) {
        Program().DeviceDatabase->ClearCaches();
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(RadiatorCache().Get(QStringLiteral("Lapradiátor acél")));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandLookupsFromAnEmptyCache)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
