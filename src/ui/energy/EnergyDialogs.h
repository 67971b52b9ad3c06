#pragma once

// Registers the energy-system dialogs with the energy items' edit hook:
// heating, hot water and energy production (the other kinds say that their
// dialog is not available).
void RegisterEnergyDialogs();
