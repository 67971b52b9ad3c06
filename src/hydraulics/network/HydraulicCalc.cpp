/*
 * Sizes the pipe, insulation and valves of one element, works out its pressure losses for heating
 * and cooling, finds the valve presettings and words the problems met on the way.
 * CalculatePressureLoss runs the steps its mask asks for in a fixed order, and each step leaves
 * its results in the THydraulic for the next: sizing gives DN and gradient, the losses build the
 * total on them, and the settings compare that total with the available pressure. Problems gather
 * as bits in CalcErrors until a StepReset, and the text functions read the bits afterwards.
 * Catalogue look-ups and pipe values are remembered, so repeated passes over an unchanged element
 * stay cheap.
 */
#include "HydraulicCalc.h"

#include "CatalogueItems.h"

#include "NetworkMedium.h"

#include "core/FloatFormat.h"
#include "core/ItemDictionary.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/StringOptions.h"
#include "core/TextHelpers.h"
#include "devicedb/items/ItemCaches.h"
#include "storage/ProjektOptions.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace {

// Kinds 9 and 10 have no name in HydraulicKind. The pipe steps pass them over, and their size
// column shows valve 0 instead of the pipe.
bool SkipsPipeParts(qint32 kind)
{
    return kind == 9 || kind == 10;
}

// Bits are only ever added here; StepReset clears them. For errors told per mode the caller passes
// the heating bit plus the mode number.
void SetBit(THydraulic &h, int bit)
{
    h.CalcErrors |= qint32(1) << bit;
}

// While the network is open only the mode of StreamIndex counts; otherwise each active mode does.
bool ModeProcessed(const THydraulic &h, int mode, const HydraulicCalcContext &context)
{
    if (!h.Modes[size_t(mode)].Active)
        return false;
    return !context.NetworkOpen || context.StreamIndex == mode;
}

void DebugLine(const HydraulicCalcContext &context, const QString &text)
{
    if (context.DebugLog)
        context.DebugLog(text, QStringLiteral("FH"));
}

QString General4(double value)
{
    return FloatToStrF(value, ffGeneral, 4, 0);
}

// Sizes in use, DN and the pipe values of each active mode.
quint32 Bits(float value)
{
    // Comparing bit patterns asks for exactly the same input: a NaN matches itself, and 0 differs
    // from -0, unlike with the float comparison.
    return std::bit_cast<quint32>(value);
}

// Everything the pipe values are worked out from, bit for bit.
std::array<quint32, 13> PipeValuesFrom(const THydraulic &h, const TubeSubType *s)
{
    // Slots 0 to 4 hold the size, 5 to 8 heating and 9 to 12 cooling (5 + 4 * 1 = 9). A new input
    // to the pipe values needs a slot here, or a change of it would go unnoticed.
    std::array<quint32, 13> from{};
    if (s) {
        // Tells a size whose values are all zero from no size at all.
        from[0] = 1;
        from[1] = quint16(s->DN);
        from[2] = quint16(s->dsz);
        from[3] = Bits(s->d);
        from[4] = Bits(s->e);
    }
    for (size_t m = 0; m < 2; ++m) {
        const ModeData &d = h.Modes[m];
        // The switch itself is part of the key, so turning a mode on forces a new calculation,
        // while changes to the flow of an inactive mode do not.
        from[5 + 4 * m] = quint16(d.Active);
        if (d.Active) {
            from[6 + 4 * m] = Bits(d.Volume);
            from[7 + 4 * m] = Bits(d.Medium.Ro);
            from[8 + 4 * m] = Bits(d.Medium.Nu);
        }
    }
    return from;
}

// The pipe values as they stand; an inactive mode's are not among them.
std::array<quint32, 8> PipeValuesNow(const THydraulic &h)
{
    // DN and valve DN, then three values per mode: heating in 2 to 4, cooling in 5 to 7.
    std::array<quint32, 8> values{};
    values[0] = quint16(h.Tube.DN);
    values[1] = quint16(h.Tube.ValveDN);
    for (size_t m = 0; m < 2; ++m) {
        const ModeData &d = h.Modes[m];
        if (d.Active) {
            values[2 + 3 * m] = Bits(d.dpProMeter);
            values[3 + 3 * m] = Bits(d.Speed);
            values[4 + 3 * m] = Bits(d.Pdin);
        }
    }
    return values;
}

