// The checksum list: what it covers, the lists it refuses, the lists older
// files hold, and the list a commit keeps against one computed anew.

#include "StorageTestSupport.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "storage/RecordCheck.h"

#include <random>

namespace {

using ChecksumListTest = ContainerTest;

constexpr qint16 RoomGroupCode = ItemCode::RoomGroup;
constexpr qint16 Room = ItemCode::Room;

// The list's record as the program wrote it before groups were in it:
// version 1, a line for each live entry with data, its own CRC. Written here
// byte by byte, as such a file holds it.
QByteArray DataOnlyList(const QByteArray &image, const std::vector<TProjektDBTableItem> &table)
{
    QByteArray lines;
    qint32 count = 0;
    for (const TProjektDBTableItem &e : table) {
        if (e.IsDeleted() || e.Length <= 0 || IsRecordChecksumsEntry(e))
            continue;
        char line[RecordChecksumSize];
        qToLittleEndian<qint16>(e.Type, line);
        qToLittleEndian<qint32>(e.GroupID, line + 2);
        qToLittleEndian<qint32>(e.ID, line + 6);
        qToLittleEndian<quint32>(NameCrc32(e.Name), line + 10);
        qToLittleEndian<qint32>(e.Length, line + 14);
        qToLittleEndian<quint32>(Crc32(image.constData() + e.Offset, e.Length), line + 18);
        lines.append(line, RecordChecksumSize);
        ++count;
    }
    QByteArray bytes(6, '\0');
    qToLittleEndian<qint16>(1, bytes.data());
    qToLittleEndian<qint32>(count, bytes.data() + 2);
    bytes += lines;
    char crc[4];
    qToLittleEndian<quint32>(Crc32(bytes.constData(), bytes.size()), crc);
    bytes.append(crc, 4);
    return bytes;
}

// Gives a list's record its own CRC again after a change to its bytes.
void ResealList(QByteArray &list)
{
    qToLittleEndian<quint32>(Crc32(list.constData(), list.size() - 4), list.data() + list.size() - 4);
}

// A database file of the layout a save writes, with the records and the
// list given: groups A (id 1), B in A (id 2) and C (id 3, empty), a room "r"
// in B with data, a room "s" at the top with data, then the list.
struct SmallFile {
    QByteArray Bytes;
    std::vector<TProjektDBTableItem> Table; // without the list
};

SmallFile MakeFile(const std::function<QByteArray(const QByteArray &, const std::vector<TProjektDBTableItem> &)> &list)
{
    std::vector<TProjektDBTableItem> table = {
        {'A', Room, 0, QStringLiteral("s"), 5, 0, 4},       {'A', Room, 2, QStringLiteral("r"), 4, 0, 5},
        {'A', RoomGroupCode, 0, QStringLiteral("A"), 1, 0, 0},      {'A', RoomGroupCode, 0, QStringLiteral("C"), 3, 0, 0},
        {'A', RoomGroupCode, 1, QStringLiteral("B"), 2, 0, 0},
    };
    SortReadRecords(table);
    const qint32 records = qint32(table.size()) + 1;
    const qint32 dataAt = ContainerHeaderSize + qint32(TableBlockSize(records));
    // The data follows the block: "sss1" and "rooms", then the list.
    QByteArray image = ContainerMagic(ContainerKind::MaterialDB);
    image.resize(dataAt);
    for (TProjektDBTableItem &e : table) {
        if (e.Name == QStringLiteral("s")) {
            e.Offset = qint32(image.size());
            image += "sss1";
        } else if (e.Name == QStringLiteral("r")) {
            e.Offset = qint32(image.size());
            image += "rooms";
        }
    }
    const QByteArray listBytes = list(image, table);
    std::vector<TProjektDBTableItem> withList = table;
    withList.push_back({'A', RecordChecksumsType, 0, RecordChecksumsName(), 0, qint32(image.size()),
                        qint32(listBytes.size())});
    SortReadRecords(withList);
    image += listBytes;
    QByteArray block;
    AppendTableBlock(block, withList);
    image.replace(ContainerHeaderSize, block.size(), block);
    PokeInt32(image, ContainerMagicSize, ContainerHeaderSize);
    return SmallFile{image, table};
}

// Where the table record of the entry stands in a compact file.
qint64 RecordAt(const QByteArray &file, qint16 type, const QString &name)
{
    TableReadProblem problem;
    const std::vector<TProjektDBTableItem> table = ReadTable(file, ContainerHeaderSize, problem);
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].Type == type && table[i].Name == name)
            return ContainerHeaderSize + 5 + qint64(i) * TableRecordSize;
    return -1;
}

