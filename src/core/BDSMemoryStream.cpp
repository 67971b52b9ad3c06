/*
 * Moves little-endian shorts and longs and counted UTF-8 texts between a memory buffer and typed
 * values, through one position that reading and writing share. The typed read and write calls
 * return the stream, so they can be chained; a read that fails ends in the exception of
 * RaiseDataReadError. A writer brackets a chunk's body with BeginChunk and EndChunk and hands the
 * position from the first to the second.
 */
#include "BDSMemoryStream.h"
#include "platform/SafeFile.h"

#include "Exception.h"
#include "Languages.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

void BDSMemoryStream::RaiseDataReadError()
{
    throw Exception(QStringLiteral("DATA READ ERROR"));
}

void BDSMemoryStream::CheckDataLeft()
{
    // Catches only a position at or past the end; a value cut off halfway shows in the count that
    // Read returns.
    if (Position() >= Size())
        RaiseDataReadError();
}

BDSMemoryStream &BDSMemoryStream::ReadShort(qint16 &value)
{
    CheckDataLeft();
    unsigned char buf[2];
    if (Read(buf, 2) != 2)
        RaiseDataReadError();
    value = qFromLittleEndian<qint16>(buf);
    return *this;
}

BDSMemoryStream &BDSMemoryStream::ReadLong(qint32 &value)
{
    CheckDataLeft();
    unsigned char buf[4];
    if (Read(buf, 4) != 4)
        RaiseDataReadError();
    value = qFromLittleEndian<qint32>(buf);
    return *this;
}

BDSMemoryStream &BDSMemoryStream::ReadText(QString &text)
{
    CheckDataLeft();
    qint16 n = 0;
    ReadShort(n);
    // A count covers at least the NUL, and the NUL must lie inside the
    // counted bytes: anything else is a damaged file, not a text.
    if (n < 1 || n > Remaining())
        RaiseDataReadError();
    const QByteArray bytes = Data().mid(Position(), n);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        RaiseDataReadError();
    // Moves over the whole count even when the NUL comes earlier. With a count of 4 for "abc" and
    // its NUL, the position moves 4 and the text gets 3 bytes.
    SetPosition(Position() + n);
    text = QString::fromUtf8(bytes.constData(), nul);
    return *this;
}

BDSMemoryStream &BDSMemoryStream::WriteShort(qint16 value)
{
    unsigned char buf[2];
    qToLittleEndian<qint16>(value, buf);
    Write(buf, 2);
    return *this;
}

BDSMemoryStream &BDSMemoryStream::WriteLong(qint32 value)
{
    unsigned char buf[4];
    qToLittleEndian<qint32>(value, buf);
    Write(buf, 4);
    return *this;
}

BDSMemoryStream &BDSMemoryStream::WriteText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // The limit counts UTF-8 bytes, not characters; with the NUL the largest count is 32767, the
    // top of a qint16.
    if (bytes.size() > MaxTextBytes)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_STRINGTOOLONG")) + QStringLiteral(" (%1)").arg(bytes.size()));
    WriteShort(qint16(bytes.size() + 1));
    Write(bytes.constData(), bytes.size());
    const char nul = 0;
    Write(&nul, 1);
    return *this;
}

qint64 BDSMemoryStream::BeginChunk(qint16 tag)
{
    WriteShort(tag);
    const qint64 p = Position();
    WriteShort(0);
    return p;
}

void BDSMemoryStream::EndChunk(qint64 placeholder)
{
    const qint64 end = Position();
    // The length field's own 2 bytes are left out: placeholder 10 and end 30 give 18.
    const qint64 length = end - placeholder - 2;
    SetPosition(placeholder);
    WriteShort(qint16(quint16(length & 0xFFFF)));
    SetPosition(end);
}

void BDSMemoryStream::SkipChunk(qint32 length)
{
    if (length < 0 || length > Remaining())
        RaiseDataReadError();
    SetPosition(Position() + length);
}

bool BDSMemoryStream::LoadFromFile(const QString &fileName, QString *error)
{
    // Only a regular file, opened without blocking, and only up to the cap.
    QByteArray bytes;
    if (!ReadRegularFile(fileName, bytes, error))
        return false;
    SetData(std::move(bytes));
    return true;
}

bool BDSMemoryStream::SaveToFile(const QString &fileName, QString *error) const
{
    QSaveFile f(fileName);
    // QSaveFile replaces the target only in commit, so a failed write leaves an existing file as
    // it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(Data()) != Data().size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
