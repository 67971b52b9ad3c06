/*
 * Serves DDE conversations over a local socket and passes their transactions to a DdeHandler.
 * NewConnection admits a peer and gives it a Conversation; its socket's signals fill that entry's
 * buffer and call Dispatch, which cuts out whole frames, has Answer turn each into a reply and
 * writes it back. While m_busy is set a handler is running, perhaps pumping events, so entries are
 * then only marked Closed and stay in m_conversations until Dispatch has finished with them.
 */
#include "DdeServer.h"

#include "DdeWire.h"
#include "LocalPeer.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>
#include <exception>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

DdeServer::DdeServer(DdeHandler &handler, QObject *parent) : QObject(parent), m_handler(handler) {}

DdeServer::~DdeServer()
{
    Close();
}

// For the service "abc" and user number 1000 this gives "kalvend-dde-abc" in the runtime folder,
// or "kalvend-dde-abc-1000" in the temporary one, where the number keeps users who share that
// folder apart.
QString DdeServer::DefaultSocketName(const QString &service)
{
    const QString name = QStringLiteral("kalvend-dde-") + service;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
#ifdef Q_OS_UNIX
    return QDir(QDir::tempPath()).filePath(name + QLatin1Char('-') + QString::number(getuid()));
#else
    return name;
#endif
}

bool DdeServer::Listen(const QString &socketName, QString *error, ListenFailure *failure)
{
    // Closing first also keeps the probe below from meeting this object's own earlier socket and
    // reporting it as in use.
    Close();
    if (failure)
        *failure = ListenFailure::None;
    // Listening with access options replaces a socket file of that name, so
    // whether another program still serves it is asked first.
    {
        // The probe can hold the caller for up to a second.
        QLocalSocket probe;
        probe.connectToServer(socketName);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            if (error)
                *error = QStringLiteral("socket in use: ") + socketName;
            if (failure)
                *failure = ListenFailure::InUse;
            return false;
        }
    }
    // What is left is a socket file of a program that ended.
    QLocalServer::removeServer(socketName);
    m_server = new QLocalServer(this);
    // Only this user may open the socket.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &DdeServer::NewConnection);
    if (m_server->listen(socketName))
        return true;
    if (error)
        *error = m_server->errorString();
    if (failure)
        *failure = ListenFailure::Failed;
    // Without a server object IsListening is false and SocketName empty, as before the attempt.
    delete m_server;
    m_server = nullptr;
    return false;
}

void DdeServer::Close()
{
    for (const auto &c : m_conversations) {
        if (c->Socket) {
            // Disconnected first, because abort signals the disconnect, and Drop would then run
            // Dispatch, which erases entries from the list this loop is walking.
            c->Socket->disconnect(this);
            c->Socket->abort();
            // Close may be called from a handler that runs inside this socket's own readyRead
            // signal, so the socket is deleted later, from the event loop.
            c->Socket->deleteLater();
        }
        c->Closed = true;
    }
    // During a transaction Dispatch and Answer still hold a pointer to an entry; Dispatch removes
    // the marked ones itself when it is done.
    if (!m_busy)
        m_conversations.clear();
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

bool DdeServer::IsListening() const
{
    return m_server && m_server->isListening();
}

QString DdeServer::SocketName() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void DdeServer::NewConnection()
{
    // The server is tested again on each turn, since Dispatch below can run a handler that calls
    // Close.
    while (QLocalSocket *socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        // The socket file is the user's alone; a connection that came in
        // all the same (a file whose mode was changed) is refused unless
        // the system says it is the user's own.
        QString why;
        const std::optional<uint> uid = LocalSocketPeerUid(socket->socketDescriptor(), &why);
        if (!uid || *uid != ThisProgramsUid()) {
            qWarning().noquote() << QStringLiteral("DDE: connection refused: %1")
                                        .arg(uid ? QStringLiteral("it belongs to user %1, the service runs as user %2")
                                                       .arg(*uid)
                                                       .arg(ThisProgramsUid())
                                                 : QStringLiteral("whose it is cannot be told (%1)").arg(why));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto conversation = std::make_unique<Conversation>();
        conversation->Socket = socket;
        m_conversations.push_back(std::move(conversation));
        // The entry is looked up by socket each time and no pointer to it is kept, because it may
        // have been erased since; Find returns null for a closed one too.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (Conversation *c = Find(socket); c && socket->isOpen()) {
                c->Buffer.append(socket->readAll());
                Dispatch();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Drop(socket); });
        // Bytes may have come with the connection.
        if (socket->bytesAvailable() > 0) {
            m_conversations.back()->Buffer.append(socket->readAll());
            Dispatch();
        }
    }
}

DdeServer::Conversation *DdeServer::Find(QLocalSocket *socket)
{
    for (const auto &c : m_conversations)
        if (c->Socket == socket && !c->Closed)
            return c.get();
    return nullptr;
}

