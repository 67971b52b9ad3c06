/*
 * Calculates the energy figures of a certification unit for up to three variants. For a variant,
 * the unit's rooms are first grouped into heated, cooled and combined calculation zones, which are
 * cut further by heat-balance zone, using time and system until a system covers a zone wholly or
 * not at all. Then the zones' needs are calculated, and after them the systems, which take their
 * share of those needs and add their consumption to the variant's tables. Variant 0 has to come
 * first: it settles the residential flag and gives the reference sums that later variants use as
 * limits.
 */
#include "ETZone.h"

#include "EnergyClass.h"
#include "UnitAiring.h"
#include "UnitRenovation.h"
#include "UnitSystems.h"

#include "core/CalculationPump.h"
#include "core/DebugFlags.h"
#include "model/tables/RowTables.h"
#include "energy/systems/AiringEnergyItem.h"
#include "energy/systems/CoolingEnergyItem.h"
#include "energy/systems/HeatingEnergyItem.h"
#include "energy/systems/LightingEnergyItem.h"
#include "energy/systems/SolarEnergyItem.h"
#include "energy/systems/WaterHeatingEnergyItem.h"
#include "energy/zones/ZoneInfo.h"
#include "energy/zones/ZoneRecords.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingEnergyView.h"
#include "model/buildings/BuildingsTable.h"
#include "model/rooms/Room.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <algorithm>

namespace {

const QString UnitCalcLogCategory = QStringLiteral("ETZoneSetCalc");

void UnitCalcLog(const QString &line)
{
    if (IsDebugFlagSet(UnitCalcLogCategory))
        WriteDebugLog(line, UnitCalcLogCategory);
}

// Whether a system of its kind serves calculation zones of a kind: heating
// the heated, cooling the cooled, ventilation those of its working seasons,
// every other kind the zones of kind 2.
bool UnitCalcServesZoneKind(const TEnergyItem &system, qint16 zoneKind)
{
    // A ventilation system working in both seasons serves heated and cooled zones alike. One that
    // fails the cast counts as having no seasons and serves nothing.
    switch (system.Kind) {
    case EnergyKind::Heating:
        return zoneKind == TCalcZone::Heated;
    case EnergyKind::Cooling:
        return zoneKind == TCalcZone::Cooled;
    case EnergyKind::Airing: {
        const auto *airing = dynamic_cast<const TAiringEnergyItem *>(&system);
        const qint16 seasons = airing ? airing->WorkingSeasons : 0;
        return (zoneKind == TCalcZone::Heated && (seasons & TAiringEnergyItem::HeatingSeason)) ||
               (zoneKind == TCalcZone::Cooled && (seasons & TAiringEnergyItem::CoolingSeason));
    }
    default:
        return zoneKind == TCalcZone::Other;
    }
}

// Cuts zone by rooms: part becomes a copy of it with the rooms they share
// (false when none); when the zone has rooms besides, it keeps only those
// and split is set.
bool UnitCalcCutZone(TCalcZone &zone, const RoomSet &rooms, TRoomSetDifferences &rest, TCalcZone &part, bool &split)
{
    // The copy is taken before the zone is narrowed, so the part keeps the kind, the heat-balance
    // zone and the systems attached so far. Example: zone {1, 2, 3} cut by rooms {2, 3} gives the
    // part {2, 3}, leaves the zone {1} and sets split. Cut by {1, 2, 3, 4}, the part equals the
    // zone, split is false and the zone stays as it is.
    part = zone;
    IntersectRoomSets(zone.Rooms, rooms, part.Rooms, rest);
    if (part.Rooms.isEmpty())
        return false;
    split = !rest.OnlyInA.isEmpty();
    if (split)
        zone.SetRooms(rest.OnlyInA);
    return true;
}

// The pointer leads into the zone's own list, so it must not be kept across a change of that list.
// Null means the system does not serve the zone.
const TZoneSystemInfo *UnitCalcFindEntry(const TCalcZone &zone, qint16 systemIndex)
{
    for (const TZoneSystemInfo &entry : zone.Systems)
        if (entry.SystemIndex == systemIndex)
            return &entry;
    return nullptr;
}

// A reference copy of the system: the kind's reference system for the
// building; null for a kind the factory does not know.
template <class Kind>
std::unique_ptr<Kind> UnitCalcReference(const Kind &system, const EnergyBuilding &view, const ProjectContext &context)
{
    std::unique_ptr<TEnergyItem> copy = CloneEnergyItem(system, context);
    auto *typed = dynamic_cast<Kind *>(copy.get());
    // On a failed cast the copy still belongs to the first pointer and is freed on return.
    if (!typed)
        return nullptr;
    // Ownership moves from the base pointer to the typed one; without the release both would
    // delete the same object.
    copy.release();
    std::unique_ptr<Kind> reference(typed);
    reference->SetReferenceSystem(view);
    return reference;
}

} // namespace

