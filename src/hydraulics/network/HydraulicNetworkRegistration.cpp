#include "HydraulicNetworkRegistration.h"

#include "HydraulicReport.h"
#include "NetworkMedium.h"

void RegisterHydraulicNetwork()
{
    RegisterMediumReportTexts();
    RegisterHydraulicReportTexts();
    InstallCatalogueMediumLookup();
}
