// Damaged project files, one class of damage at a time, each made from the
// sample's file: a record emptied, cut, with a chunk removed, repeated or
// moved, with its version word lowered, a value out of its physical range or
// no number; the item table's fields damaged. Each must be told with its
// place, open read-only, and never be written over.

#include "StoredKinds.h"
#include "support/SampleProject.h"
#include "support/TestSupport.h"

#include "core/BuiltinLanguage.h"
#include "core/Exception.h"
#include "core/FieldRanges.h"
#include "core/ItemContainer.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "hydraulics/network/Network.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/buildings/BuildingSystem.h"
#include "model/fabric/FabricRegistration.h"
#include "model/tables/PanelVariation.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "storage/RecordCheck.h"
#include "platform/Xml.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace {

QByteArray DmgReadFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void DmgWriteFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

quint16 DmgShort(const QByteArray &b, qint64 at)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(b.constData()) + at);
}

// The top-level chunks of a record: start and whole length.
std::vector<std::pair<qint64, qint64>> DmgChunks(const QByteArray &record)
{
    std::vector<qint64> starts;
    TopLevelChunkStarts(record, 2, starts);
    std::vector<std::pair<qint64, qint64>> chunks;
    for (qint64 at : starts)
        chunks.push_back({at, 4 + DmgShort(record, at + 2)});
    return chunks;
}

// The XML form of the item a record reads as; empty when it does not read.
QByteArray DmgItemXml(qint16 factoryType, const QString &name, const QByteArray &record)
{
    std::unique_ptr<DBItem> item(CreateDBItem(factoryType));
    item->SetNameAndID(name, 1);
    HeldRecord held;
    held.Bytes = record;
    if (!item->LoadFromRecord(held))
        return QByteArray();
    XmlDocument document;
    document.Create(QStringLiteral("Item"));
    item->WriteXML(document.DocumentElement(), QString());
    return document.Save();
}

class DamagedProjectTest : public ::testing::Test {
protected:
    DamagedProjectTest()
    {
        RegisterStoredKinds();
        Program().ProjektOptions = &m_options;
        // As the program does: a new project's options record is written.
        InstallProjektOptionsWriters();
    }
    ~DamagedProjectTest() override
    {
        Program().ProjektOptions = nullptr;
        BuildingSystemHooks() = {};
        SetProjectRecordWriters({});
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_sample.Open());
        m_image = m_sample.Project->Image();
        m_table = m_sample.Project->Table();
        Program().Project = nullptr;
        m_sample.Project.reset();
    }

    // The index of the first entry of the type in the sample's table.
    size_t EntryOf(qint16 type) const
    {
        for (size_t i = 0; i < m_table.size(); ++i)
            if (m_table[i].Type == type && m_table[i].Length > 0)
                return i;
        ADD_FAILURE() << "no entry of type " << type;
        return 0;
    }
    QByteArray RecordOf(size_t index) const { return m_image.mid(m_table[index].Offset, m_table[index].Length); }

    // The sample's file with one record replaced, as a save would write it.
    QByteArray WithRecord(size_t index, const QByteArray &record) const
    {
        QByteArray grown = m_image;
        std::vector<TProjektDBTableItem> table = m_table;
        table[index].Offset = record.isEmpty() ? 0 : qint32(grown.size());
        table[index].Length = qint32(record.size());
        grown += record;
        std::vector<TProjektDBTableItem> compact;
        return BuildCompactImage(ContainerKind::Project, grown, table, compact, true);
    }

    // The sample's file with one record replaced, its checksum list as the
    // save of the undamaged record wrote it: what damage to the file's bytes
    // leaves.
    QByteArray WithRecordKeepingTheList(size_t index, const QByteArray &record) const
    {
        QByteArray grown = m_image;
        std::vector<TProjektDBTableItem> table = m_table;
        table[index].Offset = record.isEmpty() ? 0 : qint32(grown.size());
        table[index].Length = qint32(record.size());
        grown += record;
        std::vector<TProjektDBTableItem> compact;
        return BuildCompactImage(ContainerKind::Project, grown, table, compact, false);
    }
    // The sample's file as an older program wrote it: without the list.
    QByteArray WithoutTheList(const QByteArray &image) const
    {
        TableReadProblem problem;
        std::vector<TProjektDBTableItem> table = ReadTable(image, PeekInt32(image, ContainerMagicSize), problem);
        EXPECT_FALSE(problem.Damaged);
        std::erase_if(table, [](const TProjektDBTableItem &e) { return IsRecordChecksumsEntry(e); });
        std::vector<TProjektDBTableItem> compact;
        return BuildCompactImage(ContainerKind::Project, image, table, compact, false);
    }
    // The index of a room whose record holds two chunks of the tag side by
    // side, and where the first of them stands; the record's index -1 when
    // there is none.
    // With two false, the first chunk of the tag.
    std::pair<size_t, qint64> RoomWithTwo(quint16 tag, bool two = true) const
    {
        for (size_t i = 0; i < m_table.size(); ++i) {
            if (m_table[i].Type != ItemCode::Room || m_table[i].Length == 0)
                continue;
            const QByteArray record = RecordOf(i);
            const auto chunks = DmgChunks(record);
            for (size_t c = 0; c < chunks.size(); ++c) {
                if (DmgShort(record, chunks[c].first) != tag)
                    continue;
                if (!two)
                    return {i, chunks[c].first};
                if (c + 1 < chunks.size() && DmgShort(record, chunks[c + 1].first) == tag
                    && record.mid(chunks[c].first, chunks[c].second)
                           != record.mid(chunks[c + 1].first, chunks[c + 1].second))
                    return {i, chunks[c].first};
            }
        }
        return {size_t(-1), -1};
    }

    // Opens the bytes as a project file and checks its records.
    std::unique_ptr<TDataModuleForm> Open(const QByteArray &bytes, std::vector<DamagedRecord> &damaged,
                                          const QString &name = QStringLiteral("damaged.kxp"))
    {
        DmgWriteFile(m_sample.Folder.filePath(name), bytes);
        auto project = std::make_unique<TDataModuleForm>(m_sample.Folder.path() + QLatin1Char('/'), name, false,
                                                         ContainerKind::Project);
        // As the program's opening checks it: as the program's project,
        // which the readers of some kinds read more of.
        Program().Project = project.get();
        damaged = CheckAndMarkContainerRecords(*project);
        Program().Project = nullptr;
        return project;
    }

    // The record at the index must be refused with its place and the
    // project opened read-only; a save and the closing write nothing, and
    // the file opens again with the same damage.
    void ExpectRefused(size_t index, const QByteArray &file, const QString &what, const char *key = nullptr)
    {
        SCOPED_TRACE(what.toStdString());
        m_prompts.Messages.clear();
        std::vector<DamagedRecord> damaged;
        {
            std::unique_ptr<TDataModuleForm> project = Open(file, damaged);
            ASSERT_EQ(damaged.size(), 1u) << (damaged.empty() ? std::string("none") : damaged.back().Message.toStdString());
            const DamagedRecord &d = damaged[0];
            EXPECT_EQ(d.Type, m_table[index].Type);
            EXPECT_EQ(d.Name, m_table[index].Name);
            EXPECT_TRUE(d.Message.contains(QStringLiteral("@ %1").arg(d.Offset))) << d.Message.toStdString();
            if (key) {
                EXPECT_TRUE(d.Message.startsWith(Languages().TextOrKey(QString::fromLatin1(key))))
                    << d.Message.toStdString();
            }
            EXPECT_TRUE(project->IsReadOnly());
            // Told, and listed with the unreadable records of the error list.
            EXPECT_FALSE(m_prompts.Messages.isEmpty());
            EXPECT_TRUE(std::any_of(UnreadableRecords().begin(), UnreadableRecords().end(),
                                    [&](const UnreadableRecord &r) { return r.Name == d.Name && r.Type == d.Type; }));
            // Its kind never gets an empty or partly read record.
            ASSERT_TRUE(project->FindItem(d.Type, d.GroupID, d.Name));
            MyMemoryStream stream;
            EXPECT_THROW(project->ReadCurrentItem(stream), Exception);
            EXPECT_FALSE(project->Save(true));
        }
        EXPECT_EQ(DmgReadFile(m_sample.Folder.filePath(QStringLiteral("damaged.kxp"))), file);
        std::unique_ptr<TDataModuleForm> again = Open(file, damaged);
        EXPECT_EQ(damaged.size(), 1u);
    }

    // The check of one record by itself, as the opening checks it.
    QString CheckRecord(size_t index, const QByteArray &record)
    {
        const TProjektDBTableItem &e = m_table[index];
        if (e.Type == ItemCode::ProjektData)
            return CheckProjektDataRecord(record);
        if (e.Type == TProjektOptions::ItemType)
            return CheckProjektOptionsRecord(record);
        if (e.Type == NetworkListItemCode) {
            // No item reads it: what the opening of the file finds.
            std::vector<DamagedRecord> damaged;
            const ScopedPromptService quiet(nullptr);
            Open(WithRecord(index, record), damaged, QStringLiteral("check.kxp"));
            for (const DamagedRecord &d : damaged)
                if (d.Type == e.Type)
                    return d.Message;
            return QString();
        }
        return CheckItemRecord(FindKindByItemCode(e.Type)->FactoryType, e.Name, e.ID, record);
    }
    // The record of an empty item of the entry's kind.
    QByteArray DefaultRecord(size_t index) const
    {
        const TProjektDBTableItem &e = m_table[index];
        MyMemoryStream stream;
        if (e.Type == ItemCode::ProjektData) {
            TProjektData().WriteStream(stream);
        } else if (e.Type == TProjektOptions::ItemType) {
            TProjektOptions().WriteToStream(stream);
        } else {
            std::unique_ptr<DBItem> item(CreateDBItem(FindKindByItemCode(e.Type)->FactoryType));
            item->Save(stream, true);
        }
        return stream.Data();
    }
    void ExpectRecordRefused(size_t index, const QByteArray &record, const QString &what)
    {
        EXPECT_FALSE(CheckRecord(index, record).isEmpty()) << what.toStdString();
    }

    ScopedProgramState m_programState;
    ScriptedPrompts m_prompts;
    TProjektOptions m_options;
    SampleProject m_sample;
    QByteArray m_image;
    std::vector<TProjektDBTableItem> m_table;
};

} // namespace

