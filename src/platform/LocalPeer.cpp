#include "LocalPeer.h"

#include <QFile>
#include <QList>

#include <atomic>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#ifdef Q_OS_LINUX
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/time.h>
#endif

namespace {

// The address as the table writes it: the address's 32-bit words, each in
// the machine's own byte order, in hex; then the port in hex.
bool ReadTableAddress(QByteArrayView text, QHostAddress &address, quint16 &port)
{
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return false;
    const QByteArrayView hex = text.first(colon);
    bool ok = false;
    const uint p = text.sliced(colon + 1).toUInt(&ok, 16);
    if (!ok || p > 0xFFFF)
        return false;
    port = quint16(p);
    if (hex.size() != 8 && hex.size() != 32)
        return false;
    quint8 bytes[16];
    for (qsizetype word = 0; word < hex.size() / 8; ++word) {
        const quint32 value = hex.sliced(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
        std::memcpy(bytes + word * 4, &value, 4);
    }
    if (hex.size() == 8) {
        // QHostAddress takes an IPv4 address as a number in host order.
        quint32 host = (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | bytes[3];
        address = QHostAddress(host);
    } else {
        address = QHostAddress(bytes);
    }
    return true;
}

// Equal as addresses, an IPv4 address mapped into IPv6 being the IPv4 one.
bool SameAddress(const QHostAddress &a, const QHostAddress &b)
{
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

std::optional<SocketTableRow> FindSocketTableRow(const QByteArray &table, const QHostAddress &local, quint16 localPort,
                                                 const QHostAddress &remote, quint16 remotePort)
{
    std::optional<SocketTableRow> closed;
    for (const QByteArray &line : table.split('\n')) {
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10 || !fields[0].endsWith(':'))
            continue;
        SocketTableRow row;
        if (!ReadTableAddress(fields[1], row.LocalAddress, row.LocalPort) ||
            !ReadTableAddress(fields[2], row.RemoteAddress, row.RemotePort))
            continue;
        bool uidOk = false;
        bool inodeOk = false;
        row.Uid = fields[7].toUInt(&uidOk);
        row.Inode = fields[9].toULongLong(&inodeOk);
        if (!uidOk || !inodeOk)
            continue;
        if (row.LocalPort != localPort || row.RemotePort != remotePort || !SameAddress(row.LocalAddress, local) ||
            !SameAddress(row.RemoteAddress, remote))
            continue;
        // A closed socket of the same addresses (one waiting out its end)
        // gives way to a live one.
        if (row.Inode != 0)
            return row;
        if (!closed)
            closed = row;
    }
    return closed;
}

#ifdef Q_OS_LINUX
namespace {

// The address as the socket diagnostics hold it: network byte order, IPv4
// in the first word.
void DiagAddress(const QHostAddress &address, bool v4, __be32 (&words)[4])
{
    std::memset(words, 0, sizeof words);
    if (v4) {
        words[0] = htonl(address.toIPv4Address());
    } else {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(words, bytes.c, sizeof words);
    }
}

QHostAddress FromDiagAddress(const __be32 (&words)[4], int family)
{
    if (family == AF_INET)
        return QHostAddress(ntohl(words[0]));
    quint8 bytes[16];
    std::memcpy(bytes, words, sizeof bytes);
    return QHostAddress(bytes);
}

// The socket diagnostics have found a TCP socket in this process: they
// serve TCP here, and "no such socket" from them means just that.
std::atomic<bool> diagnosticsServeTcp{false};

// Closes the descriptor however the block is left.
struct Descriptor {
    int Fd;
    ~Descriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

} // namespace
#endif

SocketDiagnosis DiagnoseTcpSocket(const QHostAddress &own, quint16 ownPort, const QHostAddress &other,
                                  quint16 otherPort, SocketTableRow *row, QString *why)
{
    const auto answer = [why](SocketDiagnosis diagnosis, const QString &reason) {
        if (why)
            *why = reason;
        return diagnosis;
    };
#ifdef Q_OS_LINUX
    bool ownV4 = false;
    bool otherV4 = false;
    own.toIPv4Address(&ownV4);
    other.toIPv4Address(&otherV4);
    if (ownV4 != otherV4)
        return answer(SocketDiagnosis::NoSuchSocket, QStringLiteral("an IPv4 and an IPv6 address make no connection"));
    struct {
        nlmsghdr Header;
        inet_diag_req_v2 Body;
    } request{};
    request.Header.nlmsg_len = sizeof request;
    request.Header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without NLM_F_DUMP: the kernel looks the one socket up by its four
    // addresses and ports instead of listing them all.
    request.Header.nlmsg_flags = NLM_F_REQUEST;
    request.Header.nlmsg_seq = 1;
    request.Body.sdiag_family = ownV4 ? AF_INET : AF_INET6;
    request.Body.sdiag_protocol = IPPROTO_TCP;
    request.Body.idiag_states = ~0u;
    request.Body.id.idiag_sport = htons(ownPort);
    request.Body.id.idiag_dport = htons(otherPort);
    DiagAddress(own, ownV4, request.Body.id.idiag_src);
    DiagAddress(other, ownV4, request.Body.id.idiag_dst);
    request.Body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.Body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

    const Descriptor link{::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)};
    if (link.Fd < 0)
        return answer(SocketDiagnosis::NotAnswered,
                      QStringLiteral("no socket diagnostics: ") + QString::fromLocal8Bit(std::strerror(errno)));
    // The kernel answers while the request is sent; the time only guards
    // against a system that never does.
    const timeval timeout{1, 0};
    ::setsockopt(link.Fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(link.Fd, &request, sizeof request, 0, reinterpret_cast<const sockaddr *>(&kernel), sizeof kernel) !=
        ssize_t(sizeof request))
        return answer(SocketDiagnosis::NotAnswered,
                      QStringLiteral("socket diagnostics: ") + QString::fromLocal8Bit(std::strerror(errno)));
    alignas(nlmsghdr) char buffer[8192];
    ssize_t size = 0;
    do
        size = ::recv(link.Fd, buffer, sizeof buffer, 0);
    while (size < 0 && errno == EINTR);
    if (size < 0)
        return answer(SocketDiagnosis::NotAnswered,
                      QStringLiteral("socket diagnostics: ") + QString::fromLocal8Bit(std::strerror(errno)));
    // The messages of the answer, each whole within what came.
    for (size_t at = 0; at + sizeof(nlmsghdr) <= size_t(size);) {
        const auto *header = reinterpret_cast<const nlmsghdr *>(buffer + at);
        if (header->nlmsg_len < sizeof(nlmsghdr) || at + header->nlmsg_len > size_t(size))
            break;
        at += NLMSG_ALIGN(header->nlmsg_len);
        if (header->nlmsg_seq != request.Header.nlmsg_seq)
            continue;
        if (header->nlmsg_type == NLMSG_ERROR) {
            if (header->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr)))
                break;
            const int error = -static_cast<const nlmsgerr *>(NLMSG_DATA(header))->error;
            // The kernel says ENOENT also where it has no diagnostics for
            // TCP (its module not there): the caller tells the two apart.
            if (error == ENOENT)
                return answer(SocketDiagnosis::NoSuchSocket, QStringLiteral("no such socket (socket diagnostics)"));
            return answer(SocketDiagnosis::NotAnswered,
                          QStringLiteral("socket diagnostics: ") + QString::fromLocal8Bit(std::strerror(error)));
        }
        if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY || header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
            continue;
        const auto *message = static_cast<const inet_diag_msg *>(NLMSG_DATA(header));
        SocketTableRow found;
        found.LocalAddress = FromDiagAddress(message->id.idiag_src, message->idiag_family);
        found.LocalPort = ntohs(message->id.idiag_sport);
        found.RemoteAddress = FromDiagAddress(message->id.idiag_dst, message->idiag_family);
        found.RemotePort = ntohs(message->id.idiag_dport);
        found.Uid = message->idiag_uid;
        found.Inode = message->idiag_inode;
        // Only the socket asked for is an answer.
        if (found.LocalPort != ownPort || found.RemotePort != otherPort || !SameAddress(found.LocalAddress, own) ||
            !SameAddress(found.RemoteAddress, other))
            continue;
        if (row)
            *row = found;
        diagnosticsServeTcp = true;
        return SocketDiagnosis::Found;
    }
    return answer(SocketDiagnosis::NotAnswered, QStringLiteral("the socket diagnostics' answer does not read"));
#else
    Q_UNUSED(own);
    Q_UNUSED(ownPort);
    Q_UNUSED(other);
    Q_UNUSED(otherPort);
    Q_UNUSED(row);
    return answer(SocketDiagnosis::NotAnswered, QStringLiteral("this system has no socket diagnostics"));
#endif
}

std::optional<uint> LoopbackPeerUid(const QHostAddress &peer, quint16 peerPort, const QHostAddress &local,
                                    quint16 localPort, QString *why)
{
    const auto fail = [why](const QString &reason) -> std::optional<uint> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
#ifdef Q_OS_LINUX
    SocketTableRow client;
    QString diagnosis;
    switch (DiagnoseTcpSocket(peer, peerPort, local, localPort, &client, &diagnosis)) {
    case SocketDiagnosis::Found:
        // A socket that its program has closed already (one waiting out
        // its end) belongs to no program: its user says nothing.
        if (client.Inode == 0)
            return fail(QStringLiteral("the client's socket is already closed (socket diagnostics: no owner)"));
        return client.Uid;
    case SocketDiagnosis::NoSuchSocket:
        // Once the diagnostics have found a socket they serve TCP, and the
        // client's socket is gone; until then this program's own end, there
        // for as long as it holds it, tells.
        if (diagnosticsServeTcp ||
            DiagnoseTcpSocket(local, localPort, peer, peerPort, nullptr) == SocketDiagnosis::Found)
            return fail(QStringLiteral("no socket %1 port %2 (socket diagnostics)").arg(peer.toString()).arg(peerPort));
        break;
    case SocketDiagnosis::NotAnswered: break;
    }
    // Only where the kernel has no socket diagnostics for TCP (built without
    // them, or a sandbox that allows no netlink socket): the tables, read
    // whole, which costs time with every socket on the machine.
    bool readAny = false;
    for (const char *name : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        readAny = true;
        // The kernel's text is generated as it is read; readAll takes it whole.
        const std::optional<SocketTableRow> row = FindSocketTableRow(file.readAll(), peer, peerPort, local, localPort);
        if (!row)
            continue;
        // A socket that its program has closed already: the table gives
        // it to no user (its user reads as 0).
        if (row->Inode == 0)
            return fail(QStringLiteral("the client's socket is already closed (%1: no owner)").arg(QLatin1String(name)));
        return row->Uid;
    }
    if (!readAny)
        return fail(diagnosis + QStringLiteral("; /proc/net/tcp and /proc/net/tcp6 cannot be read"));
    return fail(QStringLiteral("no socket %1 port %2 in /proc/net/tcp or /proc/net/tcp6 (%3)")
                    .arg(peer.toString())
                    .arg(peerPort)
                    .arg(diagnosis));
#else
    Q_UNUSED(peer);
    Q_UNUSED(peerPort);
    Q_UNUSED(local);
    Q_UNUSED(localPort);
    return fail(QStringLiteral("this system does not tell whose a local connection is"));
#endif
}

std::optional<uint> LocalSocketPeerUid(qintptr socket, QString *why)
{
#ifdef Q_OS_LINUX
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    return uint(credentials.uid);
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(socket), &uid, &gid) != 0) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    return uint(uid);
#else
    Q_UNUSED(socket);
    if (why)
        *why = QStringLiteral("this system does not tell whose a local connection is");
    return std::nullopt;
#endif
}

uint ThisProgramsUid()
{
#ifdef Q_OS_UNIX
    return uint(::geteuid());
#else
    return 0;
#endif
}
