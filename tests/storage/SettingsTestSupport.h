#pragma once

#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"
#include "storage/ProgramOptions.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The user's settings and secrets of a test live in a folder of its own, and
// secrets never reach a desktop's secret service.
class SettingsTest : public ::testing::Test {
    // What the test installs goes away with it.
    ScopedProgramState m_programState;

protected:
    SettingsTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        TRegistry::SetBaseFolder(m_settingsDir.path());
        SecretStore::SetBackend(SecretStore::Backend::FileOnly);
    }
    ~SettingsTest() override
    {
        Program().ProgramOptions = nullptr;
        SecretStore::SetFolder(QString());
        SecretStore::SetBackend(SecretStore::Backend::Automatic);
        TRegistry::SetBaseFolder(QString());
        ListHeaderDisplay::FScaling = 1.0f;
        ListHeaderDisplay::FSizeableDialogs = false;
    }

    QString SettingsFile() const { return TRegistry::ProductFileName(MakerKeyName(), ProductKeyName()); }
    QByteArray SettingsBytes() const
    {
        QFile f(SettingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray SecretBytes()
    {
        QFile f(SecretStore::FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens a subkey of the product key.
    static bool OpenKey(TRegistry &reg, const QString &subkey)
    {
        return OpenProductRegistryKey(reg) && (subkey.isEmpty() || reg.OpenKey(subkey, true));
    }

    QTemporaryDir m_settingsDir;
};
