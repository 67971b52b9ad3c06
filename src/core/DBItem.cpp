#include "DBItem.h"

#include "Exception.h"
#include "HydraulicData.h"
#include "ItemContainer.h"
#include "ItemKinds.h"
#include "Languages.h"
#include "ListHeaderFormat.h"
#include "RecordReading.h"
#include "Messages.h"
#include "ProgramState.h"
#include "Stream.h"
#include "ClipboardStream.h"
#include "XmlNodeHelpers.h"

#include <QDebug>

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

bool DBItem::LoadFromRecord(ItemContainer &container)
{
    MyMemoryStream stream;
    container.ReadCurrentItem(stream);
    stream.Seek(0);
    if (stream.Size() == 0)
        return true;
    try {
        return ReadRecord(container.SourceFileName(), QStringLiteral("\"%1\"").arg(m_name), [&] {
            qint16 version = 0;
            StreamReadShort(stream, version);
            return Load(stream, version);
        });
    } catch (const Exception &e) {
        // The message box says only that the item could not be read; the log
        // says where.
        qWarning().noquote() << e.Text();
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")),
                       MB_ICONEXCLAMATION | MB_OK, m_name);
        return false;
    } catch (...) {
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")),
                       MB_ICONEXCLAMATION | MB_OK, m_name);
        return false;
    }
}

bool DBItem::WriteToRecord(ItemContainer &container)
{
    MyMemoryStream stream;
    Save(stream, true);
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

std::map<qint16, DBItemMaker> &Makers()
{
    static std::map<qint16, DBItemMaker> makers;
    return makers;
}

std::map<qint16, ItemDialog> &Dialogs()
{
    static std::map<qint16, ItemDialog> dialogs;
    return dialogs;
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

void CompleteImportedItem(qint16 factoryType, DBItem &item)
{
    const auto &kinds = Program().Slot<ImportedItemCompletions>().Kinds;
    if (const auto it = kinds.find(factoryType); it != kinds.end())
        it->second(item);
}

DBItem *CreateDBItem(qint16 factoryType)
{
    const auto it = Makers().find(factoryType);
    return it == Makers().end() ? nullptr : it->second();
}

void RegisterItemDialog(qint16 itemCode, ItemDialog dialog)
{
    if (dialog)
        Dialogs()[itemCode] = std::move(dialog);
    else
        Dialogs().erase(itemCode);
}

bool RunItemDialog(qint16 itemCode, DBItem &item, QObject *owner)
{
    const auto it = Dialogs().find(itemCode);
    return it != Dialogs().end() && it->second(item, owner);
}