TEST_F(ChecksumListTest, TheListHasALineForEveryLiveEntryGroupsAndEmptyItemsToo)
{
    const SmallFile file = MakeFile(BuildRecordChecksums);
    TableReadProblem problem;
    const std::vector<TProjektDBTableItem> table = ReadTable(file.Bytes, ContainerHeaderSize, problem);
    ASSERT_FALSE(problem.Damaged);
    const TProjektDBTableItem &listEntry = table.back();
    ASSERT_TRUE(IsRecordChecksumsEntry(listEntry));
    std::vector<RecordChecksum> list;
    qint16 version = 0;
    QString what;
    ASSERT_TRUE(ReadRecordChecksums(file.Bytes.mid(listEntry.Offset, listEntry.Length), list, version, what));
    EXPECT_EQ(version, RecordChecksumsVersion);
    ASSERT_EQ(list.size(), file.Table.size());
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(file.Table[i].Name.toStdString());
        EXPECT_EQ(list[i].Type, file.Table[i].Type);
        EXPECT_EQ(list[i].GroupID, file.Table[i].GroupID);
        EXPECT_EQ(list[i].ID, file.Table[i].ID);
        EXPECT_EQ(list[i].NameCrc, NameCrc32(file.Table[i].Name));
        EXPECT_EQ(list[i].Length, file.Table[i].Length);
    }

    // What a save of the program writes: the same lines.
    WriteAll(Path(QStringLiteral("m.kxm")), file.Bytes);
    {
        auto c = Open(QStringLiteral("m.kxm"));
        EXPECT_FALSE(c->IsReadOnly());
        EXPECT_FALSE(c->HasDamagedRecords());
        c->FindItem(Room, 0, QStringLiteral("s"));
        Write(*c, QByteArray("sss1"));
        ASSERT_TRUE(c->Save());
    }
    EXPECT_EQ(ReadAll(Path(QStringLiteral("m.kxm"))), file.Bytes);
}

// Changes of a group's table record that leave every record's bytes as they
// were: the group's line in the list tells them, and a name longer than a
// name may be the table itself too.
TEST_F(ChecksumListTest, AGroupMovedRenamedOrGivenAnotherIdentifierIsDamageOfTheFile)
{
    const struct {
        const char *what;
        QString group;
        int field; // the record's byte the value goes to
        std::function<void(char *)> change;
        bool tableTells = false;
    } cases[] = {
        {"moved to the top", QStringLiteral("B"), 3, [](char *p) { qToLittleEndian<qint32>(0, p); }},
        {"renamed to 33 units", QStringLiteral("A"), 7,
         [](char *p) {
             for (int i = 0; i < 33; ++i)
                 qToLittleEndian<quint16>(u'Z', p + 2 * i);
         },
         true},
        {"renamed", QStringLiteral("C"), 7, [](char *p) { qToLittleEndian<quint16>(u'D', p); }},
        {"given another identifier", QStringLiteral("C"), 73, [](char *p) { qToLittleEndian<qint32>(77, p); }},
    };
    const SmallFile file = MakeFile(BuildRecordChecksums);
    const QString unlisted = Languages().TextOrKey(QStringLiteral("IDS_RECORDCHECKSUMUNLISTED"));
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        QByteArray bytes = file.Bytes;
        const qint64 at = RecordAt(bytes, RoomGroupCode, k.group);
        ASSERT_GT(at, 0);
        k.change(bytes.data() + at + k.field);
        WriteAll(Path(QStringLiteral("m.kxm")), bytes);
        auto c = Open(QStringLiteral("m.kxm"));
        const QStringList table = CheckTableWhole(c->Image(), ContainerHeaderSize, c->Table(), TableKinds{});
        EXPECT_EQ(table.isEmpty(), !k.tableTells) << table.join(QLatin1Char('\n')).toStdString();
        const RecordChecksumFindings findings = CheckRecordChecksums(c->Image(), c->Table());
        ASSERT_EQ(findings.Unlisted.size(), 1u);
        EXPECT_EQ(findings.Unlisted[0]->Type, RoomGroupCode);
        ASSERT_EQ(findings.Missing.size(), 1u);
        EXPECT_EQ(findings.Missing[0].Type, RoomGroupCode);
        EXPECT_TRUE(c->IsReadOnly());
        EXPECT_TRUE(c->HasDamagedRecords());
        ASSERT_TRUE(c->FindItem(RecordChecksumsType, 0, RecordChecksumsName()));
        EXPECT_TRUE(c->CurrentRecordDamage().contains(unlisted)) << c->CurrentRecordDamage().toStdString();
        // The rooms' records still read.
        ASSERT_TRUE(c->FindItem(Room, 0, QStringLiteral("s")));
        EXPECT_EQ(Read(*c), QByteArray("sss1"));
    }
}

