/*
 * Reads, writes and checks a container held in memory: a magic, a 32-bit table offset, then item
 * table blocks and record data, with integers little-endian. Reading follows the table's links
 * from newest block to oldest, replays the blocks in the other direction and merges the result by
 * key. Writing either appends new data and a full table behind what is there, or rebuilds the
 * image with live entries only. Type, group and name together form the sort key, and the merging,
 * inserting and checksum code relies on tables being in that order. Readers and checks report
 * problems through their results, while the writers throw when an image would grow too large.
 */
#include "ContainerFormat.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "platform/CodePage.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include <zlib.h>

// An unknown kind gives an empty array. Each literal must have exactly 15 characters, because the
// copy takes ContainerMagicSize bytes including the terminating NUL; a shorter text would make it
// read past the literal.
QByteArray ContainerMagic(qint16 kind)
{
    const char *text = nullptr;
    switch (kind) {
    case ContainerKind::MaterialDB: text = "KalvendMatDB1.0"; break;
    case ContainerKind::Project: text = "Kalvend_Projekt"; break;
    case ContainerKind::PanelDB: text = "KalvendPanel1.0"; break;
    default: return QByteArray();
    }
    return QByteArray(text, ContainerMagicSize); // the 16th byte is the NUL
}

// An image shorter than the magic, or a kind without one, counts as no match and not as an error.
bool HasContainerMagic(const QByteArray &image, qint16 kind)
{
    const QByteArray magic = ContainerMagic(kind);
    return !magic.isEmpty() && image.size() >= ContainerMagicSize && image.left(ContainerMagicSize) == magic;
}

