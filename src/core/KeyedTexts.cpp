/*
 * Converts values between their stored base-language text and the text of the language in force.
 * Both directions walk the keys stem0, stem1 and so on, find the index whose text equals the
 * value, and look up the same key in the other language. A lookup that finds nothing hands back
 * the given text, so a caller does not lose a value.
 */
#include "KeyedTexts.h"

#include "Languages.h"

namespace {

QString BaseText(const QString &key)
{
    return Languages().GetLanguageTextOf(BaseLanguageName(), key);
}

} // namespace

QString ListEntryKey(const QString &stem, int n)
{
    return stem + QString::number(n);
}

bool ListTranslationNeeded()
{
    // With no language selected the name is empty, so the answer is true; the translated lookups
    // then come back empty and the text is kept.
    const QString name = Languages().DocumentOutput() ? Languages().GetSecondLanguageName()
                                                    : Languages().GetLanguageName();
    return name != BaseLanguageName();
}

QString TranslateListText(const QString &text, const QString &stem)
{
    if (!ListTranslationNeeded())
        return text;
    for (int n = 0;; ++n) {
        const QString key = ListEntryKey(stem, n);
        const QString base = BaseText(key);
        if (base.isEmpty())
            return text;
        if (base == text) {
            // A language that lacks the entry must not blank the value.
            const QString translated = Languages().GetLanguageText(key);
            return translated.isEmpty() ? text : translated;
        }
    }
}

QString UntranslateListText(const QString &text, const QString &stem)
{
    if (!ListTranslationNeeded())
        return text;
    for (int n = 0;; ++n) {
        const QString key = ListEntryKey(stem, n);
        const QString translated = Languages().GetLanguageText(key);
        // The walk ends at the first index without translated text, since matching here goes by
        // the active language.
        if (translated.isEmpty())
            return text;
        if (translated == text) {
            // Never store an empty value for an entry the base language lacks.
            const QString base = BaseText(key);
            return base.isEmpty() ? text : base;
        }
    }
}

QString TranslateByKey(const QString &text, const QString &key, qint16 first)
{
    if (!ListTranslationNeeded())
        return text;
    if (first < 0) {
        if (BaseText(key) == text) {
            const QString translated = Languages().GetLanguageText(key);
            if (!translated.isEmpty())
                return translated;
        }
        return text;
    }
    // With first 2 the search starts at key2, so an equal text at key0 or key1 is not considered.
    for (int n = first;; ++n) {
        const QString entry = ListEntryKey(key, n);
        const QString base = BaseText(entry);
        if (base == text) {
            const QString translated = Languages().GetLanguageText(entry);
            return translated.isEmpty() ? text : translated;
        }
        if (base.isEmpty())
            return text;
    }
}

QString TranslateFreeText(const QString &text)
{
    return text;
}