// A database's damaged record is told, and refused, as the database's:
// it is the database that opens read-only, not a project.
TEST_F(ChecksumListTest, ADamagedRecordOfADatabaseIsToldInTheDatabasesWords)
{
    QByteArray bytes = MakeFile(BuildRecordChecksums).Bytes;
    const qsizetype at = bytes.indexOf("sss1");
    ASSERT_GT(at, 0);
    bytes[at + 3] = '2';
    WriteAll(Path(QStringLiteral("m.kxm")), bytes);
    auto c = Open(QStringLiteral("m.kxm"));
    EXPECT_TRUE(c->IsReadOnly());
    ASSERT_EQ(m_prompts.Messages.size(), 1);
    EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_RECORDDAMAGEDDB\n")))
        << m_prompts.Messages[0].Text.toStdString();
    EXPECT_EQ(RecordDamagedText(*c), QStringLiteral("IDS_RECORDDAMAGEDDB"));
    ASSERT_TRUE(c->FindItem(Room, 0, QStringLiteral("s")));
    try {
        Read(*c);
        ADD_FAILURE() << "a damaged record was read";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("IDS_RECORDDAMAGEDDB\n"))) << e.Message().toStdString();
    }
}

TEST_F(ChecksumListTest, AListOfAnotherVersionIsDamageOfTheFile)
{
    const SmallFile file = MakeFile(BuildRecordChecksums);
    for (const qint16 version : {qint16(0), qint16(3), qint16(-1)}) {
        SCOPED_TRACE(version);
        QByteArray bytes = file.Bytes;
        TableReadProblem problem;
        const std::vector<TProjektDBTableItem> table = ReadTable(bytes, ContainerHeaderSize, problem);
        const TProjektDBTableItem &listEntry = table.back();
        ASSERT_TRUE(IsRecordChecksumsEntry(listEntry));
        QByteArray list = bytes.mid(listEntry.Offset, listEntry.Length);
        qToLittleEndian<qint16>(version, list.data());
        ResealList(list); // whole, with its own CRC right
        bytes.replace(listEntry.Offset, list.size(), list);
        WriteAll(Path(QStringLiteral("m.kxm")), bytes);

        auto c = Open(QStringLiteral("m.kxm"));
        EXPECT_TRUE(c->IsReadOnly());
        ASSERT_TRUE(c->FindItem(RecordChecksumsType, 0, RecordChecksumsName()));
        EXPECT_TRUE(c->CurrentRecordDamage().contains(QStringLiteral("version %1").arg(version)))
            << c->CurrentRecordDamage().toStdString();
        EXPECT_FALSE(CheckRecordChecksums(c->Image(), c->Table()).ListUsable);
    }
}

