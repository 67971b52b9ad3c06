// The CAD and spreadsheet room records: naming, grouping, the problem list,
// and creating the project's rooms and boundaries from them.

#include "ArchLineRoom.h"
#include "CADImportState.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ListHeaderFormat.h"
#include "core/Messages.h"
#include "core/ParseValue.h"
#include "core/SafeFormat.h"
#include "model/fabric/Panel.h"
#include "model/rooms/Boundary.h"
#include "model/rooms/Room.h"
#include "reports/columns/CellFormat.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

namespace {

// Separates the levels of a room group path, and in MappedStructureOf the path from the name of a
// rule's target. Structure names in FindOrAddStructure are split at StructurePathSeparator()
// instead.
const QChar RoomGroupSeparator = QLatin1Char('\\');

void ShowArchLineError(const char *key, const QString &argument)
{
    ShowMessageBox(nullptr, SafeFormat(Languages().TextOrKey(QString::fromLatin1(key)), {argument}),
                   MB_ICONEXCLAMATION | MB_OK);
}

QString YesNoText(qint16 value)
{
    return Languages().TextOrKey(value != 0 ? QStringLiteral("IDS_YES") : QStringLiteral("IDS_NO"));
}

// Finds the room of the path and name (the path's groups are created on the
// way, as every lookup of a room group does); false when it is not there.
bool FindArchLineProjectRoom(TDataModuleForm &project, const QString &groupPath, const QString &name)
{
    const qint32 group = project.GetOrCreateGroupPath(ItemCode::RoomGroup, groupPath, RoomGroupSeparator);
    // A hit also makes the room the project's current item. Callers read CurrentItemID or
    // CurrentItemGroup right afterwards, before another lookup moves the current item on.
    return project.FindItem(ItemCode::Room, group, name);
}

} // namespace

// --- surfaces ---------------------------------------------------------------

QString ArchLineBoundaryKindText(int kind)
{
    // A kind outside the known range, such as -1, gets the text of ArchLineOther instead of asking
    // for a key that does not exist.
    if (kind < 0 || kind > ArchLineOther)
        kind = ArchLineOther;
    return Languages().TextOrKey(QStringLiteral("IDS_ARCHLINEBOUNDARYTYPES+%1").arg(kind));
}

QString TArchLineBoundary::GetKindText() const
{
    return ArchLineBoundaryKindText(Kind);
}

// Sorts the panel types into the coarser kinds a CAD surface can have. Numbers not listed, such as
// 16, 17 or the -1 set by AssignTypesByRules, count as ArchLineOther.
int BoundaryKindOfPanelType(int panelType)
{
    switch (panelType) {
    case 0: case 1: case 9: case 18: case 19: case 25: case 32: case 33:
        return ArchLineWall;
    case 10: case 11: case 20: case 24: case 27: case 28: case 29: case 30:
        return ArchLineWindow;
    case 12: case 13: case 14: case 21: case 22: case 23: case 31:
        return ArchLineDoor;
    case 3: case 15:
        return ArchLineRoof;
    case 2: case 4: case 5: case 6: case 7: case 8: case 26:
        return ArchLineFloor;
    default:
        return ArchLineOther;
    }
}

// Deliberately looser than equality: roof and floor stand in for each other, and so do window and
// door. A door surface thus accepts panel type 10, which is a window, while a wall accepts nothing
// but a wall.
bool BoundaryKindsMatch(int a, int b)
{
    const auto roofOrFloor = [](int k) { return k == ArchLineRoof || k == ArchLineFloor; };
    const auto opening = [](int k) { return k == ArchLineWindow || k == ArchLineDoor; };
    return a == b || (roofOrFloor(a) && roofOrFloor(b)) || (opening(a) && opening(b));
}

bool BoundaryKindTextsMatch(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    // Maps a text back to its kind by comparing it with the texts of the current language. A text
    // that fits none of them counts as ArchLineOther.
    const auto kindOf = [](const QString &text) {
        for (int kind = ArchLineWall; kind < ArchLineOther; ++kind)
            if (ArchLineBoundaryKindText(kind) == text)
                return kind;
        return int(ArchLineOther);
    };
    return BoundaryKindsMatch(kindOf(a), kindOf(b));
}

