#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TKVLanguages;

// The two questions a command line can ask without starting the program:
// "--help" and "--version". Any other argument starting with "-" is one of the
// program's own switches, read by TCommandLine.
enum class InformationRequest { None, Help, Version };

// The first of "--help" and "--version" among the arguments after the
// program's own name; None when neither is there.
InformationRequest FindInformationRequest(const QStringList &arguments);

// The description of the command line in the languages' user-interface
// language: the usage line, each switch with its meaning, the project
// argument and the two questions.
QString CommandLineHelpText(const TKVLanguages &languages);

// "Kalvend rúvel 8.01".
QString VersionAnswerText();

// Answers "--help" or "--version" before any window exists: reads the
// language files and the chosen user-interface language, prints the answer
// on standard output and gives the exit code (0). Without either question
// it gives nothing and the program starts as usual. It needs no display.
std::optional<int> AnswerInformationRequest(int &argc, char *argv[]);
