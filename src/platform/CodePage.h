#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The single-byte code pages of the Hungarian Windows installations the
// program's files come from. Qt 6 converts only the Unicode forms and Latin-1,
// so these are table driven.
namespace CodePage {

enum class Id {
    Windows1250, // the "ANSI" code page: narrow stream texts, RTF, old records
    Iso8859_2,   // XML files that declare ISO-8859-2
    Oem852,      // the "OEM" code page of old DOS-era text fields
};

// The code page that stands for the system's ANSI code page.
constexpr Id Ansi = Id::Windows1250;

// Bytes to text. A byte the code page leaves undefined becomes the code point
// of the same value, as Windows does, so nothing is lost on a round trip.
QString Decode(Id cp, QByteArrayView bytes);

// Text to bytes. A character the code page cannot hold becomes '?'; when
// lossless is given it is set to false in that case.
QByteArray Encode(Id cp, QStringView text, bool *lossless = nullptr);

// True when every character of the text has a byte in the code page.
bool CanEncode(Id cp, QStringView text);

// Looks up a code page by an encoding name as XML prologs and RTF headers
// write it ("ISO-8859-2", "windows-1250", "cp852", ...); case is ignored.
bool FromName(QStringView name, Id *cp);

} // namespace CodePage
