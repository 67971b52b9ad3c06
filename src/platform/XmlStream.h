#pragma once

#include "Xml.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

// Writes a document as a stream: the prolog, the root element's start tag,
// then each child of the root as soon as the caller has made it, which is
// freed once written, so that the whole document is never held. The bytes
// are the ones XmlDocument::Save("UTF-8", true) gives for the same tree.
// The root holds elements (and comments): text of its own would change the
// indentation of what has been written already, so it is not written.
//
// Write goes further: a part's elements are written as they are made, without
// a tree at all.
class XmlStreamWriter : public XmlNodeSink {
public:
    // Takes the bytes in order; false when it could not, which ends the
    // writing.
    using Sink = std::function<bool(const char *data, qsizetype size)>;

    XmlStreamWriter(const QString &rootName, Sink sink);
    ~XmlStreamWriter() override;
    XmlStreamWriter(const XmlStreamWriter &) = delete;
    XmlStreamWriter &operator=(const XmlStreamWriter &) = delete;

    // The root element: its attributes go into the start tag, written with
    // its first child; its children are written and freed by Flush.
    XmlNode Root() const;
    // Writes the root's children made so far; false once the sink has failed.
    bool Flush();
    // Writes the rest and the root's end tag; false when the sink failed.
    bool Finish();

    // Writes one part under the root: the part is given a root whose
    // elements are written as they are made, and is complete when it
    // returns. A part that does what only a tree can (changes what is
    // written already, reads it back) is discarded and made again under
    // Root(), so the bytes are always the ones the tree gives; false once the
    // sink has failed.
    bool Write(const std::function<void(XmlNode root)> &part);

private:
    friend class XmlNode;
    // An element whose end tag is not written yet. Its bytes stay in m_out
    // until the part is complete, so its name is read from there and an
    // attribute set late is put into its start tag.
    struct Open {
        quint64 Id = 0;
        size_t TagStart = 0;
        // Where the start tag's attributes end.
        size_t TagEnd = 0;
        size_t NameSize = 0;
        int Level = 0;
        // Indented: its parent's children are.
        bool Format = true;
        // What it holds so far.
        enum { Empty, Text, Elements, Mixed } Content = Empty;
    };

    // What XmlNode does on a node of Write's part.
    XmlNode StreamAddChild(quint64 parent, QByteArrayView name) override;
    void StreamSetAttribute(quint64 id, QByteArrayView name, QByteArrayView value) override;
    void StreamSetText(quint64 id, QByteArrayView text) override;
    void StreamAddCData(quint64 id, QByteArrayView text) override;
    void StreamAppendCopy(quint64 id, const _xmlNode *element) override;
    QString StreamName(quint64 id) const override;
    XmlNode StreamParent(quint64 id) const override;
    // What the stream cannot do: the part is made again as a tree.
    void Unsupported() const override { m_unsupported = true; }

    // The open element of that id; -1 when it is closed (or unsupported).
    int Find(quint64 id) const;
    // Ends the open elements above that one; the content of that one is
    // then open for a child, whose indentation is written; its level and
    // whether it is indented are returned.
    bool OpenFor(int index, int &level, bool &format);
    void Close();
    void EndChild();

    void Put(const char *data, qsizetype size);
    void Drain(qsizetype keep);
    void StartTag(bool empty);

    _xmlDoc *m_doc = nullptr;
    Sink m_sink;
    std::string m_out;
    bool m_started = false;
    bool m_finished = false;
    bool m_failed = false;
    // The open elements of Write's part, the root first.
    std::vector<Open> m_open;
    quint64 m_nextId = 1;
    mutable bool m_unsupported = false;
    std::string m_scratch;
};
