#pragma once

#include "FloatFormat.h"

#include <QList>
#include <QString>

#include <variant>

// printf-style filling of templates that come from language files and the
// string table. Those texts are data, not code: a directive never reads an
// argument that was not given, so a translated text with one "%s" too many
// can only come out wrong, never read past its arguments.
//
// Directives: %s, %d, %i, %u, %x, %X, %c, %f, %e, %E, %g, %G with the flags
// "-+ 0#", a width and a precision (".N"), length modifiers (h, l, ll, L)
// ignored, and %%. Numbers are written with "." whatever the locale. A
// directive without an argument, a "*" width or an unknown conversion is
// written as it stands in the template.
class FormatArg {
public:
    FormatArg(const QString &text) : m_value(text) {}
    FormatArg(const char *text) : m_value(QString::fromUtf8(text)) {}
    FormatArg(int value) : m_value(qint64(value)) {}
    FormatArg(qint64 value) : m_value(value) {}
    FormatArg(qint16 value) : m_value(qint64(value)) {}
    FormatArg(unsigned value) : m_value(qint64(value)) {}
    FormatArg(double value) : m_value(value) {}
    FormatArg(float value) : m_value(double(value)) {}

    bool IsText() const { return std::holds_alternative<QString>(m_value); }
    bool IsInteger() const { return std::holds_alternative<qint64>(m_value); }
    bool IsFloat() const { return std::holds_alternative<double>(m_value); }
    QString Text() const;
    qint64 Integer() const;
    double Float() const;

private:
    std::variant<QString, qint64, double> m_value;
};

QString SafeFormat(const QString &format, const QList<FormatArg> &args);
// SafeFormat for a text a user reads (a report line, a message): %f, %e and
// %g write the display form's decimal separator (UserDecimalSeparator,
// core/FloatFormat.h) and a power of ten in the given style ("1,5×10⁻⁶"
// rather than "1.5e-06"); digits and rounding as SafeFormat's.
QString DisplayFormat(const QString &format, const QList<FormatArg> &args,
                      TExponentStyle exponents = TExponentStyle::Superscript);