TEST_F(DamagedProjectTest, TheUndamagedSampleIsWholeAndOpensWritable)
{
    std::vector<DamagedRecord> damaged;
    std::unique_ptr<TDataModuleForm> project = Open(m_image, damaged, QStringLiteral("whole.kxp"));
    for (const DamagedRecord &d : damaged)
        ADD_FAILURE() << d.Message.toStdString();
    EXPECT_TRUE(project->TableDamage().isEmpty()) << project->TableDamage().toStdString();
    EXPECT_FALSE(project->IsReadOnly());
    EXPECT_TRUE(m_prompts.Messages.isEmpty());
}

TEST_F(DamagedProjectTest, AnEmptiedRecordOfEveryKindIsRefusedAndNeverWrittenOver)
{
    for (qint16 type : {ItemCode::ProjektData, qint16(TProjektOptions::ItemType), ItemCode::Panel, ItemCode::Room,
                        ItemCode::Building}) {
        const size_t index = EntryOf(type);
        ExpectRefused(index, WithRecord(index, QByteArray()), QStringLiteral("emptied, type %1").arg(type),
                      "IDS_EMPTYRECORD");
    }
}

TEST_F(DamagedProjectTest, ARecordCutAtAnyLengthIsRefused)
{
    for (qint16 type : {ItemCode::ProjektData, qint16(TProjektOptions::ItemType), ItemCode::Panel}) {
        const size_t index = EntryOf(type);
        const QByteArray record = RecordOf(index);
        for (qint64 length = 0; length < record.size(); ++length)
            ExpectRecordRefused(index, record.left(length),
                                QStringLiteral("type %1 cut to %2 of %3").arg(type).arg(length).arg(record.size()));
        // The whole file, opened, saved and opened again, for a few.
        for (qint64 length : {qint64(2), record.size() / 2}) {
            ExpectRefused(index, WithRecord(index, record.left(length)),
                          QStringLiteral("type %1 cut to %2 of %3").arg(type).arg(length).arg(record.size()));
            if (HasFailure())
                return;
        }
        ExpectRefused(index, WithRecord(index, record.left(record.size() - 1)), QStringLiteral("last byte cut"));
    }
}

TEST_F(DamagedProjectTest, AChunkRemovedRepeatedOrMovedIsRefused)
{
    for (qint16 type : {ItemCode::ProjektData, qint16(TProjektOptions::ItemType), ItemCode::Panel, ItemCode::Room,
                        ItemCode::Building}) {
        const size_t index = EntryOf(type);
        const QByteArray record = RecordOf(index);
        const auto chunks = DmgChunks(record);
        ASSERT_GE(chunks.size(), 2u) << type;
        const auto tagCount = [&](qint64 at) {
            return std::count_if(chunks.begin(), chunks.end(),
                                 [&](const auto &other) { return DmgShort(record, other.first) == DmgShort(record, at); });
        };
        // The chunks the kind always writes, an empty item's: the others
        // (a list's elements, a system the building has) may be absent.
        const QByteArray empty = DefaultRecord(index);
        std::set<quint16> required;
        for (const auto &chunk : DmgChunks(empty))
            required.insert(DmgShort(empty, chunk.first));
        for (size_t c = 0; c < chunks.size(); ++c) {
            const auto [at, size] = chunks[c];
            // A chunk of a list (a structure's layers) may stand any number
            // of times: the required ones stand once.
            if (tagCount(at) != 1 || !required.count(DmgShort(record, at)))
                continue;
            QByteArray removed = record;
            removed.remove(at, size);
            QByteArray repeated = record;
            repeated.insert(at, record.mid(at, size));
            if (c == 0) {
                // The whole file, opened, saved and opened again, for the first.
                ExpectRefused(index, WithRecord(index, removed), QStringLiteral("type %1, chunk %2 removed").arg(type).arg(c));
                ExpectRefused(index, WithRecord(index, repeated), QStringLiteral("type %1, chunk %2 repeated").arg(type).arg(c));
            }
            ExpectRecordRefused(index, removed, QStringLiteral("type %1, chunk %2 removed").arg(type).arg(c));
            ExpectRecordRefused(index, repeated, QStringLiteral("type %1, chunk %2 repeated").arg(type).arg(c));
            if (c + 1 < chunks.size() && tagCount(chunks[c + 1].first) == 1) {
                const QByteArray first = record.mid(at, size);
                const QByteArray second = record.mid(chunks[c + 1].first, chunks[c + 1].second);
                QByteArray swapped = record;
                swapped.replace(at, size + second.size(), second + first);
                ExpectRecordRefused(index, swapped, QStringLiteral("type %1, chunks %2 and %3 swapped").arg(type).arg(c).arg(c + 1));
            }
            if (HasFailure())
                return;
        }
    }
}

TEST_F(DamagedProjectTest, AVersionWordLoweredByOneIsRefusedWhereTheOlderLayoutReadsItOtherwise)
{
    // The project data's texts are UTF-8 from version 13 on: read as 12 they
    // would be decoded as code page 1250.
    const size_t index = EntryOf(ItemCode::ProjektData);
    QByteArray record = RecordOf(index);
    qToLittleEndian<qint16>(qint16(DmgShort(record, 0) - 1), record.data());
    ExpectRefused(index, WithRecord(index, record), QStringLiteral("project data, version lowered"),
                  "IDS_RECORDVERSIONMISMATCH");
    // Every item kind of the sample: refused, or read as the older version
    // with the same values (the two layouts agree on what it holds).
    for (size_t i = 0; i < m_table.size(); ++i) {
        const TProjektDBTableItem &e = m_table[i];
        if (e.Length < 2 || e.Type == ItemCode::ProjektData || e.Type == TProjektOptions::ItemType
            || !FindKindByItemCode(e.Type))
            continue;
        QByteArray lowered = RecordOf(i);
        qToLittleEndian<qint16>(qint16(DmgShort(lowered, 0) - 1), lowered.data());
        if (!CheckRecord(i, lowered).isEmpty())
            continue;
        const qint16 factory = FindKindByItemCode(e.Type)->FactoryType;
        EXPECT_EQ(DmgItemXml(factory, e.Name, RecordOf(i)), DmgItemXml(factory, e.Name, lowered)) << e.Name.toStdString();
    }
}

