#pragma once

#include <QString>

// Values chosen from fixed lists are stored as their text in the base
// language and shown in the current language, or in the document language
// while a document is produced. A list is a run of keys sharing a stem that
// ends with '+': the stem followed by 0, 1, 2 ...; it ends at the first index
// whose text is empty.

// The name of the base language, in which list values are stored.
inline QString BaseLanguageName()
{
    return QStringLiteral("Magyar");
}

// The key of entry n of a list.
QString ListEntryKey(const QString &stem, int n);

// False while the language in force (the document language during document
// output, the current one otherwise) is the base language.
bool ListTranslationNeeded();

// The translated text of the entry whose base-language text is the given one;
// the given text when no entry matches, no translation is needed or the
// entry has no translated text.
QString TranslateListText(const QString &text, const QString &stem);
// The base-language text of the entry whose translated text is the given one;
// the given text when no entry matches, no translation is needed or the
// entry has no base-language text.
QString UntranslateListText(const QString &text, const QString &stem);
// As TranslateListText, searching from entry first; a negative first makes
// key a single key rather than a stem.
QString TranslateByKey(const QString &text, const QString &key, qint16 first);
// The hook for texts that have no key: the text unchanged.
QString TranslateFreeText(const QString &text);
