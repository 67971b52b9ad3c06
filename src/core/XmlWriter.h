#pragma once

#include "Stream.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Writes an XML document as a stream of text, element by element, without a
// document tree (the device-database export and catalogue items use it).
//
// Two encodings: UTF-8 under a "utf-8" prolog, or real ISO-8859-2 under an
// "ISO-8859-2" prolog, where a character ISO-8859-2 cannot hold goes out as a
// numeric character reference. Element values and attribute texts are escaped;
// element and attribute names that are not XML names (or, in ISO-8859-2, not
// writable in it) are refused with an Exception, so user text can never make
// the document ill-formed.
class TXMLWriter {
public:
    // An empty file name writes to memory; otherwise the file is created (an
    // existing one is replaced). Writes the prolog and the root start tag; the
    // root attribute text is checked and escaped like any attribute text.
    TXMLWriter(const QString &fileName, const QString &rootName, const QString &rootAttributes,
               bool utf8);
    ~TXMLWriter();
    TXMLWriter(const TXMLWriter &) = delete;
    TXMLWriter &operator=(const TXMLWriter &) = delete;

    // Writes the root end tag after an empty line. A memory document is then
    // rewound so that the caller can read it from Stream().
    void Close();

    // Caller-made markup, encoded in the document's encoding, not escaped.
    void WriteRaw(const QString &text);
    // "<name attributes>" then the escaped value (in quotation marks when
    // quoted), then "</name>" when close.
    void WriteElement(const QString &name, const QString &attributes, const QString &value,
                      bool close, bool quoted = false);
    // Like WriteElement, with the whole of the stream, from its first byte,
    // copied unchanged as the content.
    void WriteElementStream(const QString &name, const QString &attributes, TStream &content,
                            bool close);
    void WriteEndTag(const QString &name);
    // CR LF, then n blanks.
    void NewLine(int n = 0);
    void Indent(int n);
    void Tab();

    // The text escaped for an element value or, in attribute mode, for an
    // attribute text (where the "&#34;" and "&#38;" made by XmlAttributeText
    // stay as they are), encoded in the document's encoding.
    QByteArray EscapeText(const QString &text, bool attributeMode) const;

    bool Utf8() const { return m_utf8; }
    const QString &RootName() const { return m_rootName; }
    const QString &FileName() const { return m_fileName; }
    // The file, or the memory document.
    TStream &Stream() { return *m_stream; }

private:
    void Put(const QByteArray &bytes);
    QByteArray EncodeName(const QString &name) const;
    QByteArray EncodeAttributes(const QString &attributes) const;
    QByteArray Encode(const QString &text) const;

    QString m_rootName;
    QString m_fileName;
    std::unique_ptr<TStream> m_stream;
    bool m_utf8;
    bool m_closed = false;
};

// One attribute for an attribute text: name="value" and a blank. The value's
// quotation marks are written as "&#34;" and its ampersands as "&#38;", which
// the writer keeps, so a value reads back exactly as it was given.
QString XmlAttributeText(const QString &name, const QString &value);
QString XmlShortAttributeText(const QString &name, qint16 value);
// The value in the general float format with that many significant digits
// (shortest of fixed and scientific, no trailing zeros, "." as separator) and
// at least digits exponent digits.
QString XmlFloatAttributeText(const QString &name, double value, int precision, int digits);

// True when the text is an XML name.
bool IsXmlName(const QString &name);
