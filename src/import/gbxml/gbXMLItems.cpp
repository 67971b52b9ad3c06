// The project's buildings, rooms and boundaries made from a gbXML model,
// for the import wizard and for the automation server.

#include "gbXMLItems.h"

#include "gbXMLDefaults.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/ListHeaderFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "model/buildings/Building.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

// Where each space's boundaries come from, in the order of the campus's
// surfaces.
struct gbXMLItemIndex {
    // One side of a surface as seen from one space. A surface between two spaces has two of them,
    // one listed under each space's id.
    struct Side {
        int Surface = 0; // index into the campus's surfaces
        // The neighbour across the surface is found at 1 - Position.
        int Position = 0; // which adjacent space id names the space
    };
    // Keyed by the ids the surfaces name, whether or not a space of that id exists; a space
    // without surfaces has no entry.
    QHash<QString, std::vector<Side>> SidesOfSpace;
    // The first space of each id, buildings and spaces in order.
    QHash<QString, const gbXMLSpace *> Spaces;
    // Surfaces that repeat an earlier one (the same id, or the same outline
    // between the same spaces): taken once.
    std::vector<bool> Repeated;
};

namespace {

const QChar gbXMLGroupSeparator = QLatin1Char('\\');
// CreateBuilding cuts longer names to this length, while MakeRoomName gives up a longer name for
// the space's id.
constexpr int gbXMLMaxItemName = 32;

QString gbXMLItemText(const char *key)
{
    return Languages().TextOrKey(QString::fromLatin1(key));
}

QString gbXMLYesNo(bool value)
{
    return gbXMLItemText(value ? "IDS_YES" : "IDS_NO");
}

// Holds pointers to the model's spaces and positions in its surface list, so the index is good
// only while both lists stay as they are; ForgetItemIndex has to follow a change to them.
std::shared_ptr<gbXMLItemIndex> gbXMLBuildIndex(const gbXMLMain &model)
{
    auto index = std::make_shared<gbXMLItemIndex>();
    for (const gbXMLBuilding &building : model.Campus.Buildings)
        for (const gbXMLSpace &space : building.Spaces)
            if (!index->Spaces.contains(space.id))
                index->Spaces.insert(space.id, &space);
    const std::vector<gbXMLSurface> &surfaces = model.Campus.Surfaces;
    index->Repeated.assign(surfaces.size(), false);
    // The same wall written once from each of its spaces, or copied under
    // another id, is one boundary.
    const std::vector<qsizetype> copies = gbXMLSurfaceCopies(surfaces);
    QSet<QString> ids;
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const gbXMLSurface &surface = surfaces[i];
        // Surfaces without an id are never taken for repeats of each other by id; only the
        // comparison of outlines can mark them.
        const bool repeated = (!surface.ID.isEmpty() && ids.contains(surface.ID)) || copies[i] >= 0;
        ids.insert(surface.ID);
        index->Repeated[i] = repeated;
        if (repeated)
            continue;
        int n = surface.GetAdjacentSpaceCount();
        // A surface that names one space twice would otherwise give that room the same boundary
        // twice.
        if (n == 2 && surface.GetAdjacentSpaceId(0) == surface.GetAdjacentSpaceId(1))
            n = 1;
        // Surface 7 between spaces A and B is entered as {7, 0} under A and {7, 1} under B.
        for (int j = 0; j < n; ++j)
            index->SidesOfSpace[surface.GetAdjacentSpaceId(j)].push_back({int(i), j});
    }
    return index;
}

// The space on the other side of the surface seen from side j; none for an
// outside surface.
const gbXMLSpace *gbXMLOtherSpace(const gbXMLItemIndex &index, const gbXMLSurface &surface, int j)
{
    if (surface.GetAdjacentSpaceCount() != 2 || surface.GetAdjacentSpaceId(0) == surface.GetAdjacentSpaceId(1))
        return nullptr;
    // An id that no space of the model carries gives null as well, so callers treat that surface
    // like one without a neighbour.
    return index.Spaces.value(surface.GetAdjacentSpaceId(1 - j), nullptr);
}

int gbXMLOpeningKind(const gbXMLSurface &surface)
{
    // An opening has no exposure of its own here; its host surface decides which kind of structure
    // it needs.
    return surface.IsExterior() ? gbXMLKindExteriorOpening : gbXMLKindInteriorOpening;
}

