#include "DBItem.h"

#include "Exception.h"
#include "FloatFormat.h"
#include "HydraulicData.h"
#include "ItemContainer.h"
#include "ItemKinds.h"
#include "Languages.h"
#include "ListHeaderFormat.h"
#include "Messages.h"
#include "ProgramState.h"
#include "RecordView.h"
#include "SafeFormat.h"
#include "Stream.h"
#include "ClipboardStream.h"
#include "XmlNodeHelpers.h"

#include <QDebug>
#include <QtEndian>

#include <algorithm>
#include <cmath>

DBItem::DBItem() = default;

DBItem::DBItem(const DBItem &other)
{
    Assign(other);
}

DBItem::~DBItem() = default;

DBItem &DBItem::Assign(const DBItem &other)
{
    m_name = other.m_name;
    m_id = other.m_id;
    m_path = other.m_path;
    m_groupId = other.m_groupId;
    m_flags = other.m_flags;
    m_spareText = other.m_spareText;
    m_plid = other.m_plid;
    m_keptChunks = other.m_keptChunks;
    return *this;
}

bool DBItem::Load(MyMemoryStream &, qint16)
{
    return false;
}

bool DBItem::Save(MyMemoryStream &, bool)
{
    return false;
}

bool DBItem::Modify(QObject *)
{
    return false;
}

void DBItem::FillListItem(TListItem &row, const TListHeaderFormat *format)
{
    if (!format)
        return;
    for (int i = 0; i < format->ColumnCount(); ++i) {
        const TListHeaderFormatCol *column = format->GetColumn(i);
        if (column && column->Visible && column->ID == 0)
            row.SubItems.append(m_name);
    }
}

bool DBItem::CopyToClipboard(TClipboardStream &, QObject *)
{
    return false;
}

bool DBItem::PasteFromClipboard(TClipboardStream &clip)
{
    try {
        clip.Native.ReadString(m_name);
        // An item whose record does not load is not pasted half-read.
        return Load(clip.Native, 0);
    } catch (const Exception &e) {
        // The caller only learns that nothing was pasted; the user is told
        // why, and where the clipboard's data broke off.
        ShowMessageBox(nullptr, e.Text(), MB_ICONEXCLAMATION | MB_OK, m_name);
        return false;
    } catch (...) {
        return false;
    }
}

bool DBItem::WriteNativeForm(MyMemoryStream &stream)
{
    stream.WriteString(m_name);
    return Save(stream, false);
}

void DBItem::ImportText(TParserStream &, qint16) {}

void DBItem::SetNetworkNames(const QString &, const QString &) {}

void DBItem::CollectUsedMaterials(TUsedMaterial &) {}

void DBItem::WriteXML(XmlNode parent, const QString &path)
{
    QString itemPath = path;
    itemPath.replace(QLatin1Char('\n'), QLatin1Char('\\'));
    XmlNode header = parent.AddChild(QStringLiteral("ItemHeader"));
    AddXmlTextChild(header, QStringLiteral("ItemName"), m_name, true);
    AddXmlTextChild(header, QStringLiteral("ItemPath"), itemPath, true);
    AddXmlTextChild(header, QStringLiteral("ID"), QString::number(m_id), true);
    AddXmlTextChild(header, QStringLiteral("PLID"), m_plid, false);
}

bool DBItem::ReadXML(XmlNode, QString &)
{
    return false;
}

namespace {

void ReadHeader(DBItem &item, XmlNode header, QString &path, bool withID)
{
    for (XmlNode child = header.FirstChildElement(); child; child = child.NextSiblingElement()) {
        const std::optional<QString> value = child.Value();
        if (!value)
            continue;
        const QString name = child.Name();
        if (name == QLatin1String("ItemPath")) {
            path = *value;
        } else if (name == QLatin1String("ItemName")) {
            item.SetName(*value);
        } else if (name == QLatin1String("ID") && withID) {
            bool ok = false;
            const qint32 id = value->trimmed().toInt(&ok);
            if (ok)
                item.SetID(id);
        } else if (name == QLatin1String("PLID")) {
            item.SetPLID(*value);
        }
    }
}

} // namespace

void DBItem::ReadXMLHeader(DBItem &item, XmlNode header, QString &path)
{
    ReadHeader(item, header, path, true);
}

void DBItem::ReadXMLHeaderOld(DBItem &item, XmlNode header, QString &path)
{
    ReadHeader(item, header, path, false);
}

QByteArray DBItem::GetExchangeText(ItemContainer &)
{
    return {};
}

