/*
 * Adds the energy certificate as a second mode to the print dialog's row for buildings.
 * Registration takes the existing building row, ties its controls to the report mode, puts a radio
 * button before and after them and wraps the function that creates the report. When a report is
 * asked for, the print mode set at that moment decides between the wrapped function and the
 * certificate. The certificate is built from the project record of the one chosen building, and
 * the report takes over the objects loaded for it.
 */
#include "BuildingPrintKinds.h"

#include "CertificateReportMaker.h"
#include "ETReport.h"
#include "ETZoneReport.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingsTable.h"
#include "model/buildings/reports/BuildingReport.h"
#include "reports/PrintingOptions.h"
#include "storage/DataModuleForm.h"
#include "storage/ProjectContext.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

namespace {

TPrintKindControl BuildingModeRadio(int caption, int mode)
{
    TPrintKindControl control;
    control.Kind = TPrintKindControl::ModeRadio;
    control.Caption = caption;
    control.Mode = mode;
    return control;
}

// The energy certificate of the one chosen building; null, after telling
// the user, when the choice is not one building or it does not load.
std::unique_ptr<TBReport> BuildingCertificate(const std::vector<Reference> &references, TDataModuleForm *container,
                                              const TMarginsMM &margins, const TProjektData *projektData)
{
    if (references.size() != 1 || !container) {
        ShowMessageBox(nullptr, Languages().TextOrKey(QStringLiteral("IDS_CERTIFICATEONEBUILDING")),
                       MB_ICONEXCLAMATION | MB_OK);
        return nullptr;
    }
    ProjectContext context = CurrentProjectContext();
    context.Project = container;
    const Reference &chosen = references.front();
    auto building = std::make_unique<Building>(context.ProjektOptions, context.ProgramOptions);
    if (!container->FindItem(ItemCode::Building, chosen.GroupID, chosen.Name))
        return nullptr;
    // FindItem has made the building's record current, so CurrentItemID is its number and the load
    // below reads the same record; no other search may come between them.
    building->SetNameAndID(chosen.Name, container->CurrentItemID());
    // A damaged record was reported by its reader.
    if (!building->LoadFromRecord(*container))
        return nullptr;
    building->CollectRooms(*container);
    auto buildings = std::make_unique<BuildingsTable>(context);
    std::vector<Reference> structures = BoundingStructures(*building, *container, context.ProjektOptions);
    std::unique_ptr<TCertificateReportBase> report;
    // Under the new norm the certificate is made for the building's unit record 0 and gets the
    // project data; the older one takes the building itself and no project data.
    if (context.ProjektOptions && context.ProjektOptions->IsNewEPBDNorm())
        report = std::make_unique<TETZoneReport>(ETZoneRecord(*building, 0), *building, buildings.get(),
                                                 std::move(structures), container, margins, projektData);
    else
        report = std::make_unique<TETReport>(*building, buildings.get(), std::move(structures), container, margins);
    // The header is the print dialog's, which offers the certificate's own
    // (CertificateTitle).
    report->OwnedBuilding = std::move(building);
    // The report was constructed with the building and a pointer to the table. Moving the
    // unique_ptrs leaves both objects at their addresses, so they stay valid while the report owns
    // them.
    report->OwnedBuildings = std::move(buildings);
    return report;
}

// The certificate's header for the chosen building, as the certificate
// wizard offers it: kept in the project under the building's number.
TPrintModeTitle CertificateTitle(const std::vector<Reference> &chosen, TDataModuleForm *container)
{
    TPrintModeTitle title;
    title.Kind = -1;
    // 1 is the fallback: with nothing chosen, no container or a record that does not load, the
    // title text is IDS_ETDOCTITLE and SubKind is left as constructed.
    qint16 calcMode = 1;
    if (!chosen.empty() && container && container->FindItem(ItemCode::Building, chosen.front().GroupID, chosen.front().Name)) {
        const ProjectContext context = CurrentProjectContext();
        Building building(context.ProjektOptions, context.ProgramOptions);
        building.SetNameAndID(chosen.front().Name, container->CurrentItemID());
        if (building.LoadFromRecord(*container)) {
            title.SubKind = building.GetID();
            calcMode = building.CalcMode;
        }
    }
    title.Default = Languages().TextOrKey(calcMode == 1 ? QStringLiteral("IDS_ETDOCTITLE") : QStringLiteral("IDS_ETDOCTITLE2"));
    return title;
}

} // namespace

void RegisterBuildingPrintKinds(std::function<const TProjektData *()> projektData)
{
    TPrintKind kind = BuildingPrintKind();
    // The building report's parts stand under its radio; the certificate
    // takes the certificate's printing options.
    for (TPrintKindControl &control : kind.Controls)
        control.NeedsMode = BuildingReportMode;
    // The radios are added after the loop so that they do not get NeedsMode themselves, which
    // would tie the certificate's radio to the report mode.
    kind.Controls.insert(kind.Controls.begin(), BuildingModeRadio(41, BuildingReportMode));
    kind.Controls.push_back(BuildingModeRadio(42, BuildingCertificateMode));
    // The copy is needed because the member is replaced below; the new function falls back on it
    // outside the certificate mode and when there are no references.
    const auto report = kind.CreateReport;
    kind.CreateReport = [report, projektData](const std::vector<Reference> *references, TDataModuleForm *container,
                                              const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        // projectData is called for each certificate, so it gives the data of that moment; without
        // a function the certificate gets null.
        if (CurrentPrintSettings().PrintMode == BuildingCertificateMode && references)
            return BuildingCertificate(*references, container, margins, projektData ? projektData() : nullptr);
        return report(references, container, margins);
    };
    kind.ModeTitle = [](int mode, const std::vector<Reference> &chosen, TDataModuleForm *container) {
        return mode == BuildingCertificateMode ? CertificateTitle(chosen, container) : TPrintModeTitle();
    };
    RegisterPrintKind(std::move(kind));
}