// Looks a structure up by its full name, first in the lists and then in the project, and returns
// its index. names and structures run in parallel, so they have to be passed together and may only
// grow together.
int FindOrAddStructure(const QString &name, QStringList &names, std::vector<Panel> &structures,
                       const ProjectContext &context)
{
    const qsizetype known = names.indexOf(name);
    if (known >= 0)
        return int(known);

    Panel structure(context.ProjektOptions);
    // The type stays unset when there is no project or no such item. Callers recognise a missing
    // structure by this, since an index is returned in either case.
    structure.Type.Set(PanelType::Unset);
    const QChar separator = StructurePathSeparator();
    // Only the last separator splits: were it "/", the name "Outer/Walls/W1" would give the group
    // "Outer/Walls" and the item "W1". A name without one has an empty group path.
    const qsizetype at = name.lastIndexOf(separator);
    const QString groupPath = at >= 0 ? name.left(at) : QString();
    const QString itemName = at >= 0 ? name.mid(at + 1) : name;
    if (TDataModuleForm *project = context.Project) {
        const qint32 group = project->GetOrCreateGroupPath(ItemCode::PanelGroup, groupPath, separator);
        if (project->FindItem(ItemCode::Panel, group, itemName)) {
            structure.SetNameAndID(itemName, project->CurrentItemID());
            structure.SetPath(groupPath, group);
            structure.LoadFromRecord(*project);
        }
    }
    // Misses are kept as well, so a missing name is searched for in the project just once. A
    // structure added to the project later is not noticed as long as the same lists are in use.
    names.append(name);
    structures.push_back(structure);
    return int(names.size() - 1);
}

int FindRoomIndexByID(const std::vector<TArchLineRoom> &rooms, const QString &id)
{
    // An empty ID or "-" means no room and must not match a record whose own ID is just as empty.
    // Of several records with the same ID the first is taken.
    if (id.isEmpty() || id == QLatin1String("-"))
        return -1;
    for (size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i].ID == id)
            return int(i);
    return -1;
}

bool InitBoundaryFromCAD(const TArchLineBoundary &surface, Boundary &target, const std::vector<TArchLineRoom> &rooms,
                         const Panel &structure, const Boundary &defaultBoundary, float roofAbsorption,
                         float roofEmission)
{
    // Without a known structure no boundary can be made; target is left untouched.
    if (structure.Type.IsUnset())
        return false;
    const TArchLineRoom *otherSide = nullptr;
    // An ID that no record carries leaves otherSide null, just as for a surface without another
    // side.
    if (surface.HasOtherSide())
        for (const TArchLineRoom &room : rooms)
            if (room.ID == surface.OtherSideRoomID) {
                otherSide = &room;
                break;
            }
    return target.InitFromArchLineItem(&structure, defaultBoundary, roofAbsorption, roofEmission, surface, otherSide);
}

// --- rooms ------------------------------------------------------------------

TArchLineRoom::TArchLineRoom(const TProjektOptions *options)
{
    // Without options the four values stay as the class initialises them.
    if (!options)
        return;
    WinterTemperature = options->Heating.InSideTemp;
    SummerTemperature = options->Cooling.InSideTemp;
    Heated = options->Heating.Calculate;
    Climatized = options->Cooling.Calculate;
}

TArchLineRoom::SizeProblem TArchLineRoom::CheckSizes(bool heightGiven) const
{
    // The negated comparison also catches a height that is not a number, which a plain "less than"
    // would let through. A height problem is returned at once, so the volume is not looked at
    // then.
    if (heightGiven && !(double(RoomHeight) >= CadMinimumRoomHeight))
        return {SizeProblem::Height, SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_CADROOMTOOLOW")),
                                                {ArchLineNumber(CadMinimumRoomHeight, 6)})};
    const double box = double(RoomArea) * double(RoomHeight);
    // The volume is compared only when both it and the box are above zero, as a missing size
    // proves nothing. Were the factor 2, an area of 20 and a height of 2.5 would give a box of 50
    // and allow volumes from 25 to 100, both ends included.
    if (box > 0 && RoomVolume > 0 &&
        (double(RoomVolume) > box * CadVolumeFactor || double(RoomVolume) < box / CadVolumeFactor))
        return {SizeProblem::Volume,
                SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_CADVOLUMEDIFFERS")),
                           {ArchLineNumber(double(RoomArea), 6), ArchLineNumber(double(RoomHeight), 6),
                            ArchLineNumber(box, 6), ArchLineNumber(CadVolumeFactor, 6)})};
    return {};
}

