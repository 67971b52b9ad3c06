#pragma once

// Installs the one-pipe round's dialog for the round's Modify.
void RegisterOneTubeDialogs();
