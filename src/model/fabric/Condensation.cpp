/*
 * Works out temperatures, vapour pressures and condensation in the layers of a panel, judges how
 * the moisture dries, and converts between temperatures and positions in the panel's diagram.
 * CalcTemperatures has to run first, since the moisture and surface functions read the layers'
 * face temperatures. CalcMoistureBalance then sets the straight-line pressures, lets
 * CalcCondensation search for condensation from the warm side and ends in CheckMoisture, which
 * adds messages and drying times. CheckYearlyMoisture repeats the search on a copy under twelve
 * monthly climates. Results are stored in the Panel and its layers. Ordering 0 means that layer 0
 * is the outermost one.
 */
#include "Condensation.h"

#include "LayerMoisture.h"
#include "Panel.h"
#include "SaturationPressure.h"

#include "storage/ProgramOptions.h"
#include "storage/ProjektOptions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct MonthlyClimate {
    float InSideTemp;
    float InSideRelHum;
    float OutSideTemp;
    float OutSideRelHum;
};

// Humidities are in percent. In each month the inside is warmer than the outside, by 1 degree at
// the least (26 against 25), which the yearly check relies on when it takes the inside as the warm
// side.
const std::array<MonthlyClimate, 12> YearlyClimate{{
    {20, 65, -2, 90},
    {20, 65, 0, 85},
    {20, 65, 5, 74},
    {20, 65, 13, 73},
    {22, 70, 19, 70},
    {24, 70, 22, 70},
    {26, 70, 25, 63},
    {24, 70, 23, 67},
    {22, 70, 18, 73},
    {20, 65, 12, 80},
    {20, 65, 5, 86},
    {20, 65, 0, 91},
}};

// The layers of a run in walk order.
class Run {
public:
    Run(Panel &panel, int first, int count, bool fromEnd) : m_panel(panel), m_first(first), m_count(count), m_fromEnd(fromEnd) {}
    int Count() const { return m_count; }
    // Position 0 is where the walk starts. With first 2, count 3 and fromEnd, positions 0, 1, 2
    // are layers 4, 3, 2. There is no range check, so first and count must lie within the panel's
    // layers.
    Layer &At(int j) const { return m_panel.Layers[size_t(m_fromEnd ? m_first + m_count - 1 - j : m_first + j)]; }

private:
    Panel &m_panel;
    int m_first;
    int m_count;
    bool m_fromEnd;
};

float AirPressure(float t, float rh)
{
    return float(double(CalcSaturationPressure(t)) * double(rh) / 100.0);
}

Layer &Innermost(Panel &panel)
{
    return panel.Ordering == 0 ? panel.Layers.back() : panel.Layers.front();
}

// The ventilated layer itself counts as bypassed, together with the layers on its outer side. With
// index 1 of four layers these are 0 and 1 for Ordering 0, and 1 to 3 otherwise. A negative index
// means no ventilated layer.
bool IsBypassed(const Panel &panel, int index)
{
    const int vent = panel.VentilatedLayerIndex;
    if (vent < 0)
        return false;
    return panel.Ordering == 0 ? index <= vent : index >= vent;
}

// The zone of L from the start pressure pz; a plane at L's warm face becomes
// a zone ending there.
void SetZoneFrom(Layer &l, float pz, float pColdSide, float p, float pEnter)
{
    SetCondensationZone(l, pz, pColdSide, p, pEnter);
    // State 1 is a plane and 2 a zone. As a zone, the layer is later treated by the zone branch of
    // CalcCondensation, where extraAt adds its whole vapour resistance to the path towards the
    // next plane; as a plane it would add none.
    if (l.CondensationState == 1 && l.TempWarm == l.ZoneStart) {
        l.CondensationState = 2;
        l.ZoneEnd = l.TempWarm;
    }
}

} // namespace

// The panel's own option wins over the program's: if it is present with another value than
// "Simple", the result is false even when the program asks for the simple method.
bool IsSimpleDiagramCalc(const Panel &panel, const TProgramOptions *program)
{
    const QString option = QStringLiteral("DiagramCalc");
    if (panel.OptionsList.HasOption(option))
        return panel.OptionsList.GetValue(option) == QLatin1String("Simple");
    return program && program->SimpleHumidityCalculation;
}

