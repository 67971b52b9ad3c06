#include "Stream.h"

#include "Exception.h"
#include "Languages.h"
#include "Messages.h"
#include "StringList.h"
#include "platform/CodePage.h"

#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>

#include <cstring>
#include <typeinfo>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

void RaiseReadError()
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")));
}

void RaiseReadError(const TStream &stream)
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR"))).SetOffset(stream.Position());
}

namespace {

[[noreturn]] void RaiseChunkError(qint16 tag, qint64 offset)
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")))
        .AddRecord(QStringLiteral("chunk ") + QString::number(tag))
        .SetOffset(offset);
}

} // namespace

void TStream::ReadBuffer(void *buffer, qint64 count)
{
    const qint64 at = Position();
    if (count < 0 || Read(buffer, count) != count)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR"))).SetOffset(at);
}

qint64 TMemoryStream::Read(void *buffer, qint64 count)
{
    const qint64 n = qMin(count, Remaining());
    if (n <= 0)
        return 0;
    std::memcpy(buffer, m_data.constData() + m_pos, size_t(n));
    m_pos += n;
    return n;
}

void TMemoryStream::Write(const void *buffer, qint64 count)
{
    if (count <= 0)
        return;
    const qint64 end = m_pos + count;
    char *data = end > m_data.size() || m_pos > m_size ? GrowTo(end) : m_data.data();
    std::memcpy(data + m_pos, buffer, size_t(count));
    Written(end);
}

char *TMemoryStream::GrowTo(qint64 end)
{
    if (end > m_data.capacity())
        m_data.reserve(std::max<qint64>({end, 2 * m_data.capacity(), 64}));
    // The whole buffer is room to write into; only the size counts.
    if (m_data.size() < m_data.capacity())
        m_data.resize(m_data.capacity());
    char *data = m_data.data();
    // Only the bytes between the old end and the position stay unwritten.
    if (m_pos > m_size)
        std::memset(data + m_size, 0, size_t(std::min(m_pos, end) - m_size));
    return data;
}

const QByteArray &TMemoryStream::Data() const
{
    if (m_data.size() != m_size)
        m_data.truncate(m_size);
    return m_data;
}

void TMemoryStream::SetSize(qint64 size)
{
    size = qMax<qint64>(size, 0);
    if (size > m_size) {
        const qint64 pos = m_pos;
        m_pos = m_size;
        char *data = GrowTo(size);
        m_pos = pos;
        std::memset(data + m_size, 0, size_t(size - m_size));
    }
    m_size = size;
    if (m_pos > m_size)
        m_pos = m_size;
}

void TMemoryStream::Clear()
{
    m_data.clear();
    m_size = 0;
    m_pos = 0;
}

void TMemoryStream::SetData(QByteArray data)
{
    m_data = std::move(data);
    m_size = m_data.size();
    m_pos = 0;
}

void TMemoryStream::CopyFrom(const TMemoryStream &other)
{
    Write(other.m_data.constData(), other.m_size);
}

void CheckStreamEnd(TStream &stream)
{
    if (stream.Position() >= stream.Size())
        RaiseReadError(stream);
}

namespace {

// A memory stream behind a plain stream reference, found by its exact type
// (a cast would cost more than the read).
TMemoryStream *MemoryStreamOf(TStream &stream)
{
    const std::type_info &type = typeid(stream);
    return type == typeid(MyMemoryStream) || type == typeid(TMemoryStream) ? static_cast<TMemoryStream *>(&stream)
                                                                          : nullptr;
}

template <typename T>
T ReadLE(TStream &stream)
{
    if (TMemoryStream *memory = MemoryStreamOf(stream)) {
        T value;
        if (memory->ReadLittleEndian(value))
            return value;
    }
    CheckStreamEnd(stream);
    unsigned char buf[sizeof(T)];
    // The whole width must be there: a value cut off by the end of the data is
    // a damaged record, not a short value.
    stream.ReadBuffer(buf, sizeof(T));
    return qFromLittleEndian<T>(buf);
}

template <typename T>
void WriteLE(TStream &stream, T value)
{
    unsigned char buf[sizeof(T)];
    qToLittleEndian<T>(value, buf);
    stream.Write(buf, sizeof(T));
}

} // namespace

TStream &StreamReadByte(TStream &stream, quint8 &value)
{
    value = ReadLE<quint8>(stream);
    return stream;
}

