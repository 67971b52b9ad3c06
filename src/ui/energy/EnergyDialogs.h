#pragma once

// Registers the energy-system dialogs with the energy items' edit hook
// (heating, hot water, ventilation, cooling, lighting and energy
// production) and the painter of the items' report diagrams.
void RegisterEnergyDialogs();
