#pragma once

// The operations that create the project's items from a gbXML model: the
// buildings, the rooms of the spaces with their group paths and names, and
// the boundaries of the surfaces and openings. The import wizard calls them
// one by one; the code that creates the items installs its implementation
// at start-up, and the wizard's tests install a small one of their own.

#include "gbXMLMain.h"

#include "core/ProgramState.h"

#include <memory>

class Boundary;
struct TListItem;

class gbXMLProjectItems {
public:
    virtual ~gbXMLProjectItems() = default;

    // Naming modes: 0 the space's label, 1 its id, 2 Name and Description,
    // 3 Description; the id for a name that is empty or longer than 32.
    virtual QString MakeRoomName(const gbXMLSpace &space, int naming) const = 0;
    // Group modes: 0 the storey label, 1 the building label, 2 building '\'
    // storey, 3 none. Sets the space's group path and room name.
    virtual void SetRoomPlacement(gbXMLSpace &space, int grouping, const QString &buildingLabel,
                                  const QString &storeyLabel, int naming) const = 0;
    // Temperatures and flags of a project room of the same group path and
    // name, when there is one; errors leave the space as it is.
    virtual void ReadExistingRoom(gbXMLSpace &space, gbXMLMain &model) const = 0;
    // The wizard's room row: the room name, then the group path, Name, id,
    // the two temperatures and the heated and cooled texts.
    virtual void FillListItem(const gbXMLSpace &space, TListItem &row) const = 0;

    // A building item of that name at the top level, made when missing.
    // False, with the building message (a box when interactive), on an error.
    virtual bool CreateBuilding(gbXMLMain &model, const QString &name, bool interactive) = 0;
    // The space's room item, created or reused; false, with the room
    // message, on an error.
    virtual bool CreateRoom(gbXMLMain &model, gbXMLSpace &space, qint32 buildingID, bool applyRoomSet) = 0;
    // Replaces the room's boundaries by those of the space's surfaces and
    // openings, with the mapped structures; the structures taken go into
    // used. The template may change for the following openings.
    virtual bool CreateBoundaries(gbXMLSpace &space, gbXMLMain &model, Boundary &boundaryTemplate, float absorption,
                                  float emission, const gbXMLStructureList &structures,
                                  const gbXMLStructureMapping &mapping, gbXMLUsedList &used) = 0;
    // The space's ground-contact surfaces in the line-length grid from
    // firstRow on; the rows written. Reading raises on a value that is not a
    // number of at least 0 and returns the rows read.
    virtual int FillLineLengthGrid(const gbXMLSpace &space, ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                                   const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                                   gbXMLUsedList &used) = 0;
    virtual int ReadLineLengthGrid(const gbXMLSpace &space, const ArchLineGrid &grid, int firstRow, gbXMLMain &model,
                                   const gbXMLStructureList &structures, const gbXMLStructureMapping &mapping,
                                   gbXMLUsedList &used) = 0;
    // Whether a structure of the panel type may be mapped to the usage kind.
    virtual bool IsPanelTypeAllowedForSurfaceType(int kind, int panelType) const = 0;
};

namespace gbXMLProjectItemsState {
struct Slot {
    std::shared_ptr<gbXMLProjectItems> Items;
};
} // namespace gbXMLProjectItemsState

// The installed implementation; none until one is installed.
inline void SetgbXMLProjectItems(std::shared_ptr<gbXMLProjectItems> items)
{
    Program().Slot<gbXMLProjectItemsState::Slot>().Items = std::move(items);
}

inline gbXMLProjectItems *CurrentgbXMLProjectItems()
{
    return Program().Slot<gbXMLProjectItemsState::Slot>().Items.get();
}
