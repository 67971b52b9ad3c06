#pragma once

#include "core/Languages.h"

#include <initializer_list>
#include <utility>

namespace networkuitest {

// Adds texts to the installed language (the fixtures install it first).
inline void AddTexts(std::initializer_list<std::pair<const char *, const char *>> texts)
{
    TLanguage lang = *Languages().Current();
    for (const auto &[key, value] : texts)
        lang.SetText(QString::fromLatin1(key), QString::fromUtf8(value));
    Languages().ClearLanguages();
    Languages().AddLanguage(lang);
    Languages().SelectLanguage(lang.Name);
    Languages().SelectSecondLanguage(lang.Name);
}

} // namespace networkuitest
