#pragma once

#include "BuildingCategory.h"
#include "BuildingSystem.h"
#include "BuildingZones.h"
#include "PhotoAlbumItem.h"
#include "SystemSum.h"
#include "RenoDoc.h"
#include "RenoPassport.h"

#include "core/DBItem.h"
#include "core/StringOptions.h"
#include "climate/EPBD2023Zone.h"
#include "storage/GPSPos.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BoundaryMonthlyIrradiation;
class BuildingNameTable;
struct BuildingUnitFigures;
struct BoundaryCalcContext;
struct BuildingRequirement;
struct EnergeticTableItem;
struct EnvelopeGap;
struct HeatMassTableItem;
struct OptimiserPanelItem;
struct PanelRenovationItem;
struct PrimerEnergyLimits;
struct ProjectRoomIndex;
struct RoomContribution;
class ItemContainer;
class MyMemoryStream;
class TListHeaderFormat;
class TPrintfStringStream;
struct ProjectContext;
struct TListHeaderFormatCol;
struct TListItem;
class Room;
class TreeView;
class TDataModuleForm;
class BuildingsTable;
class QPainter;
class QRect;
class TBPage;
class TProgramOptions;
class TProjektOptions;
class XmlNode;
class XmlPullParser;

// A row of the project's building table as the parent walks need it.
struct BuildingTreeRow {
    qint32 ID = NoID;
    QString Name;
    qint32 GroupID = NoID;
    qint32 ParentID = NoID;
};
using BuildingTree = std::vector<BuildingTreeRow>;

// The project's buildings in table order, each record read for its parent.
BuildingTree LoadBuildingTree(TDataModuleForm &project);
// Whether giving the building newParentID as parent would make it a part of
// itself (the new parent is the building or one of its descendants, or the
// chain above the new parent already loops).
bool WouldCreateParentCycle(const BuildingTree &table, qint32 buildingID, qint32 newParentID);
// Appends the parts of buildingID below its parent rows, depth first, each
// once (a part's parent index is its parent's place in parts, -1 for the
// building itself); a building met again closes a loop of parent links,
// sets cycle and is not descended into.
void CollectPartReferences(const BuildingTree &table, qint32 buildingID, QList<Reference> &parts, bool &cycle);
// Whether candidateID is a part of ancestorID, directly or through at most
// depth further levels of parts (the depth ends the walk on a loop).
bool IsDescendantBuilding(const BuildingTree &table, qint32 ancestorID, qint32 candidateID, int depth);

// Area record of the building (entry 0) and of each of its parts (entry k+1
// for part k), rebuilt by the calculation.
struct AreaVectorItem {
    qint16 Loaded = 0; // non-zero when the entry's building took part in the last calculation
    float Area = 0;
    float Volume = 0;
    float CooledArea = 0;
    float ReducedHMVArea = 0;
    friend bool operator==(const AreaVectorItem &, const AreaVectorItem &) = default;
};

// The project item that groups rooms and part buildings, carries the building
// inputs of the heat-loss and energy calculation and stores their results.
// It never owns rooms or parts: they are loaded from the container on demand.
// Each row takes the U and the correction of the project's structure of its
// name and kind (the first that loads), as LayerU, Modifier and
// ModifierMode; a row without one keeps 0.
void ApplyProjectPanelsToRenovationItems(std::vector<PanelRenovationItem> &rows, TDataModuleForm &project,
                                         const TProjektOptions *options);

class Building : public DBItem {
public:
    // The version Save writes; Load reads 50 to this one (0 stands for it).
    static constexpr qint16 ClassVersion = 67;
    // The chunk tags of the photo album's entries, one chunk each: the
    // current form and the older one without category and flags.
    static constexpr qint16 PhotoChunkTag = 68;
    static constexpr qint16 OldPhotoChunkTag = 35;

    // The options of the open project and the program select the defaults;
    // null takes the defaults of the option classes.
    explicit Building(const TProjektOptions *projectOptions = nullptr, const TProgramOptions *programOptions = nullptr);
    Building(const Building &other);
    Building &operator=(const Building &other) { return Assign(other); }
    ~Building() override;

    Building &Assign(const Building &other);

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    bool RemapIDs(const std::map<qint32, qint32> &ids) override;
    void DropUnmappedIDs(const std::map<qint32, qint32> &ids) override;

    // XML form ("Kalvend32Building"). The lists whose classes live above the
    // buildings, and the photo album, are carried as their stored chunks
    // (child "StoredLists"), so the building's own export reads back whole; such elements of another
    // writer are left out with a message. The reader fills a copy and takes
    // it over only when the whole element read: on an error the building
    // stays as it was and the error names the building and the reason.
    void WriteXML(XmlNode parent, const QString &path) override;
    void WriteXML(XmlNode parent, const QString &path, const TProjektOptions &options);
    bool ReadXML(XmlNode element, QString &path) override;
    // The certificate's documentation and administrative data.
    void WriteDocumentationXML(XmlNode parent) const;
    // full false writes only the children from PurposeOfMaking on.
    void WriteEQAdminXML(XmlNode parent, bool full) const;
    // Pull readers, called on the element's start tag: true at its end tag,
    // false when the document ends first (or, for EQAdmin, a value does not
    // convert). Only the fields met are set. EQAdmin is taken over only when
    // the whole element read; otherwise failedPart names the element that
    // did not ("<Date> Year=\"2024\": ...").
    bool ReadDocumentationXML(XmlPullParser &parser);
    bool ReadEQAdminXML(XmlPullParser &parser, QString *failedPart = nullptr);

