#pragma once

#include "DdeServer.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QLocalSocket;

// A client of the local-socket DDE layer, for tests and tools. Each call
// sends one transaction and waits for its answer while the event loop runs,
// so the server may live in the same thread.
class DdeClient {
public:
    explicit DdeClient(int timeoutMs = 30000);
    ~DdeClient();
    DdeClient(const DdeClient &) = delete;
    DdeClient &operator=(const DdeClient &) = delete;

    // Opens the socket and asks for a conversation on the service and topic;
    // false when there is no server or it refused.
    bool Connect(const QString &socketName, const QString &service, const QString &topic);
    void Disconnect();

    // The item's data; none when the server answered no data (or failed).
    std::optional<QByteArray> Request(const QString &item);
    // None when the server did not answer.
    std::optional<DdeAck> Execute(const QByteArray &command);
    std::optional<DdeAck> Poke(const QString &item, const QByteArray &data);

    // Sends a frame as it stands and waits for one answer: the answer's code
    // and fields, none when none came. For callers that test the server.
    struct Reply {
        quint8 Code = 0;
        QList<QByteArray> Fields;
    };
    std::optional<Reply> SendRaw(const QByteArray &bytes);
    // Writes bytes without waiting, then lets the event loop run once.
    void WriteRaw(const QByteArray &bytes);
    // Waits for the answer to what WriteRaw sent.
    std::optional<Reply> WaitForReply();

    bool IsConnected() const;
    // The last failure: no server, no answer, a broken frame.
    const QString &ErrorString() const { return m_error; }

private:
    std::optional<Reply> Transact(quint8 code, const QList<QByteArray> &fields);
    static std::optional<DdeAck> ToAck(const std::optional<Reply> &reply);

    std::unique_ptr<QLocalSocket> m_socket;
    QByteArray m_buffer;
    QString m_error;
    int m_timeout;
};
