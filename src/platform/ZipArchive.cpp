#include "ZipArchive.h"

#include "CodePage.h"

#include <minizip/unzip.h>

#include <cstring>
#include <vector>

namespace {

// The archive's bytes as the file minizip reads from.
struct MemoryFile {
    QByteArray Bytes;
    qint64 Position = 0;
};

voidpf OpenMemory(voidpf opaque, const void *, int mode)
{
    // Read only: minizip asks for nothing else when it unzips.
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    static_cast<MemoryFile *>(opaque)->Position = 0;
    return opaque;
}

uLong ReadMemory(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *file = static_cast<MemoryFile *>(stream);
    const qint64 left = file->Bytes.size() - file->Position;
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
    const qint64 target = base + qint64(offset);
    if (target < 0 || target > file->Bytes.size())
        return -1;
    file->Position = target;
    return 0;
}

int CloseMemory(voidpf, voidpf)
{
    return 0;
}

int ErrorMemory(voidpf, voidpf)
{
    return 0;
}

QString Reason(int code)
{
    return QStringLiteral("ZIP error %1").arg(code);
}

} // namespace

struct TZipArchive::Impl {
    MemoryFile File;
    unzFile Handle = nullptr;
    // Where each entry's local header is, in directory order.
    std::vector<unz64_file_pos> Positions;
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

void TZipArchive::Close()
{
    if (m_impl) {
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
    functions.opaque = &m_impl->File;
    m_impl->Handle = unzOpen2_64("memory", &functions);
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        Close();
        return false;
    };
    if (!m_impl->Handle)
        return fail(QStringLiteral("not a ZIP archive"));
    for (int rc = unzGoToFirstFile(m_impl->Handle); rc != UNZ_END_OF_LIST_OF_FILE; rc = unzGoToNextFile(m_impl->Handle)) {
        if (rc != UNZ_OK)
            return fail(Reason(rc));
        unz_file_info64 info{};
        char name[1024];
        rc = unzGetCurrentFileInfo64(m_impl->Handle, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        if (rc != UNZ_OK)
            return fail(Reason(rc));
        const QByteArray raw(name, int(qMin<uLong>(info.size_filename, sizeof name - 1)));
        TZipEntry entry;
        // Bit 11 marks UTF-8 names; the others come from Hungarian Windows,
        // whose archivers write the OEM code page.
        entry.Name = (info.flag & 0x800) ? QString::fromUtf8(raw) : CodePage::Decode(CodePage::Id::Oem852, raw);
        entry.Name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        entry.Attributes = quint32(info.external_fa);
        const tm_unz &t = info.tmu_date;
        entry.Modified = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                                   QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)), Qt::LocalTime);
        // A stated size beyond what a signed count holds stays at its top.
        entry.UncompressedSize = info.uncompressed_size > ZPOS64_T(std::numeric_limits<qint64>::max())
                                     ? std::numeric_limits<qint64>::max()
                                     : qint64(info.uncompressed_size);
        entry.IsFolder = (entry.Attributes & 0x10) != 0 || entry.Name.endsWith(QLatin1Char('/'));
        unz64_file_pos position{};
        if (unzGetFilePos64(m_impl->Handle, &position) != UNZ_OK)
            return fail(QStringLiteral("damaged directory"));
        m_impl->Positions.push_back(position);
        m_entries.append(entry);
    }
    if (totalLimit != NoTotalLimit) {
        // Every entry counts, folders too: entries may share one stream, and
        // a folder's entry can be read like any other.
        qint64 stated = 0;
        for (const TZipEntry &entry : m_entries) {
            stated = entry.UncompressedSize > totalLimit - stated ? totalLimit + 1 : stated + entry.UncompressedSize;
            if (stated > totalLimit) {
                m_overTotal = true;
                return fail(QStringLiteral("the entries unpack to more than %1 MB").arg(totalLimit >> 20));
            }
        }
    }
    m_totalLimit = totalLimit;
    return true;
}

std::optional<QByteArray> TZipArchive::Extract(qsizetype index, qint64 limit, QString *error,
                                               const std::function<bool(qint64)> &progress)
{
    m_overTotal = false;
    m_cancelled = false;
    const auto fail = [&](const QString &reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!IsOpen() || index < 0 || index >= m_entries.size())
        return fail(QStringLiteral("no such entry"));
    // What is left of the total limit bounds the entry as its own limit does.
    const qint64 left = m_totalLimit - m_unpacked;
    const bool totalBinds = left < limit;
    limit = qMin(limit, left);
    const auto tooLarge = [&]() {
        m_overTotal = totalBinds;
        return fail(totalBinds ? QStringLiteral("the entries unpack to more than %1 MB").arg(m_totalLimit >> 20)
                               : QStringLiteral("entry too large"));
    };
    if (totalBinds && m_entries[index].UncompressedSize > limit)
        return tooLarge();
    unz64_file_pos position = m_impl->Positions[size_t(index)];
    if (unzGoToFilePos64(m_impl->Handle, &position) != UNZ_OK)
        return fail(QStringLiteral("damaged directory"));
    int rc = unzOpenCurrentFile(m_impl->Handle);
    if (rc != UNZ_OK)
        return fail(Reason(rc));
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        rc = unzReadCurrentFile(m_impl->Handle, buffer, sizeof buffer);
        if (rc < 0) {
            unzCloseCurrentFile(m_impl->Handle);
            return fail(Reason(rc));
        }
        if (rc == 0)
            break;
        // Counted as it inflates: the stated size may lie.
        if (bytes.size() + rc > limit) {
            unzCloseCurrentFile(m_impl->Handle);
            m_unpacked += bytes.size();
            return tooLarge();
        }
        bytes.append(buffer, rc);
        if (progress && !progress(bytes.size())) {
            unzCloseCurrentFile(m_impl->Handle);
            m_unpacked += bytes.size();
            m_cancelled = true;
            return fail(QStringLiteral("cancelled"));
        }
    }
    m_unpacked += bytes.size();
    // Also checks the CRC once the whole entry has been read.
    rc = unzCloseCurrentFile(m_impl->Handle);
    if (rc != UNZ_OK)
        return fail(Reason(rc));
    return bytes;
}
