// Irradiance on many planes over the climate year: the EN ISO 52010-1 plane
// results of every hour and the monthly sums, as the boundaries of a project
// ask for them after a project opens.
#include "climate/ENISO52010.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

ENISO52010 &Year()
{
    static ENISO52010 sun(QStringLiteral(KV_CLIMATE_ARCHIVE), QStringLiteral("TNM_Met.xml"));
    if (!sun.LoadError().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(sun.LoadError()));
        std::abort();
    }
    return sun;
}

// Arguments: planes, days of the year (24 hours each).
void BM_PlaneIrradiance(benchmark::State &state)
{
    const int planes = int(state.range(0));
    ENISO52010 sun = Year();
    sun.Days.resize(size_t(state.range(1)));
    for (auto _ : state) {
        sun.Clear();
        double sum = 0;
        for (int k = 0; k < planes; ++k) {
            const qint16 p = sun.GetPlaneIndex(float(k * 5 % 360), float(90 - 15 * (k / 72)));
            sum += sun.GetPlaneIrradiation(p, -1).Series1[5];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["plane-hours/s"] =
        benchmark::Counter(double(planes) * double(state.range(1)) * 24, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_PlaneIrradiance)
    ->Args({100, 365})
    ->Args({10, 365})
    ->Args({50, 365})
    ->Args({200, 365})
    ->Args({100, 91})
    ->Args({100, 182})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
