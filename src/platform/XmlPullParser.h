#pragma once

#include "Xml.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// The pull XML scanner: it delivers a document one part at a time (start tag,
// empty-element tag, end tag, content, CDATA, comment, processing instruction,
// document type), over libxml2's xmlTextReader. Contents and attribute values
// come decoded from the document's encoding (UTF-8, ISO-8859-2,
// windows-1250, ...). The network is never reached, no DTD or external entity
// is loaded, entities are not substituted, and a document that declares
// entities is refused, so input can neither read other files nor expand
// without bound. The XML declaration itself is not delivered as a part.
class XmlPullParser {
public:
    enum PartType {
        ptNone,     // before the first part, after the end, after an error
        ptStartTag, // <a ...>
        ptEmptyTag, // <a .../>
        ptEndTag,   // </a>
        ptContent,  // text between tags, references resolved
        ptCData,    // <![CDATA[...]]>
        ptComment,
        ptPI,
        ptDtdc, // <!DOCTYPE ...>
    };

    XmlPullParser();
    ~XmlPullParser();
    XmlPullParser(const XmlPullParser &) = delete;
    XmlPullParser &operator=(const XmlPullParser &) = delete;

    // Whitespace normalisation: content parts that hold only white space are
    // passed over, the others lose their leading and trailing white space.
    // Callers switch it on before they scan.
    bool Normalize = false;
    // A document with a document type declaration of any kind is refused
    // (LoadFromBuffer is false, Error() is XmlDoctypeRefusal()); callers that
    // read other programs' documents switch it on before they load.
    bool RefuseDoctype = false;

    // Takes a document; the scan starts before its first part. False (with
    // Error() set) when the file cannot be read.
    bool LoadFromBuffer(const QByteArray &bytes);
    bool LoadFromFile(const QString &fileName);
    void Clear();

    // Moves to the next part. False at the end of the document and on an
    // error (a document that is not well formed, or that declares entities);
    // HasError() tells the two apart.
    bool Scan();

    // Reading a large document one element at a time: at a start tag,
    // CurrentElement is the element with its attributes (its children come
    // as the scan goes on; it stays valid until the scan leaves it), and
    // ExpandElement reads the whole element into a tree of its own, valid
    // until the next Scan or ScanPastElement. The parser keeps only the
    // elements it stands in, so a document of any size is read in little
    // memory. Null after an error or where the scan is not on a start tag.
    XmlNode CurrentElement() const;
    XmlNode ExpandElement();
    // Moves past the current element and everything in it to the part that
    // follows, as Scan does; on another part it is Scan.
    bool ScanPastElement();

    PartType CurPartType() const { return m_type; }
    // The name of the last tag; it stays current for the content, CDATA and
    // comments that follow it. For a processing instruction its target.
    const QString &CurName() const { return m_name; }
    // The text of a content, CDATA, comment or processing-instruction part.
    const QString &CurContent() const { return m_content; }
    // The attributes of the last start or empty-element tag, in document
    // order; an end tag has none.
    const QList<std::pair<QString, QString>> &CurAttr() const { return m_attributes; }
    // The value of an attribute of the last tag; empty when absent.
    QString Attribute(const QString &name) const;
    bool HasAttribute(const QString &name) const;
    // The nesting depth of the current part (0 for the root element).
    int Depth() const { return m_depth; }

    // The encoding the document declares ("UTF-8" when it declares none);
    // known once the first part has been scanned.
    QString DocumentEncoding() const { return m_encoding; }

    bool HasError() const { return !m_error.isEmpty(); }
    QString Error() const { return m_error; }

private:
    struct Reader;
    bool Fail(const QString &message);
    bool TakeNode();
    // Reads on from the reader's answer r until a part is delivered.
    bool Deliver(int r);

    std::unique_ptr<Reader> m_reader;
    QByteArray m_bytes; // the reader parses from this buffer
    PartType m_type = ptNone;
    QString m_name;
    QString m_content;
    QList<std::pair<QString, QString>> m_attributes;
    int m_depth = 0;
    QString m_encoding;
    QString m_error;
};
