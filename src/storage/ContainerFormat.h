#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// The bytes of an item container file: a 20-byte header (the kind's magic and
// the offset of the current table block), the entries' data, and table blocks
// that list the entries. All integers are little-endian; offsets are absolute
// and signed 32-bit.

namespace ContainerKind {
constexpr qint16 MaterialDB = 0;
constexpr qint16 Project = 1;
constexpr qint16 PanelDB = 2;
} // namespace ContainerKind

constexpr int ContainerHeaderSize = 20;
constexpr int ContainerMagicSize = 16;
constexpr int TableRecordSize = 85;
constexpr int OldTableRecordSize = 52;
// Marker, link and end byte of a block.
constexpr int TableBlockOverhead = 6;
constexpr int MaxEntryName = 32;
constexpr char TableBlockMarker = 'f';
constexpr char TableBlockEnd = 'e';

// The 16 bytes of a kind's magic (15 characters and a NUL); empty for a kind
// that does not exist.
QByteArray ContainerMagic(qint16 kind);
// True when the first 16 bytes of the image are the kind's magic.
bool HasContainerMagic(const QByteArray &image, qint16 kind);

// One entry of an item table.
struct TProjektDBTableItem {
    TProjektDBTableItem() = default;
    TProjektDBTableItem(char state, qint16 type, qint32 groupID, QString name, qint32 id, qint32 offset, qint32 length)
        : State(state), Type(type), GroupID(groupID), Name(std::move(name)), ID(id), Offset(offset), Length(length)
    {
    }

    char State = 'A'; // 'A' live, 'C' live and changed, 'D' deleted
    // The byte between the state and the type, held so that it has a value
    // in every entry and copy: comparisons of entries read it together with
    // the type (an optimiser compares neighbouring fields in one word).
    char Spare = 0;
    qint16 Type = 0;
    qint32 GroupID = 0;
    QString Name;
    qint32 ID = 0;
    qint32 Offset = 0;
    qint32 Length = 0;

    bool IsDeleted() const { return State == 'D' || State == 'd'; }
};

// One change session: its name and the table block it refers to.
struct TProjektSessionItem {
    QString Name;
    qint32 TableOffset = -1;
};

// Names compare code unit by code unit, case-sensitive.
int CompareNames(QStringView a, QStringView b);
// Table order: Type, then GroupID (both signed), then Name.
int CompareKeys(qint16 type1, qint32 group1, QStringView name1, qint16 type2, qint32 group2, QStringView name2);
inline int CompareKeys(const TProjektDBTableItem &a, const TProjektDBTableItem &b)
{
    return CompareKeys(a.Type, a.GroupID, a.Name, b.Type, b.GroupID, b.Name);
}

// What went wrong while a table was read; the entries read before the damage
// are kept.
struct TableReadProblem {
    bool Damaged = false;
    QString What; // a short technical description, for the log and the tests
};

// Called once for every block read, with the records in file order.
using TableBlockSink = std::function<void(const std::vector<TProjektDBTableItem> &records)>;

// Reads the table whose block stands at the offset into a table in table
// order (chains of older blocks are followed, a later record of a key replaces
// an earlier one). Never reads past the image and never follows a chain that
// leads back into itself; such damage is reported in the problem.
std::vector<TProjektDBTableItem> ReadTable(const QByteArray &image, qint64 offset, TableReadProblem &problem,
                                           const TableBlockSink &sink = {});

// What a table check knows of the entries' types.
struct TableKinds {
    // The types of group entries, which hold no record.
    std::function<bool(qint16 type)> IsGroupType;
    // An item type's group type; 0 for none.
    std::function<qint16(qint16 type)> GroupOf;
    // Whether a kind may have entries of the type; null: any type.
    std::function<bool(qint16 type)> IsKnownType;
    // Types whose entries take their identifiers from one space: a project
    // gives every new entry the next identifier of one counter, so two
    // live entries among them (a network's elements) never share one.
    // Null: none.
    std::function<bool(qint16 type)> SharesIdentifiers;
    // A project: its data (type 0) and options (type 1) stand once each,
    // at the top level with identifier 0.
    bool Project = false;
};

