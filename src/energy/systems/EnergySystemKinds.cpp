#include "EnergyItem.h"
#include "BuildingSystemBridge.h"
#include "HeatingEnergyItem.h"
#include "AiringEnergyItem.h"
#include "CoolingEnergyItem.h"
#include "LightingEnergyItem.h"
// hot water and energy production
#include "HMVUsing.h"
#include "SolarEnergyItem.h"
#include "WaterHeatingEnergyItem.h"

void RegisterEnergySystemKinds()
{
    // hot water and energy production
    RegisterWaterHeatingEnergyKind();
    RegisterSolarEnergyKind();
    RegisterHMVReportTemplates();
    RegisterWaterHeatingReportTemplates();
    RegisterSolarReportTemplates();
    RegisterHeatingEnergyItem();
    RegisterAiringEnergyItem();
    RegisterConsumptionReportTemplates();
    RegisterHeatingReportTemplates();
    RegisterCoolingEnergyKind();
    RegisterLightingEnergyKind();
    InstallBuildingSystemBridge();
}
