// The print kinds of materials and structures.

#include "PrintingForm.h"

#include "reports/MaterialReport.h"
#include "reports/PanelReport.h"

#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SafeFormat.h"
#include "core/ProgramState.h"
#include "storage/DataModuleForm.h"

namespace {

bool CheckPanelHasData(TDataModuleForm &container, const Reference &reference)
{
    if (!container.FindItem(qint16(reference.TypeCode), reference.GroupID, reference.Name))
        return false;
    Panel panel(Program().ProjektOptions);
    if (!panel.LoadFromRecord(container))
        return false;
    if (panel.HasData())
        return true;
    ShowMessageBox(nullptr, SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_PANELNOTCOMPLETTED")), {reference.Name}),
                   MB_ICONEXCLAMATION | MB_OK);
    return false;
}

} // namespace

void RegisterFabricPrintKinds()
{
    using C = TPrintKindControl;
    using O = TPrintingOptions;
    TPrintKind materials;
    materials.Kind = 1;
    materials.GroupType = ItemCode::MaterialGroup;
    materials.ItemType = ItemCode::Material;
    materials.Controls = {{C::TableRadio, 0}, {C::DetailRadio, 1}, {C::PartBox, 3, &O::MaterialDiagram, true, {}}};
    materials.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                                const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<TMaterialReport>(references, container, margins);
    };
    RegisterPrintKind(std::move(materials));

    TPrintKind structures;
    structures.Kind = 2;
    structures.GroupType = ItemCode::PanelGroup;
    structures.ItemType = ItemCode::Panel;
    structures.Controls = {
        {C::TableRadio, 0},
        {C::DetailRadio, 1},
        {C::PartBox, 6, &O::PanelReport, true, {}},
        {C::PartBox, 3, &O::PanelDiagram, true, {}},
        {C::PartBox, 33, &O::PanelUAssessment, true, {}},
        {C::PartBox, 40, &O::ThermalBridgePict, true, {}},
        {C::PartBox, 5, &O::PanelLayers, true, {}},
        {C::PartBox, 31, &O::PanelThermalBridges, true, {}},
        {C::PanelTypesList, 0, nullptr, true, {3}},
    };
    structures.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                                 const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<TPanelReport>(references, container, margins);
    };
    structures.CheckItem = CheckPanelHasData;
    RegisterPrintKind(std::move(structures));
}
