#include "EnergyItem.h"
#include "HeatingEnergyItem.h"
#include "AiringEnergyItem.h"

void RegisterEnergySystemKinds()
{
    RegisterHeatingEnergyItem();
    RegisterAiringEnergyItem();
    RegisterConsumptionReportTemplates();
    RegisterHeatingReportTemplates();
}