bool gbXMLIsAirOpening(const gbXMLOpening &opening)
{
    return OpeningTypeText(opening.openingType) == QLatin1String("Air");
}

QString gbXMLOpeningLabel(const gbXMLOpening &opening)
{
    return opening.Name.isEmpty() ? opening.ID : opening.Name;
}

// Finds the space's room item by its group path and name and loads it;
// false when it is not there or does not load.
bool gbXMLLoadSpaceRoom(const gbXMLSpace &space, const ProjectContext &context, Room &room, qint32 &group)
{
    TDataModuleForm *project = context.Project;
    if (!project)
        return false;
    group = project->GetOrCreateGroupPath(ItemCode::RoomGroup, space.GroupPath, gbXMLGroupSeparator);
    if (!project->FindItem(ItemCode::Room, group, space.RoomName))
        return false;
    // The id is that of the item FindItem has just found, so no other search may come between the
    // two calls.
    room.SetNameAndID(space.RoomName, project->CurrentItemID());
    room.SetPath(space.GroupPath, group);
    return room.LoadFromRecord(*project);
}

// Calculates the room and stores it in its item again.
bool gbXMLStoreSpaceRoom(const gbXMLSpace &space, const ProjectContext &context, Room &room, qint32 group)
{
    // The results are calculated before saving so that they belong to the boundaries stored with
    // them. The project is not checked again: callers get here only after gbXMLLoadSpaceRoom
    // succeeded, which needs one.
    room.Calculate(context.ProjektOptions);
    TDataModuleForm *project = context.Project;
    // Structures may have been stored in the project since the room was loaded, so its item is
    // looked up again before the write.
    return project->FindItem(ItemCode::Room, group, space.RoomName) && room.SaveToDB(*project);
}

// The default structure of the type that the server's defaults gave, stored
// in the project like a built one and cached under its own key; none
// without one.
Panel *gbXMLDefaultStructure(gbXMLMain &model, int type, gbXMLStructureCache &cache)
{
    // A negative type stands for a kind that has no panel type, and so no default either.
    const Panel *defaults = type < 0 ? nullptr : FindDefaultPanel(type);
    if (!defaults)
        return nullptr;
    // All boundaries that fall back to one type share one structure. For type 5 the key ends in
    // "[default 5]"; the second request finds it and stores nothing more in the project.
    const QString key = QStringLiteral("\n[default ") + QString::number(type) + QLatin1Char(']');
    if (const auto it = cache.find(key); it != cache.end())
        return it->second.get();
    // Name and U are set on a copy, so the defaults themselves stay as they were given.
    auto structure = std::make_unique<Panel>(*defaults);
    if (structure->GetName().isEmpty())
        structure->SetName(Languages().TextOrKey(QStringLiteral("IDS_PANELTYPES+") + QString::number(type)));
    CalculateU(*structure, model.Context);
    model.StoreStructure(*structure);
    // The slot is made only after calculating and storing went through, so an exception leaves no
    // empty entry behind. The cache owns the structure, and the returned pointer lasts as long as
    // the cache.
    std::unique_ptr<Panel> &slot = cache[key];
    slot = std::move(structure);
    return slot.get();
}

// Whether the file says enough of the construction to build a structure of
// it: layers or a U-value. A surface without a construction refers to an
// empty stand-in.
bool gbXMLConstructionGivesStructure(const gbXMLConstruction *construction)
{
    return construction && (!construction->LayerRefs.isEmpty() || construction->UValue > 0);
}

// A structure that gives its boundary a heat loss: of a set type, and with a
// U unless it lies on the ground, whose loss its own calculation gives.
bool gbXMLUsableStructure(const Panel *structure)
{
    // Null counts as unusable, so the result of any look-up can be passed in directly and the next
    // fallback tried.
    return structure && !structure->HasUnsetType() && (structure->k > 0 || structure->Type.IsLengthBased());
}

} // namespace

// ---------------------------------------------------------------------------
// Look-ups

const gbXMLItemIndex &gbXMLMain::ItemIndex()
{
    // Built at the first request and shared by all rooms after that, until the index is forgotten.
    if (!m_itemIndex.Index)
        m_itemIndex.Index = gbXMLBuildIndex(*this);
    return *m_itemIndex.Index;
}