TStream &StreamReadBool(TStream &stream, bool &value)
{
    value = ReadLE<quint8>(stream) != 0;
    return stream;
}

TStream &StreamReadShort(TStream &stream, qint16 &value)
{
    value = ReadLE<qint16>(stream);
    return stream;
}

TStream &StreamReadUShort(TStream &stream, quint16 &value)
{
    value = ReadLE<quint16>(stream);
    return stream;
}

TStream &StreamReadInt(TStream &stream, qint32 &value)
{
    value = ReadLE<qint32>(stream);
    return stream;
}

void RaiseNotANumber(const TStream &, qint64 offset)
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_STREAMNOTANUMBER"))).SetOffset(offset);
}

TStream &StreamReadFloat(TStream &stream, float &value)
{
    const quint32 bits = ReadLE<quint32>(stream);
    if (IsNonFiniteFloatBits(bits))
        RaiseNotANumber(stream, stream.Position() - 4);
    std::memcpy(&value, &bits, 4);
    return stream;
}

TStream &StreamReadDouble(TStream &stream, double &value)
{
    const quint64 bits = ReadLE<quint64>(stream);
    if (IsNonFiniteDoubleBits(bits))
        RaiseNotANumber(stream, stream.Position() - 8);
    std::memcpy(&value, &bits, 8);
    return stream;
}

TStream &StreamWriteByte(TStream &stream, quint8 value)
{
    stream.Write(&value, 1);
    return stream;
}

TStream &StreamWriteShort(TStream &stream, qint16 value)
{
    WriteLE<qint16>(stream, value);
    return stream;
}

TStream &StreamWriteInt(TStream &stream, qint32 value)
{
    WriteLE<qint32>(stream, value);
    return stream;
}

TStream &StreamWriteFloat(TStream &stream, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    if (IsNonFiniteFloatBits(bits))
        RaiseNotANumber(stream, stream.Position());
    WriteLE<quint32>(stream, bits);
    return stream;
}

TStream &StreamWriteDouble(TStream &stream, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    if (IsNonFiniteDoubleBits(bits))
        RaiseNotANumber(stream, stream.Position());
    WriteLE<quint64>(stream, bits);
    return stream;
}

TStream &StreamSkip(TStream &stream, qint32 count)
{
    stream.SetPosition(stream.Position() + count);
    return stream;
}

qint64 StreamBeginChunk(TStream &stream, qint16 tag)
{
    StreamWriteShort(stream, tag);
    const qint64 p = stream.Position();
    StreamWriteShort(stream, 0);
    return p;
}

void StreamEndChunk(TStream &stream, qint64 placeholder)
{
    const qint64 e = stream.Position();
    const qint64 length = e - placeholder - 2;
    if (length > 32767 || length < 0)
        RaiseChunkTooLong(length);
    stream.SetPosition(placeholder);
    StreamWriteShort(stream, qint16(length));
    stream.SetPosition(e);
}

void RaiseChunkTooLong(qint64 length)
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_CHUNKTOOLONG")) + QStringLiteral(" (%1)").arg(length));
}

void StreamEndRecord(TStream &stream)
{
    StreamWriteShort(stream, 0);
}

namespace {

// A stream's position, size and shorts: through the virtual calls, and for
// the memory streams (records are read chunk by chunk from memory) in place.
class StreamPlace {
public:
    explicit StreamPlace(TStream &stream) : m_stream(stream) {}
    qint64 Position() const { return m_stream.Position(); }
    qint64 Size() const { return m_stream.Size(); }
    void SetPosition(qint64 pos) { m_stream.SetPosition(pos); }
    void ReadShort(qint16 &value) { StreamReadShort(m_stream, value); }

private:
    TStream &m_stream;
};

class MemoryPlace {
public:
    explicit MemoryPlace(TMemoryStream &stream) : m_stream(stream) {}
    qint64 Position() const { return m_stream.TMemoryStream::Position(); }
    qint64 Size() const { return m_stream.TMemoryStream::Size(); }
    void SetPosition(qint64 pos) { m_stream.TMemoryStream::SetPosition(pos); }
    void ReadShort(qint16 &value) { StreamReadShort(m_stream, value); }

private:
    TMemoryStream &m_stream;
};

} // namespace

bool ChunkReader::NextChecked()
{
    if (m_memory) {
        MemoryPlace place(*m_memory);
        return NextAt(place);
    }
    StreamPlace place(m_stream);
    return NextAt(place);
}

