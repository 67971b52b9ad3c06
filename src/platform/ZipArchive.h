#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

// One entry of a ZIP archive as its central directory describes it.
struct TZipEntry {
    // The path inside the archive, "/" between folders.
    QString Name;
    quint32 Attributes = 0;
    // The modification time the archive keeps, a local time without zone.
    QDateTime Modified;
    qint64 UncompressedSize = 0;
    bool IsFolder = false;
};

// Why Open or Extract refused, for the message a user reads.
enum class TZipFault {
    None,
    NotArchive,
    Damaged,           // a directory, header or stream that does not read
    Encrypted,
    UnknownMethod,     // neither stored nor deflated
    LongerThanStated,  // the entry unpacks to more than its stated size
    ShorterThanStated, // the entry unpacks to less, or its stream is cut short
    Checksum,          // the unpacked bytes are not those the check sum states
    TooLarge,          // beyond the entry's limit
    OverTotal,         // beyond the archive's total limit
    Cancelled,
};

// A ZIP archive held in memory, read through minizip. The archive is never
// written and no entry is extracted to disk.
class TZipArchive {
public:
    TZipArchive();
    ~TZipArchive();
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    // Opens the archive over a copy of the bytes and reads its directory;
    // false (with the reason) when they are no archive. With a total limit
    // the archive's entries together may unpack to no more than it: an
    // archive whose directory states more is refused here, and Extract
    // refuses an entry once the bytes it has inflated since Open would pass
    // the limit (the stated sizes are not trusted). OverTotal() then tells
    // the refusal from any other.
    bool Open(const QByteArray &bytes, QString *error = nullptr, qint64 totalLimit = NoTotalLimit);
    void Close();
    bool IsOpen() const;

    // What the last refusal of Open or Extract was; None after a success.
    TZipFault Fault() const { return m_fault; }
    // The last refusal of Open or Extract was the total limit's.
    bool OverTotal() const { return m_overTotal; }
    // The bytes Extract has inflated since Open.
    qint64 Unpacked() const { return m_unpacked; }

    qsizetype Count() const { return m_entries.size(); }
    const TZipEntry &Entry(qsizetype index) const { return m_entries[index]; }

    // The entry's bytes; none, with the reason (and Fault()), when the entry
    // cannot be inflated, unpacks to more or less than its stated size,
    // fails its check sum or is larger than the limit. The size the
    // directory states is not trusted: at most limit bytes are read.
    // Progress, when given, is told the entry's bytes inflated so far after
    // each block; when it returns false the entry is given up (Cancelled()).
    std::optional<QByteArray> Extract(qsizetype index, qint64 limit, QString *error = nullptr,
                                      const std::function<bool(qint64)> &progress = {});
    // The last Extract was given up by its progress.
    bool Cancelled() const { return m_cancelled; }

    // A limit no catalogue document comes near.
    static constexpr qint64 DefaultLimit = qint64(256) << 20;
    static constexpr qint64 NoTotalLimit = std::numeric_limits<qint64>::max();
    // What a catalogue archive's entries together may unpack to: the
    // spreadsheet reader's cap (SpreadsheetWorkbook::MaxUnpackedSize).
    static constexpr qint64 CatalogueTotalLimit = qint64(256) << 20;

private:
    struct Impl;
    Impl *m_impl = nullptr;
    QList<TZipEntry> m_entries;
    qint64 m_totalLimit = NoTotalLimit;
    qint64 m_unpacked = 0;
    bool m_overTotal = false;
    bool m_cancelled = false;
    TZipFault m_fault = TZipFault::None;
};