TEST_F(DamagedProjectTest, AValueOutsideItsPhysicalRangeOrNoNumberIsRefused)
{
    const size_t index = EntryOf(TProjektOptions::ItemType);
    TProjektOptions options;
    {
        MyMemoryStream stream(RecordOf(index));
        ASSERT_TRUE(options.ReadFromStream(stream));
    }
    const auto written = [](const TProjektOptions &o) {
        MyMemoryStream stream;
        o.WriteToStream(stream);
        return stream.Data();
    };
    struct Case {
        const char *What;
        std::function<void(TProjektOptions &)> Damage;
    };
    const Case cases[] = {
        {"latitude -11228", [](TProjektOptions &o) { o.Energetic.Latitude = -11228; }},
        {"speed -1.9E38", [](TProjektOptions &o) { o.Radiator.Hydraulic.SpeedMax = -1.9e38f; }},
        {"gradient 1.5E12", [](TProjektOptions &o) { o.FloorHeating.Hydraulic.PressureProMeterMax = 1.5e12f; }},
        {"inside 7.8E+30 °C", [](TProjektOptions &o) { o.Heating.InSideTemp = 7.8e30f; }},
    };
    for (const Case &c : cases) {
        TProjektOptions damaged = options;
        c.Damage(damaged);
        ExpectRefused(index, WithRecord(index, written(damaged)), QString::fromLatin1(c.What), "IDS_FIELDOUTOFRANGE");
    }
    // A NAN where a float was: the stream refuses it, reading and writing.
    TProjektOptions nan = options;
    const float marker = 12345.5f;
    nan.Heating.InSideTemp = marker;
    QByteArray record = written(nan);
    const qsizetype at = record.indexOf(QByteArray(reinterpret_cast<const char *>(&marker), 4));
    ASSERT_GE(at, 0);
    qToLittleEndian<quint32>(0x7FC00000u, record.data() + at);
    ExpectRefused(index, WithRecord(index, record), QStringLiteral("NAN"), "IDS_STREAMNOTANUMBER");
    nan.Heating.InSideTemp = std::nanf("");
    EXPECT_THROW(written(nan), Exception);
    nan.Heating.InSideTemp = INFINITY;
    EXPECT_THROW(written(nan), Exception);
}

TEST_F(DamagedProjectTest, TheRangeTableIsLookedUpByClassAndField)
{
    const StoredFieldRange *latitude = FindStoredFieldRange(u"EnergeticMet", u"Latitude");
    ASSERT_TRUE(latitude);
    EXPECT_EQ(latitude->Min, -90);
    EXPECT_EQ(latitude->Max, 90);
    // A field of any class.
    const StoredFieldRange *temperature = FindStoredFieldRange(u"Heating", u"InSideTemp");
    ASSERT_TRUE(temperature);
    EXPECT_EQ(temperature->Min, -100);
    EXPECT_EQ(temperature->Max, 200);
    // A text has none.
    EXPECT_FALSE(FindStoredFieldRange(u"Boundary", u"Name"));
    // A code has the set of its values: a switch is 0 or 1.
    const StoredFieldRange *code = FindStoredFieldRange(u"Heating", u"Calculate");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->Code, StoredCodeSet::Values);
    EXPECT_EQ(code->Min, 0);
    EXPECT_EQ(code->Max, 1);
    EXPECT_FALSE(CheckStoredFieldValue(u"Heating", u"Calculate", 7).isEmpty());
    EXPECT_TRUE(CheckStoredFieldValue(u"Heating", u"InSideTemp", 20).isEmpty());
    EXPECT_FALSE(CheckStoredFieldValue(u"Heating", u"InSideTemp", -101).isEmpty());
    EXPECT_FALSE(CheckStoredFieldValue(u"Any", u"Unranged", std::nan("")).isEmpty());
    EXPECT_FALSE(CheckStoredFieldValue(u"Any", u"Unranged", INFINITY).isEmpty());
    EXPECT_FALSE(CheckStoredFieldValue(u"Layer", u"Thickness", -0.01).isEmpty());
    // A denormal float, of either sign, with a row or without.
    EXPECT_FALSE(CheckStoredFieldValue(u"Layer", u"Thickness", 1.4e-45).isEmpty());
    EXPECT_FALSE(CheckStoredFieldValue(u"Any", u"Unranged", -1e-40).isEmpty());
    EXPECT_TRUE(CheckStoredFieldValue(u"Layer", u"Thickness", 0).isEmpty());
    // Nor a magnitude below 1E-20, which no input gives.
    EXPECT_FALSE(CheckStoredFieldValue(u"Any", u"Unranged", 1.2e-38).isEmpty());
    EXPECT_TRUE(CheckStoredFieldValue(u"Any", u"Unranged", 1e-3).isEmpty());
}

