// Damaged records of the sample project: every stored item of the sample is
// mutated the ways a damaged file breaks a record (emptied, cut at every
// length, a chunk removed, repeated, swapped or under another tag of the
// same record, an end tag that comes early, a tag this version does not
// know, a length that is off, a chunk pushed inside the one before it, the
// record ended after a whole chunk, a small whole number set outside what a
// code holds, an index just and far past the end of its list, a float set to
// a size no input gives, any two bytes
// overwritten), and the item table's fields are damaged (an identifier
// turned into another entry's of the same type, or a network element's into
// that of an element of another kind, a group its own parent and a group
// and its parent that exchanged their identifiers among them). A size no
// catalogue has, stored where the catalogue decides the sizes, must be told.
//
// The opening checks a record first against the file's checksum list
// (storage/ContainerFormat.h, which every save and commit writes), then by
// its kind (storage/RecordCheck.h). A mutant is refused when either refuses
// it; one that is not must show what the original showed: its XML export
// must equal the original's, or it is lost. Lost must be 0, without
// exception.
//
// A file without the list (an older file) has only the records' own checks,
// and their figures are counted apart: there a mutant they read whole whose
// export differs is lost, but for two kinds of damage that the record holds
// nothing to tell by (FuzzOnlyTheListTells) and values changed in place
// ("changed in place": the same length, and the version word, every chunk's
// tag and length and every end tag as they were, the values within their
// ranges). Those the list refuses; every other loss the own checks must
// refuse themselves.
//
// The suite runs a bounded number of random mutants; by hand, more:
//   KV_RECORDFUZZ_ROUNDS=2000 KV_RECORDFUZZ_SECONDS=600 build/tests/kv_tests_gui --gtest_filter=RecordFuzzTest.*
// and fewer (the sanitizer run of scripts/test): KV_RECORDFUZZ_SECONDS=5
// and KV_RECORDFUZZ_TABLE_STRIDE=4, every fourth entry of the item table.

#include "support/SampleFiles.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/FieldRanges.h"
#include "core/ItemContainer.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "devicedb/core/DeviceDBHierarchy.h"
#include "devicedb/core/DeviceDBTypes.h"
#include "devicedb/items/ItemCaches.h"
#include "devicedb/items/TankDBItem.h"
#include "hydraulics/network/HeatChanger.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/StoredSizes.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/buildings/BuildingSystem.h"
#include "model/fabric/FabricRegistration.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "platform/Xml.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "storage/RecordCheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

namespace {

// How many damaged files the file phase opens at the least, past its time
// if the machine is slow: the sanitized build opens a file in about half a
// second, the plain one in a twentieth.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_RECORDFUZZ_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KV_RECORDFUZZ_SANITIZED 1
#endif
#ifdef KV_RECORDFUZZ_SANITIZED
constexpr int LeastFilesOpened = 5;
// Of a record's damaged forms, the range findings of every n-th are
// compared both ways: the plain build compares them all; the sanitizer
// build, which looks for memory faults on the same paths, every tenth.
constexpr int ComparedMutantStride = 10;
#else
constexpr int LeastFilesOpened = 50;
constexpr int ComparedMutantStride = 1;
#endif

// One record, as a container hands it to an item.
class FuzzRecord : public ItemContainer {
public:
    QByteArray Entry;
    void ReadCurrentItem(TStream &s) override { s.Write(Entry.constData(), Entry.size()); }
    void WriteCurrentItem(TStream &s) override
    {
        s.Seek(0);
        Entry = QByteArray(int(s.Size()), '\0');
        s.ReadBuffer(Entry.data(), Entry.size());
    }
    void BeforeModify() override {}
    void NoOperation() override {}
    void MarkCurrentChanged() override {}
};

quint16 FuzzShortAt(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(b.constData()) + at);
}

void FuzzSetShort(QByteArray &b, qint64 at, quint16 value)
{
    qToLittleEndian<quint16>(value, reinterpret_cast<uchar *>(b.data()) + at);
}

// The starts of the chunks of the record in [from, end) and, where a chunk's
// body is itself exactly one record of chunks, of those inside it.
bool FuzzChunkStarts(const QByteArray &b, qint64 from, qint64 end, int depth, std::vector<qint64> &out)
{
    std::vector<qint64> found;
    qint64 at = from;
    while (at + 2 <= end) {
        if (FuzzShortAt(b, at) == 0) {
            if (at + 2 != end)
                return false;
            for (qint64 start : found) {
                out.push_back(start);
                const qint64 bodyEnd = start + 4 + FuzzShortAt(b, start + 2);
                if (depth < 4 && bodyEnd > start + 6)
                    FuzzChunkStarts(b, start + 4, bodyEnd, depth + 1, out);
            }
            return true;
        }
        if (at + 4 > end)
            return false;
        const qint64 next = at + 4 + FuzzShortAt(b, at + 2);
        if (next > end)
            return false;
        found.push_back(at);
        at = next;
    }
    return false;
}

// The offset with the tags of the chunks that hold it, outermost first.
QString FuzzWhere(const QByteArray &b, const std::vector<qint64> &starts, qint64 at)
{
    QString path;
    for (qint64 outer : starts)
        if (outer <= at && at < outer + 4 + FuzzShortAt(b, outer + 2))
            path += QString::number(FuzzShortAt(b, outer)) + QLatin1Char('/');
    return QStringLiteral("@%1 (in %2)").arg(at).arg(path);
}

// The XML export of an item, as a whole.
QByteArray FuzzItemExport(DBItem &item)
{
    XmlDocument document;
    document.Create(QStringLiteral("Fuzz"));
    item.WriteXML(document.DocumentElement(), QString());
    return document.Save();
}

struct FuzzCounts {
    int Records = 0;
    int Mutants = 0;
    // The opening, with the checksum list.
    int Refused = 0;
    int RefusedByOwnChecks = 0;
    int RefusedByTheListAlone = 0;
    int ReadWhole = 0;
    // Of those read whole, the ones that differ from the original's bytes.
    int ReadWholeOtherBytes = 0;
    int Lost = 0;
    QStringList LostCases;
    // The records' own checks alone, as for a file without the list.
    int OwnReadWhole = 0;
    int KeptUnread = 0;
    int RaisedOnUse = 0;
    int ValueChanged = 0;
    int OwnLost = 0;
    // Of those, the ones whose record holds nothing to tell the damage by
    // (see FuzzOnlyTheListTells), by the kind read and the damage done.
    int OwnLostOnlyTheListTells = 0;
    std::map<QString, int> OwnLostBy;
    QStringList OwnLostCases;
};

// Damage a record of the kind cannot show by itself, because the kind
// stores nothing that follows from what was damaged; in a file with the
// checksum list, the list refuses it:
// - a room's boundaries in another order: what the room stores of them are
//   sums, the same in any order;
// - a room's radiator lost or repeated: the room stores nothing summed over
//   its radiators;
// - a building's energy system lost, repeated or moved: the building's
//   stored totals are those of a calculation over the project's rooms and
//   part buildings (whose taken-over systems count too), which its record
//   alone cannot repeat, and the renovation variants' systems have no
//   stored total at all;
// - a building's zone record lost or moved (usage-condition zones,
//   heat-balance zones, certification units): they link rooms by building
//   and zone name, and the building stores no count or sum over them (one
//   repeated it tells: a zone record stands in its building once);
// - a building's renovation document (tag 66) or photo of its album (tag
//   68) lost, repeated or moved: each is a chunk of its own, and the
//   building stores no count of them.
// - a network of the network list lost or moved: the list stores nothing
//   over its networks (one repeated it tells: a network stands in it once);
// - a chunk taken from another record of the same kind: a well-formed chunk
//   of the record's own tag, which nothing in the record tells from its own
//   where no stored result follows from it.
// damage is the first word of the mutant's description ("removed", "ended", "taken",
// "repeated", "swapped", or "two" for two bytes over a chunk's tag or
// length, which can turn an element into one of another list), tag the
// chunk's.
bool FuzzOnlyTheListTells(const QString &kind, const QString &damage, int tag)
{
    if (damage == QLatin1String("taken"))
        return true;
    // A record ended after a chunk loses the chunks that followed, as many
    // removed (the tag is theirs, where they are of one tag).
    const bool list = damage == QLatin1String("removed") || damage == QLatin1String("ended")
                      || damage == QLatin1String("repeated") ||
                      damage == QLatin1String("swapped") || (damage == QLatin1String("two") && tag > 0);
    // A network or a zone record listed twice the record tells itself: each
    // stands in its list once.
    const bool repeated = damage == QLatin1String("repeated");
    if (kind == QLatin1String("Network"))
        return tag == 0 && damage != QLatin1String("two") && !repeated;
    if (kind == QLatin1String("Room"))
        return (tag == 2 && damage == QLatin1String("swapped")) || (tag == 8 && list);
    if (kind == QLatin1String("Building"))
        return list && !(repeated && tag >= 53 && tag <= 55)
               && ((tag >= 47 && tag <= 55) || (tag >= 60 && tag <= 66) || tag == 68);
    return false;
}

// Whether the opening's check against the checksum list refuses the record
// of the entry: the list as the sample's file holds it, and the entry with
// the mutant as its bytes.
bool FuzzListRefuses(const QByteArray &listRecord, const TProjektDBTableItem &entry, const QByteArray &mutant)
{
    const QByteArray image = listRecord + mutant;
    std::vector<TProjektDBTableItem> table{
        {'A', RecordChecksumsType, 0, RecordChecksumsName(), 0, 0, qint32(listRecord.size())}, entry};
    table[1].Offset = mutant.isEmpty() ? 0 : qint32(listRecord.size());
    table[1].Length = qint32(mutant.size());
    SortReadRecords(table);
    return !CheckRecordChecksums(image, table).Mismatches.empty();
}

// The bytes of the record in [from, end) that frame its chunks: every
// chunk's tag and length and the end tag (alone, or with a length of 0 as
// the radiators write it), and those of a chunk's body that is itself one
// record of chunks. False when [from, end) is no record of chunks. The end
// tag is 0, or at the top level the record's own (endTag).
bool FuzzFramingPlaces(const QByteArray &b, qint64 from, qint64 end, int depth, std::vector<qint64> &places,
                       quint16 endTag = 0)
{
    std::vector<qint64> found;
    std::vector<qint64> own;
    qint64 at = from;
    while (at + 2 <= end) {
        if (FuzzShortAt(b, at) == endTag) {
            const qint64 endMark = at + 2 == end                                                   ? 2
                                   : !found.empty() && at + 4 == end && FuzzShortAt(b, at + 2) == 0 ? 4
                                                                                                    : 0;
            if (endMark == 0)
                return false;
            for (qint64 i = 0; i < endMark; ++i)
                own.push_back(at + i);
            for (qint64 chunk : found) {
                for (qint64 i = 0; i < 4; ++i)
                    own.push_back(chunk + i);
                const qint64 bodyEnd = chunk + 4 + FuzzShortAt(b, chunk + 2);
                std::vector<qint64> inner;
                if (depth < 4 && bodyEnd > chunk + 6 && FuzzFramingPlaces(b, chunk + 4, bodyEnd, depth + 1, inner))
                    own.insert(own.end(), inner.begin(), inner.end());
            }
            places.insert(places.end(), own.begin(), own.end());
            return true;
        }
        if (at + 4 > end)
            return false;
        const qint64 next = at + 4 + FuzzShortAt(b, at + 2);
        if (next > end)
            return false;
        found.push_back(at);
        at = next;
    }
    return false;
}

// The framing of a record: its version word and FuzzFramingPlaces; empty
// when it does not parse. endTag: the tag that ends the record (the project
// data end theirs with 255).
std::vector<qint64> FuzzFraming(const QByteArray &b, quint16 endTag = 0)
{
    std::vector<qint64> places = {0, 1};
    if (b.size() < 4 || !FuzzFramingPlaces(b, 2, b.size(), 0, places, endTag))
        return {};
    return places;
}

// Whether the mutant is the original with values changed in place: of the
// same length, every byte of the original's framing as it was.
bool FuzzInPlace(const QByteArray &original, const std::vector<qint64> &framing, const QByteArray &mutant)
{
    if (framing.empty() || mutant.size() != original.size())
        return false;
    return std::all_of(framing.begin(), framing.end(), [&](qint64 at) { return mutant[at] == original[at]; });
}

