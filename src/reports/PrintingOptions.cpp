/*
 * Moves the printing switches between one record in memory and named registry values, and hands
 * out that record together with the settings of the print in hand. Reading and writing walk the
 * same table, which pairs a value name with a member pointer, so one row serves both directions.
 * The set of structure types goes its own way, because its 64 bits need two registry integers; a
 * folded 32-bit copy is written beside them. Loading and saving open the product's key first and
 * do nothing when that fails.
 */
#include "PrintingOptions.h"

#include "core/ProgramState.h"
#include "platform/Registry.h"

#include <variant>

namespace {

// Both records share one slot of the program state, so the two accessors below hand out parts of
// the same object.
struct PrintingOptionsHolder {
    TPrintingOptions Options;
    TCurrentPrintSettings Current;
};

using OptionField = std::variant<bool TPrintingOptions::*, qint32 TPrintingOptions::*>;

// The alternative held in Field decides whether a row is read and written as a boolean or as an
// integer. A member of another type needs a new alternative and a new branch in both
// ReadPrintingOptions and WritePrintingOptions.
struct OptionRow {
    const char *Name;
    OptionField Field;
};

// Every stored switch but the structure-type set, in the order of the record.
const OptionRow *OptionRows(int &count)
{
    using O = TPrintingOptions;
    // The names are the keys of values already stored, so an odd spelling such as RoomBoundaris
    // has to stay: under a changed name the stored value is not found and the default comes back.
    // The array is static, so the returned pointer outlives the call.
    static const OptionRow rows[] = {
        {"MaterialDiagram", &O::MaterialDiagram},
        {"PanelLayers", &O::PanelLayers},
        {"PanelDiagram", &O::PanelDiagram},
        {"PanelReport", &O::PanelReport},
        {"PanelThermalBridges", &O::PanelThermalBridges},
        {"PanelUAssessment", &O::PanelUAssessment},
        {"ThermalBridgePict", &O::ThermalBridgePict},
        {"RoomBoundaris", &O::RoomBoundaris},
        {"RoomHeating", &O::RoomHeating},
        {"RoomCooling", &O::RoomCooling},
        {"RoomDiagram", &O::RoomDiagram},
        {"RoomCovering", &O::RoomCovering},
        {"BuildingRooms", &O::BuildingRooms},
        {"BuildingHeating", &O::BuildingHeating},
        {"BuildingCooling", &O::BuildingCooling},
        {"BuildingEnergetic", &O::BuildingEnergetic},
        {"BuildingDiagram", &O::BuildingDiagram},
        {"BuildingBoundaris", &O::BuildingBoundaris},
        {"BuildingConsumptions", &O::BuildingConsumptions},
        {"BuildingHeatMass", &O::BuildingHeatMass},
        {"BuildingRenewable", &O::BuildingRenewable},
        {"BuildingRatingEP", &O::BuildingRatingEP},
        {"AlterSystemsPrices", &O::AlterSystemsPrices},
        {"ETReportFirstPagedtSummerLimit", &O::ETReportFirstPagedtSummerLimit},
        {"ETReportFirstPagedtSummerComment", &O::ETReportFirstPagedtSummerComment},
        {"ETReportFirstPageOtherComment", &O::ETReportFirstPageOtherComment},
        {"ETReportFirstPageSuggestion", &O::ETReportFirstPageSuggestion},
        {"ETReportPredefinedTables", &O::ETReportPredefinedTables},
        {"CompactPanelReno", &O::CompactPanelReno},
        {"FloorHeatingFields", &O::FloorHeatingFields},
        {"FloorHeatingHydraulic", &O::FloorHeatingHydraulic},
        {"FloorHeatingResists", &O::FloorHeatingResists},
        {"OneTubeRoundRadiators", &O::OneTubeRoundRadiators},
        {"OneTubeRoundHydraulic", &O::OneTubeRoundHydraulic},
        {"OneTubeRoundResists", &O::OneTubeRoundResists},
        {"ConsumerHydraulic", &O::ConsumerHydraulic},
        {"ConsumerResists", &O::ConsumerResists},
        {"HeatChangerHydraulic", &O::HeatChangerHydraulic},
        {"HeatChangerResists", &O::HeatChangerResists},
        {"HeatChangerTank", &O::HeatChangerTank},
        {"NormalSectionHydraulic", &O::NormalSectionHydraulic},
        {"NormalSectionResists", &O::NormalSectionResists},
        {"NetworkGrafDataIndex", &O::NetworkGrafDataIndex},
        {"PrintingFlagsProjektData", &O::PrintingFlagsProjektData},
        {"PrintingFlagsProjektName", &O::PrintingFlagsProjektName},
        {"PrintingFlagsPageNumber", &O::PrintingFlagsPageNumber},
        {"PrintingFlagsDate", &O::PrintingFlagsDate},
        {"PrintingFlagsNoProjekt", &O::PrintingFlagsNoProjekt},
        {"PrintingFlagsDeclaration", &O::PrintingFlagsDeclaration},
    };
    // Taken from the array itself, so a new row needs no count to be kept in step.
    count = int(sizeof rows / sizeof rows[0]);
    return rows;
}

// The older single value held bit (code mod 32), so codes 1 and 33 shared a
// bit; the two values that replace it hold one bit per code.
const QString OldPanelTypesName = QStringLiteral("PanelTypes");
const QString PanelTypesLowName = QStringLiteral("PanelTypesLow");
const QString PanelTypesHighName = QStringLiteral("PanelTypesHigh");
// The bound keeps migration from inventing codes: old bit 2 gives code 2 and not 34 as well.
constexpr int HighestPanelTypeCode = 33;

// An old bit that stood for two codes turns both on, as nothing tells which was meant. The old
// value 2 (bit 1) gives codes 1 and 33, the old value 8 (bit 3) gives code 3 alone.
std::uint64_t MigratedPanelTypes(quint32 old)
{
    std::uint64_t set = 0;
    for (int code = 0; code <= HighestPanelTypeCode; ++code)
        if (old & (quint32(1) << (code % 32)))
            set |= std::uint64_t(1) << code;
    return set;
}

// The subkey is opened from the product's key, so the order of the two calls matters; when the
// first fails the second is not tried.
bool OpenPrintingKey(TRegistry &registry)
{
    return OpenProductRegistryKey(registry) && registry.OpenKey(QStringLiteral("PrintingOptions"), true);
}

} // namespace