// A denormal is damage in whatever field the XML form holds it, one with a
// row or one without (an attribute, an element's text), in the stored
// records' check and in the strict one alike; a text that reads as a
// number of its own kind is none.
TEST_F(DamagedProjectTest, ADenormalIsDamageInEveryFieldWithARowOrWithout)
{
    struct Case {
        const char *Attribute; // of <Item>, or null
        const char *Leaf;      // an element of its own in <Item>, or null
        const char *Value;
        bool Damage;
    };
    const Case cases[] = {
        {"BioLiquid", nullptr, "5.311E-39", true},   // a row of its own
        {"Unranged", nullptr, "7.2335E-41", true},   // no row
        {"Unranged", nullptr, "-1.4E-45", true},
        {nullptr, "Unranged", "7.2335E-41", true},
        {"Unranged", nullptr, "1E400", true},        // beyond a double
        {"Unranged", nullptr, "1.2E-38", true},     // below 1E-20
        {"Unranged", nullptr, "1.5E-3", false},
        {"Unranged", nullptr, "0", false},
        {"ZipCode", nullptr, "1234", false},
        {nullptr, "Name", "Családi ház", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Attribute ? c.Attribute : c.Leaf) + " = " + c.Value);
        XmlDocument document;
        document.Create(QStringLiteral("RecordCheck"));
        XmlNode item = document.DocumentElement().AddChild(QStringLiteral("EnergyConsumptions"));
        if (c.Attribute)
            item.SetAttribute(QString::fromLatin1(c.Attribute), QString::fromLatin1(c.Value));
        else
            item.AddChild(QString::fromLatin1(c.Leaf)).SetText(QString::fromUtf8(c.Value));
        const QString field = QStringLiteral("EnergyConsumptions.") + QString::fromLatin1(c.Attribute ? c.Attribute : c.Leaf);
        const QString problem = CheckXmlFieldRanges(document.DocumentElement());
        const QString strict = CheckXmlFieldTexts(document.DocumentElement());
        EXPECT_EQ(problem.isEmpty(), !c.Damage) << problem.toStdString();
        EXPECT_EQ(strict.isEmpty(), !c.Damage) << strict.toStdString();
        if (c.Damage) {
            EXPECT_TRUE(problem.startsWith(Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE")))) << problem.toStdString();
            EXPECT_TRUE(problem.contains(field)) << problem.toStdString();
            EXPECT_TRUE(strict.startsWith(field)) << strict.toStdString();
        }
        // What a reader could not take as written is another question.
        EXPECT_TRUE(CheckXmlFieldTexts(document.DocumentElement(), true).isEmpty());
    }
}

namespace {

// Where the fields of the n-th record of the sample's one table block lie.
constexpr qint64 DmgTableRecord(size_t n)
{
    return ContainerHeaderSize + 5 + qint64(n) * TableRecordSize;
}
constexpr qint64 DmgFieldType = 1;
constexpr qint64 DmgFieldGroup = 3;
constexpr qint64 DmgFieldName = 7;
constexpr qint64 DmgFieldID = 73;
constexpr qint64 DmgFieldOffset = 77;
constexpr qint64 DmgFieldLength = 81;

} // namespace

TEST_F(DamagedProjectTest, ADamagedItemTableIsToldWithWhatWasFoundAndOpensReadOnlyWithWhatCanBeRead)
{
    ASSERT_EQ(PeekInt32(m_image, ContainerMagicSize), ContainerHeaderSize);
    std::vector<size_t> rooms;
    for (size_t i = 0; i < m_table.size(); ++i)
        if (m_table[i].Type == ItemCode::Room)
            rooms.push_back(i);
    ASSERT_GE(rooms.size(), 3u);
    const size_t a = rooms[0], b = rooms[1], c = rooms[2];
    size_t group = size_t(-1);
    for (size_t i = 0; i < m_table.size() && group == size_t(-1); ++i)
        if (m_table[i].Type == ItemCode::RoomGroup || m_table[i].Type == ItemCode::PanelGroup)
            group = i;
    ASSERT_NE(group, size_t(-1)) << "the sample has no group";
    // A group within another group of its type, and that parent.
    size_t child = size_t(-1), parent = size_t(-1);
    for (size_t i = 0; i < m_table.size() && parent == size_t(-1); ++i)
        if (m_table[i].Type == ItemCode::RoomGroup && m_table[i].GroupID > 0)
            for (size_t j = 0; j < m_table.size(); ++j)
                if (m_table[j].Type == ItemCode::RoomGroup && m_table[j].ID == m_table[i].GroupID) {
                    child = i;
                    parent = j;
                }
    ASSERT_NE(parent, size_t(-1)) << "the sample has no room group within another";
    // Two elements of the heating network of different kinds.
    size_t section = size_t(-1), consumer = size_t(-1);
    for (size_t i = 0; i < m_table.size(); ++i) {
        if (m_table[i].Type == ItemCode::NormalSection && section == size_t(-1))
            section = i;
        if (m_table[i].Type == ItemCode::Consumer && consumer == size_t(-1))
            consumer = i;
    }
    ASSERT_NE(section, size_t(-1)) << "the sample has no pipe section";
    ASSERT_NE(consumer, size_t(-1)) << "the sample has no consumer";
    const auto poke16 = [](QByteArray &f, qint64 at, qint16 v) { qToLittleEndian<qint16>(v, f.data() + at); };
    const auto poke32 = [](QByteArray &f, qint64 at, qint32 v) { qToLittleEndian<qint32>(v, f.data() + at); };
    struct Case {
        const char *What;
        std::function<void(QByteArray &)> Damage;
        const char *Found; // what the message names; null: a record is refused
    };
    const Case cases[] = {
        {"records overlap", [&](QByteArray &f) { poke32(f, DmgTableRecord(b) + DmgFieldOffset, m_table[a].Offset + 4); },
         "overlap"},
        {"an identifier twice", [&](QByteArray &f) { poke32(f, DmgTableRecord(b) + DmgFieldID, m_table[a].ID); },
         "has the identifier of"},
        {"a consumer given a pipe section's identifier",
         [&](QByteArray &f) { poke32(f, DmgTableRecord(consumer) + DmgFieldID, m_table[section].ID); },
         "has the identifier of"},
        {"an item turned into a group", [&](QByteArray &f) { poke16(f, DmgTableRecord(c) + DmgFieldType, ItemCode::RoomGroup); },
         "holds a record"},
        {"a group that is not there", [&](QByteArray &f) { poke32(f, DmgTableRecord(c) + DmgFieldGroup, 999999); },
         "which is not there"},
        {"a group its own parent", [&](QByteArray &f) { poke32(f, DmgTableRecord(group) + DmgFieldGroup, m_table[group].ID); },
         "its own ancestor"},
        {"a group and its parent that exchanged their identifiers",
         [&](QByteArray &f) {
             poke32(f, DmgTableRecord(child) + DmgFieldID, m_table[parent].ID);
             poke32(f, DmgTableRecord(parent) + DmgFieldID, m_table[child].ID);
         },
         "its own ancestor"},
        {"a control character in a name", [&](QByteArray &f) { poke16(f, DmgTableRecord(c) + DmgFieldName, 1); },
         "control characters"},
        {"a name of 33 characters",
         [&](QByteArray &f) {
             for (qint64 u = 0; u < MaxEntryName + 1; ++u)
                 poke16(f, DmgTableRecord(c) + DmgFieldName + 2 * u, 'A');
         },
         "longer than a name may be"},
        {"a group's name of 33 characters",
         [&](QByteArray &f) {
             for (qint64 u = 0; u < MaxEntryName + 1; ++u)
                 poke16(f, DmgTableRecord(group) + DmgFieldName + 2 * u, 'G');
         },
         "longer than a name may be"},
        {"an entry marked deleted", [&](QByteArray &f) { f[DmgTableRecord(c)] = 'D'; }, "is marked 'D'"},
        {"an end mark that came early", [&](QByteArray &f) { f[DmgTableRecord(c)] = TableBlockEnd; }, "belong to no entry"},
        {"a table offset past the end", [&](QByteArray &f) { poke32(f, ContainerMagicSize, qint32(f.size() + 100)); },
         "lies outside the file"},
        {"a cut file", [&](QByteArray &f) { f.chop(10); }, "lies outside the file"},
        {"a record longer than it is", [&](QByteArray &f) { poke32(f, DmgTableRecord(a) + DmgFieldLength, m_table[a].Length + 8); },
         "overlap"},
        {"a record shorter than it is", [&](QByteArray &f) { poke32(f, DmgTableRecord(a) + DmgFieldLength, m_table[a].Length - 8); },
         nullptr},
        {"an item turned into another kind", [&](QByteArray &f) { poke16(f, DmgTableRecord(c) + DmgFieldType, ItemCode::Panel); },
         nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.What);
        QByteArray file = m_image;
        k.Damage(file);
        m_prompts.Messages.clear();
        std::vector<DamagedRecord> damaged;
        {
            std::unique_ptr<TDataModuleForm> project = Open(file, damaged);
            EXPECT_TRUE(project->IsReadOnly());
            if (k.Found) {
                EXPECT_TRUE(project->TableDamage().contains(QLatin1String(k.Found))) << project->TableDamage().toStdString();
                ASSERT_FALSE(m_prompts.Messages.isEmpty());
                EXPECT_TRUE(m_prompts.Messages[0].Text.startsWith(Languages().TextOrKey(QStringLiteral("IDS_TABLEDAMAGED"))
                                                                  + m_sample.Folder.filePath(QStringLiteral("damaged.kxp"))));
                EXPECT_TRUE(m_prompts.Messages[0].Text.contains(QLatin1String(k.Found)));
            } else {
                EXPECT_FALSE(damaged.empty());
            }
            // What can be read is there: the rooms the damage did not reach.
            QList<Reference> listed;
            project->ListItems(ItemCode::Room, listed);
            const bool endsEarly = k.Damage && std::string(k.What).find("early") != std::string::npos;
            EXPECT_GE(listed.size(), endsEarly ? 2 : qsizetype(rooms.size()) - 1);
            EXPECT_FALSE(project->Save(true));
        }
        // Nothing was written over it.
        EXPECT_EQ(DmgReadFile(m_sample.Folder.filePath(QStringLiteral("damaged.kxp"))), file);
    }
}

// A floor-heating field's identifier stands once in its room, and a room's
// field once in a circuit: twice is damage, naming what stands twice.
TEST_F(DamagedProjectTest, AFloorHeatingFieldGivenTwiceIsRefused)
{
    const auto record = [](DBItem &item) {
        MyMemoryStream stream;
        item.Save(stream, true);
        return stream.Data();
    };
    const QString listedTwice = Languages().TextOrKey(QStringLiteral("IDS_RECORDLISTEDTWICE"));
    struct Case {
        const char *What;
        std::vector<qint16> Ids;
        bool Twice;
    };
    for (const Case &c : {Case{"fields 1 and 2", {1, 2}, false}, Case{"field 1 twice", {1, 1}, true},
                          Case{"fields 3, 4 and 3", {3, 4, 3}, true}}) {
        SCOPED_TRACE(c.What);
        Room room;
        FloorHeatingRound circuit;
        for (const qint16 id : c.Ids) {
            FloorHeatingField field;
            field.FieldID = id;
            room.Fields.push_back(field);
            FloorHeatingRoundField taken;
            taken.RoomID = 5;
            taken.FieldID = id;
            taken.Area = 4;
            circuit.Fields.push_back(taken);
        }
        room.NextFieldID = 5;
        const QString roomProblem = CheckItemRecord(FactoryType::Room, QStringLiteral("Szoba"), 5, record(room));
        const QString circuitProblem =
            CheckItemRecord(FactoryType::FloorHeatingRound, QStringLiteral("Kör"), 7, record(circuit));
        EXPECT_EQ(roomProblem.contains(listedTwice), c.Twice) << roomProblem.toStdString();
        EXPECT_EQ(circuitProblem.contains(listedTwice), c.Twice) << circuitProblem.toStdString();
        if (c.Twice) {
            EXPECT_TRUE(roomProblem.contains(QStringLiteral("FieldID = %1").arg(c.Ids.front()))) << roomProblem.toStdString();
            EXPECT_TRUE(circuitProblem.contains(QLatin1String("RoomID = 5"))) << circuitProblem.toStdString();
        } else {
            EXPECT_EQ(roomProblem, QString());
            EXPECT_EQ(circuitProblem, QString());
        }
    }
}

TEST_F(DamagedProjectTest, FloorHeatingCircuitsAndOnePipeRoundsGetTheRangeChecksOfTheOtherKinds)
{
    const auto record = [](DBItem &item) {
        MyMemoryStream stream;
        item.Save(stream, true);
        return stream.Data();
    };
    const auto problem = [&](qint16 factoryType, DBItem &item) {
        return CheckItemRecord(factoryType, QStringLiteral("Kör"), 7, record(item));
    };
    const QString outOfRange = Languages().TextOrKey(QStringLiteral("IDS_FIELDOUTOFRANGE"));
    FloorHeatingRound circuit;
    circuit.Fields.resize(1);
    circuit.Fields[0].Area = 12;
    circuit.Fields[0].ForwardTemperatureInRound[0] = 35;
    EXPECT_EQ(problem(FactoryType::FloorHeatingRound, circuit), QString());
    for (const auto &[what, damage] : std::initializer_list<std::pair<const char *, std::function<void(FloorHeatingRound &)>>>{
             {"field area", [](FloorHeatingRound &c) { c.Fields[0].Area = -12; }},
             {"forward temperature", [](FloorHeatingRound &c) { c.Fields[0].ForwardTemperatureInRound[0] = 3.5e6f; }},
             {"circuit area", [](FloorHeatingRound &c) { c.Area = 1e30f; }},
         }) {
        FloorHeatingRound damaged = circuit;
        damage(damaged);
        EXPECT_TRUE(problem(FactoryType::FloorHeatingRound, damaged).startsWith(outOfRange)) << what;
    }
    OneTubeRound round;
    round.Radiators.resize(1);
    round.Radiators[0].RoomTemperature = 20;
    EXPECT_EQ(problem(FactoryType::OneTubeRound, round), QString());
    round.Radiators[0].RoomTemperature = -273;
    EXPECT_TRUE(problem(FactoryType::OneTubeRound, round).startsWith(outOfRange));
}

// What a room's record cannot show by itself (two boundaries in another
// order, a radiator lost) the file's checksum list shows: the room is
// refused with its place, the project opens read-only and is never written
// over. A file without the list reads such a room as today.
TEST_F(DamagedProjectTest, ARoomsSwappedBoundariesOrLostRadiatorAreRefusedByTheChecksumList)
{
    {
        const auto [index, at] = RoomWithTwo(2);
        ASSERT_NE(index, size_t(-1)) << "no room with two boundaries";
        const QByteArray record = RecordOf(index);
        const qint64 first = 4 + DmgShort(record, at + 2);
        const qint64 second = 4 + DmgShort(record, at + first + 2);
        QByteArray swapped = record;
        swapped.replace(at, first + second, record.mid(at + first, second) + record.mid(at, first));
        ASSERT_NE(swapped, record);
        // Its own checks cannot tell: the room's sums are the same in any order.
        EXPECT_EQ(CheckRecord(index, swapped), QString());
        // The bytes of the file swapped in place, the length as it was.
        QByteArray file = m_image;
        file.replace(m_table[index].Offset, swapped.size(), swapped);
        ExpectRefused(index, file, QStringLiteral("boundaries swapped"), "IDS_RECORDCHECKSUMMISMATCH");
        std::vector<DamagedRecord> damaged;
        Open(WithoutTheList(file), damaged, QStringLiteral("old.kxp"));
        EXPECT_TRUE(damaged.empty()) << damaged.front().Message.toStdString();
    }
    {
        const auto [index, at] = RoomWithTwo(8, false);
        ASSERT_NE(index, size_t(-1)) << "no room with a radiator";
        const QByteArray record = RecordOf(index);
        QByteArray removed = record;
        removed.remove(at, 4 + DmgShort(record, at + 2));
        EXPECT_EQ(CheckRecord(index, removed), QString());
        ExpectRefused(index, WithRecordKeepingTheList(index, removed), QStringLiteral("radiator removed"),
                      "IDS_RECORDCHECKSUMMISMATCH");
    }
    // Every kind's record, and the records of the project the container
    // alone knows (the networks, the systems library): one byte changed.
    for (qint16 type : {ItemCode::ProjektData, qint16(TProjektOptions::ItemType), ItemCode::Panel, ItemCode::Building,
                        qint16(60), qint16(200)}) {
        size_t index = size_t(-1);
        for (size_t i = 0; i < m_table.size() && index == size_t(-1); ++i)
            if (m_table[i].Type == type && m_table[i].Length > 8)
                index = i;
        if (index == size_t(-1) && (type == 60 || type == 200))
            continue; // the sample holds none
        ASSERT_NE(index, size_t(-1)) << type;
        QByteArray file = m_image;
        const qint64 at = m_table[index].Offset + m_table[index].Length - 5;
        file[at] = char(file[at] ^ 0x01);
        // Refused, by the list or, where they tell it, by the kind's own
        // checks, which say more.
        ExpectRefused(index, file, QStringLiteral("one byte of type %1").arg(type));
        if (HasFailure())
            return;
    }
}

// A file an older program wrote has no list: it opens as before, writable,
// and its save adds the list; opened again, every record is as it was.
TEST_F(DamagedProjectTest, AFileWithoutTheChecksumListOpensAsBeforeAndItsSaveAddsTheList)
{
    const QByteArray old = WithoutTheList(m_image);
    ASSERT_LT(old.size(), m_image.size());
    const auto records = [](const TDataModuleForm &project) {
        std::map<QString, QByteArray> out;
        for (const TProjektDBTableItem &e : project.Table())
            if (!IsRecordChecksumsEntry(e))
                out[QStringLiteral("%1/%2/%3/%4").arg(e.Type).arg(e.GroupID).arg(e.ID).arg(e.Name)] =
                    project.Image().mid(e.Offset, e.Length);
        return out;
    };
    std::map<QString, QByteArray> before;
    {
        std::vector<DamagedRecord> damaged;
        std::unique_ptr<TDataModuleForm> project = Open(old, damaged, QStringLiteral("old.kxp"));
        for (const DamagedRecord &d : damaged)
            ADD_FAILURE() << d.Message.toStdString();
        ASSERT_FALSE(project->IsReadOnly());
        EXPECT_FALSE(project->FindItem(RecordChecksumsType, 0, RecordChecksumsName()));
        before = records(*project);
        // A change undone by the next one, and the save.
        project->CreateItem(ItemCode::Room, 0, QStringLiteral("for a moment"));
        ASSERT_TRUE(project->DeleteItem(ItemCode::Room, 0, QStringLiteral("for a moment")));
        ASSERT_TRUE(project->IsModified());
        ASSERT_TRUE(project->Save());
    }
    const QByteArray saved = DmgReadFile(m_sample.Folder.filePath(QStringLiteral("old.kxp")));
    EXPECT_EQ(saved.size(), m_image.size());
    std::vector<DamagedRecord> damaged;
    std::unique_ptr<TDataModuleForm> project = Open(saved, damaged, QStringLiteral("again.kxp"));
    for (const DamagedRecord &d : damaged)
        ADD_FAILURE() << d.Message.toStdString();
    EXPECT_FALSE(project->IsReadOnly());
    ASSERT_TRUE(project->FindItem(RecordChecksumsType, 0, RecordChecksumsName()));
    const RecordChecksumFindings findings = CheckRecordChecksums(project->Image(), project->Table());
    EXPECT_TRUE(findings.ListUsable);
    EXPECT_TRUE(findings.Mismatches.empty());
    EXPECT_TRUE(findings.Missing.empty());
    EXPECT_TRUE(findings.Unlisted.empty());
    EXPECT_EQ(findings.ListVersion, RecordChecksumsVersion);
    // It has a line for every other live entry, the groups and the items
    // without data too.
    const size_t live = size_t(std::count_if(project->Table().begin(), project->Table().end(),
                                             [](const TProjektDBTableItem &e) { return !e.IsDeleted(); }));
    EXPECT_GT(live, size_t(std::count_if(project->Table().begin(), project->Table().end(),
                                         [](const TProjektDBTableItem &e) { return e.Length > 0; })));
    EXPECT_EQ(project->CurrentEntry()->Length, qint32(10 + (live - 1) * RecordChecksumSize));
    EXPECT_EQ(records(*project), before);
}

// A damaged list is told as damage of the file, and the records are checked
// by their own checks: every one still reads. A list that names a record
// the table lacks is damage too.
TEST_F(DamagedProjectTest, ADamagedChecksumListIsToldAndEveryRecordStillReads)
{
    size_t list = size_t(-1);
    for (size_t i = 0; i < m_table.size(); ++i)
        if (IsRecordChecksumsEntry(m_table[i]))
            list = i;
    ASSERT_NE(list, size_t(-1));
    QByteArray file = m_image;
    file[m_table[list].Offset + 12] = char(file[m_table[list].Offset + 12] ^ 0x40);
    m_prompts.Messages.clear();
    {
        std::vector<DamagedRecord> damaged;
        std::unique_ptr<TDataModuleForm> project = Open(file, damaged);
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(damaged[0].Kind, RecordChecksumsName());
        EXPECT_TRUE(damaged[0].Message.startsWith(Languages().TextOrKey(QStringLiteral("IDS_RECORDCHECKSUMSDAMAGED"))))
            << damaged[0].Message.toStdString();
        EXPECT_TRUE(damaged[0].Message.contains(QStringLiteral("@ %1").arg(m_table[list].Offset)));
        EXPECT_TRUE(project->IsReadOnly());
        EXPECT_FALSE(m_prompts.Messages.isEmpty());
        int read = 0;
        for (const TProjektDBTableItem &e : m_table) {
            const DBItemKind *kind = FindKindByItemCode(e.Type);
            if (!kind || !FindDBItemMaker(kind->FactoryType) || e.Type == ItemCode::ProjektData || e.Type == 1)
                continue;
            ASSERT_TRUE(project->FindItem(e.Type, e.GroupID, e.Name));
            std::unique_ptr<DBItem> item(CreateDBItem(kind->FactoryType));
            item->SetNameAndID(e.Name, e.ID);
            EXPECT_TRUE(item->LoadFromRecord(*project)) << e.Name.toStdString();
            ++read;
        }
        EXPECT_GT(read, 10);
        EXPECT_FALSE(project->Save(true));
    }
    EXPECT_EQ(DmgReadFile(m_sample.Folder.filePath(QStringLiteral("damaged.kxp"))), file);

    // A room gone from the table, the list as it was.
    const size_t room = EntryOf(ItemCode::Room);
    std::vector<TProjektDBTableItem> table = m_table;
    table.erase(table.begin() + std::ptrdiff_t(room));
    std::vector<TProjektDBTableItem> compact;
    const QByteArray lacking = BuildCompactImage(ContainerKind::Project, m_image, table, compact, false);
    std::vector<DamagedRecord> damaged;
    std::unique_ptr<TDataModuleForm> project = Open(lacking, damaged, QStringLiteral("lacking.kxp"));
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].Kind, RecordChecksumsName());
    EXPECT_TRUE(damaged[0].Message.startsWith(Languages().TextOrKey(QStringLiteral("IDS_RECORDCHECKSUMMISSING"))))
        << damaged[0].Message.toStdString();
    EXPECT_TRUE(damaged[0].Message.contains(QStringLiteral("azonosító %1").arg(m_table[room].ID)));
    EXPECT_TRUE(project->IsReadOnly());
}

