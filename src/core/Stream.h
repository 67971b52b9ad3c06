#pragma once

#include "core/LargePages.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <vector>

class TMultiLanguageStringItem;

// Byte streams of the stored forms. TMemoryStream is a growable buffer with a
// size and a position; writing past the end grows it.
class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to count bytes at the position; returns how many were read.
    virtual qint64 Read(void *buffer, qint64 count) = 0;
    // Writes count bytes at the position, growing the stream as needed.
    virtual void Write(const void *buffer, qint64 count) = 0;
    virtual qint64 Position() const = 0;
    virtual void SetPosition(qint64 pos) = 0;
    virtual qint64 Size() const = 0;

    void Seek(qint64 pos) { SetPosition(pos); }
    qint64 Remaining() const { return Size() > Position() ? Size() - Position() : 0; }
    // Reads exactly count bytes or raises the read error.
    void ReadBuffer(void *buffer, qint64 count);
    void WriteBuffer(const void *buffer, qint64 count) { Write(buffer, count); }
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray data) : m_data(std::move(data)), m_size(m_data.size()) {}

    qint64 Read(void *buffer, qint64 count) override;
    void Write(const void *buffer, qint64 count) override;
    qint64 Position() const override { return m_pos; }
    void SetPosition(qint64 pos) override { m_pos = pos < 0 ? 0 : pos; }
    qint64 Size() const override { return m_size; }

    void SetSize(qint64 size);
    void Clear();
    const QByteArray &Data() const;
    void SetData(QByteArray data);
    // Appends the whole content of another stream at the position.
    void CopyFrom(const TMemoryStream &other);

    // Write without the virtual call: when the buffer already has room the
    // bytes are copied in place, otherwise Write grows it.
    void WriteDirect(const void *buffer, qint64 count)
    {
        const qint64 end = m_pos + count;
        if (count > 0 && end <= m_data.size() && m_pos <= m_size) {
            std::memcpy(m_data.data() + m_pos, buffer, size_t(count));
            Written(end);
        } else {
            TMemoryStream::Write(buffer, count);
        }
    }
    // A fixed-size value in little-endian order.
    template <typename T>
    void WriteLittleEndian(T value)
    {
        unsigned char buf[sizeof(T)];
        qToLittleEndian<T>(value, buf);
        WriteDirect(buf, sizeof(T));
    }
    // Reads a fixed-size value in little-endian order without the virtual
    // calls; false, with nothing read, when fewer bytes remain (the caller
    // then takes the checked path, which raises the read error).
    template <typename T>
    bool ReadLittleEndian(T &value)
    {
        if (m_pos < 0 || m_size - m_pos < qint64(sizeof(T)))
            return false;
        value = qFromLittleEndian<T>(m_data.constData() + m_pos);
        m_pos += qint64(sizeof(T));
        return true;
    }
    // The bytes from the position to the size, for readers that take them
    // in place.
    const char *DirectData() const { return m_data.constData() + m_pos; }
    qint64 DirectRemaining() const { return m_size > m_pos ? m_size - m_pos : 0; }
    qint64 DirectPosition() const { return m_pos; }
    void SetDirectPosition(qint64 pos) { m_pos = pos < 0 ? 0 : pos; }

protected:
    // Makes the stream reach at least end, zero-filled between its former
    // size and the position; the buffer grows at least twofold, so that
    // writing value by value does not copy the content again and again.
    // Returns the start of the data.
    char *GrowTo(qint64 end);
    // The bytes up to end are written: the position moves there, and the
    // size with it when it was shorter.
    // The buffer's full length, room beyond the size included, and its
    // start for writing.
    qint64 DataCapacity() const { return m_data.size(); }
    char *MutableData() { return m_data.data(); }
    void Written(qint64 end)
    {
        m_pos = end;
        if (end > m_size)
            m_size = end;
    }

private:
    // The buffer; while the stream is written it may reach beyond the size,
    // the room for the next writes. Data() cuts it to the size.
    mutable QByteArray m_data;
    qint64 m_size = 0;
    qint64 m_pos = 0;
};

