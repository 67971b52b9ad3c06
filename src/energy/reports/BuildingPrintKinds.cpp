#include "BuildingPrintKinds.h"

#include "model/buildings/reports/BuildingReport.h"

void RegisterBuildingPrintKinds()
{
    RegisterPrintKind(BuildingPrintKind());
}
