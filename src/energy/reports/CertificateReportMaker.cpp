/*
 * Builds the certificate document that a request describes and picks the structures for its
 * sheets. A request with a unit gives the zone report, one without it the report of the whole
 * building. The maker is handed on by registration, so callers need not know the concrete classes.
 */
#include "CertificateReportMaker.h"

#include "ETReport.h"
#include "ETZoneReport.h"

#include "core/ItemKinds.h"
#include "model/buildings/Building.h"
#include "model/tables/EnvelopeRows.h"
#include "storage/DataModuleForm.h"

#include <set>

// Null without a building. The report refers to the building rather than owning it, so the
// building must outlive it.
std::unique_ptr<TBReport> MakeCertificateReport(const CertificateReportRequest &request)
{
    if (!request.WorkBuilding)
        return nullptr;
    std::unique_ptr<TCertificateReportBase> report;
    if (request.Unit)
        report = std::make_unique<TETZoneReport>(request.Unit, *request.WorkBuilding, request.Buildings,
                                                 request.SelectedStructures, request.Container, request.Margins,
                                                 request.ProjektData);
    else
        report = std::make_unique<TETReport>(*request.WorkBuilding, request.Buildings, request.SelectedStructures,
                                             request.Container, request.Margins);
    report->PdfKeywords = request.Keywords.toUtf8();
    return report;
}

void RegisterCertificateReports()
{
    RegisterCertificateReportMaker(MakeCertificateReport);
}

// Panels are matched by name and keep the project's order: rows Wall, Wall, Roof with panels Roof,
// Floor, Wall give Roof, Wall.
std::vector<Reference> BoundingStructures(Building &building, TDataModuleForm &project, const TProjektOptions *options)
{
    std::vector<EnergeticTableItem> rows;
    building.FillEnergeticTable(project, rows, false, true, options);
    std::set<QString> names;
    for (const EnergeticTableItem &row : rows)
        names.insert(row.Name);
    QList<Reference> panels;
    project.ListItems(ItemCode::Panel, panels);
    std::vector<Reference> structures;
    for (Reference panel : std::as_const(panels)) {
        if (!names.count(panel.Name))
            continue;
        panel.TypeCode = quint16(ItemCode::Panel);
        structures.push_back(panel);
    }
    return structures;
}
