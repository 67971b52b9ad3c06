/*
 * Keeps typed, named and dated records in a single store file, with the directory of all records
 * held in memory. The constructor reads that directory; after that FindItem or CreateItem selects
 * an entry through m_current, and the reading, writing, dating and deleting methods act on the
 * selected entry. Record data goes to the end of the file or into a memory buffer as soon as it is
 * written, but the directory on disk changes only in Save, which writes a whole new file through
 * WriteStoreFile and then moves the in-memory offsets to match. A file that cannot be opened or
 * parsed, or a record marked damaged, turns the store read-only, and Save then refuses to replace
 * the file.
 */
#include "DeviceDBStore.h"
#include "ContainerFileIO.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/Stream.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

// Fifteen characters and the terminating zero fill the 16 bytes exactly; the zero is written and
// compared too.
constexpr char Magic[16] = "KalvendDevDB1.0";
// The first block follows the magic (16 bytes) and the directory offset (4 bytes).
constexpr qint32 DirectoryOffset = 20;
constexpr char BlockTag = 'f';
constexpr char EndTag = 'e';
// A name field holds up to 64 units and at least one closing zero.
constexpr int NameUnits = 65;

// Day 0 of the stored dates: a stored 2 reads as 1 January 1900.
const QDate DateEpoch(1899, 12, 30);

QDate DateFromDays(qint32 days)
{
    return DateEpoch.addDays(days);
}

