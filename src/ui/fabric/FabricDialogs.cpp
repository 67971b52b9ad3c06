/*
 * Chooses and runs the modal dialog that fits a material, layer or structure, by its class and its
 * type. The handlers share one pattern: copy the item, let the form work on the copy, and Assign
 * the copy back only after RunFabricDialog reports OK. A false result covers a cancelled dialog as
 * well as an item for which no dialog exists here. RegisterFabricDialogs hands the handlers to the
 * item code, so callers need not know the form classes.
 */
#include "FabricDialogs.h"

#include "AirMaterialModifyForm.h"
#include "FabricFormSupport.h"
#include "InitThicknesForm.h"
#include "MaterialLambdaCorrectionModifyForm.h"
#include "MaterialModifyForm.h"
#include "MaterialTypeForm.h"
#include "PanelDiagramChart.h"
#include "PanelModifyForm.h"
#include "PanelModifyForm2.h"
#include "PanelTypeForm.h"
#include "SelectLayersForm.h"
#include "WindowMaterialModifyForm.h"

#include "model/fabric/Layer.h"
#include "model/fabric/Material.h"
#include "model/fabric/Panel.h"
#include "model/fabric/PanelDiagram.h"

#include "core/ItemKinds.h"

#include <QWidget>

namespace {

// Gives null for an owner that is no widget, or for no owner; the form then has no parent.
QWidget *DialogOwner(QObject *owner)
{
    return qobject_cast<QWidget *>(owner);
}

bool IsMaterialDialogType(qint32 type)
{
    return type == mtNormal || type == mtThick;
}

// An air layer built into a structure: the air-layer dialog in layer mode,
// on a copy taken over on OK.
bool ModifyAirLayer(Layer &layer, QObject *owner)
{
    // The copy is declared before the form and so outlives it, which matters if the form keeps a
    // reference; the other handlers keep this order too.
    Layer copy(layer);
    TAirMaterialModifyForm form(DialogOwner(owner), copy, true);
    if (!RunFabricDialog(form))
        return false;
    layer.Assign(copy);
    return true;
}

bool IsCorrectionTableType(qint32 type)
{
    return type == mtLambdaTempCorrection || type == mtLambdaHumidityCorrection || type == mtLambdaAgeCorrection;
}

} // namespace

bool ModifyMaterialItem(DBItem &item, QObject *owner)
{
    QWidget *parent = DialogOwner(owner);
    // Each path of this branch returns, so a layer never reaches the type chooser or the dialogs
    // further down.
    if (auto *layer = dynamic_cast<Layer *>(&item)) {
        if (layer->Type == mtAir)
            return ModifyAirLayer(*layer, owner);
        if (!IsMaterialDialogType(layer->Type))
            return false;
        Layer copy(*layer);
        TMaterialModifyForm form(parent, copy, true);
        if (!RunFabricDialog(form))
            return false;
        layer->Assign(copy);
        return true;
    }
    auto *material = dynamic_cast<Material *>(&item);
    if (!material)
        return false;
    if (material->Type == mtUndefined) {
        TMaterialTypeForm chooser(parent);
        // OK without a chosen type (a negative one) counts as a cancel.
        if (!RunFabricDialog(chooser) || chooser.GetChosenMaterialType() < 0)
            return false;
        material->Type = chooser.GetChosenMaterialType();
    }
    // Copied only after the type is settled, so that the dialog gets the chosen type with the
    // copy.
    Material copy(*material);
    if (material->Type == mtMultiLayers) {
        if (!ModifyMultiLayerMaterial(copy, parent))
            return false;
    } else if (IsMaterialDialogType(material->Type)) {
        TMaterialModifyForm form(parent, copy, false);
        if (!RunFabricDialog(form))
            return false;
    } else if (material->Type == mtGlass || material->Type == mtFrame || material->Type == mtDevider) {
        TWindowMaterialModifyForm form(parent, copy);
        if (!RunFabricDialog(form))
            return false;
    } else if (IsCorrectionTableType(material->Type)) {
        TMaterialLambdaCorrectionModifyForm form(parent, copy);
        if (!RunFabricDialog(form))
            return false;
    } else if (material->Type == mtAir) {
        TAirMaterialModifyForm form(parent, copy, false);
        if (!RunFabricDialog(form))
            return false;
    } else {
        return false;
    }
    material->Assign(copy);
    return true;
}

bool EditLayerThickness(Layer &layer, QObject *owner)
{
    if (layer.Type == mtAir)
        return ModifyAirLayer(layer, owner);
    if (!IsMaterialDialogType(layer.Type))
        return false;
    Layer copy(layer);
    TInitThicknesForm form(DialogOwner(owner), copy);
    if (!RunFabricDialog(form))
        return false;
    layer.Assign(copy);
    return true;
}

bool ModifyPanelItem(DBItem &item, QObject *owner)
{
    auto *panel = dynamic_cast<Panel *>(&item);
    if (!panel)
        return false;
    QWidget *parent = DialogOwner(owner);
    Panel copy(*panel);
    // The entry mode is chosen on the copy, so a cancel here leaves the structure untouched. For
    // the same reason the copy, not the panel, is asked below whether it is layered.
    if (!ChoosePanelEntryMode(copy, owner))
        return false;
    if (copy.IsLayered()) {
        TPanelModifyForm form(copy, parent);
        if (!RunFabricDialog(form))
            return false;
    } else {
        TPanelModifyForm2 form(copy, parent);
        if (!RunFabricDialog(form))
            return false;
    }
    panel->Assign(copy);
    return true;
}

void RegisterFabricDialogs()
{
    // The two item handlers are registered by item code and receive a plain DBItem, which is why
    // each casts to its own class and returns false for another one.
    RegisterItemDialog(ItemCode::Material, ModifyMaterialItem);
    RegisterItemDialog(ItemCode::Panel, ModifyPanelItem);
    RegisterPanelDiagramPainter(PanelDiagramPng);
    RegisterLayerThicknessDialog(EditLayerThickness);
    RegisterMaterialChartPainter(TMaterialModifyForm::RenderChart);
}