// A list that lacks the line of a live entry, of either version: the entries
// it should cover are a record with data in both, a group and an empty item
// in the list of today.
TEST_F(ChecksumListTest, AListWithoutTheLineOfALiveEntryIsDamageOfTheFile)
{
    ASSERT_TRUE(SelectEnglishUserInterface(true));
    const QString unlisted = Languages().TextOrKey(QStringLiteral("IDS_RECORDCHECKSUMUNLISTED"));
    const struct {
        const char *what;
        bool dataOnly;
        QString left;
    } cases[] = {
        {"today's list without a room", false, QStringLiteral("r")},
        {"today's list without a group", false, QStringLiteral("C")},
        {"the list of records with data without a room", true, QStringLiteral("s")},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const auto list = [&](const QByteArray &image, const std::vector<TProjektDBTableItem> &table) {
            std::vector<TProjektDBTableItem> fewer = table;
            std::erase_if(fewer, [&](const TProjektDBTableItem &e) { return e.Name == k.left; });
            return k.dataOnly ? DataOnlyList(image, fewer) : BuildRecordChecksums(image, fewer);
        };
        WriteAll(Path(QStringLiteral("m.kxm")), MakeFile(list).Bytes);
        auto c = Open(QStringLiteral("m.kxm"));
        const RecordChecksumFindings findings = CheckRecordChecksums(c->Image(), c->Table());
        ASSERT_EQ(findings.Unlisted.size(), 1u);
        EXPECT_EQ(findings.Unlisted[0]->Name, k.left);
        EXPECT_TRUE(findings.Missing.empty());
        EXPECT_TRUE(c->IsReadOnly());
        ASSERT_TRUE(c->FindItem(RecordChecksumsType, 0, RecordChecksumsName()));
        EXPECT_TRUE(c->CurrentRecordDamage().contains(unlisted)) << c->CurrentRecordDamage().toStdString();
        EXPECT_TRUE(c->CurrentRecordDamage().contains(QStringLiteral("\"%1\"").arg(k.left)))
            << c->CurrentRecordDamage().toStdString();
    }
}

// A file the program wrote before groups were in the list: it opens as it
// did, its list still tells a changed record, and its save writes today's list.
TEST_F(ChecksumListTest, AFileWithTheListOfRecordsWithDataAloneOpensAndItsSaveWritesTodaysList)
{
    const SmallFile file = MakeFile(DataOnlyList);
    WriteAll(Path(QStringLiteral("m.kxm")), file.Bytes);
    {
        auto c = Open(QStringLiteral("m.kxm"));
        EXPECT_FALSE(c->IsReadOnly());
        EXPECT_FALSE(c->HasDamagedRecords());
        const RecordChecksumFindings findings = CheckRecordChecksums(c->Image(), c->Table());
        EXPECT_TRUE(findings.ListUsable);
        EXPECT_EQ(findings.ListVersion, RecordChecksumsDataOnlyVersion);
        ASSERT_TRUE(c->FindItem(Room, 2, QStringLiteral("r")));
        EXPECT_EQ(Read(*c), QByteArray("rooms"));
        // Groups are not in it: a renamed group goes untold, as before.
        ASSERT_TRUE(c->RenameItem(RoomGroupCode, 0, QStringLiteral("C"), QStringLiteral("D")));
        ASSERT_TRUE(c->Save());
    }
    const QByteArray saved = ReadAll(Path(QStringLiteral("m.kxm")));
    TableReadProblem problem;
    std::vector<TProjektDBTableItem> table = ReadTable(saved, ContainerHeaderSize, problem);
    ASSERT_FALSE(problem.Damaged);
    ASSERT_TRUE(IsRecordChecksumsEntry(table.back()));
    EXPECT_EQ(saved.mid(table.back().Offset, table.back().Length), BuildRecordChecksums(saved, table));
    EXPECT_EQ(qFromLittleEndian<qint16>(saved.constData() + table.back().Offset), RecordChecksumsVersion);
    EXPECT_EQ(table.back().Length, RecordChecksumsOverhead + 5 * RecordChecksumSize);

    // A record changed in the old file is refused as before.
    QByteArray bytes = file.Bytes;
    bytes[bytes.indexOf("rooms") + 1] = 'O';
    WriteAll(Path(QStringLiteral("m.kxm")), bytes);
    auto c = Open(QStringLiteral("m.kxm"));
    EXPECT_TRUE(c->IsReadOnly());
    ASSERT_TRUE(c->FindItem(Room, 2, QStringLiteral("r")));
    EXPECT_TRUE(c->CurrentRecordDamage().contains(Languages().TextOrKey(QStringLiteral("IDS_RECORDCHECKSUMMISMATCH"))))
        << c->CurrentRecordDamage().toStdString();

    // What the old list does not cover, the groups, is checked as in a file
    // without a list: a group's name longer than a name may be is damage.
    QByteArray longName = file.Bytes;
    const qint64 group = RecordAt(longName, RoomGroupCode, QStringLiteral("A"));
    ASSERT_GT(group, 0);
    for (int i = 0; i <= MaxEntryName; ++i)
        qToLittleEndian<quint16>(u'Z', longName.data() + group + 7 + 2 * i);
    WriteAll(Path(QStringLiteral("long.kxm")), longName);
    auto named = Open(QStringLiteral("long.kxm"));
    EXPECT_TRUE(named->IsReadOnly());
    EXPECT_TRUE(named->TableDamage().contains(QLatin1String("longer than a name may be")))
        << named->TableDamage().toStdString();
}