// Walks from the outside inwards, whatever the order of the layers. The step is the temperature
// change per unit of resistance: 20 inside, -5 outside and a total of 2.5 give 10, so an Rse of
// 0.04 puts the outer surface at -4.6. Without layers or a positive total resistance the old
// temperatures remain.
void CalcTemperatures(Panel &panel)
{
    if (panel.Layers.empty() || !(panel.TotalR > 0))
        return;
    const double step = (double(panel.InSideTemp) - double(panel.OutSideTemp)) / double(panel.TotalR);
    float t = panel.OutSideTemp;
    if (panel.Rse > 0)
        t = float(double(t) + double(panel.Rse) * step);
    const int n = int(panel.Layers.size());
    for (int i = 0; i < n; ++i) {
        Layer &l = panel.Layers[size_t(panel.Ordering == 0 ? i : n - 1 - i)];
        t = SetTemperatures(l, t, float(step), panel.InsideWarmer);
    }
}

// Scales the surface's temperature drop to the design outside temperature, as the drop is
// proportional to the difference between the two airs. With 20 inside, -5 outside and a surface at
// 17.5, the drop of 2.5 becomes 2.5 x 35 / 25 = 3.5 at -15, so the result is 16.5. The first
// condition also keeps the divisor from being zero.
void CalcDesignSurfaceTemp(Panel &panel, const TProjektOptions *options)
{
    if (!(panel.OutSideTemp < panel.InSideTemp) || panel.Layers.empty())
        return;
    const double te = options ? double(options->Heating.OutSideTemp) : -15.0;
    const double ti = panel.InSideTemp;
    const double tsi = Innermost(panel).TempWarm;
    panel.DesignSurfaceTemp = float(ti - (ti - tsi) * (te - ti) / (double(panel.OutSideTemp) - ti));
}

// The vapour pressure of the room air is set against the saturation pressure at the design surface
// temperature, so CalcDesignSurfaceTemp must have run. The result is capped at 100 percent, which
// is also returned when the saturation pressure is not positive.
float GetDesignSurfaceRelHum(const Panel &panel)
{
    const double ps = CalcSaturationPressure(panel.DesignSurfaceTemp);
    const double p = double(CalcSaturationPressure(panel.InSideTemp)) * double(panel.InSideRelHum) / 100.0;
    if (!(ps > 0))
        return 100;
    return float(std::min(p * 100.0 / ps, 100.0));
}

// Gives the pressures as they would be without condensation, from the outside inwards. The
// pressure step of a ventilated layer is taken off first, and the remaining difference is spread
// over the layers in proportion to their vapour resistance.
void CalcVapourPressures(Panel &panel)
{
    if (panel.Layers.empty() || !(panel.TotalVapourResistance > 0))
        return;
    double pv = 0;
    if (panel.VentilatedLayerIndex >= 0)
        pv = GetVentilatedPressureStep(panel.Layers[size_t(panel.VentilatedLayerIndex)]);
    const double pOut = AirPressure(panel.OutSideTemp, panel.OutSideRelHum);
    const double pIn = AirPressure(panel.InSideTemp, panel.InSideRelHum);
    const float step = float((pIn - pOut - pv) / double(panel.TotalVapourResistance));
    float p = float(pOut);
    const int n = int(panel.Layers.size());
    for (int i = 0; i < n; ++i) {
        Layer &l = panel.Layers[size_t(panel.Ordering == 0 ? i : n - 1 - i)];
        p = SetVapourPressures(l, p, step, panel.InsideWarmer);
    }
}

// Air cannot enter the structure with more vapour than the surface can hold, so the lower of the
// two pressures is returned. When the surface limits it, the dew point lies between surface and
// air temperature and the panel gets the surface message; otherwise dewPoint is the surface
// temperature.
float GetWarmSidePressure(Panel &panel, float t, float rh, float tSurface, float &dewPoint)
{
    const float p = AirPressure(t, rh);
    const float ps = CalcSaturationPressure(tSurface);
    if (ps < p) {
        dewPoint = FindDewPoint(tSurface, t, p);
        panel.Messages.Include(CalcMessage::SurfaceCondensation);
        return ps;
    }
    dewPoint = tSurface;
    return p;
}

