#pragma once

// Running a written Agros2D script through Python 3 with the stand-in agros2d
// module (standin/), which records the calls the script makes.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

inline QString ScriptPython()
{
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Runs the script through Python 3 with the stand-in agros2d module and
// answers what the module recorded. The script is read in the code page it
// was written in, as Agros2D reads it.
inline QJsonObject RunScriptInStandIn(const QString &script, QString *failure)
{
    const QString python = ScriptPython();
    if (python.isEmpty()) {
        *failure = QStringLiteral("python3 is not on the PATH: install the Debian package python3");
        return {};
    }
    const QString record = script + QStringLiteral(".json");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(KV_AGROS_STANDIN));
    env.insert(QStringLiteral("AGROS_STANDIN_RECORD"), record);
    env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.start(python, {QStringLiteral(KV_AGROS_STANDIN "/run_agros_script.py"), script});
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        *failure = QStringLiteral("the script did not run to its end: ") +
                   QString::fromUtf8(run.readAllStandardError());
        return {};
    }
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = QStringLiteral("the stand-in wrote no record");
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