// Names are ordered by the numeric value of their UTF-16 units, without regard to language or
// case, so "B" (0x42) comes before "a" (0x61). When one name is the beginning of the other, the
// shorter comes first. Tables are sorted and searched by this order, so a locale-aware comparison
// here would misplace entries in existing files.
int CompareNames(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const auto *pa = a.utf16();
    const auto *pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return pa[i] < pb[i] ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The identifier is no part of the key: two entries with the same type, group and name are equal
// here even if their IDs differ, and SortReadRecords keeps just one of them.
int CompareKeys(qint16 type1, qint32 group1, QStringView name1, qint16 type2, qint32 group2, QStringView name2)
{
    if (type1 != type2)
        return type1 < type2 ? -1 : 1;
    if (group1 != group2)
        return group1 < group2 ? -1 : 1;
    return CompareNames(name1, name2);
}

// There is no bounds check: the caller must make sure that pos is not negative and that four bytes
// from pos on lie within the image.
void PokeInt32(QByteArray &image, qint64 pos, qint32 value)
{
    qToLittleEndian<qint32>(value, image.data() + pos);
}

// The same precondition as for PokeInt32 holds; ReadTable and CheckTableWhole test the size before
// they call this.
qint32 PeekInt32(const QByteArray &image, qint64 pos)
{
    return qFromLittleEndian<qint32>(image.constData() + pos);
}

namespace {

// Upper-case letters mark records with UTF-16 names, lower-case letters the older, shorter records
// with 8-bit names. The letter alone decides how far a reader must step to the next record.
bool IsKnownState(char c)
{
    switch (c) {
    case 'A': case 'C': case 'D': case 'a': case 'c': case 'd': return true;
    default: return false;
    }
}

// Returns false so that a reader can record the problem and leave in one statement.
bool Fail(TableReadProblem &problem, const QString &what)
{
    problem.Damaged = true;
    problem.What = what;
    return false;
}

// Reads the records of one block, starting past its marker and link, up to
// its end byte.
bool ReadBlockRecords(const QByteArray &image, qint64 blockOffset, std::vector<TProjektDBTableItem> &records,
                      TableReadProblem &problem)
{
    const char *data = image.constData();
    const qint64 size = image.size();
    // The marker takes one byte and the link four, so the first record starts five bytes into the
    // block.
    qint64 pos = blockOffset + 5;
    for (;;) {
        if (pos >= size)
            return Fail(problem, QStringLiteral("block at %1 has no end byte").arg(blockOffset));
        const char state = data[pos];
        if (state == TableBlockEnd)
            return true;
        // Without a known state the record's size is unknown too, so nothing behind this point can
        // be read. Records already collected from the block stay in the list.
        if (!IsKnownState(state))
            return Fail(problem, QStringLiteral("unknown record state 0x%1 at %2")
                                     .arg(quint8(state), 2, 16, QLatin1Char('0')).arg(pos));
        // The form is chosen per record, so one block may hold both forms.
        const bool old = state >= 'a' && state <= 'z';
        const qint64 recordSize = old ? OldTableRecordSize : TableRecordSize;
        // A record that ends exactly at the end of the image passes here; the next round then
        // reports the missing end byte.
        if (pos + recordSize > size)
            return Fail(problem, QStringLiteral("record at %1 runs past the end").arg(pos));
        const char *r = data + pos;
        TProjektDBTableItem e;
        // The old form is lost on reading: 'd' becomes 'D', and from here on the entry looks like
        // one read from a new record.
        e.State = old ? char(state - 'a' + 'A') : state;
        e.Type = qFromLittleEndian<qint16>(r + 1);
        e.GroupID = qFromLittleEndian<qint32>(r + 3);
        const char *tail;
        if (old) {
            const char *name = r + 7;
            // The name field is 33 bytes and may be filled without a NUL, so the search is
            // bounded. The tail follows at 7 + 33 = 40.
            const qsizetype n = qsizetype(strnlen(name, 33));
            e.Name = CodePage::Decode(CodePage::Id::Windows1250, QByteArrayView(name, n));
            tail = r + 40;
        } else {
            // Here the field is 33 units of two bytes, which puts the tail at 7 + 66 = 73. The
            // units are read one by one because the record may stand at an odd address and is
            // little-endian on every platform.
            char16_t units[33];
            int n = 0;
            for (; n < 33; ++n) {
                units[n] = qFromLittleEndian<quint16>(r + 7 + 2 * n);
                if (units[n] == 0)
                    break;
            }
            e.Name = QString(reinterpret_cast<const QChar *>(units), n);
            tail = r + 73;
        }
        e.ID = qFromLittleEndian<qint32>(tail);
        e.Offset = qFromLittleEndian<qint32>(tail + 4);
        e.Length = qFromLittleEndian<qint32>(tail + 8);
        // The sum is formed in 64 bits, since an offset near 2147483647 plus a length would
        // overflow 32. An entry without data may carry whatever offset it likes, as nothing is
        // read from there.
        if (e.Length < 0 || (e.Length > 0 && (e.Offset < 0 || qint64(e.Offset) + e.Length > size)))
            return Fail(problem, QStringLiteral("data of entry \"%1\" lies outside the file").arg(e.Name));
        records.push_back(std::move(e));
        pos += recordSize;
    }
}

} // namespace

// Brings records into key order and leaves one per key. The input must be in reading order, oldest
// block first, because position alone decides which of two equal keys survives.
void SortReadRecords(std::vector<TProjektDBTableItem> &records)
{
    // Blocks this system writes are in table order already, without repeats.
    bool strictlyOrdered = true;
    // The comparison is strict, so a repeated key also ends the shortcut and leads to the merge
    // below.
    for (size_t i = 1; i < records.size() && strictlyOrdered; ++i)
        strictlyOrdered = CompareKeys(records[i - 1], records[i]) < 0;
    if (strictlyOrdered)
        return;
    auto less = [](const TProjektDBTableItem &a, const TProjektDBTableItem &b) { return CompareKeys(a, b) < 0; };
    // A plain sort could swap equal keys and so bring back an outdated entry.
    std::stable_sort(records.begin(), records.end(), less);
    // Of equal keys the one read last wins; stable sorting kept them in reading order.
    std::vector<TProjektDBTableItem> out;
    out.reserve(records.size());
    // With A1, B1, A2 read in this order, sorting gives A1, A2, B1 and the loop keeps A2 and B1.
    // The winner replaces the other whatever its state, so a later deletion mark hides the earlier
    // entry.
    for (auto &r : records) {
        if (!out.empty() && CompareKeys(out.back(), r) == 0)
            out.back() = std::move(r);
        else
            out.push_back(std::move(r));
    }
    records = std::move(out);
}

// Returns what could be read even when problem.Damaged is set, so a caller must look at the
// problem before it relies on the table being complete.
std::vector<TProjektDBTableItem> ReadTable(const QByteArray &image, qint64 offset, TableReadProblem &problem,
                                           const TableBlockSink &sink)
{
    problem = TableReadProblem();
    std::vector<TProjektDBTableItem> records;
    // Walk the chain of links first, newest to oldest, so that a chain which
    // leads back into itself is refused before anything recurses.
    std::vector<qint64> chain;
    std::set<qint64> seen;
    qint64 at = offset;
    for (;;) {
        // Five bytes must be there for the marker and the link, which are read below before
        // anything else of the block is checked.
        if (at < ContainerHeaderSize || at + 5 > image.size()) {
            Fail(problem, QStringLiteral("table block offset %1 lies outside the file").arg(at));
            break;
        }
        // A link may point anywhere in the image, so remembering the visited offsets is what
        // guarantees that the walk ends.
        if (!seen.insert(at).second) {
            Fail(problem, QStringLiteral("table chain links back to the block at %1").arg(at));
            break;
        }
        chain.push_back(at);
        const char marker = image.at(at);
        const qint32 link = PeekInt32(image, at + 1);
        // The chain ends at a block that carries the base marker or has no link. AppendTableBlock
        // writes both, so a table it wrote is complete in one block.
        if (marker == TableBlockMarker || link == 0)
            break;
        at = link;
    }
    if (problem.Damaged) {
        // A chain that cannot be followed to its start gives no reliable base;
        // keep what the readable blocks hold all the same.
        if (chain.empty())
            return records;
    }
    // Going backwards through the chain reads the oldest block first, which makes the entries of
    // newer blocks win in SortReadRecords.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        std::vector<TProjektDBTableItem> block;
        TableReadProblem blockProblem;
        const bool ok = ReadBlockRecords(image, *it, block, blockProblem);
        // The sink must run before the records are moved out of the block. It is also called for a
        // damaged block, with the records read up to the damage.
        if (sink)
            sink(block);
        records.insert(records.end(), std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
        // A problem found while following the chain is kept over one found here. Reading stops at
        // the first damaged block, so the blocks newer than it add nothing to the result.
        if (!ok) {
            if (!problem.Damaged)
                problem = blockProblem;
            break;
        }
    }
    SortReadRecords(records);
    return records;
}

// Appends the whole table as a base block and returns its offset. The header is left alone: until
// the caller stores the returned offset there, a reader still finds the previous table.
qint64 AppendTableBlock(QByteArray &image, const std::vector<TProjektDBTableItem> &table)
{
    const qint64 at = image.size();
    const qint64 blockSize = TableBlockSize(qint64(table.size()));
    // The check comes before the resize, so the image is unchanged when this throws.
    if (at + blockSize > MaxContainerSize)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CONTAINERTOOLARGE")));
    image.resize(at + blockSize);
    char *p = image.data() + at;
    *p++ = TableBlockMarker;
    qToLittleEndian<qint32>(0, p);
    p += 4;
    for (const TProjektDBTableItem &e : table) {
        // Growing the array does not clear the new bytes. Zeroing the record first gives the name
        // its terminator and keeps stray memory out of the file.
        std::memset(p, 0, TableRecordSize);
        p[0] = e.State;
        qToLittleEndian<qint16>(e.Type, p + 1);
        qToLittleEndian<qint32>(e.GroupID, p + 3);
        // A name longer than MaxEntryName is cut here without an error; CheckTableWhole is where
        // such a name gets reported.
        const qsizetype n = std::min<qsizetype>(e.Name.size(), MaxEntryName);
        const auto *u = e.Name.utf16();
        for (qsizetype i = 0; i < n; ++i)
            qToLittleEndian<quint16>(u[i], p + 7 + 2 * i);
        qToLittleEndian<qint32>(e.ID, p + 73);
        qToLittleEndian<qint32>(e.Offset, p + 77);
        qToLittleEndian<qint32>(e.Length, p + 81);
        p += TableRecordSize;
    }
    *p = TableBlockEnd;
    return at;
}

// Writes header, one table block and then the records in table order without gaps, which is the
// layout CheckTableWhole expects of a saved file. The input table must be in key order. It is not
// read after the first loop, so compactTable may be the same vector, and it stays as it was if
// this throws.
QByteArray BuildCompactImage(qint16 kind, const QByteArray &oldImage, const std::vector<TProjektDBTableItem> &table,
                             std::vector<TProjektDBTableItem> &compactTable, bool writeChecksums)
{
    std::vector<TProjektDBTableItem> live;
    live.reserve(table.size());
    qint64 dataSize = 0;
    for (const TProjektDBTableItem &e : table) {
        // An existing checksum list is dropped when a new one is to be written; otherwise it is
        // carried over like any other record.
        if (e.IsDeleted() || (writeChecksums && IsRecordChecksumsEntry(e)))
            continue;
        // Checked before copying, as the append at the end reads straight from these offsets in
        // the old image.
        if (e.Length > 0 && (e.Offset < 0 || qint64(e.Offset) + e.Length > oldImage.size()))
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")));
        live.push_back(e);
        live.back().State = 'A';
        if (e.Length > 0)
            dataSize += e.Length;
    }
    // The checksum list of what is written, in its place in table order;
    // its data comes from the list, not the old image (offset -1 below).
    const QByteArray checksums = writeChecksums ? BuildRecordChecksums(oldImage, live) : QByteArray();
    // The list had to be built while the live entries still held their old offsets, since it sums
    // the data in the old image. It is empty when there is nothing to list, and then no entry is
    // added.
    if (!checksums.isEmpty()) {
        TProjektDBTableItem entry{'A', RecordChecksumsType, 0, RecordChecksumsName(), 0, -1, qint32(checksums.size())};
        const auto at = std::lower_bound(live.begin(), live.end(), entry,
                                         [](const TProjektDBTableItem &a, const TProjektDBTableItem &b) {
                                             return CompareKeys(a, b) < 0;
                                         });
        live.insert(at, std::move(entry));
        dataSize += checksums.size();
    }
    // Computed after the list's entry was inserted, because that entry makes the table block one
    // record longer and moves the data.
    const qint64 first = ContainerHeaderSize + TableBlockSize(qint64(live.size()));
    if (first + dataSize > MaxContainerSize)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CONTAINERTOOLARGE")));
    QByteArray image = ContainerMagic(kind);
    image.resize(ContainerHeaderSize);
    // The table offset stands right behind the magic. It can be set in advance because the block
    // is appended when the image is exactly ContainerHeaderSize bytes long.
    PokeInt32(image, ContainerMagicSize, ContainerHeaderSize);
    qint64 next = first;
    // The loop overwrites the offsets with the new ones, but copying the data later still needs
    // the old ones.
    std::vector<qint32> oldOffsets(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        TProjektDBTableItem &e = live[i];
        oldOffsets[i] = e.Offset;
        // With the first data byte at 300 and lengths of 10, 0 and 5, the new offsets are 300, 0
        // and 310.
        if (e.Length > 0) {
            e.Offset = qint32(next);
            next += e.Length;
        } else {
            e.Offset = 0;
            e.Length = 0;
        }
    }
    image.reserve(first + dataSize);
    AppendTableBlock(image, live);
    // Data must be appended in the same order in which the offsets were given out. An old offset
    // of -1 marks the new list unmistakably: entries from the table with data and a negative
    // offset were refused above.
    for (size_t i = 0; i < live.size(); ++i) {
        if (live[i].Length > 0 && oldOffsets[i] == -1 && IsRecordChecksumsEntry(live[i]))
            image.append(checksums);
        else if (live[i].Length > 0)
            image.append(oldImage.constData() + oldOffsets[i], live[i].Length);
    }
    compactTable = std::move(live);
    return image;
}

namespace {

// Where the end byte of the block at the offset stands; -1 when the block
// does not end within the image.
qint64 TableBlockEndByte(const QByteArray &image, qint64 blockOffset)
{
    // Steps from state byte to state byte without looking at the records' contents. Two records of
    // the new form put the end byte at blockOffset + 5 + 2 * TableRecordSize.
    qint64 pos = blockOffset + 5;
    while (pos < image.size()) {
        const char state = image.at(pos);
        if (state == TableBlockEnd)
            return pos;
        if (!IsKnownState(state))
            return -1;
        pos += state >= 'a' && state <= 'z' ? OldTableRecordSize : TableRecordSize;
    }
    return -1;
}

// Besides control characters this refuses the noncharacters 0xFFFE and 0xFFFF and surrogates
// without a partner. A tab or a lone 0xD83D is reported, while 0xD83D followed by 0xDE00 is a
// valid pair and passes.
bool HasControlCharacters(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return true;
        if (c.isHighSurrogate()) {
            if (i + 1 >= name.size() || !name.at(i + 1).isLowSurrogate())
                return true;
            // The low half was checked together with the high one; without this step it would be
            // taken for a lone surrogate.
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Collects findings as text and goes on after each one, so an empty list means that no check
// objected. The functions in kinds are optional, and a check that needs a missing one is left out.
QStringList CheckTableWhole(const QByteArray &image, qint64 tableOffset, const std::vector<TProjektDBTableItem> &table,
                            const TableKinds &kinds)
{
    const auto &isGroupType = kinds.IsGroupType;
    const auto &groupOf = kinds.GroupOf;
    QStringList found;
    const auto entryText = [](const TProjektDBTableItem &e) {
        return QStringLiteral("entry \"%1\" (type %2, id %3)").arg(e.Name).arg(e.Type).arg(e.ID);
    };
    const qint64 blockEnd = TableBlockEndByte(image, tableOffset);
    // The image counts as a saved file when its table is a base block without a link, directly
    // behind the header. The stricter checks on states and gaps apply just to this layout, since
    // appending leaves outdated bytes behind.
    const bool compact = tableOffset == ContainerHeaderSize && tableOffset + 5 <= image.size()
                         && image.at(tableOffset) == TableBlockMarker && PeekInt32(image, tableOffset + 1) == 0;

    int projectData = 0;
    int projectOptions = 0;
    std::vector<const TProjektDBTableItem *> withData;
    std::map<std::pair<qint16, qint32>, const TProjektDBTableItem *> ids;
    std::set<std::pair<qint16, qint32>> groups;
    std::set<qint32> groupIds;
    // Groups are gathered in a pass of their own because an entry may come before its group in
    // table order.
    for (const TProjektDBTableItem &e : table)
        if (!e.IsDeleted() && isGroupType && isGroupType(e.Type)) {
            groups.insert({e.Type, e.ID});
            groupIds.insert(e.ID);
        }
    for (const TProjektDBTableItem &e : table) {
        // Tested before deleted entries are skipped: a compact table holds live entries marked
        // 'A', so a deletion mark in one is itself a finding.
        if (compact && e.State != 'A')
            found << QStringLiteral("%1 is marked '%2' in a saved file").arg(entryText(e)).arg(QLatin1Char(e.State));
        if (e.IsDeleted())
            continue;
        if (HasControlCharacters(e.Name))
            found << QStringLiteral("%1 has control characters in its name").arg(entryText(e));
        // No entry, an item's or a group's, is given a longer name.
        if (e.Name.size() > MaxEntryName)
            found << QStringLiteral("%1 has a name of %2 characters, longer than a name may be (%3)")
                         .arg(entryText(e))
                         .arg(e.Name.size())
                         .arg(MaxEntryName);
        const bool projectRecord = kinds.Project && (e.Type == 0 || e.Type == 1);
        if (e.Type == RecordChecksumsType) {
            // The checksum list stands once, at the top level with
            // identifier 0, under its own name; nothing else has its type.
            if (!IsRecordChecksumsEntry(e) || e.ID != 0)
                found << QStringLiteral("%1 is out of the place of the record checksums").arg(entryText(e));
        } else if (projectRecord) {
            if (e.GroupID != 0 || e.ID != 0)
                found << QStringLiteral("%1 is out of its place (group %2)").arg(entryText(e)).arg(e.GroupID);
            ++(e.Type == 0 ? projectData : projectOptions);
        } else {
            if (kinds.IsKnownType && !kinds.IsKnownType(e.Type))
                found << QStringLiteral("%1 is of a type no kind may have").arg(entryText(e));
            if (e.ID <= 0)
                found << QStringLiteral("%1 has no identifier").arg(entryText(e));
            if (e.Name.isEmpty())
                found << QStringLiteral("%1 has no name").arg(entryText(e));
        }
        if (e.Length > 0) {
            // With a block from 1000 to its end byte at 1300, a record at 960 may be 40 bytes long
            // but not 41, and the next free place is 1301.
            if (e.Offset < ContainerHeaderSize)
                found << QStringLiteral("the record of %1 overlaps the header").arg(entryText(e));
            else if (blockEnd >= 0 && e.Offset <= blockEnd && qint64(e.Offset) + e.Length > tableOffset)
                found << QStringLiteral("the record of %1 overlaps the item table").arg(entryText(e));
            withData.push_back(&e);
            if (isGroupType && isGroupType(e.Type))
                found << QStringLiteral("group %1 holds a record of %2 bytes").arg(entryText(e)).arg(e.Length);
        }
        // Types that share identifiers are entered under the type -1. If types 5 and 6 share them,
        // two entries with ID 12 both get the key (-1, 12), and the second is reported together
        // with the first holder.
        if (e.ID != 0) {
            const bool shared = kinds.SharesIdentifiers && kinds.SharesIdentifiers(e.Type);
            const auto [at, fresh] = ids.emplace(std::pair{shared ? qint16(-1) : e.Type, e.ID}, &e);
            if (!fresh)
                found << QStringLiteral("%1 has the identifier of %2").arg(entryText(e), entryText(*at->second));
        }
        // A group stands in a group of its own type.
        const qint16 groupType = isGroupType && isGroupType(e.Type) ? e.Type : groupOf ? groupOf(e.Type) : qint16(0);
        // Group 0 is the top level; -1 is likewise exempt from the lookup.
        if (groupType != 0 && e.GroupID != 0 && e.GroupID != -1 && !groups.count({groupType, e.GroupID}))
            found << QStringLiteral("%1 lies in group %2, which is not there").arg(entryText(e)).arg(e.GroupID);
        // An entry of a kind without groups stands at the top level: one
        // in a group of another kind is of the wrong type.
        if (groupType == 0 && groupOf && e.GroupID != 0 && e.GroupID != -1 && groupIds.count(e.GroupID))
            found << QStringLiteral("%1 lies in group %2 of another kind").arg(entryText(e)).arg(e.GroupID);
    }
    // The groups of a type form a tree: a group's parents lead to the top
    // level, never back to the group itself (two groups that exchanged
    // their identifiers would hang the tree up anew).
    std::map<std::pair<qint16, qint32>, const TProjektDBTableItem *> groupEntries;
    for (const TProjektDBTableItem &e : table)
        if (!e.IsDeleted() && isGroupType && isGroupType(e.Type))
            groupEntries.emplace(std::pair{e.Type, e.ID}, &e);
    for (const auto &[key, group] : groupEntries) {
        qint32 parent = group->GroupID;
        // The step limit is needed for a loop that does not contain the starting group. If group 5
        // lies in 7 and 7 lies in itself, the walk from 5 never meets 5 again; the loop is
        // reported when the walk starts at 7.
        for (size_t steps = 0; parent != 0 && parent != -1 && steps <= groupEntries.size(); ++steps) {
            if (parent == key.second) {
                found << QStringLiteral("group %1 lies in itself: it is its own ancestor").arg(entryText(*group));
                break;
            }
            const auto up = groupEntries.find({key.first, parent});
            // A parent that is not there was already reported in the pass over the entries.
            if (up == groupEntries.end())
                break;
            parent = up->second->GroupID;
        }
    }
    if (kinds.Project && (projectData != 1 || projectOptions != 1))
        found << QStringLiteral("the project has %1 data and %2 options entries, not one each")
                     .arg(projectData)
                     .arg(projectOptions);
    std::sort(withData.begin(), withData.end(),
              [](const TProjektDBTableItem *a, const TProjektDBTableItem *b) { return a->Offset < b->Offset; });
    // Comparing neighbours is enough to notice that records overlap, but not to name each pair: a
    // long record covering several others is reported with the next one alone.
    for (size_t i = 1; i < withData.size(); ++i) {
        const TProjektDBTableItem &a = *withData[i - 1];
        const TProjektDBTableItem &b = *withData[i];
        if (qint64(a.Offset) + a.Length > b.Offset)
            found << QStringLiteral("the records of %1 and %2 overlap").arg(entryText(a), entryText(b));
    }
    // A saved file holds nothing but the header, its one block and the
    // records, one after the other.
    if (compact && blockEnd >= 0) {
        // If the end byte is at 299, data is expected from 300 on. A record of 50 bytes there and
        // the next one at 360 give a finding of 10 bytes at 350.
        qint64 next = blockEnd + 1;
        bool gap = false;
        for (const TProjektDBTableItem *e : withData) {
            if (e->Offset > next) {
                gap = true;
                found << QStringLiteral("%1 bytes at %2 belong to no entry (an end mark that came early?)")
                             .arg(e->Offset - next)
                             .arg(next);
                break;
            }
            // The maximum keeps a record that lies inside an earlier one from moving the position
            // back and producing a false gap.
            next = std::max<qint64>(next, qint64(e->Offset) + e->Length);
        }
        if (!gap && next < image.size())
            found << QStringLiteral("%1 bytes at %2 belong to no entry (an end mark that came early?)")
                         .arg(image.size() - next)
                         .arg(next);
    }
    return found;
}

// ---------------------------------------------------------------------------
// Record checksums

quint32 Crc32(const char *data, qint64 size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // zlib takes the length as a uInt, so longer data is summed in pieces of at most 1 GiB.
        // The running value carries over, and the result does not depend on where the pieces are
        // cut.
        const uInt chunk = uInt(std::min<qint64>(size, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(data), chunk);
        data += chunk;
        size -= chunk;
    }
    return quint32(crc);
}

// The sum is taken over the name's UTF-16 units in little-endian order, so it is the same on
// machines of either byte order. An empty name gives 0.
quint32 NameCrc32(const QString &name)
{
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        return Crc32(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
    QByteArray units(name.size() * 2, '\0');
    const auto *u = name.utf16();
    for (qsizetype i = 0; i < name.size(); ++i)
        qToLittleEndian<quint16>(u[i], units.data() + 2 * i);
    return Crc32(units.constData(), units.size());
}

// Decides which entries a list of the given version must cover. Building, updating and checking go
// through this one rule; if they differed, intact files would show unlisted entries.
bool ListsEntry(qint16 version, const TProjektDBTableItem &e)
{
    if (e.IsDeleted() || IsRecordChecksumsEntry(e))
        return false;
    return version != RecordChecksumsDataOnlyVersion || e.Length > 0;
}

namespace {

// Also false for an entry without data, so a caller that needs to tell the two cases apart must
// look at Length.
bool EntryInImage(const QByteArray &image, const TProjektDBTableItem &e)
{
    return e.Length > 0 && e.Offset >= 0 && qint64(e.Offset) + e.Length <= image.size();
}

using ChecksumKey = std::tuple<qint16, qint32, qint32, quint32>;

// The 22 bytes of an entry's line.
void PutChecksumLine(char *p, qint16 type, qint32 group, qint32 id, quint32 nameCrc, qint32 length, quint32 crc)
{
    // ReadRecordChecksums reads the fields back from these same offsets, so the two must change
    // together.
    qToLittleEndian<qint16>(type, p);
    qToLittleEndian<qint32>(group, p + 2);
    qToLittleEndian<qint32>(id, p + 6);
    qToLittleEndian<quint32>(nameCrc, p + 10);
    qToLittleEndian<qint32>(length, p + 14);
    qToLittleEndian<quint32>(crc, p + 18);
}

void PutChecksumHead(char *p, qint64 count)
{
    qToLittleEndian<qint16>(RecordChecksumsVersion, p);
    qToLittleEndian<qint32>(qint32(count), p + 2);
}

} // namespace

// Produces the head, one line per listed entry in table order and a CRC over everything before it.
// Three entries give the head, 66 bytes of lines and 4 bytes of CRC. With nothing to list the
// result is empty, without even a head.
QByteArray BuildRecordChecksums(const QByteArray &image, const std::vector<TProjektDBTableItem> &table)
{
    std::vector<RecordChecksum> list;
    for (const TProjektDBTableItem &e : table) {
        if (!ListsEntry(RecordChecksumsVersion, e))
            continue;
        RecordChecksum c;
        c.Type = e.Type;
        c.GroupID = e.GroupID;
        c.ID = e.ID;
        c.NameCrc = NameCrc32(e.Name);
        c.Length = e.Length;
        // An entry without data, or with data outside the image, gets the CRC 0 but keeps its
        // stated length.
        c.Crc = EntryInImage(image, e) ? Crc32(image.constData() + e.Offset, e.Length) : 0;
        list.push_back(c);
    }
    if (list.empty())
        return QByteArray();
    QByteArray bytes(RecordChecksumsOverhead + qsizetype(list.size()) * RecordChecksumSize, '\0');
    char *p = bytes.data();
    PutChecksumHead(p, qint64(list.size()));
    p += RecordChecksumsHeadSize;
    for (const RecordChecksum &c : list) {
        PutChecksumLine(p, c.Type, c.GroupID, c.ID, c.NameCrc, c.Length, c.Crc);
        p += RecordChecksumSize;
    }
    qToLittleEndian<quint32>(Crc32(bytes.constData(), bytes.size() - 4), p);
    return bytes;
}

// ---------------------------------------------------------------------------
// The list kept from commit to commit

namespace {

// The record's bytes before its own CRC are summed in parts of this size, so
// that a changed line costs its part's CRC and the combination of the parts.
constexpr qint64 ChecksumPartSize = 64 * 1024;

} // namespace

// The record's bytes are not compared. An unchanged offset and length are taken to mean unchanged
// data, so code that overwrites a record where it stands must call Forget before the next Build.
bool RecordChecksumKeeper::Same(const Line &line, const TProjektDBTableItem &e, bool inImage)
{
    return line.Type == e.Type && line.GroupID == e.GroupID && line.ID == e.ID && line.Offset == e.Offset
           && line.Length == e.Length && line.InImage == inImage && line.Name == e.Name;
}

RecordChecksumKeeper::Line RecordChecksumKeeper::LineOf(const TProjektDBTableItem &e, bool inImage)
{
    return Line{e.Type, e.GroupID, e.ID, e.Offset, e.Length, inImage, e.Name};
}

// With m_bytes empty the next Build cannot work in place, and with no old lines to copy it
// computes the whole list from the image.
void RecordChecksumKeeper::Forget()
{
    m_lines.clear();
    m_bytes.clear();
    m_spareLines.clear();
    m_spareBytes.clear();
    m_partCrcs.clear();
    m_partChanged.clear();
}

// A line can straddle two parts, so the parts of its first and last byte are both marked. A line
// at 65522 ends at 65543: its first bytes lie in part 0, its last in part 1.
void RecordChecksumKeeper::MarkChanged(qint64 pos)
{
    m_partChanged[size_t(pos / ChecksumPartSize)] = 1;
    m_partChanged[size_t((pos + RecordChecksumSize - 1) / ChecksumPartSize)] = 1;
}

// Gives the same bytes as BuildRecordChecksums, at the cost of the changed entries. The returned
// reference is to the keeper's own buffer, and its content changes with the next Build or Forget.
const QByteArray &RecordChecksumKeeper::Build(const QByteArray &image, const std::vector<TProjektDBTableItem> &table)
{
    // The common commit: the same entries in the same places, a few of them
    // with new data. Their lines are written over where they stand.
    bool inPlace = !m_bytes.isEmpty();
    // Counts the listed entries passed so far, which is also the index of the line that must
    // belong to the next one.
    size_t n = 0;
    if (inPlace) {
        for (const TProjektDBTableItem &e : table) {
            if (!ListsEntry(RecordChecksumsVersion, e))
                continue;
            if (n == m_lines.size()) {
                inPlace = false;
                break;
            }
            Line &line = m_lines[n];
            const bool inImage = EntryInImage(image, e);
            if (!Same(line, e, inImage)) {
                // A change of type, group or name means that the lines no longer stand opposite
                // their entries. A new identifier, offset or length leaves the order alone and can
                // be written in place.
                if (line.Type != e.Type || line.GroupID != e.GroupID || line.Name != e.Name) {
                    inPlace = false; // an entry came, went or was renamed
                    break;
                }
                // Line and bytes must change together. If a later entry forces a rebuild, Rebuild
                // copies from both, including the lines already updated in this loop.
                line = LineOf(e, inImage);
                const qint64 pos = RecordChecksumsHeadSize + qint64(n) * RecordChecksumSize;
                PutChecksumLine(m_bytes.data() + pos, e.Type, e.GroupID, e.ID, NameCrc32(e.Name), e.Length,
                                inImage ? Crc32(image.constData() + e.Offset, e.Length) : 0);
                MarkChanged(pos);
            }
            ++n;
        }
        // Lines left over at the end belong to entries that are gone.
        inPlace = inPlace && n == m_lines.size();
    }
    if (!inPlace)
        Rebuild(image, table);
    FinishCrc();
    return m_bytes;
}

// Merges the last list with the table into the spare buffers, then swaps them in. The old list is
// read while the new one is written, so the two cannot share a buffer.
void RecordChecksumKeeper::Rebuild(const QByteArray &image, const std::vector<TProjektDBTableItem> &table)
{
    qint64 count = 0;
    for (const TProjektDBTableItem &e : table)
        count += ListsEntry(RecordChecksumsVersion, e) ? 1 : 0;
    m_spareLines.clear();
    m_spareLines.reserve(size_t(count));
    if (count == 0) {
        m_spareBytes.resize(0);
    } else {
        m_spareBytes.resize(RecordChecksumsOverhead + count * RecordChecksumSize);
        PutChecksumHead(m_spareBytes.data(), count);
    }
    // Both lists are in table order: a line of the last list whose entry is
    // as it was is copied, every other one computed.
    size_t old = 0;
    char *p = count > 0 ? m_spareBytes.data() + RecordChecksumsHeadSize : nullptr;
    for (const TProjektDBTableItem &e : table) {
        if (!ListsEntry(RecordChecksumsVersion, e))
            continue;
        // Passes over lines whose entries are gone. With old lines A, B, D and entries A, C, D, A
        // is copied, B is skipped on reaching C, C is computed and D is copied again. A table out
        // of key order would make this skip lines that are still valid.
        while (old < m_lines.size()
               && CompareKeys(m_lines[old].Type, m_lines[old].GroupID, m_lines[old].Name, e.Type, e.GroupID, e.Name) < 0)
            ++old;
        const bool inImage = EntryInImage(image, e);
        if (old < m_lines.size() && Same(m_lines[old], e, inImage)) {
            // The copy includes the stored CRC, so an unchanged record's data is not read at all.
            std::memcpy(p, m_bytes.constData() + RecordChecksumsHeadSize + qint64(old) * RecordChecksumSize,
                        RecordChecksumSize);
            // The old line is empty of its name after the move, so the index has to advance before
            // m_lines[old] is compared again.
            m_spareLines.push_back(std::move(m_lines[old]));
            ++old;
        } else {
            PutChecksumLine(p, e.Type, e.GroupID, e.ID, NameCrc32(e.Name), e.Length,
                            inImage ? Crc32(image.constData() + e.Offset, e.Length) : 0);
            m_spareLines.push_back(LineOf(e, inImage));
        }
        p += RecordChecksumSize;
    }
    std::swap(m_lines, m_spareLines);
    m_bytes.swap(m_spareBytes);
    // The last four bytes are the list's own CRC and are not summed. Rounding up gives 70000
    // summed bytes two parts; an empty list has none.
    const qint64 summed = std::max<qint64>(0, m_bytes.size() - 4);
    const size_t parts = size_t((summed + ChecksumPartSize - 1) / ChecksumPartSize);
    m_partCrcs.assign(parts, 0);
    // Every part starts out as changed, because one inserted or removed line shifts all bytes
    // behind it.
    m_partChanged.assign(parts, 1);
}

// Brings the list's closing CRC up to date from the CRCs of its parts. With 10000 entries there
// are four parts, and one changed line costs summing one or two of them again.
void RecordChecksumKeeper::FinishCrc()
{
    if (m_bytes.isEmpty())
        return;
    const qint64 summed = m_bytes.size() - 4;
    uLong crc = 0;
    for (size_t k = 0; k < m_partCrcs.size(); ++k) {
        const qint64 from = qint64(k) * ChecksumPartSize;
        const qint64 length = std::min(ChecksumPartSize, summed - from);
        if (m_partChanged[k]) {
            m_partCrcs[k] = Crc32(m_bytes.constData() + from, length);
            m_partChanged[k] = 0;
        }
        // crc32_combine needs the length of the second piece, here the part being added. The last
        // part is usually shorter, and using the full part size for it would give a wrong sum.
        crc = k == 0 ? m_partCrcs[k] : crc32_combine(crc, m_partCrcs[k], z_off_t(length));
    }
    qToLittleEndian<quint32>(quint32(crc), m_bytes.data() + summed);
}

// Checks size, CRC, version and count in this order before a line is read. On failure the list is
// empty and what holds the reason.
bool ReadRecordChecksums(const QByteArray &bytes, std::vector<RecordChecksum> &list, qint16 &version, QString &what)
{
    list.clear();
    version = 0;
    if (bytes.size() < RecordChecksumsOverhead) {
        what = QStringLiteral("the list is %1 bytes long, shorter than its head").arg(bytes.size());
        return false;
    }
    const quint32 stored = qFromLittleEndian<quint32>(bytes.constData() + bytes.size() - 4);
    if (Crc32(bytes.constData(), bytes.size() - 4) != stored) {
        what = QStringLiteral("the list's own checksum does not match its bytes");
        return false;
    }
    // Stored before it is judged, so a caller learns the number of a version that is refused.
    version = qFromLittleEndian<qint16>(bytes.constData());
    if (version != RecordChecksumsVersion && version != RecordChecksumsDataOnlyVersion) {
        what = QStringLiteral("the list is of version %1, which this version does not read").arg(version);
        return false;
    }
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData() + 2);
    // The count must fill the bytes exactly. This also bounds the memory reserved below and keeps
    // the loop within the array.
    if (count < 0 || qint64(count) * RecordChecksumSize + RecordChecksumsOverhead != bytes.size()) {
        what = QStringLiteral("the list's count %1 does not fill its %2 bytes").arg(count).arg(bytes.size());
        return false;
    }
    list.reserve(size_t(count));
    const char *p = bytes.constData() + RecordChecksumsHeadSize;
    for (qint32 i = 0; i < count; ++i, p += RecordChecksumSize) {
        RecordChecksum c;
        c.Type = qFromLittleEndian<qint16>(p);
        c.GroupID = qFromLittleEndian<qint32>(p + 2);
        c.ID = qFromLittleEndian<qint32>(p + 6);
        c.NameCrc = qFromLittleEndian<quint32>(p + 10);
        c.Length = qFromLittleEndian<qint32>(p + 14);
        c.Crc = qFromLittleEndian<quint32>(p + 18);
        list.push_back(c);
    }
    return true;
}

// Compares the table with the list stored in the image. Unlisted and Mismatches point into the
// given table, so the findings must not outlive it or be used after it changes.
RecordChecksumFindings CheckRecordChecksums(const QByteArray &image, const std::vector<TProjektDBTableItem> &table)
{
    RecordChecksumFindings findings;
    const TProjektDBTableItem *listEntry = nullptr;
    for (const TProjektDBTableItem &e : table)
        if (!e.IsDeleted() && IsRecordChecksumsEntry(e))
            listEntry = &e;
    if (!listEntry)
        return findings;
    findings.HasList = true;
    // The raw view copies nothing and is used while the image is still there. A list entry whose
    // data lies outside the image becomes an empty array, which ReadRecordChecksums then reports
    // as too short.
    const QByteArray bytes = EntryInImage(image, *listEntry)
                                 ? QByteArray::fromRawData(image.constData() + listEntry->Offset, listEntry->Length)
                                 : QByteArray();
    std::vector<RecordChecksum> list;
    if (!ReadRecordChecksums(bytes, list, findings.ListVersion, findings.ListDamage))
        return findings;
    findings.ListUsable = true;
    // A key the list holds twice tells nothing: its entries count as
    // unlisted.
    std::map<ChecksumKey, std::pair<const RecordChecksum *, bool>> byKey;
    std::set<ChecksumKey> twice;
    for (const RecordChecksum &c : list) {
        const ChecksumKey key{c.Type, c.GroupID, c.ID, c.NameCrc};
        if (!byKey.emplace(key, std::pair{&c, false}).second)
            twice.insert(key);
    }
    // Removed after the loop and not at the second sighting, or a third line with the same key
    // would be entered as if it were the first.
    for (const ChecksumKey &key : twice)
        byKey.erase(key);
    for (const TProjektDBTableItem &e : table) {
        if (e.IsDeleted() || IsRecordChecksumsEntry(e))
            continue;
        // The key holds the identifier and the name's CRC, so a renamed entry shows up twice: as
        // unlisted under its new name and as missing under the old one.
        const auto it = byKey.find(ChecksumKey{e.Type, e.GroupID, e.ID, NameCrc32(e.Name)});
        if (it == byKey.end()) {
            // A list of the data-only version leaves out entries without data, and their absence
            // from it is no finding.
            if (ListsEntry(findings.ListVersion, e))
                findings.Unlisted.push_back(&e);
            continue;
        }
        const RecordChecksum &c = *it->second.first;
        it->second.second = true;
        // Two lengths of zero match without a CRC. Data that should be there but lies outside the
        // image counts as a mismatch.
        const bool same = e.Length == c.Length
                          && (e.Length == 0 || (EntryInImage(image, e)
                                                && Crc32(image.constData() + e.Offset, e.Length) == c.Crc));
        if (!same)
            findings.Mismatches.push_back({&e, c.Length});
    }
    // The lines are copied into the findings because the list they stand in ends with this
    // function.
    for (const auto &[key, listed] : byKey)
        if (!listed.second)
            findings.Missing.push_back(*listed.first);
    std::sort(findings.Missing.begin(), findings.Missing.end(),
              [](const RecordChecksum &a, const RecordChecksum &b) { return std::pair{a.Type, a.ID} < std::pair{b.Type, b.ID}; });
    return findings;
}

// Appends a fresh list to the image and points its table entry at it. Call it after the records'
// data has been appended and before AppendTableBlock writes the table, or the written table would
// still refer to the previous list. That list's bytes stay in the image, unreferenced, until
// BuildCompactImage leaves them out.
void PutRecordChecksums(QByteArray &image, std::vector<TProjektDBTableItem> &table, RecordChecksumKeeper *keeper)
{
    QByteArray built;
    // The local array keeps the built list alive for the reference when there is no keeper.
    const QByteArray &bytes = keeper ? keeper->Build(image, table) : (built = BuildRecordChecksums(image, table));
    // The list stands near the end of the table (its type sorts after the
    // kinds' types).
    auto listAt = table.end();
    for (auto it = table.end(); it != table.begin();) {
        --it;
        if (IsRecordChecksumsEntry(*it)) {
            listAt = it;
            break;
        }
    }
    // With no entries left to list, an old list would be outdated, so its entry goes as well.
    if (bytes.isEmpty()) {
        if (listAt != table.end())
            table.erase(listAt);
        return;
    }
    // Checked before image or table is touched, so both are as they were when this throws.
    if (image.size() + bytes.size() > MaxContainerSize)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CONTAINERTOOLARGE")));
    // The list's offset is the image's size before the append, so the entry has to be made first.
    TProjektDBTableItem entry{'A', RecordChecksumsType, 0, RecordChecksumsName(), 0, qint32(image.size()),
                              qint32(bytes.size())};
    image.append(bytes);
    if (listAt != table.end()) {
        *listAt = std::move(entry);
        return;
    }
    const auto at = std::lower_bound(table.begin(), table.end(), entry,
                                     [](const TProjektDBTableItem &a, const TProjektDBTableItem &b) {
                                         return CompareKeys(a, b) < 0;
                                     });
    table.insert(at, std::move(entry));
}
