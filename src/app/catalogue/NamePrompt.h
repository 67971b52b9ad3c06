#pragma once

#include "CatalogueServices.h"

#include <optional>

// The name of a new group or item through the installed prompt, or else
// through the new-group prompt, which checks the naming rules and creates the
// entry.
std::optional<NamePromptResult> AskNewName(const NamePromptRequest &request);

// Tells the user that a command's part of the program is not there yet.
void ShowNotAvailable(QWidget *owner);
