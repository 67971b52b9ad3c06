// Opening, finding, changing, listing and saving entries of a container.

#include "StorageTestSupport.h"

#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Stream.h"

#include <QFileInfo>

namespace {

using OperationsTest = ContainerTest;

// A stored kind small enough to see its bytes.
class NoteItem : public DBItem {
public:
    QString Text;
    // Takes the text alone and ignores the version it is handed. Where Save was asked for a
    // version, that short stands before the text and has to be off the stream before this runs.
    bool Load(MyMemoryStream &s, qint16) override
    {
        s.ReadString(Text);
        return true;
    }
    bool Save(MyMemoryStream &s, bool writeVersion) override
    {
        if (writeVersion)
            StreamWriteShort(s, 1);
        s.WriteString(Text);
        return true;
    }
};

TEST_F(OperationsTest, NewProjectHoldsItsTwoFixedRecordsWrittenThroughTheHooks)
{
    QStringList calls;
    ProjectRecordWriters writers;
    // The writers get the container with the fixed record already current, so CurrentItemName
    // names it and Write lands in it. They must be installed before Create, which is what calls
    // them.
    writers.StoreNewProjektData = [&](TDataModuleForm &p) {
        calls << QStringLiteral("data:") + p.CurrentItemName();
        Write(p, QByteArray("project data"));
    };
    writers.StoreNewProjektOptions = [&](TDataModuleForm &p) {
        calls << QStringLiteral("options:") + p.CurrentItemName();
        Write(p, QByteArray("options"));
    };
    SetProjectRecordWriters(writers);

    auto p = Create(QStringLiteral("new.kxp"), ContainerKind::Project);
    // Data comes first and options second; the options record has an empty name, so nothing
    // follows its colon.
    EXPECT_EQ(calls, QStringList({QStringLiteral("data:Kalvend 8.1"), QStringLiteral("options:")}));
    // The two records and the list of their checksums.
    ASSERT_EQ(p->Table().size(), 3u);
    EXPECT_TRUE(IsRecordChecksumsEntry(p->Table()[2]));
    EXPECT_EQ(p->Table()[2].ID, 0);
    // One checksum line for each of the two records and none for the list itself. A list of one
    // record is 32 bytes, 0020 in the table log test, so a line takes 22 and this list 10 + 44 =
    // 54.
    EXPECT_EQ(p->Table()[2].Length, 10 + 2 * RecordChecksumSize);
    EXPECT_EQ(p->Table()[0].Type, 0);
    EXPECT_EQ(p->Table()[0].Name, QStringLiteral("Kalvend 8.1"));
    EXPECT_EQ(p->Table()[0].ID, 0);
    EXPECT_EQ(p->Table()[1].Type, 1);
    EXPECT_EQ(p->Table()[1].Name, QString());
    EXPECT_EQ(p->Table()[1].ID, 0);
    // Both fixed records carry ID 0 and use up no number, so the counter still stands at 1.
    EXPECT_EQ(p->NextID(), 1);
    // What the hooks wrote belongs to the creation: it neither marks the project as modified nor
    // can it be undone.
    EXPECT_FALSE(p->IsModified());
    EXPECT_TRUE(p->UndoList().isEmpty());
    ASSERT_TRUE(p->FindFirstInGroup(0, NoID));
    EXPECT_EQ(Read(*p), QByteArray("project data"));
    ASSERT_TRUE(p->FindItem(1, 0, QString()));
    EXPECT_EQ(Read(*p), QByteArray("options"));
    // The file on disk is the compact form of the same.
    const QByteArray file = ReadAll(Path(QStringLiteral("new.kxp")));
    EXPECT_EQ(file, p->Image());
    // Each table entry takes 85 bytes, and the two records bring 12 and 7: 20 + 255 + 6 + 12 + 7 +
    // 54 = 354.
    EXPECT_EQ(file.size(), 20 + 3 * 85 + 6 + 12 + 7 + 10 + 2 * RecordChecksumSize);
}

// A database's save writes the checksum list too: a record whose bytes
// changed in the file is refused at the opening, which is then read-only,
// and reading it raises; the others read.
TEST_F(OperationsTest, ADatabaseRecordThatNoLongerMatchesItsChecksumIsRefusedAtOpening)
{
    {
        auto c = Create(QStringLiteral("m.kxm"));
        Add(*c, 2, 0, QStringLiteral("a"), QByteArray("alpha"));
        Add(*c, 2, 0, QStringLiteral("b"), QByteArray("beta"));
        ASSERT_TRUE(c->Save());
    }
    QByteArray file = ReadAll(Path(QStringLiteral("m.kxm")));
    // The data lies in the file as plain bytes and the one-letter names cannot match, so the first
    // hit is the record itself. The assertion catches the -1 of a failed search, which would
    // misplace the edit below.
    const qsizetype at = file.indexOf("alpha");
    ASSERT_GT(at, 0);
    {
        // Opening the untouched file first shows that the refusal below comes from the one changed
        // byte and not from the saving.
        auto c = Open(QStringLiteral("m.kxm"));
        EXPECT_FALSE(c->IsReadOnly());
        EXPECT_FALSE(c->HasDamagedRecords());
    }
    // "alpha" becomes "aLpha": the length stays 5 and the table still fits, so the checksum alone
    // can tell the difference.
    file[at + 1] = 'L';
    WriteAll(Path(QStringLiteral("m.kxm")), file);
    auto c = Open(QStringLiteral("m.kxm"));
    EXPECT_TRUE(c->IsReadOnly());
    EXPECT_TRUE(c->HasDamagedRecords());
    // A damaged record keeps its place in the table and can be found; the damage shows in the text
    // for the current record and when its data is read.
    ASSERT_TRUE(c->FindItem(2, 0, QStringLiteral("a")));
    EXPECT_TRUE(c->CurrentRecordDamage().contains(Languages().TextOrKey(QStringLiteral("IDS_RECORDCHECKSUMMISMATCH"))))
        << c->CurrentRecordDamage().toStdString();
    MyMemoryStream stream;
    EXPECT_THROW(c->ReadCurrentItem(stream), Exception);
    ASSERT_TRUE(c->FindItem(2, 0, QStringLiteral("b")));
    EXPECT_EQ(Read(*c), QByteArray("beta"));
}

TEST_F(OperationsTest, ProjectWithoutWritersKeepsTheRecordsEmpty)
{
    // The test holds only while no hooks are left installed from elsewhere, as Create would call
    // them.
    auto p = Create(QStringLiteral("bare.kxp"), ContainerKind::Project);
    // The two records, empty, and the checksum list with their lines.
    ASSERT_EQ(p->Table().size(), 3u);
    EXPECT_EQ(p->Table()[0].Length, 0);
    EXPECT_EQ(p->Table()[1].Length, 0);
    EXPECT_TRUE(IsRecordChecksumsEntry(p->Table()[2]));
    // 20 + 255 + 6 + 54 = 335 bytes: the sum for the project with hooks, less the 19 bytes of data
    // they wrote.
    EXPECT_EQ(ReadAll(Path(QStringLiteral("bare.kxp"))).size(), 20 + 3 * 85 + 6 + 10 + 2 * RecordChecksumSize);
}

TEST_F(OperationsTest, FindItemUsesTheFirst32CharactersAndTopLevelForMinusOne)
{
    auto c = Create(QStringLiteral("m.kxm"));
    const QString forty = QString(40, QLatin1Char('x'));
    // A group of NoID is stored as 0, and the 40 characters are cut to 32 rather than refused.
    const qint32 id = c->CreateItem(2, NoID, forty);
    ASSERT_EQ(c->Table().size(), 2u); // the entry and the checksum list
    EXPECT_EQ(c->Table()[0].Name, QString(32, QLatin1Char('x')));
    EXPECT_EQ(c->Table()[0].GroupID, 0);
    // The search key is cut in the same way as the stored name, so all 40 characters still match
    // the 32 in the table.
    EXPECT_TRUE(c->FindItem(2, 0, forty));
    EXPECT_TRUE(c->FindItem(2, NoID, QString(32, QLatin1Char('x'))));
    EXPECT_EQ(c->CurrentItemID(), id);
    EXPECT_FALSE(c->FindItem(2, 0, QStringLiteral("nothing")));
    // A search for a name that was never stored also drops the entry found before it: name and ID
    // read as empty and 0.
    EXPECT_EQ(c->CurrentItemName(), QString());
    EXPECT_EQ(c->CurrentItemID(), 0);
    EXPECT_FALSE(c->FindItem(2, 0, QString(32, QLatin1Char('X')))); // case is kept
}

TEST_F(OperationsTest, DeletedEntryIsNotFoundButStaysCurrentUntilTheCommit)
{
    auto c = Create(QStringLiteral("m.kxm"));
    Add(*c, 2, 0, QStringLiteral("Fal"), QByteArray("wall"));
    c->BeginSession(QStringLiteral("s"));
    EXPECT_TRUE(c->DeleteItem(2, 0, QStringLiteral("Fal")));
    EXPECT_FALSE(c->FindItem(2, 0, QStringLiteral("Fal")));
    // The search that just failed leaves the deleted entry current, unlike a search for a name
    // that never existed, which clears the position.
    EXPECT_EQ(c->CurrentItemName(), QStringLiteral("Fal"));
    QList<Reference> list;
    c->ListItems(2, list);
    EXPECT_TRUE(list.isEmpty());

    // Created again under the same key: one entry, a new ID, no data.
    const qint32 id = c->CreateItem(2, 0, QStringLiteral("Fal"));
    c->EndSession();
    // Deleting and creating within one session end in a single entry for the key, not an old one
    // and a new one.
    ASSERT_EQ(c->Table().size(), 2u); // the entry and the checksum list
    EXPECT_EQ(c->Table()[0].ID, id);
    EXPECT_EQ(c->Table()[0].Length, 0);
    EXPECT_TRUE(c->FindItem(2, 0, QStringLiteral("Fal")));
    EXPECT_TRUE(Read(*c).isEmpty());
    // Having nothing to delete counts as success, so callers need not look first.
    EXPECT_TRUE(c->DeleteItem(2, 0, QStringLiteral("never there")));
}

TEST_F(OperationsTest, RewritingTheSameBytesCostsNothing)
{
    auto c = Create(QStringLiteral("m.kxm"));
    QByteArray big(3000, 'q'); // compared in several pieces
    Add(*c, 2, 0, QStringLiteral("a"), big);
    const qsizetype size = c->Image().size();
    const qsizetype undo = c->UndoList().size();
    ASSERT_TRUE(c->FindItem(2, 0, QStringLiteral("a")));
    Write(*c, big);
    EXPECT_EQ(c->Image().size(), size);
    EXPECT_EQ(c->UndoList().size(), undo);

    // Byte 2999 is the last of the 3000, so a comparison that stopped after its first pieces would
    // take the two for equal and lose the change.
    big[2999] = 'r';
    Write(*c, big);
    // The length is the same, yet the image grows: the new bytes are added and do not overwrite
    // the old ones in place.
    EXPECT_GT(c->Image().size(), size);
    EXPECT_EQ(c->UndoList().size(), undo + 1);
    EXPECT_EQ(c->UndoList().first().Name, QStringLiteral("Modify a"));

    // An empty stream takes the data away.
    Write(*c, QByteArray());
    ASSERT_TRUE(c->FindItem(2, 0, QStringLiteral("a")));
    // The entry itself survives with offset and length both 0, the form of a record without data.
    EXPECT_EQ(c->CurrentEntry()->Offset, 0);
    EXPECT_EQ(c->CurrentEntry()->Length, 0);
}

TEST_F(OperationsTest, RenameAndMoveRefuseWhatTheyMustAndKeepTableOrder)
{
    auto c = Create(QStringLiteral("m.kxm"));
    const qint32 g = c->CreateItem(1, 0, QStringLiteral("G"));
    Add(*c, 2, 0, QStringLiteral("b"), QByteArray("1"));
    Add(*c, 2, 0, QStringLiteral("c"), QByteArray("2"));
    Add(*c, 2, g, QStringLiteral("c"), QByteArray("3"));

    const qsizetype undo = c->UndoList().size();
    // An unchanged name is refused without a message: the one counted below comes from the name of
    // 33 characters, one over the limit. CreateItem cuts such a name instead.
    EXPECT_FALSE(c->RenameItem(2, 0, QStringLiteral("b"), QStringLiteral("b")));
    EXPECT_FALSE(c->RenameItem(2, 0, QStringLiteral("b"), QString(33, QLatin1Char('n'))));
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("name too long"));
    EXPECT_EQ(m_prompts.Messages[0].Flags, 0x30);
    EXPECT_FALSE(c->RenameItem(2, 0, QStringLiteral("missing"), QStringLiteral("x")));
    EXPECT_FALSE(c->MoveItem(2, 0, QStringLiteral("c"), g)); // g holds a live "c"
    EXPECT_FALSE(c->MoveItem(2, NoID, QStringLiteral("b"), 0));
    // None of the five refused calls above left an undo step.
    EXPECT_EQ(c->UndoList().size(), undo);

