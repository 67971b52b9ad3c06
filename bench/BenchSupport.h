#pragma once

// What the benches that work on the sample project share: the item kinds,
// writers and climate the program installs at start-up, and an automation
// host with nothing behind it but its project.

#include "app/automation/TcpCommandServer.h"
#include "climate/ClimateContext.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QFileInfo>
#include <QString>

#ifdef KV_GBXML_SCRIPT
#include "app/automation/gbXMLServerImport.h"
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "platform/Registry.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#endif

#include <memory>

namespace bench {

#ifdef KV_CLIMATE_ARCHIVE
// The kinds, stored-data writers, zones and the built-in climate year, as the
// program has them when it opens a project (for the benches given the climate
// archive).
inline void InstallSampleKinds()
{
    RegisterFabricItems();
    RegisterRoomItems();
    RegisterBuildingItems();
    RegisterEnergySystemKinds();
    RegisterHydraulicNetwork();
    InstallProjektDataWriter();
    InstallProjektOptionsWriters();
    InstallBuildingZoneBridge();
    UseProgramClimateForRoomSolarSums();
    InstallBuiltinClimate(QFileInfo(QStringLiteral(KV_CLIMATE_ARCHIVE)).absolutePath());
}
#endif

// An automation host without a window: the project, its data and options,
// and no answer to anything that would need the user.
class AutomationHost : public TcpServerHost {
public:
    TDataModuleForm *Project() override { return project.get(); }
    TProjektData *ProjektData() override { return &data; }
    bool OpenProjectFile(const QString &, bool) override { return false; }
    bool QueryCloseProject() override { return true; }
    bool IsMainWindowActive() override { return false; }
    void ProjectItemsChanged() override {}
    bool WriteDeviceItems(int, XmlNode) override { return false; }
    QWidget *Window() override { return nullptr; }
    void SaveProject() override {}

    std::unique_ptr<TDataModuleForm> project;
    TProjektData data;
};

#ifdef KV_GBXML_SCRIPT
// A file of the gbXML test data.
inline QString GbxmlDataFile(const char *name)
{
    return QStringLiteral(KV_GBXML_DATA "/") + QString::fromLatin1(name);
}

inline const char *const LargestExport = "bristol-clifton-downs-fixed.xml";

// The gbXML file of the size: the largest export itself (87 rooms), or a
// campus that make_gbxml_campus.py writes once for the run by repeating its
// building, taken from KV_GBXML_BENCH_DIR when that folder holds it
// (campus500.xml, campus2000.xml).
inline QString CampusFile(int rooms)
{
    if (rooms <= 87)
        return GbxmlDataFile(LargestExport);
    const QString name = QStringLiteral("campus%1.xml").arg(rooms);
    const QString given = qEnvironmentVariable("KV_GBXML_BENCH_DIR");
    if (!given.isEmpty() && QFileInfo::exists(given + QLatin1Char('/') + name))
        return given + QLatin1Char('/') + name;
    static QTemporaryDir made;
    const QString file = made.path() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(file)) {
        const int rc = QProcess::execute(QStringLiteral("python3"),
                                         {QStringLiteral(KV_GBXML_SCRIPT), GbxmlDataFile(LargestExport),
                                          QString::number(rooms), file});
        if (rc != 0)
            std::fprintf(stderr, "make_gbxml_campus.py failed (%d)\n", rc);
    }
    return file;
}

// The automation server's request that imports the campus of the size into
// the open project, with the test data's import defaults.
inline QString CampusImportRequest(int rooms)
{
    return QStringLiteral("<?xml version=\"1.0\"?><KXServerCommands>"
                          "<Command ID=\"ReadDefaults\" Data=\"%1\"/><Command ID=\"ReadgbXML\" Data=\"%2\"/>"
                          "</KXServerCommands>")
        .arg(GbxmlDataFile("server-defaults.xml"), CampusFile(rooms));
}

// A campus imported as the open project for the benches of its windows: the
// program's kinds and texts, the settings in a folder of their own, the
// project and its options the program's.
class CampusProject : public AutomationHost {
public:
    CampusProject()
    {
        TRegistry::SetBaseFolder(settings.path());
        EnsureBuiltinLanguage(Languages());
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        InstallgbXMLServerServices();
    }
    ~CampusProject() override
    {
        // The project closes while its folder is there.
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
        project.reset();
        TRegistry::SetBaseFolder(QString());
    }
    TProjektOptions *ProjektOptions() override { return &options; }
    QString Folder() const { return dir.path() + QLatin1Char('/'); }
    // Imports the campus of the size into the container (a new project file
    // in the folder without one); false when the import failed.
    bool Import(int rooms, std::unique_ptr<TDataModuleForm> container = nullptr)
    {
        project = container ? std::move(container)
                            : std::make_unique<TDataModuleForm>(Folder(), QStringLiteral("campus.kxp"), true,
                                                                ContainerKind::Project);
        Program().Project = project.get();
        Program().ProjektOptions = &options;
        TcpCommandServer server(*this);
        return server.ExecuteServerCommand(CampusImportRequest(rooms)).has_value();
    }

    QTemporaryDir dir;
    QTemporaryDir settings;
    TProjektOptions options;
};
#endif

} // namespace bench
