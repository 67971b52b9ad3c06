#include "HydraulicNetworkRegistration.h"

#include "NetworkMedium.h"

void RegisterHydraulicNetwork()
{
    RegisterMediumReportTexts();
    InstallCatalogueMediumLookup();
}
