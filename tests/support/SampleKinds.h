#pragma once

// Every item kind the sample project holds, registered for a test, with the
// stored-data writers and the zone layer; the building and room hooks the
// energy systems and the emitters install are cleared when the test ends,
// so that no later test in the same process calculates through them.

#include "energy/certificate/BuildingZoneBridge.h"
#include "energy/systems/EnergyItem.h"
#include "hydraulics/emitters/OneTubeRound.h"
#include "hydraulics/network/HydraulicNetworkRegistration.h"
#include "model/buildings/Building.h"
#include "model/buildings/BuildingRegistration.h"
#include "model/buildings/BuildingSystem.h"
#include "model/fabric/FabricRegistration.h"
#include "model/rooms/RoomItemCalculate.h"
#include "model/rooms/RoomRegistration.h"
#include "storage/ProjektData.h"
#include "storage/ProjektOptions.h"

class ScopedSampleKinds {
public:
    ScopedSampleKinds()
    {
        RegisterFabricItems();
        RegisterRoomItems();
        RegisterBuildingItems();
        RegisterEnergySystemKinds();
        RegisterHydraulicNetwork();
        // The sample's rooms carry radiators on its network.
        RegisterEmitters();
        InstallProjektDataWriter();
        InstallProjektOptionsWriters();
        InstallBuildingZoneBridge();
    }
    ~ScopedSampleKinds()
    {
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
        RoomCalculationHooks().Radiators = nullptr;
    }
    ScopedSampleKinds(const ScopedSampleKinds &) = delete;
    ScopedSampleKinds &operator=(const ScopedSampleKinds &) = delete;
};