// Runs the present state and then the variants whose level flags are set. A failure in one variant
// does not stop the next; it just makes the final result false. A cancel returns at once and
// leaves the results of the variants already done in place.
bool TETZone::Calculate(Building &building, const TUnitCalcInputs &inputs, TZoneCalcContext &context,
                        std::vector<TUnitCalcProblem> *problems)
{
    // The certificate's own calculation: no variation, no alternative.
    TUnitCalcInputs own = inputs;
    own.Variation = nullptr;
    own.Alternative = nullptr;
    bool calculated = true;
    if (own.Project && !building.CalcEPBD2023RoomItems(*own.Project, own.Options)) {
        // The rooms' solar gains need the climate data.
        calculated = false;
        if (problems)
            problems->push_back({0, QString(), TCalcZone::Heated, {}, TUnitCalcProblem::MissingClimate});
    }
    // The variants share this table and add to it, so it is emptied once here and not in
    // SetUpCalcZones, where clearing it would wipe the variants before.
    SumTable.Clear();
    ClearRefValues();
    // Between the variants the window stays alive; a cancel leaves the
    // remaining variants out, and the result says it is not complete.
    if (!PumpEvents())
        return false;
    // The call stands left of the && on purpose: with the operands swapped, an earlier failure
    // would skip the calculation of the variant altogether.
    calculated = SetUpCalcZones(building, 0, own, context, problems) && calculated;
    if (Flags & GoodLevel) {
        if (!PumpEvents())
            return false;
        calculated = SetUpCalcZones(building, 1, own, context, problems) && calculated;
    }
    if (Flags & ExcellentLevel) {
        if (!PumpEvents())
            return false;
        calculated = SetUpCalcZones(building, 2, own, context, problems) && calculated;
    }
    return calculated;
}

