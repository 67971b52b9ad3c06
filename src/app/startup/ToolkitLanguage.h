#pragma once

#include <QString>

class TLanguage;

// Qt's own texts (the file dialogs, the message boxes' buttons, the context
// menus of edit fields) and the locale of dates and numbers follow the
// program's language. Applied at start-up and after every language change;
// what it installs is undone with the program state (tests get theirs back).

// The locale of a language by its Windows language number ("1038" Hungarian,
// "1033" English); empty for a number the program has no locale for.
QString ToolkitLocaleName(const QString &languageNumber);

// Makes the language's locale the default and loads Qt's translations for it
// from Qt's translation folder; a language without a locale leaves the
// system's. False when the translations were looked for and not found (the
// toolkit then speaks English; the rest of the program is unaffected).
bool ApplyToolkitLanguage(const TLanguage *language);