    // Zeroes the calculated sums and results before the rooms are summed.
    void ClearResults();
    float GetHeatedArea() const { return GivedArea > 0 ? GivedArea : CalcArea; }
    float GetRadiationUtilizationFactor() const { return WallMassMode == 1 ? 0.75f : 0.5f; }
    float GetDTSummerLimit() const { return WallMassMode == 1 ? 3.0f : 2.0f; }
    // The hour whose total cooling load is greatest (the first of equal ones).
    int GetPeakCoolingHour() const;
    float GetPeakCoolingLoad() const { return Cooling[size_t(GetPeakCoolingHour())][CoolingTotal]; }
    qint16 GetRoomCount() const { return qint16(RoomRefs.size() + PartRoomRefs.size()); }
    qint16 CountUsedParts() const;
    float SumPartReducedHMVArea() const;
    // Takes the project's GPS position when the construction has none.
    void DefaultGPSPosFromProject(const TGPSPos &projectPos);

    // Rooms and parts. Every walk along ParentBuildingID keeps the buildings
    // it has passed: a stored loop is reported (ParentCycle, and a message
    // when CollectRooms meets it) and left, never followed again.
    void CollectRooms(TDataModuleForm &project, const ProjectRoomIndex *rooms = nullptr);
    bool HasRoomsOrParts(TDataModuleForm &project);
    // The room at a position over RoomRefs then PartRoomRefs, loaded from the
    // project; null when the project no longer holds it.
    std::unique_ptr<Room> GetRoom(TDataModuleForm &project, qint16 position) const;
    // While set, GetRoom and ForEachLoadedRoom copy the rooms this index
    // holds instead of reading their records (a room it does not hold is
    // read). Set for one piece of work over rooms that do not change
    // meanwhile; never copied with the building.
    const ProjectRoomIndex *RoomsAsRead = nullptr;
    // Each room that loads, over RoomRefs then PartRoomRefs.
    void ForEachLoadedRoom(TDataModuleForm &project, const std::function<void(Room &)> &body) const;
    int IndexOfRoom(qint32 roomID) const;
    bool ContainsPart(qint32 buildingID) const;
    // One node per room under the nodes of its group path (made once per
    // group); the state says whether the system serves the room: 3 not
    // linked, 2 linked with an area, 1 linked whole. The tree is not
    // emptied first.
    void FillRoomsTree(TreeView &tree, TDataModuleForm &project, const BuildingSystem *system) const;
    // The surface-to-volume ratio of the topmost building above this one
    // (this building's own without parent); ownRatio receives this one's.
    float GetTopAperV(TDataModuleForm &project, float *ownRatio = nullptr);
    // The ratio the limits are taken at: the one given (BuildingAperV), else
    // the top building's; without a project the building's own.
    float GetAperV(TDataModuleForm *project);
    // False when the chain breaks or loops: the outputs are then not written.
    bool GetSurfaceAndVolume(TDataModuleForm &project, float &surface, float &volume);
    // Set by the walks when the stored parent links loop.
    bool ParentCycle = false;

    // List row, report columns and description (BuildingColumns.cpp). They
    // show the stored results; the context gives the options (the norm) and
    // the project (the parent's name, the top building of a part), and the
    // overloads without one take the open project's.
    QString GetColumnText(const TListHeaderFormatCol &column, const ProjectContext &context) const;
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    // A cell whose certification units' figures (a calculation of the whole
    // building) come from the given source, so that one row's columns share
    // one calculation.
    using UnitFiguresSource = std::function<const std::vector<BuildingUnitFigures> &()>;
    QString GetColumnText(const TListHeaderFormatCol &column, const ProjectContext &context,
                          const UnitFiguresSource &units) const;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    // A cell of the certificate report's building and part tables.
    QString FillCategoryColumn(const TListHeaderFormatCol &column, const AreaVectorItem &area) const;
    // The requirement of the stored results as the building dialog, the
    // certificate and the export all show it (BuildingRequirement.cpp).
    BuildingRequirement GetRequirement(const TProjektOptions &options, TDataModuleForm *project);
    // The energy class of the stored primary energy (the top building of a
    // part from the project, when given); -1 when the selected limit is not
    // positive, or the building has neither energy systems nor primary
    // energy. ratio gets the percentage of the limit, comment why a class
    // was lowered or not given.
    int GetEnergyCategory(const TProjektOptions &options, TDataModuleForm *project, float &ratio,
                          QString *comment = nullptr) const;
    // What the class and the renewable-share checks take of the building and
    // of the top building of its part chain (from the project, when given).
    EnergyCategoryInput GetCategoryInput(const TProjektOptions &options, TDataModuleForm *project) const;
    // The specific heat-loss coefficient, where it was calculated: a
    // building without heated volume has none (its calculation stops there
    // and leaves SpecificLoss 0).
    std::optional<float> GetSpecificLoss() const;
    // The specific heat-loss coefficient against its limit at the options'
    // level, as the description and the copy give them. A building without
    // heated volume has neither (its calculation stops there); the limit is
    // missing where the options name none of the three levels (LevelNamed
    // false) or it was not calculated (0).
    struct SpecificLossAgainstLimit {
        std::optional<float> Loss;
        std::optional<float> Limit;
        bool LevelNamed = true;
    };
    SpecificLossAgainstLimit GetSpecificLossAgainstLimit(const TProjektOptions &options) const;
    // Description lines; sections: 1 heating, 2 building and summer data,
    // 4 energetics (left out under the 2023 rules).
    void WriteDescription(TPrintfStringStream &stream, bool rtf, int sections, const QString &parentName,
                          const TProjektOptions *options) const;
    // The building report's entry: the RTF lines with the parent's name from
    // the table.
    void WriteReportDescription(TPrintfStringStream &stream, const BuildingNameTable *buildings, int sections,
                                const TProjektOptions *options) const;

