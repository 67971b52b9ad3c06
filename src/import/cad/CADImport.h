#pragma once

#include "ArchLineRoom.h"
#include "CADImportState.h"

#include "model/fabric/Panel.h"
#include "storage/ProjectContext.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QObject;

// What the CAD wizard works on: the rooms of the source in file order, the
// distinct structure names with the structures found or collected for them,
// and the distinct building, level and flat names (FlatLevels: the level of
// each flat's first room, parallel to FlatNames). The wizard owns it.
struct TArchLineSource {
    std::vector<TArchLineRoom> Rooms;
    QStringList StructureNames;
    std::vector<Panel> Structures;
    QStringList BuildingNames;
    QStringList LevelNames;
    QStringList FlatNames;
    QStringList FlatLevels;
    // What the reading skipped or left out, each naming its element, the
    // value's element or column, its text and why; the reading goes on
    // past each.
    QStringList Problems;
};

// Which of the wizard's first-page choices the rooms allow. The wizard adds
// what depends on the project (a building list for BuildingFromProjekt).
struct ArchLineChoices {
    bool FromFunctionAndID = true; // every room has a function
    bool FromRoomNumber = true;    // every room has a room number
    bool BuildingFromArchLine = true; // every room names its building, none longer than 32
    bool LevelGroupOnly = false;   // levels exist, none longer than 32
    bool FlatGroupOnly = false;    // flats exist, none longer than 32
    bool LevelAndFlatGroup = false; // both of the above and no flat spans levels
    bool FlatsSpanLevels = false;
};

// The message of what an import skipped or left out: the file, then one
// line each, the first 30 of them and the count of the others.
QString ImportProblemsText(const QString &fileName, const QStringList &problems);

// Refills the four name lists from the rooms and says which choices they
// allow. Item and group names of the project hold at most 32 characters.
ArchLineChoices CollectArchLineChoices(TArchLineSource &source);

// Grouping of the room tree and of the group paths.
enum ArchLineGrouping : int {
    GroupByLevel = 0,        // LevelGroupOnly
    GroupByFlat = 1,         // FlatGroupOnly
    GroupByLevelAndFlat = 2, // LevelAndFlatGroup
    NoGrouping = 3,          // NoLevelAndFlatGroup
};

// A node of the wizard's room preview: level nodes carry -1, flat nodes -2,
// rooms 0 with the index of their record.
struct ArchLineTreeNode {
    QString Text;
    int Data = 0;
    int RoomIndex = -1;
    std::vector<ArchLineTreeNode> Children;
};

// Names every room by the naming mode (0 function and ID, 1 room number,
// 2 ID) and returns the preview's top-level nodes for the grouping.
std::vector<ArchLineTreeNode> BuildArchLineRoomTree(TArchLineSource &source, int grouping, int naming);

// What the import needs of the program around it.
struct CADImportServices {
    ProjectContext Context;
    // The overwrite question for an embedded structure already in the
    // project (group path, name); without it nothing is overwritten.
    std::function<bool(const QString &path, const QString &name)> AskOverwrite;
    std::function<void()> ResetOverwriteAnswers;
    // The wizard's preparation of its first page, run when the file was read.
    std::function<void(TArchLineSource &source)> InitChoices;
    // The owner of the message boxes (the main window).
    QObject *Owner = nullptr;
};

// Reads a CAD project file (roots ARCHXPProjectForKalvend,
// ARCADProjectForKalvend, PelsiroProject) into the source. True when the file
// was read, belongs to the open project and holds a room; the caller then
// shows the wizard. Structures embedded in an ARCHLine.XP file are stored in
// the project at once. A value that does not read is skipped, a surface or
// structure that cannot stand is left out, and the rest is read; what was
// skipped or left out is in source.Problems and shown in one message. A file
// that cannot be read or is not well formed is reported and changes
// nothing; so is one of which every element was left out.
bool ImportCADProject(TArchLineSource &source, const QString &fileName, const CADImportServices &services);
