#pragma once

// The bundled sample project built into a folder of the test and opened as
// the program's project, with its one building's reference. The item kinds
// the test needs are the test's to register before it opens the sample.

#include "app/starterdb/StarterDatabases.h"
#include "core/DBItem.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

class SampleProject {
public:
    SampleProject() = default;
    ~SampleProject()
    {
        if (Program().Project == Project.get())
            Program().Project = nullptr;
    }
    SampleProject(const SampleProject &) = delete;
    SampleProject &operator=(const SampleProject &) = delete;

    // Builds and opens the sample (or another project of one building in
    // the same form); false, with the builder's problems reported as a test
    // failure, when it cannot.
    bool Open(const QString &source = QStringLiteral(KV_RESOURCES "/../samples/Minta.xml"))
    {
        if (!Folder.isValid())
            return false;
        const QString name = QFileInfo(source).completeBaseName() + QStringLiteral(".kxp");
        const StarterBuildResult built =
            BuildContainerFromXml(source, Folder.filePath(name), ContainerKind::Project, PrepareStarterItem);
        EXPECT_TRUE(built.Ok) << built.Problems.join(QLatin1Char('\n')).toStdString();
        if (!built.Ok)
            return false;
        Project = std::make_unique<TDataModuleForm>(Folder.path() + QLatin1Char('/'), name, false,
                                                    ContainerKind::Project);
        Program().Project = Project.get();
        QList<Reference> buildings;
        Project->ListItems(ItemCode::Building, buildings);
        EXPECT_EQ(buildings.size(), 1);
        if (buildings.size() != 1)
            return false;
        Buildings = {buildings[0]};
        Buildings[0].TypeCode = quint16(ItemCode::Building);
        return true;
    }

    QTemporaryDir Folder;
    std::unique_ptr<TDataModuleForm> Project;
    // The sample's building, as the print dialog hands its choice over.
    std::vector<Reference> Buildings;
};
