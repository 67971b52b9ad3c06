// The building dialog's OK on a large project: a campus of 87, 500 and 2,000
// rooms (make_gbxml_campus.py's copies of a real export, imported through
// the automation server), its building's dialog opened, and OK pressed
// without a change, so that it only calculates the building from its rooms.
// The counter gives the room records OK read: the dialog sums the rooms it
// read when it opened, so OK should read none. The dialog is shown, as the
// user has it, so that on a display with the accessibility bus on
// (bench/with-accessibility-client) what it tells a screen reader is timed.

#include "BenchSupport.h"
#include "WidgetBenchMain.h"

#include "core/ItemKinds.h"
#include "core/ProgramState.h"
#include "storage/ProgramOptions.h"
#include "ui/buildings/BuildingModifyForm.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The project container, counting the room records read from it.
class CountingProject : public TDataModuleForm {
public:
    using TDataModuleForm::TDataModuleForm;
    void ReadCurrentItem(TStream &stream) override
    {
        qint16 type = 0;
        qint32 group = 0, id = 0;
        if (CurrentEntryPlace(type, group, id) && type == ItemCode::Room)
            ++RoomReads;
        TDataModuleForm::ReadCurrentItem(stream);
    }
    qint64 RoomReads = 0;
};

void BM_BuildingDialogOk(benchmark::State &state)
{
    bench::CampusProject host;
    auto counting = std::make_unique<CountingProject>(host.Folder(), QStringLiteral("campus.kxp"), true,
                                                      ContainerKind::Project);
    CountingProject *project = counting.get();
    TProgramOptions programOptions{TProgramOptions::NoLoad{}};
    Program().ProgramOptions = &programOptions;
    if (!host.Import(int(state.range(0)), std::move(counting))) {
        Program().ProgramOptions = nullptr;
        state.SkipWithError("import failed");
        return;
    }
    QList<Reference> buildings, rooms;
    project->ListItems(ItemCode::Building, buildings);
    project->ListItems(ItemCode::Room, rooms);
    if (buildings.isEmpty() || !project->FindItem(ItemCode::Building, buildings[0].GroupID, buildings[0].Name)) {
        state.SkipWithError("no building");
        Program().ProgramOptions = nullptr;
        return;
    }
    Building stored(&host.options, &programOptions);
    stored.SetNameAndID(buildings[0].Name, project->CurrentItemID());
    stored.LoadFromRecord(*project);
    stored.SetPath(QString(), buildings[0].GroupID);
    const ProjectContext context{project, &host.options, &programOptions};
    qint64 reads = 0;
    qsizetype own = 0;
    double clientWait = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Building copy(stored);
        copy.CollectRooms(*project);
        own = copy.GetRoomCount();
        auto form = std::make_unique<TBuildingModifyForm>(copy, context, nullptr);
        QPushButton *ok = form->findChild<QPushButton *>(QStringLiteral("OK"));
        form->show();
        QApplication::processEvents();
        bench::WaitForAccessibilityClient();
        project->RoomReads = 0;
        state.ResumeTiming();
        bench::TimedStep(state, clientWait, [&] { ok->click(); });
        state.PauseTiming();
        reads = project->RoomReads;
        form.reset();
        QApplication::processEvents();
        bench::WaitForAccessibilityClient();
        state.ResumeTiming();
    }
    bench::ReportClientWait(state, clientWait);
    state.counters["rooms"] = double(rooms.size());
    state.counters["building_rooms"] = double(own);
    state.counters["room_reads"] = double(reads);
    Program().ProgramOptions = nullptr;
}
BENCHMARK(BM_BuildingDialogOk)->Arg(87)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunWidgetBenchmarks(argc, argv);
}
