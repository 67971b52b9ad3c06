/*
 * Checks a file store of typed, named records by driving it and comparing the raw bytes it leaves
 * on disk. A typical test opens a store in a temporary folder, makes a record current by finding
 * or creating it, writes, dates and marks it, saves, and reads the file back with a second store.
 * Item data is appended to the file at once, while hierarchy data waits in memory; a save then
 * writes a compact file and keeps the former one as .bak. Messages are collected, and one that a
 * test does not clear fails it.
 */
#include "storage/DeviceDBStore.h"

#include "core/Exception.h"
#include "core/Stream.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

using Store = TDeviceDataModuleForm;

const QString StoreName = QStringLiteral("Kalvend32.kxd");
// Magic with its NUL, directory offset 20, block tag 'f', link 0, end tag 'e'.
const QByteArray EmptyStore = Hex("4b616c76656e644465764442312e3000 14000000 66 00000000 65");

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike here.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT_ in a helper ends the helper and not the test that called it, and it needs the void
// return. The file is closed on return, so a store opened next sees all the bytes.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Le16(qint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// One 145-byte directory entry as the file holds it.
QByteArray EntryBytes(qint16 type, const QString &name, qint32 days, qint32 offset, qint32 size)
{
    // The state letter comes first. The parts add up to 1 + 2 + 130 + 4 + 4 + 4 = 145 bytes, which
    // puts the date at 133, the offset at 137 and the size at 141.
    QByteArray b("A");
    b += Le16(type);
    // Room for 65 UTF-16 units: 64 characters and a closing zero. A longer name would run past the
    // buffer, so callers must keep to 64.
    QByteArray units(130, '\0');
    for (int i = 0; i < name.size(); ++i)
        qToLittleEndian(quint16(name.at(i).unicode()), units.data() + 2 * i);
    b += units;
    b += Le32(days) + Le32(offset) + Le32(size);
    return b;
}

// An empty result may mean an empty record or no current one, so a test that cares asserts
// FindItem first.
QByteArray Blob(Store &store)
{
    MyMemoryStream s;
    store.ReadCurrentItem(s);
    return s.Data();
}

// Stores a record as the catalogue items do: find or create, write, date, mark.
void Put(Store &store, qint16 type, const QString &name, const QByteArray &bytes, QDate date = QDate())
{
    // Both calls leave the record current, which the steps below rely on, as none of them names
    // it. A deleted record counts as not found and is created again.
    if (!store.FindItem(type, name))
        store.CreateItem(type, name);
    MyMemoryStream s(bytes);
    ASSERT_TRUE(store.WriteCurrentItem(s));
    // An invalid date, the default, leaves the record's date alone; a new record then keeps 1
    // January 1901.
    if (date.isValid())
        store.SetCurrentDate(date);
    store.MarkCurrentChanged();
}

// Files beyond the limit cannot grow while this lives: a full disk that even
// root cannot write past.
class FileSizeLimit {
public:
    // The limit holds for the whole process, the test's own output files included, so the object
    // should live no longer than the calls that are meant to fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // The default action of SIGXFSZ ends the process. It is ignored before the limit comes
        // down, so that a write beyond the limit fails with an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // The soft limit alone is lowered. The hard one stays, so the destructor can raise the
        // soft limit again without special rights.
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // The limit goes back first: with the old handler in place and the limit still low, a write
    // could end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// SetUp gives each of these keys its own text, so a test can tell from the text which message was
// shown.
const char *const MessageKeys[] = {
    "IDS_DEVICEDBCREATEERROR", "IDS_DEVICEDBOPENERROR",  "IDS_DEVICEDBDAMAGED",    "IDS_DEVICEDBREADONLY",
    "IDS_DEVICEDBSAVEERROR",   "IDS_DEVICEDBBACKUPERROR", "IDS_DEVICEDBWRITEERROR", "IDS_DEVICEDBREADERROR",
};

class DeviceDBStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each message text names its key and where the file name goes.
        TLanguage &lang = languages.Add(QStringLiteral("Test"), true, true);
        for (const char *key : MessageKeys)
            lang.SetText(QString::fromLatin1(key), QString::fromLatin1(key) + QStringLiteral(" [%s]"));
        languages.Install();
    }
    // Runs after the test body has destroyed its stores, so a message from closing one counts too.
    // A test that expects a message has to clear it before it ends.
    void TearDown() override
    {
        for (const auto &m : prompts.Messages)
            ADD_FAILURE() << "unexpected message: " << m.Text.toStdString();
    }

    QString Path(const QString &suffix = QString()) const { return dir.filePath(StoreName + suffix); }
    // Each call makes a separate store that reads the file anew, so it sees what is on disk and
    // nothing that another store holds in memory.
    std::unique_ptr<Store> Open() { return std::make_unique<Store>(nullptr, dir.path(), StoreName); }
    // The one message shown since the last call, which must name the key.
    void ExpectMessage(const char *key)
    {
        // Exactly one: a second message, or one left from an earlier step, fails here just as a
        // missing one does.
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.contains(QLatin1String(key))) << prompts.Messages[0].Text.toStdString();
        EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QLatin1String(key) + QStringLiteral(" [") +
                                                         QDir::toNativeSeparators(Path()) + QLatin1Char(']')))
            << prompts.Messages[0].Text.toStdString();
        prompts.Messages.clear();
    }
    // Folders are listed along with files, so a leftover of either sort shows up in the
    // comparisons.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    TestLanguages languages;
    ScriptedPrompts prompts;
};

