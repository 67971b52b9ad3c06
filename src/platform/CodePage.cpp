/*
 * Converts between text and three single-byte code pages. The tables cover bytes 0x80 to 0xFF
 * only, as lower ones are ASCII; decoding indexes a table and encoding searches it. A zero entry
 * marks an undefined byte, which both directions must treat alike for a round trip to hold.
 */
#include "CodePage.h"
#include "CodePageTables.h"

#include <array>

namespace CodePage {
namespace {

const char16_t *Table(Id cp)
{
    switch (cp) {
    case Id::Windows1250: return CodePageTables::kWindows1250;
    case Id::Iso8859_2: return CodePageTables::kIso8859_2;
    case Id::Oem852: return CodePageTables::kOem852;
    }
    // Reached only by a value that is none of the enumerators, so that callers always get a table.
    return CodePageTables::kWindows1250;
}

char16_t DecodeByte(const char16_t *table, unsigned char b)
{
    if (b < 0x80)
        return b;
    const char16_t u = table[b - 0x80];
    return u ? u : char16_t(b);
}

// Returns the byte for a character, or -1 when the code page has none.
int EncodeChar(const char16_t *table, char16_t c)
{
    if (c < 0x80)
        return c;
    // The character is at least 0x80 here, so the search cannot match a zero entry.
    for (int i = 0; i < 128; ++i)
        if (table[i] == c)
            return 0x80 + i;
    // Undefined bytes decode to their own value; map them back the same way.
    if (c < 0x100 && table[c - 0x80] == 0)
        return c;
    return -1;
}

} // namespace

QString Decode(Id cp, QByteArrayView bytes)
{
    const char16_t *table = Table(cp);
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(DecodeByte(table, static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray Encode(Id cp, QStringView text, bool *lossless)
{
    const char16_t *table = Table(cp);
    QByteArray out;
    out.reserve(text.size());
    bool ok = true;
    for (QChar ch : text) {
        // Works on UTF-16 units: a character stored as a surrogate pair comes out as two question
        // marks.
        const int b = EncodeChar(table, ch.unicode());
        if (b < 0) {
            ok = false;
            out.append('?');
        } else {
            out.append(char(b));
        }
    }
    if (lossless)
        *lossless = ok;
    return out;
}

bool CanEncode(Id cp, QStringView text)
{
    const char16_t *table = Table(cp);
    for (QChar ch : text)
        if (EncodeChar(table, ch.unicode()) < 0)
            return false;
    return true;
}

// The whole name must match, surrounding blanks included. Without a match *cp keeps its value, so
// a caller can preset a default.
bool FromName(QStringView name, Id *cp)
{
    struct Alias {
        const char *name;
        Id id;
    };
    static const std::array<Alias, 10> aliases{{
        {"windows-1250", Id::Windows1250}, {"cp1250", Id::Windows1250},
        {"win-1250", Id::Windows1250}, {"x-cp1250", Id::Windows1250},
        {"iso-8859-2", Id::Iso8859_2}, {"iso8859-2", Id::Iso8859_2},
        {"latin2", Id::Iso8859_2}, {"iso_8859-2", Id::Iso8859_2},
        {"cp852", Id::Oem852}, {"ibm852", Id::Oem852},
    }};
    for (const Alias &a : aliases) {
        if (name.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0) {
            *cp = a.id;
            return true;
        }
    }
    return false;
}

} // namespace CodePage