// known: for each mode, the gradient the sizing worked out for the size it
// chose at the mode's flow, or none.
void PipeValues(THydraulic &h, const TubeDBItem &tube, const TubeDBItem::SizeGradient *known = nullptr)
{
    const TubeSubType *s = TubeSizeInUse(h, tube);
    // The losses pass follows the sizing pass over the same flows: the
    // values it would work out again are still there.
    const std::array<quint32, 13> from = PipeValuesFrom(h, s);
    // Equal inputs are not enough: SizePipe zeroes DN, gradient, speed and dynamic pressure before
    // it comes here, so the results must also still stand in the element for the work to be
    // skipped.
    if (h.PipeMemo.Valid && h.PipeMemo.From == from && h.PipeMemo.Values == PipeValuesNow(h))
        return;
    // Without a size in use DN, valve DN and the values of the active modes all become 0.
    h.Tube.DN = s ? s->DN : 0;
    h.Tube.ValveDN = s ? s->dsz : 0;
    for (int m = 0; m < 2; ++m) {
        ModeData &d = h.Modes[size_t(m)];
        if (!d.Active)
            continue;
        const double q = ModeFlow(h, m);
        // The gradient from the sizing holds only for the catalogue entry it was worked out for,
        // hence the comparison of addresses. If heating chose index 2, cooling index 4 and index 4
        // is in use, cooling takes its known gradient and heating is worked out anew at index 4. A
        // size fixed by hand goes the same way.
        if (s && known && known[m].Index >= 0 && s == &tube.Sizes[size_t(known[m].Index)])
            d.dpProMeter = float(known[m].Gradient);
        else
            d.dpProMeter = float(s ? s->GetPressureGradient(s->GetVelocity(q), d.Medium.Ro, d.Medium.Nu) : 0);
        d.Speed = float(s ? s->GetVelocity(q) : 0);
        // Dynamic pressure in Pa: 0.5 m/s at 1000 kg/m³ gives 0.25 * 1000 / 2 = 125.
        d.Pdin = d.Speed * d.Speed * d.Medium.Ro / 2;
    }
    h.PipeMemo.Valid = true;
    h.PipeMemo.From = from;
    // Taken after the writes above, so that the next call compares with what was really stored.
    h.PipeMemo.Values = PipeValuesNow(h);
}

// The pipe loss of a register of parallel loops in reverse-return
// connection: the whole flow through the pipe less the header, and each
// header segment with its share of the flow and the tee at its end.
float TichelmannLoss(THydraulic &h, int mode, const TubeDBItem *tube, HydraulicCalcContext &context)
{
    const ModeData &d = h.Modes[size_t(mode)];
    const TubeData &t = h.Tube;
    // The additional length in metres: 10 percent of 40 m is 4 m.
    const float addition = t.LengthPlusMode != 0 ? t.LengthPlus : t.LengthOrigin * t.LengthPlus / 100;
    // The header is part of the additional length, so it cannot be longer than that; with 4 m
    // added, a header of 6 m counts as 4 m.
    const float header = std::min(t.TichelmannLength, addition);
    float sum = (t.Length - header) * d.dpProMeter;
    QString &text = context.TichelmannText[size_t(mode)];
    text = FloatToStrF(sum, ffFixed, 7, 0);
    if (header > 0 && tube) {
        // PipeLosses comes here only with two or more registers, so there is at least one segment
        // and the division below is sound.
        const int segments = t.NumOfRegisters - 1;
        const float segment = header / float(segments);
        DebugLine(context, QStringLiteral("Tichelmann számítás."));
        DebugLine(context, QStringLiteral("Szakaszok szama: ") + QString::number(segments));
        DebugLine(context, QStringLiteral("Egy szakasz hossza: ") + General4(segment) + QStringLiteral(" m"));
        const TubeSubType *s = TubeSizeInUse(h, *tube);
        for (int i = 1; i <= segments; ++i) {
            // Segment i carries i parts of the flow: with 4 registers the 3 segments carry 1/4,
            // 2/4 and 3/4. The 3600 turns kg/h into kg/s, and the density makes it m³/s.
            const double q = d.Medium.Ro > 0 ? double(i) * d.Volume / t.NumOfRegisters / d.Medium.Ro / 3600 : 0;
            const double v = s ? s->GetVelocity(q) : 0;
            const double r = s ? s->GetPressureGradient(s->GetVelocity(q), d.Medium.Ro, d.Medium.Nu) : 0;
            // Friction along the segment plus the tee's zeta times the dynamic pressure at the
            // segment's own velocity.
            const float dp = float(r * segment + v * v * d.Medium.Ro * t.TichelmannThroughZeta / 2);
            sum += dp;
            text += QStringLiteral(" + ") + FloatToStrF(dp, ffFixed, 7, 0);
            DebugLine(context, QString::number(i) + QStringLiteral(". szakasz: ") + General4(v) +
                                   QStringLiteral(" m/s, ") + General4(dp) + QStringLiteral(" Pa"));
        }
        text += QStringLiteral(" Pa");
        DebugLine(context, QStringLiteral("------"));
    }
    return sum;
}

// The element's pipe item, looked up once for the steps of one element
// calculation that ask for it (none of them changes the pipe type).
class PipeItemOf {
public:
    // Keeps references only, so the element and the look-up must outlive this object.
    PipeItemOf(const THydraulic &h, PipeItemLookup &pipes) : m_h(h), m_pipes(pipes) {}
    const TubeDBItem *Get()
    {
        // A separate flag, because null is a valid answer too: an unknown pipe type is then looked
        // up once and not at each call.
        if (!m_looked) {
            m_item = m_pipes.Of(m_h.Tube.Type);
            m_looked = true;
        }
        return m_item;
    }
    const QString &SizeName(const TubeDBItem &tube, int i) { return m_pipes.SizeName(tube, i); }

private:
    const THydraulic &m_h;
    PipeItemLookup &m_pipes;
    const TubeDBItem *m_item = nullptr;
    bool m_looked = false;
};

// Keeps with the element which size of the pipe item its size name is.
void RememberSize(const THydraulic &h, const TubeDBItem &tube, const QString &name, int index)
{
    // SizeMemo is mutable, so it can be filled through a const element. An index below 0 is kept
    // as well and means that the pipe has no size of that name.
    THydraulic::TubeSizeMemo &memo = h.SizeMemo;
    memo.TubeSerial = tube.Serial();
    memo.Name = name;
    memo.Count = tube.Sizes.size();
    memo.Index = index;
}

