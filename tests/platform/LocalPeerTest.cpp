// Whose a local connection is: the socket table's rows as the kernel writes
// them, the table of this very machine for a connection the test makes, and
// the credentials a local socket carries.

#include "platform/LocalPeer.h"

#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <iostream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Rows as /proc/net/tcp and /proc/net/tcp6 write them on a little-endian
// machine: a listening socket, a client of uid 1000 on 127.0.0.1:43460
// connected to port 36513, the server's end of it (uid 0), a client that
// closed (inode 0), a closed and a live socket of the same ports, and the
// same over ::1 and an IPv4 address mapped into
// IPv6.
const char *const Table =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000:07E8 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 8247 1 0 100 0 0 10 0\n"
    "   1: 0100007F:A9C4 0100007F:8EA1 01 00000000:00000000 00:00000000 00000000  1000        0 91234 1 0 20 4 30 10 -1\n"
    "   2: 0100007F:8EA1 0100007F:A9C4 01 00000000:00000000 00:00000000 00000000     0        0 91235 1 0 20 4 30 10 -1\n"
    "   3: 0100007F:97BB 0100007F:8C6C 06 00000000:00000000 03:00001280 00000000     0        0 0 3 0\n"
    "   6: 0100007F:9000 0100007F:8EA1 06 00000000:00000000 03:00001280 00000000     0        0 0 3 0\n"
    "   7: 0100007F:9000 0100007F:8EA1 01 00000000:00000000 00:00000000 00000000  1003        0 555 1 0\n"
    "   4: garbage line that does not read\n"
    "   5: 0100007G:A9C5 0100007F:8EA1 01 00000000:00000000 00:00000000 00000000  1000        0 1 1 0\n"
    "  sl  local_address                         remote_address                        st tx_queue rx_queue tr "
    "tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000001000000:D431 00000000000000000000000001000000:1F90 01 00000000:00000000 "
    "00:00000000 00000000  1001        0 777 1 0 20 4 30 10 -1\n"
    "   1: 0000000000000000FFFF00000100007F:C350 0000000000000000FFFF00000100007F:1F90 01 00000000:00000000 "
    "00:00000000 00000000  1002        0 778 1 0 20 4 30 10 -1\n";

TEST(LocalPeer, TheSocketTableRowIsFoundByBothEndsAddressesAndPorts)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        GTEST_SKIP() << "the fixture is the table of a little-endian machine";
    const QHostAddress v4(QStringLiteral("127.0.0.1"));
    const QHostAddress v6(QStringLiteral("::1"));
    const QHostAddress mapped(QStringLiteral("::ffff:127.0.0.1"));
    const struct {
        const char *what;
        QHostAddress local;
        quint16 localPort;
        QHostAddress remote;
        quint16 remotePort;
        std::optional<uint> uid; // none: no row
        quint64 inode;
    } cases[] = {
        {"the client's end", v4, 0xA9C4, v4, 0x8EA1, 1000u, 91234},
        {"the server's end", v4, 0x8EA1, v4, 0xA9C4, 0u, 91235},
        {"the client's end asked for as mapped addresses", mapped, 0xA9C4, mapped, 0x8EA1, 1000u, 91234},
        {"a closed client", v4, 0x97BB, v4, 0x8C6C, 0u, 0},
        {"a live client after a closed one of the same ports", v4, 0x9000, v4, 0x8EA1, 1003u, 555},
        {"another port", v4, 0xA9C4, v4, 0x8EA2, std::nullopt, 0},
        {"another address", QHostAddress(QStringLiteral("127.0.0.2")), 0xA9C4, v4, 0x8EA1, std::nullopt, 0},
        {"a row that does not read", v4, 0xA9C5, v4, 0x8EA1, std::nullopt, 0},
        {"over ::1", v6, 0xD431, v6, 0x1F90, 1001u, 777},
        {"IPv4 in an IPv6 socket's row", v4, 0xC350, v4, 0x1F90, 1002u, 778},
        {"IPv6 loopback is not 127.0.0.1", v4, 0xD431, v4, 0x1F90, std::nullopt, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<SocketTableRow> row =
            FindSocketTableRow(QByteArray(Table), c.local, c.localPort, c.remote, c.remotePort);
        ASSERT_EQ(row.has_value(), c.uid.has_value());
        if (!row)
            continue;
        EXPECT_EQ(row->Uid, *c.uid);
        EXPECT_EQ(row->Inode, c.inode);
        EXPECT_EQ(row->LocalPort, c.localPort);
        EXPECT_EQ(row->RemotePort, c.remotePort);
    }
    EXPECT_FALSE(FindSocketTableRow(QByteArray(), v4, 1, v4, 2));
}

