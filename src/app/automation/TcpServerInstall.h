#pragma once

// Installs the TCP command server into the shell: the main window starts it
// at start-up when the command line asks for it (/S), on the address of the
// program option ServerAddress (127.0.0.1 when empty), and frees it with
// itself. The program calls it once before the main window starts.
void InstallTcpCommandServer();
