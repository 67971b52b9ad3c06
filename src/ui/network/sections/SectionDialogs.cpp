/*
 * Runs the section, consumer and circuit-field dialogs and hands their results back to the caller.
 * Several functions work the same way: build the form on the stack, run it, and pass a change on
 * only when it ended with IDOK, in some cases by giving the form a copy and assigning that copy
 * back. RegisterSectionDialogs makes these functions reachable from elsewhere, through the item
 * dialogs, the catalogue's name service, the section-name prompt and the project options hooks.
 */
#include "SectionDialogs.h"

#include "ConsumerModifyForm.h"
#include "DpDispForm.h"
#include "ExpansionTankModifyForm.h"
#include "FieldAreaModifyForm.h"
#include "FieldPanelModifyForm.h"
#include "NewSectionItemForm.h"
#include "SectionModifyForm.h"
#include "SelectPointRulesForm.h"
#include "SelectRadiatorTypeForm.h"
#include "TemperaturePressurelossDiagramForm.h"

#include "app/catalogue/CatalogueServices.h"
#include "app/catalogue/SelectionTree.h"
#include "app/dialogs/ModalRunner.h"
#include "app/dialogs/NewGroupForm.h"
#include "core/ItemKinds.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/network/Consumer.h"
#include "hydraulics/network/Network.h"
#include "hydraulics/network/NormalSection.h"
#include "storage/ProjektOptions.h"
#include "ui/options/ProjektOptionsForm.h"

#include <QWidget>

// False means either that the item is not a TNormalSection, in which case no dialog appears, or
// that the dialog closed without OK. An owner that is null or not a widget casts to null, and the
// form then opens without a parent.
bool ModifySectionItem(DBItem &item, QObject *owner)
{
    auto *section = dynamic_cast<TNormalSection *>(&item);
    if (!section)
        return false;
    TSectionModifyForm form(qobject_cast<QWidget *>(owner), *section);
    return form.RunPlaced() == IDOK;
}

bool ModifyConsumerItem(DBItem &item, QObject *owner)
{
    // The cast guards against a registration under the wrong item code: another kind of item ends
    // here before the form takes its reference.
    auto *consumer = dynamic_cast<TConsumer *>(&item);
    if (!consumer)
        return false;
    TConsumerModifyForm form(qobject_cast<QWidget *>(owner), *consumer);
    return form.RunPlaced() == IDOK;
}

bool EditPointRules(QWidget *owner, std::vector<TPointTypeRuleItem> &rules)
{
    TSelectPointRulesForm form(owner, rules);
    form.RunPlaced();
    // Every change acted on the list at once, whichever way it closed.
    return true;
}

void RunPressureDifferenceDialog(QWidget *owner, TNetwork &network, HydraulicCalcContext &context)
{
    TDpDispForm form(owner, network, context);
    form.RunPlaced();
}

bool RunExpansionTanksDialog(QWidget *owner, TNetwork &network, const GraphItemList &items)
{
    // The networks with a vessel, the calculated one first, each with a copy
    // of its vessel and of the medium it is sized with.
    std::vector<TNetwork *> owners;
    // Runs parallel to owners: vessels[i] is the edited copy for owners[i]. Networks without a
    // vessel enter neither list, so if the main network has none and its first secondary network
    // has one, index 0 means that secondary network. Anything that filters or sorts one list must
    // do the same to the other, or the vessels go back to the wrong networks.
    std::vector<ExpansionTankEntry> vessels;
    const auto collect = [&](TNetwork &n) {
        if (TExpansionTank *tank = n.GetExpansionTank(items)) {
            owners.push_back(&n);
            ExpansionTankEntry entry;
            entry.NetworkName = n.Name;
            entry.Tank.Assign(*tank);
            entry.Medium = n.Medium;
            vessels.push_back(std::move(entry));
        }
    };
    collect(network);
    for (qint32 i = 0; i < network.GetSubNetworkCount(); ++i)
        collect(network.GetSubNetwork(i));
    // Stops before the form is built, so the form can count on at least one entry.
    if (vessels.empty()) {
        ShowMessageBox(owner, Languages().TextOrKey(QStringLiteral("IDS_NOTANKS")), MB_ICONEXCLAMATION | MB_OK);
        return false;
    }
    TExpansionTankModifyForm form(vessels, owner);
    if (form.RunPlaced() != IDOK)
        return false;
    // The vessel is looked up again through its network instead of through a pointer kept from the
    // first pass; a network that no longer gives one is skipped.
    for (size_t i = 0; i < owners.size(); ++i)
        if (TExpansionTank *tank = owners[i]->GetExpansionTank(items))
            tank->Assign(vessels[i].Tank);
    return true;
}

