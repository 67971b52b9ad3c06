#pragma once

#include "Boundary.h"
#include "InternalPower.h"
#include "RoomEmitters.h"

#include "core/DBItem.h"
// A pure interface of forward declarations: the room hangs in a network by
// its radiators without linking the hydraulics.
#include "core/GraphConsumerItem.h"

#include <QList>
#include <QPointF>
#include <QStringList>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class BoundaryRadiationCache;
class Building;
class BuildingsTable;
struct BuildingsTableItem;
class Panel;
class TClipboardStream;
class TDataModuleForm;
class TPrintfStringStream;
struct ReferenceAndIndex;
struct RoomFiltrationChange;
struct RoomRotation;
struct RoomTemperatureChange;
struct CadRoomRecord;
struct gbXMLSpaceRecord;
struct gbXMLSpaceType;
class TProgramOptions;
class TProjektOptions;
class TRoomMakro;

struct RoomFiltrationData {
    qint32 Mode = 0; // 0 air change, 1 per person, 2 air flow, 3 given load
    qint16 NumOfMens = 0;
    float Portion = 0;
    float AirChangeFact = 0;
    float AirTemp = -15.0f;
    qint16 IsAirTempVariable = 1;
    float AirVolume = 0;
    float Power = 0;
    QString SystemName;
};

struct RoomHeatingData {
    float Temp = 20.0f;
    float OutSideTemp = -15.0f;
    qint16 IsOutSideTempVariable = 1;
    float TransFactor = 1.0f;
    qint16 SunShineFlag = 0;
    float InternalSource = 0;
    RoomFiltrationData Filtration;
    qint16 IsAirTempCorr = 0;
    float AirTempCorr = 1.0f;
    float Isn50 = 0; // used as a flag
    float n50 = 0;
    float n50eFactor = 0;
    float n50Epsilon = 1.0f;
    float FiltBasePower = 0;
    float n50Power = 0;
    qint16 PlusInfiltration = 0;
    float PlusAirChangeFact = 0;
    float Earthfg1 = 1.45f;
    float Earthfg2 = 1.0f;
    float EarthGw = 1.0f;
    std::array<float, 4> TransferByKind{};
    float TransPower = 0;
    float SunShinePower = 0;
    float FiltPower = 0;
    float Power = 0;
};

// The project item of one heated or cooled space with its boundaries,
// internal gains, radiators and floor-heating fields, all held by value.
class Room : public DBItem, public GraphConsumerItem, public CheckerRoom {
public:
    static constexpr qint16 ClassVersion = 68;
    static constexpr int Hours = 24;
    static constexpr int SumColumns = 8;
    // Columns of SumValues.
    enum SumColumn : int {
        ConductionColumn = 0,
        GlazingColumn = 1,
        OccupantsColumn = 2,
        LightingColumn = 3,
        AirColumn = 4,
        GoodsColumn = 5,
        OtherColumn = 6,
        TotalColumn = 7,
    };
    enum : quint16 { CalcHeating = 1, CalcCooling = 2 };

    // The defaults of new rooms come from the options when there are any.
    explicit Room(const TProjektOptions *options = nullptr);
    ~Room() override;

    QString Function;
    float Area = 0;
    float Height = 0;
    float CeilingHeight = 0;
    float GivedVolume = 0;
    float CalculatedVolume = 0;
    float GivedCeilingVolume = 0;
    float CalculatedCeilingVolume = 0;
    float CalculatedMass = 0;
    float PlusMass = 0;
    float TotalMass = 0;
    float CalculatedHeatMass = 0;
    float PlusHeatMass = 0;
    float TotalHeatMass = 0;
    float CalculatedHeatCapacity = 0;
    float PlusHeatCapacity = 0;
    float TotalHeatCapacity = 0;
    float OutsideSurface = 0;
    qint32 BuildingRefID = -1;
    RoomHeatingData Heating;
    float CoolingTemp = 26.0f;
    std::array<std::array<float, SumColumns>, Hours> SumValues{};
    quint16 CalcFlags = CalcHeating | CalcCooling;
    float EnergeticValue = 0;
    std::vector<Boundary> Boundaries;
    std::vector<ManPower> Occupants;
    std::vector<LightingPower> Lighting;
    std::vector<AirPower> Air;
    std::vector<TransportPower> Goods;
    std::vector<OtherCoolingPower> Other;
    std::vector<Radiator> Radiators;
    std::vector<FloorHeatingField> Fields;
    qint16 NextFieldID = 0;
    qint16 Pollution = 0;
    qint32 WallMassMode = 0;
    qint16 Compass = 0;
    float InfiltrationFactor = 0;
    float InfiltrationFactorPlus = 0;
    float InfiltrationMValue = 0;
    qint16 InnerDoors = 0;
    float FISRG = 0;
    float FISRGSum = 0;
    float FISRGSummer = 0;
    float FISRGMin = 0;
    float FISRGSumMin = 0;
    QString Zone;
    QString BuildingName; // not stored
    QString ArchLineID;
    QString NetworkName1; // not stored
    QString NetworkName2; // not stored
    qint16 PeakCoolingHour = 0; // not stored