TEST_F(DeviceDBStoreTest, MissingFileBecomesEmptyStoreAndUnchangedSaveWritesNothing)
{
    auto store = Open();
    EXPECT_EQ(store->GetFileName(), Path());
    // Opening is enough to write the 26 bytes of an empty store; no save is needed.
    EXPECT_EQ(ReadFile(Path()), EmptyStore);
    EXPECT_TRUE(store->Directory().isEmpty());
    EXPECT_FALSE(store->IsChanged());
    EXPECT_FALSE(store->IsReadOnly());
    EXPECT_FALSE(store->FindItem(1, QStringLiteral("x")));
    EXPECT_EQ(store->CurrentIndex(), -1);

    // A save without changes succeeds but touches nothing, so there is no .bak either.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Files(), QStringList{StoreName});

    // A folder given with its final separator is joined as it stands.
    Store again(nullptr, dir.path() + QLatin1Char('/'), StoreName);
    EXPECT_EQ(again.GetFileName(), Path());
}

TEST_F(DeviceDBStoreTest, StoreThatCannotBeCreatedSaysSoOnceAndKeepsItsRecords)
{
    const QString folder = dir.filePath(QStringLiteral("missing"));
    Store store(nullptr, folder, StoreName);
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_DEVICEDBCREATEERROR [") +
                                                     QDir::toNativeSeparators(folder + "/" + StoreName) + "]"));
    prompts.Messages.clear();
    // Unlike a damaged file, one that could not be created does not make the store read-only, so a
    // later save can still succeed.
    EXPECT_FALSE(store.IsReadOnly());

    Put(store, 1, QStringLiteral("A"), "kept");
    // This record cannot reach a file either, but the user has been told once; it is held in
    // memory without a second message.
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(Blob(store), "kept");
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QLatin1String("IDS_DEVICEDBSAVEERROR")));
    prompts.Messages.clear();
    // The failed save must keep the changed mark, since a save of an unchanged store writes
    // nothing and the retry below would be lost.
    EXPECT_TRUE(store.IsChanged());

    // Once the folder is there the same store saves what it kept.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(store.Save());
    Store reopened(nullptr, folder, StoreName);
    ASSERT_TRUE(reopened.FindItem(1, QStringLiteral("A")));
    EXPECT_EQ(Blob(reopened), "kept");
}

TEST_F(DeviceDBStoreTest, SavedFileLayoutByteForByte)
{
    auto store = Open();
    Put(*store, 3, QStringLiteral("Cső DN20"), "abc", QDate(2024, 5, 17));
    Put(*store, 3 | Store::HierarchyFlag, QStringLiteral("Hierarchy"), "xyz!", QDate(2024, 1, 2));
    Put(*store, 3, QStringLiteral("Törölt"), "gone");
    // The deleted record gets no entry in the new file, but its bytes were already appended and so
    // show up in the .bak below.
    store->DeleteCurrent();
    store->CreateItem(5, QStringLiteral("Üres"));
    ASSERT_TRUE(store->Save());

    // Three live records: the first blob starts at 3 x 145 + 26 = 461.
    QByteArray expected = EmptyStore.left(25);
    // Dates are stored as days counted from 30 December 1899, so 17 May 2024 is 45429. The data
    // offsets run on from 461: 461 + 3 = 464 and 464 + 4 = 468.
    expected += EntryBytes(3, QStringLiteral("Cső DN20"), 45429, 461, 3);
    // 0x4003 is type 3 with HierarchyFlag, 0x4000, set.
    expected += EntryBytes(0x4003, QStringLiteral("Hierarchy"), 45293, 464, 4);
    // A record that was created but never written has size 0, yet it gets the next offset. Its
    // date is day 367, 1 January 1901.
    expected += EntryBytes(5, QStringLiteral("Üres"), 367, 468, 0);
    expected += "e";
    expected += "abc";
    expected += "xyz!";
    EXPECT_EQ(ReadFile(Path()).toHex(' '), expected.toHex(' '));
    // The previous file: item records were appended at once, the hierarchy not.
    EXPECT_EQ(ReadFile(Path(".bak")), EmptyStore + "abc" + "gone");
    EXPECT_FALSE(store->IsChanged());
    for (const TDeviceDBTableItem &e : store->Directory())
        EXPECT_EQ(e.State, 'A');
}