// Builds and calculates one variant from scratch. The order matters: zones are cut first, systems
// attached next (which cuts them again), then the zones are calculated, and after them the
// systems, which read the zones' results. Returns false for a bad variant, a building without zone
// information or a zone that could not be calculated; in the last case the other figures are still
// filled in.
bool TETZone::SetUpCalcZones(Building &building, int variant, const TUnitCalcInputs &inputs, TZoneCalcContext &context,
                             std::vector<TUnitCalcProblem> *problems)
{
    if (variant < 0 || variant > 2)
        return false;
    building.UpdateEPBD2023RoomItems(inputs.Project);
    TETZoneVariant &result = Variants[size_t(variant)];
    QList<TCalcZone> &zones = result.CalcZones;
    // Emptied before the first early return below, so a unit without zone information shows no
    // figures of an earlier run.
    zones.clear();
    result.SystemIndices.clear();
    result.Consumption.Clear();
    result.RefConsumption.Clear();
    result.ReferenceGaps.clear();
    result.RequirementGaps.clear();
    result.IncompleteSystems.clear();
    const ZoneInfoClass *info = ZoneInfoOf(building, inputs.Project);
    if (!info)
        return false;
    const qint32 ownID = building.GetID();

    RoomSet unitRooms;
    CollectRooms(unitRooms, *info, ownID);
    // A single room whose use is missing or not fixed makes the unit non-residential. Rooms
    // without a zone index are passed over, so a unit in which no room has one stays residential.
    bool allFixed = true;
    for (qint32 id : unitRooms) {
        const qint16 index = building.GetRoomItemZone(id);
        if (index == -1)
            continue;
        const TZoneType *use = ZoneTypeAt(building, index);
        allFixed = allFixed && use && use->IsFixed();
    }

    // Done for the present state alone: the flag and the glazing figures set here are read again
    // for the later variants, which must not change them.
    if (variant == 0) {
        if (allFixed) {
            Flags |= ResidentialFlag;
        } else {
            Flags &= ~ResidentialFlag;
            const BuildingsTable table(ProjectContext{inputs.Project, inputs.Options, nullptr});
            const bool over = (Flags & TotalBuilding) && building.GlassRate.ApplyLimits();
            building.CheckZones(table, over ? &building.GlassRate : nullptr);
            // The reference building limits the glazing only for the whole
            // building and only when the rooms gave the record any area.
            float summer = 0;
            const bool glazing = (Flags & TotalBuilding) && building.GlassRate.GetTotal(summer) > 0;
            if (inputs.Project)
                building.CalcEPBD2023ReferenceRows(*inputs.Project, glazing ? &building.GlassRate : nullptr,
                                                   inputs.Options);
        }
        SummerGlazingRatio = 0;
        SummerGlazingShare = 0;
        if (Flags & TotalBuilding) {
            const float area = GetArea(*info);
            if (area > 0) {
                float second = 0;
                const float glazing = building.GlassRate.GetTotal(second);
                // With 40 of glazing on an area of 200 the ratio is 0.2; if the second figure is
                // 10, the share is 10 / 40 = 0.25. Without glazing the second figure is taken
                // undivided, which avoids a division by zero.
                SummerGlazingRatio = glazing / area;
                SummerGlazingShare = glazing > 0 ? second / glazing : second;
            }
        }
    }

    // Heated and cooled rooms of the unit.
    RoomSet heatedRooms, cooledRooms;
    if (TTermicZone *heated = ThermicZoneAt(building, 0))
        heated->CollectRooms(heatedRooms, *info, ownID);
    if (TTermicZone *cooled = ThermicZoneAt(building, 1))
        cooled->CollectRooms(cooledRooms, *info, ownID);
    // One template serves the three kinds; its rooms and kind are set anew before it is appended.
    // A room that is both heated and cooled ends up in a zone of either kind.
    TCalcZone templ;
    UnitCalcLog(QStringLiteral("Heated & ETZone"));
    IntersectRoomSets(heatedRooms, unitRooms, templ.Rooms, context.RoomSetRest);
    if (!templ.Rooms.isEmpty()) {
        templ.Kind = TCalcZone::Heated;
        zones.append(templ);
    }
    UnitCalcLog(QStringLiteral("Cooled & ETZone"));
    IntersectRoomSets(cooledRooms, unitRooms, templ.Rooms, context.RoomSetRest);
    if (!templ.Rooms.isEmpty()) {
        templ.Kind = TCalcZone::Cooled;
        zones.append(templ);
    }

    // The heat-balance zones proper cut them; walking backwards keeps the
    // positions of the zones not yet visited.
    for (qsizetype w = 2; w < building.ThermicZones.size(); ++w) {
        TTermicZone *thermic = ThermicZoneAt(building, w);
        if (!thermic)
            continue;
        RoomSet zoneRooms;
        thermic->CollectRooms(zoneRooms, *info, ownID);
        for (qsizetype c = zones.size() - 1; c >= 0; --c) {
            UnitCalcLog(QStringLiteral("CalcZone[") + QString::number(c) + QStringLiteral("] & TermicZone[") +
                        QString::number(w) + QStringLiteral("]"));
            TCalcZone part;
            bool split = false;
            if (!UnitCalcCutZone(zones[c], zoneRooms, context.RoomSetRest, part, split))
                continue;
            // On a split the new part gets the heat-balance zone and the remainder keeps what it
            // had, perhaps none. Example: a heated zone {1, 2, 3} and a heat-balance zone {2, 3}
            // give {1} without and {2, 3} with it. Where two heat-balance zones share rooms, the
            // later one wins.
            if (split) {
                part.ThermicZone = thermic;
                zones.insert(c + 1, part);
            } else {
                zones[c].ThermicZone = thermic;
            }
        }
    }

    // The conditioned part once more, for the systems of the whole of it.
    RoomSet conditioned = heatedRooms;
    UniteRoomSets(conditioned, cooledRooms);
    UnitCalcLog(QStringLiteral("Heated+Cooled & ETZone"));
    if (!conditioned.isEmpty()) {
        templ.Kind = TCalcZone::Other;
        IntersectRoomSets(conditioned, unitRooms, templ.Rooms, context.RoomSetRest);
        if (!templ.Rooms.isEmpty())
            zones.append(templ);
    }

    // The split zones go after all others, in the order of the walk.
    QList<TCalcZone> split;
    for (qsizetype c = zones.size() - 1; c >= 0; --c)
        SplitByDifferentUsingTime(zones[c], split, building);
    zones.append(split);

    // Systems must be attached before any zone is calculated: attaching can split a zone, and the
    // zone needs its system entries when ventilation is booked. The index of a system is noted
    // only if it serves at least one zone.
    const int systemCount = building.GetSystemCount(variant, inputs.Alternative);
    for (int i = 0; i < systemCount; ++i) {
        qint32 owner = NoID;
        if (TEnergyItem *system = UnitSystemAt(building, i, variant, &owner, inputs.Alternative))
            if (AttachSystem(*info, owner, qint16(i), *system, variant, context))
                result.SystemIndices.push_back(i);
    }

    // The adapters made in here live until this method returns, so they cover the whole zone loop
    // below.
    TUnitAiringSystems airing(building, inputs.Calculator, inputs.Options);
    TZoneCalcInputs zoneInputs;
    zoneInputs.Owner = &building;
    zoneInputs.Info = info;
    zoneInputs.Climate = inputs.Climate;
    zoneInputs.Systems = &airing;
    zoneInputs.Variation = inputs.Variation;
    zoneInputs.Alternative = inputs.Alternative;
    context.SimpleCalcFlags = inputs.Options ? inputs.Options->Energetic.EPBDSimpleCalcFlags : qint16(0);
    std::array<qint16, 3> counters{1, 1, 1};
    bool allCalculated = true;
    // A zone that fails is reported and the loop goes on, so one run can name several problems.
    for (TCalcZone &zone : zones) {
        if (zone.Calculate(allFixed, variant, counters, zoneInputs, context))
            continue;
        // A heated or cooled zone outside every heat-balance zone, or a room
        // without its data: the unit's figures miss that zone's need.
        allCalculated = false;
        if (problems)
            problems->push_back({variant, zone.Name, zone.Kind, zone.Rooms,
                                 zone.ThermicZone || zone.Kind == TCalcZone::Other
                                     ? TUnitCalcProblem::MissingRoomData
                                     : TUnitCalcProblem::NoHeatBalanceZone});
    }
    // Sorting is harmless for the systems, since they are found in a zone by index and not by the
    // zone's position. Zones that compare equal keep their order.
    std::stable_sort(zones.begin(), zones.end());

    if (variant == 0) {
        SpecificLoss = 0;
        AperV = 0;
        SpecificLossLimit = 0;
        if (Flags & TotalBuilding) {
            // The specific loss is a mean weighted by volume. Example: heated zones of 300 with q
            // 0.2 and of 100 with q 0.4 give (60 + 40) / 400 = 0.25; a surface of 320 gives a
            // ratio of 0.8. Without heated volume the three figures stay 0.
            double volume = 0, loss = 0, surface = 0;
            for (const TCalcZone &zone : zones)
                if (zone.Kind == TCalcZone::Heated) {
                    const TZoneCalcResult &r = zone.Results[0];
                    volume += r.VSum;
                    loss += double(r.VSum) * r.q;
                    surface += r.SurfaceSum;
                }
            if (volume > 0) {
                SpecificLoss = float(loss / volume);
                AperV = float(surface / volume);
                // If both level flags are set, the first one decides; with neither, the limit
                // stays 0.
                if (Flags & LimitLevel1)
                    SpecificLossLimit = SpecificLossLimitFor(AperV, 1);
                else if (Flags & LimitLevel2)
                    SpecificLossLimit = SpecificLossLimitFor(AperV, 2);
            }
        }
    }

    // Runs over every index, not just the noted ones; a system that serves no zone returns early
    // from CalculateSystem.
    for (int i = 0; i < systemCount; ++i)
        if (TEnergyItem *system = UnitSystemAt(building, i, variant, nullptr, inputs.Alternative))
            CalculateSystem(building, *info, qint16(i), *system, variant, inputs);
    AddMissingUnitSystems(building, variant, inputs);

    const float area = GetArea(*info);
    result.Consumption.SumTable(inputs.Options, area);
    result.RefConsumption.SumTable(inputs.Options, area);

    // Both cells have to be in the table before DivideVariant runs over the variant, so they are
    // summed up here after the systems have added theirs.
    double usableSolar = 0, heatingNeed = 0;
    for (const TCalcZone &zone : zones) {
        usableSolar += zone.Results[0].GetUsableSolarGains();
        heatingNeed += zone.Results[0].GetSeasonHeatingNeed();
    }
    SumTable.AddCell(variant, 0, 19, float(usableSolar / 1000));
    SumTable.AddCell(variant, 0, 22, float(heatingNeed));
    SumTable.DivideVariant(variant, area);

    // The present state's reference serves every variant.
    if (Flags & ResidentialFlag) {
        PrimerEnergyLimit = 95;
        CO2EmissionLimit = 25;
    } else if (!HasRequirement()) {
        PrimerEnergyLimit = 0;
        CO2EmissionLimit = 0;
    } else {
        PrimerEnergyLimit = Variants[0].RefConsumption.GetTotal(0);
        CO2EmissionLimit = Variants[0].RefConsumption.GetTotal(2);
    }

    // The list is rebuilt for each variant, so the one from the last variant calculated stands.
    RefreshRenovationItems(building, inputs, context);

    if (IsDebugFlagSet(UnitCalcLogCategory))
        for (const TCalcZone &zone : zones)
            zone.WriteLog(*info);
    return allCalculated;
}

