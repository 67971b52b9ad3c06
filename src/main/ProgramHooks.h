#pragma once

// Installs what the model asks of the desktop and of the item kinds for the
// rest of the run: the web page opener, the kinds of the item factory, and
// the kinds' parts of the list windows' copies.
void InstallProgramHooks();
