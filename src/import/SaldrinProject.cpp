/*
 * Imports a project and its sibling files in steps that share DeviceItems, RadiatorItems and
 * FloorHeatingItems. Collect() fills these lists from the files, ApplySubstitutes() puts the
 * chosen substitutes into the items and drops those without an entry, and Import() writes the
 * chosen parts to the project in one session. The order matters: Import() takes radiators and
 * fields from the lists, not from their files, and looks up network names in a map built from
 * DeviceItems.
 */
#include "SaldrinProject.h"

#include "SaldrinFields.h"
#include "SaldrinNetwork.h"
#include "SaldrinRadiators.h"
#include "SaldrinRooms.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Stream.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingsTable.h"
#include "model/fabric/Panel.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"
#include "storage/SaldrinOptions.h"
#include "storage/SaldrinVersion.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

// The kind numbers the file versions are written with.
constexpr qint16 ProjectFileKind = 18;
constexpr qint16 StructuresKind = 8;
constexpr qint16 RoomsKind = 9;
constexpr qint16 OptionsKind = 10;
constexpr qint16 RadiatorsKind = 11;
constexpr qint16 FloorHeatingFieldsKind = 13;

// Saldrin files are small lists; anything far larger is not one.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

QString PartText(int part)
{
    // The plus sign belongs to the key: part 3 asks for "IDS_SALDRINPART+3".
    return Tr(QStringLiteral("IDS_SALDRINPART+") + QString::number(part));
}

// The file's bytes, or none when it does not exist.
std::optional<QByteArray> LoadFile(const QString &path, int part)
{
    // No value differs from an empty array: ReadFile() skips a missing file, while an empty one
    // still goes to the reader, which can then refuse it.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    // The size is tested before readAll(), so an oversized file is refused without being loaded
    // into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) {
        Exception e(Tr(QStringLiteral("IDS_SALDRINFILEERROR")));
        e.AddRecord(PartText(part));
        e.SetFile(path);
        throw e;
    }
    return file.readAll();
}

// Runs a reader over a file; its error takes the part, the offset and the
// file on its way out.
void ReadFile(const QString &path, int part, const std::function<void(MyMemoryStream &)> &reader)
{
    const std::optional<QByteArray> bytes = LoadFile(path, part);
    // A missing sibling is no error: the reader does not run and the part's results keep their
    // defaults.
    if (!bytes)
        return;
    MyMemoryStream stream(*bytes);
    try {
        reader(stream);
    } catch (Exception &e) {
        // The stream is declared outside the try block, so the handler can still ask how far the
        // reader came.
        e.SetOffset(stream.Position());
        e.AddRecord(PartText(part));
        e.SetFile(path);
        // The new exception puts the general text before the reader's message; file, record and
        // offset have to be carried over one by one or they would be lost.
        Exception refused(Tr(QStringLiteral("IDS_SALDRINFILEERROR")) + QLatin1Char(' ') + e.Message());
        refused.SetFile(e.File());
        refused.AddRecord(e.Record());
        refused.SetOffset(e.Offset());
        throw refused;
    }
}

} // namespace

bool SaldrinPart::NeedsBuilding(const std::set<int> &parts)
{
    return parts.count(Rooms) || parts.count(Radiators) || parts.count(FloorHeatingFields);
}

QString SaldrinProject::SiblingFileName(const QString &extension) const
{
    const qsizetype dot = m_fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return extension;
    // Only what follows the last dot is replaced: "Haus.alt.x" with "kr" becomes "Haus.alt.kr".
    return m_fileName.left(dot + 1) + extension;
}

void SaldrinProject::CheckProjectFile() const
{
    QFile file(m_fileName);
    QByteArray head;
    // A file that cannot be opened leaves head empty, so it ends in the same exception as one
    // shorter than two bytes or of an unknown version.
    if (file.open(QIODevice::ReadOnly))
        head = file.read(2);
    if (head.size() == 2) {
        // The low byte comes first: 0x34 0x12 gives 0x1234. The casts to quint8 keep a byte from
        // 0x80 up from being sign-extended and filling the high byte with ones.
        const qint16 raw = qint16(quint8(head[0]) | (quint8(head[1]) << 8));
        // Every known version has some feature: an unknown one is no
        // Saldrin project of ours.
        if (SaldrinVersionHasFeature(SaldrinFileVersion(raw, ProjectFileKind), 0x1FF))
            return;
    }
    Exception e(Tr(QStringLiteral("IDS_SALDRINNOTPROJECT")));
    e.AddRecord(PartText(SaldrinPart::ProjectData));
    e.SetOffset(0);
    e.SetFile(m_fileName);
    throw e;
}

