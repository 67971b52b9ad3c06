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
#include "core/Stream.h"
#include "platform/Xml.h"

#include <QtEndian>

#include <map>
#include <set>
#include <memory>

namespace {

std::map<qint16, StoredResultsCheck> &StoredResultsChecks()
{
    static std::map<qint16, StoredResultsCheck> checks;
    return checks;
}


// What the readers would have told the user while a record is checked: the
// check tells it once, with the record's place.
class QuietPrompts : public PromptService {
public:
    int MessageBox(QObject *, const QString &text, int flags, const QString &) override
    {
        Texts << text;
        const int buttons = flags & 0x0F;
        return buttons == MB_OK ? IDOK : buttons == MB_YESNO ? IDNO : IDCANCEL;
    }
    QStringList Texts;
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

qint16 VersionWord(const QByteArray &bytes)
{
    return bytes.size() >= 2 ? qFromLittleEndian<qint16>(bytes.constData()) : qint16(0);
}

void SetVersionWord(QByteArray &bytes, qint16 version)
{
    qToLittleEndian<qint16>(version, bytes.data());
}

qint64 FirstDifference(const QByteArray &a, const QByteArray &b)
{
    const qint64 n = std::min(a.size(), b.size());
    for (qint64 i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return n;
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

// The ranges of what the XML form of a value shows.
template <typename WriteXml>
QString RangeProblem(const QString &kind, WriteXml write)
{
    XmlDocument document;
    document.Create(QStringLiteral("RecordCheck"));
    try {
        write(document.DocumentElement());
    } catch (const Exception &e) {
        return Problem(e.Message(), kind, -1);
    }
    const QString problem = CheckXmlFieldRanges(document.DocumentElement());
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

QString CheckItemRecord(qint16 factoryType, const QString &name, qint32 id, const QByteArray &bytes)
{
    const DBItemKind *kind = FindKindByFactoryType(factoryType);
    const QString kindName = (kind ? QString::fromLatin1(kind->ClassName) : QString::number(factoryType))
                             + QStringLiteral(" \"") + name + QLatin1Char('"');
    if (bytes.isEmpty())
        return Problem(Text("IDS_EMPTYRECORD"), kindName, 0);
    QuietPrompts quiet;
    const ScopedPromptService scope(&quiet);
    try {
        std::unique_ptr<DBItem> item = LoadHeld(factoryType, name, id, bytes);
        if (!item)
            return quiet.Texts.isEmpty() ? Problem(Text("IDS_DATAREADERROR"), kindName, -1) : quiet.Texts.last();
        const QByteArray again = Written(*item);
        const qint16 stored = VersionWord(bytes);
        const qint16 current = VersionWord(again);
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
        } else if (bytes.size() >= 2) {
            // A record of the version written today whose version word was
            // lowered reads as that older version and loses what it holds.
            QByteArray asCurrent = bytes;
            SetVersionWord(asCurrent, current);
            std::unique_ptr<DBItem> other = LoadHeld(factoryType, name, id, asCurrent);
            if (other && other->KeptChunks().empty() && again != asCurrent && Written(*other) == asCurrent)
                return Problem(Text("IDS_RECORDVERSIONMISMATCH") + QStringLiteral(" (%1, %2)").arg(stored).arg(current),
                               kindName, 0);
        }
        if (QString problem = RangeProblem(kindName, [&](XmlNode root) { item->WriteXML(root, QString()); });
            !problem.isEmpty())
            return problem;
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
        return Problem(e.Message(), kindName, e.Offset());
    }
}

void RegisterStoredResultsCheck(qint16 factoryType, StoredResultsCheck check)
{
    StoredResultsChecks()[factoryType] = std::move(check);
}

// The check of a record that one object of the program reads whole: the
// project data and the options. Read reads it (false where its reader
// refuses it), Write writes it back, Whole says whether a read object holds
// only what it writes back (chunks it keeps unread are told, not refused).
template <class Object, class Read, class Write, class Whole>
QString CheckWholeRecord(const QByteArray &bytes, const QString &kind, qint16 version, Read read, Write write,
                         Whole whole)
{
    if (bytes.isEmpty())
        return Problem(Text("IDS_EMPTYRECORD"), kind, 0);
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
        Object object;
        if (!readAll(bytes, object))
            return Problem(quiet.Texts.isEmpty() ? Text("IDS_DATAREADERROR") : quiet.Texts.last(), kind, 0);
        const QByteArray again = written(object);
        const qint16 stored = VersionWord(bytes);
        if (stored == version) {
            if (whole(object) && again != bytes)
                return Problem(Text("IDS_RECORDNOTWHOLE"), kind, FirstDifference(bytes, again));
        } else {
            QByteArray asCurrent = bytes;
            SetVersionWord(asCurrent, version);
            Object other;
            bool asCurrentWhole = false;
            try {
                asCurrentWhole = readAll(asCurrent, other) && whole(other) && written(other) == asCurrent;
            } catch (const Exception &) {
            }
            if (asCurrentWhole && again != asCurrent)
                return Problem(Text("IDS_RECORDVERSIONMISMATCH") + QStringLiteral(" (%1, %2)").arg(stored).arg(version),
                               kind, 0);
        }
        return RangeProblem(kind, [&](XmlNode root) { object.WriteXML(root); });
    } catch (const Exception &e) {
        return Problem(e.Message(), kind, e.Offset());
    }
}

QString CheckProjektDataRecord(const QByteArray &bytes)
{
    return CheckWholeRecord<TProjektData>(
        bytes, QStringLiteral("ProjektData"), TProjektData::StreamVersion,
        [](TProjektData &data, MyMemoryStream &stream) { return data.ReadStream(stream); },
        [](const TProjektData &data, MyMemoryStream &stream) { data.WriteStream(stream); },
        [](const TProjektData &) { return true; });
}

QString CheckProjektOptionsRecord(const QByteArray &bytes)
{
    return CheckWholeRecord<TProjektOptions>(
        bytes, QStringLiteral("ProjektOptions"), TProjektOptions::StreamVersion,
        [](TProjektOptions &options, MyMemoryStream &stream) { return options.ReadFromStream(stream); },
        [](const TProjektOptions &options, MyMemoryStream &stream) { options.WriteToStream(stream); },
        [](const TProjektOptions &options) { return options.KeptChunks.isEmpty(); });
}

namespace {

// The kind's class name of an entry, or its type code.
QString EntryKindName(const TDataModuleForm &container, const TProjektDBTableItem &e)
{
    const bool project = container.Kind() == ContainerKind::Project;
    if (project && e.Type == ItemCode::ProjektData)
        return QStringLiteral("ProjektData");
    if (project && e.Type == TProjektOptions::ItemType)
        return QStringLiteral("ProjektOptions");
    if (IsRecordChecksumsEntry(e))
        return RecordChecksumsName();
    if (const DBItemKind *kind = FindKindByItemCode(e.Type))
        return QString::fromLatin1(kind->ClassName);
    return QStringLiteral("type %1").arg(e.Type);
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
    record.Message = problem + QLatin1Char('\n') + container.GetFileName(false)
                     + QStringLiteral(", %1 @ %2 (%3 bytes)").arg(kind).arg(e.Offset).arg(e.Length);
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
                                               RecordChecksumsName(), -1)));
        return damaged;
    }
    for (const RecordChecksumFindings::Mismatch &m : findings.Mismatches) {
        const TProjektDBTableItem &e = *m.Entry;
        const QString kind = EntryKindName(container, e);
        const QString what = Text("IDS_RECORDCHECKSUMMISMATCH")
                             + (m.ListedLength != e.Length
                                    ? QStringLiteral(" (%1 → %2 bytes)").arg(m.ListedLength).arg(e.Length)
                                    : QString());
        damaged.push_back(
            DamagedEntry(container, e, kind, Problem(what, kind + QStringLiteral(" \"") + e.Name + QLatin1Char('"'), -1)));
    }
    if (!findings.Missing.empty()) {
        QStringList lacking;
        for (const RecordChecksum &c : findings.Missing)
            lacking << QStringLiteral("type %1, group %2, id %3 (%4 bytes)").arg(c.Type).arg(c.GroupID).arg(c.ID).arg(c.Length);
        damaged.push_back(DamagedEntry(container, *listEntry, RecordChecksumsName(),
                                       Problem(Text("IDS_RECORDCHECKSUMMISSING") + QLatin1Char(' ')
                                                   + lacking.join(QStringLiteral("; ")),
                                               RecordChecksumsName(), -1)));
    }
    return damaged;
}