// The memory stream of every binary form. While the old-format flag is set a
// record of an older class version is being read: strings are then code page
// 1250 text, and the string writers write nothing.
class MyMemoryStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;

    // The encoded form of one stream text, zero byte included, must fit the
    // signed 16-bit count.
    static constexpr int MaxStringBytes = 32767;

    bool OldFormat() const { return m_oldFormat; }
    void SetOldFormat(bool old) { m_oldFormat = old; }

    MyMemoryStream &ReadString(QString &text)
    {
        // Most stored texts are empty, a count of one and the zero byte:
        // those take no decoding.
        const char *at = DirectData();
        if (!m_oldFormat && DirectRemaining() >= 3 && at[0] == 1 && at[1] == 0 && at[2] == 0) {
            text = EmptyStoredText();
            SetDirectPosition(DirectPosition() + 3);
            return *this;
        }
        return ReadDecodedString(text);
    }
    MyMemoryStream &WriteString(const QString &text);
    // The narrow form, in the system's ANSI code page.
    MyMemoryStream &WriteAnsiString(const QString &text);
    MyMemoryStream &ReadAnsiString(QString &text);
    MyMemoryStream &ReadStringProperty(QStringList &lines);
    MyMemoryStream &WriteStringProperty(const QStringList &lines);
    // A multi-language text keeps only its base text in the stream; reading
    // stores it under the device-database language (MultiLanguageString.cpp).
    MyMemoryStream &WriteMultiLanguageText(const TMultiLanguageStringItem &item);
    MyMemoryStream &ReadMultiLanguageText(TMultiLanguageStringItem &item);

    // The empty text as reading decodes it, the same each time.
    static const QString &EmptyStoredText();

private:
    MyMemoryStream &ReadDecodedString(QString &text);
    QByteArray ReadStringBytes();
    // The same bytes in place, valid until the stream changes.
    QByteArrayView ReadStringView();
    void WriteStringBytes(const QByteArray &bytes);

    bool m_oldFormat = false;
};

// Whether the bytes of a stored text can be one: UTF-8 where texts are
// (utf8), and no control character but the tab and the line breaks. Every
// reader of stored texts refuses others as damage.
bool StoredTextBytesHold(QByteArrayView bytes, bool utf8);

// The texts read while one is installed (the loading of a set of items that
// repeat the same names: pipe types, media, the connection names the
// sections meeting at a node share) are decoded once each: a text read again
// shares the data of the first one read, so that it costs neither an
// allocation nor, later, a free. The table keeps each text's stored bytes
// and holds a reference to its data until it is destroyed; values never
// differ from a fresh decoding.
class StoredTextTable {
public:
    StoredTextTable();
    ~StoredTextTable();
    StoredTextTable(const StoredTextTable &) = delete;
    StoredTextTable &operator=(const StoredTextTable &) = delete;

    // The installed table, or null.
    static StoredTextTable *Current();
    // The text of the UTF-8 bytes, decoded the first time.
    QString Shared(QByteArrayView bytes);
    // The texts of two such byte runs, as Shared gives them one after the
    // other; the two look-ups wait for memory together rather than each in
    // turn.
    void SharedPair(QByteArrayView first, QByteArrayView second, QString &firstText, QString &secondText);

private:
    struct Entry {
        // Where the stored bytes are kept in m_bytes; -1 for an ASCII text,
        // which is compared with its decoded form itself.
        qsizetype Offset = -1;
        QString Text;
    };
    // Open addressing over the entries: a slot holds an entry's hash and its
    // index + 1 (0: free). The table is a power of two long, at most half
    // full, so that a probe ends soon at a free slot.
    struct Slot {
        quint32 Hash = 0;
        quint32 Index = 0;
    };
    void Grow();
    // Whether the entry of the used slot at holds the text of the bytes.
    bool Matches(size_t at, QByteArrayView bytes) const;
    // From the slot at on along the probe: the slot of the bytes' entry,
    // or the free slot that ends the probe.
    size_t Probe(quint32 hash, QByteArrayView bytes, size_t at) const;
    // The first slot on the probe of the hash that bears it, or the free
    // slot that ends the probe.
    size_t FirstOfHash(quint32 hash) const;
    // Decodes the bytes into a new entry placed at the free slot at.
    const QString &Insert(size_t at, quint32 hash, QByteArrayView bytes);

    // On large pages once they grow large: the look-ups land anywhere in them.
    LargePageVector<Slot> m_slots;
    LargePageVector<Entry> m_entries;
    std::vector<char> m_bytes;
    StoredTextTable *m_previous;
};

// Raises the read error when the position has reached the size.
void CheckStreamEnd(TStream &stream);