    EXPECT_TRUE(c->RenameItem(2, 0, QStringLiteral("b"), QStringLiteral("d")));
    EXPECT_EQ(c->CurrentItemName(), QStringLiteral("d"));
    EXPECT_EQ(c->UndoList().first().Name, QStringLiteral("Rename b -> d"));
    // From here on the entry answers to its new name. Group g holds a "c" but no "d", so this move
    // is allowed where that of "c" was not.
    EXPECT_TRUE(c->MoveItem(2, 0, QStringLiteral("d"), g));
    EXPECT_EQ(c->CurrentItemGroup(), g);
    EXPECT_EQ(c->UndoList().first().Name, QStringLiteral("Move d"));
    // The data follows the entry through both changes of key.
    EXPECT_EQ(Read(*c), QByteArray("1"));

    // The table, and so the block just written, is in table order.
    const auto &t = c->Table();
    // Renaming and moving change the key, so the entry has to change its place in the table too.
    // An equal pair would mean two entries under one key.
    for (size_t i = 1; i < t.size(); ++i)
        EXPECT_LT(CompareKeys(t[i - 1], t[i]), 0) << i;
    TableReadProblem problem;
    // The table offset is taken from byte 16 of the image, so the check goes by the written bytes
    // and not by the table in memory.
    const auto reread = ReadTable(c->Image(), Int32At(c->Image(), 16), problem);
    EXPECT_FALSE(problem.Damaged);
    ASSERT_EQ(reread.size(), t.size());
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(reread[i].Name, t[i].Name);
}

