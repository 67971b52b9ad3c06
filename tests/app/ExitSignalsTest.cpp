#include "app/ExitSignals.h"
#include "core/Messages.h"
#include "storage/DataModuleForm.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ExitSignalsFileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// SIGTERM and SIGINT end the program within a second, with a question open
// (a nested event loop) or in a start-up step that runs no event loop. The
// project file keeps what was saved; the change goes to the working copy,
// which the next opening offers to recover.
TEST(ExitSignals, TermAndIntEndAtOnceAndLeaveTheChangesForRecovery)
{
    for (int signal : {SIGTERM, SIGINT}) {
        for (bool eventLoop : {true, false}) {
            SCOPED_TRACE(std::to_string(signal) + (eventLoop ? " with a question open" : " in a busy step"));
            QTemporaryDir dir;
            const QString folder = dir.path() + QLatin1Char('/');
            const QString file = folder + QStringLiteral("m.kxm");
            {
                TDataModuleForm created(folder, QStringLiteral("m.kxm"), true, 0);
                created.CreateItem(2, 0, QStringLiteral("saved"));
                ASSERT_TRUE(created.Save());
            }
            const QByteArray saved = ExitSignalsFileBytes(file);
            const QByteArray backup = ExitSignalsFileBytes(file + QStringLiteral(".bak"));

            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(ready[0]);
                ExitSignals handler;
                TDataModuleForm container(folder, QStringLiteral("m.kxm"), false, 0);
                container.CreateItem(2, 0, QStringLiteral("unsaved"));
                const char byte = 1;
                if (eventLoop) {
                    // A question waits for an answer that never comes.
                    QTimer::singleShot(0, [&] { [[maybe_unused]] auto n = ::write(ready[1], &byte, 1); });
                    QEventLoop question;
                    question.exec();
                } else {
                    [[maybe_unused]] auto n = ::write(ready[1], &byte, 1);
                    for (volatile bool busy = true; busy;) {
                    }
                }
                ::_exit(3); // not ended by the signal
            }
            ::close(ready[1]);
            char byte = 0;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
            QElapsedTimer clock;
            clock.start();
            ASSERT_EQ(::kill(child, signal), 0);
            const int status = testsupport::WaitForChildEnd(child, 1000);
            ASSERT_NE(status, -1) << "still running after a second";
            EXPECT_LT(clock.elapsed(), 1000);
            if (eventLoop) {
                ASSERT_TRUE(WIFEXITED(status));
                EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal));
            }

            // Not a byte of the project file changed; the change waits in the
            // working copy.
            EXPECT_EQ(ExitSignalsFileBytes(file), saved);
            EXPECT_EQ(ExitSignalsFileBytes(file + QStringLiteral(".bak")), backup);
            ScriptedPrompts prompts;
            prompts.Answer(IDYES);
            TDataModuleForm reopened(folder, QStringLiteral("m.kxm"), false, 0);
            ASSERT_EQ(prompts.Messages.size(), 1);
            EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_RECOVERWORKINGCOPY")));
            EXPECT_TRUE(reopened.FindItem(2, 0, QStringLiteral("saved")));
            EXPECT_TRUE(reopened.FindItem(2, 0, QStringLiteral("unsaved")));
            reopened.DiscardChanges();
        }
    }
}

} // namespace
