/*
 * Changes the catalogue choices of a hydraulic element in bulk, either by replacement rules or by
 * copying them from another element. The two free functions go through the categories whose bits
 * are set in flags, note whether anything was touched, and then run CalculatePressureLoss once
 * with all its steps, so that sizes, losses and settings follow the new types. The THydraulic
 * members at the end are thin entry points that hand on to such functions, with the program's
 * context where one is needed.
 */
#include "HydraulicChanges.h"

#include "CatalogueItems.h"
#include "HydraulicValves.h"
#include "ProgramHydraulicContext.h"

#include "core/HydraulicData.h"
#include "core/Languages.h"

#include <cmath>

namespace {

// The rule kinds come in pairs: a pipe with a chosen size is looked up under RulePipe, 4, and one
// with an automatic size under 5.
qint16 RuleKind(qint16 even, const QString &size)
{
    return size.isEmpty() ? qint16(even + 1) : even;
}

// A new medium: the mode's properties and the flow its power needs.
void TakeNewMedium(THydraulic &h)
{
    for (ModeData &d : h.Modes) {
        if (!d.Active)
            continue;
        // The absolute difference also serves a mode whose forward temperature is the lower one.
        // At 0.05 or less the flow becomes 0 instead of growing without bound.
        const float dt = std::fabs(d.Medium.ForwardTemperature - d.Medium.BackwardTemperature);
        if (d.Power > 0 && dt > 0.05f) {
            // The medium is calculated before its specific heat is read, so that the flow belongs
            // to the new type. Power 1000, specific heat 4200 and dt 20 give 1000 / 4200 * 3600 /
            // 20, about 42.9 per hour.
            d.Medium.Calculate();
            // A medium without a usable specific heat gives no flow rather
            // than an infinite one.
            d.Volume = d.Medium.SpecificHeat > 0 ? d.Power / d.Medium.SpecificHeat * 3600 / dt : 0.0f;
        } else
            d.Volume = 0;
    }
}

} // namespace

bool ApplyChangeRules(THydraulic &h, const HydraulicChangeRules &rules, int flags, bool replace,
                      HydraulicCalcContext &context)
{
    bool changed = false;
    // The |= evaluates its right side whatever changed already holds, so a hit in one category
    // does not keep the rules from the next; a short-circuiting || would.
    if ((flags & ChangePipes) && !h.Tube.Type.isEmpty())
        changed |= rules.MapItemType(RuleKind(RulePipe, h.Tube.Size), h.Tube.Type, h.Tube.Size, replace);
    if ((flags & ChangeInsulations) && !h.Isolation.Type.isEmpty())
        changed |= rules.MapItemType(RuleKind(RuleInsulation, h.Isolation.Size), h.Isolation.Type, h.Isolation.Size,
                                     replace);
    if ((flags & ChangeMedia) && h.Kind >= KindRadiator && h.Kind <= KindHeatChangerPrimary) {
        const QString userDefined = Tr(QStringLiteral("IDS_USERDEFINED"));
        QString name = h.Modes[0].Medium.MediumType;
        // A medium without a name is presented to the rules under the translated user-defined
        // text. That text is turned back into an empty name below, so it is not stored as a type.
        if (name.isEmpty())
            name = userDefined;
        QString noSize;
        const bool mapped = rules.MapItemType(RuleMedium, name, noSize, replace);
        changed |= mapped;
        if (name == userDefined)
            name.clear();
        if (mapped) {
            // The name was read from mode 0 alone; after a replacement both modes share it.
            h.Modes[0].Medium.MediumType = name;
            h.Modes[1].Medium.MediumType = name;
            TakeNewMedium(h);
        }
    }
    if (flags & ChangeValves) {
        if (h.Kind == KindPressureLimiter || h.Kind == KindPressureDifference) {
            // These two kinds have only their first valve mapped, under rule kinds of their own.
            ValveSelection &v = h.Valve[0];
            const qint16 even = h.Kind == KindPressureLimiter ? RuleOverflowValve : RuleDiffPressController;
            if (!v.Type.isEmpty())
                changed |= rules.MapItemType(RuleKind(even, v.Size), v.Type, v.Size, replace);
        } else
            for (ValveSelection &v : h.Valve) {
                if (v.Type.isEmpty())
                    continue;
                if (!rules.MapItemType(RuleKind(RuleValve, v.Size), v.Type, v.Size, replace))
                    continue;
                changed = true;
                // The mode was chosen for the old type, so the new item checks it; without a
                // cached item it stays as it was.
                if (const ValveDBItem *item = CachedItem(ValveCache(), v.Type))
                    v.Mode = qint16(item->CheckUsingMode(v.Mode));
            }
    }
    for (size_t k = 0; k < h.Resists.size();) {
        changed |= h.Resists[k].ApplyChangeRules(rules, flags, replace);
        // A rule that deletes the type removes the resist; the next one
        // moves into its place.
        if (replace && h.Resists[k].Name.isEmpty())
            h.Resists.erase(h.Resists.begin() + std::ptrdiff_t(k));
        else
            ++k;
    }
    if (changed)
        CalculatePressureLoss(h, StepAll, context);
    return changed;
}

