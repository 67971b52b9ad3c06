#include "BuildingRegistration.h"

#include "Building.h"

#include "core/BuildingsTable.h"
#include "core/ItemKinds.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

namespace {

// The open project's buildings by name and identifier, for the room writers
// of the clipboard. A building added for a name goes to the root group with
// the project's defaults, inside the caller's change session.
class ProjectBuildingsTable : public BuildingsTable {
public:
    explicit ProjectBuildingsTable(const ProjectContext &context) : m_context(context)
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
        TDataModuleForm *project = m_context.Project;
        if (found != NoID || name.isEmpty() || !project || project->IsReadOnly())
            return found;
        const qint32 id = project->CreateItem(ItemCode::Building, NoID, name);
        if (id <= 0 || !project->FindItem(ItemCode::Building, NoID, name))
            return NoID;
        Building b(m_context.ProjektOptions, m_context.ProgramOptions);
        b.SetNameAndID(name, id);
        if (!b.SaveToDB(*project))
            return NoID;
        m_rows.append({quint16(ItemCode::Building), name, NoID, id, 0});
        return id;
    }

private:
    ProjectContext m_context;
    QList<Reference> m_rows;
};

} // namespace

void RegisterBuildingItems()
{
    SetBuildingsTableFactory([]() -> std::unique_ptr<BuildingsTable> {
        return std::make_unique<ProjectBuildingsTable>(CurrentProjectContext());
    });
    RegisterDBItemKind(FactoryType::Building, [] {
        const auto &context = CurrentProjectContext();
        return new Building(context.ProjektOptions, context.ProgramOptions);
    });
}
