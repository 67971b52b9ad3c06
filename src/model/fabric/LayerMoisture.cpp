/*
 * Works out the heat, vapour and moisture results of one layer at a time and keeps them in the
 * layer's run-time fields. Face values are passed in and handed back, so a walk over the structure
 * can feed one layer's result to the next. The resistances come first, because temperatures,
 * pressures and fluxes use them; the condensation zone follows, then the mean moisture, then the
 * messages. The drying and condensate steps at the end read those messages as their input, so they
 * must run after CollectMessages, which clears the set.
 */
#include "LayerMoisture.h"

#include "Layer.h"
#include "SaturationPressure.h"

#include "core/Languages.h"
#include "core/PrintfStringStream.h"
#include "core/SafeFormat.h"

#include <cmath>

namespace {


// The humidity is in percent here; callers that hold a fraction multiply it by 100 first.
float Sorption(const Layer &layer, double rh)
{
    return layer.GetSorptionMoisture(float(rh));
}

bool IsVentilatedAir(const Layer &layer)
{
    return layer.Type == mtAir && layer.Ventilled;
}

// The temperature rise from the cold to the warm face. It serves as a divisor in many places, so
// each of them first tests it or handles a span that is not positive.
double Span(const Layer &layer)
{
    return double(layer.TempWarm) - double(layer.TempCold);
}

} // namespace

// Takes the sorption point at index 9 as the moisture at saturation. A value of 0 or less is
// treated as missing data by CollectMessages and GetMoistureDataGap.
float GetSaturationMoisture(const Layer &layer)
{
    return layer.SorptionPoints[9];
}

// Normal and thick layers get mass and both resistances, an air layer only R; for other types
// nothing is touched.
void CalcResistances(Layer &layer, bool bypassed)
{
    if (layer.Type == mtNormal || layer.Type == mtThick) {
        // Thickness is in cm. A layer of 20 cm with density 1800 and a corrected conductivity of
        // 0.5 gives d = 0.2 m, a mass of 360 kg/m2 and R = 0.4.
        const double d = double(layer.Thickness) / 100.0;
        layer.Mass = float(double(layer.Thickness) * double(layer.Density) / 100.0);
        if (layer.Mass <= 0 && layer.Type == mtNormal)
            layer.Messages.Include(CalcMessage::NoMass);
        if (layer.ThermalCond > 0) {
            // A surcharge or factor typed so that the corrected conductivity
            // vanishes leaves the layer without a resistance of its own
            // rather than an infinite one.
            const double lambda = layer.GetCorrectedLambda();
            layer.R = lambda > 0 ? float(d / lambda) : 0.0f;
        } else {
            // Without a conductivity the material's own resistance is used, divided by the
            // modifier's factor and not scaled by thickness.
            layer.R = layer.GetCorrectedR();
        }
        // A bypassed layer drops out of the vapour path only; its mass and R stay as computed
        // above.
        if (bypassed)
            layer.VapourResistance = 0;
        else
            layer.VapourResistance = layer.VapourResistanceAtThickness();
    } else if (layer.Type == mtAir) {
        // A stored resistance that was never settled (0 in a file written
        // by hand) is taken from the layer's table at its thickness rather
        // than dropping the layer from the total.
        layer.R = layer.SettleAirLayerResistance();
    }
}

// Steps from the first face to the second and returns the temperature there, which is the next
// layer's t. R must be set already. With t = -10, q = 10 and R = 0.5 the second face is at -5.
// When the walk starts on the warm side q has to be negative, or TempWarm would come out below
// TempCold.
float SetTemperatures(Layer &layer, float t, float q, bool insideWarmer)
{
    layer.TempFirst = t;
    layer.TempSecond = float(double(t) + double(q) * double(layer.R));
    if (insideWarmer) {
        layer.TempCold = layer.TempFirst;
        layer.TempWarm = layer.TempSecond;
    } else {
        layer.TempCold = layer.TempSecond;
        layer.TempWarm = layer.TempFirst;
    }
    return layer.TempSecond;
}

