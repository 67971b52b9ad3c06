/*
 * Brackets each test with a listener that notes process-wide settings and sets up a program state
 * beforehand, then drops that state and resets the settings afterwards. RunTests runs the suite
 * and can turn a pass with skipped tests into an exit code taken from the environment.
 */
#include "TestIsolation.h"

#include "core/ProgramState.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"
#include "platform/SecretStore.h"

#include <QByteArray>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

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
    // Member order matters: State is built before the Scope that refers to it, and destroyed after
    // it.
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

int RunTests()
{
    const int result = RUN_ALL_TESTS();
    const QByteArray skipped = qgetenv("KV_SKIPPED_EXIT_CODE");
    // A failed run keeps its own result. With the variable set to 77, a passing run with one
    // skipped test returns 77.
    if (result == 0 && !skipped.isEmpty() && testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return skipped.toInt();
    return result;
}

void InstallTestIsolation()
{
    // GoogleTest's listener list takes ownership and deletes the listener.
    testing::UnitTest::GetInstance()->listeners().Append(new TestIsolation);
}
