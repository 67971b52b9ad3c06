#include "ParseValue.h"

#include "Exception.h"
#include "Languages.h"
#include "SafeFormat.h"
#include "TextHelpers.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <string>

namespace {

[[noreturn]] void RaiseWrongValue(const QString &text)
{
    throw Exception(Languages().TextOrKey(QStringLiteral("IDS_WRONGVALUE")) + QLatin1Char(' ') + text);
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The number at the start of a text with "." as its separator, the way the C
// library's atof reads one in the "C" locale: an optional sign, digits with an
// optional fraction, an optional exponent that counts only when digits follow.
// Nothing that reads as a number gives 0. Never goes through the user's
// locale. Returns false when the number is beyond the range of a double.
bool LeadingNumber(const QString &text, double &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    std::string digits;
    int intDigits = 0;    // significant digits before the point
    int leadingZeros = 0; // zeros right after the point before the first nonzero one
    bool anyDigit = false;
    bool nonzero = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        digits += char(text[i].unicode());
        anyDigit = true;
        if (text[i] != QLatin1Char('0'))
            nonzero = true;
        if (nonzero)
            ++intDigits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        digits += '.';
        for (++i; i < n && IsDigit(text[i]); ++i) {
            digits += char(text[i].unicode());
            anyDigit = true;
            if (text[i] != QLatin1Char('0'))
                nonzero = true;
            else if (!nonzero)
                ++leadingZeros;
        }
    }
    if (!anyDigit) {
        value = 0;
        return true;
    }
    int exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            expNegative = text[j++] == QLatin1Char('-');
        if (j < n && IsDigit(text[j])) {
            std::string exp;
            for (; j < n && IsDigit(text[j]); ++j)
                if ((exp.size() > 0 || text[j] != QLatin1Char('0')) && exp.size() < 6)
                    exp += char(text[j].unicode()); // six digits are beyond any double's range
            exponent = exp.empty() ? 0 : std::stoi(exp) * (expNegative ? -1 : 1);
            digits += 'e';
            digits += std::to_string(exponent);
        }
    }
    double v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large fails; too small is 0, as atof gives.
        const int magnitude = (intDigits > 0 ? intDigits : -leadingZeros) + exponent;
        if (magnitude > 0)
            return false;
        v = 0;
    }
    value = negative ? -v : v;
    return true;
}

bool IsOperator(QChar c, int &op)
{
    switch (c.unicode()) {
    case u'+': op = TArithmeticExpression::Addition; return true;
    case u'-': op = TArithmeticExpression::Subtraction; return true;
    case u'*':
    case u'\u00D7': op = TArithmeticExpression::Multiplication; return true;
    case u'/':
    case u'\u00F7': op = TArithmeticExpression::Division; return true;
    default: return false;
    }
}

bool Apply(float a, int op, float b, float &result)
{
    switch (op) {
    case TArithmeticExpression::Addition: result = a + b; break;
    case TArithmeticExpression::Subtraction: result = a - b; break;
    case TArithmeticExpression::Multiplication: result = a * b; break;
    default:
        if (b == 0.0f)
            return false;
        result = a / b;
        break;
    }
    return std::isfinite(result);
}

// Deeper nesting than any typed entry fails, so that a crafted file cannot
// exhaust the stack.
constexpr int kMaxNesting = 200;

