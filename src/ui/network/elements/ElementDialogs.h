#pragma once

// Registers the dialogs of heat changers, network points, differential-
// pressure regulators and pressure limiters as their items' dialogs.
void RegisterNetworkElementDialogs();
