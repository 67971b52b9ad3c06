#include "TcpCommandServer.h"

#include "AutomationClients.h"
#include "AutomationFiles.h"
#include "AutomationPrompts.h"
#include "ProjectXml.h"

#include "app/startup/MainForm.h"
#include "core/ProductConstants.h"
#include "core/DebugFlags.h"
#include "core/Exception.h"
#include "core/Languages.h"
#include "core/ProblemTally.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/TextHelpers.h"
#include "core/XmlNodeHelpers.h"
#include "platform/OpenedFolder.h"
#include "platform/SafeFile.h"
#include "storage/DataModuleForm.h"
#include "storage/MeteorologyData.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"
#include "storage/ProjektSettingsFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <limits>

#include <libxml/tree.h>

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>


namespace {

const QString &Category()
{
    static const QString category = QStringLiteral("Server");
    return category;
}

void Log(const QString &line)
{
    WriteDebugLog(line, Category());
}

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

TcpServerServices &Services()
{
    return Program().Slot<TcpServerServices>();
}

// The element's name as the document spells it, prefix included: a
// "x:Command" is no command.
bool HasName(const XmlNode &node, const char *name)
{
    const _xmlNode *raw = node.Raw();
    if (!node.IsElement() || (raw->ns && raw->ns->prefix))
        return false;
    return node.Name() == QLatin1String(name);
}

// The request as UTF-8 bytes for the parser. The text came off the wire as
// UTF-8, so an encoding named in its XML declaration would only make the
// parser read it wrongly.
QByteArray RequestBytes(QString text)
{
    const qsizetype start = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    if (text.mid(start, 5) == QLatin1String("<?xml") && text.size() > start + 5 && text.at(start + 5).isSpace()) {
        const qsizetype end = text.indexOf(QLatin1String("?>"), start);
        if (end > 0) {
            static const QRegularExpression encoding(QStringLiteral(R"(\s+encoding\s*=\s*("[^"]*"|'[^']*'))"));
            QString declaration = text.mid(start, end - start);
            declaration.remove(encoding);
            text.replace(start, end - start, declaration);
        }
    }
    return text.toUtf8();
}

// The absolute name of the file a command names; a command without one, or
// with a name that is not plain and absolute, raises.
QString NamedFileName(const QString &data)
{
    return RequestedFileName(data);
}

// Compares without giving away, by the time it takes, how much of the text
// was right.
bool SameSecret(const QString &given, const QString &secret)
{
    const QByteArray a = given.toUtf8();
    const QByteArray b = secret.toUtf8();
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < b.size(); ++i)
        diff |= static_cast<unsigned char>(b.at(i) ^ (i < a.size() ? a.at(i) : 0));
    return diff == 0;
}

// The request as the log shows it: whatever a Secret attribute holds stays
// out of it.
QString LoggedRequest(const QString &text)
{
    static const QRegularExpression secret(QStringLiteral(R"((\bSecret\s*=\s*)("[^"]*"|'[^']*'))"));
    QString logged = text;
    logged.replace(secret, QStringLiteral("\\1\"***\""));
    return logged;
}

// The databases are never opened or written over as a project.
void RefuseProtectedFile(const QString &fileName)
{
    if (TMainForm::IsProtectedFileName(fileName))
        throw Exception(Languages().TextOrKey(FileDialogKeyPrefix() + QStringLiteral("PROHIBITEDPROJEKTNAMES")));
}

// Loads the file a command names and gives its document element; a command
// without a name, or a file that cannot be read or parsed, raises with the
// reason.
XmlNode LoadNamedFile(XmlDocument &document, const QString &data)
{
    const QString fileName = NamedFileName(data);
    QString error;
    if (!document.LoadFile(fileName, &error, XmlDoctype::Refused))
        throw Exception(Text("IDS_FILEOPENERROR") + fileName + QStringLiteral(": ") + error);
    return document.DocumentElement();
}

// Opens the named file for reading element by element and moves to its
// document element; a file that cannot be read, or breaks before its
// document element, raises with the reason.
void OpenDocumentElement(XmlPullParser &parser, const QString &fileName)
{
    QByteArray bytes;
    QString error;
    if (!ReadRegularFile(fileName, bytes, &error))
        throw Exception(Text("IDS_FILEOPENERROR") + fileName + QStringLiteral(": ") + error);
    parser.RefuseDoctype = true;
    if (parser.LoadFromBuffer(bytes))
        while (parser.Scan())
            if (parser.CurPartType() == XmlPullParser::ptStartTag || parser.CurPartType() == XmlPullParser::ptEmptyTag)
                return;
    throw Exception(Text("IDS_FILEOPENERROR") + fileName + QStringLiteral(": ") +
                    (parser.HasError() ? parser.Error() : QStringLiteral("no document element")));
}

void AddErrorItem(XmlNode command, const QString &text)
{
    XmlNode item = command.AddChild(QStringLiteral("ErrorItem"));
    WriteXmlAttrText(item, QStringLiteral("Text"), text);
}

bool HasErrorItems(const XmlNode &command)
{
    for (XmlNode child = command.FirstChildElement(); child; child = child.NextSiblingElement())
        if (HasName(child, "ErrorItem"))
            return true;
    return false;
}

// Whether the command holds error items besides the one it added last.
void SetStatus(XmlNode command, bool ok)
{
    WriteXmlAttrText(command, QStringLiteral("Status"), ok ? QStringLiteral("OK") : QStringLiteral("Error"));
}

// The reply to a request that runs nothing: a KXServerCommands document
// with the status Error and one ErrorItem that says why.
QByteArray ErrorReply(const QString &text)
{
    XmlDocument document;
    document.Create(QStringLiteral("KXServerCommands"));
    XmlNode root = document.DocumentElement();
    SetStatus(root, false);
    AddErrorItem(root, text);
    return document.Save("utf-8", false);
}

const std::pair<const char *, int> DeviceTypes[] = {
    {"Radiator", 1},      {"Tube", 3},          {"Valve", 4},       {"DiffPressController", 5},
    {"OverflowValve", 6}, {"Resist", 7},        {"PointResist", 8}, {"FloorHeat", 9},
    {"Medium", 10},       {"OneTubeValve", 11}, {"Tank", 12},       {"TubeIsolation", 13},
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80;
}

// The work a request is taken to be, before it runs: one for each element
// and for each kilobyte it holds.
double RequestCost(qsizetype nodes, qsizetype bytes)
{
    return double(nodes) + double((bytes + 1023) / 1024);
}

// Clears a flag however the block is left.
struct BusyGuard {
    bool &Flag;
    explicit BusyGuard(bool &flag) : Flag(flag) { Flag = true; }
    ~BusyGuard() { Flag = false; }
};

} // namespace

TcpServerServices SetTcpServerServices(TcpServerServices services)
{
    TcpServerServices previous = std::move(Services());
    Services() = std::move(services);
    return previous;
}

const TcpServerServices &CurrentTcpServerServices()
{
    return Services();
}

// ---------------------------------------------------------------------------
// Encodings

namespace {

using Encoding = TcpRequestDecoder::Encoding;

// The encoding the first bytes of a connection tell; Unknown while they are
// too few to tell it.
Encoding WireEncodingOf(QByteArrayView head)
{
    const qsizetype n = head.size();
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(head[i]); };
    if (n == 0)
        return Encoding::Unknown;
    switch (at(0)) {
    case 0xFE:
        if (n < 2)
            return Encoding::Unknown;
        return at(1) == 0xFF ? Encoding::Utf16BE : Encoding::Utf8;
    case 0xFF:
        if (n < 2)
            return Encoding::Unknown;
        if (at(1) != 0xFE)
            return Encoding::Utf8;
        // A UTF-16 character 0 can begin no document: FF FE 00 00 is UTF-32.
        if (n < 4)
            return Encoding::Unknown;
        return at(2) == 0 && at(3) == 0 ? Encoding::Utf32LE : Encoding::Utf16LE;
    case 0x00: {
        static const unsigned char mark[] = {0x00, 0x00, 0xFE, 0xFF};
        for (qsizetype i = 1; i < 4; ++i) {
            if (i >= n)
                return Encoding::Unknown;
            if (at(i) != mark[i])
                return Encoding::Utf8;
        }
        return Encoding::Utf32BE;
    }
    default: return Encoding::Utf8;
    }
}

void AppendUtf8(QByteArray &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

QByteArray TcpRequestDecoder::Decode(QByteArrayView bytes)
{
    if (m_encoding == Encoding::Utf8)
        return bytes.toByteArray();
    m_held.append(bytes);
    if (m_encoding == Encoding::Unknown) {
        m_encoding = WireEncodingOf(m_held);
        switch (m_encoding) {
        case Encoding::Unknown: return {};
        case Encoding::Utf8: {
            QByteArray all;
            all.swap(m_held);
            return all;
        }
        // The byte order mark is the encoding's, not the document's.
        case Encoding::Utf16LE:
        case Encoding::Utf16BE: m_held.remove(0, 2); break;
        case Encoding::Utf32LE:
        case Encoding::Utf32BE: m_held.remove(0, 4); break;
        }
    }
    const bool wide = m_encoding == Encoding::Utf32LE || m_encoding == Encoding::Utf32BE;
    const bool little = m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf32LE;
    const qsizetype size = wide ? 4 : 2;
    const qsizetype n = m_held.size();
    const auto unit = [&](qsizetype i) {
        char32_t u = 0;
        for (qsizetype k = 0; k < size; ++k) {
            const auto byte = static_cast<unsigned char>(m_held[i + (little ? size - 1 - k : k)]);
            u = (u << 8) | byte;
        }
        return u;
    };
    QByteArray out;
    out.reserve(n * 3 / size);
    qsizetype i = 0;
    while (i + size <= n) {
        char32_t cp = unit(i);
        qsizetype used = size;
        if (!wide && cp >= 0xD800 && cp <= 0xDBFF) {
            // The pair's second half may come with the next bytes.
            if (i + 4 > n)
                break;
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                used = 4;
            } else {
                cp = 0xFFFD;
            }
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
        i += used;
    }
    m_held.remove(0, i);
    return out;
}

// ---------------------------------------------------------------------------
// Framing

TcpRequestFrame FindRequestEnd(QByteArrayView b, TcpRequestScan *scan, const TcpRequestRules *rules)
{
    const qsizetype n = b.size();
    TcpRequestScan local;
    TcpRequestScan &s = scan ? *scan : local;
    qsizetype i = s.Position;
    // The frame of a state; the root's tag as far as the scan knows it.
    const auto frame = [&](TcpRequestFrame::State state, qsizetype length) {
        TcpRequestFrame f{state, length};
        f.RootTagStart = s.RootTagStart;
        f.RootTagEnd = s.RootTagEnd;
        f.Nodes = s.Nodes;
        return f;
    };
    // Only whole constructs move the scan on, so an incomplete one is read
    // again from its start when more bytes have come.
    const auto incomplete = [&] {
        s.Position = i;
        return frame(TcpRequestFrame::Incomplete, 0);
    };
    const auto broken = [&] {
        // Before the root, what cannot become a document cannot become a
        // request either.
        const bool foreign = rules && !s.RootSeen;
        const TcpRequestFrame f = frame(foreign ? TcpRequestFrame::Foreign : TcpRequestFrame::Broken, n);
        s = TcpRequestScan();
        return f;
    };
    const auto foreign = [&] {
        const TcpRequestFrame f = frame(TcpRequestFrame::Foreign, n);
        s = TcpRequestScan();
        return f;
    };
    const auto over = [&](TcpRequestFrame::Cap cap) {
        TcpRequestFrame f = frame(TcpRequestFrame::OverCap, n);
        f.Over = cap;
        s = TcpRequestScan();
        return f;
    };
    // Counts a whole node; true when that goes over the cap.
    const auto node = [&] {
        ++s.Nodes;
        return rules && s.Nodes > rules->MaxNodes;
    };
    // 1 when the literal stands at the position, 0 when not, -1 when the
    // bytes end before that can be told.
    const auto at = [&](qsizetype p, const char *literal) {
        for (qsizetype k = 0; literal[k]; ++k) {
            if (p + k >= n)
                return -1;
            if (b[p + k] != literal[k])
                return 0;
        }
        return 1;
    };
    const auto find = [&](qsizetype from, const char *literal) { return b.indexOf(QByteArrayView(literal), from); };
    // The root has ended: comments and processing instructions that follow
    // belong to the document as far as they are already there.
    const auto complete = [&](qsizetype end) {
        qsizetype j = end;
        for (;;) {
            while (j < n && IsBlank(b[j]))
                ++j;
            if (at(j, "<!--") == 1) {
                const qsizetype e = find(j + 4, "-->");
                if (e < 0)
                    break;
                end = j = e + 3;
                continue;
            }
            // Not the declaration of the next document.
            if (at(j, "<?") == 1 && j + 5 < n &&
                !(at(j, "<?xml") == 1 && (IsBlank(b[j + 5]) || b[j + 5] == '?'))) {
                const qsizetype e = find(j + 2, "?>");
                if (e < 0)
                    break;
                end = j = e + 2;
                continue;
            }
            break;
        }
        const TcpRequestFrame f = frame(TcpRequestFrame::Complete, end);
        s = TcpRequestScan();
        return f;
    };

    if (i == 0) {
        const int bom = at(0, "\xEF\xBB\xBF");
        if (bom < 0 && n > 0 && static_cast<unsigned char>(b[0]) == 0xEF)
            return incomplete();
        if (bom == 1)
            i = 3;
    }
    while (i < n) {
        const char c = b[i];
        if (c != '<') {
            if (s.Open.isEmpty() && !IsBlank(c))
                return broken(); // text beside the root
            ++i;
            continue;
        }
        if (i + 1 >= n)
            return incomplete();
        const char d = b[i + 1];
        if (d == '?') {
            // The declaration of the client's next request: the one before
            // it ended without its end tags.
            if (s.RootSeen && at(i, "<?xml") == 1 && i + 5 < n && (IsBlank(b[i + 5]) || b[i + 5] == '?')) {
                const TcpRequestFrame f = frame(TcpRequestFrame::Broken, i);
                s = TcpRequestScan();
                return f;
            }
            const qsizetype end = find(i + 2, "?>");
            if (end < 0)
                return incomplete();
            if (node())
                return over(TcpRequestFrame::Cap::Nodes);
            i = end + 2;
            continue;
        }
        if (d == '!') {
            int m = at(i, "<!--");
            if (m < 0)
                return incomplete();
            if (m == 1) {
                const qsizetype end = find(i + 4, "-->");
                if (end < 0)
                    return incomplete();
                if (node())
                    return over(TcpRequestFrame::Cap::Nodes);
                i = end + 3;
                continue;
            }
            m = at(i, "<![CDATA[");
            if (m < 0)
                return incomplete();
            if (m == 1) {
                if (s.Open.isEmpty())
                    return broken();
                const qsizetype end = find(i + 9, "]]>");
                if (end < 0)
                    return incomplete();
                if (node())
                    return over(TcpRequestFrame::Cap::Nodes);
                i = end + 3;
                continue;
            }
            m = at(i, "<!DOCTYPE");
            if (m < 0)
                return incomplete();
            if (m == 0 || s.RootSeen)
                return broken();
            // Up to the '>' outside quotes and the internal subset.
            char quote = 0;
            int depth = 0;
            qsizetype k = i + 9;
            for (; k < n; ++k) {
                const char e = b[k];
                if (quote) {
                    if (e == quote)
                        quote = 0;
                } else if (e == '"' || e == '\'') {
                    quote = e;
                } else if (e == '[') {
                    ++depth;
                } else if (e == ']') {
                    --depth;
                } else if (e == '>' && depth <= 0) {
                    break;
                }
            }
            if (k >= n)
                return incomplete();
            i = k + 1;
            continue;
        }
        if (d == '/') {
            const qsizetype end = b.indexOf('>', i + 2);
            if (end < 0)
                return incomplete();
            const QByteArrayView name = b.sliced(i + 2, end - i - 2).trimmed();
            if (s.Open.isEmpty() || QByteArrayView(s.Open.last()) != name)
                return broken();
            s.Open.removeLast();
            i = end + 1;
            if (s.Open.isEmpty())
                return complete(i);
            continue;
        }
        if (!IsNameStart(d))
            return broken();
        const qsizetype nameStart = i + 1;
        // The root's name tells at once, as far as it has come, whether
        // this is a request.
        if (rules && !s.RootSeen) {
            const QByteArrayView root = rules->Root;
            qsizetype j = nameStart;
            for (; j < n && !IsBlank(b[j]) && b[j] != '/' && b[j] != '>'; ++j)
                if (j - nameStart >= root.size() || b[j] != root[j - nameStart])
                    return foreign();
            if (j < n && j - nameStart != root.size())
                return foreign();
        }
        // A start tag, up to its '>' outside quoted values; its attributes
        // are held to the caps as they come.
        char quote = 0;
        qsizetype attributes = 0;
        qsizetype k = nameStart;
        for (; k < n; ++k) {
            const char e = b[k];
            if (quote) {
                if (e == quote)
                    quote = 0;
            } else if (e == '"' || e == '\'') {
                quote = e;
            } else if (e == '>') {
                break;
            } else if (e == '<') {
                return broken();
            } else if (e == '=' && rules) {
                ++attributes;
                if (attributes > rules->MaxElementAttributes)
                    return over(TcpRequestFrame::Cap::ElementAttributes);
                if (s.Attributes + attributes > rules->MaxAttributes)
                    return over(TcpRequestFrame::Cap::Attributes);
            }
        }
        if (k >= n)
            return incomplete();
        qsizetype nameEnd = nameStart;
        while (nameEnd < k && !IsBlank(b[nameEnd]) && b[nameEnd] != '/')
            ++nameEnd;
        if (s.Open.isEmpty() && s.RootSeen)
            return broken(); // a second root
        if (node())
            return over(TcpRequestFrame::Cap::Nodes);
        s.Attributes += attributes;
        if (!s.RootSeen) {
            s.RootTagStart = i;
            s.RootTagEnd = k + 1;
        }
        s.RootSeen = true;
        const bool empty = b[k - 1] == '/';
        i = k + 1;
        if (!empty) {
            s.Open.append(b.sliced(nameStart, nameEnd - nameStart).toByteArray());
            if (rules && s.Open.size() > rules->MaxDepth)
                return over(TcpRequestFrame::Cap::Depth);
        } else if (s.Open.isEmpty()) {
            return complete(i);
        }
    }
    return incomplete();
}

// ---------------------------------------------------------------------------
// The server socket

TcpCommandServer::TcpCommandServer(TcpServerHost &host, QObject *parent)
    : QObject(parent), m_host(host), m_server(new QTcpServer(this)), m_acceptRetry(new QTimer(this))
{
    setObjectName(QStringLiteral("ServerSocket1"));
    // After the system refused a descriptor for a connection, and at the
    // cap, the server looks again a little later.
    m_acceptRetry->setSingleShot(true);
    connect(m_acceptRetry, &QTimer::timeout, this, &TcpCommandServer::ResumeAccepting);
    m_nextTurn = new QTimer(this);
    m_nextTurn->setSingleShot(true);
    connect(m_nextTurn, &QTimer::timeout, this, &TcpCommandServer::ProcessPending);
    m_clock.start();
    // Every connection holds a descriptor, and so do the files a command
    // reads and writes and the event loop's own: the connections keep well
    // below what the process may hold.
    const qint64 descriptors = RaiseDescriptorLimit();
    m_maxConnections = int(std::clamp(descriptors / 4, qint64(8), qint64(DefaultMaxConnections)));
}

qint64 TcpCommandServer::RaiseDescriptorLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<qint64>::max();
    return qint64(limit.rlim_cur);
}

void TcpCommandServer::SetMaxConnections(int count)
{
    m_maxConnections = qMax(1, count);
    ConnectionGone();
}

void TcpCommandServer::SetReplyLimits(const TcpReplyLimits &limits)
{
    m_replyLimits = limits;
    m_replyLimits.Buffer = qMin(limits.Buffer, limits.SoftLimit);
}

void TcpCommandServer::AcceptFailed(int error)
{
    // The connection stays in the system's queue. Looking again at once
    // would only fail again, as fast as the loop runs.
    if (!m_acceptFailing)
        Log(QStringLiteral("Accept failed: ") + QString::fromLocal8Bit(std::strerror(error)));
    m_acceptFailing = true;
    PauseAccepting();
}

void TcpCommandServer::PauseAccepting(int retry)
{
    m_acceptPaused = true;
    if (m_acceptNotifier)
        m_acceptNotifier->setEnabled(false);
    m_acceptRetry->start(retry);
}

void TcpCommandServer::ResumeAccepting()
{
    if (!m_acceptPaused || !m_acceptNotifier)
        return;
    m_acceptPaused = false;
    m_acceptNotifier->setEnabled(true);
}

void TcpCommandServer::ConnectionGone()
{
    if (m_clients.size() < m_maxConnections)
        ResumeAccepting();
}

bool TcpCommandServer::MakeRoom(qint64 &counts)
{
    // One rule for every connection: the one that uses its place the least
    // goes. That is the fewest bytes per second of its request since the
    // request began (for the first request, since the accept); one that
    // holds no request counts none, and of those the one quiet the longest
    // goes first. A connection counts only once its request has been coming
    // in, or it has been quiet, for a while; none whose request runs or
    // whose reply drains. A reply that drained nothing for as long is no
    // use of the place: its connection is as quiet as an idle one.
    const qint64 now = m_clock.elapsed();
    auto least = m_clients.end();
    double leastRate = 0;
    qint64 soonest = std::numeric_limits<qint64>::max();
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (!it->Socket || it.key() == m_running)
            continue;
        const bool unsent = it->Socket->bytesToWrite() > 0;
        if (unsent && now - it->LastDrain < m_quietBeforeEviction) {
            soonest = std::min(soonest, it->LastDrain + m_quietBeforeEviction);
            continue;
        }
        const bool request = !unsent && !it->Pending.isEmpty() && it->RequestStart >= 0;
        const qint64 since = request ? it->RequestStart : QuietSince(*it);
        const qint64 held = now - since;
        if (held < m_quietBeforeEviction) {
            soonest = std::min(soonest, since + m_quietBeforeEviction);
            continue;
        }
        const double rate = request ? double(it->Pending.size()) * 1000.0 / double(qMax<qint64>(held, 1)) : 0.0;
        if (least == m_clients.end() || rate < leastRate ||
            (rate == leastRate && QuietSince(*it) < QuietSince(*least))) {
            least = it;
            leastRate = rate;
        }
    }
    if (least == m_clients.end()) {
        counts = soonest - now;
        return false;
    }
    // The client that does not take its reply gets no last words either.
    if (const qsizetype unsent = least->Socket->bytesToWrite(); unsent > 0) {
        Drop(least.key(), QStringLiteral("its reply drained nothing for %1 ms (%2 bytes unsent) while a new client "
                                         "waited at the cap")
                              .arg(now - least->LastDrain)
                              .arg(unsent));
        return true;
    }
    const QString why = least->Pending.isEmpty() || least->RequestStart < 0
                            ? QStringLiteral("quiet the longest while a new client waited at the cap")
                            : QStringLiteral("the slowest request (%1 bytes in %2 ms) while a new client waited at the cap")
                                  .arg(least->Pending.size())
                                  .arg(now - least->RequestStart);
    Reject(least.key(), why, SafeFormat(Text("IDS_SERVERCONNECTIONSFULL"), {m_maxConnections}));
    return true;
}

namespace {

// Whether the descriptor has something to read, without reading it: for a
// listening one, a connection that waits to be accepted.
bool Readable(int descriptor)
{
    pollfd probe{descriptor, POLLIN, 0};
    return ::poll(&probe, 1, 0) > 0 && (probe.revents & POLLIN);
}

} // namespace

TcpCommandServer::~TcpCommandServer()
{
    Close();
}

bool TcpCommandServer::Listen(const QString &address, quint16 port, QString *error, ListenFailure *failure)
{
    Close();
    const auto fail = [&](ListenFailure why, const QString &text) {
        if (error)
            *error = text;
        if (failure)
            *failure = why;
        return false;
    };
    if (failure)
        *failure = ListenFailure::None;
    QHostAddress host(QHostAddress::LocalHost);
    if (!address.trimmed().isEmpty() && !host.setAddress(address.trimmed()))
        return fail(ListenFailure::BadAddress, address);
    // Connections the server has not taken yet wait in the system's queue,
    // at the cap and in a burst of clients alike: the longest queue the
    // system allows, not QTcpServer's 50, past which the system drops a
    // client's connection and the client tries again only a second later.
    m_server->setListenBacklogSize(SOMAXCONN);
    if (m_server->listen(host, port)) {
        // The server accepts the connections itself: QTcpServer, refused a
        // descriptor, would try again at once and for ever.
        m_server->pauseAccepting();
        m_acceptNotifier = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
        connect(m_acceptNotifier, &QSocketNotifier::activated, this, &TcpCommandServer::ServerSocket1ClientConnect);
        return true;
    }
    switch (m_server->serverError()) {
    case QAbstractSocket::AddressInUseError:
        return fail(ListenFailure::InUse, m_server->errorString());
    case QAbstractSocket::SocketAccessError:
        return fail(ListenFailure::NoAccess, m_server->errorString());
    case QAbstractSocket::SocketAddressNotAvailableError:
        return fail(ListenFailure::NotHere, m_server->errorString());
    default:
        return fail(ListenFailure::Failed, m_server->errorString());
    }
}

void TcpCommandServer::Close()
{
    delete m_acceptNotifier;
    m_acceptNotifier = nullptr;
    m_server->close();
    m_acceptPaused = false;
    m_acceptFailing = false;
    m_pauseLogged = false;
    m_acceptRetry->stop();
    m_nextTurn->stop();
    m_flows.clear();
    const QMap<quint64, Client> clients = m_clients;
    m_clients.clear();
    for (const Client &client : clients) {
        if (!client.Socket)
            continue;
        client.Socket->disconnect(this);
        client.Socket->abort();
        client.Socket->deleteLater();
    }
}

bool TcpCommandServer::IsListening() const
{
    return m_server->isListening();
}

QHostAddress TcpCommandServer::ListenAddress() const
{
    return m_server->serverAddress();
}

quint16 TcpCommandServer::ListenPort() const
{
    return m_server->serverPort();
}

qsizetype TcpCommandServer::PendingBytes() const
{
    qsizetype bytes = 0;
    for (const Client &client : m_clients)
        bytes += client.Pending.size();
    return bytes;
}

qsizetype TcpCommandServer::QueuedReplyBytes() const
{
    qsizetype bytes = 0;
    for (const Client &client : m_clients)
        if (client.Socket)
            bytes += client.Socket->bytesToWrite();
    return bytes;
}

void TcpCommandServer::ServerSocket1ClientConnect()
{
    if (!m_acceptNotifier)
        return;
    const int listening = int(m_server->socketDescriptor());
    for (;;) {
        // At the cap a client that waits gets the place of the connection
        // quiet the longest; while none has been quiet long enough it waits
        // in the system's queue, and the server looks again a little later.
        if (m_clients.size() >= m_maxConnections) {
            if (!Readable(listening))
                return;
            qint64 counts = 0;
            if (!MakeRoom(counts)) {
                if (!m_pauseLogged)
                    Log(QStringLiteral("%1 connections: accepting paused").arg(m_clients.size()));
                m_pauseLogged = true;
                // Looked at again when the first connection counts, or a
                // little later if that is not in sight.
                PauseAccepting(int(std::clamp<qint64>(counts, 1, AcceptRetry)));
                return;
            }
        }
        const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                AcceptFailed(errno);
            return;
        }
        if (m_acceptFailing || m_pauseLogged)
            Log(QStringLiteral("Accepting connections again"));
        m_acceptFailing = false;
        m_pauseLogged = false;
        // The system holds this much of a reply at most; the rest is the
        // server's, where the limits of unsent replies count it.
        const int systemBuffer = int(qMin<qsizetype>(m_replyLimits.SystemBuffer, std::numeric_limits<int>::max()));
        ::setsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &systemBuffer, sizeof systemBuffer);
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            ::close(descriptor);
            delete socket;
            continue;
        }
        // Another user's client runs nothing.
        if (!MayDriveTheProgram(*socket, Category())) {
            Refuse(socket, AccessDenied());
            continue;
        }
        const quint64 serial = m_nextSerial++;
        Client &client = m_clients[serial];
        client.Socket = socket;
        client.Handle = socket->socketDescriptor();
        client.LastActive = m_clock.elapsed();
        client.LastDrain = client.LastActive;
        // What the socket holds before it is taken stays small; the rest
        // waits in the system's buffers, which slow the client down.
        socket->setReadBufferSize(64 * 1024);
        client.Idle = new QTimer(socket);
        client.Idle->setSingleShot(true);
        connect(client.Idle, &QTimer::timeout, this, [this, socket] { ClientIdle(socket); });
        client.Deadline = new QTimer(socket);
        client.Deadline->setSingleShot(true);
        // Never before the deadline: a coarse timer may run out early.
        client.Deadline->setTimerType(Qt::PreciseTimer);
        connect(client.Deadline, &QTimer::timeout, this, [this, socket] { ClientLate(socket); });
        client.Drain = new QTimer(socket);
        client.Drain->setSingleShot(true);
        connect(client.Drain, &QTimer::timeout, this, [this, serial] { ClientReplyLate(serial); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, serial] { ClientDrained(serial); });
        // The first request's deadline counts from the accept.
        BeginRequest(client, client.LastActive);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ServerSocket1ClientRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { ServerSocket1ClientDisconnect(socket); });
        Log(QStringLiteral("Client[%1] connected").arg(client.Handle));
        // What the client sent with its connection is taken at once, so that
        // its request has its place before the next turn runs another.
        if (Readable(descriptor))
            socket->waitForReadyRead(0);
    }
}

