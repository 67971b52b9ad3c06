#pragma once

// The starter device database and the sample project, built from their
// sources as the program's set-up builds them, for tests that work on the
// sample.

#include "app/starterdb/StarterDatabases.h"
#include "core/ProgramState.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProjektOptions.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// Writes the device database file and the sample project file; a failure
// carries the builder's problems.
inline ::testing::AssertionResult BuildSampleFiles(const QString &deviceDatabase, const QString &project)
{
    const StarterBuildResult devices =
        BuildDeviceDatabase(deviceDatabase, {QStringLiteral(KV_RESOURCES "/devicedb/StarterCatalogue.xml")});
    if (!devices.Ok)
        return ::testing::AssertionFailure() << devices.Problems.join(QLatin1Char('\n')).toStdString();
    // The rooms' radiators calculate from the catalogue, as the build's
    // sample has them; the program's device database is left as it was.
    const QFileInfo catalogue(deviceDatabase);
    std::shared_ptr<TDeviceDataModuleForm> kept = std::exchange(
        Program().DeviceDatabase,
        std::make_shared<TDeviceDataModuleForm>(nullptr, catalogue.absolutePath() + QLatin1Char('/'), catalogue.fileName()));
    Program().DeviceDatabase->ClearCaches();
    const StarterBuildResult sample = BuildContainerFromXml(QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"),
                                                            project, ContainerKind::Project, PrepareStarterItem);
    Program().DeviceDatabase = std::move(kept);
    if (Program().DeviceDatabase)
        Program().DeviceDatabase->ClearCaches();
    if (!sample.Ok)
        return ::testing::AssertionFailure() << sample.Problems.join(QLatin1Char('\n')).toStdString();
    return ::testing::AssertionSuccess();
}

// Builds the starter device database and the sample into the folder (a path
// ending in "/"), opens both and installs them, the sample with its options,
// as the program's; the caller keeps the sample and its options for as long
// as the program uses them.
inline ::testing::AssertionResult OpenSampleIn(const QString &folder, std::unique_ptr<TDataModuleForm> &project,
                                               std::unique_ptr<TProjektOptions> &options)
{
    QDir().mkpath(folder);
    if (::testing::AssertionResult built =
            BuildSampleFiles(folder + QStringLiteral("Kalvend32.kxd"), folder + QStringLiteral("Minta.kxp"));
        !built)
        return built;
    Program().DeviceDatabase = std::make_shared<TDeviceDataModuleForm>(nullptr, folder, QStringLiteral("Kalvend32.kxd"));
    Program().DeviceDatabase->ClearCaches();
    project = std::make_unique<TDataModuleForm>(folder, QStringLiteral("Minta.kxp"), false, ContainerKind::Project);
    options = std::make_unique<TProjektOptions>(CurrentProjektOptionsDefaults());
    if (!options->LoadFromProject(*project))
        return ::testing::AssertionFailure() << "the sample's options do not load";
    Program().Project = project.get();
    Program().ProjektOptions = options.get();
    return ::testing::AssertionSuccess();
}
