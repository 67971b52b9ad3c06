/*
 * Turns a building's rooms, parts and technical systems into its yearly figures: specific heat
 * loss, heating and cooling demand, primary energy, renewable share and the limits these are
 * compared with. Calculate drives the flow: it sums room contributions, loads the parts and takes
 * their areas and volumes off the building's own, derives air volumes, degree hours and demands,
 * runs the systems and ends with the limits. AreaVector ties the steps together: entry 0 is the
 * building's own share, entry i belongs to PartRefs[i - 1]. Systems taken over from parts work as
 * clones, found again by part ID and position in the part's list. The steps hand results on
 * through the building's fields, so their order matters.
 */
#include "Building.h"
#include "BuildingEnergyLimits.h"
#include "BuildingEnergyView.h"
#include "BuildingTypeDefaults.h"
#include "DegreeHours.h"
#include "SystemSum.h"

#include "model/rooms/Room.h"
#include "model/rooms/RoomEmitterSums.h"

#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"


#include <algorithm>
#include <cmath>

namespace {

float RoundHalfUpTo(double value, double scale)
{
    return float(std::floor(value * scale + 0.5) / scale);
}

// Without options the norm is 0, which falls on the lower side of the comparisons with 5 and 6 in
// Calculate.
qint16 NormOf(const ProjectContext &context)
{
    return context.ProjektOptions ? context.ProjektOptions->Energetic.EPBDCalculationNorm : 0;
}

// A number as the limit explanations show it: fixed decimals, the user's
// decimal separator.
QString HintNumber(double value, int decimals)
{
    return UserFloatToStrF(value, ffFixed, 6, decimals);
}

struct AirSums {
    float AirVolumeInf = 0, AirVolumeLT = 0, Filtration = 0, dtFiltration = 0, AirHeating = 0, LT = 0;
};

// ServedVolume is left out on purpose of these sums: the caller takes it off the volume that still
// needs plain air change and hands the rest to AddUnventilated.
void AddAirShare(Building &b, const BuildingAirShare &share)
{
    b.AirVolumeInf += share.AirVolumeInf;
    b.AirVolumeLT += share.AirVolumeLT;
    b.FiltrationVolumeSum += share.FiltrationVolume;
    b.dtFiltrationVolumeSum += share.dtFiltrationVolume;
    b.AirHeatingEnergySum += share.AirHeatingEnergy;
    b.LTEnergySum += share.LTEnergy;
}

// Takes the volume no airing system serves. With an air change of 0.5, a remaining 200 m³ adds 100
// to each of the three sums.
void AddUnventilated(Building &b, float airChange, float volume)
{
    // The remainder comes from repeated float subtractions, so a fully served volume may not end
    // at exactly zero; anything within 0.1 either way counts as nothing left.
    if (std::fabs(volume) <= 0.1f)
        return;
    const float w = airChange * volume;
    b.AirVolume += w;
    b.FiltrationVolumeSum += w;
    b.dtFiltrationVolumeSum += w;
}

} // namespace

// Has to run after the room is loaded and before Room::Calculate: it overwrites what the room's
// record held, so that the room is calculated with the building's present settings.
void TakeBuildingData(Room &room, const Building &building)
{
    room.Pollution = building.Pollution;
    room.WallMassMode = building.WallMassMode;
    room.Compass = building.Compass;
    room.Heating.n50 = building.n50;
    room.Heating.Earthfg1 = building.Earthfg1;
    room.Heating.EarthGw = building.EarthGw;
}

float Building::GetSpecificValue() const
{
    return ::GetSpecificValue(HeatingEnergy, GetHeatedArea());
}

// Calculate asks with warn set while it sums the demand, and without it when it asks again for the
// parts' water heating systems.
float Building::GetHotWaterDemand(float a, float b, bool warn, qint16 norm) const
{
    return ::GetHotWaterDemand(a, b, norm, BuildingType, WaterHeatingPower, warn);
}

// The first four values are added to what is there, so applying the same correction twice counts
// it twice. The air change is replaced instead, and only by a positive value; zero or less keeps
// the present one.
void Building::ApplyVariationCorrection(const TBuildingVariationCorrection &correction)
{
    EnergeticPower += correction.Values[0];
    ISRG += correction.Values[1];
    ISRGSum += correction.Values[2];
    ISRGSummer += correction.Values[3];
    if (correction.Values[4] > 0)
        AirChangeFact = correction.Values[4];
}

// Reads results of Calculate, which must have set them before. The start temperature lies dTWinter
// below the inside average: with 20 and 8 it is 12.
Building::BivalenceInput Building::GetBivalenceInput() const
{
    BivalenceInput in;
    in.InsideTemp = tAverage;
    in.StartTemp = tAverage - dTWinter;
    in.MinPower = MinHeatingPower;
    in.MaxPower = MaxHeatingPower;
    return in;
}

// Copies out of the room just what the building sums, so that a room index can keep these values
// and the room itself need not be loaded again for each sum.
RoomContribution RoomContribution::Of(const Room &room)
{
    RoomContribution c;
    c.CalcFlags = room.CalcFlags;
    c.OutsideSurface = room.OutsideSurface;
    c.AirVolume = room.GetAirVolume();
    c.Area = room.Area;
    c.Temp = room.Heating.Temp;
    c.TotalMass = room.TotalMass;
    c.TotalHeatMass = room.TotalHeatMass;
    c.TotalHeatCapacity = room.TotalHeatCapacity;
    c.ISRG = room.FISRG;
    c.ISRGSum = room.FISRGSum;
    c.ISRGMin = room.FISRGMin;
    c.ISRGSumMin = room.FISRGSumMin;
    c.ISRGSummer = room.FISRGSummer;
    // The transfers of the separate kinds are folded into one figure here; AddRoomResults puts it
    // into TransmissionCoefficientSum, and the split by kind is not carried further.
    for (float v : room.Heating.TransferByKind)
        c.SumOf4 += v;
    c.Power = room.Heating.Power;
    c.FiltPower = room.Heating.FiltPower;
    c.RadiatorsPower = room.GetRadiatorsPower();
    c.FloorHeatingPower = ::FloorHeatingPower(room);
    c.FloorHeatingOversidePower = ::FloorHeatingOversidePower(room);
    const RoomColumnServices &hooks = RoomColumnHooks();
    // The hook is optional. Where none is registered the room counts with no one-tube power
    // instead of failing.
    c.OneTubePower = hooks.OneTubePower ? hooks.OneTubePower(room.GetID()) : 0.0f;
    c.EnergeticValue = room.EnergeticValue;
    c.SumValues = room.SumValues;
    return c;
}

void Building::AddRoomResults(const Room &room, qsizetype entry)
{
    AddRoomResults(RoomContribution::Of(room), entry);
}

