#include "BuildingSystem.h"

#include "Building.h"

#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "storage/DataModuleForm.h"
#include "core/ProgramState.h"

#include <algorithm>

namespace {

constexpr qint16 PresentStateChunkedTag = 42; // kind + 42: the chunked form of the present state
constexpr qint16 SystemTagOffsets[] = {0, 36, 42, 55};

bool IsSystemKind(int kind)
{
    return kind >= BuildingSystemKind::Heating && kind <= BuildingSystemKind::Production;
}

} // namespace

BuildingSystem::~BuildingSystem() = default;

qint16 BuildingSystemKindOfTag(qint16 tag)
{
    for (qint16 offset : SystemTagOffsets)
        if (IsSystemKind(tag - offset))
            return qint16(tag - offset);
    return 0;
}

qint16 PresentStateSystemTag(qint16 tag)
{
    // The renovation variants' tag names the chunked form of the kind.
    if (tag >= 55 + BuildingSystemKind::Heating && tag <= 55 + BuildingSystemKind::Production)
        return qint16(tag - 55 + PresentStateChunkedTag);
    return tag;
}

qint16 StoredBuildingSystem::Kind() const
{
    return BuildingSystemKindOfTag(m_chunk.Tag);
}

BuildingSystemServices &BuildingSystemHooks()
{
    return Program().Slot<BuildingSystemServices>();
}

std::unique_ptr<BuildingSystem> ReadBuildingSystem(const BuildingStoredChunk &chunk, qint16 version)
{
    const BuildingSystemServices &hooks = BuildingSystemHooks();
    if (hooks.Read)
        if (std::unique_ptr<BuildingSystem> system = hooks.Read(chunk, version))
            return system;
    return std::make_unique<StoredBuildingSystem>(chunk);
}

BuildingSystemList::BuildingSystemList(std::initializer_list<BuildingStoredChunk> chunks)
{
    for (const BuildingStoredChunk &chunk : chunks)
        append(ReadBuildingSystem(chunk, Building::ClassVersion));
}

BuildingSystemList::BuildingSystemList(const BuildingSystemList &other)
{
    *this = other;
}

BuildingSystemList &BuildingSystemList::operator=(const BuildingSystemList &other)
{
    if (this == &other)
        return *this;
    std::vector<std::unique_ptr<BuildingSystem>> items;
    items.reserve(other.m_items.size());
    for (const auto &item : other.m_items)
        items.push_back(item->Clone());
    m_items = std::move(items);
    return *this;
}

QList<BuildingStoredChunk> BuildingSystemList::StoredChunks() const
{
    QList<BuildingStoredChunk> chunks;
    for (const auto &item : m_items)
        chunks.append(item->Stored());
    return chunks;
}

BuildingSystem *FindPartSystem(const PartSystemList &list, qint32 buildingID, qint32 systemIndex)
{
    for (const SubBuildingEnergySystem &entry : list)
        if (entry.BuildingID == buildingID && entry.SystemIndex == systemIndex)
            return entry.System.get();
    return nullptr;
}

// --- the building's lists ---------------------------------------------------

BuildingSystem *Building::GetSystem(qint16 position, int variant, qint32 *buildingID, qint32 *systemIndex,
                                    const AlterSystemChoice *alternative) const
{
    if (buildingID)
        *buildingID = NoID;
    if (variant < 0 || variant > 2 || position < 0)
        return nullptr;
    if (alternative && alternative->ReplacesIndex(position))
        return nullptr;
    const BuildingSystemList &own = Systems[size_t(variant)];
    const PartSystemList &taken = PartSystems[size_t(variant)];
    if (position < own.size())
        return own.at(position);
    const qsizetype p = position - own.size();
    if (p < qsizetype(taken.size())) {
        const SubBuildingEnergySystem &entry = taken[size_t(p)];
        if (buildingID)
            *buildingID = entry.BuildingID;
        if (systemIndex)
            *systemIndex = entry.SystemIndex;
        return entry.System.get();
    }
    const qsizetype q = p - qsizetype(taken.size());
    if (alternative && q < alternative->NewSystems.size())
        return alternative->NewSystems.at(q);
    return nullptr;
}

int Building::GetSystemCount(int variant, const AlterSystemChoice *alternative) const
{
    if (variant < 0 || variant > 2)
        return 0;
    int count = int(Systems[size_t(variant)].size() + qsizetype(PartSystems[size_t(variant)].size()));
    if (alternative)
        count += int(alternative->NewSystems.size());
    return count;
}