// The same step for the vapour pressure, along a straight line that takes no account of
// saturation.
float SetVapourPressures(Layer &layer, float p, float g, bool insideWarmer)
{
    const float next = float(double(p) + double(g) * double(layer.VapourResistance));
    if (insideWarmer) {
        layer.LinearColdPressure = p;
        layer.LinearWarmPressure = next;
    } else {
        layer.LinearWarmPressure = p;
        layer.LinearColdPressure = next;
    }
    // The pressure step of a ventilated air layer comes after its second face, so it shows in the
    // value handed on but not in the layer's own two pressures. With next = 600 and SteamRes = 50
    // the following layer starts at 650 when walking towards the warm side and at 550 otherwise.
    if (IsVentilatedAir(layer))
        return float(insideWarmer ? double(next) + double(layer.SteamRes) : double(next) - double(layer.SteamRes));
    return next;
}

float GetVentilatedPressureStep(const Layer &layer)
{
    return layer.Ventilled ? layer.SteamRes : 0.0f;
}

// Takes one step from the warm face to the cold one: p comes in as the pressure at the warm face
// and leaves as that at the cold face, also when the result is false. FluxIn must be set before.
// True means that the pressure line rises above the saturation curve somewhere in the layer.
bool CheckCondensation(Layer &layer, float &p, float pOutside)
{
    layer.WarmPressure = p;
    if (IsVentilatedAir(layer))
        p = pOutside;
    else
        p = float(double(p) - double(layer.FluxIn) * double(layer.VapourResistance));
    layer.ColdPressure = p;
    layer.CondensationState = 0;
    const float ps = CalcSaturationPressure(layer.TempCold);
    const double dt = Span(layer);
    if (dt <= 0)
        return false;
    // Saturation pressure rises with temperature, so ps is the curve's lowest value in the layer.
    // A line that falls towards the cold side and starts below ps cannot reach it.
    if (layer.WarmPressure < ps)
        return false;
    if (layer.ColdPressure > ps)
        return true;
    // Pressure and temperature both run linearly through the layer, so the pressure is a straight
    // line over temperature. From 1200 to 400 across 10 degrees the slope is 80 per degree.
    const double g = (double(layer.WarmPressure) - double(layer.ColdPressure)) / dt;
    // The pressure line can touch the saturation curve inside the layer only
    // where its slope lies between the curve's slopes at the two faces, cold
    // face first whichever way the layer is walked.
    if (!(double(SaturationPressureSlope(layer.TempCold)) < g && g < double(SaturationPressureSlope(layer.TempWarm))))
        return false;
    // At h the curve is as steep as the line, which is where the two come closest. Comparing them
    // at this one temperature therefore decides for the whole layer.
    const float h = FindSlopeTemperature(layer.TempCold, layer.TempWarm, float(g));
    return double(CalcSaturationPressure(h))
           < double(layer.WarmPressure)
                 - double(layer.FluxIn) * double(layer.VapourResistance) * (double(layer.TempWarm) - double(h)) / dt;
}

// Sets the zone from pressures on the layer's line, where pc belongs to the cold face and pd to
// the warm one. The points pa and pb may lie outside the layer.
void SetCondensationZone(Layer &layer, float pa, float pb, float pc, float pd)
{
    const double cold = layer.TempCold;
    const double span = Span(layer);
    // Turns a pressure into the temperature at which the line has it. With pc = 400, pd = 1200 and
    // a layer from 0 to 10 degrees, 800 gives 5 and 1600 gives 15, beyond the warm face.
    auto tx = [&](double v) { return cold + (v - double(pc)) / (double(pd) - double(pc)) * span; };
    auto planeAtColdFace = [&] {
        layer.CondensationState = 1;
        layer.ZoneStart = layer.TempCold;
        layer.ZoneEnd = layer.TempCold;
    };
    // With nearly equal pressures tx would divide by almost nothing, so this test has to precede
    // its first use.
    if (std::fabs(double(pd) - double(pc)) < 0.01) {
        planeAtColdFace();
        return;
    }
    const double ta = tx(pa);
    // The warm-side point at or before the cold face: the tangent can only
    // touch there.
    if (ta - cold <= 0
        || double(SaturationPressureSlope(layer.TempCold)) > (double(pa) - double(CalcSaturationPressure(layer.TempCold))) / (ta - cold)) {
        planeAtColdFace();
        return;
    }
    layer.CondensationState = 2;
    layer.ZoneEnd = FindTangentTemperature(layer.TempCold, layer.TempWarm, float(ta), pa, true);
    layer.ZoneStart = FindTangentTemperature(layer.TempCold, layer.TempWarm, float(tx(pb)), pb, false);
}

