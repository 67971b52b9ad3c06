#pragma once

#include "reports/Report.h"

#include "core/DBItem.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Building;
class BuildingsTable;
class TDataModuleForm;
class TETZone;
class TProjektData;

// What the certificate wizard hands the certificate document: the work
// building, the buildings table, the structures chosen for the document, the
// project container and the page margins; under the 2023 rules also the
// certification unit (null under the older rules, which make the building's
// document) and the keywords text of the PDF; the project's data give the
// client's lines of the unit's certificate head.
struct CertificateReportRequest {
    Building *WorkBuilding = nullptr;
    const BuildingsTable *Buildings = nullptr;
    std::vector<Reference> SelectedStructures;
    TDataModuleForm *Container = nullptr;
    TMarginsMM Margins;
    TETZone *Unit = nullptr;
    QString Keywords;
    const TProjektData *ProjektData = nullptr;
};

// The certificate documents (the building's under the older rules, the
// unit's calculation report and certificate under the 2023 rules) are made
// by the certificate reports, which register their maker at start-up; the
// wizard only asks for one.
using CertificateReportMaker = std::function<std::unique_ptr<TBReport>(const CertificateReportRequest &request)>;
void RegisterCertificateReportMaker(CertificateReportMaker maker);
// The document for the request; null, after telling the user, when no maker
// is registered or the maker made none.
std::unique_ptr<TBReport> CreateCertificateReport(QObject *owner, const CertificateReportRequest &request);