// Mode 0 makes "Office (12)" from the function "Office" and the ID "12"; an unknown mode keeps the
// present name. GroupPath and ItemName together are the key under which the other methods find the
// project's room, so both have to be set first, and records that share both write to the same
// room.
void TArchLineRoom::SetItemName(int mode)
{
    switch (mode) {
    case 0:
        ItemName = RoomFunction + QStringLiteral(" (") + ID + QLatin1Char(')');
        break;
    case 1:
        ItemName = RoomName;
        break;
    case 2:
        ItemName = ID;
        break;
    default:
        break;
    }
}

void TArchLineRoom::SetGroupPath(int mode)
{
    switch (mode) {
    case 0:
        GroupPath = LevelName;
        break;
    case 1:
        GroupPath = FlatName;
        break;
    case 2:
        // The level "Ground" and the flat "F1" give "Ground\F1", a group within a group.
        GroupPath = LevelName + RoomGroupSeparator + FlatName;
        break;
    default:
        break;
    }
}

// Fills in what the source did not give from the project's room of the same path and name.
// GivenFlags decides which values may be replaced; without such a room the record stays as it is.
void TArchLineRoom::TakeExistingRoomValues(const ProjectContext &context)
{
    TDataModuleForm *project = context.Project;
    if (!project)
        return;
    try {
        if (!FindArchLineProjectRoom(*project, GroupPath, ItemName))
            return;
        Room existing(context.ProjektOptions);
        existing.SetNameAndID(ItemName, project->CurrentItemID());
        if (!existing.LoadFromRecord(*project))
            return;
        if (!(GivenFlags & GivenWinterTemperature)) {
            WinterTemperature = existing.Heating.Temp;
            // Heated follows the existing room only together with the temperature. If the source
            // gave a winter temperature but no heated flag, the record's own Heated stays; cooling
            // below works the same way.
            if (!(GivenFlags & GivenHeated))
                Heated = qint16(existing.CalcFlags & Room::CalcHeating ? 1 : 0);
        }
        if (!(GivenFlags & GivenSummerTemperature)) {
            SummerTemperature = existing.CoolingTemp;
            if (!(GivenFlags & GivenClimatized))
                Climatized = qint16(existing.CalcFlags & Room::CalcCooling ? 1 : 0);
        }
    } catch (...) {
        // The record keeps its own values; nothing to report.
    }
}

// NoID covers several cases: no project, no such room, or a record that cannot be loaded. Only the
// loading is guarded, so an error raised by the lookup itself reaches the caller.
qint32 TArchLineRoom::ExistingRoomBuilding(const ProjectContext &context) const
{
    TDataModuleForm *project = context.Project;
    if (!project || !FindArchLineProjectRoom(*project, GroupPath, ItemName))
        return NoID;
    Room existing(context.ProjektOptions);
    existing.SetNameAndID(ItemName, project->CurrentItemID());
    try {
        return existing.LoadFromRecord(*project) ? existing.BuildingRefID : NoID;
    } catch (const Exception &) {
        // A damaged record is replaced all the same; its building is not known.
        return NoID;
    }
}

void TArchLineRoom::FillListItem(TListItem &row) const
{
    row.Caption = ItemName;
    // Cleared first so that a row can be filled again after the record has changed; the order of
    // the entries is the column order behind the caption.
    row.SubItems.clear();
    row.SubItems << GroupPath << RoomFunction << ID << ArchLineNumber(WinterTemperature, 4)
                 << ArchLineNumber(SummerTemperature, 4) << YesNoText(Heated) << YesNoText(Climatized);
}

