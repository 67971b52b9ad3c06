#pragma once

#include "Languages.h"

// The Hungarian base language as the program carries it inside itself: the
// language file resources/languages/Magyar.xml, built in as a resource, so
// that every text is there even when the language folder is missing or none
// of its files can be read.
TLanguage BuiltinLanguage();

// Loads the built-in language into the service when no loaded language can
// serve as user-interface language (nothing was loaded, or only document
// languages), and selects "Magyar" as user-interface and document language
// when no language is selected yet.
void EnsureBuiltinLanguage(TKVLanguages &service);
