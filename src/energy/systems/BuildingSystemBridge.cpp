/*
 * Connects the calculating energy items to the building model. An EnergyBuildingSystem owns one
 * TEnergyItem and answers the building's questions by casting it to the class that can; other
 * kinds give a neutral answer. InstallBuildingSystemBridge fills the shared hook tables through
 * which the building creates systems, reads them from chunks or XML and looks up factors, so it
 * has to run before those hooks are needed. Systems and the consumption sum are held as stored
 * chunks, whose writing and reading code here must stay in step.
 */
#include "BuildingSystemBridge.h"

#include "AiringEnergyItem.h"
#include "CoolingEnergyItem.h"
#include "HeatingEnergyItem.h"
#include "LightingEnergyItem.h"
#include "SolarEnergyItem.h"
#include "WaterHeatingEnergyItem.h"
#include "EnergySourceTypes.h"
#include "SystemLossFit.h"

#include "model/buildings/Building.h"
#include "model/buildings/SystemSum.h"

#include "core/Stream.h"

namespace {

constexpr qint16 ChunkedTagOffset = 42; // kind + 42: the chunked form of the present state

} // namespace

// Takes ownership of the item, which must not be null, since the methods use it unchecked. The
// context is kept for cloning and as the source of options when a run brings none.
EnergyBuildingSystem::EnergyBuildingSystem(std::unique_ptr<TEnergyItem> item, const ProjectContext &context)
    : m_item(std::move(item)), m_context(context)
{
}

std::unique_ptr<BuildingSystem> EnergyBuildingSystem::Clone() const
{
    std::unique_ptr<TEnergyItem> copy = CloneEnergyItem(*m_item, m_context);
    return std::make_unique<EnergyBuildingSystem>(std::move(copy), m_context);
}

// The tag carries the kind as well as the form: kind 3 is stored as 45. The Read hook takes it
// apart again with EnergyItemFromChunkTag.
BuildingStoredChunk EnergyBuildingSystem::Stored() const
{
    MyMemoryStream stream;
    m_item->WriteStream(stream);
    return {qint16(m_item->Kind + ChunkedTagOffset), stream.Data()};
}

// Stores the volumes in the ventilation item first and then reports them through AirShare, so the
// share returned belongs to the area, volume and temperature just passed in.
BuildingAirShare EnergyBuildingSystem::PrepareAirVolume(float heatedArea, float volume, float insideTemperature,
                                                        const EnergyBuilding &building, const ProjectContext &)
{
    auto *airing = dynamic_cast<TAiringEnergyItem *>(m_item.get());
    if (!airing)
        return {};
    airing->PrepareAirVolume(heatedArea, volume, insideTemperature, building);
    return AirShare();
}

// An item other than a TSolarEnergyItem answers Production.
qint16 EnergyBuildingSystem::GetServedKind() const
{
    const auto *production = dynamic_cast<const TSolarEnergyItem *>(m_item.get());
    return production ? production->GetServedKind() : BuildingSystemKind::Production;
}

// Names differ between the two sides: AirHeatingEnergy takes SupplyAirRoomLoad, while LTEnergy
// takes AirHeatingLoad. Swapping the two would still compile.
BuildingAirShare EnergyBuildingSystem::AirShare() const
{
    const auto *airing = dynamic_cast<const TAiringEnergyItem *>(m_item.get());
    if (!airing)
        return {};
    BuildingAirShare share;
    share.ServedVolume = airing->Volume;
    share.AirVolumeInf = airing->AirVolumeInfAvg;
    share.AirVolumeLT = airing->AirVolumeLTAvg;
    share.FiltrationVolume = airing->AirVolumeHeatLoss;
    share.dtFiltrationVolume = airing->AirVolumeDesign;
    share.AirHeatingEnergy = airing->SupplyAirRoomLoad;
    share.LTEnergy = airing->AirHeatingLoad;
    share.RecoveryShare = airing->GetRecoveryShare();
    return share;
}

