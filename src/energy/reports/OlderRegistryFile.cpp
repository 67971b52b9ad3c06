/*
 * Builds the registry XML in memory and writes it to disk as a separate step, so the first
 * function can refuse without touching a file. The building is calculated, its system sums are
 * checked for gaps, and only then is the XML filled in, with the PDF supplied through a callback.
 * Refusal lines travel back to the writing function, which shows them to the user.
 */
#include "OlderRegistryFile.h"

#include "CertificateReportMaker.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"
#include "model/buildings/Building.h"
#include "platform/Xml.h"
#include "storage/DataModuleForm.h"
#include "storage/ProgramOptions.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektOptions.h"

#include <QFileInfo>
#include <QSaveFile>

QByteArray OlderRegistryDocument(const CertificateReportRequest &request, const QString &programVersion,
                                 QStringList *refusal)
{
    if (!request.WorkBuilding)
        return {};
    ProjectContext context = CurrentProjectContext();
    // The rest of the context, the options included, stays that of the current project; only the
    // container comes from the request.
    context.Project = request.Container;
    Building &building = *request.WorkBuilding;
    building.Calculate(context, true, true);
    // Stands in when the context has no project options, so the gap check and rule set choice need
    // no null test.
    const TProjektOptions defaults;
    const TProjektOptions &options = context.ProjektOptions ? *context.ProjektOptions : defaults;
    // The registry takes the certificate's primary energy and class: a sum
    // that lacks a part has neither, so no sheet is written of it.
    if (const QStringList gaps = building.SystemSumGapLines(building.GetSystemSumGaps(&options, request.Container));
        !gaps.isEmpty()) {
        if (refusal)
            *refusal = gaps;
        return {};
    }
    // Rule set 1 gives "1.1" and passes 0 to the XML writer; any other value gives "2.0" and
    // passes 1.
    const bool version2 = options.GetCertificateRuleSet() != 1;
    XmlDocument document;
    document.Create(QStringLiteral("adatlap"));
    XmlNode root = document.DocumentElement();
    root.SetAttribute(QStringLiteral("tipus"), QStringLiteral("ET"));
    root.SetAttribute(QStringLiteral("verzio"), version2 ? QStringLiteral("2.0") : QStringLiteral("1.1"));
    Building::RegistryXmlInputs inputs;
    inputs.Options = context.ProjektOptions;
    inputs.Project = request.Container;
    inputs.ProgramVersion = programVersion;
    // Captures locals by reference, so it must not be called after this function returns.
    inputs.CertificatePdf = [&]() -> QByteArray {
        CertificateReportRequest older = request;
        // Clearing the unit on a copy leaves the caller's request unchanged.
        older.Unit = nullptr;
        const std::unique_ptr<TBReport> report = MakeCertificateReport(older);
        QByteArray pdf;
        if (!report || !report->ExportPDF(nullptr, pdf))
            return {};
        const QString merge = context.ProgramOptions ? context.ProgramOptions->PDFMergeProgram : QString();
        const QString folder =
            request.Container ? QFileInfo(request.Container->GetFileName(false)).absolutePath() : QString();
        return building.MergePDFs(pdf, merge, folder);
    };
    building.WriteRegistryXML(root, version2 ? 1 : 0, inputs);
    return document.Save("utf-8", true);
}

bool WriteOlderRegistryFile(const QString &fileName, const CertificateReportRequest &request,
                            const QString &programVersion)
{
    QStringList refusal;
    const QByteArray bytes = OlderRegistryDocument(request, programVersion, &refusal);
    // A null building also yields no bytes but leaves this list empty, so it ends in the write
    // error below.
    if (!refusal.isEmpty()) {
        ShowMessageBox(nullptr,
                       Languages().TextOrKey(QStringLiteral("IDS_REGISTRYSUMINCOMPLETE")) + QLatin1Char('\n') +
                           refusal.join(QLatin1Char('\n')),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    QSaveFile file(fileName);
    // The tests run in order: empty bytes stop before the file is opened, and a short write stops
    // before the commit.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowMessageBox(nullptr,
                       Languages().TextOrKey(QStringLiteral("IDS_REGISTRYFILEWRITEERROR")) + QLatin1Char(' ') +
                           fileName + QStringLiteral(": ") + file.errorString(),
                       MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    return true;
}
