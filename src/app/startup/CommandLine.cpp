/*
 * Sorts the arguments in one pass into switches and a project file. Nothing is reported: empty
 * arguments, a lone dash and unknown letters are passed over, and a later A or D value replaces an
 * earlier one.
 */
#include "CommandLine.h"

#include <QFileInfo>

TCommandLine TCommandLine::Parse(const QStringList &arguments, quint16 defaultPort)
{
    TCommandLine line;
    line.ServerPort = defaultPort;
    for (const QString &argument : arguments) {
        if (argument.isEmpty())
            continue;
        const QChar first = argument.at(0);
        // An absolute path begins with "/" too: one that exists is a file.
        const bool isSwitch = first == QLatin1Char('-') || (first == QLatin1Char('/') && !QFileInfo::exists(argument));
        if (!isSwitch) {
            line.ProjectFile = argument;
            continue;
        }
        if (argument.size() < 2)
            continue;
        const QString value = argument.mid(2);
        switch (argument.at(1).toUpper().unicode()) {
        case 'A':
            line.CadFile = value;
            break;
        case 'D':
            line.DebugFlags = value;
            break;
        case 'N':
            line.SkipOnlineServices = true;
            break;
        case 'S':
            // /S8080 gives port 8080. /S99 is out of range and /Sabc is no number, so both leave
            // ServerPort as it was, yet the server is still to start.
            if (!value.isEmpty()) {
                bool ok = false;
                const int port = value.toInt(&ok);
                if (ok && port >= 101 && port <= 65534)
                    line.ServerPort = quint16(port);
            }
            line.StartServer = true;
            break;
        default:
            break;
        }
    }
    return line;
}
