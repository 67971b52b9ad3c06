#pragma once

#include <QString>

// The float formats the stored forms and XML write numbers in, always with "."
// as the decimal separator, whatever the locale.
enum TFloatFormat : int {
    ffGeneral = 0,  // shortest of fixed and exponent form; precision = significant digits
    ffExponent = 1, // d.dddE+dd; precision = digits in all
    ffFixed = 2,    // ddd.dd; precision = significant digits, digits = decimals
    ffNumber = 3,   // written as ffFixed: no thousands separators in data files
};

// Formats a number. General: fixed form while the number has no more digits
// before the point than the precision and is at least 0.0001, otherwise the
// exponent form "1.2346E20" with at least `digits` exponent digits; trailing
// zeros removed. Exponent: precision digits in all, "E", a sign and at least
// `digits` exponent digits. Fixed: `digits` decimals and at most `precision`
// significant digits; a number with more digits before the point than the
// precision falls back to the general form.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// The decimal separator of the user's locale (the default QLocale), "." when
// the locale names none.
QChar UserDecimalSeparator();
// The text of FloatToStrF with the user's decimal separator in place of the
// point: the form of a number shown on screen or printed. Stored, XML and
// exchange texts keep FloatToStrF's point.
QString UserFloatToStrF(double value, TFloatFormat format, int precision, int digits);

// The same text written into a character buffer of at least
// FloatTextCapacity bytes, without a terminating zero; returns its length.
// The text is ASCII, so it is also its UTF-8 form.
inline constexpr int FloatTextCapacity = 64;
int FormatFloat(char *out, double value, TFloatFormat format, int precision, int digits);