void DBItem::ResolveNameMacros()
{
    HydraulicData *h = GetHydraulic();
    if (!h)
        return;
    for (int i = 0; i < 2; ++i)
        h->SetConnectionPointName(i, h->ConnectionPointName(i));
}

HydraulicData *DBItem::GetHydraulic()
{
    return nullptr;
}

bool DBItem::ChangeHydraulics(const HydraulicChangeRules &rules, int flags, int replace)
{
    HydraulicData *h = GetHydraulic();
    return h ? h->ApplyChangeRules(rules, flags, replace) : false;
}

bool DBItem::ApplyHydraulicSettings(int flags, const HydraulicData *source)
{
    HydraulicData *h = GetHydraulic();
    return h ? h->ApplyConnectionNames(flags, source) : false;
}

bool DBItem::SwitchHydraulicNames(bool clear)
{
    HydraulicData *h = GetHydraulic();
    return h ? h->ClearValvePosition(clear) : false;
}

bool DBItem::SwitchValveKinds(bool reset, qint16 mode)
{
    HydraulicData *h = GetHydraulic();
    return h ? h->ResetValveModes(reset, mode) : false;
}

bool DBItem::GeneralChange(const QList<GeneralChangeItem> &)
{
    return false;
}

bool DBItem::RemapIDs(const std::map<qint32, qint32> &)
{
    return true;
}

void DBItem::DropUnmappedIDs(const std::map<qint32, qint32> &) {}

bool DBItem::CopySettings(const DBItem &, const TStringOptionsClass &)
{
    return false;
}

namespace {

// The user learns once per opening of a file that it holds data this version
// does not read; the storage layer clears the list when a project opens.
struct UnreadDataNotices {
    QStringList Told;
    std::vector<UnreadableRecord> Unreadable;
};

} // namespace

bool TellUnreadDataOnce(const QString &file, const QString &text)
{
    QStringList &told = Program().Slot<UnreadDataNotices>().Told;
    if (told.contains(file))
        return false;
    told.append(file);
    ShowMessageBox(nullptr, text, MB_ICONINFORMATION | MB_OK);
    return true;
}

UnreadDataNoticesAside::UnreadDataNoticesAside() : m_told(Program().Slot<UnreadDataNotices>().Told) {}

UnreadDataNoticesAside::~UnreadDataNoticesAside()
{
    Program().Slot<UnreadDataNotices>().Told = std::move(m_told);
}

void TellUnreadData(const QString &file, const QString &item, bool database)
{
    const QString key = database ? QStringLiteral("IDS_UNREADDATAKEPTDB") : QStringLiteral("IDS_UNREADDATAKEPT");
    TellUnreadDataOnce(file, Languages().TextOrKey(key) + QLatin1Char('\n') + item);
}

void NoteUnreadableRecord(const ItemContainer &container, const QString &name, const QString &message)
{
    UnreadableRecord record;
    record.File = container.SourceFileName();
    record.Name = name;
    record.Message = message;
    if (!container.CurrentEntryPlace(record.Type, record.GroupID, record.ID))
        return;
    auto &list = Program().Slot<UnreadDataNotices>().Unreadable;
    for (UnreadableRecord &known : list)
        if (known.File == record.File && known.Type == record.Type && known.ID == record.ID) {
            known = record;
            return;
        }
    list.push_back(std::move(record));
}

void ForgetUnreadDataNotices()
{
    Program().Slot<UnreadDataNotices>().Told.clear();
    Program().Slot<UnreadDataNotices>().Unreadable.clear();
}

const std::vector<UnreadableRecord> &UnreadableRecords()
{
    return Program().Slot<UnreadDataNotices>().Unreadable;
}

thread_local RecordViewRequest *CurrentRecordView = nullptr;