// After the pipe's size is known: a size its type does not have is told, and
// the insulation is sized for the pipe.
void FinishPipe(THydraulic &h, const TubeDBItem &tube)
{
    // An empty size name is no error here; only a name that the catalogue pipe does not know sets
    // the bit.
    if (!h.Tube.SizeInUse().isEmpty() && !TubeSizeInUse(h, tube))
        SetBit(h, ErrTubeSizeUnknown);
    if (h.Isolation.Type.isEmpty())
        return;
    if (const IsolationDBItem *isolation = CachedItem(IsolationCache(), h.Isolation.Type)) {
        const TubeSubType *s = TubeSizeInUse(h, tube);
        // The insulation is chosen by the pipe's dk, cut to a whole number; without a pipe size
        // the search is made with 0.
        h.Isolation.RecommendedSize = isolation->FindSizeForDiameter(float(s ? int(s->dk) : 0));
        if (h.Isolation.RecommendedSize.isEmpty())
            SetBit(h, ErrIsolationSize);
    } else
        SetBit(h, ErrIsolationType);
}

// Recommends a size for the flows of the active modes. A size fixed in Tube.Size is left alone and
// goes before the recommendation in SizeInUse.
void SizePipe(THydraulic &h, const HydraulicCalcContext &context, PipeItemOf &pipe)
{
    // Done for both modes and before the early returns, so that an element without a usable pipe
    // does not keep the values of an earlier run.
    for (ModeData &d : h.Modes)
        d.dpProMeter = d.Speed = d.Pdin = 0;
    if (SkipsPipeParts(h.Kind))
        return;
    // RecommendedSize is deliberately not among the values cleared: when no size fits, the pipe
    // goes on with the one it had.
    h.Tube.DN = 0;
    h.Tube.ValveDN = 0;
    h.Isolation.RecommendedSize.clear();
    if (h.Tube.Type.isEmpty())
        return;
    const TubeDBItem *tube = pipe.Get();
    if (!tube) {
        SetBit(h, ErrTubeType);
        return;
    }
    // Each mode's size name as the pass's look-up formed it; none: empty.
    static const QString none;
    // Pointing at an empty string rather than at null lets the comparisons below work without
    // asking whether a mode had a size.
    const QString *sizes[2] = {&none, &none};
    int chosen[2] = {-1, -1};
    TubeDBItem::SizeGradient gradients[2];
    // The limits of GetSpeedMax, GetPressureProMeterMax and GetTubeSizeMinimum.
    const HydraulicOptions *limits = GetKindOptions(h, context.Options);
    bool noneFits = false;
    for (int m = 0; m < 2; ++m) {
        const ModeData &d = h.Modes[size_t(m)];
        if (d.Active) {
            // Each mode is sized for its own flow and medium. The gradient at the chosen size
            // comes back in gradients[m], for PipeValues to use.
            chosen[m] = tube->SelectSizeIndexForFlow(ModeFlow(h, m), d.Medium.Ro, d.Medium.Nu,
                                                     limits ? limits->SpeedMax : 0,
                                                     limits ? limits->PressureProMeterMax : 0,
                                                     limits ? limits->TubeSizeMinimum : qint16(0),
                                                     h.Tube.SizeLimitMin, h.Tube.SizeLimitMax, &gradients[m]);
            // A negative index counts as a refusal by the limits only when the pipe has sizes at
            // all. One refused mode is enough, even if the other found a size.
            if (chosen[m] >= 0)
                sizes[m] = &pipe.SizeName(*tube, chosen[m]);
            else if (!tube->Sizes.empty())
                noneFits = true;
        }
    }
    // A size the limits refuse is not taken in place of one they allow: the
    // pipe keeps the recommendation it had, and says so.
    if (noneFits) {
        SetBit(h, ErrTubeSizeNone);
        // The gradients are not passed on here, since the size kept need not be one that was just
        // chosen.
        PipeValues(h, *tube);
        FinishPipe(h, *tube);
        return;
    }
    // One pipe serves both modes, so the larger of the two sizes is recommended.
    h.Tube.RecommendedSize = tube->GetLargerOfSizes(*sizes[0], *sizes[1]);
    const bool oneSize = sizes[0]->isEmpty() || sizes[1]->isEmpty();
    // With one mode's size recommended and none fixed, the size in use is
    // known by its index: the first size of that name, as a look-up by the
    // name would find it.
    if (h.Tube.Size.isEmpty() && !h.Tube.RecommendedSize.isEmpty() && oneSize) {
        // The mode that did get a size: cooling when heating has none.
        const int k = sizes[0]->isEmpty() ? 1 : 0;
        RememberSize(h, *tube, h.Tube.RecommendedSize, tube->FirstIndexOfSize(chosen[k]));
    }
    PipeValues(h, *tube, gradients);
    FinishPipe(h, *tube);
}

