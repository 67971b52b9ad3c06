// The bytes of container files: header, magics, table blocks and records,
// compact files, old records and chained blocks.

#include "StorageTestSupport.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {

using FormatTest = ContainerTest;

TEST_F(FormatTest, NewEmptyContainersAre26BytesWithTheirKindsMagic)
{
    const struct {
        qint16 kind;
        const char *magic;
    } kinds[] = {{ContainerKind::MaterialDB, "KalvendMatDB1.0"},
                 {ContainerKind::Project, "Kalvend_Projekt"},
                 {ContainerKind::PanelDB, "KalvendPanel1.0"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.magic);
        const QString name = QStringLiteral("empty%1.kxm").arg(k.kind);
        if (k.kind == ContainerKind::Project) {
            // A project always holds its two fixed records; the empty form is
            // what a database starts as.
            Create(name, k.kind);
            const QByteArray file = ReadAll(Path(name));
            EXPECT_EQ(file.left(16), QByteArray(k.magic, 16));
            continue;
        }
        {
            auto c = Create(name, k.kind);
            EXPECT_TRUE(c->Table().empty());
            EXPECT_FALSE(c->IsModified());
        }
        QByteArray expected(k.magic, 16);
        expected += Hex("14000000 66 00000000 65");
        EXPECT_EQ(ReadAll(Path(name)), expected);
        auto reopened = Open(name, k.kind);
        EXPECT_TRUE(reopened->Table().empty());
        EXPECT_FALSE(reopened->IsReadOnly());
    }
}

TEST_F(FormatTest, CompactFileLaysOutBlockRecordsAndDataInTableOrder)
{
    {
        auto c = Create(QStringLiteral("three.kxm"));
        // Created out of table order: the file is in table order all the same.
        Add(*c, 2, 0, QStringLiteral("c"), QByteArray("fivef", 5));
        Add(*c, 2, 0, QStringLiteral("a"), QByteArray("0123456789", 10));
        Add(*c, 2, 0, QStringLiteral("b"), QByteArray());
        ASSERT_TRUE(c->Save());
    }
    const QByteArray file = ReadAll(Path(QStringLiteral("three.kxm")));
    // 20 header + 4 * 85 + 6 block + 15 data + the checksum list of the
    // three entries (the one without data too), which stands last in table
    // order (type 250).
    const int list = 10 + 3 * RecordChecksumSize;
    ASSERT_EQ(file.size(), 20 + 346 + 15 + list);
    EXPECT_EQ(Int32At(file, 16), 20);
    EXPECT_EQ(file.at(20), 'f');
    EXPECT_EQ(Int32At(file, 21), 0);
    EXPECT_EQ(file.mid(25, 85), RecordBytes('A', 2, 0, QStringLiteral("a"), 2, 366, 10));
    EXPECT_EQ(file.mid(110, 85), RecordBytes('A', 2, 0, QStringLiteral("b"), 3, 0, 0));
    EXPECT_EQ(file.mid(195, 85), RecordBytes('A', 2, 0, QStringLiteral("c"), 1, 376, 5));
    EXPECT_EQ(file.mid(280, 85), RecordBytes('A', RecordChecksumsType, 0, RecordChecksumsName(), 0, 381, list));
    EXPECT_EQ(file.at(365), 'e');
    EXPECT_EQ(file.mid(366, 15), QByteArray("0123456789fivef"));

    // Without the list, the format alone: the data at 281 and 291.
    std::vector<TProjektDBTableItem> table{{'A', 2, 0, QStringLiteral("a"), 2, 0, 10},
                                           {'A', 2, 0, QStringLiteral("b"), 3, 0, 0},
                                           {'A', 2, 0, QStringLiteral("c"), 1, 10, 5}};
    std::vector<TProjektDBTableItem> compact;
    const QByteArray bare = BuildCompactImage(ContainerKind::MaterialDB, QByteArray("0123456789fivef"), table,
                                              compact, false);
    ASSERT_EQ(bare.size(), 20 + 261 + 15);
    EXPECT_EQ(bare.mid(25, 85), RecordBytes('A', 2, 0, QStringLiteral("a"), 2, 281, 10));
    EXPECT_EQ(bare.mid(110, 85), RecordBytes('A', 2, 0, QStringLiteral("b"), 3, 0, 0));
    EXPECT_EQ(bare.mid(195, 85), RecordBytes('A', 2, 0, QStringLiteral("c"), 1, 291, 5));
    EXPECT_EQ(bare.at(280), 'e');
    EXPECT_EQ(bare.mid(281), QByteArray("0123456789fivef"));
}