    // Clipboard (BuildingClipboard.cpp). The copy writes the description,
    // the XML element, the RTF description, the spreadsheet row and the
    // native record (name, body, parent's name). The paste links the parent
    // by name in the target project: a name it does not hold leaves the
    // building without parent, and a link into a loop of parents refuses the
    // paste.
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    bool PasteFromClipboard(TClipboardStream &clip) override;
    bool PasteBuilding(TClipboardStream &clip, TDataModuleForm *project);

    // The building dialog (registered for the building's item code); true
    // when it closed with OK.
    bool Modify(QObject *owner) override;
    // The summer heat-load chart as the building dialog draws it, into a
    // rectangle of a painter (printer, preview, picture) or of a report
    // page (the PDF page); false while no dialog module has installed its
    // painters (BuildingDiagramHooks).
    bool PaintDiagram(QPainter &painter, const QRect &rect);
    bool PaintDiagramPDF(TBPage &page, const QRect &rect);
    // The same chart as a picture of an RTF document (the RTFHEADER template
    // "RoomDiagram"); false, writing nothing, without the painters.
    bool WriteDiagramRTF(TPrintfStringStream &stream);

    // Energy-system lists (BuildingSystem.cpp). One numbering per variant:
    // the own systems, then the copies taken over from parts, then the new
    // systems of an alternative. GetSystem gives null for a replaced
    // position and past the end; buildingID gets the part's ID for a copy
    // (-1 otherwise) and systemIndex its index in the part's list.
    BuildingSystem *GetSystem(qint16 position, int variant, qint32 *buildingID = nullptr,
                              qint32 *systemIndex = nullptr, const AlterSystemChoice *alternative = nullptr) const;
    int GetSystemCount(int variant, const AlterSystemChoice *alternative = nullptr) const;
    // Inserts a copy before the first system of a greater kind; the names,
    // when given, get the name at the same place. Returns the place.
    int InsertSystem(const BuildingSystem &item, int variant, QStringList *names = nullptr);
    void DeleteSystem(int variant, int position);
    bool SystemsMayBeSwapped(int variant, int i, int j) const;
    bool SwapSystems(int variant, int i, int j);
    void ClearSystems(int variant);
    void FillSystemNames(QStringList &names, int variant) const;
    // The heated area not yet served by the other systems of the kind in the
    // present state (may be negative).
    float SumPartSystemArea(TDataModuleForm &project, qint16 kind, int leftOut) const;
    void RemapSystemIDs(const std::map<qint32, qint32> &ids);
    int CountSystemsOfKind(qint16 kind, int variant) const;
    // The cost-optimal search sets a system's data: the copies of part
    // systems come first in its numbering, the own systems after them.
    void SetSystemFromOptimiser(int index, const BuildingSystem &settings);

