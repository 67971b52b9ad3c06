#pragma once

// The print dialog's row of buildings: the building report (with its parts
// and column buttons) and, as a second mode, the building's energy
// certificate.
void RegisterBuildingPrintKinds();
