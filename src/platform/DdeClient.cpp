/*
 * Speaks the client's half of the frame protocol over one local socket, as blocking calls. Connect
 * opens the socket and sends the first transaction; Request, Execute and Poke go the same way
 * through Transact and SendRaw, which writes a frame and then turns a local event loop until an
 * answer, a failure or the deadline ends the wait. Received bytes gather in m_buffer, and m_error
 * keeps the text of the last failure noticed here.
 */
#include "DdeClient.h"

#include "DdeWire.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>

namespace {

// Answers are not limited like requests; this only stops a broken length.
constexpr quint32 MaxAnswerSize = 1u << 30;

} // namespace

DdeClient::DdeClient(int timeoutMs) : m_timeout(timeoutMs) {}

DdeClient::~DdeClient()
{
    Disconnect();
}

bool DdeClient::IsConnected() const
{
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

// A refusal returns false but leaves the socket open, so IsConnected tells about the socket and
// not about the conversation.
bool DdeClient::Connect(const QString &socketName, const QString &service, const QString &topic)
{
    Disconnect();
    m_socket = std::make_unique<QLocalSocket>();
    m_socket->connectToServer(socketName);
    if (!m_socket->waitForConnected(m_timeout)) {
        m_error = m_socket->errorString();
        m_socket.reset();
        return false;
    }
    const std::optional<Reply> reply = Transact(DdeWire::Connect, {service.toUtf8(), topic.toUtf8()});
    return reply && reply->Code == DdeWire::Ack;
}

void DdeClient::Disconnect()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    // Half a frame from the old connection would otherwise be read as the start of the next one's
    // first answer.
    m_buffer.clear();
}

std::optional<QByteArray> DdeClient::Request(const QString &item)
{
    const std::optional<Reply> reply = Transact(DdeWire::Request, {item.toUtf8()});
    if (!reply || reply->Code != DdeWire::Data || reply->Fields.size() != 1)
        return std::nullopt;
    return reply->Fields.first();
}

// Refused counts as NotProcessed. An Error frame, or a code that does not fit an execute or poke,
// gives none, the same as silence.
std::optional<DdeAck> DdeClient::ToAck(const std::optional<Reply> &reply)
{
    if (!reply)
        return std::nullopt;
    switch (reply->Code) {
    case DdeWire::Ack:
        return DdeAck::Ack;
    case DdeWire::Busy:
        return DdeAck::Busy;
    case DdeWire::NotProcessed:
    case DdeWire::Refused:
        return DdeAck::NotProcessed;
    default:
        return std::nullopt;
    }
}

std::optional<DdeAck> DdeClient::Execute(const QByteArray &command)
{
    return ToAck(Transact(DdeWire::Execute, {command}));
}

std::optional<DdeAck> DdeClient::Poke(const QString &item, const QByteArray &data)
{
    return ToAck(Transact(DdeWire::Poke, {item.toUtf8(), data}));
}

std::optional<DdeClient::Reply> DdeClient::Transact(quint8 code, const QList<QByteArray> &fields)
{
    return SendRaw(DdeWire::Frame(code, fields));
}

std::optional<DdeClient::Reply> DdeClient::SendRaw(const QByteArray &bytes)
{
    WriteRaw(bytes);
    return WaitForReply();
}

void DdeClient::WriteRaw(const QByteArray &bytes)
{
    // Notice first a server that has closed the conversation.
    QCoreApplication::processEvents();
    // Nothing is reported here; WaitForReply finds the missing or closed socket and sets the
    // error.
    if (!IsConnected())
        return;
    m_socket->write(bytes);
    m_socket->flush();
    QCoreApplication::processEvents();
}

// One deadline covers the whole answer, however many pieces it comes in. Bytes after the first
// whole frame stay in m_buffer for the next call.
std::optional<DdeClient::Reply> DdeClient::WaitForReply()
{
    if (!m_socket) {
        m_error = QStringLiteral("not connected");
        return std::nullopt;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // The three signals only wake the loop; the tests below find out what happened.
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QLocalSocket::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(m_socket.get(), &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(m_timeout);
    for (;;) {
        if (m_socket->isOpen())
            m_buffer.append(m_socket->readAll());
        // The buffer is tried before the closed and timed-out tests, so an answer already received
        // counts even if the server then closed or the time ran out.
        bool tooLong = false;
        if (std::optional<QByteArray> body = DdeWire::TakeFrame(m_buffer, tooLong, MaxAnswerSize)) {
            const std::optional<DdeWire::Body> parsed = DdeWire::ParseBody(*body);
            if (!parsed) {
                m_error = QStringLiteral("broken answer");
                return std::nullopt;
            }
            return Reply{parsed->Code, parsed->Fields};
        }
        if (tooLong) {
            m_error = QStringLiteral("answer too long");
            return std::nullopt;
        }
        if (m_socket->state() != QLocalSocket::ConnectedState && m_socket->bytesAvailable() == 0) {
            m_error = QStringLiteral("the server closed the connection");
            return std::nullopt;
        }
        if (!timer.isActive()) {
            m_error = QStringLiteral("no answer");
            return std::nullopt;
        }
        loop.exec();
    }
}