// Compares the kinds of the attached systems with what the unit needs and notes the gaps as
// incomplete systems. It relies on the zones and the system indices of the variant being complete.
void TETZone::AddMissingUnitSystems(const Building &building, int variant, const TUnitCalcInputs &inputs)
{
    TETZoneVariant &result = Variants[size_t(variant)];
    std::vector<qint16> kinds;
    for (qint32 index : result.SystemIndices)
        if (const TEnergyItem *system = UnitSystemAt(building, index, variant, nullptr, inputs.Alternative))
            kinds.push_back(system->Kind);
    // A heated part needs heating; a dwelling hot water too (other uses
    // need it only where a system serves them).
    SystemSumNeeds needs;
    for (const TCalcZone &zone : std::as_const(result.CalcZones))
        needs.Heating = needs.Heating || zone.Kind == TCalcZone::Heated;
    needs.HotWater = (Flags & ResidentialFlag) != 0;
    std::vector<SystemSumGap> missing;
    AddMissingSystemKinds(missing, kinds, needs);
    // A system of the kind that is set up for the other rule set may serve
    // no zone of the unit for that alone (its area typed, not linked): it,
    // not a missing system, is what the unit lacks.
    for (const SystemSumGap &gap : missing) {
        bool named = false;
        const int count = building.GetSystemCount(variant, inputs.Alternative);
        for (int i = 0; i < count; ++i) {
            const TEnergyItem *system = UnitSystemAt(building, i, variant, nullptr, inputs.Alternative);
            if (!system || system->Kind != gap.Kind)
                continue;
            if (std::optional<SystemSumGap> other = UnitSystemLeftOut(*system, inputs.Options);
                other && other->Why == SystemSumGap::OtherRuleSet) {
                result.IncompleteSystems.push_back(*other);
                named = true;
            }
        }
        if (!named)
            result.IncompleteSystems.push_back(gap);
    }
}

