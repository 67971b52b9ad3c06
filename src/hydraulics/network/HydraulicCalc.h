#pragma once

#include "GraphItemList.h"
#include "Hydraulic.h"
#include "NetworkMessages.h"

#include "core/TextHelpers.h"
#include "devicedb/items/TubeDBItem.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class TDataModuleForm;
class TProjektOptions;
class TStringOptionsClass;
class TubeDBItem;
class TubeSubType;

// What an element calculation reads of the program around it, passed in
// instead of looked up: the project options, whether a network calculation
// is open (and in which mode), the Tichelmann texts of the last register
// calculation, where debug lines go, and the items a network calculation has
// loaded. A network calculation runs on one such context from its graph
// build to its store: the project it loads from and stores into, where its
// checker entries go and its structural error level.
struct HydraulicCalcContext {
    const TProjektOptions *Options = nullptr;
    // While a network calculation is open only its mode is set and reported.
    bool NetworkOpen = false;
    int StreamIndex = 0;
    // Per mode: the summands of the last Tichelmann pipe loss.
    std::array<QString, 2> TichelmannText;
    std::function<void(const QString &text, const QString &category)> DebugLog;
    GraphItemList GraphItems;

    // The network calculation's project; null outside one.
    TDataModuleForm *Project = nullptr;
    // Names are compared folded (the program option "ConvertPointNames").
    bool ConvertPointNames = false;
    // Where the checker entries go; null: into OwnMessages.
    NetworkMessages *Messages = nullptr;
    NetworkMessageList OwnMessages;
    // 0 while the last graph build found no structural error.
    qint32 NetworkErrorLevel = 0;

    bool DinPressureFromDN() const;
    NetworkMessages &Checker() { return Messages ? *Messages : OwnMessages; }
    // 0 sets the level to 0, any other value raises it to at least that.
    void SetNetworkErrorLevel(qint32 level);
};

// The steps of CalculatePressureLoss.
enum HydraulicSteps : int { StepReset = 1, StepSizing = 2, StepLosses = 4, StepSettings = 8, StepAll = 15 };

// The error bits of an element's calculation (bit n: "IDS_HYDRAULICCALCERRORS+n").
enum HydraulicErrorBits : int {
    ErrTubeType = 0,
    ErrResist = 1,
    ErrValve0Type = 2,
    ErrBothValvesCalculated = 3,
    ErrSettingStatus1 = 4,  // and 5
    ErrSettingStatus2 = 6,  // and 7
    ErrNotEnoughPressure = 8, // and 9
    ErrIsolationType = 10,
    ErrIsolationSize = 11,
    ErrSettingStatus3 = 12, // and 13
    ErrValve1Type = 14,
    ErrSettingStatus4 = 15, // and 16
    // A mode's medium has a density, viscosity or specific heat that is not
    // above 0: the mode is calculated without flow.
    ErrMediumUnusable = 17,
    // No size of the pipe type meets the smallest DN and the limits of the
    // project options: the pipe keeps the size it had.
    ErrTubeSizeNone = 18,
    // The pipe's size in use is not a size of its pipe type: the pipe has no
    // figures to count.
    ErrTubeSizeUnknown = 19,
};
constexpr int HydraulicErrorBitCount = 20;
constexpr qint32 PipeSizeErrorBits = (1 << ErrTubeSizeNone) | (1 << ErrTubeSizeUnknown);
constexpr qint32 HeatingErrorMask = 0xDD5F | (1 << ErrMediumUnusable) | PipeSizeErrorBits;
constexpr qint32 CoolingErrorMask = 0x16EAF | (1 << ErrMediumUnusable) | PipeSizeErrorBits;

// The volume flow of a mode in m³/s: Volume / Ro / 3600; 0 when the mode is
// not active or its density is not above 0.
inline double ModeFlow(const THydraulic &h, int mode)
{
    const ModeData &d = h.Modes[size_t(mode & 1)];
    if (!d.Active || !(d.Medium.Ro > 0))
        return 0;
    return double(d.Volume) / d.Medium.Ro / 3600;
}

