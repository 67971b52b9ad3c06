#pragma once

#include "Xml.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>

struct _xmlDoc;

// Writes a document as a stream: the prolog, the root element's start tag,
// then each child of the root as soon as the caller has made it, which is
// freed once written, so that the whole document is never held. The bytes
// are the ones XmlDocument::Save("UTF-8", true) gives for the same tree.
// The root holds elements (and comments): text of its own would change the
// indentation of what has been written already, so it is not written.
class XmlStreamWriter {
public:
    // Takes the bytes in order; false when it could not, which ends the
    // writing.
    using Sink = std::function<bool(const char *data, qsizetype size)>;

    XmlStreamWriter(const QString &rootName, Sink sink);
    ~XmlStreamWriter();
    XmlStreamWriter(const XmlStreamWriter &) = delete;
    XmlStreamWriter &operator=(const XmlStreamWriter &) = delete;

    // The root element: its attributes go into the start tag, written with
    // its first child; its children are written and freed by Flush.
    XmlNode Root() const;
    // Writes the root's children made so far; false once the sink has failed.
    bool Flush();
    // Writes the rest and the root's end tag; false when the sink failed.
    bool Finish();

private:
    void Put(const char *data, qsizetype size);
    void Drain(qsizetype keep);
    void StartTag(bool empty);

    _xmlDoc *m_doc = nullptr;
    Sink m_sink;
    std::string m_out;
    bool m_started = false;
    bool m_finished = false;
    bool m_failed = false;
};
