// Item containers of 1,000, 10,000 and 50,000 entries of a few hundred bytes:
// opening, finding by key, change sessions of one entry, undo and redo,
// saving and packing.

#include "core/Stream.h"
#include "storage/ContainerFormat.h"
#include "storage/DataModuleForm.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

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
    for (auto _ : state) {
        ++version;
        ChangeOne(*c, (version * 7919) % n, version);
    }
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
        ++version;
        ChangeOne(*c, (version * 7919) % n, version);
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
        for (int k = 0; k < 10; ++k) {
            ++version;
            ChangeOne(*c, (version * 7919 + k) % n, version);
        }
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
        for (int k = 0; k < 20; ++k) {
            ++version;
            ChangeOne(*c, (version * 7919) % n, version);
        }
        state.ResumeTiming();
        c->Pack();
    }
    c->DiscardChanges();
}

// The format's own cost of a commit: the complete table block the commit
// appends, made from the table once and written once, with the entry's
// data, at the end of a file that stays open; flushed when asked, as a block
// must be before a header may name it.
void WriteTableBlocks(benchmark::State &state, bool flush)
{
    const int n = int(state.range(0));
    auto c = OpenCopy(n);
    const std::vector<TProjektDBTableItem> table = c->Table();
    c->DiscardChanges();
    c.reset();
    const QString name = Folder().path() + QStringLiteral("/floor.bin");
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    const QByteArray data = EntryBytes(1, 1);
    QByteArray block;
    qint64 size = 0;
    for (auto _ : state) {
        if (size > 200'000'000) {
            state.PauseTiming();
            if (::ftruncate(fd, 0) != 0) {
                state.SkipWithError("the block file could not be emptied");
                break;
            }
            size = 0;
            state.ResumeTiming();
        }
        block.resize(0);
        block.append(data);
        AppendTableBlock(block, table);
        benchmark::DoNotOptimize(::pwrite(fd, block.constData(), size_t(block.size()), off_t(size)));
        if (flush)
            ::fdatasync(fd);
        size += block.size();
    }
    ::close(fd);
    QFile::remove(name);
}

// The floor of a commit of one entry: the entry's data, the checksum list
// (its head, 22 bytes a line and its CRC) and the table block, made in a
// buffer that is reused, appended to a file that stays open, flushed, the
// header's table offset written, and flushed again when flushHeader (the
// commit itself leaves the header to the system: a copy cut off before it
// reaches the disk opens as the state before).
void CommitFloor(benchmark::State &state, bool flushHeader)
{
    const int n = int(state.range(0));
    auto c = OpenCopy(n);
    const std::vector<TProjektDBTableItem> table = c->Table();
    qint64 lines = 0;
    for (const TProjektDBTableItem &e : table)
        lines += IsRecordChecksumsEntry(e) ? 0 : 1;
    c->DiscardChanges();
    c.reset();
    const QString name = Folder().path() + QStringLiteral("/floor.bin");
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    const QByteArray data = EntryBytes(1, 1);
    const QByteArray list(10 + lines * RecordChecksumSize, '\x5a');
    QByteArray block;
    char header[4] = {};
    qint64 size = ContainerHeaderSize;
    for (auto _ : state) {
        if (size > 200'000'000) {
            state.PauseTiming();
            benchmark::DoNotOptimize(::ftruncate(fd, 0));
            size = ContainerHeaderSize;
            state.ResumeTiming();
        }
        block.resize(0);
        block.append(data);
        block.append(list);
        AppendTableBlock(block, table);
        benchmark::DoNotOptimize(::pwrite(fd, block.constData(), size_t(block.size()), off_t(size)));
        ::fdatasync(fd);
        benchmark::DoNotOptimize(::pwrite(fd, header, sizeof header, off_t(ContainerMagicSize)));
        if (flushHeader)
            ::fdatasync(fd);
        size += block.size();
    }
    state.counters["bytes"] = double(block.size());
    ::close(fd);
    QFile::remove(name);
}

void BM_CommitFloor(benchmark::State &state)
{
    CommitFloor(state, true);
}

void BM_CommitFloorOneFlush(benchmark::State &state)
{
    CommitFloor(state, false);
}

void BM_TableBlockOnly(benchmark::State &state)
{
    WriteTableBlocks(state, false);
}

void BM_TableBlockAndFlush(benchmark::State &state)
{
    WriteTableBlocks(state, true);
}

qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// The memory a container holds after 300 single-entry commits, against
// what the tables that undo can still reach and their data take.
void BM_MemoryAfter300Commits(benchmark::State &state)
{
    const int n = int(state.range(0));
    ProjectOf(n);
    for (auto _ : state) {
        const qint64 before = ResidentBytes();
        auto c = OpenCopy(n);
        for (int version = 1; version <= 300; ++version)
            ChangeOne(*c, (version * 7919) % n, version);
        const qint64 after = ResidentBytes();
        const double block = double(TableBlockSize(n));
        double data = 0;
        for (const TProjektDBTableItem &e : c->Table())
            data += e.Length;
        state.counters["resident_MB"] = double(after - before) / 1e6;
        state.counters["image_MB"] = double(c->Image().size()) / 1e6;
        state.counters["reachable_MB"] = ((c->UndoList().size() + 1) * block + data) / 1e6;
        c->DiscardChanges();
    }
}

} // namespace

BENCHMARK(BM_TableBlockOnly)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableBlockAndFlush)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByKey)->Arg(1000)->Arg(10000)->Arg(50000);
BENCHMARK(BM_CommitOneEntry)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_CommitOneEntryBetweenPacks)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_CommitFloor)->Arg(1000)->Arg(50000)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_CommitFloorOneFlush)->Arg(1000)->Arg(50000)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_HundredSessions)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoRedo)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryAfter300Commits)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Pack)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(6);

BENCHMARK_MAIN();