TEST_F(FormatTest, RecordHoldsEveryFieldLittleEndianAndTheNameAsUtf16)
{
    const QString longest = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEF"); // 32
    ASSERT_EQ(longest.size(), 32);
    const QByteArray r = RecordBytes('C', 0x0102, 0x03040506, longest, -2, 0x11223344, 7);
    EXPECT_EQ(r.size(), 85);
    EXPECT_EQ(r.left(7), Hex("43 0201 06050403"));
    EXPECT_EQ(r.mid(7, 4), Hex("6100 6200"));
    EXPECT_EQ(r.mid(71, 2), Hex("0000")); // one zero unit after 32 characters
    EXPECT_EQ(r.mid(73), Hex("feffffff 44332211 07000000"));

    // What the container writes is the same byte for byte.
    std::vector<TProjektDBTableItem> table{{'C', 0x0102, 0x03040506, longest, -2, 0x11223344, 7},
                                           {'A', 1, 0, QStringLiteral("x"), 1, 0, 0}};
    QByteArray image(20, '\0');
    EXPECT_EQ(AppendTableBlock(image, table), 20);
    ASSERT_EQ(image.size(), 20 + 2 * 85 + 6);
    EXPECT_EQ(image.mid(25, 85), r);
    const QByteArray one = image.mid(110, 85);
    EXPECT_EQ(one.mid(7, 2), Hex("7800"));
    EXPECT_EQ(one.mid(9, 64), QByteArray(64, '\0')); // 32 zero units after one character
}

TEST_F(FormatTest, OldRecordsAreReadAndWrittenBackInTheCurrentLayout)
{
    // An older version's structure database: 52-byte records with code page
    // 1250 names, one of them changed in an open session ('c').
    RawContainer raw(ContainerKind::MaterialDB);
    const qint32 data = raw.Data("brick");
    const qint32 block = raw.Block();
    raw.OldRecord('a', 1, 0, QByteArray("T\xe9gl\xe1k"), 5, 0, 0);             // Téglák
    raw.OldRecord('c', 2, 5, QByteArray("F\xf5 t\xe9gla"), 6, data, 5);        // Fő tégla
    raw.Record('A', 2, 5, QStringLiteral("Új"), 7, 0, 0);                      // mixed in one block
    raw.End();
    raw.SetTable(block);
    WriteAll(Path(QStringLiteral("old.kxm")), raw.Bytes());
    ASSERT_EQ(raw.Size(), 20 + 5 + 5 + 52 + 52 + 85 + 1);

    auto c = Open(QStringLiteral("old.kxm"));
    ASSERT_FALSE(c->IsReadOnly());
    ASSERT_EQ(c->Table().size(), 3u);
    EXPECT_TRUE(c->FindItem(1, 0, QString::fromUtf8("Téglák")));
    EXPECT_EQ(c->CurrentItemID(), 5);
    ASSERT_TRUE(c->FindItem(2, 5, QString::fromUtf8("Fő tégla")));
    EXPECT_EQ(c->CurrentEntry()->State, 'C');
    EXPECT_EQ(Read(*c), QByteArray("brick"));
    EXPECT_EQ(c->NextID(), 8);

    // The next commit writes every record anew, current layout, state 'A'.
    c->CreateItem(2, 5, QStringLiteral("z"));
    const QByteArray image = c->Image();
    const qint32 table = Int32At(image, 16);
    // Four entries and the checksum list the commit added.
    ASSERT_EQ(image.size(), table + 5 * 85 + 6);
    EXPECT_EQ(image.mid(table + 5 + 85, 85), RecordBytes('A', 2, 5, QString::fromUtf8("Fő tégla"), 6, data, 5));
    EXPECT_EQ(image.at(table + 5 + 4 * 85), 'A');
    EXPECT_EQ(image.mid(table + 5 + 4 * 85 + 7, 30), RecordBytes('A', 0, 0, RecordChecksumsName(), 0, 0, 0).mid(7, 30));
}

