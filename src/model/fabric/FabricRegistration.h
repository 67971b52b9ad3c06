#pragma once

// Registers the stored kinds of the building fabric with the item factory:
// Material (factory type 1) and Panel (factory type 2). The application and
// the tests call it at start-up; static libraries would drop self-registering
// objects.
void RegisterFabricItems();
