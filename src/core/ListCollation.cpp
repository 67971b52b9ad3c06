#include "ListCollation.h"

#include <algorithm>

QCollator ListCollator(const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int CompareListNames(const QString &a, const QString &b)
{
    // One collator per thread, made again when the language changes.
    thread_local QLocale locale;
    thread_local QCollator collator = ListCollator(locale);
    if (const QLocale current; current != locale) {
        locale = current;
        collator = ListCollator(locale);
    }
    const int order = collator.compare(a, b);
    // Names that differ only in case still have one order.
    return order != 0 ? order : QString::compare(a, b);
}

void SortListNames(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(), ListNameLess);
}
