/*
 * Times CalculateU on a twelve-layer wall in two variants, humid and dry indoor air, so that their
 * difference shows what condensation costs. The helpers fill a Panel by hand, layer by layer and
 * correction by correction. Each benchmark builds its wall once, before the timed loop, so the
 * loop measures the calculation alone, repeated on the same Panel object.
 */
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"

#include <benchmark/benchmark.h>

namespace {

Layer MakeLayer(const char *name, float d, float lambda, float mu, float rho, float c)
{
    Layer l;
    l.SetName(QString::fromUtf8(name));
    l.Type = mtNormal;
    l.Thickness = d;
    l.ThermalCond = lambda;
    l.SteamDiffResNum = mu;
    l.Density = rho;
    l.HeatCapacity = c;
    // Every layer gets the same ten sorption points, so layers differ only in name, thickness and
    // the four material values passed in.
    l.SorptionPoints = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.5f, 2.5f, 8.0f};
    return l;
}

ThermalBridgeModifier Correction(qint16 type, float size, float value)
{
    ThermalBridgeModifier m;
    m.Type = type;
    m.Size = size;
    m.Value = value;
    m.AirVoidsR = m.FixingElementsR = m.InvertedRoofR = 2.5f;
    m.FixingElementsThermalCond = 50;
    m.FixingElementsSurface = 12.6f;
    m.FixingElementsd0 = m.FixingElementsd1 = 10;
    return m;
}

// An outside wall of twelve layers with interstitial condensation, so that
// every step runs: storage, damping, the Glaser search and the drying check.
Panel TwelveLayerWall()
{
    Panel p;
    p.Type.Set(0);
    p.simple = 0;
    p.Rse = 0.04f;
    p.Rsi = 0.13f;
    p.OutSideTemp = -2;
    p.InSideTemp = 20;
    p.OutSideRelHum = 90;
    p.InSideRelHum = 65;
    p.DiffusionDays = 60;
    const struct {
        const char *name;
        float d, lambda, mu, rho, c;
    } layers[] = {
        {"render", 1, 0.7f, 15, 1600, 0.84f},   {"brick", 12, 0.6f, 8, 1500, 0.88f},
        {"mortar", 1, 0.9f, 20, 1800, 0.88f},   {"brick", 12, 0.6f, 8, 1500, 0.88f},
        {"board", 2, 0.13f, 50, 600, 1.6f},     {"wool", 5, 0.04f, 1, 50, 1.03f},
        {"wool", 5, 0.04f, 1, 50, 1.03f},       {"wool", 5, 0.04f, 1, 50, 1.03f},
        {"OSB", 1.5f, 0.13f, 50, 650, 1.7f},    {"gypsum", 1.25f, 0.25f, 8, 900, 1.0f},
        {"gypsum", 1.25f, 0.25f, 8, 900, 1.0f}, {"paint", 0.1f, 0.2f, 100, 1200, 1.0f},
    };
    for (const auto &l : layers)
        p.Layers.push_back(MakeLayer(l.name, l.d, l.lambda, l.mu, l.rho, l.c));
    // Six corrections, one for each type listed; 3 is not among them. Type 2 gets size 0.05 and
    // the others 1.0, all with value 0.01.
    for (qint16 type : {qint16(0), qint16(1), qint16(2), qint16(4), qint16(5), qint16(6)})
        p.ThermalBridgeModifiers.push_back(Correction(type, type == 2 ? 0.05f : 1.0f, 0.01f));
    return p;
}

} // namespace

static void BM_CalculateU12Layers(benchmark::State &state)
{
    Panel p = TwelveLayerWall();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalculateU(p));
        // The call leaves p.k in the panel; marking it as used too keeps the compiler from
        // dropping the work behind it.
        benchmark::DoNotOptimize(p.k);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculateU12Layers);

// The same wall in dry indoor air: no condensation zone, so the Glaser
// search and the drying check have nothing to do.
static void BM_CalculateU12LayersDry(benchmark::State &state)
{
    Panel p = TwelveLayerWall();
    // Only the indoor humidity changes, from 65 to 30, so any difference in time comes from that.
    p.InSideRelHum = 30;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalculateU(p));
        benchmark::DoNotOptimize(p.k);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculateU12LayersDry);

BENCHMARK_MAIN();