// Heating and cooling are judged by separate flags, so a room may add to one group, to both or to
// neither. The method only adds: the sums must have been cleared before the first room, and each
// room may be passed once per run.
void Building::AddRoomResults(const RoomContribution &room, qsizetype entry)
{
    if ((room.CalcFlags & Room::CalcHeating) != 0) {
        // With bit 2 of ETFlags clear, the minimum solar gains stand in for the detailed ones. The
        // summer gain has no such choice and is taken as it is.
        const bool simplified = (ETFlags & 2) == 0;
        CalculatedOutsideSurface() += room.OutsideSurface;
        CalculatedVolume() += room.AirVolume;
        SpecificHeatingMass += room.TotalHeatMass;
        SpecificHeatCapacity += room.TotalHeatCapacity;
        ISRG += simplified ? room.ISRGMin : room.ISRG;
        ISRGSum += simplified ? room.ISRGSumMin : room.ISRGSum;
        ISRGSummer += room.ISRGSummer;
        // Until Calculate divides by the volume this holds a weighted sum, not a temperature.
        // Rooms of 100 m³ at 20 and 50 m³ at 14 give 2000 + 700 = 2700, and 2700 / 150 = 18 as the
        // average.
        tAverage += room.AirVolume * room.Temp;
        TransmissionCoefficientSum += room.SumOf4;
        HeatingPower += room.Power;
        HeatingFiltrationPower += room.FiltPower;
        RadiatorsPowerSum += room.RadiatorsPower;
        FloorHeatingsPowerSum += room.FloorHeatingPower;
        FloorHeatingsOversidePowerSum += room.FloorHeatingOversidePower;
        OneTubeRadiatorsPowerSum += room.OneTubePower;
        EnergeticPower += room.EnergeticValue;
        SpecificMass += room.TotalMass;
        CalcArea += room.Area;
        // An entry outside the list is allowed and means that the room counts in the building's
        // sums without being credited to a part.
        if (entry >= 0 && entry < AreaVector.size())
            AreaVector[entry].Area += room.Area;
    }
    if ((room.CalcFlags & Room::CalcCooling) != 0)
        for (size_t h = 0; h < Cooling.size(); ++h)
            for (size_t t = 0; t < Cooling[h].size(); ++t)
                Cooling[h][t] += room.SumValues[h][t];
}

// Here index counts from 0 in PartRefs, so callers holding an AreaVector entry pass entry - 1.
// False means that the part is to be skipped.
bool Building::LoadPart(Building &part, TDataModuleForm *project, const std::vector<Building> *preloadedParts,
                        qsizetype index) const
{
    // A preloaded list is used exclusively: an index beyond its end fails and does not fall back
    // to the project. The list must therefore be in the same order as PartRefs.
    if (preloadedParts) {
        if (index < 0 || size_t(index) >= preloadedParts->size())
            return false;
        part.Assign((*preloadedParts)[size_t(index)]);
        return true;
    }
    if (!project || index < 0 || index >= PartRefs.size())
        return false;
    const Reference &ref = PartRefs[index];
    // FindItem has to come right before LoadFromRecord, which gets only the project and so reads
    // the record found here.
    if (!project->FindItem(ItemCode::Building, ref.GroupID, ref.Name))
        return false;
    part.SetNameAndID(ref.Name, ref.ID);
    part.LoadFromRecord(*project);
    return true;
}

// Usable only after Calculate has loaded the parts once, since that pass sets Loaded. Entry 0 is
// refused because it is the building itself, and parts that could not be loaded then stay out of
// the later passes as well.
bool Building::LoadTakingPart(Building &part, qsizetype entry, TDataModuleForm *project,
                              const std::vector<Building> *preloadedParts) const
{
    return entry >= 1 && entry < AreaVector.size() && AreaVector[entry].Loaded != 0 &&
           LoadPart(part, project, preloadedParts, entry - 1);
}

// Stops at the first room that fails and reports it through failure. Rooms handled before it are
// already saved, and a reference without a record is passed over without counting as an error.
bool Building::RecalculateOwnRooms(TDataModuleForm &project, const TProjektOptions *options, QString *failure,
                                   ProjectRoomIndex *rooms)
{
    for (const Reference &ref : RoomRefs) {
        if (!project.FindItem(ItemCode::Room, ref.GroupID, ref.Name))
            continue;
        Room room(options);
        room.SetNameAndID(ref.Name, ref.ID);
        // A room that cannot be read is never written back from what was read.
        if (!room.LoadFromRecord(project)) {
            if (failure)
                *failure = Tr(QStringLiteral("IDS_BUILDINGROOMREADERROR")).arg(ref.Name, GetName());
            return false;
        }
        TakeBuildingData(room, *this);
        if (!room.Calculate(options)) {
            if (failure)
                *failure = room.GetName() + QStringLiteral(": ") + room.CalcFailure;
            return false;
        }
        // The record is looked up again before writing, and a room no longer found is neither
        // saved nor put into the index. Updating the index along with the record keeps later sums
        // from using the old values.
        if (project.FindItem(ItemCode::Room, ref.GroupID, ref.Name)) {
            room.SaveToDB(project);
            if (rooms)
                rooms->Update(ref, room);
        }
    }
    return true;
}

// The parts' own demands matter only when bit 1 of ETFlags gives them their own category;
// otherwise the list stays empty and the building's figures stand for the whole. The parts are
// read from the project here, which costs one load per part.
float Building::GetRequiredSystemArea(qint16 kind, TDataModuleForm *project) const
{
    std::vector<SystemAreaShare> parts;
    if ((ETFlags & 1) != 0)
        for (qsizetype i = 1; i < AreaVector.size(); ++i) {
            Building part;
            if (LoadPart(part, project, nullptr, i - 1))
                parts.push_back({part.GetHeatedArea(), part.WaterHeatingPower, part.LightingPower});
        }
    return ::GetRequiredSystemArea(kind, ETFlags, {GetHeatedArea(), WaterHeatingPower, LightingPower}, parts);
}

// Gathers the systems of all kinds first and leaves the choice to the free function, which also
// gets the served kind of each system. The pointer results are optional; texts and the required
// area are worked out only when asked for.
float Building::GetPrimaryEnergyByKind(qint16 kind, const ProjectContext &context, bool *covered,
                                       QString *explanation, float *coveredArea, const QString &separator,
                                       const PartSystemList *partSystems, bool countProductionByServedKind,
                                       bool detail) const
{
    const PartSystemList &copies = partSystems ? *partSystems : PartSystems[0];
    std::vector<KindSystemContribution> systems;
    const auto add = [&](const BuildingSystem &system, float defaultArea) {
        KindSystemContribution c;
        c.Kind = system.Kind();
        c.ServedKind = system.GetServedKind();
        c.ScaledPrimaryEnergy = system.GetAreaScaledValue(defaultArea);
        c.SystemArea = system.GetSystemArea(defaultArea);
        if (explanation)
            c.Explanation = system.GetPrimaryEnergyText(defaultArea, detail);
        systems.push_back(c);
    };
    // The parts are read from the project even when the calculation had
    // them preloaded: their own lists say which copies count.
    for (qsizetype i = 1; i < AreaVector.size(); ++i) {
        Building part;
        if (!LoadPart(part, context.Project, nullptr, i - 1))
            continue;
        // The position j runs over the part's whole list, including systems that are not taken
        // over, because the clones were numbered that way. If only the second system is taken
        // over, its clone carries 1, not 0.
        const BuildingSystemList &own = part.Systems[0];
        for (qsizetype j = 0; j < own.size(); ++j) {
            if (!own[j].IsTakenOver())
                continue;
            // A clone's default area is its part's entry in AreaVector, while the building's own
            // systems below get the whole heated area.
            if (const BuildingSystem *c = FindPartSystem(copies, part.GetID(), qint32(j)))
                add(*c, AreaVector[i].Area);
        }
    }
    for (const auto &system : Systems[0])
        add(*system, GetHeatedArea());
    // Finding the required area may load each part from the project, so it is skipped when the
    // caller does not ask whether the kind is covered.
    const float required = covered ? GetRequiredSystemArea(kind, context.Project) : 0.0f;
    const KindPrimaryEnergy result = ::GetPrimaryEnergyByKind(kind, systems, GetHeatedArea(), required, separator,
                                                              countProductionByServedKind);
    if (covered)
        *covered = result.Covered;
    if (explanation)
        *explanation = result.Explanation;
    if (coveredArea)
        *coveredArea = result.CoveredArea;
    return result.Value;
}