TcpCommandServer::Client *TcpCommandServer::FindClient(QTcpSocket *socket)
{
    for (Client &client : m_clients)
        if (client.Socket == socket)
            return &client;
    return nullptr;
}

std::optional<quint64> TcpCommandServer::FindSerial(QTcpSocket *socket) const
{
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        if (it->Socket == socket)
            return it.key();
    return std::nullopt;
}

void TcpCommandServer::ServerSocket1ClientDisconnect(QTcpSocket *socket)
{
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it->Socket != socket)
            continue;
        Log(QStringLiteral("Client[%1] disconnected").arg(it->Handle));
        m_clients.erase(it);
        break;
    }
    socket->deleteLater();
    ConnectionGone();
}

void TcpCommandServer::ServerSocket1ClientRead(QTcpSocket *socket)
{
    const std::optional<quint64> serial = FindSerial(socket);
    if (!serial)
        return;
    // A client that has not taken its reply sends its next request into the
    // system's buffers, not the server's.
    if (Client &client = m_clients[*serial]; ReplyHeld(client)) {
        client.Held = true;
        return;
    }
    const QByteArray bytes = m_clients[*serial].Decoder.Decode(socket->readAll());
    // All clients together hold no more than the server's limit: the
    // connection that holds the most goes, on its own account, until the
    // bytes fit.
    while (PendingBytes() + bytes.size() > MaxPendingBytes) {
        quint64 largest = *serial;
        qsizetype most = m_clients[*serial].Pending.size() + bytes.size();
        for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
            if (it.key() != *serial && it->Pending.size() > most) {
                largest = it.key();
                most = it->Pending.size();
            }
        Reject(largest, QStringLiteral("pending requests over the server's limit, %1 bytes of them this one's").arg(most),
               SafeFormat(Text("IDS_SERVERPENDINGSHARE"), {int(MaxPendingBytes / (1024 * 1024)), qint64(most)}));
        if (largest == *serial)
            return;
    }
    Client &client = m_clients[*serial];
    if (bytes.isEmpty())
        return;
    client.Pending += bytes;
    client.Unscanned = true;
    if (client.Idle)
        client.Idle->start(m_idleTimeout);
    ScheduleTurn();
}

