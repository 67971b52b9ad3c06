/*
 * Holds the copying and storing of zone record lists and the access to the installed zone
 * services. Records are owned by one list each, so copying a list clones them.
 */
#include "BuildingZones.h"

#include "core/ProgramState.h"

BuildingZoneInfo::~BuildingZoneInfo() = default;

BuildingZoneRecord::~BuildingZoneRecord() = default;

BuildingZoneList::BuildingZoneList(std::initializer_list<BuildingStoredChunk> chunks)
{
    for (const BuildingStoredChunk &chunk : chunks)
        append(chunk);
}

BuildingZoneList::BuildingZoneList(const BuildingZoneList &other)
{
    *this = other;
}

BuildingZoneList &BuildingZoneList::operator=(const BuildingZoneList &other)
{
    if (this == &other)
        return *this;
    // The clones are gathered in a local list first, so if a Clone throws, this list keeps its old
    // records.
    std::vector<std::unique_ptr<BuildingZoneRecord>> items;
    items.reserve(other.m_items.size());
    for (const auto &item : other.m_items)
        items.push_back(item->Clone());
    m_items = std::move(items);
    return *this;
}

void BuildingZoneList::append(BuildingStoredChunk chunk)
{
    m_items.push_back(std::make_unique<StoredBuildingZone>(std::move(chunk)));
}

QList<BuildingStoredChunk> BuildingZoneList::StoredChunks() const
{
    QList<BuildingStoredChunk> chunks;
    for (const auto &item : m_items)
        chunks.append(item->Stored());
    return chunks;
}

BuildingZoneServices &BuildingZoneHooks()
{
    // The services live in the program's state, so hooks installed through this reference are seen
    // by later callers.
    return Program().Slot<BuildingZoneServices>();
}

std::unique_ptr<BuildingZoneRecord> ReadBuildingZone(const BuildingStoredChunk &chunk, qint16 version, bool oldFormat)
{
    const BuildingZoneServices &hooks = BuildingZoneHooks();
    // A missing reader and a null result both fall through to the kept chunk, so the result is
    // never null.
    if (hooks.Read)
        if (std::unique_ptr<BuildingZoneRecord> record = hooks.Read(chunk, version, oldFormat))
            return record;
    return std::make_unique<StoredBuildingZone>(chunk);
}
