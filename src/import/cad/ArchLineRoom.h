#pragma once

#include "model/rooms/ImportedRecords.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <vector>

class Boundary;
class Panel;
class TProjektOptions;
class XmlPullParser;
struct ProjectContext;
struct TListItem;

// The rooms and surfaces that the CAD project and spreadsheet imports read,
// before the wizard names, groups and checks them and creates the project's
// rooms and boundaries from them. These records never go into a file; the
// room and boundary set-up reads their base records (model/rooms/ImportedRecords.h).

// Surface kinds of the sources.
enum ArchLineBoundaryKind : qint16 {
    ArchLineWall = 0,
    ArchLineWindow = 1,
    ArchLineDoor = 2,
    ArchLineRoof = 3,
    ArchLineFloor = 4,
    ArchLineOther = 5,
};

// Why a surface is listed in the wizard's problem list.
enum ArchLineBoundaryProblem : int {
    NoStructureName = 0,     // the surface names no structure
    StructureNotFound = 1,   // no such structure, or one without a type
    StructureOfWrongKind = 2 // a structure of another kind than the surface
};

// One surface of a source room.
// (Its sizes, angles and other side are the base record's.)
struct TArchLineBoundary : CadSurfaceRecord {
    // Grouping key in the problem list and for assigning structures: the
    // surface's own ID (ARCHLine.XP), the index of its structure name (ARCAD,
    // spreadsheet) or 0 (Pelsiro).
    qint32 Number = 0;
    QString ID;
    qint16 Kind = ArchLineOther;
    // Panel type code of the structure found for Name; -1 until looked up.
    qint16 PanelType = -1;
    // Structure name; a structure group path may stand before it, joined by
    // the import's structure path separator.
    QString Name;

    QString GetKindText() const;

    // Reads the element whose start tag the scanner stands on, up to its own
    // end tag (or the end of the document). withNumber: the ID's integer value
    // becomes Number. False when the surface cannot stand: its number or a
    // size (area, width, height, line length) does not read or lies outside
    // its field's range. Another value that does not read is skipped and
    // keeps its default. Each goes to problems, naming the surface, the
    // value's element, its text and why. A room written inside the surface
    // is read by readRoom, called on its tag.
    bool ReadXML(XmlPullParser &parser, bool withNumber, QStringList &problems,
                 const std::function<void()> &readRoom);
    // The same holds for an area given as 0, and for one beyond its sides
    // (x times y, when both are given, 0 among them) by more than the share
    // CadSizeShare and CadAreaTolerance.
    static constexpr double CadSizeShare = 0.01;
    static constexpr double CadAreaTolerance = 0.01; // m2
};

// A grid of texts the line-length page shows (column, row); rows are added
// as they are needed.
class ArchLineGrid {
public:
    virtual ~ArchLineGrid() = default;
    virtual int RowCount() const = 0;
    virtual void SetRowCount(int rows) = 0;
    virtual QString Cell(int column, int row) const = 0;
    virtual void SetCell(int column, int row, const QString &text) = 0;
};

// A number of the CAD and gbXML wizards' room list and line-length grid:
// the general form with the given significant digits and the user's decimal
// separator, as the program's other tables show their numbers; the grid's
// reader takes either separator back.
QString ArchLineNumber(double value, int precision);

// One rule of the wizard's structure mapping, as far as the records use it:
// the project structure a source structure name is mapped to, as the group
// path and the name joined by '\'.
using ArchLineRuleMap = QMap<QString, QString>;

// The bits of TArchLineRoom::GivenFlags.
enum ArchLineGiven : quint16 {
    GivenWinterTemperature = 1,
    GivenSummerTemperature = 2,
    GivenHeated = 4,
    GivenClimatized = 8,
};

// One room of the source with the surfaces that bound it.
// (Its ID, function, sizes, temperatures and switches are the base record's.)
struct TArchLineRoom : CadRoomRecord {
    QString ItemName; // name of the project room to create
    QString GroupPath; // project room-group path, '\' between the groups
    QString RoomName; // the room's number in the source
    QString BuildingName;
    QString FlatName;
    QString LevelName;
    quint16 GivenFlags = 0; // ArchLineGiven: what the source gave
    std::vector<TArchLineBoundary> Boundaries;

    // The built-in design defaults, or the project's design temperatures and
    // calculation switches.
    TArchLineRoom() = default;
    explicit TArchLineRoom(const TProjektOptions *options);

