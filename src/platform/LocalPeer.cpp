#include "LocalPeer.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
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

std::optional<uint> LoopbackPeerUid(const QHostAddress &peer, quint16 peerPort, const QHostAddress &local,
                                    quint16 localPort, QString *why)
{
    const auto fail = [why](const QString &reason) -> std::optional<uint> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
#ifdef Q_OS_LINUX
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
        return fail(QStringLiteral("/proc/net/tcp and /proc/net/tcp6 cannot be read"));
    return fail(QStringLiteral("no socket %1 port %2 in /proc/net/tcp or /proc/net/tcp6")
                    .arg(peer.toString())
                    .arg(peerPort));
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
