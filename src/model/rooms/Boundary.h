#pragma once

#include "climate/Covering.h"
#include "model/fabric/OtherSide.h"
#include "model/fabric/StructureKinds.h"
#include "model/fabric/WindowCalc.h"
#include "platform/Xml.h"

#include <QString>

#include <array>
#include <set>
#include <utility>
#include <vector>

class MyMemoryStream;
class Panel;
class TListHeaderFormat;
struct TListHeaderFormatCol;
struct TListItem;
class Room;
class TClipboardStream;
class TProjektOptions;
struct BoundaryCalcContext;
class EnergeticTable;
class HeatMassTable;
class OptimiserTable;
class RenovationTable;
struct OptimiserPanelItem;
class EPBD2023GlassRate;
class EPBD2023RoomItem;
class RenovationList;
class BoundaryMonthlyIrradiation;
class QObject;
class TProgramOptions;
struct CadRoomRecord;
struct CadSurfaceRecord;
struct gbXMLOpeningRecord;
struct gbXMLSpaceRecord;
struct gbXMLSurfaceRecord;
struct BoundaryBulkChange;

// The shading element at one side of a window (h, k, s, d in metres) is the
// climate calculator's CoveringSide, so a boundary hands its sides over as
// they are. These are the boundary's own operations on one side.
namespace CoveringSides {
// A side shades when it has a glazed length and a depth.
bool IsActive(const CoveringSide &side);
// The angle of the obstacle seen from the middle of the glazing, degrees.
float GetAngle(const CoveringSide &side, int index);
// Older forms gave an overhang by a shadow tangent and a height ratio.
void SetFromRatios(CoveringSide &side, float tangent, float ratio);
void ReadStream(CoveringSide &side, MyMemoryStream &stream);
void WriteStream(const CoveringSide &side, MyMemoryStream &stream);
// "CoveringSide" with Index, h, k, s, d; written only when d > 0.
void WriteXML(const CoveringSide &side, int index, XmlNode parent);
// The four attributes; answers "Index", -1 when it is missing.
int ReadXML(CoveringSide &side, const XmlNode &element);
} // namespace CoveringSides

// The opening and wall areas of one direction that the room's check sums.
struct ASumStructType {
    qint16 Compass = -1; // -1 for elements that are not outside elements
    qint16 Gradient = 90;
    float Sum = 0;      // opening areas less the areas subtracted from walls
    float WallArea = 0; // net wall area
};

// A boundary that its room loses heat through to a colder other side while
// the building's envelope leaves it out (Boundary::LeftOutOfEnvelope): the
// room, the boundary, the other side's winter temperature and the net area
// (the length of a linear kind).
struct EnvelopeGap {
    QString Room;
    QString Boundary;
    float OtherSideTemp = 0;
    float Size = 0;
    bool Linear = false;
};

// One surface of a room: a wall, window, door, floor, ceiling, roof or linear
// thermal bridge, held by value in its room. A plain record; its type decides
// which of its field groups the calculations and the XML form use.
class Boundary {
public:
    // The ratio between a glass factor and a g-value.
    static constexpr float GlassFactorToG = 0.87f;
    static constexpr int CoveringSectors = 12;
    static constexpr int Hours = 24;

    // The options give IDiffFactor; without options it is 1.
    explicit Boundary(const TProjektOptions *options = nullptr);

    QString Name;
    PanelType Type{qint16(PanelType::Unset)};
    qint16 NumOf = 0;
    float x = 0;
    float y = 0;
    float MinA = 0;
    float U = 0;
    float dUtb = 0;
    float Mass = 0;
    float HeatMass = 0;
    float HeatCapacity = 0;
    qint16 Compass = 0;
    qint16 Gradient = 90;
    float DampFactor = 0;
    float Delay = 0;
    float Rsi = 0;
    float Absorption = 0.7f;
    float Emission = 0.9f;
    float GlassRatio = 100;
    float InfiltrationFactor = 0;
    float InfiltrationLength = 0;
    qint32 SunFactor = 0;
    qint16 GlassMode = 0;
    float GlassFactor = 1.0f;
    // Read only while GlassMode is set; starts as the g-value of the glass
    // factor so that every path sees a defined value.
    float GlassgValue = GlassFactorToG * 1.0f;
    qint32 ShadowMode = 0;
    float ShadowFactor = 1.0f;
    float IDiffFactor = 1.0f;
    std::array<quint8, CoveringSectors> Covering{};
    std::array<CoveringSide, 4> Sides{}; // the CoveringSide records 0-3
    TOthersideTempClass OverSideTemp;
    float A = 0;
    float HeatingPower = 0;
    std::array<float, Hours> CoolingPower{};
    qint16 ShownHour = 0; // run time only
    float FISRG = 0;
    float FISRGSum = 0;
    float FISRGSummer = 0;
    float FISRGMin = 0;
    float FISRGSumMin = 0;
    float FISRGSumNoCover = 0;
    float Fdt = 0;
    float FEarthLambda = 2.0f;
    float FPszi = 0;
    float Floorz = 0;
    float PlinthWallU = 0;
    float FNightPlusR = 0;
    float FShadowFactorWinter = 1.0f;
    QString ZEZI;
    float WallFloorPszi = 0;
    WindowCalcClass WindowCalc;
    qint16 Options = 0;

