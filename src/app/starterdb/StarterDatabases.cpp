#include "StarterDatabases.h"

#include "core/DBItem.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "platform/Xml.h"
#include "storage/ContainerFormat.h"
#include "storage/ContainerHooks.h"
#include "storage/DataModuleForm.h"
#include "storage/DeviceDBStore.h"
#include "devicedb/items/DeviceDBCatalogue.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "model/rooms/Room.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/XmlStructureTakeOver.h"
#include "model/buildings/Building.h"
#include "storage/ProjectContext.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/ProgramHydraulicContext.h"
#include "hydraulics/emitters/Radiator.h"
#include "core/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <map>
#include <optional>
#include <utility>
#include <memory>

namespace {

const DBItemKind *KindOfElement(const QString &name)
{
    int count = 0;
    const DBItemKind *kinds = DBItemKinds(&count);
    for (int i = 0; i < count; ++i)
        if (name == QLatin1String(kinds[i].XmlElement))
            return &kinds[i];
    return nullptr;
}

// Removes the file and what a container keeps beside it, so that the build
// starts from nothing.
void RemoveOld(const QString &file)
{
    for (const QString &suffix : {QString(), QStringLiteral(".bak"), QStringLiteral(".lock")})
        QFile::remove(file + suffix);
}

// The identifiers the source file gives its items, with the ones they got
// here, and the items that refer to others by them.
struct StoredLinks {
    std::map<qint32, qint32> Ids;
    std::vector<std::pair<const DBItemKind *, Reference>> Linking;
    // The structures read so far, for the rooms' boundaries that name them.
    XmlStructureTakeOver Structures;
};

void StoreItem(TDataModuleForm &container, XmlNode element, const DBItemKind &kind, const ItemPreparer &prepare,
               StarterBuildResult &result, StoredLinks &links)
{
    std::unique_ptr<DBItem> item(CreateDBItem(kind.FactoryType));
    if (!item) {
        result.Problems.append(QStringLiteral("no kind registered for ") + element.Name());
        return;
    }
    QString path;
    if (!item->ReadXML(element, path)) {
        result.Problems.append(QStringLiteral("unreadable ") + element.Name() + QStringLiteral(" ") +
                               item->GetName());
        return;
    }
    // As the project XML import reads a room: its boundaries take over the
    // structures they name, by the names the file gives them.
    if (const QString missing = links.Structures.Complete(*item, element); !missing.isEmpty()) {
        result.Problems.append(missing);
        return;
    }
    links.Structures.Keep(*item);
    QString name = item->GetName();
    if (name.isEmpty() || name.contains(QLatin1Char('\\'))) {
        result.Problems.append(QStringLiteral("bad name: ") + name);
        return;
    }
    // The container keeps 32 characters of a name, so the item does too; the
    // cut names must still differ.
    if (name.size() > MaxEntryName) {
        result.Notes.append(QStringLiteral("name cut to %1 characters: ").arg(MaxEntryName) + name);
        name = name.left(MaxEntryName);
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        item->SetName(name);
    }
    path.replace(QLatin1Char('\n'), QLatin1Char('\\'));
    const qint32 group = path.isEmpty() ? 0 : container.GetOrCreateGroupPath(kind.GroupCode, path, QLatin1Char('\\'));
    if (container.FindItem(kind.ItemCode, group, name)) {
        result.Problems.append(QStringLiteral("twice in its group: ") + name);
        return;
    }
    const qint32 sourceID = item->GetID();
    const qint32 id = container.CreateItem(kind.ItemCode, group, name);
    if (sourceID > 0)
        links.Ids[sourceID] = id;
    if (kind.ItemCode == ItemCode::Room || kind.ItemCode == ItemCode::Building)
        links.Linking.push_back({&kind, Reference{quint16(kind.ItemCode), name, group, id, 0}});
    item->SetNameAndID(name, id);
    item->SetPath(path, group);
    if (prepare)
        prepare(*item);
    if (!container.FindItem(kind.ItemCode, group, name) || !item->SaveToDB(container)) {
        result.Problems.append(QStringLiteral("not stored: ") + name);
        return;
    }
    ++result.Items;
}

// The project's pictures: each "<source name>-*.svg" beside the source is
// drawn on white and written as "<same name>.jpg" beside the project file.
void WriteProjectPictures(const QFileInfo &source, const QFileInfo &out, StarterBuildResult &result)
{
    const QDir from = source.absoluteDir();
    const QStringList names =
        from.entryList({source.completeBaseName() + QStringLiteral("-*.svg")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QSvgRenderer svg(from.filePath(name));
        const QString target = out.absoluteDir().filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".jpg"));
        if (!svg.isValid()) {
            result.Problems.append(QStringLiteral("not a picture: ") + from.filePath(name));
            continue;
        }
        QImage image(svg.defaultSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        if (!image.save(target, "JPG", 90))
            result.Problems.append(QStringLiteral("cannot write ") + target);
    }
}

} // namespace

