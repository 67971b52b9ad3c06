#include "ProjectXml.h"

#include "core/FieldRanges.h"

#include "ProjectItemKinds.h"

#include "app/checker/GlobalMessages.h"
#include "app/dialogs/OverWriteForm.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "core/StringOptions.h"
#include "model/buildings/Building.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/XmlStructureTakeOver.h"
#include "storage/DataModuleForm.h"
#include "storage/MeteorologyData.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

#include "platform/SafeFile.h"
#include "platform/XmlStream.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using IdMap = std::map<qint32, qint32>;

struct ProjectNetworkXmlSlot {
    ProjectNetworkXml *Value = nullptr;
};

ProjectNetworkXml *&Networks()
{
    return Program().Slot<ProjectNetworkXmlSlot>().Value;
}

QString Text(const char *key, const QList<FormatArg> &args = {})
{
    return SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), args);
}

// The hourglass while a long operation runs, when there is a screen.
class WaitCursor {
public:
    WaitCursor() : m_on(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_on;
};

// Loads the stored item of a reference with its group path; null when it is
// not found or cannot be read (the reader has said why).
std::unique_ptr<DBItem> LoadStored(TDataModuleForm &project, const ProjectItemKind &kind, const Reference &ref)
{
    std::unique_ptr<DBItem> item = CreateProjectItem(kind);
    if (!item || !project.FindItem(kind.ItemType, ref.GroupID, ref.Name))
        return nullptr;
    item->SetNameAndID(ref.Name, ref.ID);
    if (!item->LoadFromRecord(project))
        return nullptr;
    item->SetPath(project.GetGroupPath(kind.GroupType, ref.GroupID, QStringLiteral("\\"), false), ref.GroupID);
    return item;
}

// The two records of a project that live at its top level, written inside the
// caller's session so that the whole import stays one step of undo.
void StoreRecord(TDataModuleForm &project, qint16 type, qint32 group, MyMemoryStream &stream)
{
    if (!project.FindFirstInGroup(type, group))
        return;
    project.BeforeModify();
    project.WriteCurrentItem(stream);
    project.MarkCurrentChanged();
}

void StoreProjektData(TDataModuleForm &project, const TProjektData &data)
{
    MyMemoryStream stream;
    data.WriteStream(stream);
    StoreRecord(project, ItemCode::ProjektData, 0, stream);
}

void StoreProjektOptions(TDataModuleForm &project, const TProjektOptions &options)
{
    MyMemoryStream stream;
    options.WriteToStream(stream);
    StoreRecord(project, TProjektOptions::ItemType, NoID, stream);
}

// An item's element field by field: "path" with its text, "path/@name" with
// an attribute's; a repeated element's path counts its place among its
// namesakes ("Valve[1]"). The header is left out.
using XmlFields = std::vector<std::pair<QString, QString>>;

XmlFields ElementXmlFields(const XmlNode &item)
{
    XmlFields fields;
    std::function<void(const XmlNode &, const QString &)> walk = [&](const XmlNode &element, const QString &prefix) {
        std::map<QString, int> seen;
        for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
            const QString name = child.Name();
            if (prefix.isEmpty() && name == QLatin1String("ItemHeader"))
                continue;
            const int place = seen[name]++;
            const QString path =
                prefix + name + (place > 0 ? QLatin1Char('[') + QString::number(place) + QLatin1Char(']') : QString());
            for (const QString &attribute : child.AttributeNames())
                fields.emplace_back(path + QStringLiteral("/@") + attribute, child.Attribute(attribute));
            if (child.FirstChildElement())
                walk(child, path + QLatin1Char('/'));
            else
                fields.emplace_back(path, child.Text().trimmed());
        }
    };
    walk(item, QString());
    return fields;
}

