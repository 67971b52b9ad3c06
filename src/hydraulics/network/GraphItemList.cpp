/*
 * Keeps entries and owned items in two parallel vectors under one index, and looks up radiator
 * names through it.
 */
#include "GraphItemList.h"

#include "model/rooms/Room.h"

qint32 GraphItemList::AddItem(std::unique_ptr<DBItem> item, qint16 typeCode)
{
    m_entries.push_back({item.get(), typeCode});
    m_items.push_back(std::move(item));
    return qint32(m_entries.size() - 1);
}

void GraphItemList::Clear()
{
    // The items have to be destroyed before the arena releases the memory they were made in.
    m_entries.clear();
    m_items.clear();
    m_arena.Release();
}

QString GraphItemList::GetRadiatorName(qint32 index, qint32 radiatorIndex) const
{
    const TGrafDBItem *entry = At(index);
    if (!entry || entry->TypeCode != GraphRoom)
        return {};
    const auto *room = dynamic_cast<const Room *>(entry->Item);
    if (!room || radiatorIndex < 0 || radiatorIndex >= qint32(room->Radiators.size()))
        return {};
    return room->Radiators[size_t(radiatorIndex)].Name;
}
