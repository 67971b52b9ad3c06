#pragma once

#include "core/GraphConsumerItem.h"
#include "hydraulics/network/Hydraulic.h"
#include "hydraulics/network/HydraulicCalc.h"

#include "core/CheckerItems.h"
#include "core/DBItem.h"

#include <QString>

#include <array>
#include <vector>

class FloorHeatingField;
class TPrintfStringStream;
class TProjektOptions;
struct TListHeaderFormatCol;

// One part of a room's floor-heating field that a circuit feeds. Mode 0 is
// heating, mode 1 cooling.
class FloorHeatingRoundField {
public:
    // IsWallHeating bits.
    enum : qint16 { WallField = 1, RegisterMode = 2 };
    // Status.
    // StatusNotComputed: the room field cannot be computed (its system
    // gives no data for its covering or spacing, or is missing); the field
    // gives the circuit no heat and Fault says why.
    enum : qint32 { StatusOk = 0, StatusNoRoomName = 1, StatusMissing = 2, StatusNotComputed = 3 };

    qint32 RoomID = NoID;
    QString RoomName; // not stored
    qint16 FieldID = 0;
    float Area = 0;
    std::array<float, 2> ForwardTemperatureInRound{0, 0};
    std::array<float, 2> BackwardTemperatureInRound{0, 0};
    float HeatingPower = 0; // not stored
    float PipeLength = 0;   // not stored
    qint32 Status = StatusOk; // not stored
    QString Fault;            // not stored
    qint16 IsWallHeating = 0;
    float x = 0;
    float y = 0;
    QString SizeName;
    qint16 NumOfRegisters = 0;
    float RegisterOriginalLength = 0;
    float RegisterLengthPlus = 0;
    qint16 Usage = 1;
    float CoolingPower = 0;
    qint16 NumOfSerialTables = 1;
    qint16 NumOfTables = 1;
    qint16 ConnectionMode = 0;
    QString SerialTubeType;
    QString SerialTubeSize;
    float SerialTubeLength = 0;
    float TichelmannLength = 0;

    bool IsWall() const { return IsWallHeating & WallField; }
    float RegisterLength() const { return RegisterOriginalLength + RegisterLengthPlus; }

    // The circuit's version is passed down; the record has none of its own.
    void Load(MyMemoryStream &stream, qint16 version);
    void Save(MyMemoryStream &stream) const;
    void WriteXML(XmlNode parent) const;
    void ReadXML(const XmlNode &node);
    // Column types of the circuit-field list (the room field may be missing).
    QString GetColumnText(const TListHeaderFormatCol &column, const FloorHeatingField *roomField) const;

    // A copy of the referenced room field from the rooms; refreshes RoomName.
    bool GetRoomField(FloorHeatingField &field);

    // --- calculation (FloorHeatingRoundCalc.cpp) ---
    void UpdateOutputs();
    double HeatingPowerAt(bool &surfaceTooHot);
    double CoolingPowerAt();
    bool NeedsRegisterCalculation();
    // Pa at the mass flow (kg/h); the line of its calculation goes into text.
    double RegisterPressureLoss(double massFlow, const TMedium &medium, QString &text,
                                const TProjektOptions *options);
    double GetTichelmannLength() const;
    void CollectTubeSizeLimits(qint16 &min, qint16 &max, bool first);
    bool SetTemperatures(int mode, float forward, float backward);
    void SetRegisterMode(bool on);
    bool TemperaturesDiffer();
    void SyncFieldID(QString &refusal);
    void PushTemperatures();
};

// A floor- or wall-heating circuit: a stored project item (item type 6,
// type code 43) that feeds parts of room fields and is one consumer of the
// hydraulic network through its hydraulic data (kind 1).
class FloorHeatingRound : public DBItem, public GraphConsumerItem, public CheckerFloorHeatingRound {
public:
    static constexpr qint16 CurrentVersion = 58;
    static constexpr qint16 FirstVersion = 50;
    // RoundModeFlags.
    enum : qint16 { DefinedVolume = 1, SerialMode = 2, DefinedRegisterVolume = 4 };
    // Pass limits of the iterations.
    static constexpr int TemperaturePasses = 20;
    static constexpr int SyncPasses = 100;
    // Searches of the return temperature, each with the sizes the last one's
    // flow gave.
    static constexpr int SizingPasses = 20;

