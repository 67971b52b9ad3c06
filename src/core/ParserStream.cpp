/*
 * Reads text catalogues token by token and writes tokens in the same form. A file is decoded and
 * cut into lines at once; reading then eats the current line from the left and m_line moves on.
 * INCLUDE hangs a child stream on the innermost one, so the open files form a chain: values come
 * from its end, and END drops that end. ReadItems loops over ReadItemHeader, and its callback must
 * read exactly the fields of its item, because the next header is taken from where it stopped. Bad
 * input leaves through Fail as an Exception.
 */
#include "ParserStream.h"
#include "platform/SafeFile.h"

#include "Exception.h"
#include "FloatFormat.h"
#include "Languages.h"
#include "MultiLanguageString.h"
#include "PrintfStringStream.h"
#include "SafeFormat.h"

#include "platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <limits>

namespace {

// The byte-order mark alone chooses the encoding: UTF-8 without a mark is decoded as ANSI. The
// mark is cut off, as it would otherwise stand before the first token.
QString DecodeFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    return CodePage::Decode(CodePage::Ansi, bytes);
}

bool IsBlank(QChar c)
{
    // Takes in tabs and all other control characters, but not the no-break space.
    return c.unicode() <= ' ';
}

bool EndsToken(const QString &line, qsizetype at)
{
    // Narrower than IsBlank, and ";" does not end a token: "12 ;" reads as 12 and a comment, while
    // "12;" fails.
    return at >= line.size() || line[at] == QLatin1Char(' ') || line[at] == QLatin1Char('\t');
}

qsizetype SkipDigits(const QString &line, qsizetype at)
{
    // isDigit also accepts digits of other scripts; the limit of 128 leaves 0 to 9.
    while (at < line.size() && line[at].isDigit() && line[at].unicode() < 128)
        ++at;
    return at;
}

} // namespace

// The stream a caller opens is the root of its chain, at depth 0; each INCLUDE adds one.
TParserStream::TParserStream(const QString &fileName) : TParserStream(fileName, 0) {}

TParserStream::TParserStream(const QString &fileName, int depth) : m_fileName(fileName), m_depth(depth)
{
    // Only a regular file, opened without blocking, and only up to the cap.
    QByteArray bytes;
    if (QString reason; !ReadRegularFile(fileName, bytes, &reason))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_FILEOPENERROR")) + fileName + QStringLiteral(": ")
                        + reason);
    QString text = DecodeFile(bytes);
    // CRLF has to go first: replacing the single CR before it would turn each CRLF into two line
    // ends and shift the line numbers in the errors.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lines = text.split(QLatin1Char('\n'));
}

TParserStream::~TParserStream() = default;

QString TParserStream::FormatError(int n) const
{
    // The number is part of the key: 2 looks up "IDS_TEXTCONVERTERROR+2".
    return SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_TEXTCONVERTERROR+") + QString::number(n)),
                      {m_fileName, m_line});
}

// Does not return, which ReadQuoted relies on by ending in a call to it. Fail(0) comes here and
// not to the overload taking a key, since a literal 0 matches int exactly.
void TParserStream::Fail(int n) const
{
    throw Exception(FormatError(n));
}

void TParserStream::Fail(const char *key) const
{
    throw Exception(SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), {m_fileName, m_line}));
}

// The file being read now: the last of the chain, or this stream itself when no include is open.
const TParserStream &TParserStream::CurrentFile() const
{
    const TParserStream *s = this;
    while (s->m_include)
        s = s->m_include.get();
    return *s;
}

TParserStream &TParserStream::Innermost()
{
    TParserStream *s = this;
    while (s->m_include)
        s = s->m_include.get();
    return *s;
}

// On return m_line stands on a line that is not empty and begins with the token, so the readers
// may look at line[0] unchecked.
void TParserStream::SkipToToken()
{
    while (m_line < m_lines.size()) {
        QString &line = m_lines[m_line];
        qsizetype at = 0;
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at > 0)
            line.remove(0, at);
        // A ";" starts a comment only where a token could start; inside quotes it is text. The
        // rest of the line is skipped with it.
        if (!line.isEmpty() && line[0] != QLatin1Char(';'))
            return;
        ++m_line;
    }
    // Running out of lines is an error, so every catalogue, an included one too, has to close with
    // END.
    Fail(3);
}

QString TParserStream::ReadQuoted()
{
    SkipToToken();
    // Taken only after SkipToToken, which may have moved m_line.
    QString &line = m_lines[m_line];
    if (line[0] != QLatin1Char('"'))
        Fail(2);
    QString text;
    for (qsizetype at = 1; at < line.size(); ++at) {
        QChar c = line[at];
        if (c == QLatin1Char('\\')) {
            if (++at >= line.size())
                break;
            text += line[at];
        } else if (c == QLatin1Char('"')) {
            // What is left may be empty; the next SkipToToken steps over it. Nothing has to follow
            // the closing quote.
            line.remove(0, at + 1);
            return text;
        } else {
            text += c;
        }
    }
    Fail(2);
}