// Sets one flux for the walk positions from up to but not including to, driven by the pressure
// pStart and ending at the condensation in layer plane. The pressures then fall along the way by
// resistance times flux. extraR is the part of an earlier layer that the vapour still has to cross
// before position from.
float SpreadFluxToPlane(Panel &panel, int first, int count, int from, int to, int plane, float pStart, bool fromEnd,
                        float extraR)
{
    const Run run(panel, first, count, fromEnd);
    double x = extraR;
    for (int j = from; j < to; ++j)
        x += run.At(j).VapourResistance;
    const float flux = CalcFluxIn(run.At(plane), float(x), pStart);
    // The pressure where the run starts is the start pressure less the fall
    // over the extra resistance before it (none for a plane at a face).
    float p = float(double(pStart) - double(extraR) * double(flux));
    for (int j = from; j < to; ++j) {
        Layer &l = run.At(j);
        l.FluxIn = flux;
        l.FluxOut = flux;
        l.WarmPressure = p;
        p = float(double(p) - double(l.VapourResistance) * double(flux));
        l.ColdPressure = p;
    }
    // The layer that holds the plane is not part of the loop but needs the pressure that arrives
    // at its warm face.
    if (to < count)
        run.At(to).WarmPressure = p;
    return flux;
}

// The counterpart for the cold side: the flux from the plane to the end of the run is set by the
// pressure pEnd there. Only fluxes are stored; the pressures of these layers follow when the walk
// in CalcCondensation reaches them.
float SpreadFluxFromPlane(Panel &panel, int first, int count, int from, int plane, float pEnd, bool fromEnd)
{
    const Run run(panel, first, count, fromEnd);
    double x = 0;
    for (int j = from; j < count; ++j)
        x += run.At(j).VapourResistance;
    const float flux = CalcFluxOut(run.At(plane), float(x), pEnd);
    for (int j = from; j < count; ++j) {
        run.At(j).FluxIn = flux;
        run.At(j).FluxOut = flux;
    }
    return flux;
}

