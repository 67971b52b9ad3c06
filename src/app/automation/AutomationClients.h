#pragma once

#include <QString>

class QTcpSocket;

// Who may drive the program through the command server.

// Whether the client of a connection the server just accepted may send
// commands. Over the loopback only the user who runs the program may: the
// kernel says whose the client's socket is (LoopbackPeerUid), and a
// connection of another user, or one whose user cannot be told, is refused;
// the refusal goes to the debug log under the category with the reason.
// A connection from another machine is left to the shared secret.
bool MayDriveTheProgram(const QTcpSocket &socket, const QString &logCategory);

