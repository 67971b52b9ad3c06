/*
 * Chooses and changes pipe and valve sizes of a THydraulic with the help of the cached catalogue
 * items, and works out water content, diameter and valve losses from them. For the optimiser,
 * IsSizeFixed tells which elements may be reduced, CollectSmallerSizes fills a TSectionOpt with
 * smaller sizes and their extra loss, ChooseCandidate finds how deep the reserve lets all records
 * go, and SetOptimisedSize writes the result. CollectSmallerSizes compares against the losses
 * stored in the element, so the element must have been calculated with its recommended size first.
 * An empty size text means an automatic size throughout.
 */
#include "HydraulicSizing.h"

#include "CatalogueItems.h"

#include "core/ProgramState.h"
#include "devicedb/items/ItemCaches.h"
#include "storage/ProjektOptions.h"

#include <cmath>
#include <numbers>

namespace {

// Steps from the size in use but writes the set size, so an automatic size becomes a fixed one
// after a successful step. The element's calculated results are not touched and still belong to
// the old size.
bool StepSize(THydraulic &h, bool up)
{
    if (h.Kind == KindPressureLimiter || h.Kind == KindPressureDifference) {
        ValveSelection &valve = h.Valve[0];
        if (valve.Type.isEmpty())
            return true;
        QString next;
        if (h.Kind == KindPressureLimiter) {
            const OverflowValveDBItem *item = CachedItem(OverflowValveCache(), valve.Type);
            if (!item)
                return false;
            next = up ? item->GetNextSize(valve.SizeInUse()) : item->GetPreviousSize(valve.SizeInUse());
        } else {
            const DiffPressControllerDBItem *item = CachedItem(DiffPressControllerCache(), valve.Type);
            if (!item)
                return false;
            next = up ? item->GetNextSize(valve.SizeInUse()) : item->GetPreviousSize(valve.SizeInUse());
        }
        if (next.isEmpty())
            return false;
        valve.Size = next;
        return true;
    }
    if (h.Tube.Type.isEmpty())
        return true;
    const TubeDBItem *tube = CachedItem(TubeCache(), h.Tube.Type);
    if (!tube)
        return false;
    const QString next = up ? tube->GetLargerSizeName(h.Tube.SizeInUse()) : tube->GetSmallerSizeName(h.Tube.SizeInUse());
    if (next.isEmpty())
        return false;
    h.Tube.Size = next;
    return true;
}

// Uses the density and viscosity of the given mode, so the same pipe can get different sizes for
// heating and cooling. The result is empty when no size meets the limits.
QString SelectForFlow(const THydraulic &h, const TubeDBItem &tube, double q, int mode,
                      const HydraulicCalcContext &context)
{
    const ModeData &d = h.Modes[size_t(mode)];
    return tube.SelectSizeForFlow(q, d.Medium.Ro, d.Medium.Nu, GetSpeedMax(h, context.Options),
                                  GetPressureProMeterMax(h, context.Options), GetTubeSizeMinimum(h, context.Options),
                                  h.Tube.SizeLimitMin, h.Tube.SizeLimitMax);
}

// The size SelectForFlow chooses; where no size meets the limits, the size
// the pipe has.
QString SelectedOrInUse(const THydraulic &h, const TubeDBItem &tube, double q, int mode,
                        const HydraulicCalcContext &context)
{
    const QString size = SelectForFlow(h, tube, q, mode, context);
    return size.isEmpty() ? h.Tube.SizeInUse() : size;
}

// Volume is used as a mass per hour: divided by the density and by 3600 it gives cubic metres per
// second. 720 at a density of 1000 gives 0.0002. A density that is not positive gives 0 instead of
// a division by zero.
double FlowOf(const ModeData &d)
{
    return d.Medium.Ro > 0 ? double(d.Volume) / d.Medium.Ro / 3600 : 0;
}

} // namespace

bool IncreaseSize(THydraulic &h)
{
    return StepSize(h, true);
}

bool DecreaseSize(THydraulic &h)
{
    return StepSize(h, false);
}

qint16 RecommendTubeSize(THydraulic &h, const HydraulicCalcContext &context)
{
    const TubeDBItem *tube = CachedItem(TubeCache(), h.Tube.Type);
    if (!tube)
        return 0;
    // Where no size meets the limits the pipe keeps the size it had; the
    // element's calculation tells of it.
    const QString size = SelectForFlow(h, *tube, FlowOf(h.Modes[0]), 0, context);
    // An empty selection replaces the old recommendation only when the catalogue pipe has no sizes
    // at all.
    if (!size.isEmpty() || tube->Sizes.empty())
        h.Tube.RecommendedSize = size;
    return tube->GetSizeDN(h.Tube.SizeInUse());
}

