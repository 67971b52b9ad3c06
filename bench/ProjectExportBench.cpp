// The project export of the automation server ("WriteResults") over projects
// of 500 and 2,000 rooms (the sample house's rooms repeated under new names),
// against libxml2 alone writing the same document to a file; and the check of
// every record that the opening runs over the sample and 2,000 rooms. Each iteration
// times both, so the ratio comes from one run: "libxml2_ms" is the bare
// serialisation, "ratio" the export over it.
//
// `bench_export --export=<rooms>:<file>` writes the export of a project of that
// many rooms (0: the sample as it is) to the file and stops, so that two
// builds' files can be compared byte for byte.

#include "BenchSupport.h"

#include "app/automation/NetworkListXml.h"
#include "app/automation/ProjectXml.h"
#include "app/automation/TcpCommandServer.h"
#include "app/starterdb/StarterDatabases.h"
#include "climate/ClimateContext.h"
#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "storage/RecordCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <libxml/tree.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

void Install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    bench::InstallSampleKinds();
    SetProjectNetworkXml(&ProjectNetworkListXml());
    Languages().AddLanguage(BuiltinLanguage());
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
}

// The sample's text with its rooms repeated, round-robin, until there are
// that many, each copy under its own name; 0 leaves the sample as it is.
QByteArray SampleWithRooms(int rooms)
{
    QFile file(QStringLiteral(KV_SAMPLE_PROJECT));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    if (rooms == 0)
        return text.toUtf8();
    static const QRegularExpression room(QStringLiteral("  <Kalvend32Room>.*?</Kalvend32Room>\n"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QStringList originals;
    qsizetype first = -1, last = -1;
    for (auto it = room.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        originals << m.captured();
        if (first < 0)
            first = m.capturedStart();
        last = m.capturedEnd();
    }
    if (originals.isEmpty())
        return {};
    static const QRegularExpression name(QStringLiteral("<ItemName>([^<]*)</ItemName>"));
    QString copies;
    for (int i = 0; i < rooms; ++i) {
        QString copy = originals[i % originals.size()];
        const QRegularExpressionMatch m = name.match(copy);
        copy.replace(m.capturedStart(1), m.capturedLength(1), m.captured(1) + QStringLiteral(" %1").arg(i + 1));
        copies += copy;
    }
    // Only the sample's own rooms are replaced, whatever lies between them.
    QString out = text.left(first) + copies + text.mid(last);
    return out.toUtf8();
}

class BenchHost : public bench::AutomationHost {
public:
    TProjektOptions *ProjektOptions() override { return options.get(); }

    // Builds the project of that many rooms in the folder; false when the
    // source cannot be built.
    bool Open(const QString &folder, int rooms)
    {
        const QString source = folder + QStringLiteral("/source.xml");
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(SampleWithRooms(rooms)) <= 0)
            return false;
        file.close();
        const StarterBuildResult built = BuildContainerFromXml(source, folder + QStringLiteral("/bench.kxp"),
                                                               ContainerKind::Project, PrepareStarterItem);
        if (!built.Ok) {
            for (const QString &problem : built.Problems)
                std::fprintf(stderr, "%s\n", qPrintable(problem));
            return false;
        }
        project = std::make_unique<TDataModuleForm>(folder + QLatin1Char('/'), QStringLiteral("bench.kxp"), false,
                                                    ContainerKind::Project);
        options = std::make_unique<TProjektOptions>(CurrentProjektOptionsDefaults());
        // As the program opens a project: its own data and options.
        data.LoadFromProject(*project);
        options->LoadFromProject(*project);
        Program().Project = project.get();
        Program().ProjektOptions = options.get();
        return true;
    }
    void Close()
    {
        Program().Project = nullptr;
        Program().ProjektOptions = nullptr;
        project.reset();
    }

    std::unique_ptr<TProjektOptions> options;
};

bool WriteResults(TcpCommandServer &server, const QString &fileName)
{
    const std::optional<QByteArray> reply = server.ExecuteServerCommand(
        QStringLiteral("<?xml version=\"1.0\"?><KXServerCommands><Command ID=\"WriteResults\" Data=\"%1\"/>"
                       "</KXServerCommands>")
            .arg(fileName));
    return reply && reply->contains("Status=\"OK\"");
}

void BM_WriteResults(benchmark::State &state)
{
    Install();
    const int rooms = int(state.range(0));
    QTemporaryDir dir;
    BenchHost host;
    if (!host.Open(dir.path(), rooms)) {
        state.SkipWithError("the project cannot be built");
        return;
    }
    TcpCommandServer server(host);
    const QString exported = dir.filePath(QStringLiteral("export.xml"));
    const QByteArray bare = QFile::encodeName(dir.filePath(QStringLiteral("libxml2.xml")));
    // The same document, built once, for libxml2 to write.
    XmlDocument document;
    WriteProjectXML(ProjectXmlTarget{*host.project, host.data, *host.options}, document);
    _xmlDoc *doc = document.DocumentElement().Raw()->doc;

    using Clock = std::chrono::steady_clock;
    double exportSeconds = 0, libxmlSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!WriteResults(server, exported)) {
            state.SkipWithError("WriteResults failed");
            break;
        }
        const auto t1 = Clock::now();
        if (xmlSaveFormatFileEnc(bare.constData(), doc, "UTF-8", 1) < 0) {
            state.SkipWithError("libxml2 could not write");
            break;
        }
        const auto t2 = Clock::now();
        const double e = std::chrono::duration<double>(t1 - t0).count();
        exportSeconds += e;
        libxmlSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    const double n = double(state.iterations());
    state.counters["rooms"] = rooms;
    state.counters["MB"] = double(QFileInfo(exported).size()) / 1e6;
    state.counters["libxml2_ms"] = n > 0 ? libxmlSeconds / n * 1e3 : 0;
    state.counters["ratio"] = libxmlSeconds > 0 ? exportSeconds / libxmlSeconds : 0;
    host.Close();
}
BENCHMARK(BM_WriteResults)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The opening's check of every record (storage/RecordCheck.h): its kind
// reads it, writes it back and checks its values against the range table.
void BM_CheckRecords(benchmark::State &state)
{
    Install();
    QTemporaryDir dir;
    BenchHost host;
    if (!host.Open(dir.path(), int(state.range(0)))) {
        state.SkipWithError("the project cannot be built");
        return;
    }
    for (auto _ : state) {
        const std::vector<DamagedRecord> damaged = CheckContainerRecords(*host.project);
        if (!damaged.empty()) {
            state.SkipWithError(qPrintable(damaged.front().Message));
            break;
        }
    }
    state.counters["records"] = double(host.project->Table().size());
    host.Close();
}
BENCHMARK(BM_CheckRecords)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);

// The process's peak resident memory in kB since the last ResetPeakMemory.
long PeakMemoryKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// From here on the peak is that of what follows (the project's set-up before
// the export is larger than the export itself).
void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Writes one export for comparison; 0 on success. The peak memory of the
// export alone goes to stderr.
int ExportTo(int rooms, const QString &fileName)
{
    Install();
    QTemporaryDir dir;
    BenchHost host;
    if (!host.Open(dir.path(), rooms)) {
        std::fprintf(stderr, "the project cannot be built\n");
        return 1;
    }
    TcpCommandServer server(host);
    ResetPeakMemory();
    const long before = PeakMemoryKB();
    const bool ok = WriteResults(server, QFileInfo(fileName).absoluteFilePath());
    std::fprintf(stderr, "peak memory: %.1f MB before the export, %.1f MB during it\n", double(before) / 1024,
                 double(PeakMemoryKB()) / 1024);
    host.Close();
    if (!ok)
        std::fprintf(stderr, "WriteResults failed\n");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--export="))) {
            const QString value = arg.mid(9);
            const qsizetype colon = value.indexOf(QLatin1Char(':'));
            return ExportTo(value.left(colon).toInt(), value.mid(colon + 1));
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
