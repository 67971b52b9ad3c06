/*
 * Takes connections on the loopback address and gathers what each socket sends in a buffer of its
 * own until one whole request is there. The request is then parsed, recorded and given to the
 * handler, whose response is written back before the connection is closed. All of this runs in
 * slots, so nothing is answered unless the thread's event loop turns.
 */
#include "LocalHttpServer.h"

#include <QFile>
#include <QTcpSocket>

// The first header of that name wins, whatever its case. A missing one gives an empty array, which
// reads as length 0 where the body is awaited.
QByteArray LocalHttpServer::Request::Header(const QByteArray &name) const
{
    for (const auto &h : Headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

LocalHttpServer::LocalHttpServer(Handler handler) : m_handler(std::move(handler))
{
    // Port 0 lets the system choose a free port, so servers do not collide; Port() tells which it
    // was.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto *buffer = new QByteArray;
            // The buffer has to outlast every readyRead of its socket, so it goes when the socket
            // does.
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                // The headers may come in pieces; what came so far stays in the buffer for the
                // next readyRead.
                if (end < 0)
                    return;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                Request request;
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.Method = first.value(0);
                request.Target = first.value(1);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const QByteArray line = lines[i].trimmed();
                    const qsizetype colon = line.indexOf(':');
                    if (colon > 0)
                        request.Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
                }
                // A body (of a POST) is waited for until all of it came.
                const qsizetype length = request.Header("Content-Length").toLongLong();
                // The 4 is the blank line's "\r\n\r\n": with end 50 and length 10, 64 bytes are
                // needed.
                if (buffer->size() < end + 4 + length)
                    return;
                request.Body = buffer->mid(end + 4, length);
                buffer->remove(0, end + 4 + length);
                // Recorded before the handler runs, so requests left unanswered are listed too.
                Requests.append(request);
                const Response r = m_handler(request);
                if (r.Silent)
                    return;
                QByteArray out = "HTTP/1.1 " + QByteArray::number(r.Status) + " X\r\n";
                for (const auto &h : r.Headers)
                    out += h.first + ": " + h.second + "\r\n";
                out += "Content-Length: " + QByteArray::number(r.Body.size()) + "\r\nConnection: close\r\n\r\n";
                out += r.Body;
                socket->write(out);
                socket->disconnectFromHost();
            });
        }
    });
}

LocalHttpServer::Response FileResponse(const QString &fileName, int status)
{
    LocalHttpServer::Response r;
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly))
        r.Body = f.readAll();
    else {
        r.Status = 500;
        r.Body = "test fixture missing: " + fileName.toUtf8();
        return r;
    }
    r.Status = status;
    return r;
}