XmlFields ItemXmlFields(DBItem &item)
{
    XmlDocument document;
    document.Create(QStringLiteral("Item"));
    item.WriteXML(document.DocumentElement(), item.GetPath());
    const XmlNode element = document.DocumentElement().FirstChildElement();
    return element ? ElementXmlFields(element) : XmlFields();
}

// The same value, a number written with other digits included (the writer
// keeps five significant ones).
bool SameXmlValue(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    bool numberA = false;
    bool numberB = false;
    const double x = a.toDouble(&numberA);
    const double y = b.toDouble(&numberB);
    return numberA && numberB && std::fabs(x - y) <= 5e-5 * std::max(std::fabs(x), std::fabs(y));
}

// The fields of the file that the item's calculation changed, as "path
// old → new" (new "–" when it dropped one), at most twenty and then how many
// more. A field the item held otherwise before it was calculated (an
// identifier the merge translated, a result the item does not keep) is not
// the calculation's doing.
QString ChangedXmlFields(const XmlFields &file, const XmlFields &before, const XmlFields &after)
{
    const std::map<QString, QString> was(before.begin(), before.end());
    const std::map<QString, QString> is(after.begin(), after.end());
    const auto same = [](const std::map<QString, QString> &fields, const QString &path, const std::optional<QString> &v) {
        const auto it = fields.find(path);
        return it == fields.end() ? !v : v && SameXmlValue(it->second, *v);
    };
    QStringList changes;
    for (const auto &[path, value] : file) {
        const auto now = is.find(path);
        const std::optional<QString> result = now == is.end() ? std::nullopt : std::optional<QString>(now->second);
        if (same(is, path, value) || same(was, path, result))
            continue;
        changes << path + QLatin1Char(' ') + value + QStringLiteral(" → ") + result.value_or(QStringLiteral("–"));
    }
    constexpr qsizetype shown = 20;
    if (changes.size() <= shown)
        return changes.join(QStringLiteral("; "));
    return changes.mid(0, shown).join(QStringLiteral("; ")) + QStringLiteral("; ") +
           Text("IDS_XMLRECALCMORE", {int(changes.size() - shown)});
}

// What the file carried of each item it stored, by item type and identifier.
using FileFieldsByItem = std::map<std::pair<qint16, qint32>, XmlFields>;

// One item read from the file and not stored yet.
struct NewItem {
    const ProjectItemKind *Kind = nullptr;
    QString Path;
    std::unique_ptr<DBItem> Item;
    QString OptionsText;
    // The element's fields as the file gives them.
    XmlFields FileFields;
};

class Merger {
public:
    Merger(TDataModuleForm &project, ProjectXmlMode mode, ProjectXmlReport &report)
        : m_project(project), m_mode(mode), m_report(report)
    {
    }

    // Buildings first, then rooms, floor-heating rounds and one-pipe rounds,
    // then everything else in file order. A type is walked again while some
    // of its items wait for another's identifier; a walk that stores nothing
    // stores the first waiting item without what it cannot find.
    void Run(std::vector<NewItem> &items)
    {
        static const qint16 order[] = {ItemCode::Building, ItemCode::Room, ItemCode::FloorHeatingRound,
                                       ItemCode::OneTubeRound, 0};
        size_t step = 0;
        while (!items.empty() && step < std::size(order)) {
            const qint16 t = order[step];
            bool deferred = false;
            bool placed = false;
            for (size_t i = 0; i < items.size();) {
                NewItem &record = items[i];
                if (t != 0 && record.Kind->ItemType != t) {
                    ++i;
                    continue;
                }
                if (!record.Item->RemapIDs(m_ids)) {
                    deferred = true;
                    ++i;
                    continue;
                }
                Place(record, t);
                items.erase(items.begin() + qsizetype(i));
                placed = true;
            }
            if (!deferred) {
                ++step;
                continue;
            }
            if (!placed) {
                for (size_t i = 0; i < items.size(); ++i) {
                    NewItem &record = items[i];
                    if (t != 0 && record.Kind->ItemType != t)
                        continue;
                    m_report.Problems << Text("IDS_XMLMISSINGREFERENCE",
                                              {record.Path + record.Item->GetName()});
                    record.Item->DropUnmappedIDs(m_ids);
                    record.Item->RemapIDs(m_ids);
                    Place(record, t);
                    items.erase(items.begin() + qsizetype(i));
                    break;
                }
            }
        }
    }

