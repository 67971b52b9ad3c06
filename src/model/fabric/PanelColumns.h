#pragma once

#include <QString>

#include <functional>

struct TListColumn;
struct TListItem;
class TListHeaderFormat;

// The text of a number in a list cell: "-" for zero, otherwise the general
// format with four significant digits. The list views' column formats (unit,
// precision, whether zeros show) take this place once they carry them.
QString FormatColumnValue(const TListColumn &column, double value);

// Fills a list row from the shown columns of the format: the first column's
// text is the caption, the texts of the others are the sub-items.
void FillColumnRow(TListItem &row, const TListHeaderFormat *format,
                   const std::function<QString(const TListColumn &)> &columnText);
