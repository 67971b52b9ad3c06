#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

// An HTTP/1.1 server on 127.0.0.1 for the tests of web clients. Each request
// is answered by the handler from its request line (method and target as
// sent) and headers; the requests are kept for the test to look at. It lives
// on the test's thread: the client's synchronous wait runs its event loop.
class LocalHttpServer : public QObject {
public:
    struct Request {
        QByteArray Method;
        QByteArray Target; // as sent: a path, or the whole address through a proxy
        QList<std::pair<QByteArray, QByteArray>> Headers;
        QByteArray Body; // as many bytes as its Content-Length names
        QByteArray Header(const QByteArray &name) const;
    };
    struct Response {
        int Status = 200;
        QByteArray Body;
        QList<std::pair<QByteArray, QByteArray>> Headers;
        bool Silent = false; // accept, read, never answer
    };
    using Handler = std::function<Response(const Request &)>;

    explicit LocalHttpServer(Handler handler);
    quint16 Port() const { return m_server.serverPort(); }
    QString BaseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }
    QList<Request> Requests;

private:
    QTcpServer m_server;
    Handler m_handler;
};

// A reply of a recorded file.
LocalHttpServer::Response FileResponse(const QString &fileName, int status = 200);