// First assumes one flux through the run, then walks from the warm side and corrects it wherever a
// layer condenses. Each new plane or zone changes the outflow of the nearest one before it, which
// may shrink or vanish as a result. ventIndex counts from layer first, not from the start of the
// walk. False means that the ventilated layer's pressure step had to be cut; the search is
// completed all the same.
bool CalcCondensation(Panel &panel, float pWarm, float pCold, int first, int count, bool fromEnd, int ventIndex)
{
    if (count <= 0)
        return true;
    const Run run(panel, first, count, fromEnd);
    double s = 0;
    for (int j = 0; j < count; ++j)
        s += run.At(j).VapourResistance;

    bool ok = true;
    double g = 0;
    // Turns the index into a walk position: with five layers, index 1 is position 3 when the walk
    // starts at the end.
    const int ventPos = ventIndex < 0 ? -1 : (fromEnd ? count - 1 - ventIndex : ventIndex);
    if (ventPos >= 0 && ventPos < count) {
        const Layer &vent = run.At(ventPos);
        g = GetVentilatedPressureStep(vent);
        const double ps = CalcSaturationPressure(vent.TempWarm);
        // The pressure beyond the step may not exceed saturation at the ventilated layer's warm
        // face. The step is cut so that pColdSide becomes just that saturation pressure.
        if (ps <= double(pCold) + g) {
            g = ps - double(pCold);
            ok = false;
        }
    }
    const float pColdSide = float(double(pCold) + g);
    // A run without vapour resistance carries no flux of its own.
    const float flux = s > 0 ? float((double(pWarm) - double(pCold) - g) / s) : 0.0f;
    for (int j = 0; j < count; ++j) {
        Layer &l = run.At(j);
        // Layers on the cold side of the ventilated one start with no flux, since the vapour from
        // the warm side is taken not to pass it.
        const bool behindVent = ventPos >= 0 && j > ventPos;
        l.FluxIn = behindVent ? 0.0f : flux;
        l.FluxOut = l.FluxIn;
    }

    float p = pWarm;
    for (int j = 0; j < count; ++j) {
        Layer &l = run.At(j);
        const float pEnter = p;
        if (!CheckCondensation(l, p, pCold))
            continue;
        // Repeats for the same layer until its balance with the condensation before it holds.
        // Every continue clears the state of one earlier layer, so the loop ends at the latest
        // when none is left and the first branch applies.
        for (;;) {
            int previous = -1;
            for (int k = j - 1; k >= 0; --k) {
                if (run.At(k).CondensationState != 0) {
                    previous = k;
                    break;
                }
            }
            // Without earlier condensation the vapour comes straight from the warm surface, so the
            // flux is set from the start of the run to this layer and from here to the cold side.
            if (previous < 0) {
                SetCondensationZone(l, pWarm, pColdSide, p, pEnter);
                SpreadFluxToPlane(panel, first, count, 0, j, j, pWarm, fromEnd, 0);
                SpreadFluxFromPlane(panel, first, count, j + 1, j, pColdSide, fromEnd);
                p = l.ColdPressure;
                break;
            }
            Layer &pl = run.At(previous);
            const double span = double(pl.TempWarm) - double(pl.TempCold);
            auto keep = [&](float f) {
                // What leaves the earlier plane is what reaches this one.
                pl.FluxOut = f;
                SpreadFluxFromPlane(panel, first, count, j + 1, j, pColdSide, fromEnd);
                p = l.ColdPressure;
            };
            // A plane, or a zone that reaches the layer's cold face, gives off vapour at the
            // saturation pressure of ZoneStart, with no further resistance of its own layer in
            // between.
            if (pl.CondensationState == 1 || pl.ZoneStart == pl.TempCold) {
                const float pz = CalcSaturationPressure(pl.ZoneStart);
                SetZoneFrom(l, pz, pColdSide, p, pEnter);
                const float f = SpreadFluxToPlane(panel, first, count, previous + 1, j, j, pz, fromEnd, 0);
                if (pl.CondensationState == 1) {
                    // More would leave the earlier plane than arrives there, so no condensate can
                    // stay. With 2 arriving and 3 leaving the plane is dropped and the search
                    // repeated from the one before; with 3 arriving and 2 leaving it is kept and 1
                    // condenses.
                    if (pl.FluxIn < f) {
                        pl.CondensationState = 0;
                        continue;
                    }
                    keep(f);
                    break;
                }
                // The right side is the flux that the saturation curve allows at the zone's cold
                // face: its slope per degree times the layer's degrees per unit of vapour
                // resistance. Up to that flux the zone may reach the face; above it the pressure
                // line would cut the curve, and the boundary has to move inwards.
                const double slope = SaturationPressureSlope(pl.ZoneStart);
                if (pl.VapourResistance > 0 && double(f) <= span * slope / double(pl.VapourResistance)) {
                    keep(f);
                    break;
                }
            }
            // A zone whose outflow must leave it further inside: its cold
            // boundary moves up to where the outflow line is a tangent.
            auto extraAt = [&](double t) {
                return span > 0 ? float(double(pl.VapourResistance) * (t - double(pl.TempCold)) / span) : 0.0f;
            };
            // The extreme case is tried first: the zone shrunk to its warm edge. If even then more
            // flows out than comes in, the zone cannot exist and is cleared. This also ensures
            // that the bisection runs just for a zone that remains.
            SetZoneFrom(l, CalcSaturationPressure(pl.ZoneEnd), pColdSide, p, pEnter);
            float f = SpreadFluxToPlane(panel, first, count, previous + 1, j, j, CalcSaturationPressure(pl.ZoneEnd),
                                        fromEnd, extraAt(pl.ZoneEnd));
            if (f > pl.FluxIn) {
                pl.CondensationState = 0;
                continue;
            }
            float lo = pl.ZoneStart;
            float hi = pl.ZoneEnd;
            float t = pl.ZoneStart;
            // Halves the range until it is at most 0.001 degrees wide; 10 degrees take 14 rounds.
            // An outflow line flatter than the saturation curve lets the boundary move to the
            // colder side, a steeper one moves it to the warmer side. Layer l and f are
            // recalculated for each trial, so after the loop they belong to the last t.
            while (double(hi) - double(lo) > 0.001) {
                t = float((double(lo) + double(hi)) / 2.0);
                const float pz = CalcSaturationPressure(t);
                SetZoneFrom(l, pz, pColdSide, p, pEnter);
                f = SpreadFluxToPlane(panel, first, count, previous + 1, j, j, pz, fromEnd, extraAt(t));
                // f x extra / (t - cold face): the outflow line's slope per K.
                const double outflowSlope = span > 0 ? double(f) * double(pl.VapourResistance) / span : 0.0;
                if (outflowSlope < double(SaturationPressureSlope(t)))
                    hi = t;
                else
                    lo = t;
            }
            pl.ZoneStart = t;
            keep(f);
            break;
        }
    }
    return ok;
}