TEST_F(DeviceDBStoreTest, EntriesBlobsAndDatesRoundTrip)
{
    const QString longName = QStringLiteral("Hosszú nevű radiátor ").repeated(4).left(70);
    QByteArray binary(40000, '\0');
    // Steps of 7 run through all 256 byte values, zero included, so data cut at a zero byte or
    // converted as text would show.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    struct Case {
        qint16 type;
        QString name;
        QByteArray bytes;
        QDate date;
    };
    // The dates lie on both sides of the day count's start: 1 March 1850 gives a negative number,
    // which has to survive the file.
    const QList<Case> cases = {
        {1, QStringLiteral("Radiátor 22K"), "R1", QDate(2024, 5, 17)},
        {1, QStringLiteral("radiátor 22k"), "R2", QDate(2023, 12, 31)}, // letter case counts
        {3, QStringLiteral("Radiátor 22K"), "T3", QDate(2020, 2, 29)},  // so does the type
        {1 | Store::HierarchyFlag, QStringLiteral("Hierarchy"), "H1", QDate(2024, 3, 1)},
        {4, longName, binary, QDate(1850, 3, 1)},
        {10, QStringLiteral("Víz"), QByteArray(), QDate(1901, 1, 1)},
        {3 | Store::HierarchyFlag, QStringLiteral("Hierarchy"), QByteArray("\0\1\2", 3), QDate(2199, 12, 31)},
    };
    {
        auto store = Open();
        for (const Case &c : cases)
            Put(*store, c.type, c.name, c.bytes, c.date);
        ASSERT_TRUE(store->Save());
        // After the save hierarchies are still served from memory.
        ASSERT_TRUE(store->FindItem(1 | Store::HierarchyFlag, QStringLiteral("Hierarchy")));
        // An index of 0 or above means that the data is held in memory; a record read from the
        // file shows -1.
        EXPECT_GE(store->Directory()[store->CurrentIndex()].MemoryBuffer, 0);
        EXPECT_EQ(Blob(*store), "H1");
    }

    auto store = Open();
    const auto &entries = store->Directory();
    ASSERT_EQ(entries.size(), cases.size());
    // The data begins behind the directory, at 26 + 7 * 145 = 1041. From there each record must
    // follow the one before it without a gap, in the order of creation.
    qint64 offset = Store::EmptyStoreSize + Store::EntrySize * cases.size();
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        EXPECT_EQ(entries[i].State, 'A');
        EXPECT_EQ(entries[i].Type, cases[i].type);
        EXPECT_EQ(entries[i].Name, cases[i].name.left(64));
        EXPECT_EQ(entries[i].Offset, offset);
        EXPECT_EQ(entries[i].Size, cases[i].bytes.size());
        EXPECT_EQ(entries[i].MemoryBuffer, -1);
        offset += entries[i].Size;
        ASSERT_TRUE(store->FindItem(cases[i].type, cases[i].name));
        EXPECT_EQ(store->CurrentIndex(), i);
        EXPECT_EQ(store->GetCurrentDate(), cases[i].date);
        EXPECT_EQ(Blob(*store), cases[i].bytes);
    }
    // The running offset has now passed all the data, so nothing may follow the last record.
    EXPECT_EQ(QFileInfo(Path()).size(), offset);

    // The 70-character name answers to its first 64 characters, not to fewer.
    EXPECT_TRUE(store->FindItem(4, longName.left(64)));
    EXPECT_FALSE(store->FindItem(4, longName.left(63)));
    EXPECT_FALSE(store->FindItem(2, QStringLiteral("Radiátor 22K")));
    // A search for a name the store never had clears the position. The date is then the default,
    // the data is empty and a write returns false.
    EXPECT_EQ(store->CurrentIndex(), -1);
    EXPECT_EQ(store->GetCurrentDate(), QDate(1901, 1, 1));
    EXPECT_TRUE(Blob(*store).isEmpty());
    MyMemoryStream s(QByteArray("x"));
    EXPECT_FALSE(store->WriteCurrentItem(s));
    EXPECT_FALSE(store->IsChanged());
}