// QDate covers more days than 32 bits can count, so the difference is clamped rather than allowed
// to wrap. An invalid date is stored as the default date.
qint32 DaysFromDate(const QDate &date)
{
    const qint64 days = DateEpoch.daysTo(date.isValid() ? date : TDeviceDataModuleForm::DefaultDate());
    return qint32(std::clamp<qint64>(days, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Names are kept to 64 UTF-16 units; a cut never splits a surrogate pair.
QString CutName(const QString &name)
{
    if (name.size() <= TDeviceDataModuleForm::MaxNameLength)
        return name;
    // If unit 64 is the first half of a pair, its second half would be lost, so the name is cut to
    // 63 units. Index keys are built from names cut this way, so two names that differ only after
    // the cut address the same record.
    qsizetype n = TDeviceDataModuleForm::MaxNameLength;
    if (name.at(n - 1).isHighSurrogate())
        --n;
    return name.left(n);
}

// The item stream's readers over a file: a read past the end raises the read
// error, which the directory reader takes as damage.
class FileStream : public TStream {
public:
    // Only a reference is kept: the QFile must outlive the stream, and both share one read
    // position.
    explicit FileStream(QFile &file) : m_file(file) {}

    qint64 Read(void *buffer, qint64 count) override
    {
        // QFile reports an error as -1; it is passed on as 0 bytes, so that the caller sees a
        // short read.
        const qint64 n = m_file.read(static_cast<char *>(buffer), count);
        return n < 0 ? 0 : n;
    }
    // The adapter serves reading only, so a write raises an error and leaves the file alone.
    void Write(const void *, qint64) override { RaiseReadError(); }
    qint64 Position() const override { return m_file.pos(); }
    void SetPosition(qint64 pos) override { m_file.seek(pos); }
    qint64 Size() const override { return m_file.size(); }

private:
    QFile &m_file;
};

// Thrown and caught within ReadDirectory; the byte position ends up in the message to the user.
struct DamagedFile {
    qint64 Position;
};

// The caches' clear functions, registered into the program state with the
// caches themselves.
struct CacheClearFunctions {
    std::array<std::function<void()>, size_t(TDeviceDataModuleForm::Cache::Count)> Clear;
};

// One slot per Cache value, held in the program state and not in a store object, so registrations
// do not depend on which store is open.
std::array<std::function<void()>, size_t(TDeviceDataModuleForm::Cache::Count)> &CacheRegistry()
{
    return Program().Slot<CacheClearFunctions>().Clear;
}

} // namespace

TDeviceDataModuleForm::TDeviceDataModuleForm(QObject *owner, const QString &folder, const QString &fileName)
    : m_owner(owner)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        m_fileName = folder + fileName;
    else
        m_fileName = folder + QLatin1Char('/') + fileName;
    // The first MemoryBufferCount slots are set aside for hierarchy records and must exist from
    // the start, because TakeBuffer indexes them without growing the list.
    m_buffers.resize(MemoryBufferCount);
    ReadDirectory();
    m_changed = false;
}

TDeviceDataModuleForm::~TDeviceDataModuleForm() = default;

QString TDeviceDataModuleForm::StoredName(const QString &name)
{
    return CutName(name);
}

// Fills m_directory and m_index from the file, or creates an empty store if there is none. It
// reports failures itself and does not throw its own damage errors to the constructor.
void TDeviceDataModuleForm::ReadDirectory()
{
    QFile file(m_fileName);
    if (!file.exists()) {
        QString error, unused;
        if (!WriteStoreFile({}, false, error, unused)) {
            Report("IDS_DEVICEDBCREATEERROR", error);
            // Appends will fail the same way; the user has heard of it.
            m_writeErrorShown = true;
        }
        return;
    }
    // A file that exists but cannot be opened may hold records, so the store becomes read-only;
    // otherwise the next Save would replace it with a directory that lacks them.
    if (!file.open(QIODevice::ReadOnly)) {
        m_readOnly = true;
        m_refusal = MessageText("IDS_DEVICEDBOPENERROR", file.errorString());
        Report("IDS_DEVICEDBOPENERROR", file.errorString());
        return;
    }

    FileStream in(file);
    const qint64 fileSize = file.size();
    bool damaged = false;
    qint64 damagedAt = 0;
    try {
        char magic[sizeof Magic];
        if (file.read(magic, sizeof magic) != qint64(sizeof magic) || std::memcmp(magic, Magic, sizeof Magic) != 0)
            throw DamagedFile{0};
        qint32 at = 0;
        StreamReadInt(in, at);

        // The chain of blocks, oldest first: a block that is not the first
        // continues the older block at its link.
        QList<qint64> chain;
        // Links come from the file and could form a loop; a block met twice counts as damage,
        // which also ends the walk.
        QSet<qint64> seen;
        qint64 block = at;
        // The header names the newest block and the links lead back to older ones. With a header
        // of 500, a block at 500 linking to 20 and an 'f' block at 20, the chain becomes {20,
        // 500}. Tag and link take 5 bytes, hence the bounds check.
        for (;;) {
            if (block < 0 || block + 5 > fileSize || seen.contains(block))
                throw DamagedFile{block};
            seen.insert(block);
            chain.prepend(block);
            in.Seek(block);
            quint8 tag = 0;
            qint32 link = 0;
            StreamReadByte(in, tag);
            StreamReadInt(in, link);
            // Tag 'f' marks a complete directory, so its link is not followed.
            if (tag == quint8(BlockTag) || link == 0)
                break;
            block = link;
        }

        // Oldest first matters: AddReadEntry lets a later entry replace an earlier one with the
        // same type and name.
        for (const qint64 start : chain) {
            in.Seek(start + 5);
            for (;;) {
                const qint64 entryAt = in.Position();
                quint8 state = 0;
                StreamReadByte(in, state);
                if (state == quint8(EndTag))
                    break;
                TDeviceDBTableItem entry;
                switch (state) {
                // Upper-case states carry the name as 65 little-endian UTF-16 units, lower-case
                // ones as 65 bytes in Windows-1250. Both forms have a fixed length, so the whole
                // field is read even if a zero ends the name early.
                case 'A': case 'C': case 'D': {
                    entry.State = char(state);
                    StreamReadShort(in, entry.Type);
                    char name[NameUnits * 2];
                    in.ReadBuffer(name, sizeof name);
                    QString text;
                    for (int i = 0; i < NameUnits; ++i) {
                        const char16_t unit = char16_t(quint8(name[2 * i]) | quint8(name[2 * i + 1]) << 8);
                        if (unit == 0)
                            break;
                        text.append(QChar(unit));
                    }
                    entry.Name = CutName(text);
                    break;
                }
                case 'a': case 'c': case 'd': {
                    // Lower-case states are turned into their upper-case form, 'c' into 'C', so
                    // the rest of the class deals with three states only.
                    entry.State = char(state - 'a' + 'A');
                    StreamReadShort(in, entry.Type);
                    char name[NameUnits];
                    in.ReadBuffer(name, sizeof name);
                    const qsizetype length = qstrnlen(name, sizeof name);
                    entry.Name = CutName(CodePage::Decode(CodePage::Id::Windows1250, QByteArrayView(name, length)));
                    break;
                }
                default:
                    throw DamagedFile{entryAt};
                }
                qint32 days = 0;
                StreamReadInt(in, days);
                StreamReadInt(in, entry.Offset);
                StreamReadInt(in, entry.Size);
                entry.Date = DateFromDays(days);
                // The sum is taken in 64 bits, since two valid 32-bit values can overflow
                // together. Later reads rely on this check for the range of the record.
                if (entry.Offset < 0 || entry.Size < 0 || qint64(entry.Offset) + entry.Size > fileSize)
                    throw DamagedFile{entryAt};
                // Entries in state 'D' are added as well: a deletion in a newer block has to
                // override the live entry of an older one.
                AddReadEntry(entry);
            }
        }
    } catch (const DamagedFile &damage) {
        damaged = true;
        damagedAt = damage.Position;
    } catch (const Exception &) {
        // A value cut off by the end of the file.
        damaged = true;
        damagedAt = in.Position();
    }
    // Nothing read so far is kept, because a partial directory would look like a store with
    // missing records. Being read-only keeps Save from writing that loss to the file.
    if (damaged) {
        m_directory.clear();
        m_index.clear();
        m_readOnly = true;
        m_refusal = MessageText("IDS_DEVICEDBDAMAGED", QString::number(damagedAt));
        Report("IDS_DEVICEDBDAMAGED", QString::number(damagedAt));
    }
}

// A repeated key overwrites the entry in its old place, so positions already in m_index stay
// valid.
void TDeviceDataModuleForm::AddReadEntry(const TDeviceDBTableItem &entry)
{
    const Key key(entry.Type, entry.Name);
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) {
        m_directory[*it] = entry;
        return;
    }
    m_index.insert(key, int(m_directory.size()));
    m_directory.append(entry);
}

