#pragma once

// A shell test on the sample project opened in the main window, as the
// program starts on it: the program's hooks installed, the starter databases
// and the sample built into the test's folders.

#include "ShellTestSupport.h"

#include "app/startup/MainForm.h"
#include "core/ProductConstants.h"
#include "main/ProgramHooks.h"
#include "support/SampleFiles.h"

#include <memory>

class SampleWindowTest : public ShellTest {
protected:
    ~SampleWindowTest() override { m_form.reset(); }

    // The sample's path in the test's folder, beside the starter databases;
    // empty (and the test failed) when it could not be built.
    QString PrepareSample()
    {
        InstallProgramHooks();
        const QString databases = PrepareDatabases();
        const QString sample = DataPath(QStringLiteral("Minta.kxp"));
        if (!BuildSampleFiles(databases + DeviceDatabaseFileName(), sample)) {
            ADD_FAILURE() << "the sample project was not built";
            return {};
        }
        return sample;
    }

    // A new main window with the sample open in it.
    void OpenSampleWindow(bool show = true)
    {
        const QString sample = PrepareSample();
        ASSERT_FALSE(sample.isEmpty());
        m_form = std::make_unique<TMainForm>();
        ASSERT_TRUE(m_form->FormCreate({}));
        if (show)
            m_form->show();
        m_form->OpenProjectFile(sample, false);
        ASSERT_NE(Program().Project, nullptr) << Shown().join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<TMainForm> m_form;
};