TEST_F(OperationsTest, GroupWalksSkipDeletedEntriesAndStopAtTheGroupsEnd)
{
    auto c = Create(QStringLiteral("m.kxm"));
    const qint32 g = c->CreateItem(1, 0, QStringLiteral("G"));
    for (const char *n : {"a", "b", "c", "d"})
        c->CreateItem(2, g, QString::fromLatin1(n));
    c->CreateItem(2, 0, QStringLiteral("top"));
    // No entry has the ID g + 100. This one stands behind group g, where a walk that ran on too
    // far would pick it up.
    c->CreateItem(2, g + 100, QStringLiteral("other"));
    c->BeginSession(QStringLiteral("s"));
    // "a" is the first of its group and "c" lies between two live entries, so both
    // FindFirstInGroup and FindNextInGroup have a deleted one to step over.
    c->DeleteItem(2, g, QStringLiteral("a"));
    c->DeleteItem(2, g, QStringLiteral("c"));

    QStringList seen;
    for (bool ok = c->FindFirstInGroup(2, g); ok; ok = c->FindNextInGroup())
        seen << c->CurrentItemName();
    EXPECT_EQ(seen, QStringList({QStringLiteral("b"), QStringLiteral("d")}));

    QList<Reference> inGroup, all, top;
    c->ListItemsInGroup(2, g, inGroup);
    c->ListItems(2, all);
    c->ListItemsInGroup(2, NoID, top); // -1 is not the top level here
    ASSERT_EQ(inGroup.size(), 2);
    EXPECT_EQ(inGroup[1].Name, QStringLiteral("d"));
    EXPECT_EQ(inGroup[1].TypeCode, 2);
    EXPECT_EQ(inGroup[1].GroupID, g);
    EXPECT_EQ(inGroup[1].Tag, 0);
    // The live entries of the type in all groups are top, b, d and other. Group 0 sorts before g,
    // which puts "top" first.
    EXPECT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].Name, QStringLiteral("top"));
    EXPECT_TRUE(top.isEmpty());

    c->FindItem(2, 0, QStringLiteral("top"));
    // The position is kept across the search for "d", and PopPosition makes "top" current again.
    c->PushPosition();
    c->FindItem(2, g, QStringLiteral("d"));
    c->PopPosition();
    EXPECT_EQ(c->CurrentItemName(), QStringLiteral("top"));
    c->EndSession();
}

