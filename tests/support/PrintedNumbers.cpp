#include "PrintedNumbers.h"

#include <QRegularExpression>

namespace {

QStringList PrintedNumbersWith(const QString &text, const QRegularExpression &number)
{
    // A date of the Hungarian style, year first, is no number.
    static const QRegularExpression date(QStringLiteral(R"(\b\d{4}\.\d{2}\.\d{2}\.?)"));
    QString rest = text;
    rest.remove(date);
    QStringList found;
    for (auto it = number.globalMatch(rest); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

} // namespace

QStringList PointDecimalNumbers(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"((?<![\d.])\d+\.\d+(?!\.?\d))"));
    return PrintedNumbersWith(text, number);
}

QStringList CommaDecimalNumbers(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"((?<![\d,])\d+,\d+(?!,?\d))"));
    return PrintedNumbersWith(text, number);
}
