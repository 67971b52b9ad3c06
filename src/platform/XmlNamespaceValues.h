#pragma once

#include "Xml.h"

#include <QByteArray>
#include <QList>

#include <utility>

struct _xmlNs;

// libxml2 writes the value of a namespace declaration as it holds it, with
// "<", "\"" or a line break unescaped, so that what it writes may not read
// back (or reads back as another value). While one of these lives, every
// namespace declaration of the node and everything below it (or of the whole
// document) holds its value escaped as an attribute value is, which libxml2
// then writes as it stands; the values are put back when it goes. Every
// writer of the program that leaves namespace declarations to libxml2
// writes inside one.
class XmlEscapedNamespaceValues {
public:
    explicit XmlEscapedNamespaceValues(_xmlNode *top);
    explicit XmlEscapedNamespaceValues(_xmlDoc *document);
    ~XmlEscapedNamespaceValues();
    XmlEscapedNamespaceValues(const XmlEscapedNamespaceValues &) = delete;
    XmlEscapedNamespaceValues &operator=(const XmlEscapedNamespaceValues &) = delete;

private:
    void Escape(_xmlNode *top);
    QList<std::pair<_xmlNs *, unsigned char *>> m_held;
};

// The node and everything below it as libxml2 writes it, unindented, in
// UTF-8, its namespace declarations escaped.
QByteArray XmlNodeText(const XmlNode &node);
