#pragma once

#include <QString>

// Installs the TCP command server into the shell: the main window starts it
// at start-up when the command line asks for it (/S), on the address of the
// program option ServerAddress (127.0.0.1 when empty), and frees it with
// itself. The program calls it once before the main window starts.
//
// On an address that is not a loopback address every request must carry the
// shared secret of the program options (value "ServerSecret" in the secret
// store, under the program options' key); without one set the server does
// not listen there and the user is told.
void InstallTcpCommandServer();

QString TcpServerSecretName();
QString TcpServerSecretMissing();
// The shared secret; empty when none is set or it cannot be read (error
// then says why, never what).
QString ReadTcpServerSecret(QString *error = nullptr);
// Stores it; an empty text removes it.
bool WriteTcpServerSecret(const QString &secret, QString *error = nullptr);
