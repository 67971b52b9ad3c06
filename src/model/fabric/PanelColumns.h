#pragma once

#include <QString>

struct TListColumn;

// The text of a number in a list cell: "-" for zero, otherwise the general
// format with four significant digits. The list views' column formats (unit,
// precision, whether zeros show) take this place once they carry them.
QString FormatColumnValue(const TListColumn &column, double value);
