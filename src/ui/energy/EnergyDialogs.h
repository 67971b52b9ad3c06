#pragma once

// Registers the energy-system dialogs with the energy items' edit hook:
// heating, hot water, cooling, lighting and energy production (the
// ventilation systems say that their dialog is not available).
void RegisterEnergyDialogs();
