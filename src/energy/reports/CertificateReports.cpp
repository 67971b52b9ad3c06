/*
 * Keeps one maker function in the program's state and asks it for the certificate document, so
 * that whoever wants one needs no knowledge of the report classes.
 */
#include "CertificateReports.h"

#include "core/Languages.h"
#include "core/Messages.h"
#include "core/ProgramState.h"

namespace {

struct CertificateReportMakerSlot {
    CertificateReportMaker Maker;
};

} // namespace

void RegisterCertificateReportMaker(CertificateReportMaker maker)
{
    Program().Slot<CertificateReportMakerSlot>().Maker = std::move(maker);
}

std::unique_ptr<TBReport> CreateCertificateReport(QObject *owner, const CertificateReportRequest &request)
{
    const CertificateReportMaker &maker = Program().Slot<CertificateReportMakerSlot>().Maker;
    // An empty std::function would throw when called, so it is tested first.
    std::unique_ptr<TBReport> report = maker ? maker(request) : nullptr;
    if (!report)
        ShowMessageBox(owner, Languages().TextOrKey(QStringLiteral("IDS_NOCERTIFICATEREPORT")),
                       MB_ICONEXCLAMATION | MB_OK);
    return report;
}