template <class Place>
bool ChunkReader::NextAt(Place &place)
{
    if (m_end >= 0) {
        if (place.Position() > m_end)
            RaiseChunkError(m_tag, place.Position());
        // A body nobody read is a chunk of a tag the caller does not know.
        if (m_length > 0 && place.Position() == m_body)
            NoteSkippedChunk(m_stream, m_body - 4, m_end);
        else if (place.Position() != m_end)
            NoteChunkLeftUnread(m_tag, m_body - 4, place.Position(), m_end);

        place.SetPosition(m_end);
    }
    const qint64 start = place.Position();
    place.ReadShort(m_tag);
    if (m_tag == 0) {
        m_end = -1;
        m_body = -1;
        m_length = 0;
        // A record that is the body of an enclosing chunk fills it: an end
        // tag before the chunk's end would leave the rest of it unread.
        if (m_enclosingEnd >= 0 && place.Position() != m_enclosingEnd)
            RaiseChunkError(m_outer->m_tag, start);
        return false;
    }
    qint16 length = 0;
    place.ReadShort(length);
    if (length < 0 || place.Position() + length > place.Size())
        RaiseChunkError(m_tag, start);
    m_length = length;
    m_body = place.Position();
    m_end = m_body + length;
    return true;
}

namespace {

thread_local ChunkReader *InnermostChunkReader = nullptr;

} // namespace

ChunkReader::ChunkReader(TStream &stream)
    : m_stream(stream), m_memory(MemoryStreamOf(stream)), m_outer(InnermostChunkReader)
{
    // A record that starts where an enclosing reader's chunk body starts is
    // that chunk's body.
    if (m_outer && &m_outer->m_stream == &stream && m_outer->m_end >= 0 && m_outer->m_body == stream.Position())
        m_enclosingEnd = m_outer->m_end;
    InnermostChunkReader = this;
}

ChunkReader::~ChunkReader()
{
    InnermostChunkReader = m_outer;
}

void ChunkReader::Unknown()
{
    if (m_end >= 0 && m_length == 0)
        RaiseChunkError(m_tag, m_body - 4);
}

void RequireRecordEnd(const TStream &stream)
{
    if (stream.Position() != stream.Size())
        RaiseReadError(stream);
}

namespace {

thread_local SkippedChunks *CurrentSkippedChunks = nullptr;

} // namespace

SkippedChunks::SkippedChunks() : m_previous(CurrentSkippedChunks)
{
    CurrentSkippedChunks = this;
}

SkippedChunks::~SkippedChunks()
{
    CurrentSkippedChunks = m_previous;
}

