/*
 * Puts U+FFFD in place of what an XML document cannot hold, for UTF-16 text and for UTF-8 bytes.
 * Both forms test code points with the same Allowed; the byte form first goes through Decode,
 * which judges only the shape of a sequence. XmlAllowedUtf8 runs IsXmlAllowedUtf8 over the input
 * first and rebuilds the bytes only when that fails.
 */
#include "XmlChars.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool Allowed(char32_t c)
{
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c <= 0xD7FF)
        return true;
    if (c < 0xE000)
        return false;
    if (c <= 0xFFFD)
        return true;
    return c >= 0x10000 && c <= 0x10FFFF;
}

// The length of the sequence at s (at most n bytes) and its character; a
// length of 0 when the sequence is no UTF-8 of one character.
int Decode(const unsigned char *s, qsizetype n, char32_t &c)
{
    const unsigned char b = s[0];
    int len = 0;
    char32_t min = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        c = b & 0x1F;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        c = b & 0x0F;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        c = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (n < len)
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    // A value below min is an overlong form: C0 80 decodes to 0, under 0x80, and is turned down.
    // An encoded surrogate such as ED A0 80 passes here as U+D800 and is left to Allowed.
    return c < min ? 0 : len;
}

void AppendUtf8(QByteArray &out, char32_t c)
{
    const QString text = QString::fromUcs4(&c, 1);
    out += text.toUtf8();
}

} // namespace

QString XmlAllowedText(QStringView text)
{
    QString out;
    const qsizetype n = text.size();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        qsizetype len = 1;
        // A surrogate pair is judged as one character; a lone half keeps its own code, D800 to
        // DFFF, which Allowed turns down.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            len = 2;
        }
        if (!Allowed(code)) {
            if (out.isNull())
                out.reserve(n);
            out += text.mid(kept, i - kept);
            out += QChar(char16_t(Replacement));
            kept = i + len;
        }
        i += len - 1;
    }
    // Each replacement moves kept past at least one unit, so 0 means that nothing was replaced and
    // out is still empty.
    if (kept == 0)
        return text.toString();
    out += text.mid(kept);
    return out;
}

bool IsXmlAllowedUtf8(QByteArrayView utf8)
{
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n;) {
        if (s[i] >= 0x20 && s[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t c = 0;
        const int len = Decode(s + i, n - i, c);
        if (len == 0 || !Allowed(c))
            return false;
        i += len;
    }
    return true;
}

QByteArray XmlAllowedUtf8(QByteArrayView utf8)
{
    if (IsXmlAllowedUtf8(utf8))
        return utf8.toByteArray();
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    QByteArray out;
    out.reserve(n + 8);
    for (qsizetype i = 0; i < n;) {
        char32_t c = 0;
        const int len = Decode(s + i, n - i, c);
        if (len == 0) {
            AppendUtf8(out, Replacement);
            // Only one byte is passed, so C0 80 gives two U+FFFD, while the well-shaped ED A0 80
            // gives one.
            ++i;
            continue;
        }
        if (Allowed(c))
            out.append(reinterpret_cast<const char *>(s + i), len);
        else
            AppendUtf8(out, Replacement);
        i += len;
    }
    return out;
}
