#include "TestIsolation.h"

#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"
#include "platform/SecretStore.h"

#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class TestIsolation : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo &) override
    {
        m_testPaths = QStandardPaths::isTestModeEnabled();
        m_locale = QLocale();
        m_state.emplace();
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        // The state goes first: what it holds may still use the settings.
        m_state.reset();
        TRegistry::SetBaseFolder(QString());
        SecretStore::SetFolder(QString());
        SecretStore::SetBackend(SecretStore::Backend::Automatic);
        SetFileSizeCap(0);
        QStandardPaths::setTestModeEnabled(m_testPaths);
        if (QLocale() != m_locale)
            QLocale::setDefault(m_locale);
    }

private:
    struct FreshState {
        FreshState() : Scope(State) {}
        ProgramState State;
        ProgramStateScope Scope;
    };
    std::optional<FreshState> m_state;
    bool m_testPaths = false;
    QLocale m_locale;
};

} // namespace

void InstallTestIsolation()
{
    testing::UnitTest::GetInstance()->listeners().Append(new TestIsolation);
}