// Takes only pipes, insulations, valves and resists; other flags given alone change nothing and
// return false.
bool ApplyHydraulicSettings(THydraulic &h, int flags, const THydraulic &source, HydraulicCalcContext &context)
{
    bool copied = false;
    // A source without a pipe type leaves the element's pipe alone, whereas an empty insulation is
    // copied below and clears the element's.
    if ((flags & ChangePipes) && !source.Tube.Type.isEmpty()) {
        h.Tube.Type = source.Tube.Type;
        h.Tube.Size = source.Tube.Size;
        copied = true;
    }
    if (flags & ChangeInsulations) {
        h.Isolation.Type = source.Isolation.Type;
        h.Isolation.Size = source.Isolation.Size;
        copied = true;
    }
    if ((flags & ChangeValves) && h.Kind != KindPressureLimiter && h.Kind != KindPressureDifference) {
        for (size_t k = 0; k < 2; ++k) {
            // A normal section takes over the first valve only.
            if (k == 1 && h.Kind == KindNormalSection)
                break;
            h.Valve[k].Type = source.Valve[k].Type;
            h.Valve[k].Mode = source.Valve[k].Mode;
            h.Valve[k].Size = source.Valve[k].Size;
        }
        copied = true;
    }
    if (flags & ChangeResists) {
        h.Resists = source.Resists;
        copied = true;
    }
    if (copied)
        CalculatePressureLoss(h, StepAll, context);
    return copied;
}

// The item base's bulk operations on the element's hydraulic data.

bool THydraulic::ApplyChangeRules(const HydraulicChangeRules &rules, int flags, int replace)
{
    // The leading :: reaches the free function; without it the name would resolve to this member.
    return ::ApplyChangeRules(*this, rules, flags, replace != 0, ProgramHydraulicContext());
}

bool THydraulic::ApplyConnectionNames(int flags, const HydraulicData *source)
{
    // The cast gives null for a null source and for data of another class; both return false and
    // leave the element unchanged.
    const auto *macro = dynamic_cast<const THydraulic *>(source);
    return macro && ::ApplyHydraulicSettings(*this, flags, *macro, ProgramHydraulicContext());
}

bool THydraulic::ClearValvePosition(bool automatic)
{
    return SwitchTubeSize(*this, automatic);
}

bool THydraulic::ResetValveModes(bool fix, qint16 mode)
{
    return ::ResetValveModes(*this, fix, mode);
}

QString THydraulic::ConnectionPointName(int index) const
{
    // Valid indices are 0 and 1: any other gives an empty name here and is ignored by the setter
    // below.
    if (index < 0 || index > 1)
        return {};
    TConnectionPoint point = ConnectionPoint[size_t(index)];
    return point.GetName();
}

void THydraulic::SetConnectionPointName(int index, const QString &name)
{
    if (index >= 0 && index <= 1)
        ConnectionPoint[size_t(index)].SetName(name);
}