    // The calculation (BuildingCalculate.cpp). It sums what the rooms stored
    // at their last calculation, runs the building's and its parts' energy
    // systems and sets the primary energy, the limits and the renewable
    // share. The context gives the project (rooms, parts; without one no
    // rooms are collected) and the options. preloadedParts replaces loading
    // the parts; partSystems, when null, is PartSystems[0]. The project's
    // room index, when given, saves reading every room once per building;
    // rooms the calculation stores again are brought up to date in it.
    // Returns true; what went wrong on the way is in CalcMessages.
    bool Calculate(const ProjectContext &context, bool collectRooms, bool rebuildPartSystems,
                   const std::vector<Building> *preloadedParts = nullptr, PartSystemList *partSystems = nullptr,
                   ProjectRoomIndex *rooms = nullptr);
    void AddRoomResults(const Room &room, qsizetype entry);
    void AddRoomResults(const RoomContribution &room, qsizetype entry);
    // Part k of PartRefs, from the preloaded list when given, else from the
    // project; false when neither has it.
    bool LoadPart(Building &part, TDataModuleForm *project, const std::vector<Building> *preloadedParts,
                  qsizetype index) const;
    // The part of AreaVector entry (1 and up) when it took part in the last
    // calculation and loads.
    bool LoadTakingPart(Building &part, qsizetype entry, TDataModuleForm *project,
                        const std::vector<Building> *preloadedParts) const;
    // Loads, lets take the building data, recalculates and stores every own
    // room; false with the room's reason in failure when one fails (the
    // rooms before it are stored, it and the later ones are not).
    bool RecalculateOwnRooms(TDataModuleForm &project, const TProjektOptions *options, QString *failure = nullptr,
                             ProjectRoomIndex *rooms = nullptr);
    // A variation of the cost-optimal search: the transmission coefficient
    // and the three solar gains it adds, and the air change that replaces
    // the building's when positive. A following calculation without room
    // collection works with them.
    struct TBuildingVariationCorrection {
        std::array<float, 5> Values{};
    };
    void ApplyVariationCorrection(const TBuildingVariationCorrection &correction);
    // A building made for a room takes the room's site values.
    void TakeRoomDefaults(const Room &room);
    // The hot-water demand (kWh/m2a) for area a with reduced area b.
    float GetHotWaterDemand(float a, float b, bool warn, qint16 norm) const;
    float GetSpecificValue() const;
    // The specific primary energy of a kind over the parts' taken-over
    // copies and the own systems (kWh/m2a).
    float GetPrimaryEnergyByKind(qint16 kind, const ProjectContext &context, bool *covered = nullptr,
                                 QString *explanation = nullptr, float *coveredArea = nullptr,
                                 const QString &separator = QStringLiteral("\n"),
                                 const PartSystemList *partSystems = nullptr, bool countProductionByServedKind = false,
                                 bool detail = false) const;
    float GetRequiredSystemArea(qint16 kind, TDataModuleForm *project) const;
    float GetRenewableByKind(qint16 kind, const PartSystemList *partSystems = nullptr) const;
    // Each present-state system of the building's parts that it takes over,
    // as the parts store it.
    void ForEachStoredPartSystem(TDataModuleForm &project, const std::function<void(const BuildingSystem &)> &body) const;
    // What the sum of the building's primary energy lacks under the options
    // (SystemSum.h): the summed systems left out of it, and under the
    // earlier rules the kinds its heated area needs that no system serves.
    // The building's figures, class and verdicts stand only when it is
    // empty; every list, dialog, certificate page and registry file asks it.
    std::vector<SystemSumGap> GetSystemSumGaps(const TProjektOptions *options, TDataModuleForm *project,
                                               const PartSystemList *partSystems = nullptr) const;
    // The gaps as the building's lines, each naming the system (and the
    // building for a missing choice) and what to do.
    QStringList SystemSumGapLines(const std::vector<SystemSumGap> &gaps) const;
    // The line that says the building's sum lacks a part, as the
    // certificate's result line says it: the building, that it has no E_P
    // and no class, and the gaps' short forms; empty for a whole sum. The
    // automation export names its buildings' in its reply with it.
    QString IncompleteSumLine(const TProjektOptions *options, TDataModuleForm *project) const;
    // The line of a certification unit (under the 2023 rules) whose sum
    // lacks a part: the building, the unit and what it lacks, as the list's
    // cell names it; empty for a unit with its E_P.
    QString IncompleteUnitLine(const BuildingUnitFigures &unit) const;
    // The bivalence input: flags 17, inside and start temperatures, the
    // two powers and -15 C.
    struct BivalenceInput {
        qint16 Flags = 17;
        float InsideTemp = 0, StartTemp = 0, MinPower = 0, MaxPower = 0, MaxPowerTemp = -15;
    };
    BivalenceInput GetBivalenceInput() const;
    // The reference building of a building of another category: fills the
    // RefBuilding results and returns its three limits.
    PrimerEnergyLimits CalcReferenceBuildingLimits(float aperV, const ProjectContext &context,
                                                   const std::vector<Building> *preloadedParts,
                                                   const PartSystemList &copies);
    // Messages of the last calculation (a system that could not be
    // calculated); not stored.
    QStringList CalcMessages;
    // The own and part rooms of the last collection: building, zone, floor
    // area and air volume, by room ID (not stored).
    struct RoomSummary {
        qint32 BuildingRefID = NoID;
        QString Zone;
        float Area = 0;
        float Volume = 0;
    };
    std::map<qint32, RoomSummary> CollectedRooms;

    // Adds a room's zone text to ZoneNames once; empty texts are ignored.
    void AddRoomZoneName(const QString &zone);
    // The zone records the certificate expects: three heat-balance zones
    // (types 0, 1, 2), a usage-condition zone of the first standard type and
    // a certification unit, each where its list is empty (nothing without
    // the zone layer). Under the 2023 rules the older single picture then
    // moves into the photo album as its cover photo (unless the album holds
    // that file already) and PictureFileName is emptied; below them, and
    // without project options to tell, the picture stays where it is.
    void EnsureDefaultZones(const TProjektOptions *options);
    // The same under the open project's options (the readers' step).
    void EnsureDefaultZones();
    // The zone information, built on first use (the project gives the part
    // relations and, before any collection, the rooms); null without the
    // zone layer. Copying another building into this one discards it.
    const BuildingZoneInfo *EnsureZoneInfo(TDataModuleForm *project, const BuildingTree *buildings = nullptr);
    // The zone indexes of the records' zone links from the zone information.
    void UpdateZoneLinks(TDataModuleForm *project);

