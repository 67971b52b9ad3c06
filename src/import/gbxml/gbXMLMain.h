#pragma once

#include "core/Exception.h"
#include "core/ProblemTally.h"
#include "import/gbxml/gbXMLElements.h"
#include "platform/Xml.h"
#include "platform/XmlPullParser.h"
#include "storage/ProjectContext.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The usage kinds of constructions and window types: 0-14 the surface types,
// then the two kinds of opening.
enum gbXMLKind : int {
    gbXMLKindInteriorOpening = 15,
    gbXMLKindExteriorOpening = 16,
};

// The surface-type and opening-type index of a text; 0 when empty or unknown.
int SurfaceTypeFromText(const QString &text);
// The same, -1 for a text that is none of the table's names as written.
int SurfaceTypeIndex(const QString &text);
int OpeningTypeIndex(const QString &text);
int OpeningTypeFromText(const QString &text);
bool IsExteriorKind(int kind);

class gbXMLMain;
class Panel;
struct gbXMLItemIndex;
struct gbXMLWallIndex;

// The gbXML names of a surface type and of an opening type; empty outside
// the tables.
QString SurfaceTypeText(int surfaceType);
QString OpeningTypeText(int openingType);

// The panel type a structure used with the kind gets; -1 for a kind without
// one (the structure keeps the unset type). An exposed floor is the floor
// above open air (type 6), the one external floor type.
int gbXMLPanelTypeOfKind(int kind);
// "Name [kind]", with the id for an empty Name: the key of the structure
// cache and of the wizard's mapping rules.
QString gbXMLStructureKey(const QString &name, const QString &id, int kind);
// The name of a structure made from a construction or window type: at most
// 28 - length(id) characters of the trimmed Name, then " [id]"; "[id]" for
// an empty Name.
QString gbXMLStructureName(const QString &name, const QString &id);

// The wizard's mapping: structure key -> group path and name of a project
// structure, joined by backslashes.
using gbXMLStructureMapping = QMap<QString, QString>;
// The wizard's candidate structures (not owned) and the indexes of those a
// look-up returned.
using gbXMLStructureList = std::vector<Panel *>;
using gbXMLUsedList = std::vector<int>;
// The structures the server path built, by structure key; owns them.
using gbXMLStructureCache = std::map<QString, std::unique_ptr<Panel>>;

struct gbXMLZone {
    QString id, Name, Description;
    float AirChangesPerHour = 0.5f;
    float DesignHeatT = 20.0f; // degrees C
    float DesignCoolT = 26.0f;

    void Read(const XmlNode &node, const gbXMLMain &model);
};

struct gbXMLMaterial {
    QString id, Name, Description;
    float Thickness = 0;    // m
    float RValue = 0;       // m2K/W
    float Conductivity = 0; // W/mK
    float Density = 0;      // kg/m3
    float SpecificHeat = 0; // J/kgK

    void Read(const XmlNode &node, const gbXMLMain &model);
    QString Describe() const;
    // The thermal resistance its layer has, m2K/W: the thickness over the
    // conductivity when both are given, else its own resistance; 0 when it
    // gives neither.
    double Resistance() const;
    // Whether a resistance it gives beside a thickness and a conductivity
    // differs from theirs by more than the share (then theirs is taken).
    bool ResistanceDisagrees() const;
    static constexpr double ResistanceShare = 0.05;
    // Appends the material as a normal layer of the structure: of its
    // thickness and conductivity; of its thickness and the conductivity its
    // resistance gives; or, without a thickness, a layer of its resistance.
    void AddToStructure(Panel &structure) const;
};

struct gbXMLLayer {
    QString id, Name, Description;
    QStringList MaterialRefs;

    void Read(const XmlNode &node, const gbXMLMain &model);
    QString Describe(const std::vector<gbXMLMaterial> &materials) const;
    void AddMaterialsToStructure(Panel &structure, const std::vector<gbXMLMaterial> &materials) const;
};

