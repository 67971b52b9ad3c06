/*
 * Collects text helpers for cutting, trimming, converting and comparing, along with a few for
 * files and numbers. The cutting functions take the source by reference, return one piece and
 * leave the remainder in it, so a caller can loop until the source is empty. QString and
 * QByteArray share the same trimming and cutting templates, with Code giving both character types
 * one unsigned form. JoinTrimmedParts is built on that cutting, and EncodeLineBreaks in turn runs
 * it twice.
 */
#include "TextHelpers.h"

#include "Exception.h"
#include "Languages.h"
#include "Messages.h"
#include "ParseValue.h"
#include "Stream.h"
#include "platform/CodePage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

unsigned Code(QChar c)
{
    return c.unicode();
}

// Going through unsigned char keeps bytes from 0x80 up in the range 128 to 255, whether or not
// plain char is signed.
unsigned Code(char c)
{
    return static_cast<unsigned char>(c);
}

// Everything up to code 32 counts as blank, so tabs, line breaks and other low control characters
// go too, while a no-break space stays.
template <typename S>
S Trimmed(const S &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && Code(text[b]) <= 32u)
        ++b;
    while (e > b && Code(text[e - 1]) <= 32u)
        --e;
    // Most texts have nothing to trim: the text itself, as mid would give it.
    if (b == 0 && e == text.size())
        return text;
    return text.mid(b, e - b);
}

// Cuts at the first separator and drops it: "a ; b" cut at ";" with trim returns "a" and leaves
// "b". Without a separator in the source the whole of it is the token, taken as it stands, and the
// source becomes empty.
template <typename S>
S Cut(S &source, const S &separator, bool trim)
{
    // An empty separator would be found at 0 and never shorten the source, so a caller looping
    // until it is empty would not end. It counts as not found instead.
    const qsizetype at = separator.isEmpty() ? -1 : source.indexOf(separator);
    if (at < 0) {
        S all = source;
        source.clear();
        return all;
    }
    S token = source.left(at);
    source = source.mid(at + separator.size());
    if (trim) {
        token = Trimmed(token);
        source = Trimmed(source);
    }
    return token;
}

} // namespace

QString TrimText(const QString &text)
{
    return Trimmed(text);
}

QByteArray TrimText(const QByteArray &text)
{
    return Trimmed(text);
}

QString CutToken(QString &source, const QString &separator, bool trim)
{
    return Cut(source, separator, trim);
}

QByteArray CutTokenAnsi(QByteArray &source, const QByteArray &separator, bool trim)
{
    return Cut(source, separator, trim);
}

// The delimiters are a set of single characters, not one string: "a;b,c" with ",;" returns "a" and
// leaves "b,c".
QString CutAtDelimiter(QString &source, const QString &delimiters)
{
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (delimiters.contains(source[i])) {
            const QString token = source.left(i);
            source = source.mid(i + 1);
            return token;
        }
    }
    QString all = source;
    source.clear();
    return all;
}

// Works from the end: "dir/sub/file" with "/" returns "file" and leaves "dir/sub". With no
// delimiter the whole text is returned and the source emptied.
QString CutAfterLastDelimiter(QString &source, const QString &delimiters)
{
    for (qsizetype i = source.size() - 1; i >= 0; --i) {
        if (delimiters.contains(source[i])) {
            const QString token = source.mid(i + 1);
            source = source.left(i);
            return token;
        }
    }
    QString all = source;
    source.clear();
    return all;
}

QString ReadOemText(TStream &stream, int width)
{
    // A field takes one byte more than its width in the stream, so width 8 reads 9 bytes; a
    // negative width counts as 0. Truncating to the count read drops the unfilled rest after a
    // short read.
    QByteArray field(qMax(width, 0) + 1, '\0');
    field.truncate(stream.Read(field.data(), field.size()));
    // Bytes after the first zero are cut before decoding, so remains behind the terminator do not
    // reach the text.
    const qsizetype zero = field.indexOf('\0');
    if (zero >= 0)
        field.truncate(zero);
    return TrimText(CodePage::Decode(CodePage::Id::Oem852, field));
}

