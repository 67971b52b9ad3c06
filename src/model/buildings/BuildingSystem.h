#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class EnergyBuilding;
class TProjektOptions;
class XmlNode;
struct ProjectContext;

// One entry of a building list whose class lives in a module above the
// buildings (energy systems, zones, renovation rows): the chunk
// tag that carried it and its stream content as read. The building stores the
// entry back unchanged under the same tag, so the owning module reads it as
// it wrote it.
struct BuildingStoredChunk {
    qint16 Tag = 0;
    QByteArray Data;
    friend bool operator==(const BuildingStoredChunk &, const BuildingStoredChunk &) = default;
};

// The kinds of the building-service systems a building owns.
namespace BuildingSystemKind {
constexpr qint16 Heating = 5;
constexpr qint16 WaterHeating = 6;
constexpr qint16 Airing = 7;
constexpr qint16 Cooling = 8;
constexpr qint16 Lighting = 9;
constexpr qint16 Production = 10;
} // namespace BuildingSystemKind

// What a ventilation system leaves for the building's air balance after its
// first step: the volume it serves and its shares of the building's sums.
struct BuildingAirShare {
    float ServedVolume = 0;       // m3
    float AirVolumeInf = 0;       // m3/h, infiltration of the ventilated part
    float AirVolumeLT = 0;        // m3/h, mechanically moved air
    float FiltrationVolume = 0;   // m3/h, heat-loss air flow
    float dtFiltrationVolume = 0; // m3/h, design air flow
    float AirHeatingEnergy = 0;   // W, supply-air load of the rooms
    float LTEnergy = 0;           // W, air-heating load
    float RecoveryShare = 0;      // 0..1
};

// What the building hands a system when it calculates it for a building or
// a part: the specific value of the kind (heating: the specific heat need;
// hot water: the specific demand; lighting: the lighting demand, all
// kWh/m2a), the default area, the heating hours (ventilation) and the
// building that owns the system.
struct BuildingSystemRun {
    float SpecificValue = 0;
    float DefaultArea = 0;
    float SeasonHours = 0;
    const EnergyBuilding *Owner = nullptr;
    const ProjectContext *Context = nullptr;
};

// The building's handle on one of its energy systems. The energy layer
// implements it over its system items and installs a reader at start-up;
// without one a system stays the chunk it was read from, with the kind its
// tag names, and is stored back unchanged.
class BuildingSystem {
public:
    virtual ~BuildingSystem();

    virtual qint16 Kind() const = 0;
    virtual QString Name() const = 0;
    // Whether the parent building takes the system over (UsingFlag).
    virtual bool IsTakenOver() const = 0;
    virtual std::unique_ptr<BuildingSystem> Clone() const = 0;
    // The stored form: the chunk of the present-state list (tag and content).
    virtual BuildingStoredChunk Stored() const = 0;
    // Whether the energy layer can calculate it (false for a kept chunk).
    virtual bool IsCalculable() const { return false; }
    // The choices the system's dialog still asks for, by name ("; "
    // between them); empty when it is complete. Such a system is not
    // calculated.
    virtual QString MissingChoices() const { return {}; }
    // The calculation mode the system is set up for (0 the earlier rules, 1
    // the 2023 rules); -1 for a kept chunk, which no rule set judges.
    virtual qint16 RuleSetMode() const { return -1; }

    // Areas and results of the last calculation.
    virtual float GetSystemArea(float defaultArea) const { return defaultArea; }
    virtual void SetDefaultArea(float area) { (void)area; }
    virtual float GetArea() const { return 0; }
    // System area x specific primary energy (kWh/a).
    virtual float GetAreaScaledValue(float defaultArea) const { (void)defaultArea; return 0; }
    // "area m2 * value kWh/m2a" (without detail "area * value ").
    virtual QString GetPrimaryEnergyText(float defaultArea, bool detail) const
    {
        (void)defaultArea;
        (void)detail;
        return {};
    }
    // Sus x Area: the system's share of the building's renewable energy.
    virtual float GetWeightedValue() const { return 0; }
    virtual float GetSus() const { return 0; }
    // Production: the kind whose demand it covers (10 for its own).
    virtual qint16 GetServedKind() const { return BuildingSystemKind::Production; }

