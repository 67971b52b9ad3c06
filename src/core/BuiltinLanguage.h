#pragma once

#include "Languages.h"

// The Hungarian base language as the program carries it inside itself, so that
// every text the core services need is there even before (or without) the
// language folder.
TLanguage BuiltinLanguage();

// Loads the built-in language into the service when no language was loaded,
// and selects it as user-interface and document language.
void EnsureBuiltinLanguage(TKVLanguages &service);