QString gbXMLStoreyLabel(const gbXMLBuilding &building, const gbXMLSpace &space)
{
    // When no storey of the building has the id, the raw id serves as the label, so spaces that
    // name the same unknown storey still end in one group.
    for (const gbXMLBuildingStorey &storey : building.Storeys)
        if (storey.id == space.buildingStoreyIdRef)
            return storey.GetLabel();
    return space.buildingStoreyIdRef;
}

bool IsPanelTypeAllowedForSurfaceType(int kind, PanelType type)
{
    // Kinds 6 and 7 demand a length-based type; 3, 8, 10, 11 and 12 leave that open, and the other
    // kinds listed exclude it.
    switch (kind) {
    case 0: return type.IsInternal() && type.IsMassive() && !type.IsLengthBased();
    case 1: return type.IsExternal() && type.IsMassive() && !type.IsLengthBased();
    case 2: return type.IsExternal() && type.IsHorizontal() && !type.IsLengthBased();
    case 3:
    case 8:
    case 11: return type.IsInternal() && type.IsHorizontal();
    // The floor above open air is an outside floor.
    case 4: return type.IsFloor() && type.IsExternal() && !type.IsLengthBased();
    case 6: return type.IsLengthBased() && type.IsMassive();
    case 7: return type.IsLengthBased() && type.IsFloor();
    case 10:
    case 12: return type.IsHorizontal();
    case gbXMLKindInteriorOpening: return type.IsInternal() && type.IsOpening() && !type.IsLengthBased();
    case gbXMLKindExteriorOpening: return type.IsExternal() && type.IsOpening() && !type.IsLengthBased();
    default: return true; // shades, air, columns and unknown kinds take anything
    }
}

// ---------------------------------------------------------------------------
// Placement and the wizard's lists

QString gbXMLSpace::MakeRoomName(int namingMode) const
{
    QString name;
    switch (namingMode) {
    case 0: name = GetLabel(); break;
    case 1: name = id; break;
    // Without a Description no blank trails the Name.
    case 2: name = (Name + QLatin1Char(' ') + Description).trimmed(); break;
    case 3: name = Description; break;
    default: break;
    }
    // A blank or overlong name is replaced by the id instead of being cut: CreateRoom finds rooms
    // by group and name, so two long names that begin alike would end in one item. An unknown
    // naming mode arrives here with an empty name and gets the id too.
    if (name.trimmed().isEmpty() || name.size() > gbXMLMaxItemName)
        name = id;
    return name;
}

void gbXMLSpace::SetRoomPlacement(int groupMode, const QString &buildingLabel, const QString &storeyLabel,
                                  int namingMode)
{
    // Group path and room name together are the key by which CreateRoom, ReadExistingRoom and both
    // ways of making boundaries find the room, so this has to run before them and the two must not
    // change in between. Mode 2 with "House" and "Ground" gives "House\Ground", a group within a
    // group; an unknown mode gives an empty path.
    switch (groupMode) {
    case 0: GroupPath = storeyLabel; break;
    case 1: GroupPath = buildingLabel; break;
    case 2: GroupPath = buildingLabel + gbXMLGroupSeparator + storeyLabel; break;
    default: GroupPath.clear(); break;
    }
    RoomName = MakeRoomName(namingMode);
}

void gbXMLSpace::ReadExistingRoom(gbXMLMain &model)
{
    try {
        Room room(model.Context.ProjektOptions);
        qint32 group = NoID;
        // A space without a room in the project yet keeps the values read from the file.
        if (!gbXMLLoadSpaceRoom(*this, model.Context, room, group))
            return;
        // The four values are taken only after the whole room has loaded, so a failed load does
        // not leave the space half changed.
        WinterTemp = room.Heating.Temp;
        Heated = (room.CalcFlags & Room::CalcHeating) != 0;
        SummerTemp = room.CoolingTemp;
        Cooled = (room.CalcFlags & Room::CalcCooling) != 0;
    } catch (...) {
        // The space keeps its own values.
    }
}

void gbXMLSpace::FillListItem(TListItem &row) const
{
    row.Caption = RoomName;
    // The row may be filled before, so its old columns go first. The order below, from the group
    // path to the cooled flag, is the order of the list's columns after the caption.
    row.SubItems.clear();
    row.SubItems << GroupPath << Name << id << ArchLineNumber(WinterTemp, 4) << ArchLineNumber(SummerTemp, 4)
             << gbXMLYesNo(Heated) << gbXMLYesNo(Cooled);
}