TStream &StreamReadByte(TStream &stream, quint8 &value);
TStream &StreamReadBool(TStream &stream, bool &value);
TStream &StreamReadShort(TStream &stream, qint16 &value);
TStream &StreamReadUShort(TStream &stream, quint16 &value);
TStream &StreamReadInt(TStream &stream, qint32 &value);
TStream &StreamReadFloat(TStream &stream, float &value);
TStream &StreamReadDouble(TStream &stream, double &value);
TStream &StreamWriteByte(TStream &stream, quint8 value);
TStream &StreamWriteShort(TStream &stream, qint16 value);
TStream &StreamWriteInt(TStream &stream, qint32 value);
TStream &StreamWriteFloat(TStream &stream, float value);
TStream &StreamWriteDouble(TStream &stream, double value);
// The same readers for memory streams, inline; the end of the data takes the
// checked path above.
inline TStream &StreamReadByte(TMemoryStream &stream, quint8 &value)
{
    return stream.ReadLittleEndian(value) ? stream : StreamReadByte(static_cast<TStream &>(stream), value);
}
inline TStream &StreamReadBool(TMemoryStream &stream, bool &value)
{
    quint8 byte;
    if (!stream.ReadLittleEndian(byte))
        return StreamReadBool(static_cast<TStream &>(stream), value);
    value = byte != 0;
    return stream;
}
inline TStream &StreamReadShort(TMemoryStream &stream, qint16 &value)
{
    return stream.ReadLittleEndian(value) ? stream : StreamReadShort(static_cast<TStream &>(stream), value);
}
inline TStream &StreamReadUShort(TMemoryStream &stream, quint16 &value)
{
    return stream.ReadLittleEndian(value) ? stream : StreamReadUShort(static_cast<TStream &>(stream), value);
}
inline TStream &StreamReadInt(TMemoryStream &stream, qint32 &value)
{
    return stream.ReadLittleEndian(value) ? stream : StreamReadInt(static_cast<TStream &>(stream), value);
}
// A stored float is a number: the bits of NAN and the infinities (every
// exponent bit set) are refused by the readers and the writers alike, naming
// the offset of the value.
[[noreturn]] void RaiseNotANumber(const TStream &stream, qint64 offset);
constexpr bool IsNonFiniteFloatBits(quint32 bits)
{
    return (bits & 0x7F800000u) == 0x7F800000u;
}
constexpr bool IsNonFiniteDoubleBits(quint64 bits)
{
    return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}
inline TStream &StreamReadFloat(TMemoryStream &stream, float &value)
{
    quint32 bits;
    if (!stream.ReadLittleEndian(bits))
        return StreamReadFloat(static_cast<TStream &>(stream), value);
    if (IsNonFiniteFloatBits(bits)) [[unlikely]]
        RaiseNotANumber(stream, stream.DirectPosition() - 4);
    std::memcpy(&value, &bits, 4);
    return stream;
}
inline TStream &StreamReadDouble(TMemoryStream &stream, double &value)
{
    quint64 bits;
    if (!stream.ReadLittleEndian(bits))
        return StreamReadDouble(static_cast<TStream &>(stream), value);
    if (IsNonFiniteDoubleBits(bits)) [[unlikely]]
        RaiseNotANumber(stream, stream.DirectPosition() - 8);
    std::memcpy(&value, &bits, 8);
    return stream;
}
// The same writers for memory streams, inline.
inline TStream &StreamWriteByte(TMemoryStream &stream, quint8 value)
{
    stream.WriteDirect(&value, 1);
    return stream;
}
inline TStream &StreamWriteShort(TMemoryStream &stream, qint16 value)
{
    stream.WriteLittleEndian<qint16>(value);
    return stream;
}
inline TStream &StreamWriteInt(TMemoryStream &stream, qint32 value)
{
    stream.WriteLittleEndian<qint32>(value);
    return stream;
}
inline TStream &StreamWriteFloat(TMemoryStream &stream, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    if (IsNonFiniteFloatBits(bits)) [[unlikely]]
        RaiseNotANumber(stream, stream.DirectPosition());
    stream.WriteLittleEndian<quint32>(bits);
    return stream;
}
inline TStream &StreamWriteDouble(TMemoryStream &stream, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    if (IsNonFiniteDoubleBits(bits)) [[unlikely]]
        RaiseNotANumber(stream, stream.DirectPosition());
    stream.WriteLittleEndian<quint64>(bits);
    return stream;
}
// Moves the position by count bytes; no end check.
TStream &StreamSkip(TStream &stream, qint32 count);

