#include "FileFilter.h"

#include <QRegularExpression>

namespace {

QStringList Masks(const QString &patterns)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QStringList masks = patterns.split(separators, Qt::SkipEmptyParts);
    for (QString &m : masks)
        if (m == QLatin1String("*.*"))
            m = QStringLiteral("*");
    masks.removeDuplicates();
    return masks;
}

// One entry: the description with the masks in the last brackets, where Qt
// reads them. Brackets that show the same masks are rewritten in Qt's
// spelling; brackets that show other ones stay and the masks follow.
QString Entry(const QString &description, const QStringList &masks)
{
    static const QRegularExpression trailing(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    const QString patterns = masks.join(QLatin1Char(' '));
    QString text = description.trimmed();
    const QRegularExpressionMatch shown = trailing.match(text);
    if (shown.hasMatch() && Masks(shown.captured(1)) == masks)
        text.truncate(shown.capturedStart());
    if (text.isEmpty())
        return patterns;
    return text + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

} // namespace

QStringList NameFiltersFromToolkit(const QString &filter)
{
    QStringList out;
    if (!filter.contains(QLatin1Char('|'))) {
        static const QRegularExpression trailing(QStringLiteral("\\(([^()]*)\\)\\s*$"));
        for (const QString &entry : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch shown = trailing.match(entry.trimmed());
            out.append(shown.hasMatch() ? Entry(entry, Masks(shown.captured(1))) : entry.trimmed());
        }
        return out;
    }
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out.append(Entry(parts[i], Masks(parts[i + 1])));
    return out;
}

QString QtFileFilter(const QString &filter)
{
    return NameFiltersFromToolkit(filter).join(QStringLiteral(";;"));
}
