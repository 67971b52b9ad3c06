/*
 * Calculates stored buildings again and writes the results back, either for a chosen list, which
 * grows by the parents of its members, or for the whole project, where the records can also just
 * be stored again. Each building is found by group and name, loaded into a new object and
 * calculated; a calculation that ends in an exception leaves the stored record as it was. The
 * outcome of each calculation goes to the shared failure list, and the number of failures is
 * returned. A last method gives a building its starting values from a room.
 */
#include "Building.h"

#include "model/rooms/Room.h"

#include "core/CheckerItems.h"
#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Stream.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

#include <exception>
#include <optional>

namespace {

// Called for successes too: the message is then the joined calculation messages, which may be
// empty.
void NoteBuildingOutcome(const Building &b, const QString &message)
{
    CalcFailures().Note({ItemCode::Building, b.GetID(), b.GetGroup(), b.GetName(), b.GetPath(), message});
}

} // namespace

// Zero also comes back when there is no project, so the result alone does not tell that anything
// was calculated.
int RecalculateBuildings(const ProjectContext &context, const QList<Reference> &buildings)
{
    TDataModuleForm *project = context.Project;
    if (!project)
        return 0;
    QList<Reference> all;
    project->ListItems(ItemCode::Building, all);
    QList<Reference> work;
    const auto listed = [&work](qint32 id) {
        for (const Reference &r : work)
            if (r.ID == id)
                return true;
        return false;
    };
    // An empty request means the whole project. An identifier given twice is taken once, at its
    // first place: 4, 7, 4 becomes 4, 7.
    for (const Reference &r : buildings.isEmpty() ? all : buildings)
        if (!listed(r.ID))
            work.append(r);
    // The rooms are read once for every building of the run; when one cannot
    // be read, each building reads its own and the failure is its own.
    std::optional<ProjectRoomIndex> rooms;
    try {
        rooms = ProjectRoomIndex::Load(*project);
    } catch (const Exception &) {
        rooms.reset();
    }
    int failed = 0;
    // The loop goes by index and copies the entry, because parents are appended to the list while
    // it runs and an append can move its elements. With part 7 in building 3, a request for 7 runs
    // 7 and then 3. Parents that point at each other still end, since a listed identifier is not
    // added again.
    for (qsizetype i = 0; i < work.size(); ++i) {
        const Reference ref = work[i];
        if (!project->FindItem(ItemCode::Building, ref.GroupID, ref.Name))
            continue;
        Building b(context.ProjektOptions, context.ProgramOptions);
        b.SetNameAndID(ref.Name, project->CurrentItemID());
        b.LoadFromRecord(*project);
        b.SetPath(b.GetPath(), ref.GroupID);
        QString failure;
        try {
            // A null index tells the calculation that no rooms were read ahead.
            b.Calculate(context, true, true, nullptr, nullptr, rooms ? &*rooms : nullptr);
        } catch (const Exception &e) {
            failure = e.Message();
        } catch (const std::exception &e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        if (!failure.isEmpty()) {
            // A building whose calculation stopped keeps its stored record.
            ++failed;
            NoteBuildingOutcome(b, failure);
        } else {
            NoteBuildingOutcome(b, b.CalcMessages.join(QStringLiteral("; ")));
            // The record is looked up again after the calculation, and nothing is saved if it is
            // no longer found.
            if (project->FindItem(ItemCode::Building, ref.GroupID, ref.Name))
                b.SaveToDB(*project);
        }
        // The parent follows its part, with the part's new results.
        if (b.ParentBuildingID != NoID && !listed(b.ParentBuildingID))
            for (const Reference &r : all)
                if (r.ID == b.ParentBuildingID) {
                    work.append(r);
                    break;
                }
    }
    return failed;
}

int RecalculateAllBuildings(const ProjectContext &context, bool recalculate)
{
    TDataModuleForm *project = context.Project;
    if (!project)
        return 0;
    QList<Reference> all;
    project->ListItems(ItemCode::Building, all);
    int failed = 0;
    for (const Reference &ref : all) {
        if (!project->FindItem(ItemCode::Building, ref.GroupID, ref.Name))
            continue;
        Building b(context.ProjektOptions, context.ProgramOptions);
        b.LoadFromRecord(*project);
        b.SetNameAndID(ref.Name, project->CurrentItemID());
        b.SetPath(b.GetPath(), ref.GroupID);
        if (recalculate) {
            // One faulty building does not stop the conversion; it keeps its
            // record and the checker lists it.
            QString failure;
            try {
                b.Calculate(context, true, true);
            } catch (const Exception &e) {
                failure = e.Message();
            } catch (const std::exception &e) {
                failure = QString::fromLocal8Bit(e.what());
            }
            NoteBuildingOutcome(b, failure.isEmpty() ? b.CalcMessages.join(QStringLiteral("; ")) : failure);
            if (!failure.isEmpty()) {
                ++failed;
                continue;
            }
            if (project->FindItem(ItemCode::Building, ref.GroupID, ref.Name))
                b.SaveToDB(*project);
        } else if (project->FindItem(ItemCode::Building, ref.GroupID, ref.Name)) {
            // Stored again in the present form, in its own group.
            project->BeforeModify();
            // The change is announced before the record is written, and the record is marked as
            // changed only if the writing reports success.
            if (b.WriteToRecord(*project))
                project->MarkCurrentChanged();
        }
    }
    return failed;
}

void Building::TakeRoomDefaults(const Room &room)
{
    Pollution = room.Pollution;
    WallMassMode = room.WallMassMode;
    InfiltrationFactor = room.InfiltrationFactor;
    Compass = 0;
}