// Judges the layers once CalcCondensation has set fluxes and zones. The simple method ends with
// the collected messages; otherwise the yearly check and the drying estimate follow, each only if
// the messages give a reason for it.
void CheckMoisture(Panel &panel, bool fromEnd, const TProgramOptions *program)
{
    const bool simple = IsSimpleDiagramCalc(panel, program);
    for (int i = 0; i < int(panel.Layers.size()); ++i) {
        Layer &l = panel.Layers[size_t(i)];
        CollectMessages(l, IsBypassed(panel, i), simple);
        panel.Messages |= l.Messages;
    }
    if (simple)
        return;
    if (panel.Messages.Contains(CalcMessage::WetAtStart)) {
        // The yearly check overwrites climate, temperatures and fluxes, so it works on a copy.
        // Messages and drying times are written to the panel itself, which is passed as the
        // source.
        Panel copy(panel);
        if (CheckYearlyMoisture(copy, panel))
            panel.Messages.Include(CalcMessage::DriesWithinYear);
    }
    if (!panel.Messages.Contains(CalcMessage::Condensation) && !panel.Messages.Contains(CalcMessage::AbovePermittedMoisture)
        && !panel.Messages.Contains(CalcMessage::HumidAbove75))
        return;
    const double h = double(panel.DiffusionDays) * 24.0;
    if (h <= 0) {
        panel.Messages.Include(CalcMessage::NoDiffusionPeriod);
        return;
    }
    // The drying sum counts the moisture of layers with moisture data only:
    // condensate that none of them holds would be left out of it, and a
    // drying time from that sum would say nothing.
    bool uncounted = false;
    const int layers = int(panel.Layers.size());
    for (int i = 0; i < layers; ++i) {
        const Layer *previous = i > 0 ? &panel.Layers[size_t(i - 1)] : nullptr;
        const Layer *next = i + 1 < layers ? &panel.Layers[size_t(i + 1)] : nullptr;
        // The call stands before the || on purpose: the other way round it would be skipped after
        // the first hit, and further layers would stay unmarked.
        uncounted = MarkUncountedCondensate(panel.Layers[size_t(i)], previous, next) || uncounted;
    }
    if (uncounted) {
        panel.Messages.Include(CalcMessage::CondensateNotCounted);
        return;
    }
    double e = 0;
    for (const Layer &l : panel.Layers)
        e += GetExcessMoisture(l);
    const double f = (fromEnd ? panel.Layers.back() : panel.Layers.front()).FluxIn;
    // Nothing flows in from the warm side: no drying time can be given.
    if (f == 0) {
        panel.DryingDays = 0;
        panel.Messages.Include(CalcMessage::NoWarmSideFlux);
        return;
    }
    // An excess of 0.36 with a flux of 0.1 gives 100 hours, or about 4.17 days. For a diffusion
    // period of 60 days, 1440 hours, s is then 1340 hours left after drying.
    const double hours = e / f / 0.036;
    panel.DryingDays = float(hours / 24.0);
    const double s = h - hours;
    if (s <= 0) {
        panel.Messages.Include(CalcMessage::NotDryWithinPeriod);
        // h - s is the drying time, so this is the part of it that the period covers: 1440 of 2880
        // hours give 0.5. The divisor is not zero, because in this branch the drying time is at
        // least h, which is positive.
        const float fraction = float(h / (h - s));
        int failing = 0;
        // CheckDrying is called for every layer, also after a failure. The panel counts as taking
        // up the condensate only if no layer fails.
        for (Layer &l : panel.Layers) {
            if (!CheckDrying(l, fraction))
                ++failing;
        }
        if (failing == 0)
            panel.Messages.Include(CalcMessage::CondensateTakenUp);
        return;
    }
    panel.Messages.Include(CalcMessage::DriesWithinPeriod);
    if (!panel.Messages.Contains(CalcMessage::Condensation))
        return;
    // Vapour still flows in during the hours left after drying, and that amount is shared among
    // the layers at the condensation by their moisture ratio. A total of zero means that no layer
    // can take a share, and the division is skipped.
    double total = 0;
    const int n = int(panel.Layers.size());
    for (int i = 0; i < n; ++i) {
        Layer &l = panel.Layers[size_t(i)];
        const Layer *previous = i > 0 ? &panel.Layers[size_t(i - 1)] : nullptr;
        const Layer *next = i + 1 < n ? &panel.Layers[size_t(i + 1)] : nullptr;
        if (IsNextToCondensation(l, previous, next))
            total += GetMoistureRatio(l);
    }
    if (total > 0) {
        // With s = 1000, a flux of 0.1 and a total of 2 the amount is 1000 x 0.1 / 2 x 0.036 = 1.8
        // per unit of moisture ratio.
        const float amount = float(s * f / total * 0.036);
        for (Layer &l : panel.Layers) {
            if (AddCondensate(l, amount))
                panel.Messages.Include(CalcMessage::AbovePermittedMoisture);
        }
    }
}