    explicit FloorHeatingRound(const TProjektOptions *options = nullptr);
    FloorHeatingRound(const FloorHeatingRound &) = default;
    FloorHeatingRound &operator=(const FloorHeatingRound &other) { return Assign(other); }
    FloorHeatingRound &Assign(const FloorHeatingRound &other);

    float Area = 0;
    qint16 RoundModeFlags = 0;
    float OneRegisterVolume = 0;
    std::vector<FloorHeatingRoundField> Fields;
    THydraulic Hydraulic;
    // Whether the last iteration (CalculateTemperatures, SyncWithRooms) ended
    // because its values settled rather than at its pass limit.
    bool LastIterationConverged = true;

    // The process-wide text of the last calculation's register losses.
    static QString &CalculationText();

    // --- calculation (FloorHeatingRoundCalc.cpp) ---
    bool Calculate(HydraulicCalcContext &context);
    // One line per field that gives the circuit no heat, with the room, the
    // field and why ("; " between them); empty when every field gives heat.
    QString FieldFaults() const;
    bool CalculateTemperatures(int mode, float returnTemperature, bool &surfaceTooHot,
                               HydraulicCalcContext &context);
    // 0 when the mode is not active, else 1 with the return temperature.
    int FindReturnTemperature(int mode, float pressure, float &returnTemperature,
                              HydraulicCalcContext &context);
    bool SyncWithRooms(HydraulicCalcContext &context);
    bool TemperaturesDiffer();
    void CalculateRegisterKv(int mode, bool registerMode, HydraulicCalcContext &context);

    // --- stored forms and lists ---
    bool Load(MyMemoryStream &stream, qint16 version) override;
    bool Save(MyMemoryStream &stream, bool writeVersion) override;
    bool Modify(QObject *owner) override;
    void FillListItem(TListItem &row, const TListHeaderFormat *format) override;
    bool CopyToClipboard(TClipboardStream &clip, QObject *owner) override;
    bool PasteFromClipboard(TClipboardStream &clip) override;
    void SetNetworkNames(const QString &fullPath, const QString &path) override;
    void CollectUsedMaterials(TUsedMaterial &used) override;
    void WriteXML(XmlNode parent, const QString &path) override;
    bool ReadXML(XmlNode node, QString &path) override;
    HydraulicData *GetHydraulic() override { return &Hydraulic; }
    bool GeneralChange(const QList<GeneralChangeItem> &changes) override;
    bool RemapIDs(const std::map<qint32, qint32> &ids) override;

    // The circuit element's children.
    void ReadXMLElement(const XmlNode &element, QString &path);
    QString GetColumnText(const TListHeaderFormatCol &column, const HydraulicCalcContext &context);
    void WriteDescription(TPrintfStringStream &stream, bool rtf) const;
    void RefreshRoomNames();
    void SwapFields(int i, int j);
    void EraseField(int i);

    // The consistency checker.
    void RegisterFields(CheckerRegistry &checker, const QString &path) override;
    bool Calculate() override;

    // In a network: one record while the mode is active.
    int GraphConsumerCount(int mode) override { return Hydraulic.Modes[size_t(mode & 1)].Active ? 1 : 0; }
    THydraulic *GraphConsumerHydraulic(int k) override { return k == 0 ? &Hydraulic : nullptr; }
    void CollectGraphConsumerMaterials(int, TUsedMaterial &list) override { CollectUsedMaterials(list); }
    bool ModifyGraphConsumer(int, QObject *owner) override { return Modify(owner); }
};

// The string-table entries of the description: plain 2544 to 2548, RTF
// 2608 to 2612.
enum FloorHeatingRoundReportEntries { FloorHeatingRoundPlain = 2544, FloorHeatingRoundRtf = 2608 };

// Registers the circuit with the item factory and its report texts.
void RegisterFloorHeatingRounds();

// Balances one circuit to the target pressure loss (Pa) in the mode: finds
// the return temperature, brings the rooms in line and stores the circuit
// when the project holds it. A circuit that does not use the mode is neither
// recalculated nor stored. True when it was stored.
bool BalanceFloorHeatingRound(FloorHeatingRound &round, int mode, float targetPressure, TDataModuleForm *project,
                              HydraulicCalcContext &context);
