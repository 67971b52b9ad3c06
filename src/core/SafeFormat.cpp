/*
 * Fills printf-style templates in one pass over the text, taking the next argument for each
 * directive it knows. SafeFormat and DisplayFormat differ only in the decimal separator and
 * exponent style they hand to SafeFormatFill. That loop parses flags, width and precision into a
 * Spec, lets FormatArg convert the argument to what the conversion needs and sends the result
 * through Pad. An argument of another type than the directive expects is converted, and text that
 * is no number counts as 0.
 */
#include "SafeFormat.h"

#include "FloatFormat.h"

#include <cmath>
#include <optional>
#include <limits>

QString FormatArg::Text() const
{
    if (const QString *text = std::get_if<QString>(&m_value))
        return *text;
    if (const qint64 *i = std::get_if<qint64>(&m_value))
        return QString::number(*i);
    // Six significant digits, as a plain %g: 0.1234567 gives "0.123457".
    return QString::number(std::get<double>(m_value), 'g', 6);
}

qint64 FormatArg::Integer() const
{
    if (const qint64 *i = std::get_if<qint64>(&m_value))
        return *i;
    if (const double *d = std::get_if<double>(&m_value)) {
        // NaN and the infinities have no integer value and count as 0.
        if (!std::isfinite(*d))
            return 0;
        // Truncation toward zero, as a cast does, within the range.
        if (*d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        // 9.2e18 lies just inside qint64's limit of about 9.22e18, so the cast below stays in
        // range; outside it the cast would be undefined. A value between the two, such as 9.21e18,
        // already gives the limit itself.
        if (*d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(*d);
    }
    bool ok = false;
    // The whole trimmed text must be an integer: " 42 " gives 42, while "4.7" and "12 mm" give 0.
    const qint64 v = std::get<QString>(m_value).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

double FormatArg::Float() const
{
    if (const double *d = std::get_if<double>(&m_value))
        return *d;
    if (const qint64 *i = std::get_if<qint64>(&m_value))
        return double(*i);
    bool ok = false;
    // toDouble reads the C locale only: "." whatever the user's settings.
    const double v = std::get<QString>(m_value).trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

namespace {

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alt = false;
    int width = 0;
    // -1 means that no precision was written, which FormatFloat reads as 6; a lone "." as in "%.f"
    // sets 0 instead.
    int precision = -1;
};

QString NonFinite(double v, bool upper)
{
    QString s = std::isnan(v) ? QStringLiteral("nan") : QStringLiteral("inf");
    return upper ? s.toUpper() : s;
}

// printf's %e exponent: at least two digits.
QString FixExponent(const QString &s)
{
    const qsizetype e = s.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    // Without an exponent, or with nothing after the "e", there is nothing to pad.
    if (e < 0 || e + 1 >= s.size())
        return s;
    const QChar sign = s[e + 1];
    qsizetype digitsAt = e + 1;
    QString signText;
    if (sign == QLatin1Char('+') || sign == QLatin1Char('-')) {
        signText = sign;
        ++digitsAt;
    } else {
        signText = QStringLiteral("+");
    }
    QString digits = s.mid(digitsAt);
    // Only short exponents are filled up: "1e-6" becomes "1e-06", "1e-100" stays.
    while (digits.size() < 2)
        digits.prepend(QLatin1Char('0'));
    return s.left(e + 1) + signText + digits;
}

// A display form's exponent: the mantissa with the separator and the power
// of ten in the style; the printf form ("1.5e-06") when there is no style.
QString SafeFormatExponent(const QString &body, QChar separator, std::optional<TExponentStyle> style)
{
    const qsizetype e = body.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    QString mantissa = e < 0 ? body : body.left(e);
    if (separator != QLatin1Char('.'))
        mantissa.replace(QLatin1Char('.'), separator);
    if (e < 0)
        return mantissa;
    if (!style)
        return mantissa + body.mid(e);
    // The exponent is read back as a number, so its sign and leading zero go: "1.5e-06" hands -6
    // to DisplayPowerOfTen.
    return mantissa + DisplayPowerOfTen(body.mid(e + 1).toInt(), *style);
}

QString FormatFloat(double v, QChar conv, const Spec &spec, QChar separator, std::optional<TExponentStyle> style)
{
    const bool upper = conv.isUpper();
    if (!std::isfinite(v))
        return NonFinite(v, upper);
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    QString body;
    switch (conv.toLower().unicode()) {
    case 'f':
        body = QString::number(v, 'f', precision);
        break;
    case 'e':
        body = FixExponent(QString::number(v, 'e', precision));
        break;
    default: { // g
        // As in printf, a precision of 0 counts as 1 for %g, which needs at least one significant
        // digit.
        const int p = precision == 0 ? 1 : precision;
        body = QString::number(v, 'g', p);
        if (spec.alt && !body.contains(QLatin1Char('.')) && !body.contains(QLatin1Char('e')))
            body += QLatin1Char('.');
        body = FixExponent(body);
        break;
    }
    }
    if (upper)
        body = body.toUpper();
    // Comes after the upper-casing, so that the style's power of ten is not changed by it; the "E"
    // is still found, since the search ignores case.
    return SafeFormatExponent(body, separator, style);
}

QString Pad(QString body, const Spec &spec, bool numeric)
{
    // The sign goes in before the width is measured, so it counts towards the width; "+" wins over
    // the blank.
    if (numeric && !body.startsWith(QLatin1Char('-'))) {
        if (spec.plus)
            body.prepend(QLatin1Char('+'));
        else if (spec.space)
            body.prepend(QLatin1Char(' '));
    }
    if (body.size() >= spec.width)
        return body;
    const qsizetype fill = spec.width - body.size();
    // Checked before the zero flag, so "-" overrides "0": zeros after the number would change its
    // value.
    if (spec.left)
        return body + QString(fill, QLatin1Char(' '));
    // Zeros go between sign and digits: -42 under "%06d" gives "-00042". The last character must
    // be a digit, so "inf" and "nan" are filled with blanks.
    if (spec.zero && numeric && body.size() > 0 && body.back().isDigit()) {
        qsizetype at = 0;
        if (body[0] == QLatin1Char('-') || body[0] == QLatin1Char('+') || body[0] == QLatin1Char(' '))
            at = 1;
        return body.left(at) + QString(fill, QLatin1Char('0')) + body.mid(at);
    }
    return QString(fill, QLatin1Char(' ')) + body;
}

QString SafeFormatFill(const QString &format, const QList<FormatArg> &args, QChar separator,
                       std::optional<TExponentStyle> style)
{
    QString out;
    out.reserve(format.size() + 16);
    // Index of the next unused argument. It moves on only when a known directive takes one;
    // arguments left over at the end are ignored.
    qsizetype next = 0;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = format[i];
        if (ch != QLatin1Char('%')) {
            out += ch;
            ++i;
            continue;
        }
        const qsizetype start = i;
        ++i;
        if (i < n && format[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        Spec spec;
        // Flags may come in any order. A leading 0 is taken here and not as part of the width:
        // "%08.3f" gives the zero flag, width 8 and precision 3.
        for (; i < n; ++i) {
            const QChar f = format[i];
            if (f == QLatin1Char('-'))
                spec.left = true;
            else if (f == QLatin1Char('+'))
                spec.plus = true;
            else if (f == QLatin1Char(' '))
                spec.space = true;
            else if (f == QLatin1Char('0'))
                spec.zero = true;
            else if (f == QLatin1Char('#'))
                spec.alt = true;
            else
                break;
        }
        bool supported = true;
        // The cap at each step keeps the int from overflowing and the padding bounded, while all
        // digits are still consumed: "99999" runs 9, 99, 999, 1000, 1000.
        for (; i < n && format[i].isDigit(); ++i)
            spec.width = qMin(spec.width * 10 + format[i].digitValue(), 1000);
        if (i < n && format[i] == QLatin1Char('*'))
            supported = false;
        if (i < n && format[i] == QLatin1Char('.')) {
            ++i;
            spec.precision = 0;
            if (i < n && format[i] == QLatin1Char('*'))
                supported = false;
            for (; i < n && format[i].isDigit(); ++i)
                spec.precision = qMin(spec.precision * 10 + format[i].digitValue(), 100);
        }
        while (i < n && (format[i] == QLatin1Char('h') || format[i] == QLatin1Char('l')
                         || format[i] == QLatin1Char('L')))
            ++i;
        if (i >= n || !supported) {
            // An unfinished or unsupported directive stays as written.
            const qsizetype end = i >= n ? n : i + 1;
            // For "%*d" this copies "%*"; the "d" follows as plain text in the next round, and no
            // argument is used up. A lone "%" at the end is copied as it is.
            out += format.mid(start, end - start);
            i = end;
            continue;
        }
        const QChar conv = format[i];
        ++i;
        const QString directive = format.mid(start, i - start);
        const bool known = QStringLiteral("sdiuxXcfeEgG").contains(conv);
        // Tested before the argument is taken, so an unknown directive does not shift the later
        // ones: "%q %s" with "a" gives "%q a".
        if (!known || next >= args.size()) {
            out += directive;
            continue;
        }
        const FormatArg &arg = args[next++];
        switch (conv.unicode()) {
        case 's': {
            QString text = arg.Text();
            // Only a real number gets the separator and exponent style; a "." inside a text
            // argument stays.
            if (arg.IsFloat())
                text = SafeFormatExponent(text, separator, style);
            if (spec.precision >= 0)
                text.truncate(spec.precision);
            out += Pad(text, spec, false);
            break;
        }
        case 'c':
            // A text gives its first character, or nothing when empty; a number is taken as a
            // UTF-16 unit, so 65 gives "A".
            out += Pad(arg.IsText() ? arg.Text().left(1) : QString(QChar(char16_t(arg.Integer()))), spec, false);
            break;
        case 'd':
        case 'i':
            out += Pad(QString::number(arg.Integer()), spec, true);
            break;
        case 'u':
            out += Pad(QString::number(quint64(arg.Integer())), spec, true);
            break;
        case 'x':
        case 'X': {
            QString hex = QString::number(quint64(arg.Integer()), 16);
            if (conv == QLatin1Char('X'))
                hex = hex.toUpper();
            out += Pad(hex, spec, true);
            break;
        }
        // The remaining conversions are f, e, E, g and G. Integers are widened first, so 3 under
        // "%f" gives "3.000000".
        default:
            out += Pad(FormatFloat(arg.Float(), conv, spec, separator, style), spec, true);
            break;
        }
    }
    return out;
}

} // namespace

QString SafeFormat(const QString &format, const QList<FormatArg> &args)
{
    return SafeFormatFill(format, args, QLatin1Char('.'), std::nullopt);
}

QString DisplayFormat(const QString &format, const QList<FormatArg> &args, TExponentStyle exponents)
{
    return SafeFormatFill(format, args, UserDecimalSeparator(), exponents);
}
