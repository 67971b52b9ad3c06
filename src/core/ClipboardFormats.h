#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The clipboard as the model sees it: formats with names, and a sink that the
// application installs to reach the real clipboard. The model builds every
// format's bytes itself; the sink only carries them.

// The standard formats. Their names stand for them in ClipboardData.
enum : qint16 {
    CF_TEXT = 1,
    CF_BITMAP = 2,
    CF_UNICODETEXT = 13,
    CF_ENHMETAFILE = 14,
};

// The identifier of a named format, the same for the same name during the
// run (registered formats count up from 0x4000); the names of the standard
// formats give their own identifiers.
qint16 RegisterClipboardFormat(const QString &name);
// The name of an identifier; empty for one never registered.
QString ClipboardFormatName(qint16 format);

// Everything one command puts on the clipboard, by format name, in the order
// put. Stream parts end with the zero byte the clipboard adds; CF_BITMAP holds
// a PNG image and CF_ENHMETAFILE an SVG drawing (the platform's pictures).
struct ClipboardData {
    QList<std::pair<QString, QByteArray>> Parts;

    void Put(const QString &format, const QByteArray &bytes);
    bool Has(const QString &format) const;
    std::optional<QByteArray> Get(const QString &format) const;
    QStringList Formats() const;
};

class ClipboardSink {
public:
    virtual ~ClipboardSink() = default;
    // Empties the clipboard and puts every part at once. Raises Exception
    // when the clipboard cannot be reached.
    virtual void Put(const ClipboardData &data) = 0;
    // The bytes of a format now on the clipboard (the image as PNG for
    // CF_BITMAP); none when the format is not there.
    virtual std::optional<QByteArray> Read(const QString &format) = 0;
};

// A clipboard in memory: the one in force until the application installs the
// real one (tests, and runs without a window system).
class MemoryClipboard : public ClipboardSink {
public:
    void Put(const ClipboardData &data) override { Content = data; }
    std::optional<QByteArray> Read(const QString &format) override { return Content.Get(format); }

    ClipboardData Content;
};

// Installs a sink (null restores the memory clipboard) and returns the
// previous one.
ClipboardSink *SetClipboardSink(ClipboardSink *sink);
ClipboardSink &CurrentClipboardSink();

class ScopedClipboardSink {
public:
    explicit ScopedClipboardSink(ClipboardSink *sink) : m_previous(SetClipboardSink(sink)) {}
    ~ScopedClipboardSink() { SetClipboardSink(m_previous); }
    ScopedClipboardSink(const ScopedClipboardSink &) = delete;
    ScopedClipboardSink &operator=(const ScopedClipboardSink &) = delete;

private:
    ClipboardSink *m_previous;
};

// Empties the clipboard and puts a narrow text as CF_TEXT, with its zero
// byte, when it is not empty.
void CopyTextToClipboard(const QByteArray &text);
