// Groups and structures of the wizards' structure library, and structures
// imported into it from structure XML files.

#include "ImportStructureLibrary.h"

#include "core/Exception.h"
#include "model/fabric/UValue.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjectContext.h"

#include <algorithm>

// Edits and fills the wizards' structure library, a flat vector in which a group is nothing but
// the path its structures share. Changing a group therefore means rewriting the paths of its
// structures or erasing them, and the group tree is a separate snapshot that has to be built again
// after such a change. Paths and names are compared exactly, including case. The file import scans
// for structure elements, computes U values and hands each structure it has read to the insertion
// routine, which settles name clashes.
const LibraryGroupNode *LibraryGroupNode::Child(const QString &text) const
{
    for (const LibraryGroupNode &child : Children)
        if (child.Text == text)
            return &child;
    return nullptr;
}

LibraryGroupNode BuildLibraryGroupTree(const MappingLibrary &library)
{
    LibraryGroupNode root;
    for (const Panel &structure : library) {
        // Structures of the root group have no path and add no node; splitting an empty path would
        // give one empty part and so a nameless group.
        if (structure.GetPath().isEmpty())
            continue;
        // Each path is walked down from the root, reusing nodes that exist: "A\B" followed by
        // "A\C" gives one A with the children B and C.
        LibraryGroupNode *node = &root;
        for (const QString &part : structure.GetPath().split(QLatin1Char('\\'))) {
            auto it = std::find_if(node->Children.begin(), node->Children.end(),
                                   [&](const LibraryGroupNode &child) { return child.Text == part; });
            if (it == node->Children.end()) {
                node->Children.push_back({part, {}});
                // The pointer is taken after push_back, since growing the vector may move its
                // elements. The parent node lies in another vector and stays where it is.
                node = &node->Children.back();
            } else {
                node = &*it;
            }
        }
    }
    return root;
}

QString JoinGroupPath(const QStringList &texts)
{
    return texts.join(QLatin1Char('\\'));
}

QString ChildGroupPath(const QString &parentPath, const QString &text)
{
    // The root has no text, so a group directly below it gets no leading backslash; with one, its
    // path would no longer equal the paths stored in the structures.
    return parentPath.isEmpty() ? text : parentPath + QLatin1Char('\\') + text;
}

bool PathInGroup(const QString &structurePath, const QString &groupPath)
{
    if (groupPath.isEmpty())
        return true;
    // The backslash in the prefix keeps similar names apart: "Walls\Outer" lies in "Walls", but
    // "Walls2" does not.
    return structurePath == groupPath || structurePath.startsWith(groupPath + QLatin1Char('\\'));
}

std::vector<int> GroupStructures(const MappingLibrary &library, const QString &groupPath)
{
    std::vector<int> indexes;
    for (size_t i = 0; i < library.size(); ++i)
        if (library[i].GetPath() == groupPath)
            indexes.push_back(int(i));
    return indexes;
}

bool GroupHasStructure(const MappingLibrary &library, const QString &groupPath, const QString &name)
{
    return FindLibraryStructure(library, groupPath, name) >= 0;
}

void RepathGroup(MappingLibrary &library, const QString &oldPath, const QString &newPath)
{
    for (Panel &structure : library) {
        const QString path = structure.GetPath();
        // The root cannot be repathed. An empty old path matches every structure, so without this
        // test the new path would be put in front of the whole library.
        if (oldPath.isEmpty() || !PathInGroup(path, oldPath))
            continue;
        // Only the leading part is exchanged: with old path "A\B" and new path "C\B", "A\B\D"
        // keeps its rest "\D" and becomes "C\B\D".
        structure.SetPath(newPath + path.mid(oldPath.size()), NoID);
    }
}

void RemoveGroup(MappingLibrary &library, const QString &groupPath)
{
    // Runs from the end because erase shifts the later elements down, and those have already been
    // tested. An empty group path matches everything and so empties the library.
    for (size_t i = library.size(); i-- > 0;)
        if (PathInGroup(library[i].GetPath(), groupPath))
            library.erase(library.begin() + qsizetype(i));
}

QString MoveGroup(MappingLibrary &library, const QString &groupPath, const QString &targetPath)
{
    const qsizetype at = groupPath.lastIndexOf(QLatin1Char('\\'));
    const QString text = at < 0 ? groupPath : groupPath.mid(at + 1);
    // The group keeps its last text and changes only its parent: "A\B" moved to "C" becomes "C\B",
    // and moved to the root it becomes "B".
    const QString newPath = ChildGroupPath(targetPath, text);
    RepathGroup(library, groupPath, newPath);
    return newPath;
}