// Sets the total loss of each active mode from its parts. ValveLosses adds the valves to that
// total afterwards, so it must not run before this.
void PipeLosses(THydraulic &h, HydraulicCalcContext &context, PipeItemOf &pipe)
{
    if (SkipsPipeParts(h.Kind))
        return;
    // These two are built up again below; the losses from the connection point, the known pressure
    // and the requested pressure are inputs and stay.
    for (ModeData &d : h.Modes)
        d.ResistsPressureLoss = d.PressureLossFromkv = 0;
    const TubeDBItem *tube = pipe.Get();
    // Losses may be asked for without sizing, so the pipe values are brought up to date here too.
    // After a sizing of the same flows this returns at once.
    if (tube)
        PipeValues(h, *tube);
    if (!h.Resists.empty()) {
        const float q[2] = {float(ModeFlow(h, 0)), float(ModeFlow(h, 1))};
        const float pdin[2] = {h.Modes[0].Pdin, h.Modes[1].Pdin};
        const float ro[2] = {h.Modes[0].Medium.Ro, h.Modes[1].Medium.Ro};
        for (TResist &resist : h.Resists) {
            // One call works out both modes and leaves the two losses and an error code in the
            // resist.
            resist.CalculatePressureLoss(h.Tube.DN, h.Tube.ValveDN, q, pdin, ro, context.DinPressureFromDN());
            h.Modes[0].ResistsPressureLoss += resist.HeatingPressureLoss;
            h.Modes[1].ResistsPressureLoss += resist.CoolingPressureLoss;
            if (resist.Error != 0)
                SetBit(h, ErrResist);
        }
    }
    for (int m = 0; m < 2; ++m) {
        ModeData &d = h.Modes[size_t(m)];
        // The resists were summed for both modes, so an inactive one is set back to 0 here.
        if (!d.Active) {
            d.TubePressureLoss = d.ResistsPressureLoss = d.TotalPressureLoss = 0;
            continue;
        }
        if (d.Radiatorkv > 0 && d.Medium.Ro > 0) {
            const double r = double(d.Volume) / d.Radiatorkv;
            // The loss from the kv value in whole Pa: 200 kg/h through kv 2 gives r = 100, and at
            // 1000 kg/m³ that is 10000 * 100000 / 1000 / 1000 = 1000 Pa.
            d.PressureLossFromkv = float(std::floor(r * r * 100000 / d.Medium.Ro / 1000 + 0.5));
        }
        // Here pipe is the loss in Pa and hides the parameter of that name. With 0 or 1 registers
        // the whole length carries the whole flow.
        const float pipe = h.Tube.NumOfRegisters <= 1 ? h.Tube.Length * d.dpProMeter : TichelmannLoss(h, m, tube, context);
        // Adding 0.5 before floor rounds to whole Pa: 12.5 becomes 13.
        d.TubePressureLoss = float(std::floor(double(pipe) + 0.5));
        d.ResistsPressureLoss = float(std::floor(double(d.ResistsPressureLoss) + 0.5));
        d.TotalPressureLoss = d.TubePressureLoss + d.ResistsPressureLoss + d.PressureLossFromkv +
                              d.PressureLossFromPoint + d.KnowedPressure + d.PressureRequest;
    }
}

// Needs the ValveDN that the pipe steps have set, and gives ValveLosses the size it works with
// where none is fixed.
void SizeValves(THydraulic &h)
{
    for (int k = 0; k < 2; ++k) {
        ValveSelection &valve = h.Valve[size_t(k)];
        if (valve.Type.isEmpty()) {
            // A valve without a type must not keep a use mode, because ValveSettings compares the
            // modes of both valves whether they have a type or not.
            valve.Mode = ValveSelection::NoMode;
            continue;
        }
        // Cleared before the look-up, so an unknown valve type leaves no old recommendation
        // behind.
        valve.RecommendedSize.clear();
        if (const ValveDBItem *item = CachedItem(ValveCache(), valve.Type))
            valve.RecommendedSize = item->GetNearestSizeName(h.Tube.ValveDN);
        else
            SetBit(h, k == 0 ? ErrValve0Type : ErrValve1Type);
    }
}

// Works out what each valve takes up at the flow of each mode. It adds to TotalPressureLoss, so
// every run needs a total freshly written by PipeLosses, or the valves would count twice.
void ValveLosses(THydraulic &h)
{
    for (int k = 0; k < 2; ++k) {
        const ValveSelection &valve = h.Valve[size_t(k)];
        if (valve.Type.isEmpty())
            continue;
        const ValveDBItem *item = CachedItem(ValveCache(), valve.Type);
        for (int m = 0; m < 2; ++m) {
            ModeData &d = h.Modes[size_t(m)];
            // Set to 0 before the test, so an inactive mode or an unknown valve keeps no earlier
            // loss.
            d.TrottlePressure[size_t(k)] = 0;
            if (!item || !d.Active)
                continue;
            const float loss =
                float(item->GetPressureLoss(valve.Mode, valve.SizeInUse(), ModeFlow(h, m), d.Medium.Ro, valve.PositionName));
            d.TrottlePressure[size_t(k)] = loss;
            // Only valves in a set use mode belong to the fixed losses. The loss of the others
            // stays in TrottlePressure alone, since the presetting has yet to decide what they
            // take up.
            if (ValveUsingModeInSet(valve.Mode))
                d.TotalPressureLoss += loss;
        }
    }
}

