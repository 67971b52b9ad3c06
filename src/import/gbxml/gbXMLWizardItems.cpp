/*
 * Connects the wizard's abstract operations to the code that does the work. Most calls go straight
 * to the space they are given, while creating a building and checking a panel type go to free
 * functions. The creating operations first set the model's Interactive flag, which stays set after
 * the call. The class holds no state of its own, so one shared instance serves every caller once
 * it is installed.
 */
#include "gbXMLWizardItems.h"

#include "gbXMLItems.h"

#include "model/rooms/Boundary.h"

QString gbXMLSpaceItems::MakeRoomName(const gbXMLSpace &space, int naming) const
{
    return space.MakeRoomName(naming);
}

void gbXMLSpaceItems::SetRoomPlacement(gbXMLSpace &space, int grouping, const QString &buildingLabel,
                                       const QString &storeyLabel, int naming) const
{
    space.SetRoomPlacement(grouping, buildingLabel, storeyLabel, naming);
}

void gbXMLSpaceItems::ReadExistingRoom(gbXMLSpace &space, gbXMLMain &model) const
{
    space.ReadExistingRoom(model);
}

void gbXMLSpaceItems::FillListItem(const gbXMLSpace &space, TListItem &row) const
{
    space.FillListItem(row);
}

bool gbXMLSpaceItems::CreateBuilding(gbXMLMain &model, const QString &name, bool interactive)
{
    model.Interactive = interactive;
    // The leading :: is needed: without it the call would find this method itself and recurse
    // without end.
    return ::CreateBuilding(model, name, interactive);
}

bool gbXMLSpaceItems::CreateRoom(gbXMLMain &model, gbXMLSpace &space, qint32 buildingID, bool applyRoomSet)
{
    // The caller has no say here, unlike in CreateBuilding; the flag must be set before the space
    // starts its work.
    model.Interactive = true;
    return space.CreateRoom(model, buildingID, applyRoomSet);
}

bool gbXMLSpaceItems::CreateBoundaries(gbXMLSpace &space, gbXMLMain &model, Boundary &boundaryTemplate,
                                       float absorption, float emission, const gbXMLStructureList &structures,
                                       const gbXMLStructureMapping &mapping, gbXMLUsedList &used)
{
    model.Interactive = true;
    return space.CreateBoundaries(model, boundaryTemplate, absorption, emission, structures, mapping, used);
}

int gbXMLSpaceItems::FillLineLengthGrid(const gbXMLSpace &space, ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                                        const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                                        gbXMLUsedList &used)
{
    return space.FillLineLengthGrid(grid, firstRow, model, structures, mapping, used);
}

int gbXMLSpaceItems::ReadLineLengthGrid(const gbXMLSpace &space, const ArchLineGrid &grid, int firstRow,
                                        gbXMLMain &model, const gbXMLStructureList &structures,
                                        const gbXMLStructureMapping &mapping, gbXMLUsedList &used)
{
    return space.ReadLineLengthGrid(grid, firstRow, model, structures, mapping, used);
}

bool gbXMLSpaceItems::IsPanelTypeAllowedForSurfaceType(int kind, int panelType) const
{
    PanelType type;
    type.Set(qint16(panelType));
    // The free function takes a PanelType, hence the conversion from the plain number; :: reaches
    // past the method of the same name.
    return ::IsPanelTypeAllowedForSurfaceType(kind, type);
}

// Run this before the wizard asks for CurrentgbXMLProjectItems, which gives null until then. A
// second call replaces the installed instance, so pointers got earlier must not be kept.
void InstallgbXMLWizardItems()
{
    SetgbXMLProjectItems(std::make_shared<gbXMLSpaceItems>());
}
