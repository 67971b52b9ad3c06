#pragma once

// A shell test on the sample project opened in the main window, as the
// program starts on it: the program's hooks installed, the starter databases
// and the sample built into the test's folders.

#include "ShellTestSupport.h"

#include "app/catalogue/ChildWinForm.h"
#include "app/startup/MainForm.h"
#include "core/ProductConstants.h"
#include "main/ProgramHooks.h"
#include "support/SampleFiles.h"

#include <QStringList>
#include <QTreeWidget>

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

    // The open list window of the kind over the container, if any.
    TChildWinForm *ListOf(int kind, TDataModuleForm *container) const
    {
        for (TChildWinForm *w : m_form->findChildren<TChildWinForm *>())
            if (w->Kind == kind && w->Container == container)
                return w;
        return nullptr;
    }
    static QStringList Rows(const TChildWinForm &w)
    {
        QStringList names;
        for (int i = 0; i < w.ItemsView->topLevelItemCount(); ++i)
            names << TChildWinForm::RowName(w.ItemsView->topLevelItem(i));
        return names;
    }

    std::unique_ptr<TMainForm> m_form;
};
