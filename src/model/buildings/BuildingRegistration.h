#pragma once

// Registers the building (factory type 4) with the item factory. The
// application and the tests call it at start-up.
void RegisterBuildingItems();
