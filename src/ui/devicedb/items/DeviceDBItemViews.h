#pragma once

// Registers the check views of the device-database kinds that have one, so
// that an item's ShowView opens them; the application calls it at start-up.
void RegisterDeviceDBItemViews();