// Checks a table read without damage against its image as a whole, before
// any entry is used: records that overlap each other, the header or the
// table block, two live entries of one type (or of types that share their
// identifiers) with the same identifier, an item without an identifier or a
// name, an entry of a type no kind may have, a group entry that holds a
// record, an item in a group that is not there, a name with control
// characters, a project without its data or options or with them out of
// place, an entry of the checksum list's type that is not
// the list in its place, and, in the compact form every save writes (one
// block at the header's end), an end mark that came early (bytes after it
// that belong to no entry) or an entry that is not live. Returns what was
// found, one line each; empty for a sound table.
QStringList CheckTableWhole(const QByteArray &image, qint64 tableOffset, const std::vector<TProjektDBTableItem> &table,
                            const TableKinds &kinds);

// Puts records read in file order into table order: sorted by key, a later
// record of a key replacing an earlier one.
void SortReadRecords(std::vector<TProjektDBTableItem> &records);

// Appends a complete table block (marker 'f', link 0, one current-layout
// record per entry, 'e') to the image; returns its offset.
qint64 AppendTableBlock(QByteArray &image, const std::vector<TProjektDBTableItem> &table);

// The size of a block of n current-layout records.
constexpr qint64 TableBlockSize(qint64 n)
{
    return n * TableRecordSize + TableBlockOverhead;
}

// Builds a compact file of the live entries of a table: the header with
// table offset 20, one block, then the data of each entry in table order.
// The entries' data is taken from the old image. With writeChecksums a new
// checksum list of them takes the place of the old one (none when the table
// has no other live entry), as every save of a container writes it; without,
// a list entry is an entry like any other. The returned table holds the new
// offsets, every state 'A'. Raises when an entry's data lies outside the old image.
QByteArray BuildCompactImage(qint16 kind, const QByteArray &oldImage, const std::vector<TProjektDBTableItem> &table,
                             std::vector<TProjektDBTableItem> &compactTable, bool writeChecksums);

// Writes the int32 at a position of the image.
void PokeInt32(QByteArray &image, qint64 pos, qint32 value);
qint32 PeekInt32(const QByteArray &image, qint64 pos);

// The record checksums: one entry of its own (type RecordChecksumsType,
// group 0, identifier 0, name RecordChecksumsName) whose record holds a line
// for every other live entry of the table it was written with, in table
// order: the entry's type, group, identifier, a CRC-32 of its name's UTF-16
// code units, its length and a CRC-32 of its bytes (0 for an entry without
// data: a group, an item not written yet). Every commit and every save
// writes it anew, so each table block has the list of its own state. Bytes,
// all little-endian: int16 version (2), int32 count, count times {int16
// type, int32 group, int32 id, uint32 name CRC, int32 length, uint32 CRC},
// then a uint32 CRC-32 of all that precedes it. Version 1, which the
// program wrote before, has the same bytes with lines for the entries with
// data alone (no group is in it); it is read as it is. A list of any other
// version is damage of the file. The container gives the type no meaning
// beyond this; a file without the entry (older files, files of other
// programs) is read without it.
constexpr qint16 RecordChecksumsType = 250;
inline QString RecordChecksumsName()
{
    return QStringLiteral("RecordChecksums");
}
constexpr qint16 RecordChecksumsVersion = 2;
// The list of entries with data alone, as files written before hold it.
constexpr qint16 RecordChecksumsDataOnlyVersion = 1;
constexpr int RecordChecksumSize = 22;
// The bytes of the list's head (version, count) and of its own CRC.
constexpr int RecordChecksumsHeadSize = 6;
constexpr int RecordChecksumsOverhead = RecordChecksumsHeadSize + 4;

struct RecordChecksum {
    qint16 Type = 0;
    qint32 GroupID = 0;
    qint32 ID = 0;
    quint32 NameCrc = 0;
    qint32 Length = 0;
    quint32 Crc = 0;
};

