#pragma once

#include "MappingRules.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The editing of the wizards' structure library: groups exist only through
// the group paths of their structures (backslashes between the groups, the
// empty path is the root group), names stay unique within a group.

// A group node of the library's tree; the root has an empty text.
struct LibraryGroupNode {
    QString Text;
    std::vector<LibraryGroupNode> Children;

    const LibraryGroupNode *Child(const QString &text) const;
};

// The tree of every structure's group path, groups in the order met.
LibraryGroupNode BuildLibraryGroupTree(const MappingLibrary &library);

// A group's path: the texts from the outermost group down, joined by
// backslashes (the root's texts excluded by the caller).
QString JoinGroupPath(const QStringList &texts);
// The path of a group of that name inside the parent group.
QString ChildGroupPath(const QString &parentPath, const QString &text);
// True when the structure path is the group or lies inside it; every path
// lies inside the root.
bool PathInGroup(const QString &structurePath, const QString &groupPath);

// The indexes of the structures of exactly that group, in library order.
std::vector<int> GroupStructures(const MappingLibrary &library, const QString &groupPath);
bool GroupHasStructure(const MappingLibrary &library, const QString &groupPath, const QString &name);

// Every structure of the group (and of its sub-groups) takes the new group
// path in place of the old one.
void RepathGroup(MappingLibrary &library, const QString &oldPath, const QString &newPath);
// Removes every structure of the group and of its sub-groups.
void RemoveGroup(MappingLibrary &library, const QString &groupPath);
// The group moves with its sub-groups into the target group; returns its new
// path. The caller has refused a target inside the group itself.
QString MoveGroup(MappingLibrary &library, const QString &groupPath, const QString &targetPath);
// A name for a new structure of the group: the wanted name (cut to
// maxLength) when the group has none of it, otherwise the first free one
// of "name (2)", "name (3)" and on, the name cut so the whole fits.
QString FreeStructureName(const MappingLibrary &library, const QString &groupPath, const QString &wanted,
                          int maxLength);
// The first structure of that group and name moves to another group.
bool MoveStructure(MappingLibrary &library, const QString &fromPath, const QString &name, const QString &toPath);
// Every structure of that group and old name takes the new name.
void RenameStructure(MappingLibrary &library, const QString &groupPath, const QString &oldName,
                     const QString &newName);
// Removes the first structure of that group and name.
bool DeleteStructure(MappingLibrary &library, const QString &groupPath, const QString &name);

// A structure read from a file: one of the same group and name takes it over
// when askOverwrite(path, name) agrees, otherwise it is appended with that
// group path.
void AddImportedStructure(MappingLibrary &library, Panel structure, const QString &groupPath,
                          const std::function<bool(const QString &path, const QString &name)> &askOverwrite);

// Whether a file name is read as a structure XML file: five characters at
// least, ending in "xml" in any case.
bool IsStructureXmlFileName(const QString &fileName);
// Reads every "Kalvend32Panel" element of the file into the library
// (AddImportedStructure, U values computed). An element that raises an
// error is reported through reportError with the error's text and the
// scanning goes on. Returns the number of structures taken.
int ImportStructuresFromFile(
    MappingLibrary &library, const QString &fileName, const TProjektOptions *options,
    const std::function<bool(const QString &path, const QString &name)> &askOverwrite,
    const std::function<void(const QString &message)> &reportError);