    const IdMap &Ids() const { return m_ids; }
    const FileFieldsByItem &FileFields() const { return m_fileFields; }

private:
    void Place(NewItem &record, qint16 t)
    {
        const ProjectItemKind &kind = *record.Kind;
        const qint32 group = m_project.GetOrCreateGroupPath(kind.GroupType, record.Path, QLatin1Char('\\'));
        const qint32 oldID = record.Item->GetID();
        const QString name = record.Item->GetName();
        qint32 newID = NoID;
        if (m_project.FindItem(kind.ItemType, group, name)) {
            newID = m_project.CurrentItemID();
            const QString storedName = m_project.CurrentItemName();
            record.Item->SetNameAndID(storedName, newID);
            if (m_mode == ProjectXmlMode::Automation && !record.OptionsText.isEmpty() && t != 0) {
                std::unique_ptr<DBItem> stored = CreateProjectItem(kind);
                stored->SetNameAndID(storedName, newID);
                if (!stored->LoadFromRecord(m_project))
                    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_DATAREADERROR")));
                stored->SetPath(record.Path, group);
                stored->CopySettings(*record.Item, TStringOptionsClass(record.OptionsText, QStringLiteral(",")));
                record.Item = std::move(stored);
                // The stored item is what it was, the settings aside.
                record.FileFields.clear();
            }
        } else {
            newID = m_project.CreateItem(kind.ItemType, group, name);
            record.Item->SetNameAndID(m_project.CurrentItemName(), newID);
        }
        m_ids.emplace(oldID, newID);
        record.Item->SetPath(record.Path, group);
        record.Item->SaveToDB(m_project);
        if (!record.FileFields.empty())
            m_fileFields[{kind.ItemType, newID}] = std::move(record.FileFields);
    }

    TDataModuleForm &m_project;
    ProjectXmlMode m_mode;
    ProjectXmlReport &m_report;
    IdMap m_ids;
    FileFieldsByItem m_fileFields;
};

void RemapAfterImport(TDataModuleForm &project, const IdMap &ids)
{
    int count = 0;
    const ProjectItemKind *kinds = ProjectItemKinds(&count);
    for (int k = 0; k < count; ++k) {
        const ProjectItemKind &kind = kinds[k];
        if (!kind.RemapAfterImport)
            continue;
        QList<Reference> list;
        project.ListItems(kind.ItemType, list);
        for (const Reference &ref : list) {
            if (std::unique_ptr<DBItem> item = LoadStored(project, kind, ref)) {
                kind.RemapAfterImport(*item, ids);
                item->SaveToDB(project);
            }
        }
    }
}

