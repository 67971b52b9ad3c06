#pragma once
// Every kind a project file stores, registered as the program registers
// them, with the building's systems and zones read through their own kinds
// and the built-in language chosen: what the record tests and the record
// readers' fuzz target read the sample's records with. Called from a
// fixture's constructor body, after its members (a sample project among
// them) are made.

#include "core/BuiltinLanguage.h"
#include "core/Languages.h"
#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/BuildingSystemBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/emitters/FloorHeatingRound.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomRegistration.h"

inline void RegisterStoredKinds()
{
    RegisterFabricItems();
    RegisterRoomItems();
    RegisterBuildingItems();
    RegisterHydraulicNetwork();
    RegisterEmitters();
    RegisterFloorHeatingRounds();
    RegisterEnergySystemKinds();
    InstallBuildingSystemBridge();
    InstallBuildingZoneBridge();
    Languages().AddLanguage(BuiltinLanguage());
    Languages().SelectLanguage(QStringLiteral("Magyar"));
}
