// Structures for the constructions and window types of a gbXML model: looked
// up through the wizard's mapping, or made from the model and stored in the
// project.

#include "gbXMLDefaults.h"
#include "gbXMLMain.h"

#include "core/Exception.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/SafeFormat.h"
#include "core/Stream.h"
#include "model/fabric/Panel.h"
#include "model/fabric/UValue.h"
#include "storage/DataModuleForm.h"

#include <algorithm>
#include <cmath>

namespace {

// StoreStructure uses this text as the group path and the window types as a fallback name, so a
// changed text sends structures to another group.
QString gbXMLPanelTypeText(int type)
{
    return Languages().TextOrKey(QStringLiteral("IDS_PANELTYPES+") + QString::number(type));
}

// The stored body of a structure, to tell whether two hold the same.
QByteArray gbXMLPanelBytes(Panel panel)
{
    // Name, id and path are blanked on the by-value copy, so that structures differing only in
    // these compare equal and the caller's panel stays untouched.
    panel.SetNameAndID(QString(), NoID);
    panel.SetPath(QString(), NoID);
    MyMemoryStream stream;
    panel.Save(stream, true);
    return stream.Data();
}

// Splits "group\path\name" at its last backslash.
void gbXMLSplitStructurePath(const QString &path, QString &group, QString &name)
{
    // "A\B\C" gives group "A\B" and name "C"; a path without a backslash is all name, with an
    // empty group.
    const qsizetype at = path.lastIndexOf(QLatin1Char('\\'));
    group = at < 0 ? QString() : path.left(at);
    name = at < 0 ? path : path.mid(at + 1);
}

// A structure's own group path, without the closing backslash the project's
// paths carry.
QString gbXMLGroupPathOf(const Panel &panel)
{
    QString path = panel.GetPath();
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

// Takes the elements of this id and kind in turn until one has a mapping that leads to a structure
// in the list, matched by both name and group path. Returns the list's own pointer, not a copy, or
// null when none fits.
template <class T>
Panel *gbXMLFindMapped(const std::vector<T> &elements, const QString &id, int kind,
                       const gbXMLStructureMapping &mapping, const gbXMLStructureList &structures,
                       gbXMLUsedList &used)
{
    for (const T &element : elements) {
        if (element.id != id || !element.HasKind(kind))
            continue;
        // The mapping has to be keyed by gbXMLStructureKey too; an element without an entry is
        // passed over, not treated as an error.
        const auto it = mapping.constFind(gbXMLStructureKey(element.Name, element.id, kind));
        if (it == mapping.constEnd())
            continue;
        QString group, name;
        gbXMLSplitStructurePath(*it, group, name);
        for (size_t i = 0; i < structures.size(); ++i) {
            Panel *s = structures[i];
            if (!s || s->GetName() != name || gbXMLGroupPathOf(*s) != group)
                continue;
            // used holds positions in structures, each once, so the list must keep its order as
            // long as used is read.
            if (std::find(used.begin(), used.end(), int(i)) == used.end())
                used.push_back(int(i));
            return s;
        }
    }
    return nullptr;
}

// "name (n)" within the 32 characters of an item name, shortening the name
// before its " [id]" so that the id stays.
QString gbXMLNumberedName(const QString &name, int n)
{
    // For n = 2 the suffix takes 4 characters and leaves 28. A 32-character name ending in "
    // [c-12]" keeps its first 21 characters, then the 7 of the id part, then the suffix: 32 again.
    const QString suffix = QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    const qsizetype room = 32 - suffix.size();
    if (name.size() <= room)
        return name + suffix;
    const qsizetype bracket = name.lastIndexOf(QLatin1String(" ["));
    // An id part that would fill the remaining room by itself is not kept whole; the name is then
    // cut at its end like one without an id.
    if (bracket > 0 && name.size() - bracket < room)
        return name.left(room - (name.size() - bracket)) + name.mid(bracket) + suffix;
    return name.left(room) + suffix;
}

} // namespace

// The table is indexed by kind, so its order must follow the kind constants, and a kind added at
// the end needs both an entry and a new upper bound. Kind 2 gives type 3; a kind out of range
// gives -1, on which FillStructure leaves the structure alone.
int gbXMLPanelTypeOfKind(int kind)
{
    static const int types[] = {1, 0, 3, 7, 6, 1, 9, 26, 4, 1, 26, 5, 26, 1, 1, 11, 10};
    return kind >= 0 && kind <= gbXMLKindExteriorOpening ? types[kind] : -1;
}

// "Wall" of kind 3 gives "Wall [3]"; the id stands in only for an empty name. Elements of the same
// name and kind therefore share one key, and with it one mapping entry and one cached structure.
QString gbXMLStructureKey(const QString &name, const QString &id, int kind)
{
    return (name.isEmpty() ? id : name) + QStringLiteral(" [") + QString::number(kind) + QLatin1Char(']');
}

// An id of 4 characters leaves 24 for the name: 24 + 2 + 4 + 1 = 31, within the 32 of an item
// name. The name part shrinks to nothing for ids of 28 characters or more, and StoreStructure cuts
// what is still longer than 32.
QString gbXMLStructureName(const QString &name, const QString &id)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QLatin1Char('[') + id + QLatin1Char(']');
    return n.left(std::max<qsizetype>(0, 28 - id.size())) + QStringLiteral(" [") + id + QLatin1Char(']');
}