// Every commit writes the list of its own table into the journal: after
// changes the working copy, opened as a project, is whole, and so is the
// state undo returns to.
TEST_F(DamagedProjectTest, ACommitInTheJournalKeepsTheChecksumListOfItsTable)
{
    std::vector<DamagedRecord> damaged;
    std::unique_ptr<TDataModuleForm> project = Open(m_image, damaged, QStringLiteral("edited.kxp"));
    ASSERT_TRUE(damaged.empty());
    const auto expectWhole = [&](const char *step) {
        SCOPED_TRACE(step);
        const RecordChecksumFindings findings = CheckRecordChecksums(project->Image(), project->Table());
        EXPECT_TRUE(findings.ListUsable);
        EXPECT_TRUE(findings.Mismatches.empty());
        EXPECT_TRUE(findings.Missing.empty());
        EXPECT_TRUE(findings.Unlisted.empty());
        ASSERT_TRUE(project->FindItem(RecordChecksumsType, 0, RecordChecksumsName()));
        const size_t live = size_t(std::count_if(project->Table().begin(), project->Table().end(),
                                                 [](const TProjektDBTableItem &e) { return !e.IsDeleted(); }));
        EXPECT_EQ(project->CurrentEntry()->Length, qint32(10 + (live - 1) * RecordChecksumSize));
        // The working copy holds the journal as it stands.
        const QByteArray copy = DmgReadFile(project->WorkingCopyName());
        ASSERT_EQ(copy, project->Image());
        std::vector<DamagedRecord> found;
        std::unique_ptr<TDataModuleForm> reopened = Open(copy, found, QStringLiteral("copy.kxp"));
        for (const DamagedRecord &d : found)
            ADD_FAILURE() << d.Message.toStdString();
        EXPECT_FALSE(reopened->IsReadOnly());
        EXPECT_EQ(reopened->Table().size(), project->Table().size());
    };
    const size_t room = EntryOf(ItemCode::Room);
    const QString name = m_table[room].Name;
    const qint32 group = m_table[room].GroupID;
    {
        // A room's record written anew, a room renamed, a panel deleted.
        SessionScope session(*project, QStringLiteral("edit"));
        ASSERT_TRUE(project->FindItem(ItemCode::Room, group, name));
        std::unique_ptr<DBItem> item(CreateDBItem(FactoryType::Room));
        item->SetNameAndID(name, m_table[room].ID);
        ASSERT_TRUE(item->LoadFromRecord(*project));
        item->WriteToRecord(*project);
    }
    expectWhole("a room written");
    ASSERT_TRUE(project->RenameItem(ItemCode::Room, group, name, name + QStringLiteral(" 2")));
    expectWhole("a room renamed");
    const size_t panel = EntryOf(ItemCode::Panel);
    ASSERT_TRUE(project->DeleteItem(ItemCode::Panel, m_table[panel].GroupID, m_table[panel].Name));
    expectWhole("a structure deleted");
    ASSERT_TRUE(project->Undo());
    expectWhole("undone");
    project->Pack();
    expectWhole("packed");
    ASSERT_TRUE(project->Save());
    expectWhole("saved");
}