void TDeviceDataModuleForm::RebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_directory.size());
    for (int i = 0; i < m_directory.size(); ++i)
        m_index.insert(Key(m_directory[i].Type, m_directory[i].Name), i);
}

// The pointer leads into m_directory and holds only until the list grows or is replaced, as
// CreateItem and Save do. It is null when nothing is selected.
TDeviceDBTableItem *TDeviceDataModuleForm::CurrentEntry()
{
    return m_current >= 0 && m_current < m_directory.size() ? &m_directory[m_current] : nullptr;
}

const TDeviceDBTableItem *TDeviceDataModuleForm::CurrentEntry() const
{
    return m_current >= 0 && m_current < m_directory.size() ? &m_directory[m_current] : nullptr;
}

// A deleted entry gives false but stays selected, so a following WriteCurrentItem brings it back
// to life. An unknown name leaves nothing selected.
bool TDeviceDataModuleForm::FindItem(qint16 type, const QString &name)
{
    const auto it = m_index.constFind(Key(type, CutName(name)));
    m_current = it == m_index.constEnd() ? -1 : *it;
    return m_current >= 0 && m_directory[m_current].State != 'D';
}

// Selects the new entry. An existing key, deleted or not, is reused in place, which keeps one
// entry per key; its former data is no longer referenced.
void TDeviceDataModuleForm::CreateItem(qint16 type, const QString &name)
{
    TDeviceDBTableItem entry;
    entry.State = 'C';
    entry.Type = type;
    entry.Name = CutName(name);
    const Key key(type, entry.Name);
    const auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) {
        m_current = *it;
        // Must come before the entry is overwritten: the entry holds the only index of its buffer,
        // and the slot would otherwise stay taken.
        FreeBuffer(m_directory[m_current].MemoryBuffer);
        m_directory[m_current] = entry;
    } else {
        m_current = int(m_directory.size());
        m_index.insert(key, m_current);
        m_directory.append(entry);
    }
    m_changed = true;
}