TEST_F(OperationsTest, ItemsRoundTripThroughTheItemBase)
{
    {
        auto c = Create(QStringLiteral("m.kxm"));
        NoteItem item;
        // The letters ő and ű do not exist in Latin-1, so a text stored in that encoding would not
        // come back equal.
        item.Text = QString::fromUtf8("Árvíztűrő tükörfúrógép");
        c->CreateItem(2, 0, QStringLiteral("note"));
        // SaveToDB writes into the current record, which is why the entry is created first. No
        // call to Save follows: closing the container at the end of the block writes the file.
        ASSERT_TRUE(item.SaveToDB(*c));
        EXPECT_EQ(c->CurrentEntry()->State, 'C');
    }
    auto c = Open(QStringLiteral("m.kxm"));
    ASSERT_TRUE(c->FindItem(2, 0, QStringLiteral("note")));
    NoteItem item;
    ASSERT_TRUE(item.LoadFromRecord(*c));
    EXPECT_EQ(item.Text, QString::fromUtf8("Árvíztűrő tükörfúrógép"));
}

TEST_F(OperationsTest, WorkingCopyMirrorsTheImageAndTheFileChangesOnlyOnSave)
{
    const QString file = Path(QStringLiteral("m.kxm"));
    // The name is taken before the container exists, so it has to settle for .tmp1 and leave this
    // file as it is.
    WriteAll(file + QStringLiteral(".tmp"), "somebody else's");
    auto c = Create(QStringLiteral("m.kxm"));
    EXPECT_EQ(c->WorkingCopyName(), file + QStringLiteral(".tmp1"));
    const QByteArray saved = ReadAll(file);
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("alpha"));
    EXPECT_EQ(ReadAll(c->WorkingCopyName()), c->Image());
    c->BeginSession(QStringLiteral("s"));
    Add(*c, 2, 0, QStringLiteral("b"), QByteArray("beta"));
    EXPECT_EQ(ReadAll(c->WorkingCopyName()), c->Image()); // data is written at once, too
    c->EndSession();
    EXPECT_EQ(ReadAll(c->WorkingCopyName()), c->Image());
    // Undo takes back the session as a whole, so "b" goes while "a", added before it, stays.
    EXPECT_TRUE(c->Undo());
    EXPECT_EQ(ReadAll(c->WorkingCopyName()), c->Image());
    EXPECT_EQ(ReadAll(file), saved);
    EXPECT_EQ(ReadAll(file + QStringLiteral(".tmp")), QByteArray("somebody else's"));

    // A copy of the working copy opens as what is on show: "b" was undone.
    ASSERT_TRUE(QFile::copy(c->WorkingCopyName(), Path(QStringLiteral("recovered.kxm"))));
    auto recovered = Open(QStringLiteral("recovered.kxm"));
    EXPECT_TRUE(recovered->FindItem(2, 0, QStringLiteral("a")));
    EXPECT_FALSE(recovered->FindItem(2, 0, QStringLiteral("b")));
}

