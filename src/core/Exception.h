#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

// The program's one exception class: it carries the message text the top
// level shows in a message box and, for a reader that failed, where it
// failed: the file, the record (an item's kind and name, a chunk's tag) and
// the byte offset in the record's stream. The innermost reader knows the
// offset best, so each part is filled only once, by the first who knows it;
// the outer readers add what they know (the record, then the file) as the
// exception passes them.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)) { Update(); }

    // The message as raised, without the place.
    const QString &Message() const { return m_message; }
    // The message followed by the place on a line of its own, when one is
    // known; this is what the user is shown.
    const QString &Text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

    const QString &File() const { return m_file; }
    const QString &Record() const { return m_record; }
    // -1 when not known.
    qint64 Offset() const { return m_offset; }
    bool HasPlace() const { return !m_file.isEmpty() || !m_record.isEmpty() || m_offset >= 0; }

    Exception &SetFile(const QString &file)
    {
        if (m_file.isEmpty() && !file.isEmpty()) {
            m_file = file;
            Update();
        }
        return *this;
    }
    // An outer record's name goes in front of an inner one's ("Material
    // "Brick" / chunk 23").
    Exception &AddRecord(const QString &record)
    {
        if (!record.isEmpty()) {
            m_record = m_record.isEmpty() ? record : record + QStringLiteral(" / ") + m_record;
            Update();
        }
        return *this;
    }
    Exception &SetOffset(qint64 offset)
    {
        if (m_offset < 0 && offset >= 0) {
            m_offset = offset;
            Update();
        }
        return *this;
    }
    // "file F, record R, offset N", the parts known, in the words of the
    // user's language.
    QString Place() const;

private:
    void Update();

    QString m_message;
    QString m_file;
    QString m_record;
    qint64 m_offset = -1;
    QString m_text;
    QByteArray m_utf8;
};