// --- filling

double gbXMLMaterial::Resistance() const
{
    // Thickness and conductivity go before a given RValue: 0.2 / 0.04 gives 5 whatever RValue
    // says. With neither usable the result is 0.
    if (Thickness > 0 && Conductivity > 0)
        return double(Thickness) / double(Conductivity);
    return RValue > 0 ? double(RValue) : 0.0;
}

bool gbXMLMaterial::ResistanceDisagrees() const
{
    // Without all three values there is nothing to compare, so that counts as agreement.
    if (!(Thickness > 0 && Conductivity > 0 && RValue > 0))
        return false;
    // The tolerance is a share of the computed resistance, not of the given one: with 5 computed
    // and 6 given, the difference of 1 is held against 5 * ResistanceShare.
    const double own = double(Thickness) / double(Conductivity);
    return std::fabs(double(RValue) - own) > ResistanceShare * own;
}

void gbXMLMaterial::AddToStructure(Panel &structure) const
{
    // Also takes a material with no usable resistance at all, which still becomes a layer with its
    // values as they stand. Thickness and specific heat are rescaled here and in the branches
    // below alike, so a change of units has to reach them all.
    if ((Thickness > 0 && Conductivity > 0) || !(RValue > 0)) {
        structure.AddLayer(Name, Thickness * 100, Density, Conductivity, SpecificHeat * 0.001f);
        return;
    }
    // RValue is above 0 from here on, so the division holds: 0.1 / 2.5 gives a conductivity of
    // 0.04.
    if (Thickness > 0) {
        // A thickness and a resistance: the conductivity they give.
        structure.AddLayer(Name, Thickness * 100, Density, Thickness / RValue, SpecificHeat * 0.001f);
        return;
    }
    // Given by its resistance alone (an air space, a framed batt, a film):
    // a layer of that resistance, as a material of the program may be.
    structure.AddLayer(Name, 0, Density, 0, SpecificHeat * 0.001f);
    // Relies on AddLayer having just put the new layer at the end of Layers.
    structure.Layers.back().ThermalRes = RValue;
}

// The layers follow the order of the references, not that of the materials list. A material
// referenced twice is added twice, and a reference without a material adds nothing.
void gbXMLLayer::AddMaterialsToStructure(Panel &structure, const std::vector<gbXMLMaterial> &materials) const
{
    for (const QString &ref : MaterialRefs)
        for (const gbXMLMaterial &material : materials)
            if (material.id == ref)
                material.AddToStructure(structure);
}