bool MoveStructure(MappingLibrary &library, const QString &fromPath, const QString &name, const QString &toPath)
{
    const int index = FindLibraryStructure(library, fromPath, name);
    if (index < 0)
        return false;
    library[size_t(index)].SetPath(toPath, NoID);
    return true;
}

void RenameStructure(MappingLibrary &library, const QString &groupPath, const QString &oldName,
                     const QString &newName)
{
    for (Panel &structure : library)
        if (structure.GetPath() == groupPath && structure.GetName() == oldName)
            structure.SetName(newName);
}

bool DeleteStructure(MappingLibrary &library, const QString &groupPath, const QString &name)
{
    const int index = FindLibraryStructure(library, groupPath, name);
    if (index < 0)
        return false;
    // Erasing shifts the following structures, so indexes and pointers taken from the library
    // earlier must be fetched again.
    library.erase(library.begin() + index);
    return true;
}

void AddImportedStructure(MappingLibrary &library, Panel structure, const QString &groupPath,
                          const std::function<bool(const QString &path, const QString &name)> &askOverwrite)
{
    const int index = FindLibraryStructure(library, groupPath, structure.GetName());
    if (index >= 0) {
        // Without a callback a clash counts as a refusal, and the library structure stays as it
        // was.
        if (askOverwrite && askOverwrite(groupPath, structure.GetName())) {
            structure.SetPath(groupPath, NoID);
            // Assigning in place keeps the position in the library, so indexes held elsewhere
            // still point to the same entry.
            library[size_t(index)].Assign(structure);
        }
        return;
    }
    structure.SetPath(groupPath, NoID);
    library.push_back(std::move(structure));
}

bool IsStructureXmlFileName(const QString &fileName)
{
    return fileName.size() >= 5 && fileName.right(3).compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

int ImportStructuresFromFile(
    MappingLibrary &library, const QString &fileName, const TProjektOptions *options,
    const std::function<bool(const QString &path, const QString &name)> &askOverwrite,
    const std::function<void(const QString &message)> &reportError)
{
    if (!IsStructureXmlFileName(fileName))
        return 0;
    XmlPullParser parser;
    parser.Normalize = true;
    if (!parser.LoadFromFile(fileName)) {
        if (reportError)
            reportError(fileName);
        return 0;
    }
    int taken = 0;
    // No project is involved here; the U value calculation gets just the options.
    const ProjectContext context{nullptr, options, nullptr};
    while (parser.Scan()) {
        // End tags, text and other elements are passed over, so the structures may stand at any
        // depth of the file.
        if (parser.CurPartType() != XmlPullParser::ptStartTag || parser.CurName() != QLatin1String("Kalvend32Panel"))
            continue;
        // The try block covers a single element, so an exception loses that structure only and the
        // scan continues from where the parser stands.
        try {
            Panel structure(options);
            QString path;
            if (!structure.ParseXML(parser, path))
                continue;
            CalculateU(structure, context);
            AddImportedStructure(library, std::move(structure), path, askOverwrite);
            ++taken;
        } catch (const Exception &e) {
            if (reportError) {
                QString text = e.Message();
                if (!text.isEmpty())
                    text += QStringLiteral("\r\n");
                reportError(text + fileName + QStringLiteral(": <") + parser.CurName() + QStringLiteral("> ") +
                            parser.CurContent());
            }
        }
    }
    // Scan() also ends the loop on a parse error, which is told apart only here. Structures taken
    // before the error stay in the library and in the count.
    if (parser.HasError() && reportError)
        reportError(parser.Error() + QStringLiteral("\r\n") + fileName);
    return taken;
}

QString FreeStructureName(const MappingLibrary &library, const QString &groupPath, const QString &wanted,
                          int maxLength)
{
    const QString first = maxLength > 0 ? wanted.left(maxLength) : wanted;
    if (!GroupHasStructure(library, groupPath, first))
        return first;
    for (int n = 2;; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The suffix is measured anew for each number because it grows from " (9)" to " (10)". The
        // lower bound of 0 matters since left() with a negative length returns the whole text.
        const QString base = maxLength > 0 ? wanted.left(std::max<qsizetype>(0, maxLength - suffix.size())) : wanted;
        // Trimming avoids a double space at the cut: "Outer wall" with maxLength 10 is cut to
        // "Outer ", trimmed to "Outer" and becomes "Outer (2)".
        const QString name = base.trimmed() + suffix;
        if (!GroupHasStructure(library, groupPath, name))
            return name;
    }
}
