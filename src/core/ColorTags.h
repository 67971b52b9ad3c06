#pragma once

#include <QString>
#include <QStringView>

// A list cell's text may begin with "\red", "\green" or "\blue": the value is
// then drawn in that colour and the tag itself is never shown. Reports print
// the value without it.
enum class ColorTag : int {
    None = 0,
    Red = 1,
    Green = 2,
    Blue = 3,
};

// The tag at the start of the text (tested in the order red, green, blue,
// case-sensitive); length, when given, receives the tag's length with the one
// blank that may end it.
ColorTag ColorTagOf(QStringView text, qsizetype *length = nullptr);

// The text without a leading colour tag; unchanged when it has none.
QString StripColorPrefix(const QString &text);

// The tag's colour as 0xRRGGBB: red (255, 0, 0), green (0, 128, 0), blue
// (0, 0, 255); -1 for none.
int ColorTagRgb(ColorTag tag);