// Takes the first free slot in [first, last), a null pointer meaning free. With last >= 0 the
// range is fixed and -1 says it is full; with a negative last the list grows by a slot when none
// is free, so a valid index is returned.
int TDeviceDataModuleForm::TakeBuffer(int first, int last)
{
    const int end = last < 0 ? int(m_buffers.size()) : last;
    for (int i = first; i < end; ++i) {
        if (!m_buffers[i]) {
            m_buffers[i] = std::make_unique<QByteArray>();
            return i;
        }
    }
    if (last >= 0)
        return -1;
    m_buffers.push_back(std::make_unique<QByteArray>());
    return int(m_buffers.size()) - 1;
}

// The caller's index is reset to -1 as well, so an entry cannot go on pointing at a slot that
// another record takes later. An index of -1 is accepted and frees nothing.
void TDeviceDataModuleForm::FreeBuffer(int &index)
{
    if (index >= 0 && index < int(m_buffers.size()))
        m_buffers[index].reset();
    index = -1;
}

// From here on ReadCurrentItem throws for this record with the given message, until
// WriteCurrentItem supplies new bytes. The read-only state lasts beyond that.
void TDeviceDataModuleForm::MarkRecordDamaged(qint16 type, const QString &name, const QString &message)
{
    m_damaged.insert(Key(type, CutName(name)), message);
    m_readOnly = true;
}

// Writes the selected record's bytes to the stream; with no selection or an empty record it writes
// nothing and raises no error.
void TDeviceDataModuleForm::ReadCurrentItem(TStream &stream)
{
    const TDeviceDBTableItem *entry = CurrentEntry();
    if (!entry)
        return;
    ++m_reads;
    // Checked before the size and the memory buffer, so a record marked damaged is refused even if
    // it is empty or held in memory.
    if (!m_damaged.isEmpty())
        if (const auto it = m_damaged.constFind(Key(entry->Type, entry->Name)); it != m_damaged.constEnd())
            throw Exception(Languages().TextOrKey(QStringLiteral("IDS_RECORDDAMAGEDDB")) + QLatin1Char('\n') + *it);
    if (entry->Size <= 0)
        return;
    if (entry->MemoryBuffer >= 0) {
        const QByteArray &bytes = *m_buffers[entry->MemoryBuffer];
        stream.Write(bytes.constData(), bytes.size());
        return;
    }
    // The file is opened by name for each read, because Save puts a new file under that name and
    // the offsets then refer to the new one.
    QFile file(m_fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly) && file.seek(entry->Offset))
        bytes = file.read(entry->Size);
    // A failed open, a failed seek and a short read all end here, since each leaves fewer bytes
    // than the directory promises.
    if (bytes.size() != entry->Size)
        throw Exception(MessageText("IDS_DEVICEDBREADERROR", entry->Name));
    stream.Write(bytes.constData(), bytes.size());
}

// Adds the bytes after everything already in the file and touches no earlier byte. Until the next
// Save the directory on disk still describes the old records, so the old state remains readable if
// the program stops before that.
bool TDeviceDataModuleForm::AppendToFile(TDeviceDBTableItem &entry, const QByteArray &bytes, QString &error)
{
    // An existing file only: a new one would not hold the records the
    // directory points to.
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        error = file.errorString();
        return false;
    }
    const qint64 end = file.size();
    // Offsets are stored in 32 signed bits. A file of 2,147,483,000 bytes cannot take another
    // 1,000, as the end would pass 2,147,483,647.
    if (end + bytes.size() > std::numeric_limits<qint32>::max()) {
        error = qt_error_string(EFBIG);
        return false;
    }
    if (!file.seek(end) || file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        // Leave no partial record behind.
        file.resize(end);
        return false;
    }
    entry.Offset = qint32(end);
    return true;
}

