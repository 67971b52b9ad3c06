/*
 * Writes an XML document piece by piece to a file or, without a file name, to a memory stream. The
 * constructor writes the declaration and the root's start tag, the Write methods append in call
 * order, and Close adds the root's end tag. Names and attribute rows are checked and raise when
 * refused; element values are escaped and then encoded. What is written reaches the stream through
 * Put. No list of open elements is kept, so the caller must match start and end tags itself. The
 * free functions at the end build the attribute rows that the writer takes.
 */
#include "XmlWriter.h"

#include "platform/XmlChars.h"
#include "XmlNodeHelpers.h"

#include "Exception.h"
#include "FloatFormat.h"
#include "Languages.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QSet>

#include <libxml/parser.h>
#include <libxml/valid.h>


namespace {

const QByteArray kCrLf("\r\n");

[[noreturn]] void Raise(const char *key, const QString &detail)
{
    throw Exception(Languages().TextOrKey(QString::fromLatin1(key)) + QLatin1Char(' ') + detail);
}

// The document file as a stream; every failed write raises, so a full disk
// cannot pass for a written document.
class FileStream : public TStream {
public:
    explicit FileStream(const QString &fileName) : m_file(fileName)
    {
        if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
            Raise("IDS_XMLFILECREATEERROR", fileName + QStringLiteral(": ") + m_file.errorString());
    }

    qint64 Read(void *buffer, qint64 count) override
    {
        const qint64 n = m_file.read(static_cast<char *>(buffer), count);
        // QFile reports a read error as -1; callers of this stream get 0 bytes instead.
        return n < 0 ? 0 : n;
    }
    void Write(const void *buffer, qint64 count) override
    {
        if (count > 0 && m_file.write(static_cast<const char *>(buffer), count) != count)
            Fail();
    }
    qint64 Position() const override { return m_file.pos(); }
    void SetPosition(qint64 pos) override { m_file.seek(pos < 0 ? 0 : pos); }
    qint64 Size() const override { return m_file.size(); }

    void Flush()
    {
        // QFile buffers its writes, so a full disk may show up only here and not in Write.
        if (!m_file.flush())
            Fail();
    }

private:
    [[noreturn]] void Fail()
    {
        Raise("IDS_XMLFILEWRITEERROR", m_file.fileName() + QStringLiteral(": ") + m_file.errorString());
    }

    QFile m_file;
};

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

// The escape table: "&", "<" and ">" become entities and the control
// characters 0x01 to 0x1F other than LF and CR are removed. Characters XML
// cannot carry at all (NUL, lone surrogates, U+FFFE, U+FFFF) are removed too.
QString Escape(const QString &text, bool attributeMode)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == '&') {
            // Quotation marks and ampersands already written as references by
            // XmlAttributeText must not be escaped twice.
            const QStringView rest = QStringView(text).mid(i);
            if (attributeMode && (rest.startsWith(u"&#34;") || rest.startsWith(u"&#38;")))
                out += c;
            else
                out += QLatin1String("&amp;");
        } else if (u == '<') {
            out += QLatin1String("&lt;");
        } else if (u == '>') {
            out += QLatin1String("&gt;");
        } else if (u < 0x20) {
            if (u == '\n' || u == '\r')
                out += c;
        } else if (u == 0xFFFE || u == 0xFFFF) {
            // not an XML character
        } else if (c.isHighSurrogate()) {
            // A pair is copied whole and the index moves past its second half. A high surrogate
            // without a partner adds nothing, and neither does a low one met on its own.
            if (i + 1 < n && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            }
        } else if (!c.isLowSurrogate()) {
            out += c;
        }
    }
    return out;
}

} // namespace

bool IsXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QByteArray utf8 = name.toUtf8();
    // libxml2 takes UTF-8 and returns 1 for a valid name.
    return xmlValidateNameValue(reinterpret_cast<const xmlChar *>(utf8.constData())) == 1;
}

