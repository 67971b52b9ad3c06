#include "EnergyItem.h"
#include "HeatingEnergyItem.h"

void RegisterEnergySystemKinds()
{
    RegisterHeatingEnergyItem();
    RegisterConsumptionReportTemplates();
}