// Replaces the data of the selected record. Hierarchy types go to a fixed memory slot if one is
// free, others to the end of the file; an entry that already has a buffer keeps using it. False
// means only that nothing was selected, as a failed append falls back to memory.
bool TDeviceDataModuleForm::WriteCurrentItem(TStream &stream)
{
    TDeviceDBTableItem *entry = CurrentEntry();
    if (!entry)
        return false;
    // The whole stream is stored, whatever its position was on entry.
    QByteArray bytes(stream.Size(), Qt::Uninitialized);
    stream.Seek(0);
    stream.ReadBuffer(bytes.data(), bytes.size());
    entry->Size = qint32(bytes.size());
    // New bytes for a damaged record are read again; the store stays
    // read-only, its file still holds the damage.
    m_damaged.remove(Key(entry->Type, entry->Name));

    // When all fixed slots are taken this gives -1, and the hierarchy goes to the file like any
    // other record.
    if (entry->MemoryBuffer < 0 && IsHierarchyType(entry->Type))
        entry->MemoryBuffer = TakeBuffer(0, MemoryBufferCount);
    if (entry->MemoryBuffer < 0 && entry->Size > 0) {
        QString error;
        if (m_readOnly) {
            // The store can still be used in this session: the bytes are readable from memory,
            // though Save will refuse to write them.
            entry->MemoryBuffer = TakeBuffer(MemoryBufferCount, -1);
        } else if (!AppendToFile(*entry, bytes, error)) {
            // Kept in memory, the record reaches the file with the next save.
            entry->MemoryBuffer = TakeBuffer(MemoryBufferCount, -1);
            // Shown once, not for each record that fails; a successful Save arms the message
            // again.
            if (!m_writeErrorShown) {
                m_writeErrorShown = true;
                Report("IDS_DEVICEDBWRITEERROR", error);
            }
        }
    }
    if (entry->MemoryBuffer >= 0) {
        *m_buffers[entry->MemoryBuffer] = bytes;
        // The data is no longer taken from the file, so the old offset is dropped; Save assigns
        // the new one.
        if (entry->Size > 0)
            entry->Offset = 0;
    }
    // This also revives an entry that was marked deleted.
    entry->State = 'C';
    m_changed = true;
    return true;
}

QDate TDeviceDataModuleForm::GetCurrentDate() const
{
    const TDeviceDBTableItem *entry = CurrentEntry();
    return entry ? entry->Date : DefaultDate();
}

void TDeviceDataModuleForm::SetCurrentDate(const QDate &date)
{
    TDeviceDBTableItem *entry = CurrentEntry();
    if (!entry)
        return;
    const QDate day = date.isValid() ? date : DefaultDate();
    // Setting the same date again does not mark the store changed, which spares a rewrite of the
    // file.
    if (entry->Date != day) {
        entry->Date = day;
        m_changed = true;
    }
}

void TDeviceDataModuleForm::MarkCurrentChanged()
{
    TDeviceDBTableItem *entry = CurrentEntry();
    if (!entry || entry->State == 'C')
        return;
    entry->State = 'C';
    m_changed = true;
}

// Only marks the entry. It keeps its place, its buffer and the selection until Save removes it, so
// the positions in m_index stay valid.
void TDeviceDataModuleForm::DeleteCurrent()
{
    TDeviceDBTableItem *entry = CurrentEntry();
    if (!entry)
        return;
    entry->State = 'D';
    m_changed = true;
}

void TDeviceDataModuleForm::DeleteAll()
{
    for (TDeviceDBTableItem &entry : m_directory)
        entry.State = 'D';
    m_changed = true;
}

