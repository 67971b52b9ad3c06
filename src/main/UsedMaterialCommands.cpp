/*
 * Turns three menu actions into one sequence: build a bill of materials, hand it to the action's
 * output function, and explain an empty result. The bill is built afresh for each run and dies
 * with it, so nothing is cached between commands. RunUsedMaterialCommand owns that sequence, and
 * the registered handlers differ in the output they pass in. The two exports also receive the
 * dialogs they need as callbacks, which keeps window placement and file choice on this side.
 */
#include "UsedMaterialCommands.h"

#include "app/checker/GlobalMessages.h"
#include "app/dialogs/ModalRunner.h"
#include "app/startup/FileDialogs.h"
#include "ui/printing/PrintPreviewForm.h"
#include "app/startup/MainForm.h"
#include "app/startup/ShellServices.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "hydraulics/network/HydraulicCalc.h"
#include "hydraulics/network/Network.h"
#include "model/usedmaterial/UsedMaterial.h"
#include "ui/printing/usedmaterial/UsedMaterialExports.h"
#include "ui/printing/usedmaterial/UsedMaterialsExportForm.h"
#include "ui/printing/usedmaterial/UsedMaterialsPrintingForm.h"
#include "storage/DeviceDBStore.h"
#include "storage/ProgramOptions.h"
#include "ui/network/forms/NetworkCalculationService.h"

#include <optional>

namespace {

// The bill for one action: the calculated network's in network mode, the
// whole project's otherwise (after the checker has collected what the
// rounds' fields read). fromNetwork tells which.
std::optional<TUsedMaterial> BuildUsedMaterialBill(TMainForm &mainForm, bool &fromNetwork)
{
    fromNetwork = false;
    if (!Program().Project)
        return std::nullopt;
    TDeviceDataModuleForm *store = Program().DeviceDatabase.get();
    // Network mode alone does not decide it. If CalculatedNetworkOf yields no Network, control
    // falls through to the project bill with fromNetwork still false, so the later message matches
    // the bill that was really built.
    if (mainForm.NetworkMode)
        if (const CalculatedNetworkAccess calculated = CalculatedNetworkOf(mainForm); calculated.Network) {
            fromNetwork = true;
            // The callback refers to the local calculated, so it is valid only during this call.
            return TUsedMaterial::TUsedMaterialForNetwork(
                [&](TUsedMaterial &bill) { calculated.Network->AddUsedMaterials(calculated.Context->GraphItems, bill); },
                store);
        }
    // The flags are cleared before CollectMissing fills them, and both steps precede the bill that
    // reads the result. The network branch has returned by now and leaves this global state alone.
    GlobalMessages().ResetCollectedFlags();
    GlobalMessages().ResetRoundFlags();
    GlobalMessages().ResetOneTubeFlags();
    GlobalMessages().CollectMissing();
    return TUsedMaterial(*Program().Project, store);
}

// Calls output with a non-empty bill, inside the document language scope. The bill is destroyed
// when the guarded block ends, so output must not keep a reference to it. Without a project, empty
// stays false and the command ends silently.
void RunUsedMaterialCommand(TMainForm &mainForm, const std::function<void(TUsedMaterial &)> &output)
{
    bool empty = false;
    bool fromNetwork = false;
    {
        // Texts that follow the document language are made in it.
        DocumentOutputScope documentOutput;
        Guarded(&mainForm, [&] {
            std::optional<TUsedMaterial> bill = BuildUsedMaterialBill(mainForm, fromNetwork);
            if (!bill)
                return;
            // An empty bill has no document to open.
            empty = bill->Count() == 0;
            if (empty)
                return;
            // Cycles are a warning, one per line; the output still runs once the box is closed.
            if (!bill->PieceListCycles.isEmpty())
                ShowMessageBox(&mainForm, bill->PieceListCycles.join(QLatin1Char('\n')), MB_ICONEXCLAMATION | MB_OK);
            output(*bill);
        });
    }
    // Why there is none is said in the user's language, not the document's.
    if (empty)
        ShowMessageBox(&mainForm,
                       Languages().TextOrKey(fromNetwork ? QStringLiteral("IDS_USEDMATERIALEMPTYNETWORK")
                                                         : QStringLiteral("IDS_USEDMATERIALEMPTYPROJECT")),
                       MB_ICONINFORMATION | MB_OK);
}

TUsedMaterialExportServices UsedMaterialServices(TMainForm &mainForm)
{
    TUsedMaterialExportServices services;
    services.Caption = mainForm.windowTitle();
    services.Choose = [](QWidget *owner, TUsedMaterial &bill) {
        return RunUsedMaterialsExportForm(owner, bill, [](QDialog &dialog) { return RunModalPlaced(dialog); });
    };
    services.ChooseFile = [](QWidget *owner) {
        TFileDialog dialog(TFileDialog::Save);
        // Offered as every document is: "<project> - <kind>".
        dialog.FileName = SuggestedOutputFileName(Languages().TextOrKey(QStringLiteral("IDS_USEDMATERIALPRINTTITLE")),
                                                  QStringLiteral(".csvep"));
        dialog.DefaultExt = QStringLiteral("csvep");
        dialog.Filter = Languages().TextOrKey(QStringLiteral("IDS_ESTIMATEFILEFILTER"));
        dialog.OverwritePrompt = true;
        dialog.PathMustExist = true;
        // Cancelling gives an empty string, not the name suggested above, so the caller can tell
        // it from a choice.
        return dialog.Execute(owner) ? dialog.FileName : QString();
    };
    return services;
}

} // namespace

void RegisterUsedMaterialCommands()
{
    RegisterShellCommand(QStringLiteral("UsedMaterialsPrintAction"), [](TMainForm &mainForm) {
        RunUsedMaterialCommand(mainForm, [&](TUsedMaterial &bill) {
            PrintUsedMaterials(&mainForm, bill, [](QDialog &dialog) { return RunModalPlaced(dialog); });
        });
    });
    RegisterShellCommand(QStringLiteral("UsedMaterialsExportAction"), [](TMainForm &mainForm) {
        RunUsedMaterialCommand(mainForm, [&](TUsedMaterial &bill) {
            ExportUsedMaterialsToClipboard(&mainForm, bill, UsedMaterialServices(mainForm));
        });
    });
    RegisterShellCommand(QStringLiteral("UsedMaterialsExportToFileAction"), [](TMainForm &mainForm) {
        RunUsedMaterialCommand(mainForm, [&](TUsedMaterial &bill) {
            // Program options may be absent, so a default set stands in and the export has a real
            // object to read.
            const TProgramOptions options = Program().ProgramOptions ? *Program().ProgramOptions : TProgramOptions();
            ExportUsedMaterialsForEstimate(&mainForm, bill, options, UsedMaterialServices(mainForm));
        });
    });
}
