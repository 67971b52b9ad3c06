// Opening a large project against exporting it: a campus of 500 and 2,000
// rooms (make_gbxml_campus.py's copies of a real export, imported through the
// automation server and saved), opened as the program opens a project file
// (the container, its version, the check of every record, its options and
// data) and then exported as the automation server's "WriteResults" writes
// it. Each iteration times both, so the ratio comes from one run: "open_ms"
// and "export_ms" per iteration, "ratio" the opening over the export.

#include "BenchSupport.h"

#include "app/automation/NetworkListXml.h"
#include "app/automation/ProjectXml.h"
#include "app/automation/TcpCommandServer.h"
#include "app/startup/ProjectObjects.h"
#include "app/startup/ProjectVersion.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "storage/RecordCheck.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// The steps of the main window's opening of a project file that are not the
// window's: the container read, its version checked, every record checked
// and marked, the options and the project data loaded (and the data written
// back where the project is writable, changes then discarded as nothing was
// changed by the user). Null when the opening refused the file.
std::unique_ptr<TDataModuleForm> OpenAsTheProgram(const QString &folder, const QString &fileName,
                                                  size_t &damaged)
{
    auto project = std::make_unique<TDataModuleForm>(folder, fileName, false, ContainerKind::Project);
    Program().Project = project.get();
    if (!CheckProjectVersion(*project)) {
        Program().Project = nullptr;
        return nullptr;
    }
    damaged = CheckAndMarkContainerRecords(*project).size();
    const bool modified = project->IsModified();
    ReloadCurrentProjektOptions(*project);
    auto data = std::make_unique<TProjektData>();
    data->LoadFromProject(*project);
    if (!project->IsReadOnly())
        data->SaveToProject(*project, true);
    ReplaceCurrentProjektData(std::move(data));
    if (!modified)
        project->DiscardChanges();
    return project;
}

// The campus host, its project the one opened.
class OpenedCampus : public bench::CampusProject {
public:
    TProjektData *ProjektData() override { return CurrentProjektData() ? CurrentProjektData() : &data; }
    TProjektOptions *ProjektOptions() override { return Program().ProjektOptions ? Program().ProjektOptions : &options; }
};

void BM_OpenAgainstExport(benchmark::State &state)
{
    SetProjectNetworkXml(&ProjectNetworkListXml());
    OpenedCampus host;
    const int rooms = int(state.range(0));
    // Saved as the program saves a project: with its data and options.
    if (!host.Import(rooms) || host.data.SaveToProject(*host.project, true) < 0
        || !host.options.SaveToProject(*host.project, true) || !host.project->Save(true)) {
        state.SkipWithError("import failed");
        return;
    }
    QList<Reference> imported;
    host.project->ListItems(ItemCode::Room, imported);
    // The imported project closes; what follows opens its file.
    Program().Project = nullptr;
    Program().ProjektOptions = nullptr;
    host.project.reset();
    const QString exported = host.Folder() + QStringLiteral("export.xml");
    const QString request = QStringLiteral("<?xml version=\"1.0\"?><KXServerCommands>"
                                           "<Command ID=\"WriteResults\" Data=\"%1\"/></KXServerCommands>")
                                .arg(exported);

    using Clock = std::chrono::steady_clock;
    double openSeconds = 0, exportSeconds = 0;
    size_t damaged = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        host.project = OpenAsTheProgram(host.Folder(), QStringLiteral("campus.kxp"), damaged);
        const auto t1 = Clock::now();
        if (!host.project || damaged != 0) {
            state.SkipWithError("the opening refused the project or found damage");
            break;
        }
        bool ok = false;
        {
            TcpCommandServer server(host);
            const std::optional<QByteArray> reply = server.ExecuteServerCommand(request);
            ok = reply && reply->contains("Status=\"OK\"");
        }
        const auto t2 = Clock::now();
        if (!ok) {
            state.SkipWithError("WriteResults failed");
            break;
        }
        openSeconds += std::chrono::duration<double>(t1 - t0).count();
        exportSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        state.PauseTiming();
        host.project->DiscardChanges();
        Program().Project = nullptr;
        ReplaceCurrentProjektData(nullptr);
        ReplaceCurrentProjektOptions(nullptr);
        host.project.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["rooms"] = double(imported.size());
    state.counters["damaged"] = double(damaged);
    state.counters["open_ms"] = n > 0 ? openSeconds / n * 1e3 : 0;
    state.counters["export_ms"] = n > 0 ? exportSeconds / n * 1e3 : 0;
    state.counters["ratio"] = exportSeconds > 0 ? openSeconds / exportSeconds : 0;
    Program().Project = nullptr;
    ReplaceCurrentProjektData(nullptr);
    ReplaceCurrentProjektOptions(nullptr);
}
BENCHMARK(BM_OpenAgainstExport)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