std::vector<DamagedRecord> CheckContainerRecords(TDataModuleForm &container)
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
        const bool known = isData || isOptions || (kind && FindDBItemMaker(kind->FactoryType));
        if (!known)
            continue;
        QByteArray bytes;
        if (e.Length > 0 && e.Offset >= 0 && qint64(e.Offset) + e.Length <= image.size())
            bytes = QByteArray::fromRawData(image.constData() + e.Offset, e.Length);
        const QString problem = isData      ? CheckProjektDataRecord(bytes)
                                : isOptions ? CheckProjektOptionsRecord(bytes)
                                            : CheckItemRecord(kind->FactoryType, e.Name, e.ID, bytes);
        if (problem.isEmpty())
            continue;
        DamagedRecord record = DamagedEntry(container, e,
                                            isData      ? QStringLiteral("ProjektData")
                                            : isOptions ? QStringLiteral("ProjektOptions")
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

std::vector<DamagedRecord> CheckAndMarkContainerRecords(TDataModuleForm &container)
{
    std::vector<DamagedRecord> damaged = CheckContainerRecords(container);
    for (const DamagedRecord &record : damaged) {
        container.MarkRecordDamaged(record.Type, record.GroupID, record.Name, record.Message);
        if (container.FindItem(record.Type, record.GroupID, record.Name))
            NoteUnreadableRecord(container, record.Name, record.Message);
        ShowMessageBox(nullptr, Text("IDS_RECORDDAMAGED") + QLatin1Char('\n') + record.Message, MB_ICONEXCLAMATION,
                       record.Name);
    }
    return damaged;
}