// The flux that reaches the zone from the warm side: the pressure drop from pw to saturation at
// ZoneEnd, over the resistance in between. In a layer from 0 to 10 degrees with ZoneEnd 4,
// VapourResistance 5 and zw 2 the inner part is 3 and c is 5, so a drop of 500 gives 100. ZoneEnd
// must be set first.
float CalcFluxIn(Layer &layer, float zw, float pw)
{
    const double span = Span(layer);
    const double inside = span > 0 ? (double(layer.TempWarm) - double(layer.ZoneEnd)) * double(layer.VapourResistance) / span : 0.0;
    const double c = inside + double(zw);
    // Without resistance ahead of the zone the quotient has no value. The flux then follows from
    // the curve's slope at ZoneEnd, or is a very large finite number if the layer has no vapour
    // resistance either.
    if (c > 0)
        layer.FluxIn = float((double(pw) - double(CalcSaturationPressure(layer.ZoneEnd))) / c);
    else if (layer.VapourResistance > 0)
        layer.FluxIn = float(double(SaturationPressureSlope(layer.ZoneEnd)) * span / double(layer.VapourResistance));
    else
        layer.FluxIn = 1e10f;
    return layer.FluxIn;
}

// The counterpart on the cold side, from ZoneStart outwards. It also replaces ColdPressure.
float CalcFluxOut(Layer &layer, float zc, float pc)
{
    const double span = Span(layer);
    const double part = span > 0 ? (double(layer.ZoneStart) - double(layer.TempCold)) / span : 0.0;
    const double c = part * double(layer.VapourResistance) + double(zc);
    const double ps = CalcSaturationPressure(layer.ZoneStart);
    layer.FluxOut = c > 0 ? float((ps - double(pc)) / c) : 0.0f;
    // Only the part of the layer before the zone lowers the pressure. With part 0.4,
    // VapourResistance 5 and FluxOut 100 the cold face lies 200 below saturation at ZoneStart.
    layer.ColdPressure = float(ps - double(layer.VapourResistance) * double(layer.FluxOut) * part);
    return layer.FluxOut;
}

// Finds the zone from the layer's own face temperatures and pressures alone. If neither face is
// saturated and the line stays below the curve, CondensationState keeps the value it came with, so
// it has to be set beforehand, as CheckCondensation does.
void FindCondensationZone(Layer &layer)
{
    const double span = Span(layer);
    if (span < 0.0001) {
        layer.CondensationState = 0;
        return;
    }
    // A face counts as saturated when its pressure is less than 0.1 below the curve or anywhere
    // above it, which absorbs rounding.
    const bool coldSaturated = double(CalcSaturationPressure(layer.TempCold)) - double(layer.ColdPressure) < 0.1;
    const bool warmSaturated = double(CalcSaturationPressure(layer.TempWarm)) - double(layer.WarmPressure) < 0.1;
    if (coldSaturated && warmSaturated) {
        layer.ZoneStart = layer.TempCold;
        layer.ZoneEnd = layer.TempWarm;
        layer.CondensationState = 2;
        return;
    }
    const double g = (double(layer.WarmPressure) - double(layer.ColdPressure)) / span;
    if (coldSaturated) {
        layer.ZoneStart = layer.TempCold;
        // A line no steeper than the curve at the cold face drops below it at once, so condensate
        // forms only on that face. A steeper line runs above the curve, and the zone reaches to
        // the tangent drawn from the warm face.
        if (g <= double(SaturationPressureSlope(layer.TempCold))) {
            layer.ZoneEnd = layer.TempCold;
            layer.CondensationState = 1;
        } else {
            layer.ZoneEnd = FindTangentFromPoint(layer.TempCold, layer.TempWarm, layer.TempWarm, layer.WarmPressure);
            layer.CondensationState = 2;
        }
        return;
    }
    if (warmSaturated) {
        layer.ZoneEnd = layer.TempWarm;
        // Seen from the warm face, a line at least as steep as the curve falls away below it. This
        // gives state 0, not a plane as on the cold side.
        if (g >= double(SaturationPressureSlope(layer.TempWarm))) {
            layer.CondensationState = 0;
        } else {
            layer.ZoneStart = FindTangentFromPoint(layer.TempCold, layer.TempWarm, layer.TempCold, layer.ColdPressure);
            layer.CondensationState = 2;
        }
        return;
    }
    if (double(SaturationPressureSlope(layer.TempCold)) < g && g < double(SaturationPressureSlope(layer.TempWarm))) {
        const float f = FindSlopeTemperature(layer.TempCold, layer.TempWarm, float(g));
        // f is where line and curve come closest; only a line above the curve there cuts it, and
        // the zone lies between the tangents from the two faces.
        if (g * (double(f) - double(layer.TempCold)) + double(layer.ColdPressure) > double(CalcSaturationPressure(f))) {
            layer.ZoneStart = FindTangentFromPoint(layer.TempCold, layer.TempWarm, layer.TempCold, layer.ColdPressure);
            layer.ZoneEnd = FindTangentFromPoint(layer.TempCold, layer.TempWarm, layer.TempWarm, layer.WarmPressure);
            layer.CondensationState = 2;
        }
    }
}

