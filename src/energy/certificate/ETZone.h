#pragma once

#include "core/ListHeaderFormat.h"
#include "core/SafeFormat.h"
#include "core/StringOptions.h"
#include "model/buildings/SystemSum.h"
#include "model/tables/PanelVariation.h"
#include "energy/systems/EnergyConsumption.h"
#include "energy/systems/EnergyConsumptionSumTable.h"
#include "energy/zones/CalcZone.h"
#include "energy/zones/ZoneArea.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class Building;
class MyMemoryStream;
class Room;
class TPrintfStringStream;
class TProgramOptions;
struct EnergeticTableItem;
struct EnvelopeGap;
struct HeatMassTableItem;
class TProjektData;
class TDataModuleForm;
class TProjektOptions;
class XmlNode;
class ZoneInfoClass;
struct OptimiserPanelItem;
class ENISO52010;
class TEnergyItem;
struct TLecherPanelSumTableItem;

// What a certification calculation takes from outside the unit: the project
// (rooms, structures), its options, the climate of the monthly balance and,
// for the ventilation systems, the program's climate calculator (null: the
// systems calculate without climate data).
struct TUnitCalcInputs {
    TDataModuleForm *Project = nullptr;
    const TProjektOptions *Options = nullptr;
    const TZoneClimate *Climate = nullptr;
    const ENISO52010 *Calculator = nullptr;
    // A building variation's settings and an alternative of the
    // alternative-systems study; both only for the present state.
    const TZoneVariationSettings *Variation = nullptr;
    const AlterSystemChoice *Alternative = nullptr;
};

// A calculation zone that could not be calculated: its variant, name, kind
// and rooms, and why.
struct TUnitCalcProblem {
    enum Reason : qint16 {
        NoHeatBalanceZone = 0, // a heated or cooled zone outside every heat-balance zone
        MissingRoomData = 1,   // a room without zone information, 2023 item or usage zone, or no climate
        MissingClimate = 2,    // the rooms' solar gains could not be computed
    };
    int Variant = 0;
    QString Zone;
    qint16 Kind = 0;
    RoomSet Rooms;
    Reason Why = MissingRoomData;
};

// The administrative data of one energy certificate.
class TETZoneDoc {
public:
    struct Address {
        QString ZipCode, City, Street;
        qint16 StreetType = -1; // entry of the street-type list, -1 none
        QString HousNr, Building, StairCase, Floor, Door;
    };

    QString OrderName;
    Address Construction;
    QString LotNr;
    QString AuditorName;
    Address Auditor;
    QString AuditorPhone, AuditorEmail, AuditorRegNr;
    float NettoArea = 0; // m2
    float Volume = 0;    // m3
    float AperV = 0;     // m2/m3
    qint16 NumOfHeatedFloors = 1;
    qint16 PurposeOfMaking = -1;
    qint16 SubjectOfCalculation = 0;
    qint16 UsingMode = -1;
    qint16 HeritageProtection = -1;
    qint16 Flags = 0; // 1 public property, 2 public traffic
    std::array<qint16, 3> SiteInspectionDate{}; // year (0 not set), month, day
    QString OldHETNumber = QStringLiteral("0");
    TStringOptionsClass ModifyOptions;
    QString ModifyComment;
    QString YearOfBuilding;
    QString YearOfModernization;
    qint16 TypeOfAlternativeEnergy = 0;
    QString AlternativeEnergyComment;
    std::array<qint16, 3> Date{}; // today's date on construction
    QString Comment;

    TETZoneDoc();

    bool WriteStream(MyMemoryStream &stream) const;
    bool ReadStream(MyMemoryStream &stream);
    // Takes the attributes and children the element has; ModifyOptions is
    // emptied when absent.
    bool ReadXML(const XmlNode &node);
    // An ETZoneDoc element under parent in the form the reader takes back,
    // every field written (numbers exactly).
    void WriteXML(XmlNode parent) const;

    // The construction address as lines, each ending with CR LF; with the
    // name, the project data's construction name comes first (none without
    // project data). The client's name is not part of it.
    QString GetConstructionText(bool withConstructionName, const TProjektData *project) const;
    // The auditor's name, address, phone, e-mail and registration number as
    // lines; empty parts give no line.
    QString GetAuditorText() const;

    friend bool operator==(const TETZoneDoc &a, const TETZoneDoc &b);
};