// Sums, for each layer that starts wet, the vapour flowing in less the vapour flowing out over
// twelve months; a negative sum means that it dries. copy is overwritten month by month, while
// source supplies the WetAtStart marks and receives the results. Returns true only if no wet layer
// fails, but a single layer can get its own DriesWithinYear message although the result is false.
bool CheckYearlyMoisture(Panel &copy, Panel &source)
{
    const int n = int(copy.Layers.size());
    if (n == 0 || int(source.Layers.size()) != n)
        return false;
    std::vector<double> balance(size_t(n), 0.0);
    const bool normal = copy.Ordering == 0;
    const bool fromEnd = (normal && copy.InsideWarmer) || (!normal && !copy.InsideWarmer);
    const int vent = copy.VentilatedLayerIndex;
    for (const MonthlyClimate &month : YearlyClimate) {
        copy.InSideTemp = month.InSideTemp;
        copy.InSideRelHum = month.InSideRelHum;
        copy.OutSideTemp = month.OutSideTemp;
        copy.OutSideRelHum = month.OutSideRelHum;
        // The order matters: the surface temperature used for the inside pressure comes from the
        // new temperatures, and the condensation search needs both.
        CalcTemperatures(copy);
        CalcVapourPressures(copy);
        float dewPoint = 0;
        const float pIn = GetWarmSidePressure(copy, copy.InSideTemp, copy.InSideRelHum, Innermost(copy).TempWarm, dewPoint);
        const float pOut = AirPressure(copy.OutSideTemp, copy.OutSideRelHum);
        CalcCondensation(copy, pIn, pOut, 0, n, fromEnd, vent);
        for (int j = 0; j < n; ++j) {
            if (!source.Layers[size_t(j)].Messages.Contains(CalcMessage::WetAtStart))
                continue;
            Layer &l = copy.Layers[size_t(j)];
            if (!(l.VapourResistance > 0)) {
                l.Messages.Include(CalcMessage::NoVapourResistanceInYear);
                continue;
            }
            // From j out to the outer surface, walking outwards from j.
            const int outFirst = normal ? 0 : j;
            // Both part runs contain layer j itself. For j = 2 of five layers and Ordering 0, the
            // outer one covers layers 0 to 2 and the inner one 2 to 4. The layer is taken as
            // saturated, so its own saturation pressure drives the outward flow.
            const int outCount = normal ? j + 1 : n - j;
            // CalcCondensation counts the ventilated layer from the start of the part run, hence
            // the shift; outside this run it is passed as absent.
            const int outVent = (vent >= outFirst && vent < outFirst + outCount) ? vent - outFirst : -1;
            CalcCondensation(copy, CalcSaturationPressure(l.TempWarm), pOut, outFirst, outCount, normal, outVent);
            balance[size_t(j)] -= l.FluxOut;
            // From the inner surface in to j, walking from the inner surface.
            const int inFirst = normal ? j : 0;
            const int inCount = normal ? n - j : j + 1;
            CalcCondensation(copy, pIn, CalcSaturationPressure(l.TempCold), inFirst, inCount, normal, -1);
            // FluxIn has to be read before the next part run, which overwrites the fluxes of the
            // layers it covers. The same goes for FluxOut above.
            balance[size_t(j)] += l.FluxIn;
        }
    }
    bool dries = true;
    for (int j = 0; j < n; ++j) {
        Layer &original = source.Layers[size_t(j)];
        if (!original.Messages.Contains(CalcMessage::WetAtStart))
            continue;
        if (copy.Layers[size_t(j)].Messages.Contains(CalcMessage::NoVapourResistanceInYear)) {
            // The source reports it: its own layer line and headline read it.
            original.Messages.Include(CalcMessage::NoVapourResistanceInYear);
            source.Messages.Include(CalcMessage::NoVapourResistanceInYear);
            dries = false;
            continue;
        }
        // A sum of exactly zero counts as not drying, since the layer then gives off no more than
        // it takes in.
        if (balance[size_t(j)] >= 0) {
            dries = false;
            continue;
        }
        original.Messages.Include(CalcMessage::DriesWithinYear);
        // The balance sums twelve monthly fluxes: the year's net flux is their
        // mean.
        SetDryingTime(original, float(balance[size_t(j)] / 12.0));
    }
    return dries;
}