TEST_F(DeviceDBStoreTest, DeletedRecordsStayCurrentAndComeBackEmpty)
{
    {
        auto store = Open();
        Put(*store, 7, QStringLiteral("Szabályzó"), "data", QDate(2022, 6, 1));
        Put(*store, 7, QStringLiteral("Másik"), "more", QDate(2022, 6, 2));
        ASSERT_TRUE(store->Save());

        ASSERT_TRUE(store->FindItem(7, QStringLiteral("Szabályzó")));
        store->DeleteCurrent();
        EXPECT_TRUE(store->IsChanged());
        EXPECT_FALSE(store->FindItem(7, QStringLiteral("Szabályzó")));
        // Deletion only marks the record: it can no longer be found, but it keeps its place in the
        // directory and stays current, date included, until a save drops it.
        EXPECT_EQ(store->CurrentIndex(), 0);
        EXPECT_EQ(store->GetCurrentDate(), QDate(2022, 6, 1));

        // Creating under the same type and name takes over the deleted record's slot, so the
        // directory stays at two entries, but the old data and date do not come back.
        store->CreateItem(7, QStringLiteral("Szabályzó"));
        EXPECT_EQ(store->Directory().size(), 2);
        EXPECT_EQ(store->CurrentIndex(), 0);
        const TDeviceDBTableItem &e = store->Directory()[0];
        EXPECT_EQ(e.State, 'C');
        EXPECT_EQ(e.Size, 0);
        EXPECT_EQ(e.Date, QDate(1901, 1, 1));
        EXPECT_TRUE(Blob(*store).isEmpty());
        EXPECT_TRUE(store->FindItem(7, QStringLiteral("Szabályzó")));

        ASSERT_TRUE(store->FindItem(7, QStringLiteral("Másik")));
        store->DeleteCurrent();
        // The save removes "Másik", the one record still deleted, from the directory in memory as
        // well as from the file.
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(store->Directory().size(), 1);
    }
    auto store = Open();
    ASSERT_EQ(store->Directory().size(), 1);
    EXPECT_TRUE(store->FindItem(7, QStringLiteral("Szabályzó")));
    EXPECT_TRUE(Blob(*store).isEmpty());
    EXPECT_FALSE(store->FindItem(7, QStringLiteral("Másik")));
}

TEST_F(DeviceDBStoreTest, BackupHoldsThePreviousFileAndDeleteAllEmptiesTheStore)
{
    auto store = Open();
    Put(*store, 1, QStringLiteral("A"), "first");
    ASSERT_TRUE(store->Save());
    const QByteArray first = ReadFile(Path());

    Put(*store, 1, QStringLiteral("B"), "second");
    // Writing "B" has already added its bytes to the end of the file, although the directory there
    // still lists "A" alone. The .bak will therefore hold this longer form and not the file as
    // last saved.
    const QByteArray beforeSecond = ReadFile(Path());
    EXPECT_EQ(beforeSecond, first + "second");
    ASSERT_TRUE(store->Save());
    const QByteArray second = ReadFile(Path());
    EXPECT_EQ(ReadFile(Path(".bak")), beforeSecond);

    EXPECT_TRUE(store->Save()); // unchanged: nothing moves
    EXPECT_EQ(ReadFile(Path()), second);
    EXPECT_EQ(ReadFile(Path(".bak")), beforeSecond);

    // This data waits in memory and goes with DeleteAll, so the .bak below equals the second file
    // without a trace of it.
    Put(*store, 1 | Store::HierarchyFlag, QStringLiteral("Hierarchy"), "list");
    store->DeleteAll();
    EXPECT_FALSE(store->FindItem(1, QStringLiteral("A")));
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ReadFile(Path()), EmptyStore);
    EXPECT_EQ(ReadFile(Path(".bak")), second);
    EXPECT_TRUE(store->Directory().isEmpty());
    EXPECT_EQ(Files(), (QStringList{StoreName, StoreName + ".bak"}));
}

