#pragma once

#include <QHostAddress>
#include <QString>

#include <optional>

// Who is at the other end of a local connection.
//
// A TCP connection over the loopback is made by some program on this
// machine; the kernel's socket diagnostics (netlink sock_diag on Linux),
// asked for that one socket, say which user's socket it is, and where they
// do not answer, the system's socket table (/proc/net/tcp and
// /proc/net/tcp6). A local (Unix domain) socket says so itself
// (SO_PEERCRED).

// One row of the socket table: a socket's own address and port, the one it
// is connected to, the user it belongs to and its inode (0 for a socket that
// no program holds any more, whose user the table no longer tells).
struct SocketTableRow {
    QHostAddress LocalAddress;
    quint16 LocalPort = 0;
    QHostAddress RemoteAddress;
    quint16 RemotePort = 0;
    uint Uid = 0;
    quint64 Inode = 0;
};

// The row of the table's text (the format of /proc/net/tcp or tcp6, heading
// included) whose socket has the address and port `local` and is connected
// to `remote`, a live socket's row before a closed one's; none when no row
// has them. Addresses are compared as IPv4
// when either is an IPv4 address mapped into IPv6. Lines that do not read
// are skipped.
std::optional<SocketTableRow> FindSocketTableRow(const QByteArray &table, const QHostAddress &local, quint16 localPort,
                                                 const QHostAddress &remote, quint16 remotePort);

// What the kernel's socket diagnostics say of the one TCP socket whose own
// address and port are `own` and which is connected to `other` (an IPv4
// address mapped into IPv6 asked for as the IPv4 one): its row, with the
// user and inode as the table gives them (inode 0 for a socket no program
// holds any more); that there is no such socket; or that the system does not
// answer (no socket diagnostics, or none for TCP), with the reason in `why`.
// One question about one socket, however many the machine has.
enum class SocketDiagnosis { Found, NoSuchSocket, NotAnswered };
SocketDiagnosis DiagnoseTcpSocket(const QHostAddress &own, quint16 ownPort, const QHostAddress &other,
                                  quint16 otherPort, SocketTableRow *row, QString *why = nullptr);

// The user whose socket is the client end of a loopback TCP connection that
// this program accepted: the socket whose own address is the peer's and
// which is connected to this end's address, as the socket diagnostics tell
// it, or the socket table where they do not answer. None when it cannot be
// told, with the reason in `why` (no such socket, a socket no program holds
// any more, neither the diagnostics nor the tables answer).
std::optional<uint> LoopbackPeerUid(const QHostAddress &peer, quint16 peerPort, const QHostAddress &local,
                                    quint16 localPort, QString *why = nullptr);

// The user of the program at the other end of a connected local socket;
// none when the system does not tell, with the reason in `why`.
std::optional<uint> LocalSocketPeerUid(qintptr socket, QString *why = nullptr);

// The user this program runs as (its effective user).
uint ThisProgramsUid();