// Every item of a recalculated kind is calculated from what it holds; where
// that gives an item from the file of a kind that tells another value than
// the file carried, or drops one, the report says which, from what and to
// what.
void Recalculate(TDataModuleForm &project, const FileFieldsByItem &fromFile, ProjectXmlReport &report)
{
    int count = 0;
    const ProjectItemKind *kinds = ProjectItemKinds(&count);
    for (int k = 0; k < count; ++k) {
        const ProjectItemKind &kind = kinds[k];
        if (!kind.Recalculated || !kind.Recalculate)
            continue;
        QList<Reference> list;
        project.ListItems(kind.ItemType, list);
        for (const Reference &ref : list) {
            // A calculation that fails abandons its own item only.
            try {
                std::unique_ptr<DBItem> item = LoadStored(project, kind, ref);
                if (!item)
                    continue;
                const auto file = fromFile.find({kind.ItemType, ref.ID});
                const XmlFields before = file != fromFile.end() ? ItemXmlFields(*item) : XmlFields();
                kind.Recalculate(*item);
                if (!project.FindItem(kind.ItemType, ref.GroupID, ref.Name))
                    continue;
                item->SaveToDB(project);
                // Compared as a later export writes it: what the item keeps.
                if (file == fromFile.end())
                    continue;
                if (std::unique_ptr<DBItem> stored = LoadStored(project, kind, ref))
                    if (const QString changed = ChangedXmlFields(file->second, before, ItemXmlFields(*stored));
                        !changed.isEmpty())
                        report.Changed << Text("IDS_XMLRECALCCHANGED", {ref.Name, changed});
            } catch (const Exception &e) {
                report.Problems << Text("IDS_XMLRECALCERROR", {ref.Name}) + e.Message();
            }
        }
    }
}

} // namespace

ProjectNetworkXml *SetProjectNetworkXml(ProjectNetworkXml *networks)
{
    ProjectNetworkXml *previous = Networks();
    Networks() = networks;
    return previous;
}

namespace {

// One part of the document under its root: put calls it with the root, once
// or (a stream that must make it again as a tree) twice.
using RootPart = std::function<void(XmlNode root)>;
using PutPart = std::function<void(const RootPart &part)>;

// The document's content under its root, part by part.
ProjectXmlReport WriteProjectContent(const ProjectXmlTarget &target, XmlNode root, const PutPart &put)
{
    ProjectXmlReport report;
    TDataModuleForm &project = target.Project;
    root.SetAttribute(QStringLiteral("Type"), QStringLiteral("NativeExport"));
    put([&](XmlNode r) { target.Data.WriteXML(r); });

    int count = 0;
    const ProjectItemKind *kinds = ProjectItemKinds(&count);
    for (int k = 0; k < count; ++k) {
        const ProjectItemKind &kind = kinds[k];
        QList<Reference> list;
        project.ListItems(kind.ItemType, list);
        if (list.isEmpty())
            continue;
        if (!CreateProjectItem(kind)) {
            report.Problems << Text("IDS_XMLKINDSKIPPED", {QString::fromLatin1(kind.XmlElement), int(list.size())});
            continue;
        }
        for (const Reference &ref : list) {
            std::unique_ptr<DBItem> item = LoadStored(project, kind, ref);
            if (!item) {
                report.Problems << Text("IDS_XMLITEMSKIPPED", {ref.Name});
                continue;
            }
            // An item that cannot be calculated is written with the results
            // it has, and the report says so.
            if (kind.CalculatedBeforeExport && kind.Recalculate) {
                try {
                    kind.Recalculate(*item);
                } catch (const Exception &e) {
                    report.Problems << Text("IDS_XMLRECALCERROR", {ref.Name}) + e.Message();
                }
            }
            const QString path = item->GetPath();
            put([&](XmlNode r) { item->WriteXML(r, path); });
            if (kind.FiguresLeftOut)
                report.Problems << kind.FiguresLeftOut(*item);
        }
    }

    if (ProjectNetworkXml *networks = Networks())
        put([&](XmlNode r) { networks->WriteNetworks(project, r); });
    put([&](XmlNode r) { target.Options.WriteXML(r); });
    return report;
}

} // namespace

ProjectXmlReport WriteProjectXML(const ProjectXmlTarget &target, XmlDocument &document)
{
    document.Create(QStringLiteral("Kalvend32Project"));
    const XmlNode root = document.DocumentElement();
    return WriteProjectContent(target, root, [&root](const RootPart &part) { part(root); });
}