// The list's record of the table at the header's offset, as the image holds it.
QByteArray ListOf(const TDataModuleForm &c)
{
    for (const TProjektDBTableItem &e : c.Table())
        if (IsRecordChecksumsEntry(e))
            return c.Image().mid(e.Offset, e.Length);
    return QByteArray();
}

qint32 LiveEntries(const TDataModuleForm &c)
{
    qint32 n = 0;
    for (const TProjektDBTableItem &e : c.Table())
        n += !e.IsDeleted() && !IsRecordChecksumsEntry(e) ? 1 : 0;
    return n;
}

// Every commit keeps the list it had and computes the lines of the entries
// that changed: after each one its record is the list computed anew from
// the table, byte for byte, a line for every live entry.
TEST_F(ChecksumListTest, TheListEachCommitKeepsIsTheListComputedAnew)
{
    auto c = Create(QStringLiteral("m.kxm"));
    std::mt19937 random(11);
    std::vector<QString> rooms;
    std::vector<qint32> groups = {0};
    int steps = 0;
    const auto check = [&](const char *step) {
        SCOPED_TRACE(step);
        SCOPED_TRACE(steps);
        ++steps;
        const QByteArray kept = ListOf(*c);
        std::vector<TProjektDBTableItem> table = c->Table();
        EXPECT_EQ(kept, BuildRecordChecksums(c->Image(), table));
        EXPECT_EQ(kept.size(), RecordChecksumsOverhead + LiveEntries(*c) * RecordChecksumSize);
        const RecordChecksumFindings findings = CheckRecordChecksums(c->Image(), c->Table());
        EXPECT_TRUE(findings.ListUsable);
        EXPECT_TRUE(findings.Mismatches.empty() && findings.Missing.empty() && findings.Unlisted.empty());
    };
    std::vector<QString> groupNames;
    for (int k = 0; k < 4; ++k) {
        groupNames.push_back(QStringLiteral("G%1").arg(k));
        groups.push_back(c->CreateItem(RoomGroupCode, 0, groupNames.back()));
        check("group created");
    }
    for (int k = 0; k < 40; ++k) {
        const QString name = QStringLiteral("room %1").arg(k);
        Add(*c, Room, groups[size_t(k) % groups.size()], name, QByteArray(20 + k, char('a' + k % 26)));
        rooms.push_back(name);
        check("room added");
    }
    const auto groupOfRoom = [&](const QString &name) {
        for (const TProjektDBTableItem &e : c->Table())
            if (e.Type == Room && e.Name == name)
                return e.GroupID;
        return -1;
    };
    for (int k = 0; k < 200; ++k) {
        const QString room = rooms[random() % rooms.size()];
        const qint32 group = groupOfRoom(room);
        if (group < 0)
            continue;
        switch (random() % 9) {
        case 0: case 1: case 2: case 3:
            ASSERT_TRUE(c->FindItem(Room, group, room));
            Write(*c, QByteArray(10 + int(random() % 50), char('A' + k % 26)));
            check("room written");
            break;
        case 4:
            c->BeginSession(QStringLiteral("two"));
            for (int n = 0; n < 2; ++n) {
                const QString other = rooms[random() % rooms.size()];
                if (c->FindItem(Room, groupOfRoom(other), other))
                    Write(*c, QByteArray(5 + n, 'x'));
            }
            c->EndSession();
            check("two rooms in one session");
            break;
        case 5:
            if (c->MoveItem(Room, group, room, groups[random() % groups.size()]))
                check("room moved");
            break;
        case 6: {
            const QString renamed = room + QLatin1Char('+');
            if (renamed.size() <= MaxEntryName && c->RenameItem(Room, group, room, renamed)) {
                std::replace(rooms.begin(), rooms.end(), room, renamed);
                check("room renamed");
            }
            break;
        }
        case 7:
            if (c->Undo()) {
                check("undone");
                if (random() % 2 && c->Redo())
                    check("redone");
            }
            break;
        case 8:
            if (random() % 4 == 0) {
                ASSERT_TRUE(c->DeleteItem(Room, group, room));
                check("room deleted");
            } else {
                QString &name = groupNames[random() % groupNames.size()];
                const QString renamed = name + QLatin1Char('\'');
                if (renamed.size() <= MaxEntryName && c->RenameItem(RoomGroupCode, 0, name, renamed)) {
                    name = renamed;
                    check("group renamed");
                }
            }
            break;
        }
        if (k == 120) {
            c->Pack();
            check("packed");
        }
    }
    EXPECT_GT(steps, 150);
    // Opening the working copy's last state finds it sound.
    ASSERT_TRUE(c->Save());
    c.reset();
    auto reopened = Open(QStringLiteral("m.kxm"));
    EXPECT_FALSE(reopened->IsReadOnly());
}