    Boundary &Assign(const Boundary &other)
    {
        *this = other;
        return *this;
    }

    // Zeroes the heat loss and the hourly loads; with clearSolarSums (the
    // program holds its orientation radiation cache) also the FISRG values.
    void ClearResults(bool clearSolarSums);

    // Glazing.
    float GetGlassFactor() const;
    float GetGlassgValue() const;
    void SetCoveringBit(int sector, int band, bool on);
    bool HasCovering() const;
    // The share of the diffuse sky the coverings leave visible, 0..1.
    float GetCoveringFactor() const;
    void UpdateCoveringSides();
    // 2 earth contact, 0 outside, 3 toward a space unheated in winter, 1 else.
    int GetLossClass() const;
    // What the climate calculator builds its covering from.
    CoveringSource GetCoveringSource() const;

    // The calculation. Calculate is the boundary's share of its room's
    // calculation: its area, winter heat loss, solar gain, masses, radiation
    // sums, energetic value and hourly summer loads, added to the room.
    bool Calculate(Room &room, const BoundaryCalcContext &context);
    // The U of a floor on the ground (EN ISO 13370 slab on ground), stored.
    float CalcFloorOnGroundU();
    // The summer load of an opaque outside surface from the hourly
    // irradiance on its plane (W/m2).
    void CalcWallPower(float roomTemp, const std::array<float, Hours> &irradiance, const TProjektOptions *options);
    // The summer load of a glazed outside surface from the hourly solar gain
    // of standard glass through its plane and covering (W/m2).
    void CalcWindowPower(float roomTemp, const std::array<float, Hours> &glazingGain, const TProjektOptions *options);
    // Runs the window calculation of a glazed boundary and takes its U,
    // g-value and glass ratio.
    void ApplyWindowCalc();
    // Takes over a structure and keeps its sizes.
    void SetPanel(const Panel &panel);
    // The structure's storage values (mass, heat mass and capacity, damping,
    // delay, Rsi) and its ground-contact values (ISO dt, soil conductivity,
    // psi values, floor level, plinth wall U).
    void TakePanelMasses(const Panel &panel);
    void TakePanelGround(const Panel &panel);
    // Turns an oriented boundary: mirrored about the axis, else by the angle.
    void Rotate(bool mirror, int axis, int angle);
    // The boundary record of a Saldrin project.
    void ImportSaldrin(MyMemoryStream &stream);
    void AddLengthAndArea(const Boundary &other);
    // What a boundary of an outside kind lacks that its heat loss needs, so
    // that it counts 0 W: its count, sizes or U, the perimeter, area or
    // ground values of its ground method, or an other side (of a kind that
    // bounds the heated space) at the room's own temperature. The warning,
    // with the boundary's name and what to enter, or an empty text. The room
    // dialog's status line, the checker and the certificate checks (through
    // Check) all say it from here.
    QString MissingInput(const Room &room) const;
    // The first consistency warning that applies (MissingInput first), or
    // an empty text.
    QString Check(const Room &room) const;
    void AddAreaByDirection(float roomHeight, bool allWindDoorNeedSubstract, std::vector<ASumStructType> &sums) const;
    // List texts: one column's text (numbers formatted by the column), the
    // whole row, the compass and tilt texts.
    QString GetColumnText(const TListHeaderFormatCol &column) const;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) const;
    QString GetCompassColumnText() const;
    QString GetGradientText() const;
    // 0 and 90 stay; any other tilt goes to the nearest standard step.
    static int SnapGradient(int tilt);
    // U with the night shutters: 0.7 U + 0.3 / (FNightPlusR + 1/U) when both
    // are above 0, else U.
    float GetEnergeticU() const;
    // The rows of the room report's boundary tables "BoundaryTable1" to
    // "BoundaryTable3"; the first row (continued false, index 0) opens its
    // table with the template. Flags bit 0 adds the winter, bit 1 the summer
    // cells of table 3; hour picks the hourly cooling load.
    void WriteReportRow1(TClipboardStream &target, bool continued) const;
    void WriteReportRow2(TClipboardStream &target, int index) const;
    void WriteReportRow3(TClipboardStream &target, int index, int flags, int hour) const;
    // The boundary's spreadsheet row in a copied room: its data from the
    // first column, its hourly loads (a cooled room) from the hourly one;
    // then the next row.
    void WriteSheetRow(TClipboardStream &target, qint16 first, qint16 hourly, int roomFlags,
                       const QString &roomName) const;

    // Rows of the envelope, heat-mass, optimiser and renovation tables
    // (BoundaryTableRows.cpp). The room and the options give the inside and
    // outdoor design temperatures.
    bool QualifiesForEnvelopeTables() const;
    // An inside boundary of a heated room that the room loses heat through
    // (its other side colder in winter) and that the envelope leaves out, its
    // other side not being marked as an unheated space: its A and U are in no
    // building's A and sum of AU. The gap, with the other side's winter
    // temperature, when given.
    bool LeftOutOfEnvelope(const Room &room, const TProjektOptions *options, EnvelopeGap *gap = nullptr) const;
    float GetEnergeticU(const Room &room, const TProjektOptions *options) const;
    void GetOptimiserU(float &uArea, float &uAdjusted, float &psi, const Room &room,
                       const TProjektOptions *options) const;
    // The U per area and per length alone, which name the structure.
    void GetOptimiserAreaU(float &uArea, float &psi) const;
    void AddEnergeticRow(EnergeticTable &table, bool includeAll, bool useReference, bool orientAll,
                         const Room &room, const TProjektOptions *options);
    void AddHeatMassRow(HeatMassTable &table) const;
    bool GetOptimiserRow(OptimiserPanelItem &row, bool useReference, const Room &room,
                         const TProjektOptions *options) const;
    void AddOptimiserRow(OptimiserTable &table, bool useReference, const Room &room,
                         const TProjektOptions *options) const;
    bool ApplyOptimiserPanel(const OptimiserPanelItem &row, const Panel &panel, bool useReference, const Room &room,
                             const TProjektOptions *options);
    // Adds the boundary under variation index of the row to that variation's
    // sums; the room itself is left as it is.
    void AddVariationSums(OptimiserPanelItem &row, bool useReference, int index, const Room &room,
                          const BoundaryCalcContext &context) const;
    void AddRenovationRow(RenovationTable &table);
    // Gives the boundary a structure variant of the cost-optimal search.
    void ApplyVariation(const Panel &panel);

    // The rows of the room's entry of the 2023-rule calculation
    // (BoundaryEPBD.cpp): row 0 as built, row level + 1 (level 0 or 1) with
    // the building's renovation list, row 3 the reference building, row 0
    // again under the cost-optimal search's chosen variants (pairs of row and
    // variant index). Without irradiation the monthly solar gains are left
    // out; false when they were asked for and the climate data were missing.
    bool CalcEPBD2023RoomItem(EPBD2023RoomItem &item, EPBD2023GlassRate *glassTable,
                              const RenovationList *renovation, int level, BoundaryMonthlyIrradiation *irradiation);
    bool CalcEPBD2023ReferenceItem(EPBD2023RoomItem &item, const EPBD2023GlassRate *glassTable, int firstTarget,
                                   int secondTarget, BoundaryMonthlyIrradiation *irradiation);
    bool CalcEPBD2023OptimiserItem(EPBD2023RoomItem &item, const std::vector<OptimiserPanelItem> &optimiser,
                                   const std::vector<std::pair<int, int>> &choices,
                                   BoundaryMonthlyIrradiation *irradiation) const;

    // Set-up from a structure picked for a room or an imported element
    // (BoundarySetup.cpp): kind and heat-transfer data from the structure,
    // geometry from the room or the element, the rest from the template
    // boundary. InitFromPanel answers whether a size dialog (BoundarySetup.h)
    // was shown and closed with OK; without an owner none is shown.
    bool InitFromPanel(QObject *owner, const Panel &panel, float roomHeight, float roomArea, qint16 roomCompass,
                       const Boundary &templ);
    bool InitHorizontalFromRoom(const Panel &panel, float firstSize, float roomArea, const Boundary &templ);
    // Without a structure name, type, U and glass ratio come from the
    // template; a neighbour or space of null is one the model does not hold.
    bool InitFromArchLineItem(const Panel *panel, const Boundary &templ, float roofAbsorption, float roofEmission,
                              const CadSurfaceRecord &element, const CadRoomRecord *neighbour);
    bool InitFromGbXMLSurface(const Panel *panel, const Boundary &templ, float roofAbsorption, float roofEmission,
                              const gbXMLSurfaceRecord &surface, const gbXMLSpaceRecord *space);
    bool InitFromGbXMLOpening(const Panel *panel, const Boundary &templ, const gbXMLOpeningRecord &opening,
                              qint16 compass, qint16 tilt, const gbXMLSpaceRecord *space);
    // The room dialog's service: an opening dragged onto the surface it
    // sits in (warns, never refuses); the warnings are the owner's, the
    // dialog where the opening was dropped.
    static void AddOpeningArea(QObject *owner, Boundary &target, const Boundary &opening);

    // The bulk change over many rooms (BoundaryBulkChange.cpp): whether the
    // boundary is one the search describes (conditions 0 the name, 1 the U),
    // and the copy of the chosen fields into it.
    bool MatchesSearch(const Boundary &search, const std::set<int> &conditions) const;
    bool ApplyBulkChange(const BoundaryBulkChange &change);

    // The stored forms. ReadStream gets the room's class version and the
    // position where the room chunk holding the record ends (0 for the
    // layouts without chunks); it answers false when the record did not fit.
    bool WriteStream(MyMemoryStream &stream) const;
    bool ReadStream(MyMemoryStream &stream, qint16 roomVersion, qint64 chunkEnd);
    void ReadZEZI(MyMemoryStream &stream);
    void WriteXML(XmlNode parent) const;
    bool ReadXML(const XmlNode &node);
    // The stored floats by their XML names, whichever of them the XML form
    // writes for the boundary's type: what the range check looks at.
    struct StoredFloat {
        const char *Name;
        float Boundary::*Member;
    };
    static const std::vector<StoredFloat> &StoredFloats();

