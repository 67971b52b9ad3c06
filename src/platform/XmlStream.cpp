#include "XmlStream.h"

#include "XmlNamespaceValues.h"

#include <libxml/xmlstring.h>
#include <libxml/dict.h>
#include <libxml/encoding.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>

#include <algorithm>
#include <cstring>

namespace {

// What is handed to the sink at a time.
constexpr qsizetype kStreamChunk = 1 << 20;
// libxml2 indents by two blanks a level, up to thirty levels.
constexpr int kIndentLevels = 30;

// The serialiser for the trees the program makes (elements without
// namespaces, their attributes, text, CDATA and comments), written as libxml2
// writes them indented in UTF-8; anything else is left to libxml2 itself.
class TreeText {
public:
    explicit TreeText(std::string &out) : m_out(out) {}

    // True when the node and its siblings after it are of those kinds.
    static bool Plain(const xmlNode *node)
    {
        for (const xmlNode *n = node; n; n = n->next)
            if (!PlainNode(n))
                return false;
        return true;
    }

    // True when the node and what it holds are.
    static bool PlainNode(const xmlNode *n)
    {
        switch (n->type) {
        case XML_ELEMENT_NODE:
            if (n->ns || n->nsDef)
                return false;
            for (const xmlAttr *a = n->properties; a; a = a->next) {
                if (a->ns)
                    return false;
                for (const xmlNode *t = a->children; t; t = t->next)
                    if (t->type != XML_TEXT_NODE)
                        return false;
            }
            return !n->children || Plain(n->children);
        case XML_TEXT_NODE:
            // Text libxml2 writes without escaping is its own.
            return !n->name || std::strcmp(reinterpret_cast<const char *>(n->name), "text") == 0;
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
            return true;
        default:
            return false;
        }
    }

    // The element, its start tag at the current position.
    void Element(const xmlNode *e, int level, bool format)
    {
        Put('<');
        Put(e->name);
        Attributes(e);
        if (!e->children) {
            Put("/>", 2);
            return;
        }
        // Mixed content is written as it stands, without indentation.
        bool inner = format;
        for (const xmlNode *c = e->children; c && inner; c = c->next)
            inner = c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE;
        Put('>');
        if (inner)
            Put('\n');
        for (const xmlNode *c = e->children; c; c = c->next) {
            Child(c, level + 1, inner);
            if (inner)
                Put('\n');
        }
        if (inner)
            Indent(level);
        Put("</", 2);
        Put(e->name);
        Put('>');
    }

    // A node inside an element, with its indentation.
    void Child(const xmlNode *c, int level, bool format)
    {
        switch (c->type) {
        case XML_ELEMENT_NODE:
            if (format)
                Indent(level);
            Element(c, level, format);
            break;
        case XML_TEXT_NODE:
            if (c->content)
                Escaped(c->content, false);
            break;
        case XML_CDATA_SECTION_NODE:
            if (c->content)
                CData(reinterpret_cast<const char *>(c->content), std::strlen(reinterpret_cast<const char *>(c->content)));
            else
                CData("", 0);
            break;
        case XML_COMMENT_NODE:
            if (format)
                Indent(level);
            if (c->content) {
                Put("<!--", 4);
                Put(c->content);
                Put("-->", 3);
            }
            break;
        default:
            break;
        }
    }

    void Attributes(const xmlNode *e)
    {
        for (const xmlAttr *a = e->properties; a; a = a->next) {
            Put(' ');
            Put(a->name);
            Put("=\"", 2);
            for (const xmlNode *t = a->children; t; t = t->next)
                if (t->content)
                    Escaped(t->content, true);
            Put('"');
        }
    }

    void Indent(int level)
    {
        static const char blanks[] = "                                                            ";
        Put(blanks, 2 * std::min(level, kIndentLevels));
    }

