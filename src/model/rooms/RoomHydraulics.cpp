// The room's operations on its radiators and fields that the hydraulic bulk
// changes, the bill of materials, the paste of settings and the radiator
// adaptation wizard call. The radiators' hydraulic data are reached through
// their hydraulic part, which the emitters install.

#include "Room.h"

#include "model/rooms/RoomEmitterSums.h"

#include "core/Exception.h"
#include "core/HydraulicData.h"
#include "core/ProgramState.h"
#include "core/StringOptions.h"
#include "storage/ProjectContext.h"

#include <cmath>

namespace {

struct RoomEmitterServicesSlot {
    RoomEmitterServices Services;
};

// Runs the step on the hydraulic data of every radiator that holds them;
// true when any of them changed.
bool ForEachRadiatorData(std::vector<Radiator> &radiators, const std::function<bool(HydraulicData &)> &step)
{
    bool changed = false;
    for (Radiator &r : radiators)
        if (r.HydraulicPart && step(r.HydraulicPart->BulkData()))
            changed = true;
    return changed;
}

} // namespace

RoomEmitterServices &RoomEmitterHooks()
{
    return Program().Slot<RoomEmitterServicesSlot>().Services;
}

bool FloorHeatingField::ChangeHydraulics(const HydraulicChangeRules &rules, int flags, bool replace)
{
    if ((flags & 2) == 0)
        return false;
    QString type = Type;
    QString surface = SurfaceName;
    if (!rules.MapItemType(2, type, surface, replace))
        return false;
    Type = type;
    SurfaceName = surface;
    return true;
}

void Room::UpdateFloorHeatingUsedAreas()
{
    const RoomEmitterServices &hooks = RoomEmitterHooks();
    if (!hooks.UsedFieldArea)
        return;
    for (FloorHeatingField &f : Fields)
        f.UsedArea = hooks.UsedFieldArea(GetID(), f.FieldID);
}

void Room::CollectUsedMaterials(TUsedMaterial &used)
{
    for (const Radiator &r : Radiators)
        if (r.HydraulicPart)
            r.HydraulicPart->CollectUsedMaterials(r, used);
    UpdateFloorHeatingUsedAreas();
    for (const FloorHeatingField &f : Fields)
        f.AddUsedMaterial(used);
}

bool Room::ChangeHydraulics(const HydraulicChangeRules &rules, int flags, int replace)
{
    bool changed = false;
    for (Radiator &r : Radiators)
        if (r.HydraulicPart && r.HydraulicPart->ChangeHydraulics(r, rules, flags, replace != 0))
            changed = true;
    const RoomEmitterServices &hooks = RoomEmitterHooks();
    for (FloorHeatingField &f : Fields) {
        if (!f.ChangeHydraulics(rules, flags, replace != 0))
            continue;
        changed = true;
        // The circuits that feed the field compute with its old system until
        // they are calculated again.
        if (hooks.MarkRoundFieldChanged)
            hooks.MarkRoundFieldChanged(GetID(), f.FieldID);
    }
    if (!changed)
        return false;
    // The change stands even when the room cannot be calculated with it; the
    // failure is noted with the room (CalcFailure and the checker's list).
    try {
        Calculate(CurrentProjectContext().ProjektOptions);
    } catch (const Exception &) {
    }
    return true;
}

bool Room::ApplyHydraulicSettings(int flags, const HydraulicData *source)
{
    const bool changed = ForEachRadiatorData(
        Radiators, [&](HydraulicData &h) { return h.ApplyConnectionNames(flags, source); });
    if (changed)
        Calculate(CurrentProjectContext().ProjektOptions);
    return changed;
}

bool Room::SwitchHydraulicNames(bool clear)
{
    const bool changed =
        ForEachRadiatorData(Radiators, [&](HydraulicData &h) { return h.ClearValvePosition(clear); });
    if (changed)
        Calculate(CurrentProjectContext().ProjektOptions);
    return changed;
}

bool Room::SwitchValveKinds(bool reset, qint16 mode)
{
    const bool changed =
        ForEachRadiatorData(Radiators, [&](HydraulicData &h) { return h.ResetValveModes(reset, mode); });
    if (changed)
        Calculate(CurrentProjectContext().ProjektOptions);
    return changed;
}

bool Room::CopySettings(const DBItem &source, const TStringOptionsClass &what)
{
    const auto *room = dynamic_cast<const Room *>(&source);
    if (!room)
        return false;
    if (!what.HasOption(QStringLiteral("SetConnections")) && !what.HasOption(QStringLiteral("SetRadiatorConnections")))
        return true;
    for (Radiator &r : Radiators) {
        if (!r.HydraulicPart)
            continue;
        for (const Radiator &from : room->Radiators)
            if (from.Name == r.Name && from.HydraulicPart)
                r.HydraulicPart->SetConnections(*from.HydraulicPart, what);
    }
    return true;
}

Radiator *Room::FindRadiator(const QString &name)
{
    for (Radiator &r : Radiators)
        if (r.Name == name)
            return &r;
    return nullptr;
}

int Room::ApplyRadiatorAdaptation(const RadiatorAdaptationResult &result)
{
    Radiator *r = FindRadiator(result.RadiatorName);
    if (!r)
        return 0;
    if (r->HydraulicPart) {
        r->HydraulicPart->SetTemperatures(result.ForwardTemperature, result.BackwardTemperature);
    } else {
        r->ForwardTemperature = result.ForwardTemperature;
        r->BackwardTemperature = result.BackwardTemperature;
    }
    return 1;
}

float Room::GetRadiatorLoad() const
{
    // In 32-bit floats, as the wizard's shares are computed.
    float load = (CalcFlags & CalcHeating) != 0 ? std::floor(Heating.Power + 0.5f) : 0.0f;
    load -= FloorHeatingPower(*this);
    load -= FloorHeatingCorrection(*this);
    const RoomColumnServices &hooks = RoomColumnHooks();
    if (hooks.OneTubePower)
        load -= hooks.OneTubePower(GetID());
    return load;
}

void Room::AdaptRadiators(RadiatorAdaptation &adaptation) const
{
    if (Radiators.empty())
        return;
    const float load = GetRadiatorLoad();
    const float power = GetRadiatorsPower();
    for (const Radiator &r : Radiators)
        adaptation.AdaptRadiator(r, GetGroup(), GetName(), Heating.Temp, load, power);
}