void Building::ForEachStoredPartSystem(TDataModuleForm &project, const std::function<void(const BuildingSystem &)> &body) const
{
    // A building that was not collected here (a list's row) finds its parts
    // in the project's building tree.
    QList<Reference> parts = PartRefs;
    if (parts.isEmpty()) {
        bool cycle = false;
        CollectPartReferences(LoadBuildingTree(project), GetID(), parts, cycle);
    }
    for (const Reference &ref : std::as_const(parts)) {
        if (!project.FindItem(ItemCode::Building, ref.GroupID, ref.Name))
            continue;
        // The part lives for one round of the loop, so body must not keep the reference to the
        // system it is given.
        Building part;
        part.SetNameAndID(ref.Name, ref.ID);
        part.LoadFromRecord(project);
        for (const auto &system : part.Systems[0])
            if (system->IsTakenOver())
                body(*system);
    }
}

// Judges each system that would enter the sum and, under the earlier rules, looks for kinds that
// are needed but have no system. An empty result means that nothing was found lacking. The
// systems' kinds are recorded whether or not they have a gap.
std::vector<SystemSumGap> Building::GetSystemSumGaps(const TProjektOptions *options, TDataModuleForm *project,
                                                     const PartSystemList *partSystems) const
{
    std::vector<SystemSumGap> gaps;
    std::vector<qint16> kinds;
    const auto judge = [&](const BuildingSystem &system) {
        kinds.push_back(system.Kind());
        if (std::optional<SystemSumGap> gap = SystemLeftOutOfSum(system, options))
            gaps.push_back(*gap);
    };
    // The parts' systems the building takes over: the calculation's copies,
    // else the parts' own systems as stored (the copies are clones of them).
    const PartSystemList &copies = partSystems ? *partSystems : PartSystems[0];
    // An empty list is taken as not calculated yet, and the stored systems are judged in its
    // place. If the parts hand over nothing, that route finds nothing either, so the result is the
    // same.
    if (!copies.empty()) {
        for (const SubBuildingEnergySystem &entry : copies)
            if (entry.System)
                judge(*entry.System);
    } else if (project) {
        ForEachStoredPartSystem(*project, judge);
    }
    for (const auto &system : Systems[0])
        judge(*system);
    // Under the earlier rules the building's own figures are its
    // certificate's: its heated area needs heating, and hot water wherever
    // it counts a demand for it (the areas the systems must cover). From the
    // 2023 rules on each certification unit says what it needs; without
    // options no rule set is judged.
    if (options && !options->IsNewEPBDNorm()) {
        SystemSumNeeds needs;
        needs.Heating = GetRequiredSystemArea(BuildingSystemKind::Heating, project) > 0;
        needs.HotWater = GetRequiredSystemArea(BuildingSystemKind::WaterHeating, project) > 0;
        AddMissingSystemKinds(gaps, kinds, needs);
    }
    return gaps;
}

// A missing choice is worded here because its text also names this building. Several gaps may give
// the same text, for instance from equal systems, and then one line is kept.
QStringList Building::SystemSumGapLines(const std::vector<SystemSumGap> &gaps) const
{
    QStringList lines;
    for (const SystemSumGap &gap : gaps)
        lines << (gap.Why == SystemSumGap::MissingChoice
                      ? Tr(QStringLiteral("IDS_BUILDINGSYSTEMCHOICEMISSING")).arg(gap.System, gap.Choices, GetName())
                      : SystemSumGapLine(gap));
    lines.removeDuplicates();
    return lines;
}

// An empty string tells the caller that the result is complete. No list of clones is passed on, so
// the building's own PartSystems are judged, or the stored systems when there are none.
QString Building::IncompleteSumLine(const TProjektOptions *options, TDataModuleForm *project) const
{
    const std::vector<SystemSumGap> gaps = GetSystemSumGaps(options, project);
    if (gaps.empty())
        return {};
    return DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_ETDOCBUILDINGRESULTINCOMPLETE")),
                         {GetName(), SystemSumGapCells(gaps)});
}

// The unit brings its gaps along, so nothing is judged again here; a unit that has its primary
// energy gives an empty string.
QString Building::IncompleteUnitLine(const BuildingUnitFigures &unit) const
{
    if (unit.HasPrimaryEnergy)
        return {};
    return DisplayFormat(Languages().TextOrKey(QStringLiteral("IDS_UNITRESULTINCOMPLETE")),
                         {GetName(), unit.Unit, SystemSumGapCells(unit.Gaps)});
}

// Clones and own systems go into one list, each with its own area; entries without a system are
// passed over. Unlike the primary energy, this needs no loading of parts, because the clones hold
// all that is read.
float Building::GetRenewableByKind(qint16 kind, const PartSystemList *partSystems) const
{
    const PartSystemList &copies = partSystems ? *partSystems : PartSystems[0];
    std::vector<RenewableContribution> systems;
    for (const SubBuildingEnergySystem &entry : copies)
        if (entry.System)
            systems.push_back({entry.System->Kind(), entry.System->GetSus(), entry.System->GetArea()});
    for (const auto &system : Systems[0])
        systems.push_back({system->Kind(), system->GetSus(), system->GetArea()});
    return ::GetRenewableByKind(kind, systems, GetHeatedArea());
}