    // The 2023 room items (BuildingZoneItems.cpp). Each item takes the first
    // usage-condition zone that serves its room.
    EPBD2023RoomItem *FindEPBD2023RoomItem(qint32 roomID);
    const EPBD2023RoomItem *FindEPBD2023RoomItem(qint32 roomID) const;
    qint16 GetRoomItemZone(qint32 roomID) const;
    void UpdateEPBD2023RoomItems(TDataModuleForm *project);
    // The rooms against the 2023 zone data: every room item without a
    // usage-condition zone (named with its building from the table) and,
    // with a glazing table, every orientation and tilt whose glazed share
    // is over its limit. The problems go to the debug log under
    // "*** UseBuWarning ***" and are returned.
    QStringList CheckZones(const BuildingsTable &table, const EPBD2023GlassRate *glazing) const;
    // Every item again: result 0 as built with its monthly solar gains (and
    // the envelope's glazing table from them), results 1 and 2 under the two
    // renovation levels of the building's proposals, result 3 the reference
    // building. False when the monthly solar gains were asked for and the
    // climate data were missing.
    // The reference-building row (3) of every room item, with the glazing
    // limits of glassRate when given and the 2023 reference building's wall
    // and ceiling types; false when a room could not be calculated.
    bool CalcEPBD2023ReferenceRows(TDataModuleForm &project, const EPBD2023GlassRate *glassRate,
                                   const TProjektOptions *options, BoundaryMonthlyIrradiation *irradiation = nullptr);
    bool CalcEPBD2023RoomItems(TDataModuleForm &project, const TProjektOptions *options);
    // Result 0 of every item under the cost-optimal search's chosen variants.
    bool CalcEPBD2023RoomItemsForOptimiser(TDataModuleForm &project, const std::vector<OptimiserPanelItem> &optimiser,
                                           const std::vector<std::pair<int, int>> &choices,
                                           const TProjektOptions *options);

    // Tables of the envelope for reports and the optimiser
    // (BuildingTables.cpp), over every room of the building, own rooms first;
    // a room that does not load is skipped.
    void FillEnergeticTable(TDataModuleForm &project, std::vector<EnergeticTableItem> &table, bool includeAll,
                            bool orientAll, const TProjektOptions *options);
    // With a totals row when not empty.
    void FillHeatMassTable(TDataModuleForm &project, std::vector<HeatMassTableItem> &table);
    // The boundaries the rooms lose heat through that the envelope above
    // leaves out (Room::EnvelopeGaps), room by room.
    std::vector<EnvelopeGap> EnvelopeGaps(TDataModuleForm &project, const TProjektOptions *options) const;
    // The renovation proposals as stored (the user's choices; the proposed
    // values are worked out when the list is rebuilt).
    std::vector<PanelRenovationItem> GetRenovationRows() const;
    // The first renovation document of the type (0 heating ... 5 other);
    // null when there is none, after telling the user for types 0 to 4.
    const TRenoDoc *FindRenoDoc(qint16 type) const;
    // Resets the rows, sums the boundaries into them and drops the rows no
    // boundary reached.
    void FillRenovationItems(TDataModuleForm &project, std::vector<PanelRenovationItem> &rows);
    // The stored rows with the rooms' boundaries summed into them, matched
    // to the project's structures, sorted and merged, each with its levels'
    // target values worked out from the reference building's wall and
    // ceiling types: what the renovated variants are calculated with.
    std::vector<PanelRenovationItem> WorkOutRenovationRows(TDataModuleForm &project, const TProjektOptions *options);
    // Rebuilds the stored rows so (rows no boundary reaches any more go, new
    // ones come with their defaults).
    void UpdateRenovationItems(TDataModuleForm &project, const TProjektOptions *options);
    // Stores the rows (the user's choices and the band of each).
    void SetRenovationRows(const std::vector<PanelRenovationItem> &rows);
    // Every room's rows before the 2023 rules; under them the rows of the
    // rooms the first certification unit covers (none without one). With
    // mergedByName (the program option MergedEnergeticTable) the rows of one
    // structure name and kind merge whatever their U.
    void CollectOptimiserPanels(TDataModuleForm &project, std::vector<OptimiserPanelItem> &table,
                                const TProjektOptions *options, bool mergedByName = false);
    void CalcOptimiserPanelVariation(TDataModuleForm &project, OptimiserPanelItem &row, int index,
                                     const BoundaryCalcContext &context);

    // The older rules' registry file (root "adatlap"): appends the
    // certificate element "tanusitvany" with everything under it to root;
    // version2 selects the format 2.0 (1 or more). The building is calculated
    // by the caller. The registry's requirements it cannot meet are told to
    // the user as it goes; none stops the writing.
    struct RegistryXmlInputs {
        const TProjektOptions *Options = nullptr;
        TDataModuleForm *Project = nullptr;
        // The program's version text written after "Kalvend ".
        QString ProgramVersion;
        // The certificate as PDF (the report with the attachments merged).
        std::function<QByteArray()> CertificatePdf;
    };
    void WriteRegistryXML(XmlNode root, int version2, const RegistryXmlInputs &inputs);

    // The certificate's PDF: the report followed by the attached PDF files,
    // page by page, merged by the program mergeProgram names (qpdf). Without
    // attachments or program the report comes back unchanged; so does it,
    // after the message IDS_QPDFERROR with the reason, whenever the merge
    // fails. The work files lie in a folder of their own that only the user
    // can read and that is removed afterwards. projectFolder resolves the
    // attachments stored relative to the project.
    QByteArray MergePDFs(const QByteArray &report, const QString &mergeProgram, const QString &projectFolder) const;

