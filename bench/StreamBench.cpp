#include "core/Stream.h"

#include <benchmark/benchmark.h>

// Writing and reading a record of chunks the size of a typical room item.
static void BM_ChunkRecordRoundTrip(benchmark::State &state)
{
    const QString name = QString::fromUtf8("Nappali szoba – földszint");
    for (auto _ : state) {
        MyMemoryStream s;
        StreamWriteShort(s, 60);
        for (int i = 0; i < state.range(0); ++i) {
            const qint64 p = StreamBeginChunk(s, qint16(1 + i % 50));
            StreamWriteInt(s, i);
            StreamWriteFloat(s, float(i) * 0.5f);
            s.WriteString(name);
            StreamEndChunk(s, p);
        }
        StreamEndRecord(s);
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

BENCHMARK_MAIN();