// Returns the number of rows written, so the caller can let the next space begin at firstRow plus
// that number.
int gbXMLSpace::FillLineLengthGrid(ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                                   const std::vector<Panel *> &structures, const QMap<QString, QString> &mapping,
                                   std::vector<int> &used) const
{
    int row = firstRow;
    for (const gbXMLSurface &surface : model.Campus.Surfaces) {
        const Panel *structure = model.FindMappedConstructionStructure(surface.constructionIdRef, surface.surfaceType,
                                                                       mapping, structures, used);
        // Lists the surfaces of this space whose mapped structure touches the ground.
        // ReadLineLengthGrid repeats this test word for word, and the two must stay alike, or
        // lengths would be read into the wrong surfaces.
        if (!structure || !structure->Type.IsEarthContact() || !surface.AdjacentSpaceIds.contains(id))
            continue;
        // The grid only grows here; rows left from a longer list are not removed.
        if (row >= grid.RowCount())
            grid.SetRowCount(row + 1);
        grid.SetCell(0, row, RoomName);
        grid.SetCell(1, row, GroupPath);
        grid.SetCell(2, row, surface.ID);
        grid.SetCell(3, row, ArchLineNumber(surface.Area, 5));
        grid.SetCell(4, row, ArchLineNumber(surface.Length, 5));
        ++row;
    }
    return row - firstRow;
}

int gbXMLSpace::ReadLineLengthGrid(const ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                                   const std::vector<Panel *> &structures, const QMap<QString, QString> &mapping,
                                   std::vector<int> &used) const
{
    // Rows carry no link to their surface that is used here: the row is found by walking the
    // surfaces in the same order as when the grid was filled. Surfaces, structures and mapping
    // must therefore be the same as at that time.
    int row = firstRow;
    for (gbXMLSurface &surface : model.Campus.Surfaces) {
        const Panel *structure = model.FindMappedConstructionStructure(surface.constructionIdRef, surface.surfaceType,
                                                                       mapping, structures, used);
        if (!structure || !structure->Type.IsEarthContact() || !surface.AdjacentSpaceIds.contains(id))
            continue;
        // Column 4 is the length, the only one taken back. A surface that lies at two listed
        // spaces has a row under each, and the row read last decides.
        surface.Length = ParseValue(grid.Cell(4, row), PV_NONNEGATIVE);
        ++row;
    }
    return row - firstRow;
}

// ---------------------------------------------------------------------------
// Creating items

void gbXMLMain::ReportError(const QString &text)
{
    // The wizard collects the text and shows it at once, which waits for the user; the server's
    // import clears Interactive so that the text goes to the error items instead.
    if (Interactive) {
        Errors << text;
        ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
    } else {
        AddErrorItem(text);
    }
}

bool CreateBuilding(gbXMLMain &model, const QString &name, bool interactive, qint32 *buildingID)
{
    bool ok = false;
    try {
        TDataModuleForm *project = model.Context.Project;
        if (!project)
            throw Exception(QStringLiteral("Not opened project!"));
        // The cut name is the one searched and stored, so two buildings whose first 32 characters
        // agree share one item. The error text further down uses the full name.
        const QString itemName = name.left(gbXMLMaxItemName);
        // A building of that name already in the project is used as it stands and none of its data
        // is rewritten.
        if (project->FindItem(ItemCode::Building, NoID, itemName)) {
            ok = true;
        } else {
            Building building(model.Context.ProjektOptions, model.Context.ProgramOptions);
            building.SetName(itemName);
            const qint32 id = project->CreateItem(ItemCode::Building, NoID, itemName);
            building.SetNameAndID(itemName, id);
            building.SetPath(QString(), NoID);
            ok = project->FindItem(ItemCode::Building, NoID, itemName) && building.SaveToDB(*project);
        }
        // Written only on success, so the caller's value survives a failure. In both branches the
        // building's item has been found just before.
        if (ok && buildingID)
            *buildingID = project->CurrentItemID();
    } catch (...) {
        // Exceptions do not leave this function: they become the one error report below and a
        // false result.
        ok = false;
    }
    if (!ok) {
        const QString text = SafeFormat(gbXMLItemText("IDS_BUILDINGCREATIONERROR"), {name});
        if (interactive) {
            model.Errors << text;
            ShowMessageBox(nullptr, text, MB_ICONEXCLAMATION | MB_OK);
        } else {
            model.AddErrorItem(text);
        }
    }
    return ok;
}

