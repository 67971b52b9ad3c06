#pragma once

#include "model/fabric/Panel.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class gbXMLMain;
struct TArchLineRoom;
class TProjektOptions;

// The wizards' map from a source structure type (gbXML: "type name [kind]",
// CAD: the source's structure name) to a structure of the library, written
// as its group path, a backslash and its name (the name alone in the root
// group). Ascending key order; an empty reference assigns nothing.
using MappingRules = QMap<QString, QString>;
// The structures the rules may point to, each with its own group path
// (DBItem::GetPath) and the group handle -1.
using MappingLibrary = std::vector<Panel>;

// Inserts the pair unless the key already has a rule: the first value read
// stays until it is replaced explicitly.
void InsertRuleOnce(MappingRules &rules, const QString &key, const QString &reference);

struct StructurePath {
    QString GroupPath;
    QString Name;
};
// The name after the last backslash and the group path before it (empty
// without a backslash).
StructurePath SplitStructurePath(const QString &reference);
QString StructureReference(const QString &groupPath, const QString &name);

// The index of the first library structure with exactly that group path and
// name (case-sensitive); -1 when there is none.
int FindLibraryStructure(const MappingLibrary &library, const QString &groupPath, const QString &name);
bool IsValidReference(const MappingLibrary &library, const QString &reference);
// Pointers into the library, in library order, for the gbXML look-ups.
std::vector<Panel *> LibraryPointers(MappingLibrary &library);

// One row of a rule list: the source type, its kind (gbXML only, -1 for the
// CAD rows) and the structure assigned, when there is one.
struct MappingRuleRow {
    QString Caption;
    int Kind = -1;
    std::optional<QString> Reference;
};
using MappingRuleRows = std::vector<MappingRuleRow>;

// "caption [kind]".
QString gbXMLRuleKey(const QString &caption, int kind);
// The kind's text of the gbXML rule list.
QString gbXMLKindText(int kind);
// A row per construction and then per window type and per kind it is used
// with, from kind 0 upward, each caption and kind once; the rule of its key
// gives the row its reference.
MappingRuleRows BuildgbXMLRuleRows(const gbXMLMain &model, const MappingRules &rules);
// A row per distinct structure name of the CAD source, in order.
MappingRuleRows BuildARCADRuleRows(const QStringList &structureNames, const MappingRules &rules);

// Takes the gbXML rows into the rules: a row with a valid reference sets the
// rule of its key, an empty reference empties an existing rule. Returns the
// index of the first row that names no library structure, among kinds 0-14
// (openings may stay unassigned); -1 when every such row is valid.
int StoregbXMLRuleRows(const MappingRuleRows &rows, MappingRules &rules, const MappingLibrary &library);
// Takes the CAD rows into the rules. With check the first row without a
// valid structure stops the storing and its index is returned (the rows
// before it are taken); without check such rows are skipped. -1 when all
// rows were taken.
int StoreARCADRuleRows(const MappingRuleRows &rows, MappingRules &rules, const MappingLibrary &library, bool check);

// The description panel of a gbXML rule: the caption, the kind text, the
// description of the first construction and of the first window type of that
// type name and kind, an empty line, the text of IDS_WHICHROOMCONTAIN and the
// labels of the spaces that touch a surface of it.
QStringList gbXMLRuleDescription(const gbXMLMain &model, const QString &caption, int kind);
// The same for a CAD rule: the caption, the layers of the source structure of
// that name, an empty line, IDS_WHICHROOMCONTAIN and the rooms that use it.
QStringList ARCADRuleDescription(const QString &caption, const std::vector<Panel> &sourceStructures,
                                 const std::vector<TArchLineRoom> &rooms);

// The two mapping files, both in the program's database folder.
struct MappingFileFormat {
    const char *FileName;
    const char *RuleElement;
    const char *KeyAttribute;
};
const MappingFileFormat &gbXMLMappingFile();
const MappingFileFormat &ARCADMappingFile();
QString MappingFilePath(const QString &databaseFolder, const MappingFileFormat &format);

// Reads a mapping file into the rules (the first value of a key stays) and
// appends its structures to the library. A missing file reads nothing; a
// structure that does not read is left out. A file that is not well formed
// raises Exception naming it.
void ReadMappingFile(const QString &fileName, const MappingFileFormat &format, MappingRules &rules,
                     MappingLibrary &library, const TProjektOptions *options);
// Replaces the file by the library's structures and then the non-empty
// rules in key order. False, with error set, when it could not be written.
bool WriteMappingFile(const QString &fileName, const MappingFileFormat &format, const MappingRules &rules,
                      MappingLibrary &library, QString *error = nullptr);