float GetRequiredPressure(const THydraulic &h, int mode)
{
    // The mask keeps the index within the two modes; a mode of 2 is taken as 0.
    const ModeData &d = h.Modes[size_t(mode & 1)];
    float result = d.TotalPressureLoss;
    if (h.Kind != KindPressureDifference)
        for (int k = 0; k < 2; ++k)
            if (!h.Valve[size_t(k)].Type.isEmpty() && ValveUsingModeIsPreset(h.Valve[size_t(k)].Mode))
                result += d.TrottlePressure[size_t(k)];
    return result;
}

double GetWaterContent(const THydraulic &h)
{
    PipeItemLookup pipes;
    return GetWaterContent(h, pipes);
}

double GetWaterContent(const THydraulic &h, PipeItemLookup &pipes)
{
    // Written as a negated comparison so that a length that is not a number also gives 0.
    if (h.Tube.Type.isEmpty() || !(h.Tube.Length > 0))
        return 0;
    const TubeDBItem *tube = pipes.Of(h.Tube.Type);
    if (!tube)
        return 0;
    const TubeSubType *s = TubeSizeInUse(h, *tube);
    // With d in millimetres, d * d * pi / 4000 is the litres in one metre of pipe: d = 20 gives
    // about 0.314, so 10 m hold about 3.14 litres.
    return (s ? double(s->d) * s->d * std::numbers::pi / 4000.0 : 0) * h.Tube.Length;
}

float GetInnerDiameter(const THydraulic &h)
{
    PipeItemLookup pipes;
    return GetInnerDiameter(h, pipes);
}

float GetInnerDiameter(const THydraulic &h, PipeItemLookup &pipes)
{
    const TubeDBItem *tube = pipes.Of(h.Tube.Type);
    const TubeSubType *size = tube ? TubeSizeInUse(h, *tube) : nullptr;
    return size ? size->d : 0;
}

// Returns the loss of the first valve that has a type, a preset mode and a catalogue item; later
// valves are not added. The result is 0 when none qualifies.
float GetOpenValvePressureLoss(const THydraulic &h, double q, int mode, const HydraulicCalcContext &context)
{
    const ModeData &d = h.Modes[size_t(mode & 1)];
    if (q == 0)
        q = FlowOf(d);
    for (const ValveSelection &valve : h.Valve) {
        if (valve.Type.isEmpty() || !ValveUsingModeIsPreset(valve.Mode))
            continue;
        const ValveDBItem *item = CachedItem(ValveCache(), valve.Type);
        if (!item)
            continue;
        QString size = valve.Size;
        // An automatic valve size follows the pipe: the pipe's set size, or else the size chosen
        // for this flow, gives the dsz to which the nearest valve size is taken. Without a
        // catalogue pipe dsz stays 0.
        if (size.isEmpty()) {
            qint16 dsz = 0;
            if (const TubeDBItem *tube = CachedItem(TubeCache(), h.Tube.Type))
                dsz = tube->GetDszByName(h.Tube.Size.isEmpty() ? SelectedOrInUse(h, *tube, q, mode & 1, context)
                                                                : h.Tube.Size);
            size = item->GetNearestSizeName(dsz);
        }
        return float(item->GetPressureLoss(valve.Mode, size, q, d.Medium.Ro, valve.PositionName));
    }
    return 0;
}

bool IsSizeFixed(const THydraulic &h)
{
    if (h.Kind == KindRadiator || h.Kind == KindConsumer || h.Kind == KindNormalSection)
        return !h.Tube.Size.isEmpty();
    return true;
}

