/*
 * Connects buildings to the parts of the program that know them only through registered functions:
 * the room clipboard, room templates, the name table, the item factory and the checks of imported
 * data. One start-up call hands over all these functions. Those that need the project ask for the
 * current context when they run, so they follow whichever project is open then. The name table
 * reads the building list once, when it is made, and keeps it up to date with the buildings it
 * adds itself.
 */
#include "BuildingRegistration.h"

#include "Building.h"
#include "BuildingsTable.h"
#include "RoomClipboard.h"
#include "RoomMakroApply.h"

#include "core/BuildingNameTable.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/RecordCheck.h"

namespace {

// The open project's buildings by name and identifier, for the room writers
// of the clipboard. A building added for a name goes to the root group with
// the project's defaults, inside the caller's change session.
class ProjectBuildingNames : public BuildingNameTable {
public:
    // Without a project the list stays empty, so every lookup then ends in an empty name or NoID.
    explicit ProjectBuildingNames(const ProjectContext &context) : m_context(context)
    {
        if (m_context.Project)
            m_context.Project->ListItems(ItemCode::Building, m_rows);
    }
    QString NameOf(qint32 id) const override
    {
        for (const Reference &r : m_rows)
            if (r.ID == id)
                return r.Name;
        return {};
    }
    // The comparison is exact, including upper and lower case, and among buildings of the same
    // name the first in the project's list wins.
    qint32 FindByName(const QString &name) const override
    {
        for (const Reference &r : m_rows)
            if (r.Name == name)
                return r.ID;
        return NoID;
    }
    qint32 FindOrAdd(const QString &name) override
    {
        const qint32 found = FindByName(name);
        // An empty name never creates a building; the result is then whatever the lookup gave,
        // normally NoID.
        if (found != NoID || name.isEmpty())
            return found;
        const std::unique_ptr<Building> b = CreateProjectBuilding(m_context, name, nullptr);
        if (!b)
            return NoID;
        // The new building is added to the list read at the start. Without this a second room with
        // the same building name would not find it and would create another building.
        m_rows.append({quint16(ItemCode::Building), name, NoID, b->GetID(), 0});
        return b->GetID();
    }

private:
    ProjectContext m_context;
    QList<Reference> m_rows;
};

// What the building dialog reads as 0 or more (the reduction factor no more
// than 1), the additions it takes with any sign, and the zone records' own
// ranges.
QString CheckImportedBuildingValues(const Building &b)
{
    using R = ImportedRange;
    const QString name = b.GetName();
    // The labels name the fields for the check. Entries without a range, the first four, are those
    // that may be negative; the reduction factor accepts 0 to 1.
    QString problem = CheckImportedValues(name, {
                                                    {"OutsideSurface", b.OutsideSurface[1]},
                                                    {"Volume", b.Volume[1]},
                                                    {"QSIDSum", b.QSIDSum},
                                                    {"QSID", b.QSID},
                                                    {"n50", b.n50, R::NonNegative},
                                                    {"Earthfg1", b.Earthfg1, R::NonNegative},
                                                    {"EarthGw", b.EarthGw, R::NonNegative},
                                                    {"BuildingSurface", b.BuildingSurface, R::NonNegative},
                                                    {"BuildingVolume", b.BuildingVolume, R::NonNegative},
                                                    {"MER", b.MER, R::NonNegative},
                                                    {"GivedArea", b.GivedArea, R::NonNegative},
                                                    {"AirChangeFact", b.AirChangeFact, R::NonNegative},
                                                    {"AirChangeFactSummer", b.AirChangeFactSummer, R::NonNegative},
                                                    {"WaterHeatingPower", b.WaterHeatingPower, R::NonNegative},
                                                    {"InsidePower", b.InsidePower, R::NonNegative},
                                                    {"LightingPower", b.LightingPower, R::NonNegative},
                                                    {"ReduceFactor", b.ReduceFactor, R::Between(0, 1)},
                                                    {"ReducedHMVArea", b.ReducedHMVArea, R::NonNegative},
                                                    {"RefAirHeatingUsingRate", b.RefBuilding.AirHeatingUsingRate, R::NonNegative},
                                                    {"RefHeatingArea", b.RefBuilding.HeatingArea, R::NonNegative},
                                                    {"RefAirChangeFact", b.RefBuilding.AirChangeFact, R::NonNegative},
                                                    {"RefWaterHeatingArea", b.RefBuilding.WaterHeatingArea, R::NonNegative},
                                                });
    // Only the first problem is kept: once there is one, the remaining zone records are passed
    // over without being checked.
    for (const BuildingZoneList *list : {&b.ZoneTypes, &b.ThermicZones, &b.ETZones})
        for (const auto &record : *list)
            if (problem.isEmpty())
                problem = record->CheckImportedValues(name);
    return problem;
}

} // namespace

void RegisterBuildingItems()
{
    InstallRoomClipboard();
    // The context is fetched inside the function, not captured here, because this registration
    // runs at start-up and the project can change later.
    SetRoomTemplateApplier([](Room &room, const QString &name) {
        return ApplyProjectRoomMakro(room, name, CurrentProjectContext());
    });
    SetBuildingNameTableFactory([]() -> std::unique_ptr<BuildingNameTable> {
        return std::make_unique<ProjectBuildingNames>(CurrentProjectContext());
    });
    // The factory function returns a plain pointer to a new object, so whoever asked the factory
    // for it takes over its ownership.
    RegisterDBItemKind(FactoryType::Building, [] {
        const auto &context = CurrentProjectContext();
        return new Building(context.ProjektOptions, context.ProgramOptions);
    });
    RegisterImportedItemCheckOf<Building>(FactoryType::Building, CheckImportedBuildingValues);
    // A zone record stands in its building once: the same record twice is a
    // repeated list element, never a zone of its own (a copied zone gets a
    // name of its own).
    RegisterListedOnceCheck(FactoryType::Building, [](const DBItem &item) {
        const auto *building = dynamic_cast<const Building *>(&item);
        if (!building)
            return QString();
        // Each list is compared only within itself, as the stored forms are collected anew for
        // every list. Equal records in two different lists are therefore not reported.
        for (const BuildingZoneList *zones : {&building->ThermicZones, &building->ZoneTypes, &building->ETZones}) {
            std::vector<BuildingStoredChunk> stored;
            for (qsizetype i = 0; i < zones->size(); ++i) {
                stored.push_back((*zones)[i].Stored());
                // The new record is already the last element, and the bound j + 1 leaves it out,
                // or it would match itself. For records A, B, A the third is compared with 0 and 1
                // and reported as record 2 equal to record 0. An empty text means no repetition.
                for (size_t j = 0; j + 1 < stored.size(); ++j)
                    if (stored[j] == stored.back())
                        return QStringLiteral("zone record %1 (tag %2) = record %3").arg(i).arg(stored.back().Tag).arg(j);
            }
        }
        return QString();
    });
}