    // Resets every result; with clearSolarSums (the program holds its
    // orientation radiation cache) also the FISRG sums of room and boundaries.
    void ClearResults(bool clearSolarSums = true);
    // Adds 24 hourly values to one column of SumValues.
    void AddHourlyCoolingLoad(const std::array<float, Hours> &values, int column);
    float GetAirVolume() const { return GivedVolume > 0 ? GivedVolume : CalculatedVolume; }
    // The stored output of the radiators (the radiator calculation gives it).
    float GetRadiatorsPower() const;
    // The temperatures the radiators' outputs hold at, each pair once in the
    // radiators' order ("70/50 °C, 90/70 °C"); empty without radiators.
    QString GetRadiatorTemperatures() const;
    // The project's heating outside temperature while IsOutSideTempVariable
    // is set (and there are options), else the room's own.
    float GetOutsideDesignTemp(const TProjektOptions *options) const;
    // GetExternalPerimeter without the program option.
    float GetOutsideWallLength() const { return GetExternalPerimeter(); }
    // Refreshes the radiator's owner texts; index in 0..count-1.
    Radiator *GetRadiator(int index);

    // In a heating network every radiator that holds hydraulic data is one
    // consumer record; a room gives none in cooling.
    int GraphConsumerCount(int mode) override;
    THydraulic *GraphConsumerHydraulic(int k) override;
    QString GraphConsumerText(int k) const override;
    double GraphConsumerWaterContent(int k) const override;
    void CollectGraphConsumerMaterials(int k, TUsedMaterial &list) override;
    bool ModifyGraphConsumer(int k, QObject *owner) override;

    // --- calculation, perimeter and list texts ---------------------------
    // Why the last calculation failed; empty when it ran to the end. Not
    // stored: the program-wide list of failed calculations keeps it.
    QString CalcFailure;
    // The room calculation (defined with it, model/rooms/calc): true when it
    // ran to the end. A room whose calculation fails keeps the results it
    // had, gets CalcFailure and is noted in the program's list of failed
    // calculations, which the consistency checker shows; success takes it off.
    bool Calculate(const TProjektOptions *options, BoundaryRadiationCache *radiation = nullptr);
    // Takes the template's marked parts (winter and summer temperatures, the
    // filtration block scaled to this room's area) and replaces the five gain
    // lists by the template's gains sized to the area; then recalculates.
    // The template's gains keep the values of this room. Defined with the
    // calculation (RoomApplyMakro.cpp); the result is Calculate's.
    bool ApplyMakro(TRoomMakro &makro, const TProjektOptions *options, BoundaryRadiationCache *radiation = nullptr);
    // ApplyMakro without the calculation, for the bulk change that calculates
    // each room itself.
    void TakeMakro(TRoomMakro &makro);
    // NumOf x x over the outside boundaries: massive walls that are not
    // horizontal, and openings other than roof windows whose height is the
    // room's (within 1 mm) unless allWindDoorNeedSubstract is set. The
    // perimeter of a floor on the ground.
    float GetExternalPerimeter(bool allWindDoorNeedSubstract = false) const;
    // Appends a floor, ceiling or roof of the whole floor area made from the
    // structure: a floor on the ground gets the external perimeter as its
    // length, the others the area. The template (may be null) gives the
    // shading and other-side data. False when nothing was added: no area, or
    // a structure without a kind.
    bool CreateCeilingBoundary(const Panel &panel, const Boundary *templ, bool allWindDoorNeedSubstract = false);
    // The peak hour of the hourly totals (the earlier of equal ones) and its load.
    qint16 GetPeakCoolingHour() const;
    float GetPeakCoolingLoad() const { return SumValues[size_t(GetPeakCoolingHour())][TotalColumn]; }
    // The cell text of one room column by its id (the layout RoomItemsTitle
    // and the tables that borrow its ids); ids without a text give "".
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    // The transmission coefficients in the order of the list's and the
    // description's headings: outside, toward unheated spaces, ground,
    // toward heated spaces (W/K).
    std::array<float, 4> GetTransCoefficientsByHeading() const;
    // The description lines (plain text from string 896, RTF from 960 on):
    // name, function, building and zone, sizes and masses; sections bit 1 the
    // heating block of a heated room, bit 2 the cooling block of a cooled
    // one. User texts are escaped in RTF. Defined with the calculation
    // (RoomDescription.cpp).
    void WriteDescription(TPrintfStringStream &stream, bool rtf, int sections, const QString &buildingName,
                          const TProjektOptions *options) const;
    qint16 BuildingPeakHour = 0; // not stored; set by the building report