struct gbXMLConstruction {
    QString id, Name, Description;
    QString DescriptionText; // built by ResolveReferences
    float UValue = 0;        // W/m2K
    bool UValueGiven = false; // the file states one (0 among them)
    QStringList LayerRefs;
    std::uint32_t Kinds = 0; // bit k: used with kind k

    gbXMLConstruction() = default;
    explicit gbXMLConstruction(const QString &anId) : id(anId), Name(anId) {}
    void Read(const XmlNode &node, const gbXMLMain &model);
    void AddKind(int kind);
    void BuildDescription(const std::vector<gbXMLLayer> &layers, const std::vector<gbXMLMaterial> &materials);
    bool HasKind(int kind) const { return kind >= 0 && kind < 32 && (Kinds >> kind & 1u); }

    // A new structure for the kind, its U computed, stored in the model's
    // project (see gbXMLMain::StoreStructure).
    std::unique_ptr<Panel> CreateStructure(gbXMLMain &model, int kind) const;
    // Type and its surface resistances, the default structure's type
    // defaults, then (not for glazed types) the layers of the materials.
    // Without layers the construction's own U-value, when it gives one, is
    // the structure's given U.
    void FillStructure(int kind, Panel &structure, const std::vector<gbXMLLayer> &layers,
                       const std::vector<gbXMLMaterial> &materials) const;
    // The U-value its layers give the structure of the kind (EN ISO 6946
    // with the type's surface resistances); none for a kind whose structure
    // takes no layers or whose heat goes into the ground, and without
    // layers.
    std::optional<double> LayersU(int kind, const std::vector<gbXMLLayer> &layers,
                                  const std::vector<gbXMLMaterial> &materials) const;
    // A stated U that differs from the layers' by more than the share is
    // named; the structure keeps its layers.
    static constexpr double StatedUShare = 0.05;
};

struct gbXMLWindowType {
    QString id, Name, Description;
    QString DescriptionText;
    float UValue = 0;
    float g = 0;            // solar heat gain coefficient, 0-1
    float ShadingCoeff = 0; // 0-1
    std::uint32_t Kinds = 0;

    gbXMLWindowType() = default;
    explicit gbXMLWindowType(const QString &anId) : id(anId), Name(anId) {}
    void Read(const XmlNode &node, const gbXMLMain &model);
    void AddKind(int kind);
    void BuildDescription();
    bool HasKind(int kind) const { return kind >= 0 && kind < 32 && (Kinds >> kind & 1u); }

    std::unique_ptr<Panel> CreateStructure(gbXMLMain &model, int kind, const gbXMLOpening *opening) const;
    // Not layered; type 11 (kind 15) or 10 (kind 16); U from the window type
    // or the opening; the default structure's type defaults; the glazing.
    void FillStructure(int kind, Panel &structure, const gbXMLOpening *opening) const;
};

struct gbXMLBuildingStorey {
    QString id, Name;
    QString Level = QStringLiteral("0"); // m, as text

    void Read(const XmlNode &node, const gbXMLMain &model);
    QString GetLabel() const;
};

struct gbXMLBuilding {
    QString id, Name, Description;
    float Area = 0; // m2
    std::vector<gbXMLBuildingStorey> Storeys;
    std::vector<gbXMLSpace> Spaces;

    void Read(const XmlNode &node, gbXMLMain &model);
    // The same from the parser standing on the element's start tag, one
    // child at a time; the parser is left on its end.
    void ReadStream(XmlPullParser &parser, gbXMLMain &model);
    void ReadChild(const XmlNode &child, const QString &name, gbXMLMain &model);
    QString GetLabel() const;
    int GetSpaceCount() const { return int(Spaces.size()); }
    const gbXMLSpace *GetSpace(int i) const { return i >= 0 && i < GetSpaceCount() ? &Spaces[size_t(i)] : nullptr; }
    int GetStoreyCount() const { return int(Storeys.size()); }
    const gbXMLBuildingStorey *GetStorey(int i) const
    {
        return i >= 0 && i < GetStoreyCount() ? &Storeys[size_t(i)] : nullptr;
    }
};

