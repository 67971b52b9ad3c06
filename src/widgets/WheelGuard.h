#pragma once

// Combo boxes and spin boxes take the mouse wheel only while they have the
// focus: a wheel turned over one while scrolling a dialog's page scrolls the
// page instead of changing the choice or value unseen. Installed once for
// the application; installing it again does nothing.
void InstallWheelGuard();