    // --- the tables of the certificate and the cost-optimal search -------
    // (RoomTables.cpp). A room that is not heated adds no energetic, heat-mass
    // or variation rows; it adds optimiser rows under the 2023 rules only.
    // simplified takes the boundaries' reference solar sums.
    void AddEnergeticItems(EnergeticTable &table, bool includeAll, bool simplified, bool orientAll,
                           const TProjektOptions *options);
    // The boundaries' rows, then, with an additional heat mass or capacity,
    // one totals row named after the room (and its function).
    void AddHeatMassItems(HeatMassTable &table) const;
    // Every boundary, heated room or not.
    void AddBoundaryDataItems(RenovationTable &table);
    void AddOptimiserItems(OptimiserTable &table, bool simplified, const TProjektOptions *options) const;
    void AddOptimiserVariation(OptimiserPanelItem &row, bool simplified, int index,
                               const BoundaryCalcContext &context) const;
    // The boundaries of the row's structure take the variant; true when any did.
    bool ApplyOptimiserItem(const OptimiserPanelItem &row, const Panel &variant, bool simplified,
                            const TProjektOptions *options);
    // The room's rows of the 2023-rule calculation. Without a renovation list
    // the room first adds its additional heat capacity and starts the
    // envelope sum anew; level 0 or 1 picks the renovated row. False when the
    // monthly solar gains were asked for and the climate data were missing.
    bool CalcEPBD2023Items(EPBD2023RoomItem &item, EPBD2023GlassRate *glassRate, const RenovationList *renovation,
                           int level, BoundaryMonthlyIrradiation *irradiation);
    // Row 0 under the cost-optimal search's chosen variants.
    bool CalcZoneItems(EPBD2023RoomItem &item, const std::vector<OptimiserPanelItem> &optimiser,
                       const std::vector<std::pair<int, int>> &choices, BoundaryMonthlyIrradiation *irradiation);
    // Row 3, the reference building, with its wall and ceiling types.
    bool CalcEPBD2023ReferenceItems(EPBD2023RoomItem &item, const EPBD2023GlassRate *glassRate, int wallType,
                                    int ceilType, BoundaryMonthlyIrradiation *irradiation);
    // The room's warning paragraphs (mode 0 the boundaries' warnings, mode 1
    // the area balance by direction) as RTF; the heading is written once
    // over all calls. True when it had been written or this call wrote.
    bool WriteSummaryRTF(TPrintfStringStream &stream, int mode, bool headingWritten,
                         const TProgramOptions *programOptions = nullptr) const;
    // Boundary::MissingInput of every boundary that lacks an input, in list
    // order: the boundaries that count 0 W for it.
    QStringList MissingBoundaryInputs() const;
    // The boundaries the room loses heat through that its building's
    // envelope leaves out (Boundary::LeftOutOfEnvelope), in list order;
    // none for a room that is not heated.
    std::vector<EnvelopeGap> EnvelopeGaps(const TProjektOptions *options) const;

    // The room's own sizes its heat loss needs and lacks, each with where to
    // give it: an area of 0, or no volume (neither given nor from the area
    // and the height). Empty when it has them.
    QStringList MissingSizeInputs() const;
    // The hourly cooling loads as the room dialog's chart draws them: seven
    // bar series (hours 0..23) and the total as a line that reaches hour 24.
    void FillCoolingChart(std::array<QList<QPointF>, 7> &bars, QList<QPointF> &line) const;

