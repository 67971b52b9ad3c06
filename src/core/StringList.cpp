/*
 * Joins lines into one text with a break after each and splits such a text back; an empty list and
 * an empty text turn into each other.
 */
#include "StringList.h"

QString StringsToText(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines) {
        out += line;
        out += QLatin1String("\r\n");
    }
    return out;
}

QStringList TextToStrings(const QString &text)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out.append(text.mid(start, i - start));
            // A CR LF pair is stepped over as one break, so "a\r\nb" gives two lines with no empty
            // one between.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        out.append(text.mid(start));
    return out;
}