bool Pump(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The inode of a socket this program holds.
quint64 SocketInode(qintptr descriptor)
{
    struct stat status {};
    return ::fstat(int(descriptor), &status) == 0 ? quint64(status.st_ino) : 0;
}

// Over 127.0.0.1 and ::1, the client's socket of a connection this program
// made is this user's. The socket diagnostics find each end by its own
// address and port and the other end's, with the user and the very socket
// (its inode) this program holds; a port nobody is connected from is no
// socket; a socket its program closed is no one's.
TEST(LocalPeer, ALoopbackConnectionOfThisProgramIsThisUsers)
{
    for (const QHostAddress &address : {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
        SCOPED_TRACE(address.toString().toStdString());
        QTcpServer server;
        if (!server.listen(address, 0)) {
            ASSERT_EQ(address, QHostAddress(QHostAddress::LocalHostIPv6)) << "127.0.0.1 must be there";
            continue; // a machine without IPv6
        }
        QTcpSocket client;
        client.connectToHost(address, server.serverPort());
        ASSERT_TRUE(Pump([&] { return server.hasPendingConnections(); }));
        QTcpSocket *accepted = server.nextPendingConnection();
        ASSERT_TRUE(accepted);
        const QHostAddress peer = accepted->peerAddress();
        const quint16 peerPort = accepted->peerPort();
        const QHostAddress local = accepted->localAddress();
        const quint16 localPort = accepted->localPort();
        QString why;
        const std::optional<uint> uid = LoopbackPeerUid(peer, peerPort, local, localPort, &why);
        ASSERT_TRUE(uid) << why.toStdString();
        EXPECT_EQ(*uid, uint(::geteuid()));
        // A port nobody is connected from is nobody's.
        EXPECT_FALSE(LoopbackPeerUid(peer, quint16(peerPort + 1), local, localPort, &why));
        EXPECT_FALSE(why.isEmpty());

        SocketTableRow row;
        const SocketDiagnosis diagnosis = DiagnoseTcpSocket(peer, peerPort, local, localPort, &row, &why);
        if (diagnosis == SocketDiagnosis::NotAnswered) {
            std::cout << "[ skipped  ] this system has no socket diagnostics for TCP: " << why.toStdString()
                      << std::endl;
            continue;
        }
        ASSERT_EQ(diagnosis, SocketDiagnosis::Found) << why.toStdString();
        EXPECT_EQ(row.Uid, uint(::geteuid()));
        EXPECT_EQ(row.Inode, SocketInode(client.socketDescriptor()));
        EXPECT_EQ(row.LocalPort, peerPort);
        EXPECT_EQ(row.RemotePort, localPort);
        ASSERT_EQ(DiagnoseTcpSocket(local, localPort, peer, peerPort, &row), SocketDiagnosis::Found);
        EXPECT_EQ(row.Inode, SocketInode(accepted->socketDescriptor()));
        EXPECT_EQ(DiagnoseTcpSocket(peer, quint16(peerPort + 1), local, localPort, &row, &why),
                  SocketDiagnosis::NoSuchSocket);
        // The client closes first: its socket waits out its end, no one's.
        client.abort();
        EXPECT_FALSE(LoopbackPeerUid(peer, peerPort, local, localPort, &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(LocalPeer, ALocalSocketSaysWhoseItsOtherEndIs)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const std::optional<uint> uid = LocalSocketPeerUid(pair[0]);
    ::close(pair[0]);
    ::close(pair[1]);
    ASSERT_TRUE(uid);
    EXPECT_EQ(*uid, ThisProgramsUid());
    EXPECT_EQ(ThisProgramsUid(), uint(::geteuid()));
    QString why;
    EXPECT_FALSE(LocalSocketPeerUid(-1, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(LocalPeer, ALoopbackConnectionOfAnotherUserIsThatUsers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run a client as another user";
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.serverPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QString why;
    std::optional<uint> uid;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *accepted = server.nextPendingConnection();
        uid = LoopbackPeerUid(accepted->peerAddress(), accepted->peerPort(), accepted->localAddress(),
                              accepted->localPort(), &why);
        accepted->close();
    });
    static char reply[16];
    const pid_t child = testsupport::ForkAsUser(65534, 65534, [&] {
        return testsupport::ExchangeOverSocket(AF_INET, &to, sizeof to, "x", 1, reply, sizeof reply) < 0 ? 1 : 0;
    });
    ASSERT_GT(child, 0);
    const int status = testsupport::PumpUntilChildEnds(child, 5000);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(uid) << why.toStdString();
    EXPECT_EQ(*uid, 65534u);
}

} // namespace
