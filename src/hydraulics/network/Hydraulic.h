#pragma once

#include "ConnectionPoint.h"
#include "Resist.h"

#include "core/HydraulicData.h"
#include "storage/HydraulicOptions.h"

#include <array>
#include <typeinfo>
#include <functional>
#include <vector>

class TParserStream;
class TProjektOptions;
class THydraulic;
class TUsedMaterial;

// The element kinds that carry hydraulic data.
enum HydraulicKind : qint32 {
    KindRadiator = 0,
    KindFloorHeatingRound = 1,
    KindOneTubeRound = 2,
    KindConsumer = 3,
    KindHeatChangerPrimary = 4,
    KindHeatChangerSecondary = 5,
    KindNormalSection = 6,
    KindPressureLimiter = 7,
    KindPressureDifference = 8,
};

// The pipe of an element: catalogue pipe (device-database type 3), sizes,
// lengths and sizing limits.
struct TubeData {
    QString Type;
    QString Size;
    QString RecommendedSize;
    float LengthOrigin = 0;
    // Metres when LengthPlusMode is not 0, else percent of LengthOrigin.
    float LengthPlus = 0;
    qint16 LengthPlusMode = 0;
    float Length = 0;
    qint16 SizeLimitMin = 0;
    qint16 SizeLimitMax = 0;
    qint16 DN = 0;
    qint16 ValveDN = 0;
    float TichelmannLength = 0;
    float TichelmannThroughZeta = 0;
    qint16 NumOfRegisters = 0;

    QString SizeInUse() const { return Size.isEmpty() ? RecommendedSize : Size; }
    friend bool operator==(const TubeData &, const TubeData &) = default;
};

struct IsolationData {
    QString Type;
    QString Size;
    QString RecommendedSize;

    QString SizeInUse() const { return Size.isEmpty() ? RecommendedSize : Size; }
    friend bool operator==(const IsolationData &, const IsolationData &) = default;
};

struct ValveSelection {
    // Use mode 9: none chosen.
    static constexpr qint16 NoMode = 9;

    QString Type;
    qint16 Mode = NoMode;
    QString Size;
    QString RecommendedSize;
    QString PositionName;

    QString SizeInUse() const { return Size.isEmpty() ? RecommendedSize : Size; }
    friend bool operator==(const ValveSelection &, const ValveSelection &) = default;
};

// One operating mode of an element: 0 heating, 1 cooling. Volume is a mass
// flow in kg/h. The flags, flows and losses that the network passes read and
// write come first, then the medium; the valve position texts, which only the
// valve setting step writes, come last.
struct ModeData {
    qint16 Active = 0;
    float Power = 0;
    float Volume = 0;
    float Speed = 0;
    float dpProMeter = 0;
    float Pdin = 0;
    float TubePressureLoss = 0;
    float ResistsPressureLoss = 0;
    float PressureLossFromkv = 0;
    float PressureLossFromPoint = 0;
    float KnowedPressure = 0;
    float PressureRequest = 0;
    float TotalPressureLoss = 0;
    float AvailablePressure = 0;
    std::array<float, 2> TrottlePressure{0, 0};
    float Radiatorkv = 0;
    TMedium Medium;
    std::array<QString, 2> ValvePosition;

    friend bool operator==(const ModeData &, const ModeData &) = default;
};

// Loads the hydraulic data of the project's hydraulic macro of that name into
// the target; false when there is none or it does not load. The project
// installs it; without one a default macro is skipped.
using HydraulicMakroLoader = std::function<bool(const QString &name, THydraulic &target)>;

// The hydraulic data every network element carries: pipe, insulation, valves,
// local resistances and, per operating mode, power, flow, medium, losses,
// valve settings and results. The item base reaches it through HydraulicData.
class THydraulic : public HydraulicData {
public:
    static constexpr qint16 CurrentVersion = 260;
    static constexpr qint16 FirstVersion = 256;
    static constexpr int ErrorBitCount = 17;

    THydraulic();
    THydraulic(const THydraulic &) = default;
    // Every field, PageFilled too; Assign keeps the page's flag.
    THydraulic &operator=(const THydraulic &) = default;

