#pragma once

// Registers the room (factory type 35) with the item factory. The application
// and the tests call it at start-up.
void RegisterRoomItems();
