#pragma once

#include "app/dialogs/ModalRunner.h"
#include "app/startup/FileDialogs.h"
#include "app/startup/ShellServices.h"
#include "app/startup/StartupPaths.h"
#include "app/checker/GlobalMessages.h"
#include "core/BuiltinLanguage.h"
#include "core/DebugFlags.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Every settings path of a test in folders of its own: the settings files,
// the secrets, the desktop's standard folders (test mode), the program's
// folder and the database folder. Message boxes are recorded and answered
// from a script, file dialogs from a list of names.
// The sample network's one checker entry of a network kind after its
// calculation: the presetting of Gyerekszoba's Radiátor 4 at position 5
// loses 1241 Pa of the 938 Pa it has to throttle: it throttles 303 Pa too
// much.
inline void ExpectOnlyTheSamplesPresettingEntry()
{
    int presetting = 0;
    for (const TGlobalErrorItem &e : GlobalMessages().Errors) {
        if (!TGlobalMessages::IsNetworkKind(e.Kind))
            continue;
        if (e.Kind == TGlobalMessages::NetworkPresettingKind && e.Name == QStringLiteral("Gyerekszoba") &&
            e.Text.endsWith(QString::fromUtf8("Fűtés: 5 szelepállásnál a szelep 303 Pa-lal többet fojt a "
                                              "kelleténél, ennyivel kevesebb nyomás jut az elemre"))) {
            ++presetting;
            continue;
        }
        ADD_FAILURE() << "checker entry of kind " << e.Kind << ": " << e.Text.toStdString();
    }
    EXPECT_EQ(presetting, 1);
}

class ShellTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    ShellTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settings.path());
        SecretStore::SetBackend(SecretStore::Backend::FileOnly);
        SecretStore::SetFolder(m_settings.path() + QStringLiteral("/secrets"));
        SetProgramFolderOverride(m_program.path());
        EnsureBuiltinLanguage(Languages());
        SetFileDialogRunner([this](QWidget *, const TFileDialog &dialog) -> std::optional<QString> {
            DialogTitles.append(dialog.Title);
            if (FileAnswers.isEmpty())
                return std::nullopt;
            const QString answer = FileAnswers.takeFirst();
            if (answer.isEmpty())
                return std::nullopt;
            return answer;
        });
    }
    ~ShellTest() override
    {
        Program().ProgramOptions = nullptr;
        SecretStore::SetFolder(QString());
        SecretStore::SetBackend(SecretStore::Backend::Automatic);
        TRegistry::SetBaseFolder(QString());
    }

    // The database folder, named in the settings, with an empty material
    // database in it (the structure and device databases start themselves).
    QString PrepareDatabases(bool withMaterials = true)
    {
        const QString folder = m_data.path() + QStringLiteral("/db/");
        QDir().mkpath(folder);
        if (withMaterials)
            TDataModuleForm(folder, QStringLiteral("Kalvend32.kxm"), true, ContainerKind::MaterialDB);
        WriteSetting(QString(), QStringLiteral("DatabaseDir"), folder);
        return folder;
    }

    // The shipped language files, the named one serving the windows and the
    // documents, as the program options choose it.
    void UseShippedLanguage(const QString &name)
    {
        TKVLanguages files;
        files.RestrictPlainFiles = false;
        files.ScanLanguageFiles(QStringLiteral(KV_RESOURCES "/languages/*.xm?"));
        ASSERT_FALSE(files.LanguageList().empty());
        Languages().ClearLanguages();
        for (TLanguage language : files.LanguageList()) {
            language.UserInterface = language.Name == name;
            Languages().AddLanguage(language);
        }
        WriteSetting(QStringLiteral("ProgramOptions"), QStringLiteral("LanguageID"), name);
        WriteSetting(QStringLiteral("ProgramOptions"), QStringLiteral("PrintingLanguageID"), name);
        Languages().SelectLanguage(name);
        Languages().SelectSecondLanguage(name);
    }

    static void WriteSetting(const QString &subkey, const QString &name, const QString &value)
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg));
        if (!subkey.isEmpty()) {
            ASSERT_TRUE(reg.OpenKey(subkey, true));
        }
        reg.WriteString(name, value);
    }
    static void WriteSetting(const QString &subkey, const QString &name, qint32 value)
    {
        TRegistry reg;
        ASSERT_TRUE(OpenProductRegistryKey(reg));
        if (!subkey.isEmpty()) {
            ASSERT_TRUE(reg.OpenKey(subkey, true));
        }
        reg.WriteInteger(name, value);
    }
    static std::optional<QString> ReadSetting(const QString &subkey, const QString &name)
    {
        TRegistry reg;
        if (!OpenProductRegistryKey(reg) || (!subkey.isEmpty() && !reg.OpenKey(subkey, false)))
            return std::nullopt;
        return reg.ReadString(name);
    }

    // A project file made beforehand, closed.
    QString MakeProject(const QString &name)
    {
        const QString folder = m_data.path() + QLatin1Char('/');
        // As the program makes a project: its data and options are stored.
        const ProjectRecordWriters previous = CurrentProjectRecordWriters();
        InstallProjektDataWriter();
        InstallProjektOptionsWriters();
        TDataModuleForm(folder, name, true, ContainerKind::Project);
        SetProjectRecordWriters(previous);
        return folder + name;
    }

    QString DataPath(const QString &name) const { return m_data.path() + QLatin1Char('/') + name; }

    QStringList Shown() const
    {
        QStringList texts;
        for (const ScriptedPrompts::Shown &m : m_prompts.Messages)
            texts << m.Text;
        return texts;
    }

    // The prompts but the climate data's, which the error window's full check
    // of the project shows where the tests have no climate archive.
    QStringList ShownButClimate() const
    {
        QStringList texts = Shown();
        texts.removeIf([](const QString &t) { return t.startsWith(Tr(QStringLiteral("IDS_CLIMATELOADERROR"))); });
        return texts;
    }

    QTemporaryDir m_settings;
    QTemporaryDir m_program;
    QTemporaryDir m_data;
    ScriptedPrompts m_prompts;
    QStringList FileAnswers;
    QStringList DialogTitles;
};
