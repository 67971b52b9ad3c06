#pragma once

#include "app/checker/GlobalMessages.h"

#include <vector>

struct ProjectContext;

// The error list's entries of the room boundaries that carry other values
// than their structure now has: each names the room (type, group, name,
// path) and gives the boundary's name, its position in the room (from 1)
// and the first value that differs.
std::vector<TGlobalErrorItem> StaleBoundaryErrorEntries(const ProjectContext &context);

// Makes the cross-check ask StaleBoundaryErrorEntries of the open project.
void InstallStaleBoundaryErrorList();
