#include "ColorTags.h"

ColorTag ColorTagOf(QStringView text, qsizetype *length)
{
    static const struct {
        const char16_t *tag;
        qsizetype size;
        ColorTag value;
    } tags[] = {
        {u"\\red", 4, ColorTag::Red},
        {u"\\green", 6, ColorTag::Green},
        {u"\\blue", 5, ColorTag::Blue},
    };
    for (const auto &t : tags) {
        if (text.startsWith(QStringView(t.tag, t.size))) {
            // Like an RTF control word, the tag ends at one blank, which
            // belongs to it: "\red 1,39" shows "1,39".
            if (length)
                *length = t.size + (text.size() > t.size && text[t.size] == QLatin1Char(' ') ? 1 : 0);
            return t.value;
        }
    }
    if (length)
        *length = 0;
    return ColorTag::None;
}

QString StripColorPrefix(const QString &text)
{
    qsizetype length = 0;
    ColorTagOf(text, &length);
    return length ? text.mid(length) : text;
}

int ColorTagRgb(ColorTag tag)
{
    switch (tag) {
    case ColorTag::Red: return 0xFF0000;
    case ColorTag::Green: return 0x008000;
    case ColorTag::Blue: return 0x0000FF;
    case ColorTag::None: break;
    }
    return -1;
}
