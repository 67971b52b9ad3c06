/*
 * Keeps a tree view's nodes and their data pointers in numbered slots of memory streams, from
 * which a later Restore refills the view. Save stamps the slot with the current generation and
 * Restore accepts only a slot bearing that same stamp, so raising the generation drops the
 * snapshots without touching their streams.
 */
#include "TreeSnapshot.h"

#include "ProgramState.h"

#include <QtEndian>

TStreamSave &StreamSave()
{
    return Program().Slot<TStreamSave>();
}

int TStreamSave::Save(TreeSnapshotView &view, int slot)
{
    if (slot < 0) {
        if (m_nextFree >= SlotCount)
            return -1;
        slot = m_nextFree++;
    } else if (slot >= SlotCount) {
        return -1;
    }
    TStreamSaveItem &item = m_slots[slot];
    item.Generation = m_generation;
    item.TreeStream.Clear();
    view.SaveNodes(item.TreeStream);
    item.DataStream.Clear();
    for (void *data : view.NodeData()) {
        const quint64 p = qToLittleEndian(quint64(reinterpret_cast<quintptr>(data)));
        item.DataStream.Write(&p, sizeof p);
    }
    return slot;
}

bool TStreamSave::Restore(TreeSnapshotView &view, int slot)
{
    if (slot < 0 || slot >= SlotCount || m_slots[slot].Generation != m_generation)
        return false;
    TStreamSaveItem &item = m_slots[slot];
    item.TreeStream.SetPosition(0);
    // The nodes must exist before SetNodeData, which matches pointers to them by document order.
    view.LoadNodes(item.TreeStream);
    item.DataStream.SetPosition(0);
    QList<void *> data;
    data.reserve(item.DataStream.Size() / 8);
    for (quint64 p; item.DataStream.Read(&p, sizeof p) == sizeof p;)
        data.append(reinterpret_cast<void *>(quintptr(qFromLittleEndian(p))));
    view.SetNodeData(data);
    view.ExpandFirstNode();
    return true;
}
