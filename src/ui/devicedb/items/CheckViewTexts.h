#pragma once

#include "core/Languages.h"

#include <QHeaderView>
#include <QStringList>
#include <QTreeWidget>

// Texts of the check views that their forms' language entries do not carry
// (chart axes, list headings, fixed list entries). The form's own Hungarian
// text stands when the language holds no text for the key.
inline QString CheckViewWord(const QString &key, const QString &base)
{
    const QString text = Languages().GetLanguageText(key);
    return text.isEmpty() ? base : text;
}
inline QString CheckViewWord(const char *key, const QString &base)
{
    return CheckViewWord(QString::fromLatin1(key), base);
}

// The headings of a list from one language text, "|" between them; a text
// with another number of headings than the list has is passed over.
inline void TranslateCheckViewHeadings(QTreeWidget *view, const char *key)
{
    const QStringList headings = Languages().GetLanguageText(QString::fromLatin1(key)).split(QLatin1Char('|'));
    if (headings.size() != view->columnCount())
        return;
    for (int c = 0; c < headings.size(); ++c)
        view->headerItem()->setText(c, headings[c]);
}

// What a check view shows for a value no source gives, in place of a 0
// that would read as a value.
inline QString MissingCheckValue()
{
    return QStringLiteral("—");
}

// A series' base name as a check view shows it: without the "%s" that
// stands for the size.
inline QString CheckViewNameBase(const QString &pattern)
{
    QString name = pattern;
    name.replace(QStringLiteral("%s"), QString());
    return name.simplified();
}
