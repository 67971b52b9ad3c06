#include "FloatFormat.h"

#include "Languages.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtGlobal>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The digits of the stored files were first made by the toolkit's decimal
// conversion: correctly rounded, an exact half rounded away from zero. The
// standard conversion rounds an exact half to even, so an exact half is
// found and rounded up here.

// True when every digit of the exact decimal expansion of a (not negative)
// after the first `kept` digits following the point (fixed) or the first
// digit (scientific) is zero. A double's exact expansion has at most 767
// significant and 1074 fractional digits.
bool ExactAfter(double a, std::chars_format form, int kept)
{
    const auto zerosAfter = [a, form, kept](int precision) {
        char buf[1500];
        const auto r = std::to_chars(buf, buf + sizeof buf, a, form, precision);
        const char *end = r.ptr;
        if (form == std::chars_format::scientific)
            end = static_cast<const char *>(std::memchr(buf, 'e', size_t(r.ptr - buf)));
        const char *point = static_cast<const char *>(std::memchr(buf, '.', size_t(end - buf)));
        for (const char *p = point + 1 + kept; p < end; ++p)
            if (*p != '0')
                return false;
        return true;
    };
    // Twenty digits more settle nearly every value; only an exact half needs
    // the whole expansion.
    return zerosAfter(kept + 20) && zerosAfter(form == std::chars_format::fixed ? 1080 : 800);
}

// Adds one unit in the last place of a run of decimal digits; true when it
// carries out of the first (the run is then all zeros).
bool Increment(char *digits, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// A number rounded to some significant digits: 0.d1d2d3... times 10^exponent.
struct Decimal {
    bool negative = false;
    char digits[20] = {}; // no trailing zeros; none for zero
    int count = 0;
    int exponent = 0;
};

Decimal ToDecimal(double value, int precision)
{
    Decimal d;
    d.negative = std::signbit(value);
    const double a = std::fabs(value);
    // One digit more than asked shows an exact half.
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, precision);
    *r.ptr = '\0';
    const char *e = static_cast<const char *>(std::memchr(buf, 'e', size_t(r.ptr - buf)));
    char all[24];
    int n = 0;
    for (const char *p = buf; p < e; ++p)
        if (*p != '.')
            all[n++] = *p;
    int exponent = std::atoi(e + 1) + 1;
    // all holds precision + 1 digits; round at the last. A "5" there is an
    // exact half only when nothing follows in the exact expansion; otherwise
    // the correctly rounded digits of the asked precision stand.
    const char last = all[precision];
    bool up = last > '5';
    if (last == '5') {
        if (!ExactAfter(a, std::chars_format::scientific, precision)) {
            const auto q =
                std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, precision - 1);
            *q.ptr = '\0';
            e = static_cast<const char *>(std::memchr(buf, 'e', size_t(q.ptr - buf)));
            n = 0;
            for (const char *p = buf; p < e; ++p)
                if (*p != '.')
                    all[n++] = *p;
            std::memcpy(d.digits, all, size_t(precision));
            d.count = precision;
            while (d.count > 0 && d.digits[d.count - 1] == '0')
                --d.count;
            d.exponent = d.count == 0 ? 0 : std::atoi(e + 1) + 1;
            return d;
        }
        up = true;
    }
    if (up && Increment(all, precision)) {
        all[0] = '1';
        ++exponent;
    }
    std::memcpy(d.digits, all, size_t(precision));
    d.count = precision;
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    d.exponent = d.count == 0 ? 0 : exponent;
    return d;
}

// Appends to a character buffer.
struct Out {
    char *p;
    void Put(char c) { *p++ = c; }
    void Put(const char *s, int n)
    {
        std::memcpy(p, s, size_t(n));
        p += n;
    }
    void Zeros(int n)
    {
        if (n > 0) {
            std::memset(p, '0', size_t(n));
            p += n;
        }
    }
};

void Sign(Out &out, const Decimal &d)
{
    if (d.negative && d.count > 0)
        out.Put('-');
}

