/*
 * Unpacks ZIP entries from a byte array in memory: minizip reads it through a set of callbacks and
 * zlib inflates the streams. Open copies the bytes, walks the central directory once and fills
 * parallel lists of entries, header positions and stated stream facts. Extract takes one index
 * into these lists, jumps to the entry, and measures what it unpacks against the limits, the
 * stated size and the check sum. The minizip handle and the count of unpacked bytes are shared by
 * all Extract calls, so calls must not overlap, and bytes unpacked by one call leave less of the
 * total limit for the next.
 */
#include "ZipArchive.h"

#include "CodePage.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

// The archive's bytes as the file minizip reads from.
struct MemoryFile {
    // The callbacks read from this copy, so it must outlive the minizip handle.
    QByteArray Bytes;
    // Stays between 0 and Bytes.size(): ReadMemory moves it only by what it copied, and SeekMemory
    // rejects a target outside.
    qint64 Position = 0;
};

voidpf OpenMemory(voidpf opaque, const void *, int mode)
{
    // Read only: minizip asks for nothing else when it unzips.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    static_cast<MemoryFile *>(opaque)->Position = 0;
    // The opaque pointer doubles as the stream, so the other callbacks get the MemoryFile as their
    // second argument.
    return opaque;
}

uLong ReadMemory(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *file = static_cast<MemoryFile *>(stream);
    const qint64 left = file->Bytes.size() - file->Position;
    // A read past the end is cut short, not refused: with 10 bytes left and 16 asked for, 10 are
    // copied and 10 returned, and minizip sees the shortfall in the count.
    const qint64 n = left <= 0 ? 0 : qMin<qint64>(left, qint64(size));
    if (n > 0)
        std::memcpy(buffer, file->Bytes.constData() + file->Position, size_t(n));
    file->Position += n;
    return uLong(n);
}

uLong WriteMemory(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T TellMemory(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<MemoryFile *>(stream)->Position);
}

long SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<MemoryFile *>(stream);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = file->Position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = file->Bytes.size();
        break;
    default:
        return -1;
    }
    // A negative offset arrives as a huge unsigned value and the cast turns it back: from the end
    // of 100 bytes, -22 gives 78. A target equal to the size is allowed, since minizip seeks to
    // the end to learn the length.
    const qint64 target = base + qint64(offset);
    if (target < 0 || target > file->Bytes.size())
        return -1;
    file->Position = target;
    return 0;
}

int CloseMemory(voidpf, voidpf)
{
    // Nothing to release here: Impl owns the bytes and is deleted after unzClose.
    return 0;
}

int ErrorMemory(voidpf, voidpf)
{
    // No error state is kept; short reads and failed seeks show in their own return values.
    return 0;
}

QString Reason(int code)
{
    switch (code) {
    case UNZ_BADZIPFILE:
        return QStringLiteral("the archive is damaged");
    case UNZ_CRCERROR:
        return QStringLiteral("the check sum does not match");
    default:
        return QStringLiteral("ZIP error %1").arg(code);
    }
}

} // namespace

// Entry i of m_entries has its position in Positions[i] and its stated facts in Streams[i], so the
// three lists must grow and be dropped together.
struct TZipArchive::Impl {
    MemoryFile File;
    unzFile Handle = nullptr;
    // Where each entry's local header is, in directory order.
    std::vector<unz64_file_pos> Positions;
    // What the directory states of each entry's stream: its check sum, its
    // method and flags.
    struct Stated {
        quint32 Crc = 0;
        int Method = 0;
        quint32 Flags = 0;
    };
    std::vector<Stated> Streams;
};

TZipArchive::TZipArchive() = default;

TZipArchive::~TZipArchive()
{
    Close();
}

bool TZipArchive::IsOpen() const
{
    return m_impl && m_impl->Handle;
}

// Leaves m_fault and m_overTotal alone: Open calls this on its way out of a failure, and the
// caller reads them afterwards.
void TZipArchive::Close()
{
    if (m_impl) {
        // The handle goes first, because unzClose still calls back into File, which lives in Impl.
        if (m_impl->Handle)
            unzClose(m_impl->Handle);
        delete m_impl;
        m_impl = nullptr;
    }
    m_entries.clear();
    m_totalLimit = NoTotalLimit;
    m_unpacked = 0;
}

