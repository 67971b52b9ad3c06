// Damaged records of the sample project: every stored item of the sample is
// mutated the ways a damaged file breaks a record (an end tag that comes
// early, a tag this version does not know, a length that is off, any two
// bytes overwritten), and no mutant may both read as whole and lose data.
//
// The suite runs a bounded number of random mutants; by hand, more:
//   KV_RECORDFUZZ_ROUNDS=2000 KV_RECORDFUZZ_SECONDS=600 \
//     build/tests/kv_tests_gui --gtest_filter=RecordFuzzTest.*

#include "support/SampleProject.h"
#include "support/TestSupport.h"

#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "core/ItemContainer.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/buildings/BuildingSystem.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"
#include "platform/Xml.h"
#include "storage/ProjektOptions.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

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

int FuzzElementCount(XmlNode node)
{
    int n = 1;
    for (XmlNode child = node.FirstChildElement(); child; child = child.NextSiblingElement())
        n += FuzzElementCount(child);
    return n;
}

// How much of an item its XML form shows: its elements.
int FuzzItemSize(DBItem &item)
{
    XmlDocument document;
    document.Create(QStringLiteral("Fuzz"));
    item.WriteXML(document.DocumentElement(), QString());
    return FuzzElementCount(document.DocumentElement());
}

struct FuzzCounts {
    int Records = 0;
    int Mutants = 0;
    int Refused = 0;
    int ReadWhole = 0;
    int KeptUnread = 0;
    int RaisedOnUse = 0;
    int ValueChanged = 0;
    int Lost = 0;
    QStringList LostCases;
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

    // Loads one mutant; when it reads as whole, it must keep what the
    // original held and survive being written back.
    void Try(qint16 factoryType, const QString &name, const QByteArray &mutant, int originalSize,
             const QByteArray &unknownChunk, const QString &what, bool structural = true)
    {
        ++m_counts.Mutants;
        std::unique_ptr<DBItem> item(CreateDBItem(factoryType));
        item->SetNameAndID(name, 1);
        FuzzRecord record;
        record.Entry = mutant;
        if (!item->LoadFromRecord(record)) {
            ++m_counts.Refused;
            return;
        }
        ++m_counts.ReadWhole;
        try {
            CheckWhole(factoryType, name, *item, originalSize, unknownChunk, what, structural);
        } catch (const Exception &) {
            // Parts kept as stored and read on use (a building's systems)
            // raise when they are used: said, not lost.
            ++m_counts.RaisedOnUse;
        }
    }

    void CheckWhole(qint16 factoryType, const QString &name, DBItem &loaded, int originalSize,
                    const QByteArray &unknownChunk, const QString &what, bool structural)
    {
        DBItem *item = &loaded;
        const auto lost = [&](const char *why) {
            ++m_counts.Lost;
            if (m_counts.LostCases.size() < 20)
                m_counts.LostCases << QStringLiteral("%1 %2: %3").arg(name, what, QLatin1String(why));
        };
        // A chunk of a tag the reader does not know is not shown, but kept.
        // Where the item kept nothing, the bytes changed were no chunk's tag
        // (a block that only looks like chunks): a changed value.
        const bool unknown = !unknownChunk.isEmpty() && !item->KeptChunks().empty();
        if (!unknown && FuzzItemSize(*item) < originalSize) {
            // Two bytes changed inside a value (a kind, a flag that decides
            // which fields follow, a tag turned into another known one)
            // change what the item shows; the format has no check sum to
            // tell that from a real value. A damaged structure must not.
            if (!structural)
                ++m_counts.ValueChanged;
            else
                return lost("fewer elements than the original");
        }
        FuzzRecord saved;
        item->WriteToRecord(saved);
        if (unknown) {
            if (!saved.Entry.contains(unknownChunk))
                return lost("the unread chunk is not written back");
            ++m_counts.KeptUnread;
        }
        std::unique_ptr<DBItem> again(CreateDBItem(factoryType));
        again->SetNameAndID(name, 1);
        if (!again->LoadFromRecord(saved))
            return lost("what was written back does not read");
    }

