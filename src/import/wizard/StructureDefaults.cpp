// The structure defaults of the import wizards and the writing of the
// library's structures into the project when an import completes.

#include "StructureDefaults.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/ProgramState.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"

namespace {

// Keeps the wizards' structure defaults for the running program and moves structures between the
// library and the project database. Writing looks for a structure of the same group and name,
// leaves an equal one alone, asks before replacing a different one and reports failures through
// the services. The two bulk writers choose structures by index or by rule and pass them to that
// routine one at a time. Database access works on a current record: FindItem selects it, and the
// calls that follow read or save that record.
struct WizardStructureDefaultsSlot {
    StructureDefaults gbXML;
    StructureDefaults CAD;
};

// The stored body of a structure without its header, to tell whether two
// hold the same.
QByteArray WizardStructureBytes(Panel panel)
{
    // The panel is a copy, so the caller's structure keeps its identity. Name, id and path are
    // cleared because the library copy and the stored record differ in them even when their layers
    // are equal.
    panel.SetNameAndID(QString(), NoID);
    panel.SetPath(QString(), NoID);
    MyMemoryStream stream;
    panel.Save(stream, true);
    return stream.Data();
}

void ReportStructureError(const StructureWriteServices &services, const QString &text)
{
    if (services.ReportError)
        services.ReportError(text);
}

} // namespace

StructureDefaults &WizardStructureDefaults(WizardKind kind)
{
    // The slot belongs to the program, so callers share one instance for each wizard kind, and
    // changes made through the reference are seen by the others.
    WizardStructureDefaultsSlot &slot = Program().Slot<WizardStructureDefaultsSlot>();
    return kind == WizardKind::gbXML ? slot.gbXML : slot.CAD;
}

bool WriteLibraryStructure(const Panel &structure, const ProjectContext &context,
                           const StructureWriteServices &services)
{
    if (!context.Project)
        return false;
    TDataModuleForm &project = *context.Project;
    const QString path = structure.GetPath();
    const QString name = structure.GetName();
    try {
        const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, path, QLatin1Char('\\'));
        Panel stored(structure);
        if (project.FindItem(ItemCode::Panel, group, name)) {
            Panel existing(context.ProjektOptions);
            existing.SetNameAndID(name, project.CurrentItemID());
            // Equal content counts as success without a question or a save. If the record does not
            // load, the comparison is skipped and the user is asked as for a different structure.
            if (existing.LoadFromRecord(project) && WizardStructureBytes(existing) == WizardStructureBytes(structure))
                return true;
            // The project's own structure of that name is the user's work:
            // it is replaced only on a yes.
            if (!services.AskOverwrite || !services.AskOverwrite(path, name))
                return false;
            // The callback may have moved the current record, so the structure is looked up again
            // before its id is read and the record is saved. The exception is caught below and
            // reported under the structure's name.
            if (!project.FindItem(ItemCode::Panel, group, name))
                throw Exception(name);
            stored.SetNameAndID(name, project.CurrentItemID());
        } else {
            stored.SetNameAndID(name, project.CreateItem(ItemCode::Panel, group, name));
            // The new item has to be made the current record, because SaveToDB and
            // MarkCurrentChanged work on the one selected.
            if (!project.FindItem(ItemCode::Panel, group, name))
                throw Exception(name);
        }
        // The library copy carries no group handle; the stored one needs the handle of the project
        // group found or created above.
        stored.SetPath(path, group);
        if (!stored.SaveToDB(project)) {
            ReportStructureError(services, SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_STRUCTURESTOREERROR")),
                                                      {StructureReference(path, name)}));
            return false;
        }
        project.MarkCurrentChanged();
        return true;
    } catch (const Exception &e) {
        ReportStructureError(services,
                             SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_STRUCTURESTOREERROR")),
                                        {StructureReference(path, name)}) +
                                 QStringLiteral("\r\n") + e.Text());
        return false;
    }
}

void WriteUsedStructures(const MappingLibrary &library, const std::vector<int> &used, const ProjectContext &context,
                         const StructureWriteServices &services)
{
    for (const int index : used)
        if (index >= 0 && size_t(index) < library.size())
            WriteLibraryStructure(library[size_t(index)], context, services);
}

void WriteRuleStructures(const MappingLibrary &library, const MappingRules &rules, const ProjectContext &context,
                         const StructureWriteServices &services)
{
    for (auto it = rules.constBegin(); it != rules.constEnd(); ++it) {
        const StructurePath path = SplitStructurePath(it.value());
        // Emptied rules point to no structure and write nothing.
        if (path.Name.isEmpty())
            continue;
        for (const Panel &structure : library)
            if (structure.GetPath() == path.GroupPath && structure.GetName() == path.Name)
                WriteLibraryStructure(structure, context, services);
    }
}

MappingLibrary ProjectStructureLibrary(const ProjectContext &context)
{
    MappingLibrary library;
    if (!context.Project)
        return library;
    TDataModuleForm &project = *context.Project;
    QList<Reference> items;
    project.ListItems(ItemCode::Panel, items);
    for (const Reference &item : items) {
        QString path = project.GetGroupPath(ItemCode::PanelGroup, item.GroupID, QStringLiteral("\\"), false);
        // Library paths have no closing backslash and are compared exactly, so "A\B\" must become
        // "A\B" or references to the group would not match.
        if (path.endsWith(QLatin1Char('\\')))
            path.chop(1);
        if (!project.FindItem(ItemCode::Panel, item.GroupID, item.Name))
            continue;
        Panel structure(context.ProjektOptions);
        // Loading needs the record's own id; it is replaced by NoID afterwards, since a library
        // structure stands for no project record.
        structure.SetNameAndID(item.Name, project.CurrentItemID());
        try {
            if (!structure.LoadFromRecord(project))
                continue;
        } catch (const Exception &) {
            // A damaged record is not offered; the project keeps it as it is.
            continue;
        }
        structure.SetNameAndID(item.Name, NoID);
        structure.SetPath(path, NoID);
        library.push_back(std::move(structure));
    }
    return library;
}
