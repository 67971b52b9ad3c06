#include "EnergyItem.h"
#include "BuildingSystemBridge.h"
#include "HeatingEnergyItem.h"
#include "AiringEnergyItem.h"
#include "CoolingEnergyItem.h"
#include "LightingEnergyItem.h"

void RegisterEnergySystemKinds()
{
    RegisterHeatingEnergyItem();
    RegisterAiringEnergyItem();
    RegisterConsumptionReportTemplates();
    RegisterHeatingReportTemplates();
    RegisterCoolingEnergyKind();
    RegisterLightingEnergyKind();
    InstallBuildingSystemBridge();
}