// A mutant of a record: its bytes, the chunk of a tag no version wrote that
// it holds on purpose (or none), and what was done.
using FuzzMutantSink = std::function<void(const QByteArray &mutant, const QByteArray &unknownChunk, const QString &what)>;

// The chunks of a record: its top-level ones (top), and those with the ones
// inside them (starts). The network list's are tagged 0, one per network,
// and end with a 1.
void FuzzChunksOf(const QByteArray &bytes, bool networkList, std::vector<qint64> &top, std::vector<qint64> &starts)
{
    if (!networkList) {
        TopLevelChunkStarts(bytes, 2, top);
        FuzzChunkStarts(bytes, 2, bytes.size(), 0, starts);
        return;
    }
    for (qint64 at = 2; at + 4 <= bytes.size() && FuzzShortAt(bytes, at) == 0; at += 4 + FuzzShortAt(bytes, at + 2)) {
        top.push_back(at);
        starts.push_back(at);
        FuzzChunkStarts(bytes, at + 4, at + 4 + FuzzShortAt(bytes, at + 2), 1, starts);
    }
}

// The ways a damaged file breaks a record: emptied, cut at every length, a
// chunk removed, repeated, swapped, under another tag of the record, an end
// tag early, a tag no version wrote, a length off, and rounds of any two
// bytes overwritten while more() holds; random from the seed name.
void FuzzMutants(const QByteArray &bytes, const std::vector<qint64> &top, const std::vector<qint64> &starts,
                 const QString &name, int rounds, const std::function<bool()> &more, const FuzzMutantSink &sink)
{
    // Emptied, and cut at every length (a long record at a stride that
    // still reaches into each of its chunks).
    const qint64 stride = std::max<qint64>(1, bytes.size() / 256);
    for (qint64 length = 0; length < bytes.size(); length += stride)
        sink(bytes.left(length), {}, QStringLiteral("cut to %1").arg(length));
    sink(bytes.left(bytes.size() - 1), {}, QStringLiteral("last byte cut"));

    const auto chunkAt = [&](qint64 at) { return bytes.mid(at, 4 + FuzzShortAt(bytes, at + 2)); };
    for (size_t c = 0; c < top.size(); ++c) {
        const qint64 at = top[c];
        const QByteArray chunk = chunkAt(at);
        const quint16 tag = FuzzShortAt(bytes, at);
        const QString where = QStringLiteral("chunk %1 (tag %2)").arg(c).arg(tag);
        QByteArray removed = bytes;
        removed.remove(at, chunk.size());
        sink(removed, {}, QStringLiteral("removed ") + where);
        QByteArray repeated = bytes;
        repeated.insert(at, chunk);
        sink(repeated, {}, QStringLiteral("repeated ") + where);
        if (c + 1 < top.size()) {
            const QByteArray next = chunkAt(top[c + 1]);
            if (next != chunk) {
                QByteArray swapped = bytes;
                swapped.replace(at, chunk.size() + next.size(), next + chunk);
                // Two elements of one list change places: its order.
                sink(swapped, {}, QStringLiteral("swapped ") + where);
            }
        }
        // The next chunk pushed inside this one, at the end of its body.
        if (c + 1 < top.size()) {
            const QByteArray next = chunkAt(top[c + 1]);
            if (chunk.size() + next.size() <= 0xFFFF + 4) {
                QByteArray nested = bytes;
                nested.remove(top[c + 1], next.size());
                nested.insert(at + chunk.size(), next);
                FuzzSetShort(nested, at + 2, quint16(chunk.size() - 4 + next.size()));
                sink(nested, {}, QStringLiteral("nested ") + where);
            }
        }
        // Its tag turned into another tag of the same record.
        for (qint64 other : top) {
            const quint16 otherTag = FuzzShortAt(bytes, other);
            if (otherTag == tag)
                continue;
            QByteArray retagged = bytes;
            FuzzSetShort(retagged, at, otherTag);
            sink(retagged, {}, QStringLiteral("retagged %1 ").arg(otherTag) + where);
            break;
        }
    }

    for (qint64 at : starts) {
        const QString where = FuzzWhere(bytes, starts, at);
        // An end tag where a chunk began.
        QByteArray early = bytes;
        FuzzSetShort(early, at, 0);
        sink(early, {}, QStringLiteral("early end ") + where);
        // A tag no version wrote.
        QByteArray unknown = bytes;
        FuzzSetShort(unknown, at, 0x7A31);
        const QByteArray chunk = unknown.mid(at, 4 + FuzzShortAt(unknown, at + 2));
        sink(unknown, chunk, QStringLiteral("unknown tag ") + where);
        // A length that is off.
        for (int delta : {-4, -2, -1, 1, 2, 4, 0x4000}) {
            QByteArray off = bytes;
            FuzzSetShort(off, at + 2, quint16(FuzzShortAt(off, at + 2) + delta));
            sink(off, {}, QStringLiteral("length %1 ").arg(delta) + where);
        }
    }
    // Cut after a whole chunk, the end tag put after it: a record that ends
    // well but lacks what follows.
    // Named by the tag of the chunks cut off where they are all of one tag
    // (as a chunk removed), else by none.
    for (size_t c = 0; c + 1 < top.size(); ++c) {
        QByteArray cut = bytes.left(top[c] + 4 + FuzzShortAt(bytes, top[c] + 2));
        cut.append(2, '\0');
        int tag = FuzzShortAt(bytes, top[c + 1]);
        for (size_t d = c + 1; d < top.size(); ++d)
            if (FuzzShortAt(bytes, top[d]) != tag)
                tag = -2;
        sink(cut, {}, QStringLiteral("ended after chunk %1 (tag %2)").arg(c).arg(tag));
    }
    // A small whole number (a code) set outside what codes hold, and a
    // float of a size no input gives: each at places spread over the record.
    const qint64 spread = std::max<qint64>(1, bytes.size() / 160);
    int codes = 0, tiny = 0;
    for (qint64 at = 2; at + 4 <= bytes.size(); ++at) {
        const quint16 word = FuzzShortAt(bytes, at);
        if (word <= 6 && at % spread == 0 && codes < 160) {
            ++codes;
            QByteArray code = bytes;
            const quint16 values[] = {7, 99, 255, 0x7FFF, 0xFFFF};
            FuzzSetShort(code, at, values[codes % 5]);
            sink(code, {}, QStringLiteral("code %1 ").arg(qint16(values[codes % 5])) + FuzzWhere(bytes, starts, at));
        }
        float value = 0;
        memcpy(&value, bytes.constData() + at, 4);
        if (std::isnormal(value) && std::fabs(value) >= 1e-3f && std::fabs(value) <= 1e7f && tiny < 80) {
            ++tiny;
            QByteArray small = bytes;
            const float values[] = {2.35e-38f, 1.1755e-38f, -3e-30f, 1e-21f};
            memcpy(small.data() + at, &values[tiny % 4], 4);
            sink(small, {}, QStringLiteral("tiny %1 ").arg(double(values[tiny % 4])) + FuzzWhere(bytes, starts, at));
        }
    }
    // An index just past the end of one of the program's lists of texts
    // (the list's length) and far past any (1000, 32767), at the small whole
    // numbers (0 .. 40) spread over the record.
    static const std::vector<quint16> pastLists = [] {
        std::set<quint16> lengths = {1000, 0x7FFF};
        for (const StoredFieldRange &row : StoredFieldRanges())
            if (row.ListKeys)
                lengths.insert(quint16(StoredFieldMax(row) + 1));
        return std::vector<quint16>(lengths.begin(), lengths.end());
    }();
    int indexes = 0;
    for (qint64 at = 2; at + 2 <= bytes.size() && indexes < 80; ++at) {
        if (FuzzShortAt(bytes, at) > 40 || at % spread != 1 % spread)
            continue;
        const quint16 past = pastLists[size_t(indexes++) % pastLists.size()];
        QByteArray index = bytes;
        FuzzSetShort(index, at, past);
        sink(index, {}, QStringLiteral("index past its list %1 ").arg(past) + FuzzWhere(bytes, starts, at));
    }
    // Any two bytes, with a value that breaks structure more often than
    // not: 0, all ones, or random.
    QRandomGenerator random(quint32(qHash(name)) ^ quint32(bytes.size()));
    for (int i = 0; i < rounds && more() && bytes.size() > 4; ++i) {
        QByteArray mutant = bytes;
        const qint64 at = 2 + random.bounded(int(bytes.size()) - 3);
        const quint32 pick = random.bounded(3);
        FuzzSetShort(mutant, at, pick == 0 ? 0 : pick == 1 ? 0xFFFF : quint16(random.generate()));
        // Over the tag or length of a chunk: named by the outermost one.
        QString head;
        for (qint64 start : starts)
            if (start <= at + 1 && at <= start + 3) {
                head = QStringLiteral("over the head of a chunk (tag %1) ").arg(FuzzShortAt(bytes, start));
                break;
            }
        sink(mutant, {}, QStringLiteral("two bytes ") + head + FuzzWhere(bytes, starts, at));
    }
}


// What no check of the file can tell, when the file has no checksum list or
// one computed again over the damage: counted apart, never as lost.
enum class FuzzUntellable {
    None,
    // An element of a list lost, repeated or moved where the record stores
    // nothing over the list (FuzzOnlyTheListTells).
    ListElements,
    // A chunk taken from another record of the same kind.
    ChunkOfAnother,
    // Values changed in place (the framing as it was), each within its
    // range: another value the record could hold.
    ValueInPlace,
    // Two whole records of the same kind exchanged.
    RecordsExchanged,
    // An entry dropped from the table (and from the list computed again).
    EntryDropped,
};
constexpr int FuzzUntellableKinds = 6;
const char *const FuzzUntellableNames[FuzzUntellableKinds] = {
    "", "an element of a list lost, repeated or moved", "a chunk taken from another record of the same kind",
    "a value changed in place within its range", "two whole records exchanged", "an entry dropped"};

// A damaged file made from the sample's: records of table entries replaced,
// an entry dropped.
struct FuzzFileMutant {
    QString What;
    std::vector<std::pair<size_t, QByteArray>> Records;
    size_t Dropped = size_t(-1);
    FuzzUntellable Untellable = FuzzUntellable::None;
    // Of values in place: every byte that frames the record's chunks as it
    // was (FuzzInPlace).
    bool FramingKept = false;
};

// What the opened file shows: every live entry with its place and what its
// reader makes of its record (the XML form of an item, of the project data,
// the options and the networks), the checksum list left out.
QByteArray FuzzFileExport(TDataModuleForm &project)
{
    QByteArray out;
    for (const TProjektDBTableItem &e : project.Table()) {
        if (e.IsDeleted() || IsRecordChecksumsEntry(e))
            continue;
        out += QStringLiteral("%1/%2/%3/%4:").arg(e.Type).arg(e.GroupID == -1 ? 0 : e.GroupID).arg(e.ID).arg(e.Name).toUtf8();
        if (!project.FindItem(e.Type, e.GroupID, e.Name)) {
            out += "not found\n";
            continue;
        }
        try {
            MyMemoryStream stream;
            project.ReadCurrentItem(stream);
            const QByteArray bytes = stream.Data();
            XmlDocument document;
            document.Create(QStringLiteral("Fuzz"));
            MyMemoryStream in(bytes);
            const DBItemKind *kind = FindKindByItemCode(e.Type);
            if (e.Type == ItemCode::ProjektData && !bytes.isEmpty()) {
                TProjektData data;
                out += data.ReadStream(in) ? (data.WriteXML(document.DocumentElement()), document.Save())
                                           : QByteArray("unreadable");
            } else if (e.Type == TProjektOptions::ItemType && !bytes.isEmpty()) {
                TProjektOptions options;
                out += options.ReadFromStream(in) ? (options.WriteXML(document.DocumentElement()), document.Save())
                                                  : QByteArray("unreadable");
            } else if (e.Type == NetworkListItemCode && !bytes.isEmpty()) {
                std::vector<TNetwork> list;
                qint16 version = 0;
                if (TNetwork::ReadList(in, list, version)) {
                    for (const TNetwork &network : list)
                        network.WriteXML(document.DocumentElement());
                    out += document.Save();
                } else {
                    out += "unreadable";
                }
            } else if (kind && FindDBItemMaker(kind->FactoryType)) {
                std::unique_ptr<DBItem> item(CreateDBItem(kind->FactoryType));
                item->SetNameAndID(e.Name, e.ID);
                out += item->LoadFromRecord(project) ? FuzzItemExport(*item) : QByteArray("unreadable");
            } else {
                out += bytes;
            }
        } catch (const Exception &) {
            out += "raised";
        }
        out += '\n';
    }
    return out;
}