TXMLWriter::TXMLWriter(const QString &fileName, const QString &rootName,
                       const QString &rootAttributes, bool utf8)
    : m_rootName(rootName), m_fileName(fileName), m_utf8(utf8)
{
    // Check before anything is created, so a refused name leaves no file.
    const QByteArray root = EncodeName(rootName);
    // Either call may raise; the results are kept and used for the start tag below.
    const QByteArray attributes = EncodeAttributes(rootAttributes);
    if (fileName.isEmpty())
        m_stream = std::make_unique<TMemoryStream>();
    else
        m_stream = std::make_unique<FileStream>(fileName);

    QByteArray head = utf8 ? QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" ?>")
                           : QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?>");
    head += kCrLf;
    head += '<';
    head += root;
    if (!attributes.isEmpty()) {
        head += ' ';
        head += attributes;
    }
    head += '>';
    head += kCrLf;
    Put(head);
}

// Does not call Close: a writer destroyed without it leaves the document without the root's end
// tag.
TXMLWriter::~TXMLWriter() = default;

void TXMLWriter::Close()
{
    // A second call does nothing, so the end tag is written once.
    if (m_closed)
        return;
    Put(kCrLf + kCrLf + "</" + EncodeName(m_rootName) + '>' + kCrLf);
    m_closed = true;
    // A file is flushed, which raises if the last bytes cannot be written; a memory document is
    // rewound so that its reader starts at the declaration.
    if (auto *file = dynamic_cast<FileStream *>(m_stream.get()))
        file->Flush();
    else
        m_stream->SetPosition(0);
}

// The text is not escaped, so markup in it stays markup; it is still converted to the document's
// encoding.
void TXMLWriter::WriteRaw(const QString &text)
{
    if (!text.isEmpty())
        Put(Encode(text));
}

// With close false the element stays open for children, and the caller ends it with WriteEndTag.
// The output is collected first and written in one Put, so a refused name or attribute row writes
// nothing of the element.
void TXMLWriter::WriteElement(const QString &name, const QString &attributes, const QString &value,
                              bool close, bool quoted)
{
    const QByteArray tag = EncodeName(name);
    QByteArray out;
    out += '<';
    out += tag;
    const QByteArray attrs = EncodeAttributes(attributes);
    if (!attrs.isEmpty()) {
        out += ' ';
        out += attrs;
    }
    out += '>';
    // These quotation marks belong to the element's content, not to an attribute.
    if (quoted)
        out += '"';
    out += EscapeText(value, false);
    if (quoted)
        out += '"';
    if (close)
        out += "</" + tag + '>';
    Put(out);
}

// Like WriteElement, but the content is copied byte for byte, with no escaping or conversion. It
// must therefore already be valid element content in the document's encoding.
void TXMLWriter::WriteElementStream(const QString &name, const QString &attributes,
                                    TStream &content, bool close)
{
    const QByteArray tag = EncodeName(name);
    QByteArray out;
    out += '<';
    out += tag;
    const QByteArray attrs = EncodeAttributes(attributes);
    if (!attrs.isEmpty()) {
        out += ' ';
        out += attrs;
    }
    out += '>';
    // The whole stream is taken, wherever its position stood before.
    content.SetPosition(0);
    const qint64 size = content.Size();
    if (size > 0) {
        QByteArray body(size, Qt::Uninitialized);
        content.ReadBuffer(body.data(), size);
        out += body;
    }
    if (close)
        out += "</" + tag + '>';
    Put(out);
}

void TXMLWriter::WriteEndTag(const QString &name)
{
    Put("</" + EncodeName(name) + '>');
}

void TXMLWriter::NewLine(int n)
{
    // NewLine(4) writes CR LF and four blanks; 0 or a negative number gives the line break alone.
    Put(n > 0 ? kCrLf + QByteArray(n, ' ') : kCrLf);
}

void TXMLWriter::Indent(int n)
{
    if (n > 0)
        Put(QByteArray(n, ' '));
}

void TXMLWriter::Tab()
{
    Put(QByteArray(1, '\t'));
}

// Escaping has to come first: Encode may produce references such as "&#8364;", whose "&" a later
// Escape would turn into "&amp;".
QByteArray TXMLWriter::EscapeText(const QString &text, bool attributeMode) const
{
    return Encode(Escape(text, attributeMode));
}

void TXMLWriter::Put(const QByteArray &bytes)
{
    m_stream->Write(bytes.constData(), bytes.size());
}

