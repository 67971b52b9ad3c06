/*
 * Sorts an accepted connection by its peer's address: one from outside the loopback passes at
 * once, one over the loopback passes when the user id looked up for its socket equals the
 * program's own, and a refusal is logged before false is returned.
 */
#include "AutomationClients.h"

#include "core/DebugFlags.h"
#include "platform/LocalPeer.h"

#include <QTcpSocket>

bool MayDriveTheProgram(const QTcpSocket &socket, const QString &logCategory)
{
    QHostAddress peer = socket.peerAddress();
    bool v4 = false;
    if (const quint32 address = peer.toIPv4Address(&v4); v4)
        peer = QHostAddress(address);
    if (!peer.isLoopback())
        return true;
    const auto refuse = [&](const QString &why) {
        WriteDebugLog(QStringLiteral("Client[%1] refused: %2 port %3 %4")
                          .arg(socket.socketDescriptor())
                          .arg(peer.toString())
                          .arg(socket.peerPort())
                          .arg(why),
                      logCategory);
        return false;
    };
    QString why;
    // The lookup gets both ends as the socket itself reports them, not the reduced peer address.
    const std::optional<uint> uid =
        LoopbackPeerUid(socket.peerAddress(), socket.peerPort(), socket.localAddress(), socket.localPort(), &why);
    if (!uid)
        return refuse(QStringLiteral("whose connection it is cannot be told (%1)").arg(why));
    if (*uid != ThisProgramsUid())
        return refuse(QStringLiteral("the connection belongs to user %1, the program runs as user %2")
                          .arg(*uid)
                          .arg(ThisProgramsUid()));
    return true;
}