// Compares the total loss with the available pressure and lets each valve find the position that
// takes up the difference. Both figures must be final by then.
void ValveSettings(THydraulic &h, const HydraulicCalcContext &context)
{
    // Indexed by the status of GetPresetting. Each entry is the heating bit; cooling follows it by
    // one. Entry 0 only fills the place, as the statuses used below start at 1.
    static constexpr int statusBits[5] = {-1, ErrSettingStatus1, ErrSettingStatus2, ErrSettingStatus3,
                                          ErrSettingStatus4};
    const bool anyValve = !h.Valve[0].Type.isEmpty() || !h.Valve[1].Type.isEmpty();
    for (int m = 0; m < 2; ++m) {
        if (!ModeProcessed(h, m, context))
            continue;
        ModeData &d = h.Modes[size_t(m)];
        // Half a Pa is allowed: a loss of 1000 against 999.4 available sets the bit, against 999.6
        // it does not. Elements without a valve do not tell of a shortage here.
        if (anyValve && d.TotalPressureLoss - d.AvailablePressure > 0.5f)
            SetBit(h, ErrNotEnoughPressure + m);
        if (!ValveUsingModesCompatible(h.Valve[0].Mode, h.Valve[1].Mode)) {
            SetBit(h, ErrBothValvesCalculated);
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            ValveSelection &valve = h.Valve[size_t(k)];
            if (valve.Type.isEmpty())
                continue;
            // Emptied first, so that a valve missing from the catalogue shows no position from an
            // earlier run.
            d.ValvePosition[size_t(k)].clear();
            ValveDBItem *item = CachedItem(ValveCache(), valve.Type);
            if (!item)
                continue;
            // Goes in as the loss that ValveLosses found and comes back as the loss at the chosen
            // position.
            double loss = d.TrottlePressure[size_t(k)];
            int status = PresetFound;
            d.ValvePosition[size_t(k)] = item->GetPresetting(double(d.AvailablePressure - d.TotalPressureLoss),
                                                             valve.Mode, valve.SizeInUse(), ModeFlow(h, m),
                                                             d.Medium.Ro, loss, status);
            d.TrottlePressure[size_t(k)] = float(loss);
            // Status 2 while cooling, for example, sets ErrSettingStatus2 + 1.
            if (status >= 1 && status <= 4)
                SetBit(h, statusBits[status] + m);
        }
    }
}

} // namespace

// Searches the size by name and remembers the answer, also when there is none. The pointer leads
// into tube.Sizes, so it holds only as long as that vector is not changed.
const TubeSubType *FindTubeSizeInUse(const THydraulic &h, const TubeDBItem &tube, const QString &name)
{
    RememberSize(h, tube, name, tube.FindSubType(name));
    const THydraulic::TubeSizeMemo &memo = h.SizeMemo;
    return memo.Index < 0 ? nullptr : &tube.Sizes[size_t(memo.Index)];
}

// Without project options the dynamic pressure comes from the pipe values, not from the DN.
bool HydraulicCalcContext::DinPressureFromDN() const
{
    return Options && Options->GetDinPressureFromDN();
}

// The level only rises: 2 followed by 1 stays 2. Level 0 is the exception and starts over.
void HydraulicCalcContext::SetNetworkErrorLevel(qint32 level)
{
    if (level == 0)
        NetworkErrorLevel = 0;
    else if (NetworkErrorLevel < level)
        NetworkErrorLevel = level;
}

// The options group whose limits apply to this kind. The secondary side of a heat changer, the
// pressure limiter and the pressure difference regulator have none, so callers must be ready for
// null.
const HydraulicOptions *GetKindOptions(const THydraulic &h, const TProjektOptions *options)
{
    if (!options)
        return nullptr;
    switch (h.Kind) {
    case KindRadiator:
        return &options->Radiator.Hydraulic;
    case KindFloorHeatingRound:
        return &options->FloorHeating.Hydraulic;
    case KindOneTubeRound:
        return &options->OneTubeRound.Hydraulic;
    case KindConsumer:
        return &options->Consumer.Hydraulic;
    case KindHeatChangerPrimary:
        return &options->HeatChanger.Hydraulic;
    case KindNormalSection:
        return &options->NormalSection.Hydraulic;
    default:
        return nullptr;
    }
}

// Gives 0 when the kind has no options group; GetNetworkValueText takes that as no limit.
float GetSpeedMax(const THydraulic &h, const TProjektOptions *options)
{
    const HydraulicOptions *group = GetKindOptions(h, options);
    return group ? group->SpeedMax : 0;
}

float GetPressureProMeterMax(const THydraulic &h, const TProjektOptions *options)
{
    const HydraulicOptions *group = GetKindOptions(h, options);
    return group ? group->PressureProMeterMax : 0;
}

qint16 GetTubeSizeMinimum(const THydraulic &h, const TProjektOptions *options)
{
    const HydraulicOptions *group = GetKindOptions(h, options);
    return group ? group->TubeSizeMinimum : 0;
}

// Remembers the last type with its answer, null included, so m_looked and not m_item tells whether
// there is an answer.
const TubeDBItem *PipeItemLookup::LookUp(const QString &type)
{
    m_item = CachedItem(TubeCache(), type);
    m_type = type;
    m_looked = true;
    return m_item;
}

// Starts the size names over for another pipe item, all of them empty and marked as not yet
// formed. References to names handed out before are no longer valid.
void PipeItemLookup::NameSizesOf(const TubeDBItem &tube)
{
    m_namesSerial = tube.Serial();
    m_sizeNames.assign(tube.Sizes.size(), QString());
    m_sizeNamed.assign(tube.Sizes.size(), 0);
}

// For a single element. A pass over many elements should hand in one PipeItemLookup of its own, so
// that what was found carries over from element to element.
bool CalculatePressureLoss(THydraulic &h, int steps, HydraulicCalcContext &context)
{
    PipeItemLookup pipes;
    return CalculatePressureLoss(h, steps, context, pipes);
}

