#pragma once

#include <QString>

#include <cstdint>

// Numeric input. Every number a user types, and most numbers read from XML and
// option texts, pass through ParseValue: it takes "," as well as "." for the
// decimal separator, whatever the locale, accepts a small arithmetic
// expression in place of a number, and checks the sign the field asks for.
// Numbers are single precision throughout.

// The sign a field accepts.
enum ParseValueMode : int {
    PV_ANY = 0,         // expression, any value
    PV_POSITIVE = 1,    // expression, greater than 0
    PV_NONNEGATIVE = 2, // expression, 0 or greater
    PV_NEGATIVE = 3,    // expression, less than 0
    PV_NONPOSITIVE = 4, // expression, 0 or less
    PV_PLAINNUMBER = 5, // one plain number, any value; text after it is ignored
};

// The longest expression the evaluator reads, in characters: far beyond
// anything typed into a field or written by an exporter, and short enough
// that no file or request holds the reader with one.
constexpr qsizetype MaxExpressionLength = 1000;

// Evaluates an expression of numbers, + - * / (also the signs × and ÷) and
// parentheses, * and / before + and -, left to right. A leading sign stands for
// 0 + x or 0 - x. On failure Error holds IDS_EXPRESSIONERROR followed by the
// whole text; a division by zero and an overflow fail as well. A text longer
// than MaxExpressionLength fails without being read, its Error
// IDS_EXPRESSIONTOOLONG with the cap (not the text). The time taken grows
// with the length of the text, never faster.
// strict: every number in it is whole ("1e", "1e+", "." and an empty
// expression or pair of parentheses fail), as imported values are read.
class TArithmeticExpression {
public:
    enum OperatorTypes : int { Addition = 0, Subtraction = 1, Multiplication = 2, Division = 3 };

    explicit TArithmeticExpression(const QString &text, bool strict = false);

    double Value = 0;
    QString Error;
};

// Reads a number or an expression. With emptyAllowed an empty text gives 0
// without any check. Raises Exception: for an expression that cannot be
// evaluated with the expression's error, otherwise (a plain number that does
// not begin like one, a value of the wrong sign) with IDS_WRONGVALUE, a blank
// and the text.
float ParseValue(const QString &text, int mode = PV_ANY, bool emptyAllowed = false);

// Reads a value of an imported file (a number or an expression, as ParseValue
// in PV_ANY mode) strictly: a text that is empty or only blanks, and a number
// cut short ("1e", "5e+", "."), does not read. Raises Exception as ParseValue
// does (the expression's error; IDS_EXPRESSIONTOOLONG beyond the cap).
float ParseImportedValue(const QString &text);

// Text to integer: optional blanks, an optional sign and decimal digits, no
// trailing characters, within the range of qint32.
bool TryStrToInt(const QString &text, qint32 &value);
// The same, raising Exception (IDS_NOTINTEGER, a blank and the text) when the
// text is not an integer in [min, max].
qint32 StrToInt(const QString &text, qint32 min = INT32_MIN, qint32 max = INT32_MAX);
