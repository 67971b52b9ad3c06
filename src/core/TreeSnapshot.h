#pragma once

#include "Stream.h"

#include <QList>

// Snapshots of large tree views for the whole run: a dialog saves its tree
// into a slot when it closes and restores it from there the next time it
// opens instead of building it again. A snapshot is valid until the next
// Invalidate, which the device-database selection windows call whenever the
// items the nodes point to may be gone.

// What a snapshot needs of a tree view; the forms adapt their tree widgets.
class TreeSnapshotView {
public:
    virtual ~TreeSnapshotView() = default;
    // Writes the nodes (captions and nesting) in the view's own form.
    virtual void SaveNodes(TMemoryStream &stream) const = 0;
    // Replaces the nodes by those the stream holds.
    virtual void LoadNodes(TMemoryStream &stream) = 0;
    // The data pointer of every node, in document order (by absolute index).
    virtual QList<void *> NodeData() const = 0;
    // Gives the nodes, in document order, the pointers of the list.
    virtual void SetNodeData(const QList<void *> &data) = 0;
    // Expands the first node, one level.
    virtual void ExpandFirstNode() = 0;
};

struct TStreamSaveItem {
    int Generation = -1; // -1: never saved
    TMemoryStream TreeStream;
    TMemoryStream DataStream; // one pointer per node, 8 bytes little-endian
};

class TStreamSave {
public:
    static constexpr int SlotCount = 16;

    // Saves into the slot (-1: the next free one) and returns the slot used,
    // or -1 when no slot was free or the number is no slot.
    int Save(TreeSnapshotView &view, int slot);
    // True when the view was filled from a current snapshot; otherwise the
    // view is left as it was.
    bool Restore(TreeSnapshotView &view, int slot);
    // Makes every snapshot taken so far invalid.
    void Invalidate() { ++m_generation; }

    int Generation() const { return m_generation; }

private:
    TStreamSaveItem m_slots[SlotCount];
    int m_nextFree = 0;
    int m_generation = 0;
};

// The program's snapshots (core/ProgramState.h).
TStreamSave &StreamSave();
