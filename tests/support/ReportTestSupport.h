#pragma once

#include "reports/PrintingOptions.h"
#include "reports/Report.h"

#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "storage/ProgramOptions.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The tool's standard output, or nothing when it is not installed (the
// caller skips then).
inline bool RunReportTool(const QString &name, const QStringList &args, QByteArray *out = nullptr, int *code = nullptr)
{
    if (QStandardPaths::findExecutable(name).isEmpty())
        return false;
    QProcess p;
    p.start(name, args);
    p.waitForFinished(60000);
    if (out)
        *out = p.readAllStandardOutput() + p.readAllStandardError();
    if (code)
        *code = p.exitCode();
    return true;
}

// A fresh program state with its settings in a folder of the test, the
// printing options' defaults, no header switches and program options of its
// own.
class ReportTest : public ::testing::Test {
    ScopedProgramState m_programState;

protected:
    ReportTest()
    {
        TRegistry::SetBaseFolder(settings.path());
        Program().ProgramOptions = &programOptions;
        programOptions.ProgramSign = false;
        PrintingOptions() = TPrintingOptions();
        CurrentPrintSettings() = TCurrentPrintSettings();
        PrintingOptions().PrintingFlagsProjektData = false;
        PrintingOptions().PrintingFlagsProjektName = false;
        PrintingOptions().PrintingFlagsPageNumber = false;
        PrintingOptions().PrintingFlagsDate = false;
    }
    ~ReportTest() override { TRegistry::SetBaseFolder(QString()); }

    static bool Tool(const QString &name, const QStringList &args, QByteArray *out = nullptr, int *code = nullptr)
    {
        return RunReportTool(name, args, out, code);
    }

    QTemporaryDir settings;
    TProgramOptions programOptions;
    ScriptedPrompts prompts;
};