    // Hourly cooling components.
    enum CoolingComponent : int {
        CoolingWalls = 0,
        CoolingWindows = 1,
        CoolingPeople = 2,
        CoolingLighting = 3,
        CoolingAir = 4,
        CoolingTransport = 5,
        CoolingOther = 6,
        CoolingTotal = 7,
    };

    struct DocumentationGroup {
        QString Building, Flat, Customer, Planer, Date, DocID, dtSummerComment, Suggestions, OtherComment,
            NewCategory;
        qint16 CalcModes = 0;
        QString ShortSuggestions, ShortComment;
        friend bool operator==(const DocumentationGroup &, const DocumentationGroup &) = default;
    };
    struct EQOrder {
        QString Name, CountryCode, ZipCode, City, Address, Email;
        friend bool operator==(const EQOrder &, const EQOrder &) = default;
    };
    struct EQConstruction {
        QString Name, ZipCode, City, CityPart, Street;
        qint16 StreetType = -1;
        qint16 VATIStreetType = -1;
        QString HousNr, Building, StairCase, Floor, Door, LotNr;
        TGPSPos GPSPos;
        qint16 HasGPSPos = 0;
        float NettoArea = 0;
    };
    struct EQAuditor {
        QString Name, ZipCode, City, Address, RegNr;
        qint16 Year = 0, Month = 0, Day = 0;
        friend bool operator==(const EQAuditor &, const EQAuditor &) = default;
    };
    struct EQDecree {
        QString Authority, RegNr;
        qint16 Year = 0, Month = 0, Day = 0;
        friend bool operator==(const EQDecree &, const EQDecree &) = default;
    };
    struct EQAdminGroup {
        EQOrder Order;
        EQConstruction Construction;
        EQAuditor Auditor;
        EQDecree Decree;
        QString PurposeOfMaking, SubjectOfCalculation, Technology, YearOfBuilding, YearOfModernization, UsingMode;
        qint16 TypeOfRenewableEnergy = 0;
        QString NumberOfBuildingPermits, HeritageProtection, ConnectedDocID, ConnectionType;
        qint16 NumOfHeatedFloors = 1;
        QString OldHETNumber;
        TStringOptionsClass ModifyOptions;
        QString ModifyComment;
    };
    struct RefBuildingGroup {
        float AirChangeFact = 0;
        float AirHeatingUsingRate = 1.0f;
        float HeatingArea = 0;
        float WaterHeatingArea = 0;
        qint16 Flags = 0;
        std::array<float, 3> HeatingEnergy{};
        float AiringNettoEnergy = 0;
        std::array<float, 3> HeatingPrimerEnergy{}, WaterHeatingPrimerEnergy{}, AiringPrimerEnergy{},
            CoolingPrimerEnergy{}, LightingPrimerEnergy{};
        friend bool operator==(const RefBuildingGroup &, const RefBuildingGroup &) = default;
    };
    struct RefBuilding2023Group {
        qint16 WallType = 2;
        qint16 CeilType = 2;
        qint16 CoolingSEERType = 0;
        qint16 nFiltType = 0;
        friend bool operator==(const RefBuilding2023Group &, const RefBuilding2023Group &) = default;
    };