namespace {

thread_local ChunkReadWatch *CurrentChunkReadWatch = nullptr;

// UTF-8 of at least one character beyond ASCII, and nothing else: what the
// current form writes, and what a code page 1250 text almost never is (a
// letter with an accent there is one byte of 0xC0 or more, followed by
// another letter, not by a byte of 0x80 .. 0xBF).
bool IsUtf8BeyondAscii(QByteArrayView bytes)
{
    bool beyond = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar c = uchar(bytes[i]);
        if (c == 0)
            break;
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int follow = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
        if (follow < 0)
            return false;
        for (int k = 1; k <= follow; ++k)
            if (i + k >= bytes.size() || (uchar(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        beyond = true;
        i += follow + 1;
    }
    return beyond;
}

} // namespace

ChunkReadWatch::ChunkReadWatch() : m_previous(CurrentChunkReadWatch)
{
    CurrentChunkReadWatch = this;
}

ChunkReadWatch::~ChunkReadWatch()
{
    CurrentChunkReadWatch = m_previous;
}

bool ChunkReadWatched()
{
    return CurrentChunkReadWatch != nullptr;
}

void NoteChunkLeftUnread(qint16 tag, qint64 start, qint64 readTo, qint64 end)
{
    if (!CurrentChunkReadWatch || readTo == end)
        return;
    CurrentChunkReadWatch->LeftUnread.push_back(ChunkLeftUnread{tag, start, readTo, end});
}

void NoteOldFormText(qint64 offset, QByteArrayView bytes)
{
    if (CurrentChunkReadWatch && IsUtf8BeyondAscii(bytes))
        CurrentChunkReadWatch->NewFormTexts.push_back(offset);
}

void RefuseSkippedChunks(const SkippedChunks &skipped)
{
    if (!skipped.Chunks.empty())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_UNREADNESTEDDATA"))).SetOffset(skipped.Chunks.front().Start);
}

void NoteSkippedChunk(TStream &stream, qint64 start, qint64 end)
{
    if (!CurrentSkippedChunks || start < 0 || end <= start || end > stream.Size())
        return;
    const qint64 at = stream.Position();
    SkippedChunk chunk;
    chunk.Start = start;
    chunk.Bytes.resize(end - start);
    stream.SetPosition(start);
    const qint64 got = stream.Read(chunk.Bytes.data(), end - start);
    stream.SetPosition(at);
    if (got == end - start)
        CurrentSkippedChunks->Chunks.push_back(std::move(chunk));
}

bool TopLevelChunkStarts(const QByteArray &bytes, qint64 from, std::vector<qint64> &starts)
{
    starts.clear();
    const auto shortAt = [&](qint64 at) {
        return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(bytes.constData()) + at);
    };
    qint64 at = from;
    while (at + 2 <= bytes.size()) {
        if (shortAt(at) == 0)
            return at + 2 == bytes.size();
        if (at + 4 > bytes.size())
            break;
        const qint64 end = at + 4 + shortAt(at + 2);
        if (end > bytes.size())
            break;
        starts.push_back(at);
        at = end;
    }
    return false;
}

QByteArray MyMemoryStream::ReadStringBytes()
{
    CheckStreamEnd(*this);
    const qint64 at = Position();
    qint16 n = 0;
    StreamReadShort(*this, n);
    if (n < 0 || n > Remaining())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR"))).SetOffset(at);
    QByteArray bytes(n, '\0');
    ReadBuffer(bytes.data(), n);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

void MyMemoryStream::WriteStringBytes(const QByteArray &bytes)
{
    const qint64 n = bytes.size() + 1;
    if (n > MaxStringBytes)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_STRINGTOOLONG")) + QStringLiteral(" (%1)").arg(n));
    StreamWriteShort(*this, qint16(n));
    Write(bytes.constData(), bytes.size());
    StreamWriteByte(*this, 0);
}

QByteArrayView MyMemoryStream::ReadStringView()
{
    if (DirectRemaining() == 0)
        RaiseReadError(*this);
    const qint64 at = DirectPosition();
    qint16 n = 0;
    StreamReadShort(*this, n);
    if (n < 0 || n > DirectRemaining())
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR"))).SetOffset(at);
    const char *bytes = DirectData();
    SetDirectPosition(DirectPosition() + n);
    // Most stored texts are empty: the zero byte alone.
    if (n == 1 && bytes[0] == 0)
        return QByteArrayView(bytes, 0);
    const void *zero = std::memchr(bytes, 0, size_t(n));
    return QByteArrayView(bytes, zero ? static_cast<const char *>(zero) - bytes : n);
}

namespace {

// UTF-8 text as QString::fromUtf8 decodes it; ASCII, the commonest stored
// text (names, sizes), is the same widened byte by byte, which costs less.
QString DecodeUtf8(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (quint8(c) >= 0x80)
            return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

thread_local StoredTextTable *CurrentStoredTextTable = nullptr;


// Short texts repeat from record to record (a pipe type, a size, a medium):
// one decoded recently is shared instead of being decoded and allocated
// again. The slots keep the bytes themselves, so a text seen once costs no
// allocation beyond its own.
QString DecodeSharedUtf8(QByteArrayView bytes)
{
    constexpr qsizetype longest = 30;
    if (bytes.isEmpty() && bytes.data())
        return MyMemoryStream::EmptyStoredText();
    if (StoredTextTable *table = CurrentStoredTextTable; table && !bytes.isEmpty())
        return table->Shared(bytes);
    if (bytes.isEmpty() || bytes.size() > longest)
        return QString::fromUtf8(bytes);
    struct Slot {
        char Bytes[longest];
        qsizetype Size = 0;
        QString Text;
    };
    thread_local std::array<Slot, 64> recent;
    quint32 hash = quint32(bytes.size());
    for (const char c : bytes)
        hash = hash * 31 + quint8(c);
    Slot &slot = recent[(hash ^ (hash >> 7)) & 63];
    if (slot.Size == bytes.size() && std::memcmp(slot.Bytes, bytes.data(), size_t(bytes.size())) == 0)
        return slot.Text;
    slot.Text = DecodeUtf8(bytes);
    std::memcpy(slot.Bytes, bytes.data(), size_t(bytes.size()));
    slot.Size = bytes.size();
    return slot.Text;
}

} // namespace

namespace {

// Eight bytes a step; the last one to seven in one word (two overlapping
// four-byte reads, or three single bytes). The hash only places a text in
// the table; texts are compared in full.
quint32 StoredTextHash(QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype n = bytes.size();
    quint64 hash = quint64(n) * 0x9E3779B97F4A7C15ull;
    const auto mix = [&hash](quint64 word) {
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 31;
    };
    for (; n >= 8; at += 8, n -= 8) {
        quint64 word;
        std::memcpy(&word, at, 8);
        mix(word);
    }
    if (n >= 4) {
        quint32 first, last;
        std::memcpy(&first, at, 4);
        std::memcpy(&last, at + n - 4, 4);
        mix(quint64(first) << 32 | last);
    } else if (n > 0) {
        mix(quint64(quint8(at[0])) << 16 | quint64(quint8(at[n >> 1])) << 8 | quint8(at[n - 1]));
    }
    return quint32(hash ^ (hash >> 32));
}

} // namespace

StoredTextTable::StoredTextTable() : m_previous(CurrentStoredTextTable)
{
    CurrentStoredTextTable = this;
}

StoredTextTable::~StoredTextTable()
{
    CurrentStoredTextTable = m_previous;
}

StoredTextTable *StoredTextTable::Current()
{
    return CurrentStoredTextTable;
}

void StoredTextTable::Grow()
{
    LargePageVector<Slot> old = std::move(m_slots);
    m_slots = LargePageVector<Slot>(old.empty() ? 1024 : 2 * old.size());
    const size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.Index == 0)
            continue;
        size_t at = slot.Hash & mask;
        while (m_slots[at].Index != 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

bool StoredTextTable::Matches(size_t at, QByteArrayView bytes) const
{
    const Entry &entry = m_entries[m_slots[at].Index - 1];
    if (entry.Offset < 0) {
        // ASCII: one UTF-16 unit per byte.
        if (entry.Text.size() != bytes.size())
            return false;
        const auto *units = reinterpret_cast<const char16_t *>(entry.Text.constData());
        qsizetype k = 0;
        while (k < bytes.size() && units[k] == char16_t(quint8(bytes[k])))
            ++k;
        return k == bytes.size();
    }
    return qsizetype(m_bytes.size()) - entry.Offset > bytes.size() &&
           std::memcmp(m_bytes.data() + entry.Offset, bytes.data(), size_t(bytes.size())) == 0 &&
           m_bytes[size_t(entry.Offset + bytes.size())] == 0;
}

size_t StoredTextTable::Probe(quint32 hash, QByteArrayView bytes, size_t at) const
{
    const size_t mask = m_slots.size() - 1;
    for (; m_slots[at].Index != 0; at = (at + 1) & mask)
        if (m_slots[at].Hash == hash && Matches(at, bytes))
            break;
    return at;
}

size_t StoredTextTable::FirstOfHash(quint32 hash) const
{
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (m_slots[at].Index != 0 && m_slots[at].Hash != hash)
        at = (at + 1) & mask;
    return at;
}

const QString &StoredTextTable::Insert(size_t at, quint32 hash, QByteArrayView bytes)
{
    Entry &entry = m_entries.emplace_back();
    // As DecodeUtf8 does, with the one look at the bytes.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x80; });
    entry.Text = ascii ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    if (!ascii) {
        // The bytes with a zero after them, which ends them where they are
        // compared.
        entry.Offset = qsizetype(m_bytes.size());
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        m_bytes.push_back(0);
    }
    m_slots[at] = Slot{hash, quint32(m_entries.size())};
    return entry.Text;
}

QString StoredTextTable::Shared(QByteArrayView bytes)
{
    if (2 * (m_entries.size() + 1) > m_slots.size())
        Grow();
    const quint32 hash = StoredTextHash(bytes);
    const size_t at = Probe(hash, bytes, hash & (m_slots.size() - 1));
    if (m_slots[at].Index != 0)
        return m_entries[m_slots[at].Index - 1].Text;
    return Insert(at, hash, bytes);
}

void StoredTextTable::SharedPair(QByteArrayView first, QByteArrayView second, QString &firstText,
                                 QString &secondText)
{
    if (2 * (m_entries.size() + 2) > m_slots.size())
        Grow();
    const size_t mask = m_slots.size() - 1;
    const quint32 hashes[2] = {StoredTextHash(first), StoredTextHash(second)};
    // Each step asks for what the next one reads of both texts: the
    // slots, the entries the probes reach first, the decoded texts.
    for (const quint32 hash : hashes)
        __builtin_prefetch(&m_slots[hash & mask]);
    const size_t candidates[2] = {FirstOfHash(hashes[0]), FirstOfHash(hashes[1])};
    const Entry *entries[2] = {};
    for (int k = 0; k < 2; ++k) {
        if (m_slots[candidates[k]].Index != 0) {
            entries[k] = &m_entries[m_slots[candidates[k]].Index - 1];
            __builtin_prefetch(entries[k]);
        }
    }
    for (const Entry *entry : entries) {
        if (!entry)
            continue;
        // An ASCII text is compared in its block, and its count written
        // there when it is shared.
        __builtin_prefetch(entry->Offset < 0 ? static_cast<const void *>(entry->Text.constData())
                                             : m_bytes.data() + entry->Offset);
    }
    // The probes go on from the slots reached: those before bear other
    // hashes. A text taken in first may lie on the second's probe, which
    // then starts again.
    size_t at = Probe(hashes[0], first, candidates[0]);
    const bool added = m_slots[at].Index == 0;
    firstText = added ? Insert(at, hashes[0], first) : m_entries[m_slots[at].Index - 1].Text;
    at = Probe(hashes[1], second, added ? hashes[1] & mask : candidates[1]);
    secondText = m_slots[at].Index == 0 ? Insert(at, hashes[1], second) : m_entries[m_slots[at].Index - 1].Text;
}

const QString &MyMemoryStream::EmptyStoredText()
{
    // The commonest text, decoded once.
    static const QString empty = QString::fromUtf8(QByteArrayView("", 0));
    return empty;
}

bool StoredTextBytesHold(QByteArrayView bytes, bool utf8)
{
    bool ascii = true;
    for (const char c : bytes) {
        const quint8 u = quint8(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            return false;
        ascii = ascii && u < 0x80;
    }
    return ascii || !utf8 || bytes.isValidUtf8();
}

MyMemoryStream &MyMemoryStream::ReadDecodedString(QString &text)
{
    // While a table is installed, a text with bytes before its zero that
    // the stream holds whole goes to the table straight from its place;
    // anything else is read from the same place below.
    if (StoredTextTable *table = CurrentStoredTextTable; table && !m_oldFormat) {
        const qint64 remaining = DirectRemaining();
        if (remaining >= 2) {
            const char *at = DirectData();
            const qint16 n = qFromLittleEndian<qint16>(at);
            if (n > 0 && n <= remaining - 2) {
                const char *bytes = at + 2;
                // The text ends at its first zero; a short one, the common
                // name or type, is looked through in place.
                qsizetype size = 0;
                if (n <= 32) {
                    while (size < n && bytes[size] != 0)
                        ++size;
                } else {
                    const void *zero = std::memchr(bytes, 0, size_t(n));
                    size = zero ? static_cast<const char *>(zero) - bytes : n;
                }
                if (size > 0) {
                    // Bytes that are no UTF-8 or control characters are
                    // damage: decoded, they would be written back as other
                    // bytes, or shown as what no text holds.
                    if (!StoredTextBytesHold(QByteArrayView(bytes, size), true))
                        RaiseReadError(*this);
                    SetDirectPosition(DirectPosition() + 2 + n);
                    text = table->Shared(QByteArrayView(bytes, size));
                    return *this;
                }
            }
        }
    }
    // Decoded in place: most stored texts are empty or short.
    const qint64 at = Position();
    const QByteArrayView bytes = ReadStringView();
    if (m_oldFormat && ChunkReadWatched()) [[unlikely]]
        NoteOldFormText(at, bytes);
    if (!StoredTextBytesHold(bytes, !m_oldFormat)) {
        Seek(at);
        RaiseReadError(*this);
    }
    text = m_oldFormat ? CodePage::Decode(CodePage::Id::Windows1250, bytes) : DecodeSharedUtf8(bytes);
    return *this;
}

MyMemoryStream &MyMemoryStream::ReadAnsiString(QString &text)
{
    text = CodePage::Decode(CodePage::Ansi, ReadStringBytes());
    return *this;
}

namespace {

// Encodes one UTF-16 unit above the ASCII range and answers the end of its
// bytes; null for a surrogate.
inline unsigned char *EncodeWideUnit(unsigned char *out, char16_t u)
{
    if (u < 0x800) {
        out[0] = (unsigned char)(0xC0 | (u >> 6));
        out[1] = (unsigned char)(0x80 | (u & 0x3F));
        return out + 2;
    }
    if ((u & 0xF800) == 0xD800)
        return nullptr;
    out[0] = (unsigned char)(0xE0 | (u >> 12));
    out[1] = (unsigned char)(0x80 | ((u >> 6) & 0x3F));
    out[2] = (unsigned char)(0x80 | (u & 0x3F));
    return out + 3;
}

} // namespace

MyMemoryStream &MyMemoryStream::WriteString(const QString &text)
{
    if (m_oldFormat)
        return *this;
    const qint64 start = DirectPosition();
    // UTF-8 takes at most three bytes per UTF-16 unit. At the end of the
    // stream the text is encoded straight into it, with room for the worst
    // case; elsewhere that room would overwrite what follows.
    // Surrogates take the long way, so that a lone one comes out as the
    // same replacement as before.
    const qsizetype size = text.size();
    const qint64 most = 3 * qint64(size) + 1;
    if (start != TMemoryStream::Size() || most > 4 * MaxStringBytes) {
        WriteStringBytes(text.toUtf8());
        return *this;
    }
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    const qint64 room = start + 2 + most;
    char *count = (room <= DataCapacity() ? MutableData() : GrowTo(room)) + start;
    auto *out = reinterpret_cast<unsigned char *>(count + 2);
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight units at a time while they are ASCII. The eight bytes stored
    // always fit: at least eight units remain, each with room for three.
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (i + 8 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const int ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(v, v));
        if (ascii == 0xFFFF) {
            out += 8;
            i += 8;
            continue;
        }
        const int k = std::countr_zero(unsigned(~ascii)) / 2;
        out += k;
        i += k;
        out = EncodeWideUnit(out, units[i]);
        if (!out) {
            // Nothing counts as written yet: the size still ends at the start.
            WriteStringBytes(text.toUtf8());
            return *this;
        }
        ++i;
    }
#endif
    // Four at a time while they are ASCII.
    while (i + 4 <= size) {
        quint64 four;
        std::memcpy(&four, units + i, 8);
        if ((four & Q_UINT64_C(0xFF80FF80FF80FF80)) != 0)
            break;
        out[0] = (unsigned char)units[i];
        out[1] = (unsigned char)units[i + 1];
        out[2] = (unsigned char)units[i + 2];
        out[3] = (unsigned char)units[i + 3];
        out += 4;
        i += 4;
    }
    for (; i < size; ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            *out++ = (unsigned char)u;
        } else if (!(out = EncodeWideUnit(out, u))) {
            WriteStringBytes(text.toUtf8());
            return *this;
        }
    }
    char *end = reinterpret_cast<char *>(out);
    const qint64 n = (end - (count + 2)) + 1;
    if (n > MaxStringBytes) {
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_STRINGTOOLONG")) + QStringLiteral(" (%1)").arg(n));
    }
    *end = 0;
    qToLittleEndian<qint16>(qint16(n), count);
    Written(start + 2 + n);
    return *this;
}

MyMemoryStream &MyMemoryStream::WriteAnsiString(const QString &text)
{
    if (!m_oldFormat)
        WriteStringBytes(CodePage::Encode(CodePage::Ansi, text));
    return *this;
}

MyMemoryStream &MyMemoryStream::ReadStringProperty(QStringList &lines)
{
    QString text;
    ReadString(text);
    lines = TextToStrings(text);
    return *this;
}

MyMemoryStream &MyMemoryStream::WriteStringProperty(const QStringList &lines)
{
    return WriteString(StringsToText(lines));
}

QString VersionErrorText(qint32 version)
{
    QString text = Languages().GetLanguageText(QStringLiteral("IDS_VERSIONERR"));
    const qsizetype at = text.indexOf(QLatin1String("%i"));
    if (at >= 0)
        text.replace(at, 2, QString::number(version));
    return text;
}

bool AcceptStreamVersion(qint32 version, qint32 minVersion, qint32 maxVersion, const QString &className)
{
    if (version >= minVersion && version <= maxVersion)
        return true;
    ShowMessageBox(nullptr, VersionErrorText(version) + QLatin1Char('[') + className + QLatin1Char(']'),
                   MB_ICONEXCLAMATION | MB_OK);
    return false;
}
