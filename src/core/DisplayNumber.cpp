/*
 * Formats display numbers through UserFloatToStrF and localises the point of ready-made texts.
 */
#include "DisplayNumber.h"

#include "FloatFormat.h"

#include <QRegularExpression>

QString ScreenFixed(double value, int decimals)
{
    return UserFloatToStrF(value, ffFixed, 15, decimals < 0 ? 0 : decimals);
}

QString ScreenNumberText(const QString &dotted)
{
    // Anchored at both ends: "0.30" matches, while ".5", "1e5" and "1.2.3" are returned unchanged.
    static const QRegularExpression plain(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d+)?\\s*$"));
    if (!plain.match(dotted).hasMatch())
        return dotted;
    QString text = dotted;
    return text.replace(QLatin1Char('.'), UserDecimalSeparator());
}

QString ScreenGeneral(double value, int significant)
{
    // A count below 1 becomes 1.
    return UserFloatToStrF(value, ffGeneral, significant < 1 ? 1 : significant, 0);
}