    // Inputs and calculated values, in the order of the data model.
    qint16 Pollution = 0;
    qint32 WallMassMode = 1;
    qint32 UsingMode = 0;
    qint16 Compass = 0;
    std::array<float, 3> OutsideSurface{}; // calculated, user addition, total
    std::array<float, 3> Volume{};         // calculated, user addition, total
    float InfiltrationFactor = 0;
    float n50 = 10.0f;
    float Earthfg1 = 1.45f;
    float EarthGw = 1.0f;
    float TransmissionCoefficientSum = 0;
    float HeatingPower = 0;
    float HeatingFiltrationPower = 0;
    float RadiatorsPowerSum = 0;
    float FloorHeatingsPowerSum = 0;
    float FloorHeatingsOversidePowerSum = 0;
    float OneTubeRadiatorsPowerSum = 0;
    float EnergeticPower = 0;
    float SpecificMass = 0;
    std::array<float, 4> SpecificLoss{}; // calculated, then the three limit levels
    std::array<std::array<float, 8>, 24> Cooling{};
    float ISRG = 0, ISRGSum = 0, ISRGSummer = 0;
    float QSID = 0, QSIDSum = 0;
    qint16 BuildingType = 0;
    qint16 CalcMode = 0;
    qint16 ETFlags = 0;
    qint16 HCalcMode = 1;
    float BuildingAperV = 0;
    float BuildingSurface = 0, BuildingVolume = 0;
    float tAverage = 0, dTWinter = 0, dTSummer = 0;
    float AirChangeFact = 0.5f;
    float AirChangeFactSummer = 3.0f;
    float Qb = 0, QbEps = 0;
    float AirVolume = 0, AirVolumeInf = 0, AirVolumeSummer = 0, AirVolumeLT = 0;
    float QHMV = 0, EVil = 0;
    float CoolingNettoEnergy = 0;
    float CoolingDays = 0;
    float FiltrationVolumeSum = 0, dtFiltrationVolumeSum = 0, AirHeatingEnergySum = 0, LTEnergySum = 0;
    float WaterHeatingPower = 0;
    float LightingPower = 0;
    float InsidePower = 0;
    float ReduceFactor = 1.0f;
    float TempGrad = 0, HeatingHours = 0, HeatingEnergy = 0;
    float MinHeatingPower = 0, MaxHeatingPower = 0;
    float AiringNettoEnergy = 0;
    float CalcArea = 0;
    float GivedArea = 0;
    float SpecificHeatingMass = 0, SpecificHeatCapacity = 0;
    float ReducedHMVArea = 0;
    qint16 MERMode = 0;
    float MER = 0;
    float Sus = 0;
    qint16 AAConditionsIsMet = 0;
    RefBuildingGroup RefBuilding;
    RefBuilding2023Group RefBuilding2023;
    // Energy systems per variant (0 present state, 1 and 2 the renovation
    // variants), each list in kind order, and the copies of the part
    // buildings' systems taken over by the calculation (not stored).
    std::array<BuildingSystemList, 3> Systems;
    std::array<PartSystemList, 3> PartSystems;
    // Heat-balance zones, usage-condition zones and certification units,
    // each through the zone layer's records (BuildingZones.h).
    BuildingZoneList ThermicZones;
    BuildingZoneList ZoneTypes;
    BuildingZoneList ETZones;
    QList<BuildingStoredChunk> RenovationItems;
    QList<TRenoDoc> RenoDocs;
    TRenoPassport RenoPassport;
    std::array<float, 4> PrimerEnergy{}; // calculated, then the three limits
    DocumentationGroup Documentation;
    EQAdminGroup EQAdmin;
    QString PictureFileName;
    QList<TPhotoAlbumItem> PhotoAlbum;
    qint16 PhotoAlbumMode = 0;
    QStringList OtherPDFFiles;
    qint32 ParentBuildingID = NoID;
    QList<Reference> RoomRefs, PartRefs, PartRoomRefs;
    QList<AreaVectorItem> AreaVector;
    BuildingStoredChunk EnergyConsumptions{57, {}};
    std::array<QString, 3> PrimerEnergyLimitHints;
    QStringList ZoneNames;
    // The rooms of the last collection under the 2023 rules, in collection
    // order, and the glazing of their envelope (not stored; GlassRate is not
    // copied either).
    std::vector<EPBD2023RoomItem> EPBD2023RoomItems;
    EPBD2023GlassRate GlassRate;

    // Values of old records that belonged to the ventilation and lighting
    // systems (tag 4 below versions 58 and 55); kept for the systems' module.
    std::vector<float> OldAiringValues;
    std::optional<float> OldLightingValue;

    // The zone information of ZoneInfo's owner (see EnsureZoneInfo).
    std::unique_ptr<BuildingZoneInfo> ZoneInfo;

    // Accessors of the three-value arrays by their names.
    float &CalculatedOutsideSurface() { return OutsideSurface[0]; }
    float &TotalOutsideSurface() { return OutsideSurface[2]; }
    float &CalculatedVolume() { return Volume[0]; }
    float &TotalVolume() { return Volume[2]; }
    float TotalOutsideSurface() const { return OutsideSurface[2]; }
    float TotalVolume() const { return Volume[2]; }

private:
    bool LoadFlat(MyMemoryStream &stream, qint16 version);
    void LoadChunks(MyMemoryStream &stream, qint16 version);
    void ReadMainChunk(MyMemoryStream &stream, qint16 version);
    void ReadResultChunk(MyMemoryStream &stream, qint16 version);
    void ReadSystemChunk(MyMemoryStream &stream, qint16 tag, qint64 end, qint16 version);
    // The top building of the parent chain, loaded; null without parent,
    // when the chain breaks or when it loops (ParentCycle set).
    std::unique_ptr<Building> LoadTopBuilding(TDataModuleForm &project);
};

// The figures of one certification unit under the 2023 rules, as the
// certificate's calculation gives them: the non-renewable primary energy
// E_P, the unit's requirement E_P,köv, the value the class is taken against
// (0.8 E_P,köv) and the class with its ratio (in per cent); a unit without
// a requirement has none of the last three.
struct BuildingUnitFigures {
    QString Unit;
    // False when the unit's sum lacks a part (a system left out of it, a
    // kind it needs without a system): then it has neither E_P nor class,
    // and Gaps says what it lacks.
    bool HasPrimaryEnergy = true;
    std::vector<SystemSumGap> Gaps;
    float PrimaryEnergy = 0; // kWh/m2a
    bool HasRequirement = false;
    float Requirement = 0;   // kWh/m2a
    float ClassReference = 0; // kWh/m2a
    QString Class;
    float RatioPercent = 0;
};

// What the building's list texts take from the energy systems, installed by
// them: the specific primary energy of a kind (5 heating .. 10 production),
// the CO2 emission of the stored consumption (t/a), and under the 2023
// rules the figures of the building's certification units (in their
// order; empty when none could be calculated). A column whose service is
// missing stays empty.
struct BuildingColumnServices {
    std::function<std::optional<float>(const Building &, qint16 kind, const ProjectContext &)> PrimaryEnergyByKind;
    std::function<std::optional<float>(const Building &, const TProjektOptions *)> CO2EmissionTonnes;
    std::function<std::vector<BuildingUnitFigures>(const Building &, const ProjectContext &)> UnitFigures;
};
BuildingColumnServices &BuildingColumnHooks();