    // Text escapes markup and CR; an attribute also its quotation mark and
    // the blanks a reader would normalise. The text ends at its size or at a
    // zero byte, as libxml2's own strings do.
    void Escaped(const char *s, size_t size, bool attribute)
    {
        const char *const *escapes = Escapes(attribute);
        const char *run = s;
        const char *const end = s + size;
        for (const char *p = s; p != end; ++p) {
            const char *entity = escapes[uchar(*p)];
            if (!entity)
                continue;
            Put(run, p - run);
            if (!*p)
                return;
            Put(entity, qsizetype(std::strlen(entity)));
            run = p + 1;
        }
        Put(run, end - run);
    }

    // A "]]>" inside splits the section after its "]]"; the text ends at its
    // size or at a zero byte.
    void CData(const char *content, size_t size)
    {
        size = size_t(std::find(content, content + size, '\0') - content);
        if (size == 0) {
            Put("<![CDATA[]]>", 12);
            return;
        }
        const char *start = content;
        const char *const last = content + size;
        for (const char *end = content; end != last; ++end) {
            if (last - end >= 3 && end[0] == ']' && end[1] == ']' && end[2] == '>') {
                end += 2;
                Put("<![CDATA[", 9);
                Put(start, end - start);
                Put("]]>", 3);
                start = end;
            }
        }
        if (start != last) {
            Put("<![CDATA[", 9);
            Put(start, last - start);
            Put("]]>", 3);
        }
    }

private:
    void Put(char c) { m_out.push_back(c); }
    void Put(const char *s, qsizetype n) { m_out.append(s, size_t(n)); }
    void Put(const xmlChar *s) { m_out.append(reinterpret_cast<const char *>(s)); }

    static const char *const *Escapes(bool attribute)
    {
        // What each byte becomes: nothing marked, itself.
        static const struct Table {
            const char *text[256] = {};
            const char *attribute[256] = {};
            Table()
            {
                for (const char **t : {text, attribute}) {
                    t[0] = "";
                    t[int('<')] = "&lt;";
                    t[int('>')] = "&gt;";
                    t[int('&')] = "&amp;";
                    t[int('\r')] = "&#13;";
                }
                attribute[int('"')] = "&quot;";
                attribute[int('\n')] = "&#10;";
                attribute[int('\t')] = "&#9;";
            }
        } table;
        return attribute ? table.attribute : table.text;
    }

    void Escaped(const xmlChar *s, bool attribute)
    {
        const char *const *escapes = Escapes(attribute);
        const xmlChar *run = s;
        for (const xmlChar *p = s;; ++p) {
            const char *entity = escapes[*p];
            if (!entity)
                continue;
            Put(reinterpret_cast<const char *>(run), p - run);
            if (!*p)
                return;
            Put(entity, qsizetype(std::strlen(entity)));
            run = p + 1;
        }
    }

    std::string &m_out;
};

// A node of another kind, as libxml2 writes it at that level.
void LibxmlText(std::string &out, xmlDoc *doc, xmlNode *node, int level, bool format = true)
{
    xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(xmlFindCharEncodingHandler("UTF-8"));
    if (!buffer)
        return;
    const XmlEscapedNamespaceValues escaped(node);
    xmlNodeDumpOutput(buffer, doc, node, level, format ? 1 : 0, "UTF-8");
    xmlOutputBufferFlush(buffer);
    xmlBufPtr bytes = buffer->conv ? buffer->conv : buffer->buffer;
    out.append(reinterpret_cast<const char *>(xmlBufContent(bytes)), xmlBufUse(bytes));
    xmlOutputBufferClose(buffer);
}

} // namespace

XmlStreamWriter::XmlStreamWriter(const QString &rootName, Sink sink) : m_sink(std::move(sink))
{
    m_doc = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    // Names are shared, not copied for every element; the encoding keeps
    // libxml2's own writing of attributes in UTF-8, as in a saved document.
    m_doc->dict = xmlDictCreate();
    m_doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar *>("UTF-8"));
    const QByteArray name = rootName.toUtf8();
    xmlNodePtr root = xmlNewDocNode(m_doc, nullptr, reinterpret_cast<const xmlChar *>(name.constData()), nullptr);
    xmlDocSetRootElement(m_doc, root);
    m_out.reserve(size_t(kStreamChunk + kStreamChunk / 4));
    static const char prolog[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    Put(prolog, qsizetype(sizeof prolog - 1));
}

