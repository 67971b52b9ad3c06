#pragma once

// Installs the one-pipe round's dialog for the round's Modify, and the
// macro manager's pipe-cooling macros.
void RegisterOneTubeDialogs();