// The outcome is in ok; the return value is an area that only lighting, hot water and a kind
// without a calculation here supply, and the other branches return 0. Without an owner nothing is
// calculated and ok stays true.
float EnergyBuildingSystem::CalculateForBuilding(const BuildingSystemRun &run, bool &ok)
{
    ok = true;
    if (!run.Owner)
        return 0;
    const EnergyBuilding &owner = *run.Owner;
    // A context in the run takes precedence even if its options are null; the system's own context
    // is used only when the run has none.
    const TProjektOptions *options = run.Context ? run.Context->ProjektOptions : m_context.ProjektOptions;
    // A system its own dialog would not confirm, or one set up for the other
    // rule set, gives the building nothing: its figures would rest on a
    // choice the user never made, or on rules the project does not
    // calculate by. The building says which and leaves it out of its sum.
    if (SystemLeftOutOfSum(*this, options)) {
        // Results of an earlier run are wiped, so a later AddConsumptionTo adds nothing from them.
        m_item->SpecificPrimerEnergy = 0;
        m_item->Sus = 0;
        m_item->EnergyConsumptions.Clear();
        ok = false;
        return 0;
    }
    if (auto *heating = dynamic_cast<THeatingEnergyItem *>(m_item.get())) {
        ok = heating->CalculateForBuilding(run.SpecificValue, run.DefaultArea, owner, options);
        return 0;
    }
    // Ventilation is the one kind that takes the season hours from the run.
    if (auto *airing = dynamic_cast<TAiringEnergyItem *>(m_item.get())) {
        ok = airing->PrepareOperation(run.SeasonHours, run.DefaultArea, owner, options);
        return 0;
    }
    if (auto *cooling = dynamic_cast<TCoolingEnergyItem *>(m_item.get())) {
        // The item keeps its earlier options when none are given; new ones have to be set before
        // the calculation that uses them.
        if (options)
            cooling->SetOptions(options);
        ok = cooling->CalculateForBuilding(run.DefaultArea, owner);
        return 0;
    }
    // Lighting reports no failure of its own, so ok keeps the true set at the start.
    if (auto *lighting = dynamic_cast<TLightingEnergyItem *>(m_item.get())) {
        if (options)
            lighting->SetOptions(options);
        return lighting->CalculateForBuilding(run.SpecificValue, run.DefaultArea, owner);
    }
    if (auto *water = dynamic_cast<TWaterHeatingEnergyItem *>(m_item.get())) {
        // The area is returned even if the calculation did not succeed; ok tells the caller which
        // case it is.
        const float area = water->CalculateForBuilding(run.SpecificValue, run.DefaultArea, owner, options);
        ok = water->Status() == TWaterHeatingEnergyItem::CalcStatus::Calculated;
        return area;
    }
    if (auto *production = dynamic_cast<TSolarEnergyItem *>(m_item.get())) {
        ok = production->CalculateForBuilding(run.DefaultArea, owner, options);
        return 0;
    }
    // A kind this build cannot calculate keeps the results it was stored with.
    ok = false;
    return m_item->GetSystemArea(run.DefaultArea);
}

// A chunk without data is a sum nothing has been added to yet and gives an empty consumption, not
// an error.
TEnergyConsumption BuildingConsumptionOf(const BuildingStoredChunk &sum)
{
    TEnergyConsumption consumption;
    if (sum.Data.isEmpty())
        return consumption;
    MyMemoryStream stream(sum.Data);
    SkippedChunks skipped;
    consumption.ReadStream(stream, Building::ClassVersion, true);
    // The sum's record fills its chunk: one that ends early is damaged, and
    // a shorter sum would be shown as if whole.
    RequireRecordEnd(stream);
    RefuseSkippedChunks(skipped);
    return consumption;
}

// Replaces the data and leaves the tag of the chunk alone.
void StoreBuildingConsumption(BuildingStoredChunk &sum, const TEnergyConsumption &consumption)
{
    MyMemoryStream stream;
    consumption.WriteStream(stream);
    sum.Data = stream.Data();
}

// The sum lives as bytes, so adding a system means decoding it, adding and encoding it again.
void EnergyBuildingSystem::AddConsumptionTo(BuildingStoredChunk &sum) const
{
    TEnergyConsumption total = BuildingConsumptionOf(sum);
    total.Add(m_item->EnergyConsumptions);
    StoreBuildingConsumption(sum, total);
}

// Adds to the caller's totals and does not reset them, so one pair of variables can run through
// several systems; other kinds leave both as they are.
void EnergyBuildingSystem::AddFanAndDuctEnergy(float hours, double &fanEnergy, double &ductLoss) const
{
    const auto *airing = dynamic_cast<const TAiringEnergyItem *>(m_item.get());
    if (!airing)
        return;
    float fan = 0, duct = 0;
    airing->AddReferenceValues(hours, fan, duct);
    fanEnergy += fan;
    ductLoss += duct;
}

float EnergyBuildingSystem::GetReferencePrimaryEnergy(float area)
{
    auto *cooling = dynamic_cast<TCoolingEnergyItem *>(m_item.get());
    return cooling ? cooling->GetReferencePrimaryEnergy(area) : 0.0f;
}

bool EnergyBuildingSystem::WriteXML(XmlNode &parent, const QString &suffix, const TProjektOptions *options) const
{
    m_item->WriteXML(parent, suffix, options);
    return true;
}

// The first entry with the ID counts. An empty result means the room is not served, which differs
// from a served room with area 0.
std::optional<float> EnergyBuildingSystem::ServedRoomArea(qint32 roomID) const
{
    for (const TRoomAreaItem &room : m_item->Rooms)
        if (room.ID == roomID)
            return room.Area;
    return std::nullopt;
}

