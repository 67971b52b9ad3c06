#pragma once

#include "core/ListHeaderFormat.h"
#include "reports/columns/ColumnFormat.h"

#include <QList>
#include <QString>

// A column format read from one of the checker's built-in title resources
// (":/titles/<NAME>.xml", the XML form with a "Title" element of "Column"
// elements), with the columns' widths in characters in display order.
struct TitleResource {
    TListHeaderFormat Format;
    QList<int> Widths;
};

// Reads the resource of that name (matched in capitals) into a format named
// formatName, in the active language's rows (the Hungarian base where a
// column has none of it), drops the columns whose module flag fails the mask, and lets
// the current language replace the header texts it holds for formatName.
// A missing or unreadable resource gives an empty format.
TitleResource ReadTitleResource(const QString &resourceName, const QString &formatName,
                                qint32 moduleMask = qint32(ProgramModuleMask));

// The module test of a column: "[" ["!"] number { separator number } "]";
// passes when every number shares a bit with the mask ("!" inverts). A text
// that does not start with "[" passes.
bool ModuleFlagPasses(const QString &flag, qint32 moduleMask);
