/*
 * Stores a grid model as a row of tagged chunks and builds it up again from them, beside a few
 * small helpers of the model's types. Writing gives one chunk to the texts, one to a distance list
 * that has values and one to each entry of the other lists; reading dispatches on the tag and
 * appends what it finds. Edges, areas and U sections refer to other entries by list position, so
 * the order among chunks of the same tag is part of the data. Computed fields are not stored and
 * have to be calculated again after reading.
 */
#include "GridModel.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/Stream.h"

namespace {

// Counts and indices of both stored forms are signed 16-bit: a longer list
// would be written as a wrong count and read back as another model.
void RequireGridListSize(size_t size)
{
    // 32767 is the largest qint16. Cast without this test, 40000 would become -25536, which
    // ReadGridCount refuses, but 65537 would become 1 and pass for a real count.
    if (size > 32767)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_GRIDMODELTOOLARGE")) +
                        QStringLiteral(" (%1)").arg(qulonglong(size)));
}

void WriteGridCount(MyMemoryStream &stream, size_t size)
{
    RequireGridListSize(size);
    StreamWriteShort(stream, qint16(size));
}

void WriteGridFloats(MyMemoryStream &stream, qint16 tag, const std::vector<float> &values)
{
    // An empty list leaves no chunk at all, so the reader adds nothing for it.
    if (values.empty())
        return;
    const qint64 at = StreamBeginChunk(stream, tag);
    WriteGridCount(stream, values.size());
    for (float v : values)
        StreamWriteFloat(stream, v);
    StreamEndChunk(stream, at);
}

qint16 ReadGridShort(MyMemoryStream &stream)
{
    // The stream function fills its argument; handing the value back lets a read stand directly in
    // an assignment or a push_back.
    qint16 v = 0;
    StreamReadShort(stream, v);
    return v;
}

qint32 ReadGridInt(MyMemoryStream &stream)
{
    qint32 v = 0;
    StreamReadInt(stream, v);
    return v;
}

float ReadGridFloat(MyMemoryStream &stream)
{
    float v = 0;
    StreamReadFloat(stream, v);
    return v;
}

// A count read from a chunk is never negative.
qint16 ReadGridCount(MyMemoryStream &stream)
{
    // Taken before the read, so that the exception carries the place of the count itself and not
    // the one behind it.
    const qint64 at = stream.Position();
    const qint16 n = ReadGridShort(stream);
    if (n < 0)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR"))).SetOffset(at);
    return n;
}

} // namespace

TGMBorderCondition::TGMBorderCondition(const QString &conditionName, qint16 kind, float temperature,
                                       float coefficient, const std::vector<TGMPoint> &ends)
    : type(kind), name(conditionName), t(temperature), alpha(coefficient)
{
    // Ends that the list does not supply stay at 0, and points after the second are ignored.
    if (ends.size() > 0) {
        p1x = ends[0].x;
        p1y = ends[0].y;
    }
    if (ends.size() > 1) {
        p2x = ends[1].x;
        p2y = ends[1].y;
    }
}

void TGMU::Set(qint16 first, qint16 second, qint16 edge)
{
    // The two conditions are replaced but the edge is appended, so repeated calls gather several
    // edges under the last pair given.
    BorderConditions[0] = first;
    BorderConditions[1] = second;
    edges.push_back(edge);
}

void TGridModel::Clear()
{
    // The lists hold positions of one another, so they are emptied together. Extent keeps its last
    // value.
    xDistances.clear();
    yDistances.clear();
    BorderConditions.clear();
    Points.clear();
    Edges.clear();
    Areas.clear();
    UValues.clear();
    USectionNotes.clear();
}