// Expects the face temperatures of CalcTemperatures. Without layers there is nothing to do and the
// result is true. False comes from a cut pressure step at the ventilated layer; the moisture of
// the layers and the messages of CheckMoisture are then not worked out.
bool CalcMoistureBalance(Panel &panel, const TProgramOptions *program)
{
    if (panel.Layers.empty())
        return true;
    CalcVapourPressures(panel);
    const bool normal = panel.Ordering == 0;
    // The search starts at the warm side, which is the end of the list when the warm air is next
    // to the last layer. The warm and cold values below are chosen by InsideWarmer in the same
    // way, so the two must agree.
    const bool fromEnd = (normal && panel.InsideWarmer) || (!normal && !panel.InsideWarmer);
    Layer &warmEnd = fromEnd ? panel.Layers.back() : panel.Layers.front();
    const float warmAir = panel.InsideWarmer ? panel.InSideTemp : panel.OutSideTemp;
    const float warmHum = panel.InsideWarmer ? panel.InSideRelHum : panel.OutSideRelHum;
    const float coldAir = panel.InsideWarmer ? panel.OutSideTemp : panel.InSideTemp;
    const float coldHum = panel.InsideWarmer ? panel.OutSideRelHum : panel.InSideRelHum;
    panel.WarmSidePressure = GetWarmSidePressure(panel, warmAir, warmHum, warmEnd.TempWarm, panel.WarmSideDewPoint);
    const float pCold = AirPressure(coldAir, coldHum);
    if (!CalcCondensation(panel, panel.WarmSidePressure, pCold, 0, int(panel.Layers.size()), fromEnd,
                          panel.VentilatedLayerIndex))
        return false;
    for (Layer &l : panel.Layers) {
        FindCondensationZone(l);
        CalcMoisture(l);
    }
    CheckMoisture(panel, fromEnd, program);
    return true;
}

namespace {

// True when temperatures rise from layer 0 to the last. The diagram functions use it to tell which
// face of a layer comes first.
bool ColdFirst(const Panel &panel)
{
    return (panel.InsideWarmer && panel.Ordering == 0) || (!panel.InsideWarmer && panel.Ordering != 0);
}

// The air beside layer 0 and beside the last layer.
float AirBeforeFirst(const Panel &panel)
{
    return panel.Ordering == 0 ? panel.OutSideTemp : panel.InSideTemp;
}

float AirAfterLast(const Panel &panel)
{
    return panel.Ordering == 0 ? panel.InSideTemp : panel.OutSideTemp;
}

// Both faces count, so a temperature on the face between two layers belongs to the one that a loop
// meets first.
bool Encloses(const Layer &l, float t)
{
    return l.TempCold <= t && t <= l.TempWarm;
}

} // namespace

