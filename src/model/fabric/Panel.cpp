/*
 * Builds structures from defaults, project options or a multi-layer material, and resets what a
 * calculation leaves behind. The constructors shown end in ClearResults(), so a new structure
 * starts without results.
 */
#include "Panel.h"

#include "core/ProgramState.h"
#include "core/Stream.h"
#include "storage/ProjektOptions.h"

#include <cmath>

bool GlassFactorConversion()
{
    return Program().GlassFactorConversion;
}

void SetGlassFactorConversion(bool on)
{
    Program().GlassFactorConversion = on;
}

float InverseRounded2(float v)
{
    // Keeps zero and negative coefficients away from the division.
    if (v <= 0)
        return 0;
    // For v = 8: 100 / 8 + 0.5 = 13, times 0.01 gives 0.13.
    return float(std::floor(100.0 / v + 0.5) * 0.01);
}

float InverseRounded1(float v)
{
    if (v <= 0)
        return 0;
    return float(std::floor(10.0 / v + 0.5) * 0.1);
}

Panel::Panel()
{
    ClearResults();
}

Panel::Panel(const TProjektOptions *options) : OtherSide(options)
{
    if (options) {
        OutSideTemp = options->Panel.OutSideTemp;
        InSideTemp = options->Panel.InSideTemp;
        OutSideRelHum = options->Panel.OutSideRelHum;
        InSideRelHum = options->Panel.InSideRelHum;
        DiffusionDays = options->Panel.DiffusionDays;
        FloorLevel = options->Panel.FloorLevel;
    }
    ClearResults();
}

Panel::Panel(const Material &material, const TProjektOptions *options) : Panel(options)
{
    Ordering = material.LayerOrdering;
    for (const SimpleLayer &record : material.Layers)
        Layers.push_back(Layer::CreateFromSimpleLayer(record));
    RenumberLayers();
    // The delegated constructor cleared the results while there were no layers yet; this call
    // reaches the ones just added.
    ClearResults();
}

Panel::~Panel() = default;

void Panel::ClearResults()
{
    Messages.Clear();
    CalculatedU = 0;
    kFromLayersOriginal = 0;
    kFromLayers = 0;
    FloorISOPszi = 0;
    FloorISOdt = 0;
    TotalR = 0;
    TotalVapourResistance = 0;
    WarmSidePressure = 0;
    WarmSideDewPoint = 0;
    VentilatedLayerIndex = 0;
    DryingDays = 0;
    DesignSurfaceTemp = 0;
    VentilationState = 0;
    VentilationRLoss = 0;
    // With simple 1 these values are input, not results, and clearing them would lose what the
    // user gave.
    if (simple != 1) {
        Mass = DampFactor = Delay = 0;
        HeatMass = HeatMass2 = 0;
        HeatCapacity = HeatCapacity2 = 0;
        FloorHeatAbsorb = 0;
    }
    for (Layer &layer : Layers)
        layer.ClearResults();
}