// Writes the tag and a placeholder for the length; returns the placeholder's
// position for StreamEndChunk.
qint64 StreamBeginChunk(TStream &stream, qint16 tag);
// Fills the placeholder with the body's length and returns to the end. A body
// longer than a signed 16-bit length can hold raises.
void StreamEndChunk(TStream &stream, qint64 placeholder);
// Writes the end tag of a record of chunks.
void StreamEndRecord(TStream &stream);

// The same for memory streams, inline.
inline qint64 StreamBeginChunk(TMemoryStream &stream, qint16 tag)
{
    // The tag and a zero length in one write.
    const quint32 head = quint32(quint16(tag));
    stream.WriteLittleEndian<quint32>(head);
    return stream.DirectPosition() - 2;
}
[[noreturn]] void RaiseChunkTooLong(qint64 length);
inline void StreamEndChunk(TMemoryStream &stream, qint64 placeholder)
{
    const qint64 e = stream.DirectPosition();
    const qint64 length = e - placeholder - 2;
    if (length > 32767 || length < 0)
        RaiseChunkTooLong(length);
    stream.SetDirectPosition(placeholder);
    stream.WriteLittleEndian<qint16>(qint16(length));
    stream.SetDirectPosition(e);
}
inline void StreamEndRecord(TMemoryStream &stream)
{
    stream.WriteLittleEndian<qint16>(0);
}

// Walks a record of chunks. Next() leaves the previous chunk at its end (by its
// length, whatever the caller read of it), reads the next tag and length and
// answers false at the end tag. A length below 0 or past the stream, or a body
// read beyond its length, raises the read error, so a damaged or newer record
// can neither shift nor loop the reader.
// Its own read errors (a length that points backwards or past the stream, a
// body read beyond its length) name the chunk's tag as the record and the
// offset of the tag or of the overrun.
void NoteChunkLeftUnread(qint16 tag, qint64 start, qint64 readTo, qint64 end);

class ChunkReader {
public:
    explicit ChunkReader(TStream &stream);
    ~ChunkReader();
    ChunkReader(const ChunkReader &) = delete;
    ChunkReader &operator=(const ChunkReader &) = delete;

    bool Next()
    {
        // The common step in place: a memory stream left within the chunk's
        // body (read, or nothing of it read when it is empty), and the next
        // tag, not the end, with a length the data holds. Anything else, and
        // every error, takes the checked path from the same state.
        if (m_memory) {
            const qint64 pos = m_memory->DirectPosition();
            if (m_end < 0 || (pos <= m_end && (m_length <= 0 || pos != m_body))) {
                if (pos != m_end && m_end >= 0) [[unlikely]]
                    NoteChunkLeftUnread(m_tag, m_body - 4, pos, m_end);
                const qint64 at = m_end >= 0 ? m_end : pos;
                const qint64 size = m_memory->TMemoryStream::Size();
                if (size - at >= 4) {
                    const char *p = m_memory->DirectData() + (at - pos);
                    const qint16 tag = qFromLittleEndian<qint16>(p);
                    const qint16 length = qFromLittleEndian<qint16>(p + 2);
                    if (tag != 0 && length >= 0 && at + 4 + length <= size) {
                        m_tag = tag;
                        m_length = length;
                        m_body = at + 4;
                        m_end = m_body + length;
                        m_memory->SetDirectPosition(m_body);
                        return true;
                    }
                }
            }
        }
        return NextChecked();
    }
    qint16 Tag() const { return m_tag; }
    qint32 Length() const { return m_length; }
    qint64 End() const { return m_end; }
    // True while the chunk holds bytes beyond the position: fields that a
    // later version appended to the chunk.
    bool HasMore() const { return m_stream.Position() < m_end; }
    // The current chunk's length does not count its body (a self-delimiting
    // block written after a length of 0): the caller reads the body, and the
    // next chunk starts where the caller stopped.
    void BodyFollows() { m_end = -1; }
    // The caller does not know the current chunk's tag. A body is handed to
    // the installed SkippedChunks by the next Next(); an empty chunk is
    // refused, since in records where an empty chunk announces a block that
    // follows it, a damaged tag would have that block read as chunks.
    void Unknown();

private:
    bool NextChecked();
    template <class Place>
    bool NextAt(Place &place);

