#pragma once

// What the hydraulic network gives the program at start-up: the report
// templates of its data and the medium properties from the device database.
void RegisterHydraulicNetwork();
