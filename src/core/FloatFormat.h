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

// ---- Numbers shown and printed ----------------------------------------------
//
// Every number a user reads, on screen or on paper (dialogs, lists, reports,
// PDF, RTF, print preview, the certificate, the clipboard's text and RTF),
// is written through these functions, never through QString::number,
// QLocale::toString or FloatToStrF. One form per language:
// - the decimal separator is the language's: "," in Hungarian, "." in
//   English;
// - no thousands separator ("12345,6");
// - a power of ten is written "1,5×10⁻⁶" on screen (DisplayNumber) and with
//   an RTF superscript in printed documents (DisplayNumberRtf), never
//   "1.5E-06" or "*10-6";
// - digits and rounding are those of the plain forms they replace
//   (QString::number's for DisplayFixed and DisplayNumber, FloatToStrF's for
//   UserFloatToStrF); only the separator and the exponent change.
// Stored, XML and exchange texts (data files, the registry upload, the
// spreadsheet cells of the clipboard, scripts for other programs) keep
// FloatToStrF's point.
//
// Which language: while a document is produced (Languages().DocumentOutput(),
// the print dialog, the report frame and the clipboard writers), the
// document language's; otherwise the default QLocale, which the program sets
// from the user-interface language. A language that names no known locale
// falls back to the default QLocale.

// The decimal separator of shown and printed numbers, as above; "." when the
// locale names none.
QChar UserDecimalSeparator();
// The text of FloatToStrF with the user's decimal separator in place of the
// point: the form of a number shown on screen or printed. Stored, XML and
// exchange texts keep FloatToStrF's point.
QString UserFloatToStrF(double value, TFloatFormat format, int precision, int digits);
// The number with exactly `decimals` decimals (QString::number(value, 'f',
// decimals) in the display form): DisplayFixed(0.2384, 3) is "0,238" in
// Hungarian.
QString DisplayFixed(double value, int decimals);
// A thermal transmittance (U in W/m²K, a linear one in W/mK) has one form
// wherever it is shown or printed: three decimals, "0,200" (the templates of
// the reports write it as "%.3f", the list columns as "5.3F").
inline constexpr int UValueDecimals = 3;
QString UValueText(double u);
// The number with at most `precision` significant digits, trailing zeros
// dropped (QString::number(value, 'g', precision) in the display form); a
// number that form writes with an exponent is written "1,5×10⁻⁶", the
// exponent in Unicode superscripts.
QString DisplayNumber(double value, int precision = 6);
// DisplayNumber for an RTF document (the report pages, the clipboard's RTF),
// its power of ten in the Rtf style below: ready RTF, never to be escaped.
QString DisplayNumberRtf(double value, int precision = 6);
// How a power of ten is written: in Unicode superscripts ("×10⁻⁶", for the
// screen), as an RTF superscript group ("×10{\super −6}", for the printed
// documents, whose font lacks most superscript digits), or with a caret
// ("×10^-6", for a plain text in the single-byte code page).
enum class TExponentStyle { Superscript, Rtf, Caret };
// "×10" and the exponent in that style.
QString DisplayPowerOfTen(int exponent, TExponentStyle style);
// A number text already made with "." (a plain form) in the display form:
// its decimal point replaced by the separator. For texts assembled from
// point forms that only the display may change.
QString DisplayDecimal(const QString &pointText);
// A text of a table of the program's own that holds one plain number written
// with "." ("0.30") in the display form ("0,30" in Hungarian), its digits
// kept; any other text ("1.2.3", a name, a note) stays as it is.
QString DisplayNumberText(const QString &dotted);

// FloatToStrF's text written into a character buffer of at least
// FloatTextCapacity bytes, without a terminating zero; returns its length.
// The text is ASCII, so it is also its UTF-8 form.
inline constexpr int FloatTextCapacity = 64;
int FormatFloat(char *out, double value, TFloatFormat format, int precision, int digits);