bool TArchLineRoom::CreateGroup(const ProjectContext &context) const
{
    // An empty path means the root group, which needs no creating.
    if (GroupPath.isEmpty())
        return true;
    try {
        // Thrown inside the try block so that a missing project ends in the same message as a
        // failed creation.
        if (!context.Project)
            throw Exception(QStringLiteral("no project"));
        context.Project->GetOrCreateGroupPath(ItemCode::RoomGroup, GroupPath, RoomGroupSeparator);
        return true;
    } catch (...) {
        ShowArchLineError("IDS_GROUPCREATIONERROR", GroupPath);
        return false;
    }
}

// Creates the room or reuses the one already there, then writes the record's values into it.
// Whatever goes wrong, the user sees one message and the caller gets false, so a loop over many
// rooms can go on.
bool TArchLineRoom::CreateRoomItem(qint32 buildingID, const ProjectContext &context) const
{
    bool result = false;
    try {
        if (TDataModuleForm *project = context.Project) {
            const qint32 group = project->GetOrCreateGroupPath(ItemCode::RoomGroup, GroupPath, RoomGroupSeparator);
            if (!project->FindItem(ItemCode::Room, group, ItemName))
                project->CreateItem(ItemCode::Room, group, ItemName);
            // Searched for again whether the room was found or just created: this confirms the
            // creation and makes the room current for CurrentItemID.
            if (project->FindItem(ItemCode::Room, group, ItemName)) {
                Room room(context.ProjektOptions);
                room.SetNameAndID(ItemName, project->CurrentItemID());
                room.SetPath(GroupPath, group);
                if (room.LoadFromRecord(*project)) {
                    // Sets the name from the record again, whatever name the loaded data held.
                    room.SetName(ItemName);
                    room.InitFromArchLineRoom(*this, buildingID);
                    result = room.SaveToDB(*project);
                }
            }
        }
    } catch (...) {
        result = false;
    }
    if (!result)
        ShowArchLineError("IDS_ROOMCREATIONERROR", ItemName);
    return result;
}

// Checks each surface's structure and adds those without a usable one to problems, setting
// PanelType on the way. Surfaces with the same Number share a row, so the numbers must be given
// beforehand, as NumberBoundariesByName does.
void TArchLineRoom::ListBoundaryProblems(std::vector<TListItem> &problems, QStringList &names,
                                         std::vector<Panel> &structures, const ProjectContext &context)
{
    const QString place = GroupPath + RoomGroupSeparator + ItemName;
    for (TArchLineBoundary &surface : Boundaries) {
        // Holds for a surface without a name; a named one either gets a more exact reason below or
        // is in order and skipped.
        int problem = NoStructureName;
        if (!surface.Name.isEmpty()) {
            const int index = FindOrAddStructure(surface.Name, names, structures, context);
            surface.PanelType = structures[size_t(index)].Type.GetType();
            if (surface.PanelType == PanelType::Unset)
                problem = StructureNotFound;
            else if (!BoundaryKindsMatch(surface.Kind, BoundaryKindOfPanelType(surface.PanelType)))
                problem = StructureOfWrongKind;
            else
                continue;
        }
        bool taken = false;
        for (TListItem &row : problems) {
            // A row whose list of places has reached 128 characters is closed, and the next
            // surface of that number opens a new one. The length is tested before appending, so
            // 120 characters plus "; " and a place of 20 still grow to 142. A room with two such
            // surfaces appears twice.
            if (row.Data.toInt() != surface.Number || row.SubItems.size() < 2 || row.SubItems[1].size() >= 128)
                continue;
            row.SubItems[1] += QStringLiteral("; ") + place;
            taken = true;
        }
        if (taken)
            continue;
        TListItem row;
        row.Caption = QString::number(surface.Number);
        row.SubItems << surface.GetKindText() << place
                     << Languages().TextOrKey(QStringLiteral("IDS_ARCHLINEBOUNDARYERRORS+%1").arg(problem));
        // The bare number is what the comparison above reads back, and what AssignStructure takes
        // to find the surfaces again.
        row.Data = surface.Number;
        problems.push_back(row);
    }
}