ProjectXmlReport WriteProjectXML(const ProjectXmlTarget &target, QIODevice &device, bool &written)
{
    XmlStreamWriter writer(QStringLiteral("Kalvend32Project"), [&device](const char *data, qsizetype size) {
        return device.write(data, size) == size;
    });
    const ProjectXmlReport report =
        WriteProjectContent(target, writer.Root(), [&writer](const RootPart &part) { writer.Write(part); });
    written = writer.Finish();
    return report;
}

ProjectXmlReport ExportProjectXML(const ProjectXmlTarget &target, const QString &fileName)
{
    WaitCursor wait;
    const auto fail = [&fileName](const QString &error) {
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_XMLFILEWRITEERROR")) + QLatin1Char(' ') + fileName +
                        QStringLiteral(": ") + error);
    };
    // Only a regular file is written over (a FIFO would wait for a reader, a
    // device would take the bytes); the old file stays whole until the new
    // one is complete.
    if (QString reason; !IsRegularOrAbsent(fileName, &reason))
        fail(reason);
    QSaveFile file(fileName);
    // A writable file in a folder the user may not create files in is still
    // written.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    bool written = false;
    ProjectXmlReport report = WriteProjectXML(target, file, written);
    if (!written || !file.commit())
        fail(file.errorString());
    return report;
}

namespace {

// The item's name as its header gives it, read before the item is.
QString XmlItemName(XmlNode element)
{
    for (XmlNode child = element.FirstChildElement(); child; child = child.NextSiblingElement()) {
        if (child.Name() != QLatin1String("ItemHeader"))
            continue;
        for (XmlNode field = child.FirstChildElement(); field; field = field.NextSiblingElement())
            if (field.Name() == QLatin1String("ItemName"))
                return field.Value().value_or(QString());
    }
    return QString();
}

QString RefusedValue(const QString &item, const QString &problem)
{
    return Languages().TextOrKey(QStringLiteral("IDS_XMLVALUEREFUSED")) + QLatin1Char(' ') + item +
           QStringLiteral(", ") + problem;
}

QString UnreadableValue(const QString &item, const QString &problem)
{
    return Languages().TextOrKey(QStringLiteral("IDS_XMLVALUEUNREADABLE")) + QLatin1Char(' ') + item +
           QStringLiteral(", ") + problem;
}

} // namespace