TEST_F(FormatTest, ChainedBlocksApplyTheNewerRecordsOnTopOfTheOlder)
{
    // A database: a project holds its data and options entries besides.
    RawContainer raw(ContainerKind::MaterialDB);
    const qint32 older = raw.Block();
    raw.Record('A', 2, 0, QStringLiteral("kept"), 1, 0, 0);
    raw.Record('A', 2, 0, QStringLiteral("replaced"), 2, 0, 0);
    raw.Record('A', 2, 0, QStringLiteral("deleted"), 3, 0, 0);
    raw.End();
    const qint32 newer = raw.Block('F', older); // an older version's continuation block
    raw.Record('C', 2, 0, QStringLiteral("replaced"), 9, 0, 0);
    raw.Record('D', 2, 0, QStringLiteral("deleted"), 3, 0, 0);
    raw.Record('A', 2, 0, QStringLiteral("added"), 4, 0, 0);
    raw.End();
    raw.SetTable(newer);
    WriteAll(Path(QStringLiteral("chain.kxp")), raw.Bytes());

    auto c = Open(QStringLiteral("chain.kxp"), ContainerKind::MaterialDB);
    EXPECT_FALSE(c->IsReadOnly());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    ASSERT_EQ(c->Table().size(), 4u);
    EXPECT_TRUE(c->FindItem(2, 0, QStringLiteral("kept")));
    ASSERT_TRUE(c->FindItem(2, 0, QStringLiteral("replaced")));
    EXPECT_EQ(c->CurrentItemID(), 9);
    EXPECT_FALSE(c->FindItem(2, 0, QStringLiteral("deleted")));
    EXPECT_EQ(c->CurrentItemName(), QStringLiteral("deleted")); // still named by the position
    EXPECT_TRUE(c->FindItem(2, 0, QStringLiteral("added")));
    QList<Reference> live;
    c->ListItems(2, live);
    EXPECT_EQ(live.size(), 3);
}

TEST_F(FormatTest, ReaderSortsTheRecordsAndTheLastOfAKeyWins)
{
    RawContainer raw(ContainerKind::MaterialDB);
    const qint32 block = raw.Block();
    raw.Record('A', 3, 0, QStringLiteral("b"), 1, 0, 0);
    raw.Record('A', 2, 7, QStringLiteral("a"), 2, 0, 0);
    raw.Record('A', 2, -1, QStringLiteral("a"), 3, 0, 0);
    raw.Record('A', -5, 0, QStringLiteral("a"), 4, 0, 0);
    raw.Record('A', 3, 0, QStringLiteral("B"), 5, 0, 0);
    raw.Record('A', 3, 0, QStringLiteral("b"), 6, 0, 0); // the same key again
    raw.End();
    raw.SetTable(block);
    WriteAll(Path(QStringLiteral("unsorted.kxm")), raw.Bytes());

    auto c = Open(QStringLiteral("unsorted.kxm"));
    const auto &t = c->Table();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].ID, 4); // type -5 first: signed order
    EXPECT_EQ(t[1].ID, 3); // group -1 before group 7
    EXPECT_EQ(t[2].ID, 2);
    EXPECT_EQ(t[3].ID, 5); // "B" before "b": code unit order, case kept
    EXPECT_EQ(t[4].ID, 6);
    ASSERT_TRUE(c->FindItem(3, 0, QStringLiteral("b")));
    EXPECT_EQ(c->CurrentItemID(), 6);
    ASSERT_TRUE(c->FindItem(3, 0, QStringLiteral("B")));
    EXPECT_EQ(c->CurrentItemID(), 5);
}