struct gbXMLCampus {
    QString id, Name, Description;
    float CADModelAzimuth = 0;
    std::vector<gbXMLBuilding> Buildings;
    std::vector<gbXMLSurface> Surfaces;
    // A surface whose id an earlier one of the file has is read (an error in
    // it still fails the file) but not kept: the first is taken, the repeats
    // only counted, each id once with the number of its repeats and where
    // the first repeat stood (the number of surfaces kept before it). A
    // damaged file of many repeats thus takes no more memory than one.
    struct RepeatedSurface {
        QString ID;
        qint64 Count = 0;
        size_t Before = 0;
    };
    std::vector<RepeatedSurface> RepeatedSurfaces;

    void Read(const XmlNode &node, gbXMLMain &model);
    // The same from the parser standing on the element's start tag, one
    // child at a time; the parser is left on its end.
    void ReadStream(XmlPullParser &parser, gbXMLMain &model);
    void ReadChild(const XmlNode &child, const QString &name, gbXMLMain &model);
    int GetBuildingCount() const { return int(Buildings.size()); }
    const gbXMLBuilding *GetBuilding(int i) const
    {
        return i >= 0 && i < GetBuildingCount() ? &Buildings[size_t(i)] : nullptr;
    }
    int GetSurfaceCount() const { return int(Surfaces.size()); }
    const gbXMLSurface *GetSurface(int i) const
    {
        return i >= 0 && i < GetSurfaceCount() ? &Surfaces[size_t(i)] : nullptr;
    }
    gbXMLSurface *GetSurface(int i) { return i >= 0 && i < GetSurfaceCount() ? &Surfaces[size_t(i)] : nullptr; }

    // Line length of a surface whose structure lies on the ground: a floor
    // takes the common length of its edges with the exterior and underground
    // walls, a wall its horizontal extent. isFloor/isEarthContact are the
    // structure type's.
    void CalcSurfaceLineLength(gbXMLSurface &surface, bool isEarthContact, bool isFloor) const;
    // The same by the structure the surface is mapped to; nothing without one.
    void CalcSurfaceLineLength(const Panel *structure, gbXMLSurface &surface) const;
    // While one lives, the floors' line lengths look only at the walls that
    // stand near each floor (found through an index of where the walls
    // stand), with the same result as comparing every wall; the campus's
    // surfaces must not change meanwhile.
    class WallIndexScope {
    public:
        explicit WallIndexScope(const gbXMLCampus &campus);
        ~WallIndexScope();
        WallIndexScope(const WallIndexScope &) = delete;
        WallIndexScope &operator=(const WallIndexScope &) = delete;

    private:
        const gbXMLCampus &m_campus;
    };
    // Every surface's line length by the structure its construction maps to.
    void CalcLineLengths(gbXMLMain &model, const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                         gbXMLUsedList &used);

private:
    // The index of a WallIndexScope; a copied campus has none.
    struct WallIndexSlot {
        std::shared_ptr<const gbXMLWallIndex> Index;
        WallIndexSlot() = default;
        WallIndexSlot(const WallIndexSlot &) {}
        WallIndexSlot &operator=(const WallIndexSlot &)
        {
            Index.reset();
            return *this;
        }
    };
    mutable WallIndexSlot m_wallIndex;
    // The ids of the surfaces read: -1, or the id's entry in RepeatedSurfaces.
    QHash<QString, int> m_surfaceIds;
};