void DdeServer::Drop(QLocalSocket *socket)
{
    if (Conversation *c = Find(socket))
        c->Closed = true;
    socket->deleteLater();
    // Dispatch also removes the entry just marked. If a transaction is running this call returns
    // at once and the outer Dispatch does it.
    Dispatch();
}

// Takes one frame from each conversation per pass and repeats until a pass answers none, so a
// client with a long queue does not hold up the others: with three frames from A and one from B
// the order is A, B, A, A. Frames that arrive while a handler runs are picked up by a further
// pass.
void DdeServer::Dispatch()
{
    if (m_busy)
        return;
    bool again = true;
    while (again) {
        again = false;
        // Counted by index because a handler that pumps events can let NewConnection add an entry,
        // which would invalidate an iterator. The entry itself stays put, being held by a
        // unique_ptr.
        for (size_t i = 0; i < m_conversations.size(); ++i) {
            Conversation *c = m_conversations[i].get();
            if (c->Closed || !c->Socket)
                continue;
            bool tooLong = false;
            std::optional<QByteArray> body = DdeWire::TakeFrame(c->Buffer, tooLong);
            QByteArray reply;
            if (tooLong) {
                reply = DdeWire::Frame(DdeWire::Error, {});
            } else if (body) {
                m_busy = true;
                reply = Answer(*c, *body);
                m_busy = false;
                again = true;
            } else {
                continue;
            }
            // The client may have left, or Close been called, while the handler ran; the reply is
            // then dropped.
            if (c->Closed || !c->Socket)
                continue;
            c->Socket->write(reply);
            // Byte 4 is the answer code, after the four length bytes. Only Error ends the
            // conversation; after Refused or NotProcessed the client may go on.
            if (quint8(reply.at(4)) == DdeWire::Error) {
                // The stream cannot be trusted past a bad frame.
                c->Buffer.clear();
                c->Closed = true;
                // Unlike abort, this lets the Error frame just written go out before the socket
                // closes.
                c->Socket->disconnectFromServer();
            }
        }
    }
    m_conversations.erase(std::remove_if(m_conversations.begin(), m_conversations.end(),
                                         [](const auto &c) { return c->Closed || !c->Socket; }),
                          m_conversations.end());
}

// A break out of the switch means a malformed transaction and ends in the Error frame at the
// bottom, which makes Dispatch close the connection. A poke with one field gets Error, for
// instance, while a well-formed poke before a connect gets Refused and may be followed by a
// connect.
QByteArray DdeServer::Answer(Conversation &conversation, const QByteArray &body)
{
    using namespace DdeWire;
    const std::optional<Body> parsed = ParseBody(body);
    if (!parsed)
        return Frame(Error, {});
    const QList<QByteArray> &f = parsed->Fields;
    auto ack = [](DdeAck a) {
        switch (a) {
        case DdeAck::Ack:
            return Frame(Ack, {});
        case DdeAck::Busy:
            return Frame(Busy, {});
        case DdeAck::NotProcessed:
            break;
        }
        return Frame(NotProcessed, {});
    };
    // Catching the handler's exception here lets Dispatch go on to reset m_busy; left set, it
    // would stop all further answers.
    try {
        switch (parsed->Code) {
        case Transaction::Connect:
            if (f.size() != 2)
                break;
            if (!m_handler.Connect(QString::fromUtf8(f[0]), QString::fromUtf8(f[1])))
                return Frame(Refused, {});
            // A later connect on the same socket asks the handler again: accepted, it replaces the
            // topic; refused, it leaves the earlier conversation as it was.
            conversation.Connected = true;
            conversation.Topic = QString::fromUtf8(f[1]);
            return Frame(Ack, {});
        case Transaction::Request:
            if (f.size() != 1)
                break;
            if (!conversation.Connected)
                return Frame(Refused, {});
            // An item whose data is empty is still answered with Data and one empty field; NoData
            // is for none.
            if (const std::optional<QByteArray> data = m_handler.Request(conversation.Topic, QString::fromUtf8(f[0])))
                return Frame(Data, {*data});
            return Frame(NoData, {});
        case Transaction::Execute:
            if (f.size() != 1)
                break;
            if (!conversation.Connected)
                return Frame(Refused, {});
            return ack(m_handler.Execute(conversation.Topic, f[0]));
        case Transaction::Poke:
            if (f.size() != 2)
                break;
            if (!conversation.Connected)
                return Frame(Refused, {});
            return ack(m_handler.Poke(conversation.Topic, QString::fromUtf8(f[0]), f[1]));
        default:
            break;
        }
    } catch (const std::exception &e) {
        // The handler's own failure: the client hears a refusal, the log the reason.
        qWarning().noquote() << "DDE transaction failed:" << e.what();
        return Frame(NotProcessed, {});
    }
    return Frame(Error, {});
}
