#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program's command line asks for. A switch begins with "-" or "/"
// and is named by its second character in either case; its value is the rest
// of the same argument. Any other argument names the project to open, the
// last one counting; so does an argument beginning with "/" that names an
// existing file or folder, which is an absolute path here.
struct TCommandLine {
    // /A: a CAD project file to import after start.
    QString CadFile;
    // /D: replaces the debug flags of the registry.
    std::optional<QString> DebugFlags;
    // /N: no online services at start.
    bool SkipOnlineServices = false;
    // /S[port]: start the TCP command server; a port between 101 and 65534
    // replaces the default, any other value is ignored.
    bool StartServer = false;
    quint16 ServerPort = 0;
    QString ProjectFile;

    // The arguments after the program's own name.
    static TCommandLine Parse(const QStringList &arguments, quint16 defaultPort);
};