void TcpCommandServer::BeginRequest(Client &client, qint64 start)
{
    client.RequestStart = start;
    client.RootShown = false;
    if (client.Deadline)
        client.Deadline->start(int(qMax<qint64>(0, start + m_rootDeadline - m_clock.elapsed())));
}

void TcpCommandServer::EndRequest(Client &client)
{
    client.RequestStart = -1;
    client.RootShown = false;
    if (client.Deadline)
        client.Deadline->stop();
}

void TcpCommandServer::ClientLate(QTcpSocket *socket)
{
    Client *client = FindClient(socket);
    if (!client)
        return;
    // What came while a command ran is looked at before anything is
    // judged late.
    if (m_busy) {
        client->Deadline->start(50);
        return;
    }
    LookAtRequests();
    const std::optional<quint64> serial = FindSerial(socket);
    if (!serial)
        return;
    client = &m_clients[*serial];
    if (client->RootShown || client->RequestStart < 0)
        return;
    // A connection that has sent nothing of a request holds none; at the
    // cap it is the quiet one that makes room.
    if (client->Pending.isEmpty()) {
        EndRequest(*client);
        return;
    }
    Reject(*serial, QStringLiteral("the request's root start tag was not whole within %1 ms").arg(m_rootDeadline),
           SafeFormat(Text("IDS_SERVERREQUESTTOOSLOW"), {double(m_rootDeadline) / 1000.0}));
}

