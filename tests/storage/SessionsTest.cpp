// Change sessions, undo, redo and packing.

#include "StorageTestSupport.h"

#include <map>

namespace {

using SessionsTest = ContainerTest;

// The live entries by name, with their data: what a user would see.
std::map<QString, QByteArray> Contents(TDataModuleForm &c, qint16 type = 2)
{
    // The map is keyed by name alone and the group is left out, so two entries of one name in
    // different groups fall together, and a move between groups leaves the map as it was.
    std::map<QString, QByteArray> out;
    QList<Reference> list;
    c.ListItems(type, list);
    for (const Reference &r : list) {
        // Read takes only the container, so the entry has to be made the current one first.
        c.FindItem(type, r.GroupID, r.Name);
        out[r.Name] = ContainerTest::Read(c);
    }
    return out;
}

QStringList UndoNames(const TDataModuleForm &c)
{
    QStringList names;
    for (const TProjektSessionItem &s : c.UndoList())
        names << s.Name;
    return names;
}

// The offsets of the table blocks of a packed image, which holds after the
// header one block after the other, each followed by the data it brings.
std::vector<qint32> PackedBlocks(const QByteArray &image)
{
    std::vector<qint32> blocks;
    // The first block stands right behind the header, whose last four bytes, from 16 to 19, hold
    // the offset of the current table.
    qint64 pos = 20;
    while (pos < image.size()) {
        EXPECT_EQ(image.at(pos), 'f') << pos;
        // EXPECT_EQ does not stop the function, so the loop is left by hand before foreign bytes
        // are walked as records.
        if (image.at(pos) != 'f')
            break;
        blocks.push_back(qint32(pos));
        // The records start 5 bytes into the block and are 85 bytes each, up to an 'e'. A block at
        // 20 with one record whose 3 bytes of data follow it: the record is at 25, the 'e' at 110,
        // the data at 111, and the next block at 114.
        qint64 r = pos + 5;
        qint64 next = 0;
        while (image.at(r) != 'e') {
            const qint32 offset = Int32At(image, r + 77);
            const qint32 length = Int32At(image, r + 81);
            // An entry without data must not count, whatever its offset says.
            next = std::max<qint64>(next, length > 0 ? offset + length : 0);
            r += 85;
        }
        // Entries may point at data an earlier block brought, which ends before this block does.
        // The next block then starts right after the 'e'.
        pos = std::max<qint64>(r + 1, next);
    }
    // The walk must end exactly at the image's end: bytes left over or a block cut short fail
    // here.
    EXPECT_EQ(pos, image.size());
    return blocks;
}

TEST_F(SessionsTest, ExplicitSessionsAreOneUndoStepEachAndDoNotNest)
{
    auto c = Create(QStringLiteral("m.kxm"));
    c->BeginSession(QStringLiteral("A"));
    Add(*c, 2, 0, QStringLiteral("x"), QByteArray("1"));
    Add(*c, 2, 0, QStringLiteral("y"), QByteArray("2"));
    // The changes of an open session are no undo step until it ends, so there is no caption and
    // nothing to undo yet.
    EXPECT_TRUE(c->UndoList().isEmpty());
    QString caption;
    EXPECT_FALSE(c->UndoCaption(caption));
    EXPECT_FALSE(c->Undo());
    c->EndSession();
    EXPECT_EQ(UndoNames(*c), QStringList({QStringLiteral("A")}));

    c->BeginSession(QStringLiteral("A2"));
    Add(*c, 2, 0, QStringLiteral("z"), QByteArray("3"));
    c->BeginSession(QStringLiteral("B")); // closes A2's changes into a commit
    c->DeleteItem(2, 0, QStringLiteral("x"));
    c->EndSession();
    // One EndSession has closed both: had B nested in A2, there would be one new step here and not
    // two.
    EXPECT_EQ(UndoNames(*c), QStringList({QStringLiteral("B"), QStringLiteral("A2"), QStringLiteral("A")}));

    // Nothing changed: nothing committed.
    c->BeginSession(QStringLiteral("empty"));
    c->EndSession();
    EXPECT_EQ(c->UndoList().size(), 3);

    // Single changes outside a session are named by what they do.
    c->CreateItem(2, 0, QStringLiteral("w"));
    c->RenameItem(2, 0, QStringLiteral("w"), QStringLiteral("v"));
    c->DeleteItem(2, 0, QStringLiteral("v"));
    // The newest step comes first, so the first three are the single changes, and the steps of the
    // sessions follow them.
    EXPECT_EQ(UndoNames(*c).mid(0, 3),
              QStringList({QStringLiteral("Delete v"), QStringLiteral("Rename w -> v"), QStringLiteral("Create w")}));
    ASSERT_TRUE(c->UndoCaption(caption));
    EXPECT_EQ(caption, QStringLiteral("Delete v"));
}

// A once-per-project mark (work done once, as the rooms' solar sums of an
// older project) goes with an aborted session, as the work done under it
// does, so the work is done again next time; a mark of a session that ends,
// or made outside a session, stays.
TEST_F(SessionsTest, AnAbortedSessionTakesItsOnceMarksBack)
{
    auto c = Create(QStringLiteral("m.kxm"));
    c->BeginSession(QStringLiteral("dialog"));
    EXPECT_TRUE(c->MarkOnce(QStringLiteral("sums/1")));
    EXPECT_FALSE(c->MarkOnce(QStringLiteral("sums/1")));
    Add(*c, 2, 0, QStringLiteral("x"), QByteArray("1"));
    c->AbortSession();
    EXPECT_TRUE(c->UndoList().isEmpty());
    // This mark is made with no session open, which is what the last check of the test relies on.
    EXPECT_TRUE(c->MarkOnce(QStringLiteral("sums/1"))) << "the aborted work is done again";

    c->BeginSession(QStringLiteral("kept"));
    EXPECT_TRUE(c->MarkOnce(QStringLiteral("sums/2")));
    c->EndSession();
    c->BeginSession(QStringLiteral("later"));
    // The abort takes back only marks made since "later" began, so the two older ones outlive it.
    c->AbortSession();
    EXPECT_FALSE(c->MarkOnce(QStringLiteral("sums/2"))) << "an ended session keeps its marks";
    EXPECT_FALSE(c->MarkOnce(QStringLiteral("sums/1"))) << "a mark made outside a session stays";
}

TEST_F(SessionsTest, UndoAndRedoWalkAcrossSeveralSessions)
{
    int refreshed = 0;
    ContainerShell shell;
    shell.RefreshWindows = [&] { ++refreshed; };
    SetContainerShell(shell);

    auto c = Create(QStringLiteral("m.kxm"));
    // states[0] is the empty container and states[n] what the nth step left, with the table offset
    // of the same moment at the same index in offsets.
    std::vector<std::map<QString, QByteArray>> states{Contents(*c)};
    std::vector<qint32> offsets{c->CurrentSession().TableOffset};
    auto step = [&] {
        states.push_back(Contents(*c));
        offsets.push_back(c->CurrentSession().TableOffset);
    };
    c->BeginSession(QStringLiteral("add"));
    Add(*c, 2, 0, QStringLiteral("x"), QByteArray("x1"));
    c->EndSession();
    step();
    c->BeginSession(QStringLiteral("edit"));
    c->FindItem(2, 0, QStringLiteral("x"));
    Write(*c, QByteArray("x2"));
    Add(*c, 2, 0, QStringLiteral("y"), QByteArray("y1"));
    c->EndSession();
    step();
    c->DeleteItem(2, 0, QStringLiteral("x"));
    step();
    // Contents does not show the group, so the states before and after this step are equal. Its
    // undo and redo are told by the table offset, and by the listing of group 77 at the end.
    c->MoveItem(2, 0, QStringLiteral("y"), 77);
    step();
    ASSERT_EQ(c->UndoList().size(), 4);

    const QStringList expectedUndo{QStringLiteral("Move y"), QStringLiteral("Delete x"), QStringLiteral("edit"),
                                   QStringLiteral("add")};
    for (int i = 0; i < 4; ++i) {
        QString caption;
        ASSERT_TRUE(c->UndoCaption(caption));
        EXPECT_EQ(caption, expectedUndo[i]);
        ASSERT_TRUE(c->Undo());
        // The first undo (i = 0) takes back the move and gives states[3], the last one (i = 3)
        // gives the empty states[0].
        EXPECT_EQ(Contents(*c), states[size_t(3 - i)]) << i;
        // The same offset as before shows that undo goes back to the old table in the image and
        // does not write a new one.
        EXPECT_EQ(c->CurrentSession().TableOffset, offsets[size_t(3 - i)]);
    }
    // Counted before the redo loop, so these are the refreshes of the four undos alone.
    EXPECT_EQ(refreshed, 4);
    EXPECT_EQ(c->RedoList().size(), 4);
    for (int i = 0; i < 4; ++i) {
        QString caption;
        ASSERT_TRUE(c->RedoCaption(caption));
        // Redo runs the other way: i = 0 brings back "add", the last of expectedUndo, and leads to
        // states[1].
        EXPECT_EQ(caption, expectedUndo[size_t(3 - i)]);
        ASSERT_TRUE(c->Redo());
        EXPECT_EQ(Contents(*c), states[size_t(i + 1)]) << i;
        EXPECT_EQ(c->CurrentSession().TableOffset, offsets[size_t(i + 1)]);
    }
    EXPECT_TRUE(c->RedoList().isEmpty());
    EXPECT_FALSE(c->Redo());
    QList<Reference> ys;
    c->ListItemsInGroup(2, 77, ys);
    EXPECT_EQ(ys.size(), 1);
}

TEST_F(SessionsTest, ANewChangeAfterUndoDropsTheRedoList)
{
    auto c = Create(QStringLiteral("m.kxm"));
    for (int i = 0; i < 3; ++i)
        c->CreateItem(2, 0, QString::number(i));
    ASSERT_TRUE(c->Undo());
    ASSERT_TRUE(c->Undo());
    EXPECT_EQ(c->RedoList().size(), 2);
    EXPECT_TRUE(c->IsModified());
    EXPECT_TRUE(c->Changed()); // the table was read anew

    // Even a session without changes commits now: an undo step for the state
    // the undo restored.
    c->BeginSession(QStringLiteral("nothing"));
    c->EndSession();
    EXPECT_TRUE(c->RedoList().isEmpty());
    // The two undone steps, "Create 1" and "Create 2", can no longer be reached, but they are
    // still counted until a pack.
    EXPECT_EQ(c->DroppedSessions(), 2);
    EXPECT_EQ(UndoNames(*c), QStringList({QStringLiteral("nothing"), QStringLiteral("Create 0")}));
    // Undoing "nothing" leads back to the same content, the entry "0" alone.
    ASSERT_TRUE(c->Undo());
    EXPECT_EQ(Contents(*c).size(), 1u);
}

TEST_F(SessionsTest, UndoIsRefusedInAnOpenSessionAndInNetworkMode)
{
    bool network = false;
    ContainerShell shell;
    // The variable is captured by reference, so the mode can be switched below without setting the
    // shell again.
    shell.NetworkMode = [&] { return network; };
    SetContainerShell(shell);
    auto c = Create(QStringLiteral("m.kxm"));
    c->CreateItem(2, 0, QStringLiteral("a"));
    c->CreateItem(2, 0, QStringLiteral("b"));
    // One step is now on each list, so the refusals below cannot come from an empty list.
    ASSERT_TRUE(c->Undo());

    network = true;
    QString caption;
    EXPECT_FALSE(c->Undo());
    EXPECT_FALSE(c->Redo());
    EXPECT_FALSE(c->UndoCaption(caption));
    EXPECT_FALSE(c->RedoCaption(caption));
    network = false;

    c->BeginSession(QStringLiteral("open"));
    EXPECT_FALSE(c->Undo());
    EXPECT_FALSE(c->Redo());
    // The refused calls moved nothing, and opening the session alone has not dropped the redo
    // step.
    EXPECT_EQ(c->UndoList().size(), 1);
    EXPECT_EQ(c->RedoList().size(), 1);
    c->EndSession();
}

TEST_F(SessionsTest, FortyOneChangesPackTheJournalDownToElevenSessions)
{
    QList<bool> saveEnabled;
    ContainerShell shell;
    shell.SetSaveEnabled = [&](bool on) { saveEnabled << on; };
    SetContainerShell(shell);
    auto c = Create(QStringLiteral("m.kxm"));
    c->CreateItem(2, 0, QStringLiteral("other"));
    c->FindItem(2, 0, QStringLiteral("other"));
    Write(*c, QByteArray("unchanged data"));
    ASSERT_TRUE(c->Save());
    // Only the calls after the save are to be counted: one for the creation of "counter" and one
    // for each of the 40 writes, 41 in all.
    saveEnabled.clear();
    c->CreateItem(2, 0, QStringLiteral("counter"));
    std::vector<std::map<QString, QByteArray>> states;
    for (int i = 1; i <= 40; ++i) {
        // Taken before the write, so states[i] has the counter at i, and states[0] has it without
        // data.
        states.push_back(Contents(*c));
        c->FindItem(2, 0, QStringLiteral("counter"));
        Write(*c, QByteArray::number(i));
        if (i < 40) {
            // The creation of "counter" is the extra step. The two commits before the save are not
            // on the list any more.
            EXPECT_EQ(c->UndoList().size(), i + 1);
        }
    }
    // The 41st commit went past the limit.
    EXPECT_EQ(c->UndoList().size(), 11);
    EXPECT_EQ(c->DroppedSessions(), 0);
    EXPECT_EQ(saveEnabled.size(), 41);
    EXPECT_TRUE(saveEnabled.last());

    const std::vector<qint32> blocks = PackedBlocks(c->Image());
    // Eleven tables that undo can return to, and the current one behind them.
    ASSERT_EQ(blocks.size(), 12u);
    for (qsizetype k = 0; k < 11; ++k)
        EXPECT_EQ(c->UndoList()[k].TableOffset, blocks[size_t(10 - k)]) << k; // oldest first in the image
    EXPECT_EQ(c->CurrentSession().TableOffset, blocks[11]);
    EXPECT_EQ(Int32At(c->Image(), 16), blocks[11]);
    // The unchanged entry's data is in the image once.
    EXPECT_EQ(c->Image().count("unchanged data"), 1);
    EXPECT_EQ(ReadAll(c->WorkingCopyName()), c->Image());
    EXPECT_TRUE(c->Changed());

    EXPECT_EQ(Contents(*c)[QStringLiteral("counter")], QByteArray("40"));
    for (int k = 0; k < 11; ++k) {
        ASSERT_TRUE(c->Undo());
        // The undos run from states[39], the counter at 39, down to states[29], where the steps
        // kept by the pack end.
        EXPECT_EQ(Contents(*c), states[size_t(39 - k)]) << k;
    }
    EXPECT_FALSE(c->Undo());
    EXPECT_EQ(Contents(*c)[QStringLiteral("counter")], QByteArray("29"));
}

TEST_F(SessionsTest, MoreThanFortyDroppedSessionsPackToo)
{
    auto c = Create(QStringLiteral("m.kxm"));
    auto round = [&](int n) {
        for (int i = 0; i < n; ++i)
            c->CreateItem(2, 0, QStringLiteral("e%1").arg(c->NextID()));
        // The ASSERT leaves only this lambda when it fails, not the test.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(c->Undo());
        // A new change after the undos turns the n undone steps into dropped ones.
        c->CreateItem(2, 0, QStringLiteral("keep%1").arg(c->NextID()));
    };
    round(30);
    EXPECT_EQ(c->DroppedSessions(), 30);
    const qsizetype before = c->Image().size();
    // This makes 60 dropped sessions, past the limit of 40, while the undo list never holds more
    // than 31 steps. So it is the dropped ones that bring on the pack.
    round(30);
    EXPECT_EQ(c->DroppedSessions(), 0);
    EXPECT_EQ(c->UndoList().size(), 2);
    // The empty table at the start, the one with the first kept entry, and the current one.
    EXPECT_EQ(PackedBlocks(c->Image()).size(), 3u);
    EXPECT_LT(c->Image().size(), before);
    EXPECT_EQ(Contents(*c).size(), 2u);
    ASSERT_TRUE(c->Undo());
    ASSERT_TRUE(c->Undo());
    EXPECT_TRUE(Contents(*c).empty());
}

TEST_F(SessionsTest, PackCopiesATableOfAnOlderVersionRecordByRecord)
{
    // The table the file was opened with is chained and has old records; it
    // stays reachable by undo through a pack.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KV_TEST_DATA "/storage/old-materials.kxm"), Path(QStringLiteral("old.kxm"))));
    // QFile::copy carries the permissions over, so a copy of a write-protected test file could not
    // be written either.
    QFile::setPermissions(Path(QStringLiteral("old.kxm")), QFile::ReadOwner | QFile::WriteOwner);
    auto c = Open(QStringLiteral("old.kxm"));
    const auto original = Contents(*c);
    ASSERT_EQ(original.size(), 2u);
    // Each creation from the second on drops the step undone before it. The 42nd drops the 41st
    // and is itself not undone, so one undo step remains.
    for (int i = 0; i <= 41; ++i) {
        c->CreateItem(2, 0, QStringLiteral("n%1").arg(i));
        if (i < 41) {
            ASSERT_TRUE(c->Undo());
        }
    }
    EXPECT_EQ(c->DroppedSessions(), 0); // 41 dropped: packed
    ASSERT_EQ(c->UndoList().size(), 1);
    EXPECT_EQ(PackedBlocks(c->Image()).size(), 2u);
    EXPECT_EQ(c->Image().count("old-brick"), 0); // no table uses it any more
    ASSERT_TRUE(c->Undo());
    EXPECT_EQ(Contents(*c), original);
    ASSERT_TRUE(c->FindItem(1, 0, QString::fromUtf8("Falazóanyagok")));
    EXPECT_EQ(c->CurrentEntry()->State, 'A');
}

TEST_F(SessionsTest, PackBackupKeepsTheImagesBeforeAndAfter)
{
    DebugHooks hooks;
    hooks.IsFlagSet = [](const QString &flag) { return flag == QStringLiteral("PackBackup"); };
    SetDebugHooks(hooks);
    auto c = Create(QStringLiteral("m.kxm"));
    // The plain backup name is taken beforehand, so the pack has to choose a numbered one and
    // leave this file alone.
    WriteAll(c->WorkingCopyName() + QStringLiteral(".beforepack"), "taken");
    QByteArray journal;
    for (int i = 0; i <= 40; ++i) {
        // After the loop this is the image just before the 41st commit, the one that packs.
        journal = c->Image();
        c->CreateItem(2, 0, QString::number(i));
    }
    const QString base = c->WorkingCopyName();
    EXPECT_EQ(ReadAll(base + QStringLiteral(".beforepack")), QByteArray("taken"));
    const QByteArray before = ReadAll(base + QStringLiteral(".beforepack1"));
    EXPECT_GT(before.size(), journal.size()); // the journal with the 41st table
    // A commit only appends: of the older bytes, just the table offset at 16 to 19 may differ.
    EXPECT_EQ(before.left(journal.size()), journal.left(16) + before.mid(16, 4) + journal.mid(20));
    EXPECT_EQ(ReadAll(base + QStringLiteral(".afterpack")), c->Image());
    EXPECT_EQ(ReadAll(base + QStringLiteral(".bak")), before);
}

} // namespace
