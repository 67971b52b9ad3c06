#pragma once

#include "SaldrinConversion.h"
#include "SaldrinItems.h"

#include "storage/ProjectContext.h"

#include <QString>
#include <QStringList>

#include <set>

class TProjektOptions;
struct BuildingsTableItem;

// The parts of a Saldrin project the user can take over, in the order of
// the import page.
namespace SaldrinPart {
enum : int {
    ProjectData = 0,
    Structures = 1,
    Options = 2,
    Rooms = 3,
    Radiators = 4,
    RadiatorHydraulics = 5,
    OneTubeRounds = 6,
    FloorHeatingFields = 7,
    FloorHeatingRounds = 8,
    HeatChangers = 9,
    NetworkElements = 10,
};
constexpr int Count = 11;
// Taking over rooms, radiators or floor-heating fields needs a building.
bool NeedsBuilding(const std::set<int> &parts);
} // namespace SaldrinPart

// What an import brought in.
struct SaldrinImportResult {
    int Structures = 0;
    int Rooms = 0;
    bool ProjectData = false;
    bool Options = false;
    // Rooms whose name the project already held.
    QStringList ExistingRooms;
    // Circuits, rounds and network elements stored, and those whose name
    // the project already held (left as they were).
    int NetworkItems = 0;
    QStringList ExistingItems;
};

// A Saldrin project: the chosen file and its siblings, which share its path
// up to the last dot. The collecting pass reads the device names; the
// import pass brings the chosen parts into the open project in one change
// session, which is thrown away when any file fails, so a damaged or
// foreign project leaves the project as it was.
class SaldrinProject {
public:
    explicit SaldrinProject(QString fileName) : m_fileName(std::move(fileName)) {}

    const QString &FileName() const { return m_fileName; }
    // The sibling with the extension: the path up to and with its last dot,
    // then the extension; the extension alone when the name has no dot.
    QString SiblingFileName(const QString &extension) const;

    // The chosen file must be a Saldrin project file of a known version;
    // raises otherwise, naming the file.
    void CheckProjectFile() const;

    // A project without buildings gets the building "SALDRIN" at the top
    // level for the rooms, in a change session of its own; true when it was
    // created.
    static bool EnsureBuilding(const ProjectContext &context);

    // The collecting pass over the chosen parts: the device names of the
    // radiators, floor-heating fields, circuits, rounds and network elements,
    // and the radiators and fields themselves for the rooms. Raises, naming the file, record and offset, on a damaged file.
    void Collect(const std::set<int> &parts);

    // The rules of the rules file given to the rows; the lines to write back.
    void ApplyRules(const QStringList &lines) { ApplySaldrinRules(DeviceItems, lines); }
    QStringList RulesToSave(const QStringList &lines) const { return MergeSaldrinRules(lines, DeviceItems); }

    // Gives the collected radiators and fields their substitutes; those
    // without one leave the lists.
    void ApplySubstitutes();

    // The import pass, in one change session of the project. The rooms go
    // into the building (needed when rooms are chosen); the options read are
    // stored in the project and, once the session is ended, copied into
    // options. Raises, with the file, record and offset, after throwing the
    // session away; nothing then changed.
    SaldrinImportResult Import(const std::set<int> &parts, const BuildingsTableItem *building,
                               TProjektOptions *options, const ProjectContext &context);

    SaldrinDeviceList DeviceItems;
    SaldrinRadiatorList RadiatorItems;
    SaldrinFloorHeatingList FloorHeatingItems;

private:
    QString m_fileName;
};
