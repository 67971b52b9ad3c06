#pragma once

#include <functional>

class TProjektData;

// The print dialog's row of buildings: the building report (with its parts
// and column buttons) and, as a second mode, the building's energy
// certificate: the unit's under the 2023 rules, the building's under the
// older ones, with the structures that bound the building. projektData
// gives the open project's data for the certificate's head.
void RegisterBuildingPrintKinds(std::function<const TProjektData *()> projektData = {});

// The print modes of the row.
constexpr int BuildingReportMode = 0;
constexpr int BuildingCertificateMode = 5;
