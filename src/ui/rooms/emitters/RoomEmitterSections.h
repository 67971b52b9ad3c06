#pragma once

// Registers the room dialog's radiator and floor-heating pages with the
// dialog frame.
void RegisterRoomEmitterSections();
