#pragma once

// Registers the check views of the radiator and the other kinds whose views
// live beside the device-database window.
void RegisterDeviceDBWindowViews();