// Writes the given entries as a new file with one 'f' block, then puts it in place of the old one.
// False leaves the old file as it was and sets error; a backup that fails after the replacement
// sets only backupError, and the result is still true.
bool TDeviceDataModuleForm::WriteStoreFile(const QList<TDeviceDBTableItem> &entries, bool backup, QString &error,
                                           QString &backupError)
{
    // Where the data begins. It must equal the size of the head built below, or all stored offsets
    // would be shifted.
    const qint64 first = EmptyStoreSize + qint64(EntrySize) * entries.size();
    qint64 total = first;
    for (const TDeviceDBTableItem &entry : entries)
        total += entry.Size;
    if (total > std::numeric_limits<qint32>::max()) {
        error = qt_error_string(EFBIG);
        return false;
    }

    TMemoryStream head;
    head.Write(Magic, sizeof Magic);
    StreamWriteInt(head, DirectoryOffset);
    StreamWriteByte(head, quint8(BlockTag));
    StreamWriteInt(head, 0);
    // Data follows in the order of the entries. With a start of 400 and sizes 100, 0 and 50, the
    // offsets are 400, 500 and 500; an empty record takes no room.
    qint64 offset = first;
    for (const TDeviceDBTableItem &entry : entries) {
        // Deleted entries were left out by Save, so whatever state an entry has in memory, it is
        // written as live.
        StreamWriteByte(head, 'A');
        StreamWriteShort(head, entry.Type);
        for (int i = 0; i < NameUnits; ++i)
            StreamWriteShort(head, qint16(i < entry.Name.size() ? entry.Name.at(i).unicode() : 0));
        StreamWriteInt(head, DaysFromDate(entry.Date));
        StreamWriteInt(head, qint32(offset));
        StreamWriteInt(head, entry.Size);
        offset += entry.Size;
    }
    StreamWriteByte(head, quint8(EndTag));

    // QSaveFile writes to a temporary file and replaces the target only in commit(). Until then
    // m_fileName still holds the old data that is read below, and an early return discards the new
    // file.
    QSaveFile out(m_fileName);
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return false;
    }
    if (out.write(head.Data()) != head.Size()) {
        error = out.errorString();
        return false;
    }
    QFile source(m_fileName);
    for (const TDeviceDBTableItem &entry : entries) {
        if (entry.Size <= 0)
            continue;
        QByteArray bytes;
        if (entry.MemoryBuffer >= 0) {
            bytes = *m_buffers[entry.MemoryBuffer];
        } else {
            // Opened only when a record really has to come from the old file; a new empty store
            // has none to open.
            if (!source.isOpen() && !source.open(QIODevice::ReadOnly)) {
                error = source.errorString();
                return false;
            }
            if (source.seek(entry.Offset))
                bytes = source.read(entry.Size);
            if (bytes.size() != entry.Size) {
                error = MessageText("IDS_DEVICEDBREADERROR", entry.Name);
                return false;
            }
        }
        if (out.write(bytes) != bytes.size()) {
            error = out.errorString();
            return false;
        }
    }
    source.close();

    // The previous file becomes the backup only once the new one is in place;
    // until then a second name for it waits beside it.
    const QString bak = m_fileName + QStringLiteral(".bak");
    const QString bakNew = bak + QStringLiteral(".new");
    const bool keepOld = backup && QFile::exists(m_fileName);
    if (keepOld) {
        // A leftover from an earlier attempt must go first, since neither linkat nor QFile::copy
        // overwrites an existing file.
        QFile::remove(bakNew);
        const QByteArray from = QFile::encodeName(m_fileName);
        const QByteArray to = QFile::encodeName(bakNew);
        // The hard link gives the old content a second name without copying it, so it survives
        // when commit() gives the first name to the new file. AT_SYMLINK_FOLLOW links the file
        // itself if m_fileName is a symbolic link.
        if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) != 0) {
            // A file system without hard links: copy the old file instead.
            QFile old(m_fileName);
            if (!old.copy(bakNew)) {
                error = old.errorString();
                return false;
            }
        }
    }
    if (!out.commit()) {
        error = out.errorString();
        if (keepOld)
            QFile::remove(bakNew);
        return false;
    }
    // rename() replaces an existing .bak in one step. The new store is already in place, so a
    // failure here does not undo the save.
    if (keepOld && std::rename(QFile::encodeName(bakNew).constData(), QFile::encodeName(bak).constData()) != 0)
        backupError = SystemError() + QStringLiteral(": ") + QDir::toNativeSeparators(bakNew);
    return true;
}