// A value of the second export that the first does not show and that no
// field may hold (not a number, beyond 1E15 or below 1E-20, a size no input
// gives; a text with bytes that are no UTF-8), as "name = value"; empty
// when there is none. Values are attributes and the texts of elements, taken
// by name wherever they stand.
QString FuzzImpossibleValue(const QByteArray &original, const QByteArray &changed)
{
    static const QRegularExpression attribute(QStringLiteral(R"(([\w:.-]+)="([^"]*)\")"));
    static const QRegularExpression text(QStringLiteral(R"(<([\w:.-]+)[^<>]*>([^<>]+)<)"));
    const auto values = [](const QByteArray &exported) {
        std::vector<std::pair<QString, QString>> found;
        const QString s = QString::fromUtf8(exported);
        for (const QRegularExpression *e : {&attribute, &text})
            for (auto it = e->globalMatch(s); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                found.push_back({m.captured(1), m.captured(2)});
            }
        return found;
    };
    std::set<std::pair<QString, QString>> known;
    for (const auto &v : values(original))
        known.insert(v);
    for (const auto &[name, value] : values(changed)) {
        if (known.count({name, value}))
            continue;
        const QString is = value.trimmed();
        if (is.contains(QChar::ReplacementCharacter))
            return QStringLiteral("%1 = \"%2\" (no UTF-8)").arg(name, is);
        bool number = false;
        const double v = is.toDouble(&number);
        const bool notANumber = is.compare(QLatin1String("nan"), Qt::CaseInsensitive) == 0
                                || is.contains(QLatin1String("inf"), Qt::CaseInsensitive);
        if (notANumber || (number && (!std::isfinite(v) || std::fabs(v) > 1e15 || (v != 0 && std::fabs(v) < 1e-20))))
            return QStringLiteral("%1 = %2").arg(name, is);
    }
    return QString();
}

// The export with every value and text left out: the same for two records
// that differ only in values changed in place.
QByteArray FuzzSkeleton(const QByteArray &exported)
{
    static const QRegularExpression attribute(QStringLiteral(R"(="[^"]*")"));
    static const QRegularExpression text(QStringLiteral(R"(>[^<>]*<)"));
    QString s = QString::fromUtf8(exported);
    s.replace(attribute, QStringLiteral("=\"\"")).replace(text, QStringLiteral("><"));
    return s.toUtf8();
}

// Where the second export first differs from the first, from the space
// before: "was -> is", for the reader.
QString FuzzFirstDifference(const QByteArray &original, const QByteArray &shown)
{
    qsizetype at = 0;
    while (at < shown.size() && at < original.size() && shown[at] == original[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, original.lastIndexOf(' ', at));
    return QString::fromUtf8(original.mid(from, at - from + 24)).simplified() + QStringLiteral(" -> ") +
           QString::fromUtf8(shown.mid(from, at - from + 24)).simplified();
}

// The counts of one population of damaged files.
struct FuzzFileCounts {
    int Opened = 0;
    int Refused = 0;
    int ToldUnread = 0;
    int Whole = 0;
    int Untellable[FuzzUntellableKinds] = {};
    int Lost = 0;
    QStringList LostCases;
    QStringList InPlaceCases;
};

class RecordFuzzTest : public ::testing::Test {
protected:
    RecordFuzzTest()
    {
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        RegisterHydraulicNetwork();
        RegisterEnergySystemKinds();
        // The building's systems and zones are read through their own kinds.
        InstallBuildingSystemBridge();
        InstallBuildingZoneBridge();
        Languages().AddLanguage(BuiltinLanguage());
        Languages().SelectLanguage(QStringLiteral("Magyar"));
        Program().ProjektOptions = &m_options;
    }
    ~RecordFuzzTest() override
    {
        Program().ProjektOptions = nullptr;
        BuildingSystemHooks() = {};
    }

    // Loads one mutant as the opening does, with the checksum list and
    // without; what reads whole must show what the original showed and
    // survive being written back.
    void Try(qint16 factoryType, const QString &name, const QByteArray &mutant, const QByteArray &unknownChunk,
             const QString &what)
    {
        ++m_counts.Mutants;
        const bool byList = FuzzListRefuses(m_listRecord, m_entry, mutant);
        std::unique_ptr<DBItem> item(CreateDBItem(factoryType));
        item->SetNameAndID(name, 1);
        FuzzRecord record;
        record.Entry = mutant;
        if (!item->LoadFromRecord(record) || !CheckItemRecord(factoryType, name, 1, mutant).isEmpty()) {
            ++m_counts.Refused;
            ++m_counts.RefusedByOwnChecks;
            QueueFile(mutant, what, true);
            return;
        }
        ++m_counts.OwnReadWhole;
        QueueFile(mutant, what, false);
        if (byList) {
            ++m_counts.Refused;
            ++m_counts.RefusedByTheListAlone;
        } else {
            ++m_counts.ReadWhole;
            m_counts.ReadWholeOtherBytes += mutant != m_original;
        }
        try {
            CheckWhole(factoryType, name, *item, mutant, unknownChunk, what, !byList);
        } catch (const Exception &) {
            // Parts kept as stored and read on use (a building's systems)
            // raise when they are used: said, not lost.
            ++m_counts.RaisedOnUse;
        }
    }

    // A loss of the opening with the list: none may be.
    void Lost(const QString &name, const QString &what, const char *why)
    {
        ++m_counts.Lost;
        if (m_counts.LostCases.size() < 40)
            m_counts.LostCases << QStringLiteral("%1 %2 %3: %4").arg(m_kindName, name, what, QLatin1String(why));
    }

    // A loss of the records' own checks alone (a file without the list).
    void OwnLost(const QString &name, const QString &what, const char *why)
    {
        ++m_counts.OwnLost;
        const QString damage = what.section(QLatin1Char(' '), 0, 0);
        const qsizetype tagAt = what.indexOf(QLatin1String("(tag "));
        const int tag = tagAt >= 0 ? what.mid(tagAt + 5).section(QLatin1Char(')'), 0, 0).toInt() : -1;
        ++m_counts.OwnLostBy[QStringLiteral("%1 %2 tag %3").arg(m_kindName, damage).arg(tag)];
        if (FuzzOnlyTheListTells(m_kindName, damage, tag)) {
            ++m_counts.OwnLostOnlyTheListTells;
            return;
        }
        if (m_counts.OwnLostCases.size() < 40)
            m_counts.OwnLostCases << QStringLiteral("%1 %2 %3: %4").arg(m_kindName, name, what, QLatin1String(why));
    }

    // opened: the opening with the list reads it too.
    void CheckWhole(qint16 factoryType, const QString &name, DBItem &item, const QByteArray &mutant,
                    const QByteArray &unknownChunk, const QString &what, bool opened)
    {
        const auto lost = [&](const char *why) {
            if (opened)
                Lost(name, what, why);
            OwnLost(name, what, why);
        };
        // A chunk of a tag the reader does not know (made so on purpose, or
        // by two bytes over a tag) is not shown, but kept and told. Where the
        // item kept nothing, the bytes changed were no chunk's tag (a block
        // that only looks like chunks).
        const bool unknown = !item.KeptChunks().empty();
        if (!unknown && FuzzItemExport(item) != m_originalExport) {
            // Values changed inside a record laid out as the original: its
            // own checks cannot tell them from real values, the list can.
            if (opened)
                Lost(name, what, "reads whole, and its export differs from the original's");
            const QString impossible = FuzzImpossibleValue(m_originalExport, FuzzItemExport(item));
            if (FuzzInPlace(m_original, m_originalFraming, mutant) && impossible.isEmpty())
                ++m_counts.ValueChanged;
            else
                return OwnLost(name, impossible.isEmpty() ? what : what + QStringLiteral(", showing ") + impossible,
                               "reads whole, and its export differs from the original's");
        }
        FuzzRecord saved;
        item.WriteToRecord(saved);
        if (unknown) {
            if (!unknownChunk.isEmpty() && !saved.Entry.contains(unknownChunk))
                return lost("the unread chunk is not written back");
            for (const QByteArray &kept : item.KeptChunks())
                if (!saved.Entry.contains(kept))
                    return lost("the unread chunk is not written back");
            ++m_counts.KeptUnread;
        }
        std::unique_ptr<DBItem> again(CreateDBItem(factoryType));
        again->SetNameAndID(name, 1);
        if (!again->LoadFromRecord(saved))
            return lost("what was written back does not read");
    }

    // other: another record of the same kind, its name and bytes, whose
    // chunks are taken into this one (none where the kind has one record).
    void FuzzRecordOf(qint16 factoryType, const TProjektDBTableItem &entry, const QByteArray &bytes, int rounds,
                      const std::pair<QString, QByteArray> &other)
    {
        const QString name = entry.Name;
        m_entry = entry;
        m_entryIndex = TableIndexOf(entry);
        ASSERT_FALSE(FuzzListRefuses(m_listRecord, m_entry, bytes)) << name.toStdString();
        std::unique_ptr<DBItem> original(CreateDBItem(factoryType));
        original->SetNameAndID(name, 1);
        FuzzRecord record;
        record.Entry = bytes;
        ASSERT_TRUE(original->LoadFromRecord(record)) << name.toStdString();
        ASSERT_TRUE(original->KeptChunks().empty()) << name.toStdString();
        ASSERT_EQ(CheckItemRecord(factoryType, name, 1, bytes), QString()) << name.toStdString();
        m_originalExport = FuzzItemExport(*original);
        m_original = bytes;
        m_originalFraming = FuzzFraming(bytes);
        m_kindName = QString::fromLatin1(FindKindByFactoryType(factoryType)->ClassName);
        ++m_counts.Records;

        std::vector<qint64> top;
        std::vector<qint64> starts;
        FuzzChunksOf(bytes, false, top, starts);
        FuzzMutants(bytes, top, starts, name, rounds, [&] { return m_clock.elapsed() < m_limitMs; },
                    [&](const QByteArray &mutant, const QByteArray &unknownChunk, const QString &what) {
                        Try(factoryType, name, mutant, unknownChunk, what);
                    });
        // A chunk taken from the other record: the first of its chunks of
        // the same tag with other bytes.
        std::vector<qint64> otherTop;
        TopLevelChunkStarts(other.second, 2, otherTop);
        for (size_t c = 0; c < top.size(); ++c) {
            const QByteArray chunk = bytes.mid(top[c], 4 + FuzzShortAt(bytes, top[c] + 2));
            for (qint64 at : otherTop) {
                const QByteArray taken = other.second.mid(at, 4 + FuzzShortAt(other.second, at + 2));
                if (FuzzShortAt(other.second, at) != FuzzShortAt(bytes, top[c]) || taken == chunk)
                    continue;
                QByteArray mutant = bytes;
                mutant.replace(top[c], chunk.size(), taken);
                Try(factoryType, name, mutant, {},
                    QStringLiteral("taken chunk %1 (tag %2) from %3").arg(c).arg(FuzzShortAt(bytes, top[c])).arg(other.first));
                break;
            }
        }
    }

    // The mutants of a record that is no item's: refused by its check, or
    // read with the original's export. keptOf says whether the record reads
    // with chunks its reader keeps unread (told at opening).
    void FuzzProjectRecord(const QString &name, const TProjektDBTableItem &entry, const QByteArray &bytes,
                           const std::function<QString(const QByteArray &)> &ownCheck,
                           const std::function<QByteArray(const QByteArray &)> &exportOf,
                           const std::function<bool(const QByteArray &)> &keptOf, int rounds, bool networkList)
    {
        // A check that raises refuses as well.
        const auto check = [&](const QByteArray &b) -> QString {
            try {
                return ownCheck(b);
            } catch (const Exception &e) {
                return e.Text().isEmpty() ? QStringLiteral("raised") : e.Text();
            }
        };
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        ASSERT_EQ(check(bytes), QString()) << name.toStdString();
        ASSERT_FALSE(FuzzListRefuses(m_listRecord, entry, bytes)) << name.toStdString();
        const QByteArray original = exportOf(bytes);
        m_kindName = name;
        m_entry = entry;
        m_entryIndex = TableIndexOf(entry);
        m_original = bytes;
        m_originalFraming = FuzzFraming(bytes, name == QLatin1String("ProjektData") ? 255 : 0);
        ++m_counts.Records;
        const auto tryOne = [&](const QByteArray &mutant, const QString &what) {
            ++m_counts.Mutants;
            if (!check(mutant).isEmpty()) {
                ++m_counts.Refused;
                ++m_counts.RefusedByOwnChecks;
                QueueFile(mutant, what, true);
                return;
            }
            ++m_counts.OwnReadWhole;
            QueueFile(mutant, what, false);
            if (keptOf(mutant)) {
                // Told at opening and kept: the file population checks that.
                ++m_counts.KeptUnread;
                return;
            }
            const bool byList = FuzzListRefuses(m_listRecord, entry, mutant);
            if (byList) {
                ++m_counts.Refused;
                ++m_counts.RefusedByTheListAlone;
            } else {
                ++m_counts.ReadWhole;
                m_counts.ReadWholeOtherBytes += mutant != bytes;
            }
            if (exportOf(mutant) != original) {
                if (!byList)
                    Lost(name, what, "reads whole, and its export differs from the original's");
                // Values changed in place, as in an item's record and as the
                // file phase counts them: the same length, the framing of
                // the record's chunks as it was or only values and texts
                // shown otherwise, none impossible. (A line break of a text
                // overwritten leaves the framing, but the export shows one
                // line fewer.)
                const QByteArray shown = exportOf(mutant);
                if (mutant.size() == bytes.size()
                    && (FuzzInPlace(bytes, m_originalFraming, mutant) || FuzzSkeleton(shown) == FuzzSkeleton(original))
                    && FuzzImpossibleValue(original, shown).isEmpty())
                    ++m_counts.ValueChanged;
                else
                    OwnLost(name, what, "reads whole, and its export differs from the original's");
            }
        };
        for (qint64 length = 0; length < bytes.size(); ++length)
            tryOne(bytes.left(length), QStringLiteral("cut to %1").arg(length));
        std::vector<qint64> top;
        TopLevelChunkStarts(bytes, 2, top);
        for (size_t c = 0; c < top.size(); ++c) {
            const qint64 at = top[c];
            const quint16 tag = FuzzShortAt(bytes, at);
            const QByteArray chunk = bytes.mid(at, 4 + FuzzShortAt(bytes, at + 2));
            QByteArray removed = bytes;
            removed.remove(at, chunk.size());
            tryOne(removed, QStringLiteral("removed chunk %1 (tag %2)").arg(c).arg(tag));
            QByteArray repeated = bytes;
            repeated.insert(at, chunk);
            tryOne(repeated, QStringLiteral("repeated chunk %1 (tag %2)").arg(c).arg(tag));
            if (c + 1 < top.size()) {
                const QByteArray next = bytes.mid(top[c + 1], 4 + FuzzShortAt(bytes, top[c + 1] + 2));
                QByteArray swapped = bytes;
                swapped.replace(at, chunk.size() + next.size(), next + chunk);
                if (swapped != bytes)
                    tryOne(swapped, QStringLiteral("swapped chunk %1 (tag %2)").arg(c).arg(tag));
            }
            for (int delta : {-1, 1, 4}) {
                QByteArray off = bytes;
                FuzzSetShort(off, at + 2, quint16(FuzzShortAt(off, at + 2) + delta));
                tryOne(off, QStringLiteral("length %1 chunk %2").arg(delta).arg(c));
            }
        }
        for (int delta : {-1, 1}) {
            QByteArray version = bytes;
            FuzzSetShort(version, 0, quint16(FuzzShortAt(bytes, 0) + delta));
            tryOne(version, QStringLiteral("version %1").arg(delta));
        }
        // And what the items get besides (the cuts above were every length).
        std::vector<qint64> chunks;
        std::vector<qint64> starts;
        FuzzChunksOf(bytes, networkList, chunks, starts);
        FuzzMutants(bytes, chunks, starts, name, rounds, [&] { return m_clock.elapsed() < m_limitMs; },
                    [&](const QByteArray &mutant, const QByteArray &, const QString &what) {
                        if (!what.startsWith(QLatin1String("cut to")) && what != QLatin1String("last byte cut"))
                            tryOne(mutant, what);
                    });
    }


    // The entry's index in the sample's table.
    size_t TableIndexOf(const TProjektDBTableItem &entry) const
    {
        for (size_t i = 0; i < m_table.size(); ++i)
            if (m_table[i].Type == entry.Type && m_table[i].GroupID == entry.GroupID && m_table[i].Name == entry.Name)
                return i;
        ADD_FAILURE() << "no entry " << entry.Name.toStdString();
        return 0;
    }

    // The mutant of the record fuzzed, as damage of the sample's file: every
    // one its record's own checks take, and a sample of those they refuse
    // (the opening must refuse them as well).
    void QueueFile(const QByteArray &mutant, const QString &what, bool refusedByTheRecord)
    {
        if (refusedByTheRecord && ++m_refusedSeen % 40 != 0)
            return;
        FuzzFileMutant m;
        m.What = QStringLiteral("%1 %2 %3").arg(m_kindName, m_entry.Name, what);
        m.Records = {{m_entryIndex, mutant}};
        const QString damage = what.section(QLatin1Char(' '), 0, 0);
        const qsizetype tagAt = what.indexOf(QLatin1String("(tag "));
        const int tag = tagAt >= 0 ? what.mid(tagAt + 5).section(QLatin1Char(')'), 0, 0).toInt() : -1;
        if (damage == QLatin1String("taken"))
            m.Untellable = FuzzUntellable::ChunkOfAnother;
        else if (FuzzOnlyTheListTells(m_kindName, damage, tag))
            m.Untellable = FuzzUntellable::ListElements;
        else if (mutant.size() == m_original.size())
            m.Untellable = FuzzUntellable::ValueInPlace; // when only values show otherwise
        m.FramingKept = FuzzInPlace(m_original, m_originalFraming, mutant);
        (refusedByTheRecord ? m_fileSamples : m_fileMutants).push_back(std::move(m));
    }

    // The sample's file with the mutant's damage, with a checksum list
    // computed over it or without one.
    QByteArray FileOf(const FuzzFileMutant &m, bool withTheList) const
    {
        QByteArray grown = m_image;
        std::vector<TProjektDBTableItem> table = m_table;
        for (const auto &[index, bytes] : m.Records) {
            table[index].Offset = bytes.isEmpty() ? 0 : qint32(grown.size());
            table[index].Length = qint32(bytes.size());
            grown += bytes;
        }
        if (m.Dropped != size_t(-1))
            table.erase(table.begin() + qsizetype(m.Dropped));
        if (!withTheList)
            std::erase_if(table, [](const TProjektDBTableItem &e) { return IsRecordChecksumsEntry(e); });
        std::vector<TProjektDBTableItem> compact;
        return BuildCompactImage(ContainerKind::Project, grown, table, compact, withTheList);
    }

    // Opens the file as the program does; refused when the opening or its
    // check of the records tells damage, told when it tells data it keeps
    // unread; else its export must be the undamaged file's, or the damage
    // is one no check can tell, or lost.
    void OpenFile(const FuzzFileMutant &m, const QByteArray &file, const QByteArray &original, FuzzFileCounts &counts,
                  ScriptedPrompts &prompts)
    {
        ++counts.Opened;
        const QString name = QStringLiteral("f%1.kxp").arg(++m_filesOpened);
        {
            QFile f(m_folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(file), file.size());
        }
        prompts.Messages.clear();
        std::unique_ptr<TDataModuleForm> project;
        try {
            project = std::make_unique<TDataModuleForm>(m_folder.path() + QLatin1Char('/'), name, false,
                                                        ContainerKind::Project);
        } catch (const Exception &) {
            ++counts.Refused;
            QFile::remove(m_folder.filePath(name));
            return;
        }
        const std::vector<DamagedRecord> damaged = CheckAndMarkContainerRecords(*project);
        const QString unread = Languages().TextOrKey(QStringLiteral("IDS_UNREADDATAKEPT"));
        if (project->IsReadOnly() || !damaged.empty() || !project->TableDamage().isEmpty()) {
            ++counts.Refused;
        } else if (std::any_of(prompts.Messages.begin(), prompts.Messages.end(),
                               [&](const ScriptedPrompts::Shown &s) { return s.Text.startsWith(unread); })) {
            ++counts.ToldUnread;
        } else {
            const QByteArray shown = FuzzFileExport(*project);
            if (shown == original) {
                ++counts.Whole;
            } else {
                // Values changed in place: the same length, and the framing
                // of the record's chunks as it was or only values and texts
                // shown otherwise.
                const bool inPlace = m.Untellable == FuzzUntellable::ValueInPlace
                                     && (m.FramingKept || FuzzSkeleton(shown) == FuzzSkeleton(original));
                const QString impossible = inPlace ? FuzzImpossibleValue(original, shown) : QString();
                if (m.Untellable != FuzzUntellable::None && (m.Untellable != FuzzUntellable::ValueInPlace || inPlace)
                    && impossible.isEmpty()) {
                    ++counts.Untellable[int(m.Untellable)];
                    if (m.Untellable == FuzzUntellable::ValueInPlace && counts.InPlaceCases.size() < 5)
                        counts.InPlaceCases << m.What + QStringLiteral(": ") + FuzzFirstDifference(original, shown);
                } else {
                    ++counts.Lost;
                    if (counts.LostCases.size() < 40)
                        counts.LostCases << m.What + QStringLiteral(": ")
                                                + (impossible.isEmpty() ? FuzzFirstDifference(original, shown) : impossible);
                }
            }
        }
        project->DiscardChanges();
        project.reset();
        QFile::remove(m_folder.filePath(name));
    }

    // Opens the queued damaged files, without the list and with it computed
    // again, in random order (every eighth a sample the records' own checks
    // refuse): at least LeastFilesOpened of them however loaded the machine
    // is, then while the time lasts.
    void OpenFiles(ScriptedPrompts &prompts, qint64 limitMs)
    {
        const QByteArray whole = FuzzFileExport(*Program().Project);
        Program().Project = nullptr;
        QRandomGenerator random(95);
        std::shuffle(m_fileMutants.begin(), m_fileMutants.end(), std::mt19937(random.generate()));
        std::shuffle(m_fileSamples.begin(), m_fileSamples.end(), std::mt19937(random.generate()));
        // The undamaged file, both ways, first: whole, as the sample.
        FuzzFileCounts baseline;
        for (bool withTheList : {false, true})
            OpenFile(FuzzFileMutant{QStringLiteral("undamaged"), {}, size_t(-1), FuzzUntellable::None},
                     FileOf(FuzzFileMutant(), withTheList), whole, baseline, prompts);
        EXPECT_EQ(baseline.Whole, 2) << baseline.LostCases.join(QLatin1Char('\n')).toStdString();
        QElapsedTimer clock;
        clock.start();
        size_t nextMutant = 0, nextSample = 0;
        while ((clock.elapsed() < limitMs || nextMutant + nextSample < size_t(LeastFilesOpened))
               && (nextMutant < m_fileMutants.size() || nextSample < m_fileSamples.size())) {
            const bool sample = nextSample < m_fileSamples.size()
                                && (nextMutant >= m_fileMutants.size() || (nextMutant + nextSample) % 8 == 7);
            const FuzzFileMutant &m = sample ? m_fileSamples[nextSample++] : m_fileMutants[nextMutant++];
            OpenFile(m, FileOf(m, false), whole, m_withoutTheList, prompts);
            OpenFile(m, FileOf(m, true), whole, m_listRecomputed, prompts);
            if (HasFatalFailure())
                return;
        }
        m_filesLeft = int(m_fileMutants.size() - nextMutant + m_fileSamples.size() - nextSample);
    }

    ScopedProgramState m_programState;
    TProjektOptions m_options;
    FuzzCounts m_counts;
    // The sample's file and table; the damaged files made of it, and what
    // opening them found.
    QByteArray m_image;
    std::vector<TProjektDBTableItem> m_table;
    size_t m_entryIndex = 0;
    int m_refusedSeen = 0;
    std::vector<FuzzFileMutant> m_fileMutants;
    std::vector<FuzzFileMutant> m_fileSamples;
    QTemporaryDir m_folder;
    int m_filesOpened = 0;
    int m_filesLeft = 0;
    FuzzFileCounts m_withoutTheList;
    FuzzFileCounts m_listRecomputed;
    // The sample's checksum list, and the entry of the record fuzzed.
    QByteArray m_listRecord;
    TProjektDBTableItem m_entry;
    QByteArray m_originalExport;
    QByteArray m_original;
    std::vector<qint64> m_originalFraming;
    QString m_kindName;
    QElapsedTimer m_clock;
    qint64 m_limitMs = 20000;
};

} // namespace

TEST_F(RecordFuzzTest, NoDamagedRecordOfTheSampleReadsAsWholeAndLosesData)
{
    SampleProject sample;
    ASSERT_TRUE(sample.Open());
    ScriptedPrompts prompts;
    const int rounds = qEnvironmentVariableIsSet("KV_RECORDFUZZ_ROUNDS") ? qEnvironmentVariableIntValue("KV_RECORDFUZZ_ROUNDS") : 60;
    if (qEnvironmentVariableIsSet("KV_RECORDFUZZ_SECONDS"))
        m_limitMs = qint64(qEnvironmentVariableIntValue("KV_RECORDFUZZ_SECONDS")) * 1000;
    m_clock.start();
    // The sample's file was written by a save: it holds the checksum list.
    ASSERT_TRUE(sample.Project->FindItem(RecordChecksumsType, 0, RecordChecksumsName()));
    {
        MyMemoryStream stream;
        sample.Project->ReadCurrentItem(stream);
        m_listRecord = stream.Data();
    }
    ASSERT_FALSE(m_listRecord.isEmpty());
    m_image = sample.Project->Image();
    m_table = sample.Project->Table();

    int count = 0;
    const DBItemKind *kinds = DBItemKinds(&count);
    for (int k = 0; k < count; ++k) {
        const DBItemKind &kind = kinds[k];
        if (kind.FactoryType == FactoryType::None)
            continue;
        std::unique_ptr<DBItem> probe(CreateDBItem(kind.FactoryType));
        if (!probe)
            continue;
        QList<Reference> references;
        sample.Project->ListItems(kind.ItemCode, references);
        std::vector<std::pair<TProjektDBTableItem, QByteArray>> records;
        for (const Reference &ref : references) {
            ASSERT_TRUE(sample.Project->FindItem(kind.ItemCode, ref.GroupID, ref.Name));
            MyMemoryStream stream;
            sample.Project->ReadCurrentItem(stream);
            records.push_back({*sample.Project->CurrentEntry(), stream.Data()});
        }
        for (size_t r = 0; r < records.size(); ++r) {
            // The next record of the kind gives chunks to take.
            const auto &other = records[(r + 1) % records.size()];
            FuzzRecordOf(kind.FactoryType, records[r].first, records[r].second, rounds,
                         records.size() > 1 ? std::pair{other.first.Name, other.second} : std::pair<QString, QByteArray>());
            prompts.Messages.clear();
        }
    }
    // The project's data and options, which are records of their own.
    TProjektDBTableItem entry;
    const auto recordOf = [&](qint16 type) {
        MyMemoryStream stream;
        entry = TProjektDBTableItem();
        if (sample.Project->FindFirstInGroup(type, 0)) {
            sample.Project->ReadCurrentItem(stream);
            entry = *sample.Project->CurrentEntry();
        }
        return stream.Data();
    };
    const QByteArray dataRecord = recordOf(ItemCode::ProjektData);
    FuzzProjectRecord(QStringLiteral("ProjektData"), entry, dataRecord, CheckProjektDataRecord,
                      [](const QByteArray &b) {
                          TProjektData data;
                          MyMemoryStream stream(b);
                          data.ReadStream(stream);
                          XmlDocument document;
                          document.Create(QStringLiteral("Fuzz"));
                          data.WriteXML(document.DocumentElement());
                          return document.Save();
                      },
                      [](const QByteArray &b) {
                          TProjektData data;
                          MyMemoryStream stream(b);
                          return data.ReadStream(stream) && !data.KeptChunks.isEmpty();
                      },
                      rounds, false);
    const QByteArray optionsRecord = recordOf(TProjektOptions::ItemType);
    FuzzProjectRecord(QStringLiteral("ProjektOptions"), entry, optionsRecord, CheckProjektOptionsRecord,
                      [](const QByteArray &b) {
                          TProjektOptions options;
                          MyMemoryStream stream(b);
                          options.ReadFromStream(stream);
                          XmlDocument document;
                          document.Create(QStringLiteral("Fuzz"));
                          options.WriteXML(document.DocumentElement());
                          return document.Save();
                      },
                      [](const QByteArray &b) {
                          TProjektOptions options;
                          MyMemoryStream stream(b);
                          return options.ReadFromStream(stream) && !options.KeptChunks.isEmpty();
                      },
                      rounds, false);
    // The network list, which no item reads: its own check at opening.
    const QByteArray networkRecord = recordOf(NetworkListItemCode);
    ASSERT_FALSE(networkRecord.isEmpty()) << "the sample has no network list";
    FuzzProjectRecord(QStringLiteral("Network"), entry, networkRecord,
                      [](const QByteArray &b) {
                          return b.isEmpty() ? QStringLiteral("empty") : CheckProjectRecordBytes(NetworkListItemCode, b);
                      },
                      [](const QByteArray &b) {
                          std::vector<TNetwork> list;
                          qint16 version = 0;
                          MyMemoryStream stream(b);
                          XmlDocument document;
                          document.Create(QStringLiteral("Fuzz"));
                          try {
                              if (!TNetwork::ReadList(stream, list, version))
                                  return QByteArray("unreadable");
                          } catch (const Exception &) {
                              return QByteArray("raised");
                          }
                          for (const TNetwork &network : list)
                              network.WriteXML(document.DocumentElement());
                          return document.Save();
                      },
                      [](const QByteArray &) { return false; }, rounds, true);
    prompts.Messages.clear();
    std::cout << "records " << m_counts.Records << "\nmutants " << m_counts.Mutants << "\nrefused "
              << m_counts.Refused << " (by the records' own checks " << m_counts.RefusedByOwnChecks
              << ", by the checksum list alone " << m_counts.RefusedByTheListAlone << ")\nread whole "
              << m_counts.ReadWhole << " (of them other bytes than the original's " << m_counts.ReadWholeOtherBytes
              << ")\nlost " << m_counts.Lost << "\nwithout the checksum list: read whole "
              << m_counts.OwnReadWhole << " (unread chunks kept and told " << m_counts.KeptUnread
              << ", raised on use " << m_counts.RaisedOnUse << "), changed in place " << m_counts.ValueChanged
              << ", lost " << m_counts.OwnLost << " (all of damage only the list tells: "
              << m_counts.OwnLostOnlyTheListTells << ")\n";
    for (const auto &[by, n] : m_counts.OwnLostBy)
        std::cout << "  without the list lost, " << by.toStdString() << ": " << n << "\n";
    std::cout << m_clock.elapsed() << " ms\n";
    // The sample has rooms, structures and its building; the damage is seen.
    EXPECT_GE(m_counts.Records, 10);
    EXPECT_EQ(m_counts.Refused + m_counts.ReadWhole, m_counts.Mutants);
    // Nothing is lost in a file with the list: every mutant that differs
    // from its record, values changed in place included, is refused.
    EXPECT_EQ(m_counts.Lost, 0) << m_counts.LostCases.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_counts.ReadWholeOtherBytes, 0);
    EXPECT_GE(m_counts.RefusedByTheListAlone, m_counts.ValueChanged + m_counts.OwnLost);
    // Without the list, the records' own checks refuse most damage by
    // themselves, keep and tell the chunks they do not know, and lose
    // nothing but what the record holds nothing to tell by.
    EXPECT_GT(m_counts.RefusedByOwnChecks, m_counts.Records * 100);
    EXPECT_GT(m_counts.KeptUnread, 0);
    EXPECT_EQ(m_counts.OwnLost - m_counts.OwnLostOnlyTheListTells, 0)
        << m_counts.OwnLostCases.join(QLatin1Char('\n')).toStdString();

    // The same damage as files: without the checksum list (an older
    // program's file, or the list's entry lost), and with the list computed
    // again over the damage (its sums agree with the damaged records). Only
    // the records' own checks, the table's and the network list's can tell
    // it there; besides the mutants above, two whole records of a kind
    // exchanged and each entry dropped.
    for (size_t i = 0; i < m_table.size(); ++i) {
        const TProjektDBTableItem &e = m_table[i];
        if (e.IsDeleted() || IsRecordChecksumsEntry(e))
            continue;
        FuzzFileMutant dropped;
        dropped.What = QStringLiteral("entry %1 \"%2\" (type %3) dropped").arg(i).arg(e.Name).arg(e.Type);
        dropped.Dropped = i;
        dropped.Untellable = FuzzUntellable::EntryDropped;
        m_fileMutants.push_back(dropped);
        for (size_t j = i + 1; j < m_table.size(); ++j) {
            const TProjektDBTableItem &f = m_table[j];
            if (f.Type != e.Type || e.Length == 0 || f.Length == 0)
                continue;
            const QByteArray a = m_image.mid(e.Offset, e.Length), b = m_image.mid(f.Offset, f.Length);
            if (a == b)
                continue;
            FuzzFileMutant exchanged;
            exchanged.What = QStringLiteral("records of \"%1\" and \"%2\" (type %3) exchanged").arg(e.Name, f.Name).arg(e.Type);
            exchanged.Records = {{i, b}, {j, a}};
            exchanged.Untellable = FuzzUntellable::RecordsExchanged;
            m_fileMutants.push_back(exchanged);
            break;
        }
    }
    const qint64 fileLimitMs = qEnvironmentVariableIsSet("KV_RECORDFUZZ_SECONDS")
                                   ? qint64(qEnvironmentVariableIntValue("KV_RECORDFUZZ_SECONDS")) * 1000
                                   : 5000;
    const size_t queued = m_fileMutants.size() + m_fileSamples.size();
    ASSERT_GT(queued, size_t(LeastFilesOpened));
    OpenFiles(prompts, fileLimitMs);
    if (HasFatalFailure())
        return;
    for (const auto &[population, c] : {std::pair{"without the checksum list", &m_withoutTheList},
                                        std::pair{"with the checksum list computed again", &m_listRecomputed}}) {
        std::cout << "files " << population << ": opened " << c->Opened << " of " << queued << " (the records' "
                  << "own checks take " << m_fileMutants.size() << ", a sample of those they refuse " << m_fileSamples.size()
                  << "), refused " << c->Refused << ", told data kept unread " << c->ToldUnread << ", whole "
                  << c->Whole << ", lost " << c->Lost << "\n";
        for (int k = 1; k < FuzzUntellableKinds; ++k)
            std::cout << "  no check can tell, " << FuzzUntellableNames[k] << ": " << c->Untellable[k] << "\n";
        for (const QString &line : c->InPlaceCases)
            std::cout << "    " << line.toStdString() << "\n";
        EXPECT_GT(c->Refused, 0);
        EXPECT_EQ(c->Lost, 0) << population << ":\n" << c->LostCases.join(QLatin1Char('\n')).toStdString();
    }
    std::cout << "files left unopened when the time was up: " << m_filesLeft << "\n";
}

// The opening checks the values of a record as its kind gives them, without
// a document. On every record of the sample and on its damaged forms that
// read, that check tells what the check of the written document tells, word
// for word, with the codes against their sets and against their stored word
// alone; each record of the sample is checked so, none as a document.
TEST_F(RecordFuzzTest, TheValuesAsGivenAreFoundOutOfRangeAsInTheirDocument)
{
    SampleProject sample;
    ASSERT_TRUE(sample.Open());
    ScriptedPrompts prompts;
    const QString root = QStringLiteral("RecordCheck");
    int compared = 0, found = 0, asDocument = 0;
    // The finding both ways, or what writing raised.
    const auto compare = [&](const std::function<void(XmlNode)> &write, const QString &what) {
        for (const bool codeSets : {true, false}) {
            QString byDocument, asGiven;
            try {
                XmlDocument document;
                document.Create(root);
                write(document.DocumentElement());
                byDocument = CheckXmlFieldRanges(document.DocumentElement(), codeSets);
            } catch (const Exception &e) {
                byDocument = QStringLiteral("raised: ") + e.Message();
            }
            try {
                const std::optional<QString> given = CheckWrittenFieldRanges(root, write, codeSets);
                asDocument += !given;
                asGiven = given.value_or(byDocument);
            } catch (const Exception &e) {
                asGiven = QStringLiteral("raised: ") + e.Message();
            }
            EXPECT_EQ(asGiven, byDocument) << what.toStdString();
            ++compared;
            found += !byDocument.isEmpty();
        }
    };
    int count = 0;
    const DBItemKind *kinds = DBItemKinds(&count);
    for (int k = 0; k < count; ++k) {
        const DBItemKind &kind = kinds[k];
        if (kind.FactoryType == FactoryType::None || !std::unique_ptr<DBItem>(CreateDBItem(kind.FactoryType)))
            continue;
        QList<Reference> references;
        sample.Project->ListItems(kind.ItemCode, references);
        for (const Reference &ref : references) {
            ASSERT_TRUE(sample.Project->FindItem(kind.ItemCode, ref.GroupID, ref.Name));
            MyMemoryStream stream;
            sample.Project->ReadCurrentItem(stream);
            const QByteArray bytes = stream.Data();
            const auto check = [&](const QByteArray &record, const QString &what) {
                std::unique_ptr<DBItem> item(CreateDBItem(kind.FactoryType));
                item->SetNameAndID(ref.Name, 1);
                FuzzRecord held;
                held.Entry = record;
                try {
                    if (!item->LoadFromRecord(held))
                        return;
                } catch (const Exception &) {
                    return;
                }
                compare([&](XmlNode r) { item->WriteXML(r, QString()); }, ref.Name + QStringLiteral(": ") + what);
            };
            const int before = asDocument;
            check(bytes, QStringLiteral("as stored"));
            EXPECT_EQ(asDocument, before) << ref.Name.toStdString() << " is checked as a document";
            std::vector<qint64> top, starts;
            FuzzChunksOf(bytes, false, top, starts);
            int nth = 0;
            FuzzMutants(bytes, top, starts, ref.Name, 20, [] { return true; },
                        [&](const QByteArray &mutant, const QByteArray &, const QString &what) {
                            if (nth++ % ComparedMutantStride == 0)
                                check(mutant, what);
                        });
        }
    }
    // The project's data, options and networks as stored.
    for (const qint16 type : {qint16(ItemCode::ProjektData), qint16(TProjektOptions::ItemType), qint16(NetworkListItemCode)}) {
        ASSERT_TRUE(sample.Project->FindFirstInGroup(type, 0));
        MyMemoryStream stream;
        sample.Project->ReadCurrentItem(stream);
        const QByteArray bytes = stream.Data();
        MyMemoryStream in(bytes);
        if (type == ItemCode::ProjektData) {
            TProjektData data;
            ASSERT_TRUE(data.ReadStream(in));
            compare([&](XmlNode r) { data.WriteXML(r); }, QStringLiteral("ProjektData"));
        } else if (type == TProjektOptions::ItemType) {
            TProjektOptions options;
            ASSERT_TRUE(options.ReadFromStream(in));
            compare([&](XmlNode r) { options.WriteEveryStoredValueXML(r); }, QStringLiteral("ProjektOptions"));
        } else {
            std::vector<TNetwork> list;
            qint16 version = 0;
            ASSERT_TRUE(TNetwork::ReadList(in, list, version));
            for (const TNetwork &network : list)
                compare([&](XmlNode r) { network.WriteXML(r); }, network.Name);
        }
    }
    std::cout << "compared " << compared << ", out of range " << found << ", checked as a document " << asDocument
              << "\n";
    EXPECT_GT(found, 1000 / ComparedMutantStride);
    EXPECT_LT(asDocument * 10, compared);
}

// A structure stores its U value and masses from its layers, a room the sums
// over its boundaries: a layer or boundary lost or repeated in the record is
// refused, while the same list with results calculated from it opens.
TEST_F(RecordFuzzTest, ARecordWhoseStoredResultsDoNotFollowFromItsListIsRefused)
{
    SampleProject sample;
    ASSERT_TRUE(sample.Open());
    ScriptedPrompts prompts;
    const QString disagree = Languages().TextOrKey(QStringLiteral("IDS_STOREDRESULTSDISAGREE"));
    struct Case {
        qint16 ItemCode;
        qint16 FactoryType;
        std::function<void(DBItem &)> Recalculate;
    };
    const Case cases[] = {
        {ItemCode::Panel, FactoryType::Panel,
         [](DBItem &item) { CalculateU(dynamic_cast<Panel &>(item), CurrentProjectContext()); }},
        {ItemCode::Room, FactoryType::Room,
         [](DBItem &item) { ASSERT_FALSE(CalculateRoom(dynamic_cast<Room &>(item), Program().ProjektOptions).Failed); }},
    };
    for (const Case &c : cases) {
        QList<Reference> references;
        sample.Project->ListItems(c.ItemCode, references);
        int checked = 0;
        for (const Reference &ref : references) {
            ASSERT_TRUE(sample.Project->FindItem(c.ItemCode, ref.GroupID, ref.Name));
            MyMemoryStream stream;
            sample.Project->ReadCurrentItem(stream);
            const QByteArray bytes = stream.Data();
            std::vector<qint64> top;
            TopLevelChunkStarts(bytes, 2, top);
            std::vector<qint64> elements; // the layers, the boundaries
            for (qint64 at : top)
                if (FuzzShortAt(bytes, at) == 2)
                    elements.push_back(at);
            if (elements.size() < 2)
                continue;
            ++checked;
            const QByteArray element = bytes.mid(elements[0], 4 + FuzzShortAt(bytes, elements[0] + 2));
            QByteArray removed = bytes;
            removed.remove(elements[0], element.size());
            QByteArray repeated = bytes;
            repeated.insert(elements[0], element);
            for (const QByteArray &mutant : {removed, repeated}) {
                const QString problem = CheckItemRecord(c.FactoryType, ref.Name, 1, mutant);
                EXPECT_TRUE(problem.contains(disagree)) << ref.Name.toStdString() << ": " << problem.toStdString();
                // The same list, its results calculated from it: whole.
                std::unique_ptr<DBItem> item(CreateDBItem(c.FactoryType));
                item->SetNameAndID(ref.Name, 1);
                FuzzRecord record;
                record.Entry = mutant;
                ASSERT_TRUE(item->LoadFromRecord(record));
                c.Recalculate(*item);
                MyMemoryStream recalculated;
                item->Save(recalculated, true);
                EXPECT_EQ(CheckItemRecord(c.FactoryType, ref.Name, 1, recalculated.Data()), QString())
                    << ref.Name.toStdString();
            }
        }
        EXPECT_GT(checked, 0) << c.ItemCode;
    }
}

// What may stand in a record once, listed twice, and a room whose record
// ends well after its own chunks, its boundaries cut off: each is refused by
// the record's own check, naming what is wrong.
TEST_F(RecordFuzzTest, AnEntryListedTwiceOrARoomCutOffAfterItsOwnChunksIsRefused)
{
    SampleProject sample;
    ASSERT_TRUE(sample.Open());
    ScriptedPrompts prompts;
    // The record of the first entry of the type that accept takes.
    const auto recordOf = [&](qint16 type, QString &name,
                              const std::function<bool(const QByteArray &)> &accept = [](const QByteArray &) { return true; }) {
        QList<Reference> references;
        sample.Project->ListItems(type, references);
        if (type == NetworkListItemCode && sample.Project->FindFirstInGroup(type, 0))
            references.append(Reference{quint16(type), sample.Project->CurrentEntry()->Name, 0});
        for (const Reference &ref : references) {
            if (!sample.Project->FindItem(type, ref.GroupID, ref.Name))
                continue;
            MyMemoryStream stream;
            sample.Project->ReadCurrentItem(stream);
            name = ref.Name;
            if (accept(stream.Data()))
                return stream.Data();
        }
        return QByteArray();
    };
    // The record with its first top-level chunk of the tag repeated.
    const auto repeated = [](const QByteArray &bytes, std::initializer_list<int> tags, bool networkList) {
        std::vector<qint64> top, starts;
        FuzzChunksOf(bytes, networkList, top, starts);
        for (qint64 at : top)
            if (std::find(tags.begin(), tags.end(), FuzzShortAt(bytes, at)) != tags.end()) {
                QByteArray twice = bytes;
                twice.insert(at, bytes.mid(at, 4 + FuzzShortAt(bytes, at + 2)));
                return twice;
            }
        return QByteArray();
    };
    const QString listedTwice = Languages().TextOrKey(QStringLiteral("IDS_RECORDLISTEDTWICE"));
    const QString disagree = Languages().TextOrKey(QStringLiteral("IDS_STOREDRESULTSDISAGREE"));
    QString name;
    // A building's zone record twice.
    const QByteArray building = recordOf(ItemCode::Building, name, [&](const QByteArray &b) {
        return !repeated(b, {53, 54, 55}, false).isEmpty();
    });
    const QByteArray zoneTwice = repeated(building, {53, 54, 55}, false);
    ASSERT_FALSE(zoneTwice.isEmpty()) << "the sample's building has no zone record";
    EXPECT_EQ(CheckItemRecord(FactoryType::Building, name, 1, building), QString());
    EXPECT_TRUE(CheckItemRecord(FactoryType::Building, name, 1, zoneTwice).contains(listedTwice));
    // A network of the list twice.
    const QByteArray networks = recordOf(NetworkListItemCode, name);
    const QByteArray networkTwice = repeated(networks, {0}, true);
    ASSERT_FALSE(networkTwice.isEmpty());
    EXPECT_EQ(CheckProjectRecordBytes(NetworkListItemCode, networks), QString());
    EXPECT_TRUE(CheckProjectRecordBytes(NetworkListItemCode, networkTwice).contains(listedTwice))
        << CheckProjectRecordBytes(NetworkListItemCode, networkTwice).toStdString();
    // A room ended after its last chunk of its own, before its boundaries.
    const QByteArray room = recordOf(ItemCode::Room, name);
    std::vector<qint64> top, starts;
    FuzzChunksOf(room, false, top, starts);
    const auto boundary = std::find_if(top.begin(), top.end(), [&](qint64 at) { return FuzzShortAt(room, at) == 2; });
    ASSERT_NE(boundary, top.end());
    QByteArray ended = room.left(*boundary);
    ended.append(2, '\0');
    EXPECT_TRUE(CheckItemRecord(FactoryType::Room, name, 1, ended).contains(disagree))
        << CheckItemRecord(FactoryType::Room, name, 1, ended).toStdString();
}

namespace {

// What a reopened project shows: every live entry with its place and the
// XML export of its record as its kind reads it.
QByteArray FuzzProjectExport(TDataModuleForm &project)
{
    QByteArray out;
    for (const TProjektDBTableItem &e : project.Table()) {
        if (e.IsDeleted())
            continue;
        // The top level is group 0 or none (-1) alike.
        out += QStringLiteral("%1/%2/%3/%4:").arg(e.Type).arg(e.GroupID == -1 ? 0 : e.GroupID).arg(e.ID).arg(e.Name).toUtf8();
        const DBItemKind *kind = FindKindByItemCode(e.Type);
        if (kind && FindDBItemMaker(kind->FactoryType) && project.FindItem(e.Type, e.GroupID, e.Name)) {
            std::unique_ptr<DBItem> item(CreateDBItem(kind->FactoryType));
            item->SetNameAndID(e.Name, e.ID);
            out += item->LoadFromRecord(project) ? FuzzItemExport(*item) : QByteArray("unreadable");
        } else if (e.Length > 0) {
            out += project.Image().mid(e.Offset, e.Length);
        }
        out += '\n';
    }
    return out;
}

} // namespace

TEST_F(RecordFuzzTest, NoDamagedItemTableOfTheSampleOpensWhole)
{
    QByteArray image;
    QByteArray original;
    std::vector<TProjektDBTableItem> table;
    QTemporaryDir folder;
    {
        SampleProject sample;
        ASSERT_TRUE(sample.Open());
        image = sample.Project->Image();
        table = sample.Project->Table();
        original = FuzzProjectExport(*sample.Project);
        Program().Project = nullptr;
    }
    ScriptedPrompts prompts;
    ASSERT_EQ(PeekInt32(image, ContainerMagicSize), ContainerHeaderSize);
    qint64 count = 0;
    while (image.at(ContainerHeaderSize + 5 + count * TableRecordSize) != TableBlockEnd)
        ++count;
    ASSERT_GT(count, 10);
    const auto record = [](qint64 n) { return ContainerHeaderSize + 5 + n * TableRecordSize; };
    struct Field {
        const char *Name;
        qint64 At;
        int Size;
    };
    const Field fields[] = {{"state", 0, 1}, {"type", 1, 2}, {"group", 3, 4}, {"name", 7, 2},
                            {"id", 73, 4},   {"offset", 77, 4}, {"length", 81, 4}};
    QRandomGenerator random(79);
    int mutants = 0, refused = 0, readWhole = 0, lost = 0, renamed = 0, moved = 0, renumbered = 0, sharedIds = 0;
    QStringList lostCases;
    // What a changed field may be that the table cannot tell from a real
    // change: a name turned into another, an entry moved into another
    // group that is there or to the top level, an identifier turned into a
    // free one.
    enum class Kind { Damage, Rename, Move, Renumber };
    const auto Undetectable = [&](qint64 fieldAt, const QByteArray &) {
        return fieldAt == 7 ? Kind::Rename : fieldAt == 3 ? Kind::Move : fieldAt == 73 ? Kind::Renumber : Kind::Damage;
    };
    const auto tryFile = [&](const QByteArray &file, const QString &what, Kind kind) {
        ++mutants;
        const QString name = QStringLiteral("t%1.kxp").arg(mutants);
        {
            QFile f(folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        std::unique_ptr<TDataModuleForm> project;
        try {
            project = std::make_unique<TDataModuleForm>(folder.path() + QLatin1Char('/'), name, false,
                                                        ContainerKind::Project);
        } catch (const Exception &) {
            ++refused;
            return;
        }
        if (project->IsReadOnly() || !CheckAndMarkContainerRecords(*project).empty()) {
            ++refused;
        } else {
            ++readWhole;
            if (FuzzProjectExport(*project) != original) {
                // A name turned into another name is a rename: no check of
                // the format can tell it.
                if (kind == Kind::Rename) {
                    ++renamed;
                } else if (kind == Kind::Move) {
                    ++moved;
                } else if (kind == Kind::Renumber) {
                    ++renumbered;
                } else {
                    ++lost;
                    if (lostCases.size() < 20)
                        lostCases << what;
                }
            }
        }
        project->DiscardChanges();
        project.reset();
        QFile::remove(folder.filePath(name));
        prompts.Messages.clear();
    };
    // Every entry; with KV_RECORDFUZZ_TABLE_STRIDE=k every k-th from the
    // first (the sanitizer run's bound).
    const qint64 stride = qMax(1, qEnvironmentVariableIntValue("KV_RECORDFUZZ_TABLE_STRIDE"));
    for (qint64 n = 0; n < count; n += stride) {
        for (const Field &f : fields) {
            const qint64 at = record(n) + f.At;
            QList<quint32> values = {0, 0xFFFFFFFFu, random.generate()};
            if (f.At == 0)
                values = {'D', 'C', 'e', 'X'};
            // Another entry's value of the field; and the identifier of
            // another entry of the same type: two live entries of one id.
            const qint64 other = record((n + 1 + random.bounded(int(count - 1))) % count) + f.At;
            if (f.At == 73) {
                for (qint64 m = 0; m < count; ++m) {
                    const qint64 type = record(n) + 1, otherType = record(m) + 1;
                    if (m == n || image.mid(type, 2) != image.mid(otherType, 2) || image.mid(at, 4) == image.mid(record(m) + 73, 4))
                        continue;
                    QByteArray twice = image;
                    twice.replace(at, 4, image.mid(record(m) + 73, 4));
                    tryFile(twice, QStringLiteral("entry %1 id of entry %2 of its type").arg(n).arg(m), Kind::Damage);
                    break;
                }
            }
            for (quint32 v : values) {
                QByteArray file = image;
                for (int b = 0; b < f.Size; ++b)
                    file[at + b] = char((v >> (8 * b)) & 0xFF);
                if (file != image)
                    tryFile(file, QStringLiteral("entry %1 %2 = %3").arg(n).arg(QLatin1String(f.Name)).arg(v),
                            Undetectable(f.At, file));
            }
            QByteArray copied = image;
            copied.replace(at, f.Size, image.mid(other, f.Size));
            if (copied != image)
                tryFile(copied, QStringLiteral("entry %1 %2 of another").arg(n).arg(QLatin1String(f.Name)),
                        Undetectable(f.At, copied));
            // Off by a little.
            if (f.At >= 73) {
                for (int delta : {-1, 8}) {
                    QByteArray off = image;
                    PokeInt32(off, at, PeekInt32(image, at) + delta);
                    tryFile(off, QStringLiteral("entry %1 %2 %3").arg(n).arg(QLatin1String(f.Name)).arg(delta),
                            Undetectable(f.At, off));
                }
            }
        }
    }
    // A group its own ancestor: its own parent, and a group and its parent
    // that exchanged their identifiers (the child then lies in itself).
    // Moved so, a group is damage, never a move.
    const auto isGroupType = [](qint16 type) {
        int kindCount = 0;
        const DBItemKind *kinds = DBItemKinds(&kindCount);
        for (int k = 0; k < kindCount; ++k)
            if (kinds[k].GroupCode == type && kinds[k].ItemCode != type)
                return type != ItemCode::ProjektData && type != 1;
        return false;
    };
    // Every group; with the stride every k-th group from the first.
    int ownAncestors = 0, groupsSeen = 0;
    for (qint64 n = 0; n < count; ++n) {
        const qint16 type = qFromLittleEndian<qint16>(image.constData() + record(n) + 1);
        if (!isGroupType(type) || groupsSeen++ % stride != 0)
            continue;
        const qint32 id = PeekInt32(image, record(n) + 73), parentID = PeekInt32(image, record(n) + 3);
        QByteArray own = image;
        PokeInt32(own, record(n) + 3, id);
        tryFile(own, QStringLiteral("group entry %1 its own parent").arg(n), Kind::Damage);
        ++ownAncestors;
        for (qint64 m = 0; m < count && parentID > 0; ++m) {
            if (qFromLittleEndian<qint16>(image.constData() + record(m) + 1) != type || PeekInt32(image, record(m) + 73) != parentID)
                continue;
            QByteArray exchanged = image;
            PokeInt32(exchanged, record(n) + 73, parentID);
            PokeInt32(exchanged, record(m) + 73, id);
            tryFile(exchanged, QStringLiteral("group entry %1 and its parent %2 exchanged their ids").arg(n).arg(m), Kind::Damage);
            ++ownAncestors;
        }
    }
    EXPECT_GT(ownAncestors, 0) << "the sample has no group";
    // Each network element given the identifier of a live element of
    // another kind (they share one counter), in a file whose checksum list
    // agrees with the damage and in one without the list: damage, never a
    // renumbering. With the stride every k-th element from the first.
    int elementsSeen = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].IsDeleted() || !IsNetworkElementCode(table[i].Type) || elementsSeen++ % stride != 0)
            continue;
        for (size_t j = 0; j < table.size(); ++j) {
            if (table[j].IsDeleted() || table[j].Type == table[i].Type || !IsNetworkElementCode(table[j].Type))
                continue;
            std::vector<TProjektDBTableItem> shared = table;
            shared[i].ID = table[j].ID;
            for (bool withTheList : {true, false}) {
                if (!withTheList)
                    std::erase_if(shared, [](const TProjektDBTableItem &e) { return IsRecordChecksumsEntry(e); });
                std::vector<TProjektDBTableItem> compact;
                tryFile(BuildCompactImage(ContainerKind::Project, image, shared, compact, withTheList),
                        QStringLiteral("\"%1\" (type %2) given the id of \"%3\" (type %4), %5")
                            .arg(table[i].Name).arg(table[i].Type).arg(table[j].Name).arg(table[j].Type)
                            .arg(withTheList ? QStringLiteral("the list computed again") : QStringLiteral("without the list")),
                        Kind::Damage);
                ++sharedIds;
            }
            break;
        }
    }
    // The header's table offset, and the file cut.
    for (qint32 offset : {0, 19, 21, 4096, qint32(image.size()), qint32(image.size()) + 100, -1}) {
        QByteArray file = image;
        PokeInt32(file, ContainerMagicSize, offset);
        tryFile(file, QStringLiteral("table offset %1").arg(offset), Kind::Damage);
    }
    for (qint64 cut : {qint64(1), qint64(10), qint64(100), image.size() / 2})
        tryFile(image.left(image.size() - cut), QStringLiteral("cut by %1").arg(cut), Kind::Damage);
    std::cout << "tables: mutants " << mutants << ", refused " << refused << ", read whole " << readWhole
              << " (a name turned into another " << renamed << ", moved into another group or to the top level " << moved
              << ", an identifier turned into a free one " << renumbered << "), lost " << lost
              << "; of them groups their own ancestors " << ownAncestors << ", network elements of two kinds with one id "
              << sharedIds << "\n";
    EXPECT_GT(sharedIds, 0) << "the sample has no network elements of two kinds";
    EXPECT_GT(refused, mutants / 2);
    EXPECT_EQ(lost, 0) << lostCases.join(QLatin1Char('\n')).toStdString();
}

// Sizes no catalogue has, stored in the sample built with the starter
// catalogue: a network element's pipe DN (each side of a heat exchanger),
// its pipe's chosen size, its connections' sizes given as DNs, a heat
// exchanger's vessel's size, and the options' smallest pipe sizes, each set
// to a value none of the catalogue's pipes (or tank lines) has, in a file
// that otherwise holds together (its checksum list agrees). The catalogue is a database of its own, so such a file opens;
// each mutant must then be told: refused as damage, or named in the error
// list's entries of stored sizes the catalogue lacks (the element or the
// options' page and the value), and read back as stored, never taken or
// changed without a word. Lost must be 0. The suite opens a bounded share
// of the mutants (at least LeastFilesOpened / 5, then for two seconds; the
// sanitizer run the least only); KV_RECORDFUZZ_SECONDS gives the time, and
// a long run opens them all.
TEST_F(RecordFuzzTest, NoSizeTheCatalogueLacksOpensUntold)
{
    QTemporaryDir sampleDir;
    std::unique_ptr<TDataModuleForm> sample;
    std::unique_ptr<TProjektOptions> sampleOptions;
    ASSERT_TRUE(OpenSampleIn(sampleDir.path() + QStringLiteral("/s/"), sample, sampleOptions));
    ASSERT_TRUE(FindStoredSizeGaps(*sample, sampleOptions.get()).empty()) << "the sample holds the catalogue's sizes";
    m_image = sample->Image();
    m_table = sample->Table();
    DeviceDBHierarchy pipes;
    pipes.SetType(DeviceDBType::Tube);
    pipes.Load(*Program().DeviceDatabase);
    const QList<qint16> catalogueDNs = CatalogueTubeDNs(pipes.ComboNames(true, true));
    ASSERT_FALSE(catalogueDNs.isEmpty());
    QList<qint16> values;
    for (qint16 v : {qint16(7), qint16(11), qint16(33), qint16(99), qint16(300), qint16(3999)})
        if (!catalogueDNs.contains(v))
            values << v;
    ASSERT_GE(values.size(), 4);

    // A mutant: the entry's record replaced, and the value, as the error
    // list quotes it, that the entry must show.
    struct SizeMutant {
        FuzzFileMutant File;
        qint16 Type = 0;
        QString Name;
        QString Shown;
        // Reads the value back from the opened project.
        std::function<QString(TDataModuleForm &, const TProjektOptions &)> Stored;
    };
    std::vector<SizeMutant> mutants;
    const auto indexOf = [&](qint16 type, const QString &name) {
        for (size_t i = 0; i < m_table.size(); ++i)
            if (m_table[i].Type == type && m_table[i].Name == name && !m_table[i].IsDeleted())
                return i;
        ADD_FAILURE() << name.toStdString();
        return size_t(0);
    };
    // Each side of an element: its hydraulic data in a loaded item.
    const auto sidesOf = [](DBItem &item) {
        std::vector<std::pair<QString, THydraulic *>> sides;
        if (auto *changer = dynamic_cast<THeatChanger *>(&item)) {
            sides.push_back({QStringLiteral("primary"), &changer->Primer});
            sides.push_back({QStringLiteral("secondary"), &changer->Secunder});
        } else if (auto *h = dynamic_cast<THydraulic *>(item.GetHydraulic())) {
            sides.push_back({QString(), h});
        }
        return sides;
    };
    // The item of the entry, as the opened project holds it.
    const auto loaded = [](TDataModuleForm &project, qint16 type, const QString &name) {
        std::unique_ptr<DBItem> item;
        QList<Reference> references;
        project.ListItems(type, references);
        for (const Reference &ref : references)
            if (ref.Name == name && project.FindItem(type, ref.GroupID, ref.Name)) {
                item.reset(CreateDBItem(FindKindByItemCode(type)->FactoryType));
                item->SetNameAndID(ref.Name, project.CurrentItemID());
                if (!item->LoadFromRecord(project))
                    item.reset();
            }
        return item;
    };
    // A tank line of the catalogue, for the exchangers' vessels.
    DeviceDBHierarchy tanks;
    tanks.SetType(DeviceDBType::Tank);
    tanks.Load(*Program().DeviceDatabase);
    ASSERT_FALSE(tanks.ComboNames(true, true).isEmpty());
    const QString tankType = tanks.ComboNames(true, true).first();
    const std::unique_ptr<TankDBItem> tankLine = TankDBItem::Find(*Program().DeviceDatabase, tankType);
    ASSERT_NE(tankLine, nullptr);
    int k = 0;
    for (const TProjektDBTableItem &e : m_table) {
        if (e.IsDeleted() || !IsNetworkElementCode(e.Type) || e.Length == 0)
            continue;
        const DBItemKind *kind = FindKindByItemCode(e.Type);
        if (!kind || !FindDBItemMaker(kind->FactoryType))
            continue;
        const qint16 type = e.Type;
        const QString name = e.Name;
        // One field of the item set: the mutant, and how to read the field
        // back.
        const auto add = [&](const QString &what, const QString &shown, const std::function<void(DBItem &)> &set,
                             const std::function<QString(DBItem &)> &get) {
            std::unique_ptr<DBItem> item(CreateDBItem(kind->FactoryType));
            item->SetNameAndID(name, e.ID);
            FuzzRecord record;
            record.Entry = m_image.mid(e.Offset, e.Length);
            ASSERT_TRUE(item->LoadFromRecord(record)) << name.toStdString();
            set(*item);
            FuzzRecord changed;
            ASSERT_TRUE(item->WriteToRecord(changed));
            SizeMutant m;
            m.File.What = QStringLiteral("%1 \"%2\" %3").arg(kind->ClassName, name, what);
            m.File.Records = {{indexOf(type, name), changed.Entry}};
            m.Type = type;
            m.Name = name;
            m.Shown = shown;
            m.Stored = [=, &loaded](TDataModuleForm &project, const TProjektOptions &) {
                std::unique_ptr<DBItem> read = loaded(project, type, name);
                return read ? get(*read) : QStringLiteral("unread");
            };
            mutants.push_back(std::move(m));
        };
        // The same on one side's hydraulic data.
        const auto addOnSide = [&](const QString &what, const QString &shown, size_t side,
                                   const std::function<void(THydraulic &)> &set,
                                   const std::function<QString(const THydraulic &)> &get) {
            add(what, shown, [&](DBItem &item) { set(*sidesOf(item)[side].second); },
                [=, &sidesOf](DBItem &item) { return get(*sidesOf(item)[side].second); });
        };
        std::unique_ptr<DBItem> probe(CreateDBItem(kind->FactoryType));
        {
            FuzzRecord record;
            record.Entry = m_image.mid(e.Offset, e.Length);
            ASSERT_TRUE(probe->LoadFromRecord(record)) << name.toStdString();
        }
        const auto sides = sidesOf(*probe);
        for (size_t side = 0; side < sides.size(); ++side) {
            const THydraulic &h = *sides[side].second;
            const QString at = sides[side].first.isEmpty() ? QString() : sides[side].first + QLatin1Char(' ');
            for (qint16 v : values) {
                addOnSide(at + QStringLiteral("pipe DN = %1").arg(v), QString::number(v), side,
                          [v](THydraulic &x) { x.Tube.DN = v; },
                          [](const THydraulic &x) { return QString::number(x.Tube.DN); });
                const size_t point = size_t(k++ % 2);
                addOnSide(at + QStringLiteral("connection %1 size = %2").arg(point).arg(v), QString::number(v), side,
                          [v, point](THydraulic &x) { x.ConnectionPoint[point].Size = v; },
                          [point](const THydraulic &x) { return QString::number(x.ConnectionPoint[point].Size); });
            }
            // A chosen size of that name the pipe type lacks.
            if (!h.Tube.Type.isEmpty()) {
                const TubeDBItem *tube = TubeCache().Get(h.Tube.Type);
                ASSERT_NE(tube, nullptr) << h.Tube.Type.toStdString();
                const QString size = QStringLiteral("DN%1").arg(values[k % values.size()]);
                ASSERT_LT(tube->FindSubType(size), 0);
                addOnSide(at + QStringLiteral("pipe size = %1").arg(size), size, side,
                          [size](THydraulic &x) { x.Tube.Size = size; }, [](const THydraulic &x) { return x.Tube.Size; });
            }
        }
        // An exchanger's vessel of a catalogue's tank line, of a size the
        // line lacks.
        if (const auto *changer = dynamic_cast<const THeatChanger *>(probe.get()); changer && changer->HasOwnTank())
            for (qint16 v : values) {
                const QString size = QStringLiteral("%1 l").arg(v);
                if (tankLine->FindSubType(size) >= 0)
                    continue;
                add(QStringLiteral("vessel size = %1").arg(size), size,
                    [&](DBItem &item) {
                        auto &tank = dynamic_cast<THeatChanger &>(item).ExpansionTank;
                        tank.Type = tankType;
                        tank.Size = size;
                    },
                    [](DBItem &item) { return dynamic_cast<THeatChanger &>(item).ExpansionTank.Size; });
            }
    }
    ASSERT_FALSE(HasFatalFailure());
    // The options' smallest pipe sizes.
    const size_t optionsIndex = [&] {
        for (size_t i = 0; i < m_table.size(); ++i)
            if (m_table[i].Type == TProjektOptions::ItemType && !m_table[i].IsDeleted())
                return i;
        return size_t(-1);
    }();
    ASSERT_NE(optionsIndex, size_t(-1));
    for (int page = 0; page < HydraulicOptionsKindCount; ++page)
        for (qint16 v : values) {
            TProjektOptions options(CurrentProjektOptionsDefaults());
            MyMemoryStream in(m_image.mid(m_table[optionsIndex].Offset, m_table[optionsIndex].Length));
            ASSERT_TRUE(options.ReadFromStream(in));
            options.Hydraulic(HydraulicOptionsKind(page)).TubeSizeMinimum = v;
            MyMemoryStream out;
            options.WriteToStream(out);
            SizeMutant m;
            m.File.What = QStringLiteral("options page %1 smallest pipe size = %2").arg(page).arg(v);
            m.File.Records = {{optionsIndex, out.Data()}};
            m.Type = TProjektOptions::ItemType;
            m.Name = Languages().TextOrKey(QStringLiteral("IDS_HYDRAULICOPTIONSPAGE+") + QString::number(page));
            m.Shown = QString::number(v);
            m.Stored = [page](TDataModuleForm &, const TProjektOptions &opened) {
                return QString::number(opened.Hydraulic(HydraulicOptionsKind(page)).TubeSizeMinimum);
            };
            mutants.push_back(std::move(m));
        }
    Program().Project = nullptr;

    // Opened in random order: at least a few, then while the time lasts.
    QRandomGenerator random(57);
    std::shuffle(mutants.begin(), mutants.end(), std::mt19937(random.generate()));
    // The sanitizer run, which looks for memory faults on the opening's
    // paths that the other phases walk too, opens the least number only.
#ifdef KV_RECORDFUZZ_SANITIZED
    const qint64 limitMs = 0;
#else
    const qint64 limitMs = qEnvironmentVariableIsSet("KV_RECORDFUZZ_SECONDS")
                               ? qint64(qEnvironmentVariableIntValue("KV_RECORDFUZZ_SECONDS")) * 1000
                               : 2000;
#endif
    const size_t least = size_t(std::max(3, LeastFilesOpened / 5));
    ScriptedPrompts prompts;
    int opened = 0, refused = 0, told = 0, lost = 0;
    QStringList lostCases;
    QElapsedTimer clock;
    clock.start();
    for (const SizeMutant &m : mutants) {
        if (clock.elapsed() >= limitMs && size_t(opened) >= least)
            break;
        ++opened;
        const QString file = QStringLiteral("z%1.kxp").arg(opened);
        {
            QFile f(m_folder.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const QByteArray bytes = FileOf(m.File, true);
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        prompts.Messages.clear();
        std::unique_ptr<TDataModuleForm> project;
        try {
            project = std::make_unique<TDataModuleForm>(m_folder.path() + QLatin1Char('/'), file, false,
                                                        ContainerKind::Project);
        } catch (const Exception &) {
            ++refused;
            QFile::remove(m_folder.filePath(file));
            continue;
        }
        if (project->IsReadOnly() || !CheckAndMarkContainerRecords(*project).empty() || !project->TableDamage().isEmpty()) {
            ++refused;
        } else {
            TProjektOptions options(CurrentProjektOptionsDefaults());
            const bool optionsRead = options.LoadFromProject(*project);
            Program().Project = project.get();
            Program().ProjektOptions = &options;
            const QString quoted = QStringLiteral("„%1”").arg(m.Shown);
            const std::vector<StoredSizeGap> gaps = FindStoredSizeGaps(*project, &options);
            const bool named = std::any_of(gaps.begin(), gaps.end(), [&](const StoredSizeGap &g) {
                return g.ItemType == m.Type && g.Name == m.Name && g.Text.contains(quoted);
            });
            const QString stored = optionsRead ? m.Stored(*project, options) : QStringLiteral("options unread");
            const bool kept = stored == m.Shown;
            if (named && kept) {
                ++told;
            } else {
                ++lost;
                if (lostCases.size() < 20)
                    lostCases << m.File.What + (named ? QStringLiteral(": reads back as ") + stored : QStringLiteral(": not told"));
            }
            Program().Project = nullptr;
            Program().ProjektOptions = &m_options;
        }
        project->DiscardChanges();
        project.reset();
        QFile::remove(m_folder.filePath(file));
    }
    std::cout << "sizes the catalogue lacks: mutants " << mutants.size() << ", opened " << opened << ", refused "
              << refused << ", told " << told << ", lost " << lost << ", " << clock.elapsed() << " ms\n";
    EXPECT_GT(told, 0);
    EXPECT_EQ(lost, 0) << lostCases.join(QLatin1Char('\n')).toStdString();
    sample.reset();
}