// A blank field is read but not added, so the list can be shorter than count and an entry's index
// need not be its field number.
void ReadOemTextList(TStream &stream, QStringList &list, int count, int width)
{
    list.clear();
    for (int i = 0; i < count; ++i) {
        const QString text = ReadOemText(stream, width);
        if (!text.isEmpty())
            list.append(text);
    }
}

int DateTextToDays(const QString &text)
{
    if (text.isEmpty())
        return -1;
    QString year, month, day;
    // A point as the third character means day first, as in "05.03.2001"; otherwise the year is
    // first, as in "2001-03-05". The other separators are passed over by position, not checked.
    if (text.size() < 3 || text[2] != QLatin1Char('.')) {
        year = text.mid(0, 4), month = text.mid(5, 2), day = text.mid(8, 2);
    } else {
        day = text.mid(0, 2), month = text.mid(3, 2), year = text.mid(6, 4);
    }
    qint32 y, m, d;
    // The order matters: the date is tested only after all three numbers have been filled in.
    if (!TryStrToInt(year, y) || !TryStrToInt(month, m) || !TryStrToInt(day, d) || !QDate::isValid(y, m, d))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGDATE")) + QLatin1Char(' ') + text);
    // 1 January 1901 is day 0, so 1 February 1901 gives 31.
    return int(QDate(1901, 1, 1).daysTo(QDate(y, m, d)));
}

QString NormalizeName(const QString &text, bool convertPointNames)
{
    // A name mostly starts and ends with a character that trimming keeps:
    // unfolded, it then is the text itself, as trimming would give it.
    const qsizetype size = text.size();
    if (!convertPointNames && (size == 0 || (Code(text.front()) > 32u && Code(text.back()) > 32u)))
        return text;
    // The trimmed text is handed on, not copied once more.
    QString t = Trimmed(text);
    if (convertPointNames)
        return FoldAccentsAndSpaces(t);
    return t;
}

QString FoldAccentsAndSpaces(const QString &text)
{
    // The two strings are parallel, so a letter added to one needs its partner at the same index
    // in the other. Only capitals are listed because the text is upper-cased first: "Kő út"
    // becomes "KOUT".
    static const QString accented = QStringLiteral(u"ÁÉÍÓÖŐÚÜŰ");
    static const QString plain = QStringLiteral("AEIOOOUUU");
    QString out;
    out.reserve(text.size());
    for (QChar c : text.toUpper()) {
        if (c == QLatin1Char(' '))
            continue;
        const qsizetype at = accented.indexOf(c);
        out += at >= 0 ? plain[at] : c;
    }
    return out;
}

QString EscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        // Doubling the backslash keeps a typed backslash followed by n distinct from an escaped
        // line break.
        case u'\\': out += QLatin1String("\\\\"); break;
        default: out += c; break;
        }
    }
    return out;
}

QString JoinTrimmedParts(const QString &text, const QString &separator, const QString &replacement)
{
    QString out;
    QString rest = text;
    while (!rest.isEmpty()) {
        // This must be known before CutToken removes the separator. The replacement goes only
        // between parts, so "a ; b;" with ";" replaced by "," gives "a,b".
        const bool separated = !separator.isEmpty() && rest.contains(separator);
        out += CutToken(rest, separator, true);
        if (separated && !rest.isEmpty())
            out += replacement;
    }
    return out;
}

QString EncodeLineBreaks(const QString &text)
{
    // The order decides the result for CR LF: cutting at CR also trims the LF beside it, so
    // "a\r\nb" keeps only the code for CR. The second pass then meets just the LFs that stood
    // apart from a CR.
    const QString crs = JoinTrimmedParts(text, QStringLiteral("\r"), QStringLiteral("&#13;"));
    return JoinTrimmedParts(crs, QStringLiteral("\n"), QStringLiteral("&#10;"));
}

