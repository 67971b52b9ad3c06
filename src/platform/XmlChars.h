#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QXmlStreamWriter>

// The characters XML 1.0 allows in a document: tab, line feed, carriage
// return, U+0020 .. U+D7FF, U+E000 .. U+FFFD and U+10000 .. U+10FFFF. A
// control character, U+FFFE, U+FFFF or a lone surrogate cannot be written at
// all, not even as a character reference, so every writer of the program
// puts U+FFFD (the replacement character) in its place; a reader of the
// document then sees where a character stood that could not be kept.

// The text with every character XML does not allow replaced.
QString XmlAllowedText(QStringView text);
// The same over UTF-8 bytes; a byte sequence that is no UTF-8 (a cut
// sequence, an overlong form, an encoded surrogate) is replaced as well. The
// bytes come back unchanged (without a copy) when every character is allowed.
QByteArray XmlAllowedUtf8(QByteArrayView utf8);
// True when the bytes are UTF-8 of allowed characters only.
bool IsXmlAllowedUtf8(QByteArrayView utf8);

// A stream writer whose every text and attribute value goes through
// XmlAllowedText, so that a document written with it is well-formed whatever
// the texts hold. Write through this type (not through a QXmlStreamWriter
// reference) for the cleaning to apply.
class XmlCleanWriter : public QXmlStreamWriter {
public:
    using QXmlStreamWriter::QXmlStreamWriter;

    void writeAttribute(const QString &qualifiedName, const QString &value)
    {
        QXmlStreamWriter::writeAttribute(qualifiedName, XmlAllowedText(value));
    }
    void writeAttribute(const QString &namespaceUri, const QString &name, const QString &value)
    {
        QXmlStreamWriter::writeAttribute(namespaceUri, name, XmlAllowedText(value));
    }
    void writeCharacters(const QString &text) { QXmlStreamWriter::writeCharacters(XmlAllowedText(text)); }
    void writeTextElement(const QString &qualifiedName, const QString &text)
    {
        QXmlStreamWriter::writeTextElement(qualifiedName, XmlAllowedText(text));
    }
    void writeTextElement(const QString &namespaceUri, const QString &name, const QString &text)
    {
        QXmlStreamWriter::writeTextElement(namespaceUri, name, XmlAllowedText(text));
    }
};