// Enters the system into the zones it serves and cuts a zone it covers in part, so that afterwards
// its entry stands for the whole of a zone. Returns false if it shares no room with a zone of a
// fitting kind.
bool TETZone::AttachSystem(const ZoneInfoClass &info, qint32 ownerID, qint16 systemIndex, TEnergyItem &system,
                           int variant, TZoneCalcContext &context)
{
    RoomSet systemRooms;
    system.CollectRooms(systemRooms, info, ownerID);
    UnitCalcLog(QStringLiteral("AddEnergyItem BuildingID[") + QString::number(ownerID) + QStringLiteral(", ") +
                QString::number(systemIndex) + QStringLiteral("] NumOfRooms: ") +
                QString::number(systemRooms.size()));
    TZoneSystemInfo entry;
    entry.SystemIndex = systemIndex;
    system.GetAreasInRoomSet(systemRooms, info, entry.SystemArea, entry.SystemVolume);
    // The entry starts with the system's whole area and volume; SystemArea and SystemVolume stay
    // so, while the part figures are replaced for each zone below.
    entry.PartArea = entry.SystemArea;
    entry.PartVolume = entry.SystemVolume;

    bool serves = false;
    QList<TCalcZone> &zones = Variants[size_t(variant)].CalcZones;
    // Walking backwards lets a new part go in at z + 1 without being visited itself or moving the
    // zones still to come.
    for (qsizetype z = zones.size() - 1; z >= 0; --z) {
        if (!UnitCalcServesZoneKind(system, zones[z].Kind))
            continue;
        UnitCalcLog(QStringLiteral("CalcZone[") + QString::number(z) + QStringLiteral("] & System[") +
                    QString::number(systemIndex) + QStringLiteral("]"));
        TCalcZone part;
        bool split = false;
        if (!UnitCalcCutZone(zones[z], systemRooms, context.RoomSetRest, part, split))
            continue;
        serves = true;
        entry.PartArea = 0;
        entry.PartVolume = 0;
        system.GetAreasInRoomSet(part.Rooms, info, entry.PartArea, entry.PartVolume);
        if (split) {
            if (TZoneSystemInfo *own = zones[z].FindSystem(systemIndex)) {
                own->PartArea -= entry.PartArea;
                own->PartVolume -= entry.PartVolume;
            }
            // Only the part gets the entry; the remainder lies outside the system's rooms.
            part.AddSystem(entry);
            zones.insert(z + 1, part);
        } else {
            zones[z].AddSystem(entry);
        }
    }
    return serves;
}

