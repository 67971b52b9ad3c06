#include "HydraulicNetworkRegistration.h"

#include "Consumer.h"
#include "ExpansionTank.h"
#include "HeatChanger.h"
#include "HydraulicReport.h"
#include "NetworkMedium.h"

#include "core/ItemKinds.h"
#include "storage/ProjectContext.h"

void RegisterHydraulicNetwork()
{
    RegisterMediumReportTexts();
    RegisterHydraulicReportTexts();
    RegisterConsumerReportTexts();
    RegisterHeatChangerReportTexts();
    RegisterExpansionTankReportTexts();
    InstallCatalogueMediumLookup();
    RegisterDBItemKind(FactoryType::Consumer, [] { return new TConsumer(CurrentProjectContext().ProjektOptions); });
    RegisterDBItemKind(FactoryType::HeatChanger,
                       [] { return new THeatChanger(CurrentProjectContext().ProjektOptions); });
}