// The results of one calculation variant of a certification unit (0 the
// present state, 1 the "good", 2 the "excellent" renovation).
struct TETZoneVariant {
    // The calculation zones of the variant, sorted by kind and name.
    QList<TCalcZone> CalcZones;
    // Positions, in the building's system list of the variant, of the
    // systems that serve at least one calculation zone of the unit.
    std::vector<qint32> SystemIndices;
    // The actual and the reference systems' energy; after a calculation its
    // totals are per unit area (0 non-renewable primary energy, 1 renewable
    // primary energy, 2 CO2 emission).
    TEnergyConsumption Consumption;
    TEnergyConsumption RefConsumption;
    // The systems whose reference system needs a loss table that no
    // published source gives (it evaluates to 0), with those tables: they
    // are not graded against it, and a requirement built of reference
    // systems lacks their part.
    struct ReferenceGap {
        QString System;
        QString Tables;
    };
    std::vector<ReferenceGap> ReferenceGaps;
    // The reference systems whose consumption makes up the requirement of a
    // non-residential unit (present state only) that need such a table: the
    // requirement is not computed while any is missing.
    std::vector<ReferenceGap> RequirementGaps;
    // What the variant's sum lacks (model/buildings/SystemSum.h): the
    // systems left out of it (one that lacks a choice its dialog asks for,
    // or is set up for the other rule set; they get no consumption) and the
    // kinds the unit needs that no system serves. A variant with any has no
    // figures and no class.
    using SystemGap = SystemSumGap;
    std::vector<SystemGap> IncompleteSystems;
};

// What the unit's report sections take from the program around them: the
// report head's project data, the rule set, the designer's declaration, and
// the two print options that govern them.
struct TUnitReportSettings {
    const TProjektData *ProjektData = nullptr;
    const TProjektOptions *ProjektOptions = nullptr;
    const TProgramOptions *ProgramOptions = nullptr;
    bool BuildingRatingEP = true;
    bool PrintingFlagsDeclaration = true;
};

// The reference need a system's reference calculation used: per served area
// for heating, the total for cooling.
struct RefValueSaveClass {
    qint16 SystemIndex = 0;
    float Value = 0;
};

// A certification unit: the part of a building for which one certificate
// is calculated, with its stored envelope and requirement values and its
// document data, and the results of its last calculation (never stored).
// The alternative-systems study is kept as its stored chunk.
class TETZone : public TZoneAreaClass {
public:
    enum : qint16 {
        ResidentialFlag = 0x01,
        TotalBuilding = 0x02,
        LimitLevel1 = 0x04,
        LimitLevel2 = 0x08,
        GoodLevel = 0x10,
        ExcellentLevel = 0x20,
    };

    QString Name;
    qint16 Flags = TotalBuilding;
    qint16 Symbol = -1;
    float SummerGlazingRatio = 0;
    float SummerGlazingShare = 0;
    float SpecificLoss = 0;      // W/m3K
    float SpecificLossLimit = 0; // W/m3K, 0 no requirement
    float AperV = 0;             // m2/m3
    float PrimerEnergyLimit = 0; // kWh/m2a
    float CO2EmissionLimit = 0;  // kgCO2/m2a
    TETZoneDoc Doc;
    // The results per variant and the per-area energy sums (variant, system
    // row, carrier column).
    std::array<TETZoneVariant, 3> Variants;
    TEnergyConsumptionSumTable SumTable;
    // The renovation proposals of the unit's structures, rebuilt by each
    // calculation.
    std::vector<PanelRenovationItem> RenovationItems;
    // The alternative-systems study's chunk content as read; none when the
    // record had none.
    std::optional<QByteArray> AlterSystems;
    // The class version that record was written with (the systems and
    // consumptions in it read by it).
    qint16 AlterSystemsVersion = 67;
    // At most one entry per system, in the order of first insertion.
    std::vector<RefValueSaveClass> RefValues;

    TETZone() = default;
    // A copy takes the stored fields, the sum table and each variant's
    // consumption records, but neither the attached systems, the renovation
    // proposals nor the reference values: those belong to a calculation of
    // the copy itself.
    TETZone(const TETZone &other);
    TETZone &operator=(const TETZone &other);

    float GetResultCell(int variant, int row, int column) const { return SumTable.Cell(variant, row, column); }
    // The value of the entry of the system; false and value untouched when
    // there is none.
    bool GetRefValue(qint16 systemIndex, float &value) const;
    void SetRefValue(qint16 systemIndex, float value);
    void ClearRefValues() { RefValues.clear(); }

