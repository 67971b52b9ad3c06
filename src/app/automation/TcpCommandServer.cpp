#include "TcpCommandServer.h"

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
#include "core/TextHelpers.h"
#include "core/XmlNodeHelpers.h"
#include "platform/SafeFile.h"
#include "storage/DataModuleForm.h"
#include "storage/MeteorologyData.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <libxml/tree.h>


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
    if (!document.LoadFile(fileName, &error))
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
// Framing

TcpRequestFrame FindRequestEnd(QByteArrayView b, TcpRequestScan *scan)
{
    const qsizetype n = b.size();
    TcpRequestScan local;
    TcpRequestScan &s = scan ? *scan : local;
    qsizetype i = s.Position;
    // Only whole constructs move the scan on, so an incomplete one is read
    // again from its start when more bytes have come.
    const auto incomplete = [&] {
        s.Position = i;
        return TcpRequestFrame{TcpRequestFrame::Incomplete, 0};
    };
    const auto broken = [&] {
        s = TcpRequestScan();
        return TcpRequestFrame{TcpRequestFrame::Broken, n};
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
        s = TcpRequestScan();
        return TcpRequestFrame{TcpRequestFrame::Complete, end};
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
                s = TcpRequestScan();
                return TcpRequestFrame{TcpRequestFrame::Broken, i};
            }
            const qsizetype end = find(i + 2, "?>");
            if (end < 0)
                return incomplete();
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
        // A start tag, up to its '>' outside quoted values.
        const qsizetype nameStart = i + 1;
        char quote = 0;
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
            }
        }
        if (k >= n)
            return incomplete();
        qsizetype nameEnd = nameStart;
        while (nameEnd < k && !IsBlank(b[nameEnd]) && b[nameEnd] != '/')
            ++nameEnd;
        if (s.Open.isEmpty() && s.RootSeen)
            return broken(); // a second root
        s.RootSeen = true;
        const bool empty = b[k - 1] == '/';
        i = k + 1;
        if (!empty)
            s.Open.append(b.sliced(nameStart, nameEnd - nameStart).toByteArray());
        else if (s.Open.isEmpty())
            return complete(i);
    }
    return incomplete();
}

// ---------------------------------------------------------------------------
// The server socket

TcpCommandServer::TcpCommandServer(TcpServerHost &host, QObject *parent)
    : QObject(parent), m_host(host), m_server(new QTcpServer(this))
{
    setObjectName(QStringLiteral("ServerSocket1"));
    connect(m_server, &QTcpServer::newConnection, this, &TcpCommandServer::ServerSocket1ClientConnect);
}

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
    if (m_server->listen(host, port))
        return true;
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
    m_server->close();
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

