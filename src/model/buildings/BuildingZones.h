#pragma once

#include "BuildingSystem.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class Building;
struct BuildingTreeRow;
using BuildingTree = std::vector<BuildingTreeRow>;
class TDataModuleForm;
class TProjektOptions;
class XmlNode;
struct OptimiserPanelItem;

// The zone and room information of a building, built by the zone layer on
// first use and owned by the building; the building only keeps it.
class BuildingZoneInfo {
public:
    virtual ~BuildingZoneInfo();
};

// The building's handle on one of its zone records (usage-condition zones,
// heat-balance zones, certification units). The zone layer implements it
// over its records and installs a reader at start-up; without one a record
// stays the chunk it was read from and is stored back unchanged.
class BuildingZoneRecord {
public:
    virtual ~BuildingZoneRecord();

    virtual std::unique_ptr<BuildingZoneRecord> Clone() const = 0;
    // The stored form: the building's chunk (tag and content).
    virtual BuildingStoredChunk Stored() const = 0;

    // Refreshes the zone indexes of the record's zone links.
    virtual void UpdateZoneItems(const BuildingZoneInfo &info) { (void)info; }
    // Whether the record covers the room (usage-condition zones).
    virtual bool ServesRoom(qint32 roomID, const BuildingZoneInfo &info) const
    {
        (void)roomID;
        (void)info;
        return false;
    }
    virtual float HeatingTemp() const { return 0; }
    virtual float CoolingTemp() const { return 0; }
    // A record read from an exchange file: the first value its dialog would
    // not take, as the problem naming owner (the building), record and field;
    // empty when all hold.
    virtual QString CheckImportedValues(const QString &owner) const
    {
        (void)owner;
        return {};
    }
    // Whether the record has an XML element of its own; the building
    // carries the others as stored data in its XML.
    virtual bool HasXmlElement() const { return false; }
    // Appends the record's element to parent.
    virtual void WriteXML(XmlNode &parent) const { (void)parent; }
    // A certification unit: the optimiser rows of the rooms it covers.
    virtual void CollectOptimiserPanels(Building &building, TDataModuleForm &project, const BuildingZoneInfo &info,
                                        std::vector<OptimiserPanelItem> &table, const TProjektOptions *options)
    {
        (void)building;
        (void)project;
        (void)info;
        (void)table;
        (void)options;
    }
};

// A record as it was read, for a program without the zone layer.
class StoredBuildingZone : public BuildingZoneRecord {
public:
    explicit StoredBuildingZone(BuildingStoredChunk chunk) : m_chunk(std::move(chunk)) {}
    std::unique_ptr<BuildingZoneRecord> Clone() const override { return std::make_unique<StoredBuildingZone>(m_chunk); }
    BuildingStoredChunk Stored() const override { return m_chunk; }

private:
    BuildingStoredChunk m_chunk;
};

// One list of zone records. A copy copies every record; two lists are equal
// when their stored forms are.
class BuildingZoneList {
public:
    BuildingZoneList() = default;
    // Kept chunks, as read without the zone layer.
    BuildingZoneList(std::initializer_list<BuildingStoredChunk> chunks);
    BuildingZoneList(const BuildingZoneList &other);
    BuildingZoneList &operator=(const BuildingZoneList &other);
    BuildingZoneList(BuildingZoneList &&) = default;
    BuildingZoneList &operator=(BuildingZoneList &&) = default;

    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    BuildingZoneRecord &operator[](qsizetype i) { return *m_items[size_t(i)]; }
    const BuildingZoneRecord &operator[](qsizetype i) const { return *m_items[size_t(i)]; }
    void append(std::unique_ptr<BuildingZoneRecord> item) { m_items.push_back(std::move(item)); }
    void append(BuildingStoredChunk chunk);
    void clear() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    QList<BuildingStoredChunk> StoredChunks() const;
    friend bool operator==(const BuildingZoneList &a, const BuildingZoneList &b)
    {
        return a.StoredChunks() == b.StoredChunks();
    }

private:
    std::vector<std::unique_ptr<BuildingZoneRecord>> m_items;
};

// What the zone layer installs (in the program's state).
struct BuildingZoneServices {
    // A record from its chunk (tags 53 usage-condition zone, 54 heat-balance
    // zone, 55 certification unit); the building's stream version and
    // whether its texts are of the old code page. Null for a chunk it does
    // not know; a read error is raised.
    std::function<std::unique_ptr<BuildingZoneRecord>(const BuildingStoredChunk &chunk, qint16 version,
                                                      bool oldFormat)>
        Read;
    // A record from its XML element (ZoneUsingType, ThermicZone, ETZone);
    // null for another element. A value that does not convert is raised.
    std::function<std::unique_ptr<BuildingZoneRecord>(const XmlNode &element)> ReadXML;
    // The default records: a heat-balance zone of a type, a usage-condition
    // zone of the first standard zone type (null while none is loaded), a
    // certification unit.
    std::function<std::unique_ptr<BuildingZoneRecord>(qint16 type)> CreateThermicZone;
    std::function<std::unique_ptr<BuildingZoneRecord>()> CreateDefaultZoneType;
    std::function<std::unique_ptr<BuildingZoneRecord>()> CreateETZone;
    // The building's zone information: the project's buildings (given, or
    // read from the project when one is given) and its rooms.
    std::function<std::unique_ptr<BuildingZoneInfo>(const Building &building, TDataModuleForm *project,
                                                    const BuildingTree *buildings)>
        CreateZoneInfo;
};
BuildingZoneServices &BuildingZoneHooks();
// A record through the installed reader, else the kept chunk.
std::unique_ptr<BuildingZoneRecord> ReadBuildingZone(const BuildingStoredChunk &chunk, qint16 version,
                                                     bool oldFormat);
