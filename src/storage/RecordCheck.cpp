#include "RecordCheck.h"

#include "DataModuleForm.h"
#include "ProjektData.h"
#include "ProjektOptions.h"

#include "core/DBItem.h"
#include "core/Exception.h"
#include "core/FieldRanges.h"
#include "core/ItemContainer.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "platform/Xml.h"

#include <QtEndian>

#include <map>
#include <set>
#include <memory>

namespace {

struct ProjectRecordCheck {
    QString Kind;
    ProjectRecordBytesCheck Check;
};

// The kinds' checks, installed with the kinds into the program state.
struct RecordCheckTables {
    std::map<qint16, StoredResultsCheck> StoredResults;
    std::map<qint16, StoredValuesCheck> StoredValues;
    std::map<qint16, ProjectRecordCheck> ProjectRecords;
    std::map<qint16, ListedOnceCheck> ListedOnce;
};

std::map<qint16, StoredResultsCheck> &StoredResultsChecks()
{
    return Program().Slot<RecordCheckTables>().StoredResults;
}

std::map<qint16, StoredValuesCheck> &StoredValuesChecks()
{
    return Program().Slot<RecordCheckTables>().StoredValues;
}

std::map<qint16, ListedOnceCheck> &ListedOnceChecks()
{
    return Program().Slot<RecordCheckTables>().ListedOnce;
}

std::map<qint16, ProjectRecordCheck> &ProjectRecordChecks()
{
    return Program().Slot<RecordCheckTables>().ProjectRecords;
}


// What the readers would have told the user while a record is checked: the
// check tells it once, with the record's place. Nor does a notice of data
// this version does not read count as told: the opening tells it.
class QuietPrompts : public PromptService {
public:
    int MessageBox(QObject *, const QString &text, int flags, const QString &) override
    {
        Texts << text;
        const int buttons = flags & 0x0F;
        return buttons == MB_OK ? IDOK : buttons == MB_YESNO ? IDNO : IDCANCEL;
    }
    QStringList Texts;

private:
    const UnreadDataNoticesAside m_notices;
};

QString Text(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

// The problem's text with the kind and the offset in the record.
QString Problem(const QString &message, const QString &kind, qint64 offset)
{
    Exception e(message);
    e.AddRecord(kind);
    if (offset >= 0)
        e.SetOffset(offset);
    return e.Text();
}

// A record's place with the version its record claims.
QString VersionPlace(const QString &kind, qint16 version)
{
    return kind + QStringLiteral(", ") + RecordVersionText(version);
}

qint16 VersionWord(const QByteArray &bytes)
{
    return bytes.size() >= 2 ? qFromLittleEndian<qint16>(bytes.constData()) : qint16(0);
}

void SetVersionWord(QByteArray &bytes, qint16 version)
{
    qToLittleEndian<qint16>(version, bytes.data());
}

} // namespace

qint64 FirstDifference(const QByteArray &a, const QByteArray &b)
{
    const qint64 n = std::min(a.size(), b.size());
    for (qint64 i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return n;
}

namespace {

// What a record of an older version than its kind writes holds that that
// version did not write: a chunk its reader stopped inside of (fields a
// later version appended, or bytes changed), a chunk no reader took (one
// that version never wrote), a text in the current form. Each would be lost
// or garbled by reading it as that version, and written back so by the
// next save. Empty for a well-formed record of that version.
QString OlderVersionProblem(const ChunkReadWatch &watch, qint64 unknownChunkAt, const QString &kind, qint16 stored)
{
    const QString place = stored < 0 ? kind : VersionPlace(kind, stored);
    if (!watch.LeftUnread.empty()) {
        const ChunkLeftUnread &c = watch.LeftUnread.front();
        return Problem(Text("IDS_RECORDOLDVERSIONNOTWHOLE"),
                       SafeFormat(Text("IDS_RECORDCHUNKPLACE"), {place, c.Tag}), c.ReadTo);
    }
    if (unknownChunkAt >= 0)
        return Problem(Text("IDS_RECORDOLDVERSIONNOTWHOLE"), place, unknownChunkAt);
    if (!watch.NewFormTexts.empty())
        return Problem(Text("IDS_RECORDOLDVERSIONTEXT"), place, watch.NewFormTexts.front());
    return QString();
}

// The version word of the records the kind writes today: an empty item's.
qint16 CurrentVersionOf(qint16 factoryType)
{
    std::unique_ptr<DBItem> item(CreateDBItem(factoryType));
    if (!item)
        return 0;
    MyMemoryStream stream;
    try {
        item->Save(stream, true);
    } catch (...) {
        return 0;
    }
    return VersionWord(stream.Data());
}

// The record an item writes of itself, its kept chunks put back.
QByteArray Written(DBItem &item)
{
    MyMemoryStream stream;
    item.Save(stream, true);
    return item.WithKeptChunks(stream.Data());
}

std::unique_ptr<DBItem> LoadHeld(qint16 factoryType, const QString &name, qint32 id, const QByteArray &bytes)
{
    std::unique_ptr<DBItem> item(CreateDBItem(factoryType));
    if (!item)
        return nullptr;
    item->SetNameAndID(name, id);
    HeldRecord record(bytes);
    if (!item->LoadFromRecord(record))
        return nullptr;
    return item;
}

// The ranges of what the XML form of a value shows. A record of a newer
// version than the one its kind writes (newer) may hold codes this version
// does not know: its codes are checked against their stored word only.
// The values are checked as the form gives them (CheckWrittenFieldRanges);
// a form only a document takes is checked as a document.
template <typename WriteXml>
QString RangeProblem(const QString &kind, WriteXml write, bool newer = false)
{
    const QString root = QStringLiteral("RecordCheck");
    QString problem;
    try {
        if (std::optional<QString> given = CheckWrittenFieldRanges(root, write, !newer)) {
            problem = *given;
        } else {
            XmlDocument document;
            document.Create(root);
            write(document.DocumentElement());
            problem = CheckXmlFieldRanges(document.DocumentElement(), !newer);
        }
    } catch (const Exception &e) {
        return Problem(e.Message(), kind, -1);
    }
    return problem.isEmpty() ? problem : Problem(problem, kind, -1);
}

// Project options to read the items with where the program has none yet:
// the items' readers may ask for them.
class OptionsWhileChecking {
public:
    OptionsWhileChecking()
    {
        if (!Program().ProjektOptions) {
            m_options = std::make_unique<TProjektOptions>();
            Program().ProjektOptions = m_options.get();
        }
    }
    ~OptionsWhileChecking()
    {
        if (m_options && Program().ProjektOptions == m_options.get())
            Program().ProjektOptions = nullptr;
    }
    OptionsWhileChecking(const OptionsWhileChecking &) = delete;
    OptionsWhileChecking &operator=(const OptionsWhileChecking &) = delete;

private:
    std::unique_ptr<TProjektOptions> m_options;
};

} // namespace

namespace {

QString CheckItem(qint16 factoryType, const QString &name, qint32 id, const QByteArray &bytes, QStringList *unread)
{
    const DBItemKind *kind = FindKindByFactoryType(factoryType);
    QString kindName = (kind ? RecordKindName(QString::fromLatin1(kind->ClassName))
                             : SafeFormat(Text("IDS_RECORDKINDOFTYPE"), {factoryType}))
                       + QStringLiteral(" \"") + name + QLatin1Char('"');
    if (bytes.isEmpty())
        return Problem(Text("IDS_EMPTYRECORD"), kindName, 0);
    const qint16 stored = VersionWord(bytes);
    // Whatever is wrong with a record of an older version, its place says
    // which version it claims; the version written today is known once the
    // record was read, else asked of an empty item.
    const auto placeVersion = [&](qint16 current) {
        const bool older = bytes.size() >= 2 && stored != current;
        if (older && !kindName.endsWith(VersionPlace(QString(), stored)))
            kindName = VersionPlace(kindName, stored);
        return older;
    };
    QuietPrompts quiet;
    const ScopedPromptService scope(&quiet);
    try {
        ChunkReadWatch watch;
        std::unique_ptr<DBItem> item = LoadHeld(factoryType, name, id, bytes);
        if (!item) {
            const bool older = placeVersion(CurrentVersionOf(factoryType));
            if (quiet.Texts.isEmpty())
                return Problem(Text("IDS_DATAREADERROR"), kindName, -1);
            // The reader's text names the record and the offset; of an older
            // version, the version it claims is added.
            return older ? Problem(quiet.Texts.last(), kindName, -1) : quiet.Texts.last();
        }
        const QByteArray again = Written(*item);
        const qint16 current = VersionWord(again);
        placeVersion(current);
        if (stored == current) {
            // Chunks the kind does not know are kept wherever they stood;
            // what it knows must stand as it writes it.
            QByteArray known = bytes;
            for (const QByteArray &chunk : item->KeptChunks())
                if (const qsizetype at = known.indexOf(chunk); at >= 0)
                    known.remove(at, chunk.size());
            MyMemoryStream plain;
            item->Save(plain, true);
            if (known != plain.Data())
                return Problem(Text("IDS_RECORDNOTWHOLE"), kindName, FirstDifference(known, plain.Data()));
            if (!item->KeptChunks().empty() && unread)
                unread->append(kindName);
        } else if (bytes.size() >= 2) {
            // A record of the version written today whose version word was
            // lowered reads as that older version and loses what it holds.
            QByteArray asCurrent = bytes;
            SetVersionWord(asCurrent, current);
            std::unique_ptr<DBItem> other;
            {
                const ChunkReadWatch aside; // what this reading leaves is not the record's
                other = LoadHeld(factoryType, name, id, asCurrent);
            }
            if (other && other->KeptChunks().empty() && again != asCurrent && Written(*other) == asCurrent)
                return Problem(Text("IDS_RECORDVERSIONMISMATCH") + QStringLiteral(" (%1, %2)").arg(stored).arg(current),
                               kindName, 0);
            // Whatever else: a record of an older version is one that
            // version wrote, read by its reader to its last byte.
            const qint64 unknownAt =
                item->KeptChunks().empty() ? -1 : std::max<qint64>(bytes.indexOf(item->KeptChunks().front()), 0);
            if (QString problem = OlderVersionProblem(watch, unknownAt, kindName, -1); !problem.isEmpty())
                return problem;
        }
        if (QString problem =
                RangeProblem(kindName, [&](XmlNode root) { item->WriteXML(root, QString()); }, stored > current);
            !problem.isEmpty())
            return problem;
        if (const auto values = StoredValuesChecks().find(factoryType); values != StoredValuesChecks().end())
            if (const QString problem = values->second(*item); !problem.isEmpty())
                return Problem(Text("IDS_FIELDOUTOFRANGE") + QLatin1Char(' ') + problem, kindName, -1);
        if (const auto once = ListedOnceChecks().find(factoryType); once != ListedOnceChecks().end())
            if (const QString problem = once->second(*item); !problem.isEmpty())
                return Problem(Text("IDS_RECORDLISTEDTWICE") + QLatin1Char(' ') + problem, kindName, -1);
        // Results stored by an older version were computed by its rules:
        // only a record of the version written today must agree with them.
        if (stored == current) {
            const auto check = StoredResultsChecks().find(factoryType);
            if (check != StoredResultsChecks().end())
                if (const QString problem = check->second(*item); !problem.isEmpty())
                    return Problem(Text("IDS_STOREDRESULTSDISAGREE") + QLatin1Char(' ') + problem, kindName, -1);
        }
        return QString();
    } catch (const Exception &e) {
        placeVersion(CurrentVersionOf(factoryType));
        return Problem(e.Message(), kindName, e.Offset());
    }
}

} // namespace

QString CheckItemRecord(qint16 factoryType, const QString &name, qint32 id, const QByteArray &bytes)
{
    return CheckItem(factoryType, name, id, bytes, nullptr);
}

void RegisterStoredResultsCheck(qint16 factoryType, StoredResultsCheck check)
{
    StoredResultsChecks()[factoryType] = std::move(check);
}

void RegisterProjectRecordCheck(qint16 type, const QString &kind, ProjectRecordBytesCheck check)
{
    ProjectRecordChecks()[type] = ProjectRecordCheck{kind, std::move(check)};
}

QString CheckProjectRecordBytes(qint16 type, const QByteArray &bytes)
{
    const auto it = ProjectRecordChecks().find(type);
    if (it == ProjectRecordChecks().end())
        return QString();
    const QString kind = RecordKindName(it->second.Kind);
    if (bytes.isEmpty())
        return Problem(Text("IDS_EMPTYRECORD"), kind, 0);
    QuietPrompts quiet;
    const ScopedPromptService scope(&quiet);
    try {
        const QString problem = it->second.Check(bytes);
        return problem.isEmpty() || problem.contains(kind) ? problem : Problem(problem, kind, -1);
    } catch (const Exception &e) {
        return Problem(e.Message(), e.Record().isEmpty() ? kind : kind + QStringLiteral(", ") + e.Record(), e.Offset());
    }
}

QString OlderVersionRecordProblem(const ChunkReadWatch &watch, const QString &kind, qint16 version)
{
    return OlderVersionProblem(watch, -1, kind, version);
}

void RegisterListedOnceCheck(qint16 factoryType, ListedOnceCheck check)
{
    ListedOnceChecks()[factoryType] = std::move(check);
}

void RegisterStoredValuesCheck(qint16 factoryType, StoredValuesCheck check)
{
    StoredValuesChecks()[factoryType] = std::move(check);
}

QString CheckXmlFormRanges(const QString &kind, const std::function<void(XmlNode)> &write)
{
    return RangeProblem(kind, write);
}

namespace {

// The XML form whose values the range check looks at.
void WriteRangeForm(const TProjektData &data, XmlNode root)
{
    data.WriteXML(root);
}
void WriteRangeForm(const TProjektOptions &options, XmlNode root)
{
    options.WriteEveryStoredValueXML(root);
}

} // namespace

// The check of a record that one object of the program reads whole: the
// project data and the options. Read reads it (false where its reader
// refuses it), Write writes it back, TakeKept takes from a read object the
// chunks it keeps unread (each as stored), so that it then writes only what
// it knows. Kept chunks are told, and the rest of the record is still
// checked whole.
template <class Object, class Read, class Write, class TakeKept>
QString CheckWholeRecord(const QByteArray &bytes, const QString &kindOnly, qint16 version, Read read, Write write,
                         TakeKept takeKept, QStringList *unread)
{
    if (bytes.isEmpty())
        return Problem(Text("IDS_EMPTYRECORD"), kindOnly, 0);
    const qint16 stored = VersionWord(bytes);
    // Whatever is wrong with a record of an older version, its place says
    // which version it claims.
    const QString kind = bytes.size() >= 2 && stored != version ? VersionPlace(kindOnly, stored) : kindOnly;
    QuietPrompts quiet;
    const ScopedPromptService scope(&quiet);
    try {
        const auto readAll = [&](const QByteArray &b, Object &object) {
            MyMemoryStream stream(b);
            if (!read(object, stream))
                return false;
            RequireRecordEnd(stream);
            return true;
        };
        const auto written = [&](const Object &object) {
            MyMemoryStream stream;
            write(object, stream);
            return stream.Data();
        };
        // The record without the chunks the object kept unread, where they
        // stood.
        const auto withoutKept = [](QByteArray b, const std::vector<QByteArray> &kept) {
            for (const QByteArray &chunk : kept)
                if (const qsizetype at = b.indexOf(chunk); at >= 0)
                    b.remove(at, chunk.size());
            return b;
        };
        Object object;
        ChunkReadWatch watch;
        if (!readAll(bytes, object))
            return Problem(quiet.Texts.isEmpty() ? Text("IDS_DATAREADERROR") : quiet.Texts.last(), kind, 0);
        const std::vector<QByteArray> kept = takeKept(object);
        const QByteArray again = written(object);
        if (stored == version) {
            const QByteArray known = withoutKept(bytes, kept);
            if (again != known)
                return Problem(Text("IDS_RECORDNOTWHOLE"), kind, FirstDifference(known, again));
            if (!kept.empty() && unread)
                unread->append(kind);
        } else {
            QByteArray asCurrent = bytes;
            SetVersionWord(asCurrent, version);
            Object other;
            bool asCurrentWhole = false;
            try {
                const ChunkReadWatch aside; // what this reading leaves is not the record's
                asCurrentWhole = readAll(asCurrent, other) && takeKept(other).empty() && written(other) == asCurrent;
            } catch (const Exception &) {
            }
            if (asCurrentWhole && again != asCurrent)
                return Problem(Text("IDS_RECORDVERSIONMISMATCH") + QStringLiteral(" (%1, %2)").arg(stored).arg(version),
                               kind, 0);
            const qint64 unknownAt = kept.empty() ? -1 : std::max<qint64>(bytes.indexOf(kept.front()), 0);
            if (QString problem = OlderVersionProblem(watch, unknownAt, kind, -1); !problem.isEmpty())
                return problem;
        }
        return RangeProblem(kind, [&](XmlNode root) { WriteRangeForm(object, root); }, stored > version);
    } catch (const Exception &e) {
        return Problem(e.Message(), kind, e.Offset());
    }
}

namespace {

// The chunks of a run of whole chunks (tag, length, body each).
std::vector<QByteArray> SplitChunks(const QByteArray &run)
{
    std::vector<QByteArray> chunks;
    for (qsizetype at = 0; at + 4 <= run.size();) {
        const qsizetype size = 4 + qFromLittleEndian<quint16>(run.constData() + at + 2);
        chunks.push_back(run.mid(at, size));
        at += size;
    }
    return chunks;
}

QString CheckDataRecord(const QByteArray &bytes, QStringList *unread)
{
    return CheckWholeRecord<TProjektData>(
        bytes, RecordKindName(QStringLiteral("ProjektData")), TProjektData::StreamVersion,
        [](TProjektData &data, MyMemoryStream &stream) { return data.ReadStream(stream); },
        [](const TProjektData &data, MyMemoryStream &stream) { data.WriteStream(stream); },
        [](TProjektData &data) {
            std::vector<QByteArray> kept = SplitChunks(data.KeptChunks);
            data.KeptChunks.clear();
            return kept;
        },
        unread);
}

QString CheckOptionsRecord(const QByteArray &bytes, QStringList *unread)
{
    return CheckWholeRecord<TProjektOptions>(
        bytes, RecordKindName(QStringLiteral("ProjektOptions")), TProjektOptions::StreamVersion,
        [](TProjektOptions &options, MyMemoryStream &stream) { return options.ReadFromStream(stream); },
        [](const TProjektOptions &options, MyMemoryStream &stream) { options.WriteToStream(stream); },
        [](TProjektOptions &options) {
            std::vector<QByteArray> kept = SplitChunks(options.KeptChunks);
            options.KeptChunks.clear();
            return kept;
        },
        unread);
}

} // namespace

QString CheckProjektDataRecord(const QByteArray &bytes)
{
    return CheckDataRecord(bytes, nullptr);
}

QString CheckProjektOptionsRecord(const QByteArray &bytes)
{
    return CheckOptionsRecord(bytes, nullptr);
}

namespace {

// The kind's class name of an entry, or empty where no kind takes its type.
QString EntryKindName(const TDataModuleForm &container, const TProjektDBTableItem &e)
{
    const bool project = container.Kind() == ContainerKind::Project;
    if (project && e.Type == ItemCode::ProjektData)
        return QStringLiteral("ProjektData");
    if (project && e.Type == TProjektOptions::ItemType)
        return QStringLiteral("ProjektOptions");
    if (IsRecordChecksumsEntry(e))
        return RecordChecksumsName();
    if (const auto registered = ProjectRecordChecks().find(e.Type); project && registered != ProjectRecordChecks().end())
        return registered->second.Kind;
    if (const DBItemKind *kind = FindKindByItemCode(e.Type))
        return QString::fromLatin1(kind->ClassName);
    return QString();
}

// The kind of an entry's type as a user reads it, from its class name.
QString KindWords(const QString &kind, qint16 type)
{
    return kind.isEmpty() ? SafeFormat(Text("IDS_RECORDKINDOFTYPE"), {type}) : RecordKindName(kind);
}

QString EntryKindWords(const TDataModuleForm &container, const TProjektDBTableItem &e)
{
    return KindWords(EntryKindName(container, e), e.Type);
}

DamagedRecord DamagedEntry(const TDataModuleForm &container, const TProjektDBTableItem &e, const QString &kind,
                           const QString &problem)
{
    DamagedRecord record;
    record.Type = e.Type;
    record.GroupID = e.GroupID;
    record.ID = e.ID;
    record.Name = e.Name;
    record.Kind = kind;
    record.Offset = e.Offset;
    record.Length = e.Length;
    record.Message = problem + QLatin1Char('\n')
                     + RecordPlaceInFile(container.GetFileName(false), KindWords(kind, e.Type), e.Offset, e.Length);
    return record;
}

} // namespace

std::vector<DamagedRecord> CheckRecordChecksumsOf(const TDataModuleForm &container)
{
    std::vector<DamagedRecord> damaged;
    const RecordChecksumFindings findings = CheckRecordChecksums(container.Image(), container.Table());
    if (!findings.HasList)
        return damaged;
    const TProjektDBTableItem *listEntry = nullptr;
    for (const TProjektDBTableItem &e : container.Table())
        if (!e.IsDeleted() && IsRecordChecksumsEntry(e))
            listEntry = &e;
    if (!findings.ListDamage.isEmpty()) {
        damaged.push_back(DamagedEntry(container, *listEntry, RecordChecksumsName(),
                                       Problem(Text("IDS_RECORDCHECKSUMSDAMAGED") + findings.ListDamage,
                                               RecordKindName(RecordChecksumsName()), -1)));
        return damaged;
    }
    for (const RecordChecksumFindings::Mismatch &m : findings.Mismatches) {
        const TProjektDBTableItem &e = *m.Entry;
        const QString what = Text("IDS_RECORDCHECKSUMMISMATCH")
                             + (m.ListedLength != e.Length
                                    ? SafeFormat(Text("IDS_RECORDLENGTHCHANGE"), {m.ListedLength, e.Length})
                                    : QString());
        damaged.push_back(DamagedEntry(
            container, e, EntryKindName(container, e),
            Problem(what, EntryKindWords(container, e) + QStringLiteral(" \"") + e.Name + QLatin1Char('"'), -1)));
    }
    if (!findings.Missing.empty()) {
        QStringList lacking;
        for (const RecordChecksum &c : findings.Missing)
            lacking << SafeFormat(Text("IDS_RECORDCHECKSUMENTRY"), {c.Type, c.GroupID, c.ID, c.Length});
        damaged.push_back(DamagedEntry(container, *listEntry, RecordChecksumsName(),
                                       Problem(Text("IDS_RECORDCHECKSUMMISSING") + QLatin1Char(' ')
                                                   + lacking.join(QStringLiteral("; ")),
                                               RecordKindName(RecordChecksumsName()), -1)));
    }
    if (!findings.Unlisted.empty()) {
        QStringList unlisted;
        for (const TProjektDBTableItem *e : findings.Unlisted)
            unlisted << SafeFormat(Text("IDS_RECORDCHECKSUMUNLISTEDENTRY"),
                                   {EntryKindWords(container, *e), e->Name, e->Type, e->GroupID, e->ID});
        damaged.push_back(DamagedEntry(container, *listEntry, RecordChecksumsName(),
                                       Problem(Text("IDS_RECORDCHECKSUMUNLISTED") + QLatin1Char(' ')
                                                   + unlisted.join(QStringLiteral("; ")),
                                               RecordKindName(RecordChecksumsName()), -1)));
    }
    return damaged;
}

std::vector<DamagedRecord> CheckContainerRecords(TDataModuleForm &container, QStringList *unreadData)
{
    std::vector<DamagedRecord> damaged = CheckRecordChecksumsOf(container);
    // A record its list shows changed is damaged; where its kind's own
    // check says more of what is wrong (an emptied record, a cut one), that
    // is told instead.
    std::map<std::pair<qint16, QString>, size_t> changed;
    const auto keyOf = [](qint16 type, qint32 group, const QString &name) {
        return std::pair{type, QString::number(group) + QLatin1Char('/') + name};
    };
    for (size_t i = 0; i < damaged.size(); ++i)
        if (damaged[i].Type != RecordChecksumsType)
            changed.emplace(keyOf(damaged[i].Type, damaged[i].GroupID, damaged[i].Name), i);
    const OptionsWhileChecking options;
    const QByteArray &image = container.Image();
    const bool project = container.Kind() == ContainerKind::Project;
    for (const TProjektDBTableItem &e : container.Table()) {
        if (e.IsDeleted())
            continue;
        const bool isData = project && e.Type == ItemCode::ProjektData;
        const bool isOptions = project && e.Type == TProjektOptions::ItemType;
        const DBItemKind *kind = isData || isOptions ? nullptr : FindKindByItemCode(e.Type);
        const bool isItem = kind && FindDBItemMaker(kind->FactoryType);
        // A record of the project that a module of its own reads (the
        // network list).
        const auto own = project && !isData && !isOptions && !isItem ? ProjectRecordChecks().find(e.Type)
                                                                     : ProjectRecordChecks().end();
        const bool isOwn = own != ProjectRecordChecks().end();
        if (!isData && !isOptions && !isItem && !isOwn)
            continue;
        QByteArray bytes;
        if (e.Length > 0 && e.Offset >= 0 && qint64(e.Offset) + e.Length <= image.size())
            bytes = QByteArray::fromRawData(image.constData() + e.Offset, e.Length);
        const QString problem = isData      ? CheckDataRecord(bytes, unreadData)
                                : isOptions ? CheckOptionsRecord(bytes, unreadData)
                                : isOwn     ? CheckProjectRecordBytes(e.Type, bytes)
                                            : CheckItem(kind->FactoryType, e.Name, e.ID, bytes, unreadData);
        if (problem.isEmpty())
            continue;
        DamagedRecord record = DamagedEntry(container, e,
                                            isData      ? QStringLiteral("ProjektData")
                                            : isOptions ? QStringLiteral("ProjektOptions")
                                            : isOwn     ? own->second.Kind
                                                        : QString::fromLatin1(kind->ClassName),
                                            problem);
        if (const auto it = changed.find(keyOf(e.Type, e.GroupID, e.Name)); it != changed.end())
            damaged[it->second] = std::move(record);
        else
            damaged.push_back(std::move(record));
    }
    // In table order.
    std::stable_sort(damaged.begin(), damaged.end(), [](const DamagedRecord &a, const DamagedRecord &b) {
        return CompareKeys(a.Type, a.GroupID, a.Name, b.Type, b.GroupID, b.Name) < 0;
    });
    return damaged;
}

QString RecordVersionText(qint16 version)
{
    return SafeFormat(Text("IDS_RECORDVERSION"), {version});
}

QString RecordPlaceInFile(const QString &file, const QString &record, qint64 offset, qint64 length)
{
    return SafeFormat(Text("IDS_RECORDPLACEINFILE"), {file, record, offset, length});
}

QString RecordDamagedText(const TDataModuleForm &container)
{
    return Text(container.HoldsDatabase() ? "IDS_RECORDDAMAGEDDB" : "IDS_RECORDDAMAGED");
}

std::vector<DamagedRecord> CheckAndMarkContainerRecords(TDataModuleForm &container)
{
    // A database keeps the chunks it does not read and writes them back
    // (its items tell them as they read them); only a project opens
    // read-only for them.
    QStringList unread;
    std::vector<DamagedRecord> damaged = CheckContainerRecords(container, container.HoldsDatabase() ? nullptr : &unread);
    for (const DamagedRecord &record : damaged) {
        container.MarkRecordDamaged(record.Type, record.GroupID, record.Name, record.Message);
        if (container.FindItem(record.Type, record.GroupID, record.Name))
            NoteUnreadableRecord(container, record.Name, record.Message);
        const QString text = RecordDamagedText(container) + QLatin1Char('\n') + record.Message;
        if (container.HoldsDatabase())
            container.AddDamageNotice(text);
        ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION, record.Name);
    }
    // Data this version does not read (a newer program's): a save could
    // only write it where this version's writer puts it, or lose what goes
    // with it, so the project opens read-only and stays as it is. Told once
    // for the file, with the records that hold it.
    if (!unread.isEmpty()) {
        const QString text = Text("IDS_UNREADDATAREADONLY") + QLatin1Char('\n') + unread.join(QStringLiteral(", "));
        container.MarkUnreadData(text);
        TellUnreadDataOnce(container.SourceFileName(), text);
    }
    return damaged;
}
