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
    // The structure's name always reaches the user, even from a text without
    // its place holder.
    const QString text = Languages().TextOrKey(QStringLiteral("IDS_PANELNOTCOMPLETTED"));
    ShowMessageBox(nullptr,
                   text.contains(QLatin1String("%s")) ? SafeFormat(text, {reference.Name})
                                                       : text + QLatin1Char(' ') + reference.Name,
                   MB_ICONEXCLAMATION | MB_OK);
    return false;
}

TPrintKindControl Columns(int caption, const char *title, const char *layout, bool table, std::vector<int> boxes = {},
                          std::function<void(TListHeaderFormat &)> fallback = {})
{
    TPrintKindControl control;
    control.Kind = TPrintKindControl::ColumnButton;
    control.Caption = caption;
    control.Title = QString::fromLatin1(title);
    control.LayoutName = QString::fromLatin1(layout);
    control.NeedsTable = table;
    control.NeedsDetail = !table;
    control.NeedsBoxes = std::move(boxes);
    control.Fallback = std::move(fallback);
    return control;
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
    materials.Controls = {{C::TableRadio, 0}, {C::DetailRadio, 1}, Columns(2, "MaterialItemsTitle", "MaterialTableReport", true),
                          {C::PartBox, 3, &O::MaterialDiagram, true, {}}};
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
        Columns(2, "PanelItemsTitle", "PanelTableReport", true),
        {C::PartBox, 6, &O::PanelReport, true, {}},
        {C::PartBox, 3, &O::PanelDiagram, true, {}},
        {C::PartBox, 33, &O::PanelUAssessment, true, {}},
        {C::PartBox, 40, &O::ThermalBridgePict, true, {}},
        {C::PartBox, 5, &O::PanelLayers, true, {}},
        Columns(4, "PanelLayersTitle", "LayerTableReport", false, {5}),
        {C::PartBox, 31, &O::PanelThermalBridges, true, {}},
        Columns(32, "ThermalBridgeCorrections", "ThermalBridgeCorrectionsReport", false, {31},
                TPanelReport::DefaultBridgeColumns),
        {C::PanelTypesList, 0, nullptr, true, {3}},
    };
    structures.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                                 const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<TPanelReport>(references, container, margins);
    };
    structures.CheckItem = CheckPanelHasData;
    RegisterPrintKind(std::move(structures));
}