// The chart painters of the building dialog's module, installed at start-up.
struct BuildingDiagramServices {
    std::function<void(Building &, QPainter &, const QRect &)> Paint;
    std::function<void(Building &, TBPage &, const QRect &)> PaintPage;
    std::function<void(Building &, TPrintfStringStream &)> WriteRTF;
};
BuildingDiagramServices &BuildingDiagramHooks();

// The requirement a building is judged by under the rules before 2023, at
// the requirement level of the project's options (0 basic, 1 cost-optimal,
// 2 near-zero; a level the options do not name is taken as the nearest, and
// LevelNamed says so): the A/V ratio the limits are taken at, the limits of
// q and of the primary energy at that level, and the level and primary-
// energy limit the energy class is taken against (the basic level before
// the 2016 rules, the near-zero one from them).
struct BuildingRequirement {
    int Level = 0;
    bool LevelNamed = true;
    float AperV = 0;
    float SpecificLossLimit = 0;
    float PrimerEnergyLimit = 0;
    int ClassLevel = 0;
    float ClassLimit = 0;
};

// What a room's stored results give its building's sums.
struct RoomContribution {
    quint16 CalcFlags = 0;
    float OutsideSurface = 0, AirVolume = 0, Area = 0, Temp = 0;
    float TotalMass = 0, TotalHeatMass = 0, TotalHeatCapacity = 0;
    float ISRG = 0, ISRGSum = 0, ISRGMin = 0, ISRGSumMin = 0, ISRGSummer = 0;
    float SumOf4 = 0, Power = 0, FiltPower = 0;
    float RadiatorsPower = 0, FloorHeatingPower = 0, FloorHeatingOversidePower = 0, OneTubePower = 0;
    float EnergeticValue = 0;
    std::array<std::array<float, 8>, 24> SumValues{};
    static RoomContribution Of(const Room &room);
};

// The rooms of a project read once: each live room's reference with the
// building it names, its zone text, floor area, air volume and what it
// gives its building, in container order. The calculation of many buildings
// shares one, so that each room is read once for all of them.
struct ProjectRoomIndex {
    struct Entry {
        Reference Ref;
        qint32 BuildingRefID = NoID;
        QString Zone;
        float Area = 0;
        float Volume = 0;
        RoomContribution Results;
        bool Readable = true;
        // The room's 2023 item and the glazing of its envelope.
        EPBD2023RoomItem Item;
        EPBD2023GlassRate Glass;
    };
    const Entry *Find(qint32 roomID) const;
    // What a room as read (or just calculated) gives the index.
    static Entry EntryOf(const Reference &ref, Room &room, bool readable);
    // A room calculated and stored again takes its entry's place (or joins
    // the index).
    void Update(const Reference &ref, Room &room);
    std::map<qint32, size_t> ByID;
    std::vector<Entry> Rooms;
    // The rooms themselves as read, when the index was loaded to hold them:
    // a building given the index (RoomsAsRead) copies these in place of
    // reading the records again. Let go once what needed them is done.
    std::map<qint32, std::shared_ptr<const Room>> Held;
    const Room *HeldRoom(qint32 roomID) const;
    static ProjectRoomIndex Load(TDataModuleForm &project, bool holdRooms = false);
};

// The glazing of one room added into the building's, cell by cell.
void AddGlassRate(EPBD2023GlassRate &sum, const EPBD2023GlassRate &room);

// The room takes the building's site values: Pollution, WallMassMode,
// Compass, n50, Earthfg1 and EarthGw.
void TakeBuildingData(Room &room, const Building &building);

// Recalculates and stores the listed buildings (every building of the
// project for an empty list), each part's parent after it, and returns how
// many could not be calculated: those keep their stored record, and the
// consistency checker lists them with the reason.
int RecalculateBuildings(const ProjectContext &context, const QList<Reference> &buildings = {});

// The conversion of an older project: every building recalculated and
// stored (one that fails keeps its record and is listed by the checker), or
// only stored again in the present form. Returns the failures.
int RecalculateAllBuildings(const ProjectContext &context, bool recalculate);

// Appends a reference to the building unless the list holds its ID.
void AddBuildingReference(const Building &building, QList<Reference> &list);

// The top building of the part chain that begins at parentBuildingID, loaded
// from the project; null without parent, when the chain breaks or when it
// loops (cycle set).
std::unique_ptr<Building> LoadTopBuildingOf(qint32 parentBuildingID, TDataModuleForm &project, bool *cycle = nullptr);

// The index of the limit that the project's norm variant selects among the
// building's specific-loss and primary-energy values.
int GetSpecificLossLimitIndex(const TProjektOptions &options);

// Turns a file name stored relative to the project into an absolute one, in
// the stored form's backslash notation. projectFolder is the folder of the
// project's file; documentsFolderIsCurrent says that the certificate
// documents window made that folder the process's current one, when names
// are left as they are.
QString ResolveProjectRelativePath(const QString &path, const QString &projectFolder, bool documentsFolderIsCurrent);
// The same for opening the file on this system: a stored name in either
// notation, relative ones against the project's folder, with '/' as the
// separator.
QString ResolveProjectFilePath(const QString &path, const QString &projectFolder);
