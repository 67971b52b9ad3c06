/*
 * Checks that a tree's nodes and the pointers attached to them can be saved in one of sixteen
 * numbered slots and put back later into another view. The store is driven through a small fake
 * view that writes its captions to the stream and hands over its pointers as a separate list.
 * Slots are given out in rising order from 0, a chosen slot can be overwritten, and invalidating
 * ends the snapshots until a slot is saved again.
 */
#include "core/TreeSnapshot.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace {

// A flat list of captions standing for a tree view.
class FakeTree : public TreeSnapshotView {
public:
    QStringList Captions;
    QList<void *> Data;
    int Expanded = 0;

    void SaveNodes(TMemoryStream &stream) const override
    {
        // Loading splits the text at line feeds again, so a caption must not hold one itself.
        const QByteArray text = Captions.join('\n').toUtf8();
        stream.Write(text.constData(), text.size());
    }
    void LoadNodes(TMemoryStream &stream) override
    {
        // Reading starts at the stream's position, so whatever was read from it before is not
        // taken for a caption.
        const QString text = QString::fromUtf8(stream.Data().mid(stream.Position()));
        Captions = text.isEmpty() ? QStringList() : text.split('\n');
        // Loading leaves one null per caption; the saved pointers come back only if SetNodeData
        // follows LoadNodes, not the other way round.
        Data = QList<void *>(Captions.size(), nullptr);
    }
    QList<void *> NodeData() const override { return Data; }
    void SetNodeData(const QList<void *> &data) override
    {
        for (qsizetype i = 0; i < data.size() && i < Data.size(); ++i)
            Data[i] = data[i];
    }
    void ExpandFirstNode() override { ++Expanded; }
};

// Only the addresses matter: two distinct pointers that are not null.
int g_a, g_b;

FakeTree Sample()
{
    FakeTree t;
    t.Captions = {"Group", "Item A", "Item B"};
    t.Data = {nullptr, &g_a, &g_b};
    return t;
}

} // namespace

TEST(TreeSnapshot, RestoreBeforeAnySaveFails)
{
    TStreamSave store;
    FakeTree t = Sample();
    // -1 and 16 lie outside the slots; 0 and 15 are the first and last slot, still empty.
    for (int slot : {-1, 0, 15, 16})
        EXPECT_FALSE(store.Restore(t, slot));
    EXPECT_EQ(t.Captions.size(), 3); // untouched
    EXPECT_EQ(t.Expanded, 0);
}

TEST(TreeSnapshot, SaveAndRestore)
{
    TStreamSave store;
    FakeTree t = Sample();
    const int slot = store.Save(t, -1);
    EXPECT_EQ(slot, 0);

    FakeTree other;
    other.Captions = {"stale"};
    EXPECT_TRUE(store.Restore(other, slot));
    EXPECT_EQ(other.Captions, t.Captions);
    EXPECT_EQ(other.Data, t.Data);
    EXPECT_EQ(other.Expanded, 1);
}

TEST(TreeSnapshot, InvalidateEndsEverySnapshot)
{
    TStreamSave store;
    FakeTree t = Sample();
    const int slot = store.Save(t, -1);
    store.Invalidate();
    FakeTree other;
    EXPECT_FALSE(store.Restore(other, slot));
    EXPECT_TRUE(other.Captions.isEmpty());
    EXPECT_EQ(store.Save(t, slot), slot); // a save makes it valid again
    EXPECT_TRUE(store.Restore(other, slot));
    EXPECT_EQ(other.Captions, t.Captions);
}

TEST(TreeSnapshot, SixteenSlots)
{
    TStreamSave store;
    FakeTree t = Sample();
    for (int i = 0; i < TStreamSave::SlotCount; ++i)
        EXPECT_EQ(store.Save(t, -1), i);
    FakeTree changed;
    changed.Captions = {"seventeenth"};
    changed.Data = {&g_a};
    EXPECT_EQ(store.Save(changed, -1), -1); // no slot is free, nothing changes
    // 16 is one past the last slot and is refused even as an explicit choice.
    EXPECT_EQ(store.Save(changed, 16), -1);
    FakeTree back;
    for (int i = 0; i < TStreamSave::SlotCount; ++i) {
        ASSERT_TRUE(store.Restore(back, i));
        EXPECT_EQ(back.Captions, t.Captions);
    }
}

TEST(TreeSnapshot, SavingIntoAGivenSlotOverwritesIt)
{
    TStreamSave store;
    FakeTree t = Sample();
    const int a = store.Save(t, -1);
    const int b = store.Save(t, -1);
    FakeTree changed;
    changed.Captions = {"new"};
    changed.Data = {&g_b};
    EXPECT_EQ(store.Save(changed, a), a);
    FakeTree back;
    ASSERT_TRUE(store.Restore(back, a));
    EXPECT_EQ(back.Captions, QStringList({"new"}));
    EXPECT_EQ(back.Data, QList<void *>({&g_b}));
    ASSERT_TRUE(store.Restore(back, b));
    EXPECT_EQ(back.Captions, t.Captions);
    EXPECT_EQ(store.Save(t, -1), 2); // the next free slot is not given back
}