void EnergyBuildingSystem::RemapIDs(const std::map<qint32, qint32> &ids)
{
    // An ID without an entry in the map is kept. Each ID is looked up once from its old value, so
    // a map of 1 to 2 and 2 to 1 swaps the two without chaining.
    const auto mapped = [&ids](qint32 id) {
        const auto found = ids.find(id);
        return found == ids.end() ? id : found->second;
    };
    for (TZoneItem &zone : m_item->Zones)
        zone.BuildingID = mapped(zone.BuildingID);
    for (TRoomAreaItem &room : m_item->Rooms)
        room.ID = mapped(room.ID);
}

// A source of another kind or another class leaves this system unchanged without a message.
void EnergyBuildingSystem::AssignSystemData(const BuildingSystem &source)
{
    if (const auto *other = dynamic_cast<const EnergyBuildingSystem *>(&source))
        if (other->Kind() == Kind())
            m_item->AssignSystemData(other->Item());
}

// Calling it again sets the same hooks anew. The lambdas capture nothing and fetch the project
// context at the time of the call, so a hook works with the project current at that moment.
void InstallBuildingSystemBridge()
{
    BuildingSystemServices &hooks = BuildingSystemHooks();
    hooks.Read = [](const BuildingStoredChunk &chunk, qint16 version) -> std::unique_ptr<BuildingSystem> {
        qint16 kind = 0, form = 0;
        // An unknown tag gives null, not an exception.
        if (!EnergyItemFromChunkTag(chunk.Tag, kind, form))
            return nullptr;
        const ProjectContext context = CurrentProjectContext();
        MyMemoryStream stream(chunk.Data);
        // The old format has to be switched on before the item is created, because creating it
        // already reads the stream.
        if (version < 65)
            stream.SetOldFormat(true);
        SkippedChunks skipped;
        std::unique_ptr<TEnergyItem> item = CreateEnergyItemFromStream(kind, stream, version, form, context);
        if (!item)
            return nullptr; // a kind without a class stays the chunk it was
        // The system's record fills its chunk of the building, and the
        // building writes it anew: nothing of it may go unread.
        RequireRecordEnd(stream);
        RefuseSkippedChunks(skipped);
        return std::make_unique<EnergyBuildingSystem>(std::move(item), context);
    };
    hooks.Create = [](qint16 kind) -> std::unique_ptr<BuildingSystem> {
        const ProjectContext context = CurrentProjectContext();
        std::unique_ptr<TEnergyItem> item = CreateEnergyItem(kind, context);
        if (!item)
            return nullptr;
        return std::make_unique<EnergyBuildingSystem>(std::move(item), context);
    };
    hooks.PrimaryEnergyFactor = [](int source, qint16 norm) { return GetPrimaryEnergyFactor(source, norm, 0); };
    // The fit and the check for its record below use the same first argument 0, so they refer to
    // the same set of losses.
    hooks.SystemLossFit = [](int type, int index, double area) { return double(GetSystemLossFit(0, type, index, area)); };
    hooks.MissingSystemLoss = [](int type, int index) {
        return HasSystemLossRecord(0, type, index) ? QString() : MissingSystemLossText(type, index);
    };
    // Element names are the kind's name plus a suffix, and the suffix index goes into list: none
    // gives 0, "Reno1" gives 1 and "Reno2" gives 2. If no name matches or no item can be created,
    // list keeps the caller's value.
    hooks.ReadXML = [](const XmlNode &element, int &list) -> std::unique_ptr<BuildingSystem> {
        static const char *const suffixes[] = {"", "Reno1", "Reno2"};
        const QString name = element.Name();
        for (qint16 kind = EnergyKind::Heating; kind <= EnergyKind::Solar; ++kind)
            for (int n = 0; n < 3; ++n) {
                if (name != EnergyKindXmlElement(kind) + QLatin1String(suffixes[n]))
                    continue;
                const ProjectContext context = CurrentProjectContext();
                std::unique_ptr<TEnergyItem> item = CreateEnergyItem(kind, context);
                if (!item)
                    return nullptr; // a kind without a class in this program
                item->ReadXMLNode(element);
                list = n;
                return std::make_unique<EnergyBuildingSystem>(std::move(item), context);
            }
        return nullptr;
    };
    hooks.WriteConsumptionXML = [](const BuildingStoredChunk &sum, XmlNode &parent, const TProjektOptions *options) {
        BuildingConsumptionOf(sum).WriteXML(parent, QStringLiteral("EnergyConsumptions"), options);
    };
    BuildingColumnServices &columns = BuildingColumnHooks();
    columns.PrimaryEnergyByKind = [](const Building &b, qint16 kind, const ProjectContext &context) -> std::optional<float> {
        return b.GetPrimaryEnergyByKind(kind, context);
    };
    // A building without a stored sum has no value, which is kept apart from a calculated emission
    // of 0 tonnes.
    columns.CO2EmissionTonnes = [](const Building &b, const TProjektOptions *options) -> std::optional<float> {
        if (b.EnergyConsumptions.Data.isEmpty())
            return std::nullopt;
        return BuildingConsumptionOf(b.EnergyConsumptions).GetCO2EmissionTonnes(options);
    };
}