private:
    bool ReadFlat(MyMemoryStream &stream, qint16 roomVersion, qint64 chunkEnd);
    bool ReadChunks(MyMemoryStream &stream, qint64 chunkEnd);
    void ConvertShading(float tangent, float ratio);
};

// What the bulk-change dialog hands every boundary it changes: the source
// boundary with the entered values, a second one whose Covering bytes and
// Compass come from the far-covering editor, and the numbers of the fields to
// copy: set A 0-43 (the boundary's own fields), set B 0-27 (covering sides and
// the window calculation). Numbers outside these ranges count as absent.
struct BoundaryBulkChange {
    static constexpr int SetASize = 44;
    static constexpr int SetBSize = 28;

    Boundary Source;
    Boundary FarCovering;
    std::set<int> SetA;
    std::set<int> SetB;

    bool InA(int member) const { return member >= 0 && member < SetASize && SetA.count(member) != 0; }
    bool InB(int member) const { return member >= 0 && member < SetBSize && SetB.count(member) != 0; }
};

// The inside heat-transfer coefficient of older forms as a resistance: 0 for
// a coefficient of 0 or less, else 1/coefficient rounded to 0.01.
float InsideCoefficientToRsi(float alpha);

// Entry index (0-based) of the eight direction names of IDS_COMPASSLIST.
QString GetCompassText(int index);

// The heating-season solar gain through 1 m2 of glazing, W/m2, of the solar
// class 0 or 1 (0 for the others).
float HeatingSolarGain(qint16 compass, qint16 gradient, qint32 sunFactor);

// The design-day outdoor temperature of an hour: the project's user-defined
// hourly value when its summer meteorology is user defined, else built in.
float GetSummerOutdoorTemperature(int hour, const TProjektOptions *options);

// The room dialog's check of the room's boundaries once their values are
// read. Each kind of warning (the other side as warm in winter, or as cool
// in summer, as the room, so that no heat flows) comes in one box, over
// owner, for all the boundaries that meet it, naming them; a kind already
// shown in this opening of the dialog (the bits in shown) or switched off
// does not come again, and the box's switch-off silences its kind for good.
// Raises when the openings fill a surface, after the warnings of the
// boundaries before it.
void CheckBoundariesInRoomDialog(QObject *owner, const Room &room, TProgramOptions *programOptions, quint8 &shown);