TEST_F(DeviceDBStoreTest, HierarchiesWaitInMemoryWhileItemsAppend)
{
    auto store = Open();
    Put(*store, 2, QStringLiteral("Lista"), "0123456789");
    ASSERT_TRUE(store->Save());
    const qint64 saved = QFileInfo(Path()).size();

    Put(*store, 2 | Store::HierarchyFlag, QStringLiteral("Hierarchy"), "first hierarchy");
    Put(*store, 2 | Store::HierarchyFlag, QStringLiteral("Hierarchy"), "second");
    // Neither version of the hierarchy has touched the file; in memory the second has replaced the
    // first.
    EXPECT_EQ(QFileInfo(Path()).size(), saved);

    Put(*store, 2, QStringLiteral("Lista"), "abcdefghij");
    Put(*store, 2, QStringLiteral("Lista"), "ABCDEFGHIJ");
    // Both versions of "Lista" were appended, 10 bytes each. They are as long as the saved data,
    // yet it is not overwritten in place.
    EXPECT_EQ(QFileInfo(Path()).size(), saved + 20);
    EXPECT_EQ(ReadFile(Path()).mid(saved), "abcdefghijABCDEFGHIJ");
    EXPECT_EQ(Blob(*store), "ABCDEFGHIJ");
    EXPECT_EQ(store->Directory()[0].State, 'C');
    ASSERT_TRUE(store->FindItem(2 | Store::HierarchyFlag, QStringLiteral("Hierarchy")));
    EXPECT_EQ(Blob(*store), "second");

    ASSERT_TRUE(store->Save());
    // 26 + 2 * 145 + 10 + 6 = 332: the superseded versions are left behind.
    EXPECT_EQ(QFileInfo(Path()).size(), Store::EmptyStoreSize + 2 * Store::EntrySize + 10 + 6);
    auto reopened = Open();
    ASSERT_TRUE(reopened->FindItem(2, QStringLiteral("Lista")));
    EXPECT_EQ(Blob(*reopened), "ABCDEFGHIJ");
    ASSERT_TRUE(reopened->FindItem(2 | Store::HierarchyFlag, QStringLiteral("Hierarchy")));
    EXPECT_EQ(Blob(*reopened), "second");
}

TEST_F(DeviceDBStoreTest, ChangedMarksAndDates)
{
    {
        auto store = Open();
        Put(*store, 6, QStringLiteral("Túlfolyó"), "v1", QDate(2021, 4, 4));
        ASSERT_TRUE(store->Save());
    }
    auto store = Open();
    ASSERT_TRUE(store->FindItem(6, QStringLiteral("Túlfolyó")));
    EXPECT_EQ(store->Directory()[0].State, 'A');
    EXPECT_FALSE(store->IsChanged());

    // The mark is enough by itself: the data is as before, but the state goes to 'C' and the next
    // save has work to do.
    store->MarkCurrentChanged();
    EXPECT_EQ(store->Directory()[0].State, 'C');
    EXPECT_TRUE(store->IsChanged());
    ASSERT_TRUE(store->Save());
    // The record is still current after the save, so the date below goes to it without another
    // search.
    EXPECT_EQ(store->Directory()[0].State, 'A');

    // A date alone is a change that the next save keeps.
    store->SetCurrentDate(QDate(2025, 8, 9));
    EXPECT_TRUE(store->IsChanged());
    ASSERT_TRUE(store->Save());
    auto reopened = Open();
    ASSERT_TRUE(reopened->FindItem(6, QStringLiteral("Túlfolyó")));
    EXPECT_EQ(reopened->GetCurrentDate(), QDate(2025, 8, 9));
    EXPECT_EQ(Blob(*reopened), "v1");
}