void CollectSmallerSizes(const THydraulic &h, TSectionOpt &record, int mode, const HydraulicCalcContext &context,
                         const OptimiserFactors &factors)
{
    if (!h.Tube.Size.isEmpty())
        return;
    const TubeDBItem *tube = CachedItem(TubeCache(), h.Tube.Type);
    if (!tube)
        return;
    mode &= 1;
    const ModeData &d = h.Modes[size_t(mode)];
    const double q = FlowOf(d);
    QString trial = h.Tube.RecommendedSize;
    const float vmax = GetSpeedMax(h, context.Options) * factors.Speed;
    const float rmax = GetPressureProMeterMax(h, context.Options) * factors.Gradient;
    const qint16 dnMin = GetTubeSizeMinimum(h, context.Options);
    // This part does not depend on the pipe size. It stands in both base and loss, so it cancels
    // out of the increase.
    const float extra = h.Kind == KindRadiator ? d.PressureLossFromkv : h.Kind == KindConsumer ? d.PressureRequest : 0;
    const bool withValve1 = h.Kind == KindRadiator || h.Kind == KindConsumer;
    double base = double(d.TubePressureLoss) + d.ResistsPressureLoss + d.PressureLossFromPoint + extra;
    for (int k = 0; k < 2; ++k) {
        const ValveSelection &valve = h.Valve[size_t(k)];
        if (valve.Type.isEmpty() || (k == 1 && !withValve1))
            continue;
        base += ValveUsingModeInSet(valve.Mode) ? d.TrottlePressure[size_t(k)]
                                                : GetOpenValvePressureLoss(h, q, mode, context);
    }
    // Each step goes one size below the previous trial. A return in the loop keeps the candidates
    // already added, and smaller sizes are not tried after a failure.
    for (int step = 0; step < 3; ++step) {
        trial = tube->GetSmallerSizeName(trial);
        if (trial.isEmpty())
            return;
        const qint16 dn = tube->GetSizeDN(trial);
        if (dn < dnMin)
            return;
        const float r = float(tube->GetPressureGradient(trial, q, d.Medium.Ro, d.Medium.Nu));
        if (r > rmax)
            return;
        const double v = tube->GetVelocity(trial, q);
        // A limit from the options comes first. Without one the catalogue's limit for this size
        // applies, widened by the same factor; if that is zero too, speed is not limited.
        if (vmax > 0) {
            if (v > vmax)
                return;
        } else {
            const float limit = tube->GetSpeedLimit(trial) * factors.Speed;
            if (limit > 0 && v > limit)
                return;
        }
        const float pdin = float(v * v * d.Medium.Ro / 2);
        const qint16 dsz = tube->GetDszByName(trial);
        double w;
        // Scales the stored point loss to the trial size. By DN, going from 20 to 15 gives
        // (20/15)^4, about 3.16; by speed, going from 0.4 to 0.6 gives 1.5 squared, 2.25. A zero
        // divisor gives the factor 0.
        if (context.DinPressureFromDN())
            w = dn > 0 ? std::pow(double(h.Tube.DN) / dn, 4) : 0;
        else
            w = d.Speed != 0 ? (v / d.Speed) * (v / d.Speed) : 0;
        double loss = double(h.Tube.Length) * r + d.PressureLossFromPoint * w + extra;
        for (const TResist &resist : h.Resists) {
            float part = 0;
            if (!resist.GetModePressureLoss(dn, dsz, float(q), pdin, d.Medium.Ro, part, mode,
                                            context.DinPressureFromDN()))
                return;
            loss += part;
        }
        for (int k = 0; k < 2; ++k) {
            const ValveSelection &valve = h.Valve[size_t(k)];
            if (valve.Type.isEmpty() || (k == 1 && !withValve1))
                continue;
            const ValveDBItem *item = CachedItem(ValveCache(), valve.Type);
            if (!item)
                return;
            // An automatic valve size shrinks with the trial pipe, so its higher loss is part of
            // the increase.
            const QString size = valve.Size.isEmpty() ? item->GetNearestSizeName(dsz) : valve.Size;
            loss += item->GetPressureLoss(valve.Mode, size, q, d.Medium.Ro, valve.PositionName);
        }
        record.AddCandidate(trial, float(loss - base));
    }
}

int ChooseCandidate(std::span<const TSectionOpt> records, float reserve)
{
    if (records.empty())
        return -1;
    int chosen = -1;
    for (int c = 0; c < 3; ++c) {
        // A record with fewer candidates repeats its last one. For increases {100, 250} and {80}
        // the sums are 180, 330 and 330: a reserve of 300 gives 0, a reserve of 400 gives 2, and a
        // reserve of 180 gives -1 because equality does not fit.
        float sum = 0;
        for (const TSectionOpt &record : records)
            sum += record.GetPressureIncrease(c);
        if (!(reserve > sum))
            break;
        chosen = c;
    }
    return chosen;
}

void SetOptimisedSize(THydraulic &h, const QString &size, const HydraulicCalcContext &context)
{
    // The log line shows the recommended size as the old one, since an element reduced by the
    // optimiser had an automatic size. Logging is optional.
    if (context.DebugLog)
        context.DebugLog(h.GetFormedConnectionName(0) + QChar(0x2014) + h.GetFormedConnectionName(1) +
                             QLatin1Char(':') + h.Tube.RecommendedSize + QStringLiteral(" -> ") + size,
                         QStringLiteral("Morvesk"));
    h.Tube.Size = size;
}
