/*
 * Builds ZIP archives in memory, field by field, in which many directory entries can share one
 * piece of stored data. SharedStreamZip and OneEntryZip first make a raw deflate stream with zlib,
 * then hand it to ZipOverOneStream, which writes the local entry, the directory records and the
 * end record in that order. The stated size and check sum go into the headers as the caller gives
 * them and are not compared with the stream, so an archive can state values that its data does not
 * have.
 */
#include "SharedStreamZip.h"

#include <QList>
#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace {

// ZIP fields are little-endian, so the byte order is fixed here instead of taken from the host: 20
// goes out as 14 00.
void Put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QByteArray SharedStreamZip(int entries, qint64 unpackedBytes)
{
    // The stream: raw deflate of zeros, fed a megabyte at a time.
    QByteArray stream;
    uLong crc = crc32(0, nullptr, 0);
    {
        z_stream z{};
        // The negative window size makes zlib leave out its own header and trailer, as ZIP method
        // 8 wants bare deflate data.
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        const std::vector<unsigned char> zeros(1 << 20, 0);
        std::vector<unsigned char> out(1 << 16);
        qint64 left = unpackedBytes;
        int flush = Z_NO_FLUSH;
        do {
            // For 2621440 bytes the rounds take 1048576, 1048576 and 524288; the last brings left
            // to 0 and so finishes the stream. With unpackedBytes 0 a single round with no input
            // still writes a complete, empty stream.
            const uInt n = uInt(qMin<qint64>(left, qint64(zeros.size())));
            left -= n;
            crc = crc32(crc, zeros.data(), n);
            z.next_in = const_cast<unsigned char *>(zeros.data());
            z.avail_in = n;
            flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
            // A full output buffer means deflate may hold more, so it is called again until it
            // leaves room; only then may next_in be set to the next block.
            do {
                z.next_out = out.data();
                z.avail_out = uInt(out.size());
                deflate(&z, flush);
                stream.append(reinterpret_cast<const char *>(out.data()), qsizetype(out.size() - z.avail_out));
            } while (z.avail_out == 0);
        } while (flush != Z_FINISH);
        deflateEnd(&z);
    }
    // Index 0 gives "e001.xml"; the number is padded but not cut, so index 999 gives "e1000.xml".
    const auto name = [](int i) { return QByteArray("e") + QByteArray::number(i + 1).rightJustified(3, '0') + ".xml"; };
    QList<QByteArray> names;
    for (int i = 0; i < entries; ++i)
        names << name(i);
    return ZipOverOneStream(names, stream, 8, quint32(crc), unpackedBytes);
}

QByteArray ZipOverOneStream(const QList<QByteArray> &names, const QByteArray &stream, quint16 method,
                            quint32 statedCrc, qint64 statedSize)
{
    const quint16 time = 0, date = (45 << 9) | (1 << 5) | 1; // 2025-01-01
    QByteArray zip;
    // The one local entry, under the first entry's name.
    Put32(zip, 0x04034b50);
    Put16(zip, 20);
    Put16(zip, 0);
    Put16(zip, method);
    Put16(zip, time);
    Put16(zip, date);
    Put32(zip, statedCrc);
    Put32(zip, quint32(stream.size()));
    Put32(zip, quint32(statedSize));
    // value(0) yields an empty name for an empty list, which leaves a local entry without a name
    // and a directory without records.
    Put16(zip, quint16(names.value(0).size()));
    Put16(zip, 0);
    zip += names.value(0);
    zip += stream;
    // Taken between the stream and the first directory record, because the end record has to state
    // where the directory begins.
    const quint32 directoryAt = quint32(zip.size());
    for (const QByteArray &entry : names) {
        Put32(zip, 0x02014b50);
        Put16(zip, 20);
        Put16(zip, 20);
        Put16(zip, 0);
        Put16(zip, method);
        Put16(zip, time);
        Put16(zip, date);
        Put32(zip, statedCrc);
        Put32(zip, quint32(stream.size()));
        Put32(zip, quint32(statedSize));
        Put16(zip, quint16(entry.size()));
        Put16(zip, 0); // extra
        Put16(zip, 0); // comment
        Put16(zip, 0); // disk
        Put16(zip, 0); // internal attributes
        Put32(zip, 0); // external attributes
        Put32(zip, 0); // the local entry's offset: the same for all
        zip += entry;
    }
    // Measured before the end record is appended, so that it covers the directory records alone.
    const quint32 directorySize = quint32(zip.size()) - directoryAt;
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, quint16(names.size()));
    Put16(zip, quint16(names.size()));
    Put32(zip, directorySize);
    Put32(zip, directoryAt);
    Put16(zip, 0);
    return zip;
}

QByteArray OneEntryZip(const QByteArray &name, const QByteArray &data, qint64 statedSize, quint32 statedCrc)
{
    // The buffer has room for the worst case, so that one call with Z_FINISH can write the whole
    // stream; it is then cut to the bytes produced.
    QByteArray stream(int(compressBound(uLong(data.size()))) + 64, Qt::Uninitialized);
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(stream.data());
    z.avail_out = uInt(stream.size());
    deflate(&z, Z_FINISH);
    stream.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return ZipOverOneStream({name}, stream, 8, statedCrc, statedSize);
}

quint32 ZipCrc(const QByteArray &data)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}
