#pragma once

// Installs the radiator and floor-heating field dialogs for the items that
// open them (a room's radiator from the network graph's consumer node).
void RegisterEmitterDialogs();
