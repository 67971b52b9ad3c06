// The print kinds of the floor-heating circuits and the one-pipe rounds: the
// table and detail radios, the parts of the detailed report with their
// column buttons.

#include "EmitterPrintKinds.h"

#include "CircuitReports.h"

#include "reports/PrintKinds.h"

#include "core/ItemKinds.h"

namespace {

// Builds the description of one circuit print kind; the report class and the arguments are all
// that differ between the two kinds, so a change to the controls here reaches both. partsCaption
// is used for two numbers, itself and the next one, so neither may fall on the fixed 21, 22 and
// 23: a value from 20 to 23 would collide.
template <class Report>
TPrintKind CircuitPrintKind(qint16 kind, qint16 groupType, qint16 itemType, const char *title, const char *layout,
                            int partsCaption, bool TPrintingOptions::*parts, const char *partTitle,
                            const char *partLayout, bool TPrintingOptions::*hydraulic,
                            bool TPrintingOptions::*resists)
{
    using C = TPrintKindControl;
    TPrintKind row;
    row.Kind = kind;
    row.GroupType = groupType;
    row.ItemType = itemType;
    // The parts (n) with their columns (n + 1), the hydraulic data (21), its
    // local resistances (22) and their columns (23).
    row.Controls = {PrintKindRadio(C::TableRadio, 0),
                    PrintKindRadio(C::DetailRadio, 1),
                    PrintKindColumns(2, title, layout, true),
                    PrintKindPart(partsCaption, parts),
                    PrintKindColumns(partsCaption + 1, partTitle, partLayout, false, {partsCaption}),
                    PrintKindPart(21, hydraulic),
                    PrintKindPart(22, resists, {21}),
                    PrintKindColumns(23, "ResistItemsTitle", "ResistTableReport", false, {21, 22})};
    // The lambda captures nothing, so it can be kept after this function has returned; the report
    // class is fixed by the template. Each call makes a new report that belongs to the caller.
    row.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                          const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<Report>(references, container, margins);
    };
    return row;
}

} // namespace

void RegisterEmitterPrintKinds()
{
    using O = TPrintingOptions;
    // Registered together with the kinds, so one call sets up both the kinds and the strings their
    // reports print.
    RegisterCircuitReportTexts();
    // 24 gives the radiators' part control 24 and its columns 25, just above the fixed numbers.
    RegisterPrintKind(CircuitPrintKind<TOneTubeRoundReport>(
        FactoryType::OneTubeRound, ItemCode::OneTubeRoundGroup, ItemCode::OneTubeRound, "OneTubeRoundItemsTitle",
        "OneTubeRoundTableReport", 24, &O::OneTubeRoundRadiators, "RoundRadiatorsTitle", "RoundRadiatorsTableReport",
        &O::OneTubeRoundHydraulic, &O::OneTubeRoundResists));
    // 19 gives the fields' part control 19 and its columns 20, just below the fixed 21.
    RegisterPrintKind(CircuitPrintKind<TFloorHeatingReport>(
        FactoryType::FloorHeatingRound, ItemCode::FloorHeatingRoundGroup, ItemCode::FloorHeatingRound,
        "FloorHeatRoundItemsTitle", "FloorHeatRoundTableReport", 19, &O::FloorHeatingFields, "RoundFloorFields",
        "RoundFloorFieldsTableReport", &O::FloorHeatingHydraulic, &O::FloorHeatingResists));
}
