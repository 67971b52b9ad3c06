// A SIGTERM or SIGINT that arrives while the start-up waits on the splash
// ends the program at once, as it does anywhere else.

#include "app/ExitSignals.h"
#include "app/startup/LogoPictureForm.h"
#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child starts as the program does (the exit-signal handler, an open
// container with a change in its working copy, the splash with slides, which
// waits until they have run) and tells the test from inside the splash wait
// that it waits; the test then sends the signal. The child ends within a
// second with 128 + the signal, never returning from the wait, and the
// change waits in the working copy for the next opening.
TEST(SplashSignal, TermAndIntDuringTheSplashWaitEndTheProgramAtOnce)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        {
            TDataModuleForm created(folder, QStringLiteral("m.kxm"), true, 0);
            created.CreateItem(2, 0, QStringLiteral("saved"));
            ASSERT_TRUE(created.Save());
        }
        QFile saved(folder + QStringLiteral("m.kxm"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray savedBytes = saved.readAll();
        saved.close();

        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ScopedProgramState state;
            ExitSignals handler;
            TDataModuleForm container(folder, QStringLiteral("m.kxm"), false, 0);
            container.CreateItem(2, 0, QStringLiteral("unsaved"));
            LogoPictureForm() = new TLogoPictureForm();
            // Two slides of three seconds each: the wait does not end by
            // itself before the test's second is over.
            LogoPictureForm()->Slides = {folder + QStringLiteral("a.jpg"), folder + QStringLiteral("b.jpg")};
            LogoPictureForm()->show();
            // The first thing the wait's event loop runs: it is waiting now.
            QTimer::singleShot(0, [&] {
                const char byte = LogoPictureForm() && !LogoPictureForm()->Finished ? 1 : 2;
                [[maybe_unused]] auto n = ::write(ready[1], &byte, 1);
            });
            WaitForSplash(QDateTime::currentDateTime());
            ::_exit(3); // the wait ended without the signal ending the program
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(byte, 1) << "the splash was not waiting";
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(::kill(child, signal), 0);
        const int status = testsupport::WaitForChildEnd(child, 1000);
        ASSERT_NE(status, -1) << "still running a second after the signal";
        EXPECT_LT(clock.elapsed(), 1000);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);

        // Nothing was written into the file; the next opening offers the
        // change that the working copy kept.
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), savedBytes);
        saved.close();
        ScriptedPrompts prompts;
        prompts.Answer(IDYES);
        TDataModuleForm reopened(folder, QStringLiteral("m.kxm"), false, 0);
        ASSERT_EQ(prompts.Messages.size(), 1);
        EXPECT_TRUE(prompts.Messages[0].Text.startsWith(QStringLiteral("IDS_RECOVERWORKINGCOPY")));
        EXPECT_TRUE(reopened.FindItem(2, 0, QStringLiteral("unsaved")));
        reopened.DiscardChanges();
    }
}

} // namespace
