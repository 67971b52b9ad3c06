#pragma once

#include <QString>
#include <QStringList>

// The files beside the program and the database folder.

// The folder of the program's files, ending in "/": the program's own in a
// build, <prefix>/share/kalvend32/ once installed (ProgramFilesFolder). Tests
// may put another in its place; an empty text restores the running
// program's.
QString ProgramFolder();
void SetProgramFolderOverride(const QString &folder);

// A file named like the program with another extension: "Kalvend32.exe"
// gives "Kalvend32.cfg", and a program without an extension gets one.
QString ProgramSiblingFile(const QString &programPath, const QString &extension);
// The same for the running program (or the override folder with the
// program's base name).
QString ProgramSiblingFile(const QString &extension);

// Where the starter databases of the build lie: "databases" in the program's
// folder.
QString StarterDatabaseFolder();

// The maker's and product's folder below a data folder, ending in "/".
QString ProductDataFolder(const QString &dataFolder);

// The database folder: the registry value when it is not empty; otherwise
// the user's data folder when it holds the device database, else the first
// common data folder that does, else the user's data folder. Folders end in
// "/". usedUserFolder tells whether the user's folder was chosen by the rule
// (not by the registry), where missing starter databases may be installed.
QString ChooseDatabaseFolder(const QString &registryValue, const QString &userFolder,
                             const QStringList &commonFolders, const QString &deviceFileName,
                             bool *usedUserFolder = nullptr);

// The user's and the common data folders of the product, from the desktop's
// standard places.
QString UserDataFolder();
QStringList CommonDataFolders();

// Whether the running program is an installed one, its files in its
// prefix's share/kalvend32/ rather than beside it (whatever a test put in the
// place of the program's folder).
bool RunsInstalled();
// Where an installed program gives a new user its sample projects, beside
// which the program may keep its working copy: "Kalvend32/" in the user's
// documents, ending in "/".
QString UserSamplesFolder();

// Copies each of the files that the folder lacks from the starter folder;
// creates the folder when needed. The names of the files copied.
QStringList InstallStarterDatabases(const QString &starterFolder, const QString &folder,
                                    const QStringList &fileNames);