    // --- building link and bulk changes (RoomBulk.cpp; the building side in
    // model/buildings/RoomBuildingLink.cpp, GeneralChange with the
    // calculation). They change the room in memory only: the caller
    // calculates and stores it (RoomBulkChange.h runs the whole step).
    // The building's site values (TakeBuildingData) and its ID.
    void SetBuilding(const BuildingsTableItem &row);
    bool SetBuildingID(qint32 id)
    {
        BuildingRefID = id;
        return true;
    }
    // BuildingName from the row of BuildingRefID; unchanged without one.
    void UpdateBuildingName(const BuildingsTable &table);
    // Every later floor on the ground of a name is merged into the first of
    // that name (lengths and areas added) and removed.
    void MergeGroundFloorBoundaries();
    // Positions outside the list change nothing.
    void SwapBoundaries(int i, int j);
    // With ask, only a Yes to IDS_WANTBOUNDARYDELETE removes it.
    bool DeleteBoundary(int index, bool ask);
    bool ApplyTemperatureChange(const RoomTemperatureChange &change);
    bool ApplyFiltrationChange(const RoomFiltrationChange &change);
    // Appends the position of every boundary of the search's type (flags bit
    // 0 also its name, bit 1 its U) under the room's reference.
    void FindMatchingBoundaries(const Boundary &search, int flags, QList<ReferenceAndIndex> &found) const;
    // Every radiator the rules match; all of them without rules.
    void FindMatchingRadiators(const std::function<bool(const Radiator &)> &rules,
                               QList<ReferenceAndIndex> &found) const;
    bool Rotate(const RoomRotation &rotation);
    // The general property change of rooms: floor-heating temperatures and
    // transmittance, height, ceiling height, zone and sunshine flag by code.
    // When anything changed, the result of the calculation (program context).
    bool GeneralChange(const QList<GeneralChangeItem> &changes) override;
    // The reference of the room's building joins the list unless its ID is
    // there; nothing when the project holds no building of that ID.
    void AddReferenceOnce(TDataModuleForm &project, QList<Reference> &buildings) const;

    // --- exchange formats (RoomExchange.cpp) -----------------------------
    // The Europlan blocks "[FBEZUG]", "[RAUMTAB]" and "[RAUMERG]" of the
    // room under the code, from its results as they stand. The name is
    // written through EuroplanText.
    void WriteEuroplanText(TPrintfStringStream &stream, const QString &code) const;
    // Calculates the room and writes its blocks; false when the calculation
    // failed (the blocks then hold the results the room had).
    bool WriteEuroplanBlock(TPrintfStringStream &stream, const QString &code, const TProjektOptions *options);
    // The "Room" element of the CAD export from the stored results.
    void WriteArchLineXML(XmlNode parent) const;
    // The room of a CAD project's room record; the caller names it.
    void InitFromArchLineRoom(const CadRoomRecord &record, qint32 buildingID);
    // The room of a gbXML space; with useTemplate the space type's row
    // (FindSpaceType) gives the flags and its template, and the room's
    // temperatures go back into the space.
    void InitFromGbXMLSpace(gbXMLSpaceRecord &space, qint32 buildingID, bool useTemplate,
                            const std::vector<gbXMLSpaceType> &spaceTypes);
    // One room record of a Saldrin project: its fields and boundaries.
    // Answers the mean water temperature of its radiators. Raises the read
    // error, naming the offset, when the record is cut short.
    float ReadSaldrinRecord(MyMemoryStream &stream, const TProjektOptions *options);

    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    // The copy in every format and the paste with the building link, which
    // the buildings module installs (RoomClipboardHooks).
    // The room dialog, which the room dialogs register; true on OK.
    bool Modify(QObject *owner) override;
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    bool PasteFromClipboard(TClipboardStream &clip) override;
    void SetNetworkNames(const QString &name1, const QString &name2) override;