bool TZipArchive::Open(const QByteArray &bytes, QString *error, qint64 totalLimit)
{
    Close();
    m_overTotal = false;
    m_impl = new Impl;
    m_impl->File.Bytes = bytes;
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenMemory;
    functions.zread_file = ReadMemory;
    functions.zwrite_file = WriteMemory;
    functions.ztell64_file = TellMemory;
    functions.zseek64_file = SeekMemory;
    functions.zclose_file = CloseMemory;
    functions.zerror_file = ErrorMemory;
    // minizip copies the function table, so the local one may go, but it keeps this address: Impl
    // must stay where it is while the handle is open.
    functions.opaque = &m_impl->File;
    m_impl->Handle = unzOpen2_64("memory", &functions);
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        // Drops the entries read so far, so a failed Open leaves no half-read directory behind.
        Close();
        return false;
    };
    // The fault for every failure below that does not set a more exact one; only the end of the
    // method sets None.
    m_fault = TZipFault::Damaged;
    if (!m_impl->Handle) {
        m_fault = TZipFault::NotArchive;
        return fail(QStringLiteral("not a ZIP archive"));
    }
    for (int rc = unzGoToFirstFile(m_impl->Handle); rc != UNZ_END_OF_LIST_OF_FILE; rc = unzGoToNextFile(m_impl->Handle)) {
        if (rc != UNZ_OK)
            return fail(Reason(rc));
        unz_file_info64 info{};
        char name[1024];
        rc = unzGetCurrentFileInfo64(m_impl->Handle, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK)
            return fail(Reason(rc));
        // The length comes from the directory, not from a terminating zero; a name longer than
        // 1023 bytes is cut there.
        const QByteArray raw(name, int(qMin<uLong>(info.size_filename, sizeof name - 1)));
        TZipEntry entry;
        // Bit 11 marks UTF-8 names; the others come from Hungarian Windows,
        // whose archivers write the OEM code page.
        entry.Name = (info.flag & 0x800) ? QString::fromUtf8(raw) : CodePage::Decode(CodePage::Id::Oem852, raw);
        entry.Name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry.Attributes = quint32(info.external_fa);
        const tm_unz &t = info.tmu_date;
        // minizip counts months from 0 and QDate from 1: December arrives as 11 and becomes 12.
        entry.Modified = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                                   QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)), Qt::LocalTime);
        // A stated size beyond what a signed count holds stays at its top.
        entry.UncompressedSize = info.uncompressed_size > ZPOS64_T(std::numeric_limits<qint64>::max())
                                     ? std::numeric_limits<qint64>::max()
                                     : qint64(info.uncompressed_size);
        // Either mark is enough: the directory attribute or a trailing slash. Backslashes must
        // have been replaced by now, or a name ending in one would miss the second test.
        entry.IsFolder = (entry.Attributes & 0x10) != 0 || entry.Name.endsWith(QLatin1Char('/'));
        // Remembered so that Extract can jump straight to the entry instead of walking the
        // directory again.
        unz64_file_pos position{};
        if (unzGetFilePos64(m_impl->Handle, &position) != UNZ_OK)
            return fail(QStringLiteral("damaged directory"));
        m_impl->Positions.push_back(position);
        m_impl->Streams.push_back({quint32(info.crc), int(info.compression_method), quint32(info.flag)});
        m_entries.append(entry);
    }
    if (totalLimit != NoTotalLimit) {
        // Every entry counts, folders too: entries may share one stream, and
        // a folder's entry can be read like any other.
        qint64 stated = 0;
        for (const TZipEntry &entry : m_entries) {
            // Compared by subtraction, so that huge stated sizes cannot overflow the sum. With a
            // limit of 100 and 60 counted, an entry of 40 gives 100 and passes; one of 50 is above
            // the 40 left and gives 101, which is refused.
            stated = entry.UncompressedSize > totalLimit - stated ? totalLimit + 1 : stated + entry.UncompressedSize;
            if (stated > totalLimit) {
                m_overTotal = true;
                m_fault = TZipFault::OverTotal;
                return fail(QStringLiteral("the entries unpack to more than %1 MB").arg(totalLimit >> 20));
            }
        }
    }
    m_totalLimit = totalLimit;
    m_fault = TZipFault::None;
    return true;
}