void PrepareStarterItem(DBItem &item)
{
    // A room's boundaries have taken over the structures they name as the
    // source was read (XmlStructureTakeOver).
    if (auto *panel = dynamic_cast<Panel *>(&item))
        CalculateU(*panel, CurrentProjectContext());
    if (auto *room = dynamic_cast<Room *>(&item)) {
        // The room's own calculation, whatever emitters are installed; its
        // radiators follow from the device catalogue below.
        {
            struct KeepRadiators {
                std::function<QStringList(Room &)> Kept = std::exchange(RoomCalculationHooks().Radiators, nullptr);
                ~KeepRadiators() { RoomCalculationHooks().Radiators = std::move(Kept); }
            } keep;
            if (!room->Calculate(CurrentProjectContext().ProjektOptions))
                throw Exception(room->GetName() + QStringLiteral(": ") + room->CalcFailure);
        }
        // With the device database open the radiators calculate from its
        // catalogue as the room dialog calculates them (output, connection
        // pipe and valve sizes, pressure losses), so that a dialog's OK finds
        // them as it leaves them; without one each keeps what its source
        // gives.
        if (Program().DeviceDatabase && !room->Radiators.empty()) {
            const QStringList failed =
                CalculateRoomRadiators(room->Radiators, room->Heating.Temp, ProgramHydraulicContext());
            if (!failed.isEmpty())
                throw Exception(room->GetName() + QStringLiteral(": ") + failed.join(QStringLiteral("; ")));
        }
    }
}

