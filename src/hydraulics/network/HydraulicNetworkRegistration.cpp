#include "HydraulicNetworkRegistration.h"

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
    InstallCatalogueMediumLookup();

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
