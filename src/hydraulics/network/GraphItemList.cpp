#include "GraphItemList.h"

qint32 GraphItemList::AddItem(std::unique_ptr<DBItem> item, qint16 typeCode)
{
    m_entries.push_back({item.get(), typeCode});
    m_items.push_back(std::move(item));
    return qint32(m_entries.size() - 1);
}

void GraphItemList::Clear()
{
    m_entries.clear();
    m_items.clear();
}

const TGrafDBItem *GraphItemList::At(qint32 index) const
{
    return index >= 0 && index < Count() ? &m_entries[size_t(index)] : nullptr;
}