void TcpCommandServer::ClientIdle(QTcpSocket *socket)
{
    const std::optional<quint64> serial = FindSerial(socket);
    if (!serial)
        return;
    Client &client = m_clients[*serial];
    if (client.Pending.trimmed().isEmpty())
        return;
    // A command that runs now ends before this is looked at again, and so
    // does a whole request that waits for its turn, or a reply the client
    // has not taken.
    if (m_busy || client.Ready > 0 || client.Held) {
        client.Idle->start(m_idleTimeout);
        return;
    }
    // Nothing of a request is parsed before its root has shown the secret.
    if (!m_secret.isEmpty() && !client.SecretChecked) {
        Reject(*serial, QStringLiteral("access denied"), AccessDenied());
        return;
    }
    // The client sent all it means to: what it sent is its request, and
    // waits for its turn.
    EndRequest(client);
    Enqueue(*serial, client.Pending.size(), client.Scan.Nodes);
    ScheduleTurn();
}

void TcpCommandServer::ProcessPending()
{
    // A command may wait for the local user (a question before a project
    // closes); what arrives meanwhile waits its turn.
    if (m_busy)
        return;
    const BusyGuard busy(m_busy);
    LookAtRequests();
    // One request runs in a turn, the one due first; between two the server
    // looks at its sockets again, so that replies drain and new clients are
    // taken while many requests wait. While the unsent replies of all are
    // over the total, it waits until there is room.
    const std::optional<quint64> next = NextTurn();
    const bool ran = next && MakeReplyRoom(*next);
    if (ran) {
        RunRequest(*next);
        // And what came while it ran.
        LookAtRequests();
    }
    const bool waiting = std::any_of(m_clients.cbegin(), m_clients.cend(), [](const Client &c) { return c.Ready > 0; });
    // With nothing waiting, every request that came has had its share.
    if (!waiting) {
        for (const double finish : std::as_const(m_flows))
            m_fairClock = std::max(m_fairClock, finish);
        m_flows.clear();
    }
    // After a request ran, the next turn comes at once; while the unsent
    // replies are over the total, once some may have drained or stalled.
    if (waiting && !m_nextTurn->isActive())
        m_nextTurn->start(ran ? 0 : qBound(10, m_quietBeforeEviction / 4, 250));
}