bool gbXMLSpace::CreateRoom(gbXMLMain &model, qint32 buildingID, bool applyRoomSet)
{
    bool ok = false;
    try {
        TDataModuleForm *project = model.Context.Project;
        if (!project)
            throw Exception(QStringLiteral("Not opened project!"));
        // The group comes first because the room is searched and created within it.
        const qint32 group = project->GetOrCreateGroupPath(ItemCode::RoomGroup, GroupPath, gbXMLGroupSeparator);
        if (!project->FindItem(ItemCode::Room, group, RoomName))
            project->CreateItem(ItemCode::Room, group, RoomName);
        // A room that cannot be found again or not loaded was not created.
        if (project->FindItem(ItemCode::Room, group, RoomName)) {
            Room room(model.Context.ProjektOptions);
            room.SetNameAndID(RoomName, project->CurrentItemID());
            room.SetPath(GroupPath, group);
            if (room.LoadFromRecord(*project)) {
                room.SetName(RoomName);
                // Without a set for the space's type the room is made from the space's own values,
                // and the list of types stays empty.
                const gbXMLSet *set = applyRoomSet ? FindRoomSet(TypeCode) : nullptr;
                std::vector<gbXMLSpaceType> types;
                if (set)
                    types.push_back({set->Name, set->Heated != 0, set->Cooled != 0, QString()});
                room.InitFromGbXMLSpace(*this, buildingID, set != nullptr, types);
                if (set && set->Loaded) {
                    // The template is applied after the space's values, so where both give one,
                    // the set's counts. It works on a copy, which keeps the set unchanged for the
                    // next room.
                    TRoomMakro makro = set->RoomTemplate;
                    room.TakeMakro(makro);
                    // The space takes over the temperatures the set gave the room, because
                    // boundaries made later receive the neighbouring gbXMLSpace, not its room.
                    WinterTemp = room.Heating.Temp;
                    SummerTemp = room.CoolingTemp;
                }
                ok = project->FindItem(ItemCode::Room, group, RoomName) && room.SaveToDB(*project);
            }
        }
    } catch (...) {
        ok = false;
    }
    if (!ok)
        model.ReportError(SafeFormat(gbXMLItemText("IDS_ROOMCREATIONERROR"), {Name.isEmpty() ? RoomName : Name}));
    return ok;
}

bool gbXMLSurface::InitBoundary(Boundary &boundary, const Panel &structure, const Boundary &templ, float absorption,
                                float emission, const gbXMLSpace *otherSpace) const
{
    // False here means only that this surface gives no boundary; the callers leave it out and go
    // on with the room.
    if (structure.HasUnsetType())
        return false;
    return boundary.InitFromGbXMLSurface(&structure, templ, absorption, emission, *this, otherSpace);
}

bool gbXMLSurface::InitBoundaryWithDefaults(Boundary &boundary, const Panel &structure,
                                            const gbXMLSpace *otherSpace) const
{
    // The new boundary is still a default one of the project.
    const Boundary templ = boundary;
    return InitBoundary(boundary, structure, templ, templ.Absorption, templ.Emission, otherSpace);
}

bool gbXMLOpening::InitBoundary(Boundary &boundary, const Panel *structure, Boundary &templ,
                                const gbXMLSurface &host, const gbXMLSpace *otherSpace) const
{
    // Without a structure the template has to carry what the boundary needs: a name, type 10 in an
    // exterior host or 11 otherwise, and the opening's own U if the file gives one. The caller's
    // template is changed by this.
    if (!structure) {
        templ.Name = Name.isEmpty() ? ID : Name;
        templ.Type.Set(host.IsExterior() ? 10 : 11);
        if (UValue != 0)
            templ.U = UValue;
    }
    // The opening lies in its host's plane, so azimuth and tilt are the host's, passed as whole
    // numbers.
    return boundary.InitFromGbXMLOpening(structure, templ, *this, qint16(host.GetAzimuth()), qint16(host.GetTilt()),
                                         otherSpace);
}