TEST_F(OperationsTest, SaveKeepsThePreviousFileAsBakAndCompacts)
{
    const QString file = Path(QStringLiteral("m.kxm"));
    auto c = Create(QStringLiteral("m.kxm"));
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("one"));
    ASSERT_TRUE(c->Save());
    const QByteArray first = ReadAll(file);
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray()); // recreated: no data
    c->FindItem(2, 0, QStringLiteral("a"));
    Write(*c, QByteArray("two"));
    // "b" is added and deleted between two saves, so neither its entry nor its three bytes may
    // reach the file.
    Add(*c, 2, 0, QStringLiteral("b"), QByteArray("bee"));
    c->DeleteItem(2, 0, QStringLiteral("b"));
    EXPECT_TRUE(c->IsModified());
    ASSERT_TRUE(c->Save());

    // Saving ends the history: there is nothing left to undo or redo, and UndoCaption returns
    // false.
    EXPECT_FALSE(c->IsModified());
    EXPECT_TRUE(c->UndoList().isEmpty());
    EXPECT_TRUE(c->RedoList().isEmpty());
    QString caption;
    EXPECT_FALSE(c->UndoCaption(caption));
    EXPECT_EQ(ReadAll(file + QStringLiteral(".bak")), first);
    const QByteArray now = ReadAll(file);
    EXPECT_EQ(now, c->Image());
    // The entry and the checksum list: the data in table order, the list's
    // (one record listed) last.
    EXPECT_EQ(now.size(), 20 + 2 * 85 + 6 + 3 + 10 + RecordChecksumSize);
    // The data begins at 20 + 170 + 6 = 196. "one" is as long as "two", so the content has to show
    // which was kept.
    EXPECT_EQ(now.mid(20 + 2 * 85 + 6, 3), QByteArray("two"));
    std::vector<RecordChecksum> list;
    qint16 version = 0;
    QString what;
    ASSERT_TRUE(ReadRecordChecksums(now.right(10 + RecordChecksumSize), list, version, what)) << what.toStdString();
    EXPECT_EQ(version, RecordChecksumsVersion);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Type, 2);
    EXPECT_EQ(list[0].Length, 3);
    // This checksum covers the data alone; the name has one of its own in NameCrc.
    EXPECT_EQ(list[0].Crc, Crc32("two", 3));
    EXPECT_EQ(list[0].NameCrc, NameCrc32(QStringLiteral("a")));
    // The working copy starts again from the same compact bytes as the file.
    EXPECT_EQ(ReadAll(c->WorkingCopyName()), now);
    EXPECT_TRUE(Exists(c->WorkingCopyName() + QStringLiteral(".bak"))); // the journal before the save
    EXPECT_EQ(c->CurrentSession().TableOffset, 20);
}

