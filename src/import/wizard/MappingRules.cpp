// The structure mapping rules of the import wizards, their rule lists and
// descriptions, and the mapping files that keep rules and structures from one
// import to the next.

#include "MappingRules.h"

#include "core/Exception.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "import/cad/ArchLineRoom.h"
#include "import/gbxml/gbXMLMain.h"
#include "platform/Xml.h"

#include <QFileInfo>

#include <algorithm>

// Connects source structure types to library structures: rules are keyed by type, and their values
// are references made of group path and name. Building the rows of a rule list looks up the
// current rule for each type, and storing the rows checks each reference against the library
// before it becomes a rule. The description functions search the source model for the rooms that
// use a type. Mapping files carry both rules and structures, and reading one adds to what the
// caller already holds, so the order in which sources are read decides which rule wins.
void InsertRuleOnce(MappingRules &rules, const QString &key, const QString &reference)
{
    if (!rules.contains(key))
        rules.insert(key, reference);
}

// Splits at the last backslash, so a structure name cannot contain one itself: "A\B\Wall" gives
// group "A\B" and name "Wall". "A\" gives an empty name, which the callers treat as no structure.
StructurePath SplitStructurePath(const QString &reference)
{
    const qsizetype at = reference.lastIndexOf(QLatin1Char('\\'));
    if (at < 0)
        return {QString(), reference};
    return {reference.left(at), reference.mid(at + 1)};
}

// The inverse of SplitStructurePath; a root structure is written without a leading backslash, so
// "Wall" stays "Wall" in both directions.
QString StructureReference(const QString &groupPath, const QString &name)
{
    return groupPath.isEmpty() ? name : groupPath + QLatin1Char('\\') + name;
}

// A linear search in library order. When group and name occur twice, the earlier structure hides
// the later one from everything that resolves references through here.
int FindLibraryStructure(const MappingLibrary &library, const QString &groupPath, const QString &name)
{
    for (size_t i = 0; i < library.size(); ++i)
        if (library[i].GetName() == name && library[i].GetPath() == groupPath)
            return int(i);
    return -1;
}

bool IsValidReference(const MappingLibrary &library, const QString &reference)
{
    const StructurePath path = SplitStructurePath(reference);
    return !path.Name.isEmpty() && FindLibraryStructure(library, path.GroupPath, path.Name) >= 0;
}

// The pointers go into the vector's own storage, so they hold only until the library grows,
// shrinks or is destroyed.
std::vector<Panel *> LibraryPointers(MappingLibrary &library)
{
    std::vector<Panel *> pointers;
    pointers.reserve(library.size());
    for (Panel &panel : library)
        pointers.push_back(&panel);
    return pointers;
}

// The kind is part of the key because one type may be used for several kinds with different
// structures: "T1" with kind 0 gives "T1 [0]", with kind 3 "T1 [3]".
QString gbXMLRuleKey(const QString &caption, int kind)
{
    return caption + QStringLiteral(" [") + QString::number(kind) + QLatin1Char(']');
}

QString gbXMLKindText(int kind)
{
    return Languages().TextOrKey(QStringLiteral("IDS_GBXMLSURFACETYPE+") + QString::number(kind));
}

namespace {

// The caption shown for a type and used in its rule key. Row building and FirstOfTypeAndKind both
// go through it, so a nameless type is found again by its id.
QString MappingTypeName(const QString &name, const QString &id)
{
    return name.isEmpty() ? id : name;
}

template <class T>
void AddgbXMLRuleRows(const T &element, const MappingRules &rules, MappingRuleRows &rows)
{
    const QString caption = MappingTypeName(element.Name, element.id);
    // Kinds are tested from 0 to 31, and an element gets one row for each kind it reports; one
    // without a kind gets no row.
    for (int kind = 0; kind < 32; ++kind) {
        if (!element.HasKind(kind))
            continue;
        // The search covers the rows of earlier elements too. Two constructions with the same name
        // share a caption and therefore a rule key, so they must share one row.
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const MappingRuleRow &row) {
            return row.Caption == caption && row.Kind == kind;
        });
        if (listed)
            continue;
        MappingRuleRow row{caption, kind, std::nullopt};
        const auto rule = rules.constFind(gbXMLRuleKey(caption, kind));
        // A missing rule leaves the reference unset, while a rule that was emptied gives a set but
        // empty text. Storing treats the two alike.
        if (rule != rules.constEnd())
            row.Reference = *rule;
        rows.push_back(std::move(row));
    }
}

template <class T>
const T *FirstOfTypeAndKind(const std::vector<T> &elements, const QString &caption, int kind)
{
    for (const T &element : elements)
        if (MappingTypeName(element.Name, element.id) == caption && element.HasKind(kind))
            return &element;
    return nullptr;
}