// The design-limit group of the element's kind (null for kinds 5, 7, 8).
const HydraulicOptions *GetKindOptions(const THydraulic &h, const TProjektOptions *options);
float GetSpeedMax(const THydraulic &h, const TProjektOptions *options);
float GetPressureProMeterMax(const THydraulic &h, const TProjektOptions *options);
qint16 GetTubeSizeMinimum(const THydraulic &h, const TProjektOptions *options);

// The pipe items of the elements one pass over a network walks: the
// catalogue cache is asked only for an element whose pipe type is not the
// text the element before had. It borrows the cache's items, so it lives no
// longer than the pass (the caches are emptied between calculations).
class PipeItemLookup {
public:
    // CachedItem(TubeCache(), type).
    const TubeDBItem *Of(const QString &type)
    {
        // No item has an empty name: the item of the elements around stays.
        if (type.isEmpty())
            return nullptr;
        if (m_looked && SharedOrEqualText(type, m_type)) [[likely]]
            return m_item;
        return LookUp(type);
    }
    // The name of the item's size i as GetSizeName gives it, formed once a
    // pass for each size of the item the pass last asked about.
    const QString &SizeName(const TubeDBItem &tube, int i)
    {
        if (m_namesSerial != tube.Serial() || m_sizeNames.size() != tube.Sizes.size()) [[unlikely]]
            NameSizesOf(tube);
        if (!m_sizeNamed[size_t(i)]) {
            m_sizeNames[size_t(i)] = tube.Sizes[size_t(i)].GetSizeName();
            m_sizeNamed[size_t(i)] = 1;
        }
        return m_sizeNames[size_t(i)];
    }

private:
    [[gnu::noinline]] const TubeDBItem *LookUp(const QString &type);
    [[gnu::noinline]] void NameSizesOf(const TubeDBItem &tube);

    quint64 m_namesSerial = 0;
    std::vector<QString> m_sizeNames;
    std::vector<char> m_sizeNamed;

    QString m_type;
    const TubeDBItem *m_item = nullptr;
    bool m_looked = false;
};

// The element's speeds, gradients, pipe, resist, kv and valve losses, the
// recommended sizes and the valve settings, in the steps asked for. Always
// true; catalogue gaps leave error bits. A pass over many elements hands
// its pipe-item look-up on.
bool CalculatePressureLoss(THydraulic &h, int steps, HydraulicCalcContext &context);
bool CalculatePressureLoss(THydraulic &h, int steps, HydraulicCalcContext &context, PipeItemLookup &pipes);

// A fitting at a network point: its loss in both modes into
// PressureLossFromPoint; nothing for a dn not above 0.
void AddPointResistance(THydraulic &h, float zeta, qint16 dn, const HydraulicCalcContext &context);

// Power and the flow it needs; false, with no flow and the mode inactive,
// when the medium's temperatures are equal or its specific heat not above 0.
// The catalogue size of the pipe's size in use, null when the pipe item has
// none of that name; the index found is kept with the element for the next
// look-up of the same name.
// The look-up by name that keeps what it finds, out of line.
const TubeSubType *FindTubeSizeInUse(const THydraulic &h, const TubeDBItem &tube, const QString &name);
inline const TubeSubType *TubeSizeInUse(const THydraulic &h, const TubeDBItem &tube)
{
    const QString &name = h.Tube.Size.isEmpty() ? h.Tube.RecommendedSize : h.Tube.Size;
    const THydraulic::TubeSizeMemo &memo = h.SizeMemo;
    // A size list changed in place keeps its item's number: its length tells,
    // so that an index is never taken past the list's end.
    if (memo.TubeSerial != tube.Serial() || !SharedOrEqualText(memo.Name, name) || memo.Count != tube.Sizes.size())
        [[unlikely]] return FindTubeSizeInUse(h, tube, name);
    return memo.Index < 0 ? nullptr : &tube.Sizes[size_t(memo.Index)];
}

bool SetPowerAndFlow(THydraulic &h, float power, int mode);
void ClearPowerAndFlow(THydraulic &h, int mode);
inline void AddPowerAndFlow(THydraulic &h, float power, float flow, int mode)
{
    ModeData &d = h.Modes[size_t(mode & 1)];
    d.Power += power;
    d.Volume += flow;
}