// The type is set first, because the default panel and the glazed test depend on it, and the
// template is applied before the model's layers are added. A kind without a panel type leaves the
// structure unchanged.
void gbXMLConstruction::FillStructure(int kind, Panel &structure, const std::vector<gbXMLLayer> &layers,
                                      const std::vector<gbXMLMaterial> &materials) const
{
    const int type = gbXMLPanelTypeOfKind(kind);
    if (type < 0)
        return;
    structure.SetType(qint16(type));
    if (kind == gbXMLKindInteriorOpening || kind == gbXMLKindExteriorOpening)
        structure.simple = 1;
    if (const Panel *defaults = FindDefaultPanel(type))
        structure.ApplyTemplate(*defaults);
    // Glazed types never get to the layers below. A U that the structure has after the template
    // stays; the construction's UValue only fills a zero.
    if (structure.Type.IsGlazed()) {
        // A window of no U would lose no heat: the construction's own U.
        if (structure.k == 0 && UValue > 0)
            structure.k = UValue;
        return;
    }
    for (const QString &ref : LayerRefs)
        for (const gbXMLLayer &layer : layers)
            if (layer.id == ref)
                layer.AddMaterialsToStructure(structure, materials);
    // Many exports give a construction its U and no layers.
    if (structure.Layers.empty() && UValue > 0) {
        // The test runs after the loop, so references that lead to no layer or material end up
        // here as well as constructions without references. simple marks the U as given, not
        // computed from layers.
        structure.simple = 1;
        structure.k = UValue;
    }
}

// Builds a scratch structure that is never stored and computes its U from the layers. Gives no
// value wherever the U would not come from the layers, so a caller can tell "none" from a number.
std::optional<double> gbXMLConstruction::LayersU(int kind, const std::vector<gbXMLLayer> &layers,
                                                 const std::vector<gbXMLMaterial> &materials) const
{
    if (LayerRefs.isEmpty())
        return std::nullopt;
    Panel structure;
    FillStructure(kind, structure, layers, materials);
    // simple is set for openings and where FillStructure fell back to UValue; that U is merely the
    // given one.
    if (structure.HasUnsetType() || structure.simple != 0 || structure.Type.IsLengthBased() ||
        structure.Layers.empty())
        return std::nullopt;
    CalculateU(structure);
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // values.
    if (!(structure.kFromLayersOriginal > 0))
        return std::nullopt;
    return double(structure.kFromLayersOriginal);
}

// Kinds other than the two openings get no type and no values, only the simple mark. For openings
// the glass values go in after the template, so that it cannot replace them.
void gbXMLWindowType::FillStructure(int kind, Panel &structure, const gbXMLOpening *opening) const
{
    structure.simple = 1;
    if (kind == gbXMLKindInteriorOpening)
        structure.SetType(11);
    else if (kind == gbXMLKindExteriorOpening)
        structure.SetType(10);
    else
        return;
    // Zero means "not given". A type with U 1.3 gives 1.3 whatever the opening has; a type with 0
    // and an opening with 1.1 gives 1.1.
    if (UValue != 0)
        structure.k = UValue;
    else if (opening && opening->UValue != 0)
        structure.k = opening->UValue;
    const int type = structure.Type.GetType();
    if (const Panel *defaults = FindDefaultPanel(type))
        structure.ApplyTemplate(*defaults);
    // Reached with an empty name when CreateStructure skipped an "undefined" one; StoreStructure
    // needs a name to file the item under.
    if (structure.GetName().isEmpty())
        structure.SetName(gbXMLPanelTypeText(type));
    // g goes before the shading coefficient; with both zero the glass values stay as they were.
    if (g != 0)
        structure.SetGlassgValue(g);
    else if (ShadingCoeff != 0)
        structure.SetGlassFactor(ShadingCoeff);
}

// --- creating