// Keeps the order in which the texts are first met, which a set would lose.
void AddOnce(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list.append(text);
}

} // namespace

// Constructions come first, so a window type with the same caption and kind as a construction adds
// no second row.
MappingRuleRows BuildgbXMLRuleRows(const gbXMLMain &model, const MappingRules &rules)
{
    MappingRuleRows rows;
    for (const gbXMLConstruction &construction : model.Constructions)
        AddgbXMLRuleRows(construction, rules, rows);
    for (const gbXMLWindowType &windowType : model.WindowTypes)
        AddgbXMLRuleRows(windowType, rules, rows);
    return rows;
}

MappingRuleRows BuildARCADRuleRows(const QStringList &structureNames, const MappingRules &rules)
{
    MappingRuleRows rows;
    for (const QString &name : structureNames) {
        // CAD rules have no kind: the key is the bare structure name. Names are not checked for
        // repeats here, so the list has to be distinct already.
        MappingRuleRow row{name, -1, std::nullopt};
        const auto rule = rules.constFind(name);
        if (rule != rules.constEnd())
            row.Reference = *rule;
        rows.push_back(std::move(row));
    }
    return rows;
}

int StoregbXMLRuleRows(const MappingRuleRows &rows, MappingRules &rules, const MappingLibrary &library)
{
    int firstInvalid = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const MappingRuleRow &row = rows[i];
        const QString reference = row.Reference.value_or(QString());
        const StructurePath path = SplitStructurePath(reference);
        const QString key = gbXMLRuleKey(row.Caption, row.Kind);
        bool valid = false;
        // An unassigned row changes only a rule that exists, so untouched types add no keys. The
        // emptied key stays in the map, and InsertRuleOnce will not fill it again from a file read
        // later.
        if (path.Name.isEmpty()) {
            if (rules.contains(key))
                rules[key] = reference;
        } else if (FindLibraryStructure(library, path.GroupPath, path.Name) >= 0) {
            // A reference whose structure is not in the library reaches neither branch: the
            // earlier rule stays, and the row counts as invalid.
            rules[key] = reference;
            valid = true;
        }
        const bool opening = row.Kind == gbXMLKindInteriorOpening || row.Kind == gbXMLKindExteriorOpening;
        // Only the first position is remembered and the loop goes on, so the valid rows after it
        // are stored as well. With rows 1 and 4 invalid, the result is 1 and rows 2 and 3 are
        // taken.
        if (!valid && !opening && firstInvalid < 0)
            firstInvalid = int(i);
    }
    return firstInvalid;
}

int StoreARCADRuleRows(const MappingRuleRows &rows, MappingRules &rules, const MappingLibrary &library, bool check)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const MappingRuleRow &row = rows[i];
        const QString reference = row.Reference.value_or(QString());
        const StructurePath path = SplitStructurePath(reference);
        if (!path.Name.isEmpty() && FindLibraryStructure(library, path.GroupPath, path.Name) >= 0) {
            rules[row.Caption] = reference;
            continue;
        }
        // With rows valid, invalid, valid, check returns 1 and leaves the third row unstored;
        // without check the third is stored too and the result is -1. A skipped row leaves its
        // earlier rule untouched.
        if (check)
            return int(i);
    }
    return -1;
}

QStringList gbXMLRuleDescription(const gbXMLMain &model, const QString &caption, int kind)
{
    QStringList lines{caption, gbXMLKindText(kind)};
    // Both look-ups may succeed, since a construction and a window type can share caption and
    // kind; the description then covers both.
    const gbXMLConstruction *construction = FirstOfTypeAndKind(model.Constructions, caption, kind);
    const gbXMLWindowType *windowType = FirstOfTypeAndKind(model.WindowTypes, caption, kind);
    if (construction)
        lines.append(construction->DescriptionText);
    if (windowType)
        lines.append(windowType->DescriptionText);
    lines.append(QString());
    lines.append(Languages().TextOrKey(QStringLiteral("IDS_WHICHROOMCONTAIN")));

    QStringList spaceIds;
    for (const gbXMLSurface &surface : model.Campus.Surfaces) {
        bool uses = false;
        if (construction) {
            // A construction can be used by the surface itself or by one of its openings; window
            // types are looked for in openings only.
            uses = surface.constructionIdRef == construction->id;
            for (const gbXMLOpening &opening : surface.Openings)
                uses = uses || opening.constructionIdRef == construction->id;
        }
        if (windowType)
            for (const gbXMLOpening &opening : surface.Openings)
                uses = uses || opening.windowTypeIdRef == windowType->id;
        // Ids are collected before any label is looked up, so a space touched by several surfaces
        // is listed once.
        if (uses)
            for (const QString &id : surface.AdjacentSpaceIds)
                AddOnce(spaceIds, id);
    }
    // Ids are resolved in the order they were met. An id that matches no space adds no line.
    for (const QString &id : spaceIds)
        for (const gbXMLBuilding &building : model.Campus.Buildings)
            for (const gbXMLSpace &space : building.Spaces)
                if (space.id == id)
                    lines.append(space.GetLabel());
    return lines;
}

