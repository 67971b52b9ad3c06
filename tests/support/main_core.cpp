/*
 * Starts the tests with only a QCoreApplication, so test code cannot create widgets.
 */
#include "SanitizerOptions.h"
#include "TestIsolation.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallTestIsolation();
    return RunTests();
}
