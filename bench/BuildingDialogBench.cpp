// The building dialog on a large project: a campus of 87, 500 and 2,000
// rooms (make_gbxml_campus.py's copies of a real export, imported through
// the automation server), its building's dialog opened the way the list
// window opens it, and OK pressed without a change, so that it only
// calculates the building from its rooms. One bench times the opening (the
// rooms collected, the first calculation, the pages filled), the other the
// OK. The counters give the room records read: by the opening, by OK, and
// the most any one room was read over the opening and OK together. Before
// OK is pressed the dialog is shown, as the user has it, so that on a
// display with the accessibility bus on (bench/with-accessibility-client)
// what it tells a screen reader is timed too.

#include "BenchSupport.h"
#include "WidgetBenchMain.h"
#include "../tests/model/buildings/RoomReadCountingProject.h"

#include "app/dialogs/ModalRunner.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"
#include "ui/buildings/BuildingModifyForm.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The campus imported, the building dialog registered and the first building
// loaded; the benches open its dialog through the building's Modify.
class DialogCampus {
public:
    explicit DialogCampus(benchmark::State &state)
    {
        auto counting = std::make_unique<RoomReadCountingProject>(host.Folder(), QStringLiteral("campus.kxp"), true,
                                                          ContainerKind::Project);
        project = counting.get();
        Program().ProgramOptions = &programOptions;
        RegisterBuildingDialogs();
        if (!host.Import(int(state.range(0)), std::move(counting))) {
            state.SkipWithError("import failed");
            return;
        }
        QList<Reference> buildings;
        project->ListItems(ItemCode::Building, buildings);
        project->ListItems(ItemCode::Room, rooms);
        if (buildings.isEmpty() || !project->FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name)) {
            state.SkipWithError("no building");
            return;
        }
        stored = std::make_unique<Building>(&host.options, &programOptions);
        stored->SetNameAndID(buildings[0].Name, project->CurrentItemID());
        stored->LoadFromRecord(*project);
        stored->SetPath(QString(), buildings[0].GroupID);
        Building probe(*stored);
        probe.CollectRooms(*project);
        own = probe.GetRoomCount();
    }
    ~DialogCampus() { Program().ProgramOptions = nullptr; }
    bool Ready() const { return stored != nullptr; }

    bench::CampusProject host;
    TProgramOptions programOptions{TProgramOptions::NoLoad{}};
    RoomReadCountingProject *project = nullptr;
    QList<Reference> rooms;
    std::unique_ptr<Building> stored;
    qsizetype own = 0;
};

void Count(benchmark::State &state, const DialogCampus &campus, qint64 openReads, qint64 okReads, int most)
{
    state.counters["rooms"] = double(campus.rooms.size());
    state.counters["building_rooms"] = double(campus.own);
    state.counters["open_reads"] = double(openReads);
    if (okReads >= 0)
        state.counters["ok_reads"] = double(okReads);
    state.counters["most_reads_of_a_room"] = double(most);
}

// From Modify until the dialog would be shown; it is cancelled untimed.
void BM_BuildingDialogOpen(benchmark::State &state)
{
    DialogCampus campus(state);
    if (!campus.Ready())
        return;
    qint64 reads = 0;
    int most = 0;
    bool shown = false;
    ScopedModalRunner runner([&](QDialog &) {
        state.PauseTiming();
        shown = true;
        reads = campus.project->RoomReads;
        most = campus.project->MostReadsOfOneRoom();
        return int(QDialog::Rejected);
    });
    for (auto _ : state) {
        state.PauseTiming();
        Building building(*campus.stored);
        campus.project->ResetCounts();
        shown = false;
        state.ResumeTiming();
        building.Modify(nullptr);
        if (!shown) {
            state.SkipWithError("the dialog was not shown");
            break;
        }
        state.ResumeTiming();
    }
    Count(state, campus, reads, -1, most);
}
BENCHMARK(BM_BuildingDialogOpen)->Arg(87)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// OK pressed on the opened dialog: only the press is timed.
void BM_BuildingDialogOk(benchmark::State &state)
{
    DialogCampus campus(state);
    if (!campus.Ready())
        return;
    qint64 openReads = 0, okReads = 0;
    int most = 0;
    double clientWait = 0;
    ScopedModalRunner runner([&](QDialog &dialog) {
        openReads = campus.project->RoomReads;
        QPushButton *ok = dialog.findChild<QPushButton *>(QStringLiteral("OK"));
        if (!ok)
            return int(QDialog::Rejected);
        dialog.show();
        QApplication::processEvents();
        bench::WaitForAccessibilityClient();
        state.ResumeTiming();
        bench::TimedStep(state, clientWait, [&] { ok->click(); });
        state.PauseTiming();
        okReads = campus.project->RoomReads - openReads;
        most = campus.project->MostReadsOfOneRoom();
        return dialog.result();
    });
    for (auto _ : state) {
        state.PauseTiming();
        Building building(*campus.stored);
        campus.project->ResetCounts();
        okReads = -1;
        building.Modify(nullptr);
        QApplication::processEvents();
        bench::WaitForAccessibilityClient();
        state.ResumeTiming();
        if (okReads < 0) {
            state.SkipWithError("the dialog was not shown");
            break;
        }
    }
    bench::ReportClientWait(state, clientWait);
    Count(state, campus, openReads, okReads, most);
}
BENCHMARK(BM_BuildingDialogOk)->Arg(87)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunWidgetBenchmarks(argc, argv);
}