TEST_F(OperationsTest, ClosingSavesWhenModifiedAndRemovesTheWorkingCopy)
{
    const QString file = Path(QStringLiteral("m.kxm"));
    QString workingCopy;
    {
        auto c = Create(QStringLiteral("m.kxm"));
        workingCopy = c->WorkingCopyName();
        // Nothing calls Save here; closing at the end of the block must write "kept" to the file.
        Add(*c, 2, 0, QStringLiteral("kept"), QByteArray("k"));
    }
    EXPECT_FALSE(Exists(workingCopy));
    EXPECT_FALSE(Exists(workingCopy + QStringLiteral(".bak")));
    {
        auto c = Open(QStringLiteral("m.kxm"));
        EXPECT_TRUE(c->FindItem(2, 0, QStringLiteral("kept")));
        Add(*c, 2, 0, QStringLiteral("discarded"), QByteArray("d"));
        // This clears the modified mark, so the closing that would otherwise save leaves the file
        // alone, as the third opening shows.
        c->DiscardChanges();
        EXPECT_FALSE(c->IsModified());
    }
    auto c = Open(QStringLiteral("m.kxm"));
    EXPECT_TRUE(c->FindItem(2, 0, QStringLiteral("kept")));
    EXPECT_FALSE(c->FindItem(2, 0, QStringLiteral("discarded")));
}