// Gives all surfaces of one number a new structure. Number itself stays, so the same row can be
// assigned again; a name that is not in the project leaves the surfaces with an unset type.
void TArchLineRoom::AssignStructure(qint32 number, const QString &structureName, QStringList &names,
                                    std::vector<Panel> &structures, const ProjectContext &context)
{
    for (TArchLineBoundary &surface : Boundaries) {
        if (surface.Number != number)
            continue;
        surface.Name = structureName;
        const int index = FindOrAddStructure(structureName, names, structures, context);
        surface.PanelType = structures[size_t(index)].Type.GetType();
    }
}

QString ArchLineNumber(double value, int precision)
{
    return FormatUserFloat(value, 0, precision, 0);
}

// Writes one row for each length-based surface and returns how many there were, so the caller can
// place the next room behind them: three surfaces from row 1 fill rows 1 to 3, and the next room
// starts at 4. PanelType must be set before, since it selects the rows.
int TArchLineRoom::FillLineLengthGrid(ArchLineGrid &grid, int firstRow) const
{
    int row = firstRow;
    for (const TArchLineBoundary &surface : Boundaries) {
        if (!PanelType(surface.PanelType).IsLengthBased())
            continue;
        // The grid only grows here; surplus rows from an earlier, longer filling are left to the
        // caller.
        if (row >= grid.RowCount())
            grid.SetRowCount(row + 1);
        grid.SetCell(0, row, ItemName);
        grid.SetCell(1, row, GroupPath);
        grid.SetCell(2, row, surface.Name);
        grid.SetCell(3, row, ArchLineNumber(surface.Area, 5));
        grid.SetCell(4, row, ArchLineNumber(surface.LineLength, 5));
        ++row;
    }
    return row - firstRow;
}

// Reads the lengths back by position alone, without comparing names. Surfaces, their order, their
// PanelType and firstRow must therefore be the same as when FillLineLengthGrid ran, or lengths
// would land on the wrong surfaces.
int TArchLineRoom::ReadLineLengthGrid(const ArchLineGrid &grid, int firstRow)
{
    int row = firstRow;
    for (TArchLineBoundary &surface : Boundaries) {
        if (!PanelType(surface.PanelType).IsLengthBased())
            continue;
        try {
            surface.LineLength = ParseValue(grid.Cell(4, row), PV_NONNEGATIVE);
        } catch (const Exception &) {
            // The length stays as it was.
        }
        // Advances even after an unreadable cell, so that the following surfaces keep their own
        // rows.
        ++row;
    }
    return row - firstRow;
}

// Replaces the boundaries of a room that is already in the project, so CreateRoomItem has to come
// first. structureOf supplies the structure for each surface, which is all that differs between
// the two public variants; a surface for which it returns null is left out.
bool TArchLineRoom::StoreBoundaries(const std::vector<TArchLineRoom> &rooms, const Boundary &defaultBoundary,
                                    float roofAbsorption, float roofEmission, const ProjectContext &context,
                                    const std::function<const Panel *(const TArchLineBoundary &)> &structureOf) const
{
    bool result = false;
    try {
        TDataModuleForm *project = context.Project;
        if (project && FindArchLineProjectRoom(*project, GroupPath, ItemName)) {
            // Taken now, while the room is the current item; structureOf may look up panels and
            // move the project elsewhere.
            const qint32 group = project->CurrentItemGroup();
            Room room(context.ProjektOptions);
            room.SetNameAndID(ItemName, project->CurrentItemID());
            room.SetPath(GroupPath, group);
            if (room.LoadFromRecord(*project)) {
                room.SetName(ItemName);
                // The loaded boundaries are dropped, not merged, so a repeated import does not
                // double them.
                room.Boundaries.clear();
                for (const TArchLineBoundary &surface : Boundaries) {
                    const Panel *structure = structureOf(surface);
                    Boundary boundary(context.ProjektOptions);
                    if (structure && InitBoundaryFromCAD(surface, boundary, rooms, *structure, defaultBoundary,
                                                         roofAbsorption, roofEmission))
                        room.Boundaries.push_back(boundary);
                }
                // The result is not tested: the room is stored with its new boundaries even if it
                // cannot be calculated.
                room.Calculate(context.ProjektOptions);
                // Finds the room again, because the structure lookups in the loop may have made a
                // panel the current item.
                if (project->FindItem(ItemCode::Room, group, ItemName))
                    result = room.SaveToDB(*project);
            }
        }
    } catch (...) {
        result = false;
    }
    if (!result)
        ShowArchLineError("IDS_ROOMCREATIONERROR", ItemName);
    return result;
}

