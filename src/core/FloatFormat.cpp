#include "FloatFormat.h"

#include <cmath>

namespace {

// A number rounded to some significant digits: 0.d1d2d3... times 10^exponent.
struct Decimal {
    bool negative = false;
    QString digits; // no trailing zeros; empty for zero
    int exponent = 0;
};

Decimal ToDecimal(double value, int precision)
{
    Decimal d;
    d.negative = std::signbit(value);
    // Qt's 'e' form is exact and locale-free: "d.ddde+XX".
    const QString e = QString::number(std::fabs(value), 'e', precision - 1);
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(at);
    digits.remove(QLatin1Char('.'));
    d.exponent = e.mid(at + 1).toInt() + 1;
    while (!digits.isEmpty() && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    d.digits = digits;
    if (d.digits.isEmpty())
        d.exponent = 0;
    return d;
}

QString Sign(const Decimal &d)
{
    return d.negative && !d.digits.isEmpty() ? QStringLiteral("-") : QString();
}

// The plain form of a decimal with at least minDecimals decimals.
QString Plain(const Decimal &d, int minDecimals)
{
    QString intPart, frac;
    if (d.exponent <= 0) {
        intPart = QStringLiteral("0");
        frac = QString(-d.exponent, QLatin1Char('0')) + d.digits;
    } else {
        intPart = d.digits.left(d.exponent);
        if (intPart.size() < d.exponent)
            intPart += QString(d.exponent - intPart.size(), QLatin1Char('0'));
        frac = d.digits.mid(d.exponent);
    }
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    if (frac.size() < minDecimals)
        frac += QString(minDecimals - frac.size(), QLatin1Char('0'));
    return Sign(d) + intPart + (frac.isEmpty() ? QString() : QLatin1Char('.') + frac);
}

QString ExponentPart(int exponent, int minDigits, bool plusSign)
{
    QString num = QString::number(std::abs(exponent));
    if (num.size() < minDigits)
        num = QString(minDigits - num.size(), QLatin1Char('0')) + num;
    const QString sign = exponent < 0 ? QStringLiteral("-") : (plusSign ? QStringLiteral("+") : QString());
    return QLatin1Char('E') + sign + num;
}

QString General(double value, int precision, int digits)
{
    const Decimal d = ToDecimal(value, precision);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    if (d.exponent > precision || d.exponent < -3) {
        QString mantissa = d.digits.left(1);
        if (d.digits.size() > 1)
            mantissa += QLatin1Char('.') + d.digits.mid(1);
        return Sign(d) + mantissa + ExponentPart(d.exponent - 1, digits, false);
    }
    return Plain(d, 0);
}

} // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    precision = qBound(1, precision, 18);
    switch (format) {
    case ffExponent: {
        const Decimal d = ToDecimal(value, precision);
        QString all = d.digits;
        all += QString(precision - all.size(), QLatin1Char('0'));
        QString mantissa = all.left(1);
        if (precision > 1)
            mantissa += QLatin1Char('.') + all.mid(1);
        const int exponent = d.digits.isEmpty() ? 0 : d.exponent - 1;
        return Sign(d) + mantissa + ExponentPart(exponent, qBound(0, digits, 4), true);
    }
    case ffFixed:
    case ffNumber: {
        digits = qBound(0, digits, 18);
        const Decimal d = ToDecimal(value, precision);
        if (d.exponent > precision)
            return General(value, precision, 0);
        if (d.exponent + digits >= precision)
            return Plain(d, digits);
        // Fewer significant digits than the precision fit the decimals: round
        // at the last decimal instead.
        const QString f = QString::number(std::fabs(value), 'f', digits);
        const bool zero = f.count(QLatin1Char('0')) + (f.contains(QLatin1Char('.')) ? 1 : 0) == f.size();
        return (std::signbit(value) && !zero ? QStringLiteral("-") : QString()) + f;
    }
    case ffGeneral:
    default:
        return General(value, precision, qBound(0, digits, 4));
    }
}