// Returns the mean relative humidity as a fraction and the mean sorption moisture, for a pressure
// running linearly from pa to pb. Moisture is looked up for each sample and then averaged, since
// the sorption value of a mean humidity would differ wherever the sorption curve bends.
std::pair<float, float> GetMeanHumidity(const Layer &layer, float ta, float tb, float pa, float pb)
{
    auto phiAt = [](double t, double p) {
        const double ps = CalcSaturationPressure(float(t));
        return ps > 0 ? p / ps : 1.0;
    };
    const double a = ta;
    const double b = tb;
    if (std::fabs(b - a) > 0) {
        // The sixteen humidities do not depend on one another: worked out
        // first, their divisions overlap instead of waiting for each
        // sample's sorption lookup.
        constexpr int Samples = 16;
        // Samples sit in the middle of sixteen equal strips: from 0 to 16 degrees they are at 0.5,
        // 1.5 and so on up to 15.5.
        const double w = (b - a) / double(Samples);
        float phis[Samples];
        for (int i = 0; i < Samples; ++i) {
            const double t = a + w / 2.0 + w * i;
            phis[i] = float(phiAt(t, double(pa) + (t - a) * (double(pb) - double(pa)) / (b - a)));
        }
        double phiSum = 0;
        double moistureSum = 0;
        for (float phi : phis) {
            phiSum += phi;
            moistureSum += Sorption(layer, double(phi) * 100.0);
        }
        return {float(phiSum / double(Samples)), float(moistureSum / double(Samples))};
    }
    // Without a temperature difference there is nothing to sample and the slope would divide by
    // zero, so the two faces are averaged: 0.6 and 0.8 give 0.7.
    const float phiA = float(phiAt(a, pa));
    const float phiB = float(phiAt(b, pb));
    return {float((double(phiA) + double(phiB)) / 2.0),
            float((double(Sorption(layer, double(phiA) * 100.0)) + double(Sorption(layer, double(phiB) * 100.0))) / 2.0)};
}