    void FuzzRecordOf(qint16 factoryType, const QString &name, const QByteArray &bytes, int rounds)
    {
        std::unique_ptr<DBItem> original(CreateDBItem(factoryType));
        original->SetNameAndID(name, 1);
        FuzzRecord record;
        record.Entry = bytes;
        ASSERT_TRUE(original->LoadFromRecord(record)) << name.toStdString();
        ASSERT_TRUE(original->KeptChunks().empty()) << name.toStdString();
        const int size = FuzzItemSize(*original);
        ++m_counts.Records;

        std::vector<qint64> starts;
        FuzzChunkStarts(bytes, 2, bytes.size(), 0, starts);
        for (qint64 at : starts) {
            const QString where = FuzzWhere(bytes, starts, at);
            // An end tag where a chunk began.
            QByteArray early = bytes;
            FuzzSetShort(early, at, 0);
            Try(factoryType, name, early, size, {}, QStringLiteral("early end ") + where);
            // A tag no version wrote.
            QByteArray unknown = bytes;
            FuzzSetShort(unknown, at, 0x7A31);
            const QByteArray chunk = unknown.mid(at, 4 + FuzzShortAt(unknown, at + 2));
            Try(factoryType, name, unknown, size, chunk, QStringLiteral("unknown tag ") + where);
            // A length that is off.
            for (int delta : {-4, -2, -1, 1, 2, 4, 0x4000}) {
                QByteArray off = bytes;
                FuzzSetShort(off, at + 2, quint16(FuzzShortAt(off, at + 2) + delta));
                Try(factoryType, name, off, size, {}, QStringLiteral("length %1 ").arg(delta) + where);
            }
        }
        // Any two bytes, with a value that breaks structure more often than
        // not: 0, all ones, or random.
        QRandomGenerator random(quint32(qHash(name)) ^ quint32(bytes.size()));
        for (int i = 0; i < rounds && m_clock.elapsed() < m_limitMs && bytes.size() > 4; ++i) {
            QByteArray mutant = bytes;
            const qint64 at = 2 + random.bounded(int(bytes.size()) - 3);
            const quint32 pick = random.bounded(3);
            FuzzSetShort(mutant, at, pick == 0 ? 0 : pick == 1 ? 0xFFFF : quint16(random.generate()));
            // A tag may turn into another known one, which reads the chunk
            // as another field: not a structure the reader can tell.
            Try(factoryType, name, mutant, size, {}, QStringLiteral("two bytes ") + FuzzWhere(bytes, starts, at), false);
        }
    }

    ScopedProgramState m_programState;
    TProjektOptions m_options;
    FuzzCounts m_counts;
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
        for (const Reference &ref : references) {
            ASSERT_TRUE(sample.Project->FindItem(kind.ItemCode, ref.GroupID, ref.Name));
            MyMemoryStream stream;
            sample.Project->ReadCurrentItem(stream);
            FuzzRecordOf(kind.FactoryType, ref.Name, stream.Data(), rounds);
            prompts.Messages.clear();
        }
    }
    std::cout << "records " << m_counts.Records << ", mutants " << m_counts.Mutants << ", refused "
              << m_counts.Refused << ", read as whole " << m_counts.ReadWhole << " (unread chunks kept "
              << m_counts.KeptUnread << ", raised on use " << m_counts.RaisedOnUse
              << ", a changed value shows less " << m_counts.ValueChanged << "), lost " << m_counts.Lost << ", " << m_clock.elapsed() << " ms\n";
    // The sample has rooms, structures and its building; the damage is seen.
    EXPECT_GE(m_counts.Records, 10);
    EXPECT_GT(m_counts.Refused, m_counts.Records * 10);
    EXPECT_GT(m_counts.KeptUnread, 0);
    EXPECT_EQ(m_counts.Lost, 0) << m_counts.LostCases.join(QLatin1Char('\n')).toStdString();
}