// The in-memory model of one gbXML file.
class gbXMLMain {
public:
    int TemperatureUnit = 0;
    int LengthUnit = 0;
    int AreaUnit = 0;
    int VolumeUnit = 0;
    bool SIResults = false;
    QString Version;
    // Whether the document held a Campus element.
    bool HasCampus = false;
    std::vector<gbXMLZone> Zones;
    std::vector<gbXMLConstruction> Constructions;
    std::vector<gbXMLWindowType> WindowTypes;
    gbXMLCampus Campus;
    XmlNode ReplyNode;
    // The project the structures, buildings and rooms go into, with its
    // options; the command that runs the import sets it.
    ProjectContext Context;
    // Asked when a structure to be stored has the name of a different one
    // already in its group: true overwrites it. Without it (the server) the
    // new structure takes a free name and an error item says so.
    std::function<bool(const QString &groupPath, const QString &name)> AskOverwrite;
    std::vector<gbXMLLayer> Layers;
    std::vector<gbXMLMaterial> Materials;

    // Reads a document element; false when it is not named "gbXML". A
    // missing required attribute or a number that does not read raises
    // Exception.
    bool ReadRoot(const XmlNode &root);
    // The document element's name and attributes; false when it is not
    // "gbXML". A library element (zone, construction, layer, material,
    // window type) into its list; false for any other name.
    bool ReadRootAttributes(const XmlNode &root);
    bool ReadRootChild(const XmlNode &child, const QString &name);
    // The same from the parser standing on the document element's start tag,
    // one element at a time, so that the file's tree is never held whole; the
    // rest of the document is scanned to its end. A document that is not
    // well-formed raises as well.
    bool ReadStream(XmlPullParser &parser);
    // Reads a file into this model and links the surfaces to their spaces.
    // The model is changed only when the whole file was read; a file that is
    // not well-formed, not gbXML or fails to read raises Exception naming the
    // file.
    void ReadFile(const QString &fileName);
    void ReadDocument(const QByteArray &bytes, const QString &fileName = QString());

    int GetLengthUnit(const QString &unit) const;
    int GetAreaUnit(const QString &unit) const;
    int GetVolumeUnit(const QString &unit) const;
    int GetTemperatureUnit(const QString &unit) const;
    static int GetUValueUnit(const QString &unit);
    static int GetRValueUnit(const QString &unit);
    static int GetConductivityUnit(const QString &unit);
    static int GetDensityUnit(const QString &unit);
    static int GetSpecificHeatUnit(const QString &unit);

    float ConvertLength(float value, const QString &unit) const;
    float ConvertArea(float value, const QString &unit) const;
    float ConvertVolume(float value, const QString &unit) const;
    float ConvertTemperature(float value, const QString &unit) const;
    static float ConvertUValue(float value, const QString &unit);
    static float ConvertRValue(float value, const QString &unit);
    static float ConvertConductivity(float value, const QString &unit);
    static float ConvertDensity(float value, const QString &unit);
    static float ConvertSpecificHeat(float value, const QString &unit);
    static float ConvertFraction(float value, const QString &unit);

    void ResolveReferences();
    void AssignSurfacesToSpaces();
    // Reports (AddProblem) each surface's space reference that names no
    // space of the file, with the surface's id, and the spaces that no
    // surface names, in one entry with their count. The readers of the
    // document (ReadRoot, ReadStream) call it at its end.
    void ReportReferences();

    int GetConstructionCount() const { return int(Constructions.size()); }
    const gbXMLConstruction *GetConstruction(int i) const
    {
        return i >= 0 && i < GetConstructionCount() ? &Constructions[size_t(i)] : nullptr;
    }
    int GetWindowTypeCount() const { return int(WindowTypes.size()); }
    const gbXMLWindowType *GetWindowType(int i) const
    {
        return i >= 0 && i < GetWindowTypeCount() ? &WindowTypes[size_t(i)] : nullptr;
    }
    gbXMLConstruction *FindConstruction(const QString &id);
    gbXMLWindowType *FindWindowType(const QString &id);
    void AddConstructionIfMissing(const QString &id);
    void AddWindowTypeIfMissing(const QString &id);
    const gbXMLSpace *FindSpace(const QString &id) const;