void CalcMoisture(Layer &layer)
{
    // A moisture value entered for the layer takes precedence; otherwise the sorption curve
    // supplies it at 60 % for the start and at 75 % for the limit.
    layer.InitialMoisture = layer.InitialHumidity2 > 0 ? layer.InitialHumidity2 : Sorption(layer, 60);
    layer.PermittedMoisture = layer.PermitHumidity > 0 ? layer.PermitHumidity : Sorption(layer, 75);
    double phi;
    double moisture;
    const double span = Span(layer);
    // Temperature is linear over the thickness, so the temperature widths serve as shares of the
    // thickness. The zone itself counts as fully saturated. In a layer from 0 to 10 degrees with
    // the zone from 4 to 6 and humidities 0.8 and 0.7 beside it, phi is (3.2 + 2 + 2.8) / 10 =
    // 0.8. A mere plane has no width and takes the other branch.
    if (layer.CondensationState == 2 && span > 0) {
        const double w1 = double(layer.ZoneStart) - double(layer.TempCold);
        const double w2 = double(layer.ZoneEnd) - double(layer.ZoneStart);
        const double w3 = double(layer.TempWarm) - double(layer.ZoneEnd);
        const auto [phi1, m1] = GetMeanHumidity(layer, layer.TempCold, layer.ZoneStart, layer.ColdPressure,
                                                CalcSaturationPressure(layer.ZoneStart));
        const auto [phi3, m3] = GetMeanHumidity(layer, layer.ZoneEnd, layer.TempWarm, CalcSaturationPressure(layer.ZoneEnd),
                                                layer.WarmPressure);
        phi = (w1 * phi1 + w2 * 1.0 + w3 * phi3) / span;
        moisture = (w1 * m1 + w2 * double(GetSaturationMoisture(layer)) + w3 * m3) / span;
    } else {
        const auto [p, m] = GetMeanHumidity(layer, layer.TempCold, layer.TempWarm, layer.ColdPressure,
                                            float(double(layer.WarmPressure) - double(GetVentilatedPressureStep(layer))));
        phi = p;
        moisture = m;
    }
    layer.Moisture = float(moisture);
    // AddCondensate adds to this field, so each new moisture calculation has to start it at zero.
    layer.CondensateMoisture = 0;
    // A whole percent, halves rounded down.
    layer.MeanRelHumidity = float(std::ceil(double(float(phi)) * 100.0 - 0.5));
}

void CollectMessages(Layer &layer, bool bypassed, bool simple)
{
    // The numbers of the earlier steps (no mass, and the heat-storage,
    // periodic and absorption checks) stay, so that they reach the
    // structure's set with the others.
    const CalcMessageSet previous = layer.Messages;
    layer.Messages.Clear();
    for (CalcMessage n : {CalcMessage::NoMass, CalcMessage::NoHeatStorageData, CalcMessage::PeriodicDampingFailed,
                          CalcMessage::NoHeatAbsorptionData}) {
        if (previous.Contains(n))
            layer.Messages.Include(n);
    }
    // Nothing further is judged for a bypassed layer, not even a condensation state left in it.
    if (bypassed) {
        layer.Messages.Include(CalcMessage::BeyondVentilatedLayer);
        return;
    }
    if (layer.CondensationState != 0)
        layer.Messages.Include(CalcMessage::Condensation);
    if (simple || layer.Type != mtNormal)
        return;
    // The data at hand decide the test. With a saturation value and an entered limit, the moisture
    // is compared with that limit; if either is missing, the mean relative humidity is held
    // against 75 %.
    const float saturation = GetSaturationMoisture(layer);
    if (saturation <= 0) {
        layer.Messages.Include(CalcMessage::NoSaturationMoisture);
        if (layer.MeanRelHumidity > 75)
            layer.Messages.Include(CalcMessage::HumidAbove75);
    } else if (layer.PermitHumidity > 0) {
        if (layer.Moisture > layer.PermitHumidity)
            layer.Messages.Include(CalcMessage::AbovePermittedMoisture);
        if (layer.InitialHumidity >= saturation)
            layer.Messages.Include(CalcMessage::WetAtStart);
    } else if (layer.MeanRelHumidity > 75) {
        layer.Messages.Include(CalcMessage::HumidAbove75);
    }
}

// Moisture gained since the start, in kg/m3 x cm x %, negative for a layer that dried. A gain of 2
// % at density 1000 and 10 cm gives 20000, which is 2 kg/m2.
float GetExcessMoisture(const Layer &layer)
{
    if (layer.Type != mtNormal)
        return 0;
    return float((double(layer.Moisture) - double(layer.InitialMoisture)) * double(layer.Density) * double(layer.Thickness));
}

// The share of the room between initial and saturation moisture that is filled: 2 at the start, 4
// now and 10 at saturation give 0.25.
float GetMoistureRatio(const Layer &layer)
{
    if (layer.Type != mtNormal)
        return 0;
    const double room = double(GetSaturationMoisture(layer)) - double(layer.InitialMoisture);
    // A layer that starts at saturation has no room for condensate.
    if (room <= 0)
        return 0;
    return float((double(layer.Moisture) - double(layer.InitialMoisture)) / room);
}