std::unique_ptr<Panel> gbXMLConstruction::CreateStructure(gbXMLMain &model, int kind) const
{
    // The U has to be calculated before storing, since StoreStructure compares and saves the
    // finished body. The caller owns the returned panel, which carries the name, id and path of
    // its project item; storing may throw.
    auto structure = std::make_unique<Panel>(model.Context.ProjektOptions);
    structure->SetName(gbXMLStructureName(Name, id));
    FillStructure(kind, *structure, model.Layers, model.Materials);
    CalculateU(*structure, model.Context);
    model.StoreStructure(*structure);
    return structure;
}

std::unique_ptr<Panel> gbXMLWindowType::CreateStructure(gbXMLMain &model, int kind, const gbXMLOpening *opening) const
{
    auto structure = std::make_unique<Panel>(model.Context.ProjektOptions);
    // A type called "undefined", in any case of letters, stays unnamed here so that FillStructure
    // can name it.
    if (Name.compare(QLatin1String("undefined"), Qt::CaseInsensitive) != 0)
        structure->SetName(gbXMLStructureName(Name, id));
    FillStructure(kind, *structure, opening);
    CalculateU(*structure, model.Context);
    model.StoreStructure(*structure);
    return structure;
}

// Files the structure in the group of its panel type. An item of the same name and content is
// reused, one of other content is overwritten or the new one gets a numbered name, and a missing
// one is created. Afterwards the structure carries the item's name, id and path. Throws without an
// open project or when the item cannot be found after creation.
void gbXMLMain::StoreStructure(Panel &structure)
{
    if (!Context.Project)
        throw Exception(QStringLiteral("Not opened project!"));
    TDataModuleForm &project = *Context.Project;
    const QString groupPath = gbXMLPanelTypeText(structure.Type.GetType());
    const qint32 group = project.GetOrCreateGroupPath(ItemCode::PanelGroup, groupPath, QLatin1Char('\\'));
    const QString wanted = structure.GetName().left(32);
    QString name = wanted;
    if (project.FindItem(ItemCode::Panel, group, name)) {
        Panel stored(Context.ProjektOptions);
        stored.SetNameAndID(name, project.CurrentItemID());
        // A stored item that does not load counts as different and goes on to the overwrite
        // question.
        const bool loaded = stored.LoadFromRecord(project);
        if (loaded && gbXMLPanelBytes(stored) == gbXMLPanelBytes(structure)) {
            structure.SetNameAndID(name, stored.GetID());
            structure.SetPath(groupPath, group);
            return;
        }
        // Without an AskOverwrite handler nothing is overwritten. On a yes, name stays as it is
        // and the save at the end replaces the found item's content.
        if (!AskOverwrite || !AskOverwrite(groupPath, name)) {
            // The first test finds the wanted name again and so makes "(2)". Each number is put on
            // wanted, not on the last try: with "Wall" and "Wall (2)" taken, the result is "Wall
            // (3)", not "Wall (2) (3)".
            for (int n = 2; project.FindItem(ItemCode::Panel, group, name); ++n) {
                name = gbXMLNumberedName(wanted, n);
            }
            AddErrorItem(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLSTRUCTURERENAMED")),
                                    {groupPath + wanted, name}));
        }
    }
    if (!project.FindItem(ItemCode::Panel, group, name))
        project.CreateItem(ItemCode::Panel, group, name);
    // Looked up again even after a creation: this both proves that the item exists and makes it
    // the current one, whose id is read next.
    if (!project.FindItem(ItemCode::Panel, group, name))
        throw Exception(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_GBXMLSTRUCTURENOTSTORED")), {name}));
    structure.SetNameAndID(name, project.CurrentItemID());
    structure.SetPath(groupPath, group);
    structure.SaveToDB(project);
}

void gbXMLMain::AddErrorItem(const QString &text)
{
    AddProblem(QString(), text, text, QStringLiteral("IDS_PROBLEMREPEATED"));
}

