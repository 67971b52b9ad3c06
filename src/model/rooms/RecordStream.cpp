/*
 * Wraps the stream primitives so that record code can take values as results and handle runs of
 * floats in list order.
 */
#include "RecordStream.h"

#include "core/Stream.h"
#include "platform/CodePage.h"

#include <QByteArray>

qint16 RecordReadShort(TStream &stream)
{
    qint16 v = 0;
    StreamReadShort(stream, v);
    return v;
}

void RecordReadFloats(TStream &stream, std::initializer_list<float *> targets)
{
    for (float *t : targets)
        StreamReadFloat(stream, *t);
}

void RecordWriteFloats(MyMemoryStream &stream, std::initializer_list<float> values)
{
    for (float v : values)
        StreamWriteFloat(stream, v);
}

QString RecordReadFixedAnsi(TStream &stream, int width)
{
    QByteArray bytes(width, '\0');
    stream.ReadBuffer(bytes.data(), width);
    // All width bytes are consumed by now; without a zero the whole field is text.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return CodePage::Decode(CodePage::Ansi, bytes);
}