XmlStreamWriter::~XmlStreamWriter()
{
    xmlFreeDoc(m_doc);
}

XmlNode XmlStreamWriter::Root() const
{
    return XmlNode(xmlDocGetRootElement(m_doc));
}

void XmlStreamWriter::Put(const char *data, qsizetype size)
{
    m_out.append(data, size_t(size));
}

void XmlStreamWriter::Drain(qsizetype keep)
{
    if (qsizetype(m_out.size()) <= keep)
        return;
    if (!m_failed && !m_sink(m_out.data(), qsizetype(m_out.size())))
        m_failed = true;
    m_out.clear();
}

void XmlStreamWriter::StartTag(bool empty)
{
    xmlNodePtr root = xmlDocGetRootElement(m_doc);
    TreeText text(m_out);
    m_out.push_back('<');
    m_out.append(reinterpret_cast<const char *>(root->name));
    text.Attributes(root);
    m_out.append(empty ? "/>\n" : ">\n");
    m_started = true;
}

bool XmlStreamWriter::Flush()
{
    if (m_finished)
        return !m_failed;
    xmlNodePtr root = xmlDocGetRootElement(m_doc);
    if (root->children && !m_started)
        StartTag(false);
    TreeText text(m_out);
    while (xmlNodePtr child = root->children) {
        xmlUnlinkNode(child);
        // One child of the root at a time: indented one level, each on its
        // own line.
        if (TreeText::Plain(child)) {
            text.Child(child, 1, true);
        } else {
            if (child->type == XML_ELEMENT_NODE || child->type == XML_COMMENT_NODE || child->type == XML_PI_NODE)
                text.Indent(1);
            LibxmlText(m_out, m_doc, child, 1);
        }
        m_out.push_back('\n');
        xmlFreeNode(child);
        Drain(kStreamChunk);
    }
    return !m_failed;
}

bool XmlStreamWriter::Finish()
{
    if (m_finished)
        return !m_failed;
    Flush();
    if (!m_started) {
        StartTag(true);
    } else {
        m_out.append("</");
        m_out.append(reinterpret_cast<const char *>(xmlDocGetRootElement(m_doc)->name));
        m_out.append(">\n");
    }
    m_finished = true;
    Drain(0);
    return !m_failed;
}

// --- Parts written without a tree -------------------------------------------
//
// The bytes follow TreeText: an element without children is "<a/>"; one
// holding text or CDATA is written as it stands, its elements unindented
// ("mixed"); one holding only elements has each on its own indented line.

bool XmlStreamWriter::Write(const std::function<void(XmlNode root)> &part)
{
    if (m_finished)
        return !m_failed;
    Flush();
    const size_t mark = m_out.size();
    const bool started = m_started;
    m_open.clear();
    m_open.push_back(Open{0, 0, 0, 0, 0, true, Open::Elements});
    m_unsupported = false;
    try {
        part(XmlNode(this, 0));
    } catch (...) {
        m_open.clear();
        m_out.resize(mark);
        m_started = started;
        throw;
    }
    while (m_open.size() > 1)
        Close();
    m_open.clear();
    if (m_unsupported) {
        // Made again as a tree; the first making leaves nothing behind.
        m_out.resize(mark);
        m_started = started;
        m_unsupported = false;
        part(Root());
    }
    Flush();
    Drain(kStreamChunk);
    return !m_failed;
}

int XmlStreamWriter::Find(quint64 id) const
{
    for (int i = int(m_open.size()) - 1; i >= 0; --i) {
        if (m_open[size_t(i)].Id == id)
            return i;
        if (m_open[size_t(i)].Id < id)
            break;
    }
    Unsupported();
    return -1;
}

