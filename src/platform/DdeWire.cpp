/*
 * Builds and takes apart the length-prefixed frames that client and server exchange. Frame writes
 * one, TakeFrame cuts a body from a receive buffer, and ParseBody splits that body into code and
 * fields.
 */
#include "DdeWire.h"

#include <QtEndian>

namespace DdeWire {

namespace {

void AppendLength(QByteArray &out, quint32 n)
{
    char bytes[4];
    qToLittleEndian(n, bytes);
    out.append(bytes, 4);
}

// The caller makes sure that four bytes are there.
quint32 LengthAt(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

// Code 2 with the field "ab" gives a body of 1 + 4 + 2 = 7 bytes and a frame of 11.
QByteArray Frame(quint8 code, const QList<QByteArray> &fields)
{
    QByteArray body;
    body.append(char(code));
    for (const QByteArray &field : fields) {
        AppendLength(body, quint32(field.size()));
        body.append(field);
    }
    QByteArray frame;
    frame.reserve(4 + body.size());
    AppendLength(frame, quint32(body.size()));
    frame.append(body);
    return frame;
}

std::optional<Body> ParseBody(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    Body result;
    result.Code = quint8(body[0]);
    qsizetype at = 1;
    while (at < body.size()) {
        if (body.size() - at < 4)
            return std::nullopt;
        const quint32 n = LengthAt(body, at);
        at += 4;
        // Compared with what is left, so a huge length cannot overflow a sum.
        if (n > quint32(body.size() - at))
            return std::nullopt;
        result.Fields.append(body.mid(at, qsizetype(n)));
        at += qsizetype(n);
    }
    return result;
}

std::optional<QByteArray> TakeFrame(QByteArray &buffer, bool &tooLong, quint32 maxBody)
{
    tooLong = false;
    if (buffer.size() < 4)
        return std::nullopt;
    const quint32 n = LengthAt(buffer, 0);
    if (n == 0 || n > maxBody) {
        tooLong = true;
        return std::nullopt;
    }
    if (quint64(buffer.size()) < 4 + quint64(n))
        return std::nullopt;
    QByteArray body = buffer.mid(4, qsizetype(n));
    // Bytes of the next frame stay at the front.
    buffer.remove(0, 4 + qsizetype(n));
    return body;
}

} // namespace DdeWire
