/*
 * Builds, reads and writes XML through libxml2 trees, behind node handles that can also drive a
 * forward-only stream writer. A handle stands either for a node of a tree or for an id in a
 * stream; writing calls are passed on to the stream, while calls that look at attributes, text or
 * children go to its Unsupported() first. A document owns its tree, so handles taken from it are
 * dead once it is cleared, parsed again or destroyed. Parsing keeps a tree only after the DOCTYPE,
 * entity and root checks pass. Texts and attribute values are cleaned of characters XML cannot
 * hold on the way in, and namespace values are escaped just for the time of a dump.
 */
#include "Xml.h"

#include "SafeFile.h"
#include "XmlChars.h"
#include "XmlEntities.h"
#include "XmlNamespaceValues.h"
#include "XmlStream.h"

#include <QFile>

#include <cstring>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

namespace {

// Copies the text and frees nothing: the caller still owns whatever libxml2 allocated. A null
// pointer gives an empty text.
QString FromXml(const xmlChar *s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString();
}

// Frees a string that libxml2 allocated for the caller, such as the result of xmlNodeGetContent.
// Never copy one: both copies would free the same pointer.
struct XmlString {
    xmlChar *p;
    ~XmlString() { xmlFree(p); }
};

// The UTF-8 form of a name or text, kept on the stack when it is short ASCII
// (nearly every name and number), without a temporary on the heap.
class Utf8 {
public:
    explicit Utf8(QStringView text)
    {
        const qsizetype n = text.size();
        // Strictly less, to leave room for the terminator: 255 ASCII characters fit in m_small,
        // 256 go to m_big.
        if (n < qsizetype(sizeof m_small)) {
            const char16_t *s = text.utf16();
            qsizetype i = 0;
            for (; i < n && s[i] < 0x80; ++i)
                m_small[i] = char(s[i]);
            // Falling short of n means a character outside ASCII was met. For "Größe" the loop
            // stops at i = 2, and the whole text is then converted afresh, not just its rest.
            if (i == n) {
                m_small[n] = '\0';
                m_data = m_small;
                m_size = n;
                return;
            }
        }
        // A lone surrogate becomes U+FFFD, not the "?" of the plain conversion.
        m_big = XmlAllowedText(text).toUtf8();
        m_data = m_big.constData();
        m_size = m_big.size();
    }
    const xmlChar *X() const { return reinterpret_cast<const xmlChar *>(m_data); }
    int Size() const { return int(m_size); }

private:
    char m_small[256];
    QByteArray m_big;
    // Points into m_small or m_big of this same object. A memberwise copy of a short text would
    // still point into the source's buffer, so pass a Utf8 by reference.
    const char *m_data = nullptr;
    qsizetype m_size = 0;
};

// xmlValidateName(name, 0) without its call for the plain ASCII names nearly
// every element has; anything else is left to libxml2.
bool ValidName(const xmlChar *name)
{
    // Letters and "_" may start a name on the fast path; digits, "." and "-" may only follow. So
    // "item-2" is settled here, while "a:b", a name outside ASCII or an empty one (its first byte
    // is the terminator) goes to xmlValidateName.
    const auto letter = [](xmlChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(name[0]))
        return xmlValidateName(name, 0) == 0;
    for (const xmlChar *p = name + 1; *p; ++p)
        if (!letter(*p) && !(*p >= '0' && *p <= '9') && *p != '.' && *p != '-')
            return xmlValidateName(name, 0) == 0;
    return true;
}

// Borrows the bytes: u must outlive the view.
QByteArrayView View(const Utf8 &u)
{
    return QByteArrayView(reinterpret_cast<const char *>(u.X()), u.Size());
}

} // namespace

// Entity declarations are direct children of a DTD node, so one pass over each subset finds them.
// A document without a DTD has none.
bool XmlDeclaresEntities(const _xmlDoc *doc)
{
    if (!doc)
        return false;
    for (xmlDtdPtr dtd : {doc->intSubset, doc->extSubset}) {
        if (!dtd)
            continue;
        for (xmlNodePtr n = dtd->children; n; n = n->next)
            if (n->type == XML_ENTITY_DECL)
                return true;
    }
    return false;
}

QString XmlDoctypeRefusal()
{
    return QStringLiteral("a document type declaration (DOCTYPE) is not accepted");
}

