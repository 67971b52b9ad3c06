#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLocalServer;
class QLocalSocket;

// The answer to an execute or a poke.
enum class DdeAck { Ack, Busy, NotProcessed };

// What a DDE service answers. Every call runs on the thread of the server's
// event loop (the user-interface thread); one transaction is answered before
// the next is taken.
class DdeHandler {
public:
    virtual ~DdeHandler() = default;
    // True when the conversation is accepted.
    virtual bool Connect(const QString &service, const QString &topic) = 0;
    // The item's data, none for no data.
    virtual std::optional<QByteArray> Request(const QString &topic, const QString &item) = 0;
    virtual DdeAck Execute(const QString &topic, const QByteArray &command) = 0;
    virtual DdeAck Poke(const QString &topic, const QString &item, const QByteArray &data) = 0;
};

// DDE does not exist here, so a service listens on a local socket that only
// its user may open, and clients talk to it in the frames of DdeWire.h
// (docs/dde.md). A connection is one conversation: its first transaction
// must be an accepted connect, which fixes the topic of what follows.
class DdeServer : public QObject {
    Q_OBJECT
public:
    explicit DdeServer(DdeHandler &handler, QObject *parent = nullptr);
    ~DdeServer() override;

    // Listens on the socket name. A socket left behind by a program that
    // ended is taken over; one that another program still serves is not.
    // False when it cannot listen; `failure` then says why for the caller's
    // message, `error` gives the system's own words for the log.
    enum class ListenFailure { None, InUse, Failed };
    bool Listen(const QString &socketName, QString *error = nullptr, ListenFailure *failure = nullptr);
    void Close();
    bool IsListening() const;
    QString SocketName() const;

    // The socket of a service for this user: in the user's runtime folder
    // when there is one, otherwise in the temporary folder under a name
    // that holds the user's number.
    static QString DefaultSocketName(const QString &service);

private:
    struct Conversation {
        QPointer<QLocalSocket> Socket;
        QByteArray Buffer;
        bool Connected = false;
        QString Topic;
        // The socket has gone; the entry leaves when no transaction runs.
        bool Closed = false;
    };

    void NewConnection();
    void Dispatch();
    void Drop(QLocalSocket *socket);
    QByteArray Answer(Conversation &conversation, const QByteArray &body);
    Conversation *Find(QLocalSocket *socket);

    DdeHandler &m_handler;
    QLocalServer *m_server = nullptr;
    std::vector<std::unique_ptr<Conversation>> m_conversations;
    // Set while a transaction runs: a frame that arrives meanwhile (the
    // handler may pump events) waits until it has been answered.
    bool m_busy = false;
};
