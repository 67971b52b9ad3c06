#pragma once

#include <QString>

// The numbers a window shows: in a dialog's fields and labels, a list's
// cells, a status line, a tooltip, a chart's labels and the clipboard copy of
// a table as the screen shows it. Each is written with the decimal separator
// of the user's language (a comma in Hungarian, a point in English), built
// on UserFloatToStrF. Stored, XML and exchange numbers keep FloatToStrF's
// point and never come through here.

// The number with exactly `decimals` decimals ("12,50"); a number too large
// for fifteen digits in that form is written in its general form.
QString ScreenFixed(double value, int decimals);
// The number with at most `significant` significant digits, trailing zeros
// dropped ("0,0911" for 0.0910551 at three digits); the exponent form only
// beyond that many digits before the separator or under 0.0001.
QString ScreenGeneral(double value, int significant);
// A number as a table of the program's texts writes it, with "." ("0.30"),
// in the screen's form ("0,30" in Hungarian), its digits kept; a text that
// is not one plain number stays as it is.
QString ScreenNumberText(const QString &dotted);