// Returns true on each of its exits, also when it stops early for want of volume or area; problems
// are listed in CalcMessages, and an unreadable room throws. With collectRooms false the room sums
// already in the fields are used. rebuildPartSystems fills the member lists only: a list given as
// partSystems replaces PartSystems[0] for this run and must already hold the clones.
bool Building::Calculate(const ProjectContext &context, bool collectRooms, bool rebuildPartSystems,
                         const std::vector<Building> *preloadedParts, PartSystemList *partSystems,
                         ProjectRoomIndex *rooms)
{
    LogCalculationTime(QStringLiteral("Building::Calculate ") + GetPath() + QLatin1Char('\\') + GetName(), false);
    TDataModuleForm *project = context.Project;
    const TProjektOptions defaultOptions;
    const TProjektOptions &options = context.ProjektOptions ? *context.ProjektOptions : defaultOptions;
    const qint16 norm = NormOf(context);
    PartSystemList &copies = partSystems ? *partSystems : PartSystems[0];
    // Both are only appended to further down, so a second run would repeat old messages and count
    // consumptions twice without this.
    CalcMessages.clear();
    EnergyConsumptions.Data.clear();

    // The category's fixed values.
    if (BuildingType >= 0 && BuildingType < 5)
        if (const auto row = GetBuildingTypeDefaults(BuildingType, norm)) {
            // CalcMode 0 takes the category's air change, any other mode keeps the one the
            // building has. The three powers below are replaced in either case, as long as the
            // category has a row for this norm.
            if (CalcMode == 0)
                AirChangeFact = (*row)[DefaultAirChange];
            WaterHeatingPower = (*row)[DefaultWaterHeating];
            LightingPower = (*row)[DefaultLighting];
            InsidePower = (*row)[DefaultInsidePower];
        }

    const float ruf = GetRadiationUtilizationFactor();
    // Declared outside the block because rooms may point to it, and that pointer is used again
    // when the parts collect their rooms much further down.
    ProjectRoomIndex own;
    if (collectRooms && project) {
        if (!rooms) {
            own = ProjectRoomIndex::Load(*project);
            rooms = &own;
        }
        CollectRooms(*project, rooms);
        // Rooms stored before the solar gains were summed have none: they
        // are calculated and stored once per opened project, inside a change
        // session; the index takes their new values, so the summing below
        // and every later use of the index sum them as they are now.
        if ((ISRG == 0 || ISRGSum == 0 || ISRGSummer == 0) && !RoomRefs.isEmpty() &&
            project->MarkOnce(QStringLiteral("RoomSolarSums/%1").arg(GetID()))) {
            // A session the caller opened is joined and left open; only one begun here is ended
            // here. A failure becomes a message and the summing still goes on.
            const bool ownSession = !project->SessionOpen();
            if (ownSession)
                project->BeginSession(Tr(QStringLiteral("IDS_ROOMSOLARSUMSMIGRATION")));
            QString failure;
            if (!RecalculateOwnRooms(*project, context.ProjektOptions, &failure, rooms))
                CalcMessages << failure;
            if (ownSession)
                project->EndSession();
        }
        // The loop runs up to and including PartRefs.size(), so three parts give four entries.
        // They must exist before rooms are added, because AddRoomResults ignores an entry the list
        // does not have.
        AreaVector.clear();
        for (qsizetype i = 0; i <= PartRefs.size(); ++i)
            AreaVector.append(AreaVectorItem{});
        ClearResults();
        // A room that cannot be read would leave the sums short: the
        // calculation stops and the building keeps what it had. The rooms
        // come from the index when there is one.
        const auto contributionOf = [&](const Reference &ref, RoomContribution &c, qint32 &buildingRefID) {
            if (rooms) {
                if (const ProjectRoomIndex::Entry *e = rooms->Find(ref.ID)) {
                    if (!e->Readable)
                        throw Exception(Tr(QStringLiteral("IDS_BUILDINGROOMREADERROR")).arg(ref.Name, GetName()));
                    c = e->Results;
                    buildingRefID = e->BuildingRefID;
                    return true;
                }
            }
            if (!project->FindItem(ItemCode::Room, ref.GroupID, ref.Name))
                return false;
            Room room;
            room.SetNameAndID(ref.Name, ref.ID);
            if (!room.LoadFromRecord(*project))
                throw Exception(Tr(QStringLiteral("IDS_BUILDINGROOMREADERROR")).arg(ref.Name, GetName()));
            c = RoomContribution::Of(room);
            buildingRefID = room.BuildingRefID;
            return true;
        };
        for (const Reference &ref : RoomRefs) {
            RoomContribution c;
            qint32 buildingRefID = NoID;
            if (contributionOf(ref, c, buildingRefID))
                AddRoomResults(c, 0);
        }
        // Rooms of the parts count in the building's sums too. The part whose ID matches the
        // room's BuildingRefID is credited with the area: a match at PartRefs[2] goes to entry 3.
        for (const Reference &ref : PartRoomRefs) {
            RoomContribution c;
            qint32 buildingRefID = NoID;
            if (!contributionOf(ref, c, buildingRefID))
                continue;
            qsizetype entry = PartRefs.size() + 1; // past the list: only the sums
            for (qsizetype j = 0; j < PartRefs.size(); ++j)
                if (PartRefs[j].ID == buildingRefID) {
                    entry = j + 1;
                    break;
                }
            AddRoomResults(c, entry);
        }
        const float a = GetHeatedArea();
        if (a > 0) {
            // Up to here these are totals over all rooms; now they become whole numbers per m² of
            // heated area. A mass of 45230 on 150 m² is 301.53 and becomes 302.
            SpecificMass = std::floor(SpecificMass / a + 0.5f);
            SpecificHeatingMass = std::floor(SpecificHeatingMass / a + 0.5f);
            SpecificHeatCapacity = std::floor(SpecificHeatCapacity / a + 0.5f);
        } else {
            SpecificMass = SpecificHeatingMass = SpecificHeatCapacity = 0;
        }
        // Closes the weighted sum built by AddRoomResults. Without volume the average is 0, which
        // avoids a division by zero.
        tAverage = CalculatedVolume() > 0 ? tAverage / CalculatedVolume() : 0.0f;
        UpdateZoneLinks(project);
    } else {
        // Areas and volumes of the last collection stay in use, but the cooled areas are added up
        // again below and have to start from zero.
        for (AreaVectorItem &e : AreaVector)
            e.CooledArea = 0;
    }

    TotalOutsideSurface() = OutsideSurface[0] + OutsideSurface[1];
    TotalVolume() = Volume[0] + Volume[1];
    // Everything below divides by the volume, so the dependent results are emptied instead. MER is
    // reset only in mode 0, the mode in which it is calculated here; otherwise its value stays.
    if (TotalVolume() <= 0) {
        SpecificLoss.fill(0);
        PrimerEnergy.fill(0);
        Sus = 0;
        if (MERMode == 0)
            MER = 0;
        return true;
    }

    const float aperV = GetAperV(project);
    // The usable solar gain is taken off the heat loss and the rest is spread over the volume,
    // with three decimals. QSIDSum is multiplied by 1000 to match ISRGSum. Example: power 300, ruf
    // 0.5, ISRGSum 7200000 and no QSIDSum give 300 - 50 = 250, and on 500 m³ that is 0.5.
    SpecificLoss[0] = RoundHalfUpTo(
        (EnergeticPower - ruf * (ISRGSum + 1000 * QSIDSum) / 72000) / TotalVolume(), 1000);
    // Slot 0 keeps the calculated value and slots 1 to 3 its limits; PrimerEnergy is laid out the
    // same way.
    const std::array<float, 3> qLimits = GetSpecificLossLimits(aperV, norm, UsingMode, WallMassMode);
    for (size_t k = 0; k < 3; ++k)
        SpecificLoss[k + 1] = qLimits[k];

    // The specific loss and its limits stand even when the run ends here. What follows divides by
    // A and by sums that contain EnergeticPower, and relies on both being positive.
    const float A = GetHeatedArea();
    if (EnergeticPower <= 0 || A <= 0)
        return true;

    // Parts and the systems taken over from them.
    if (rebuildPartSystems)
        for (PartSystemList &list : PartSystems)
            list.clear();
    // This first pass over the parts fills volume and Loaded, on which LoadTakingPart and the
    // later passes depend. A part that cannot be loaded keeps Loaded at its earlier value, which
    // is 0 after a fresh collection.
    for (qsizetype i = 1; i < AreaVector.size(); ++i) {
        Building T;
        if (!LoadPart(T, project, preloadedParts, i - 1))
            continue;
        AreaVectorItem &e = AreaVector[i];
        e.Volume = T.Volume[0] + T.Volume[1];
        e.Loaded = 1;
        // The reduced hot water area is used for category 0 only; whose category decides depends
        // on bit 1 of ETFlags, as with the other category values.
        const qint16 categoryType = (ETFlags & 1) != 0 ? T.BuildingType : BuildingType;
        e.ReducedHMVArea = categoryType == 0 ? T.ReducedHMVArea : 0.0f;
        if (!rebuildPartSystems)
            continue;
        for (size_t n = 0; n < 3; ++n) {
            const BuildingSystemList &list = T.Systems[n];
            for (qsizetype j = 0; j < list.size(); ++j) {
                const BuildingSystem &item = list[j];
                if (item.IsTakenOver()) {
                    // The part is gone at the end of this round, so the system is cloned and the
                    // list owns the clone. Part ID and position j are the key by which
                    // FindPartSystem gets it back.
                    std::unique_ptr<BuildingSystem> copy = item.Clone();
                    copy->SetDefaultArea(e.Area);
                    PartSystems[n].emplace_back(T.GetID(), qint32(j), std::move(copy));
                }
                // The cooled share of the present state only: the variants'
                // coolers do not cool the building as it stands.
                if (n == 0 && item.Kind() == BuildingSystemKind::Cooling) {
                    const float cooled = item.GetSystemArea(e.Area);
                    // The part is credited with its cooled area in any case, since its own limit
                    // depends on it. The whole building counts it only when the cooler is taken
                    // over.
                    e.CooledArea += cooled;
                    if (item.IsTakenOver())
                        AreaVector[0].CooledArea += cooled;
                }
            }
        }
    }
    // A part inside another one is taken off the volume of the part around it, so that no volume
    // counts twice. Tag is the position of the surrounding part in PartRefs. With volumes 1000,
    // 300 inside it and 100 inside that, the entries become 700, 200 and 100. This works because
    // the surrounding part comes first: taken from the innermost outwards, the first would lose
    // 200 instead of 300.
    for (qsizetype i = 1; i < AreaVector.size(); ++i) {
        const qint32 r = i - 1 < PartRefs.size() ? PartRefs[i - 1].Tag : -1;
        if (r >= 0 && r + 1 < AreaVector.size())
            AreaVector[r + 1].Volume -= AreaVector[i].Volume;
    }
    if (AreaVector.isEmpty())
        AreaVector.append(AreaVectorItem{});
    for (const auto &system : Systems[0])
        if (system->Kind() == BuildingSystemKind::Cooling)
            AreaVector[0].CooledArea += system->GetSystemArea(AreaVector[0].Area);

    // Entry 0 starts as the whole building and shrinks as each part is taken off below: 500 m²
    // with parts of 120 and 80 leaves 300 as its own share.
    AreaVectorItem &e0 = AreaVector[0];
    e0.Loaded = 1;
    e0.Area = A;
    e0.Volume = TotalVolume();
    // The fields below serve as running sums, so leftovers of an earlier run must not remain in
    // them.
    Qb = QbEps = 0;
    AirVolume = AirVolumeInf = AirVolumeSummer = AirVolumeLT = 0;
    QHMV = EVil = 0;
    FiltrationVolumeSum = dtFiltrationVolumeSum = AirHeatingEnergySum = LTEnergySum = 0;
    HeatingEnergy = MinHeatingPower = MaxHeatingPower = AiringNettoEnergy = 0;

    const BuildingEnergyView self(*this, context.ProjektOptions);
    // Two independent choices: bit 4 adds the parts' own stored heating results and uses their
    // temperatures, bit 1 takes powers and air changes from the part instead of from this
    // building.
    const bool summedParts = (ETFlags & 4) != 0;
    const bool ownCategory = (ETFlags & 1) != 0;

    // The parts' shares of the gains, demands and air volumes.
    for (qsizetype i = 1; i < AreaVector.size(); ++i) {
        Building T;
        if (!LoadTakingPart(T, i, project, preloadedParts))
            continue;
        // S supplies the values per m² and per m³, while areas, volumes and systems are still the
        // part's.
        const Building &S = ownCategory ? T : *this;
        const float ai = AreaVector[i].Area;
        const float vi = AreaVector[i].Volume;
        AreaVector[0].Area -= ai;
        AreaVector[0].Volume -= vi;
        // Inner gains are summed twice, in full and weighted with the utilization factor. The norm
        // decides further down which one enters the winter balance; the summer balance uses the
        // full one.
        Qb += ai * S.InsidePower;
        QbEps += ai * S.InsidePower * S.GetRadiationUtilizationFactor();
        AirVolumeSummer += vi * S.AirChangeFactSummer;
        QHMV += ai * S.GetHotWaterDemand(ai, AreaVector[i].ReducedHMVArea, true, norm);
        EVil += ai * S.LightingPower;
        // v is what the airing systems leave over. With 300 m³, of which 200 are served, 100 are
        // left for the plain air change in AddUnventilated.
        float v = vi;
        const BuildingSystemList &list = T.Systems[0];
        for (qsizetype j = 0; j < list.size(); ++j) {
            if (!list[j].IsTakenOver())
                continue;
            // The air volume is prepared on the clone and not on the part's own system: the clone
            // is what is run later and what the reference building asks for its air share, while T
            // is loaded anew in each pass.
            BuildingSystem *c = FindPartSystem(copies, T.GetID(), qint32(j));
            if (!c || c->Kind() != BuildingSystemKind::Airing)
                continue;
            const float t = summedParts ? T.tAverage : tAverage;
            const BuildingAirShare share = c->PrepareAirVolume(T.GetHeatedArea(), T.TotalVolume(), t, self, context);
            v -= share.ServedVolume;
            AddAirShare(*this, share);
        }
        AddUnventilated(*this, S.AirChangeFact, v);
        if (summedParts) {
            // The part's stored results are in kWh/a and kW; the sums here
            // are in Wh/a and W until they are divided below.
            HeatingEnergy += T.HeatingEnergy * 1000;
            AiringNettoEnergy += T.AiringNettoEnergy * 1000;
            MinHeatingPower += T.MinHeatingPower * 1000;
            MaxHeatingPower += T.MaxHeatingPower * 1000;
        }
    }

    // The building's own share.
    const float a0 = AreaVector[0].Area;
    const float v0 = AreaVector[0].Volume;
    Qb += a0 * InsidePower;
    QbEps += a0 * InsidePower * ruf;
    AirVolumeSummer += v0 * AirChangeFactSummer;
    QHMV += a0 * GetHotWaterDemand(a0, ReducedHMVArea, true, norm);
    EVil += a0 * LightingPower;
    float v = v0;
    // Kept apart from the building-wide sums because the parts' stored results already include
    // their air handling; adding the common sums to them would count that twice.
    double hAir = 0, hVent = 0;
    for (const auto &system : Systems[0]) {
        if (system->Kind() != BuildingSystemKind::Airing)
            continue;
        // An own system is given the full area and volume, not the remainder, since it may serve
        // the parts as well.
        const BuildingAirShare share = system->PrepareAirVolume(A, TotalVolume(), tAverage, self, context);
        v -= share.ServedVolume;
        AddAirShare(*this, share);
        hAir += share.AirHeatingEnergy;
        hVent += share.LTEnergy;
    }
    AddUnventilated(*this, AirChangeFact, v);

    // From norm 5 on, only the usable share of the inner gains counts.
    const float G = norm >= 5 ? QbEps : Qb;
    // Daily solar gain is divided by 24 to become a mean power, and gains over losses give the
    // temperature rise. With ruf 0.5, ISRG 24000, no QSID, G 1000, EnergeticPower 300 and a
    // filtration sum of 1000, this is 1500 / 650 + 2, about 4.31. The degree hours on the next
    // line need it.
    dTWinter = (ruf * (ISRG / 24 + 1000 * QSID) + G) / (EnergeticPower + 0.35f * dtFiltrationVolumeSum) + 2;
    const DegreeHours hz = CalcHeatingDegreeHours(HCalcMode, tAverage, dTWinter, options);
    TempGrad = hz.H;
    HeatingHours = hz.Z;

    {
        const float sigma = ReduceFactor;
        const float q = SpecificLoss[0];
        // One formula serves three results. The yearly energy takes degree hours and heating
        // hours; the two powers take a plain temperature difference and a time factor of 1, so the
        // same terms give Wh in the first case and W in the others.
        const double D[3] = {hz.H, dTWinter, tAverage + 15};
        const double Zk[3] = {hz.Z, 1, 1};
        float *fields[3] = {&HeatingEnergy, &MinHeatingPower, &MaxHeatingPower};
        const bool withParts = summedParts && AreaVector.size() > 1;
        for (int k = 0; k < 3; ++k) {
            double value = *fields[k];
            // With summed parts the field already holds their results, and only the building's own
            // remainder is added. Otherwise value is set anew for the whole volume, and the zero
            // the field was given above plays no part.
            if (withParts) {
                value += v0 * D[k] * q * sigma;
                if (v > 0)
                    value += D[k] * 0.35 * AirChangeFact * v * sigma;
                value += hAir * Zk[k];
                value -= a0 * Zk[k] * InsidePower * ruf;
            } else {
                // Transmission, filtration and air heating less the gains. For transmission alone,
                // 72000 degree hours, 500 m³, a loss of 0.5 and a factor of 0.9 give 16200000 Wh,
                // stored as 16200 kWh.
                value = D[k] * TotalVolume() * q * sigma + D[k] * 0.35 * FiltrationVolumeSum * sigma +
                        AirHeatingEnergySum * Zk[k] - G * Zk[k];
            }
            *fields[k] = float(std::floor(value + 0.5) / 1000);
        }
        // The parts' ventilation energy is already in the field when they are summed, so only the
        // own systems' share is added; otherwise the building-wide sum is used.
        double airing = withParts ? AiringNettoEnergy + hVent * hz.Z : double(LTEnergySum) * hz.Z;
        AiringNettoEnergy = float(std::floor(airing + 0.5) / 1000);
    }

    // Full inner gains and summer air volumes are used here, without the utilization factor that
    // reduces the winter gains.
    dTSummer = (ISRGSummer / 24 + Qb) / (EnergeticPower + 0.35f * AirVolumeSummer);
    if (dTSummer > 0) {
        // The fit takes the outside temperature at which 26 degrees are reached inside. A rise of
        // 3 gives x = 23 and about 15 days.
        const double x = 26 - dTSummer;
        const double days =
            ((((-0.003280543 * x + 0.3460296) * x - 14.4049) * x + 296.4418) * x - 3034.683) * x + 12540.94;
        // The fit rises with the temperature difference and passes a whole
        // year's days at about 14.6 K; beyond, it grows with the fifth power
        // (1e22 days at 1e5 K, which a room of 1 km2 and 36 m3 gives). A year
        // holds no more cooling days than it has days: the whole year is
        // cooled.
        CoolingDays = float(std::min(days, 365.0));
        // The factor turns days times watts into kWh, 24 hours over 1000: 15 days at 2000 W give
        // 720 kWh.
        CoolingNettoEnergy = 0.024f * CoolingDays * (ISRGSummer / 24 + Qb);
    } else {
        CoolingDays = CoolingNettoEnergy = 0;
    }

    // Collected as a yearly total and divided by the heated area only near the end.
    Sus = 0;
    if (norm < 6 && options.Energetic.SunInSus != 0)
        Sus += ruf * (ISRGSum + 1000 * QSIDSum) / 1000;

    // The systems: first the parts' copies with the parts as owners, then
    // the building's own.
    // A system left out of the sum is named below with what it lacks.
    const auto runSystem = [&](BuildingSystem &system, const BuildingSystemRun &run) {
        bool ok = true;
        const float area = system.CalculateForBuilding(run, ok);
        if (!ok && !SystemLeftOutOfSum(system, context.ProjektOptions))
            CalcMessages << Tr(QStringLiteral("IDS_BUILDINGSYSTEMCALCERROR")).arg(system.Name(), GetName());
        system.AddConsumptionTo(EnergyConsumptions);
        Sus += system.GetSus() * system.GetArea();
        return area;
    };
    // What the parts' systems cover is added up here so that the building's own systems can be
    // given the average of the rest.
    double hotWaterEnergy = 0, hotWaterArea = 0, lightingEnergy = 0, lightingArea = 0;
    for (qsizetype i = 1; i < AreaVector.size(); ++i) {
        Building T;
        if (!LoadTakingPart(T, i, project, preloadedParts))
            continue;
        // The part was only loaded from its record or from the preloaded list, so its rooms are
        // collected before it serves as owner of the systems.
        if (project)
            T.CollectRooms(*project, rooms);
        const Building &S = ownCategory ? T : *this;
        // S decides whose demand values count, P whose heating results: the part's own when they
        // are summed, otherwise those of the whole building.
        const Building &P = summedParts ? T : *this;
        const float ai = AreaVector[i].Area;
        const BuildingEnergyView owner(T, context.ProjektOptions);
        const BuildingSystemList &list = T.Systems[0];
        for (qsizetype j = 0; j < list.size(); ++j) {
            if (!list[j].IsTakenOver())
                continue;
            BuildingSystem *c = FindPartSystem(copies, T.GetID(), qint32(j));
            if (!c)
                continue;
            BuildingSystemRun run{0, ai, 0, &owner, &context};
            switch (c->Kind()) {
            case BuildingSystemKind::Heating:
                run.SpecificValue = ::GetSpecificValue(P.HeatingEnergy, P.GetHeatedArea());
                runSystem(*c, run);
                break;
            case BuildingSystemKind::WaterHeating: {
                const float r = S.GetHotWaterDemand(ai, AreaVector[i].ReducedHMVArea, false, norm);
                run.SpecificValue = r;
                // The area the system reports is the weight, not the part's area, as a system may
                // serve only some of it.
                const float a = runSystem(*c, run);
                hotWaterEnergy += double(r) * a;
                hotWaterArea += a;
                break;
            }
            case BuildingSystemKind::Lighting: {
                run.SpecificValue = S.LightingPower;
                const float a = runSystem(*c, run);
                lightingEnergy += double(S.LightingPower) * a;
                lightingArea += a;
                break;
            }
            case BuildingSystemKind::Airing:
                run.SeasonHours = P.HeatingHours;
                runSystem(*c, run);
                break;
            default:
                runSystem(*c, run);
                break;
            }
        }
    }
    for (const auto &system : Systems[0]) {
        BuildingSystemRun run{0, A, 0, &self, &context};
        switch (system->Kind()) {
        case BuildingSystemKind::Heating:
            run.SpecificValue = GetSpecificValue();
            break;
        case BuildingSystemKind::WaterHeating:
            // Average demand on the area the parts' systems leave open. With QHMV 15000 on 500 m²
            // and parts' systems covering 100 m² at 10, it is 14000 / 400 = 35. If they cover the
            // whole area there is no rest and the value is 0. Lighting below works the same way.
            run.SpecificValue = A - hotWaterArea != 0 ? float((QHMV - hotWaterEnergy) / (A - hotWaterArea)) : 0.0f;
            break;
        case BuildingSystemKind::Lighting:
            run.SpecificValue = A - lightingArea != 0 ? float((EVil - lightingEnergy) / (A - lightingArea)) : 0.0f;
            break;
        case BuildingSystemKind::Airing:
            run.SeasonHours = HeatingHours;
            break;
        default:
            break;
        }
        runSystem(*system, run);
    }

    // What the sum lacks: the systems left out and the kinds without one.
    CalcMessages << SystemSumGapLines(GetSystemSumGaps(context.ProjektOptions, project, &copies));

    // Runs after all systems, since it reads their results. The loop relies on the kinds from
    // Heating to Production being consecutive numbers, and the list just calculated is passed on
    // so that no other clones are counted.
    PrimerEnergy[0] = 0;
    for (qint16 kind = BuildingSystemKind::Heating; kind <= BuildingSystemKind::Production; ++kind)
        PrimerEnergy[0] += GetPrimaryEnergyByKind(kind, context, nullptr, nullptr, nullptr, QStringLiteral("\n"),
                                                  &copies);

    // Limits.
    for (QString &hint : PrimerEnergyLimitHints)
        hint.clear();
    std::array<float, 3> L{};
    // Type 127 gets its limits from a calculated reference building; other types get them from
    // their category and the cooled share of the area, 0.4 for 200 of 500 m².
    if (BuildingType == 127) {
        const PrimerEnergyLimits ref = CalcReferenceBuildingLimits(aperV, context, preloadedParts, copies);
        L = {ref.Requirement, ref.CostOptimal, ref.NearZero};
    } else {
        const float c = AreaVector[0].CooledArea > 0 && A > 0 ? AreaVector[0].CooledArea / A : 0.0f;
        const PrimerEnergyLimits limits = GetPrimerEnergyLimits(aperV, c, BuildingType);
        L = {limits.Requirement, limits.CostOptimal, limits.NearZero};
    }
    // Where parts have their own category, the limit is the mean weighted by area. A part of 200
    // m² with 140 and a remaining 300 m² with 100 give 58000 / 500 = 116. The hints spell out the
    // same sum as text.
    if (ownCategory) {
        std::array<double, 3> limit{};
        const float ar = AreaVector[0].Area;
        const QString m2 = QStringLiteral(" m² * ");
        const QString unit = QStringLiteral(" kWh/m²a");
        for (qsizetype i = 1; i < AreaVector.size(); ++i) {
            Building T;
            if (!LoadTakingPart(T, i, project, preloadedParts))
                continue;
            const float ai = AreaVector[i].Area;
            std::array<float, 3> PL{};
            if (T.BuildingType == 127) {
                // The reference building is not calculated again for the part: its stored limits
                // are used, so the part must have been calculated before.
                PL = {T.PrimerEnergy[1], T.PrimerEnergy[2], T.PrimerEnergy[3]};
            } else {
                const float ci =
                    AreaVector[i].CooledArea > 0 && ai > 0 ? AreaVector[i].CooledArea / ai : 0.0f;
                const PrimerEnergyLimits limits = GetPrimerEnergyLimits(aperV, ci, T.BuildingType);
                PL = {limits.Requirement, limits.CostOptimal, limits.NearZero};
            }
            // The three texts grow together in the same round, so looking at the first is enough
            // to know whether a separator is due.
            if (!PrimerEnergyLimitHints[0].isEmpty())
                for (QString &hint : PrimerEnergyLimitHints)
                    hint += QStringLiteral(" + ");
            // A part without a positive first limit takes all three from the building; own and
            // common limits are not mixed within a part.
            const std::array<float, 3> &used = PL[0] > 0 ? PL : L;
            for (size_t k = 0; k < 3; ++k) {
                limit[k] += double(ai) * used[k];
                PrimerEnergyLimitHints[k] += HintNumber(ai, 1) + m2 + HintNumber(used[k], 2) + unit;
            }
        }
        for (size_t k = 0; k < 3; ++k) {
            limit[k] += double(ar) * L[k];
            // A rest of 0.1 m² or less is left out of the text as rounding residue but still
            // enters the limit. Without any part in the text, no hint is written at all.
            if (!PrimerEnergyLimitHints[k].isEmpty() && ar > 0.1f)
                PrimerEnergyLimitHints[k] += QStringLiteral(" + ") + HintNumber(ar, 1) + m2 + HintNumber(L[k], 2) + unit;
        }
        for (size_t k = 0; k < 3; ++k) {
            PrimerEnergy[k + 1] = float(limit[k] / A);
            if (!PrimerEnergyLimitHints[k].isEmpty())
                PrimerEnergyLimitHints[k] =
                    QStringLiteral("(") + PrimerEnergyLimitHints[k] + QStringLiteral(") / ") + HintNumber(A, 1) +
                    QStringLiteral(" m²");
        }
    } else {
        for (size_t k = 0; k < 3; ++k)
            PrimerEnergy[k + 1] = L[k];
    }

    // From here on Sus is per m² of heated area, the same basis as PrimerEnergy, so that the two
    // can be compared.
    Sus = Sus / A;
    // Renewable share as a percentage with one decimal: 25 to 90 gives 277.8, rounded 278, so
    // 27.8. When the primary energy is negative and there is renewable energy, the highest value,
    // 1000, is set directly.
    if (MERMode == 0) {
        const float ep = PrimerEnergy[0];
        if (ep > 0)
            MER = float(std::floor(Sus / ep * 1000 + 0.5) * 0.1);
        else if (ep < 0 && Sus > 0)
            MER = 1000;
        else
            MER = 0;
        MER = std::min(MER, 1000.0f);
    }
    return true;
}