StarterBuildResult BuildContainerFromXml(const QString &sourceFile, const QString &outFile, qint16 kind,
                                         const ItemPreparer &prepare)
{
    StarterBuildResult result;
    XmlDocument document;
    QString error;
    if (!document.LoadFile(sourceFile, &error)) {
        result.Problems.append(sourceFile + QStringLiteral(": ") + error);
        return result;
    }
    const QFileInfo out(outFile);
    QDir().mkpath(out.absolutePath());
    RemoveOld(outFile);
    try {
        TDataModuleForm container(out.absolutePath() + QLatin1Char('/'), out.fileName(), true, kind);
        StoredLinks links;
        std::optional<TProjektOptions> projectOptions;
        std::vector<TNetwork> networks;
        for (XmlNode e = document.DocumentElement().FirstChildElement(); e; e = e.NextSiblingElement()) {
            const QString name = e.Name();
            if (kind == ContainerKind::Project && name == QLatin1String("ProjektData")) {
                TProjektData data;
                data.ReadXML(e);
                data.SaveToProject(container, true);
            } else if (kind == ContainerKind::Project && name == QLatin1String("Kalvend32ProjektOptions")) {
                TProjektOptions options(CurrentProjektOptionsDefaults());
                if (options.ReadXML(e)) {
                    options.SaveToProject(container, true);
                    projectOptions = options;
                }
                else
                    result.Problems.append(QStringLiteral("unreadable project options"));
            } else if (kind == ContainerKind::Project && name == QLatin1String("Kalvend32Network")) {
                TNetwork network;
                if (network.ReadXML(e))
                    networks.push_back(std::move(network));
                else
                    result.Problems.append(QStringLiteral("unreadable network ") + network.Name);
            } else if (const DBItemKind *itemKind = KindOfElement(name)) {
                StoreItem(container, e, *itemKind, prepare, result, links);
            } else {
                result.Problems.append(QStringLiteral("unknown element ") + name);
            }
        }
        // Rooms and part buildings name their buildings by the file's
        // identifiers; then the buildings sum their rooms.
        for (const auto &[itemKind, ref] : links.Linking) {
            std::unique_ptr<DBItem> item(CreateDBItem(itemKind->FactoryType));
            if (!item || !container.FindItem(ref.TypeCode, ref.GroupID, ref.Name))
                continue;
            item->SetNameAndID(ref.Name, ref.ID);
            item->LoadFromRecord(container);
            item->RemapIDs(links.Ids);
            if (container.FindItem(ref.TypeCode, ref.GroupID, ref.Name))
                item->SaveToDB(container);
        }
        if (!networks.empty() && !TNetwork::SaveList(container, networks))
            result.Problems.append(QStringLiteral("network list not stored"));
        // Without options of its own the project has those of a new project.
        if (!projectOptions) {
            projectOptions.emplace(CurrentProjektOptionsDefaults());
            // A project always stores its options: where the source has none
            // and no writer stored the defaults, they are stored now.
            if (kind == ContainerKind::Project && container.FindFirstInGroup(TProjektOptions::ItemType, NoID)
                && container.CurrentEntry() && container.CurrentEntry()->Length == 0)
                projectOptions->SaveToProject(container, true);
        }
        const ProjectContext context{&container, &*projectOptions, nullptr};
        if (RecalculateBuildings(context) != 0)
            result.Problems.append(QStringLiteral("buildings not calculated"));
        if (!container.Save(true))
            result.Problems.append(QStringLiteral("not saved: ") + outFile);
    } catch (const Exception &e) {
        result.Problems.append(e.Message());
    }
    // A fresh file has nothing worth a backup.
    QFile::remove(outFile + QStringLiteral(".bak"));
    if (kind == ContainerKind::Project)
        WriteProjectPictures(QFileInfo(sourceFile), out, result);
    result.Ok = result.Problems.isEmpty();
    return result;
}

bool BuildEmptyDeviceDatabase(const QString &outFile, QString *error)
{
    const QFileInfo out(outFile);
    QDir().mkpath(out.absolutePath());
    RemoveOld(outFile);
    try {
        TDeviceDataModuleForm store(nullptr, out.absolutePath() + QLatin1Char('/'), out.fileName());
        store.Save();
    } catch (const Exception &e) {
        if (error)
            *error = e.Message();
        return false;
    }
    if (!QFileInfo::exists(outFile)) {
        if (error)
            *error = QStringLiteral("not written: ") + outFile;
        return false;
    }
    return true;
}

StarterBuildResult BuildDeviceDatabase(const QString &outFile, const QStringList &catalogues)
{
    StarterBuildResult result;
    QString error;
    if (!BuildEmptyDeviceDatabase(outFile, &error)) {
        result.Problems << error;
        return result;
    }
    const QFileInfo out(outFile);
    try {
        TDeviceDataModuleForm store(nullptr, out.absolutePath() + QLatin1Char('/'), out.fileName());
        const CatalogueLoadResult loaded = LoadCatalogueSources(store, catalogues);
        result.Items = loaded.Items;
        result.Problems << loaded.Problems;
        for (const QString &skipped : loaded.Skipped)
            result.Notes << QStringLiteral("not a kind this program holds: ") + skipped;
        if (!store.Save())
            result.Problems << QStringLiteral("not written: ") + outFile;
    } catch (const Exception &e) {
        result.Problems << e.Message();
    }
    QFile::remove(outFile + QStringLiteral(".bak"));
    result.Ok = result.Problems.isEmpty();
    return result;
}