    // Mode 0: function and ID, 1: the room number, 2: the ID.
    void SetItemName(int mode);
    // Mode 0: the level, 1: the flat, 2: level '\' flat; other modes leave
    // the path as it is.
    void SetGroupPath(int mode);
    // The project room of this path and name, when there is one, gives what
    // the source left out. Errors are ignored: the record keeps its values.
    void TakeExistingRoomValues(const ProjectContext &context);
    // The building of the project room this record replaces (-1: none, or
    // no such room). Call after CreateGroup.
    qint32 ExistingRoomBuilding(const ProjectContext &context) const;
    // The row of the wizard's room list.
    void FillListItem(TListItem &row) const;
    // Creates the group path; false, with the group message, on an error.
    bool CreateGroup(const ProjectContext &context) const;
    // Creates or updates the project room; false, with the room message, on
    // an error. A room that existed keeps what the record does not set.
    bool CreateRoomItem(qint32 buildingID, const ProjectContext &context) const;
    // Adds a row (or the room's name to a row) of the problem list for every
    // surface without a usable structure; sets each surface's PanelType.
    void ListBoundaryProblems(std::vector<TListItem> &problems, QStringList &names, std::vector<Panel> &structures,
                              const ProjectContext &context);
    // Every surface of that number takes the structure.
    void AssignStructure(qint32 number, const QString &structureName, QStringList &names,
                         std::vector<Panel> &structures, const ProjectContext &context);
    // The surfaces of length-based structures, from row firstRow on;
    // returns the rows written or walked. Reading leaves a cell that does not
    // hold a non-negative number as it was.
    int FillLineLengthGrid(ArchLineGrid &grid, int firstRow) const;
    int ReadLineLengthGrid(const ArchLineGrid &grid, int firstRow);
    // Replaces the project room's boundaries by the surfaces that have a
    // usable structure, recalculates and writes the room; false, with the
    // room message, when the room is missing or cannot be written.
    bool CreateBoundaries(const std::vector<TArchLineRoom> &rooms, const Boundary &defaultBoundary,
                          float roofAbsorption, float roofEmission, QStringList &names,
                          std::vector<Panel> &structures, const ProjectContext &context) const;
    // The same with the structures of the mapping rules.
    bool CreateBoundariesByRules(const std::vector<TArchLineRoom> &rooms, const Boundary &defaultBoundary,
                                 float roofAbsorption, float roofEmission, const std::vector<Panel> &mapped,
                                 const ArchLineRuleMap &rules, const ProjectContext &context) const;
    // Every surface takes the type of the structure its structure name is
    // mapped to; a name without a usable rule leaves the type unset (-1).
    void AssignTypesByRules(const std::vector<Panel> &mapped, const ArchLineRuleMap &rules);
    // Every surface's Number becomes the index of its structure name in the
    // list, which gains the names it lacks.
    void NumberBoundariesByName(QStringList &names);
    bool HasStructureName(const QString &name) const;
    void AddBoundary(const TArchLineBoundary &boundary) { Boundaries.push_back(boundary); }

    // Reads the "Room" element whose start or empty-element tag the scanner
    // stands on: true at its end tag, false when the document ended first.
    // A room value that does not read (not a number, not an integer where one
    // is due, outside its field's range) is skipped and keeps its default; a
    // surface that cannot stand is left out (TArchLineBoundary::ReadXML), and
    // so are one whose other side is this room itself and one whose kind and
    // ID an earlier surface of the room has. Each goes to problems; a switch
    // (heated, air-conditioned) is 0 or 1. A room written inside this one
    // (or inside one of its surfaces) is named in problems and read by
    // readInner, called on its tag: it is a room of its own, and this one
    // reads on after it.
    bool ReadXML(XmlPullParser &parser, int importSource, QStringList &problems,
                 const std::function<void()> &readInner);
    // Why the room read cannot stand, empty when it can: it holds no element
    // and no text of its own (an empty tag among them), or its sizes do not
    // agree (CheckSizes, the height when given).
    QString Refusal;

    // The sizes of a room that do not hold together, by one rule for the CAD
    // files and the spreadsheet lists: a height (when given) below
    // CadMinimumRoomHeight, or a volume more than CadVolumeFactor times the
    // area by the height or less than that product divided by it (area,
    // height and volume each given above 0). Which names the value, Why
    // says why with the figures.
    struct SizeProblem {
        enum Value { None, Height, Volume } Which = None;
        QString Why;
    };
    SizeProblem CheckSizes(bool heightGiven) const;
    static constexpr double CadVolumeFactor = 2;
    // Lower than any space of a building that is calculated as a room (a
    // crawl space or an installation void stands higher): a height below it
    // is a slip of the file (1e-9 m, 2.7 m written in kilometres), not a
    // room.
    static constexpr double CadMinimumRoomHeight = 0.1; // m

private:
    bool StoreBoundaries(const std::vector<TArchLineRoom> &rooms, const Boundary &defaultBoundary,
                         float roofAbsorption, float roofEmission, const ProjectContext &context,
                         const std::function<const Panel *(const TArchLineBoundary &)> &structureOf) const;
};

QString ArchLineBoundaryKindText(int kind);
// "Room “ID”: why", for a room that is left out.
QString ArchLineRoomRefusal(const QString &id, const QString &why);
// Every surface whose other side names a room the rooms do not hold (not
// empty, "-" or the outer surface's "-1") goes to problems, naming the
// surface, the ID and why; its other side is then taken without a room
// (the ID cleared), as for a surface that names none.
void ReportUnknownOtherSides(std::vector<TArchLineRoom> &rooms, QStringList &problems);
// The surface kind of a structure kind; every code outside 0-33 is other.
int BoundaryKindOfPanelType(int panelType);
// Equal kinds match, and so do roof and floor, window and door.
bool BoundaryKindsMatch(int a, int b);
bool BoundaryKindTextsMatch(const QString &a, const QString &b);
// The index of the name in names; a name not there yet is looked up in the
// project (and its group path created) and appended with its structure,
// which keeps the unset type when the project has no such structure.
int FindOrAddStructure(const QString &name, QStringList &names, std::vector<Panel> &structures,
                       const ProjectContext &context);
// The structure of the mapping that the rule of a source structure name
// points to, or none.
const Panel *MappedStructureOf(const QString &sourceName, const std::vector<Panel> &mapped,
                               const ArchLineRuleMap &rules);
// -1 for an empty text or "-", else the first room of that ID, else -1.
int FindRoomIndexByID(const std::vector<TArchLineRoom> &rooms, const QString &id);
// Fills the target from the surface and the structure; false, leaving the
// target, for a structure without a type.
bool InitBoundaryFromCAD(const TArchLineBoundary &surface, Boundary &target, const std::vector<TArchLineRoom> &rooms,
                         const Panel &structure, const Boundary &defaultBoundary, float roofAbsorption,
                         float roofEmission);
