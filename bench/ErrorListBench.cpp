// The error list of a large project: a campus of 87, 500 and 2,000 rooms
// (make_gbxml_campus.py's copies of a real export, imported through the
// automation server as the user's CAD program sends it), the error window
// opened on it, and the time its list takes to fill with the entries of the
// category it opens on. The counters give the rows and how many changes the
// list's model announced for them: what a screen reader hears of, one by
// one, should not grow with the rows.

#include "BenchSupport.h"
#include "WidgetBenchMain.h"

#include "app/checker/ErrorMDIForm.h"
#include "app/checker/GlobalMessages.h"
#include "core/ItemKinds.h"
#include "core/ProgramState.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_ErrorListFill(benchmark::State &state)
{
    bench::CampusProject host;
    if (!host.Import(int(state.range(0)))) {
        state.SkipWithError("import failed");
        return;
    }
    QList<Reference> rooms;
    host.project->ListItems(ItemCode::Room, rooms);
    GlobalMessages() = TGlobalMessages();

    auto window = std::make_unique<TErrorMDIForm>(nullptr, host.project.get());
    window->resize(1000, 600);
    window->show();
    QApplication::processEvents();
    QTreeWidgetItem *opened = window->TreeView->currentItem();
    if (!opened) {
        state.SkipWithError("no category");
        return;
    }
    int notices = 0;
    QAbstractItemModel *model = window->ItemsView->model();
    const auto count = [&notices] { ++notices; };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, count);
    QObject::connect(model, &QAbstractItemModel::dataChanged, count);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, count);
    QObject::connect(model, &QAbstractItemModel::modelReset, count);
    double clientWait = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->TreeView->setCurrentItem(nullptr);
        QApplication::processEvents();
        bench::WaitForAccessibilityClient();
        notices = 0;
        state.ResumeTiming();
        bench::TimedStep(state, clientWait, [&] { window->TreeView->setCurrentItem(opened); });
    }
    bench::ReportClientWait(state, clientWait);
    state.counters["rooms"] = double(rooms.size());
    state.counters["rows"] = double(window->ItemsView->topLevelItemCount());
    state.counters["model_notices"] = double(notices);
    window.reset();
    GlobalMessages() = TGlobalMessages();
}
BENCHMARK(BM_ErrorListFill)->Arg(87)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunWidgetBenchmarks(argc, argv);
}