namespace {

// The chunk that stands once in the record and that its kind always writes,
// the last such one: repeated, it reads as it was but is not the record the
// kind writes. -1 when there is none.
std::pair<qint64, qint64> DmgSingleChunk(const QByteArray &record, const QByteArray &emptyRecord)
{
    const auto chunks = DmgChunks(record);
    std::set<quint16> required;
    for (const auto &chunk : DmgChunks(emptyRecord))
        required.insert(DmgShort(emptyRecord, chunk.first));
    for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
        const quint16 tag = DmgShort(record, c->first);
        const auto count = std::count_if(chunks.begin(), chunks.end(),
                                         [&](const auto &other) { return DmgShort(record, other.first) == tag; });
        if (count == 1 && required.count(tag))
            return *c;
    }
    return {-1, 0};
}

QByteArray DmgLowered(QByteArray record)
{
    qToLittleEndian<qint16>(qint16(DmgShort(record, 0) - 1), record.data());
    return record;
}

} // namespace

// A record whose version word claims an older version is a well-formed
// record of that version, or damaged: with a second damage beside the
// word lowered to the newest version of another layout (a chunk repeated, which the record as written today would
// not be whole with), it is refused where the older layout reads it
// otherwise (texts in the old code page, fields a later version appended to
// a chunk, chunks that version never wrote); the project opens read-only
// and nothing is written over it. Every kind of record of the sample.
TEST_F(DamagedProjectTest, ALoweredVersionWordWithASecondDamageIsRefusedInEveryKind)
{
    // What a record reads as: its XML form, empty when it does not read.
    const auto readsAs = [&](size_t index, const QByteArray &record) -> QByteArray {
        const TProjektDBTableItem &e = m_table[index];
        const ScopedPromptService quiet(nullptr);
        try {
            XmlDocument document;
            document.Create(QStringLiteral("Record"));
            MyMemoryStream stream(record);
            if (e.Type == ItemCode::ProjektData) {
                TProjektData data;
                if (!data.ReadStream(stream))
                    return QByteArray();
                data.WriteXML(document.DocumentElement());
            } else if (e.Type == TProjektOptions::ItemType) {
                TProjektOptions options;
                if (!options.ReadFromStream(stream))
                    return QByteArray();
                options.WriteXML(document.DocumentElement());
            } else if (e.Type == NetworkListItemCode) {
                // The version, then a chunk of tag 0 per network.
                const qint16 version = qint16(DmgShort(record, 0));
                for (qint64 at = 2; at + 4 <= record.size() && DmgShort(record, at) == 0;
                     at += 4 + DmgShort(record, at + 2)) {
                    MyMemoryStream body(record.mid(at + 4, DmgShort(record, at + 2)));
                    TNetwork network;
                    if (!network.ReadFromStream(body, version))
                        return QByteArray();
                    network.WriteXML(document.DocumentElement());
                }
            } else {
                return DmgItemXml(FindKindByItemCode(e.Type)->FactoryType, e.Name, record);
            }
            return document.Save();
        } catch (const Exception &) {
            return QByteArray();
        }
    };
    std::set<qint16> seen;
    std::set<qint16> refused;
    for (size_t i = 0; i < m_table.size(); ++i) {
        const TProjektDBTableItem &e = m_table[i];
        const bool isItem = FindKindByItemCode(e.Type) && FindDBItemMaker(FindKindByItemCode(e.Type)->FactoryType);
        if (e.Length < 8 || !seen.insert(e.Type).second
            || !(isItem || e.Type == ItemCode::ProjektData || e.Type == TProjektOptions::ItemType
                 || e.Type == NetworkListItemCode))
            continue;
        const QByteArray record = RecordOf(i);
        // Lowered to the newest older version whose layout differs: where
        // the layouts agree on the record's bytes, it is a record of that
        // version as well, taken and read as it is.
        const QByteArray original = readsAs(i, record);
        ASSERT_FALSE(original.isEmpty()) << e.Type;
        QByteArray lowered = record;
        bool differs = false;
        for (int step = 0; step < 20 && !differs && DmgShort(lowered, 0) > 1; ++step) {
            lowered = DmgLowered(lowered);
            if (CheckRecord(i, lowered).isEmpty())
                EXPECT_EQ(readsAs(i, lowered), original) << "type " << e.Type << ", version " << DmgShort(lowered, 0);
            else
                differs = true;
        }
        if (!differs)
            continue;
        QByteArray damaged = lowered;
        qint64 at = 2;
        if (e.Type == NetworkListItemCode) {
            // Its chunks, one per network, are tagged 0: the first one grown
            // by four bytes.
            const qint64 size = 4 + DmgShort(record, 4);
            damaged.insert(at + size, QByteArray(4, '\0'));
            qToLittleEndian<quint16>(quint16(size), damaged.data() + at + 2);
        } else {
            const auto [single, size] = DmgSingleChunk(record, DefaultRecord(i));
            ASSERT_GE(single, 0) << "type " << e.Type;
            at = single;
            damaged.insert(at, record.mid(at, size));
        }
        const QString what = QStringLiteral("type %1 \"%2\", version lowered, chunk at %3 damaged").arg(e.Type).arg(e.Name).arg(at);
        const QString problem = CheckRecord(i, damaged);
        EXPECT_TRUE(problem.contains(QStringLiteral("változat %1").arg(DmgShort(lowered, 0)))) << what.toStdString() << ": "
                                                                                               << problem.toStdString();
        ExpectRefused(i, WithRecord(i, damaged), what);
        if (HasFailure())
            return;
        refused.insert(e.Type);
    }
    // The kinds whose older layouts differ: the project data's texts, the
    // options' solar hours, the building's chunks.
    for (qint16 type : {ItemCode::ProjektData, qint16(TProjektOptions::ItemType), ItemCode::Building})
        EXPECT_TRUE(refused.count(type)) << type;
}