TEST_F(OperationsTest, SaveAsAndCopyTo)
{
    auto c = Create(QStringLiteral("m.kxm"));
    int renewed = 0;
    ProjectRecordWriters writers;
    // The container here is a database, so this hook is not kept for projects alone.
    writers.RenewOptionsBeforeSaveAs = [&](TDataModuleForm &) { ++renewed; };
    SetProjectRecordWriters(writers);
    Add(*c, 2, 0, QStringLiteral("a"), QByteArray("alpha"));

    auto copy = c->CopyTo(Path(QStringLiteral("copy.kxm")));
    ASSERT_TRUE(copy);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("copy.kxm"))), c->Image()); // the journal as it stands
    EXPECT_TRUE(copy->FindItem(2, 0, QStringLiteral("a")));
    EXPECT_EQ(Read(*copy), QByteArray("alpha"));
    EXPECT_EQ(copy->Kind(), ContainerKind::MaterialDB);

    // SaveAs moves the container itself to the new name and writes the compact form: 20 + 170 + 6
    // + 5 + 32 = 233 bytes.
    ASSERT_TRUE(c->SaveAs(Path(QStringLiteral("other.kxm"))));
    EXPECT_EQ(renewed, 1);
    EXPECT_EQ(c->GetFileName(true), QStringLiteral("other.kxm"));
    EXPECT_EQ(c->GetFileName(false), Path(QStringLiteral("other.kxm")));
    EXPECT_FALSE(c->IsModified());
    EXPECT_EQ(ReadAll(Path(QStringLiteral("other.kxm"))), c->Image());
    EXPECT_EQ(c->Image().size(), 20 + 2 * 85 + 6 + 5 + 10 + RecordChecksumSize);
}

TEST_F(OperationsTest, BuildingThatHoldsRoomsIsNotDeleted)
{
    auto p = Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    Add(*p, ItemCode::Building, 0, QStringLiteral("full"), QByteArray("b1"));
    Add(*p, ItemCode::Building, 0, QStringLiteral("empty"), QByteArray("b2"));
    QStringList asked;
    // Answers whether the building still holds anything; true blocks the deletion. The building
    // must be current by the time this runs, because the check reads its ID and data from the
    // container.
    SetBuildingContentsCheck([&](TDataModuleForm &c, const QString &name, qint32 id) {
        asked << name;
        EXPECT_EQ(c.CurrentItemID(), id);
        EXPECT_EQ(Read(c), name == QStringLiteral("full") ? QByteArray("b1") : QByteArray("b2"));
        return name == QStringLiteral("full");
    });
    const qsizetype undo = p->UndoList().size();
    EXPECT_FALSE(p->DeleteItem(ItemCode::Building, 0, QStringLiteral("full")));
    EXPECT_EQ(p->UndoList().size(), undo);
    EXPECT_TRUE(p->FindItem(ItemCode::Building, 0, QStringLiteral("full")));
    EXPECT_TRUE(p->DeleteItem(ItemCode::Building, 0, QStringLiteral("empty")));
    EXPECT_FALSE(p->FindItem(ItemCode::Building, 0, QStringLiteral("empty")));
    // The question is put once per deletion, and the searches in between do not raise it.
    EXPECT_EQ(asked, QStringList({QStringLiteral("full"), QStringLiteral("empty")}));
    // Other kinds are not asked about.
    Add(*p, ItemCode::Room, 0, QStringLiteral("room"), QByteArray());
    EXPECT_TRUE(p->DeleteItem(ItemCode::Room, 0, QStringLiteral("room")));
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(OperationsTest, TableLogListsEveryRecordRead)
{
    {
        auto c = Create(QStringLiteral("m.kxm"));
        Add(*c, 2, 0, QString::fromUtf8("Fő"), QByteArray(300, 'x'));
    }
    DebugHooks hooks;
    // Answers true for one flag alone. It has to be installed before Open, which writes the log.
    hooks.IsFlagSet = [](const QString &flag) { return flag == QStringLiteral("TableLog"); };
    SetDebugHooks(hooks);
    auto c = Open(QStringLiteral("m.kxm"));
    const QByteArray log = ReadAll(Path(QStringLiteral("m.kxm.log")));
    // Offset and length are hexadecimal: 00C4 is 196 = 20 + 2 * 85 + 6, 012C is the 300 bytes of
    // data, and 01F0 is 496 = 196 + 300. The letter ő is written as the single byte F5.
    EXPECT_EQ(log, QByteArray("Type\tGroupID\tID\tOffset\tLength\tName\r\n"
                              "2\t0\t1\t00C4\t012C\tF\xf5\r\n"
                              "250\t0\t0\t01F0\t0020\tRecordChecksums\r\n"));
}

} // namespace
