/*
 * Reads an XML document part by part over libxml2's text reader. A load sets up the reader without
 * reading a node; each Scan then moves it and Deliver loops until TakeNode has filled the current
 * type, name, content and attributes from a node worth delivering. On an element's start the
 * caller may build its subtree with ExpandElement or step over it with ScanPastElement. The end of
 * the document and the first failure both mark the reader done, after which scanning returns false
 * until the next load.
 */
#include "XmlPullParser.h"
#include "SafeFile.h"
#include "XmlEntities.h"

#include <QFile>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlversion.h>

namespace {

QString PullFromXml(const xmlChar *s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString();
}

bool IsXmlSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Trims only the four characters XML counts as white space, so a no-break space at either end
// stays, which QString::trimmed would remove.
QString TrimXmlSpace(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsXmlSpace(s[b]))
        ++b;
    while (e > b && IsXmlSpace(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

} // namespace

struct XmlPullParser::Reader {
    xmlTextReaderPtr reader = nullptr;
    QString firstError;
    bool done = false;

    ~Reader()
    {
        if (reader)
            xmlFreeTextReader(reader);
    }

#if LIBXML_VERSION >= 21200
    static void OnError(void *self, const xmlError *error)
#else
    static void OnError(void *self, xmlErrorPtr error)
#endif
    {
        auto *r = static_cast<Reader *>(self);
        // Only the first error is kept, since later ones are often consequences of it. libxml2
        // ends its messages with a line break, hence the trimming before the line is added.
        if (r->firstError.isEmpty() && error && error->message) {
            r->firstError = QString::fromUtf8(error->message).trimmed();
            if (error->line > 0)
                r->firstError += QStringLiteral(" (line %1)").arg(error->line);
        }
    }
};

XmlPullParser::XmlPullParser() = default;
XmlPullParser::~XmlPullParser() = default;

// The reader goes before the bytes because it may still point into them. Normalize and
// RefuseDoctype are settings and stay as they are.
void XmlPullParser::Clear()
{
    m_reader.reset();
    m_bytes.clear();
    m_type = ptNone;
    m_name.clear();
    m_content.clear();
    m_attributes.clear();
    m_depth = 0;
    m_encoding.clear();
    m_error.clear();
}

bool XmlPullParser::LoadFromBuffer(const QByteArray &bytes)
{
    Clear();
    // Refused before any part is read (see XmlDocument::Parse).
    if (RefuseDoctype && XmlHasDoctype(bytes))
        return Fail(XmlDoctypeRefusal());
    m_bytes = bytes;
    m_reader = std::make_unique<Reader>();
    // No XML_PARSE_NOENT, DTDLOAD or DTDATTR: entities stay unsubstituted and
    // nothing outside the buffer is read.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    m_reader->reader = xmlReaderForMemory(m_bytes.constData(), int(m_bytes.size()), nullptr, nullptr, options);
    if (!m_reader->reader) {
        m_reader.reset();
        return Fail(QStringLiteral("the XML reader could not be created"));
    }
    xmlTextReaderSetStructuredErrorHandler(m_reader->reader, &Reader::OnError, m_reader.get());
    return true;
}

bool XmlPullParser::LoadFromFile(const QString &fileName)
{
    // Only a regular file, opened without blocking, and only up to the cap.
    QByteArray bytes;
    if (QString reason; !ReadRegularFile(fileName, bytes, &reason)) {
        // LoadFromBuffer is not reached on this path, so the previous document is dropped here,
        // and before Fail, which would otherwise keep an older message.
        Clear();
        return Fail(fileName + QStringLiteral(": ") + reason);
    }
    return LoadFromBuffer(bytes);
}

// Ends the scan and returns false, so that callers can return its result directly. The first
// message wins; a later failure does not overwrite it.
bool XmlPullParser::Fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
    m_type = ptNone;
    if (m_reader)
        m_reader->done = true;
    return false;
}

bool XmlPullParser::Scan()
{
    if (!m_reader || m_reader->done) {
        m_type = ptNone;
        return false;
    }
    return Deliver(xmlTextReaderRead(m_reader->reader));
}

// Takes the result of a move already made: 1 for a node, 0 for the end, negative for an error.
// Scan and ScanPastElement differ only in that first move; the nodes skipped after it are passed
// with plain reads.
bool XmlPullParser::Deliver(int r)
{
    for (;; r = xmlTextReaderRead(m_reader->reader)) {
        // The encoding is known only once reading has begun, so it is taken after the first move;
        // a document that names none counts as UTF-8.
        if (m_encoding.isEmpty()) {
            const xmlChar *enc = xmlTextReaderConstEncoding(m_reader->reader);
            m_encoding = enc ? PullFromXml(enc) : QStringLiteral("UTF-8");
        }
        if (r == 0) {
            m_type = ptNone;
            m_reader->done = true;
            return false;
        }
        if (r < 0)
            return Fail(m_reader->firstError.isEmpty() ? QStringLiteral("the document is not well formed")
                                                       : m_reader->firstError);
        if (TakeNode())
            return true;
        // TakeNode returns false both for a node to skip and for one it refused through Fail; the
        // error tells them apart.
        if (HasError())
            return false;
    }
}

// Fills the current part from the reader's node; false for a node that is not
// delivered (white space under normalisation, the reader's own node kinds).
bool XmlPullParser::TakeNode()
{
    xmlTextReaderPtr r = m_reader->reader;
    m_depth = xmlTextReaderDepth(r);
    switch (xmlTextReaderNodeType(r)) {
    case XML_READER_TYPE_ELEMENT:
        // Emptiness must be asked before the attributes are walked, as the reader answers no while
        // it stands on an attribute. An empty tag has no ptEndTag after it: <a/> gives one part,
        // <a></a> two.
        m_type = xmlTextReaderIsEmptyElement(r) ? ptEmptyTag : ptStartTag;
        m_name = PullFromXml(xmlTextReaderConstName(r));
        m_content.clear();
        m_attributes.clear();
        while (xmlTextReaderMoveToNextAttribute(r) == 1)
            m_attributes.append({PullFromXml(xmlTextReaderConstName(r)), PullFromXml(xmlTextReaderConstValue(r))});
        // Back from the last attribute to the element; otherwise CurrentElement would hand out the
        // attribute's node.
        xmlTextReaderMoveToElement(r);
        return true;
    case XML_READER_TYPE_END_ELEMENT:
        m_type = ptEndTag;
        m_name = PullFromXml(xmlTextReaderConstName(r));
        m_content.clear();
        m_attributes.clear();
        return true;
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: {
        QString text = PullFromXml(xmlTextReaderConstValue(r));
        if (Normalize) {
            text = TrimXmlSpace(text);
            if (text.isEmpty())
                return false;
        }
        m_type = ptContent;
        m_content = text;
        return true;
    }
    case XML_READER_TYPE_CDATA:
        // CDATA is delivered as it stands, even when blank: Normalize applies to plain text only.
        m_type = ptCData;
        m_content = PullFromXml(xmlTextReaderConstValue(r));
        return true;
    case XML_READER_TYPE_COMMENT:
        m_type = ptComment;
        m_content = PullFromXml(xmlTextReaderConstValue(r));
        return true;
    case XML_READER_TYPE_PROCESSING_INSTRUCTION:
        m_type = ptPI;
        m_name = PullFromXml(xmlTextReaderConstName(r));
        m_content = PullFromXml(xmlTextReaderConstValue(r));
        return true;
    case XML_READER_TYPE_DOCUMENT_TYPE:
    {
        // The node's document, not xmlTextReaderCurrentDoc, which would take
        // the document's ownership away from the reader.
        const xmlNodePtr node = xmlTextReaderCurrentNode(r);
        if (RefuseDoctype)
            return Fail(XmlDoctypeRefusal());
        if (XmlDeclaresEntities(node ? node->doc : nullptr))
            return Fail(QStringLiteral("entity declarations are not accepted"));
        m_type = ptDtdc;
        m_name = PullFromXml(xmlTextReaderConstName(r));
        m_content.clear();
        return true;
    }
    case XML_READER_TYPE_ENTITY_REFERENCE:
        // The predefined entities and character references arrive as text, so &amp; never leads
        // here; a reference to a declared entity does, because substitution is off.
        return Fail(QStringLiteral("entity references are not accepted"));
    default:
        return false;
    }
}

// A missing attribute gives a null string and one with an empty value an empty string;
// HasAttribute is the clearer test.
QString XmlPullParser::Attribute(const QString &name) const
{
    for (const auto &a : m_attributes)
        if (a.first == name)
            return a.second;
    return {};
}

bool XmlPullParser::HasAttribute(const QString &name) const
{
    for (const auto &a : m_attributes)
        if (a.first == name)
            return true;
    return false;
}

// The node belongs to the reader and may be freed by the next move. Its children may not have been
// read yet; ExpandElement reads them.
XmlNode XmlPullParser::CurrentElement() const
{
    if (!m_reader || m_reader->done || (m_type != ptStartTag && m_type != ptEmptyTag))
        return XmlNode();
    return XmlNode(xmlTextReaderCurrentNode(m_reader->reader));
}

// Reads ahead to the element's end without moving the current position: a following Scan still
// enters the element, while ScanPastElement leaves it behind. The returned tree lasts only until
// such a move.
XmlNode XmlPullParser::ExpandElement()
{
    if (!m_reader || m_reader->done || (m_type != ptStartTag && m_type != ptEmptyTag))
        return XmlNode();
    xmlNodePtr node = xmlTextReaderExpand(m_reader->reader);
    if (!node) {
        Fail(m_reader->firstError.isEmpty() ? QStringLiteral("the document is not well formed") : m_reader->firstError);
        return XmlNode();
    }
    // What the element holds is checked as the scan checks it.
    for (xmlNodePtr n = node; n;) {
        if (n->type == XML_ENTITY_REF_NODE) {
            Fail(QStringLiteral("entity references are not accepted"));
            return XmlNode();
        }
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        // With no child to enter, climb until a next sibling exists or the top is reached again.
        // For a holding b (with child c) and d, the order is a, b, c, d; the stop at node keeps
        // the walk out of its own siblings.
        while (n != node && !n->next)
            n = n->parent;
        n = n == node ? nullptr : n->next;
    }
    return XmlNode(node);
}

bool XmlPullParser::ScanPastElement()
{
    if (!m_reader || m_reader->done) {
        m_type = ptNone;
        return false;
    }
    // Only a start tag has content to step over. From <b> in <a><b>1</b><c/></a> the next part is
    // <c/>; the end tag of b is not delivered.
    if (m_type != ptStartTag)
        return Scan();
    return Deliver(xmlTextReaderNext(m_reader->reader));
}
