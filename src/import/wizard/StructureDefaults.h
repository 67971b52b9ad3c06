#pragma once

#include "MappingRules.h"

#include "model/rooms/Boundary.h"

#include <QString>

#include <functional>
#include <vector>

struct ProjectContext;

// The values of a wizard's structure-defaults page: the template of every
// boundary the import creates (outer-wall absorption and emission, the
// other side of inner structures whose other room is unknown, glazing and
// shading) and the two roof values. One record per wizard kind lives for the
// whole run and is never stored; each wizard opens with its values and the
// page writes them back.
struct StructureDefaults {
    Boundary Template;
    float RoofAbsorption = 0.4f;
    float RoofEmission = 0.9f;
};

enum class WizardKind { gbXML, CAD };
StructureDefaults &WizardStructureDefaults(WizardKind kind);

// What writing a library structure into the project needs of the program:
// the question before a different structure of the same group and name is
// overwritten (without it nothing is overwritten) and the report of one that
// could not be written.
struct StructureWriteServices {
    std::function<bool(const QString &groupPath, const QString &name)> AskOverwrite;
    std::function<void(const QString &message)> ReportError;
};

// Writes the library structure into the structure group of its path (made
// when missing). A structure of that name that already holds the same is
// left as it is; a different one is replaced only when the user agrees.
// True when the project holds the library's structure afterwards.
bool WriteLibraryStructure(const Panel &structure, const ProjectContext &context,
                           const StructureWriteServices &services);
// The gbXML completion: the structures the boundaries took, each once, in
// the order they were first taken. A structure that fails is reported and
// the next one is written.
void WriteUsedStructures(const MappingLibrary &library, const std::vector<int> &used, const ProjectContext &context,
                         const StructureWriteServices &services);
// The CAD completion: for every rule in key order, every library structure
// of its group path and name, whether a boundary uses it or not.
void WriteRuleStructures(const MappingLibrary &library, const MappingRules &rules, const ProjectContext &context,
                         const StructureWriteServices &services);

// The open project's structures of every structure group, each with its
// group path (group names joined by backslashes, the empty path for the
// root group) and the group handle -1, in the project's order. A structure
// that does not load is left out. Empty without a project.
MappingLibrary ProjectStructureLibrary(const ProjectContext &context);
