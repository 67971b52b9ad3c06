/*
 * Works out where the program's files, its databases and the user's data lie, and copies missing
 * starter databases. The program's folder comes from an override kept in the program state or else
 * from ProgramFilesFolder, and the sibling file and starter paths are built on it. Folders are
 * joined to names by plain concatenation, so the closing "/" that WithSeparator adds matters
 * throughout.
 */
#include "StartupPaths.h"

#include "core/ProgramFilesFolder.h"
#include "core/ProgramState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

struct ProgramFolderSlot {
    QString Value;
};

// Returns a reference into the program state, so the setter writes through it and the getter sees
// the change.
QString &FolderOverride()
{
    return Program().Slot<ProgramFolderSlot>().Value;
}

// An empty folder stays empty; a "/" added to it would turn it into the root.
QString WithSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString ProgramFolder()
{
    if (!FolderOverride().isEmpty())
        return WithSeparator(FolderOverride());
    return ProgramFilesFolder();
}

void SetProgramFolderOverride(const QString &folder)
{
    // Stored as given; ProgramFolder adds the separator when it reads the value.
    FolderOverride() = folder;
}

QString ProgramSiblingFile(const QString &programPath, const QString &extension)
{
    const QFileInfo info(programPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "a.b.exe" gives "a.b". A dot in first place is part of the
    // name, so ".tool" stays whole.
    const QString base = dot > 0 ? name.left(dot) : name;
    return WithSeparator(info.path()) + base + QLatin1Char('.') + extension;
}

QString ProgramSiblingFile(const QString &extension)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return ProgramSiblingFile(ProgramFolder() + program, extension);
}

QString StarterDatabaseFolder()
{
    return ProgramFolder() + QStringLiteral("databases/");
}

QString ProductDataFolder(const QString &dataFolder)
{
    return WithSeparator(dataFolder) + QStringLiteral("Tervoka/Kalvend rúvel/");
}

QString ChooseDatabaseFolder(const QString &registryValue, const QString &userFolder,
                             const QStringList &commonFolders, const QString &deviceFileName, bool *usedUserFolder)
{
    if (usedUserFolder)
        *usedUserFolder = false;
    if (!registryValue.isEmpty())
        return registryValue;
    if (usedUserFolder)
        *usedUserFolder = true;
    // The name is appended directly, so userFolder and each common folder must already end in "/".
    if (QFileInfo::exists(userFolder + deviceFileName))
        return userFolder;
    for (const QString &common : commonFolders)
        if (QFileInfo::exists(common + deviceFileName)) {
            // Takes back the true set above, since a common folder was chosen after all.
            if (usedUserFolder)
                *usedUserFolder = false;
            return common;
        }
    // Nowhere yet: a fresh installation starts in the user's folder.
    return userFolder;
}

QString UserDataFolder()
{
    return ProductDataFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QStringList CommonDataFolders()
{
    QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QStringList folders;
    // Both paths are cleaned first, so a spare separator cannot let the user's folder in among the
    // common ones.
    for (const QString &folder : all)
        if (QDir::cleanPath(folder) != QDir::cleanPath(user))
            folders.append(ProductDataFolder(folder));
    return folders;
}

bool RunsInstalled()
{
    // applicationDirPath has no closing "/", while the other side has one; without WithSeparator
    // the texts would differ even for the same folder.
    return ProgramFilesFolder() != WithSeparator(QCoreApplication::applicationDirPath());
}

QString UserSamplesFolder()
{
    return WithSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) +
           QStringLiteral("Kalvend32/");
}

QStringList InstallStarterDatabases(const QString &starterFolder, const QString &folder, const QStringList &fileNames)
{
    QStringList copied;
    for (const QString &name : fileNames) {
        const QString target = folder + name;
        const QString source = WithSeparator(starterFolder) + name;
        // A file already in the folder is never overwritten, and a name the starter folder lacks
        // is passed over.
        if (QFileInfo::exists(target) || !QFileInfo::exists(source))
            continue;
        // If the folder cannot be made, no later file could be copied either; the loop ends with
        // the names copied so far.
        if (!QDir().mkpath(folder))
            break;
        if (QFile::copy(source, target)) {
            // The copy is the user's own database from now on.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            copied.append(name);
        }
    }
    return copied;
}
