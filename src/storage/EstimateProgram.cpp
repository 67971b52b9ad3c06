/*
 * Turns a parameter text and a file path into an argument list, then launches the configured
 * program detached with that list, reporting a failed start through the returned false and the
 * optional error text.
 */
#include "EstimateProgram.h"

#include "ProgramOptions.h"

#include "core/Languages.h"

#include <QProcess>

QStringList EstimateProgramArguments(const QString &parameters, const QString &writtenFile)
{
    static const QString fileMarker = QStringLiteral("$FÁJLNÉV");
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    bool replaced = false;
    const auto finish = [&] {
        // Runs at every unquoted blank and once at the end; this test keeps runs of blanks from
        // producing empty arguments.
        if (!inArgument)
            return;
        // Only the first placeholder stands for the file; later ones stay.
        if (const qsizetype at = replaced ? -1 : current.indexOf(fileMarker); at >= 0) {
            // Replaced only after splitting, so blanks or quotes inside the file path cannot break
            // the argument apart.
            current.replace(at, fileMarker.size(), writtenFile);
            replaced = true;
        }
        arguments << current;
        current.clear();
        inArgument = false;
    };
    for (const QChar c : parameters) {
        if (c == QLatin1Char('"')) {
            // A quote switches the mode without ending the argument: a"b c"d gives the single
            // argument ab cd.
            quoted = !quoted;
            inArgument = true; // "" is an empty argument
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            finish();
        } else {
            current += c;
            inArgument = true;
        }
    }
    finish();
    return arguments;
}

bool StartEstimateProgram(const TProgramOptions &options, const QString &writtenFile, QString *error)
{
    const QStringList arguments = EstimateProgramArguments(options.EstimateProgramParameters, writtenFile);
    if (QProcess::startDetached(options.EstimateProgram, arguments))
        return true;
    if (error)
        *error = Languages().TextOrKey(QStringLiteral("IDS_ESTIMATEPROGRAMSTARTERROR")) + options.EstimateProgram;
    return false;
}
