#pragma once

#include "core/ListHeaderFormat.h"

#include <QString>

// One catalogue kind of the list windows: the item factory's type number and
// what the window keeps for it.
struct TCatalogueKind {
    int Kind;
    const char *ClassName;
    // The registry name of the column layout and of the tree width.
    const char *HeaderName;
    qint16 GroupType;
    qint16 ItemType;
    // The clipboard formats, registered by name: one item, and a set.
    int NativeFormatId;
    const char *NativeFormatName;
    int ExportFormatId;
    const char *ExportFormatName;
    bool Coloured;
    // Names are two halves joined by the section separator and change only
    // through their own prompt.
    bool ReadOnlyNames;
};

// The kind of a factory type number; null for one that is no catalogue kind
// (7 among them).
const TCatalogueKind *FindCatalogueKind(int kind);
// Every catalogue kind in factory order.
const TCatalogueKind *CatalogueKinds(int *count);

// The kind's category name: the text of "IDS_PRINTCATEGORY+" and the kind.
QString CategoryName(int kind);

// The column layout the kind's list starts with: the built-in layout of its
// kind (materials, structures), else the name, then what the kind's items
// fill.
TListHeaderFormat CatalogueColumnFormat(int kind);