// Gathers the needs of the zones the system serves, calculates the system on them and adds the
// result to the variant. Where the kind allows it, a reference copy is calculated too, once as the
// base for grading and once as the requirement. The zones must be calculated before.
void TETZone::CalculateSystem(Building &building, const ZoneInfoClass &info, qint16 systemIndex, TEnergyItem &system,
                              int variant, const TUnitCalcInputs &inputs)
{
    // The index is that of the zone result: 0 feeds the system itself, 1 the requirement's
    // reference system and 2 the base. The month masks hold January in bit 0.
    std::array<float, 3> need{}, heatAir{}, coolAir{};
    std::array<int, 3> heatMonths{}, coolMonths{};
    std::array<float, 12> monthHours{};
    float useDays = 0;
    float systemArea = 0;
    RoomSet served;
    bool servesAny = false;
    const QList<TCalcZone> &zones = Variants[size_t(variant)].CalcZones;
    for (const TCalcZone &zone : zones) {
        const TZoneSystemInfo *entry = UnitCalcFindEntry(zone, systemIndex);
        if (!entry)
            continue;
        servesAny = true;
        systemArea = entry->SystemArea;
        UniteRoomSets(served, zone.Rooms);
        float a = 0, b = 0;
        system.GetAreasInRoomSet(zone.Rooms, info, a, b);
        for (size_t r = 0; r < 3; ++r) {
            const TZoneCalcResult &R = zone.Results[r];
            const int months = R.GetNeedMonths();
            if (months != 0) {
                for (qint32 id : zone.Rooms)
                    if (const TZoneType *use = ZoneTypeAt(building, building.GetRoomItemZone(id)))
                        use->AccumulateUseTime(monthHours, useDays);
                if (zone.Kind == TCalcZone::Heated)
                    heatMonths[r] |= months;
                else if (zone.Kind == TCalcZone::Cooled)
                    coolMonths[r] |= months;
            }
            // The zone's need is shared out by area: a system with 80 of a zone's 100 and a season
            // need of 5000 takes 4000. The check keeps an empty result from dividing by zero.
            if (R.ASum > 0)
                need[r] += a / R.ASum * R.SeasonQ;
            // Air heating and cooling are shared by volume instead, and kept apart by zone kind,
            // because they are later taken off different needs.
            if (R.VSum > 0) {
                if (zone.Kind == TCalcZone::Heated)
                    heatAir[r] += b / R.VSum * R.SeasonAiring;
                else if (zone.Kind == TCalcZone::Cooled)
                    coolAir[r] += b / R.VSum * R.SeasonAiring;
            }
        }
    }
    if (!servesAny)
        return;
    // A system its own dialog would not confirm, or one set up for the other
    // rule set, is not calculated: what it would give rests on a choice the
    // user never made, or on rules the project does not calculate by.
    if (std::optional<SystemSumGap> gap = UnitSystemLeftOut(system, inputs.Options)) {
        system.SpecificPrimerEnergy = 0;
        system.Sus = 0;
        system.EnergyConsumptions.Clear();
        system.BaseEnergyConsumptions.Clear();
        system.RefEnergyConsumptions.Clear();
        system.ClearGeneratorResults();
        Variants[size_t(variant)].IncompleteSystems.push_back(*gap);
        return;
    }
    // Taken from the union of the rooms and not summed over the zones: a ventilation system with
    // the same 100 of area in a heated and a cooled zone serves 100, not 200.
    float servedArea = 0, servedVolume = 0;
    system.GetAreasInRoomSet(served, info, servedArea, servedVolume);

    const bool residential = (Flags & ResidentialFlag) != 0;
    const TProjektOptions *options = inputs.Options;
    const BuildingEnergyView view(building, options);
    const ProjectContext context{inputs.Project, options, nullptr};
    TETZoneVariant &result = Variants[size_t(variant)];
    // Adds whatever the system's table holds at that moment, so it must follow the system's
    // calculation and be called once.
    const auto addToVariant = [&] {
        result.Consumption.Add(system.EnergyConsumptions);
        SumTable.Add(variant, system.Kind, system.EnergyConsumptions, servedArea, options);
    };
    const auto addReference = [&](TETZoneVariant &target) { target.RefConsumption.Add(system.RefEnergyConsumptions); };
    // A non-residential unit's requirement is the sum of its reference
    // systems: one that evaluates a missing loss table to 0 would make it
    // too small, so the requirement is not computed and the unit says which
    // table is missing.
    const auto requirementComplete = [&](const QStringList &missing) {
        if (residential || variant != 0 || missing.isEmpty())
            return;
        Variants[0].RequirementGaps.push_back({system.Name, missing.join(QStringLiteral("; "))});
    };
    // A reference system whose chosen loss table no published source gives
    // evaluates that part to 0: comparing the system with it would grade it
    // against a figure far too small, so its base is not given and the
    // calculation says which table is missing.
    const auto referenceComplete = [&](const QStringList &missing) {
        if (missing.isEmpty())
            return true;
        system.BaseEnergyConsumptions.Clear();
        result.ReferenceGaps.push_back({system.Name, missing.join(QStringLiteral("; "))});
        return false;
    };

    switch (system.Kind) {
    case EnergyKind::Heating: {
        auto *heating = dynamic_cast<THeatingEnergyItem *>(&system);
        if (!heating)
            break;
        // Ventilation already covers part of the heat, so the heating system gets the rest: 12000
        // less 3000 is 9000, or 60 per unit of a served area of 150. The base need in index 2 is
        // not reduced.
        need[0] -= heatAir[0];
        need[1] -= heatAir[1];
        // Guards the divisions by the served area below.
        if (!(servedArea > 0))
            break;
        heating->CalculateForZone(need[0] / servedArea, systemArea, servedArea, options);
        addToVariant();
        if (auto base = UnitCalcReference(*heating, view, context)) {
            base->CalculateForZone(need[2] / servedArea, systemArea, servedArea, options);
            system.BaseEnergyConsumptions = base->EnergyConsumptions;
            referenceComplete(base->MissingLossTables());
        }
        if (auto reference = UnitCalcReference(*heating, view, context)) {
            reference->CalculateForZone(need[1] / servedArea, systemArea, servedArea, options);
            SetRefValue(systemIndex, need[1] / servedArea);
            system.RefEnergyConsumptions = reference->EnergyConsumptions;
            // Heating adds its reference to the variant at hand, unlike the other kinds, which do
            // so for variant 0. The limits read only the sums of variant 0.
            addReference(result);
            requirementComplete(reference->MissingLossTables());
        }
        break;
    }
    case EnergyKind::Cooling: {
        auto *cooling = dynamic_cast<TCoolingEnergyItem *>(&system);
        if (!cooling)
            break;
        need[0] -= coolAir[0];
        need[1] -= coolAir[1];
        // Adds the use hours of the months in which a cooled zone has a need: with bits 5, 6 and 7
        // set, those of June, July and August.
        float hours0 = 0;
        for (int m = 0; m < 12; ++m)
            if (coolMonths[0] & (1 << m))
                hours0 += monthHours[size_t(m)];
        if (!(servedArea > 0))
            break;
        // Without a need the system uses nothing: no record of an earlier
        // calculation stays behind. Without a base need only the base is
        // empty; what the system was calculated with stays.
        if (need[0] > 0) {
            cooling->CalculateForZone(need[0], hours0, systemArea, servedArea);
            addToVariant();
        } else {
            system.EnergyConsumptions.Clear();
        }
        // For a residential unit the air cooling is added back, so the base rests on the full
        // need: 2000 less 500 leaves 1500 for the system, but the base gets 2000.
        const float baseNeed = residential ? need[0] + coolAir[0] : need[2];
        if (baseNeed > 0) {
            if (auto base = UnitCalcReference(*cooling, view, context)) {
                base->CalculateForZone(baseNeed, hours0, systemArea, servedArea);
                system.BaseEnergyConsumptions = base->EnergyConsumptions;
            }
        } else {
            system.BaseEnergyConsumptions.Clear();
        }
        // The reference has its own cooling months, so its hours are added up separately. For a
        // residential unit, a later variant or no reference need, the table is emptied.
        if (!residential && variant == 0 && need[1] > 0) {
            float hours1 = 0;
            for (int m = 0; m < 12; ++m)
                if (coolMonths[1] & (1 << m))
                    hours1 += monthHours[size_t(m)];
            if (auto reference = UnitCalcReference(*cooling, view, context)) {
                reference->CalculateForZone(need[1], hours1, systemArea, servedArea);
                SetRefValue(systemIndex, need[1]);
                system.RefEnergyConsumptions = reference->EnergyConsumptions;
                addReference(Variants[0]);
            }
        } else {
            system.RefEnergyConsumptions.Clear();
        }
        break;
    }
    case EnergyKind::Airing: {
        auto *airing = dynamic_cast<TAiringEnergyItem *>(&system);
        if (!airing)
            break;
        float heatingHours = 0, coolingHours = 0, otherHours = 0;
        // Each month falls into exactly one group. Heating is asked first, so a month with both
        // heating and cooling need counts as a heating month and its hours are not used twice.
        for (int m = 0; m < 12; ++m) {
            const float h = monthHours[size_t(m)];
            if (heatMonths[0] & (1 << m))
                heatingHours += h;
            else if (coolMonths[0] & (1 << m))
                coolingHours += h;
            else
                otherHours += h;
        }
        if (!(servedArea > 0))
            break;
        // The frost protection heats the air flowing through the served
        // volume at the operating air change.
        const auto calculate = [&](TAiringEnergyItem &item, float heat, float cool) {
            item.CalculateForZone(heat, cool, qint16(heatMonths[0]), heatingHours, coolingHours, otherHours, systemArea,
                                  servedArea, item.AirChangeFactLT * servedVolume, options, inputs.Calculator);
        };
        calculate(*airing, heatAir[0], coolAir[0]);
        addToVariant();
        if (residential) {
            system.BaseEnergyConsumptions.Clear();
            break;
        }
        if (auto base = UnitCalcReference(*airing, view, context)) {
            // The base is calculated without any covered heat or cold, whereas the requirement
            // below gets the amounts of the reference result.
            calculate(*base, 0, 0);
            system.BaseEnergyConsumptions = base->EnergyConsumptions;
            referenceComplete(base->MissingLossTables());
        }
        if (variant == 0)
            if (auto reference = UnitCalcReference(*airing, view, context)) {
                calculate(*reference, heatAir[1], coolAir[1]);
                system.RefEnergyConsumptions = reference->EnergyConsumptions;
                addReference(Variants[0]);
                requirementComplete(reference->MissingLossTables());
            }
        break;
    }
    case EnergyKind::WaterHeating: {
        auto *water = dynamic_cast<TWaterHeatingEnergyItem *>(&system);
        if (!water || !(servedArea > 0))
            break;
        water->CalculateForZone(useDays, systemArea, servedArea, options);
        addToVariant();
        // One reference calculation serves as base and as requirement, since both would have the
        // same inputs.
        if (auto base = UnitCalcReference(*water, view, context)) {
            base->CalculateForZone(useDays, systemArea, servedArea, options);
            system.BaseEnergyConsumptions = base->EnergyConsumptions;
            if (!residential && variant == 0) {
                system.RefEnergyConsumptions = base->EnergyConsumptions;
                addReference(Variants[0]);
                requirementComplete(base->MissingLossTables());
            }
            // Comes last and clears just the base; the requirement's table was copied before and
            // keeps its figures.
            referenceComplete(base->MissingLossTables());
        }
        break;
    }
    case EnergyKind::Lighting: {
        auto *lighting = dynamic_cast<TLightingEnergyItem *>(&system);
        if (!lighting)
            break;
        // The sum of illumination times area: 500 on 20 and 300 on 10 give 13000. Only the
        // combined zones are read, because the heated and cooled ones hold the same rooms and
        // would count them again.
        double light = 0;
        for (const TCalcZone &zone : zones) {
            if (zone.Kind != TCalcZone::Other)
                continue;
            for (qint32 id : zone.Rooms)
                if (const TZoneType *use = ZoneTypeAt(building, building.GetRoomItemZone(id))) {
                    float a = 0, v = 0;
                    system.GetAreasOfRoom(id, info, a, v);
                    light += double(use->Illumination) * a;
                }
        }
        if (!(servedArea > 0))
            break;
        lighting->CalculateForZone(float(light), systemArea, servedArea);
        addToVariant();
        if (auto base = UnitCalcReference(*lighting, view, context)) {
            base->CalculateForZone(float(light), systemArea, servedArea);
            system.BaseEnergyConsumptions = base->EnergyConsumptions;
            if (!residential && variant == 0) {
                system.RefEnergyConsumptions = base->EnergyConsumptions;
                addReference(Variants[0]);
            }
        }
        break;
    }
    case EnergyKind::Solar:
        // Production has no reference system, so neither a base nor a requirement arises here.
        if (auto *production = dynamic_cast<TSolarEnergyItem *>(&system)) {
            production->CalculateWithAreas(systemArea, servedArea, options);
            addToVariant();
        }
        break;
    default:
        break;
    }

    if (variant == 0) {
        system.EnergyConsumptions.LogTable(system.Name + QStringLiteral(" Orig"));
        system.BaseEnergyConsumptions.LogTable(system.Name + QStringLiteral(" Base"));
        system.RefEnergyConsumptions.LogTable(system.Name + QStringLiteral(" Ref"));
    }
}