namespace {

// The parser's calls for a document type declaration (made before its
// internal subset is read) and for the document element: the first ends the
// look at the document, noted; the second ends it without a note.
void NoteDoctype(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    // The context handed to the callbacks is the parser context itself; its _private holds the
    // address of the flag in XmlHasDoctype.
    const auto ctxt = static_cast<xmlParserCtxtPtr>(context);
    *static_cast<bool *>(ctxt->_private) = true;
    xmlStopParser(ctxt);
}

void StopAtDocumentElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *, int, const xmlChar **,
                           int, int, const xmlChar **)
{
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

} // namespace

// Runs a throwaway parse that ends at the first of two events: "<!DOCTYPE a><a/>" sets the flag,
// "<a/>" stops at its start tag with the flag still false. False also comes back when the input
// breaks before either event or no context could be made.
bool XmlHasDoctype(const QByteArray &bytes)
{
    bool seen = false;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        return false;
    ctxt->_private = &seen;
    ctxt->sax->internalSubset = NoteDoctype;
    ctxt->sax->startElementNs = StopAtDocumentElement;
    ctxt->sax->startElement = nullptr;
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, nullptr, options))
        xmlFreeDoc(doc);
    // xmlFreeParserCtxt does not free the document a context still holds, so a leftover one is
    // freed by hand first.
    if (ctxt->myDoc)
        xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    return seen;
}

bool XmlNode::IsElement() const
{
    return m_stream || (m_node && m_node->type == XML_ELEMENT_NODE);
}

QString XmlNode::Name() const
{
    if (m_stream)
        return m_stream->StreamName(m_id);
    return m_node ? FromXml(m_node->name) : QString();
}

// Joins only the direct text and CDATA children: <a>x<b>y</b>z</a> gives "xz". A text or CDATA
// node gives its own content.
QString XmlNode::Text() const
{
    if (m_stream)
        m_stream->Unsupported();
    if (!m_node)
        return {};
    if (m_node->type == XML_TEXT_NODE || m_node->type == XML_CDATA_SECTION_NODE)
        return FromXml(m_node->content);
    QString out;
    for (xmlNodePtr c = m_node->children; c; c = c->next)
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            out += FromXml(c->content);
    return out;
}

// Tells an element without text from one that has it: <a/> and <a><b/></a> give nullopt. It looks
// at children only, so a text node itself also gives nullopt, though Text() returns its content.
std::optional<QString> XmlNode::Value() const
{
    if (m_stream)
        m_stream->Unsupported();
    if (!m_node)
        return std::nullopt;
    for (xmlNodePtr c = m_node->children; c; c = c->next)
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            return Text();
    return std::nullopt;
}

bool XmlNode::HasAttribute(const QString &name) const
{
    return AttributeValue(name).has_value();
}

// A missing attribute and an empty one both come out empty here; AttributeValue tells them apart.
QString XmlNode::Attribute(const QString &name) const
{
    return AttributeValue(name).value_or(QString());
}

std::optional<QString> XmlNode::AttributeValue(const QString &name) const
{
    if (m_stream)
        m_stream->Unsupported();
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return std::nullopt;
    const Utf8 n(name);
    // Compares local names only, so a prefix in the document plays no part in the match.
    xmlAttrPtr attr = xmlHasProp(m_node, n.X());
    if (!attr)
        return std::nullopt;
    XmlString v{xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr))};
    return FromXml(v.p);
}

// Local names in document order. Namespace declarations are not among them, as libxml2 keeps those
// in nsDef and not in properties.
QStringList XmlNode::AttributeNames() const
{
    if (m_stream)
        m_stream->Unsupported();
    QStringList names;
    if (!m_node || m_node->type != XML_ELEMENT_NODE)
        return names;
    for (xmlAttrPtr attr = m_node->properties; attr; attr = attr->next)
        names << FromXml(attr->name);
    return names;
}

void XmlNode::SetAttribute(const QString &name, const QString &value)
{
    if (!IsElement())
        return;
    const Utf8 v(value);
    SetAttributeUtf8(name, View(v));
}

void XmlNode::SetAttributeUtf8(const QString &name, QByteArrayView given)
{
    if (!IsElement())
        return;
    // Characters XML cannot hold are replaced here, where every writer's
    // attributes pass.
    QByteArray cleaned;
    // The view may come to point into cleaned, which is why cleaned is declared outside the if and
    // lives to the end of the call.
    QByteArrayView value = given;
    if (!IsXmlAllowedUtf8(given)) {
        cleaned = XmlAllowedUtf8(given);
        value = cleaned;
    }
    const Utf8 n(name);
    if (m_stream) {
        m_stream->StreamSetAttribute(m_id, QByteArrayView(reinterpret_cast<const char *>(n.X())), value);
        return;
    }
    // xmlSetProp takes a terminated value and escapes it itself on output.
    char small[128];
    QByteArray big;
    const char *v = small;
    // The view need not be terminated, so it is copied: up to 127 bytes onto the stack with a
    // terminator, 128 and more into big.
    if (value.size() < qsizetype(sizeof small)) {
        std::memcpy(small, value.data(), size_t(value.size()));
        small[value.size()] = '\0';
    } else {
        big = value.toByteArray();
        v = big.constData();
    }
    xmlSetProp(m_node, n.X(), reinterpret_cast<const xmlChar *>(v));
}