QString ReplaceAllText2(const QString &text, const QString &searched, const QString &replacement)
{
    QString out = text;
    if (searched.isEmpty())
        return out;
    // A replacement that contains the searched text would be found again without end in the loop
    // below, so it gets a single pass.
    if (replacement.contains(searched))
        return out.replace(searched, replacement);
    // Searching again from the start also catches matches that a replacement creates: "aaaa" with
    // "aa" replaced by "a" shrinks to "a", where one pass would stop at "aa".
    for (qsizetype at; (at = out.indexOf(searched)) >= 0;)
        out.replace(at, searched.size(), replacement);
    return out;
}

QString WrapText(const QString &text, int n)
{
    // A step of zero or less would never move the loop below forward, so the text becomes one
    // line. With n = 3, "abcdefg" gives "abc", "def" and "g", each followed by CR LF.
    if (n <= 0)
        return text.isEmpty() ? QString() : text + QLatin1String("\r\n");
    QString out;
    for (qsizetype at = 0; at < text.size(); at += n) {
        out += text.mid(at, n);
        out += QLatin1String("\r\n");
    }
    return out;
}

QString StripLineComment(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1String("//"));
    return at < 0 ? text : text.left(at);
}

// Keeps the leading part that reads as a number and drops the rest, so "12,5kg" gives "12,5"; the
// comma is kept, not turned into a point.
QString NormalizeNumberText(const QString &text)
{
    qsizetype taken = 0;
    if (taken < text.size() && (text[taken] == QLatin1Char('+') || text[taken] == QLatin1Char('-')))
        ++taken;
    bool separator = false;
    bool exponent = false;
    for (; taken < text.size(); ++taken) {
        const QChar c = text[taken];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separator) {
            separator = true;
            continue;
        }
        if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && !exponent) {
            // Marking the separator as used too ends the number at a point in the exponent:
            // "1e2.5" gives "1e2".
            exponent = separator = true;
            continue;
        }
        break;
    }
    return text.left(taken);
}

bool CheckNotProjectFileName(const QString &fileName)
{
    // The extension counts only with at least one character before it, so a bare ".kxp" passes.
    if (fileName.size() < 5)
        return true;
    if (fileName.right(4).compare(QLatin1String(".kxp"), Qt::CaseInsensitive) != 0)
        return true;
    ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_FILENAMEEXTERROR")), MB_ICONEXCLAMATION);
    return false;
}

bool IsSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // One name is one file, whatever its folders lead to at the instant
    // each of the two is looked up.
    const QString plainA = QDir::cleanPath(QFileInfo(a).absoluteFilePath());
    // Comparing cleaned absolute paths needs no file on disk, so two spellings of a file not yet
    // written still match.
    if (plainA == QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    // With an error code the file system calls report failure instead of throwing; a failed
    // comparison falls through to false. This step recognises one file reached by different paths,
    // such as through a link.
    std::error_code error;
    const std::filesystem::path pa(QFile::encodeName(a).toStdString());
    const std::filesystem::path pb(QFile::encodeName(b).toStdString());
    if (std::filesystem::exists(pa, error) && std::filesystem::exists(pb, error)) {
        const bool same = std::filesystem::equivalent(pa, pb, error);
        if (!error)
            return same;
    }
    return false;
}

double CombineRoots(double a, double b)
{
    // Two positive values combine by the inverse squares, so 3 and 4 give 2.4, less than either.
    // When one is zero the sum simply returns the other, and no division by zero arises.
    if (a > 0 && b > 0)
        return std::sqrt(1.0 / (1.0 / (a * a) + 1.0 / (b * b)));
    return a + b;
}

// Each character is replaced by exactly one, so the length stays the same and a CR LF becomes two
// spaces.
QString EuroplanText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == QLatin1Char('"'))
            c = QLatin1Char('\'');
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return out;
}
