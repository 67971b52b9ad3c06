#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringList>

// Names in lists (groups, items, choices) sort as the program's language
// sorts them: in Hungarian "Ágy" after "Ablak", "Csempe" after "Cukor",
// "Öntvény" after "Ozon" and "Üveg" before "Vakolatok". The language's
// locale is the default locale the program sets with its language.

// The collator of the locale (the default one unless given).
QCollator ListCollator(const QLocale &locale = QLocale());

// The order of two names under the default locale's collation (<0, 0, >0).
int CompareListNames(const QString &a, const QString &b);
inline bool ListNameLess(const QString &a, const QString &b)
{
    return CompareListNames(a, b) < 0;
}

// Sorts the names by the default locale's collation; equal ones keep their
// order.
void SortListNames(QStringList &names);
