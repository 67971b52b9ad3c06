#pragma once

#include "core/MultiLanguageString.h"

#include <initializer_list>
#include <utility>

// A text in several languages from pairs of language code and text.
inline TMultiLanguageStringItem MultiLanguageItem(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    TMultiLanguageStringItem item;
    for (const auto &[code, text] : entries)
        item.SetText(QString::fromUtf8(code), QString::fromUtf8(text));
    return item;
}