    // Structures (gbXMLStructures.cpp).
    void AssignMappedStructures(const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                                gbXMLUsedList &used);
    Panel *FindMappedConstructionStructure(const QString &id, int kind, const gbXMLStructureMapping &mapping,
                                           const gbXMLStructureList &structures, gbXMLUsedList &used) const;
    Panel *FindMappedWindowTypeStructure(const QString &id, int kind, const gbXMLStructureMapping &mapping,
                                         const gbXMLStructureList &structures, gbXMLUsedList &used) const;
    Panel *GetConstructionStructure(const QString &id, int kind, gbXMLStructureCache &cache);
    Panel *GetWindowTypeStructure(const gbXMLOpening &opening, int kind, gbXMLStructureCache &cache);
    // Stores a new structure in the group of its type's name. A structure of
    // the same name that holds the same is taken as it is; a different one is
    // overwritten only when AskOverwrite says so, otherwise the new one is
    // renamed and the rename reported. The structure gets its item's name,
    // ID and group. Errors of the project raise.
    void StoreStructure(Panel &structure);
    // An error of the import: an ErrorItem of the reply when there is one;
    // kept in Errors in any case. The same text again is only counted.
    void AddErrorItem(const QString &text);
    // An error that may repeat for many elements: the first of its kind (the
    // message key and what the repeats share) is reported as AddErrorItem
    // does, the later ones only counted (see ProblemTally); FinishProblems
    // writes the counts into the reported texts.
    void AddProblem(const QString &key, const QString &kind, const QString &text, const QString &moreKey,
                    qint64 times = 1);
    void FinishProblems();
    // An optional value of an element that does not read, or lies outside
    // the range of the field it becomes: reported with the element's kind
    // and id, the value's element and its text; the value is skipped and
    // the rest of the file is read. The model being read is never a const
    // object, only handed to the readers as one.
    void ReportSkippedValue(const XmlNode &value, const QString &reason) const;
    // An element the model cannot stand without that does not read (a
    // surface's or space's geometry, a missing id): reported, and the
    // element left out.
    void ReportRefusedElement(const XmlNode &element, const QString &reason);
    // The same by the element's kind and id.
    void ReportRefused(const QString &kind, const QString &id, const QString &reason);
    // After the document is read, what its elements say of each other:
    // - an id that two library elements of one kind (zone, construction,
    //   layer, material, window type) share is named;
    // - a surface whose construction, or one of whose openings' window type
    //   or construction, is not named by exactly one element of that kind
    //   (none, one of another kind, or several), or whose construction names
    //   a layer or a layer a material that way, is refused naming its id
    //   and the reference; a material of no thickness in a construction is
    //   named;
    // - a space whose id an earlier one has is left out and named; a space
    //   higher than a room may be (from its shell, or without one from the
    //   surfaces that bound it) is refused, named; one whose declared area
    //   differs from the floor its geometry gives (its shell's shadow on
    //   the plan, or without a shell its surfaces that lie flat at their
    //   lowest point) by more than SpaceAreaTolerance (or the share
    //   SpaceAreaShare of the larger, when more) is named. The declared
    //   volume is held against the geometry's by the same rule, with
    //   SpaceVolumeTolerance: the shell's volume (when its faces close
    //   turning one way), or without a shell the floor times the height its
    //   surfaces span;
    // - a material that gives its layer no resistance, and one whose
    //   resistance disagrees with its thickness and conductivity, is named;
    //   so is a construction whose stated U-value differs from its layers'
    //   for a kind it is used with (StatedUShare);
    // - a surface whose type cannot stand where it lies (a wall within
    //   SurfaceSlopeBand of flat, a floor, slab or ceiling within it of
    //   upright) is refused; a Shade that names a space is named and bounds
    //   no room;
    // - a surface in the place of an earlier one between the same spaces (a
    //   copy under another id) is named (gbXMLSurfaceCopies: the import
    //   takes it once), and exterior surfaces of different spaces that lie
    //   over each other in one plane (rooms that overlap or lie one inside
    //   the other) are named and taken as they are.
    // The readers of the document (ReadRoot, ReadStream) call it at its end.
    void CheckModel();
    static constexpr double SpaceAreaTolerance = 1;  // m2
    static constexpr double SpaceAreaShare = 0.5;
    static constexpr double SpaceVolumeTolerance = 1; // m3
    // EN ISO 6946 takes a heat flow within 30 degrees of horizontal as
    // horizontal: a wall lying within the band of flat, or a floor standing
    // within it of upright, has the heat flow of the other.
    static constexpr double SurfaceSlopeBand = 30; // degrees
    // How far above the lowest point of a space a face may lie and still be
    // its floor.
    static constexpr double FloorLevelTolerance = 0.05; // m
    // A file of which every space and surface was refused holds nothing to
    // import: raises, naming how many elements were left out and the first
    // of them, so that the file is refused whole rather than imported as
    // nothing. The readers call it at the end of the document.
    void RefuseWhenNothingWasRead() const;
    // A model without a space holds nothing to import: raises, naming
    // whether the file had no Campus or its campus no space. The imports
    // call it before they make anything.
    void RefuseWithoutSpaces() const;
    // The texts of the errors added since the model was made, each kind once.
    QStringList Errors;

