#pragma once

// What the hydraulic network gives the program at start-up: the report
// templates of its data and elements, the medium properties from the device
// database, and the element kinds of the item factory.
void RegisterHydraulicNetwork();