qint32 TParserStream::ReadInteger()
{
    SkipToToken();
    QString &line = m_lines[m_line];
    qsizetype at = 0;
    if (line[0] == QLatin1Char('+') || line[0] == QLatin1Char('-'))
        ++at;
    const qsizetype digits = SkipDigits(line, at);
    // Fails without a digit, and on "12.5", where the point does not end the token.
    if (digits == at || !EndsToken(line, digits))
        Fail(0);
    bool ok = false;
    // Read in 64 bits, so 3000000000 arrives whole and is reported as out of range; digits too
    // many even for that clear ok and give the same error.
    const qint64 value = line.left(digits).toLongLong(&ok);
    // Digits the 32-bit conversion cannot hold are a conversion error of
    // their own, not a missing integer.
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        Fail("IDS_TEXTINTEGERRANGE");
    if (digits >= line.size())
        ++m_line;
    else
        line.remove(0, digits);
    return qint32(value);
}

float TParserStream::ReadNumber()
{
    SkipToToken();
    QString &line = m_lines[m_line];
    qsizetype at = 0;
    if (line[0] == QLatin1Char('+') || line[0] == QLatin1Char('-'))
        ++at;
    qsizetype end = SkipDigits(line, at);
    bool anyDigit = end > at;
    if (end < line.size() && (line[end] == QLatin1Char('.') || line[end] == QLatin1Char(','))) {
        const qsizetype fraction = SkipDigits(line, end + 1);
        // Digits on either side are enough: "5." and ",5" both read, "." alone does not.
        anyDigit = anyDigit || fraction > end + 1;
        end = fraction;
    }
    if (!anyDigit)
        Fail(1);
    if (end < line.size() && (line[end] == QLatin1Char('e') || line[end] == QLatin1Char('E'))) {
        qsizetype exponent = end + 1;
        if (exponent < line.size() && (line[exponent] == QLatin1Char('+') || line[exponent] == QLatin1Char('-')))
            ++exponent;
        const qsizetype expEnd = SkipDigits(line, exponent);
        // An exponent sign or letter without digits, as in "1e" or "1e+", is refused and not left
        // for the next token.
        if (expEnd == exponent)
            Fail(1);
        end = expEnd;
    }
    if (!EndsToken(line, end))
        Fail(1);
    QString text = line.left(end);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The form is already checked, so this catches values a double cannot hold, such as "1e999".
    if (!ok)
        Fail(1);
    if (end >= line.size())
        ++m_line;
    else
        line.remove(0, end);
    return float(value);
}

TParserStream &TParserStream::operator>>(QString &text)
{
    // Each operator asks for the innermost stream anew but returns the outer one, so a chain of >>
    // stays on the stream that owns the includes.
    text = Innermost().ReadQuoted();
    return *this;
}

TParserStream &TParserStream::operator>>(QByteArray &text)
{
    text = CodePage::Encode(CodePage::Ansi, Innermost().ReadQuoted());
    return *this;
}

TParserStream &TParserStream::operator>>(TMultiLanguageStringItem &text)
{
    // The file names no language for its texts, so the current device-database language decides
    // the entry.
    text.SetText(GetDeviceDBLanguage(), Innermost().ReadQuoted());
    return *this;
}

TParserStream &TParserStream::operator>>(qint16 &value)
{
    // Keeps the low 16 bits instead of failing: 65535 gives -1 and 70000 gives 4464.
    value = qint16(quint16(quint32(Innermost().ReadInteger()) & 0xFFFF));
    return *this;
}

TParserStream &TParserStream::operator>>(float &value)
{
    value = Innermost().ReadNumber();
    return *this;
}

// Gives the full 32-bit value: 70000 stays 70000 here, unlike with >> into a qint16.
qint32 TParserStream::ReadShort()
{
    return Innermost().ReadInteger();
}

void TParserStream::ReadItems(const std::function<void(TextItemHeader &header)> &readItem,
                              const std::function<void()> &onReset)
{
    for (;;) {
        // A new header each round, so nothing of the previous item carries over.
        TextItemHeader header;
        const HeaderResult result = ReadItemHeader(header.Keyword, header.Version, header.Date, header.Path, header.Name);
        if (result == EndOfCatalogue)
            return;
        if (result == Reset) {
            // The callback is optional; without it a RESET is passed over.
            if (onReset)
                onReset();
            continue;
        }
        readItem(header);
    }
}