    // Item creation (gbXMLItems.cpp, see gbXMLItems.h).
    // Whether failures to create items are shown in a warning box (the
    // wizard); never on the server, whose failures are error items.
    bool Interactive = false;
    void ReportError(const QString &text);
    // The server's import of the read model: buildings, rooms, boundaries
    // and their structures, in one change session of the project that ends
    // however the import ends. A model without a space raises
    // (RefuseWithoutSpaces) before anything is made. False, or raised, when
    // a building or room could not be created: then the project is as it
    // was before (what was made before the failure goes again). What could
    // not be mapped is in the error items.
    bool ImportIntoProject();
    // Which surfaces each space has, the spaces by id and the surfaces that
    // repeat an earlier one; built on first use after reading.
    const gbXMLItemIndex &ItemIndex();
    void ForgetItemIndex() { m_itemIndex.Index.reset(); }

private:
    // The index points into this model's own records: a copied or moved
    // model builds its own.
    struct IndexSlot {
        std::shared_ptr<const gbXMLItemIndex> Index;
        IndexSlot() = default;
        IndexSlot(const IndexSlot &) {}
        IndexSlot &operator=(const IndexSlot &)
        {
            Index.reset();
            return *this;
        }
    };
    IndexSlot m_itemIndex;
    // Parts of CheckModel: the places of the surfaces that stay (shades,
    // copies, overlaps), answering the copies; the stated U-values.
    std::vector<qsizetype> CheckSurfacePlaces();
    void CheckStatedUValues();
    // The items of ImportIntoProject; false at the first building or room
    // that is not created.
    bool CreateProjectItems();
    // The reported problems: their tally, and for each entry its item of the
    // reply (null without one) and its line in Errors.
    ProblemTally m_problems;
    // The elements left out and the first of their reports.
    int m_refusedElements = 0;
    // The spaces CheckModel refused: the surfaces naming them are not
    // reported again.
    QSet<QString> m_refusedSpaces;
    QString m_firstRefusal;
    struct ProblemPlace {
        XmlNode Item;
        qsizetype Error = -1;
    };
    std::vector<ProblemPlace> m_problemPlaces;
};