bool SaldrinProject::EnsureBuilding(const ProjectContext &context)
{
    TDataModuleForm *project = context.Project;
    if (!project)
        return false;
    QList<Reference> buildings;
    project->ListItems(ItemCode::Building, buildings);
    const QString name = QStringLiteral("SALDRIN");
    // Any building at all is enough. True is returned only when one was created here.
    if (!buildings.isEmpty() || project->FindItem(ItemCode::Building, NoID, name))
        return false;
    project->BeginSession(Tr(QStringLiteral("IDS_SSREADSALDRINFILE")));
    try {
        Building building(context.ProjektOptions, context.ProgramOptions);
        building.SetNameAndID(name, project->CreateItem(ItemCode::Building, NoID, name));
        building.SetPath(QString(), NoID);
        // This throw lands in the handler below too, so the item created just before is given up
        // with the session.
        if (!building.SaveToDB(*project))
            throw Exception(Tr(QStringLiteral("IDS_SALDRINBUILDINGNOTSTORED")));
    } catch (...) {
        project->AbortSession();
        throw;
    }
    project->EndSession();
    return true;
}

void SaldrinProject::Collect(const std::set<int> &parts)
{
    // Checked before the lists are cleared: with a wrong project file the results of an earlier
    // run stay.
    CheckProjectFile();
    DeviceItems.clear();
    RadiatorItems.clear();
    FloorHeatingItems.clear();
    if (parts.count(SaldrinPart::Radiators)) {
        // Names and radiators go to locals first and join the members once the file was read to
        // its end. If a later file fails, the members keep what the earlier ones gave.
        SaldrinDeviceList names;
        SaldrinRadiatorList radiators;
        ReadFile(SiblingFileName(QStringLiteral("kr")), SaldrinPart::Radiators, [&](MyMemoryStream &s) {
            ReadSaldrinRadiators(s, RadiatorsKind, names, radiators, parts.count(SaldrinPart::RadiatorHydraulics));
        });
        for (const SaldrinDeviceItem &item : names)
            AddSaldrinDeviceName(DeviceItems, item.Kind, item.SourceName);
        RadiatorItems = std::move(radiators);
    }
    if (parts.count(SaldrinPart::FloorHeatingFields)) {
        SaldrinDeviceList names;
        SaldrinFloorHeatingList fields;
        ReadFile(SiblingFileName(QStringLiteral("ph")), SaldrinPart::FloorHeatingFields, [&](MyMemoryStream &s) {
            ReadSaldrinFloorHeatingFields(s, FloorHeatingFieldsKind, names, fields);
        });
        for (const SaldrinDeviceItem &item : names)
            AddSaldrinDeviceName(DeviceItems, item.Kind, item.SourceName);
        FloorHeatingItems = std::move(fields);
    }
    for (const SaldrinNetworkFile &file : SaldrinNetworkFiles(parts)) {
        // Only a file read to its end lists its names.
        SaldrinDeviceList names;
        SaldrinNameList list(names, nullptr);
        ReadFile(SiblingFileName(QLatin1String(file.Extension)), file.Part, [&](MyMemoryStream &s) {
            // Only the name list is given while collecting; Import() hands the same readers the
            // project, the options and the room lookup as well.
            SaldrinReadContext context{list};
            file.Read(s, context);
        });
        // A name that several files use under one code gets a single row, at the place of its
        // first use.
        for (const SaldrinDeviceItem &item : names)
            AddSaldrinDeviceName(DeviceItems, item.Kind, item.SourceName);
    }
}

void SaldrinProject::ApplySubstitutes()
{
    // The map is keyed by name alone, without the kind: a name listed under two codes takes the
    // substitute of its first row for both.
    const SaldrinSubstitutionMap map = MakeSaldrinSubstitutionMap(DeviceItems);
    for (auto it = RadiatorItems.begin(); it != RadiatorItems.end();) {
        const auto found = map.find(it->Item.Type);
        if (found == map.end()) {
            // erase() returns the next element, which is why the loop head does not advance the
            // iterator.
            it = RadiatorItems.erase(it);
            continue;
        }
        it->ApplySubstitute(found->second);
        // Pipe, valve and resistance names of the radiator were listed in DeviceItems as well, so
        // the same map serves them.
        ApplySaldrinRadiatorSubstitutes(it->Item, map);
        ++it;
    }
    for (auto it = FloorHeatingItems.begin(); it != FloorHeatingItems.end();) {
        const auto found = map.find(it->SubstitutionKey());
        if (found == map.end()) {
            it = FloorHeatingItems.erase(it);
            continue;
        }
        // This changes the type and surface the key is built from. A second run would look up the
        // new key and drop the field unless the list happens to hold it, so the lists need a fresh
        // Collect() first.
        it->ApplySubstitute(found->second);
        ++it;
    }
}