    // --- emitters in the bulk changes, the bill of materials and the
    // adaptation wizard (RoomHydraulics.cpp) -----------------------------
    // Each radiator's line with those of its hydraulic data, then each
    // field's line for the area that no circuit holds.
    void CollectUsedMaterials(TUsedMaterial &used) override;
    // The radiators' types (flags bit 0), pipes, valves and insulation and
    // the fields' systems (bit 1) by the rules; a changed field marks the
    // circuits it feeds. When anything changed the room is recalculated and
    // the answer is true even when that calculation fails.
    bool ChangeHydraulics(const HydraulicChangeRules &rules, int flags, int replace) override;
    // The three below change each radiator's hydraulic data and recalculate
    // the room when any changed; true then.
    bool ApplyHydraulicSettings(int flags, const HydraulicData *source) override;
    // FixTubeSizes: with clear the given pipe sizes are freed, without it
    // the recommended ones become given.
    bool SwitchHydraulicNames(bool clear) override;
    bool FixTubeSizes(bool free) { return SwitchHydraulicNames(free); }
    // FixValvePositions: the season's valve positions fixed or freed.
    bool SwitchValveKinds(bool reset, qint16 mode) override;
    bool FixValvePositions(bool fix, qint16 season) { return SwitchValveKinds(fix, season); }
    // With "SetConnections" or "SetRadiatorConnections" in the options each
    // radiator takes the connection points of the source room's radiator of
    // its name. True for a room as the source, whatever the options.
    bool CopySettings(const DBItem &source, const TStringOptionsClass &what) override;
    // Each field's used area as the circuits hold it (the application's
    // hook); unchanged without one.
    void UpdateFloorHeatingUsedAreas();
    // The first radiator of the name; null when none.
    Radiator *FindRadiator(const QString &name);
    // The radiator of the result's name takes its temperatures: 1, or 0
    // when the room has no such radiator.
    int ApplyRadiatorAdaptation(const RadiatorAdaptationResult &result);
    // The load the radiators are to cover: the heat load of a heated room
    // (0 otherwise) less the fields' heating output and correction and the
    // one-pipe radiators in the room.
    float GetRadiatorLoad() const;
    // Each radiator in order goes through the adaptation with that load and
    // the radiators' total output; a room without radiators is left alone.
    void AdaptRadiators(RadiatorAdaptation &adaptation) const;
    // The building link follows an import's new identifiers; a building the
    // import did not bring keeps the link as it is.
    bool RemapIDs(const std::map<qint32, qint32> &ids) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    // The project XML import reads every "Kalvend32Room" element into a
    // room constructed with the defaults.
    bool ReadXML(XmlNode element, QString &path) override;

    // The consistency checker's entries of the room and its floor-heating
    // fields (RoomFieldOperations.cpp).
    void RegisterSums(CheckerRegistry &checker, const QString &path) override;
    void RegisterFloorHeatingFields(CheckerRegistry &checker, const QString &path) override;
    CheckerFloorHeatingField *FindFloorHeatingField(qint16 fieldNumber) override;

private:
    bool LoadFixed(MyMemoryStream &stream, qint16 version);
    bool LoadChunks(MyMemoryStream &stream, qint16 version);
    void ReadMainChunk(MyMemoryStream &stream, qint16 version);
};

// The radiator stream version a room of the given class version holds.
qint16 RadiatorVersionOfRoom(qint16 roomVersion);

// What the room's list texts take from the application, installed at
// start-up: the power of the one-pipe radiators that the consistency checker
// holds for a room ID (0 without it).
struct RoomColumnServices {
    std::function<float(qint32 roomID)> OneTubePower;
};
RoomColumnServices &RoomColumnHooks();

// The room's clipboard copy and paste need the calculation and the project's
// buildings: the buildings module installs them at start-up. Without them a
// room copies and pastes nothing.
struct RoomClipboardServices {
    std::function<bool(Room &room, TClipboardStream &clip, QObject *owner)> Copy;
    std::function<bool(Room &room, TClipboardStream &clip)> Paste;
    // The room's hourly cooling-load chart as PNG, which the reports
    // install; without it a copy carries no chart.
    std::function<QByteArray(const Room &room)> CoolingChartPng;
    // The radiators' rows (their writers stand with the emitters, which
    // install them): the room table's RTF row, the export table's RTF row
    // and the spreadsheet row. Without them a copy has no radiator rows.
    std::function<void(const Radiator &, TClipboardStream &, int index)> RadiatorRTFRow;
    std::function<void(const Radiator &, TClipboardStream &, const QString &prefix)> RadiatorRTFRow2;
    std::function<void(const Radiator &, TClipboardStream &, qint16 column, const QString &room)> RadiatorSheetRow;
};
RoomClipboardServices &RoomClipboardHooks();

// The string-table templates of the room's description lines.
void RegisterRoomDescriptionTexts();

// What the building dialog and the certificate say of the boundaries their
// envelope leaves out: a line that says why and how to mark one, then one
// line for each (room, boundary, size, the other side's temperature); none
// without gaps.
QStringList EnvelopeGapLines(const std::vector<EnvelopeGap> &gaps);

// Applies the project's room template of that name to the room (what a gbXML
// space's room takes from its space type). The room templates install it;
// without it no template is applied.
using RoomTemplateApplier = std::function<bool(Room &room, const QString &templateName)>;
void SetRoomTemplateApplier(RoomTemplateApplier applier);
