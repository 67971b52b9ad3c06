#include "RoomRegistration.h"

#include "Room.h"

#include "core/ItemKinds.h"
#include "storage/ProjectContext.h"

void RegisterRoomItems()
{
    RegisterDBItemKind(FactoryType::Room, [] { return new Room(CurrentProjectContext().ProjektOptions); });
}