TEST_F(DeviceDBStoreTest, OldFileIsReadAndSavedInTheCurrentLayout)
{
    const QByteArray old = ReadFile(QStringLiteral(KV_TEST_DATA "/devicestore/old-entries.kxd"));
    // The sample's size is pinned first, so a missing or replaced sample fails here and not in the
    // checks that follow.
    ASSERT_EQ(old.size(), 532);
    WriteFile(Path(), old);

    struct Expect {
        char state;
        qint16 type;
        QString name;
        QDate date;
        QByteArray bytes;
    };
    const QList<Expect> expected = {
        {'A', 1, QStringLiteral("Radiátor ő"), QDate(2009, 7, 6), "RAD1"},
        {'A', 0x4001, QStringLiteral("Hierarchy"), QDate(2009, 7, 7), "HIE"},
        {'D', 3, QStringLiteral("Régi cső"), QDate(2009, 7, 8), "xx"},
        // The newer block supersedes the older entry in its place.
        {'A', 4, QStringLiteral("Szelep"), QDate(2009, 10, 14), "new-4!"},
        {'A', 2, QStringLiteral("Lista"), QDate(2009, 10, 15), ""},
    };
    auto check = [&](Store &store, bool withDeleted) {
        QList<Expect> want = expected;
        // Row 2 is the deleted record, which a save does not carry over.
        if (!withDeleted)
            want.removeAt(2);
        ASSERT_EQ(store.Directory().size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].name.toStdString());
            const TDeviceDBTableItem &e = store.Directory()[i];
            EXPECT_EQ(e.State, want[i].state);
            EXPECT_EQ(e.Type, want[i].type);
            EXPECT_EQ(e.Name, want[i].name);
            EXPECT_EQ(e.Date, want[i].date);
            // The search has to fail for the deleted record, yet Blob still returns its "xx",
            // because the failed search leaves that record current.
            EXPECT_EQ(store.FindItem(e.Type, e.Name), want[i].state != 'D');
            EXPECT_EQ(Blob(store), want[i].bytes);
        }
    };
    {
        auto store = Open();
        EXPECT_FALSE(store->IsChanged());
        check(*store, true);
        store->MarkCurrentChanged(); // any change makes the next save rewrite the file
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(ReadFile(Path(".bak")), old);
    const QByteArray saved = ReadFile(Path());
    // 26 + 4 * 145 + 13 = 619, with 4, 3, 6 and 0 bytes of data from the four live records.
    EXPECT_EQ(saved.size(), Store::EmptyStoreSize + 4 * Store::EntrySize + 4 + 3 + 6);
    EXPECT_EQ(saved.mid(16, 9), Hex("14000000 66 00000000"));
    // 606 is 26 + 4 * 145, the first byte after the directory, and 40000 is 6 July 2009 in days.
    EXPECT_EQ(saved.mid(25, Store::EntrySize), EntryBytes(1, QStringLiteral("Radiátor ő"), 40000, 606, 4));
    auto store = Open();
    check(*store, false);
}