    TStream &m_stream;
    // The same stream when it is a memory stream (looked up once: records
    // are read chunk by chunk from memory), else null.
    TMemoryStream *m_memory;
    qint16 m_tag = 0;
    qint32 m_length = 0;
    qint64 m_end = -1;
    // Where the current chunk's body starts: a chunk the caller left
    // untouched is one it does not know.
    qint64 m_body = -1;
    // The reader whose chunk this one's record may be the body of, and that
    // chunk's end when it is.
    ChunkReader *m_outer = nullptr;
    qint64 m_enclosingEnd = -1;
};

// A record is read to its end: the reader must stand exactly where the
// container says the record ends. Bytes left over mean that an end tag came
// early (a damaged record), and the item would lose what follows; that raises
// the read error naming the offset where reading stopped.
void RequireRecordEnd(const TStream &stream);

// The chunks of one stored item that its readers did not know. While a
// SkippedChunks is installed (the item base installs one around an item's
// loader), the readers of records of chunks hand it every chunk they skip;
// the item keeps those of its own top-level record and writes them back.
struct SkippedChunk {
    qint64 Start = 0;   // offset of the tag in the item's stream
    QByteArray Bytes;   // tag, length and body as stored
};

class SkippedChunks {
public:
    SkippedChunks();
    ~SkippedChunks();
    SkippedChunks(const SkippedChunks &) = delete;
    SkippedChunks &operator=(const SkippedChunks &) = delete;

    std::vector<SkippedChunk> Chunks;

private:
    SkippedChunks *m_previous;
};

// For a record read from bytes held apart from its item's stream (a copy of
// a chunk, parsed as it is used): there is no place to keep a chunk its
// reader does not know, so one raises the read error naming its offset.
void RefuseSkippedChunks(const SkippedChunks &skipped);

// Hands the bytes [start, end) of the stream (a whole chunk) to the installed
// SkippedChunks; nothing when none is installed. The position is kept.
void NoteSkippedChunk(TStream &stream, qint64 start, qint64 end);

// How a record of an older version was read, while a ChunkReadWatch is
// installed (the record check installs one around the reading of a record
// whose version word is older than the one its kind writes): a record of an
// older version holds only what that version wrote, so its readers take
// every chunk to its last byte, and its texts are in the old form. The
// readers of records of chunks note each chunk they stopped inside of, and
// the old-form string reader each text whose bytes are UTF-8 beyond ASCII
// (a text of the current form that the old form would garble).
struct ChunkLeftUnread {
    qint16 Tag = 0;
    qint64 Start = 0;  // offset of the tag in the stream read
    qint64 ReadTo = 0; // where its reader stopped
    qint64 End = 0;    // where the chunk ends
};

class ChunkReadWatch {
public:
    ChunkReadWatch();
    ~ChunkReadWatch();
    ChunkReadWatch(const ChunkReadWatch &) = delete;
    ChunkReadWatch &operator=(const ChunkReadWatch &) = delete;

    std::vector<ChunkLeftUnread> LeftUnread;
    // Offsets of the old-form texts that read as UTF-8 beyond ASCII.
    std::vector<qint64> NewFormTexts;

private:
    ChunkReadWatch *m_previous;
};

// Notes a chunk its reader stopped inside of with the installed
// ChunkReadWatch; nothing when none is installed or it was read to its end.
void NoteChunkLeftUnread(qint16 tag, qint64 start, qint64 readTo, qint64 end);
// True when a watch is installed (the readers note nothing otherwise).
bool ChunkReadWatched();
// Notes an old-form text at the offset whose bytes are UTF-8 beyond ASCII.
void NoteOldFormText(qint64 offset, QByteArrayView bytes);

// The starts of the chunks of the record that begins at the offset: true when
// the bytes from there are exactly one record of chunks up to their end.
// Lengths are read unsigned.
bool TopLevelChunkStarts(const QByteArray &bytes, qint64 from, std::vector<qint64> &starts);

// The text of IDS_VERSIONERR with its first "%i" replaced by the version.
QString VersionErrorText(qint32 version);

// The version check of a class's loader: true when the version lies within
// [minVersion, maxVersion]; otherwise shows the version error followed by the
// class's name in brackets ("[Material]") and answers false.
bool AcceptStreamVersion(qint32 version, qint32 minVersion, qint32 maxVersion, const QString &className);

// The exception of a read past the end of the data.
[[noreturn]] void RaiseReadError();
// The same, naming the stream's position as the offset where reading failed.
[[noreturn]] void RaiseReadError(const TStream &stream);