std::optional<QByteArray> TZipArchive::Extract(qsizetype index, qint64 limit, QString *error,
                                               const std::function<bool(qint64)> &progress)
{
    // Cleared before the first check, so that these tell of this call alone even when it is
    // refused at once.
    m_overTotal = false;
    m_cancelled = false;
    m_fault = TZipFault::None;
    const auto fail = [&](TZipFault fault, const QString &reason) -> std::optional<QByteArray> {
        m_fault = fault;
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!IsOpen() || index < 0 || index >= m_entries.size())
        return fail(TZipFault::Damaged, QStringLiteral("no such entry"));
    // What is left of the total limit bounds the entry as its own limit does.
    const qint64 left = m_totalLimit - m_unpacked;
    // With a total of 100, 70 already unpacked and an entry limit of 50, 30 are left: the total
    // binds and limit becomes 30. When both are equal the entry's own limit is blamed, so the
    // fault is TooLarge.
    const bool totalBinds = left < limit;
    limit = qMin(limit, left);
    const auto tooLarge = [&]() {
        m_overTotal = totalBinds;
        return fail(totalBinds ? TZipFault::OverTotal : TZipFault::TooLarge,
                    totalBinds ? QStringLiteral("the entries unpack to more than %1 MB").arg(m_totalLimit >> 20)
                               : QStringLiteral("entry too large"));
    };
    const qint64 stated = m_entries[index].UncompressedSize;
    // Refused before anything is read when the total binds; a stated size above the entry's own
    // limit is met only while unpacking.
    if (totalBinds && stated > limit)
        return tooLarge();
    const Impl::Stated &stream = m_impl->Streams[size_t(index)];
    // Bit 0 of the flags marks an encrypted entry, whose bytes would not inflate without its
    // password.
    if (stream.Flags & 1)
        return fail(TZipFault::Encrypted, QStringLiteral("the entry is encrypted"));
    if (stream.Method != 0 && stream.Method != Z_DEFLATED)
        return fail(TZipFault::UnknownMethod, QStringLiteral("compression method %1 is not known").arg(stream.Method));
    unz64_file_pos position = m_impl->Positions[size_t(index)];
    if (unzGoToFilePos64(m_impl->Handle, &position) != UNZ_OK)
        return fail(TZipFault::Damaged, QStringLiteral("damaged directory"));
    // The stream is read as it is stored and inflated here, so that what it
    // holds is measured against what the directory states of it: minizip
    // stops at the stated size and then reports every difference as one
    // check-sum error.
    int method = 0;
    int level = 0;
    // The last argument asks for the raw stream, so minizip neither inflates it nor compares the
    // check sum; both are done below.
    int rc = unzOpenCurrentFile2(m_impl->Handle, &method, &level, 1);
    if (rc != UNZ_OK)
        return fail(TZipFault::Damaged, Reason(rc));
    // Frees zlib's state on every return path; Open keeps inflateEnd from running on a stream that
    // was never set up.
    struct Inflater {
        z_stream Z{};
        bool Open = false;
        ~Inflater()
        {
            if (Open)
                inflateEnd(&Z);
        }
    } inflater;
    if (method == Z_DEFLATED) {
        // Negative window bits mean a bare deflate stream: ZIP stores it without the zlib header
        // and trailer.
        if (inflateInit2(&inflater.Z, -MAX_WBITS) != Z_OK) {
            unzCloseCurrentFile(m_impl->Handle);
            return fail(TZipFault::Damaged, QStringLiteral("the stream cannot be inflated"));
        }
        inflater.Open = true;
    }
    const auto close = [&] { unzCloseCurrentFile(m_impl->Handle); };
    QByteArray bytes;
    // A stored stream has no end mark of its own, so only its length is checked; a deflated one
    // must reach Z_STREAM_END.
    bool ended = method != Z_DEFLATED;
    char packed[65536];
    char buffer[65536];
    // Accepts one unpacked block or names the fault. The limit is tested before the stated size:
    // with a limit of 100 and 80 stated, 120 bytes in one block are TooLarge and 90 are
    // LongerThanStated.
    const auto take = [&](const char *data, qint64 n) -> std::optional<TZipFault> {
        // Counted as it inflates: the stated size may lie.
        if (bytes.size() + n > limit)
            return TZipFault::TooLarge;
        if (bytes.size() + n > stated)
            return TZipFault::LongerThanStated;
        bytes.append(data, qsizetype(n));
        // The block is already in bytes when progress is asked, so a cancelled entry still counts
        // it. Empty blocks are not reported.
        if (n > 0 && progress && !progress(bytes.size()))
            return TZipFault::Cancelled;
        return std::nullopt;
    };
    const auto refuse = [&](TZipFault fault) -> std::optional<QByteArray> {
        close();
        // Blocks accepted before the refusal use up the total limit too, so repeated failing calls
        // cannot unpack without end.
        m_unpacked += bytes.size();
        if (fault == TZipFault::TooLarge)
            return tooLarge();
        if (fault == TZipFault::Cancelled) {
            m_cancelled = true;
            return fail(fault, QStringLiteral("cancelled"));
        }
        if (fault == TZipFault::LongerThanStated)
            return fail(fault, QStringLiteral("the entry holds more than the %1 bytes its directory states").arg(stated));
        return fail(fault, QStringLiteral("the stream is damaged"));
    };
    for (;;) {
        rc = unzReadCurrentFile(m_impl->Handle, packed, sizeof packed);
        if (rc < 0)
            return refuse(TZipFault::Damaged);
        if (rc == 0)
            break;
        if (method != Z_DEFLATED) {
            if (const auto fault = take(packed, rc))
                return refuse(*fault);
        } else if (!ended) {
            // Bytes after the end of the deflated stream are not read.
            inflater.Z.next_in = reinterpret_cast<Bytef *>(packed);
            inflater.Z.avail_in = uInt(rc);
            // One packed block may inflate to many times its size, so the output buffer is emptied
            // until the input is used up. A full output buffer means that more may be waiting
            // inside zlib, even with no input left.
            do {
                inflater.Z.next_out = reinterpret_cast<Bytef *>(buffer);
                inflater.Z.avail_out = sizeof buffer;
                const int z = inflate(&inflater.Z, Z_NO_FLUSH);
                // Z_BUF_ERROR only says that no progress was possible, as when the last call
                // filled the buffer exactly and nothing remained; the loop then ends with an empty
                // block.
                if (z != Z_OK && z != Z_STREAM_END && z != Z_BUF_ERROR)
                    return refuse(TZipFault::Damaged);
                if (const auto fault = take(buffer, qint64(sizeof buffer - inflater.Z.avail_out)))
                    return refuse(*fault);
                ended = z == Z_STREAM_END;
            } while (!ended && (inflater.Z.avail_in > 0 || inflater.Z.avail_out == 0));
        }
    }
    close();
    m_unpacked += bytes.size();
    if (!ended)
        return fail(TZipFault::ShorterThanStated, QStringLiteral("the stream is cut short after %1 of its %2 bytes")
                                                        .arg(bytes.size())
                                                        .arg(stated));
    // Only a shortfall can be left here, since take refuses a block that passes the stated size.
    if (bytes.size() < stated)
        return fail(TZipFault::ShorterThanStated,
                    QStringLiteral("the entry holds %1 of the %2 bytes its directory states").arg(bytes.size()).arg(stated));
    // The inner call gives zlib's starting value; an empty entry keeps it as its check sum.
    const quint32 crc = quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()),
                                      uInt(bytes.size())));
    if (crc != stream.Crc)
        return fail(TZipFault::Checksum, QStringLiteral("the check sum does not match"));
    // An entry of no bytes comes back as an empty array, which callers must tell from nullopt, the
    // refusal.
    return bytes;
}