// The keeper itself over tables that change as commits change them: entries
// come and go, data moves, one keeper against the list computed anew.
TEST(RecordChecksumKeeper, BuildsWhatAFullBuildGivesOverAnySeriesOfTables)
{
    std::mt19937 random(5);
    QByteArray image = ContainerMagic(ContainerKind::MaterialDB);
    image.resize(ContainerHeaderSize);
    std::vector<TProjektDBTableItem> table;
    const auto append = [&](int length) {
        const qint32 at = qint32(image.size());
        for (int i = 0; i < length; ++i)
            image.append(char(random()));
        return at;
    };
    for (int i = 0; i < 3000; ++i) {
        const int length = i % 7 == 0 ? 0 : int(random() % 200);
        table.push_back({'A', qint16(2 + i % 3), qint32(i % 11), QStringLiteral("e%1").arg(i), i + 1,
                         length ? append(length) : 0, length});
    }
    SortReadRecords(table);
    RecordChecksumKeeper keeper;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int changes = int(random() % 4);
        for (int k = 0; k < changes; ++k) {
            TProjektDBTableItem &e = table[random() % table.size()];
            switch (random() % 5) {
            case 0: e.Length = int(random() % 100) + 1; e.Offset = append(e.Length); break;
            case 1: e.Length = 0; e.Offset = 0; break;
            case 2: e.ID += 10000; break;
            case 3: e.State = 'D'; break; // left out of the list
            case 4:
                table.push_back({'A', 3, 1, QStringLiteral("new %1 %2").arg(step).arg(k), 90000 + step * 10 + k,
                                 append(17), 17});
                break;
            }
        }
        if (step % 10 == 9)
            table.erase(table.begin() + qsizetype(random() % table.size()));
        SortReadRecords(table);
        const QByteArray expected = BuildRecordChecksums(image, table);
        EXPECT_EQ(keeper.Build(image, table), expected);
        if (step == 30) {
            keeper.Forget();
            EXPECT_EQ(keeper.Build(image, table), expected);
        }
    }
}

} // namespace
