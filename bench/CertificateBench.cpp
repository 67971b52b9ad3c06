// Printing the sample house's energy certificate to PDF, as the print
// dialog's PDF button does it: the unit's certificate under the 2023 rules
// (the building and the unit calculated, every section, the structures'
// sheets and the class scale) rendered into a PDF document in memory.

#include "BenchSupport.h"

#include "energy/reports/CertificateReportMaker.h"

#include "app/starterdb/StarterDatabases.h"
#include "climate/ClimateContext.h"
#include "core/BuiltinLanguage.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/buildings/BuildingsTable.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/PanelDiagram.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "reports/PrintingOptions.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Everything before the loop is set-up that the timing leaves out: the container is built from the
// sample's XML once. Each iteration then reads the building afresh, so no calculated state of the
// house carries over from the one before.
void BM_SampleCertificateToPdf(benchmark::State &state)
{
    // Declared first and so destroyed last, after the project and the options below it.
    ScopedProgramState programState;
    bench::InstallSampleKinds();
    Languages().AddLanguage(BuiltinLanguage());
    Languages().SelectLanguage(QStringLiteral("Magyar"));
    Languages().SelectSecondLanguage(QStringLiteral("Magyar"));
    // The structures' diagrams are the window layer's; a picture of the
    // size asked for stands in.
    RegisterPanelDiagramPainter([](Panel &, int width, int height, bool) {
        // Twice the asked size each way: 100 by 50 gives a picture of 200 by 100 pixels, 80,000
        // bytes at four bytes a pixel before the PNG packing.
        QImage picture(width * 2, height * 2, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        return PngBytes(picture);
    });
    // Must stay declared before the project: the folder is deleted by its destructor, which then
    // runs after the container in it has closed.
    QTemporaryDir folder;
    const StarterBuildResult built =
        BuildContainerFromXml(QStringLiteral(KV_SAMPLE_PROJECT), folder.filePath(QStringLiteral("Minta.kxp")),
                              ContainerKind::Project, PrepareStarterItem);
    if (!built.Ok) {
        state.SkipWithError("the sample project cannot be built");
        return;
    }
    TDataModuleForm project(folder.path() + QLatin1Char('/'), QStringLiteral("Minta.kxp"), false,
                            ContainerKind::Project);
    TProjektOptions options(CurrentProjektOptionsDefaults());
    // Program() gets plain pointers to locals of this function, so they have to be cleared again
    // before it returns.
    Program().Project = &project;
    Program().ProjektOptions = &options;
    QList<Reference> buildings;
    project.ListItems(ItemCode::Building, buildings);
    TProjektData data;
    qint64 bytes = 0;
    for (auto _ : state) {
        Building house(&options);
        // FindItem makes the building the current record, which CurrentItemID and LoadFromRecord
        // then read; another lookup in between would change what they get.
        project.FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name);
        house.SetNameAndID(buildings[0].Name, project.CurrentItemID());
        house.LoadFromRecord(project);
        house.CollectRooms(project);
        BuildingsTable table(ProjectContext{&project, &options, nullptr});
        // The request points to the house, the table, the project and the data without owning
        // them. They are all declared before the report and so outlive it.
        CertificateReportRequest request;
        request.WorkBuilding = &house;
        request.Buildings = &table;
        request.SelectedStructures = BoundingStructures(house, project, &options);
        request.Container = &project;
        request.Unit = ETZoneRecord(house, 0);
        request.ProjektData = &data;
        const std::unique_ptr<TBReport> report = MakeCertificateReport(request);
        QByteArray pdf;
        report->ExportPDF(nullptr, pdf);
        // Overwritten in each iteration, so the counter shows the size of the last document, not a
        // sum.
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["PDF bytes"] = double(bytes);
    Program().Project = nullptr;
    Program().ProjektOptions = nullptr;
}
BENCHMARK(BM_SampleCertificateToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while the application object is constructed, so this has to
    // come first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
