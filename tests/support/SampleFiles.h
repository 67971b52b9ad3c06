#pragma once

// The starter device database and the sample project, built from their
// sources as the program's set-up builds them, for tests that work on the
// sample.

#include "app/starterdb/StarterDatabases.h"
#include "storage/ContainerFormat.h"

#include <gtest/gtest.h>

// Writes the device database file and the sample project file; a failure
// carries the builder's problems.
inline ::testing::AssertionResult BuildSampleFiles(const QString &deviceDatabase, const QString &project)
{
    const StarterBuildResult devices =
        BuildDeviceDatabase(deviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    if (!devices.Ok)
        return ::testing::AssertionFailure() << devices.Problems.join(QLatin1Char('\n')).toStdString();
    const StarterBuildResult sample = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"),
                                                            project, ContainerKind::Project, PrepareStarterItem);
    if (!sample.Ok)
        return ::testing::AssertionFailure() << sample.Problems.join(QLatin1Char('\n')).toStdString();
    return ::testing::AssertionSuccess();
}