// The text of the lowest error bit, with the type it names; empty without
// errors.
QString GetErrorText(const THydraulic &h);

// What an error bit of the element means and where to mend it, with the
// figures of its calculation ("IDS_HYDRAULICERRORNOTE+" and the bit): the
// note of the bit's error-list entry.
QString HydraulicErrorNote(const THydraulic &h, int bit);

// The checker kind of the medium error bit. The other bits n are kind
// 23 + n; 23 + 17 is the kind of failed item calculations.
constexpr qint32 MediumErrorCheckerKind = 41;
// The checker kind of the bit of a pipe that no size fits (23 + 18 is the
// medium error's).
constexpr qint32 TubeSizeNoneCheckerKind = 54;
// The checker kind of the bit of a pipe size its type does not have.
constexpr qint32 TubeSizeUnknownCheckerKind = 55;

// The checker kind of a presetting that leaves more than
// PresettingTolerance of the pressure to throttle unbalanced.
constexpr qint32 PresettingImbalanceCheckerKind = MsgPresettingImbalance;
// The share of the pressure to throttle that a presetting may leave
// unbalanced before the checker tells: the tolerance that the presetting
// search itself allows the most throttling position.
constexpr float PresettingTolerance = 0.1f;

// The presetting valve of an element: the first valve in a presetting mode
// whose position has been calculated in the mode; -1 when none.
int PresettingValve(const THydraulic &h, int mode);
// What a presetting valve leaves unbalanced in a mode: the pressure it has to
// throttle (AvailablePressure - TotalPressureLoss) less its own loss at the
// chosen position. Positive when pressure is left over, negative when the
// valve throttles more than that; 0 without a presetting valve.
float GetPresettingImbalance(const THydraulic &h, int mode);
// Whether that is more than PresettingTolerance of the pressure to throttle.
bool HasPresettingImbalance(const THydraulic &h, int mode);
// The text of that for a user: the mode, the position and what is left
// over, or, when the figure is negative, what is missing; empty without a
// presetting valve.
QString PresettingImbalanceText(const THydraulic &h, int mode);

// One consistency-checker entry of an element's error bit: kind 23 + bit,
// MediumErrorCheckerKind for the medium error, TubeSizeNoneCheckerKind and
// TubeSizeUnknownCheckerKind for the pipe size bits.
struct HydraulicErrorEntry {
    qint32 Kind = 0;
    qint16 ItemType = 0;
    qint32 GroupID = 0;
    QString Name;
    qint32 RecordKind = 0;
    qint32 GraphRecord = -1;
    QString Caption;
};
// The error bits ReportErrors reports: all of them, or the open network
// calculation's mode's.
inline qint32 ReportedErrorBits(const THydraulic &h, const HydraulicCalcContext &context)
{
    qint32 bits = h.CalcErrors;
    if (context.NetworkOpen)
        bits &= context.StreamIndex == 1 ? CoolingErrorMask : HeatingErrorMask;
    return bits;
}
// The entries of the element's error bits, masked by the mode while a
// network calculation is open, and one entry for each such mode whose
// presetting leaves too much unbalanced (its caption the position and what
// is left). The caption is the radiator's name text for
// radiators (the caller passes it), else empty.
QList<HydraulicErrorEntry> ReportErrors(const THydraulic &h, qint16 itemType, qint32 groupID, const QString &name,
                                        qint32 recordKind, qint32 graphRecord, const QString &radiatorName,
                                        const HydraulicCalcContext &context);
// Whether ReportErrors has anything to report for the element: an error bit
// or a presetting left unbalanced. The network calculation files its entries
// only for such elements.
bool HasReportedErrors(const THydraulic &h, const HydraulicCalcContext &context);

// One value text of the network views; options loses its "auto" flag, and
// gains it when column 3 shows an automatic size.
QString GetNetworkValueText(const THydraulic &h, int column, int mode, TStringOptionsClass &options,
                            const TProjektOptions *projectOptions);