// In ISO-8859-2 "ő" becomes the single byte F5, while "€", which that code page lacks, becomes
// "&#8364;".
QByteArray TXMLWriter::Encode(const QString &given) const
{
    // Characters XML cannot hold, not even as a reference, are replaced.
    const QString text = XmlAllowedText(given);
    if (m_utf8)
        return text.toUtf8();
    // ISO-8859-2, with a numeric character reference for what it cannot hold.
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
            continue;
        }
        char32_t code = c.unicode();
        qsizetype len = 1;
        // Both halves of a pair must go into one reference: D83D DE00 gives "&#128512;", while a
        // reference to a single half would not be valid XML.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            len = 2;
        }
        bool lossless = false;
        const QByteArray b = CodePage::Encode(CodePage::Id::Iso8859_2, QStringView(text).mid(i, len), &lossless);
        if (lossless)
            out += b;
        else
            out += "&#" + QByteArray::number(quint32(code)) + ';';
        i += len - 1;
    }
    return out;
}

QByteArray TXMLWriter::EncodeName(const QString &name) const
{
    // A character reference is not allowed in a name, so a name must be
    // writable in the document's encoding as it stands.
    if (!IsXmlName(name) || (!m_utf8 && !CodePage::CanEncode(CodePage::Id::Iso8859_2, name)))
        Raise("IDS_XMLINVALIDNAME", QLatin1Char('"') + name + QLatin1Char('"'));
    return Encode(name);
}

// Returns the row escaped and encoded, or raises. An empty or blank row passes without entering
// the loop.
QByteArray TXMLWriter::EncodeAttributes(const QString &attributes) const
{
    // Checked after escaping, since escaping removes tabs between attributes:
    // a row of name="value" (or name='value') pairs separated by blanks, each
    // name an XML name that occurs once.
    const QString text = Escape(attributes, true);
    const qsizetype n = text.size();
    QSet<QString> names;
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < n && IsBlank(text[pos]))
            ++pos;
    };
    // The message shows the row as the caller gave it, before escaping.
    auto fail = [&] { Raise("IDS_XMLINVALIDATTRIBUTES", QLatin1Char('[') + attributes + QLatin1Char(']')); };
    skipBlanks();
    while (pos < n) {
        const qsizetype start = pos;
        while (pos < n && !IsBlank(text[pos]) && text[pos] != QLatin1Char('='))
            ++pos;
        const QString name = text.mid(start, pos - start);
        // A missing name, as in ="1", fails here too, since an empty text is no XML name.
        if (!IsXmlName(name) || (!m_utf8 && !CodePage::CanEncode(CodePage::Id::Iso8859_2, name)) ||
            names.contains(name))
            fail();
        names.insert(name);
        skipBlanks();
        if (pos >= n || text[pos] != QLatin1Char('='))
            fail();
        ++pos;
        skipBlanks();
        if (pos >= n || (text[pos] != QLatin1Char('"') && text[pos] != QLatin1Char('\'')))
            fail();
        // The value ends at the same kind of quote that opened it, so a="it's" is one value.
        const qsizetype close = text.indexOf(text[pos], pos + 1);
        if (close < 0)
            fail();
        pos = close + 1;
        // Pairs need a blank between them: a="1"b="2" is refused at the b.
        if (pos < n && !IsBlank(text[pos]))
            fail();
        skipBlanks();
    }
    return Encode(text);
}

// Builds one pair for the attribute rows of TXMLWriter; the blank at the end lets several results
// simply be joined. The value a"b&c becomes a&#34;b&#38;c, and Escape in attribute mode leaves
// these two references alone.
QString XmlAttributeText(const QString &name, const QString &value)
{
    QString v = value;
    // Ampersands go first; afterwards this step would also hit the "&" of each "&#34;".
    v.replace(QLatin1Char('&'), QLatin1String("&#38;"));
    v.replace(QLatin1Char('"'), QLatin1String("&#34;"));
    return name + QStringLiteral("=\"") + v + QStringLiteral("\" ");
}

// Digits and a minus sign need no escaping, so the number goes in directly.
QString XmlShortAttributeText(const QString &name, qint16 value)
{
    return name + QStringLiteral("=\"") + QString::number(value) + QStringLiteral("\" ");
}

QString XmlFloatAttributeText(const QString &name, double value, int precision, int digits)
{
    // Raises for NAN or infinity, naming the attribute, before any text is built.
    RequireFiniteXmlValue(name, value);
    return name + QStringLiteral("=\"") + FloatToStrF(value, ffGeneral, precision, digits) +
           QStringLiteral("\" ");
}