void TcpCommandServer::ScheduleTurn()
{
    if (!m_nextTurn->isActive())
        m_nextTurn->start(0);
}

void TcpCommandServer::LookAtRequests()
{
    // What came is read on for the end of its request, so that every whole
    // request has its place in the order.
    for (const quint64 serial : m_clients.keys())
        LookAtRequest(serial);
}

void TcpCommandServer::LookAtRequest(quint64 serial)
{
    const auto it = m_clients.find(serial);
    if (it == m_clients.end())
        return;
    Client &client = *it;
    if (!client.Socket) {
        m_clients.erase(it);
        ConnectionGone();
        return;
    }
    // The next request of a client waits until it has taken its reply.
    if (ReplyHeld(client)) {
        client.Held = true;
        return;
    }
    if (client.Ready == 0)
        ScanRequest(serial);
}

std::optional<quint64> TcpCommandServer::NextTurn() const
{
    std::optional<quint64> next;
    double due = 0;
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it) {
        if (it->Ready == 0 || !it->Socket || ReplyHeld(*it))
            continue;
        // Of two due at once, the older connection's first.
        if (!next || it->Finish < due) {
            next = it.key();
            due = it->Finish;
        }
    }
    return next;
}

void TcpCommandServer::RunRequest(quint64 serial)
{
    Client &client = m_clients[serial];
    const QByteArray request = client.Pending.left(client.Ready);
    client.Pending.remove(0, client.Ready);
    client.Ready = 0;
    client.Scan = TcpRequestScan();
    client.SecretChecked = false;
    EndRequest(client);
    m_flows[serial] = client.Finish;
    AdvanceFairClock(client.Cost);
    // The client may go while the request runs.
    m_running = serial;
    Answer(client.Socket, client.Handle, request);
    m_running = NoConnection;
    if (const auto after = m_clients.find(serial); after != m_clients.end())
        after->LastActive = m_clock.elapsed();
}

void TcpCommandServer::AdvanceFairClock(double work)
{
    // Every connection that is owed its share gets the same part of the
    // work, until the next of them is through: the clock goes on by the work
    // over how many share it.
    QMap<quint64, double> flows = m_flows;
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it)
        if (it->Ready > 0)
            flows[it.key()] = it->Finish;
    std::vector<double> owed;
    for (const double finish : std::as_const(flows))
        if (finish > m_fairClock)
            owed.push_back(finish);
    std::sort(owed.begin(), owed.end());
    for (size_t i = 0; i < owed.size() && work > 0; ++i) {
        const double sharing = double(owed.size() - i);
        const double step = owed[i] - m_fairClock;
        if (step * sharing >= work) {
            m_fairClock += work / sharing;
            break;
        }
        work -= step * sharing;
        m_fairClock = owed[i];
    }
    m_flows.removeIf([this](const auto &flow) { return flow.value() <= m_fairClock; });
}

void TcpCommandServer::ScanRequest(quint64 serial)
{
    Client &client = m_clients[serial];
    // The bytes of the others are as they were when they were read last.
    if (!client.Unscanned)
        return;
    // Blanks between requests belong to none.
    if (client.Scan.Position == 0) {
        qsizetype blanks = 0;
        while (blanks < client.Pending.size() && IsBlank(client.Pending.at(blanks)))
            ++blanks;
        client.Pending.remove(0, blanks);
    }
    if (client.Pending.isEmpty()) {
        client.Unscanned = false;
        return;
    }
    // Bytes of a request: a later request's deadline counts from its first.
    client.LastActive = m_clock.elapsed();
    if (client.RequestStart < 0)
        BeginRequest(client, client.LastActive);
    const TcpRequestFrame frame = FindRequestEnd(client.Pending, &client.Scan, &m_rules);
    // Nothing that is not a request of ours runs, and nothing after it on
    // the connection: an HTTP request's body could be one.
    if (frame.Result == TcpRequestFrame::Foreign) {
        Reject(serial, QStringLiteral("not a KXServerCommands request"), Text("IDS_SERVERNOTKXREQUEST"));
        return;
    }
    // Refused while it comes in: the rest of it is never read, so the
    // connection cannot go on.
    if (frame.Result == TcpRequestFrame::OverCap) {
        const QByteArray reply = CapReply(frame.Over, m_rules);
        Reject(serial, QStringLiteral("request over a cap"), QString::fromUtf8(reply));
        return;
    }
    if (!CheckSecret(serial, frame))
        return;
    if (frame.RootTagEnd > 0 && !client.RootShown) {
        client.RootShown = true;
        if (client.Deadline)
            client.Deadline->stop();
    }
    if (frame.Result == TcpRequestFrame::Incomplete && client.Pending.size() <= MaxRequestSize) {
        client.Unscanned = false;
        return;
    }
    if (frame.Result == TcpRequestFrame::Incomplete || frame.Length > MaxRequestSize) {
        Reject(serial, QStringLiteral("request too large"), Text("IDS_SERVERREQUESTTOOLARGE"));
        return;
    }
    Enqueue(serial, frame.Length, frame.Nodes);
}

void TcpCommandServer::Enqueue(quint64 serial, qsizetype length, qsizetype nodes)
{
    Client &client = m_clients[serial];
    client.Ready = length;
    // Its turn comes once the server has done its share of work: after the
    // connection's request before it, if that is not through yet.
    client.Cost = RequestCost(nodes, length);
    client.Finish = std::max(m_fairClock, m_flows.value(serial, m_fairClock)) + client.Cost;
}

void TcpCommandServer::Reject(quint64 serial, const QString &why, const QString &text)
{
    const Client client = m_clients.take(serial);
    // The rest of such a request could not be told from a new one: the
    // connection ends once the client has the reason.
    Log(QStringLiteral("Client[%1] ").arg(client.Handle) + why);
    Refuse(client.Socket, text);
    ConnectionGone();
}

bool TcpCommandServer::CheckSecret(quint64 serial, const TcpRequestFrame &frame)
{
    Client &client = m_clients[serial];
    if (m_secret.isEmpty() || client.SecretChecked || frame.RootTagEnd <= frame.RootTagStart)
        return true;
    // The root's start tag alone, as a document of its own: what follows it
    // is not read before the secret is known to be right.
    QByteArray tag = client.Pending.mid(frame.RootTagStart, frame.RootTagEnd - frame.RootTagStart);
    if (!tag.endsWith("/>"))
        tag.append("</").append(m_rules.Root.toByteArray()).append('>');
    XmlDocument root;
    if (root.Parse(tag) && SameSecret(root.DocumentElement().Attribute(QStringLiteral("Secret")), m_secret)) {
        client.SecretChecked = true;
        return true;
    }
    Reject(serial, QStringLiteral("access denied"), AccessDenied());
    return false;
}

QByteArray TcpCommandServer::CapReply(TcpRequestFrame::Cap cap, const TcpRequestRules &rules)
{
    QString text;
    switch (cap) {
    case TcpRequestFrame::Cap::Nodes: text = SafeFormat(Text("IDS_SERVERCAPNODES"), {qint64(rules.MaxNodes)}); break;
    case TcpRequestFrame::Cap::Attributes:
        text = SafeFormat(Text("IDS_SERVERCAPATTRIBUTES"), {qint64(rules.MaxAttributes)});
        break;
    case TcpRequestFrame::Cap::ElementAttributes:
        text = SafeFormat(Text("IDS_SERVERCAPELEMENTATTRIBUTES"), {qint64(rules.MaxElementAttributes)});
        break;
    case TcpRequestFrame::Cap::Depth: text = SafeFormat(Text("IDS_SERVERCAPDEPTH"), {rules.MaxDepth}); break;
    case TcpRequestFrame::Cap::None: break;
    }
    return ErrorReply(text);
}