void TGridModel::WriteToStream(MyMemoryStream &stream) const
{
    // None of these five lists is stored with a count; the limit is there because their positions
    // are kept as qint16. Testing all of them first means that one that is too long raises before
    // anything is written.
    for (size_t size : {BorderConditions.size(), Points.size(), Edges.size(), Areas.size(), UValues.size()})
        RequireGridListSize(size);

    // The start of a chunk goes back into StreamEndChunk. One variable serves for all of them
    // because a chunk is closed before the next one begins.
    qint64 at = StreamBeginChunk(stream, 1);
    stream.WriteString(Name);
    stream.WriteString(Description);
    StreamEndChunk(stream, at);

    WriteGridFloats(stream, 2, xDistances);
    WriteGridFloats(stream, 3, yDistances);

    for (const TGMBorderCondition &b : BorderConditions) {
        at = StreamBeginChunk(stream, 4);
        StreamWriteShort(stream, b.type);
        stream.WriteString(b.name);
        StreamWriteFloat(stream, b.t);
        StreamWriteFloat(stream, b.alpha);
        // End points are 32-bit, unlike the 16-bit coordinates of a point, and their order here is
        // the one the reader expects.
        for (qint32 v : {b.p1x, b.p1y, b.p2x, b.p2y})
            StreamWriteInt(stream, v);
        StreamEndChunk(stream, at);
    }
    for (const TGMPoint &p : Points) {
        at = StreamBeginChunk(stream, 5);
        StreamWriteShort(stream, p.x);
        StreamWriteShort(stream, p.y);
        StreamEndChunk(stream, at);
    }
    for (const TGMEdge &e : Edges) {
        at = StreamBeginChunk(stream, 6);
        StreamWriteShort(stream, e.from);
        StreamWriteShort(stream, e.to);
        // Written for every edge, with -1 for one without a condition, since the fields of a chunk
        // are known only by their order.
        StreamWriteShort(stream, e.BorderCondition);
        StreamEndChunk(stream, at);
    }
    for (const TGMArea &a : Areas) {
        at = StreamBeginChunk(stream, 7);
        stream.WriteString(a.name);
        stream.WriteString(a.pict);
        StreamWriteFloat(stream, a.HeatConditionFactor);
        WriteGridCount(stream, a.points.size());
        for (qint16 i : a.points)
            StreamWriteShort(stream, i);
        StreamEndChunk(stream, at);
    }
    for (const TGMU &u : UValues) {
        at = StreamBeginChunk(stream, 8);
        StreamWriteShort(stream, u.BorderConditions[0]);
        StreamWriteShort(stream, u.BorderConditions[1]);
        // Both counts stand before both lists. Two edges and one layer give eight shorts: two
        // conditions, the counts 2 and 1, two edges, then the layer's edge and area.
        WriteGridCount(stream, u.edges.size());
        WriteGridCount(stream, u.Layers.size());
        for (qint16 e : u.edges)
            StreamWriteShort(stream, e);
        for (const TGMULayer &l : u.Layers) {
            StreamWriteShort(stream, l.edge);
            StreamWriteShort(stream, l.area);
        }
        StreamEndChunk(stream, at);
    }
    StreamEndRecord(stream);
}

void TGridModel::ReadFromStream(MyMemoryStream &stream, qint16 /*version*/)
{
    ChunkReader chunk(stream);
    // Chunks are recognised by tag alone, so different kinds may come in any order, and a repeated
    // distance chunk would extend its list.
    while (chunk.Next()) {
        switch (chunk.Tag()) {
        case 1:
            stream.ReadString(Name);
            stream.ReadString(Description);
            break;
        case 2:
        case 3: {
            std::vector<float> &target = chunk.Tag() == 2 ? xDistances : yDistances;
            // The count is read once, when the loop starts; a count of 0 reads no values.
            for (qint16 n = ReadGridCount(stream); n > 0; --n)
                target.push_back(ReadGridFloat(stream));
            break;
        }
        case 4: {
            TGMBorderCondition b;
            b.type = ReadGridShort(stream);
            stream.ReadString(b.name);
            b.t = ReadGridFloat(stream);
            b.alpha = ReadGridFloat(stream);
            // Separate statements fix the order of the reads, which has to match the writer's.
            b.p1x = ReadGridInt(stream);
            b.p1y = ReadGridInt(stream);
            b.p2x = ReadGridInt(stream);
            b.p2y = ReadGridInt(stream);
            BorderConditions.push_back(std::move(b));
            break;
        }
        case 5: {
            TGMPoint p;
            p.x = ReadGridShort(stream);
            p.y = ReadGridShort(stream);
            Points.push_back(p);
            break;
        }
        case 6: {
            TGMEdge e;
            e.from = ReadGridShort(stream);
            e.to = ReadGridShort(stream);
            e.BorderCondition = ReadGridShort(stream);
            Edges.push_back(e);
            break;
        }
        case 7: {
            TGMArea a;
            stream.ReadString(a.name);
            stream.ReadString(a.pict);
            a.HeatConditionFactor = ReadGridFloat(stream);
            for (qint16 n = ReadGridCount(stream); n > 0; --n)
                a.points.push_back(ReadGridShort(stream));
            Areas.push_back(std::move(a));
            break;
        }
        case 8: {
            TGMU u;
            u.BorderConditions[0] = ReadGridShort(stream);
            u.BorderConditions[1] = ReadGridShort(stream);
            // The layer count has to be taken before the first edge, because it lies between the
            // edge count and the edges.
            const qint16 ne = ReadGridCount(stream);
            const qint16 nl = ReadGridCount(stream);
            for (qint16 i = 0; i < ne; ++i)
                u.edges.push_back(ReadGridShort(stream));
            for (qint16 i = 0; i < nl; ++i) {
                TGMULayer l;
                l.edge = ReadGridShort(stream);
                l.area = ReadGridShort(stream);
                u.Layers.push_back(l);
            }
            UValues.push_back(std::move(u));
            break;
        }
        default:
            // A tag of a later version: the reader passes over it by its
            // length.
            break;
        }
    }
}
