// Item containers of 1,000, 10,000 and 50,000 entries of a few hundred bytes:
// opening, finding by key, change sessions of one entry, undo and redo,
// saving and packing.

#include "core/Stream.h"
#include "storage/ContainerFileIO.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

constexpr qint16 Type = 35;

QString EntryName(int i)
{
    return QStringLiteral("Room %1").arg(i, 6, 10, QLatin1Char('0'));
}

QByteArray EntryBytes(int i, int version)
{
    QByteArray bytes(300, '\0');
    for (int k = 0; k < bytes.size(); ++k)
        bytes[k] = char((i * 31 + k * 7 + version) & 0xff);
    return bytes;
}

QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A saved, compact project of n entries, made once per size.
QString ProjectOf(int n)
{
    static std::map<int, QString> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    const QString name = QStringLiteral("project%1.kxp").arg(n);
    {
        TDataModuleForm c(Folder().path() + QLatin1Char('/'), name, true, 1);
        c.BeginSession(QStringLiteral("fill"));
        for (int i = 0; i < n; ++i) {
            c.CreateItem(Type, 0, EntryName(i));
            TMemoryStream s(EntryBytes(i, 0));
            c.WriteCurrentItem(s);
        }
        c.EndSession();
        c.Save();
    }
    return made[n] = Folder().path() + QLatin1Char('/') + name;
}

// A fresh copy of the saved project, so that every run starts alike.
std::unique_ptr<TDataModuleForm> OpenCopy(int n)
{
    const QString copy = ProjectOf(n) + QStringLiteral(".copy.kxp");
    QFile::remove(copy);
    QFile::copy(ProjectOf(n), copy);
    return std::make_unique<TDataModuleForm>(QString(), copy, false, 1);
}

void ChangeOne(TDataModuleForm &c, int i, int version)
{
    c.BeginSession(QStringLiteral("change"));
    c.FindItem(Type, 0, EntryName(i));
    TMemoryStream s(EntryBytes(i, version));
    c.WriteCurrentItem(s);
    c.EndSession();
}

void BM_Open(benchmark::State &state)
{
    const int n = int(state.range(0));
    ProjectOf(n);
    for (auto _ : state) {
        auto c = OpenCopy(n);
        benchmark::DoNotOptimize(c->Table().size());
        c->DiscardChanges();
    }
}

void BM_FindByKey(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto c = OpenCopy(n);
    std::mt19937 random(7);
    std::vector<QString> names;
    for (int i = 0; i < 1024; ++i)
        names.push_back(EntryName(int(random() % unsigned(n))));
    size_t k = 0;
    for (auto _ : state) {
        bool found = c->FindItem(Type, 0, names[k++ & 1023]);
        benchmark::DoNotOptimize(found);
    }
    c->DiscardChanges();
}

// One committed change session of one entry: what every edit costs. Packing
// runs on its own every thirty or so commits and is part of the average.
void BM_CommitOneEntry(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto c = OpenCopy(n);
    int version = 0;
    for (auto _ : state)
        ChangeOne(*c, (version * 7919) % n, ++version);
    state.counters["journal_MB"] = double(c->Image().size()) / 1e6;
    c->DiscardChanges();
}

// The same without the commits that pack: the cost of the commit alone.
void BM_CommitOneEntryBetweenPacks(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto c = OpenCopy(n);
    int version = 0;
    for (auto _ : state) {
        const bool packs = c->UndoList().size() == TDataModuleForm::MaxSessions;
        if (packs)
            state.PauseTiming();
        ChangeOne(*c, (version * 7919) % n, ++version);
        if (packs)
            state.ResumeTiming();
    }
    c->DiscardChanges();
}

void BM_HundredSessions(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto c = OpenCopy(n);
        state.ResumeTiming();
        for (int k = 0; k < 100; ++k)
            ChangeOne(*c, (k * 7919) % n, k + 1);
        state.PauseTiming();
        c->DiscardChanges();
        c.reset();
        state.ResumeTiming();
    }
}

void BM_UndoRedo(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto c = OpenCopy(n);
    for (int k = 0; k < 10; ++k)
        ChangeOne(*c, k, 1);
    for (auto _ : state) {
        c->Undo();
        c->Redo();
    }
    c->DiscardChanges();
}

void BM_Save(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto c = OpenCopy(n);
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < 10; ++k)
            ChangeOne(*c, (version * 7919 + k) % n, ++version);
        state.ResumeTiming();
        c->Save();
    }
}

void BM_Pack(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto c = OpenCopy(n);
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Twenty more sessions since the last pack: a journal undo still reaches.
        for (int k = 0; k < 20; ++k)
            ChangeOne(*c, (version * 7919) % n, ++version);
        state.ResumeTiming();
        c->Pack();
    }
    c->DiscardChanges();
}

// The two parts of a commit that the format makes grow with the number of
// entries: the complete table block appended to the image, and the same bytes
// appended to the working copy.
void BM_TableBlockOnly(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto c = OpenCopy(n);
    const std::vector<TProjektDBTableItem> table = c->Table();
    c->DiscardChanges();
    QByteArray image(20, '\0');
    image.reserve(qsizetype(TableBlockSize(n)) + 20);
    for (auto _ : state) {
        image.resize(20);
        benchmark::DoNotOptimize(AppendTableBlock(image, table));
    }
}

void BM_WorkingCopyAppendOnly(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString name = Folder().path() + QStringLiteral("/append.bin");
    const QByteArray block(qsizetype(TableBlockSize(n)), 'x');
    QFile::remove(name);
    ReplaceFileContents(name, QByteArray(20, '\0'), QString(), nullptr);
    qint64 size = 20;
    for (auto _ : state) {
        if (size > 200'000'000) {
            ReplaceFileContents(name, QByteArray(20, '\0'), QString(), nullptr);
            size = 20;
        }
        PatchFile(name, size, block, 16, QByteArray(4, 'h'), nullptr);
        size += block.size();
    }
    QFile::remove(name);
}

} // namespace

BENCHMARK(BM_TableBlockOnly)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorkingCopyAppendOnly)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByKey)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_CommitOneEntry)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_CommitOneEntryBetweenPacks)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_HundredSessions)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoRedo)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pack)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(6);

BENCHMARK_MAIN();