// Returns true in every case; what went wrong is told by CalcErrors.
bool CalculatePressureLoss(THydraulic &h, int steps, HydraulicCalcContext &context, PipeItemLookup &pipes)
{
    if (steps & StepReset) {
        h.CalcErrors = 0;
        if (h.Kind == KindFloorHeatingRound) {
            TubeData &t = h.Tube;
            // For floor heating the length is derived here: 50 m plus 10 percent is 55 m, or plus
            // 10 m is 60 m.
            t.Length = t.LengthPlusMode != 0 ? t.LengthOrigin + t.LengthPlus : t.LengthOrigin * (t.LengthPlus / 100 + 1);
            // Rounded to whole centimetres: 12.346 becomes 12.35.
            t.Length = float(std::floor(double(t.Length) * 100 + 0.5) * 0.01);
        }
    }
    // A mode whose medium cannot be calculated with runs without flow and
    // says so, rather than dividing by a zero density.
    if (steps & (StepSizing | StepLosses))
        for (int m = 0; m < 2; ++m)
            if (h.Modes[size_t(m)].Active && !MediumSound(h.Modes[size_t(m)].Medium))
                SetBit(h, ErrMediumUnusable);
    // Made after the reset and shared by both pipe steps; the catalogue is asked only when one of
    // them needs the item.
    PipeItemOf pipe(h, pipes);
    if (steps & StepSizing)
        SizePipe(h, context, pipe);
    if (steps & StepLosses)
        PipeLosses(h, context, pipe);
    // Has to stand before the valve losses, which are worked out with the size recommended here.
    if (steps & StepSizing)
        SizeValves(h);
    if (steps & StepLosses)
        ValveLosses(h);
    if (steps & StepSettings)
        ValveSettings(h, context);
    return true;
}

// Adds the loss of a resistance at a connection point to both modes. Each call adds more, and the
// sum reaches the total only at the next StepLosses.
void AddPointResistance(THydraulic &h, float zeta, qint16 dn, const HydraulicCalcContext &context)
{
    if (dn <= 0)
        return;
    for (int m = 0; m < 2; ++m) {
        ModeData &d = h.Modes[size_t(m)];
        double loss;
        if (context.DinPressureFromDN()) {
            const double q = d.Medium.Ro > 0 ? double(d.Volume) / d.Medium.Ro / 3600 : 0;
            // The DN is in millimetres, so dividing by 4000000 gives the bore in m²: DN 20 is
            // about 0.000314 m².
            const double v = q / (double(dn) * dn * std::numbers::pi / 4000000);
            // At 0.5 m/s, 1000 kg/m³ and zeta 2 this is 0.25 * 1000 * 2 / 2 = 250 Pa.
            loss = std::floor(v * v * d.Medium.Ro * zeta / 2 + 0.5);
        } else
            loss = std::floor(double(zeta) * d.Pdin + 0.5);
        d.PressureLossFromPoint += float(loss);
    }
}

// Derives the mass flow from the power. The temperatures and specific heat of the mode's medium
// must be set before; false means that no flow could be worked out, though the power is stored all
// the same.
bool SetPowerAndFlow(THydraulic &h, float power, int mode)
{
    ModeData &d = h.Modes[size_t(mode & 1)];
    d.Power = power;
    // The absolute value serves cooling as well, where the forward side is the colder one.
    const float dt = std::fabs(d.Medium.ForwardTemperature - d.Medium.BackwardTemperature);
    // Written as a negated comparison so that a NaN ends up here too.
    if (!(dt > 0) || !(d.Medium.SpecificHeat > 0)) {
        d.Volume = 0;
        d.Active = 0;
        return false;
    }
    // The 3600 turns kg/s into kg/h: 1000 W over 20 K at 4186 J/(kg K) is about 43 kg/h.
    d.Volume = power / dt / d.Medium.SpecificHeat * 3600;
    d.Active = d.Volume > 0 ? 1 : 0;
    return true;
}

// Active is left as it is, so a mode that was on is still calculated, with no flow.
void ClearPowerAndFlow(THydraulic &h, int mode)
{
    ModeData &d = h.Modes[size_t(mode & 1)];
    d.Power = 0;
    d.Volume = 0;
}

// Tells only the lowest bit set. For a type missing from the catalogue the type's name is
// appended.
QString GetErrorText(const THydraulic &h)
{
    for (int n = 0; n < HydraulicErrorBitCount; ++n) {
        if (!(h.CalcErrors & (qint32(1) << n)))
            continue;
        QString text = Tr(QStringLiteral("IDS_HYDRAULICCALCERRORS+") + QString::number(n));
        switch (n) {
        case ErrTubeType:
            return text + h.Tube.Type;
        case ErrValve0Type:
            return text + h.Valve[0].Type;
        case ErrIsolationType:
            return text + h.Isolation.Type;
        case ErrValve1Type:
            return text + h.Valve[1].Type;
        default:
            return text;
        }
    }
    return {};
}

// The valve whose position text counts as the presetting, or -1. The text must be there already,
// so this answers only after ValveSettings; if both valves qualify, the first wins.
int PresettingValve(const THydraulic &h, int mode)
{
    if (h.Kind == KindPressureDifference)
        return -1;
    const ModeData &d = h.Modes[size_t(mode & 1)];
    for (int k = 0; k < 2; ++k) {
        const ValveSelection &valve = h.Valve[size_t(k)];
        if (!valve.Type.isEmpty() && ValveUsingModeIsPreset(valve.Mode) && !d.ValvePosition[size_t(k)].isEmpty())
            return k;
    }
    return -1;
}