void XmlStreamWriter::EndChild()
{
    // After each child of an indented element its own line ends.
    const Open &parent = m_open.back();
    if (parent.Format && parent.Content == Open::Elements)
        m_out.push_back('\n');
}

void XmlStreamWriter::Close()
{
    const Open e = m_open.back();
    m_open.pop_back();
    switch (e.Content) {
    case Open::Empty:
        m_out.append("/>", 2);
        break;
    case Open::Elements:
        if (e.Format)
            TreeText(m_out).Indent(e.Level);
        [[fallthrough]];
    case Open::Text:
    case Open::Mixed: {
        // The name is copied from the start tag, which is still here.
        const size_t at = m_out.size();
        m_out.resize(at + e.NameSize + 3);
        char *p = m_out.data() + at;
        p[0] = '<';
        p[1] = '/';
        std::memcpy(p + 2, m_out.data() + e.TagStart + 1, e.NameSize);
        p[2 + e.NameSize] = '>';
        break;
    }
    }
    EndChild();
}

bool XmlStreamWriter::OpenFor(int index, int &level, bool &format)
{
    while (int(m_open.size()) - 1 > index)
        Close();
    Open &parent = m_open.back();
    switch (parent.Content) {
    case Open::Empty:
        m_out.push_back('>');
        if (parent.Format)
            m_out.push_back('\n');
        parent.Content = Open::Elements;
        break;
    case Open::Text:
        parent.Content = Open::Mixed;
        break;
    case Open::Elements:
    case Open::Mixed:
        break;
    }
    if (index == 0 && !m_started)
        StartTag(false);
    level = parent.Level + 1;
    format = parent.Format && parent.Content == Open::Elements;
    if (format)
        TreeText(m_out).Indent(level);
    return true;
}

XmlNode XmlStreamWriter::StreamAddChild(quint64 parent, QByteArrayView name)
{
    const int index = Find(parent);
    if (index < 0)
        return {};
    int level = 0;
    bool format = true;
    OpenFor(index, level, format);
    Open child;
    child.Id = m_nextId++;
    child.TagStart = m_out.size();
    child.NameSize = size_t(name.size());
    child.Level = level;
    child.Format = format;
    m_out.push_back('<');
    m_out.append(name.data(), size_t(name.size()));
    child.TagEnd = m_out.size();
    m_open.push_back(child);
    return XmlNode(this, child.Id);
}

void XmlStreamWriter::StreamSetAttribute(quint64 id, QByteArrayView name, QByteArrayView value)
{
    if (id == 0) {
        // The root's attributes are written with its start tag.
        if (m_started)
            Unsupported();
        else
            Root().SetAttributeUtf8(QString::fromUtf8(name), value);
        return;
    }
    const int index = Find(id);
    if (index < 0)
        return;
    Open &e = m_open[size_t(index)];
    const std::string_view tag(m_out.data() + e.TagStart + 1 + e.NameSize, e.TagEnd - e.TagStart - 1 - e.NameSize);
    const auto setBefore = [&tag, &name] {
        // " name=\"": a value holds no quotation mark of its own.
        for (size_t at = tag.find(std::string_view(name.data(), size_t(name.size()))); at != std::string_view::npos;
             at = tag.find(std::string_view(name.data(), size_t(name.size())), at + 1))
            if (at > 0 && tag[at - 1] == ' ' && tag.substr(at + size_t(name.size()), 2) == "=\"")
                return true;
        return false;
    };
    if (e.TagEnd == m_out.size() && !setBefore()) {
        // The start tag is the last thing written: the attribute follows.
        m_out.push_back(' ');
        m_out.append(name.data(), size_t(name.size()));
        m_out.append("=\"", 2);
        TreeText(m_out).Escaped(value.data(), size_t(value.size()), true);
        m_out.push_back('"');
        e.TagEnd = m_out.size();
        return;
    }
    std::string &attribute = m_scratch;
    attribute.clear();
    attribute.push_back(' ');
    attribute.append(name.data(), size_t(name.size()));
    attribute.append("=\"", 2);
    TreeText(attribute).Escaped(value.data(), size_t(value.size()), true);
    attribute.push_back('"');
    // A name set before takes the new value in its place.
    size_t from = e.TagEnd;
    size_t to = e.TagEnd;
    const size_t key = tag.find(std::string_view(attribute.data(), size_t(name.size()) + 3));
    if (key != std::string_view::npos) {
        from = e.TagStart + 1 + e.NameSize + key;
        to = m_out.find('"', from + size_t(name.size()) + 3) + 1;
    }
    const std::ptrdiff_t shift = std::ptrdiff_t(attribute.size()) - std::ptrdiff_t(to - from);
    if (from == m_out.size())
        m_out.append(attribute);
    else
        m_out.replace(from, to - from, attribute);
    e.TagEnd = size_t(std::ptrdiff_t(e.TagEnd) + shift);
    for (size_t i = size_t(index) + 1; i < m_open.size(); ++i) {
        m_open[i].TagStart = size_t(std::ptrdiff_t(m_open[i].TagStart) + shift);
        m_open[i].TagEnd = size_t(std::ptrdiff_t(m_open[i].TagEnd) + shift);
    }
}