// Temperatures beyond the surfaces are assigned to the nearest end layer. With layers of -4 to 5
// and 5 to 18 degrees, 5 gives index 0 and 19 gives index 1. The result is -1 without layers, and
// 0 if no layer encloses the temperature.
int GetLayerAtTemperature(const Panel &panel, float t)
{
    if (panel.Layers.empty())
        return -1;
    const int last = int(panel.Layers.size()) - 1;
    const Layer &front = panel.Layers.front();
    const Layer &back = panel.Layers.back();
    if (ColdFirst(panel)) {
        if (t <= front.TempCold)
            return 0;
        if (t >= back.TempWarm)
            return last;
    } else {
        if (t >= front.TempWarm)
            return 0;
        if (t <= back.TempCold)
            return last;
    }
    for (int i = 0; i <= last; ++i) {
        if (Encloses(panel.Layers[size_t(i)], t))
            return i;
    }
    return 0;
}

// Positions are counted in layer thickness from the outer face of layer 0. The air beside the
// structure is drawn as a parabola: at its full temperature it lies 0.5 before the first or beyond
// the last face. GetDiagramTemperature is the inverse and must be changed together with it.
float GetDiagramPosition(const Panel &panel, float t)
{
    if (panel.Layers.empty())
        return 0;
    const bool coldFirst = ColdFirst(panel);
    double total = 0;
    for (const Layer &l : panel.Layers)
        total += l.Thickness;
    const Layer &front = panel.Layers.front();
    const Layer &back = panel.Layers.back();
    const double t0 = coldFirst ? front.TempCold : front.TempWarm;
    const double ta = AirBeforeFirst(panel);
    if (coldFirst ? double(t) < t0 : double(t) > t0) {
        const bool beyond = coldFirst ? ta < t0 : ta > t0;
        if (!beyond)
            return 0;
        // With a face at -4 and air at -5, a temperature of -4.5 gives f = 0.5 and the position
        // -0.125. The test before it excludes air as warm as the face, where the divisor would be
        // zero.
        const double f = (double(t) - t0) / (ta - t0);
        return float(-0.5 * f * f);
    }
    const double tn = coldFirst ? back.TempWarm : back.TempCold;
    const double tb = AirAfterLast(panel);
    if (coldFirst ? double(t) > tn : double(t) < tn) {
        const bool beyond = coldFirst ? tb > tn : tb < tn;
        if (!beyond)
            return float(total);
        const double f = (double(t) - tn) / (tb - tn);
        return float(total + 0.5 * f * f);
    }
    double sum = 0;
    for (const Layer &l : panel.Layers) {
        if (Encloses(l, t)) {
            const double span = double(l.TempWarm) - double(l.TempCold);
            if (span == 0)
                return float(sum);
            // Measured from the face that comes first: in a layer of thickness 10 between 0 and 8
            // degrees, 6 degrees lies at 7.5 if the cold face is first and at 2.5 if the warm one
            // is.
            const double part = coldFirst ? double(t) - double(l.TempCold) : double(l.TempWarm) - double(t);
            return float(sum + double(l.Thickness) * part / span);
        }
        sum += l.Thickness;
    }
    return 0;
}

float GetDiagramTemperature(const Panel &panel, float x)
{
    if (panel.Layers.empty())
        return 0;
    const bool coldFirst = ColdFirst(panel);
    const Layer &front = panel.Layers.front();
    if (x < 0) {
        const double t0 = coldFirst ? front.TempCold : front.TempWarm;
        return float(t0 + std::sqrt(-2.0 * double(x)) * (double(AirBeforeFirst(panel)) - t0));
    }
    double rest = x;
    for (const Layer &l : panel.Layers) {
        // A position exactly on a boundary stays in the layer before it and gets the temperature
        // of that layer's second face. What is left after the last layer is the distance into the
        // air behind it.
        if (rest > double(l.Thickness)) {
            rest -= l.Thickness;
            continue;
        }
        const double firstFace = coldFirst ? l.TempCold : l.TempWarm;
        const double secondFace = coldFirst ? l.TempWarm : l.TempCold;
        if (!(l.Thickness > 0))
            return float(firstFace);
        return float(firstFace + rest / double(l.Thickness) * (secondFace - firstFace));
    }
    const Layer &back = panel.Layers.back();
    const double tn = coldFirst ? back.TempWarm : back.TempCold;
    // A layer typed with a negative thickness must not take the root of a
    // negative remainder.
    return float(tn + std::sqrt(2.0 * std::max(rest, 0.0)) * (double(AirAfterLast(panel)) - tn));
}
