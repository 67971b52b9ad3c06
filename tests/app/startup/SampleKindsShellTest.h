#pragma once

// A shell test over projects holding every item kind of the sample: the
// kinds are registered for the test, and the building hooks the energy
// systems install are cleared after it.

#include "ShellTestSupport.h"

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

class SampleKindsShellTest : public ShellTest {
protected:
    SampleKindsShellTest()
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
    ~SampleKindsShellTest() override
    {
        BuildingSystemHooks() = {};
        BuildingColumnHooks() = {};
        RoomCalculationHooks().Radiators = nullptr;
    }
};