ProjectXmlReport ImportProjectXML(const ProjectXmlTarget &target, const XmlDocument &document, ProjectXmlMode mode)
{
    const XmlNode root = document.DocumentElement();
    if (!root || root.Name() != QLatin1String("Kalvend32Project"))
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_XMLNOTPROJECT")));

    ProjectXmlReport report;
    TDataModuleForm &project = target.Project;
    ResetOverwriteAnswers();
    WaitCursor wait;
    const TProjektData dataBefore = target.Data;
    const TProjektOptions optionsBefore = target.Options;
    project.BeginSession(Languages().TextOrKey(QStringLiteral("IDS_SSXMLIMPORT")));
    try {
        std::vector<NewItem> items;
        QList<XmlNode> networks;
        bool optionsRead = false;
        std::map<QString, int> skipped;
        // The structures taken so far, for the rooms' boundaries that name
        // them, as the program's set-up reads its sample.
        XmlStructureTakeOver structures;
        for (XmlNode child = root.FirstChildElement(); child; child = child.NextSiblingElement()) {
            const QString name = child.Name();
            if (name == QLatin1String("ProjektData")) {
                target.Data.ReadXML(child);
                StoreProjektData(project, target.Data);
            } else if (const ProjectItemKind *kind = FindProjectItemKind(name)) {
                std::unique_ptr<DBItem> item = CreateProjectItem(*kind);
                if (!item) {
                    ++skipped[name];
                    continue;
                }
                NewItem record;
                record.Kind = kind;
                // Only the room reader takes the automation's settings list.
                if (kind->ItemType == ItemCode::Room)
                    record.OptionsText = child.Attribute(QStringLiteral("DDEOptions"));
                // A field of the range table that is empty or no plain
                // number keeps this item out; the problem names item, field
                // and value.
                if (const QString problem = CheckXmlFieldTexts(child, true); !problem.isEmpty()) {
                    report.Problems << RefusedValue(XmlItemName(child), problem);
                    continue;
                }
                // Any other value a reader cannot take ends the import, which
                // is undone; the error names the item and, where it can be
                // found, the field and its text.
                bool read = false;
                try {
                    read = item->ReadXML(child, record.Path);
                } catch (const Exception &e) {
                    const QString field = FindUnreadableXmlField(child, e.Message());
                    throw Exception(UnreadableValue(XmlItemName(child), field.isEmpty() ? e.Message()
                                                                                     : field + QStringLiteral(": ") +
                                                                                           e.Message()));
                }
                if (!read) {
                    report.Problems << Text("IDS_XMLITEMSKIPPED", {item->GetName()});
                    continue;
                }
                if (const QString missing = structures.Complete(*item, child); !missing.isEmpty()) {
                    report.Problems << missing;
                    continue;
                }
                // A value the item's dialog would refuse, or one that gives no
                // number, keeps the item out; the problem names item and field.
                if (const DBItemKind *itemKind = FindKindByItemCode(kind->ItemType)) {
                    if (const QString problem = CheckImportedItem(itemKind->FactoryType, *item); !problem.isEmpty()) {
                        report.Problems << problem;
                        continue;
                    }
                }
                // So does an empty, malformed or impossible value of a field
                // with a physical range, which the reader would have taken as
                // its default, its leading digits or as it stands.
                if (const QString problem = CheckXmlFieldTexts(child); !problem.isEmpty()) {
                    report.Problems << RefusedValue(item->GetName(), problem);
                    continue;
                }
                structures.Keep(*item);
                record.Item = std::move(item);
                if (kind->TellsRecalculatedValues)
                    record.FileFields = ElementXmlFields(child);
                items.push_back(std::move(record));
            } else if (name == QLatin1String("Kalvend32Network")) {
                networks << child;
            } else if (name == QLatin1String("Kalvend32ProjektOptions")) {
                // Another project's options, not its identity: two projects
                // never carry one identifier.
                target.Options.ImportXML(child);
                optionsRead = true;
            }
        }
        for (const auto &[name, count] : skipped)
            report.Problems << Text("IDS_XMLKINDSKIPPED", {name, count});

        Merger merger(project, mode, report);
        merger.Run(items);
        if (mode == ProjectXmlMode::User)
            RemapAfterImport(project, merger.Ids());
        if (!networks.isEmpty()) {
            if (ProjectNetworkXml *hook = Networks())
                hook->ReplaceNetworks(project, networks);
            else
                report.Problems << Text("IDS_XMLNETWORKSSKIPPED", {int(networks.size())});
        }
        StoreProjektOptions(project, target.Options);
        // The solar caches hold the sun of the settings before the document's.
        if (optionsRead)
            ClearClimateCaches();
        Recalculate(project, merger.FileFields(), report);
    } catch (...) {
        project.AbortSession();
        target.Data = dataBefore;
        target.Options = optionsBefore;
        throw;
    }
    project.EndSession();
    return report;
}

QStringList RecalculateAfterNewSettings(const ProjectContext &context)
{
    ClearClimateCaches();
    const RoomRecalculation rooms = RecalculateAllRooms(context);
    GlobalMessages().InvalidateType(FactoryType::Room);
    const int buildings = RecalculateBuildings(context);
    GlobalMessages().InvalidateType(FactoryType::Building);
    QStringList failed;
    for (const QString &room : rooms.Failed)
        failed << Text("IDS_XMLRECALCERROR", {room.section(QStringLiteral(": "), 0, 0)}) +
                      room.section(QStringLiteral(": "), 1);
    if (buildings > 0)
        failed << Text("IDS_BUILDINGSNOTCALCULATED", {buildings});
    return failed;
}
