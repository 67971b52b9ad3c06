#pragma once

// Compares two exchange documents element by element and field by field,
// apart from the identifiers a merge into another project renews: the first
// path at which they differ, with both sides' values.

#include "platform/Xml.h"

#include <QString>
#include <QStringList>

#include <map>
#include <set>

struct XmlComparison {
    // The fields whose values name an item by its identifier, each as
    // "Element", "Parent/Element", "@Attribute" or "Element/@Attribute" (an
    // item header's "ItemHeader/ID", a room's "BuildingRefID"): each is
    // compared as the item it names, "element:path\name", through the
    // identifiers of each document's own item headers. A value that names no
    // item of its document is compared as it stands.
    std::set<QString> References;
    // Exact paths left out of the comparison, each with its reason, as
    // FirstXmlDifference writes them ("/Root/Item[path\name]/Field" with
    // "@Attribute" for an attribute).
    std::map<QString, QString> Exclusions;
};

// Empty when the documents hold the same; otherwise "path: left | right".
// The children of the root that carry an ItemHeader are paired by element,
// group path and name; every other element by its name and its place among
// the siblings of that name.
QString FirstXmlDifference(const XmlNode &left, const XmlNode &right, const XmlComparison &rules);
