#include "core/Stream.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// A record of chunks the size of a typical room item: per chunk a number, a
// float and a text.
void WriteRecord(MyMemoryStream &s, int chunks)
{
    static const QString name = QString::fromUtf8("Nappali szoba – földszint");
    StreamWriteShort(s, 60);
    for (int i = 0; i < chunks; ++i) {
        const qint64 p = StreamBeginChunk(s, qint16(1 + i % 50));
        StreamWriteInt(s, i);
        StreamWriteFloat(s, float(i) * 0.5f);
        s.WriteString(name);
        StreamEndChunk(s, p);
    }
    StreamEndRecord(s);
}

} // namespace

// Writing and reading a record of chunks the size of a typical room item.
static void BM_ChunkRecordRoundTrip(benchmark::State &state)
{
    for (auto _ : state) {
        MyMemoryStream s;
        WriteRecord(s, int(state.range(0)));
        s.Seek(0);
        qint16 version;
        StreamReadShort(s, version);
        ChunkReader rd(s);
        QString text;
        qint32 v;
        while (rd.Next()) {
            StreamReadInt(s, v);
            StreamSkip(s, 4);
            s.ReadString(text);
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ChunkRecordRoundTrip)->Arg(10)->Arg(100)->Arg(1000);

// Encoding alone, into a new stream each time.
static void BM_EncodeRecord(benchmark::State &state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        MyMemoryStream s;
        WriteRecord(s, int(state.range(0)));
        bytes = s.Size();
        benchmark::DoNotOptimize(s.Data().constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_EncodeRecord)->Arg(10)->Arg(100)->Arg(1000);

// What the encoding is measured against: copying the same bytes into a new
// buffer.
static void BM_MemcpyOfRecord(benchmark::State &state)
{
    MyMemoryStream s;
    WriteRecord(s, int(state.range(0)));
    const QByteArray source = s.Data();
    for (auto _ : state) {
        QByteArray copy(source.size(), Qt::Uninitialized);
        std::memcpy(copy.data(), source.constData(), size_t(source.size()));
        benchmark::DoNotOptimize(copy.constData());
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_MemcpyOfRecord)->Arg(10)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
