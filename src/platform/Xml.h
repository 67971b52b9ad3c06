#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct _xmlNode;
struct _xmlDoc;
class XmlNode;

// What takes the making of elements without a tree: an XmlNode of a sink is
// an id the sink gave, and what is done on it goes to the sink. The stream
// writer (XmlStream.h) writes it as bytes; a check may look at each value as
// it is given. What only a tree can do (read back what was made) is told to
// the sink as unsupported, and the node answers as an empty one.
class XmlNodeSink {
public:
    virtual ~XmlNodeSink() = default;

protected:
    friend class XmlNode;
    virtual XmlNode StreamAddChild(quint64 parent, QByteArrayView name) = 0;
    virtual void StreamSetAttribute(quint64 id, QByteArrayView name, QByteArrayView value) = 0;
    virtual void StreamSetText(quint64 id, QByteArrayView text) = 0;
    virtual void StreamAddCData(quint64 id, QByteArrayView text) = 0;
    virtual void StreamAppendCopy(quint64 id, const _xmlNode *element) = 0;
    virtual QString StreamName(quint64 id) const = 0;
    virtual XmlNode StreamParent(quint64 id) const = 0;
    virtual void Unsupported() const = 0;
};

// A small layer over the libxml2 tree: it stands where the toolkit's XML
// document object was. Nodes are handles into a document and are valid while
// the document lives.
//
// A node may also be an element XmlStreamWriter::Write writes as it is made,
// without a tree (Raw() is null): it takes children, attributes, text and
// copies in any order a tree would, and the stream gives the same bytes. So
// may an element of another sink (XmlNodeSink).
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode *node) : m_node(node) {}
    XmlNode(XmlNodeSink *stream, quint64 id) : m_stream(stream), m_id(id) {}

    bool IsNull() const { return m_node == nullptr && m_stream == nullptr; }
    bool IsElement() const;
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const XmlNode &o) const
    {
        return m_node == o.m_node && m_stream == o.m_stream && m_id == o.m_id;
    }

    QString Name() const;
    // The concatenated text and CDATA of the node's direct children.
    QString Text() const;
    // The value an element has as a text element: its text when it has at
    // least one text or CDATA child, none otherwise.
    std::optional<QString> Value() const;

    bool HasAttribute(const QString &name) const;
    QString Attribute(const QString &name) const;
    std::optional<QString> AttributeValue(const QString &name) const;
    // The names of the element's attributes, in document order.
    QStringList AttributeNames() const;
    void SetAttribute(const QString &name, const QString &value);
    // The same with the value as UTF-8 bytes (a number written straight from
    // a character buffer).
    void SetAttributeUtf8(const QString &name, QByteArrayView value);

    // Element children in document order.
    XmlNode FirstChildElement() const;
    XmlNode NextSiblingElement() const;
    XmlNode ChildElement(const QString &name) const;
    QList<XmlNode> ChildElements() const;
    XmlNode Parent() const;

    XmlNode AddChild(const QString &name);
    void SetText(const QString &text);
    void SetTextUtf8(QByteArrayView text);
    // Appends a CDATA section holding the text to the node's children (a
    // null node when the node is written as a stream).
    XmlNode AddCData(const QString &text);
    // Appends a deep copy of an element of another document to the node's
    // children.
    void AppendCopy(const XmlNode &element);

    _xmlNode *Raw() const { return m_node; }

private:
    _xmlNode *m_node = nullptr;
    XmlNodeSink *m_stream = nullptr;
    quint64 m_id = 0;
};

// Whether a document may carry a document type declaration. Documents
// that come from other programs (requests, the files they name) take none:
// the program reads no DTD, so a declaration could only make the text mean
// something else to another reader (an external DTD, undefined entities).
enum class XmlDoctype { Allowed, Refused };

// The parsers' message for a document refused for its DOCTYPE.
QString XmlDoctypeRefusal();
// True when the document has a document type declaration before its
// document element; only that far is it read.
bool XmlHasDoctype(const QByteArray &bytes);

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;
    XmlDocument(XmlDocument &&other) noexcept;
    XmlDocument &operator=(XmlDocument &&other) noexcept;

    // Parses a document. The network is never reached, no external entity or
    // DTD is loaded, and a document that declares entities is refused, so
    // input can neither read other files nor expand without bound. With
    // XmlDoctype::Refused a document with a DOCTYPE of any kind is refused
    // too. On failure returns false and sets error to the parser's message.
    bool Parse(const QByteArray &bytes, QString *error = nullptr, XmlDoctype doctype = XmlDoctype::Allowed);
    bool LoadFile(const QString &fileName, QString *error = nullptr, XmlDoctype doctype = XmlDoctype::Allowed);

    // Starts a new document with the given root element.
    void Create(const QString &rootName);

    bool IsActive() const { return m_doc != nullptr; }
    void Clear();
    XmlNode DocumentElement() const;

    // Serialises in the given encoding (libxml2 names, e.g. "UTF-8",
    // "ISO-8859-2"); indented when format is true.
    QByteArray Save(const char *encoding = "UTF-8", bool format = true) const;
    bool SaveFile(const QString &fileName, const char *encoding = "UTF-8",
                  bool format = true, QString *error = nullptr) const;

private:
    _xmlDoc *m_doc = nullptr;
};
