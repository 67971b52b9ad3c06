#pragma once

#include "model/fabric/Panel.h"

#include <QString>

#include <map>

class DBItem;
class XmlNode;

// The structures a project XML file gives, for the rooms that follow them.
// A boundary element names its structure and may leave out what it takes
// from it, as a hand-written file does (the sample's boundaries leave out
// their masses and ground values): the boundary takes the structure over as
// the room dialog does (U, masses, glazing and ground values), then its
// element's own values stand. A boundary whose element gives them, as an
// exported file's does, keeps them. The program's set-up and the XML import read a
// file through this one object, so that both make the same rooms of it.
class XmlStructureTakeOver {
public:
    // Keeps a structure read from the file (other items pass), calculated
    // from its layers as its import completes it; a later one of the same
    // name replaces it.
    void Keep(const DBItem &item);
    // The room read from its element (other items pass): each boundary that
    // names a kept structure takes it over, under the values its element
    // gives. The problem names the room, the boundary and the field of a
    // ground boundary whose element and structure both leave out the ground
    // value its loss is calculated from (a floor's equivalent thickness
    // `Fdt`, a wall's depth `Floorz`); empty when there is none.
    QString Complete(DBItem &item, XmlNode element) const;

private:
    std::map<QString, Panel> m_structures;
};