TEST_F(FormatTest, AFileOfAnotherKindOpensEmptyAndIsNeverWritten)
{
    Create(QStringLiteral("p.kxp"), ContainerKind::Project);
    const QByteArray before = ReadAll(Path(QStringLiteral("p.kxp")));
    {
        auto c = Open(QStringLiteral("p.kxp"), ContainerKind::MaterialDB);
        ASSERT_EQ(m_prompts.Messages.size(), 1);
        EXPECT_EQ(m_prompts.Messages[0].Text, QStringLiteral("wrong kind"));
        EXPECT_EQ(m_prompts.Messages[0].Flags, 0x30);
        EXPECT_TRUE(m_prompts.Messages[0].Caption.isEmpty());
        EXPECT_TRUE(c->Table().empty());
        EXPECT_FALSE(c->IsModified());
        EXPECT_EQ(c->NextID(), 1);
        EXPECT_TRUE(c->IsReadOnly());
        EXPECT_THROW(c->CreateItem(2, 0, QStringLiteral("x")), Exception);
    }
    EXPECT_EQ(ReadAll(Path(QStringLiteral("p.kxp"))), before);
}

TEST_F(FormatTest, FixtureOfAnOlderVersionOpens)
{
    // A material database as an older version left it: old records, a
    // continuation block and data that belongs to no table any more.
    const QString fixture = QStringLiteral(KV_TEST_DATA "/storage/old-materials.kxm");
    ASSERT_TRUE(QFile::copy(fixture, Path(QStringLiteral("old.kxm"))));
    QFile::setPermissions(Path(QStringLiteral("old.kxm")), QFile::ReadOwner | QFile::WriteOwner);
    auto c = Open(QStringLiteral("old.kxm"));
    EXPECT_FALSE(c->IsReadOnly());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
    QList<Reference> groups, materials;
    c->ListItems(1, groups);
    c->ListItems(2, materials);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].Name, QString::fromUtf8("Falazóanyagok"));
    ASSERT_EQ(materials.size(), 2);
    EXPECT_EQ(materials[0].Name, QString::fromUtf8("Beton"));
    EXPECT_EQ(materials[1].Name, QString::fromUtf8("Kisméretű tégla"));
    ASSERT_TRUE(c->FindItem(2, groups[0].ID, QString::fromUtf8("Kisméretű tégla")));
    EXPECT_EQ(Read(*c), QByteArray("new-brick"));
    EXPECT_FALSE(c->FindItem(2, groups[0].ID, QStringLiteral("Gipsz")));
    EXPECT_EQ(c->GetGroupPath(1, groups[0].ID, QStringLiteral("\\"), false), QString::fromUtf8("Falazóanyagok\\"));
}

} // namespace

// An entry holds a value in every byte from its state to its group, however
// it is made and whatever the memory held before, so that two entries made
// alike compare alike byte for byte there: comparisons read the state's
// neighbour together with the type.
TEST(TableEntry, EveryByteFromTheStateToTheGroupHasItsValue)
{
    constexpr size_t head = offsetof(TProjektDBTableItem, GroupID) + sizeof(qint32);
    static_assert(offsetof(TProjektDBTableItem, Type) == 2, "the state and its neighbour fill the type's alignment");
    const TProjektDBTableItem source('C', 0x0102, 7, QStringLiteral("x"), 3, 20, 5);
    const auto headBytes = [&](unsigned char fill, int how) {
        alignas(TProjektDBTableItem) unsigned char memory[sizeof(TProjektDBTableItem)];
        std::memset(memory, fill, sizeof memory);
        TProjektDBTableItem *e = nullptr;
        switch (how) {
        case 0: e = new (memory) TProjektDBTableItem(); break;
        case 1: e = new (memory) TProjektDBTableItem('C', 0x0102, 7, QStringLiteral("x"), 3, 20, 5); break;
        default: e = new (memory) TProjektDBTableItem(source); break;
        }
        const QByteArray bytes(reinterpret_cast<const char *>(memory), qsizetype(head));
        e->~TProjektDBTableItem();
        return bytes;
    };
    for (int how : {0, 1, 2})
        EXPECT_EQ(headBytes(0xAA, how), headBytes(0x55, how)) << "made in way " << how;
    EXPECT_EQ(headBytes(0xAA, 1), headBytes(0x55, 2)) << "a copy is its source byte for byte";
    const TProjektDBTableItem copy = source;
    EXPECT_EQ(copy.State, 'C');
    EXPECT_EQ(copy.Type, 0x0102);
    EXPECT_EQ(copy.GroupID, 7);
}