    // The figures of the certificate from the last calculation. The ratio is
    // the variant's non-renewable primary energy (primary) or CO2 emission
    // over 0.8 times the unit's requirement; 100 without a positive
    // requirement.
    float GetRequirementRatio(int variant, bool primary) const;
    // False when the last calculation could not compute the requirement: a
    // non-residential unit whose reference systems need a loss table that no
    // published source gives. The unit then has no requirement value (both
    // limits 0) and no class; RequirementGaps says which tables.
    bool HasRequirement() const;
    // Whether the variant is graded: it has a requirement and its sum is
    // whole (IncompleteSystems says what it lacks).
    bool HasClass(int variant = 0) const;
    // Whether the variant's figures (E_P, E_nren, CO2 and their sums) are
    // shown: its sum lacks no part. A variant whose sum does shows none of
    // them, only the lines that say what it lacks. Every list, page, result
    // line and file of the unit asks this.
    bool HasFigures(int variant = 0) const;
    // Whether every calculated variant's figures are shown.
    bool HasAllFigures() const;
    // The lines that tell why the unit has no requirement or a variant no
    // class, each from the language text of its cause; without a format
    // (DisplayFormat or SafeFormat) none.
    QStringList GapLines(const std::function<QString(const QString &, const QList<FormatArg> &)> &format) const;
    // Whether a calculation works the variant out (the present state always,
    // a renovation level when its flag is set); the others keep what an
    // earlier calculation left.
    bool IsVariantCalculated(int variant) const;
    // The lines of each calculated variant, each once: the present state's
    // as they stand, a renovation level's that the present state has not
    // after the level's name, so a line never reads as the present state's.
    QStringList VariantLines(const std::function<QStringList(const TETZoneVariant &)> &linesOf) const;
    // The requirement shown beside the results: 0.8 times the unit's at the
    // stricter level; otherwise the primary requirement (by the envelope for
    // a dwelling) and no CO2 requirement.
    float GetShownLimit(bool primary) const;
    // The primary requirement: by the envelope for a dwelling, else the
    // unit's.
    float GetPrimaryLimit() const;
    bool MeetsRequirementLevel1() const;
    bool MeetsRequirementLevel2() const;
    // Either summer indicator within its bound (0.08, 0.3).
    bool MeetsSummerProtection() const;
    // A cell of the indicator list: rows 0-2 the variants, 3 the stricter
    // level, 4 the shown requirement; by the column's ID. False when the
    // column gives the row no text of its own.
    bool GetIndicatorText(const TListHeaderFormatCol &column, QString &text, int row) const;
    // The row over the visible columns: the first one's text the caption,
    // the others sub-items. A column without a text of its own repeats the
    // cell before it.
    void FillIndicatorRow(TListItem &item, const TListHeaderFormat &format, int row) const;
    // The actual and base non-renewable primary energy (kWh/a) of the
    // variant's attached systems, summed by kind - 5; the result has bit k
    // set for each kind k present. The base of a dwelling's heating and
    // ventilation is that of its heating systems alone.
    qint32 SystemsQualification(const Building &building, int variant, std::array<float, 6> &actual,
                                std::array<float, 6> &base) const;

    void WriteStream(MyMemoryStream &stream) const;
    void ReadStream(MyMemoryStream &stream, qint16 version);
    void ReadXML(const XmlNode &node);
    // An ETZone element under parent that ReadXML takes back whole: the
    // attributes, the links, the document data, and what the program stores
    // besides (the envelope and requirement values, the alternative-systems
    // study's stored form).
    void WriteXML(XmlNode parent) const;

    // The rooms the unit covers (ascending IDs; empty without the zone
    // layer), and each of them that the building holds and that loads.
    QList<qint32> CollectUnitRooms(Building &building, TDataModuleForm *project);
    void ForEachUnitRoom(Building &building, TDataModuleForm &project, const std::function<void(Room &)> &body);