// A whole number as an imported value must be written: digits with an
// optional fraction (or a fraction alone), and an exponent only with its
// digits.
bool IsWholeNumber(const QString &number)
{
    const qsizetype n = number.size();
    qsizetype i = 0;
    qsizetype digits = 0;
    while (i < n && IsDigit(number[i]))
        ++i, ++digits;
    if (i < n && (number[i] == QLatin1Char('.') || number[i] == QLatin1Char(','))) {
        ++i;
        while (i < n && IsDigit(number[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (number[i] == QLatin1Char('e') || number[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (number[i] == QLatin1Char('+') || number[i] == QLatin1Char('-')))
            ++i;
        const qsizetype expStart = i;
        while (i < n && IsDigit(number[i]))
            ++i;
        if (i == expStart)
            return false;
    }
    return i == n;
}

// The running sums of an expression: * and / within a term as they come,
// the terms added and subtracted as they close, both left to right, which
// is what calculating every * and / first and then every + and - gives.
struct Terms {
    float Sum = 0;
    int SumOp = -1;  // how the open term joins the sum; -1: it is the first
    float Term = 0;
    int TermOp = -1; // how the next operand joins the term; -1: none yet
    int Operands = 0;
    int Operators = 0;

    bool Operand(float v)
    {
        ++Operands;
        if (TermOp < 0) {
            Term = v;
            return true;
        }
        const bool ok = Apply(Term, TermOp, v, Term);
        TermOp = -1;
        return ok;
    }
    bool Operator(int op)
    {
        ++Operators;
        if (op == TArithmeticExpression::Multiplication || op == TArithmeticExpression::Division) {
            TermOp = op;
            return true;
        }
        if (!CloseTerm())
            return false;
        SumOp = op;
        return true;
    }
    bool CloseTerm()
    {
        if (SumOp < 0) {
            Sum = Term;
            return true;
        }
        return Apply(Sum, SumOp, Term, Sum);
    }
};

// Cuts the text into operands and operators and calculates in one walk;
// false on any failure, in a nested expression too.
bool Evaluate(QStringView input, float &value, bool strict, int nesting = 0)
{
    using Op = TArithmeticExpression::OperatorTypes;
    if (nesting > kMaxNesting)
        return false;
    // A text of blanks only reads as empty: 0 (strictly, nothing).
    const QStringView text = input.trimmed();
    if (text.isEmpty()) {
        value = 0;
        return !strict;
    }

    Terms terms;
    QString number;
    bool separator = false;
    bool exponent = false;

    // Appends a pending number as an operand; false when it does not read or
    // does not stand where an operand may.
    auto flushNumber = [&]() -> bool {
        if (number.isEmpty())
            return true;
        if (strict && !IsWholeNumber(number))
            return false;
        float v;
        try {
            v = ParseValue(number, PV_PLAINNUMBER, false);
        } catch (const Exception &) {
            return false;
        }
        number.clear();
        separator = exponent = false;
        if (terms.Operands != terms.Operators)
            return false;
        return terms.Operand(v);
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        int op;
        if (IsDigit(c)) {
            number += c;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (separator)
                return false;
            separator = true;
            number += c;
        } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
            if (exponent)
                return false;
            exponent = true;
            number += c;
            if (i + 1 < n && (text[i + 1] == QLatin1Char('+') || text[i + 1] == QLatin1Char('-')))
                number += text[++i];
        } else if (c == QLatin1Char(' ')) {
            if (!flushNumber())
                return false;
        } else if (IsOperator(c, op)) {
            if (!flushNumber())
                return false;
            if (terms.Operands > 0) {
                if (terms.Operands != terms.Operators + 1 || !terms.Operator(op))
                    return false;
            } else if (op == Op::Addition || op == Op::Subtraction) {
                if (!terms.Operand(0.0f) || !terms.Operator(op))
                    return false;
            } else {
                return false;
            }
        } else if (c == QLatin1Char('(')) {
            if (!number.isEmpty() || terms.Operands != terms.Operators)
                return false;
            int depth = 1;
            qsizetype close = i + 1;
            for (; close < n; ++close) {
                if (text[close] == QLatin1Char('('))
                    ++depth;
                else if (text[close] == QLatin1Char(')') && --depth == 0)
                    break;
            }
            if (close >= n)
                return false;
            float inner;
            if (!Evaluate(text.mid(i + 1, close - i - 1), inner, strict, nesting + 1))
                return false;
            if (!terms.Operand(inner))
                return false;
            i = close;
        } else {
            // A ")" without its "(" and every other character.
            return false;
        }
    }
    if (!flushNumber() || terms.Operands != terms.Operators + 1 || !terms.CloseTerm())
        return false;
    value = terms.Sum;
    return true;
}

} // namespace

TArithmeticExpression::TArithmeticExpression(const QString &text, bool strict)
{
    if (text.size() > MaxExpressionLength) {
        Error = SafeFormat(Languages().TextOrKey(QStringLiteral("IDS_EXPRESSIONTOOLONG")), {MaxExpressionLength});
        return;
    }
    float value = 0;
    if (Evaluate(text, value, strict))
        Value = value;
    else
        Error = Languages().TextOrKey(QStringLiteral("IDS_EXPRESSIONERROR")) + text;
}


float ParseValue(const QString &text, int mode, bool emptyAllowed)
{
    if (emptyAllowed && text.isEmpty())
        return 0;
    float value;
    if (mode == PV_PLAINNUMBER) {
        QString t = text;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (!t.isEmpty() && !(IsDigit(t[0]) || t[0] == QLatin1Char('.') || t[0] == QLatin1Char('+')
                              || t[0] == QLatin1Char('-')))
            RaiseWrongValue(text);
        double d;
        if (!LeadingNumber(t, d))
            RaiseWrongValue(text);
        value = float(d);
        if (!std::isfinite(value))
            RaiseWrongValue(text);
        return value;
    }
    TArithmeticExpression expr(text);
    if (!expr.Error.isEmpty())
        throw Exception(expr.Error);
    value = float(expr.Value);
    bool accepted = true;
    switch (mode) {
    case PV_POSITIVE: accepted = value > 0; break;
    case PV_NONNEGATIVE: accepted = value >= 0; break;
    case PV_NEGATIVE: accepted = value < 0; break;
    case PV_NONPOSITIVE: accepted = value <= 0; break;
    default: break;
    }
    if (!accepted)
        RaiseWrongValue(text);
    return value;
}

float ParseImportedValue(const QString &text)
{
    TArithmeticExpression expr(text, true);
    if (!expr.Error.isEmpty())
        throw Exception(expr.Error);
    return float(expr.Value);
}

bool TryStrToInt(const QString &text, qint32 &value)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    if (i >= n)
        return false;
    qint64 v = 0;
    for (; i < n; ++i) {
        if (!IsDigit(text[i]))
            return false;
        v = v * 10 + (text[i].unicode() - u'0');
        if (v > qint64(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = qint32(v);
    return true;
}

qint32 StrToInt(const QString &text, qint32 min, qint32 max)
{
    qint32 v;
    if (!TryStrToInt(text, v) || v < min || v > max)
        throw Exception(Languages().TextOrKey(QStringLiteral("IDS_NOTINTEGER")) + QLatin1Char(' ') + text);
    return v;
}