bool gbXMLOpening::InitBoundaryWithDefaults(Boundary &boundary, const Panel *structure, const gbXMLSurface &host,
                                            const gbXMLSpace *otherSpace) const
{
    // A fresh copy for each opening, so the name, type and U written into the template end with
    // this call.
    Boundary templ = boundary;
    return InitBoundary(boundary, structure, templ, host, otherSpace);
}

// The wizard's way: structures come from the user's mapping alone, and neither defaults nor the
// file's constructions are built here.
bool gbXMLSpace::CreateBoundaries(gbXMLMain &model, const Boundary &templ, float absorption, float emission,
                                  const std::vector<Panel *> &structures, const QMap<QString, QString> &mapping,
                                  std::vector<int> &used) const
{
    bool ok = false;
    try {
        Room room(model.Context.ProjektOptions);
        qint32 group = NoID;
        if (gbXMLLoadSpaceRoom(*this, model.Context, room, group)) {
            room.SetName(RoomName);
            // The boundaries are replaced, not added to, so importing into an existing room again
            // does not double them.
            room.Boundaries.clear();
            Boundary openingTemplate = templ;
            const gbXMLItemIndex &index = model.ItemIndex();
            // A space that no surface names gives an empty list; its room is then stored without
            // boundaries, which is no error.
            for (const gbXMLItemIndex::Side &side : index.SidesOfSpace.value(id)) {
                const gbXMLSurface &surface = model.Campus.Surfaces[size_t(side.Surface)];
                const gbXMLSpace *other = gbXMLOtherSpace(index, surface, side.Position);
                // A surface without a mapped structure gives no boundary itself, but its openings
                // are still taken below.
                if (const Panel *structure = model.FindMappedConstructionStructure(
                        surface.constructionIdRef, surface.surfaceType, mapping, structures, used)) {
                    Boundary boundary(model.Context.ProjektOptions);
                    if (surface.InitBoundary(boundary, *structure, templ, absorption, emission, other))
                        room.Boundaries.push_back(boundary);
                }
                const int kind = gbXMLOpeningKind(surface);
                for (const gbXMLOpening &opening : surface.Openings) {
                    // An opening of air is a hole, not a boundary.
                    if (gbXMLIsAirOpening(opening))
                        continue;
                    const Panel *structure =
                        model.FindMappedWindowTypeStructure(opening.windowTypeIdRef, kind, mapping, structures, used);
                    // The window type has precedence over the construction. When neither is mapped
                    // the structure stays null, and InitBoundary describes the opening through the
                    // template instead.
                    if (!structure)
                        structure = model.FindMappedConstructionStructure(opening.constructionIdRef, kind, mapping,
                                                                          structures, used);
                    Boundary boundary(model.Context.ProjektOptions);
                    if (opening.InitBoundary(boundary, structure, openingTemplate, surface, other))
                        room.Boundaries.push_back(boundary);
                }
            }
            ok = gbXMLStoreSpaceRoom(*this, model.Context, room, group);
        }
    } catch (...) {
        ok = false;
    }
    if (!ok)
        model.ReportError(SafeFormat(gbXMLItemText("IDS_ROOMCREATIONERROR"), {Name.isEmpty() ? RoomName : Name}));
    return ok;
}

