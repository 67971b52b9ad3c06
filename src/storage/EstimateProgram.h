#pragma once

#include <QString>
#include <QStringList>

class TProgramOptions;

// The cost-estimate program is started with the file the bill of materials
// was written to. Its parameters are a command line in the program options:
// blanks separate arguments, double quotes keep blanks inside one (the quotes
// are dropped), and the first "$FÁJLNÉV" stands for the written file. The program is
// started with an argument list, never through a shell, so a file or a path
// with blanks stays one argument and no character of it is interpreted.

// The arguments of the parameter text for the written file.
QStringList EstimateProgramArguments(const QString &parameters, const QString &writtenFile);

// Starts the options' estimate program on the file without waiting for it.
// False, with the reason, when it could not be started.
bool StartEstimateProgram(const TProgramOptions &options, const QString &writtenFile, QString *error = nullptr);