bool TArchLineRoom::CreateBoundaries(const std::vector<TArchLineRoom> &rooms, const Boundary &defaultBoundary,
                                     float roofAbsorption, float roofEmission, QStringList &names,
                                     std::vector<Panel> &structures, const ProjectContext &context) const
{
    return StoreBoundaries(rooms, defaultBoundary, roofAbsorption, roofEmission, context,
                           [&](const TArchLineBoundary &surface) -> const Panel * {
                               const int index = FindOrAddStructure(surface.Name, names, structures, context);
                               // The pointer holds only until a later call adds to structures,
                               // which may move the vector's elements. StoreBoundaries asks anew
                               // for each surface and keeps none across calls.
                               return &structures[size_t(index)];
                           });
}

// Takes the structures from mapped by way of the rules and, unlike CreateBoundaries, neither
// searches the project for them nor extends a list. Surfaces without a rule or a matching panel
// get no boundary.
bool TArchLineRoom::CreateBoundariesByRules(const std::vector<TArchLineRoom> &rooms, const Boundary &defaultBoundary,
                                            float roofAbsorption, float roofEmission,
                                            const std::vector<Panel> &mapped, const ArchLineRuleMap &rules,
                                            const ProjectContext &context) const
{
    return StoreBoundaries(rooms, defaultBoundary, roofAbsorption, roofEmission, context,
                           [&](const TArchLineBoundary &surface) {
                               return MappedStructureOf(surface.Name, mapped, rules);
                           });
}

// Has to run before FillLineLengthGrid when rules are used, because that picks its rows by
// PanelType. A surface without a mapped structure gets -1, which also clears a type left from
// earlier rules.
void TArchLineRoom::AssignTypesByRules(const std::vector<Panel> &mapped, const ArchLineRuleMap &rules)
{
    for (TArchLineBoundary &surface : Boundaries) {
        const Panel *structure = MappedStructureOf(surface.Name, mapped, rules);
        surface.PanelType = structure ? qint16(structure->Type.GetType()) : qint16(-1);
    }
}

// Follows the rule for a source name to a panel in mapped; the pointer returned is valid only as
// long as that vector is unchanged. A missing rule and one with an empty target both mean that
// there is no structure.
const Panel *MappedStructureOf(const QString &sourceName, const std::vector<Panel> &mapped,
                               const ArchLineRuleMap &rules)
{
    const auto rule = rules.constFind(sourceName);
    if (rule == rules.constEnd() || rule->isEmpty())
        return nullptr;
    const QString &target = *rule;
    const qsizetype at = target.lastIndexOf(RoomGroupSeparator);
    const QString path = at >= 0 ? target.left(at) : QString();
    const QString name = at >= 0 ? target.mid(at + 1) : target;
    // Path and name must both match: the target "Walls\W1" finds W1 in the group Walls, but not a
    // W1 in the root group or elsewhere.
    for (const Panel &structure : mapped)
        if (structure.GetName() == name && structure.GetPath() == path)
            return &structure;
    return nullptr;
}

// Numbers surfaces by the position of their name in names: A, B, A become 0, 1, 0, and nameless
// surfaces share one number. Passing the same list for all rooms keeps the numbers common to them.
// It must not be the list used with FindOrAddStructure, as a name added here has no panel behind
// it and would break that pairing.
void TArchLineRoom::NumberBoundariesByName(QStringList &names)
{
    for (TArchLineBoundary &surface : Boundaries) {
        qsizetype index = names.indexOf(surface.Name);
        if (index < 0) {
            names.append(surface.Name);
            index = names.size() - 1;
        }
        surface.Number = qint32(index);
    }
}

// Compares exactly, including case, just as the numbering does; an empty name asks for surfaces
// without a structure.
bool TArchLineRoom::HasStructureName(const QString &name) const
{
    for (const TArchLineBoundary &surface : Boundaries)
        if (surface.Name == name)
            return true;
    return false;
}
