#include "app/ExitSignals.h"
#include "storage/DataModuleForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// SIGTERM and SIGINT end the event loop as a normal exit does; what is open
// then closes the usual way and leaves neither working copy nor lock behind.
TEST(ExitSignals, TermAndIntEndTheEventLoopAndTheContainersCloseAsUsual)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        ExitSignals handler;
        auto container =
            std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), true, 0);
        container->CreateItem(2, 0, QStringLiteral("unsaved"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // file, working copy, lock

        bool timedOut = false;
        QTimer::singleShot(0, [signal] { ::raise(signal); });
        // Only a guard should the handler fail; the signal ends the loop first.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        guard.start(10000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(handler.Received(), signal);

        container.reset();
        // The save of the close keeps the former file as its backup.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{QStringLiteral("m.kxm"), QStringLiteral("m.kxm.bak")}));
        auto reopened =
            std::make_unique<TDataModuleForm>(dir.path() + QLatin1Char('/'), QStringLiteral("m.kxm"), false, 0);
        EXPECT_TRUE(reopened->FindItem(2, 0, QStringLiteral("unsaved")));
    }
}

} // namespace