namespace {
// The kind and id of the element a value stands in, or of the element itself.
std::pair<QString, QString> gbXMLOwner(const XmlNode &element)
{
    return {gbXMLRead::LocalName(element.Name()), element.AttributeValue(QStringLiteral("id")).value_or(QString())};
}
} // namespace

void gbXMLMain::ReportSkippedValue(const XmlNode &value, const QString &reason) const
{
    // The owner is the parent of the value's element, so the message names, for instance, a
    // material and its id before the value. The value's text is cut to 64 characters.
    const auto [kind, id] = gbXMLOwner(value.Parent());
    // The element, the value's element and its text, then why.
    const QString text = Languages().TextOrKey(QStringLiteral("IDS_GBXMLVALUESKIPPED")) + QLatin1Char(' ') + kind +
                         QString::fromUtf8(" “") + id + QString::fromUtf8("”, ") + gbXMLRead::LocalName(value.Name()) +
                         QString::fromUtf8(" “") + gbXMLRead::Text(value).value_or(QString()).left(64) +
                         QString::fromUtf8("”: ") + reason;
    // The model being read is the reader's own (see ReadDocument); only its
    // readers see it as const.
    const_cast<gbXMLMain *>(this)->AddProblem(QStringLiteral("IDS_GBXMLVALUESKIPPED"), text, text,
                                              QStringLiteral("IDS_PROBLEMREPEATED"));
}

void gbXMLMain::ReportRefusedElement(const XmlNode &element, const QString &reason)
{
    const auto [kind, id] = gbXMLOwner(element);
    ReportRefused(kind, id, reason);
}

void gbXMLMain::ReportRefused(const QString &kind, const QString &id, const QString &reason)
{
    const QString text = Languages().TextOrKey(QStringLiteral("IDS_GBXMLELEMENTREFUSED")) + QLatin1Char(' ') + kind +
                         QString::fromUtf8(" “") + id + QString::fromUtf8("”: ") + reason;
    AddProblem(QStringLiteral("IDS_GBXMLELEMENTREFUSED"), text, text, QStringLiteral("IDS_PROBLEMREPEATED"));
    // Each refusal counts, but only the first text is kept; RefuseWhenNothingWasRead puts both
    // into its message.
    if (m_refusedElements++ == 0)
        m_firstRefusal = text;
}

void gbXMLMain::RefuseWhenNothingWasRead() const
{
    // Throws only when something was refused and neither a surface nor a space came through. An
    // empty model without refusals passes here and is left to RefuseWithoutSpaces.
    if (m_refusedElements == 0 || !Campus.Surfaces.empty())
        return;
    for (const gbXMLBuilding &building : Campus.Buildings)
        if (!building.Spaces.empty())
            return;
    throw Exception(SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_IMPORTNOTHINGREAD")),
                               {m_refusedElements, m_firstRefusal}));
}

// One space in one building is enough. A model with surfaces but no spaces passes the check above
// and fails here.
void gbXMLMain::RefuseWithoutSpaces() const
{
    for (const gbXMLBuilding &building : Campus.Buildings)
        if (!building.Spaces.empty())
            return;
    throw Exception(Languages().TextOrKey(HasCampus ? QStringLiteral("IDS_GBXMLNOSPACE")
                                                    : QStringLiteral("IDS_GBXMLNOCAMPUS")));
}

void gbXMLMain::AddProblem(const QString &key, const QString &kind, const QString &text, const QString &moreKey,
                           qint64 times)
{
    // A negative entry means that the problem gets no line of its own, so neither Errors nor the
    // reply grows.
    const int entry = m_problems.Add(key, kind, text, moreKey, times);
    if (entry < 0)
        return;
    const QString shown = m_problems.Text(entry);
    ProblemPlace place;
    // Taken before the append, so it is the index the text is about to get.
    place.Error = Errors.size();
    Errors << shown;
    if (ReplyNode) {
        place.Item = ReplyNode.AddChild(QStringLiteral("ErrorItem"));
        place.Item.SetAttribute(QStringLiteral("Text"), shown);
    }
    // Places are indexed by entry number. Entries must come in rising order, as a lower one would
    // cut off the places behind it.
    m_problemPlaces.resize(size_t(entry) + 1);
    m_problemPlaces[size_t(entry)] = place;
}