TEST_F(DeviceDBStoreTest, DamagedFilesAreReportedAndNeverOverwritten)
{
    // A sound store of two records to damage: entries at 25 and 170, the end
    // tag at 315, blobs "one" at 316 and "two" at 319.
    QByteArray sound;
    {
        auto store = Open();
        Put(*store, 1, QStringLiteral("Egy"), "one");
        Put(*store, 1, QStringLiteral("Kettő"), "two");
        ASSERT_TRUE(store->Save());
        sound = ReadFile(Path());
        ASSERT_EQ(sound.size(), 322);
        ASSERT_EQ(sound.at(315), 'e');
    }
    // Both fields belong to the first entry, which begins at 25; its state, type, name and date
    // fill the 137 bytes before the offset.
    const int sizeAt = 25 + 141, offsetAt = 25 + 137;
    // Each function gets the sound bytes by value, so no case builds on another. In "record past
    // the end" the size 7 from 316 reaches 323, one byte beyond the file's 322.
    const struct {
        const char *what;
        std::function<QByteArray(QByteArray)> damage;
    } cases[] = {
        {"empty file", [](QByteArray) { return QByteArray(); }},
        {"shorter than the header", [](QByteArray b) { return b.left(18); }},
        {"not a store", [](QByteArray b) { return b.replace(0, 7, "Kalvenx"); }},
        {"directory past the end", [](QByteArray b) { return b.replace(16, 4, Le32(400)); }},
        {"directory before the start", [](QByteArray b) { return b.replace(16, 4, Le32(-5)); }},
        {"directory without end tag", [](QByteArray b) { return b.left(315); }},
        {"entry cut short", [](QByteArray b) { return b.left(100); }},
        {"record past the end", [&](QByteArray b) { return b.replace(sizeAt, 4, Le32(7)); }},
        {"negative size", [&](QByteArray b) { return b.replace(sizeAt, 4, Le32(-1)); }},
        {"negative offset", [&](QByteArray b) { return b.replace(offsetAt, 4, Le32(-316)); }},
        {"unknown state", [](QByteArray b) { return b.replace(170, 1, "X"); }},
        {"block linked to itself", [](QByteArray b) { return b.replace(20, 5, QByteArray("n") + Le32(20)); }},
        {"blocks linked in a ring",
         [](QByteArray b) {
             // A second block at the end links to the first, which links back.
             b.replace(16, 4, Le32(322));
             // The header now points to 322, that block links to 20, and this one links back to
             // 322. A reader that follows links without noting where it has been would never
             // finish.
             b.replace(20, 5, QByteArray("n") + Le32(322));
             return b + QByteArray("n") + Le32(20) + "e";
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray damaged = c.damage(sound);
        WriteFile(Path(), damaged);
        // Saving the sound store left a .bak, which would upset the file list checked at the end
        // of the round.
        QFile::remove(Path(".bak"));
        auto store = Open();
        ExpectMessage("IDS_DEVICEDBDAMAGED");
        EXPECT_TRUE(store->IsReadOnly());
        // One bad entry is enough to give up the whole directory, even where the other entry is
        // sound.
        EXPECT_TRUE(store->Directory().isEmpty());
        EXPECT_FALSE(store->FindItem(1, QStringLiteral("Egy")));

        // Work goes on in memory; the file is left for the user to mend.
        Put(*store, 1, QStringLiteral("Új"), "new");
        EXPECT_EQ(Blob(*store), "new");
        EXPECT_FALSE(store->Save());
        ExpectMessage("IDS_DEVICEDBREADONLY");
        // The store is destroyed with this change unsaved. The single message expected in the next
        // round shows that this happens silently.
        EXPECT_TRUE(store->IsChanged());
        EXPECT_EQ(ReadFile(Path()), damaged);
        EXPECT_EQ(Files(), QStringList{StoreName});
    }
}

TEST_F(DeviceDBStoreTest, SaveThatCannotWriteKeepsOldFileBackupAndChanges)
{
    auto store = Open();
    Put(*store, 1, QStringLiteral("Első"), "first");
    ASSERT_TRUE(store->Save());
    Put(*store, 1, QStringLiteral("Második"), "second");
    ASSERT_TRUE(store->Save());
    const QByteArray bak = ReadFile(Path(".bak"));
    Put(*store, 1, QStringLiteral("Nagy"), QByteArray(20000, 'x'));
    // Put has appended the 20000 bytes by now, so this copy contains them, and the new file cannot
    // fit within the 1000 bytes allowed below.
    const QByteArray before = ReadFile(Path());

    {
        FileSizeLimit full(1000);
        EXPECT_FALSE(store->Save());
    }
    ExpectMessage("IDS_DEVICEDBSAVEERROR");
    EXPECT_TRUE(store->IsChanged());
    // The old file and its backup are whole and nothing half-written lies beside them, so the new
    // file may not take the old one's name before it is complete.
    EXPECT_EQ(ReadFile(Path()), before);
    EXPECT_EQ(ReadFile(Path(".bak")), bak);
    EXPECT_EQ(Files(), (QStringList{StoreName, StoreName + ".bak"}));
    // The record must still read correctly from the old file, so a failed save may not leave it
    // with an offset meant for the new one.
    ASSERT_TRUE(store->FindItem(1, QStringLiteral("Nagy")));
    EXPECT_EQ(Blob(*store), QByteArray(20000, 'x'));

    ASSERT_TRUE(store->Save());
    EXPECT_EQ(ReadFile(Path(".bak")), before);
    auto reopened = Open();
    EXPECT_EQ(reopened->Directory().size(), 3);
    ASSERT_TRUE(reopened->FindItem(1, QStringLiteral("Nagy")));
    EXPECT_EQ(Blob(*reopened), QByteArray(20000, 'x'));
}

TEST_F(DeviceDBStoreTest, RecordsThatCannotReachTheFileWaitInMemory)
{
    auto store = Open();
    Put(*store, 1, QStringLiteral("Régi"), "old");
    ASSERT_TRUE(store->Save());
    const QByteArray before = ReadFile(Path());
    {
        // The limit equals the present size, so not even one more byte can be appended.
        FileSizeLimit full(rlim_t(before.size()));
        Put(*store, 1, QStringLiteral("Egy"), "one");
        Put(*store, 1, QStringLiteral("Kettő"), "two");
    }
    ExpectMessage("IDS_DEVICEDBWRITEERROR"); // told once, not for every record
    EXPECT_EQ(ReadFile(Path()), before);
    ASSERT_TRUE(store->FindItem(1, QStringLiteral("Egy")));
    EXPECT_EQ(Blob(*store), "one");

    // With the limit gone, the save takes the waiting data from memory; nobody has to write it
    // again.
    ASSERT_TRUE(store->Save());
    auto reopened = Open();
    ASSERT_TRUE(reopened->FindItem(1, QStringLiteral("Egy")));
    EXPECT_EQ(Blob(*reopened), "one");
    ASSERT_TRUE(reopened->FindItem(1, QStringLiteral("Kettő")));
    EXPECT_EQ(Blob(*reopened), "two");
    // Saved, the records are read from the file again.
    ASSERT_TRUE(store->FindItem(1, QStringLiteral("Kettő")));
    EXPECT_EQ(store->Directory()[store->CurrentIndex()].MemoryBuffer, -1);
    EXPECT_EQ(Blob(*store), "two");
}

TEST_F(DeviceDBStoreTest, BackupThatCannotBeKeptIsReportedAfterTheSave)
{
    auto store = Open();
    Put(*store, 1, QStringLiteral("A"), "first");
    ASSERT_TRUE(store->Save());
    // A folder in the way of the backup's name.
    ASSERT_TRUE(QFile::remove(Path(".bak")));
    // The subfolder keeps the folder from being empty, so it can neither be replaced by a rename
    // nor removed as an empty one.
    ASSERT_TRUE(QDir(dir.path()).mkpath(StoreName + ".bak/inside"));

    Put(*store, 1, QStringLiteral("B"), "second");
    const QByteArray previous = ReadFile(Path());
    // The new file is in place, so the save counts as done although the backup is not; the trouble
    // is told by message alone.
    EXPECT_TRUE(store->Save());
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QLatin1String("IDS_DEVICEDBBACKUPERROR")));
    EXPECT_EQ(prompts.Messages[0].Flags, MB_ICONEXCLAMATION | MB_OK);
    // The message names where the previous file waits.
    EXPECT_TRUE(prompts.Messages[0].Text.contains(QDir::toNativeSeparators(Path(".bak.new"))));
    prompts.Messages.clear();
    EXPECT_EQ(ReadFile(Path(".bak.new")), previous);
    EXPECT_FALSE(store->IsChanged());
    auto reopened = Open();
    EXPECT_TRUE(reopened->FindItem(1, QStringLiteral("B")));
}

