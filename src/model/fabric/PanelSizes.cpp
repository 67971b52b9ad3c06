/*
 * Keeps a structure's sizes as one semicolon-separated string, which is split on reading and
 * extended only by entries it does not hold yet.
 */
#include "Panel.h"

#include "core/Exception.h"
#include "core/FloatFormat.h"
#include "core/ParseValue.h"

#include <QStringList>

QStringList Panel::SizeEntries() const
{
    QStringList entries;
    // Splitting an empty string would yield one empty entry, so a blank list returns early.
    if (SizesList.trimmed().isEmpty())
        return entries;
    for (const QString &entry : SizesList.split(QLatin1Char(';')))
        entries.append(entry.trimmed());
    return entries;
}

QString Panel::FormatSizeEntry(const QString &width, const QString &height)
{
    QString w = width.trimmed();
    QString h = height.trimmed();
    try {
        const float wv = ParseValue(w, PV_ANY);
        const float hv = ParseValue(h, PV_ANY);
        // Both values are parsed before either text is replaced, so a failure in the second cannot
        // leave the pair half reformatted.
        w = FloatToStrF(wv, ffGeneral, 6, 0);
        h = FloatToStrF(hv, ffGeneral, 6, 0);
    } catch (const Exception &) {
        // Either text is not a number: both stand as they were given.
    }
    return w + QStringLiteral(" * ") + h;
}

bool Panel::AddSizeEntry(const QString &entry)
{
    // The match is exact text.
    if (SizeEntries().contains(entry))
        return false;
    if (!SizesList.isEmpty())
        SizesList += QLatin1Char(';');
    SizesList += entry;
    return true;
}