QStringList ARCADRuleDescription(const QString &caption, const std::vector<Panel> &sourceStructures,
                                 const std::vector<TArchLineRoom> &rooms)
{
    QStringList lines{caption};
    for (const Panel &structure : sourceStructures)
        if (structure.GetName() == caption) {
            structure.ListLayersInMemo(lines);
            // Only the first structure of that name is described, even if the source has several.
            break;
        }
    lines.append(QString());
    lines.append(Languages().TextOrKey(QStringLiteral("IDS_WHICHROOMCONTAIN")));
    for (const TArchLineRoom &room : rooms)
        if (room.HasStructureName(caption))
            lines.append(room.ItemName);
    return lines;
}

const MappingFileFormat &gbXMLMappingFile()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const MappingFileFormat format{"gbXML_Panels.xml", "KalvendgbXMLPanelMapping", "gbXMLName"};
    return format;
}

const MappingFileFormat &ARCADMappingFile()
{
    static const MappingFileFormat format{"ARCAD_Panels.xml", "KalvendARCADPanelMapping", "ARCADName"};
    return format;
}

QString MappingFilePath(const QString &databaseFolder, const MappingFileFormat &format)
{
    QString folder = databaseFolder;
    // The database folder carries its closing separator; one set by hand
    // may not, and the file must not land beside the folder.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    // "Data" gives "Data/" and the file name, while "Data\" is used as it stands. An empty folder
    // gives the bare file name, relative to the working directory.
    return folder + QString::fromLatin1(format.FileName);
}

void ReadMappingFile(const QString &fileName, const MappingFileFormat &format, MappingRules &rules,
                     MappingLibrary &library, const TProjektOptions *options)
{
    if (!QFileInfo::exists(fileName))
        return;
    XmlDocument document;
    QString error;
    // The whole document is loaded before anything is taken from it, so a file that fails here
    // leaves rules and library unchanged.
    if (!document.LoadFile(fileName, &error))
        throw Exception(fileName + QStringLiteral(": ") + error);
    const QString ruleElement = QString::fromLatin1(format.RuleElement);
    const QString keyAttribute = QString::fromLatin1(format.KeyAttribute);
    // Only direct children of the root element are looked at; rules and structures may be mixed in
    // any order, and other elements are ignored.
    for (XmlNode child = document.DocumentElement().FirstChildElement(); child; child = child.NextSiblingElement()) {
        const QString name = child.Name();
        if (name == ruleElement) {
            // Rules already in the map when the call starts win over the file as well, not just
            // earlier entries of the same file.
            InsertRuleOnce(rules, child.Attribute(keyAttribute), child.Attribute(QStringLiteral("KalvendName")));
        } else if (name == QLatin1String("Kalvend32Panel")) {
            Panel structure(options);
            QString path;
            try {
                if (!structure.ReadXML(child, path))
                    continue;
            } catch (const Exception &) {
                continue; // a structure that does not read is left out
            }
            // ReadXML returns the group path separately. It has to be set on the structure,
            // because the look-ups compare GetPath() with the path in the reference.
            structure.SetPath(path, NoID);
            library.push_back(std::move(structure));
        }
    }
}

bool WriteMappingFile(const QString &fileName, const MappingFileFormat &format, const MappingRules &rules,
                      MappingLibrary &library, QString *error)
{
    try {
        XmlDocument document;
        document.Create(QStringLiteral("Kalvend32Project"));
        XmlNode root = document.DocumentElement();
        for (Panel &structure : library)
            structure.WriteXML(root, structure.GetPath());
        const QString ruleElement = QString::fromLatin1(format.RuleElement);
        const QString keyAttribute = QString::fromLatin1(format.KeyAttribute);
        for (auto it = rules.constBegin(); it != rules.constEnd(); ++it) {
            // An emptied rule is not written, so its type has no rule at all the next time the
            // file is read.
            if (it.value().isEmpty())
                continue;
            XmlNode rule = root.AddChild(ruleElement);
            rule.SetAttribute(keyAttribute, it.key());
            rule.SetAttribute(QStringLiteral("KalvendName"), it.value());
        }
        // Saving comes last, after the document is complete in memory, so an exception while it is
        // being built leaves the file on disk untouched.
        return document.SaveFile(fileName, "utf-8", true, error);
    } catch (const Exception &e) {
        if (error)
            *error = e.Message();
        return false;
    }
}