// For each surface the index of the first earlier one in its place: of the
// same outline (its points to the millimetre, in any order) between the same
// spaces, under any id; -1 for the first. A surface that names no space is
// in no room's place.
std::vector<qsizetype> gbXMLSurfaceCopies(const std::vector<gbXMLSurface> &surfaces);
// Two exterior surfaces of different spaces, each naming one, that lie over
// each other in one plane (within gbXMLPlanarGeometry::PlaneTolerance) by
// more than Tolerance and the share Share of the smaller: the spaces
// overlap, or one lies inside the other. Neighbouring walls whose joint is
// drawn a few centimetres over each other are no overlap of rooms. The
// copies (copies[i] >= 0) are left aside.
struct gbXMLOverlap {
    size_t First = 0, Second = 0; // the earlier surface first
    double Area = 0;              // m2 in common
    static constexpr double Tolerance = 0.01; // m2
    static constexpr double Share = 0.1;
};
std::vector<gbXMLOverlap> gbXMLOverlappingSurfaces(const std::vector<gbXMLSurface> &surfaces,
                                                   const std::vector<qsizetype> &copies);

// Reading helpers shared by the gbXML readers.
namespace gbXMLRead {
// A required attribute, trimmed; raises Exception naming it when missing.
QString Required(const XmlNode &node, const char *name);
// An attribute trimmed, empty when missing.
QString Optional(const XmlNode &node, const char *name);
// The trimmed value of a text element, none for an empty element.
std::optional<QString> Text(const XmlNode &node);
// The value parsed as a number or expression; none for an empty element.
// Raises for a text that does not read.
std::optional<float> Number(const XmlNode &node);
// An optional value: as Number, but a text that does not read is reported
// (gbXMLMain::ReportSkippedValue) and gives none.
std::optional<float> OptionalNumber(const XmlNode &node, const gbXMLMain &model);
// The value checked against the range of the stored field it becomes
// (core/FieldRanges.h, class and field): itself when it holds; otherwise
// reported as skipped and none.
std::optional<float> InFieldRange(float value, const XmlNode &node, const gbXMLMain &model, const char *className,
                                  const char *field);
// A geometry value checked against its range (class "gbXML"): raises,
// naming the value, when it does not hold, so that the element that holds
// it is refused.
float GeometryValue(float value, const char *field);
// An optional number child with its unit attribute, converted; one that
// does not read, or lies outside the range of the stored field it becomes
// (when it has one), is reported and skipped. True when the target took it.
template <class Convert>
bool gbXMLReadUnitNumber(const XmlNode &child, float &target, Convert convert, const gbXMLMain &model,
                         const char *rangeClass = nullptr, const char *rangeField = nullptr);
// Writes the line under the category when its debug flag is set; the text
// is built only then.
template <class F> void Log(const char *category, F &&text);
bool LogOn(const char *category);
// Streaming: a tag's name without its namespace prefix; the element the
// parser stands on as a tree (raising for one that is not well-formed); and
// each child element of the element whose start tag the parser stands on,
// handed to child with the parser on the child's start tag. child moves the
// parser past the child element (ScanPastElement, or Scan from its end tag)
// and answers what that answered. The parser is left on the element's end
// tag; a document that ends or breaks before it raises.
QString LocalName(const QString &name);
XmlNode Expand(XmlPullParser &parser);
bool StreamChildren(XmlPullParser &parser, const std::function<bool(const QString &)> &child);
void WriteLine(const QString &line, const char *category);
} // namespace gbXMLRead

template <class F> void gbXMLRead::Log(const char *category, F &&text)
{
    if (LogOn(category))
        WriteLine(text(), category);
}

template <class Convert>
bool gbXMLRead::gbXMLReadUnitNumber(const XmlNode &child, float &target, Convert convert, const gbXMLMain &model,
                                    const char *rangeClass, const char *rangeField)
{
    const auto v = OptionalNumber(child, model);
    if (!v)
        return false;
    float converted = 0;
    try {
        converted = convert(*v, Optional(child, "unit"));
    } catch (const Exception &e) {
        model.ReportSkippedValue(child, e.Text());
        return false;
    }
    if (!rangeField) {
        if (!std::isfinite(converted)) {
            model.ReportSkippedValue(child, QString::number(double(converted)));
            return false;
        }
        target = converted;
        return true;
    }
    const auto checked = InFieldRange(converted, child, model, rangeClass, rangeField);
    if (checked)
        target = *checked;
    return bool(checked);
}