// The project data's texts are stored in UTF-8 only from version 13: a
// record of 13 whose word says 12 and that is damaged besides (cut texts,
// a chunk repeated) would be read with the texts garbled ("Családi ház" as
// "CsalĂˇdi hĂˇz") and written back so.
TEST_F(DamagedProjectTest, AProjectDataRecordOfTodaysTextsUnderAnOlderWordIsNeverWrittenBackGarbled)
{
    const size_t index = EntryOf(ItemCode::ProjektData);
    const QByteArray record = RecordOf(index);
    const qsizetype accent = record.indexOf(QByteArray("\xC3\xA1"));
    ASSERT_GT(accent, 0) << "the sample's project data holds no accented text";
    const auto [at, size] = DmgSingleChunk(record, DefaultRecord(index));
    ASSERT_GT(at, 0);
    QByteArray repeated = DmgLowered(record);
    repeated.insert(at, record.mid(at, size));
    QByteArray retyped = DmgLowered(record);
    retyped[accent + 1] = 'a'; // no longer UTF-8 there
    for (const auto &[what, damaged] : {std::pair{"a chunk repeated", repeated}, std::pair{"a text's byte changed", retyped}}) {
        ExpectRefused(index, WithRecord(index, damaged), QString::fromLatin1(what), "IDS_RECORDOLDVERSIONTEXT");
        EXPECT_TRUE(CheckRecord(index, damaged).contains(QStringLiteral("Projektadatok, változat 12"))) << what;
    }
}

