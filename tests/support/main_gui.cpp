/*
 * Starts the tests under a QApplication, so widgets can be created.
 */
#include "SanitizerOptions.h"
#include "TestIsolation.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Must precede QApplication, which loads its platform plugin on construction; unset or empty
    // becomes offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestIsolation();
    InstallWindowTestIsolation();
    return RunTests();
}