// The server's way: nobody maps structures, so each is built from the file or taken from the
// defaults, and what finds none is reported as a problem. Such a gap does not make the room fail;
// only loading, storing or an exception does.
bool gbXMLSpace::CreateBoundariesFromModel(gbXMLMain &model, gbXMLStructureCache &cache) const
{
    bool ok = false;
    try {
        Room room(model.Context.ProjektOptions);
        qint32 group = NoID;
        if (gbXMLLoadSpaceRoom(*this, model.Context, room, group)) {
            room.SetName(RoomName);
            room.Boundaries.clear();
            const gbXMLItemIndex &index = model.ItemIndex();
            for (const gbXMLItemIndex::Side &side : index.SidesOfSpace.value(id)) {
                gbXMLSurface &surface = model.Campus.Surfaces[size_t(side.Surface)];
                const gbXMLSpace *other = gbXMLOtherSpace(index, surface, side.Position);
                const int kind = surface.surfaceType;
                Panel *structure = nullptr;
                if (gbXMLConstructionGivesStructure(model.FindConstruction(surface.constructionIdRef)))
                    structure = model.GetConstructionStructure(surface.constructionIdRef, kind, cache);
                // A surface without a construction the file describes takes
                // the default structure of its type, when the defaults give
                // one.
                if (!gbXMLUsableStructure(structure))
                    structure = gbXMLDefaultStructure(model, gbXMLPanelTypeOfKind(kind), cache);
                if (gbXMLUsableStructure(structure)) {
                    // Done before the boundary is made, since InitBoundaryWithDefaults hands over
                    // this same surface.
                    model.Campus.CalcSurfaceLineLength(structure, surface);
                    Boundary boundary(model.Context.ProjektOptions);
                    if (surface.InitBoundaryWithDefaults(boundary, *structure, other))
                        room.Boundaries.push_back(boundary);
                } else if (kind != 9) {
                    // An air surface is no boundary; anything else the client
                    // must know about.
                    model.AddProblem(QStringLiteral("IDS_GBXMLNOSURFACESTRUCTURE"), SurfaceTypeText(kind),
                                     SafeFormat(gbXMLItemText("IDS_GBXMLNOSURFACESTRUCTURE"),
                                                {RoomName, surface.ID, SurfaceTypeText(kind)}),
                                     QStringLiteral("IDS_GBXMLMORESURFACESNOSTRUCTURE"));
                }
                // Runs whether or not the surface itself got a boundary, so a window in a wall
                // without a structure is still imported.
                const int openingKind = gbXMLOpeningKind(surface);
                const int openingType = gbXMLPanelTypeOfKind(openingKind);
                for (const gbXMLOpening &opening : surface.Openings) {
                    // An opening of air is a hole, not a boundary.
                    if (gbXMLIsAirOpening(opening))
                        continue;
                    Panel *openingStructure = nullptr;
                    // Declared outside the block that fills it because openingStructure may point
                    // into it until the boundary has been made.
                    std::optional<Panel> ownU;
                    const gbXMLWindowType *windowType = model.FindWindowType(opening.windowTypeIdRef);
                    // A window type is worth building only if it or the opening states a U, or a
                    // default panel can supply the missing data.
                    if (windowType && (windowType->UValue != 0 || opening.UValue != 0 || FindDefaultPanel(openingType))) {
                        openingStructure = model.GetWindowTypeStructure(opening, openingKind, cache);
                        // The opening's own U counts for this opening alone:
                        // the cached structure serves the next ones as it is.
                        if (openingStructure && opening.UValue != 0) {
                            // With a cached U of 1.3 and an opening's own U of 0.9, this opening
                            // gets 0.9 and the next one without its own gets 1.3.
                            ownU.emplace(*openingStructure);
                            ownU->k = opening.UValue;
                            openingStructure = &*ownU;
                        }
                    }
                    // The fallbacks run from the most specific source to the most general: window
                    // type, construction, default of the opening's type. Each is tried only while
                    // the one before gave nothing usable.
                    if (!gbXMLUsableStructure(openingStructure) &&
                        gbXMLConstructionGivesStructure(model.FindConstruction(opening.constructionIdRef)))
                        openingStructure = model.GetConstructionStructure(opening.constructionIdRef, openingKind, cache);
                    if (!gbXMLUsableStructure(openingStructure))
                        openingStructure = gbXMLDefaultStructure(model, openingType, cache);
                    if (!gbXMLUsableStructure(openingStructure)) {
                        model.AddProblem(QStringLiteral("IDS_GBXMLNOOPENINGSTRUCTURE"),
                                         OpeningTypeText(opening.openingType),
                                         SafeFormat(gbXMLItemText("IDS_GBXMLNOOPENINGSTRUCTURE"),
                                                    {RoomName, gbXMLOpeningLabel(opening),
                                                     OpeningTypeText(opening.openingType)}),
                                         QStringLiteral("IDS_GBXMLMOREOPENINGSNOSTRUCTURE"));
                        continue;
                    }
                    Boundary boundary(model.Context.ProjektOptions);
                    if (opening.InitBoundaryWithDefaults(boundary, openingStructure, surface, other))
                        room.Boundaries.push_back(boundary);
                }
            }
            // Comes after the last surface, when all ground floors of the room are known, and
            // before the room is calculated and stored.
            room.MergeGroundFloorBoundaries();
            ok = gbXMLStoreSpaceRoom(*this, model.Context, room, group);
        }
    } catch (const Exception &e) {
        // The exception's own text is kept besides the general message about the room, which
        // follows below as a problem.
        model.AddErrorItem(e.Message());
        ok = false;
    } catch (...) {
        ok = false;
    }
    if (!ok)
        model.AddProblem(QStringLiteral("IDS_ROOMCREATIONERROR"), QString(),
                         SafeFormat(gbXMLItemText("IDS_ROOMCREATIONERROR"), {Name.isEmpty() ? RoomName : Name}),
                         QStringLiteral("IDS_GBXMLMOREROOMS"));
    return ok;
}