// Whether the entry is the checksum list itself.
inline bool IsRecordChecksumsEntry(const TProjektDBTableItem &e)
{
    return e.Type == RecordChecksumsType && e.GroupID == 0 && e.Name == RecordChecksumsName();
}

// Whether the list of the version has a line for the live entry.
bool ListsEntry(qint16 version, const TProjektDBTableItem &e);

quint32 Crc32(const char *data, qint64 size);
quint32 NameCrc32(const QString &name);

// The list's record for the live entries of a table over its image (the
// list entry itself left out), every line computed; empty when the table has
// no such entry.
QByteArray BuildRecordChecksums(const QByteArray &image, const std::vector<TProjektDBTableItem> &table);

// The list of a container's commits, kept from one commit to the next: its
// record, the lines in it and what they were computed from. A commit that
// changes a few entries computes their lines alone and the list's own CRC
// from the parts of the record that changed; the record's buffers are
// reused. The bytes are those BuildRecordChecksums gives. A line is taken
// over while its entry's key, identifier, offset and length stay as they
// were: the bytes at an offset of an image that only grows never change.
// Forget() when the image is replaced.
class RecordChecksumKeeper {
public:
    const QByteArray &Build(const QByteArray &image, const std::vector<TProjektDBTableItem> &table);
    void Forget();

private:
    struct Line {
        qint16 Type = 0;
        qint32 GroupID = 0;
        qint32 ID = 0;
        qint32 Offset = 0;
        qint32 Length = 0;
        bool InImage = false;
        QString Name;
    };
    static bool Same(const Line &line, const TProjektDBTableItem &e, bool inImage);
    static Line LineOf(const TProjektDBTableItem &e, bool inImage);
    void Rebuild(const QByteArray &image, const std::vector<TProjektDBTableItem> &table);
    void MarkChanged(qint64 pos);
    void FinishCrc();

    std::vector<Line> m_lines;
    QByteArray m_bytes;
    // The previous list's, reused when lines come or go.
    std::vector<Line> m_spareLines;
    QByteArray m_spareBytes;
    // The CRC-32 of each part of the record before its own CRC, and which
    // parts changed since it was computed.
    std::vector<quint32> m_partCrcs;
    std::vector<char> m_partChanged;
};

// Reads a list's record. False with what is wrong when the record is damaged
// (a length the count does not fill, its own CRC wrong) or of a version this
// program does not read; the version is that of the record's head.
bool ReadRecordChecksums(const QByteArray &bytes, std::vector<RecordChecksum> &list, qint16 &version, QString &what);

// What the opening finds comparing the entries with their list.
struct RecordChecksumFindings {
    bool HasList = false;    // the table has the list entry
    bool ListUsable = false; // it is whole and of a known version
    QString ListDamage;      // what is wrong with the list itself
    // Entries whose bytes or length differ from what the list holds for
    // them, with the list's length and the length found.
    struct Mismatch {
        const TProjektDBTableItem *Entry = nullptr;
        qint32 ListedLength = 0;
    };
    std::vector<Mismatch> Mismatches;
    // Entries the list names that the table lacks.
    std::vector<RecordChecksum> Missing;
    // Live entries the list should have a line for and has none (the list of
    // entries with data alone: those with data).
    std::vector<const TProjektDBTableItem *> Unlisted;
    qint16 ListVersion = 0;
};
RecordChecksumFindings CheckRecordChecksums(const QByteArray &image, const std::vector<TProjektDBTableItem> &table);

// Puts a new list for the table into it: its record appended to the image,
// the list entry added, replaced or removed (when the table has no other
// live entry). With a keeper, the keeper's list of the last commit is
// brought up to date instead of computing every line. Raises when the image
// would grow beyond MaxContainerSize.
void PutRecordChecksums(QByteArray &image, std::vector<TProjektDBTableItem> &table,
                        RecordChecksumKeeper *keeper = nullptr);

// The largest image the signed 32-bit offsets can address.
constexpr qint64 MaxContainerSize = 2147483647;
