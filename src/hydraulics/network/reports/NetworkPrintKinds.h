#pragma once

// The print dialog's rows of pipe sections, consumers, heat changers,
// network points, pressure limiters and differential-pressure regulators.
void RegisterNetworkPrintKinds();
