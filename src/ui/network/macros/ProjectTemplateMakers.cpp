/*
 * Ties four item codes to lambdas that each create an empty object on the heap and hand it back as
 * a bare DBItem pointer, so ownership passes to the code that calls the maker.
 */
#include "ProjectTemplateMakers.h"

#include "ConnectionMakro.h"
#include "TubeCoolingMakro.h"

#include "app/automation/ProjectItemKinds.h"
#include "core/ItemKinds.h"
#include "model/rooms/RoomMakro.h"
#include "ui/network/HydraulicMakro.h"

void RegisterProjectTemplateMakers()
{
    RegisterProjectItemMaker(ItemCode::HydraulicMakro, [] { return static_cast<DBItem *>(new THydraulicMakro); });
    RegisterProjectItemMaker(ItemCode::ConnectionMakro, [] { return static_cast<DBItem *>(new TConnectionMakro); });
    RegisterProjectItemMaker(ItemCode::TubeCoolingMakro, [] { return static_cast<DBItem *>(new TTubeCoolingMakro); });
    RegisterProjectItemMaker(ItemCode::RoomMakro, [] { return static_cast<DBItem *>(new TRoomMakro); });
}