// Gathers the input for the reference building from fields Calculate has filled. It has to run
// after the volumes are split and the airing systems prepared, because both are read here. Besides
// returning the limits it stores the single results in RefBuilding and adds to CalcMessages.
PrimerEnergyLimits Building::CalcReferenceBuildingLimits(float aperV, const ProjectContext &context,
                                                         const std::vector<Building> *preloadedParts,
                                                         const PartSystemList &copies)
{
    const TProjektOptions defaultOptions;
    const TProjektOptions &options = context.ProjektOptions ? *context.ProjektOptions : defaultOptions;
    const qint16 norm = NormOf(context);
    const BuildingSystemServices &hooks = BuildingSystemHooks();
    ReferenceBuildingInput in;
    in.AperV = aperV;
    in.Norm = norm;
    in.UsingMode = UsingMode;
    in.WallMassMode = WallMassMode;
    in.ReduceFactor = ReduceFactor;
    in.tAverage = tAverage;
    in.TotalVolume = TotalVolume();
    in.HeatedArea = GetHeatedArea();
    in.InsidePower = InsidePower;
    in.RadiationUtilization = GetRadiationUtilizationFactor();
    // The reference building uses a fixed temperature difference of 8 in place of dTWinter, so its
    // degree hours do not depend on the gains of the real one.
    const DegreeHours hz = CalcHeatingDegreeHours(HCalcMode, tAverage, 8, options);
    in.H = hz.H;
    in.Z = hz.Z;
    in.Flags = RefBuilding.Flags;
    in.AirHeatingUsingRate = RefBuilding.AirHeatingUsingRate;
    in.HeatingArea = RefBuilding.HeatingArea;
    in.WaterHeatingArea = RefBuilding.WaterHeatingArea;
    in.WaterHeatingPower = WaterHeatingPower;
    in.LightingPower = LightingPower;
    // A part of type 127 may have an air change of its own for the reference; without a positive
    // one, its normal air change counts.
    const auto airChangeOf = [](const Building &b) {
        return b.BuildingType == 127 && b.RefBuilding.AirChangeFact > 0 ? b.RefBuilding.AirChangeFact
                                                                        : b.AirChangeFact;
    };
    // Only reads the share that the system holds since PrepareAirVolume, without working it out
    // again.
    const auto airingOf = [](const BuildingSystem &system) {
        const BuildingAirShare share = system.AirShare();
        return ReferenceAiringSystem{share.ServedVolume, share.AirVolumeLT, share.AirVolumeInf, share.RecoveryShare};
    };
    // Entry 0: the building's own share.
    ReferenceVolumeShare own;
    own.Volume = AreaVector.isEmpty() ? TotalVolume() : AreaVector[0].Volume;
    own.AirChange = RefBuilding.AirChangeFact > 0 ? RefBuilding.AirChangeFact : AirChangeFact;
    for (const auto &system : Systems[0])
        if (system->Kind() == BuildingSystemKind::Airing)
            own.Airing.push_back(airingOf(*system));
    in.Volumes.push_back(own);
    for (qsizetype i = 1; i < AreaVector.size(); ++i) {
        Building T;
        if (!LoadTakingPart(T, i, context.Project, preloadedParts))
            continue;
        const Building &S = (ETFlags & 1) != 0 ? T : *this;
        ReferenceVolumeShare part;
        part.Volume = AreaVector[i].Volume;
        part.AirChange = airChangeOf(S);
        const BuildingSystemList &list = T.Systems[0];
        // Clones are matched by position as in Calculate, because the prepared air shares are in
        // them and not in the systems of the freshly loaded part.
        for (qsizetype j = 0; j < list.size(); ++j)
            if (list[j].IsTakenOver())
                if (const BuildingSystem *c = FindPartSystem(copies, T.GetID(), qint32(j)))
                    if (c->Kind() == BuildingSystemKind::Airing)
                        part.Airing.push_back(airingOf(*c));
        in.Volumes.push_back(part);
    }
    double fan = 0, duct = 0, cooling = 0;
    // Only airing and cooling systems are taken from the real building; other kinds are passed
    // over here.
    const auto addReferenceSystem = [&](BuildingSystem &system) {
        if (system.Kind() == BuildingSystemKind::Airing)
            system.AddFanAndDuctEnergy(hz.Z, fan, duct);
        else if (system.Kind() == BuildingSystemKind::Cooling)
            cooling += system.GetReferencePrimaryEnergy(in.HeatedArea);
    };
    for (const auto &system : Systems[0])
        addReferenceSystem(*system);
    for (const SubBuildingEnergySystem &entry : copies)
        if (entry.System)
            addReferenceSystem(*entry.System);
    in.FanEnergy = fan;
    in.DuctLoss = duct;
    // The cooling energy is added up in any case, but enters the reference only when its flags ask
    // for cooling.
    in.CoolingReference = (RefBuilding.Flags & RefNeedCooling) != 0 ? cooling : 0.0;
    if (hooks.PrimaryEnergyFactor) {
        in.GasFactor = hooks.PrimaryEnergyFactor(2, norm);
        in.ElectricFactor = hooks.PrimaryEnergyFactor(0, norm);
    }
    // A fitted value no table gives counts as 0; each one is said once.
    QStringList missing;
    // The lambda refers to locals of this method, so in.Fit must not be called after it returns.
    // Without the hook no fit is set, and one message says so.
    if (hooks.SystemLossFit)
        in.Fit = [&](int type, int index, double area) {
            if (hooks.MissingSystemLoss) {
                const QString text = hooks.MissingSystemLoss(type, index);
                if (!text.isEmpty() && !missing.contains(text))
                    missing << text;
            }
            return hooks.SystemLossFit(type, index, area);
        };
    else
        CalcMessages << Tr(QStringLiteral("IDS_REFBUILDINGTABLEMISSING")).arg(GetName());
    // The fit is called from within this calculation, so the list of missing values is complete
    // only afterwards.
    const ReferenceBuildingResult result = ::CalcReferenceBuilding(in);
    CalcMessages << missing;
    RefBuilding.HeatingEnergy = result.HeatingEnergy;
    RefBuilding.AiringNettoEnergy = result.AiringNettoEnergy;
    RefBuilding.HeatingPrimerEnergy = result.HeatingPrimerEnergy;
    RefBuilding.WaterHeatingPrimerEnergy = result.WaterHeatingPrimerEnergy;
    RefBuilding.AiringPrimerEnergy = result.AiringPrimerEnergy;
    RefBuilding.CoolingPrimerEnergy = result.CoolingPrimerEnergy;
    RefBuilding.LightingPrimerEnergy = result.LightingPrimerEnergy;
    return result.Limits;
}
