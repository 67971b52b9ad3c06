#pragma once

// Creating the open project's items from a gbXML model: buildings, room
// groups and rooms, their boundaries, and the structures those refer to.
//
// Two drivers use this:
// - the import wizard, step by step: CreateBuilding (interactive), then per
//   space gbXMLSpace::SetRoomPlacement, ReadExistingRoom, FillListItem,
//   CreateRoom (apply room set = false) and, at the end,
//   gbXMLSpace::CreateBoundaries with its mapping; it sets
//   gbXMLMain::Interactive so that failures show a warning box;
// - the TCP server's "ReadgbXML", unattended: gbXMLMain::ImportIntoProject,
//   which never shows a box and reports each failure as an ErrorItem of the
//   command's reply (gbXMLMain::ReplyNode).
// The space, surface and opening members are declared with their records in
// import/gbxml/gbXMLElements.h; the program-wide defaults of "ReadDefaults" in
// gbXMLDefaults.h. Everything runs in the model's project
// (gbXMLMain::Context); the caller owns the change session, except that
// ImportIntoProject opens and closes its own.

#include "gbXMLMain.h"

#include "model/fabric/StructureKinds.h"

#include <QString>

// The building item of that name at the top level: created and stored when
// missing, an existing one left as it is. With buildingID the building's ID.
// False, reported through the model (a warning box when interactive, an
// error item otherwise), when it could not be created or stored.
bool CreateBuilding(gbXMLMain &model, const QString &name, bool interactive, qint32 *buildingID = nullptr);

// Whether a structure of the type may stand for a gbXML usage kind (the
// wizard's check when a structure is dropped on a rule). An exposed floor
// (kind 4) takes only the external floor, type 6, the type the server's
// import gives it.
bool IsPanelTypeAllowedForSurfaceType(int kind, PanelType type);

// The label of the first storey of the building whose id is the space's
// buildingStoreyIdRef; the reference itself when no storey has it.
QString gbXMLStoreyLabel(const gbXMLBuilding &building, const gbXMLSpace &space);