void XmlStreamWriter::StreamSetText(quint64 id, QByteArrayView text)
{
    const int index = Find(id);
    if (index < 0)
        return;
    Open &e = m_open[size_t(index)];
    switch (e.Content) {
    case Open::Empty:
        m_out.push_back('>');
        e.Content = Open::Text;
        break;
    case Open::Text:
        // The text replaces what the element held, which it alone holds.
        m_out.resize(e.TagEnd + 1);
        break;
    case Open::Elements:
    case Open::Mixed:
        // Its elements would lose their indentation, or text before them
        // would go: only a tree knows.
        Unsupported();
        return;
    }
    TreeText(m_out).Escaped(text.data(), size_t(text.size()), false);
}

void XmlStreamWriter::StreamAddCData(quint64 id, QByteArrayView text)
{
    const int index = Find(id);
    if (index < 0)
        return;
    while (int(m_open.size()) - 1 > index)
        Close();
    Open &e = m_open.back();
    switch (e.Content) {
    case Open::Empty:
        m_out.push_back('>');
        e.Content = Open::Text;
        break;
    case Open::Text:
    case Open::Mixed:
        break;
    case Open::Elements:
        Unsupported();
        return;
    }
    TreeText(m_out).CData(text.data(), size_t(text.size()));
}

void XmlStreamWriter::StreamAppendCopy(quint64 id, const _xmlNode *element)
{
    const int index = Find(id);
    if (index < 0)
        return;
    if (index == 0 || element->type != XML_ELEMENT_NODE) {
        Unsupported();
        return;
    }
    int level = 0;
    bool format = true;
    OpenFor(index, level, format);
    if (TreeText::PlainNode(element)) {
        TreeText(m_out).Element(element, level, format);
    } else {
        xmlNodePtr copy = xmlDocCopyNode(const_cast<xmlNode *>(element), m_doc, 1);
        if (copy) {
            LibxmlText(m_out, m_doc, copy, level, format);
            xmlFreeNode(copy);
        }
    }
    EndChild();
}

QString XmlStreamWriter::StreamName(quint64 id) const
{
    if (id == 0)
        return QString::fromUtf8(reinterpret_cast<const char *>(xmlDocGetRootElement(m_doc)->name));
    const int index = Find(id);
    if (index < 0)
        return {};
    const Open &e = m_open[size_t(index)];
    return QString::fromUtf8(m_out.data() + e.TagStart + 1, qsizetype(e.NameSize));
}

XmlNode XmlStreamWriter::StreamParent(quint64 id) const
{
    if (id == 0)
        return {};
    const int index = Find(id);
    if (index <= 0)
        return {};
    return XmlNode(const_cast<XmlStreamWriter *>(this), m_open[size_t(index) - 1].Id);
}