// With 5000 Pa available, a total loss of 3200 and 1500 taken up by the valve, 300 Pa are left
// over. Below 0 the valve takes more than there is.
float GetPresettingImbalance(const THydraulic &h, int mode)
{
    const int k = PresettingValve(h, mode);
    if (k < 0)
        return 0;
    const ModeData &d = h.Modes[size_t(mode & 1)];
    return d.AvailablePressure - d.TotalPressureLoss - d.TrottlePressure[size_t(k)];
}

bool HasPresettingImbalance(const THydraulic &h, int mode)
{
    if (PresettingValve(h, mode) < 0)
        return false;
    const ModeData &d = h.Modes[size_t(mode & 1)];
    const float toThrottle = d.AvailablePressure - d.TotalPressureLoss;
    // The tolerance is a share of the pressure to be throttled, not a fixed number of Pa. Both
    // sides are absolute values, so a shortage counts like a surplus.
    return std::fabs(GetPresettingImbalance(h, mode)) > PresettingTolerance * std::fabs(toThrottle);
}

QString PresettingImbalanceText(const THydraulic &h, int mode)
{
    const int k = PresettingValve(h, mode);
    if (k < 0)
        return {};
    // Pressure left over is left unbalanced; a negative figure is pressure
    // the valve lacks at that position, told as missing.
    const float left = GetPresettingImbalance(h, mode);
    const QString id = left < 0 ? QStringLiteral("IDS_PRESETTINGSHORTAGE+") : QStringLiteral("IDS_PRESETTINGIMBALANCE+");
    // The sign has already chosen the text, so the figure itself is shown without it.
    return SafeFormat(Tr(id + QString::number(mode & 1)),
                      {h.Modes[size_t(mode & 1)].ValvePosition[size_t(k)],
                       UserFloatToStrF(std::fabs(left), ffFixed, 5, 0)});
}

QString HydraulicErrorNote(const THydraulic &h, int bit)
{
    const QString key = QStringLiteral("IDS_HYDRAULICERRORNOTE+") + QString::number(bit);
    const auto pascal = [](float value) { return UserFloatToStrF(value, ffFixed, 5, 0); };
    // The bits told for each mode stand in pairs, heating first.
    const auto modeOf = [bit](int first) { return size_t(bit - first) & 1; };
    // The valve whose setting the bit tells of: the presetting valve, else
    // the first one the element has.
    const auto settingValve = [&h](size_t m) {
        // A status may be set although no position was found; then the first valve with a type
        // stands in.
        const int k = PresettingValve(h, int(m));
        return size_t(k >= 0 ? k : h.Valve[0].Type.isEmpty() ? 1 : 0);
    };
    switch (bit) {
    case ErrTubeType:
        return SafeFormat(Tr(key), {h.Tube.Type});
    case ErrValve0Type:
        return SafeFormat(Tr(key), {h.Valve[0].Type});
    case ErrValve1Type:
        return SafeFormat(Tr(key), {h.Valve[1].Type});
    case ErrIsolationType:
        return SafeFormat(Tr(key), {h.Isolation.Type});
    case ErrIsolationSize:
        return SafeFormat(Tr(key), {h.Isolation.Type, TranslateText(h.Tube.SizeInUse())});
    case ErrTubeSizeUnknown:
        return SafeFormat(Tr(key), {h.Tube.Type, TranslateText(h.Tube.SizeInUse())});
    case ErrTubeSizeNone:
        // With neither a fixed nor an earlier recommended size there is no name to show, so a text
        // of its own takes its place.
        return SafeFormat(Tr(key), {h.Tube.Type, h.Tube.SizeInUse().isEmpty()
                                                                   ? Tr(QStringLiteral("IDS_TUBESIZENONEKEPT"))
                                                                   : TranslateText(h.Tube.SizeInUse())});
    case ErrSettingStatus1:
    case ErrSettingStatus1 + 1:
    case ErrSettingStatus2:
    case ErrSettingStatus2 + 1: {
        // Both pairs share this branch, so the start of the right pair is found first:
        // ErrSettingStatus2 + 1 gives mode 1, cooling.
        const size_t m = modeOf(bit < ErrSettingStatus2 ? ErrSettingStatus1 : ErrSettingStatus2);
        const ModeData &d = h.Modes[m];
        const size_t k = settingValve(m);
        return SafeFormat(Tr(key), {d.ValvePosition[k], pascal(d.TrottlePressure[k]),
                                    pascal(d.AvailablePressure - d.TotalPressureLoss)});
    }
    case ErrNotEnoughPressure:
    case ErrNotEnoughPressure + 1: {
        const ModeData &d = h.Modes[modeOf(ErrNotEnoughPressure)];
        return SafeFormat(Tr(key), {pascal(d.TotalPressureLoss), pascal(d.AvailablePressure)});
    }
    case ErrSettingStatus3:
    case ErrSettingStatus3 + 1: {
        const ModeData &d = h.Modes[modeOf(ErrSettingStatus3)];
        return SafeFormat(Tr(key), {pascal(d.AvailablePressure - d.TotalPressureLoss)});
    }
    case ErrSettingStatus4:
    case ErrSettingStatus4 + 1: {
        const size_t m = modeOf(ErrSettingStatus4);
        return SafeFormat(Tr(key), {UserFloatToStrF(h.Modes[m].Volume, ffFixed, 5, 1), h.Valve[settingValve(m)].Type});
    }
    default:
        return Tr(key);
    }
}

