/*
 * Names the clipboard formats, collects one copy's contents as format and bytes pairs, and passes
 * them to a sink. Format numbers live in one table for the whole process, while the installed sink
 * and the fallback MemoryClipboard belong to the program state. A writer fills a ClipboardData
 * under format names and gives it to CurrentClipboardSink.
 */
#include "ClipboardFormats.h"

#include "ProgramState.h"

#include <QStringList>

#include <limits>
#include <map>

namespace {

struct FormatTable {
    std::map<QString, qint16> ids;
    std::map<qint16, QString> names;
    qint16 next = 0x4000;

    FormatTable()
    {
        // The standard formats are entered first, so registering one of their names returns its
        // fixed number instead of a new one.
        for (const auto &[id, name] : {std::pair<qint16, const char *>{CF_TEXT, "CF_TEXT"},
                                       {CF_BITMAP, "CF_BITMAP"},
                                       {CF_UNICODETEXT, "CF_UNICODETEXT"},
                                       {CF_ENHMETAFILE, "CF_ENHMETAFILE"}}) {
            ids[QString::fromLatin1(name)] = id;
            names[id] = QString::fromLatin1(name);
        }
    }
};

FormatTable &Formats()
{
    static FormatTable table;
    return table;
}

MemoryClipboard &DefaultClipboard()
{
    return Program().Slot<MemoryClipboard>();
}

struct ClipboardSinkSlot {
    ClipboardSink *Value = nullptr;
};

ClipboardSink *&InstalledSink()
{
    return Program().Slot<ClipboardSinkSlot>().Value;
}

} // namespace

qint16 RegisterClipboardFormat(const QString &name)
{
    if (name.isEmpty())
        return 0;
    FormatTable &table = Formats();
    const auto it = table.ids.find(name);
    if (it != table.ids.end())
        return it->second;
    // New numbers run from 0x4000 to 32766; stopping there keeps the increment from overflowing
    // the qint16. A known name is still found when the numbers have run out, and 0 means no
    // format.
    if (table.next == std::numeric_limits<qint16>::max())
        return 0;
    const qint16 id = table.next++;
    table.ids[name] = id;
    table.names[id] = name;
    return id;
}

QString ClipboardFormatName(qint16 format)
{
    const auto it = Formats().names.find(format);
    return it == Formats().names.end() ? QString() : it->second;
}

void ClipboardData::Put(const QString &format, const QByteArray &bytes)
{
    // A format appears at most once when added here: a second Put replaces its bytes and keeps its
    // place in the order.
    for (auto &part : Parts) {
        if (part.first == format) {
            part.second = bytes;
            return;
        }
    }
    Parts.append({format, bytes});
}

bool ClipboardData::Has(const QString &format) const
{
    return Get(format).has_value();
}

std::optional<QByteArray> ClipboardData::Get(const QString &format) const
{
    for (const auto &part : Parts)
        if (part.first == format)
            return part.second;
    return std::nullopt;
}

QStringList ClipboardData::Formats() const
{
    QStringList names;
    for (const auto &part : Parts)
        names.append(part.first);
    return names;
}

ClipboardSink *SetClipboardSink(ClipboardSink *sink)
{
    // Only the pointer is kept, so the sink must outlive its installation; null brings back the
    // default clipboard.
    ClipboardSink *previous = InstalledSink();
    InstalledSink() = sink;
    return previous;
}

ClipboardSink &CurrentClipboardSink()
{
    ClipboardSink *sink = InstalledSink();
    return sink ? *sink : DefaultClipboard();
}

void CopyTextToClipboard(const QByteArray &text)
{
    ClipboardData data;
    // An empty text still reaches the sink, as data without any format.
    if (!text.isEmpty())
        data.Put(ClipboardFormatName(CF_TEXT), text + '\0');
    CurrentClipboardSink().Put(data);
}