// Drops deleted entries and rewrites the file. The directory in memory changes only after the file
// was written, so after a failure the entries, buffers and m_changed are intact and Save can be
// called again.
bool TDeviceDataModuleForm::Save()
{
    if (!m_changed)
        return true;
    if (m_readOnly) {
        Report("IDS_DEVICEDBREADONLY");
        return false;
    }
    QList<TDeviceDBTableItem> kept;
    kept.reserve(m_directory.size());
    int newCurrent = -1;
    for (int i = 0; i < m_directory.size(); ++i) {
        if (m_directory[i].State == 'D')
            continue;
        // The selection follows its entry: with states A, D, A and the third entry selected, the
        // new position is 1. A deleted selection becomes -1.
        if (i == m_current)
            newCurrent = int(kept.size());
        kept.append(m_directory[i]);
    }
    QString error, backupError;
    if (!WriteStoreFile(kept, true, error, backupError)) {
        Report("IDS_DEVICEDBSAVEERROR", error);
        return false;
    }

    // These entries vanish when m_directory is replaced, and with them the only indexes of their
    // buffers.
    for (TDeviceDBTableItem &entry : m_directory) {
        if (entry.State == 'D')
            FreeBuffer(entry.MemoryBuffer);
    }
    // Repeats the layout of WriteStoreFile, with the same start and order; a change in one place
    // has to be made in the other.
    qint64 offset = EmptyStoreSize + qint64(EntrySize) * kept.size();
    for (TDeviceDBTableItem &entry : kept) {
        entry.State = 'A';
        entry.Offset = qint32(offset);
        offset += entry.Size;
        // Hierarchies are served from memory as before; records that waited
        // in memory for the file are in it now.
        if (entry.MemoryBuffer >= MemoryBufferCount)
            FreeBuffer(entry.MemoryBuffer);
    }
    m_directory = kept;
    // Removing deleted entries shifts the positions of those behind them, so the old index no
    // longer fits.
    RebuildIndex();
    m_current = newCurrent;
    m_changed = false;
    m_writeErrorShown = false;
    if (!backupError.isEmpty())
        Report("IDS_DEVICEDBBACKUPERROR", backupError, MB_ICONEXCLAMATION | MB_OK);
    return true;
}

void TDeviceDataModuleForm::ClearCaches()
{
    for (const std::function<void()> &clear : CacheRegistry()) {
        if (clear)
            clear();
    }
}

// Each Cache value has one function; registering again replaces the former one.
void TDeviceDataModuleForm::RegisterCache(Cache cache, std::function<void()> clear)
{
    CacheRegistry().at(size_t(cache)) = std::move(clear);
}

// ClearCaches calls whatever is still set here, so a cache has to be unregistered before the data
// its function uses goes away.
void TDeviceDataModuleForm::UnregisterCache(Cache cache)
{
    CacheRegistry().at(size_t(cache)) = nullptr;
}

// Puts the file name in place of the first %s, or after the text if it has none, so the message
// names the file even when TextOrKey yields a text without the placeholder. The detail goes on a
// line of its own.
QString TDeviceDataModuleForm::MessageText(const char *key, const QString &detail) const
{
    QString text = Languages().TextOrKey(QString::fromLatin1(key));
    const QString file = QDir::toNativeSeparators(m_fileName);
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, file);
    else
        text += QLatin1Char(' ') + file;
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

void TDeviceDataModuleForm::Report(const char *key, const QString &detail, int flags) const
{
    ShowMessageBox(m_owner, MessageText(key, detail), flags);
}