bool DBItem::LoadFromRecord(ItemContainer &container)
{
    // A record found damaged when its file opened was told then, and is
    // listed; it is not read, and never as an empty item.
    if (!container.CurrentRecordDamage().isEmpty()) {
        m_keptChunks.clear();
        return false;
    }
    // The buffer the container may hand the bytes in outlives the stream.
    RecordViewRequest view;
    MyMemoryStream stream;
    view.Stream = &stream;
    RecordViewRequest *const outer = CurrentRecordView;
    CurrentRecordView = &view;
    try {
        container.ReadCurrentItem(stream);
    } catch (...) {
        CurrentRecordView = outer;
        throw;
    }
    CurrentRecordView = outer;
    stream.Seek(0);
    m_keptChunks.clear();
    if (stream.Size() == 0)
        return true;
    try {
        SkippedChunks skipped;
        const auto readBody = [&] {
            qint16 version = 0;
            StreamReadShort(stream, version);
            if (!Load(stream, version))
                return false;
            RequireRecordEnd(stream);
            // Chunks of the item's own record are kept and written back; one
            // inside a nested record has no place to go back to, so the item
            // is not taken as whole.
            if (skipped.Chunks.empty())
                return true;
            std::vector<qint64> top;
            TopLevelChunkStarts(stream.Data(), 2, top);
            for (const SkippedChunk &chunk : skipped.Chunks) {
                if (std::find(top.begin(), top.end(), chunk.Start) == top.end())
                    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_UNREADNESTEDDATA"))).SetOffset(chunk.Start);
                m_keptChunks.push_back(chunk.Bytes);
            }
            return true;
        };
        // As ReadRecord does, with the record's name made only for an error.
        bool read = false;
        try {
            read = readBody();
        } catch (Exception &e) {
            e.AddRecord(QStringLiteral("\"%1\"").arg(m_name)).SetFile(container.SourceFileName());
            throw;
        }
        if (read && !m_keptChunks.empty())
            TellUnreadData(container.SourceFileName(), m_name, container.HoldsDatabase());
        return read;
    } catch (const Exception &e) {
        m_keptChunks.clear();
        // The message says that the item could not be read, why when the
        // reader said more, and where its record broke off.
        qWarning().noquote() << e.Text();
        QString text = Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR"));
        if (e.Message() != text)
            text += QLatin1Char('\n') + e.Message();
        if (e.HasPlace())
            text += QLatin1Char('\n') + e.Place();
        NoteUnreadableRecord(container, m_name, text);
        ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK, m_name);
        return false;
    } catch (...) {
        m_keptChunks.clear();
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")),
                       MB_ICONEXCLAMATION | MB_OK, m_name);
        return false;
    }
}

QByteArray DBItem::WithKeptChunks(const QByteArray &written) const
{
    if (m_keptChunks.empty())
        return written;
    std::vector<qint64> top;
    if (!TopLevelChunkStarts(written, 2, top))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_UNREADDATANOTWRITTEN"))).AddRecord(QStringLiteral("\"%1\"").arg(m_name));
    // A tag the writer wrote itself is one this version knows after all (a
    // chunk its reader passes over on purpose): it is not written twice.
    std::vector<qint16> tags;
    for (qint64 at : top)
        tags.push_back(qFromLittleEndian<qint16>(reinterpret_cast<const uchar *>(written.constData()) + at));
    QByteArray kept;
    for (const QByteArray &chunk : m_keptChunks) {
        const qint16 tag = qFromLittleEndian<qint16>(reinterpret_cast<const uchar *>(chunk.constData()));
        if (std::find(tags.begin(), tags.end(), tag) == tags.end())
            kept += chunk;
    }
    QByteArray result = written;
    result.insert(result.size() - 2, kept);
    return result;
}

bool DBItem::WriteToRecord(ItemContainer &container)
{
    MyMemoryStream stream;
    Save(stream, true);
    if (!m_keptChunks.empty()) {
        const QByteArray whole = WithKeptChunks(stream.Data());
        stream.SetData(whole);
    }
    stream.Seek(0);
    container.WriteCurrentItem(stream);
    return true;
}

bool DBItem::SaveToDB(ItemContainer &container)
{
    container.BeforeModify();
    try {
        WriteToRecord(container);
    } catch (...) {
        container.NoOperation();
        throw;
    }
    container.MarkCurrentChanged();
    return true;
}

namespace {

// The item kinds' makers and dialogs the upper layers register, held by the
// program state like every other installed service.
struct DBItemMakerTable {
    std::map<qint16, DBItemMaker> Makers;
};

struct ItemDialogTable {
    std::map<qint16, ItemDialog> Dialogs;
};

std::map<qint16, DBItemMaker> &Makers()
{
    return Program().Slot<DBItemMakerTable>().Makers;
}

std::map<qint16, ItemDialog> &Dialogs()
{
    return Program().Slot<ItemDialogTable>().Dialogs;
}

} // namespace

bool RegisterDBItemKind(qint16 factoryType, DBItemMaker maker)
{
    if (!FindKindByFactoryType(factoryType) || !maker)
        return false;
    Makers()[factoryType] = std::move(maker);
    return true;
}

void UnregisterDBItemKind(qint16 factoryType)
{
    Makers().erase(factoryType);
}

namespace {

struct ImportedItemCompletions {
    std::map<qint16, ImportedItemCompletion> Kinds;
};

} // namespace