// ---------------------------------------------------------------------------
// The server's import

bool gbXMLMain::ImportIntoProject()
{
    if (!Context.Project)
        throw Exception(QStringLiteral("Not opened project!"));
    // A project that may not change is refused with why, before any item
    // fails to be made in it for that reason.
    if (Context.Project->IsReadOnly())
        throw Exception(Context.Project->ReadOnlyText());
    RefuseWithoutSpaces();
    // The server never asks anybody.
    Interactive = false;
    // Spaces get their surfaces before any boundary is made. An index built earlier would not know
    // this assignment, which is why it is dropped right after.
    AssignSurfacesToSpaces();
    ForgetItemIndex();
    // Whatever happens below ends as one step of the project's history.
    SessionScope session(*Context.Project, Languages().TextOrKey(QStringLiteral("IDS_SSGBXMLIMPORT")));
    // However the import ends, the reported problems get their counts.
    struct ProblemsFinish {
        gbXMLMain &Model;
        // Runs on return and on exception alike. As finish is declared after session, it is
        // destroyed first, so the counts are completed while the session is still open.
        ~ProblemsFinish() { Model.FinishProblems(); }
    } finish{*this};
    // An import that fails leaves the project as it was: what it made
    // before the failure goes again.
    TDataModuleForm::TableMark before = Context.Project->MarkTable();
    bool done = false;
    try {
        done = CreateProjectItems();
    } catch (...) {
        // The mark is moved away here and again after the block, but never twice in one run,
        // because this branch rethrows.
        Context.Project->ReturnToMark(std::move(before));
        throw;
    }
    // A plain false from CreateProjectItems is undone just like an exception; only the way the
    // caller learns of it differs.
    if (!done)
        Context.Project->ReturnToMark(std::move(before));
    return done;
}

bool gbXMLMain::CreateProjectItems()
{
    // Both modes are chosen once for all buildings, so that paths and names follow one pattern.
    // Buildings with 1 and 3 storeys give 3, and rooms of both are grouped by building and storey.
    int storeys = 1;
    // A single space without a name anywhere makes all rooms take their ids as names.
    bool allNamed = true;
    for (const gbXMLBuilding &building : Campus.Buildings) {
        storeys = std::max(storeys, building.GetStoreyCount());
        for (const gbXMLSpace &space : building.Spaces)
            allNamed = allNamed && !space.Name.isEmpty();
    }
    const int groupMode = storeys > 1 ? 2 : 1;
    const int namingMode = allNamed ? 0 : 1;

    for (gbXMLBuilding &building : Campus.Buildings) {
        qint32 buildingID = NoID;
        // The first building or room that fails ends the import; ImportIntoProject then takes back
        // what was made so far.
        if (!CreateBuilding(*this, building.GetLabel(), false, &buildingID))
            return false;
        // All rooms are made before the first boundary, because a boundary may refer to a space
        // that comes later and whose temperatures CreateRoom may still change.
        for (gbXMLSpace &space : building.Spaces) {
            space.SetRoomPlacement(groupMode, building.GetLabel(), gbXMLStoreyLabel(building, space), namingMode);
            if (!space.CreateRoom(*this, buildingID, true))
                return false;
        }
    }
    {
        // One cache for all rooms, so a structure used in many of them is built and stored once.
        // Its panels are freed at the end of this block, when no more boundaries are made from
        // them.
        gbXMLStructureCache cache;
        const gbXMLCampus::WallIndexScope walls(Campus);
        // The result of each room is not looked at: a room whose boundaries fail is reported as a
        // problem, and the rest of the import stands.
        for (const gbXMLBuilding &building : Campus.Buildings)
            for (const gbXMLSpace &space : building.Spaces)
                space.CreateBoundariesFromModel(*this, cache);
    }
    // Has to wait until every room has been stored with its boundaries and results.
    RecalculateBuildings(Context);
    return true;
}
