/*
 * Runs the two exports of a bill of materials, to a cost-estimate file and to the clipboard. Both
 * first let the user choose lines, which leaves the choice in the bill's Selected flags, then
 * rewind the bill and write it. The services replace the chooser, file choice and decimal
 * separator where they are set. Their result tells whether output was written, not whether the
 * later steps went through.
 */
#include "UsedMaterialExports.h"

#include "UsedMaterialsExportForm.h"

#include "model/usedmaterial/UsedMaterial.h"

#include "app/StatusText.h"
#include "core/ClipboardStream.h"
#include "core/FloatFormat.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/TextHelpers.h"
#include "storage/EstimateProgram.h"
#include "storage/ProgramOptions.h"

namespace {

// False covers both a cancelled chooser and an empty choice, so the callers just stop. The count
// is read only after the chooser has set the flags.
bool ChooseUsedMaterialLines(QWidget *owner, TUsedMaterial &bill, const TUsedMaterialExportServices &services)
{
    const bool ok = services.Choose ? services.Choose(owner, bill) : RunUsedMaterialsExportForm(owner, bill);
    if (!ok)
        return false;
    // Nothing chosen: nothing is written and no dialog follows, which is
    // said.
    if (bill.SelectedCount() == 0) {
        ShowMessageBox(owner, Languages().TextOrKey(QStringLiteral("IDS_USEDMATERIALNONECHOSEN")),
                       MB_ICONINFORMATION | MB_OK, services.Caption);
        return false;
    }
    return true;
}

} // namespace

bool ExportUsedMaterialsForEstimate(QWidget *owner, TUsedMaterial &bill, const TProgramOptions &options,
                                    const TUsedMaterialExportServices &services)
{
    if (!ChooseUsedMaterialLines(owner, bill, services))
        return false;
    // Without a ChooseFile function the name is empty, and the export ends here as it does on a
    // cancel.
    const QString fileName = services.ChooseFile ? services.ChooseFile(owner) : QString();
    if (fileName.isEmpty() || !CheckNotProjectFileName(fileName))
        return false;
    bill.Rewind();
    QString error;
    // A default QChar is null, which is how an unset DecimalPoint selects the user's own
    // separator.
    const QChar point = services.DecimalPoint.isNull() ? UserDecimalSeparator() : services.DecimalPoint;
    if (!bill.WriteEstimateFile(fileName, point, &error)) {
        ShowMessageBox(owner,
                       SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_ESTIMATEFILEERROR")),
                                  {FormatArg(fileName), FormatArg(error)}),
                       MB_ICONEXCLAMATION | MB_OK, services.Caption);
        return false;
    }
    ShowStatusText(owner, SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_STATUSWROTEFILE")), {fileName}));
    // This follows the write because uncoded lines do not stop the export; the message gives their
    // number and the number of chosen lines, such as 3 and 10.
    if (const qint32 uncoded = bill.SelectedWithoutCode(); uncoded > 0)
        ShowMessageBox(owner,
                       SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_USEDMATERIALNOCODECOUNT")),
                                  {FormatArg(qint64(uncoded)), FormatArg(qint64(bill.SelectedCount()))}),
                       MB_ICONINFORMATION | MB_OK, services.Caption);
    if (options.EstimateProgram.isEmpty())
        return true;
    // The question is asked only when the option wants it; otherwise the program starts at once.
    // Any answer but yes still counts as a finished export.
    if (options.EstimateProgramStartQuestion &&
        ShowMessageBox(owner, Languages().TextOrKey(QStringLiteral("IDS_ESTIMATEPROGRAMSTART")),
                       MB_YESNO | MB_ICONQUESTION, services.Caption) != IDYES)
        return true;
    // A program that does not start is said, not passed over: the user
    // would otherwise wait for it.
    if (!StartEstimateProgram(options, fileName, &error))
        ShowMessageBox(owner, error, MB_ICONEXCLAMATION | MB_OK, services.Caption);
    // The file exists by now, so a program that failed to start does not turn the result into
    // false.
    return true;
}

bool ExportUsedMaterialsToClipboard(QWidget *owner, TUsedMaterial &bill, const TUsedMaterialExportServices &services)
{
    if (!ChooseUsedMaterialLines(owner, bill, services))
        return false;
    bill.Rewind();
    TClipboardStream stream(false, false);
    bill.WriteToClipboard(stream);
    // The flush comes before the status line reports the lines as copied.
    stream.Flush(0);
    ShowStatusText(owner, SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_STATUSBILLCLIPBOARD")),
                                     {qint64(bill.SelectedCount())}));
    return true;
}