void TcpCommandServer::Refuse(QTcpSocket *socket, const QString &text)
{
    if (!socket)
        return;
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    const QByteArray bytes = text.toUtf8();
    socket->write(bytes);
    socket->flush();
    // The connection ends once the reason is sent. One whose client takes
    // nothing, the server no longer counts: it does not wait for it longer
    // than it waits for a quiet one.
    if (socket->bytesToWrite() > 0)
        QTimer::singleShot(m_quietBeforeEviction, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    socket->disconnectFromHost();
    emit RequestDone(bytes.size());
}

void TcpCommandServer::Answer(QTcpSocket *socket, qintptr handle, const QByteArray &request)
{
    const QPointer<QTcpSocket> client(socket);
    const QString text = FromUtf8Text(request);
    Log(QStringLiteral("Client[%1] RecieveText").arg(handle));
    Log(m_secret.isEmpty() ? text : LoggedRequest(text));
    std::optional<QByteArray> reply;
    try {
        bool denied = false;
        reply = Execute(text, &denied);
        if (denied) {
            // Nothing ran; a client that does not know the secret gets no
            // second try on the connection.
            Log(QStringLiteral("Client[%1] access denied").arg(handle));
            if (const std::optional<quint64> serial = FindSerial(client))
                m_clients.remove(*serial);
            Refuse(client, AccessDenied());
            ConnectionGone();
            return;
        }
    } catch (const Exception &e) {
        reply = e.Message().toUtf8();
    } catch (const std::exception &e) {
        reply = QByteArray(e.what());
    }
    qint64 sent = 0;
    // The socket holds the reply and sends it on as the client takes it; the
    // client's next request waits until it has (ReplyHeld).
    if (reply && client && client->state() == QAbstractSocket::ConnectedState) {
        const std::optional<quint64> serial = FindSerial(client);
        if (serial && client->bytesToWrite() + reply->size() > m_replyLimits.HardLimit) {
            Reject(*serial,
                   QStringLiteral("a reply of %1 bytes, over the limit of %2").arg(reply->size()).arg(m_replyLimits.HardLimit),
                   SafeFormat(Text("IDS_SERVERREPLYTOOLARGE"), {qint64(reply->size()), qint64(m_replyLimits.HardLimit)}));
            return;
        }
        if (client->write(*reply) >= 0) {
            sent = reply->size();
            if (serial) {
                Client &sentTo = m_clients[*serial];
                sentTo.LastDrain = m_clock.elapsed();
                WatchReply(sentTo);
            }
        }
    }
    emit RequestDone(sent);
}

qint64 TcpCommandServer::QuietSince(const Client &client)
{
    return qMax(client.LastActive, client.LastDrain);
}

bool TcpCommandServer::ReplyHeld(const Client &client) const
{
    return client.Socket && client.Socket->bytesToWrite() > m_replyLimits.Buffer;
}

void TcpCommandServer::WatchReply(Client &client)
{
    const qsizetype unsent = client.Socket ? client.Socket->bytesToWrite() : 0;
    if (unsent <= m_replyLimits.SoftLimit) {
        client.SoftSince = -1;
        if (client.Drain)
            client.Drain->stop();
        return;
    }
    // Above the soft limit the reply must drain as much again within the
    // time, counted anew each time it has.
    if (client.SoftSince < 0 || client.SoftMark - unsent >= m_replyLimits.SoftLimit) {
        client.SoftSince = m_clock.elapsed();
        client.SoftMark = unsent;
        if (client.Drain)
            client.Drain->start(m_replyLimits.SoftTime);
    }
}

void TcpCommandServer::ClientDrained(quint64 serial)
{
    const auto it = m_clients.find(serial);
    if (it == m_clients.end() || !it->Socket)
        return;
    Client &client = *it;
    client.LastDrain = m_clock.elapsed();
    WatchReply(client);
    if (client.Held && !ReplyHeld(client)) {
        // Taken: what the client sent meanwhile waits in the socket, and what
        // the server holds of it is looked at again, its idle time anew.
        client.Held = false;
        client.Unscanned = true;
        if (!client.Pending.isEmpty() && client.Idle)
            client.Idle->start(m_idleTimeout);
        ServerSocket1ClientRead(client.Socket);
        ScheduleTurn();
        return;
    }
    // A request that waited for room may run now.
    if (m_nextTurn->isActive())
        m_nextTurn->start(0);
}

void TcpCommandServer::ClientReplyLate(quint64 serial)
{
    const auto it = m_clients.find(serial);
    if (it == m_clients.end() || !it->Socket)
        return;
    if (m_busy) {
        it->Drain->start(50);
        return;
    }
    WatchReply(*it);
    if (it->SoftSince < 0)
        return;
    // A coarse timer may run out a little early.
    if (const qint64 left = it->SoftSince + m_replyLimits.SoftTime - m_clock.elapsed(); left > 0) {
        it->Drain->start(int(left));
        return;
    }
    Drop(serial, QStringLiteral("its reply stayed over %1 bytes unsent for %2 ms, less than that of it taken meanwhile "
                                "(%3 bytes unsent)")
                     .arg(m_replyLimits.SoftLimit)
                     .arg(m_replyLimits.SoftTime)
                     .arg(it->Socket->bytesToWrite()));
}

bool TcpCommandServer::MakeReplyRoom(quint64 keep)
{
    const qint64 now = m_clock.elapsed();
    for (;;) {
        const qsizetype total = QueuedReplyBytes();
        if (total <= m_replyLimits.Total)
            return true;
        auto most = m_clients.end();
        qsizetype mostBytes = 0;
        for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
            if (!it->Socket || it.key() == keep || it.key() == m_running || now - it->LastDrain < m_quietBeforeEviction)
                continue;
            if (const qsizetype unsent = it->Socket->bytesToWrite(); unsent > mostBytes) {
                most = it;
                mostBytes = unsent;
            }
        }
        if (most == m_clients.end())
            return false;
        Drop(most.key(), QStringLiteral("its reply drained nothing for %1 ms while the unsent replies of all held %2 "
                                        "bytes, %3 of them this one's")
                             .arg(now - most->LastDrain)
                             .arg(total)
                             .arg(mostBytes));
    }
}

