#include "XmlStream.h"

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
        for (const xmlNode *n = node; n; n = n->next) {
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
                if (n->children && !Plain(n->children))
                    return false;
                break;
            case XML_TEXT_NODE:
                // Text libxml2 writes without escaping is its own.
                if (n->name && std::strcmp(reinterpret_cast<const char *>(n->name), "text") != 0)
                    return false;
                break;
            case XML_CDATA_SECTION_NODE:
            case XML_COMMENT_NODE:
                break;
            default:
                return false;
            }
        }
        return true;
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
            CData(c->content);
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

private:
    void Put(char c) { m_out.push_back(c); }
    void Put(const char *s, qsizetype n) { m_out.append(s, size_t(n)); }
    void Put(const xmlChar *s) { m_out.append(reinterpret_cast<const char *>(s)); }

    // Text escapes markup and CR; an attribute also its quotation mark and
    // the blanks a reader would normalise.
    void Escaped(const xmlChar *s, bool attribute)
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
        const char *const *escapes = attribute ? table.attribute : table.text;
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

    // A "]]>" inside splits the section after its "]]".
    void CData(const xmlChar *content)
    {
        if (!content || !*content) {
            Put("<![CDATA[]]>", 12);
            return;
        }
        const xmlChar *start = content;
        const xmlChar *end = content;
        for (; *end; ++end) {
            if (end[0] == ']' && end[1] == ']' && end[2] == '>') {
                end += 2;
                Put("<![CDATA[", 9);
                Put(reinterpret_cast<const char *>(start), end - start);
                Put("]]>", 3);
                start = end;
            }
        }
        if (start != end) {
            Put("<![CDATA[", 9);
            Put(start);
            Put("]]>", 3);
        }
    }

    std::string &m_out;
};

// A node of another kind, as libxml2 writes it at that level.
void LibxmlText(std::string &out, xmlDoc *doc, xmlNode *node, int level)
{
    xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(xmlFindCharEncodingHandler("UTF-8"));
    if (!buffer)
        return;
    xmlNodeDumpOutput(buffer, doc, node, level, 1, "UTF-8");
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