// Handles directives itself until an item, a RESET or the outermost END turns up. Keywords are
// quoted texts and compared with regard to case. An item goes on with version, year, month, day,
// path and name.
TParserStream::HeaderResult TParserStream::ReadItemHeader(QString &keyword, qint16 &version, QDate &date,
                                                          QString &path, QString &name)
{
    for (;;) {
        *this >> keyword;
        if (keyword == QLatin1String("INCLUDE")) {
            QString file;
            *this >> file;
            // The file holding the INCLUDE line: errors name it, and the new stream hangs on it.
            TParserStream &parent = Innermost();
            if (parent.m_depth + 1 > MaxIncludeDepth)
                parent.Fail("IDS_TEXTINCLUDEDEPTH");
            // A relative name counts from the folder of the including file, not from the working
            // directory.
            if (QFileInfo(file).isRelative())
                file = QFileInfo(parent.m_fileName).absoluteDir().filePath(file);
            // Resolves links and "..", so two spellings of one file compare equal. It is empty for
            // a file that does not exist; the checks are then skipped and opening the file raises
            // the error.
            const QString canonical = QFileInfo(file).canonicalFilePath();
            if (!canonical.isEmpty()) {
                // A file on the chain of open files would include itself
                // without end; one read before adds its items a second time.
                for (const TParserStream *s = this; s; s = s->m_include.get())
                    if (QFileInfo(s->m_fileName).canonicalFilePath() == canonical)
                        parent.Fail("IDS_TEXTINCLUDEDEPTH");
                // The list belongs to the outer stream and so covers the whole tree of includes.
                // The outermost file is not in it but is always on the chain checked above.
                if (m_included.contains(canonical))
                    continue;
                m_included << canonical;
            }
            parent.m_include.reset(new TParserStream(file, parent.m_depth + 1));
            continue;
        }
        // The open includes stay open; reading goes on right after the keyword.
        if (keyword == QLatin1String("RESET"))
            return Reset;
        if (keyword == QLatin1String("AUTOYES")) {
            if (OnAutoYes)
                OnAutoYes();
            continue;
        }
        if (keyword == QLatin1String("END")) {
            if (!m_include)
                return EndOfCatalogue;
            TParserStream *s = this;
            // Stops at the stream that owns the innermost one, since only the owner can drop it.
            // Reading then continues in that owner after its INCLUDE.
            while (s->m_include->m_include)
                s = s->m_include.get();
            s->m_include.reset();
            continue;
        }
        *this >> version;
        qint16 year = 0;
        qint16 month = 0;
        qint16 day = 0;
        *this >> year >> month >> day;
        date = QDate(year, month, day);
        // Catches numbers that form no calendar day, such as month 13 or 30 February.
        if (!date.isValid())
            Innermost().Fail("IDS_TEXTDATEERROR");
        *this >> path >> name;
        return ItemHeader;
    }
}

// --- Writers -----------------------------------------------------------------

TPrintfStringStream &WriteCatalogueText(TPrintfStringStream &stream, const QString &text)
{
    // Goes out as it is, without quotes, escapes or the closing tab of the other writers.
    stream.WriteText(text);
    return stream;
}

TPrintfStringStream &WriteCatalogueFloat(TPrintfStringStream &stream, float value)
{
    // Six significant digits at most. The tab is needed: ReadNumber and ReadInteger accept only a
    // blank, a tab or the line's end after a number.
    stream.WriteText(FloatToStrF(double(value), ffGeneral, 6, 0) + QLatin1Char('\t'));
    return stream;
}

TPrintfStringStream &WriteCatalogueInt(TPrintfStringStream &stream, qint32 value)
{
    stream.WriteText(QString::number(value) + QLatin1Char('\t'));
    return stream;
}

TPrintfStringStream &WriteCatalogueShort(TPrintfStringStream &stream, qint16 value)
{
    stream.WriteText(QString::number(value) + QLatin1Char('\t'));
    return stream;
}

TPrintfStringStream &WriteCatalogueQuoted(TPrintfStringStream &stream, const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        // The counterpart of the backslash rule in ReadQuoted: a"b is written as "a\"b" and reads
        // back as a"b.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    stream.WriteText(QLatin1Char('"') + escaped + QStringLiteral("\"\t"));
    return stream;
}

void WriteCatalogueHeader(TPrintfStringStream &stream, const QString &keywordLine, const QDate &date,
                          const QString &path, const QString &name)
{
    const QString crlf = QStringLiteral("\r\n");
    // Written as given, so the caller supplies the quoted keyword and the version that
    // ReadItemHeader expects first.
    stream.WriteText(keywordLine + crlf);
    // The tab ends the day; without it the ";" would touch the number and the reader would refuse
    // it.
    stream.WriteText(QString::number(date.year()) + QLatin1Char(' ') + QString::number(date.month()) +
                     QLatin1Char(' ') + QString::number(date.day()) + QStringLiteral("\t; adatellenőrzés dátuma") +
                     crlf);
    // The quoted writers end with a tab, where the comment follows.
    WriteCatalogueQuoted(stream, path);
    stream.WriteText(QStringLiteral("; csoportnév") + crlf);
    WriteCatalogueQuoted(stream, name);
    // The empty line only separates; SkipToToken passes over it.
    stream.WriteText(QStringLiteral("; elemnév") + crlf + crlf);
}