// Writes the final texts over those shown when each problem first came up, in Errors and in the
// reply alike. Call it after the last problem of a run and before the texts are used.
void gbXMLMain::FinishProblems()
{
    for (int i = 0; i < m_problems.EntryCount() && size_t(i) < m_problemPlaces.size(); ++i) {
        const QString text = m_problems.Text(i);
        ProblemPlace &place = m_problemPlaces[size_t(i)];
        if (place.Item)
            place.Item.SetAttribute(QStringLiteral("Text"), text);
        // Guards against an Errors list that was shortened since the problem was added.
        if (place.Error >= 0 && place.Error < Errors.size())
            Errors[place.Error] = text;
    }
    // What comes after starts counting anew.
    m_problems.Clear();
    // Cleared together with m_problems, because the two share their entry numbers.
    m_problemPlaces.clear();
}

// --- look-ups

Panel *gbXMLMain::FindMappedConstructionStructure(const QString &id, int kind, const gbXMLStructureMapping &mapping,
                                                  const gbXMLStructureList &structures, gbXMLUsedList &used) const
{
    return gbXMLFindMapped(Constructions, id, kind, mapping, structures, used);
}

Panel *gbXMLMain::FindMappedWindowTypeStructure(const QString &id, int kind, const gbXMLStructureMapping &mapping,
                                                const gbXMLStructureList &structures, gbXMLUsedList &used) const
{
    return gbXMLFindMapped(WindowTypes, id, kind, mapping, structures, used);
}

// Creates and stores the structure on the first request for a name and kind; later requests get
// the same panel. The cache owns it, so the pointer lasts only as long as the cache entry. Null
// for an unknown id.
Panel *gbXMLMain::GetConstructionStructure(const QString &id, int kind, gbXMLStructureCache &cache)
{
    const gbXMLConstruction *construction = FindConstruction(id);
    if (!construction)
        return nullptr;
    const QString key = gbXMLStructureKey(construction->Name, construction->id, kind);
    if (const auto it = cache.find(key); it != cache.end())
        return it->second.get();
    std::unique_ptr<Panel> &slot = cache[key];
    slot = construction->CreateStructure(*this, kind);
    return slot.get();
}

Panel *gbXMLMain::GetWindowTypeStructure(const gbXMLOpening &opening, int kind, gbXMLStructureCache &cache)
{
    const gbXMLWindowType *windowType = FindWindowType(opening.windowTypeIdRef);
    if (!windowType)
        return nullptr;
    // The opening is not part of the key: it only matters on the call that creates the structure.
    const QString key = gbXMLStructureKey(windowType->Name, windowType->id, kind);
    if (const auto it = cache.find(key); it != cache.end())
        return it->second.get();
    std::unique_ptr<Panel> &slot = cache[key];
    slot = windowType->CreateStructure(*this, kind, &opening);
    return slot.get();
}

void gbXMLMain::AssignMappedStructures(const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                                       gbXMLUsedList &used)
{
    Campus.CalcLineLengths(*this, structures, mapping, used);
}

void gbXMLCampus::CalcLineLengths(gbXMLMain &model, const gbXMLStructureList &structures,
                                  const gbXMLStructureMapping &mapping, gbXMLUsedList &used)
{
    // Held across the whole loop, so that it is set up once for all surfaces.
    const WallIndexScope walls(*this);
    // A surface without a mapped structure is still calculated, with a null structure. The look-up
    // also adds to used, which is how the caller learns which structures were taken.
    for (gbXMLSurface &surface : Surfaces)
        CalcSurfaceLineLength(
            model.FindMappedConstructionStructure(surface.constructionIdRef, surface.surfaceType, mapping, structures, used),
            surface);
}
