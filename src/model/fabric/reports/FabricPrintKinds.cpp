// The print kinds of materials and structures.

#include "FabricPrintKinds.h"
#include "reports/PrintKinds.h"

#include "model/fabric/reports/MaterialReport.h"
#include "model/fabric/reports/PanelReport.h"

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

// The table's column button: it sets the list window's own layout.
TPrintKindControl ListColumns(int caption, const char *title, const QString &listLayout)
{
    TPrintKindControl control = PrintKindColumns(caption, title, "", true);
    control.LayoutName = listLayout;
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
    materials.Controls = {PrintKindRadio(C::TableRadio, 0), PrintKindRadio(C::DetailRadio, 1),
                          ListColumns(2, "MaterialItemsTitle", TMaterialReport::ListLayoutName),
                          PrintKindPart(3, &O::MaterialDiagram)};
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
        PrintKindRadio(C::TableRadio, 0),
        PrintKindRadio(C::DetailRadio, 1),
        ListColumns(2, "PanelItemsTitle", TPanelReport::ListLayoutName),
        PrintKindPart(6, &O::PanelReport),
        PrintKindPart(3, &O::PanelDiagram),
        PrintKindPart(33, &O::PanelUAssessment),
        PrintKindPart(40, &O::ThermalBridgePict),
        PrintKindPart(5, &O::PanelLayers),
        PrintKindColumns(4, "PanelLayersTitle", "LayerTableReport", false, {5}),
        PrintKindPart(31, &O::PanelThermalBridges),
        PrintKindColumns(32, "ThermalBridgeCorrections", "ThermalBridgeCorrectionsReport", false, {31}),
        // The structure types of the diagram.
        PrintKindPart(0, nullptr, {3}),
    };
    structures.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                                 const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<TPanelReport>(references, container, margins);
    };
    structures.CheckItem = CheckPanelHasData;
    RegisterPrintKind(std::move(structures));
}