void TcpCommandServer::ServerSocket1ClientConnect()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        Client &client = m_clients[m_nextSerial++];
        client.Socket = socket;
        client.Handle = socket->socketDescriptor();
        // What the socket holds before it is taken stays small; the rest
        // waits in the system's buffers, which slow the client down.
        socket->setReadBufferSize(64 * 1024);
        client.Idle = new QTimer(socket);
        client.Idle->setSingleShot(true);
        connect(client.Idle, &QTimer::timeout, this, [this, socket] { ClientIdle(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ServerSocket1ClientRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { ServerSocket1ClientDisconnect(socket); });
        Log(QStringLiteral("Client[%1] connected").arg(client.Handle));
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
}

void TcpCommandServer::ServerSocket1ClientRead(QTcpSocket *socket)
{
    const std::optional<quint64> serial = FindSerial(socket);
    if (!serial)
        return;
    const QByteArray bytes = socket->readAll();
    // All clients together hold no more than the server's limit: the one
    // that would take it over goes.
    if (PendingBytes() + bytes.size() > MaxPendingBytes) {
        Reject(*serial, QStringLiteral("pending requests over the server's limit"));
        return;
    }
    Client &client = m_clients[*serial];
    client.Pending += bytes;
    if (client.Idle)
        client.Idle->start(m_idleTimeout);
    ProcessPending();
}

void TcpCommandServer::ClientIdle(QTcpSocket *socket)
{
    Client *client = FindClient(socket);
    if (!client || client->Pending.trimmed().isEmpty())
        return;
    // A command that runs now ends before this is looked at again.
    if (m_busy) {
        client->Idle->start(m_idleTimeout);
        return;
    }
    // The client sent all it means to: what it sent is its request.
    const QByteArray request = client->Pending;
    client->Pending.clear();
    client->Scan = TcpRequestScan();
    {
        const BusyGuard busy(m_busy);
        Answer(client->Socket, client->Handle, request);
    }
    ProcessPending();
}

void TcpCommandServer::ProcessPending()
{
    // A command may wait for the local user (a question before a project
    // closes); what arrives meanwhile waits its turn.
    if (m_busy)
        return;
    const BusyGuard busy(m_busy);
    bool progress = true;
    while (progress) {
        progress = false;
        const QList<quint64> serials = m_clients.keys();
        for (const quint64 serial : serials)
            if (TakeRequest(serial))
                progress = true;
    }
}

bool TcpCommandServer::TakeRequest(quint64 serial)
{
    const auto it = m_clients.find(serial);
    if (it == m_clients.end())
        return false;
    Client &client = *it;
    if (!client.Socket) {
        m_clients.erase(it);
        return false;
    }
    // Blanks between requests belong to none.
    if (client.Scan.Position == 0) {
        qsizetype blanks = 0;
        while (blanks < client.Pending.size() && IsBlank(client.Pending.at(blanks)))
            ++blanks;
        client.Pending.remove(0, blanks);
    }
    if (client.Pending.isEmpty())
        return false;
    const TcpRequestFrame frame = FindRequestEnd(client.Pending, &client.Scan);
    if (frame.Result == TcpRequestFrame::Incomplete && client.Pending.size() <= MaxRequestSize)
        return false;
    if (frame.Result == TcpRequestFrame::Incomplete || frame.Length > MaxRequestSize) {
        Reject(serial, QStringLiteral("request too large"));
        return true;
    }
    const QByteArray request = client.Pending.left(frame.Length);
    client.Pending.remove(0, frame.Length);
    client.Scan = TcpRequestScan();
    // The client may go while the request runs.
    m_running = serial;
    Answer(client.Socket, client.Handle, request);
    m_running = NoConnection;
    return true;
}

void TcpCommandServer::Reject(quint64 serial, const QString &why)
{
    const Client client = m_clients.take(serial);
    // The rest of such a request could not be told from a new one: the
    // connection ends once the client has the reason.
    Log(QStringLiteral("Client[%1] ").arg(client.Handle) + why);
    Refuse(client.Socket, Text("IDS_SERVERREQUESTTOOLARGE"));
}

void TcpCommandServer::Refuse(QTcpSocket *socket, const QString &text)
{
    if (!socket)
        return;
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    const QByteArray bytes = text.toUtf8();
    socket->write(bytes);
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
            return;
        }
    } catch (const Exception &e) {
        reply = e.Message().toUtf8();
    } catch (const std::exception &e) {
        reply = QByteArray(e.what());
    }
    qint64 sent = 0;
    // The socket buffers the whole reply and sends it on, however long.
    if (reply && client && client->state() == QAbstractSocket::ConnectedState && client->write(*reply) >= 0)
        sent = reply->size();
    emit RequestDone(sent);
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
    XmlDocument document;
    QString error;
    if (!document.Parse(RequestBytes(text), &error))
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
    try {
        const CommandRow *row = nullptr;
        for (const CommandRow &r : Commands)
            if (id.compare(QLatin1String(r.ID), Qt::CaseInsensitive) == 0)
                row = &r;
        if (!row) {
            SetStatus(command, false);
            return;
        }
        switch ((this->*row->Run)(command, data)) {
        // A command that had to report something did not simply succeed.
        case Outcome::Ok: SetStatus(command, !HasErrorItems(command)); break;
        case Outcome::Failed: SetStatus(command, false); break;
        case Outcome::Answered: break;
        }
        addPrompts();
    } catch (const Exception &e) {
        addPrompts();
        AddErrorItem(command, e.Message());
        SetStatus(command, false);
    } catch (const std::exception &e) {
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

TDataModuleForm *TcpCommandServer::ConnectionProject()
{
    TDataModuleForm *project = m_host.Project();
    if (!project)
        return nullptr;
    // A project the user opened at the program is every client's; one a
    // client opened through the server is that client's alone.
    const bool owned = project == m_ownedProject && IsSameFile(project->GetFileName(false), m_ownedFile);
    if (owned && m_owner != m_running)
        return nullptr;
    return project;
}

void TcpCommandServer::CloseFailedOpening(const QString &fileName)
{
    m_ownedProject = nullptr;
    m_ownedFile.clear();
    m_owner = NoConnection;
    TDataModuleForm *project = m_host.Project();
    if (!project || !IsSameFile(project->GetFileName(false), fileName))
        return;
    // What it read is no project the client was told of: nothing of it is
    // written, and nobody can act on it.
    project->DiscardChanges();
    m_host.QueryCloseProject();
}

TcpCommandServer::Outcome TcpCommandServer::OpenOrCreate(const QString &data, bool create)
{
    const QString fileName = NamedFileName(data);
    RefuseProtectedFile(fileName);
    // A new project never replaces a file, nor a link's target.
    if (create && (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink()))
        throw Exception(Text("IDS_PROJEKTEXISTERROR") + QLatin1Char(' ') + fileName);
    // Changes of the open project are neither thrown away nor asked about:
    // the client is told to close (and so save) it first.
    if (TDataModuleForm *open = m_host.Project(); open && open->IsModified())
        throw Exception(Text("IDS_SERVERPROJECTCHANGED") + open->GetFileName(false));
    try {
        // Refused before anything was read: what was open stays as it was.
        if (!m_host.OpenProjectFile(fileName, create))
            return Outcome::Failed;
    } catch (...) {
        CloseFailedOpening(fileName);
        throw;
    }
    // The open command reports its own problems to the local user and may
    // leave no project open (a version the user would not convert).
    if (!IsOpenOn(fileName)) {
        CloseFailedOpening(fileName);
        throw Exception(Text("IDS_SERVERPROJECTNOTOPENED") + fileName);
    }
    // A project with a record or a table that does not read opens
    // read-only at the program; a client would export or save it as if it
    // were whole, so for the server the opening failed. What the damage is
    // the reply says with the opening's messages.
    if (const TDataModuleForm *opened = m_host.Project();
        opened->HasDamagedRecords() || !opened->TableDamage().isEmpty()) {
        CloseFailedOpening(fileName);
        throw Exception(Text("IDS_SERVERPROJECTNOTOPENED") + fileName);
    }
    m_ownedProject = m_host.Project();
    m_ownedFile = m_ownedProject->GetFileName(false);
    m_owner = m_running;
    return Outcome::Ok;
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
    if (outcome != Outcome::Ok)
        return outcome;
    // The file opened. Every working copy the opening met is named with its
    // date, newest first: the ones kept, and the ones removed with why; only
    // the one recovered, as asked, goes without a note. The notes leave the
    // status "OK".
    const bool hadErrors = HasErrorItems(command);
    const QStringList notes = EndedSessionCopyNotes(LastEndedSessionOutcome());
    for (const QString &note : notes)
        AddErrorItem(command, note);
    const bool noted = !notes.isEmpty();
    if (!noted)
        return outcome;
    SetStatus(command, !hadErrors);
    return Outcome::Answered;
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
    return load(root) ? Outcome::Ok : Outcome::Failed;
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
    // What was created before a failure stays in the project.
    m_host.ProjectItemsChanged();
    return ok ? Outcome::Ok : Outcome::Failed;
}

bool gbXMLImportModel::ReadDocument(XmlPullParser &, const QString &fileName)
{
    XmlDocument document;
    QString error;
    if (!document.LoadFile(fileName, &error))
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
    // Only a file of the same kind is written over; a link of the name is
    // replaced, not followed.
    const QFileInfo target(fileName);
    if (!target.isSymLink() && (target.exists() || target.isDir()) && !IsProjectXmlFile(fileName))
        throw Exception(NotResultsFile() + fileName);
    // Written as it is made: a large project is never held twice.
    const ProjectXmlTarget projectTarget{*project, *m_host.ProjektData(), *m_host.ProjektOptions()};
    ProjectXmlReport report;
    ReplaceFileWith(fileName, [&](QIODevice &file) {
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
    // Another client's project is not this one's to save or close.
    if (m_host.Project() && !ConnectionProject())
        throw Exception(NotOpenedProject());
    m_host.SaveProject();
    return m_host.QueryCloseProject() ? Outcome::Ok : Outcome::Failed;
}

TcpCommandServer::Outcome TcpCommandServer::ReadProjectOptions(XmlNode command, const QString &data)
{
    TDataModuleForm *project = ConnectionProject();
    TProjektOptions *options = m_host.ProjektOptions();
    if (!project || !options)
        throw Exception(NotOpenedProject());
    XmlDocument document;
    const XmlNode root = LoadNamedFile(document, data);
    if (root.Name() != QLatin1String("KalvendProjektSettings"))
        throw Exception(Text("IDS_SERVERSETTINGSFILEERROR") + data);
    // Read into a copy: a file that fails part-way leaves the options as
    // they were.
    TProjektOptions read = *options;
    read.ReadXML(root);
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
