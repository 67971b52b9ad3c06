#pragma once

#include "app/checker/GlobalMessages.h"

#include <vector>

struct ProjectContext;

// The error list's entries of the sizes stored in the project that the
// device catalogue lacks (FindStoredSizeGaps): each names the element or
// the options' page (type, group, name, path) and gives the field, its
// value and the sizes the catalogue has there.
std::vector<TGlobalErrorItem> StoredSizeErrorEntries(const ProjectContext &context);

// Makes the cross-check ask StoredSizeErrorEntries of the open project.
void InstallStoredSizeErrorList();