void TETZone::RefreshRenovationItems(Building &building, const TUnitCalcInputs &inputs, TZoneCalcContext &context)
{
    // Starts again from the building's own rows with their results reset, so repeated calls do not
    // pile up. The rooms then add their data to these rows.
    RenovationItems = building.GetRenovationRows();
    for (PanelRenovationItem &row : RenovationItems)
        row.ResetResults();
    if (inputs.Project) {
        RenovationRows table(RenovationItems);
        ForEachUnitRoom(building, *inputs.Project, [&](Room &room) { room.AddBoundaryDataItems(table); });
    }
    context.ClearPanelSummary();
    // Going backwards, an erased row moves only rows already checked. The test before the
    // decrement ends the loop at 0 without the unsigned index wrapping round into use.
    for (size_t i = RenovationItems.size(); i-- > 0;)
        if (RenovationItems[i].HasNoTargetValue())
            RenovationItems.erase(RenovationItems.begin() + qsizetype(i));
    if (inputs.Project)
        ApplyProjectPanelsToRenovationItems(RenovationItems, *inputs.Project, inputs.Options);
    std::stable_sort(RenovationItems.begin(), RenovationItems.end(), RenovationRowLess);
    MergePanelRenovationItems(RenovationItems);
    // Summed after merging, so the summary, emptied above, rests on the final rows.
    for (size_t i = RenovationItems.size(); i-- > 0;)
        AddToLechnerPanelSum(RenovationItems[i], context);
}

// Sums the heated zones of the present state. The returned need still contains the part covered by
// ventilation: with 12000 returned and 3000 in airing, 9000 is left for the heating. The
// out-parameter is overwritten, and both are 0 without a heated zone.
float TETZone::GetHeatedSeasonSums(float &airing) const
{
    float need = 0;
    airing = 0;
    for (const TCalcZone &zone : Variants[0].CalcZones)
        if (zone.Kind == TCalcZone::Heated) {
            need += zone.Results[0].SeasonQ;
            airing += zone.Results[0].SeasonAiring;
        }
    return need;
}