SaldrinImportResult SaldrinProject::Import(const std::set<int> &parts, const BuildingsTableItem *building,
                                           TProjektOptions *options, const ProjectContext &context)
{
    CheckProjectFile();
    TDataModuleForm *project = context.Project;
    if (!project)
        return {};
    // Raised before the session begins, so there is nothing to abort.
    if (parts.count(SaldrinPart::Rooms) && !building)
        throw Exception(Tr(QStringLiteral("IDS_NEEDBUILDING")));

    SaldrinImportResult result;
    // The options read are the defaults of the rooms read after them.
    std::optional<TProjektOptions> readOptions;
    // A copy, because its options pointer is turned to readOptions once the options file was read.
    // readOptions is declared out here for that reason: it has to outlive the readers and the
    // recalculation that use the pointer.
    ProjectContext inner = context;
    // The lists stay the caller's until the import has succeeded.
    SaldrinRadiatorList radiators = RadiatorItems;
    SaldrinFloorHeatingList fields = FloorHeatingItems;

    project->BeginSession(Tr(QStringLiteral("IDS_SSREADSALDRINFILE")));
    try {
        if (parts.count(SaldrinPart::ProjectData))
            ReadFile(m_fileName, SaldrinPart::ProjectData, [&](MyMemoryStream &s) {
                // The head is of fixed width: its texts are read as far as
                // they go, so a cut head is caught here.
                qint16 raw = 0;
                StreamReadShort(s, raw);
                const bool remark = SaldrinVersionHasFeature(SaldrinFileVersion(raw, ProjectFileKind),
                                                             SaldrinFeatureRemark);
                // The head needs 2 + 328 + 31 = 361 bytes, and 443 with the remark's two texts of
                // 41. Moving to the end first makes the reported offset the place where the file
                // breaks off.
                if (s.Size() < 2 + 8 * 41 + 31 + (remark ? 2 * 41 : 0)) {
                    s.SetPosition(s.Size());
                    RaiseReadError(s);
                }
                // ImportSaldrin() is given the file kind and reads the version word itself, so it
                // has to start at the front again.
                s.SetPosition(0);
                TProjektData data;
                data.ImportSaldrin(s, ProjectFileKind, nullptr);
                data.WriteToProject(*project);
                result.ProjectData = true;
            });
        if (parts.count(SaldrinPart::Structures))
            ReadFile(SiblingFileName(QStringLiteral("ftp")), SaldrinPart::Structures, [&](MyMemoryStream &s) {
                result.Structures = Panel::ImportSaldrinPanels(s, *project, inner);
            });
        if (parts.count(SaldrinPart::Options))
            ReadFile(SiblingFileName(QStringLiteral("al")), SaldrinPart::Options, [&](MyMemoryStream &s) {
                // Starts from the project's present options, so that values the reader does not
                // set are kept.
                TProjektOptions read = context.ProjektOptions ? *context.ProjektOptions : TProjektOptions();
                const qint16 version = ReadSaldrinOptions(read, s, OptionsKind);
                // The network settings follow the defaults in the files that
                // have them.
                if (s.Remaining() > 0)
                    ImportSaldrinNetworkSettings(s, version, *project);
                // The find makes the options item the current one, which the calls below then
                // write; nothing may move to another item in between. Without such an item the
                // options read serve only as defaults for this import and for the caller.
                if (project->FindFirstInGroup(TProjektOptions::ItemType, NoID)) {
                    MyMemoryStream out;
                    read.WriteToStream(out);
                    project->BeforeModify();
                    project->WriteCurrentItem(out);
                    project->MarkCurrentChanged();
                }
                // Moved only after the writing above, which still needs the values.
                readOptions = std::move(read);
                inner.ProjektOptions = &*readOptions;
                result.Options = true;
            });
        if (parts.count(SaldrinPart::Rooms))
            ReadFile(SiblingFileName(QStringLiteral("hel")), SaldrinPart::Rooms, [&](MyMemoryStream &s) {
                // Works on the copies and removes from them what stored rooms took. The rooms have
                // to come before the network files, whose room lookup searches the project by
                // name.
                const SaldrinRoomsResult rooms = ImportSaldrinRooms(s, *building, radiators, fields, inner);
                result.Rooms = rooms.Stored;
                result.ExistingRooms = rooms.Existing;
            });
        const SaldrinSubstitutionMap map = MakeSaldrinSubstitutionMap(DeviceItems);
        // Names added while importing end here, so DeviceItems keeps the rows the user chose from.
        SaldrinDeviceList unlisted;
        SaldrinNameList names(unlisted, &map);
        for (const SaldrinNetworkFile &file : SaldrinNetworkFiles(parts))
            ReadFile(SiblingFileName(QLatin1String(file.Extension)), file.Part, [&](MyMemoryStream &s) {
                SaldrinReadContext reading{names, false, project, inner.ProjektOptions,
                                           [project](const QString &room) { return SaldrinRoomID(*project, room); }};
                const SaldrinStoreResult stored = file.Read(s, reading);
                result.NetworkItems += stored.Stored;
                result.ExistingItems << stored.Existing;
            });
        // Recalculated only when rooms were really stored, and still inside the session, so a
        // failure here undoes the import as well.
        if (building && result.Rooms > 0)
            RecalculateBuildings(inner, {Reference{quint16(ItemCode::Building), building->name, building->groupID,
                                                   building->id, 0}});
    } catch (...) {
        project->AbortSession();
        throw;
    }
    project->EndSession();
    // The caller's options change only after the session has ended well. Moving them out is
    // possible now because inner, which points to them, is not used any more.
    if (readOptions && options)
        *options = std::move(*readOptions);
    // What remains are the items no stored room took.
    RadiatorItems = std::move(radiators);
    FloorHeatingItems = std::move(fields);
    return result;
}