bool CheckDrying(Layer &layer, float x)
{
    const CalcMessageSet &m = layer.Messages;
    if ((!m.Contains(CalcMessage::Condensation) && !m.Contains(CalcMessage::AbovePermittedMoisture)
         && !m.Contains(CalcMessage::HumidAbove75))
        || layer.Moisture <= 0)
        return true;
    if ((double(layer.PermittedMoisture) - double(layer.InitialMoisture)) / double(layer.Moisture) <= double(x))
        return false;
    layer.Messages.Include(CalcMessage::CondensateTakenUp);
    return true;
}

// The first gap found is the one reported. The negated comparisons also catch a value that is not
// a number.
MoistureDataGap GetMoistureDataGap(const Layer &layer)
{
    if (layer.Type != mtNormal)
        return MoistureDataGap::NotNormal;
    if (!(GetSaturationMoisture(layer) > 0))
        return MoistureDataGap::NoSaturationMoisture;
    if (!(double(layer.Density) * double(layer.Thickness) > 0))
        return MoistureDataGap::NoMass;
    return MoistureDataGap::None;
}

bool IsNextToCondensation(Layer &layer, const Layer *previous, const Layer *next)
{
    // A layer with a data gap gets no new mark here; only one it already carries is reported.
    if (GetMoistureDataGap(layer) != MoistureDataGap::None)
        return layer.Messages.Contains(CalcMessage::NextToCondensation);
    if (layer.Messages.Contains(CalcMessage::Condensation)) {
        layer.Messages.Include(CalcMessage::NextToCondensation);
        return true;
    }
    for (const Layer *other : {previous, next}) {
        if (!other || !other->Messages.Contains(CalcMessage::Condensation))
            continue;
        // Exact comparison works for a shared face because SetTemperatures returns the very value
        // it stored, and a plane copies the face temperature. Recomputing either side separately
        // could lose the match.
        if (layer.TempWarm == other->ZoneStart || layer.TempWarm == other->ZoneEnd || layer.TempCold == other->ZoneStart
            || layer.TempCold == other->ZoneEnd) {
            layer.Messages.Include(CalcMessage::NextToCondensation);
            break;
        }
    }
    return layer.Messages.Contains(CalcMessage::NextToCondensation);
}

bool MarkUncountedCondensate(Layer &layer, const Layer *previous, const Layer *next)
{
    if (layer.CondensationState == 0 || GetMoistureDataGap(layer) == MoistureDataGap::None)
        return false;
    // A plane lies on a face: a neighbour with moisture data on that face
    // takes up its condensate, and its sorption moisture shows it. A zone
    // runs inside the layer, where nothing counts it.
    if (layer.CondensationState == 1) {
        // The outermost layers lack a neighbour on one side, so either pointer may be null.
        // Comparing with ZoneStart is enough, because a plane has ZoneStart equal to ZoneEnd.
        for (const Layer *other : {previous, next}) {
            if (other && GetMoistureDataGap(*other) == MoistureDataGap::None
                && (other->TempWarm == layer.ZoneStart || other->TempCold == layer.ZoneStart))
                return false;
        }
    }
    layer.Messages.Include(CalcMessage::CondensateNotCounted);
    return true;
}

QString UncountedCondensateText(const Layer &layer, int number)
{
    if (!layer.Messages.Contains(CalcMessage::CondensateNotCounted))
        return {};
    const QString title = QString::number(number) + QStringLiteral(". (") + layer.GetName() + QStringLiteral(")");
    const TKVLanguages &texts = Languages();
    // The gap is worked out anew, as the message itself does not record the reason.
    switch (GetMoistureDataGap(layer)) {
    case MoistureDataGap::NotNormal:
        return SafeFormat(texts.GetLanguageText(PanelMessageKey(33)),
                          {title, texts.GetLanguageText(QStringLiteral("IDS_MATERIALTYPES+") + QString::number(layer.Type))});
    case MoistureDataGap::NoSaturationMoisture:
        return SafeFormat(texts.GetLanguageText(PanelMessageKey(34)), {title});
    case MoistureDataGap::NoMass:
        return SafeFormat(texts.GetLanguageText(PanelMessageKey(35)), {title});
    case MoistureDataGap::None:
        break;
    }
    return {};
}