TEST_F(DeviceDBStoreTest, RecordMissingFromTheFileRaises)
{
    auto store = Open();
    Put(*store, 1, QStringLiteral("Elveszett"), "first");
    ASSERT_TRUE(store->Save());
    // 26 + 145 + 2 = 173 bytes: the directory is whole, but only two of the five bytes of "first"
    // remain.
    QFile::resize(Path(), Store::EmptyStoreSize + Store::EntrySize + 2);
    // The directory is held in memory, so the search succeeds and the loss shows at the read.
    ASSERT_TRUE(store->FindItem(1, QStringLiteral("Elveszett")));
    MyMemoryStream s(QByteArray("kept"));
    // The stream already has content and a position at its end, so the last check can show that a
    // failed read leaves what it held.
    s.Seek(4);
    try {
        store->ReadCurrentItem(s);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("IDS_DEVICEDBREADERROR")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Elveszett")));
    }
    EXPECT_EQ(s.Data(), "kept");
}

TEST_F(DeviceDBStoreTest, ClearCachesEmptiesTheRegisteredCachesInOrder)
{
    using Cache = Store::Cache;
    QList<int> calls;
    // Registered from last to first, so the ascending calls prove that the order comes from the
    // enum and not from the registration.
    for (int i = int(Cache::Count) - 1; i >= 0; --i)
        Store::RegisterCache(Cache(i), [&calls, i] { calls.append(i); });
    Store::UnregisterCache(Cache::Media);
    auto store = Open();
    store->ClearCaches();
    // The 3 is missing: that is Cache::Media, unregistered above.
    EXPECT_EQ(calls, (QList<int>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    // Registrations belong to the class and not to a store, and the callbacks refer to the local
    // list, so they must go before the test ends. Media is unregistered a second time here.
    for (int i = 0; i < int(Cache::Count); ++i)
        Store::UnregisterCache(Cache(i));
    calls.clear();
    store->ClearCaches();
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace
