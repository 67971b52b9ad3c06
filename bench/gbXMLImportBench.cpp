// A real gbXML export imported through the automation server ("ReadDefaults",
// then "ReadgbXML" into a new project), against only parsing the same file
// with libxml2, in the same run. The sizes are the export itself (87 rooms)
// and files of 500 and 2,000 rooms that make_gbxml_campus.py writes by
// repeating its building; they are made when the bench starts, in a
// temporary folder, or taken from KV_GBXML_BENCH_DIR when that names a
// folder that holds them (campus500.xml, campus2000.xml). The import should
// stay within twice the bare parse and grow linearly with the rooms.

#include "BenchSupport.h"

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

class BenchHost : public bench::AutomationHost {
public:
    TProjektOptions *ProjektOptions() override { return &options; }

    void NewProject(const QString &folder, int n)
    {
        Program().Project = nullptr;
        project.reset();
        project = std::make_unique<TDataModuleForm>(folder + QLatin1Char('/'), QStringLiteral("bench%1.kxp").arg(n),
                                                    true, ContainerKind::Project);
        Program().Project = project.get();
        Program().ProjektOptions = &options;
    }

    TProjektOptions options;
};

// The floor: libxml2 reading the file into its tree, as a fresh process
// would (the file is read from disk in each iteration, as the import does).
void BM_gbXMLParseOnly(benchmark::State &state)
{
    const QString fileName = bench::CampusFile(int(state.range(0)));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("fixture missing");
        return;
    }
    const qint64 size = file.size();
    file.close();
    for (auto _ : state) {
        XmlDocument document;
        QString error;
        benchmark::DoNotOptimize(document.LoadFile(fileName, &error));
        benchmark::DoNotOptimize(document.DocumentElement());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * size);
}
BENCHMARK(BM_gbXMLParseOnly)->Arg(87)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_gbXMLServerImport(benchmark::State &state)
{
    RegisterFabricItems();
    RegisterRoomItems();
    RegisterBuildingItems();
    InstallgbXMLServerServices();
    QTemporaryDir dir;
    BenchHost host;
    TcpCommandServer server(host);
    const QString request = bench::CampusImportRequest(int(state.range(0)));
    int n = 0;
    qint64 rooms = 0;
    qint64 replyBytes = 0;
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
        replyBytes = reply ? reply->size() : 0;
        if (!reply || !reply->contains("ReadgbXML"))
            state.SkipWithError("no reply");
        state.ResumeTiming();
    }
    state.counters["rooms"] = double(rooms);
    state.counters["reply_bytes"] = double(replyBytes);
    Program().Project = nullptr;
    Program().ProjektOptions = nullptr;
}
BENCHMARK(BM_gbXMLServerImport)->Arg(87)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