void RegisterImportedItemCompletion(qint16 factoryType, ImportedItemCompletion completion)
{
    auto &kinds = Program().Slot<ImportedItemCompletions>().Kinds;
    if (completion)
        kinds[factoryType] = std::move(completion);
    else
        kinds.erase(factoryType);
}

namespace {

struct ImportedItemChecks {
    std::map<qint16, ImportedItemCheck> Kinds;
};

} // namespace

void RegisterImportedItemCheck(qint16 factoryType, ImportedItemCheck check)
{
    auto &kinds = Program().Slot<ImportedItemChecks>().Kinds;
    if (check)
        kinds[factoryType] = std::move(check);
    else
        kinds.erase(factoryType);
}

QString CheckImportedItem(qint16 factoryType, const DBItem &item)
{
    const auto &kinds = Program().Slot<ImportedItemChecks>().Kinds;
    const auto it = kinds.find(factoryType);
    return it == kinds.end() ? QString() : it->second(item);
}

bool ImportedRange::Holds(double value) const
{
    if (!std::isfinite(value))
        return false;
    switch (Kind) {
    case Rule::Number: return true;
    case Rule::AtLeast: return value >= Low;
    case Rule::Above: return value > Low;
    case Rule::Below: return value < Low;
    case Rule::AtMost: return value <= High;
    case Rule::Between: return value >= Low && value <= High;
    }
    return false;
}

namespace {

// A number of a refusal, in the one form the message's language writes.
QString RefusalNumber(double value)
{
    return UserFloatToStrF(value, ffGeneral, 7, 0);
}

} // namespace

QString ImportedRange::Text() const
{
    const auto text = [](const char *key, const QList<FormatArg> &limits = {}) {
        return SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), limits);
    };
    switch (Kind) {
    case Rule::Number: break;
    case Rule::AtLeast: return text("IDS_VALUERULEATLEAST", {RefusalNumber(Low)});
    case Rule::Above: return text("IDS_VALUERULEABOVE", {RefusalNumber(Low)});
    case Rule::Below: return text("IDS_VALUERULEBELOW", {RefusalNumber(Low)});
    case Rule::AtMost: return text("IDS_VALUERULEATMOST", {RefusalNumber(High)});
    case Rule::Between: return text("IDS_VALUERULEBETWEEN", {RefusalNumber(Low), RefusalNumber(High)});
    }
    return text("IDS_VALUERULENUMBER");
}

namespace {

QString ValueProblem(const QString &lead, const QString &item, const QString &field, float value)
{
    return lead + QLatin1Char(' ') + item + QStringLiteral(", ") + field + QStringLiteral(" = ") +
           RefusalNumber(double(value));
}

} // namespace

QString ImportedValueProblem(const char *key, const QString &item, const QString &field, float value)
{
    return ValueProblem(Languages().TextOrKey(QString::fromLatin1(key)), item, field, value);
}

QString ImportedRangeProblem(const QString &item, const QString &field, float value, const ImportedRange &range)
{
    return ValueProblem(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_XMLVALUEOUTOFRANGE")), {range.Text()}),
                        item, field, value);
}

QString CheckImportedValues(const QString &item, std::initializer_list<ImportedValue> values)
{
    for (const ImportedValue &v : values)
        if (!v.Range.Holds(double(v.Value)))
            return ImportedRangeProblem(item, QString::fromLatin1(v.Field), v.Value, v.Range);
    return {};
}

void CompleteImportedItem(qint16 factoryType, DBItem &item)
{
    const auto &kinds = Program().Slot<ImportedItemCompletions>().Kinds;
    if (const auto it = kinds.find(factoryType); it != kinds.end())
        it->second(item);
}

const DBItemMaker *FindDBItemMaker(qint16 factoryType)
{
    auto &makers = Makers();
    const auto it = makers.find(factoryType);
    return it == makers.end() ? nullptr : &it->second;
}

DBItem *CreateDBItem(qint16 factoryType)
{
    const DBItemMaker *maker = FindDBItemMaker(factoryType);
    return maker ? (*maker)() : nullptr;
}

void RegisterItemDialog(qint16 itemCode, ItemDialog dialog)
{
    if (dialog)
        Dialogs()[itemCode] = std::move(dialog);
    else
        Dialogs().erase(itemCode);
}

std::vector<qint16> RegisteredItemDialogCodes()
{
    std::vector<qint16> codes;
    for (const auto &entry : Dialogs())
        codes.push_back(entry.first);
    return codes;
}

bool RunItemDialog(qint16 itemCode, DBItem &item, QObject *owner)
{
    const auto it = Dialogs().find(itemCode);
    return it != Dialogs().end() && it->second(item, owner);
}