bool ModifyFieldArea(QWidget *owner, double maxArea, FloorHeatingRoundField &field)
{
    // The form edits the copy, so leaving it without OK needs no undo: the caller's field is
    // written by the one assignment after IDOK.
    FloorHeatingRoundField copy(field);
    TFieldAreaModifyForm form(owner, maxArea, copy);
    if (form.RunPlaced() != IDOK)
        return false;
    field = copy;
    return true;
}

bool ModifyFieldPanels(QWidget *owner, qint16 maxTables, FloorHeatingRoundField &field)
{
    // Same copy and assignment as in ModifyFieldArea, here with the panel limit in place of the
    // area limit.
    FloorHeatingRoundField copy(field);
    TFieldPanelModifyForm form(owner, maxTables, copy);
    if (form.RunPlaced() != IDOK)
        return false;
    field = copy;
    return true;
}

bool SelectRadiatorType(QWidget *owner, bool flag, QString &type, QString &family)
{
    TSelectRadiatorTypeForm form(owner, flag, type, family);
    return form.RunPlaced() == IDOK;
}

bool FindCircuitReturnTemperature(QWidget *owner, int mode, const FloorHeatingRound &circuit, float &returnTemperature)
{
    // The sweep recalculates the circuit at every point: it runs on a copy.
    FloorHeatingRound copy(circuit);
    TTemperaturePressurelossDiagramForm form(owner, mode, copy);
    if (form.RunPlaced() != IDOK)
        return false;
    // Written only after OK; on false the caller's temperature keeps the value it came with.
    returnTemperature = form.FoundReturnTemperature;
    return true;
}

namespace {

// An empty result means the user gave up. A rename opens the form with its create flag off, so no
// entry is made and NoID is returned in place of CreatedID.
std::optional<NamePromptResult> AskSectionName(const NamePromptRequest &request)
{
    TNewSectionItemForm form(request.Owner, request.InitialName, !request.Rename, request.GroupID, request.Type,
                             request.Container);
    if (form.RunPlaced() != IDOK)
        return std::nullopt;
    return NamePromptResult{form.FinishedName, request.Rename ? NoID : form.CreatedID};
}

} // namespace

void RegisterSectionDialogs()
{
    RegisterItemDialog(ItemCode::NormalSection, ModifySectionItem);
    RegisterItemDialog(ItemCode::Consumer, ModifyConsumerItem);

    // The elements between two nodes take their two-part name; every other
    // kind keeps the prompt it had.
    CatalogueServices services = CurrentCatalogueServices();
    // The init capture takes the old NewName before the assignment replaces it, so the new
    // function can fall back on it and does not call itself. Registering twice would therefore put
    // one wrapper around the other.
    services.NewName = [previous = services.NewName](const NamePromptRequest &request)
        -> std::optional<NamePromptResult> {
        // A group is never named from two nodes, so a request for a group goes on to the ordinary
        // prompt even when SectionName is set.
        if (request.SectionName && !request.Group)
            return AskSectionName(request);
        if (previous)
            return previous(request);
        // Reached only when no prompt was registered before this one; the plain name form then
        // serves the request.
        std::unique_ptr<TNewGroupForm> form(TNewGroupForm::CreateWithName(
            request.Owner, request.InitialName, request.Group, request.GroupID, request.Type, request.Container));
        if (RunModalPlaced(*form) != IDOK)
            return std::nullopt;
        return NamePromptResult{form->NewName, form->CreatedItem};
    };
    SetCatalogueServices(std::move(services));
    // This prompt only edits a text: without the create flag, a group or a container, no entry is
    // made. The caller's name changes only after OK.
    SetSectionNamePrompt([](QWidget *owner, QString &name) {
        TNewSectionItemForm form(owner, name, false, NoID, 0, nullptr);
        if (form.RunPlaced() != IDOK)
            return false;
        name = form.FinishedName;
        return true;
    });

    // The setter hands back the hooks it replaces, so it is called with an empty set first to get
    // them. They then go back with EditPointRules added, which keeps the hooks others have set.
    ProjektOptionsFormHooks hooks = SetProjektOptionsFormHooks({});
    hooks.EditPointRules = EditPointRules;
    SetProjektOptionsFormHooks(std::move(hooks));
}
