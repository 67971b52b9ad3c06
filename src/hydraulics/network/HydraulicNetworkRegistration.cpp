#include "HydraulicNetworkRegistration.h"

#include "Consumer.h"
#include "ExpansionTank.h"
#include "HeatChanger.h"
#include "HydraulicReport.h"
#include "NetworkMedium.h"
#include "NormalPoint.h"
#include "NormalSection.h"
#include "PressureDifference.h"
#include "PressureLimiter.h"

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

    RegisterNormalSectionReportTexts();
    RegisterNormalPointReportTexts();
    RegisterPressureLimiterReportTexts();
    RegisterPressureDifferenceReportTexts();
    RegisterDBItemKind(FactoryType::NormalSection,
                       [] { return new TNormalSection(CurrentProjectContext().ProjektOptions); });
    RegisterDBItemKind(FactoryType::NormalPoint, [] { return new TNormalPoint; });
    RegisterDBItemKind(FactoryType::PressureLimiter, [] { return new TPressureLimiter; });
    RegisterDBItemKind(FactoryType::PressureDifference, [] { return new TPressureDifference; });
}