// Skips text, comments and other nodes that are not elements. The null handle at the end is what
// stops the loops in ChildElement and ChildElements.
XmlNode XmlNode::FirstChildElement() const
{
    if (m_stream)
        m_stream->Unsupported();
    if (!m_node)
        return {};
    for (xmlNodePtr c = m_node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return XmlNode(c);
    return {};
}

XmlNode XmlNode::NextSiblingElement() const
{
    if (m_stream)
        m_stream->Unsupported();
    if (!m_node)
        return {};
    for (xmlNodePtr c = m_node->next; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return XmlNode(c);
    return {};
}

XmlNode XmlNode::ChildElement(const QString &name) const
{
    for (XmlNode c = FirstChildElement(); c; c = c.NextSiblingElement())
        if (c.Name() == name)
            return c;
    return {};
}

QList<XmlNode> XmlNode::ChildElements() const
{
    QList<XmlNode> out;
    for (XmlNode c = FirstChildElement(); c; c = c.NextSiblingElement())
        out.append(c);
    return out;
}

// The root's parent in libxml2 is the document node, which is no element, so the root gives a null
// handle.
XmlNode XmlNode::Parent() const
{
    if (m_stream)
        return m_stream->StreamParent(m_id);
    if (!m_node || !m_node->parent || m_node->parent->type != XML_ELEMENT_NODE)
        return {};
    return XmlNode(m_node->parent);
}

// A null handle comes back for a null parent or a refused name such as "2nd". Setting text or
// attributes on that handle, or adding children to it, then does nothing, so check it where a lost
// element matters.
XmlNode XmlNode::AddChild(const QString &name)
{
    if (IsNull())
        return {};
    const Utf8 n(name);
    // libxml2 writes whatever name it is given; refuse one that would make
    // the document ill-formed.
    if (!ValidName(n.X()))
        return {};
    if (m_stream)
        return m_stream->StreamAddChild(m_id, QByteArrayView(reinterpret_cast<const char *>(n.X())));
    // With no namespace given, xmlNewChild lets the child inherit its parent's. The content stays
    // null because xmlNewChild would read it as markup with entity references; SetText adds it
    // unescaped instead.
    return XmlNode(xmlNewChild(m_node, nullptr, n.X(), nullptr));
}

void XmlNode::SetText(const QString &text)
{
    const Utf8 t(text);
    SetTextUtf8(View(t));
}

// The new text goes behind the element children that stay: setting "y" on <a>x<b/></a> gives
// <a><b/>y</a>. An empty text still adds a text node, so Value() then returns an empty text and
// not nullopt.
void XmlNode::SetTextUtf8(QByteArrayView given)
{
    // As for attributes: every writer's texts pass here.
    QByteArray cleaned;
    QByteArrayView text = given;
    if (!IsXmlAllowedUtf8(given)) {
        cleaned = XmlAllowedUtf8(given);
        text = cleaned;
    }
    if (m_stream) {
        m_stream->StreamSetText(m_id, text);
        return;
    }
    if (!m_node)
        return;
    // Remove the old text children, keep element children.
    xmlNodePtr c = m_node->children;
    while (c) {
        // Read before the node is freed, as its next pointer is gone afterwards.
        xmlNodePtr next = c->next;
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
    // A text node holds its content unescaped; escaping happens on output.
    xmlAddChild(m_node, xmlNewTextLen(reinterpret_cast<const xmlChar *>(text.data()), int(text.size())));
}

// In a stream the result is a null handle even when the text was written, so it cannot serve as a
// sign of failure.
XmlNode XmlNode::AddCData(const QString &text)
{
    if (IsNull())
        return {};
    const QByteArray t = XmlAllowedUtf8(text.toUtf8());
    // A CDATA section cannot hold its own end; such a text is written as
    // escaped text, which reads back the same.
    if (t.contains("]]>")) {
        if (m_stream) {
            m_stream->StreamSetText(m_id, t);
            return {};
        }
        xmlNodePtr node = xmlNewTextLen(reinterpret_cast<const xmlChar *>(t.constData()), int(t.size()));
        // xmlAddChild may merge the text into a text node already last in the parent and free the
        // new one. The handle must therefore come from its result, not from node.
        return XmlNode(xmlAddChild(m_node, node));
    }
    if (m_stream) {
        m_stream->StreamAddCData(m_id, t);
        return {};
    }
    xmlNodePtr cdata = xmlNewCDataBlock(m_node->doc, reinterpret_cast<const xmlChar *>(t.constData()), int(t.size()));
    return XmlNode(xmlAddChild(m_node, cdata));
}

void XmlNode::AppendCopy(const XmlNode &element)
{
    if (IsNull() || !element.Raw())
        return;
    if (m_stream) {
        m_stream->StreamAppendCopy(m_id, element.Raw());
        return;
    }
    // Copies the element with its attributes and whole subtree for the target's document. The
    // source stays where it is and may be freed later without harm to the copy.
    if (xmlNodePtr copy = xmlDocCopyNode(element.Raw(), m_node->doc, 1))
        xmlAddChild(m_node, copy);
}

XmlDocument::XmlDocument() = default;

XmlDocument::~XmlDocument()
{
    Clear();
}

// The tree itself does not move, so handles into it stay valid and now depend on the new owner.
// The source is left empty and frees nothing.
XmlDocument::XmlDocument(XmlDocument &&other) noexcept : m_doc(other.m_doc)
{
    other.m_doc = nullptr;
}

XmlDocument &XmlDocument::operator=(XmlDocument &&other) noexcept
{
    // Without this test a self-assignment would free the tree it is about to keep.
    if (this != &other) {
        Clear();
        m_doc = other.m_doc;
        other.m_doc = nullptr;
    }
    return *this;
}

void XmlDocument::Clear()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
    m_doc = nullptr;
}

// The old tree is dropped first and m_doc is set last, so after any failure the document is empty.
// On success error is left untouched.
bool XmlDocument::Parse(const QByteArray &bytes, QString *error, XmlDoctype doctype)
{
    Clear();
    // Refused before it is read: a declaration could make the parser's
    // message repeat what it declares.
    if (doctype == XmlDoctype::Refused && XmlHasDoctype(bytes)) {
        if (error)
            *error = XmlDoctypeRefusal();
        return false;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
    // The last two options keep libxml2 from printing messages; the error can still be fetched
    // from the context below.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, nullptr, options);
    if (!doc) {
        if (error) {
            // The error belongs to the context, so its text is copied before the context is freed.
            const xmlError *e = xmlCtxtGetLastError(ctxt);
            *error = e && e->message ? QString::fromUtf8(e->message).trimmed()
                                     : QStringLiteral("not an XML document");
            if (e)
                *error += QStringLiteral(" (line %1)").arg(e->line);
        }
        xmlFreeParserCtxt(ctxt);
        return false;
    }
    xmlFreeParserCtxt(ctxt);
    if (doctype == XmlDoctype::Refused && (doc->intSubset || doc->extSubset)) {
        xmlFreeDoc(doc);
        if (error)
            *error = XmlDoctypeRefusal();
        return false;
    }
    // Holds whatever the doctype argument says: where a DOCTYPE is accepted, "<!DOCTYPE a>" passes
    // but one whose internal subset declares an entity does not.
    if (XmlDeclaresEntities(doc)) {
        xmlFreeDoc(doc);
        if (error)
            *error = QStringLiteral("entity declarations are not accepted");
        return false;
    }
    if (!xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        if (error)
            *error = QStringLiteral("the document has no root element");
        return false;
    }
    m_doc = doc;
    return true;
}

bool XmlDocument::LoadFile(const QString &fileName, QString *error, XmlDoctype doctype)
{
    // A name that is no regular file (a FIFO, a device) is refused before it
    // is read; a file is read only up to the cap.
    QByteArray bytes;
    if (!ReadRegularFile(fileName, bytes, error)) {
        // Parse is not reached here, so the old tree is dropped by hand to keep the rule that a
        // failed load leaves an empty document.
        Clear();
        return false;
    }
    return Parse(bytes, error, doctype);
}

void XmlDocument::Create(const QString &rootName)
{
    Clear();
    m_doc = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    const QByteArray n = rootName.toUtf8();
    xmlNodePtr root = xmlNewDocNode(m_doc, nullptr, reinterpret_cast<const xmlChar *>(n.constData()), nullptr);
    xmlDocSetRootElement(m_doc, root);
}

XmlNode XmlDocument::DocumentElement() const
{
    return m_doc ? XmlNode(xmlDocGetRootElement(m_doc)) : XmlNode();
}

namespace {

// A namespace value as an attribute value is escaped. libxml2's parser holds
// an ampersand of a namespace value as the reference "&#38;", which stays
// one ampersand.
QByteArray EscapedNamespaceValue(const char *value)
{
    QByteArray out;
    for (const char *p = value; *p; ++p) {
        switch (*p) {
        case '&':
            // Skips four characters and the loop's own step takes the fifth, so "a&#38;b" and
            // "a&b" both become "a&amp;b".
            if (std::strncmp(p, "&#38;", 5) == 0)
                p += 4;
            out += "&amp;";
            break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Written raw, a tab or line break in an attribute value would be turned into a space by
        // the next parser; a character reference survives.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += *p; break;
        }
    }
    return out;
}

} // namespace

// The tree holds the escaped values for as long as this object lives. Dump within that time, and
// neither free nor remove elements of the tree until it is gone, since the destructor writes back
// into their namespace records.
XmlEscapedNamespaceValues::XmlEscapedNamespaceValues(_xmlNode *top)
{
    Escape(top);
}

XmlEscapedNamespaceValues::XmlEscapedNamespaceValues(_xmlDoc *document)
{
    if (document)
        for (xmlNodePtr n = document->children; n; n = n->next)
            Escape(n);
}

void XmlEscapedNamespaceValues::Escape(_xmlNode *top)
{
    if (!top)
        return;
    // Depth first without recursion: a deep tree costs no stack.
    for (xmlNodePtr n = top; n;) {
        if (n->type == XML_ELEMENT_NODE) {
            for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
                if (!ns->href)
                    continue;
                const char *href = reinterpret_cast<const char *>(ns->href);
                const QByteArray escaped = EscapedNamespaceValue(href);
                if (escaped == href)
                    continue;
                // Keeps the original pointer itself, not a copy, so the destructor can put back
                // exactly what was there. Values that need no escaping were passed over and are
                // never touched.
                m_held.append({ns, const_cast<xmlChar *>(ns->href)});
                ns->href = xmlStrdup(reinterpret_cast<const xmlChar *>(escaped.constData()));
            }
        }
        // Descends into elements only; the children of an entity reference node lead out to its
        // declaration.
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        // Climbs until a node has a next sibling, but never past top, whose own siblings stay
        // untouched. With a holding b and d, and c inside b, the order is a, b, c, then up to b
        // and over to d, then up to a, where it ends.
        while (n != top && !n->next)
            n = n->parent;
        if (n == top)
            break;
        n = n->next;
    }
}

XmlEscapedNamespaceValues::~XmlEscapedNamespaceValues()
{
    for (const auto &[ns, href] : m_held) {
        xmlFree(const_cast<xmlChar *>(ns->href));
        ns->href = href;
    }
}

QByteArray XmlNodeText(const XmlNode &node)
{
    xmlNodePtr raw = node.Raw();
    if (!raw)
        return {};
    // Must stand before the dump; the original values return when the function ends, by which time
    // the bytes are copied.
    const XmlEscapedNamespaceValues escaped(raw);
    xmlBufferPtr buffer = xmlBufferCreate();
    // Level 0 and format 0 write the node without added indentation.
    xmlNodeDump(buffer, raw->doc, raw, 0, 0);
    QByteArray bytes(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return bytes;
}

QByteArray XmlDocument::Save(const char *encoding, bool format) const
{
    if (!m_doc)
        return {};
    // Although Save is const, the tree is altered until the function returns, so two saves of one
    // document must not run at the same time.
    const XmlEscapedNamespaceValues escaped(m_doc);
    xmlChar *buf = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_doc, &buf, &size, encoding, format ? 1 : 0);
    // When the dump yields nothing, buf is still null and size 0, which makes an empty array.
    QByteArray out(reinterpret_cast<const char *>(buf), size);
    xmlFree(buf);
    return out;
}

bool XmlDocument::SaveFile(const QString &fileName, const char *encoding, bool format, QString *error) const
{
    // Only a regular file is written over: opening a FIFO to write would
    // wait for a reader, a device would take the bytes.
    if (QString reason; !IsRegularOrAbsent(fileName, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    // Built before the file is opened, as opening truncates it.
    const QByteArray bytes = Save(encoding, format);
    QFile f(fileName);
    // The flush brings out an error of the buffered write here, where it can still be reported,
    // and not when f closes.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
