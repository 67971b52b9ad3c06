#include "BuildingRegistration.h"

#include "Building.h"
#include "BuildingsTable.h"
#include "RoomClipboard.h"
#include "RoomMakroApply.h"

#include "core/BuildingNameTable.h"
#include "core/ItemKinds.h"
#include "model/rooms/Room.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

namespace {

// The open project's buildings by name and identifier, for the room writers
// of the clipboard. A building added for a name goes to the root group with
// the project's defaults, inside the caller's change session.
class ProjectBuildingNames : public BuildingNameTable {
public:
    explicit ProjectBuildingNames(const ProjectContext &context) : m_context(context)
    {
        if (m_context.Project)
            m_context.Project->ListItems(ItemCode::Building, m_rows);
    }
    QString NameOf(qint32 id) const override
    {
        for (const Reference &r : m_rows)
            if (r.ID == id)
                return r.Name;
        return {};
    }
    qint32 FindByName(const QString &name) const override
    {
        for (const Reference &r : m_rows)
            if (r.Name == name)
                return r.ID;
        return NoID;
    }
    qint32 FindOrAdd(const QString &name) override
    {
        const qint32 found = FindByName(name);
        if (found != NoID || name.isEmpty())
            return found;
        const std::unique_ptr<Building> b = CreateProjectBuilding(m_context, name, nullptr);
        if (!b)
            return NoID;
        m_rows.append({quint16(ItemCode::Building), name, NoID, b->GetID(), 0});
        return b->GetID();
    }

private:
    ProjectContext m_context;
    QList<Reference> m_rows;
};

} // namespace

void RegisterBuildingItems()
{
    InstallRoomClipboard();
    SetRoomTemplateApplier([](Room &room, const QString &name) {
        return ApplyProjectRoomMakro(room, name, CurrentProjectContext());
    });
    SetBuildingNameTableFactory([]() -> std::unique_ptr<BuildingNameTable> {
        return std::make_unique<ProjectBuildingNames>(CurrentProjectContext());
    });
    RegisterDBItemKind(FactoryType::Building, [] {
        const auto &context = CurrentProjectContext();
        return new Building(context.ProjektOptions, context.ProgramOptions);
    });
}
