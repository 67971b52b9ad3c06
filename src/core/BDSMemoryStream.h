#pragma once

#include "Stream.h"

#include <QString>

// The memory stream of the binary language files: shorts, longs and counted
// UTF-8 texts, in chunks of a short tag and a short length. Every read checks
// what it needs against the data left and raises "DATA READ ERROR" where the
// data end or a count cannot be right, so a damaged file can neither read
// outside the buffer nor move the reader backwards.
class BDSMemoryStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;

    // The longest text the form holds: its count, NUL included, is a short.
    static constexpr int MaxTextBytes = 32766;

    void CheckDataLeft();
    BDSMemoryStream &ReadShort(qint16 &value);
    BDSMemoryStream &ReadLong(qint32 &value);
    BDSMemoryStream &ReadText(QString &text);
    BDSMemoryStream &WriteShort(qint16 value);
    BDSMemoryStream &WriteLong(qint32 value);
    // Raises when the text is longer than MaxTextBytes in UTF-8.
    BDSMemoryStream &WriteText(const QString &text);

    // Writes the tag and a placeholder for the length; returns the
    // placeholder's position.
    qint64 BeginChunk(qint16 tag);
    // Fills the placeholder with the body's length: its low 16 bits when the
    // body is longer than a short holds. Readers use only the lengths of
    // chunks they skip, which are never that long.
    void EndChunk(qint64 placeholder);
    // Moves forward over a chunk body; a negative length or one past the end
    // of the data raises.
    void SkipChunk(qint32 length);

    bool LoadFromFile(const QString &fileName, QString *error = nullptr);
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;

    [[noreturn]] static void RaiseDataReadError();
};
