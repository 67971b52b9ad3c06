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

// True only when the referenced item is found, loads and has data. A missing item or a failed load
// gives false without a message from here; only a structure that loads but has no data is reported
// to the user.
bool CheckPanelHasData(TDataModuleForm &container, const Reference &reference)
{
    // LoadFromRecord gets the container but not the reference, so the item has to be looked up
    // before the load.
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
    // With a text "No data" and the name "Wall" the message is "No data Wall"; a text with %s gets
    // the name in its place instead.
    ShowMessageBox(nullptr,
                   text.contains(QLatin1String("%s")) ? SafeFormat(text, {reference.Name})
                                                       : text + QLatin1Char(' ') + reference.Name,
                   MB_ICONEXCLAMATION | MB_OK);
    return false;
}

// Sets only the kind and the caption, so a radio carries no conditions on the detail radio, the
// table radio or the boxes.
TPrintKindControl Radio(TPrintKindControl::Type type, int caption)
{
    TPrintKindControl control;
    control.Kind = type;
    control.Caption = caption;
    return control;
}

// A part of the detailed report, offered while the detail radio is checked
// and the boxes named are.
TPrintKindControl Part(int caption, bool TPrintingOptions::*field, std::vector<int> boxes = {})
{
    TPrintKindControl control;
    // A null field means there is no option to bind a check box to, and the control becomes the
    // list of panel types.
    control.Kind = field ? TPrintKindControl::PartBox : TPrintKindControl::PanelTypesList;
    control.Caption = caption;
    control.Field = field;
    control.NeedsDetail = true;
    control.NeedsBoxes = std::move(boxes);
    return control;
}

TPrintKindControl Columns(int caption, const char *title, const char *layout, bool table, std::vector<int> boxes = {},
                          std::function<void(TListHeaderFormat &)> fallback = {})
{
    TPrintKindControl control;
    control.Kind = TPrintKindControl::ColumnButton;
    control.Caption = caption;
    control.Title = QString::fromLatin1(title);
    control.LayoutName = QString::fromLatin1(layout);
    // The one flag sets both conditions, so a column button belongs to either the table or the
    // detailed report, never to both: true gives NeedsTable true and NeedsDetail false.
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
    materials.Controls = {Radio(C::TableRadio, 0), Radio(C::DetailRadio, 1),
                          Columns(2, "MaterialItemsTitle", "MaterialTableReport", true), Part(3, &O::MaterialDiagram)};
    // The lambda captures nothing, so it stays valid after this function returns; the references
    // and the container come in with each call.
    materials.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                                const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<TMaterialReport>(references, container, margins);
    };
    RegisterPrintKind(std::move(materials));

    TPrintKind structures;
    structures.Kind = 2;
    structures.GroupType = ItemCode::PanelGroup;
    structures.ItemType = ItemCode::Panel;
    // The numbers in braces are captions of Part boxes in this list: button 4 needs box 5
    // (PanelLayers), button 32 needs box 31 (PanelThermalBridges), and the panel types list needs
    // box 3 (PanelDiagram). Renumbering a box means changing these too.
    structures.Controls = {
        Radio(C::TableRadio, 0),
        Radio(C::DetailRadio, 1),
        Columns(2, "PanelItemsTitle", "PanelTableReport", true),
        Part(6, &O::PanelReport),
        Part(3, &O::PanelDiagram),
        Part(33, &O::PanelUAssessment),
        Part(40, &O::ThermalBridgePict),
        Part(5, &O::PanelLayers),
        Columns(4, "PanelLayersTitle", "LayerTableReport", false, {5}),
        Part(31, &O::PanelThermalBridges),
        Columns(32, "ThermalBridgeCorrections", "ThermalBridgeCorrectionsReport", false, {31},
                TPanelReport::DefaultBridgeColumns),
        // The structure types of the diagram.
        Part(0, nullptr, {3}),
    };
    structures.CreateReport = [](const std::vector<Reference> *references, TDataModuleForm *container,
                                 const TMarginsMM &margins) -> std::unique_ptr<TBReport> {
        return std::make_unique<TPanelReport>(references, container, margins);
    };
    // Set before the move below, which hands the filled structure over; materials get no such
    // check.
    structures.CheckItem = CheckPanelHasData;
    RegisterPrintKind(std::move(structures));
}
