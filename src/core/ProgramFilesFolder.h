#pragma once

#include <QString>

// The folder of the files the program reads from its installation (the
// languages, the starter databases, the climate, the sample project, the help
// and the splash picture), ending in "/". In a build they lie beside the
// program; an installed program (<prefix>/bin/Kalvend32) finds them in
// <prefix>/share/kalvend32/, wherever the prefix is.
QString ProgramFilesFolder(const QString &programFolder);
// The same for the running program.
QString ProgramFilesFolder();
