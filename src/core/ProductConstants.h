#pragma once

#include <QString>

// The product's names and the file names of its three databases.
inline QString ProductTitle()
{
    return QStringLiteral("Kalvend rúvel");
}
inline QString MaterialDatabaseFileName()
{
    return QStringLiteral("Kalvend32.kxm");
}
inline QString PanelDatabaseFileName()
{
    return QStringLiteral("Kalvend32Panels.kxm");
}
inline QString DeviceDatabaseFileName()
{
    return QStringLiteral("Kalvend32.kxd");
}

// The text placed before the language keys of file-dialog filters and of the
// protected project names ("PROJEKTFILTERS", "PROHIBITEDPROJEKTNAMES", ...).
inline QString FileDialogKeyPrefix()
{
    return DeviceDatabaseFileName();
}

// The default port of the TCP command server.
constexpr quint16 DefaultServerPort = 23232;