bool TPrintingOptions::HasPanelType(int code) const
{
    // The range test must come before the shift: shifting a 64-bit value by a negative count or by
    // 64 and more is undefined.
    return code >= 0 && code < 64 && (PanelTypes & (std::uint64_t(1) << code)) != 0;
}

void TPrintingOptions::SetPanelType(int code, bool on)
{
    // A code without a bit of its own is ignored and the set stays as it was.
    if (code < 0 || code >= 64)
        return;
    const std::uint64_t bit = std::uint64_t(1) << code;
    // Switching code 3 off in the default 121 clears the bit worth 8 and leaves 113.
    PanelTypes = on ? (PanelTypes | bit) : (PanelTypes & ~bit);
}

// The reference is to the live record: a change is seen by the next reader at once, but reaches
// the registry only through SavePrintingOptions.
TPrintingOptions &PrintingOptions()
{
    return Program().Slot<PrintingOptionsHolder>().Options;
}

TCurrentPrintSettings &CurrentPrintSettings()
{
    return Program().Slot<PrintingOptionsHolder>().Current;
}

// Overwrites each field of the record, so nothing the caller had set before survives the call.
void ReadPrintingOptions(TPrintingOptions &options, TRegistry &registry)
{
    // A fresh record supplies the defaults, so they are kept in one place, the member initialisers
    // of the struct.
    const TPrintingOptions defaults;
    int count = 0;
    const OptionRow *rows = OptionRows(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(rows[i].Name);
        if (auto *b = std::get_if<bool TPrintingOptions::*>(&rows[i].Field))
            options.*(*b) = registry.ReadBool(name).value_or(defaults.*(*b));
        else {
            auto *n = std::get_if<qint32 TPrintingOptions::*>(&rows[i].Field);
            options.*(*n) = registry.ReadInteger(name).value_or(defaults.*(*n));
        }
    }
    // One of the two halves is enough to prefer the new form; a half that is not there counts as
    // 0. The old folded value is looked at only when both are absent.
    const auto low = registry.ReadInteger(PanelTypesLowName);
    const auto high = registry.ReadInteger(PanelTypesHighName);
    // The casts through quint32 stop sign extension: a stored low half of -1 must fill 32 bits,
    // not spill ones into the upper half.
    if (low || high)
        options.PanelTypes = std::uint64_t(quint32(low.value_or(0))) | (std::uint64_t(quint32(high.value_or(0))) << 32);
    else if (const auto old = registry.ReadInteger(OldPanelTypesName))
        options.PanelTypes = MigratedPanelTypes(quint32(*old));
    else
        options.PanelTypes = TPrintingOptions::DefaultPanelTypes;
}

void WritePrintingOptions(const TPrintingOptions &options, TRegistry &registry)
{
    int count = 0;
    const OptionRow *rows = OptionRows(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(rows[i].Name);
        if (auto *b = std::get_if<bool TPrintingOptions::*>(&rows[i].Field))
            registry.WriteBool(name, options.*(*b));
        else
            registry.WriteInteger(name, options.*(*std::get_if<qint32 TPrintingOptions::*>(&rows[i].Field)));
    }
    // Codes 0 and 33, for example, are stored as low 1 and high 2. The signed casts only change
    // the type, not the bits.
    registry.WriteInteger(PanelTypesLowName, qint32(quint32(options.PanelTypes & 0xFFFFFFFFu)));
    registry.WriteInteger(PanelTypesHighName, qint32(quint32(options.PanelTypes >> 32)));
    // The folded form for older versions of the program that share the key.
    quint32 folded = 0;
    // Folding loses information: code 33 lands on bit 1, the bit of code 1. That is why the reader
    // takes this value last.
    for (int code = 0; code < 64; ++code)
        if (options.HasPanelType(code))
            folded |= quint32(1) << (code % 32);
    registry.WriteInteger(OldPanelTypesName, qint32(folded));
}

void LoadPrintingOptions()
{
    TRegistry registry;
    if (OpenPrintingKey(registry))
        ReadPrintingOptions(PrintingOptions(), registry);
}

void SavePrintingOptions()
{
    TRegistry registry;
    if (OpenPrintingKey(registry))
        WritePrintingOptions(PrintingOptions(), registry);
}

bool IsTablePrintMode()
{
    return CurrentPrintSettings().PrintMode == 0;
}

// Both tests are needed: category 0 covers the network views in general, and kind 2 picks the tree
// among them.
bool IsNetworkTreePrint()
{
    return CurrentPrintSettings().PrintCategory == 0 && CurrentPrintSettings().NetworkReportKind == 2;
}
