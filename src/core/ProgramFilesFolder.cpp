#include "ProgramFilesFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgramFilesFolder(const QString &programFolder)
{
    const QDir program(programFolder);
    // The build's layout wins: a program beside its languages uses its own
    // files even when an installed copy lies under the same prefix.
    if (!program.exists(QStringLiteral("languages"))) {
        const QString installed = program.absoluteFilePath(QStringLiteral("../share/kalvend32"));
        if (QFileInfo(installed).isDir())
            return QDir::cleanPath(installed) + QLatin1Char('/');
    }
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString ProgramFilesFolder()
{
    return ProgramFilesFolder(QCoreApplication::applicationDirPath());
}