    // Ventilation, first step: the air balance share.
    virtual BuildingAirShare PrepareAirVolume(float heatedArea, float volume, float insideTemperature,
                                              const EnergyBuilding &building, const ProjectContext &context)
    {
        (void)heatedArea;
        (void)volume;
        (void)insideTemperature;
        (void)building;
        (void)context;
        return {};
    }
    // The share the last PrepareAirVolume left.
    virtual BuildingAirShare AirShare() const { return {}; }
    // Runs the system for its building; returns the area the system's
    // demand counts on (hot water and lighting), else 0. False in ok when the
    // system could not be calculated (its shares do not add up).
    virtual float CalculateForBuilding(const BuildingSystemRun &run, bool &ok)
    {
        (void)run;
        ok = true;
        return 0;
    }
    // Adds the system's consumption record into the building's stored sum
    // (an empty sum counts as zero).
    virtual void AddConsumptionTo(BuildingStoredChunk &sum) const { (void)sum; }

    // Reference building: fan energy for the hours and the duct losses
    // (ventilation); the reference primary energy for an area (cooling).
    virtual void AddFanAndDuctEnergy(float hours, double &fanEnergy, double &ductLoss) const
    {
        (void)hours;
        (void)fanEnergy;
        (void)ductLoss;
    }
    virtual float GetReferencePrimaryEnergy(float area)
    {
        (void)area;
        return 0;
    }

    // Appends the system's element (its kind's name and the suffix of its
    // list) to parent; false for a system that has no element of its own
    // (a kept chunk), which the building then carries as stored data.
    virtual bool WriteXML(XmlNode &parent, const QString &suffix, const TProjektOptions *options) const
    {
        (void)parent;
        (void)suffix;
        (void)options;
        return false;
    }

    // The share of a room the system serves by its room links: nothing when
    // it does not link the room, else the linked area (0 for the whole room).
    virtual std::optional<float> ServedRoomArea(qint32 roomID) const
    {
        (void)roomID;
        return std::nullopt;
    }

    // Replaces the zone and room identifiers the system's links hold.
    virtual void RemapIDs(const std::map<qint32, qint32> &ids) { (void)ids; }
    // Takes the system data of another system of the same kind, keeping its
    // own links, mode and area.
    virtual void AssignSystemData(const BuildingSystem &source) { (void)source; }
};

// A system as it was read, for a program without the energy layer: written
// back unchanged.
class StoredBuildingSystem : public BuildingSystem {
public:
    explicit StoredBuildingSystem(BuildingStoredChunk chunk) : m_chunk(std::move(chunk)) {}
    qint16 Kind() const override;
    QString Name() const override { return {}; }
    bool IsTakenOver() const override { return false; }
    std::unique_ptr<BuildingSystem> Clone() const override { return std::make_unique<StoredBuildingSystem>(m_chunk); }
    BuildingStoredChunk Stored() const override { return m_chunk; }
    // A kept chunk cannot be calculated: the building says so instead of
    // leaving the system out silently.
    float CalculateForBuilding(const BuildingSystemRun &, bool &ok) override
    {
        ok = false;
        return 0;
    }

private:
    BuildingStoredChunk m_chunk;
};

// The kind a building chunk tag carries (5..10), 0 for none: the kind for
// the oldest form, kind + 36 and kind + 42 for the later ones of the present
// state, kind + 55 for the renovation variants.
qint16 BuildingSystemKindOfTag(qint16 tag);
// The tag of the present-state list for a tag of any system form.
qint16 PresentStateSystemTag(qint16 tag);

// What the energy layer installs: a system from its stored chunk (the
// building's stream version gives the layout) or null when it does not
// know the chunk.
struct BuildingSystemServices {
    std::function<std::unique_ptr<BuildingSystem>(const BuildingStoredChunk &chunk, qint16 version)> Read;
    // A new system of a kind (for the systems list and tests).
    std::function<std::unique_ptr<BuildingSystem>(qint16 kind)> Create;
    // The reference building's tables: the primary-energy factor of an energy
    // source under a norm, and the fitted loss or auxiliary value of a
    // system type and index at an area. Without them the reference
    // building's per-area values are 0.
    std::function<float(int source, qint16 norm)> PrimaryEnergyFactor;
    std::function<double(int type, int index, double area)> SystemLossFit;
    // The message for a fitted value that no published table gives (empty
    // when the value is there): it counts as 0, and the calculation says so.
    std::function<QString(int type, int index)> MissingSystemLoss;
    // A system from its XML element: the list its suffix names (0 none,
    // 1 "Reno1", 2 "Reno2") goes to list. Null for an element that names
    // no system; a reader's error is raised.
    std::function<std::unique_ptr<BuildingSystem>(const XmlNode &element, int &list)> ReadXML;
    // The consumption sum's element and the CO2 emission after it.
    std::function<void(const BuildingStoredChunk &sum, XmlNode &parent, const TProjektOptions *options)>
        WriteConsumptionXML;
};
BuildingSystemServices &BuildingSystemHooks();
// The installed reader, else a kept chunk.
std::unique_ptr<BuildingSystem> ReadBuildingSystem(const BuildingStoredChunk &chunk, qint16 version);