// A chunk its kind does not know is told, and the project opens read-only
// for it, so that no save moves or drops it; the other chunks of the record
// are still checked whole: beside it, a chunk repeated or grown is refused,
// in the project data, the options and every kind of item alike. Told in
// one box, for the building too, whose check reads the project's buildings.
TEST_F(DamagedProjectTest, AnUnknownChunkIsToldAndKeptAndTheRestOfItsRecordIsStillCheckedWhole)
{
    const QByteArray unknown = QByteArray::fromHex("0903" "0400" "01020304"); // tag 777, four bytes
    // Every kind of record the sample holds but the network list, whose
    // chunks are its networks.
    std::set<qint16> types;
    for (const TProjektDBTableItem &e : m_table)
        if (e.Length > 0 && !IsRecordChecksumsEntry(e) && e.Type != NetworkListItemCode)
            types.insert(e.Type);
    ASSERT_TRUE(types.count(ItemCode::Building));
    for (qint16 type : types) {
        const size_t index = EntryOf(type);
        const QByteArray record = RecordOf(index);
        const auto chunks = DmgChunks(record);
        if (chunks.size() < 3 && type != ItemCode::Building)
            continue; // no chunk between two others to put it before
        ASSERT_GE(chunks.size(), 3u);
        QByteArray withUnknown = record;
        withUnknown.insert(chunks[1].first, unknown);
        {
            SCOPED_TRACE(QStringLiteral("type %1, unknown chunk alone").arg(type).toStdString());
            m_prompts.Messages.clear();
            std::vector<DamagedRecord> damaged;
            std::unique_ptr<TDataModuleForm> project = Open(WithRecord(index, withUnknown), damaged);
            for (const DamagedRecord &d : damaged)
                ADD_FAILURE() << d.Message.toStdString();
            EXPECT_TRUE(project->IsReadOnly());
            EXPECT_EQ(std::count_if(m_prompts.Messages.begin(), m_prompts.Messages.end(), [](const auto &m) {
                return m.Text.startsWith(Languages().TextOrKey(QStringLiteral("IDS_UNREADDATAREADONLY")));
            }), 1);
            // An edit says why it is refused.
            try {
                project->CreateItem(ItemCode::Room, NoID, QStringLiteral("Új szoba"));
                ADD_FAILURE() << "an edit was taken";
            } catch (const Exception &e) {
                EXPECT_TRUE(e.Message().contains(Languages().TextOrKey(QStringLiteral("IDS_UNREADDATAREADONLY"))))
                    << e.Message().toStdString();
            }
            // Read and written back by its kind, the chunk is kept.
            MyMemoryStream again;
            if (type == ItemCode::ProjektData) {
                TProjektData data;
                MyMemoryStream stream(withUnknown);
                ASSERT_TRUE(data.ReadStream(stream));
                data.WriteStream(again);
            } else if (type == TProjektOptions::ItemType) {
                TProjektOptions options;
                MyMemoryStream stream(withUnknown);
                ASSERT_TRUE(options.ReadFromStream(stream));
                options.WriteToStream(again);
            } else {
                std::unique_ptr<DBItem> item(CreateDBItem(FindKindByItemCode(type)->FactoryType));
                ASSERT_TRUE(project->FindItem(type, m_table[index].GroupID, m_table[index].Name));
                ASSERT_TRUE(item->LoadFromRecord(*project));
                MyMemoryStream written;
                item->Save(written, true);
                again.SetData(item->WithKeptChunks(written.Data()));
            }
            EXPECT_TRUE(again.Data().contains(unknown));
            project->DiscardChanges();
        }
        const auto [at, size] = DmgSingleChunk(withUnknown, DefaultRecord(index));
        ASSERT_GT(at, 0);
        QByteArray repeated = withUnknown;
        repeated.insert(at, withUnknown.mid(at, size));
        QByteArray grown = withUnknown;
        grown.insert(at + size, QByteArray("\x11\x22\x33\x44", 4));
        qToLittleEndian<quint16>(quint16(DmgShort(grown, at + 2) + 4), grown.data() + at + 2);
        // The readers of some kinds (a consumer's) meet the damage first and
        // say so; the others' records do not write back the same.
        const bool readerTells = type != ItemCode::ProjektData && type != TProjektOptions::ItemType
                                 && type != ItemCode::Room && type != ItemCode::Building;
        const char *key = readerTells ? nullptr : "IDS_RECORDNOTWHOLE";
        ExpectRefused(index, WithRecord(index, repeated), QStringLiteral("type %1, unknown chunk and a chunk repeated").arg(type),
                      key);
        ExpectRefused(index, WithRecord(index, grown), QStringLiteral("type %1, unknown chunk and a chunk grown").arg(type),
                      key);
        if (HasFailure())
            return;
    }
}

// An emptied record is damage whatever its kind: the network list too,
// which no item reads (emptied, the project's networks would be gone).
TEST_F(DamagedProjectTest, AnEmptiedRecordIsRefusedInEveryKindTheNetworkListToo)
{
    std::set<qint16> types;
    for (const TProjektDBTableItem &e : m_table)
        if (e.Length > 0 && !IsRecordChecksumsEntry(e))
            types.insert(e.Type);
    ASSERT_TRUE(types.count(NetworkListItemCode));
    for (qint16 type : types) {
        const size_t index = EntryOf(type);
        ExpectRefused(index, WithRecord(index, QByteArray()), QStringLiteral("emptied, type %1").arg(type),
                      "IDS_EMPTYRECORD");
        if (HasFailure())
            return;
    }
}

// The network list is read whole when the project opens, not first by the
// export: a record cut, a network repeated or its last byte changed is told
// with its place, and the project opens read-only.
TEST_F(DamagedProjectTest, ADamagedNetworkListIsRefusedWhenTheProjectOpens)
{
    const size_t index = EntryOf(NetworkListItemCode);
    const QByteArray record = RecordOf(index);
    // The list's chunks are tagged 0, one per network, and end with a 1.
    ASSERT_GT(record.size(), 8);
    ASSERT_EQ(DmgShort(record, 2), 0);
    const std::vector<std::pair<qint64, qint64>> chunks = {{2, 4 + DmgShort(record, 4)}};
    QByteArray grown = record;
    grown.insert(chunks[0].first + chunks[0].second, QByteArray(4, '\0'));
    qToLittleEndian<quint16>(quint16(chunks[0].second), grown.data() + chunks[0].first + 2);
    const std::pair<const char *, QByteArray> cases[] = {
        {"cut", record.left(record.size() / 2)},
        {"grown", grown},
        {"lowered", DmgLowered(record)},
    };
    for (const auto &[what, damaged] : cases) {
        ExpectRefused(index, WithRecord(index, damaged), QString::fromLatin1(what));
        if (HasFailure())
            return;
    }
}

// The project's identifier is a UUID or none: one character of it damaged
// is damage of the options' record, not an identifier handed on.
TEST_F(DamagedProjectTest, AProjectIdentifierThatIsNoUUIDIsRefused)
{
    const size_t index = EntryOf(TProjektOptions::ItemType);
    const QByteArray record = RecordOf(index);
    TProjektOptions options;
    MyMemoryStream stream(record);
    ASSERT_TRUE(options.ReadFromStream(stream));
    ASSERT_FALSE(options.UUIDString.isEmpty());
    const QByteArray text = options.UUIDString.toUtf8();
    const qsizetype at = record.indexOf(text);
    ASSERT_GT(at, 0) << "the identifier's bytes in the record";
    for (const qsizetype character : {qsizetype(0), qsizetype(9), text.size() - 1}) {
        QByteArray damaged = record;
        damaged[at + character] = '?';
        ExpectRefused(index, WithRecord(index, damaged), QStringLiteral("'?' at %1").arg(character), "IDS_UUIDNOTAUUID");
    }
}

TEST_F(DamagedProjectTest, ARenovationRowPushedInsideTheRowBeforeItIsRefusedNamingItsOffset)
{
    const size_t index = EntryOf(ItemCode::Building);
    const TProjektDBTableItem &e = m_table[index];
    std::unique_ptr<DBItem> item(CreateDBItem(FactoryType::Building));
    item->SetNameAndID(e.Name, e.ID);
    HeldRecord held(RecordOf(index));
    ASSERT_TRUE(item->LoadFromRecord(held));
    auto *building = dynamic_cast<Building *>(item.get());
    ASSERT_NE(building, nullptr);
    std::vector<PanelRenovationItem> rows(2);
    rows[0].Name = QStringLiteral("Fal");
    rows[1].Name = QStringLiteral("Ablak");
    building->SetRenovationRows(rows);
    MyMemoryStream stream;
    building->Save(stream, true);
    const QByteArray record = stream.Data();
    ASSERT_TRUE(CheckItemRecord(FactoryType::Building, e.Name, e.ID, record).isEmpty())
        << CheckItemRecord(FactoryType::Building, e.Name, e.ID, record).toStdString();

    const auto chunks = DmgChunks(record);
    const auto first = std::find_if(chunks.begin(), chunks.end(), [&](const auto &c) { return DmgShort(record, c.first) == 59; });
    ASSERT_NE(first, chunks.end());
    ASSERT_NE(first + 1, chunks.end());
    ASSERT_EQ(DmgShort(record, (first + 1)->first), 59);
    // The second row's chunk moved to the end of the first's body, the
    // first's length grown over it: a well-formed record of one row fewer.
    QByteArray nested = record;
    const QByteArray second = record.mid((first + 1)->first, (first + 1)->second);
    nested.remove((first + 1)->first, second.size());
    nested.insert(first->first + first->second, second);
    qToLittleEndian<quint16>(quint16(first->second - 4 + second.size()), nested.data() + first->first + 2);
    const QString problem = CheckItemRecord(FactoryType::Building, e.Name, e.ID, nested);
    EXPECT_FALSE(problem.isEmpty()) << "the row read on use would lose the second";
    // Named by the record, the chunk and the place where the first row's
    // record ends (its end tag), with the second row after it.
    EXPECT_TRUE(problem.contains(e.Name)) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("chunk 59"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QString::number(first->first + first->second - 2))) << problem.toStdString();
}