    // The envelope rows of the unit's rooms, sorted in the table's order.
    void FillEnergeticTable(Building &building, TDataModuleForm &project, std::vector<EnergeticTableItem> &table,
                            bool includeAll, bool orientAll, const TProjektOptions *options);
    // The boundaries of the unit's rooms that its envelope leaves out
    // though the rooms lose heat through them (Room::EnvelopeGaps).
    std::vector<EnvelopeGap> EnvelopeGaps(Building &building, TDataModuleForm &project,
                                          const TProjektOptions *options);
    // The structure warnings of the unit as RTF paragraphs: structures of its
    // rooms (found in the project by name and kind) that lack a U
    // correction, are floor kinds the rules no longer take, are incomplete
    // floors on the ground or no longer match their rows; then the rooms'
    // own warnings. True when anything was written.
    bool CheckStructures(Building &building, TDataModuleForm &project, TPrintfStringStream &rtf,
                         const TProjektOptions *options, const TProgramOptions *programOptions = nullptr);

    // The optimiser rows of the rooms the unit covers, each room asked for
    // its simplified rows.
    void CollectOptimiserPanels(Building &building, TDataModuleForm &project, const ZoneInfoClass &info,
                                std::vector<OptimiserPanelItem> &table, const TProjektOptions *options);

    // The calculation. Calculate recomputes the rooms' 2023 items, clears the
    // sum table and the reference values and sets up variant 0, then 1 and 2
    // where their flags ask for them; it returns false when a zone of a
    // calculated variant could not be calculated, each such zone listed in
    // problems. The context keeps what the registry export reads afterwards
    // (the panel summary).
    bool Calculate(Building &building, const TUnitCalcInputs &inputs, TZoneCalcContext &context,
                   std::vector<TUnitCalcProblem> *problems = nullptr);
    // One variant: the calculation zones, their systems and balances, the
    // envelope indicators (variant 0), the systems' consumption, the sum
    // table, the requirement values and the renovation proposals. Adds to
    // the variant's sum-table cells, which the caller clears first.
    bool SetUpCalcZones(Building &building, int variant, const TUnitCalcInputs &inputs, TZoneCalcContext &context,
                        std::vector<TUnitCalcProblem> *problems = nullptr);
    // Gives the system's entry to every zone of the variant of the kind it
    // serves that holds some of its rooms (a zone partly served is split, the
    // served part after the rest); true when it serves at least one.
    bool AttachSystem(const ZoneInfoClass &info, qint32 ownerID, qint16 systemIndex, TEnergyItem &system,
                      int variant, TZoneCalcContext &context);
    // The system's actual, base and reference consumption over the zones it
    // was attached to; the actual added to the variant, the reference to the
    // reference record where the rules count it.
    void CalculateSystem(Building &building, const ZoneInfoClass &info, qint16 systemIndex, TEnergyItem &system,
                         int variant, const TUnitCalcInputs &inputs);
    // After the systems of a variant: a NoSystem gap for each kind the unit
    // needs that no system serves (heating for a heated part, hot water for
    // a dwelling), or the systems of that kind set up for the other rule
    // set, which serve no zone for that reason.
    void AddMissingUnitSystems(const Building &building, int variant, const TUnitCalcInputs &inputs);
    // The building's renovation proposals over the unit's rooms, matched to
    // the project's structures and merged; the context's panel summary is
    // refilled from them.
    void RefreshRenovationItems(Building &building, const TUnitCalcInputs &inputs, TZoneCalcContext &context);
    // The season heating need (kWh) of the heated zones of the present state;
    // airing gets what their ventilation covers.
    float GetHeatedSeasonSums(float &airing) const;
    // The unit's sections of the printed certificate (UnitReportSections.cpp):
    // type 0 the header and present-state results, 1 the envelope and summer
    // protection, 6 the reference building, 7 the calculation sheet of a
    // variant, 8 the comment and declaration, 12 the alternative-systems
    // study's header; other types write nothing. False, with nothing
    // written, when the program lacks the section's templates.
    bool WriteReportSection(const Building &building, int type, int variant, TPrintfStringStream &rtf,
                            const TUnitReportSettings &settings) const;
    // The heat-mass rows of the unit's rooms in the table's order, with a
    // totals row when there are any.
    void FillHeatMassTable(Building &building, TDataModuleForm &project, std::vector<HeatMassTableItem> &table);
    // The floor area of the unit's covered part in the rooms that the other
    // links cover too; 0 when they share none.
    float GetAreaInZone(Building &building, TDataModuleForm *project, TZoneAreaClass &other);

    // The stored fields: what the stream and the XML form carry.
    friend bool operator==(const TETZone &a, const TETZone &b);
};

// The string-table templates a report section of the unit needs that the
// program lacks (none: the section can be written).
QList<int> MissingUnitSectionTemplates(int type);