// The systems of one variant, in kind order. A copy copies every system.
class BuildingSystemList {
public:
    BuildingSystemList() = default;
    // Systems from stored chunks of the present version.
    BuildingSystemList(std::initializer_list<BuildingStoredChunk> chunks);
    BuildingSystemList(const BuildingSystemList &other);
    BuildingSystemList &operator=(const BuildingSystemList &other);
    BuildingSystemList(BuildingSystemList &&) = default;
    BuildingSystemList &operator=(BuildingSystemList &&) = default;

    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    BuildingSystem &operator[](qsizetype i) { return *m_items[size_t(i)]; }
    const BuildingSystem &operator[](qsizetype i) const { return *m_items[size_t(i)]; }
    BuildingSystem *at(qsizetype i) const { return i >= 0 && i < size() ? m_items[size_t(i)].get() : nullptr; }
    void append(std::unique_ptr<BuildingSystem> item) { m_items.push_back(std::move(item)); }
    void insert(qsizetype i, std::unique_ptr<BuildingSystem> item) { m_items.insert(m_items.begin() + i, std::move(item)); }
    void removeAt(qsizetype i) { m_items.erase(m_items.begin() + i); }
    void swapItems(qsizetype i, qsizetype j) { std::swap(m_items[size_t(i)], m_items[size_t(j)]); }
    void clear() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    QList<BuildingStoredChunk> StoredChunks() const;
    friend bool operator==(const BuildingSystemList &a, const BuildingSystemList &b)
    {
        return a.StoredChunks() == b.StoredChunks();
    }

private:
    std::vector<std::unique_ptr<BuildingSystem>> m_items;
};

// A system of a part building that its parent takes over: the part, the
// index of the source in the part's list and the copy the parent
// calculates with.
struct SubBuildingEnergySystem {
    qint32 BuildingID = -1;
    qint32 SystemIndex = -1;
    std::unique_ptr<BuildingSystem> System;

    SubBuildingEnergySystem() = default;
    SubBuildingEnergySystem(qint32 buildingID, qint32 systemIndex, std::unique_ptr<BuildingSystem> system)
        : BuildingID(buildingID), SystemIndex(systemIndex), System(std::move(system))
    {
    }
    SubBuildingEnergySystem(const SubBuildingEnergySystem &other)
        : BuildingID(other.BuildingID), SystemIndex(other.SystemIndex),
          System(other.System ? other.System->Clone() : nullptr)
    {
    }
    SubBuildingEnergySystem &operator=(const SubBuildingEnergySystem &other)
    {
        if (this != &other) {
            BuildingID = other.BuildingID;
            SystemIndex = other.SystemIndex;
            System = other.System ? other.System->Clone() : nullptr;
        }
        return *this;
    }
    SubBuildingEnergySystem(SubBuildingEnergySystem &&) = default;
    SubBuildingEnergySystem &operator=(SubBuildingEnergySystem &&) = default;
};
using PartSystemList = std::vector<SubBuildingEnergySystem>;

// The System of the first entry for that part and index, or null.
BuildingSystem *FindPartSystem(const PartSystemList &list, qint32 buildingID, qint32 systemIndex);

class MyMemoryStream;

// A system of the building that an alternative of the alternative-systems
// study replaces: its kind (5 to 10), its position in the building's list
// (own systems first, then those taken over from parts) and the building
// that owns it (-1 the building itself).
struct TReplacedSystemItem {
    qint16 Type = 0;
    qint16 Index = 0;
    qint32 BuildingID = -1;
    void WriteStream(MyMemoryStream &stream) const;
    void ReadStream(MyMemoryStream &stream);
    friend bool operator==(const TReplacedSystemItem &, const TReplacedSystemItem &) = default;
};

// What the calculation takes of an alternative of the alternative-systems
// study: the building's systems it replaces and the new systems it brings
// (listed after the building's own and taken-over ones).
struct AlterSystemChoice {
    std::vector<TReplacedSystemItem> ReplacedSystems;
    BuildingSystemList NewSystems;
    // A system is left out by its position alone; the kind and the owner of
    // the record play no part.
    bool ReplacesIndex(qint16 index) const;
};