int Building::InsertSystem(const BuildingSystem &item, int variant, QStringList *names)
{
    BuildingSystemList &list = Systems[size_t(variant)];
    qsizetype at = list.size();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].Kind() > item.Kind()) {
            at = i;
            break;
        }
    list.insert(at, item.Clone());
    if (names)
        names->insert(at, item.Name());
    return int(at);
}

void Building::DeleteSystem(int variant, int position)
{
    BuildingSystemList &list = Systems[size_t(variant)];
    if (position >= 0 && position < list.size())
        list.removeAt(position);
}

bool Building::SystemsMayBeSwapped(int variant, int i, int j) const
{
    const BuildingSystemList &list = Systems[size_t(variant)];
    const BuildingSystem *a = list.at(i);
    const BuildingSystem *b = list.at(j);
    return a && b && a->Kind() == b->Kind();
}

bool Building::SwapSystems(int variant, int i, int j)
{
    if (!SystemsMayBeSwapped(variant, i, j))
        return false;
    Systems[size_t(variant)].swapItems(i, j);
    return true;
}

void Building::ClearSystems(int variant)
{
    Systems[size_t(variant)].clear();
}

void Building::FillSystemNames(QStringList &names, int variant) const
{
    for (const auto &item : Systems[size_t(variant)])
        names.append(item->Name());
}

float Building::SumPartSystemArea(TDataModuleForm &project, qint16 kind, int leftOut) const
{
    double sum = 0;
    for (qsizetype e = 1; e < AreaVector.size(); ++e) {
        if (e - 1 >= PartRefs.size())
            break;
        const Reference &ref = PartRefs[e - 1];
        if (!project.FindItem(ItemCode::Building, ref.GroupID, ref.Name))
            continue;
        Building part;
        part.SetNameAndID(ref.Name, ref.ID);
        part.LoadFromRecord(project);
        const BuildingSystemList &partList = part.Systems[0];
        for (qsizetype j = 0; j < partList.size(); ++j) {
            if (!partList[j].IsTakenOver())
                continue;
            const BuildingSystem *copy = FindPartSystem(PartSystems[0], part.GetID(), qint32(j));
            if (copy && copy->Kind() == kind)
                sum += copy->GetSystemArea(AreaVector[e].Area);
        }
    }
    const BuildingSystemList &own = Systems[0];
    for (qsizetype i = 0; i < own.size(); ++i)
        if (i != leftOut && own[i].Kind() == kind)
            sum += own[i].GetSystemArea(GetHeatedArea());
    return float(GetHeatedArea() - sum);
}

void Building::RemapSystemIDs(const std::map<qint32, qint32> &ids)
{
    for (BuildingSystemList &list : Systems)
        for (const auto &item : list)
            item->RemapIDs(ids);
}

int Building::CountSystemsOfKind(qint16 kind, int variant) const
{
    int count = 0;
    for (const auto &item : Systems[size_t(variant)])
        if (item->Kind() == kind)
            ++count;
    for (const SubBuildingEnergySystem &entry : PartSystems[size_t(variant)])
        if (entry.System && entry.System->Kind() == kind)
            ++count;
    return count;
}

void Building::SetSystemFromOptimiser(int index, const BuildingSystem &settings)
{
    // A negative index names no system.
    const int n = int(PartSystems[0].size());
    if (index < 0)
        return;
    if (index < n) {
        if (BuildingSystem *copy = PartSystems[0][size_t(index)].System.get())
            copy->AssignSystemData(settings);
    } else if (BuildingSystem *own = Systems[0].at(index - n)) {
        own->AssignSystemData(settings);
    }
}

bool AlterSystemChoice::ReplacesIndex(qint16 index) const
{
    return std::any_of(ReplacedSystems.begin(), ReplacedSystems.end(),
                       [index](const TReplacedSystemItem &r) { return r.Index == index; });
}

void TReplacedSystemItem::WriteStream(MyMemoryStream &stream) const
{
    StreamWriteShort(stream, Type);
    StreamWriteShort(stream, Index);
    StreamWriteInt(stream, BuildingID);
}

void TReplacedSystemItem::ReadStream(MyMemoryStream &stream)
{
    StreamReadShort(stream, Type);
    StreamReadShort(stream, Index);
    StreamReadInt(stream, BuildingID);
}
