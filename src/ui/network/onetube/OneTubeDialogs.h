#pragma once

// Installs the one-pipe round's dialog for the round's Modify, and the
// pipe-cooling macros with their dialog.
void RegisterOneTubeDialogs();
