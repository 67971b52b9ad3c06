#pragma once

// Installs the floor-heating circuit's dialog for the circuits' Modify.
void RegisterFloorHeatingRoundDialogs();