    // What the passes of a network calculation read and write at every
    // element comes first: kind, error bits, the remembered size, pipe,
    // modes, pipe values, then the resists and valves; connection
    // points, insulation and the names that only expand connection names
    // come after.
    qint32 Kind = KindRadiator;
    qint32 CalcErrors = 0;
    // Transient: the catalogue pipe's size index of the size name in use, as
    // last found in the pipe item of that serial number, so that the passes
    // of a calculation find the element's size by its name once; just before
    // the pipe's names, which the same passes read. Neither stored nor compared.
    struct TubeSizeMemo {
        quint64 TubeSerial = 0;
        QString Name;
        size_t Count = 0;
        int Index = -1;
    };
    mutable TubeSizeMemo SizeMemo;
    TubeData Tube;
    std::array<ModeData, 2> Modes;
    // Transient: the pipe values last worked out (DN, valve DN and each
    // active mode's gradient, velocity and dynamic pressure) beside the bit
    // patterns of what they came from (the catalogue size, each mode's flow
    // and medium), so that a later pass over the same inputs, with the values
    // still in place, skips the friction iteration. Neither stored nor compared.
    struct PipeValuesMemo {
        bool Valid = false;
        std::array<quint32, 13> From{};
        std::array<quint32, 8> Values{};
    };
    PipeValuesMemo PipeMemo;
    std::vector<TResist> Resists;
    std::array<ValveSelection, 2> Valve;
    std::array<TConnectionPoint, 2> ConnectionPoint;
    IsolationData Isolation;
    // Only for expanding connection names; never stored.
    QString PathName;
    QString PartPathName;
    QString ItemName;
    QString RadiatorName;
    // Transient: the dialog page has been filled. Neither stored nor copied.
    bool PageFilled = false;

    void Reset();
    // Every field but PageFilled.
    THydraulic &Assign(const THydraulic &other);
    // The kind and the defaults that the project options give it; a default
    // macro is loaded through the loader (none: skipped).
    void SetKind(qint32 kind, const TProjektOptions &options, const HydraulicMakroLoader &makros = {});
    void SetNetworkNames(const QString &path, const QString &partPath, const QString &itemName);
    // The settings a hydraulic macro hands an element: the size codes of the
    // connection points, pipe, insulation and valve types with their sizes
    // when the macro names them (valve 1 not for pipe sections), and the
    // whole resist list.
    void CopySettings(const THydraulic &makro);
    // The text form of the same settings (a macro's text import): the two
    // size codes, pipe, insulation, both valves (type, mode, size), then the
    // number of resists and each resist, appended to the list.
    void ReadMacroText(TParserStream &parser, qint16 version);
    // The name of connection point index with its name macros expanded.
    QString GetFormedConnectionName(int index);
    // The same with the macro texts a pass looked up once.
    QString GetFormedConnectionName(int index, const NameMacroTexts &macros);

    // The binary record (chunks 101 to 108, ended by 100); version 0 is the
    // current one. False after a version error (message shown, nothing read).
    bool ReadFromStream(MyMemoryStream &stream, qint16 version);
    bool WriteToStream(MyMemoryStream &stream) const;
    // The "Hydraulic" element under parent.
    void WriteXML(XmlNode parent) const;
    bool ReadXML(const XmlNode &node);
    // The problem of a mode switch of the binary record that is neither off
    // nor on (its XML form tells only whether it is on); empty when none.
    QString StoredSwitchProblem() const;

    // The bill-of-materials lines: the overflow valve of a pressure limiter,
    // the controller of a regulator, else pipe, insulation, valves and resists.
    void AddUsedMaterials(TUsedMaterial &list) const;

    // HydraulicData, for the item base's bulk operations. They run from the
    // shell's commands and calculate with the program's context.
    bool ApplyChangeRules(const HydraulicChangeRules &rules, int flags, int replace) override;
    bool ApplyConnectionNames(int flags, const HydraulicData *source) override;
    bool ClearValvePosition(bool automatic) override;
    bool ResetValveModes(bool fix, qint16 mode) override;
    QString ConnectionPointName(int index) const override;
    void SetConnectionPointName(int index, const QString &name) override;

    // Every field but PageFilled.
    friend bool operator==(const THydraulic &a, const THydraulic &b);
};

// The element's hydraulic data as the network calculates with it; null for
// none. The calculation asks for it many times per element: the exact type
// is checked before the general cast.
inline THydraulic *HydraulicOfData(HydraulicData *data)
{
    if (!data)
        return nullptr;
    if (typeid(*data) == typeid(THydraulic))
        return static_cast<THydraulic *>(data);
    return dynamic_cast<THydraulic *>(data);
}