// The plain form of a decimal with at least minDecimals decimals.
void Plain(Out &out, const Decimal &d, int minDecimals)
{
    Sign(out, d);
    int decimals = 0;
    if (d.exponent <= 0) {
        out.Put('0');
        if (-d.exponent + d.count > 0 || minDecimals > 0) {
            out.Put('.');
            out.Zeros(-d.exponent);
            out.Put(d.digits, d.count);
            decimals = -d.exponent + d.count;
        }
    } else {
        const int intDigits = qMin(d.count, d.exponent);
        out.Put(d.digits, intDigits);
        out.Zeros(d.exponent - intDigits);
        if (d.count > d.exponent || minDecimals > 0) {
            out.Put('.');
            out.Put(d.digits + intDigits, d.count - intDigits);
            decimals = d.count - intDigits;
        }
    }
    out.Zeros(minDecimals - decimals);
}

void ExponentPart(Out &out, int exponent, int minDigits, bool plusSign)
{
    out.Put('E');
    if (exponent < 0)
        out.Put('-');
    else if (plusSign)
        out.Put('+');
    char num[12];
    const auto r = std::to_chars(num, num + sizeof num, std::abs(exponent));
    const int n = int(r.ptr - num);
    out.Zeros(minDigits - n);
    out.Put(num, n);
}

void General(Out &out, double value, int precision, int digits)
{
    const Decimal d = ToDecimal(value, precision);
    if (d.count == 0) {
        out.Put('0');
        return;
    }
    if (d.exponent > precision || d.exponent < -3) {
        Sign(out, d);
        out.Put(d.digits[0]);
        if (d.count > 1) {
            out.Put('.');
            out.Put(d.digits + 1, d.count - 1);
        }
        ExponentPart(out, d.exponent - 1, digits, false);
        return;
    }
    Plain(out, d, 0);
}

// The value rounded at the given decimal, an exact half away from zero.
void Fixed(Out &out, double value, int decimals)
{
    const double a = std::fabs(value);
    char buf[64];
    // One decimal more than asked shows an exact half.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals + 1);
    const bool half = r.ptr[-1] == '5' && ExactAfter(a, std::chars_format::fixed, decimals + 1);
    if (!half)
        r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
    int n = int(r.ptr - buf);
    if (half) {
        --n; // the "5"
        if (decimals == 0)
            --n; // and the point
        // Carry through the digits, over the point.
        char digits[64];
        int m = 0;
        for (int i = 0; i < n; ++i)
            if (buf[i] != '.')
                digits[m++] = buf[i];
        char *start = digits;
        if (Increment(digits, m)) {
            std::memmove(digits + 1, digits, size_t(m));
            digits[0] = '1';
            ++m;
        }
        const int intDigits = m - decimals;
        n = 0;
        for (int i = 0; i < m; ++i) {
            if (i == intDigits)
                buf[n++] = '.';
            buf[n++] = start[i];
        }
    }
    bool zero = true;
    for (int i = 0; i < n && zero; ++i)
        zero = buf[i] == '0' || buf[i] == '.';
    if (std::signbit(value) && !zero)
        out.Put('-');
    out.Put(buf, n);
}

} // namespace

int FormatFloat(char *out, double value, TFloatFormat format, int precision, int digits)
{
    Out o{out};
    if (std::isnan(value)) {
        o.Put("NAN", 3);
        return int(o.p - out);
    }
    if (std::isinf(value)) {
        if (value < 0)
            o.Put('-');
        o.Put("INF", 3);
        return int(o.p - out);
    }
    precision = qBound(1, precision, 18);
    switch (format) {
    case ffExponent: {
        const Decimal d = ToDecimal(value, precision);
        Sign(o, d);
        char all[20];
        std::memcpy(all, d.digits, size_t(d.count));
        std::memset(all + d.count, '0', size_t(precision - d.count));
        o.Put(all[0]);
        if (precision > 1) {
            o.Put('.');
            o.Put(all + 1, precision - 1);
        }
        const int exponent = d.count == 0 ? 0 : d.exponent - 1;
        ExponentPart(o, exponent, qBound(0, digits, 4), true);
        break;
    }
    case ffFixed:
    case ffNumber: {
        digits = qBound(0, digits, 18);
        const Decimal d = ToDecimal(value, precision);
        if (d.exponent > precision) {
            General(o, value, precision, 0);
            break;
        }
        if (d.exponent + digits >= precision) {
            Plain(o, d, digits);
            break;
        }
        // Fewer significant digits than the precision fit the decimals: round
        // at the last decimal instead.
        Fixed(o, value, digits);
        break;
    }
    case ffGeneral:
    default:
        General(o, value, precision, qBound(0, digits, 4));
        break;
    }
    return int(o.p - out);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    char buf[FloatTextCapacity];
    return QString::fromLatin1(buf, FormatFloat(buf, value, format, precision, digits));
}

