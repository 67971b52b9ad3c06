#pragma once

#include "core/DBItem.h"
#include "core/ItemArena.h"

#include <memory>
#include <vector>

// The project type codes of the items a network graph loads.
enum GraphItemTypeCode : qint16 {
    GraphRoom = 35,
    GraphFloorHeatingRound = 43,
    GraphOneTubeRound = 45,
    GraphConsumer = 47,
    GraphHeatChanger = 49,
    GraphNormalSection = 51,
    GraphNormalPoint = 53,
    GraphPressureLimiter = 55,
    GraphPressureDifference = 57,
};

// One loaded project item of a network calculation and its type code. The
// list owns the item; an entry only points at it.
struct TGrafDBItem {
    DBItem *Item = nullptr;
    qint16 TypeCode = 0;
};

// The project items of one network calculation (a primary network with its
// secondary networks), loaded between a graph build and the next clear. Graph
// records name an item by its 32-bit index here; indices and pointers are
// invalid after Clear.
class GraphItemList {
public:
    GraphItemList() = default;
    GraphItemList(const GraphItemList &) = delete;
    GraphItemList &operator=(const GraphItemList &) = delete;
    GraphItemList(GraphItemList &&) = default;
    GraphItemList &operator=(GraphItemList &&) = default;

    // Takes the item over; its index.
    qint32 AddItem(std::unique_ptr<DBItem> item, qint16 typeCode);
    // Destroys every item and empties the list.
    void Clear();
    // Where the items loaded into the list are made: together, in the order
    // they are loaded, and let go of together by Clear.
    ItemArena &Arena() { return m_arena; }
    qint32 Count() const { return qint32(m_entries.size()); }
    // The entry at index, null outside the list.
    const TGrafDBItem *At(qint32 index) const
    {
        return index >= 0 && index < Count() ? &m_entries[size_t(index)] : nullptr;
    }
    // Asks early for the entry at index, or for the start of its item (which
    // reads the entry); nothing outside the list.
    void PrefetchEntry(qint32 index) const
    {
        if (size_t(index) < m_entries.size())
            __builtin_prefetch(&m_entries[size_t(index)]);
    }
    void PrefetchItem(qint32 index) const
    {
        if (size_t(index) < m_entries.size())
            __builtin_prefetch(m_entries[size_t(index)].Item);
    }
    // The name of radiator radiatorIndex of the room at index, which the
    // checker's entries of a radiator's errors show; empty for an item that
    // is no room or an index outside its radiators.
    QString GetRadiatorName(qint32 index, qint32 radiatorIndex) const;

private:
    ItemArena m_arena;
    std::vector<TGrafDBItem> m_entries;
    std::vector<std::unique_ptr<DBItem>> m_items;
};