// True means that the added condensate pushes the layer over its permitted moisture. Layers
// without the neighbour mark take up nothing.
bool AddCondensate(Layer &layer, float x)
{
    if (!layer.Messages.Contains(CalcMessage::NextToCondensation))
        return false;
    // Each call adds to the earlier ones. A ratio of 0.25 and x = 8000 at density 1000 and 10 cm
    // add 0.2. IsNextToCondensation marks only layers whose density times thickness is positive,
    // which the division relies on.
    layer.CondensateMoisture = float(double(layer.CondensateMoisture)
                                     + double(GetMoistureRatio(layer)) * double(x) / double(layer.Density) / double(layer.Thickness));
    if (double(layer.Moisture) + double(layer.CondensateMoisture) > double(layer.PermittedMoisture)) {
        layer.Messages.Include(CalcMessage::AbovePermittedMoisture);
        return true;
    }
    layer.Messages.Include(CalcMessage::CondensateTakenUp);
    return false;
}

void SetDryingTime(Layer &layer, float netFlux)
{
    // Moisture per area in kg/m3 x cm x % over a flux in 1e-6 g/(m2 s), in
    // years of 365 days.
    if (netFlux == 0) {
        // Zero here stands for no net flux, not for instant drying.
        layer.DryingTime = 0;
        return;
    }
    // One unit of kg/m3 x cm x % is 0.1 g/m2, which a flux of 1e-6 g/(m2 s) moves in 1e5 s, or
    // 0.003171 years. The minus sign turns a negative, drying flux into a positive time: density
    // 1000, 10 cm, 5 % down to 3 % and a flux of -100 give about 0.63 years.
    layer.DryingTime = float(double(layer.Density) * double(layer.Thickness)
                             * (double(layer.InitialHumidity) - double(layer.PermitHumidity)) * -0.003171 / double(netFlux));
}

QString PanelMessageKey(int n)
{
    return QStringLiteral("IDS_PANELMESSAGES+") + QString::number(n);
}

void WriteMessages(const Layer &layer, TPrintfStringStream &stream, const QString &separator, bool simple)
{
    const CalcMessageSet &m = layer.Messages;
    using enum CalcMessage;
    // Only these messages open an entry. A layer with nothing but, say, NoMass writes neither its
    // title nor the separator.
    if (!(m.Contains(WetAtStart) || m.Contains(AbovePermittedMoisture) || m.Contains(HumidAbove75) || m.Contains(Condensation)
          || m.Contains(NextToCondensation) || m.Contains(BeyondVentilatedLayer)))
        return;
    stream.WriteText(separator);
    // The name is the user's: in RTF it is escaped so that it cannot change
    // the document's structure.
    const QString title = QString::number(layer.Number) + QStringLiteral(". (") + layer.GetName() + QStringLiteral(")");
    if (stream.PlainText)
        stream.WriteText(title);
    else
        stream.WriteRtfUserText(true, title);
    stream.WriteLanguageText(PanelMessageKey(25), m.Contains(BeyondVentilatedLayer));
    stream.WriteLanguageText(PanelMessageKey(27), m.Contains(NextToCondensation));
    if (simple) {
        stream.WriteLanguageText(PanelMessageKey(19), m.Contains(Condensation));
    } else if (m.Contains(AbovePermittedMoisture) || m.Contains(HumidAbove75) || m.Contains(Condensation)) {
        // One text is chosen, by precedence: condensate taken up wins over an exceeded limit, and
        // that over plain condensation in a layer that is not of the normal type. A normal layer
        // with only condensation or high humidity keeps 21.
        int n = 21;
        if (m.Contains(CondensateTakenUp))
            n = 26;
        else if (m.Contains(AbovePermittedMoisture))
            n = 20;
        else if (layer.Type != mtNormal && m.Contains(Condensation))
            n = 19;
        stream.WriteLanguageText(PanelMessageKey(n), true);
        stream.WriteLanguageText(PanelMessageKey(14), m.Contains(NoSaturationMoisture));
    }
    if (m.Contains(WetAtStart)) {
        stream.WriteLanguageText(QStringLiteral("IDS_LAYERHUMBEGIN"), true);
        // A year without vapour resistance outranks the note that the layer dries within the year;
        // 29 remains when neither is set.
        const int n = m.Contains(NoVapourResistanceInYear) ? 9 : m.Contains(DriesWithinYear) ? 28 : 29;
        stream.WriteLanguageFloat(PanelMessageKey(n), true, float(double(layer.DryingTime) + 0.005));
    }
}