namespace {

QChar FloatFormatLocaleSeparator(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// The separator of the document language while a document is produced;
// nothing outside one or for a language without a locale.
std::optional<QChar> FloatFormatDocumentSeparator()
{
    const TKVLanguages &languages = Languages();
    if (!languages.DocumentOutput())
        return std::nullopt;
    const TLanguage *language = languages.Second();
    if (!language)
        return std::nullopt;
    // One lookup of the locale per language number and thread.
    thread_local QString lastNumber;
    thread_local std::optional<QChar> lastSeparator;
    if (language->Number != lastNumber || lastNumber.isEmpty()) {
        lastNumber = language->Number;
        const QString name = LanguageLocaleName(language->Number);
        lastSeparator = name.isEmpty() ? std::nullopt : std::optional<QChar>(FloatFormatLocaleSeparator(QLocale(name)));
    }
    return lastSeparator;
}

// QString::number(value, 'g', precision) split into its mantissa (with the
// display separator) and its exponent, when it has one.
QString FloatFormatMantissa(double value, int precision, std::optional<int> &exponent)
{
    QString text = QString::number(value, 'g', qBound(1, precision, 17));
    exponent.reset();
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        exponent = text.mid(e + 1).toInt();
        text.truncate(e);
    }
    return DisplayDecimal(text);
}

} // namespace

QChar UserDecimalSeparator()
{
    if (const std::optional<QChar> separator = FloatFormatDocumentSeparator())
        return *separator;
    return FloatFormatLocaleSeparator(QLocale());
}

QString UserFloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return DisplayDecimal(FloatToStrF(value, format, precision, digits));
}

QString DisplayDecimal(const QString &pointText)
{
    const QChar separator = UserDecimalSeparator();
    if (separator == QLatin1Char('.'))
        return pointText;
    QString text = pointText;
    text.replace(QLatin1Char('.'), separator);
    return text;
}

QString DisplayNumberText(const QString &dotted)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d+)?\\s*$"));
    return plain.match(dotted).hasMatch() ? DisplayDecimal(dotted) : dotted;
}

QString DisplayFixed(double value, int decimals)
{
    return DisplayDecimal(QString::number(value, 'f', qBound(0, decimals, 99)));
}

QString UValueText(double u)
{
    return DisplayFixed(u, UValueDecimals);
}

QString DisplayPowerOfTen(int exponent, TExponentStyle style)
{
    const QString digits = QString::number(std::abs(exponent));
    switch (style) {
    case TExponentStyle::Rtf:
        return QStringLiteral("\\u215?10{\\super ") + (exponent < 0 ? QStringLiteral("\\u8722?") : QString()) + digits +
               QLatin1Char('}');
    case TExponentStyle::Caret:
        return QStringLiteral("\u00d710^") + (exponent < 0 ? QStringLiteral("-") : QString()) + digits;
    case TExponentStyle::Superscript:
        break;
    }
    static const char16_t superscripts[] = u"\u2070\u00b9\u00b2\u00b3\u2074\u2075\u2076\u2077\u2078\u2079";
    QString out = QStringLiteral("\u00d710");
    if (exponent < 0)
        out += QChar(char16_t(0x207b));
    for (const QChar c : digits)
        out += QChar(superscripts[c.digitValue()]);
    return out;
}

QString DisplayNumber(double value, int precision)
{
    std::optional<int> exponent;
    const QString mantissa = FloatFormatMantissa(value, precision, exponent);
    return exponent ? mantissa + DisplayPowerOfTen(*exponent, TExponentStyle::Superscript) : mantissa;
}

QString DisplayNumberRtf(double value, int precision)
{
    std::optional<int> exponent;
    const QString mantissa = FloatFormatMantissa(value, precision, exponent);
    return exponent ? mantissa + DisplayPowerOfTen(*exponent, TExponentStyle::Rtf) : mantissa;
}
