// The largest shipped gbXML export imported through the automation server
// ("ReadDefaults", then "ReadgbXML" into a new project), against only
// parsing the same file with libxml2. The import should take a few times
// the bare parse at most.

#include "app/automation/TcpCommandServer.h"
#include "app/automation/gbXMLServerImport.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString DataFile(const char *name)
{
    return QStringLiteral(KV_GBXML_DATA "/") + QString::fromLatin1(name);
}

const char *const LargestExport = "bristol-clifton-downs-fixed.xml";

class BenchHost : public TcpServerHost {
public:
    TDataModuleForm *Project() override { return project.get(); }
    TProjektData *ProjektData() override { return &data; }
    TProjektOptions *ProjektOptions() override { return &options; }
    bool OpenProjectFile(const QString &, bool) override { return false; }
    bool QueryCloseProject() override { return true; }
    bool IsMainWindowActive() override { return false; }
    void ProjectItemsChanged() override {}
    bool WriteDeviceItems(int, XmlNode) override { return false; }
    QWidget *Window() override { return nullptr; }
    void SaveProject() override {}

    void NewProject(const QString &folder, int n)
    {
        Program().Project = nullptr;
        project.reset();
        project = std::make_unique<TDataModuleForm>(folder + QLatin1Char('/'), QStringLiteral("bench%1.kxp").arg(n),
                                                    true, ContainerKind::Project);
        Program().Project = project.get();
        Program().ProjektOptions = &options;
    }

    std::unique_ptr<TDataModuleForm> project;
    TProjektData data;
    TProjektOptions options;
};

void BM_gbXMLParseOnly(benchmark::State &state)
{
    QFile file(DataFile(LargestExport));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("fixture missing");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        XmlDocument document;
        QString error;
        benchmark::DoNotOptimize(document.Parse(bytes, &error));
        benchmark::DoNotOptimize(document.DocumentElement());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}
BENCHMARK(BM_gbXMLParseOnly)->Unit(benchmark::kMillisecond);

void BM_gbXMLServerImport(benchmark::State &state)
{
    RegisterFabricItems();
    RegisterRoomItems();
    RegisterBuildingItems();
    InstallgbXMLServerServices();
    QTemporaryDir dir;
    BenchHost host;
    TcpCommandServer server(host);
    const QString request =
        QStringLiteral("<?xml version=\"1.0\"?><KXServerCommands>"
                       "<Command ID=\"ReadDefaults\" Data=\"%1\"/><Command ID=\"ReadgbXML\" Data=\"%2\"/>"
                       "</KXServerCommands>")
            .arg(DataFile("server-defaults.xml"), DataFile(LargestExport));
    int n = 0;
    qint64 rooms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.NewProject(dir.path(), n++);
        state.ResumeTiming();
        const std::optional<QByteArray> reply = server.ExecuteServerCommand(request);
        benchmark::DoNotOptimize(reply);
        state.PauseTiming();
        QList<Reference> list;
        host.project->ListItems(ItemCode::Room, list);
        rooms = list.size();
        if (!reply || !reply->contains("ReadgbXML"))
            state.SkipWithError("no reply");
        state.ResumeTiming();
    }
    state.counters["rooms"] = double(rooms);
    Program().Project = nullptr;
    Program().ProjektOptions = nullptr;
}
BENCHMARK(BM_gbXMLServerImport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
