#pragma once

class DBItem;
class Layer;
class QObject;

// Installs the dialogs of materials, layers and structures: the item
// dialogs of the material and structure codes (the material's also run by a
// layer's Modify), the thickness dialog of a new layer, and the painter of
// the structure diagram the reports print. Each dialog edits a copy; the
// item takes the copy over on OK only, so Cancel after a refused OK leaves
// the item as it was.
void RegisterFabricDialogs();

// The material dialog by the item's class and data-entry type: an undefined
// material asks its type first; Normal and Thick open the material dialog,
// multi-layer products the layer chooser, window parts their values, the
// correction tables theirs, air layers the air-layer dialog (a layer with its
// ventilation data). True when the dialog closed with OK.
bool ModifyMaterialItem(DBItem &item, QObject *owner);
// Normal and Thick layers: the thickness dialog; an air layer: the air-layer
// dialog; true on OK.
// A structure asks its entry mode first while its kind is unset, then opens
// the layered or the known-value dialog; true on OK.
bool ModifyPanelItem(DBItem &item, QObject *owner);
bool EditLayerThickness(Layer &layer, QObject *owner);