namespace {

// A presetting at a middle position takes up what it takes up; the rest
// stays unbalanced. The modes whose presetting is already told by its status
// are left to that.
bool ReportsPresettingImbalance(const THydraulic &h, int m, const HydraulicCalcContext &context)
{
    // The same choice of modes as in ModeProcessed, so a mode that the settings step passed over
    // is not told.
    if (!h.Modes[size_t(m)].Active || (context.NetworkOpen && context.StreamIndex != m))
        return false;
    if (h.CalcErrors & ((qint32(1) << (ErrSettingStatus1 + m)) | (qint32(1) << (ErrSettingStatus2 + m))))
        return false;
    return HasPresettingImbalance(h, m);
}

} // namespace

// Answers whether ReportErrors would give any entry, without forming the texts. The two must keep
// using the same conditions.
bool HasReportedErrors(const THydraulic &h, const HydraulicCalcContext &context)
{
    if (ReportedErrorBits(h, context) != 0)
        return true;
    // A shortcut: without a presetting valve in either mode there can be no imbalance.
    if (PresettingValve(h, 0) < 0 && PresettingValve(h, 1) < 0)
        return false;
    return ReportsPresettingImbalance(h, 0, context) || ReportsPresettingImbalance(h, 1, context);
}

QList<HydraulicErrorEntry> ReportErrors(const THydraulic &h, qint16 itemType, qint32 groupID, const QString &name,
                                        qint32 recordKind, qint32 graphRecord, const QString &radiatorName,
                                        const HydraulicCalcContext &context)
{
    const qint32 bits = ReportedErrorBits(h, context);
    QList<HydraulicErrorEntry> entries;
    // The note: the radiator's name where there is one, then what is wrong.
    const auto entry = [&](qint32 kind, const QString &text) {
        HydraulicErrorEntry e;
        e.Kind = kind;
        e.ItemType = itemType;
        e.GroupID = groupID;
        e.Name = name;
        e.RecordKind = recordKind;
        e.GraphRecord = graphRecord;
        e.Caption = text;
        if (h.Kind == KindRadiator)
            e.Caption = Tr(QStringLiteral("IDS_RADIATORNAMESTATIC")) + radiatorName + QStringLiteral(": ") + text;
        return e;
    };
    for (int n = 0; n < HydraulicErrorBitCount; ++n) {
        if (!(bits & (qint32(1) << n)))
            continue;
        // Three bits have checker kinds of their own; the others are numbered from 23, so bit 4
        // becomes 27.
        const qint32 kind = n == ErrMediumUnusable ? MediumErrorCheckerKind
                            : n == ErrTubeSizeNone    ? TubeSizeNoneCheckerKind
                            : n == ErrTubeSizeUnknown ? TubeSizeUnknownCheckerKind
                                                      : 23 + n;
        entries << entry(kind, HydraulicErrorNote(h, n));
    }
    // An imbalance has no bit in CalcErrors; it is worked out here from the stored pressures and
    // follows the bit errors, heating first.
    for (int m = 0; m < 2; ++m)
        if (ReportsPresettingImbalance(h, m, context))
            entries << entry(PresettingImbalanceCheckerKind, PresettingImbalanceText(h, m));
    return entries;
}

QString GetNetworkValueText(const THydraulic &h, int column, int mode, TStringOptionsClass &options,
                            const TProjektOptions *projectOptions)
{
    // Reset at every call, so the flag tells only of the value asked for now; the size column sets
    // it when the size shown is a recommended one.
    options.SetFlag(QStringLiteral("auto"), false);
    const ModeData &d = h.Modes[size_t(mode & 1)];
    const auto general = [](double value, int digits) { return UserFloatToStrF(value, ffGeneral, digits, 0); };
    const auto perRo = [&](double divisor) {
        // Volume is a mass flow, so the density makes it m³/h and the divisor picks the unit. For
        // 360 kg/h at 1000 kg/m³, 1 gives 0.36 m³/h, 0.06 gives 6 l/min and 3.6 gives 0.1 l/s.
        // Without a density the text is empty.
        return d.Medium.Ro > 0 ? general(double(d.Volume) / d.Medium.Ro / divisor, 4) : QString();
    };
    switch (column) {
    case 0:
        return general(double(d.Power) * 0.001, 4);
    case 1:
        return general(d.Volume, 4);
    case 2: {
        const float limit = GetSpeedMax(h, projectOptions);
        const QString text = general(d.Speed, 3);
        // The mark goes in front of the number as part of the text. A limit of 0 never marks
        // anything.
        return limit > 0 && std::fabs(d.Speed) > limit ? QStringLiteral("\\red") + text : text;
    }
    case 3: {
        // These kinds are sized by their first valve, so its size is shown in place of the pipe's.
        const bool valveSize = h.Kind == KindPressureLimiter || h.Kind == KindPressureDifference || SkipsPipeParts(h.Kind);
        const QString size = valveSize ? h.Valve[0].Size : h.Tube.Size;
        const QString inUse = valveSize ? h.Valve[0].SizeInUse() : h.Tube.SizeInUse();
        if (size.isEmpty())
            options.SetFlag(QStringLiteral("auto"), true);
        return TranslateText(inUse);
    }
    case 4:
        return general(d.TotalPressureLoss, 5);
    case 5:
        return general(d.dpProMeter, 3);
    case 6:
        return perRo(1);
    case 7:
        return perRo(0.06);
    case 8:
        return perRo(3.6);
    case 9:
        return general(h.Tube.Length, 4);
    default:
        return {};
    }
}