void TcpCommandServer::Drop(quint64 serial, const QString &why)
{
    const Client client = m_clients.take(serial);
    Log(QStringLiteral("Client[%1] ").arg(client.Handle) + why);
    if (QTcpSocket *socket = client.Socket) {
        socket->disconnect(this);
        // What the system holds of the reply goes too: the connection ends
        // with a reset, not after the client has read it.
        const linger reset{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        socket->abort();
        socket->deleteLater();
    }
    ConnectionGone();
}

std::optional<QByteArray> TcpCommandServer::ExecuteServerCommand(const QString &text)
{
    bool denied = false;
    std::optional<QByteArray> reply = Execute(text, &denied);
    if (denied)
        throw Exception(AccessDenied());
    return reply;
}

std::optional<QByteArray> TcpCommandServer::Execute(const QString &text, bool *denied)
{
    const QByteArray bytes = RequestBytes(text);
    // The program reads no DTD: a request with a DOCTYPE runs nothing.
    // It echoes nothing of the request.
    if (XmlHasDoctype(bytes))
        return ErrorReply(Text("IDS_SERVERDOCTYPE"));
    XmlDocument document;
    QString error;
    if (!document.Parse(bytes, &error))
        throw Exception(error);
    const XmlNode root = document.DocumentElement();
    if (!HasName(root, "KXServerCommands"))
        return std::nullopt;
    if (!m_secret.isEmpty()) {
        if (!SameSecret(root.Attribute(QStringLiteral("Secret")), m_secret)) {
            *denied = true;
            return std::nullopt;
        }
        // The reply is the request; the secret does not travel twice.
        xmlUnsetProp(root.Raw(), BAD_CAST "Secret");
    }
    for (XmlNode child = root.FirstChildElement(); child; child = child.NextSiblingElement())
        if (HasName(child, "Command"))
            RunCommand(child);
    return document.Save("utf-8", false);
}

// ---------------------------------------------------------------------------
// The commands

const TcpCommandServer::CommandRow TcpCommandServer::Commands[] = {
    {"CreateProject", &TcpCommandServer::CreateProject},
    {"OpenProject", &TcpCommandServer::OpenProject},
    {"ReadDefaults", &TcpCommandServer::ReadDefaults},
    {"ReadgbXML", &TcpCommandServer::ReadgbXML},
    {"WriteResults", &TcpCommandServer::WriteResults},
    {"CloseProject", &TcpCommandServer::CloseProject},
    {"ReadProjectOptions", &TcpCommandServer::ReadProjectOptions},
    {"GetDBItems", &TcpCommandServer::GetDBItems},
    {"GetRadiatorSubtypes", &TcpCommandServer::GetRadiatorSubtypes},
    {"SelectRadiator", &TcpCommandServer::SelectRadiator},
};

void TcpCommandServer::RunCommand(XmlNode command)
{
    const QString id = command.Attribute(QStringLiteral("ID"));
    const QString data = command.Attribute(QStringLiteral("Data"));
    CollectingPromptService prompts(Category());
    // What a box would have told the user is the client's to know, and a
    // command that had to tell something did not simply succeed.
    const auto addPrompts = [&] {
        for (const QString &text : prompts.Texts())
            AddErrorItem(command, text);
        if (!prompts.Messages.isEmpty())
            SetStatus(command, false);
        prompts.Clear();
    };
    // A damaged database the command read from is told as its opening's
    // box told it, the first time this connection reads it.
    // (Looked up each time: the connection may be gone when the command
    // ends.)
    RunningDamageTold().Start();
    try {
        const CommandRow *row = nullptr;
        for (const CommandRow &r : Commands)
            if (id.compare(QLatin1String(r.ID), Qt::CaseInsensitive) == 0)
                row = &r;
        if (!row) {
            SetStatus(command, false);
            return;
        }
        const Outcome outcome = (this->*row->Run)(command, data);
        RunningDamageTold().TellWhatWasRead();
        switch (outcome) {
        // A command that had to report something did not simply succeed.
        case Outcome::Ok: SetStatus(command, !HasErrorItems(command)); break;
        case Outcome::Failed: SetStatus(command, false); break;
        case Outcome::Answered: break;
        case Outcome::Opened:
        case Outcome::Changed:
            // "Error" on an opening means that nothing is open, on an import
            // that nothing changed: a project that opened read-only, and an
            // import that named what it left out, say so in their notes.
            for (const QString &text : prompts.Texts())
                AddErrorItem(command, text);
            prompts.Clear();
            SetStatus(command, true);
            break;
        }
        addPrompts();
    } catch (const Exception &e) {
        RunningDamageTold().TellWhatWasRead();
        addPrompts();
        AddErrorItem(command, e.Message());
        SetStatus(command, false);
    } catch (const std::exception &e) {
        RunningDamageTold().TellWhatWasRead();
        addPrompts();
        AddErrorItem(command, QString::fromUtf8(e.what()));
        SetStatus(command, false);
    }
}

bool TcpCommandServer::IsOpenOn(const QString &fileName)
{
    TDataModuleForm *project = m_host.Project();
    return project && IsSameFile(project->GetFileName(false), fileName);
}

TcpCommandServer::NoProjectMark &TcpCommandServer::RunningMark()
{
    const auto it = m_clients.find(m_running);
    return it == m_clients.end() ? m_directMark : it->WithoutProject;
}

DatabaseDamageNotices &TcpCommandServer::RunningDamageTold()
{
    const auto it = m_clients.find(m_running);
    return it == m_clients.end() ? m_directDamageTold : it->DamageTold;
}

bool TcpCommandServer::WithoutProject()
{
    const NoProjectMark &mark = RunningMark();
    if (!mark.Active)
        return false;
    // A project opened since (by the user at the program) serves it again.
    const TDataModuleForm *project = m_host.Project();
    return project == mark.Open && (!project || IsSameFile(project->GetFileName(false), mark.File));
}

void TcpCommandServer::MarkWithoutProject(bool without)
{
    NoProjectMark &mark = RunningMark();
    mark.Active = without;
    mark.Open = without ? m_host.Project() : nullptr;
    mark.File = mark.Open ? mark.Open->GetFileName(false) : QString();
}

TDataModuleForm *TcpCommandServer::ConnectionProject()
{
    TDataModuleForm *project = m_host.Project();
    // A connection whose opening failed was told that nothing is open.
    if (!project || WithoutProject())
        return nullptr;
    // A project the user opened at the program is every client's; one a
    // client opened through the server is that client's alone.
    const bool owned = project == m_ownedProject && IsSameFile(project->GetFileName(false), m_ownedFile);
    if (owned && m_owner != m_running)
        return nullptr;
    return project;
}

void TcpCommandServer::Disown()
{
    m_ownedProject = nullptr;
    m_ownedFile.clear();
    m_owner = NoConnection;
}

void TcpCommandServer::CloseOpenProject()
{
    // What it read is no project the client was told of, or one nobody
    // changed: nothing of it is written.
    if (TDataModuleForm *project = m_host.Project()) {
        project->DiscardChanges();
        m_host.QueryCloseProject();
    }
}

void TcpCommandServer::FailedOpening(const OpenBefore &before, const QString &fileName, bool raised)
{
    // An opening that raised before it closed anything left what was open
    // as it was; one that got further has closed it.
    const bool untouched = raised && !before.File.isEmpty() && IsOpenOn(before.File);
    if (!untouched && IsOpenOn(fileName))
        CloseOpenProject();
    // The failing connection has no project afterwards, not even the one it
    // had; nobody else's is changed.
    const bool own = before.Owned && before.Owner == m_running;
    if (untouched) {
        if (own) {
            Disown();
            CloseOpenProject();
        }
        return;
    }
    Disown();
    if (before.File.isEmpty() || own || m_host.Project())
        return;
    // Opened again as it was: it had no changes (an opening over changes is
    // refused before it begins), and an ended session's copy it may have
    // met stays for later.
    const ScopedEndedSessionChoice keep(EndedSessionChoice::Keep);
    bool reopened = false;
    try {
        reopened = m_host.OpenProjectFile(before.File, false) && IsOpenOn(before.File) &&
                   !m_host.Project()->HasDamagedRecords() && m_host.Project()->TableDamage().isEmpty();
    } catch (...) {
        reopened = false;
    }
    if (!reopened) {
        Log(QStringLiteral("The project open before the failed opening did not open again: ") + before.File);
        CloseOpenProject();
        return;
    }
    if (before.Owned) {
        m_ownedProject = m_host.Project();
        m_ownedFile = m_ownedProject->GetFileName(false);
        m_owner = before.Owner;
    }
}

TcpCommandServer::Outcome TcpCommandServer::OpenOrCreate(const QString &data, bool create)
{
    const QString fileName = NamedFileName(data);
    RefuseProtectedFile(fileName);
    // The folder is opened once: it is checked, and the project is opened,
    // created and later saved in that very folder.
    const WritePlace place = OpenWritePlace(fileName, create);
    // A new project never replaces a file, nor a link's target.
    if (create && place.Folder->Exists(place.Name))
        throw Exception(Text("IDS_PROJEKTEXISTERROR") + QLatin1Char(' ') + fileName);
    // Only where a user would save: the project is saved where it is.
    if (create)
        CheckWritableFile(place, AutomationFileKind::Project);
    else
        CheckWritablePlace(place);
    // Changes of the open project are neither thrown away nor asked about:
    // the client is told to close (and so save) it first.
    if (TDataModuleForm *open = m_host.Project(); open && open->IsModified())
        throw Exception(Text("IDS_SERVERPROJECTCHANGED") + open->GetFileName(false));
    OpenBefore before;
    if (TDataModuleForm *open = m_host.Project()) {
        before.File = open->GetFileName(false);
        before.Owned = open == m_ownedProject && IsSameFile(before.File, m_ownedFile);
        before.Owner = before.Owned ? m_owner : NoConnection;
    }
    try {
        const ScopedContainerFolder checked(place.Folder);
        // Refused before anything was read: what was open stays as it was.
        if (!m_host.OpenProjectFile(fileName, create))
            return Outcome::Failed;
    } catch (...) {
        FailedOpening(before, fileName, true);
        MarkWithoutProject(true);
        throw;
    }
    // The open command reports its own problems to the local user and may
    // leave no project open (a version the user would not convert).
    if (!IsOpenOn(fileName)) {
        FailedOpening(before, fileName, false);
        MarkWithoutProject(true);
        throw Exception(Text("IDS_SERVERPROJECTNOTOPENED") + fileName);
    }
    // A project with a record or a table that does not read opens
    // read-only at the program; a client would export or save it as if it
    // were whole, so for the server the opening failed. What the damage is
    // the reply says with the opening's messages.
    if (const TDataModuleForm *opened = m_host.Project();
        opened->HasDamagedRecords() || !opened->TableDamage().isEmpty()) {
        FailedOpening(before, fileName, false);
        MarkWithoutProject(true);
        throw Exception(Text("IDS_SERVERPROJECTNOTOPENED") + fileName);
    }
    m_ownedProject = m_host.Project();
    m_ownedFile = m_ownedProject->GetFileName(false);
    m_owner = m_running;
    MarkWithoutProject(false);
    return Outcome::Opened;
}

TcpCommandServer::Outcome TcpCommandServer::CreateProject(XmlNode, const QString &data)
{
    return OpenOrCreate(data, true);
}

TcpCommandServer::Outcome TcpCommandServer::OpenProject(XmlNode command, const QString &data)
{
    // Nobody answers the recovery question here: the request says what
    // becomes of an ended session's working copy, and without a word the
    // saved file opens and the client learns of the copy, kept for later.
    const std::optional<QString> said = command.AttributeValue(QStringLiteral("WorkingCopy"));
    EndedSessionChoice choice = EndedSessionChoice::Keep;
    if (said) {
        if (said->compare(QLatin1String("Recover"), Qt::CaseInsensitive) == 0)
            choice = EndedSessionChoice::Recover;
        else if (said->compare(QLatin1String("Discard"), Qt::CaseInsensitive) == 0)
            choice = EndedSessionChoice::Discard;
        else if (said->compare(QLatin1String("Keep"), Qt::CaseInsensitive) != 0)
            throw Exception(Text("IDS_SERVERWORKINGCOPYCHOICE") + *said);
    }
    const ScopedEndedSessionChoice scope(choice);
    const Outcome outcome = OpenOrCreate(data, false);
    if (outcome != Outcome::Opened)
        return outcome;
    // The file opened. Every working copy the opening met is named with its
    // date, newest first: the ones kept, and the ones removed with why; only
    // the one recovered, as asked, goes without a note. The notes leave the
    // status "OK".
    for (const QString &note : EndedSessionCopyNotes(LastEndedSessionOutcome()))
        AddErrorItem(command, note);
    return outcome;
}

TcpCommandServer::Outcome TcpCommandServer::ReadDefaults(XmlNode, const QString &data)
{
    XmlDocument document;
    const XmlNode root = LoadNamedFile(document, data);
    if (root.Name() != QLatin1String("KXDefaults"))
        throw Exception(NotValidDefaultsFile());
    const auto &load = CurrentTcpServerServices().LoadgbXMLDefaults;
    if (!load)
        throw Exception(Text("IDS_SERVERGBXMLMISSING"));
    return load(root) ? Outcome::Changed : Outcome::Failed;
}

TcpCommandServer::Outcome TcpCommandServer::ReadgbXML(XmlNode command, const QString &data)
{
    // The import creates its items in the open project.
    if (!ConnectionProject())
        throw Exception(NotOpenedProject());
    // Only the start of the file is read here: the model reads the rest one
    // element at a time, so that a large file's tree is never held whole.
    const QString fileName = NamedFileName(data);
    XmlPullParser parser;
    OpenDocumentElement(parser, fileName);
    const QString rootName = parser.CurName();
    if (rootName.mid(rootName.indexOf(QLatin1Char(':')) + 1) != QLatin1String("gbXML"))
        throw Exception(NotValidgbXMLFile());
    const auto &make = CurrentTcpServerServices().MakegbXMLModel;
    std::unique_ptr<gbXMLImportModel> model = make ? make() : nullptr;
    if (!model)
        throw Exception(Text("IDS_SERVERGBXMLMISSING"));
    model->SetReplyNode(command);
    // A model that could not be read creates nothing.
    if (!model->ReadDocument(parser, fileName))
        return Outcome::Failed;
    // The file's bytes are not needed for creating the items.
    parser.Clear();
    bool ok = false;
    try {
        ok = model->CreateProjectItems();
    } catch (...) {
        m_host.ProjectItemsChanged();
        throw;
    }
    // A failed import took back what it had made.
    m_host.ProjectItemsChanged();
    return ok ? Outcome::Changed : Outcome::Failed;
}

bool gbXMLImportModel::ReadDocument(XmlPullParser &, const QString &fileName)
{
    XmlDocument document;
    QString error;
    if (!document.LoadFile(fileName, &error, XmlDoctype::Refused))
        throw Exception(Text("IDS_FILEOPENERROR") + fileName + QStringLiteral(": ") + error);
    return ReadRoot(document.DocumentElement());
}

TcpCommandServer::Outcome TcpCommandServer::WriteResults(XmlNode command, const QString &data)
{
    TDataModuleForm *project = ConnectionProject();
    if (!project || !m_host.ProjektData() || !m_host.ProjektOptions())
        throw Exception(NotOpenedProject());
    const QString fileName = NamedFileName(data);
    // Neither the project's own file nor a database is written over.
    if (IsSameFile(fileName, project->GetFileName(false)))
        throw Exception(Text("IDS_PROJEKTNAMEERROR"));
    RefuseProtectedFile(fileName);
    // Only where a user would save, and only over a file of the same kind;
    // neither through nor over a link. The folder is opened once, checked,
    // and written in.
    const WritePlace place = OpenWritePlace(fileName, true);
    CheckWritablePlace(place);
    if (place.Folder->Exists(place.Name)) {
        if (!IsProjectXmlFile(place))
            throw Exception(NotResultsFile() + fileName);
    } else {
        // A new file: the rest of the rules, its extension.
        CheckWritableFile(place, AutomationFileKind::Results);
    }
    // Written as it is made: a large project is never held twice.
    const ProjectXmlTarget projectTarget{*project, *m_host.ProjektData(), *m_host.ProjektOptions()};
    ProjectXmlReport report;
    ReplaceFileWith(place, [&](QIODevice &file) {
        bool written = false;
        report = WriteProjectXML(projectTarget, file, written);
        return written;
    });
    // A file that lacks part of the project is not a result to sign: the
    // client learns what is missing.
    // Each kind of problem once, however many items share it.
    ProblemTally problems;
    for (const QString &problem : report.Problems)
        problems.Add(QString(), problem, problem);
    for (const QString &text : problems.Texts())
        AddErrorItem(command, text);
    return report.Problems.isEmpty() ? Outcome::Ok : Outcome::Failed;
}

TcpCommandServer::Outcome TcpCommandServer::CloseProject(XmlNode, const QString &)
{
    // Another client's project is not this one's to save or close, nor is
    // any after this connection's failed opening.
    if ((m_host.Project() || WithoutProject()) && !ConnectionProject())
        throw Exception(NotOpenedProject());
    // A read-only project has nothing to save and closes writing nothing.
    const TDataModuleForm *project = m_host.Project();
    if (!project || !project->IsReadOnly()) {
        // Saved only where a command may write: checked in the folder the
        // project was opened from, where its save goes.
        if (project)
            CheckWritableFile(ProjectFilePlace(*project), AutomationFileKind::Project);
        m_host.SaveProject();
    }
    return m_host.QueryCloseProject() ? Outcome::Ok : Outcome::Failed;
}

TcpCommandServer::Outcome TcpCommandServer::ReadProjectOptions(XmlNode command, const QString &data)
{
    TDataModuleForm *project = ConnectionProject();
    TProjektOptions *options = m_host.ProjektOptions();
    if (!project || !options)
        throw Exception(NotOpenedProject());
    XmlDocument document;
    // A settings file, or the options of a project export; the project
    // keeps its identifier.
    const XmlNode element = ProjektOptionsElement(LoadNamedFile(document, data));
    if (!element)
        throw Exception(Text("IDS_SERVERSETTINGSFILEERROR") + data);
    // Read into a copy: a file that fails part-way leaves the options as
    // they were.
    TProjektOptions read = *options;
    read.ImportXML(element);
    const TProjektOptions before = *options;
    *options = read;
    QStringList failed;
    try {
        const bool sessionOpen = !options->SaveToProject(*project, false);
        // The rooms and buildings follow the new settings in the same step,
        // so that no export after it carries results of the old ones.
        failed = RecalculateAfterNewSettings(ProjectContext{project, options, Program().ProgramOptions});
        if (sessionOpen)
            project->EndSession();
    } catch (...) {
        // Nothing half-stored stays behind.
        *options = before;
        if (project->SessionOpen())
            project->AbortSession();
        ClearClimateCaches();
        throw;
    }
    m_host.ProjectItemsChanged();
    // The settings are stored; the client learns which results could not
    // follow them.
    for (const QString &failure : failed)
        AddErrorItem(command, failure);
    return failed.isEmpty() ? Outcome::Ok : Outcome::Failed;
}

bool TcpCommandServer::WriteServerDBItems(const QString &kindName, XmlNode command)
{
    int type = -1;
    for (const auto &[name, index] : DeviceTypes)
        if (kindName == QLatin1String(name))
            type = index;
    if (type < 0)
        return false;
    const auto &write = CurrentTcpServerServices().WriteDBItems;
    if (!write)
        throw Exception(Text("IDS_SERVERDEVICEDBMISSING"));
    return write(type, command);
}

bool TcpCommandServer::WriteServerRadiatorSubtypes(const QString &name, XmlNode command)
{
    const auto &write = CurrentTcpServerServices().WriteRadiatorSubtypes;
    if (!write)
        throw Exception(Text("IDS_SERVERDEVICEDBMISSING"));
    return write(name, command);
}

bool TcpCommandServer::SelectServerRadiator(const QString &name, XmlNode command)
{
    const auto &select = CurrentTcpServerServices().SelectRadiatorSize;
    if (!select)
        throw Exception(Text("IDS_SERVERRADIATORSIZINGMISSING"));
    return select(name, command);
}

TcpCommandServer::Outcome TcpCommandServer::GetDBItems(XmlNode command, const QString &data)
{
    if (data.isEmpty() || !WriteServerDBItems(data, command))
        throw Exception(DBReadError());
    return Outcome::Answered;
}

TcpCommandServer::Outcome TcpCommandServer::GetRadiatorSubtypes(XmlNode command, const QString &data)
{
    if (data.isEmpty() || !WriteServerRadiatorSubtypes(data, command))
        throw Exception(DBReadError());
    return Outcome::Answered;
}

TcpCommandServer::Outcome TcpCommandServer::SelectRadiator(XmlNode command, const QString &data)
{
    if (data.isEmpty() || !SelectServerRadiator(data, command))
        throw Exception(DBReadError());
    return Outcome::Answered;
}
