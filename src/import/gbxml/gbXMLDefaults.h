#pragma once

#include "gbXMLSet.h"

#include "model/fabric/Panel.h"
#include "platform/Xml.h"

#include <QString>

#include <vector>

// What the server's defaults file gave: default structures by type and room
// sets by space type. They stay for the whole run until the next defaults
// file replaces them; a wizard import uses what was loaded last (normally
// nothing).
struct gbXMLDefaults {
    std::vector<Panel> gbXMLDefaultPanels;
    std::vector<gbXMLSet> gbXMLRoomSets;
};
gbXMLDefaults &ProgramgbXMLDefaults();

// Replaces both lists by the "Kalvend32Panel" and "Kalvend32RoomMakro"
// children of a "KXDefaults" element, read in order; false at the first
// child that does not read or on an error, and then the lists are as they
// were.
bool ReadgbXMLDefaults(const XmlNode &root);
// The set whose Name is the type code, else the first set; none without sets.
const gbXMLSet *FindRoomSet(const QString &typeCode);
// The first default structure of the type; none when there is none.
const Panel *FindDefaultPanel(int type);
