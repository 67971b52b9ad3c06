#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QTcpSocket;

// Who may drive the program through the command server, and which requests
// it takes at all.

// Whether the client of a connection the server just accepted may send
// commands. Over the loopback only the user who runs the program may: the
// system's socket table says whose the client's socket is, and a
// connection of another user, or one whose user cannot be told, is refused;
// the refusal goes to the debug log under the category with the reason.
// A connection from another machine is left to the shared secret.
bool MayDriveTheProgram(const QTcpSocket &socket, const QString &logCategory);

// The reply to a request that carries a document type declaration (an
// external DTD, an internal subset, any DOCTYPE): a KXServerCommands
// document with one ErrorItem that says so and echoes nothing of the
// request. None for a request without one.
std::optional<QByteArray> DoctypeRefusalReply(const QByteArray &request);
